// NES bindings: keyboard keys of four players, the light-gun (Zapper) options
// and the keys of an optional camera, kept in keybinds.ini. A new file comes
// from a commented template; every change goes through the shared INI line
// editor, so the user's comments and the game's sections stay as they are.
//
// [SECTION] Tables and state
// [SECTION] Key names
// [SECTION] New file
// [SECTION] Loading
// [SECTION] Operations

#include <stdio.h>
#include <string.h>

#include <string>

#include "binds_common.h"
#include "binds_state.h"
#include "model/launcher_ini.h"
#include "recompui_binds.h"

// [SECTION] Tables and state

#define NES_PLAYERS 4
// The button index follows kNesKbKeyName: up, down, left, right, a, b, start, select.
#define NES_BUTTONS 8
#define NES_CAMERA 12

// These are the keys of a [playerN] section. The file's key is lowercased before lookup, so keys
// in the file are case-insensitive.
static const char* const kNesKbKeyName[NES_BUTTONS] = {
    "up", "down", "left", "right", "a", "b", "start", "select",
};
// Order of the buttons in a new file: a, b, select, start, up, down, left, right.
static const int kRunnerOrder[NES_BUTTONS] = {4, 5, 7, 6, 0, 1, 2, 3};
// These are the keys of the [camera] section, indexed by camera action.
static const char* const kNesCameraKeyName[NES_CAMERA] = {
    "look_up",  "look_down", "look_left",      "look_right",    "roll_left", "roll_right",
    "zoom_in",  "zoom_out",  "sprite_smaller", "sprite_larger", "reset",     "toggle",
};
// Defaults in kNesKbKeyName order, for player 1 and player 2 only.
static const int kNesDefaultsP1[NES_BUTTONS] = {82, 81, 80, 79, 29, 27, 40, 49};
static const int kNesDefaultsP2[NES_BUTTONS] = {26, 22, 4, 7, 14, 15, 49, 229};
// Keypad keys: 8 2 4 6 7 9 + - 1 3 5 0.
static const int kNesCameraDefaults[NES_CAMERA] = {96, 90, 92, 94, 95, 97, 87, 86, 89, 91, 93, 98};

// Key code per player and button. Players 3 and 4 default to 0.
static int s_nes_binds[NES_PLAYERS][NES_BUTTONS];
static int s_nes_camera_binds[NES_CAMERA];
// Set for each camera key the file named, so rui_nes_binds_init can add the keys an older file
// lacks.
static int s_nes_camera_seen[NES_CAMERA];
// Both Zapper options default to on. rui_nes_binds_init and rui_nes_binds_forget restore them to
// on.
static int s_nes_zapper_mouse = 1;
static int s_nes_zapper_crosshair = 1;
// While this is 0, ensure_loaded runs rui_nes_binds_init with the path of the current call.
static int s_nes_binds_init = 0;

// A null or empty path falls back to "keybinds.ini".
static const char* file_path(const char* path) { return path && path[0] ? path : "keybinds.ini"; }

static void set_player_defaults(int p) {
  for (int b = 0; b < NES_BUTTONS; b++)
    s_nes_binds[p][b] = p == 0 ? kNesDefaultsP1[b] : (p == 1 ? kNesDefaultsP2[b] : 0);
}

// [SECTION] Key names

static const char* key_name(int code) {
  // A code without a scancode name is written as "None".
  const char* name = binds_scancode_name(code);
  return name ? name : "None";
}

// Key code of a key name in the file (nes_kb_name_to_scancode).
static int nes_kb_name_to_scancode(std::string_view text) { return binds_scancode_from_name(text); }

// [SECTION] New file

