// Pictures for the launcher: decoding to RGBA and upload as GL textures.
#include "launcher_platform.h"

unsigned char* launcher_image_load_rgba(const char*, int*, int*) { return nullptr; }
void launcher_image_free(void*) {}
LauncherTexture launcher_texture_load(const char*) { return LauncherTexture{0, 0, 0}; }
LauncherTexture launcher_texture_load_colorkey(const char*, int) { return LauncherTexture{0, 0, 0}; }
void launcher_texture_free(LauncherTexture* t) {
  if (t) t->id = 0;
}
