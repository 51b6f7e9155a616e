// The launcher's frame loop: sets up Dear ImGui on the launcher window, loads
// the pictures and fonts, then draws one frame after another (input, pads,
// jobs, views, debug script, present) until the model holds a launch action
// or the window is closed, and tears everything down again.
//
// [SECTION] Process-wide launcher state
// [SECTION] Pictures
// [SECTION] Input routing
// [SECTION] One frame
// [SECTION] Run
#include "launcher/launcher_internal.h"

#include <GL/gl.h>
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl2.h"
#include "launcher/debug_script.h"
#include "launcher/file_browser.h"
#include "launcher/views.h"
#include "launcher_platform.h"
#include "recomp_emoji_raster.h"
#include "recomp_moderation.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

// [SECTION] Process-wide launcher state

const LauncherTheme* g_th = nullptr;
LauncherTexture g_boxart, g_pad, g_pad_analog, g_pad_digital, g_brand, g_wordmark;
LauncherTexture g_cart[5], g_tpak;
LauncherTexture g_verdict_ok, g_verdict_warn, g_verdict_bad, g_verdict_none;
LauncherTexture g_memcard;
LauncherGamepadInfo g_pads[8];
int g_pad_count = 0;
bool s_pad_nav_armed = false;

namespace {

// Any part of the process may push this event type to close the launcher.
constexpr Uint32 kCloseEventType = 0x7FFFFFF0u;

// Dear ImGui's SDL2 backend is up (events may be handed to it).
bool s_backend_ready = false;

// [SECTION] Pictures

std::string img(const char* file) { return asset((std::string("assets/img/") + file).c_str()); }

LauncherTexture load_plain(const std::string& path) { return launcher_texture_load(path.c_str()); }

// A 32-bit TGA carries its own alpha; anything else gets the colour key.
bool is_tga32(const std::string& path) {
  const size_t n = path.size();
  if (n < 4 || strcasecmp(path.c_str() + n - 4, ".tga") != 0) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char header[18];
  const bool ok = fread(header, 1, sizeof header, f) == sizeof header;
  fclose(f);
  return ok && header[16] == 32;
}

bool named(const char* s) { return s && s[0]; }

void load_pictures(const LauncherModel* m) {
  const SystemProfile* prof = m->profile;
  g_boxart = load_plain(named(m->boxart_path) ? asset(m->boxart_path) : img("boxart.tga"));
  const std::string pad = img(prof && named(prof->pad_image) ? prof->pad_image : "pad.tga");
  g_pad = is_tga32(pad) ? load_plain(pad) : launcher_texture_load_colorkey(pad.c_str(), 24);
  if (prof && named(prof->pad_image_analog)) g_pad_analog = load_plain(img(prof->pad_image_analog));
  if (prof && named(prof->pad_image_digital))
    g_pad_digital = load_plain(img(prof->pad_image_digital));
  const char* brand = prof && prof->brand_image ? prof->brand_image : "brand_mark.tga";
  if (brand[0]) g_brand = load_plain(img(brand));
  if (prof && named(prof->wordmark_image)) g_wordmark = load_plain(img(prof->wordmark_image));
  if (launcher_model_pak_ports(m) > 0) {
    for (int i = 0; i < 5; ++i) g_cart[i] = load_plain(img(kCartFiles[i]));
    g_tpak = load_plain(img("tpak_empty.tga"));
  }
  g_verdict_ok = load_plain(img("verdict_ok.tga"));
  g_verdict_warn = load_plain(img("verdict_warn.tga"));
  g_verdict_bad = load_plain(img("verdict_bad.tga"));
  g_verdict_none = load_plain(img("verdict_none.tga"));
  g_memcard = load_plain(img("memcard.tga"));
}

void free_pictures() {
  LauncherTexture* all[] = {&g_boxart,     &g_pad,          &g_pad_analog,  &g_pad_digital,
                            &g_brand,      &g_wordmark,     &g_tpak,        &g_verdict_ok,
                            &g_verdict_warn, &g_verdict_bad, &g_verdict_none, &g_memcard};
  for (LauncherTexture* t : all) {
    launcher_texture_free(t);
    *t = LauncherTexture{};
  }
  for (LauncherTexture& t : g_cart) {
    launcher_texture_free(&t);
    t = LauncherTexture{};
  }
}

}  // namespace

