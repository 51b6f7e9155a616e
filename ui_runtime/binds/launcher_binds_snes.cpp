// SNES gamepad sections and hotkeys of config.ini: the control list of each
// player in "GamepadMap", one "Controller.<guid>" profile per saved gamepad,
// and the 18 hotkeys in "KeyMap". Every operation reads the file again;
// every change goes through the shared INI line editor.
//
// [SECTION] Tables
// [SECTION] Reading config.ini
// [SECTION] Control lists
// [SECTION] Profile sections
// [SECTION] Pad assignment
// [SECTION] Hotkeys

#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <string_view>

#include "binds_common.h"
#include "launcher_binds_internal.h"
#include "model/launcher_ini.h"
#include "pad_binds.h"

// [SECTION] Tables

#define SNES_TOKEN_SIZE 48
#define SNES_LIST_MAX 767
#define SNES_SECTION_MAX 95

/// A control list: one token per SNES button in config order (Up, Down,
/// Left, Right, Select, Start, A, B, X, Y, L, R); empty means no control.
struct SnesControls {
  char token[12][SNES_TOKEN_SIZE];
};

static const char* const kSnesGamepadDefaultControls[12] = {
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Back", "Start",
    "B",      "A",        "Y",        "X",         "Lb",   "Rb",
};

// Token written for each SDL game-controller button 0..14.
static const char* const kButtonToken[15] = {
    "A",  "B",  "X",  "Y",  "Back",   "Guide",    "Start",    "L3",
    "R3", "Lb", "Rb", "DpadUp", "DpadDown", "DpadLeft", "DpadRight",
};

// Shown label of the tokens that do not show as written.
static const struct {
  const char* token;
  const char* label;
} kTokenLabel[] = {
    {"L1", "L1"},       {"Lb", "L1"},           {"R1", "R1"},
    {"Rb", "R1"},       {"L2", "L2"},           {"R2", "R2"},
    {"L3", "L3"},       {"R3", "R3"},           {"Back", "Back"},
    {"Guide", "Guide"}, {"Start", "Start"},     {"DpadUp", "D-Pad Up"},
    {"DpadDown", "D-Pad Down"}, {"DpadLeft", "D-Pad Left"}, {"DpadRight", "D-Pad Right"},
};

// Key in "KeyMap" and default chord of each hotkey.
static const char* const kHotkeyKey[18] = {
    "Fullscreen",    "Reset",         "Pause",          "PauseDimmed",  "Turbo",
    "WindowBigger",  "WindowSmaller", "VolumeUp",       "VolumeDown",   "DisplayPerf",
    "ToggleRenderer", "SolarBrighter", "SolarDimmer",   "SolarLive",    "Rewind",
    "SaveStateMenu", "OpenLauncher",  "TurboToggle",
};
static const char* const kHotkeyDef[18] = {
    "Alt+Return", "Ctrl+R", "Shift+P", "P",  "Tab", "",   "",   "Keypad +", "Keypad -",
    "F",          "R",      "",        "",   "",    "F8", "F7", "Ctrl+L",   "F9",
};

// [SECTION] Reading config.ini

// Calls fn(section, line) for every key line of config.ini; fn returns false
// to stop. Nothing happens without a readable file.
template <typename Fn>
static void for_each_key_line(Fn fn) {
  std::string text;
  if (binds_read_file(lb_config_path(), &text, BINDS_TAG_KEYS) <= 0) return;
  std::string_view section;
  for (std::string_view piece : binds_split_lines(text)) {
    BindsIniLine line = binds_ini_line(piece);
    if (line.kind == BindsIniLine::HEADER) section = line.name;
    if (line.kind == BindsIniLine::ASSIGN && !fn(section, line)) return;
  }
}

// Text up to the first '#', without trailing white space.
static std::string_view before_comment(std::string_view v) {
  return binds_rtrim(v.substr(0, v.find('#')));
}

// [SECTION] Control lists

static const char* controls_key(int player) { return player == 0 ? "Controls" : "ControlsP2"; }

