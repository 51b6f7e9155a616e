// The launcher's frame loop (being filled in).
#include "launcher/launcher_internal.h"

const LauncherTheme* g_th = nullptr;
LauncherGamepadInfo g_pads[8];
int g_pad_count = 0;
bool s_pad_nav_armed = false;

#if __has_include("launcher_platform.h")
LauncherTexture g_boxart, g_pad, g_pad_analog, g_pad_digital, g_brand, g_wordmark;
LauncherTexture g_cart[5], g_tpak;
LauncherTexture g_verdict_ok, g_verdict_warn, g_verdict_bad, g_verdict_none;
LauncherTexture g_memcard;
#endif

int launcher_backend_run(LauncherPlatform*, LauncherModel* model, const LauncherTheme* theme) {
  g_th = theme;
  if (model && model->launch_action != 0) return model->launch_action;
  return 2;
}

void launcher_route_event(LauncherPlatform*, LauncherModel*, SDL_Event*) {}
