// Binding capture: a view arms a capture through the model, the main loop
// hands it every event until a key, mouse button, pad button, axis or chord
// has been stored (Escape cancels, Backspace unbinds). Also the state of the
// controller page's auto-map walk, which arms one capture after another.
//
// [SECTION] Auto-map walk state
// [SECTION] Helpers
// [SECTION] Keys and mouse buttons
// [SECTION] Pads
// [SECTION] Event routing and per-frame polling
#include "launcher/launcher_internal.h"

#include <SDL.h>
#include <string.h>

#include "launcher/views.h"
#include "launcher_platform.h"

// [SECTION] Auto-map walk state

int s_automap_i = -1;
int s_automap_player = -1;

bool automap_running() { return s_automap_i >= 0; }

void automap_stop() {
  s_automap_i = -1;
  s_automap_player = -1;
}

// [SECTION] Helpers

namespace {

// A stick or trigger must be pushed this far before it binds, so that a
// resting stick's drift never does.
constexpr int kAxisThreshold = 20000;
// SDL scancodes of the eight modifier keys (left/right Ctrl, Shift, Alt, GUI).
constexpr int kFirstModifierScancode = 224;
constexpr int kLastModifierScancode = 231;
// Mouse buttons are stored after the key codes: 513 left .. 517 second extra.
constexpr int kMouseCodeBase = 512;
// PlayStation D-pad: capture rows 0..3 (up, down, left, right) take only
// these game-controller buttons, and other rows refuse them.
constexpr int kExpect[4] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                            SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT};

// Key slots per button of the console (0 counts as 1).
int key_slots(const LauncherModel* m) {
  int slots = m->profile ? m->profile->console_traits[1] : 1;
  return slots < 1 ? 1 : slots;
}

int selected_player(const LauncherModel* m) {
  int p = m->selected_player;
  return p < 0 ? 0 : (p > 7 ? 7 : p);
}

bool assist_capture(const LauncherModel* m) { return m->assist_binds_offered && m->capture_assist; }

// A game that keeps its bindings in the settings record (it offers assist
// shortcuts; the PlayStation tables always use the binding files): player
// captures are stored into the record's key and pad tables, where the
// controller page reads them.
bool record_mode(const LauncherModel* m) { return m->assist_binds_offered && !console_is(m, "psx"); }

// After a player or assist binding was stored: the capture ends, or a
// map-all sequence moves on to the next button.
void stored(LauncherModel* m) {
  if (m->map_all_active)
    launcher_model_map_all_advance(m);
  else
    launcher_model_cancel_capture(m);
}

const LauncherGamepadInfo* polled_pad_by_id(int instance_id) {
  if (instance_id < 0) return nullptr;
  for (int i = 0; i < g_pad_count && i < 8; ++i)
    if (g_pads[i].instance_id == instance_id) return &g_pads[i];
  return nullptr;
}

// The player's assigned pad when the latest poll saw it; kNoPad otherwise.
int assigned_pad(const LauncherModel* m, int p) {
  return polled_pad_by_id(m->pad_instance_id[p]) ? m->pad_instance_id[p] : kNoPad;
}

// Which pad a player pad capture listens to.
struct CountingPad {
  bool any;       // every pad counts
  int id;         // the one pad that counts (when !any); kNoPad = none
};

CountingPad counting_pad(const LauncherModel* m) {
  int p = selected_player(m);
  int id = assigned_pad(m, p);
  if (id != kNoPad) return {false, id};
  const char* guid = m->settings.pad_guid[p];
  if (m->settings.player_source[p] == 2 && guid[0]) {
    for (int i = 0; i < g_pad_count && i < 8; ++i)
      if (strcmp(g_pads[i].guid, guid) == 0) return {false, g_pads[i].instance_id};
  }
  // Until the N64 player's pad is known nothing binds: any pad would do,
  // and the wrong one's numbering would be stored.
  if (console_is(m, "n64")) return {false, kNoPad};
  return {true, kNoPad};
}

bool pad_counts(const CountingPad& c, int which) {
  return c.any || (c.id != kNoPad && c.id == which);
}

// [SECTION] Keys and mouse buttons