// [SECTION] Input routing

void launcher_route_event(LauncherPlatform* p, LauncherModel* model, SDL_Event* ev) {
  if (!ev) return;
  const float ratio = p ? p->pixel_ratio : 1.0f;
  if (ratio != 1.0f && ratio > 0.0f) {
    if (ev->type == SDL_MOUSEMOTION) {
      ev->motion.x = (Sint32)(ev->motion.x / ratio);
      ev->motion.y = (Sint32)(ev->motion.y / ratio);
      ev->motion.xrel = (Sint32)(ev->motion.xrel / ratio);
      ev->motion.yrel = (Sint32)(ev->motion.yrel / ratio);
    } else if (ev->type == SDL_MOUSEBUTTONDOWN || ev->type == SDL_MOUSEBUTTONUP) {
      ev->button.x = (Sint32)(ev->button.x / ratio);
      ev->button.y = (Sint32)(ev->button.y / ratio);
    }
  }
  // The quit flag comes first, so an armed capture cannot swallow a close.
  if ((ev->type == SDL_QUIT || ev->type == kCloseEventType) && p) p->quit_requested = 1;
  if (!capture_any_armed(model)) {
    if (ev->type == SDL_JOYBUTTONDOWN || ev->type == SDL_CONTROLLERBUTTONDOWN)
      s_pad_nav_armed = true;
    if (s_backend_ready) ImGui_ImplSDL2_ProcessEvent(ev);
    return;
  }
  capture_handle_event(model, ev);
}

// [SECTION] One frame

void launcher_pump_events(LauncherPlatform* p, LauncherModel* model) {
  SDL_Event ev;
  if (SDL_WaitEventTimeout(&ev, 16)) {
    launcher_route_event(p, model, &ev);
    while (SDL_PollEvent(&ev)) launcher_route_event(p, model, &ev);
  }
  // Poll and Wait only look at SDL's own event range, so the close event
  // (outside it) has to be fetched by its type.
  while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, kCloseEventType, kCloseEventType) > 0)
    launcher_route_event(p, model, &ev);
}

