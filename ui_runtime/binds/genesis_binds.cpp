// Genesis / Mega Drive bindings: one keyboard key and one gamepad binding for
// each of the 12 buttons of a six-button pad, for four players, kept in the
// [input.pN] sections of the game's settings.ini. A change rewrites the lines
// of one player section in place; every other line keeps its text. A value
// that is not a binding is reported on stderr and the button gets its default.
//
// [SECTION] Tables and state
// [SECTION] Reading
// [SECTION] Writing one player section
// [SECTION] Operations

#include <stdio.h>
#include <string.h>

#include <SDL.h>

#include <strings.h>

#include <string>
#include <vector>

#include "binds_common.h"
#include "binds_state.h"
#include "launcher/text_util.h"
#include "recompui_binds.h"

// [SECTION] Tables and state

#define GEN_PLAYERS 4
#define GEN_BUTTONS 12
#define GEN_LINE_MAX 511
// Key codes past the SDL scancodes: mouse buttons 1 to 5.
#define GEN_MOUSE_FIRST 513
#define GEN_MOUSE_LAST 517
// Bytes of a refused value that its message shows.
#define GEN_SHOWN_VALUE_MAX 64

/// A gamepad binding: kind 0 none, 1 controller button, 2 controller axis
/// with direction -1 or +1 (0 for the other kinds).
struct GenPadBind {
  int32_t kind;
  int32_t index;
  int32_t direction;
};

static const char* const kGenKeyName[GEN_BUTTONS] = {
    "Up", "Down", "Left", "Right", "A", "B", "C", "Start", "X", "Y", "Z", "Mode",
};
static const int kGenDefaultKeyP1[GEN_BUTTONS] = {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42};
static const int kGenDefaultKeyP2[GEN_BUTTONS] = {12, 14, 13, 15, 17, 16, 54, 229, 24, 18, 19, 56};
static const GenPadBind kGenDefaultPad[GEN_BUTTONS] = {
    {1, 11, 0}, {1, 12, 0}, {1, 13, 0}, {1, 14, 0}, {1, 1, 0}, {1, 0, 0},
    {1, 2, 0},  {1, 6, 0},  {1, 3, 0},  {1, 9, 0},  {1, 10, 0}, {1, 4, 0},
};

static int s_key[GEN_PLAYERS][GEN_BUTTONS];
static GenPadBind s_pad[GEN_PLAYERS][GEN_BUTTONS];
static int s_init = 0;

static int default_key(int p, int b) {
  return p == 0 ? kGenDefaultKeyP1[b] : (p == 1 ? kGenDefaultKeyP2[b] : 0);
}

static void set_player_defaults(int p) {
  for (int b = 0; b < GEN_BUTTONS; b++) {
    s_key[p][b] = default_key(p, b);
    s_pad[p][b] = kGenDefaultPad[b];
  }
}

static bool is_blank(char c) { return c == ' ' || c == '\t'; }

// [SECTION] Reading

static int button_of(std::string_view name) {
  for (int b = 0; b < GEN_BUTTONS; b++)
    if (name == kGenKeyName[b]) return b;
  return -1;
}

