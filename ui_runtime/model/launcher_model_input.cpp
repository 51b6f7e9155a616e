// Input sources and capture state of the launcher's controller page: which
// source each player uses, pad modes, deadzone, mouse and gyro options, the
// skip-launcher confirmation, the capture block the page runs while the user
// presses the input to bind, the key and pad tables a host keeps in the
// settings record, and the name tables of buttons, hotkeys and views. Only
// model fields change here; nothing touches a file.
//
// Index
//   [SECTION] Helpers
//   [SECTION] Sources and pad modes
//   [SECTION] Deadzone, mouse, gyro and skip confirmation
//   [SECTION] Capture
//   [SECTION] Binding tables
//   [SECTION] Labels and name tables

#include <stdio.h>
#include <string.h>

#include "launcher_model.h"

// [SECTION] Helpers


// Clamps a float; NaN becomes the lower bound.
static float lm_clamp_float(float v, float lo, float hi) {
  // Every comparison with NaN is false, so the negated test sends NaN to lo; for example, 0.7
  // clamped into [0.01, 0.5] gives 0.5.
  if (!(v >= lo)) return lo;
  return v > hi ? hi : v;
}

// Player indices are clamped to 0..7, so an out-of-range player reads and writes a real slot:
// player 9 lands on slot 7 and player -1 on slot 0.
static int lm_player(int player) { return lm_clamp(player, 0, 7); }

static bool lm_profile_has_pad_modes(const LauncherModel* m) {
  // True only when a profile exists with a non-null mode list and a positive count; the profile's
  // mode ids then replace the fixed Analog/D-Pad pair.
  return m->profile && m->profile->pad_modes && m->profile->pad_mode_count > 0;
}

// Buttons of the console for captures: the profile's count capped at 24, 12 without one.
static int lm_console_buttons(const LauncherModel* m) {
  if (!m->profile) return 12;
  // A profile count above 24 is capped at 24, and a negative count becomes 0, in which case every
  // capture request is refused.
  return lm_clamp(m->profile->pad_button_count, 0, 24);
}

// [SECTION] Sources and pad modes

// With the Analog/D-Pad choice offered (and no profile list), a keyboard
// player gets D-Pad and a gamepad player Analog.
static void lm_pad_mode_follow_source(LauncherModel* m, int p) {
  // Nothing changes unless both offer flags are set and the profile has no mode list of its own.
  if (!m->pad_modes_offered || !m->profile_pad_modes || lm_profile_has_pad_modes(m)) return;
  int source = m->settings.player_source[p];
  // Source 0 leaves the mode as it was; keyboard (1) picks D-Pad (2) and gamepad (2) picks Analog
  // (1).
  if (source == 1) m->settings.pad_mode[p] = 2;
  if (source == 2) m->settings.pad_mode[p] = 1;
}

void launcher_model_set_source(LauncherModel* m, int player, int source, int instance_id,
                               const char* name, const char* guid) {
  if (!m) return;
  int p = lm_player(player);
  LauncherSettings& s = m->settings;
  s.player_source[p] = lm_clamp(source, 0, 2);
  if (source == 2) {
    m->pad_instance_id[p] = instance_id;
    // pad_index stores the instance id plus one, so pad 0 is stored as 1 and 0 is left to mean no
    // pad, as the else branch writes.
    s.pad_index[p] = instance_id + 1;
    // A null name is recorded as "Gamepad", which the source label treats like no name, falling
    // back to the GUID.
    safe_copy(m->pad_name[p], sizeof m->pad_name[p], name ? name : "Gamepad");
    safe_copy(s.pad_guid[p], sizeof s.pad_guid[p], guid);
  } else {
    m->pad_instance_id[p] = -1;  // the first pad SDL opens has id 0
    s.pad_index[p] = 0;
    m->pad_name[p][0] = 0;
    s.pad_guid[p][0] = 0;
  }
  lm_pad_mode_follow_source(m, p);
}