static void write_template(const char* path) {
  // An allocation failure while building the text is caught, and no file is written.
  try {
    std::string out =
        "# NES Controller Keybinds\n"
        "# Edit key names to customize. Use SDL key names.\n"
        "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
        "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n\n";
    // Only players 1 and 2 get a section here. Players 3 and 4 appear in the file only through
    // rui_nes_binds_set or rui_nes_binds_reset.
    for (int p = 0; p < 2; p++) {
      out += "[player" + std::to_string(p + 1) + "]\n";
      // Each line shows the current value of the button that kRunnerOrder puts at this position.
      for (int i : kRunnerOrder)
        out += std::string(kNesKbKeyName[i]) + " = " + key_name(s_nes_binds[p][i]) + "\n";
      out += "\n";
    }
    out += "[zapper]\n"
           "# Mouse as the Zapper light gun (default on for Zapper games):\n"
           "# left click = trigger, mouse position = aim.  Set false to disable.\n";
    out += std::string("mouse = ") + (s_nes_zapper_mouse ? "true" : "false") + "\n";
    out += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
    out += std::string("crosshair = ") + (s_nes_zapper_crosshair ? "true" : "false") + "\n\n";
    out += "[camera]\n"
           "# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n";
    for (int c = 0; c < NES_CAMERA; c++)
      out += std::string(kNesCameraKeyName[c]) + " = " + key_name(s_nes_camera_binds[c]) + "\n";
    out += "\n";
    out += "# Gamepad bindings (SDL game-controller button names).\n"
           "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
           "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
           "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
           "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
           "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n\n";
    // The gamepad sections are fixed text and do not come from memory. nes_kb_load_ini skips them,
    // because their headers leave the section as NONE.
    for (int pad = 1; pad <= 2; pad++)
      out += "[gamepad" + std::to_string(pad) +
             "]\n"
             "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\n"
             "left = dpleft\nright = dpright\ndeadzone = 16000\nanalog = true\n\n";
    binds_write_file(path, out, BINDS_TAG_KEYS);
  } catch (...) {
    fprintf(stderr, BINDS_TAG_KEYS "cannot write %s: out of memory\n", path);
  }
}

// [SECTION] Loading

static int index_of(const char* const* names, int count, const std::string& key) {
  for (int i = 0; i < count; i++)
    if (key == names[i]) return i;
  return -1;
}

// Reads the file's sections into the tables (nes_kb_load_ini).
static void nes_kb_load_ini(std::string_view text) {
  // Lines before any header, and lines of unknown sections, are skipped.
  enum { NONE, PLAYER, ZAPPER, CAMERA } sec = NONE;
  int player = 0;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, 255, &piece)) {
    BindsIniLine line = binds_ini_line(piece);
    if (line.kind == BindsIniLine::HEADER) {
      // The section is reset on every header, so [player5] or [gamepad1] leaves NONE and its lines
      // are ignored.
      sec = NONE;
      for (int p = 0; p < NES_PLAYERS; p++)
        if (line.name == "player" + std::to_string(p + 1)) sec = PLAYER, player = p;
      if (line.name == "zapper") sec = ZAPPER;
      if (line.name == "camera") sec = CAMERA;
    }
    if (line.kind != BindsIniLine::ASSIGN || sec == NONE) continue;
    std::string key = binds_lower(line.key, 255);
    std::string_view value = line.value;
    if (sec == PLAYER) {
      int b = index_of(kNesKbKeyName, NES_BUTTONS, key);
      // Unknown keys are ignored. If a key is repeated, the last line wins.
      if (b >= 0) s_nes_binds[player][b] = nes_kb_name_to_scancode(value);
    } else if (sec == CAMERA) {
      int c = index_of(kNesCameraKeyName, NES_CAMERA, key);
      if (c >= 0) {
        s_nes_camera_binds[c] = nes_kb_name_to_scancode(value);
        s_nes_camera_seen[c] = 1;
      }
    } else {
      // Only "true", "1" or "yes" turn an option on, and the comparison is case-insensitive. Any
      // other value, such as "on", turns it off.
      std::string v = binds_lower(value, 15);
      int on = v == "true" || v == "1" || v == "yes";
      if (key == "mouse") s_nes_zapper_mouse = on;
      else if (key == "crosshair") s_nes_zapper_crosshair = on;
    }
  }
}

// [SECTION] Operations

RUI_API void rui_nes_binds_init(const char* path) {
  const char* file = file_path(path);
  // Everything is reset to its defaults first, so a second init does not keep values from an
  // earlier load.
  s_nes_zapper_mouse = 1;
  s_nes_zapper_crosshair = 1;
  for (int p = 0; p < NES_PLAYERS; p++) set_player_defaults(p);
  memcpy(s_nes_camera_binds, kNesCameraDefaults, sizeof s_nes_camera_binds);
  memset(s_nes_camera_seen, 0, sizeof s_nes_camera_seen);
  // The flag is set before the file is touched, so a failed read does not make every later call
  // run init again.
  s_nes_binds_init = 1;

  std::string text;
  int have = binds_read_file(file, &text, BINDS_TAG_KEYS);
  // On a result of 0, a template is written from the defaults that were just set.
  if (have == 0) {
    write_template(file);
  } else if (have > 0) {
    // Values from the file override the defaults; keys the file lacks keep them.
    nes_kb_load_ini(text);
    // An older file gains the camera section.
    for (int c = 0; c < NES_CAMERA; c++)
      if (!s_nes_camera_seen[c])
        launcher_ini_kv_write(file, "camera", kNesCameraKeyName[c],
                              key_name(s_nes_camera_binds[c]));
  }
  // An unreadable file leaves the defaults in memory and is not touched.
}

