// Binding capture and the auto-map walk (being filled in).
#include "launcher/launcher_internal.h"

int s_automap_i = -1;
int s_automap_player = -1;

bool automap_running() { return s_automap_i >= 0; }

void automap_stop() {
  s_automap_i = -1;
  s_automap_player = -1;
}

bool capture_any_armed(const LauncherModel* m) {
  return m && (m->capture_active || m->hotkey_capture_active || m->camera_capture_active);
}

void capture_handle_event(LauncherModel*, const SDL_Event*) {}
void capture_poll_pads(LauncherModel*) {}
