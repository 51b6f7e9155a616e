// Gamepad profile store: which game-controller input drives each pad button of
// one console, as a default mapping and up to 16 per-controller profiles, kept
// in an INI file (input.ini) that the game's runtime reads as well.
//
// [SECTION] Records and state
// [SECTION] Profiles
// [SECTION] Cardinal repair
// [SECTION] Reading
// [SECTION] Writing
// [SECTION] Opening
// [SECTION] Operations
// [SECTION] Sibling path

#include "pad_binds.h"

#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "binds_common.h"

// [SECTION] Records and state

#define PAD_SOURCE_SIZE 48
// The size includes the terminator, so GUIDs are at most 39 characters everywhere they are kept or
// compared.
#define PAD_GUID_SIZE 40
#define PAD_NAME_SIZE 64
#define PAD_PATH_SIZE 1024
#define PAD_LINE_MAX 255
// Section names are lowercased and cut to this many characters, both when loading and when
// rewriting, so the two compare alike.
#define PAD_SECTION_MAX 95

/// One controller's override of the default mapping.
struct RuiPadProfile {
  char guid[PAD_GUID_SIZE];  // SDL joystick GUID string, compared exactly
  char name[PAD_NAME_SIZE];  // display name; empty means none
  int32_t name_custom;       // 1 when the user gave the name
  // Values read from the file go through clamp100, and remember and save_profile cap them at 100.
  int32_t deadzone;          // stick deadzone in percent
  char sources[RUI_PAD_MAX_KEYS][PAD_SOURCE_SIZE];  // empty: default applies
  // A zero means the slot is free. alloc_map zeroes a free slot before reuse, and delete zeroes
  // the whole profile.
  int32_t in_use;            // the slot holds a profile
};

/// One console's mapping and profiles, as loaded from `path`.
struct RuiPadStore {
  const RuiPadSpec* spec;  // owner; stores are found by this pointer
  // Filled from the [mapping] section, starting from the spec's defaults. An empty entry means the
  // key is unbound.
  char defaults[RUI_PAD_MAX_KEYS][PAD_SOURCE_SIZE];
  RuiPadProfile profiles[RUI_PAD_MAX_PROFILES];
  // rui_pad_binds_init clears this to force ensure_init to reload.
  int32_t loaded;
  // The file this store was last loaded from. ensure_init compares it with the caller's path to
  // decide whether to reload.
  char path[PAD_PATH_SIZE];
  // GUIDs of the file that found no free slot; their sections and
  // [gamepads] lines are carried over unchanged at every rewrite.
  std::vector<std::string> overflow;
};

// A slot with a null spec is free, and ensure_init claims it for a new spec.
static RuiPadStore s_stores[RUI_PAD_MAX_STORES];
// Counts every load_store call, including reloads and failed reads. rui_pad_binds_reset_stores
// sets it back to 0.
static int s_load_count = 0;

static int key_count(const RuiPadSpec* spec) {
  // A negative count gives 0, and a larger one is capped, so no loop indexes past the fixed
  // arrays.
  if (spec->key_count < 0) return 0;
  return spec->key_count > RUI_PAD_MAX_KEYS ? RUI_PAD_MAX_KEYS : spec->key_count;
}

static const char* spec_default(const RuiPadSpec* spec, int key) {
  // A missing table or a null entry gives "", which is the same as unbound.
  const char* s = spec->default_sources ? spec->default_sources[key] : nullptr;
  return s ? s : "";
}