// Backspace: empties the binding that is being captured.
void clear_binding(LauncherModel* m) {
  if (m->camera_capture_active) {
    launcher_binds_set_camera(m, m->camera_capture_index, 0);
    launcher_model_cancel_camera_capture(m);
    return;
  }
  if (m->hotkey_capture_active) {
    launcher_binds_set_hotkey(m, m->hotkey_capture_index, 0, 0);
    launcher_model_cancel_hk_capture(m);
    return;
  }
  if (!m->capture_active) return;
  const int player = selected_player(m) + 1;
  if (m->capture_pad) {
    if (assist_capture(m) || record_mode(m))
      launcher_model_set_captured_pad(m, 0);
    else
      launcher_binds_set_pad_button(m, player, m->capture_index, 0, 0, 0);
  } else if (assist_capture(m) || record_mode(m)) {
    launcher_model_set_captured_key(m, 0);
  } else if (key_slots(m) >= 2) {
    if (console_is(m, "n64"))
      launcher_binds_set_field(m, player, m->capture_index, m->capture_slot, 0, -1);
    else
      launcher_binds_set_button_slot(m, player, m->capture_index, m->capture_slot, 0);
  } else {
    launcher_binds_set_button(m, player, m->capture_index, 0);
  }
  stored(m);
}

void player_key_event(LauncherModel* m, const SDL_Event* ev) {
  const int player = selected_player(m) + 1;
  const bool slots = key_slots(m) >= 2;
  if (ev->type == SDL_MOUSEBUTTONDOWN) {
    const int b = ev->button.button;
    if (record_mode(m) || !slots || !m->capture_mouse_ok || b < 1 || b > 5) return;
    launcher_binds_set_button_slot(m, player, m->capture_index, m->capture_slot,
                                   kMouseCodeBase + b);
    stored(m);
    return;
  }
  if (ev->type != SDL_KEYDOWN) return;
  if (m->map_all_active && ev->key.repeat) return;
  const int code = ev->key.keysym.scancode;
  if (assist_capture(m) || record_mode(m))
    launcher_model_set_captured_key(m, code);
  else if (slots && console_is(m, "n64"))
    launcher_binds_set_field(m, player, m->capture_index, m->capture_slot, 1, code);
  else if (slots)
    launcher_binds_set_button_slot(m, player, m->capture_index, m->capture_slot, code);
  else
    launcher_binds_set_button(m, player, m->capture_index, code);
  stored(m);
}

// [SECTION] Pads

void assist_pad_event(LauncherModel* m, const SDL_Event* ev) {
  if (ev->type == SDL_CONTROLLERBUTTONDOWN) {
    const int button = ev->cbutton.button;
    uint32_t mask = launcher_input_gamepad_button_mask(ev->cbutton.which);
    if (button >= 0 && button < 32) mask |= 1u << button;
    if (mask & (mask - 1)) {
      launcher_model_set_captured_pad(m, 1000 + (int)mask);
    } else {
      // The select button alone is the assist menu's own key: keep waiting.
      if (strcmp(settings_pad_button_label(button), "select") == 0) return;
      launcher_model_set_captured_pad(m, button + 1);
    }
    launcher_model_cancel_capture(m);
    return;
  }
  if (ev->type == SDL_CONTROLLERAXISMOTION) {
    const int value = ev->caxis.value;
    if (value > -kAxisThreshold && value < kAxisThreshold) return;
    launcher_model_set_captured_pad(m, 100 + 2 * ev->caxis.axis + (value > 0 ? 1 : 0));
    launcher_model_cancel_capture(m);
  }
}

// Stores a pad button for the player pad capture; false when the row refuses it.
bool store_pad_button(LauncherModel* m, int button) {
  const int index = m->capture_index;
  if (console_is(m, "psx")) {
    const bool dpad_row = index >= 0 && index <= 3;
    const bool dpad_button = button >= kExpect[0] && button <= kExpect[3];
    if (dpad_row ? button != kExpect[index] : dpad_button) return false;
  }
  if (record_mode(m))
    launcher_model_set_captured_pad(m, button + 1);  // the record's button codes
  else
    launcher_binds_set_pad_button(m, selected_player(m) + 1, index, 1, button, 0);
  stored(m);
  return true;
}

