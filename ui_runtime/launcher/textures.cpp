// Pictures for the launcher: PNG, TGA and JPEG files decoded to 8-bit RGBA,
// optionally colour-keyed, and uploaded as GL textures Dear ImGui can draw.
// Only OpenGL 1.1 entry points are used, straight from libGL.
#include "launcher_platform.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <stdlib.h>

#include <stb/stb_image.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

unsigned char* launcher_image_load_rgba(const char* path, int* out_width, int* out_height) {
  if (!path || !path[0]) return nullptr;
  int w = 0, h = 0, channels = 0;
  unsigned char* px = stbi_load(path, &w, &h, &channels, 4);
  if (!px) return nullptr;
  if (w <= 0 || h <= 0) {
    stbi_image_free(px);
    return nullptr;
  }
  if (out_width) *out_width = w;
  if (out_height) *out_height = h;
  return px;
}

void launcher_image_free(void* pixels) {
  if (pixels) stbi_image_free(pixels);
}

// Pixels within `tolerance` (per channel) of the top-left pixel's colour get
// alpha 0, the top-left pixel included; the rest keep their own alpha.
static void apply_colorkey(unsigned char* px, int w, int h, int tolerance) {
  const int kr = px[0], kg = px[1], kb = px[2];
  const size_t count = (size_t)w * (size_t)h;
  for (size_t i = 0; i < count; i++) {
    unsigned char* p = px + i * 4;
    int d = abs(p[0] - kr);
    const int dg = abs(p[1] - kg), db = abs(p[2] - kb);
    if (dg > d) d = dg;
    if (db > d) d = db;
    if (d <= tolerance) p[3] = 0;
  }
}

// tolerance -1: no colour key.
static LauncherTexture load_impl(const char* path, int tolerance) {
  LauncherTexture t = {0, 0, 0};
  // Without a current context the GL calls below would go nowhere and hand
  // back a texture name that names nothing.
  if (!path || !SDL_GL_GetCurrentContext()) return t;
  int w = 0, h = 0;
  unsigned char* px = launcher_image_load_rgba(path, &w, &h);
  if (!px) return t;
  if (tolerance >= 0) apply_colorkey(px, w, h, tolerance);

  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glBindTexture(GL_TEXTURE_2D, 0);

  launcher_image_free(px);
  t.id = id;
  t.width = w;
  t.height = h;
  return t;
}

LauncherTexture launcher_texture_load(const char* path) { return load_impl(path, -1); }

LauncherTexture launcher_texture_load_colorkey(const char* path, int tolerance) {
  return load_impl(path, tolerance < 0 ? 0 : tolerance);
}

void launcher_texture_free(LauncherTexture* t) {
  if (!t || t->id == 0) return;
  const GLuint id = t->id;
  glDeleteTextures(1, &id);
  t->id = 0;
}
