// Generic keyboard bindings: 16 buttons for each of two players, for every
// console without a binding module of its own, kept in keybinds.ini.
//
// [SECTION] Tables and state
// [SECTION] Writing
// [SECTION] Loading
// [SECTION] Operations

#include <stdio.h>
#include <string.h>

#include <string>

#include "binds_common.h"
#include "binds_state.h"
#include "recompui_binds.h"

// [SECTION] Tables and state

#define KB_BUTTONS 16
#define KB_PATH_SIZE 512
// Room left for "keybinds.ini" after the folder part of a base path.
#define KB_FOLDER_MAX 498

static const int32_t s_default_binds[2][KB_BUTTONS] = {
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0},
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0},
};
static int32_t s_binds[2][KB_BUTTONS] = {
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0},
    {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79, 20, 8, 0, 0},
};

/// A button's name in the file and its place in a player record.
struct KbButton {
  const char* name;
  int index;
};
static const KbButton s_buttons[KB_BUTTONS + 1] = {
    {"a", 0},      {"b", 1},     {"x", 2},     {"y", 3},      {"l", 4},      {"r", 5},
    {"start", 6},  {"select", 7}, {"up", 8},   {"down", 9},   {"left", 10},  {"right", 11},
    {"l2", 12},    {"r2", 13},   {"l3", 14},   {"r3", 15},    {"", -1},
};

static char s_ini_path[KB_PATH_SIZE] = "";

static const char* file_path(void) { return s_ini_path[0] ? s_ini_path : "keybinds.ini"; }

static int record_of(int player) { return player == 2 ? 1 : 0; }

// [SECTION] Writing

// Writes the file from the records; returns 0 when written.
static int write_file(const char* path) {
  try {
    std::string out =
        "# Controller Keybinds\n"
        "# Edit values to customize. Restart the game to apply.\n"
        "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
        "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
        "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
        "#\n"
        "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
        "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
        "#\n"
        "# Both players default to the same keys. Only a player whose Input\n"
        "# source is Keyboard reads them, so this is not a conflict unless you\n"
        "# put BOTH players on the keyboard -- rebind one if you do.\n"
        "\n";
    char line[96];
    for (int p = 0; p < 2; p++) {
      out += p == 0 ? "[player1]\n" : "[player2]\n";
      for (int i = 0; s_buttons[i].name[0]; i++) {
        const char* name = binds_scancode_name(s_binds[p][s_buttons[i].index]);
        snprintf(line, sizeof line, "%-7s = %s\n", s_buttons[i].name, name ? name : "None");
        out += line;
      }
      out += '\n';
    }
    if (binds_write_file(path, out, BINDS_TAG_KEYS) != 0) return -1;
    printf(BINDS_TAG_KEYS "Wrote %s\n", path);
    return 0;
  } catch (...) {
    fprintf(stderr, BINDS_TAG_KEYS "cannot write %s: out of memory\n", path);
    return -1;
  }
}

// [SECTION] Loading

static void load_text(std::string_view text) {
  int player = -1;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, 255, &piece)) {
    BindsIniLine line = binds_ini_line(piece);
    if (line.kind == BindsIniLine::HEADER)
      player = line.name == "player1" ? 0 : (line.name == "player2" ? 1 : -1);
    if (line.kind != BindsIniLine::ASSIGN || player < 0) continue;
    std::string key = binds_lower(line.key, 255);
    for (int i = 0; s_buttons[i].name[0]; i++)
      if (key == s_buttons[i].name)
        s_binds[player][s_buttons[i].index] = binds_scancode_from_name(line.value);
  }
}

// [SECTION] Operations

RUI_API void recompui_keybinds_init(const char* base_path) {
  std::string path = "keybinds.ini";
  if (base_path) {
    const char* slash = strrchr(base_path, '/');
    const char* back = strrchr(base_path, '\\');
    const char* sep = slash > back ? slash : back;
    if (sep) {
      size_t folder = (size_t)(sep - base_path) + 1;
      // A shortened folder would name another file: such a base path is
      // treated like one without a folder.
      if (folder > KB_FOLDER_MAX)
        fprintf(stderr, BINDS_TAG_KEYS "folder path too long (%zu bytes); using keybinds.ini in the working folder\n",
                folder);
      else
        path = std::string(base_path, folder) + "keybinds.ini";
    }
  }
  binds_copy(s_ini_path, sizeof s_ini_path, path);
  std::string text;
  int have = binds_read_file(s_ini_path, &text, BINDS_TAG_KEYS);
  if (have == 0) {
    write_file(s_ini_path);
    return;
  }
  if (have < 0) return;  // unreadable: the records and the file stay as they are
  load_text(text);
  printf(BINDS_TAG_KEYS "Loaded %s\n", s_ini_path);
}

RUI_API const int32_t* recompui_keybinds_get(void) { return &s_binds[0][0]; }

RUI_API int recompui_keybinds_button_count(void) { return KB_BUTTONS; }

RUI_API const char* recompui_keybinds_button_name(int index) {
  return index >= 0 && index < KB_BUTTONS ? s_buttons[index].name : "?";
}

RUI_API int recompui_keybinds_get_button(int player, int index) {
  if (index < 0 || index >= KB_BUTTONS) return 0;
  return s_binds[record_of(player)][index];
}

RUI_API void recompui_keybinds_set_button(int player, int index, int scancode) {
  if (index < 0 || index >= KB_BUTTONS) return;
  s_binds[record_of(player)][index] = scancode;
}

RUI_API void recompui_keybinds_reset_player(int player) {
  int r = record_of(player);
  memcpy(s_binds[r], s_default_binds[r], sizeof s_binds[r]);
}

RUI_API void recompui_keybinds_save(void) { write_file(file_path()); }

// Bit of each SNES button in the pad word (B highest), by record place.
static const struct {
  int index;
  int bit;
} kPadBits[12] = {
    {1, 11}, {3, 10}, {7, 9}, {6, 8}, {8, 7}, {9, 6}, {10, 5}, {11, 4}, {0, 3}, {2, 2}, {4, 1}, {5, 0},
};

RUI_API int recompui_keybinds_read_player(const uint8_t* keyboard_state, int player) {
  if (!keyboard_state) return 0;
  const int32_t* rec = s_binds[record_of(player)];
  int word = 0;
  for (const auto& pb : kPadBits) {
    int code = rec[pb.index];
    // Only scancodes are looked up: SDL's state array has 512 entries.
    if (code >= 1 && code <= 511 && keyboard_state[code]) word |= 1 << pb.bit;
  }
  return word;
}

void recompui_keybinds_forget(void) {
  memcpy(s_binds, s_default_binds, sizeof s_binds);
  s_ini_path[0] = '\0';
}
