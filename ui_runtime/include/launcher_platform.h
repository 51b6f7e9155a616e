/* The launcher's platform layer: its one window with an OpenGL 3.3 core
 * context, the pictures it shows as GL textures, and the game controllers it
 * keeps open while the window is up.
 *
 * Everything here runs on the launcher's UI thread; the texture calls need the
 * launcher's GL context to be current.
 *
 * Index
 *   [SECTION] Window and GL context
 *   [SECTION] Images and textures
 *   [SECTION] Gamepads
 */
#ifndef LAUNCHER_PLATFORM_H
#define LAUNCHER_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#include "launcher_binds.h" /* LauncherGamepadInfo */
#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

struct SDL_Window;

/* [SECTION] Window and GL context */

/* One launcher window. Three coordinate spaces meet here: window coordinates
   (what SDL sizes and places), logical UI units (what every view lays out
   in) and framebuffer pixels (what GL draws into). */
typedef struct LauncherPlatform {
  struct SDL_Window* window; /* null before a successful open and after close */
  void* gl_context;          /* SDL_GLContext; current on the UI thread while open */
  int32_t logical_w;         /* window size in logical UI units */
  int32_t logical_h;
  int32_t drawable_w;        /* framebuffer size in pixels */
  int32_t drawable_h;
  float ui_scale;            /* 1 = 96 DPI */
  float pixel_ratio;         /* window units per logical unit */
  uint8_t quit_requested;    /* set by the main loop when the user closes the window */
} LauncherPlatform;

/* Opens the window and its context; 1 on success, 0 on failure (with a
   "[launcher] " line). The record is cleared first. A null title gives
   "Launcher"; the sizes are in logical units. */
RUI_API int launcher_platform_open(LauncherPlatform* p, const char* title, int logical_w, int logical_h);
/* Recomputes the drawable size, UI scale, logical size and pixel ratio. */
RUI_API void launcher_platform_refresh_metrics(LauncherPlatform* p);
/* Shows the frame just drawn. */
RUI_API void launcher_platform_present(LauncherPlatform* p);
/* Destroys the context and the window, resets the GL attributes and shuts SDL
   down unless launcher_platform_set_quit_sdl(0) asked to keep it. */
RUI_API void launcher_platform_close(LauncherPlatform* p);
/* Sets the window icon from a PNG, TGA or JPEG file; a bad file changes nothing. */
RUI_API void launcher_platform_set_icon(LauncherPlatform* p, const char* path);
/* 1 (the default): closing the window, or a failed open, shuts SDL down.
   0: SDL stays up for the game. */
RUI_API void launcher_platform_set_quit_sdl(int quit);

/* [SECTION] Images and textures */

/* A GL texture with its size; id 0 = none. Whoever holds it owns the texture. */
typedef struct LauncherTexture {
  uint32_t id;
  int32_t width;
  int32_t height;
} LauncherTexture;

/* Decodes a PNG, TGA or JPEG file into width * height * 4 bytes of RGBA, rows
   top to bottom; null on failure (the size outputs are then untouched). */
RUI_API unsigned char* launcher_image_load_rgba(const char* path, int* out_width, int* out_height);
/* Frees a buffer from launcher_image_load_rgba; null is ignored. */
RUI_API void launcher_image_free(void* pixels);
/* Loads a picture as a texture; {0,0,0} when the file cannot be read, the
   path is null, or no GL context is current. */
RUI_API LauncherTexture launcher_texture_load(const char* path);
/* The same, with every pixel within `tolerance` of the top-left pixel's
   colour made transparent (a negative tolerance counts as 0). */
RUI_API LauncherTexture launcher_texture_load_colorkey(const char* path, int tolerance);
/* Deletes the texture and sets id to 0; a second call does nothing. */
RUI_API void launcher_texture_free(LauncherTexture* t);

/* [SECTION] Gamepads */

/* Lists up to min(capacity, 8) connected game controllers into out, keeps
   them open (at most 8), closes those no longer listed, and with want_gyro
   reads their gyroscopes. Returns the number listed. */
RUI_API int launcher_input_poll(LauncherGamepadInfo* out, int capacity, int want_gyro);
/* 1 when the pad holds no button and no stick or trigger is deflected, or
   when no open pad has this instance id. */
RUI_API int launcher_input_gamepad_at_rest(int instance_id);
/* Bit b for every pressed controller button b (0..20); 0 for a pad not open. */
RUI_API uint32_t launcher_input_gamepad_button_mask(int instance_id);
/* Closes every open controller. */
RUI_API void launcher_input_shutdown(void);

#ifdef __cplusplus
}
#endif

#endif