void player_pad_event(LauncherModel* m, const SDL_Event* ev) {
  int which;
  if (ev->type == SDL_CONTROLLERBUTTONDOWN || ev->type == SDL_CONTROLLERBUTTONUP)
    which = ev->cbutton.which;
  else if (ev->type == SDL_CONTROLLERAXISMOTION)
    which = ev->caxis.which;
  else
    return;
  const CountingPad c = counting_pad(m);
  if (!pad_counts(c, which)) return;
  if (m->capture_wait_release) {
    if (launcher_input_gamepad_at_rest(which)) m->capture_wait_release = 0;
    return;
  }
  if (ev->type == SDL_CONTROLLERBUTTONDOWN) {
    store_pad_button(m, ev->cbutton.button);
    return;
  }
  if (ev->type != SDL_CONTROLLERAXISMOTION) return;
  const int axis = ev->caxis.axis, value = ev->caxis.value;
  if (value > -kAxisThreshold && value < kAxisThreshold) return;
  if (console_is(m, "psx") && axis >= 0 && axis <= 3 &&
      !(m->capture_index >= 16 && m->capture_index <= 23))
    return;
  if (record_mode(m))
    launcher_model_set_captured_pad(m, 100 + 2 * axis + (value > 0 ? 1 : 0));
  else
    launcher_binds_set_pad_button(m, selected_player(m) + 1, m->capture_index, 2, axis,
                                  value < 0 ? -1 : 1);
  stored(m);
}

}  // namespace

// [SECTION] Event routing and per-frame polling

bool capture_any_armed(const LauncherModel* m) {
  return m && (m->capture_active || m->hotkey_capture_active || m->camera_capture_active);
}

void capture_handle_event(LauncherModel* m, const SDL_Event* ev) {
  if (!m || !ev) return;
  if (ev->type == SDL_KEYDOWN && ev->key.keysym.sym == SDLK_ESCAPE) {
    launcher_model_cancel_capture(m);
    launcher_model_cancel_hk_capture(m);
    launcher_model_cancel_camera_capture(m);
    // The walk would arm the next button at once; Escape means stop.
    automap_stop();
    return;
  }
  if (ev->type == SDL_KEYDOWN && ev->key.keysym.sym == SDLK_BACKSPACE && !ev->key.repeat) {
    clear_binding(m);
    return;
  }
  if (m->camera_capture_active) {
    if (ev->type != SDL_KEYDOWN) return;
    launcher_binds_set_camera(m, m->camera_capture_index, ev->key.keysym.scancode);
    launcher_model_cancel_camera_capture(m);
    return;
  }
  if (m->hotkey_capture_active && !m->capture_active) {
    if (ev->type != SDL_KEYDOWN) return;
    const int sc = ev->key.keysym.scancode;
    if (sc >= kFirstModifierScancode && sc <= kLastModifierScancode) return;
    launcher_binds_set_hotkey(m, m->hotkey_capture_index, ev->key.keysym.sym,
                              ev->key.keysym.mod);
    launcher_model_cancel_hk_capture(m);
    return;
  }
  if (!m->capture_active) return;
  if (!m->capture_pad)
    player_key_event(m, ev);
  else if (assist_capture(m))
    assist_pad_event(m, ev);
  else
    player_pad_event(m, ev);
}

void capture_poll_pads(LauncherModel* m) {
  if (!m || !m->capture_active || !m->capture_pad || assist_capture(m)) return;
  const int id = assigned_pad(m, selected_player(m));
  if (id == kNoPad) return;
  if (m->capture_wait_release) {
    if (!launcher_input_gamepad_at_rest(id)) return;
    m->capture_wait_release = 0;
  }
  // Some pads report D-pad presses only in their state, never as an event.
  const int index = m->capture_index;
  if (!console_is(m, "psx") || index < 0 || index > 3) return;
  if (launcher_input_gamepad_button_mask(id) & (1u << kExpect[index]))
    store_pad_button(m, kExpect[index]);
}