static int clamp100(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

// GUID argument as the store keeps it: cut to 39 characters, no control
// characters.
static std::string guid_arg(const char* guid) {
  std::string g = binds_clean(guid ? guid : "");
  if (g.size() > PAD_GUID_SIZE - 1) g.resize(PAD_GUID_SIZE - 1);
  return g;
}

// [SECTION] Profiles

static RuiPadProfile* find_profile(RuiPadStore* st, const std::string& guid) {
  // An empty GUID never matches a profile.
  if (guid.empty()) return nullptr;
  // The comparison is exact. GUIDs from the file are lowercased on load, so a caller's GUID must
  // be lowercase to find those profiles.
  for (RuiPadProfile& p : st->profiles)
    if (p.in_use && guid == p.guid) return &p;
  return nullptr;
}

// Finds the profile of `guid` or takes the first free slot for it (alloc_map).
static RuiPadProfile* alloc_map(RuiPadStore* st, const std::string& guid) {
  // A GUID that already has a profile gets that same profile, so repeated calls never make
  // duplicates.
  if (RuiPadProfile* p = find_profile(st, guid)) return p;
  for (RuiPadProfile& p : st->profiles) {
    if (p.in_use) continue;
    // Zeroing removes leftovers of a deleted profile before the slot is reused.
    memset(&p, 0, sizeof p);
    p.in_use = 1;
    p.deadzone = st->spec->default_deadzone;
    binds_copy(p.guid, sizeof p.guid, guid);
    int n = key_count(st->spec);
    for (int k = 0; k < n; k++) {
      // A new profile starts as a copy of the current [mapping] entries, or of the spec default
      // where an entry is empty. Later changes to [mapping] do not reach it.
      const char* src = st->defaults[k][0] ? st->defaults[k] : spec_default(st->spec, k);
      binds_copy(p.sources[k], PAD_SOURCE_SIZE, src);
    }
    return &p;
  }
  // All RUI_PAD_MAX_PROFILES slots are in use. load_ini then notes the GUID as overflow, and the
  // operations return without change.
  return nullptr;
}

static bool is_overflow(const RuiPadStore* st, const std::string& guid) {
  for (const std::string& g : st->overflow)
    if (g == guid) return true;
  return false;
}

// [SECTION] Cardinal repair

// Puts a direction key back to its default when another direction key holds
// that default and the first key took the other's default (heal_cardinals).
static int heal_cardinals(const RuiPadSpec* spec, char (*map)[PAD_SOURCE_SIZE]) {
  int n = key_count(spec);
  int first = spec->first_cardinal < 0 ? 0 : spec->first_cardinal;
  // The direction keys are [first, end), clipped to the key count. A non-positive cardinal_count
  // gives an empty range.
  int end = first + (spec->cardinal_count > 0 ? spec->cardinal_count : 0);
  if (end > n) end = n;
  int changed = 0;
  for (int i = first; i < end; i++) {
    const char* def_i = spec_default(spec, i);
    // Keys that are empty or already hold their own default are left alone.
    if (!map[i][0] || strcmp(map[i], def_i) == 0) continue;
    for (int j = first; j < end; j++) {
      if (j == i) continue;
      const char* def_j = spec_default(spec, j);
      // Example: up's default is dpup and down's is dpdown; with up=dpdown and down=dpdown, up
      // goes back to dpup. A full swap (up=dpdown, down=dpup) is kept, because neither key holds
      // its own default.
      if (strcmp(map[j], def_j) == 0 && strcmp(def_j, map[i]) == 0) {
        binds_copy(map[i], PAD_SOURCE_SIZE, def_i);
        changed++;
        break;
      }
    }
  }
  // The total number of keys restored; load_store rewrites the file when it is nonzero.
  return changed;
}

// [SECTION] Reading

// One key line of [mapping] or a profile section (parse_mapping_line).
static void parse_mapping_line(const RuiPadSpec* spec, char (*map)[PAD_SOURCE_SIZE],
                               std::string_view key, std::string_view value) {
  // The key is lowercased, cut to 31 characters and matched exactly, so only lowercase spec key
  // names can match.
  std::string k = binds_lower(key, 31);
  int n = key_count(spec);
  for (int i = 0; i < n; i++) {
    if (!spec->key_names[i] || k != spec->key_names[i]) continue;
    if (value.size() > PAD_SOURCE_SIZE - 1) value = value.substr(0, PAD_SOURCE_SIZE - 1);
    size_t comma = value.find(',');
    // Only the first entry of a list is kept: "a, b" gives "a".
    if (comma != std::string_view::npos) value = value.substr(0, comma);
    std::string v = binds_lower(binds_trim(value), PAD_SOURCE_SIZE - 1);
    // "none" and "disabled" are stored as empty, which append_map writes back as "none".
    if (v == "none" || v == "disabled") v.clear();
    binds_copy(map[i], PAD_SOURCE_SIZE, v);
    // The first spec key with this name takes the value; unknown keys change nothing.
    return;
  }
}

static void note_overflow(RuiPadStore* st, const std::string& guid) {
  if (!is_overflow(st, guid)) st->overflow.push_back(guid);
}

// Applies the file's lines to a store reset to the pad spec's defaults (load_ini).
static void load_ini(RuiPadStore* st, std::string_view text) {
  const RuiPadSpec* spec = st->spec;
  int n = key_count(spec);
  // Starting from the spec defaults, with no profiles and no overflow, makes a reload replace the
  // earlier state instead of adding to it.
  memset(st->defaults, 0, sizeof st->defaults);
  for (int k = 0; k < n; k++) binds_copy(st->defaults[k], PAD_SOURCE_SIZE, spec_default(spec, k));
  memset(st->profiles, 0, sizeof st->profiles);
  st->overflow.clear();

  enum { SEC_NONE, SEC_MAPPING, SEC_PROFILE, SEC_GAMEPADS } sec = SEC_NONE;
  RuiPadProfile* prof = nullptr;
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, PAD_LINE_MAX, &piece)) {
    BindsIniLine line = binds_ini_line(piece);
    if (line.kind == BindsIniLine::HEADER) {
      std::string sname = binds_lower(line.name, PAD_SECTION_MAX);
      sec = SEC_NONE;
      prof = nullptr;
      if (sname == "mapping") {
        sec = SEC_MAPPING;
      } else if (sname == "gamepads") {
        sec = SEC_GAMEPADS;
      } else if (sname.compare(0, 8, "mapping.") == 0 && sname.size() > 8) {
        std::string guid = sname.substr(8, PAD_GUID_SIZE - 1);
        // A repeated section reuses the same profile, and its later lines override earlier ones.
        prof = alloc_map(st, guid);
        if (prof)
          sec = SEC_PROFILE;
        else
          note_overflow(st, guid);
      }
      continue;
    }
    if (line.kind != BindsIniLine::ASSIGN || sec == SEC_NONE) continue;
    std::string_view key = line.key, value = line.value;
    if (sec == SEC_MAPPING) {
      parse_mapping_line(spec, st->defaults, key, value);
    } else if (sec == SEC_PROFILE) {
      std::string k = binds_lower(key, 31);
      if (k == "deadzone") {
        prof->deadzone = clamp100(binds_atoi(value));
      } else if (k == "name_custom") {
        prof->name_custom = binds_atoi(value) != 0;
      } else if (k == "name") {
        // The name is set only while it is empty. A [gamepads] entry read earlier therefore wins,
        // and write_ini puts [gamepads] first without writing name= in profile sections.
        if (!prof->name[0]) binds_copy(prof->name, PAD_NAME_SIZE, value);
      } else {
        parse_mapping_line(spec, prof->sources, key, value);
      }
    } else {  // [gamepads]: guid = name
      // A GUID listed here gets a profile even without a [mapping.<guid>] section, with sources
      // copied from the defaults so far.
      std::string guid = binds_lower(key, PAD_GUID_SIZE - 1);
      if (guid.empty()) continue;
      RuiPadProfile* p = alloc_map(st, guid);
      if (p)
        binds_copy(p->name, PAD_NAME_SIZE, value);
      else
        note_overflow(st, guid);
    }
  }
}

