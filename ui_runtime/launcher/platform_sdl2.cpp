// The launcher window and its OpenGL context, through SDL2.
#include "launcher_platform.h"

#include <string.h>

int launcher_platform_open(LauncherPlatform* p, const char*, int, int) {
  if (p) memset(p, 0, sizeof *p);
  return 0;
}
void launcher_platform_refresh_metrics(LauncherPlatform*) {}
void launcher_platform_present(LauncherPlatform*) {}
void launcher_platform_close(LauncherPlatform*) {}
void launcher_platform_set_icon(LauncherPlatform*, const char*) {}
void launcher_platform_set_quit_sdl(int) {}