int launcher_model_cycle_player_src(LauncherModel* m, int player) {
  if (!m) return 0;
  int p = lm_player(player);
  int* source = &m->settings.player_source[p];
  *source = (lm_clamp(*source, 0, 2) + 1) % 3;
  lm_pad_mode_follow_source(m, p);
  return *source;
}

void launcher_model_set_mouse_source(LauncherModel* m, int on) {
  if (!m || !m->mouse_offered) return;
  // The mouse belongs with player 0's keyboard, so switching it on or off also puts player 0 on
  // keyboard and clears any pad there.
  launcher_model_set_source(m, 0, 1, 0, nullptr, nullptr);
  m->settings.mouse_enabled = on != 0;
}

void launcher_model_set_pad_mode(LauncherModel* m, int player, int mode) {
  if (!m || !m->pad_modes_offered || !m->profile_pad_modes) return;
  int p = lm_clamp(player, 0, 1);  // only players 1 and 2 choose a pad mode here
  if (lm_profile_has_pad_modes(m)) {
    // With a profile list, only an id found in the list is stored; an unknown id leaves the mode
    // unchanged.
    for (int i = 0; i < m->profile->pad_mode_count; ++i)
      if (m->profile->pad_modes[i].id == mode) m->settings.pad_mode[p] = mode;
    return;
  }
  // A keyboard player may only take mode 2; a request for any other mode is ignored.
  if (m->settings.player_source[p] == 1) {
    if (mode == 2) m->settings.pad_mode[p] = 2;
    return;
  }
  // A gamepad or unset player gets 1 or 2, so a request for 7 stores 2.
  m->settings.pad_mode[p] = lm_clamp(mode, 1, 2);
}

int launcher_model_active_button_count(const LauncherModel* m, int player) {
  if (!m) return 0;
  // Without a profile, the 12 standard buttons count, the same number as kButtonNames.
  if (!m->profile) return 12;
  int count = m->profile->pad_button_count;
  // The current mode's active_buttons replaces the pad count; if the mode is not in the list, the
  // profile's pad_button_count stays. Players above 1 read player 1's mode because of the clamp.
  if (lm_profile_has_pad_modes(m)) {
    int mode = m->settings.pad_mode[lm_clamp(player, 0, 1)];
    for (int i = 0; i < m->profile->pad_mode_count; ++i) {
      if (m->profile->pad_modes[i].id == mode) {
        count = m->profile->pad_modes[i].active_buttons;
        break;
      }
    }
  }
  return lm_clamp(count, 0, 24);
}

// [SECTION] Deadzone, mouse, gyro and skip confirmation

int launcher_model_set_deadzone(LauncherModel* m, int player, int percent) {
  // The percentage is clamped to 0..100, and the result is always 0.
  if (m) m->settings.deadzone[lm_player(player)] = lm_clamp(percent, 0, 100);
  return 0;
}

int launcher_model_deadzone_delta(LauncherModel* m, int player, int delta) {
  if (!m) return 0;
  int* dz = &m->settings.deadzone[lm_player(player)];
  // The sum is formed before clamping, so 95 + 10 gives 100 and 3 - 10 gives 0.
  long sum = (long)*dz + delta;
  *dz = (int)(sum < 0 ? 0 : (sum > 100 ? 100 : sum));
  return 0;
}

void launcher_model_set_mouse_sensitivity(LauncherModel* m, float value) {
  // Sensitivity stays within 0.01..0.5, and NaN becomes 0.01.
  if (m) m->settings.mouse_sensitivity = lm_clamp_float(value, 0.01f, 0.5f);
}

int launcher_model_toggle_mouse_invert_x(LauncherModel* m) {
  if (!m) return 0;
  // Any nonzero value counts as on, so the toggle always leaves exactly 0 or 1.
  m->settings.mouse_invert_x = m->settings.mouse_invert_x == 0 ? 1 : 0;
  return m->settings.mouse_invert_x;
}

int launcher_model_toggle_mouse_invert_y(LauncherModel* m) {
  if (!m) return 0;
  m->settings.mouse_invert_y = m->settings.mouse_invert_y == 0 ? 1 : 0;
  return m->settings.mouse_invert_y;
}

