// Game Boy bindings: 8 actions with two key slots each, kept as
// "keyboard.<action>.<slot>=key:<code>" lines of the game runtime's
// preferences file (runtime_prefs.ini), whose other lines belong to the game.
//
// [SECTION] Tables and state
// [SECTION] Reading and duplicate repair
// [SECTION] Writing
// [SECTION] Operations

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "binds_common.h"
#include "binds_state.h"
#include "recompui_binds.h"

// [SECTION] Tables and state

#define GB_ACTIONS 8

static const char* const kGbActionName[GB_ACTIONS] = {
    "up", "down", "left", "right", "a", "b", "start", "select",
};
static const int kGbDefaults[GB_ACTIONS][2] = {
    {82, 26}, {81, 22}, {80, 4}, {79, 7}, {29, 13}, {27, 14}, {40, 0}, {42, 229},
};

static int s_gb_binds[GB_ACTIONS][2];
static int s_gb_binds_init = 0;

static std::string slot_key(int action, int slot) {
  return std::string("keyboard.") + kGbActionName[action] + "." + std::to_string(slot);
}

// [SECTION] Reading and duplicate repair

static void read_file(const char* path) {
  std::string text;
  if (binds_read_file(path, &text, BINDS_TAG_KEYS) <= 0) return;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, 255, &piece)) {
    std::string_view line = binds_skip_blanks(piece);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view key = binds_rtrim(line.substr(0, eq));
    std::string_view value = binds_rtrim(binds_skip_blanks(line.substr(eq + 1)));
    for (int a = 0; a < GB_ACTIONS; a++)
      for (int s = 0; s < 2; s++) {
        if (key != slot_key(a, s)) continue;
        if (value.compare(0, 4, "key:") == 0) s_gb_binds[a][s] = binds_atoi(value.substr(4));
        else if (value == "none") s_gb_binds[a][s] = 0;
      }
  }
}

// Leaves every non-zero key in one slot only: a slot away from the key's
// default place first, then slot 0 before slot 1, then the lower action.
static void remove_duplicates(void) {
  for (int pass = 0; pass < 2; pass++)
    for (int s = 0; s < 2; s++)
      for (int a = 0; a < GB_ACTIONS; a++) {
        int code = s_gb_binds[a][s];
        bool at_default = kGbDefaults[a][s] == code;
        if (code == 0 || at_default != (pass == 1)) continue;
        for (int a2 = 0; a2 < GB_ACTIONS; a2++)
          for (int s2 = 0; s2 < 2; s2++)
            if ((a2 != a || s2 != s) && s_gb_binds[a2][s2] == code) s_gb_binds[a2][s2] = 0;
      }
}

// [SECTION] Writing

// Writes every slot's line over each line that sets it, or at the end.
static void write_file(const char* path) {
  if (!path) return;
  try {
    std::vector<std::string> lines;
    if (binds_read_lines(path, &lines, false, BINDS_TAG_KEYS) < 0) return;
    size_t old_count = lines.size();
    for (int a = 0; a < GB_ACTIONS; a++)
      for (int s = 0; s < 2; s++) {
        std::string key = slot_key(a, s);
        std::string fresh = s_gb_binds[a][s] ? key + "=key:" + std::to_string(s_gb_binds[a][s])
                                             : key + "=none";
        bool found = false;
        for (size_t i = 0; i < old_count; i++)
          if (binds_line_sets_key(lines[i], key)) {
            lines[i] = fresh;
            found = true;
          }
        if (!found) lines.push_back(fresh);
      }
    binds_write_file(path, binds_join_lines(lines), BINDS_TAG_KEYS);
  } catch (...) {
    fprintf(stderr, BINDS_TAG_KEYS "cannot write %s: out of memory\n", path);
  }
}

// [SECTION] Operations

RUI_API void rui_gb_binds_init(const char* path) {
  memcpy(s_gb_binds, kGbDefaults, sizeof s_gb_binds);
  if (path) read_file(path);
  remove_duplicates();
  s_gb_binds_init = 1;
}

static void ensure_loaded(const char* path) {
  if (!s_gb_binds_init) rui_gb_binds_init(path);
}

RUI_API int rui_gb_binds_get_slot(const char* path, int action, int slot) {
  ensure_loaded(path);
  if (action < 0 || action >= GB_ACTIONS || slot < 0 || slot > 1) return 0;
  return s_gb_binds[action][slot];
}

RUI_API int rui_gb_binds_get(const char* path, int action) {
  return rui_gb_binds_get_slot(path, action, 0);
}

RUI_API void rui_gb_binds_set_slot(const char* path, int action, int slot, int code) {
  // Mouse buttons (513..517) cannot be bound here.
  if (action < 0 || action >= GB_ACTIONS || slot < 0 || slot > 1 || code < 0 || code >= 512)
    return;
  ensure_loaded(path);
  if (code != 0)
    for (int a = 0; a < GB_ACTIONS; a++)
      for (int s = 0; s < 2; s++)
        if (s_gb_binds[a][s] == code) s_gb_binds[a][s] = 0;
  s_gb_binds[action][slot] = code;
  write_file(path);
}

RUI_API void rui_gb_binds_set(const char* path, int action, int code) {
  rui_gb_binds_set_slot(path, action, 0, code);
}

RUI_API void rui_gb_binds_reset(const char* path) {
  ensure_loaded(path);
  memcpy(s_gb_binds, kGbDefaults, sizeof s_gb_binds);
  write_file(path);
}

void rui_gb_binds_forget(void) {
  memset(s_gb_binds, 0, sizeof s_gb_binds);
  s_gb_binds_init = 0;
}