// True when some line starts (after white space) with one of the probes.
static bool has_probe_line(const RuiPadSpec* spec, std::string_view text) {
  size_t pos = 0;
  std::string_view piece;
  while (binds_next_piece(text, &pos, PAD_LINE_MAX, &piece)) {
    std::string_view line = binds_ltrim(piece);
    // The probe list ends at a null entry; load_store checks that the list exists before calling.
    // Each probe is compared as a prefix of the line after leading white space.
    for (const char* const* p = spec->legacy_probes; *p; p++)
      if (line.compare(0, strlen(*p), *p) == 0) return true;
  }
  return false;
}

// [SECTION] Writing

static void append_kv(std::string& out, int width, std::string_view key, std::string_view value) {
  out += key;
  // Keys are padded to width so the '=' signs line up. Longer keys are not cut.
  if ((int)key.size() < width) out.append((size_t)width - key.size(), ' ');
  out += " = ";
  out += value;
  out += '\n';
}

static void append_map(std::string& out, const RuiPadSpec* spec, int width,
                       const char (*map)[PAD_SOURCE_SIZE]) {
  int n = key_count(spec);
  for (int k = 0; k < n; k++)
    append_kv(out, width, spec->key_names[k] ? spec->key_names[k] : "",
              map[k][0] ? binds_clean(map[k]) : std::string("none"));
}

