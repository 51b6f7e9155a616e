// N64 input file: the bindings the game's runtime reads from input.cfg, for
// the keyboard and one gamepad device shared by all controllers; 18 inputs,
// two typed slots each.
//
// [SECTION] Tables and state
// [SECTION] Reading
// [SECTION] Writing
// [SECTION] Operations
// [SECTION] Display texts

#include <stdio.h>
#include <string.h>

#include <string>

#include "binds_common.h"
#include "binds_state.h"
#include "recompui_binds.h"

// [SECTION] Tables and state

#define N64_DEVICES 2
#define N64_INPUTS 18
// N64_KINDS is the size of kKindField. field_text writes any kind outside 1..N64_KINDS-1 as
// "none", and apply_line rejects a kind name that is not in the table.
#define N64_KINDS 8

/// One slot: a kind (0 none .. 7 raw joystick axis negative) and its value.
struct N64Bind {
  int32_t kind;
  int32_t value;
};

// The input index is the same in this table, in both default tables and in the second dimension of
// s_binds, so the orders must match. The names are the <input> part of a line and are compared
// case-sensitively.
static const char* const kN64InputKey[N64_INPUTS] = {
    "A",     "B",      "Z",      "START",   "DPAD_UP",  "DPAD_DOWN",  "DPAD_LEFT",  "DPAD_RIGHT",
    "L",     "R",      "C_UP",   "C_DOWN",  "C_LEFT",   "C_RIGHT",    "STICK_UP",   "STICK_DOWN",
    "STICK_LEFT", "STICK_RIGHT",
};
// Device 0 is the keyboard and device 1 the shared gamepad. set_device_defaults picks its default
// table by this index.
static const char* const kDeviceName[N64_DEVICES] = {"kb", "pad"};
// Field prefix of kinds 1..7 ("key:%d", ...).
static const char* const kKindField[N64_KINDS] = {
    "none", "key", "button", "axis+", "axis-", "joybtn", "joyaxis+", "joyaxis-",
};

// The pair {0, -1} is the empty slot. apply_line, rui_n64_binds_get and the file's "none" field
// all use this same pair.
#define NONE {0, -1}
// Rows follow kN64InputKey order. Column 0 is slot 0 and column 1 is slot 1; most inputs have only
// a slot-0 default.
static const N64Bind kN64DefaultsKb[N64_INPUTS][2] = {
    {{1, 27}, NONE},  {{1, 29}, NONE}, {{1, 225}, {1, 44}}, {{1, 40}, {1, 88}},
    {{1, 82}, NONE},  {{1, 81}, NONE}, {{1, 80}, NONE},     {{1, 79}, NONE},
    {{1, 20}, NONE},  {{1, 8}, NONE},  {{1, 12}, NONE},     {{1, 14}, NONE},
    {{1, 13}, NONE},  {{1, 15}, NONE}, {{1, 26}, NONE},     {{1, 22}, NONE},
    {{1, 4}, NONE},   {{1, 7}, NONE},
};
static const N64Bind kN64DefaultsPad[N64_INPUTS][2] = {
    {{2, 0}, NONE},  {{2, 1}, NONE},  {{3, 4}, {3, 5}}, {{2, 6}, NONE},
    {{2, 11}, NONE}, {{2, 12}, NONE}, {{2, 13}, NONE},  {{2, 14}, NONE},
    {{2, 9}, NONE},  {{2, 10}, NONE}, {{4, 3}, NONE},   {{3, 3}, NONE},
    {{4, 2}, NONE},  {{3, 2}, NONE},  {{4, 1}, NONE},   {{3, 1}, NONE},
    {{4, 0}, NONE},  {{3, 0}, NONE},
};
#undef NONE

// Indexed as [device][input][slot]. Its contents mean something only while s_init is 1.
static N64Bind s_binds[N64_DEVICES][N64_INPUTS][2];
// Set by load_file. get, set and reset_device load the table lazily while it is 0, and
// rui_n64_binds_forget sets it back to 0 so the next call reads the file again.
static int s_init = 0;

// A null or empty path falls back to the relative name "input.cfg".
static const char* file_path(const char* path) { return path && path[0] ? path : "input.cfg"; }

static void set_device_defaults(int device) {
  // This works as one memcpy because both default tables have the same [18][2] shape as
  // s_binds[device]. Any device other than 0 gets the pad defaults.
  memcpy(s_binds[device], device == 0 ? kN64DefaultsKb : kN64DefaultsPad, sizeof s_binds[device]);
}

