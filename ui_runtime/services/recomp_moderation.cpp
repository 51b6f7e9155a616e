// Player moderation list: one process-wide table of ignored and blocked
// net-play accounts, stored in moderation.ini as two INI sections of
// "id = label" lines. Labels are names other players chose: they are shown
// only, never matched, and never allowed to break a line of the file.
//
// Index:
//   [SECTION] Table
//   [SECTION] Ids and labels
//   [SECTION] Load
//   [SECTION] Save
//   [SECTION] Queries and changes

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "model/launcher_ini.h"
#include "recomp_moderation.h"

// [SECTION] Table

enum { kMaxEntries = 512, kIdSize = 40, kLabelSize = 64, kPathSize = 1024, kMaxLine = 511 };

// One listed account.
struct ModerationEntry {
  char id[kIdSize];
  char label[kLabelSize];
  int level;
};

static ModerationEntry g_entries[kMaxEntries];
static int g_count = 0;
static int g_loaded = 0;  // a load succeeded: the file may be written
static char g_path[kPathSize];

static const char kHeader[] =
    "# Players you have chosen not to hear from, or not to meet.\n"
    "#\n"
    "# The key on the left is an opaque account id from the lobby server.\n"
    "# The name on the right is only a LABEL, so this file is readable --\n"
    "# it is never matched on, and it is whatever the player was last\n"
    "# called. Renaming does not escape this list, and nobody inherits an\n"
    "# entry by taking a name.\n"
    "#\n"
    "#   [ignored]  their chat is hidden\n"
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to\n"
    "#              pair you\n"
    "#\n"
    "# Written by the launcher; safe to edit by hand while it is closed.\n";

static const char* const kSectionNames[] = {nullptr, "ignored", "blocked"};

// [SECTION] Ids and labels

static int is_blank(char c) { return c == ' ' || c == '\t'; }
static int is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Removes leading blanks and tabs and trailing blanks, tabs, CR and LF.
static char* trim(char* s) {
  while (is_blank(*s)) ++s;
  size_t n = strlen(s);
  while (n > 0 && (is_blank(s[n - 1]) || s[n - 1] == '\r' || s[n - 1] == '\n')) s[--n] = 0;
  return s;
}

// 1 when the id can be written as the key of a line and read back as the
// same id: no '=', ';' or control characters, no blanks around it, and no
// leading '#', ';' or '[' (those start comments and sections).
static int id_valid(const char* id) {
  size_t n = strlen(id);
  if (n == 0 || is_blank(id[0]) || is_blank(id[n - 1])) return 0;
  if (id[0] == '#' || id[0] == '[') return 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)id[i];
    if (c == '=' || c == ';' || is_control(c)) return 0;
  }
  return 1;
}

// Copies a label cut to the entry's size, control characters replaced so
// the name cannot start a new line of the file.
static void copy_label(char* dst, const char* src) {
  size_t i = 0;
  for (; src[i] && i < kLabelSize - 1; ++i) dst[i] = is_control((unsigned char)src[i]) ? '?' : src[i];
  dst[i] = 0;
}

static int find(const char* id) {
  for (int i = 0; i < g_count; ++i)
    if (strcmp(g_entries[i].id, id) == 0) return i;
  return -1;
}

// [SECTION] Load

// Handles one trimmed line under the current section level; returns 0 when
// the table is full and reading should stop.
static int load_line(char* line, int level) {
  char* eq = strchr(line, '=');
  const char* label = "";
  if (eq) {
    *eq = 0;
    label = trim(eq + 1);
  }
  char* id = trim(line);
  if (strlen(id) > kIdSize - 1 || !id_valid(id)) return 1;
  // One entry per id, so one "unblock" always clears it. A hand-edited file
  // may name an id twice: the first line wins, as it would in a lookup.
  if (find(id) >= 0) return 1;
  if (g_count >= kMaxEntries) return 0;
  ModerationEntry* e = &g_entries[g_count++];
  memset(e, 0, sizeof *e);
  snprintf(e->id, sizeof e->id, "%s", id);
  copy_label(e->label, label);
  e->level = level;
  return 1;
}