// Control list of player 0 or 1: the defaults, overridden from "GamepadMap".
static void read_controls(int player, SnesControls* c) {
  for (int i = 0; i < 12; i++) binds_copy(c->token[i], SNES_TOKEN_SIZE, kSnesGamepadDefaultControls[i]);
  for_each_key_line([&](std::string_view section, const BindsIniLine& line) {
    if (!binds_equal_nocase(section, "GamepadMap") ||
        !binds_equal_nocase(line.key, controls_key(player)))
      return true;
    std::string_view value = before_comment(line.value);
    for (int i = 0; i < 12; i++) {
      size_t comma = value.find(',');
      binds_copy(c->token[i], SNES_TOKEN_SIZE, binds_trim(value.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      value.remove_prefix(comma + 1);
    }
    return false;
  });
}

// The 12 tokens joined with ", ".
static std::string join_controls(const SnesControls& c) {
  std::string out;
  for (int i = 0; i < 12; i++) {
    if (i) out += ", ";
    out += c.token[i];
  }
  if (out.size() > SNES_LIST_MAX) out.resize(SNES_LIST_MAX);
  return out;
}

static int write_controls(int player, const SnesControls& c) {
  return launcher_ini_kv_write(lb_config_path(), "GamepadMap", controls_key(player),
                               join_controls(c).c_str());
}

// Label shown for a token.
static void token_label(const char* token, char* out) {
  if (!token[0]) {
    lb_set_text(out, "(unbound)");
    return;
  }
  for (const auto& t : kTokenLabel) {
    if (binds_equal_nocase(token, t.token)) {
      lb_set_text(out, t.label);
      return;
    }
  }
  lb_set_text(out, token);
}

// Token of a gamepad input, or null when it cannot be bound here.
static const char* input_token(int type, int code, int sign) {
  if (type == 1) return code >= 0 && code < 15 ? kButtonToken[code] : nullptr;
  if (type == 2 && sign >= 0) return code == 4 ? "L2" : (code == 5 ? "R2" : nullptr);
  return nullptr;
}

void lb_snes_display(LauncherModel* model, int player) {
  if (player < 0 || player > 1) return;
  SnesControls c;
  read_controls(player, &c);
  for (int b = 0; b < 12; b++) token_label(c.token[kSnesUiToStore[b]], model->pad_text[player][b]);
}

void lb_snes_bind_pad(LauncherModel* model, int player, int button, int type, int code,
                      int sign) {
  if (player < 0 || player > 1 || button < 0 || button > 11) return;
  const char* token = "";
  if (type != 0) {
    token = input_token(type, code, sign);
    if (!token) return;
  }
  int pos = kSnesUiToStore[button];
  SnesControls c;
  read_controls(player, &c);
  binds_copy(c.token[pos], SNES_TOKEN_SIZE, token);
  write_controls(player, c);
  // Show what the file now holds (a refused write leaves the old control).
  read_controls(player, &c);
  token_label(c.token[pos], model->pad_text[player][button]);
}

void lb_snes_reset_controls(int player) {
  if (player < 0 || player > 1) return;
  SnesControls c;
  for (int i = 0; i < 12; i++) binds_copy(c.token[i], SNES_TOKEN_SIZE, kSnesGamepadDefaultControls[i]);
  write_controls(player, c);
}

// [SECTION] Profile sections

// The player (1 or 2) of an SNES model whose pad has a GUID, as 0 or 1; -1 otherwise.
static int profile_player(const LauncherModel* model, int player) {
  if (!lb_is(model, "snes") || player < 1 || player > 2) return -1;
  return model->settings.pad_guid[player - 1][0] ? player - 1 : -1;
}

static std::string profile_section(const char* guid) {
  std::string s = std::string("Controller.") + guid;
  if (s.size() > SNES_SECTION_MAX) s.resize(SNES_SECTION_MAX);
  return s;
}

// Value of `key` in the gamepad's section into out; 1 when not empty.
static int read_profile_key(const char* guid, const char* key, char* out, size_t size) {
  out[0] = '\0';
  if (!guid || !guid[0]) return 0;
  std::string section = profile_section(guid);
  for_each_key_line([&](std::string_view sect, const BindsIniLine& line) {
    if (!binds_equal_nocase(sect, section) || !binds_equal_nocase(line.key, key)) return true;
    binds_copy(out, size, line.value);
    return false;
  });
  return out[0] ? 1 : 0;
}

static int write_profile_key(const char* guid, const char* key, const char* value) {
  return launcher_ini_kv_write(lb_config_path(), profile_section(guid).c_str(), key, value);
}

RUI_API int launcher_binds_snes_profile_exists(LauncherModel* model, int player) {
  int p = profile_player(model, player);
  if (p < 0) return 0;
  char buf[SNES_LIST_MAX + 1];
  const char* guid = model->settings.pad_guid[p];
  return read_profile_key(guid, "Controls", buf, sizeof buf) ||
         read_profile_key(guid, "Name", buf, sizeof buf);
}

RUI_API int launcher_binds_save_snes_gamepad(LauncherModel* model, int player) {
  int p = profile_player(model, player);
  if (p < 0) return 0;
  const char* guid = model->settings.pad_guid[p];
  SnesControls c;
  read_controls(p, &c);
  int dz = model->settings.deadzone[p];
  char dz_text[16];
  snprintf(dz_text, sizeof dz_text, "%d", dz < 0 ? 0 : (dz > 100 ? 100 : dz));
  int ok = write_profile_key(guid, "Controls", join_controls(c).c_str());
  ok &= write_profile_key(guid, "Deadzone", dz_text);
  // A pad name is one line of the file: control characters become '?'.
  if (model->pad_name[p][0])
    ok &= write_profile_key(guid, "Name", binds_clean(model->pad_name[p]).c_str());
  return ok;
}

RUI_API void launcher_binds_rename_snes_gamepad(LauncherModel* model, int player,
                                                const char* name) {
  int p = profile_player(model, player);
  if (p < 0 || !name || !name[0]) return;
  std::string clean = binds_clean(name);
  const char* guid = model->settings.pad_guid[p];
  write_profile_key(guid, "Name", clean.c_str());
  write_profile_key(guid, "NameCustom", "1");
  binds_copy(model->pad_name[p], sizeof model->pad_name[p], clean);
}

RUI_API void launcher_binds_delete_snes_gamepad(LauncherModel* model, int player) {
  int p = profile_player(model, player);
  if (p < 0) return;
  const char* guid = model->settings.pad_guid[p];
  write_profile_key(guid, "Controls", "");
  write_profile_key(guid, "Name", "");
  write_profile_key(guid, "NameCustom", "0");
  write_profile_key(guid, "Deadzone", "");
}

RUI_API void launcher_binds_apply_snes_pad_profile(LauncherModel* model, int player) {
  int p = profile_player(model, player);
  if (p < 0) return;
  const char* guid = model->settings.pad_guid[p];
  char buf[SNES_LIST_MAX + 1];
  if (read_profile_key(guid, "Controls", buf, sizeof buf))
    launcher_ini_kv_write(lb_config_path(), "GamepadMap", controls_key(p), buf);
  int dz = 10;
  if (read_profile_key(guid, "Deadzone", buf, sizeof buf)) {
    dz = binds_atoi(buf);
    dz = dz < 0 ? 0 : (dz > 100 ? 100 : dz);
  }
  model->settings.deadzone[p] = dz;
  if (read_profile_key(guid, "Name", buf, sizeof buf))
    binds_copy(model->pad_name[p], sizeof model->pad_name[p], buf);
  reload_player_display(model, player);
}

// [SECTION] Pad assignment

// First pad with a GUID that the other player's gamepad does not hold.
static const LauncherGamepadInfo* free_pad(const LauncherModel* model, int other,
                                           const LauncherGamepadInfo* pads, int count) {
  bool other_pad = model->settings.player_source[other] == 2;
  const char* other_guid = model->settings.pad_guid[other];
  for (int i = 0; i < count; i++) {
    if (!pads[i].guid[0]) continue;
    if (other_pad && strcmp(pads[i].guid, other_guid) == 0) continue;
    return &pads[i];
  }
  return nullptr;
}

RUI_API void launcher_binds_hydrate_snes_pad_names(LauncherModel* model,
                                                   const LauncherGamepadInfo* pads, int count) {
  if (!lb_is(model, "snes")) return;
  if (pads) {
    for (int p = 0; p < 2; p++) {
      if (model->settings.player_source[p] != 2 || model->settings.pad_guid[p][0] || count <= 0)
        continue;
      const LauncherGamepadInfo* pad = free_pad(model, 1 - p, pads, count);
      if (!pad) continue;
      launcher_model_set_source(model, p, 2, pad->instance_id, pad->name, pad->guid);
      launcher_binds_apply_snes_pad_profile(model, p + 1);
    }
  }
  for (int p = 0; p < 2; p++) {
    const char* guid = model->settings.pad_guid[p];
    if (model->settings.player_source[p] != 2 || !guid[0]) continue;
    char name[64];
    if (read_profile_key(guid, "Name", name, sizeof name)) {
      binds_copy(model->pad_name[p], sizeof model->pad_name[p], name);
      continue;
    }
    for (int i = 0; pads && i < count; i++) {
      if (strcmp(pads[i].guid, guid) != 0) continue;
      binds_copy(model->pad_name[p], sizeof model->pad_name[p], pads[i].name);
      model->pad_instance_id[p] = pads[i].instance_id;
      break;
    }
  }
}

// [SECTION] Hotkeys

void lb_load_hotkey_texts(LauncherModel* model) {
  for (int i = 0; i < 18; i++) lb_set_text(model->hotkey_text[i], kHotkeyDef[i]);
  for_each_key_line([&](std::string_view section, const BindsIniLine& line) {
    if (!binds_equal_nocase(section, "KeyMap")) return true;
    for (int i = 0; i < 18; i++) {
      if (!binds_equal_nocase(line.key, kHotkeyKey[i])) continue;
      std::string_view v = before_comment(line.value);
      bool none = v.empty() || binds_equal_nocase(v, "None") || binds_equal_nocase(v, "(unbound)");
      binds_copy(model->hotkey_text[i], sizeof model->hotkey_text[i], none ? "(unbound)" : v);
    }
    return true;
  });
}

RUI_API void launcher_binds_set_hotkey(LauncherModel* model, int hotkey, int keycode,
                                       int modifiers) {
  if (!lb_system_id(model)[0] || hotkey < 0 || hotkey > 17) return;
  std::string chord = "None";
  if (keycode != 0) {
    const char* name = SDL_GetKeyName((SDL_Keycode)keycode);
    if (name && name[0]) {
      chord.clear();
      if (modifiers & 0x00C0) chord += "Ctrl+";
      if (modifiers & 0x0300) chord += "Alt+";
      if (modifiers & 0x0003) chord += "Shift+";
      chord += name;
      if (chord.size() > 63) chord.resize(63);
    }
  }
  launcher_ini_kv_write(lb_config_path(), "KeyMap", kHotkeyKey[hotkey], chord.c_str());
  lb_set_text(model->hotkey_text[hotkey], chord == "None" ? "(unbound)" : chord.c_str());
}