// A whole decimal number of digits only, 0 to max.
static bool parse_index(std::string_view v, int max, int* out) {
  if (v.empty() || v.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int n = 0;
  if (!binds_parse_int_strict(v, &n) || n > max) return false;
  *out = n;
  return true;
}

// A key value: 0 (no key), an SDL scancode or a mouse button code.
static bool parse_key_value(std::string_view v, int* out) {
  int n = 0;
  if (!parse_index(v, GEN_MOUSE_LAST, &n)) return false;
  if (n >= SDL_NUM_SCANCODES && n < GEN_MOUSE_FIRST) return false;
  *out = n;
  return true;
}

// A pad value: "none", "button:N", "axis:N" with an optional ":-" or ":+"
// (without one it reads as +), N in SDL's range of controller buttons or axes.
static bool parse_pad_field(std::string_view v, GenPadBind* out) {
  int n = 0;
  if (v.size() == 4 && strncasecmp(v.data(), "none", 4) == 0) {
    *out = {0, 0, 0};
    return true;
  }
  if (v.compare(0, 7, "button:") == 0) {
    if (!parse_index(v.substr(7), SDL_CONTROLLER_BUTTON_MAX - 1, &n)) return false;
    *out = {1, n, 0};
    return true;
  }
  if (v.compare(0, 5, "axis:") != 0) return false;
  std::string_view rest = v.substr(5);
  size_t colon = rest.find(':');
  std::string_view dir = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
  if (colon != std::string_view::npos && dir != "-" && dir != "+") return false;
  if (!parse_index(rest.substr(0, colon), SDL_CONTROLLER_AXIS_MAX - 1, &n)) return false;
  *out = {2, n, dir == "-" ? -1 : 1};
  return true;
}

// Reports a value that is not a binding, whose button gets its default.
static void report_bad_value(const char* path, int player, const char* kind, int button,
                             std::string_view value, const char* what) {
  size_t keep = launcher_utf8_fit(value.data(), value.size(), GEN_SHOWN_VALUE_MAX);
  std::string shown = binds_clean(value.substr(0, keep));
  fprintf(stderr,
          BINDS_TAG_KEYS "%s: [input.p%d] %s.%s: '%s' is not %s this game knows; the default "
                         "is used\n",
          path, player + 1, kind, kGenKeyName[button], shown.c_str(), what);
}

// Reads the player sections into the tables (gen_load_ini).
static void gen_load_ini(const char* path) {
  std::string text;
  if (binds_read_file(path, &text, BINDS_TAG_KEYS) <= 0) return;
  int player = -1;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, GEN_LINE_MAX, &piece)) {
    std::string_view line = binds_rtrim(binds_skip_blanks(piece));
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = line.find(']');
      if (close == std::string_view::npos) continue;
      std::string_view name = line.substr(1, close - 1);
      player = -1;
      for (int p = 0; p < GEN_PLAYERS; p++)
        if (name == "input.p" + std::to_string(p + 1)) player = p;
      continue;
    }
    size_t eq = line.find('=');
    if (player < 0 || eq == std::string_view::npos) continue;
    std::string_view key = binds_rtrim(line.substr(0, eq));
    std::string_view value = binds_trim(line.substr(eq + 1));
    // A comment after the value ("82 ; Up arrow") is not part of it.
    size_t comment = value.find_first_of("#;");
    if (comment != std::string_view::npos) value = binds_rtrim(value.substr(0, comment));
    if (key.compare(0, 4, "key.") == 0) {
      int b = button_of(key.substr(4));
      if (b >= 0 && !parse_key_value(value, &s_key[player][b])) {
        report_bad_value(path, player, "key", b, value, "a key");
        s_key[player][b] = default_key(player, b);
      }
    } else if (key.compare(0, 4, "pad.") == 0) {
      int b = button_of(key.substr(4));
      if (b >= 0 && !parse_pad_field(value, &s_pad[player][b])) {
        report_bad_value(path, player, "pad", b, value, "a pad binding");
        s_pad[player][b] = kGenDefaultPad[b];
      }
    }
  }
}

static void load(const char* path) {
  for (int p = 0; p < GEN_PLAYERS; p++) set_player_defaults(p);
  s_init = 1;
  if (path) gen_load_ini(path);
}

// [SECTION] Writing one player section

static std::string pad_field(const GenPadBind& b) {
  char buf[48];
  if (b.kind == 1) snprintf(buf, sizeof buf, "button:%d", b.index);
  else if (b.kind == 2) snprintf(buf, sizeof buf, "axis:%d:%c", b.index, b.direction < 0 ? '-' : '+');
  else snprintf(buf, sizeof buf, "none");
  return buf;
}

static bool starts_after_blanks(std::string_view line, std::string_view prefix) {
  return binds_skip_blanks(line).compare(0, prefix.size(), prefix) == 0;
}