void launcher_model_set_mouse_bind(LauncherModel* m, int button, int value) {
  if (!m || button < 0 || button > 2) return;
  // Only buttons 0..2 are accepted, and every negative value is stored as -1.
  m->settings.mouse_bind[button] = value < 0 ? -1 : value;
}

void launcher_model_set_gyro_sensitivity(LauncherModel* m, float value) {
  // Ignored unless gyro is offered; the range is 0.25..4, and NaN becomes 0.25.
  if (m && m->gyro_offered) m->settings.gyro_sensitivity = lm_clamp_float(value, 0.25f, 4.0f);
}

int launcher_model_request_skip_toggle(LauncherModel* m) {
  if (!m) return 0;
  int previous = m->settings.skip_launcher;
  // Turning skip off takes effect at once; turning it on only opens the confirmation, and
  // launcher_model_skip_confirm sets the flag. The old value is returned.
  if (previous)
    m->settings.skip_launcher = 0;
  else
    m->skip_confirm_open = 1;
  return previous;
}

void launcher_model_skip_confirm(LauncherModel* m) {
  if (!m) return;
  m->settings.skip_launcher = 1;
  m->skip_confirm_open = 0;
}

void launcher_model_skip_cancel(LauncherModel* m) {
  if (m) m->skip_confirm_open = 0;
}

// [SECTION] Capture

// Starts capturing a button of the selected player into a key slot or the pad table.
static void lm_start_capture(LauncherModel* m, int button, int slot, bool pad) {
  m->capture_active = 1;
  m->capture_index = button;
  // Any slot other than 1 becomes slot 0.
  m->capture_slot = slot == 1 ? 1 : 0;
  m->capture_pad = pad ? 1 : 0;
  m->capture_mouse_ok = 1;
  // The camera, assist and hotkey captures are switched off, so a button capture never runs beside
  // them.
  m->camera_capture_active = 0;
  m->capture_assist = 0;
  m->hotkey_capture_active = 0;
}

static int lm_begin_button_capture(LauncherModel* m, int button, int slot, bool pad) {
  if (!m) return 0;
  int count = lm_console_buttons(m);
  // For a button outside the console's count, no capture starts and the count is returned instead
  // of 1. A pad request made while a capture is running switches that capture to the pad table.
  if (button < 0 || button >= count) {
    if (pad && m->capture_active) m->capture_pad = 1;
    return count;
  }
  lm_start_capture(m, button, slot, pad);
  return 1;
}

int launcher_model_begin_capture(LauncherModel* m, int button) {
  return lm_begin_button_capture(m, button, 0, false);
}

int launcher_model_begin_capture_slot(LauncherModel* m, int button, int slot) {
  return lm_begin_button_capture(m, button, slot, false);
}

int launcher_model_begin_pad_capture(LauncherModel* m, int button) {
  return lm_begin_button_capture(m, button, 0, true);
}

// The selected player binds with a known gamepad.
static bool lm_selected_uses_pad(const LauncherModel* m) {
  int p = lm_player(m->selected_player);
  // Pad binding needs both the gamepad source and a non-empty GUID; otherwise the keyboard table
  // is used.
  return m->settings.player_source[p] == 2 && m->settings.pad_guid[p][0] != 0;
}

void launcher_model_begin_map_all(LauncherModel* m) {
  // Map-all exists only for the profile with id "psx" and walks the buttons in
  // kPsxGamepadBindOrder.
  if (!m || !m->profile || !m->profile->id || strcmp(m->profile->id, "psx") != 0) return;
  m->map_all_step = 0;
  m->map_all_active = 1;
  m->capture_wait_release = 0;
  lm_begin_button_capture(m, kPsxGamepadBindOrder[0], 0, lm_selected_uses_pad(m));
}