namespace {

// Scaled windows: Dear ImGui works in logical units while the window and the
// framebuffer have their own sizes.
void correct_display(const LauncherPlatform* p) {
  if (!p->window || p->pixel_ratio == 1.0f || p->logical_w <= 0 || p->logical_h <= 0) return;
  ImGuiIO& io = ImGui::GetIO();
  if (SDL_GetWindowFlags(p->window) & SDL_WINDOW_MINIMIZED) {
    io.DisplaySize = ImVec2(0.0f, 0.0f);
  } else {
    io.DisplaySize = ImVec2((float)p->logical_w, (float)p->logical_h);
    io.DisplayFramebufferScale = ImVec2(p->ui_scale, p->ui_scale);
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  static const char* const kGlobalMouseDrivers[] = {"windows", "cocoa", "x11", "DIVE", "VMAN"};
  bool global = false;
  for (const char* d : kGlobalMouseDrivers)
    if (driver && strncmp(driver, d, strlen(d)) == 0) global = true;
  if (!global || SDL_GetKeyboardFocus() != p->window) return;
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(p->window, &wx, &wy);
  io.AddMousePosEvent((gx - wx) / p->pixel_ratio, (gy - wy) / p->pixel_ratio);
}

void set_pad_navigation(const LauncherModel* model) {
  ImGuiIO& io = ImGui::GetIO();
  if (!capture_any_armed(model) && !automap_running() && s_pad_nav_armed)
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  else
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
}

void draw_frame(LauncherPlatform* p, LauncherModel* model, const LauncherTheme* th,
                const LauncherFontPaths& fonts) {
  launcher_platform_refresh_metrics(p);
  if (fonts_refresh(th, p->ui_scale, fonts)) fonts_upload();
  g_pad_count = launcher_input_poll(g_pads, 8, model->gyro_offered);
  launcher_binds_sync_psx_pad_sources(model, g_pads, g_pad_count);
  launcher_binds_hydrate_snes_pad_names(model, g_pads, g_pad_count);
  capture_poll_pads(model);

  ImGui_ImplOpenGL3_NewFrame();
  set_pad_navigation(model);
  ImGui_ImplSDL2_NewFrame();
  correct_display(p);
  ImGui::NewFrame();
  rui_imgui_compat_new_frame();
  // Jobs started from any page end here, whether or not the wizard is open.
  if (model->job_running) launcher_model_poll_prepare_disc(model);
  draw_ui(model, th, p->logical_w);
  ImGui::Render();
  glViewport(0, 0, p->drawable_w, p->drawable_h);
  glClearColor(th->bg.r, th->bg.g, th->bg.b, th->bg.a);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  launcher_debug_step(p, model);
  launcher_platform_present(p);
}

int smoke_frames() {
  const char* v = getenv("LNG_SMOKE_FRAMES");
  if (!v || !v[0]) return 0;
  char* end = nullptr;
  long n = strtol(v, &end, 10);
  return n > 0 && n < 1000000000L ? (int)n : 0;
}

void prepare_pads_for_launch(LauncherModel* model) {
  launcher_binds_prepare_psx_launch(model, g_pads, g_pad_count);
}

}  // namespace

// [SECTION] Run

int launcher_backend_run(LauncherPlatform* p, LauncherModel* model, const LauncherTheme* theme) {
  if (!p || !model || !theme) {
    fprintf(stderr, "[launcher] main loop started without a window, model or theme\n");
    return 2;
  }
  launcher_boot_timing_mark("rui:backend_run:begin");
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  io.IniFilename = nullptr;
  s_pad_nav_armed = false;
  const char* nav_always = getenv("LNG_NAV_ALWAYS");
  rui_imgui_set_nav_cursor_always(nav_always && nav_always[0] == '1');
  // Nothing of a previous run's walk, font build or file browser carries over.
  automap_stop();
  controller_pages_reset();
  fonts_forget_scale();
  builtin_picker_reset();
  settings_run_reset();
  g_pad_count = 0;

  g_th = theme;
  ImGui_ImplSDL2_InitForOpenGL(p->window, p->gl_context);
  ImGui_ImplOpenGL3_Init("#version 330");
  // Made now rather than in the first frame, so that the font upload after
  // the first build replaces this texture instead of being replaced by one.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  s_backend_ready = true;
  launcher_boot_timing_mark("rui:imgui_gl_ready");

  load_pictures(model);
  if (!recomp_emoji_flags_load(img("flags.png").c_str()))
    fprintf(stderr,
            "[rui] no flag sheet at assets/img/flags.png; flags fall back to the emoji provider\n");
  launcher_boot_timing_mark("rui:textures_loaded");

  const LauncherFontPaths fonts = fonts_resolve_paths();
  launcher_debug_init();
  recomp_moderation_load(asset("").c_str());
  const int smoke = smoke_frames();

  if (model->launch_action == 0) {
    int pass = 0;
    bool first_swap = true;
    while (!p->quit_requested) {
      if (smoke > 0 && ++pass > smoke) {
        p->quit_requested = 1;
        break;
      }
      launcher_pump_events(p, model);
      draw_frame(p, model, theme, fonts);
      if (first_swap) {
        first_swap = false;
        launcher_boot_timing_mark("rui:first_swap");
      }
      if (model->launch_action != 0) break;
    }
  }

  launcher_boot_timing_mark("rui:action_requested");
  launcher_input_shutdown();
  launcher_boot_timing_mark("rui:input_closed");
  free_pictures();
  s_backend_ready = false;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  launcher_boot_timing_mark("rui:backend_closed");

  if (model->launch_action == 0) {
    // The window was closed. Opened from the running game, closing it
    // resumes play with the mods the page left applied.
    if (model->opened_in_game) {
      const RecompLauncherCModProvider* mods = model->mods;
      if (mods && mods->apply_mods &&
          !mods->apply_mods(mods->user, launcher_model_effective_rom_path(model)))
        mod_note_error(model);
      model->launch_action = 1;
      prepare_pads_for_launch(model);
    } else {
      model->launch_action = 2;
    }
  } else if (model->launch_action == 1 || model->launch_action == 3) {
    prepare_pads_for_launch(model);
  }
  return model->launch_action;
}