// Rewrites player p's section in place (gen_write_player).
static void gen_write_player(const char* path, int p) {
  if (!path) return;
  try {
    std::vector<std::string> lines;
    if (binds_read_lines(path, &lines, true, BINDS_TAG_KEYS) < 0) return;

    std::string header = "[input.p" + std::to_string(p + 1) + "]";
    std::vector<std::string> keys, fresh;
    for (int b = 0; b < GEN_BUTTONS; b++) {
      keys.push_back(std::string("key.") + kGenKeyName[b]);
      fresh.push_back(keys.back() + " = " + std::to_string(s_key[p][b]));
    }
    for (int b = 0; b < GEN_BUTTONS; b++) {
      keys.push_back(std::string("pad.") + kGenKeyName[b]);
      fresh.push_back(keys.back() + " = " + pad_field(s_pad[p][b]));
    }

    size_t h = 0;
    while (h < lines.size() && !starts_after_blanks(lines[h], header)) h++;
    if (h == lines.size()) {
      if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
      lines.push_back(header);
      lines.insert(lines.end(), fresh.begin(), fresh.end());
    } else {
      size_t end = h + 1;
      while (end < lines.size() && !starts_after_blanks(lines[end], "[")) end++;
      for (size_t k = 0; k < fresh.size(); k++) {
        bool found = false;
        // Every active line of the key gets the new value, so no later
        // duplicate can undo the change at the next read.
        for (size_t i = h + 1; i < end; i++)
          if (binds_line_sets_key(lines[i], keys[k])) {
            lines[i] = fresh[k];
            found = true;
          }
        if (found) continue;
        size_t at = h + 1;
        for (size_t i = h + 1; i < end; i++) {
          bool blank = true;
          for (char c : lines[i]) blank = blank && is_blank(c);
          if (!blank) at = i + 1;
        }
        lines.insert(lines.begin() + (long)at, fresh[k]);
        end++;
      }
    }

    binds_write_file(path, binds_join_lines(lines), BINDS_TAG_KEYS);
  } catch (...) {
    fprintf(stderr, BINDS_TAG_KEYS "cannot write %s: out of memory\n", path);
  }
}

// [SECTION] Operations

static bool in_range(int player, int button) {
  return player >= 0 && player < GEN_PLAYERS && button >= 0 && button < GEN_BUTTONS;
}

static void ensure_loaded(const char* path) {
  if (!s_init) load(path);
}

RUI_API void rui_genesis_binds_init(const char* path) { load(path); }

RUI_API int rui_genesis_binds_get_key(const char* path, int player, int button) {
  ensure_loaded(path);
  return in_range(player, button) ? s_key[player][button] : 0;
}

RUI_API void rui_genesis_binds_get_pad(const char* path, int player, int button, int32_t* kind,
                                       int32_t* index, int32_t* direction) {
  ensure_loaded(path);
  GenPadBind b = in_range(player, button) ? s_pad[player][button] : GenPadBind{0, 0, 0};
  if (kind) *kind = b.kind;
  if (index) *index = b.index;
  if (direction) *direction = b.direction;
}

RUI_API void rui_genesis_binds_set_key(const char* path, int player, int button, int scancode) {
  if (!in_range(player, button)) return;
  ensure_loaded(path);
  s_key[player][button] = scancode;
  gen_write_player(path, player);
}

RUI_API void rui_genesis_binds_set_pad(const char* path, int player, int button, int kind,
                                       int index, int direction) {
  if (!in_range(player, button)) return;
  ensure_loaded(path);
  int dir = kind == 2 ? (direction < 0 ? -1 : 1) : 0;
  s_pad[player][button] = {kind, index, dir};
  gen_write_player(path, player);
}

RUI_API void rui_genesis_binds_reset(const char* path, int player) {
  if (player < 0 || player >= GEN_PLAYERS) return;
  ensure_loaded(path);
  set_player_defaults(player);
  gen_write_player(path, player);
}

void rui_genesis_binds_forget(void) {
  memset(s_key, 0, sizeof s_key);
  memset(s_pad, 0, sizeof s_pad);
  s_init = 0;
}
