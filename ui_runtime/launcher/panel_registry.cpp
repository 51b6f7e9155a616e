// The panel registry: which panels exist, where they sit, when they are
// available and what draws them; and the look-up that composes a page from
// a console profile's panel list.
//
// [SECTION] Availability tests
// [SECTION] Registry
// [SECTION] Look-up and exports
#include <string.h>

#include "launcher/views.h"

// [SECTION] Availability tests

namespace {

bool avail_identity(const LauncherModel* m) { return m->identity_offered != 0; }

// Memory cards always have a panel; a battery save only when the game has one.
bool avail_save(const LauncherModel* m) {
  if (!m->profile) return false;
  if (m->profile->save_slot_count == 2) return true;
  return m->profile->save_slot_count == 1 && m->has_sram;
}

// A port with the Transfer Pak in it; a port holding no pak has nothing to show.
bool avail_tpak(const LauncherModel* m) {
  const int ports = launcher_model_pak_ports(m);
  for (int port = 0; port < ports; ++port) {
    if (launcher_model_tpak_enabled(m, port)) return true;
  }
  return false;
}

bool avail_input(const LauncherModel* m) {
  return launcher_model_multitap_available(m) || launcher_model_multitap_analog_available(m) ||
         launcher_model_virtual_stylus_available(m);
}

bool avail_system(const LauncherModel* m) { return launcher_model_bios_applies(m) != 0; }

bool avail_solar(const LauncherModel* m) { return m->solar_offered != 0; }

// [SECTION] Registry

const LauncherPanel kPanelRegistry[] = {
    {"game", 0, 0, nullptr, panel_game_draw},
    {"controller", 0, 1, nullptr, panel_controller_draw},
    {"identity", 0, 1, avail_identity, panel_identity_draw},
    {"save", 0, 2, avail_save, panel_save_draw},
    {"tpak", 0, 1, avail_tpak, panel_tpak_draw},
    {"video", 1, 0, nullptr, panel_video_draw},
    {"audio", 1, 1, nullptr, panel_audio_draw},
    {"input", 1, 1, avail_input, panel_input_draw},
    {"system", 1, 1, avail_system, panel_system_draw},
    {"solar", 1, 1, avail_solar, panel_solar_draw},
    {"hotkeys", 1, 2, nullptr, panel_hotkeys_draw},
    {"controller_config", 2, 2, nullptr, panel_controller_config_draw},
    {nullptr, 0, 0, nullptr, nullptr},
};

bool list_names(const char* const* list, const char* id) {
  for (; *list; ++list) {
    if (strcmp(*list, id) == 0) return true;
  }
  return false;
}

}  // namespace

// [SECTION] Look-up and exports

const LauncherPanel* find_composed(const char* const* list, const char* id,
                                   const LauncherModel* model) {
  if (!list || !id || !list_names(list, id)) return nullptr;
  const LauncherPanel* row = launcher_panel_find(id);
  if (!row || !launcher_panel_available(row, model)) return nullptr;
  return row;
}

bool console_is(const LauncherModel* model, const char* id) {
  return model && model->profile && model->profile->id && strcmp(model->profile->id, id) == 0;
}

extern "C" {

const LauncherPanel* launcher_panels_all(void) { return kPanelRegistry; }

const LauncherPanel* launcher_panel_find(const char* id) {
  if (!id) return nullptr;
  for (const LauncherPanel* row = kPanelRegistry; row->id; ++row) {
    if (strcmp(row->id, id) == 0) return row;
  }
  return nullptr;
}

bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model) {
  if (!panel) return false;
  if (!panel->available) return true;
  // The tests read the model; a null model offers nothing.
  return model && panel->available(model);
}

const char* launcher_backend_name(void) { return "Dear ImGui"; }

}  // extern "C"