void launcher_model_map_all_advance(LauncherModel* m) {
  if (!m || !m->map_all_active) return;
  m->map_all_step += 1;
  // Steps 0..23 each capture one button; the step after 23 ends the run and clears both the
  // map-all and the capture state.
  if (m->map_all_step < 0 || m->map_all_step > 23) {
    m->map_all_active = 0;
    m->capture_wait_release = 0;
    m->map_all_step = 0;
    m->capture_active = 0;
    m->capture_pad = 0;
    return;
  }
  bool pad = lm_selected_uses_pad(m);
  lm_begin_button_capture(m, kPsxGamepadBindOrder[m->map_all_step], 0, pad);
  // Pad steps after the first set capture_wait_release, while keyboard steps and the first step
  // leave it at 0.
  m->capture_wait_release = pad ? 1 : 0;
}

void launcher_model_begin_assist_capture(LauncherModel* m, int index, int pad) {
  // The assist flag must equal exactly 1, and the index must be below assist_bind_count.
  if (!m || m->assist_binds_offered != 1 || index < 0 || index >= m->assist_bind_count) return;
  m->capture_active = 1;
  m->capture_assist = 1;
  m->hotkey_capture_active = 0;
  m->camera_capture_active = 0;
  m->capture_pad = pad ? 1 : 0;
  m->capture_index = index;
  m->capture_slot = 0;
}

// Target of a captured code in the assist table or the selected player's
// table; null when the capture index is out of range.
static int* lm_capture_target(LauncherModel* m, int* assist_table, int (*player_table)[24]) {
  int i = m->capture_index;
  if (m->capture_assist) {
    // The assist table holds at most 8 entries, so the count is clamped to 0..8 before it is used
    // as a bound.
    int n = lm_clamp(m->assist_bind_count, 0, 8);
    return (i >= 0 && i < n) ? &assist_table[i] : nullptr;
  }
  int p = lm_player(m->selected_player);
  // The bound is the player's active button count for the current mode, so a mode with 16 active
  // buttons rejects index 16.
  return (i >= 0 && i < launcher_model_active_button_count(m, p)) ? &player_table[p][i] : nullptr;
}

void launcher_model_set_captured_key(LauncherModel* m, int code) {
  // A key is stored only for a keyboard capture and a pad code only for a pad capture. Storing a
  // code does not end the capture; capture_active stays set.
  if (!m || !m->capture_active || m->capture_pad) return;
  int* target = lm_capture_target(m, m->settings.assist_keys, m->settings.key_table);
  if (target) *target = code;
}

void launcher_model_set_captured_pad(LauncherModel* m, int code) {
  if (!m || !m->capture_active || !m->capture_pad) return;
  int* target = lm_capture_target(m, m->settings.assist_pads, m->settings.pad_table);
  if (target) *target = code;
}

void launcher_model_cancel_capture(LauncherModel* m) {
  if (!m) return;
  m->capture_active = 0;
  m->capture_assist = 0;
  m->capture_pad = 0;
  // Cancelling also stops a map-all run and rewinds it to step 0.
  m->map_all_active = 0;
  m->capture_wait_release = 0;
  m->map_all_step = 0;
}

void launcher_model_begin_hk_capture(LauncherModel* m, int hotkey) {
  // Indices 0..17 match the 18 entries of kHotkeyNames.
  if (!m || hotkey < 0 || hotkey > 17) return;
  m->capture_active = 0;
  m->camera_capture_active = 0;
  m->hotkey_capture_active = 1;
  m->hotkey_capture_index = hotkey;
}

void launcher_model_cancel_hk_capture(LauncherModel* m) {
  if (m) m->hotkey_capture_active = 0;
}

void launcher_model_begin_camera_capture(LauncherModel* m, int action) {
  // Camera actions are numbered 0..11.
  if (!m || action < 0 || action > 11) return;
  m->capture_active = 0;
  m->capture_pad = 0;
  m->hotkey_capture_active = 0;
  m->camera_capture_active = 1;
  m->camera_capture_index = action;
}

void launcher_model_cancel_camera_capture(LauncherModel* m) {
  if (m) m->camera_capture_active = 0;
}

// [SECTION] Binding tables

