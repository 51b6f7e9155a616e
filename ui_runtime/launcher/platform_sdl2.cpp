// The launcher window and its OpenGL 3.3 core context, through SDL2: opening,
// fitting the window to the display the user sees, the UI scale and the three
// coordinate spaces (window units, logical UI units, framebuffer pixels), the
// icon, presenting and closing.
//
// [SECTION] Process-wide switch and environment
// [SECTION] Metrics
// [SECTION] Opening
// [SECTION] Present, close, icon
#include "launcher_platform.h"

#include <SDL2/SDL.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include <algorithm>

#include "recompui_services.h"

// [SECTION] Process-wide switch and environment

// When set, closing the window (or a failed open) shuts SDL down. The game
// clears it when it keeps SDL for play.
static uint8_t s_quit_sdl = 1;

void launcher_platform_set_quit_sdl(int quit) { s_quit_sdl = quit ? 1 : 0; }

static void quit_sdl_if_asked() {
  if (s_quit_sdl) SDL_Quit();
}

// LNG_FORCE_SCALE as a number in (1, 4]; 0 when unset, empty, not wholly a
// number, or out of range.
static float forced_scale() {
  const char* s = getenv("LNG_FORCE_SCALE");
  if (!s || !s[0]) return 0.0f;
  char* end = nullptr;
  const float v = strtof(s, &end);
  if (end == s || *end != '\0' || !(v > 1.0f && v <= 4.0f)) return 0.0f;
  return v;
}