// Lower-cased name of a header line ("[name]"), or false for other lines.
static bool header_name(std::string_view line, std::string* name) {
  // Leading blanks are skipped and the closing ']' is optional. The name gets the same cut and
  // lowercasing as in load_ini.
  line = binds_skip_blanks(line);
  if (line.empty() || line[0] != '[') return false;
  std::string_view n = line.substr(1);
  if (n.size() > PAD_SECTION_MAX) n = n.substr(0, PAD_SECTION_MAX);
  size_t close = n.find(']');
  if (close != std::string_view::npos) n = n.substr(0, close);
  *name = binds_lower(n, PAD_SECTION_MAX);
  return true;
}

// Rewrites the whole file: foreign sections as they were, then the owned
// sections from memory (write_ini). Returns 0, or -1 with the file untouched.
static int write_ini(RuiPadStore* st) {
  const RuiPadSpec* spec = st->spec;
  try {
    int n = key_count(spec);
    int width = spec->key_width;
    // A width of zero or less means automatic: 11, or the longest key name if that is longer.
    if (width <= 0) {
      width = 11;
      for (int k = 0; k < n; k++)
        if (spec->key_names[k] && (int)strlen(spec->key_names[k]) > width)
          width = (int)strlen(spec->key_names[k]);
    }

    std::string old;
    // A negative read result returns before anything is written.
    if (binds_read_file(st->path, &old, BINDS_TAG_PAD) < 0) return -1;

    // kept holds lines outside the owned sections. The carried vectors hold the overflow GUIDs'
    // lines. All are views into old, which lives until the function returns.
    std::vector<std::string_view> kept, carried_pads, carried_sections;
    enum { KEEP, DROP, CARRY, PADS } mode = KEEP;
    for (std::string_view line : binds_split_lines(old)) {
      // Blank lines are dropped from every section; write_ini adds its own blank lines between
      // sections.
      if (line.empty()) continue;
      std::string name;
      if (header_name(line, &name)) {
        // Each header starts over in KEEP. [mapping] and every in-memory profile section are
        // dropped because they are rebuilt from memory below.
        mode = KEEP;
        if (name == "gamepads") {
          mode = PADS;
        } else if (name == "mapping") {
          mode = DROP;
        } else if (name.compare(0, 8, "mapping.") == 0) {
          std::string guid = name.substr(8, PAD_GUID_SIZE - 1);
          // An overflow section is carried only while its GUID has no profile. If a slot has since
          // been taken for it, the memory version wins.
          mode = is_overflow(st, guid) && !find_profile(st, guid) ? CARRY : DROP;
          if (mode == CARRY) {
            // An empty view separates two carried sections and is printed as a blank line.
            if (!carried_sections.empty()) carried_sections.push_back(std::string_view());
            carried_sections.push_back(line);
          }
        }
        if (mode == KEEP) kept.push_back(line);
        continue;
      }
      if (mode == KEEP) {
        kept.push_back(line);
      } else if (mode == CARRY) {
        carried_sections.push_back(line);
      } else if (mode == PADS) {
        // In [gamepads], only overflow GUIDs keep their original line; lines without '=' are
        // dropped. The other entries are rebuilt from the profiles.
        std::string_view t = binds_trim(line);
        size_t eq = t.find('=');
        if (eq == std::string_view::npos) continue;
        std::string guid = binds_lower(binds_rtrim(t.substr(0, eq)), PAD_GUID_SIZE - 1);
        if (is_overflow(st, guid) && !find_profile(st, guid)) carried_pads.push_back(line);
      }
    }

    std::string out;
    // Foreign lines come first. The seed text is used only when there are none; lines before any
    // header stay in KEEP mode, so a seeded file keeps its seed on later rewrites.
    if (!kept.empty()) {
      for (std::string_view l : kept) {
        out += l;
        out += '\n';
      }
    } else if (spec->seed_text) {
      out += spec->seed_text;
    }

    // [gamepads] is written only when some profile has a name or an overflow line is carried.
    bool any_named = !carried_pads.empty();
    for (const RuiPadProfile& p : st->profiles)
      if (p.in_use && p.name[0]) any_named = true;
    if (any_named) {
      out += "[gamepads]\n";
      for (const RuiPadProfile& p : st->profiles) {
        if (!p.in_use || !p.name[0]) continue;
        out += binds_clean(p.guid) + " = " + binds_clean(p.name) + "\n";
      }
      for (std::string_view l : carried_pads) {
        out += l;
        out += '\n';
      }
      out += '\n';
    }

    // [mapping] is always written, even when every entry equals the spec default.
    out += "[mapping]\n";
    append_map(out, spec, width, st->defaults);
    out += '\n';

    for (const RuiPadProfile& p : st->profiles) {
      if (!p.in_use) continue;
      out += "[mapping." + binds_clean(p.guid) + "]\n";
      // Each profile section holds the deadzone, name_custom and every key. The name goes only
      // into [gamepads].
      append_kv(out, width, "deadzone", std::to_string(clamp100(p.deadzone)));
      append_kv(out, width, "name_custom", p.name_custom ? "1" : "0");
      append_map(out, spec, width, p.sources);
      out += '\n';
    }
    if (!carried_sections.empty()) {
      for (std::string_view l : carried_sections) {
        if (l.empty()) {
          out += '\n';
          continue;
        }
        out += l;
        out += '\n';
      }
      out += '\n';
    }
    // The result of the write is returned as is.
    return binds_write_file(st->path, out, BINDS_TAG_PAD);
  } catch (...) {
    fprintf(stderr, BINDS_TAG_PAD "cannot write %s: out of memory\n", st->path);
    return -1;
  }
}