void recomp_moderation_load(const char* folder) {
  g_count = 0;
  g_loaded = 0;
  g_path[0] = 0;
  if (!folder || !folder[0]) folder = ".";
  int n = snprintf(g_path, sizeof g_path, "%s/moderation.ini", folder);
  if (n < 0 || (size_t)n >= sizeof g_path) {
    g_path[0] = 0;
    fprintf(stderr, "[rui] moderation: folder path too long, list not loaded\n");
    return;
  }
  FILE* f = fopen(g_path, "rb");
  if (!f) {
    if (errno == ENOENT) {
      g_loaded = 1;
      return;
    }
    fprintf(stderr, "[rui] moderation: cannot read %s: %s\n", g_path, strerror(errno));
    return;
  }
  char* buf = nullptr;
  size_t cap = 0;
  ssize_t len;
  int level = 0;
  while ((len = getline(&buf, &cap, f)) >= 0) {
    if (len > kMaxLine) buf[kMaxLine] = 0;  // overlong lines are cut, never split
    char* line = trim(buf);
    if (!line[0] || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      level = strcmp(line, "[ignored]") == 0 ? 1 : strcmp(line, "[blocked]") == 0 ? 2 : 0;
      continue;
    }
    if (level && !load_line(line, level)) break;
  }
  int failed = ferror(f);
  free(buf);
  fclose(f);
  if (failed) {
    g_count = 0;
    fprintf(stderr, "[rui] moderation: read error in %s, list not loaded\n", g_path);
    return;
  }
  g_loaded = 1;
}

// [SECTION] Save

// The whole file: the header, then each non-empty section.
static std::string list_text(void) {
  std::string out = kHeader;
  for (int level = 1; level <= 2; ++level) {
    int header_done = 0;
    for (int i = 0; i < g_count; ++i) {
      if (g_entries[i].level != level) continue;
      if (!header_done) out += std::string("\n[") + kSectionNames[level] + "]\n";
      header_done = 1;
      out += std::string(g_entries[i].id) + " = " + g_entries[i].label + "\n";
    }
  }
  return out;
}

int recomp_moderation_save(void) {
  if (!g_loaded || !g_path[0]) return -1;
  try {
    std::string text = list_text();
    return launcher_write_file_atomic(g_path, text.data(), text.size()) ? 0 : -1;
  } catch (...) {
    fprintf(stderr, "[rui] moderation: cannot write %s: out of memory\n", g_path);
    return -1;
  }
}

// [SECTION] Queries and changes

int recomp_moderation_level(const char* id) {
  if (!id || !id[0]) return 0;
  int i = find(id);
  return i < 0 ? 0 : g_entries[i].level;
}

int recomp_moderation_is_ignored(const char* id) { return recomp_moderation_level(id) != 0; }

int recomp_moderation_is_blocked(const char* id) { return recomp_moderation_level(id) == 2; }

void recomp_moderation_set(const char* id, const char* label, int level) {
  if (!id || !id[0]) return;
  // Entries hold the id cut to 39 characters: look that up, so the same long
  // id never lands twice.
  char key[kIdSize];
  snprintf(key, sizeof key, "%s", id);
  if (!id_valid(key)) {
    fprintf(stderr, "[rui] moderation: refused an account id that cannot be stored\n");
    return;
  }
  int i = find(key);
  if (i >= 0) {
    if (level == 0) {
      g_entries[i] = g_entries[--g_count];
    } else {
      if (label && label[0]) copy_label(g_entries[i].label, label);
      g_entries[i].level = level;
    }
    recomp_moderation_save();
    return;
  }
  if (level == 0 || g_count >= kMaxEntries) return;
  ModerationEntry* e = &g_entries[g_count++];
  memset(e, 0, sizeof *e);
  memcpy(e->id, key, sizeof key);
  if (label && label[0]) copy_label(e->label, label);
  e->level = level;
  recomp_moderation_save();
}

int recomp_moderation_count(void) { return g_count; }

int recomp_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size, int* level) {
  if (index < 0 || index >= g_count) return 0;
  const ModerationEntry* e = &g_entries[index];
  if (id && id_size) snprintf(id, id_size, "%s", e->id);
  if (label && label_size) snprintf(label, label_size, "%s", e->label);
  if (level) *level = e->level;
  return 1;
}

size_t recomp_moderation_blocked_list(char* buffer, size_t size) {
  int writing = buffer && size;
  if (writing) buffer[0] = 0;
  size_t total = 0, written = 0;
  for (int i = 0; i < g_count; ++i) {
    if (g_entries[i].level != 2) continue;
    size_t sep = total ? 1 : 0, n = strlen(g_entries[i].id);
    // Whole ids only: the first one that does not fit ends the writing.
    if (writing && written == total && written + sep + n + 1 <= size) {
      if (sep) buffer[written] = ';';
      memcpy(buffer + written + sep, g_entries[i].id, n + 1);
      written += sep + n;
    }
    total += sep + n;
  }
  return total;
}