void launcher_model_reset_player_bindings(LauncherModel* m, int player) {
  // Both of the player's tables are copied back from the defaults, which requires the assist flag
  // and a defaults record.
  if (!m || !m->assist_binds_offered || !m->has_defaults) return;
  int p = lm_player(player);
  memcpy(m->settings.key_table[p], m->defaults.key_table[p], sizeof m->settings.key_table[p]);
  memcpy(m->settings.pad_table[p], m->defaults.pad_table[p], sizeof m->settings.pad_table[p]);
}

void launcher_model_reset_assist_bindings(LauncherModel* m) {
  if (!m || !m->assist_binds_offered) return;
  // Only the assist tables are restored; the player tables are left as they are.
  memcpy(m->settings.assist_keys, m->assist_default_keys, sizeof m->settings.assist_keys);
  memcpy(m->settings.assist_pads, m->assist_default_pads, sizeof m->settings.assist_pads);
}

// [SECTION] Labels and name tables

const char* launcher_model_player_src_label(const LauncherModel* m, int player) {
  if (!m) return "None";
  int p = lm_player(player);
  int source = m->settings.player_source[p];
  if (source == 1) {
    // The mouse is added to the label only for player 0 or lower, and only when the mouse is
    // offered and enabled.
    bool with_mouse = m->mouse_offered && player <= 0 && m->settings.mouse_enabled;
    return with_mouse ? "Keyboard + Mouse" : "Keyboard";
  }
  if (source == 2) {
    const char* name = m->pad_name[p];
    // A real pad name wins; the "Gamepad" placeholder falls through to the GUID.
    if (name[0] && strcmp(name, "Gamepad") != 0) return name;
    const char* guid = m->settings.pad_guid[p];
    // The GUID is returned only if a terminator lies within its buffer.
    if (guid[0] && memchr(guid, 0, sizeof m->settings.pad_guid[p])) return guid;
    return "Gamepad";
  }
  return "None";
}

const char* launcher_model_scale_label(const LauncherModel* m) {
  // The buffer is static, so each call overwrites the previous label. A scale of 0 or less shows
  // "1x", and 3 shows "3x".
  static char s_label[8];
  int scale = m ? m->settings.window_scale : 1;
  snprintf(s_label, sizeof s_label, "%dx", scale <= 0 ? 1 : scale);
  return s_label;
}

const char* launcher_model_freq_label(const LauncherModel* m) {
  static char s_label[16];
  // A null model shows "0 Hz", using the same shared static buffer pattern.
  snprintf(s_label, sizeof s_label, "%d Hz", m ? m->settings.audio_freq : 0);
  return s_label;
}

static const char* const kButtonNames[] = {"Up", "Down", "Left", "Right", "A",     "B",
                                           "X",  "Y",    "L",    "R",     "Start", "Select"};
static const char* const kHotkeyNames[] = {
    "Fullscreen",     "Reset",           "Pause",           "Pause (dimmed)",
    "Fast-forward",   "Window bigger",   "Window smaller",  "Volume up",
    "Volume down",    "FPS readout",     "Toggle renderer", "Solar level up",
    "Solar level down", "Resume live solar", "Rewind",      "Save states menu",
    "Open launcher",  "Fast-forward toggle"};
static const char* const kViewNames[] = {"Dashboard", "Settings",     "Controller", "Netplay",
                                         "Mods",      "Assist Tools", "Credits",    "Lobby"};

const char* launcher_button_name(unsigned index) {
  // The index is unsigned, so a negative int passed in becomes huge and, like any index past the
  // table, yields "?".
  return index < sizeof kButtonNames / sizeof *kButtonNames ? kButtonNames[index] : "?";
}

const char* launcher_hotkey_name(unsigned index) {
  return index < sizeof kHotkeyNames / sizeof *kHotkeyNames ? kHotkeyNames[index] : "?";
}

const char* launcher_view_name(unsigned index) {
  return index < sizeof kViewNames / sizeof *kViewNames ? kViewNames[index] : "?";
}