// [SECTION] Opening

// Reads the store from `path`, repairs it, and rewrites the file when it was
// missing, repaired or of an older layout.
static void load_store(RuiPadStore* st, const char* path) {
  // ensure_init rejects paths longer than 1023 characters before this, so the copy is never cut.
  binds_copy(st->path, sizeof st->path, path);
  std::string text;
  int have = binds_read_file(path, &text, BINDS_TAG_PAD);
  s_load_count++;
  try {
    load_ini(st, text);
  } catch (...) {  // out of memory while noting overflow GUIDs: keep defaults
    // Parsing empty text restores the spec defaults. have is set to -1 so the file is not
    // rewritten.
    load_ini(st, std::string_view());
    have = -1;
  }
  // Both the default mapping and every in-use profile are repaired, and the counts are summed.
  int repaired = heal_cardinals(st->spec, st->defaults);
  for (RuiPadProfile& p : st->profiles)
    if (p.in_use) repaired += heal_cardinals(st->spec, p.sources);
  const char* const* probes = st->spec->legacy_probes;
  // A file counts as older when it was read, the spec has probes, and no line starts with any of
  // them.
  bool legacy = have > 0 && probes && probes[0] && !has_probe_line(st->spec, text);
  // A file that could not be read is never rewritten: its contents would be lost.
  if (have == 0 || (have > 0 && (repaired || legacy))) write_ini(st);
  // The store is marked loaded even when the rewrite failed.
  st->loaded = 1;
}