// [SECTION] Reading

static int index_of(const char* const* names, int count, std::string_view text) {
  // The search is exact and linear, returns the first match, and returns -1 when nothing matches.
  for (int i = 0; i < count; i++)
    if (text == names[i]) return i;
  return -1;
}

// Applies one "<dev>.<input>.<slot>=<field>" line; anything else is ignored.
static void apply_line(std::string_view line) {
  // The line is split at the first '='. For example, "kb.C_UP.0=key:12" gives lhs "kb.C_UP.0" and
  // field "key:12".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  std::string_view lhs = line.substr(0, eq), field = line.substr(eq + 1);
  // The device comes before the first dot, the slot after the last dot, and the input between
  // them. "kb.A=key:4" has only one dot (first == last), so the line is dropped.
  size_t first = lhs.find('.'), last = lhs.rfind('.');
  if (first == std::string_view::npos || first == last) return;
  int device = index_of(kDeviceName, N64_DEVICES, lhs.substr(0, first));
  int input = index_of(kN64InputKey, N64_INPUTS, lhs.substr(first + 1, last - first - 1));
  int slot = -1;
  // Nothing is stored unless the device, the input and a strictly parsed slot number are all
  // valid.
  if (device < 0 || input < 0 || !binds_parse_int_strict(lhs.substr(last + 1), &slot)) return;
  if (slot != 0 && slot != 1) return;
  N64Bind b = {0, -1};
  if (field != "none") {
    size_t colon = field.find(':');
    if (colon == std::string_view::npos) return;
    // Only kinds 1..7 are accepted. "none:5" maps to kind 0 and is rejected; an unknown prefix
    // gives -1 and is rejected too.
    int kind = index_of(kKindField, N64_KINDS, field.substr(0, colon));
    int value = 0;
    if (kind < 1 || !binds_parse_int_strict(field.substr(colon + 1), &value)) return;
    b = {kind, value};
  }
  // Writing slot 0 also clears slot 1, and a later slot-1 line can set it again. For example,
  // "kb.Z.0=key:5" alone turns the default Z pair {1,225},{1,44} into {1,5},{0,-1}.
  s_binds[device][input][slot] = b;
  if (slot == 0) s_binds[device][input][1] = {0, -1};
}

// Defaults, then the file's lines (load_file). A missing file is not created.
static void load_file(const char* path) {
  // Defaults are applied and s_init is set before the read. A missing or unreadable file therefore
  // still leaves a usable table, and later calls do not try to load it again.
  set_device_defaults(0);
  set_device_defaults(1);
  s_init = 1;
  std::string text;
  // A result of zero or less keeps the defaults.
  if (binds_read_file(file_path(path), &text, BINDS_TAG_KEYS) <= 0) return;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, 255, &piece)) {
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) piece.remove_suffix(1);
    // Only a '#' in the first column marks a comment line.
    if (piece.empty() || piece[0] == '#') continue;
    apply_line(piece);
  }
}

// [SECTION] Writing

static std::string field_text(const N64Bind& b) {
  // The value of an empty or unknown kind is dropped, and the field reads back as {0, -1}.
  if (b.kind < 1 || b.kind >= N64_KINDS) return "none";
  return std::string(kKindField[b.kind]) + ":" + std::to_string(b.value);
}

// Rewrites the whole file from memory (save_file).
static void save_file(const char* path) {
  // An allocation failure while building the text is caught, and nothing is written.
  try {
    std::string out =
        "# Quorvid input bindings - managed by the launcher's\n"
        "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
        "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
        "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";
    // Slot 0 is written before slot 1 because apply_line clears slot 1 when it reads slot 0.
    for (int d = 0; d < N64_DEVICES; d++)
      for (int i = 0; i < N64_INPUTS; i++)
        for (int s = 0; s < 2; s++) {
          const N64Bind& b = s_binds[d][i][s];
          // Slot 0 is always written, even as "none", so an unbound default stays unbound on
          // reload. An empty slot 1 can be left out because the slot-0 line has already cleared
          // it.
          if (s == 1 && b.kind == 0) continue;
          out += std::string(kDeviceName[d]) + "." + kN64InputKey[i] + "." + std::to_string(s) +
                 "=" + field_text(b) + "\n";
        }
    binds_write_file(file_path(path), out, BINDS_TAG_KEYS);
  } catch (...) {
    fprintf(stderr, BINDS_TAG_KEYS "cannot write %s: out of memory\n", file_path(path));
  }
}