// LNG_FORCE_USABLE_BOUNDS ("<w>x<h>", both above 0): stands in for the usable
// desktop area, origin 0,0.
static bool forced_bounds(SDL_Rect* r) {
  const char* s = getenv("LNG_FORCE_USABLE_BOUNDS");
  int w = 0, h = 0;
  if (!s || sscanf(s, "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) return false;
  r->x = 0;
  r->y = 0;
  r->w = w;
  r->h = h;
  return true;
}

// SDL falls back to its offscreen or dummy video driver when there is no
// display at all; a window there is invisible and could never be closed, so
// such a driver counts only when SDL_VIDEODRIVER asked for it by name.
static bool headless_driver_not_asked() {
  const char* cur = SDL_GetCurrentVideoDriver();
  if (!cur || (strcasecmp(cur, "offscreen") != 0 && strcasecmp(cur, "dummy") != 0)) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || strcasecmp(asked, cur) != 0;
}

// [SECTION] Metrics

// Horizontal DPI of the display the window is on; 0 when unknown.
static float window_hdpi(SDL_Window* w) {
  const int index = SDL_GetWindowDisplayIndex(w);
  float h = 0.0f;
  if (index < 0 || SDL_GetDisplayDPI(index, nullptr, &h, nullptr) != 0) return 0.0f;
  return h > 0.0f ? h : 0.0f;
}

void launcher_platform_refresh_metrics(LauncherPlatform* p) {
  if (!p || !p->window) return;
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(p->window, &ww, &wh);
  SDL_GL_GetDrawableSize(p->window, &dw, &dh);
  p->drawable_w = dw;
  p->drawable_h = dh;

  float s = 1.0f;
  if (ww > 0 && dw > 0) {
    const float r = (float)dw / (float)ww;
    if (r <= 1.001f) {
      // The system does not scale the framebuffer: the display's DPI decides.
      const float h = window_hdpi(p->window);
      s = h > 0.0f ? std::max(h / 96.0f, r) : r;
    } else {
      s = r;
    }
  } else {
    const float h = window_hdpi(p->window);
    s = (h > 0.0f && h / 96.0f > 1.0f) ? h / 96.0f : 1.0f;
  }
  const float forced = forced_scale();
  if (forced > 0.0f) s = forced;

  p->ui_scale = s;
  p->pixel_ratio = 1.0f;
  p->logical_w = ww;
  p->logical_h = wh;
  if (s > 1.0f && ww > 0 && (ww == dw || forced > 0.0f)) {
    p->logical_w = (int32_t)((float)dw / s);
    p->logical_h = (int32_t)((float)dh / s);
    if (p->logical_w > 0) p->pixel_ratio = (float)ww / (float)p->logical_w;
  }
}

// [SECTION] Opening

// Initial window size for a wanted logical size: shrunk to fit the usable
// area less a margin, keeping the aspect, but not below 820 x 600 where the
// area allows that.
static void fit_initial_size(int lw, int lh, int* out_w, int* out_h) {
  *out_w = lw;
  *out_h = lh;
  SDL_Rect area;
  if (!forced_bounds(&area) && SDL_GetDisplayUsableBounds(0, &area) != 0) return;
  if (area.w <= 0 || area.h <= 0) return;
  const int aw = area.w - 64, ah = area.h - 64;
  if (aw <= 0 || ah <= 0) return;
  if (lw <= aw && lh <= ah) return;
  const float k = std::min((float)aw / (float)lw, (float)ah / (float)lh);
  if (!(k > 0.0f && k < 1.0f)) return;
  const int cw = (int)((float)lw * k), ch = (int)((float)lh * k);
  if (cw < 820 && aw >= 820) {
    *out_w = 820;
  } else {
    const int m = std::min(cw, aw);
    *out_w = m > 0 ? m : lw;
  }
  if (ch < 600 && ah >= 600) {
    *out_h = 600;
  } else {
    const int m = std::min(ch, ah);
    *out_h = m > 0 ? m : lh;
  }
}

// Sizes the open window to the wanted logical size in window units and
// centres it in the usable area of its display, maximising it when it does
// not fit inside the decorations and a margin.
static void place_final(LauncherPlatform* p, int lw, int lh) {
  float r = p->pixel_ratio;
  if (!(r > 0.0f)) r = 1.0f;
  const int tw = (int)((float)lw * r), th = (int)((float)lh * r);

  SDL_Rect area;
  bool have_area = forced_bounds(&area);
  if (!have_area) {
    const int index = SDL_GetWindowDisplayIndex(p->window);
    have_area = index >= 0 && SDL_GetDisplayUsableBounds(index, &area) == 0 && area.w > 0 && area.h > 0;
  }
  if (!have_area) {
    if (r != 1.0f) {
      SDL_SetWindowSize(p->window, tw, th);
      SDL_SetWindowPosition(p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      launcher_platform_refresh_metrics(p);
    }
    return;
  }

  // Without a window manager there are no decorations to ask about.
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(p->window, &top, &left, &bottom, &right);
  const int margin = 2 * (int)(16.0f * r);
  const int room_w = area.w - left - right - margin;
  const int room_h = area.h - top - bottom - margin;

  int win_w = tw, win_h = th;
  bool maximise = false;
  if (room_w > 0 && room_h > 0 && (tw > room_w || th > room_h)) {
    win_w = std::min(tw, room_w);
    win_h = std::min(th, room_h);
    maximise = true;
  }
  SDL_SetWindowSize(p->window, win_w, win_h);
  SDL_GetWindowSize(p->window, &win_w, &win_h);

  int x = area.x + left + (area.w - (left + win_w + right)) / 2;
  int y = area.y + top + (area.h - (top + win_h + bottom)) / 2;
  x = std::max(x, area.x + left);
  y = std::max(y, area.y + top);
  SDL_SetWindowPosition(p->window, x, y);
  if (maximise) SDL_MaximizeWindow(p->window);
  launcher_platform_refresh_metrics(p);
}

int launcher_platform_open(LauncherPlatform* p, const char* title, int logical_w, int logical_h) {
  if (!p) return 0;
  memset(p, 0, sizeof *p);
  launcher_boot_timing_mark("rui:platform_open:begin");

  SDL_SetMainReady();
  // Windows-only hints; harmless elsewhere, kept so behaviour stays the same.
  SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
  SDL_SetHint("SDL_WINDOWS_DPI_SCALING", "0");
  SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5", "1", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority("SDL_JOYSTICK_HIDAPI_PS5_RUMBLE", "1", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority("SDL_GAMECONTROLLER_USE_BUTTON_LABELS", "0", SDL_HINT_DEFAULT);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
    fprintf(stderr, "[launcher] SDL_Init failed: %s\n", SDL_GetError());
    return 0;
  }
  SDL_version v;
  SDL_GetVersion(&v);
  fprintf(stderr, "[launcher] SDL runtime %u.%u.%u (%s)\n", (unsigned)v.major, (unsigned)v.minor,
          (unsigned)v.patch, SDL_GetRevision());
  if (headless_driver_not_asked()) {
    fprintf(stderr, "[launcher] no display\n");
    quit_sdl_if_asked();
    return 0;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  const bool sized = logical_w > 0 && logical_h > 0;
  int win_w = logical_w, win_h = logical_h;
  if (sized) fit_initial_size(logical_w, logical_h, &win_w, &win_h);
  const float forced = forced_scale();
  if (forced > 0.0f) {
    win_w = (int)((float)logical_w * forced);
    win_h = (int)((float)logical_h * forced);
  }

  const bool hidden = getenv("LNG_SCRIPT") && getenv("LNG_TEST_HIDDEN");
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (hidden) flags |= SDL_WINDOW_HIDDEN;

  p->window = SDL_CreateWindow(title ? title : "Launcher", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               win_w, win_h, flags);
  if (!p->window) {
    fprintf(stderr, "[launcher] SDL_CreateWindow failed: %s\n", SDL_GetError());
    quit_sdl_if_asked();
    return 0;
  }
  p->gl_context = SDL_GL_CreateContext(p->window);
  if (!p->gl_context) {
    fprintf(stderr, "[launcher] SDL_GL_CreateContext failed: %s\n", SDL_GetError());
    SDL_DestroyWindow(p->window);
    p->window = nullptr;
    quit_sdl_if_asked();
    return 0;
  }
  SDL_GL_MakeCurrent(p->window, (SDL_GLContext)p->gl_context);
  SDL_GL_SetSwapInterval(1);
  if (!hidden) SDL_RaiseWindow(p->window);
  launcher_platform_refresh_metrics(p);

  if (sized) place_final(p, logical_w, logical_h);
  launcher_boot_timing_mark("rui:platform_open:window+gl_ready");
  return 1;
}

// [SECTION] Present, close, icon

void launcher_platform_present(LauncherPlatform* p) {
  if (p && p->window) SDL_GL_SwapWindow(p->window);
}

void launcher_platform_close(LauncherPlatform* p) {
  if (!p) return;
  if (p->gl_context) {
    SDL_GL_DeleteContext((SDL_GLContext)p->gl_context);
    p->gl_context = nullptr;
  }
  if (p->window) {
    SDL_DestroyWindow(p->window);
    p->window = nullptr;
  }
  // The game may create its own context after the launcher.
  SDL_GL_ResetAttributes();
  quit_sdl_if_asked();
}

void launcher_platform_set_icon(LauncherPlatform* p, const char* path) {
  if (!p || !p->window || !path || !path[0]) return;
  int w = 0, h = 0;
  unsigned char* px = launcher_image_load_rgba(path, &w, &h);
  if (!px) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceFrom(px, w, h, 32, w * 4, 0x000000FFu, 0x0000FF00u, 0x00FF0000u,
                                            0xFF000000u);
  if (s) {
    SDL_SetWindowIcon(p->window, s);
    SDL_FreeSurface(s);
  }
  launcher_image_free(px);
}