// Finds or takes the pad spec's store and loads it when needed (ensure_init).
static RuiPadStore* ensure_init(const RuiPadSpec* spec, const char* path) {
  if (!spec) return nullptr;
  RuiPadStore* st = nullptr;
  for (RuiPadStore& s : s_stores)
    if (s.spec == spec) st = &s;
  if (!st) {
    for (RuiPadStore& s : s_stores) {
      if (s.spec) continue;
      // The free slot is value-initialised before use, which clears anything left from an earlier
      // spec.
      s = RuiPadStore{};
      s.spec = spec;
      st = &s;
      break;
    }
  }
  if (!st) {
    fprintf(stderr, BINDS_TAG_PAD "no free store for spec %p \xE2\x80\x94 raise RUI_PAD_MAX_STORES\n",
            (const void*)spec);
    return nullptr;
  }
  // A null path falls back to "input.ini".
  const char* p = path ? path : "input.ini";
  if (strlen(p) > PAD_PATH_SIZE - 1) {
    fprintf(stderr, BINDS_TAG_PAD "path too long, not used: %.64s...\n", p);
    return nullptr;
  }
  // The store is reused only if it is loaded and the caller passes the same non-null path. A null
  // path reloads on every call, and a different path replaces memory with that file.
  if (st->loaded && path && st->path[0] && strcmp(path, st->path) == 0) return st;
  load_store(st, p);
  return st;
}

// [SECTION] Operations

void rui_pad_binds_init(const RuiPadSpec* spec, const char* path) {
  if (!spec) return;
  for (RuiPadStore& s : s_stores)
    if (s.spec == spec) s.loaded = 0;
  ensure_init(spec, path);
}

void rui_pad_binds_label(const RuiPadSpec* spec, const char* path, const char* guid, int key,
                         char* out, int out_size) {
  if (!out || out_size <= 0) return;
  out[0] = '\0';
  RuiPadStore* st = ensure_init(spec, path);
  // A missing store or a key outside the spec reports "(unbound)".
  if (!st || key < 0 || key >= key_count(spec)) {
    binds_copy(out, (size_t)out_size, "(unbound)");
    return;
  }
  // Fallback order: the profile's source, then [mapping], then the spec default. For example, a
  // profile key that is empty, with [mapping] set to "dpup", gives "dpup".
  RuiPadProfile* p = find_profile(st, guid_arg(guid));
  const char* src = nullptr;
  if (p && p->sources[key][0]) src = p->sources[key];
  else if (st->defaults[key][0]) src = st->defaults[key];
  else if (spec_default(spec, key)[0]) src = spec_default(spec, key);
  binds_copy(out, (size_t)out_size, src ? src : "(unbound)");
}

void rui_pad_binds_set(const RuiPadSpec* spec, const char* path, const char* guid, int key,
                       int type, int code, int sign) {
  RuiPadStore* st = ensure_init(spec, path);
  std::string g = guid_arg(guid);
  // An empty GUID is ignored, so set never changes [mapping].
  if (!st || g.empty() || key < 0 || key >= key_count(spec)) return;
  // A GUID without a profile gets one here.
  RuiPadProfile* p = alloc_map(st, g);
  if (!p) return;
  char* src = p->sources[key];
  // The key is cleared first. A type other than 1 or 2, or a button SDL has no name for, leaves it
  // unbound.
  src[0] = '\0';
  if (type == 1) {
    const char* name = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)code);
    if (name) binds_copy(src, PAD_SOURCE_SIZE, name);
  } else if (type == 2) {
    const char* name = SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)code);
    char buf[32];
    // The axis name gets a sign suffix: SDL's left-stick Y axis with sign -1 gives "lefty-", and a
    // sign of 0 gives '+'.
    snprintf(buf, sizeof buf, "%s%c", name ? name : "axis", sign < 0 ? '-' : '+');
    binds_copy(src, PAD_SOURCE_SIZE, buf);
  }
  write_ini(st);
}