// [SECTION] Operations

static bool in_range(int device, int input, int slot) {
  // Checked before any index into s_binds.
  return device >= 0 && device < N64_DEVICES && input >= 0 && input < N64_INPUTS && slot >= 0 &&
         slot < 2;
}

// This always reloads from the file and replaces whatever is in memory.
RUI_API void rui_n64_binds_init(const char* path) { load_file(path); }

RUI_API void rui_n64_binds_get(const char* path, int device, int input, int slot, int32_t* kind,
                               int32_t* value) {
  // Both outputs are preset to the empty pair, so a bad index reports "unbound". Null output
  // pointers are skipped.
  if (kind) *kind = 0;
  if (value) *value = -1;
  if (!in_range(device, input, slot)) return;
  // The path matters only for this first load. Later calls read the same table whatever path they
  // pass.
  if (!s_init) load_file(path);
  if (kind) *kind = s_binds[device][input][slot].kind;
  if (value) *value = s_binds[device][input][slot].value;
}

RUI_API void rui_n64_binds_set(const char* path, int device, int input, int slot, int kind,
                               int value) {
  if (!in_range(device, input, slot)) return;
  if (!s_init) load_file(path);
  // The pair is stored as given. Unlike apply_line, slot 1 is left as it is.
  s_binds[device][input][slot] = {kind, value};
  // Every set rewrites the whole file at this call's path.
  save_file(path);
}

RUI_API void rui_n64_binds_reset_device(const char* path, int device) {
  if (device < 0 || device >= N64_DEVICES) return;
  if (!s_init) load_file(path);
  // Only the given device goes back to its defaults; the other device keeps its bindings in memory
  // and in the saved file.
  set_device_defaults(device);
  save_file(path);
}

void rui_n64_binds_forget(void) {
  // Clears the table and the flag, so the next get, set or reset reads the file again.
  memset(s_binds, 0, sizeof s_binds);
  s_init = 0;
}

// [SECTION] Display texts

static const char* const kButtonText[15] = {
    "A",  "B",  "X",        "Y",          "Back",       "Guide",      "Start",      "L3",
    "R3", "LB", "RB",       "D-Pad Up",   "D-Pad Down", "D-Pad Left", "D-Pad Right",
};
// Indexed by axis number for the positive direction. Entries 4 and 5 give the same text as in the
// negative table, so a trigger reads the same in both directions.
static const char* const kAxisPlusText[6] = {"L-Stick Right", "L-Stick Down", "R-Stick Right",
                                             "R-Stick Down",  "LT",           "RT"};
static const char* const kAxisMinusText[6] = {"L-Stick Left", "L-Stick Up", "R-Stick Left",
                                              "R-Stick Up",   "LT",         "RT"};

// Formats one (kind, value) pair for display into out, which has out_size bytes.
RUI_API void rui_n64_binds_label(int kind, int value, char* out, uint64_t out_size) {
  if (!out || out_size == 0) return;
  char buf[64];
  // This text is kept for kind 0 and for any kind outside 1..7.
  const char* text = "\xE2\x80\x94";  // em dash: unbound
  switch (kind) {
    case 1: {
      // A kind-1 value is looked up as a scancode name. If there is no name, the label falls back
      // to the number, e.g. value 300 gives "Key 300".
      const char* name = binds_scancode_name(value);
      if (name) {
        text = name;
      } else {
        snprintf(buf, sizeof buf, "Key %d", value);
        text = buf;
      }
      break;
    }
    // A value outside the table gets a generic label instead of an index past the end.
    case 2: text = value >= 0 && value < 15 ? kButtonText[value] : "Button"; break;
    case 3: text = value >= 0 && value < 6 ? kAxisPlusText[value] : "Axis+"; break;
    case 4: text = value >= 0 && value < 6 ? kAxisMinusText[value] : "Axis-"; break;
    // Kinds 5..7 are always numbered, e.g. kind 6 with value 2 gives "Axis 2+".
    case 5: snprintf(buf, sizeof buf, "Btn %d", value); text = buf; break;
    case 6: snprintf(buf, sizeof buf, "Axis %d+", value); text = buf; break;
    case 7: snprintf(buf, sizeof buf, "Axis %d-", value); text = buf; break;
    default: break;
  }
  // binds_copy receives out_size as a size_t.
  binds_copy(out, (size_t)out_size, text);
}