static void ensure_loaded(const char* path) {
  // The path matters only for the first load after start or after rui_nes_binds_forget.
  if (!s_nes_binds_init) rui_nes_binds_init(path);
}

static bool valid_player_button(int player, int button) {
  return player >= 0 && player < NES_PLAYERS && button >= 0 && button < NES_BUTTONS;
}

static std::string player_section(int player) { return "player" + std::to_string(player + 1); }

RUI_API int rui_nes_binds_get(const char* path, int player, int button) {
  ensure_loaded(path);
  // An invalid player or button returns 0.
  return valid_player_button(player, button) ? s_nes_binds[player][button] : 0;
}

RUI_API void rui_nes_binds_set(const char* path, int player, int button, int code) {
  // Indexes are checked before loading, so an invalid call does not read the file.
  if (!valid_player_button(player, button)) return;
  ensure_loaded(path);
  s_nes_binds[player][button] = code;
  // Only this one key line is rewritten through the shared editor, and the rest of the file stays
  // as it is.
  launcher_ini_kv_write(file_path(path), player_section(player).c_str(), kNesKbKeyName[button],
                        key_name(code));
}

RUI_API void rui_nes_binds_reset(const char* path, int player) {
  if (player < 0 || player >= NES_PLAYERS) return;
  ensure_loaded(path);
  // Players 3 and 4 reset to 0 for every button.
  set_player_defaults(player);
  std::string section = player_section(player);
  for (int b = 0; b < NES_BUTTONS; b++)
    launcher_ini_kv_write(file_path(path), section.c_str(), kNesKbKeyName[b],
                          key_name(s_nes_binds[player][b]));
}

RUI_API void rui_nes_zapper_get(const char* path, int* mouse, int* crosshair) {
  ensure_loaded(path);
  if (mouse) *mouse = s_nes_zapper_mouse;
  if (crosshair) *crosshair = s_nes_zapper_crosshair;
}

RUI_API void rui_nes_zapper_set(const char* path, int mouse, int crosshair) {
  // Any nonzero argument is stored as 1, so the file only ever gets "true" or "false".
  s_nes_zapper_mouse = mouse != 0;
  s_nes_zapper_crosshair = crosshair != 0;
  // Both Zapper keys are rewritten on every call. The file is not loaded first, and the other
  // in-memory values are not touched.
  launcher_ini_kv_write(file_path(path), "zapper", "mouse", s_nes_zapper_mouse ? "true" : "false");
  launcher_ini_kv_write(file_path(path), "zapper", "crosshair",
                        s_nes_zapper_crosshair ? "true" : "false");
}

RUI_API int rui_nes_camera_bind_get(const char* path, int action) {
  ensure_loaded(path);
  // An action outside 0..11 returns 0.
  return action >= 0 && action < NES_CAMERA ? s_nes_camera_binds[action] : 0;
}

RUI_API void rui_nes_camera_bind_set(const char* path, int action, int code) {
  // An invalid action returns before anything is loaded.
  if (action < 0 || action >= NES_CAMERA) return;
  ensure_loaded(path);
  s_nes_camera_binds[action] = code;
  launcher_ini_kv_write(file_path(path), "camera", kNesCameraKeyName[action], key_name(code));
}

RUI_API void rui_nes_camera_bind_reset(const char* path) {
  ensure_loaded(path);
  // Restores all 12 camera keys in memory, then writes each of them to the file.
  memcpy(s_nes_camera_binds, kNesCameraDefaults, sizeof s_nes_camera_binds);
  for (int c = 0; c < NES_CAMERA; c++)
    launcher_ini_kv_write(file_path(path), "camera", kNesCameraKeyName[c],
                          key_name(s_nes_camera_binds[c]));
}

// Bindings are zeroed and the Zapper options set back to on. The flag is cleared so the next call
// reloads from the file.
void rui_nes_binds_forget(void) {
  memset(s_nes_binds, 0, sizeof s_nes_binds);
  memset(s_nes_camera_binds, 0, sizeof s_nes_camera_binds);
  memset(s_nes_camera_seen, 0, sizeof s_nes_camera_seen);
  s_nes_zapper_mouse = 1;
  s_nes_zapper_crosshair = 1;
  s_nes_binds_init = 0;
}