void rui_pad_binds_reset(const RuiPadSpec* spec, const char* path, const char* guid) {
  RuiPadStore* st = ensure_init(spec, path);
  std::string g = guid_arg(guid);
  if (!st || g.empty()) return;
  RuiPadProfile* p = alloc_map(st, g);
  if (!p) return;
  // Sources go back to the spec defaults, not to the store's [mapping] values, unlike a newly made
  // profile.
  for (int k = 0; k < key_count(spec); k++)
    binds_copy(p->sources[k], PAD_SOURCE_SIZE, spec_default(spec, k));
  write_ini(st);
}

void rui_pad_binds_remember(const RuiPadSpec* spec, const char* path, const char* guid,
                            const char* name, int deadzone) {
  RuiPadStore* st = ensure_init(spec, path);
  std::string g = guid_arg(guid);
  if (!st || g.empty()) return;
  RuiPadProfile* p = alloc_map(st, g);
  if (!p) return;
  // The name "Gamepad" is ignored. A name the user gave is replaced only while it is empty.
  if (name && name[0] && strcmp(name, "Gamepad") != 0 && (!p->name_custom || !p->name[0]))
    binds_copy(p->name, PAD_NAME_SIZE, binds_clean(name));
  // A negative deadzone leaves the stored value unchanged.
  if (deadzone >= 0) p->deadzone = deadzone > 100 ? 100 : deadzone;
  write_ini(st);
}

int rui_pad_binds_save_profile(const RuiPadSpec* spec, const char* path, const char* guid,
                               const char* name, int custom, int deadzone) {
  RuiPadStore* st = ensure_init(spec, path);
  std::string g = guid_arg(guid);
  if (!st || g.empty()) return 0;
  RuiPadProfile* p = alloc_map(st, g);
  if (!p) return 0;
  // An empty name keeps the current one, but name_custom and the deadzone are always set.
  if (name && name[0]) binds_copy(p->name, PAD_NAME_SIZE, binds_clean(name));
  p->name_custom = custom != 0;
  // A negative deadzone takes the spec default, clamped to 0..100.
  p->deadzone = deadzone >= 0 ? (deadzone > 100 ? 100 : deadzone) : clamp100(spec->default_deadzone);
  // Returns 1 only when the file was written.
  return write_ini(st) == 0 ? 1 : 0;
}

void rui_pad_binds_rename(const RuiPadSpec* spec, const char* path, const char* guid,
                          const char* name) {
  RuiPadStore* st = ensure_init(spec, path);
  std::string g = guid_arg(guid);
  // A null or empty name changes nothing and writes nothing.
  if (!st || g.empty() || !name || !name[0]) return;
  RuiPadProfile* p = alloc_map(st, g);
  if (!p) return;
  binds_copy(p->name, PAD_NAME_SIZE, binds_clean(name));
  p->name_custom = 1;
  write_ini(st);
}

void rui_pad_binds_delete(const RuiPadSpec* spec, const char* path, const char* guid) {
  RuiPadStore* st = ensure_init(spec, path);
  if (!st) return;
  RuiPadProfile* p = find_profile(st, guid_arg(guid));
  if (!p) return;
  // Zeroing frees the slot (in_use becomes 0), and the rewrite leaves its section out of the file.
  memset(p, 0, sizeof *p);
  write_ini(st);
}

int rui_pad_binds_known_count(const RuiPadSpec* spec, const char* path) {
  RuiPadStore* st = ensure_init(spec, path);
  if (!st) return 0;
  int n = 0;
  // Counts in-use slots only; free slots between them are not counted.
  for (const RuiPadProfile& p : st->profiles) n += p.in_use ? 1 : 0;
  return n;
}

int rui_pad_binds_known_at(const RuiPadSpec* spec, const char* path, int index, char* guid_out,
                           int guid_size, char* name_out, int name_size) {
  RuiPadStore* st = ensure_init(spec, path);
  if (!st || index < 0) return 0;
  for (const RuiPadProfile& p : st->profiles) {
    // index counts down over in-use slots only. For example, index 1 returns the second profile in
    // use, whichever slot holds it.
    if (!p.in_use || index-- > 0) continue;
    if (guid_out && guid_size > 0) binds_copy(guid_out, (size_t)guid_size, p.guid);
    if (name_out && name_size > 0) {
      size_t glen = strlen(p.guid);
      // A GUID ending in "12345678" with no usable name gives "Controller …12345678".
      if (p.name[0] && strcmp(p.name, "Gamepad") != 0)
        binds_copy(name_out, (size_t)name_size, p.name);
      else if (glen >= 8)  // "Controller …" and the GUID's last 8 characters
        binds_copy(name_out, (size_t)name_size,
                   std::string("Controller \xE2\x80\xA6") + (p.guid + glen - 8));
      else
        binds_copy(name_out, (size_t)name_size, "Controller");
    }
    return 1;
  }
  return 0;
}

void rui_pad_binds_name(const RuiPadSpec* spec, const char* path, const char* guid, char* out,
                        int out_size) {
  if (!out || out_size <= 0) return;
  out[0] = '\0';
  RuiPadStore* st = ensure_init(spec, path);
  if (!st) return;
  // An unknown GUID leaves out empty.
  if (RuiPadProfile* p = find_profile(st, guid_arg(guid)))
    binds_copy(out, (size_t)out_size, p->name);
}

int rui_pad_binds_name_is_custom(const RuiPadSpec* spec, const char* path, const char* guid) {
  RuiPadStore* st = ensure_init(spec, path);
  if (!st) return 0;
  RuiPadProfile* p = find_profile(st, guid_arg(guid));
  return p && p->name_custom ? 1 : 0;
}

int rui_pad_binds_deadzone(const RuiPadSpec* spec, const char* path, const char* guid) {
  if (!spec) return 0;
  RuiPadStore* st = ensure_init(spec, path);
  // With no store, the spec default is returned without clamping.
  if (!st) return spec->default_deadzone;
  RuiPadProfile* p = find_profile(st, guid_arg(guid));
  return p ? clamp100(p->deadzone) : spec->default_deadzone;
}

void rui_pad_binds_reset_stores(void) {
  // Every store is cleared, including its spec pointer and overflow list, so the next call claims
  // a slot and loads again.
  for (RuiPadStore& s : s_stores) s = RuiPadStore{};
  s_load_count = 0;
}

int rui_pad_binds_load_count(void) { return s_load_count; }

// [SECTION] Sibling path

RUI_API void rui_pad_binds_sibling_path(const char* path, const char* file_name, char* out,
                                        int out_size) {
  if (!out || out_size <= 0) return;
  out[0] = '\0';
  if (!file_name || !file_name[0]) return;
  std::string result = file_name;
  if (path) {
    // The last separator of either kind wins, e.g. "cfg\\game.cfg" with "input.ini" gives
    // "cfg\\input.ini". A path without a separator gives the bare file name.
    const char* slash = strrchr(path, '/');
    const char* back = strrchr(path, '\\');
    const char* sep = slash > back ? slash : back;
    if (sep) result = std::string(path, (size_t)(sep - path + 1)) + file_name;
  }
  // A cut path would name another file: leave the output empty instead.
  if (result.size() > (size_t)out_size - 1) {
    // The check needs out_size - 1 bytes for the text plus one for the terminator.
    fprintf(stderr, BINDS_TAG_PAD "path does not fit in %d bytes: %.64s...\n", out_size,
            result.c_str());
    return;
  }
  binds_copy(out, (size_t)out_size, result);
}
