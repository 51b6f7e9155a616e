// Bridge between the game's settings record and the settings file, and the
// INI line editor the settings writer and the binding stores share.
//
// Index
//   [SECTION] Whole-file read and atomic replace
//   [SECTION] INI line editor
//   [SECTION] Settings file table
//   [SECTION] Settings file reader
//   [SECTION] Settings file writer

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "brenmar_launcher.h"
#include "launcher_ini.h"

// [SECTION] Whole-file read and atomic replace

char* read_whole(const char* path, int* out_len) {
  if (out_len) *out_len = 0;
  if (!path || !*path) {
    errno = ENOENT;
    return nullptr;
  }
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  long len = -1;
  if (fseek(f, 0, SEEK_END) == 0) len = ftell(f);
  if (len < 0 || len >= INT_MAX || fseek(f, 0, SEEK_SET) != 0) {
    int err = (len >= INT_MAX) ? EFBIG : (errno ? errno : EIO);
    fclose(f);
    errno = err;
    return nullptr;
  }
  char* buf = (char*)malloc((size_t)len + 1);
  if (!buf) {
    fclose(f);
    errno = ENOMEM;
    return nullptr;
  }
  size_t got = fread(buf, 1, (size_t)len, f);
  if (ferror(f)) {
    int err = errno ? errno : EIO;
    fclose(f);
    free(buf);
    errno = err;
    return nullptr;
  }
  fclose(f);
  buf[got] = 0;
  if (out_len) *out_len = (int)got;
  return buf;
}

// Links followed before a chain counts as a loop (the kernel's own limit).
static const int kMaxLinkHops = 40;

// The file that path finally names: each symbolic link on the way is
// followed (a relative one from its own folder), also when the last one names
// a file that does not exist yet; a path that is no link is its own target.
// 1 with the target in *out; 0 with errno set when a link cannot be read or
// the chain does not end (ELOOP).
static int launcher_link_target(const char* path, std::string* out) {
  std::string cur = path ? path : "";
  for (int hops = 0;; ++hops) {
    struct stat st;
    // Whatever cannot be looked at (most often: nothing there yet) is the
    // file itself; opening it tells the real reason.
    if (lstat(cur.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    if (hops == kMaxLinkHops) {
      errno = ELOOP;
      return 0;
    }
    std::string link((size_t)PATH_MAX, '\0');
    ssize_t n = readlink(cur.c_str(), link.data(), link.size());
    if (n < 0) return 0;
    if ((size_t)n >= link.size()) {
      errno = ENAMETOOLONG;
      return 0;
    }
    link.resize((size_t)n);
    // A relative link is read from the folder that holds it.
    size_t slash = cur.rfind('/');
    if (link[0] == '/' || slash == std::string::npos)
      cur = link;
    else
      cur = cur.substr(0, slash + 1) + link;
  }
  *out = cur;
  return 1;
}

int launcher_write_file_atomic(const char* path, const void* data, size_t len) {
  if (!path || !*path) {
    fprintf(stderr, "[launcher] cannot write a file without a name\n");
    return 0;
  }
  // A file reached through a symbolic link is replaced where it lives, so
  // the link stays; the temporary goes beside it so the rename stays within
  // one folder.
  std::string target;
  if (!launcher_link_target(path, &target)) {
    fprintf(stderr, "[launcher] cannot write %s: %s\n", path, strerror(errno));
    return 0;
  }
  static std::atomic<unsigned> s_counter{0};
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    char suffix[64];
    snprintf(suffix, sizeof suffix, ".tmp-%ld-%u", (long)getpid(), s_counter.fetch_add(1));
    tmp = target + suffix;
    fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    fprintf(stderr, "[launcher] cannot write %s: %s\n", path, strerror(errno));
    return 0;
  }
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) fchmod(fd, st.st_mode & 07777);
  const char* p = (const char*)data;
  size_t left = len;
  int ok = 1;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = 0;
      break;
    }
    p += n;
    left -= (size_t)n;
  }
  int err = ok ? 0 : errno;
  if (ok && fsync(fd) != 0) ok = 0, err = errno;
  if (close(fd) != 0 && ok) ok = 0, err = errno;
  if (ok && rename(tmp.c_str(), target.c_str()) != 0) ok = 0, err = errno;
  if (!ok) {
    unlink(tmp.c_str());
    fprintf(stderr, "[launcher] cannot write %s: %s\n", path, strerror(err ? err : EIO));
  }
  return ok;
}

// [SECTION] INI line editor

static size_t ini_skip_blanks(const std::string& s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// Name of a header line ("[name]" after blanks), or false for other lines.
static bool ini_header_name(const std::string& line, std::string* name) {
  size_t i = ini_skip_blanks(line, 0);
  if (i >= line.size() || line[i] != '[') return false;
  size_t end = line.find(']', i + 1);
  *name = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
  return true;
}

// True when line[i..] is the key, then blanks and tabs, then '='.
static bool ini_key_at(const std::string& line, size_t i, const char* key, size_t key_len) {
  if (line.size() - i < key_len || strncasecmp(line.c_str() + i, key, key_len) != 0) return false;
  i = ini_skip_blanks(line, i + key_len);
  return i < line.size() && line[i] == '=';
}

static bool ini_has_line_break(const char* s) { return s && strpbrk(s, "\r\n") != nullptr; }

static int ini_kv_write_lines(const char* path, const char* section, const char* key,
                              const char* value) {
  int len = 0;
  char* data = read_whole(path, &len);
  if (!data && errno != ENOENT) {
    fprintf(stderr, "[launcher] cannot read %s (%s); left unchanged\n", path, strerror(errno));
    return 0;
  }

  // Split at '\n'; a '\r' before it is dropped; no empty line after a final newline.
  std::vector<std::string> lines;
  lines.reserve(64);
  for (int start = 0; data && start < len;) {
    const char* nl = (const char*)memchr(data + start, '\n', (size_t)(len - start));
    int end = nl ? (int)(nl - data) : len;
    int cut = end;
    if (nl && cut > start && data[cut - 1] == '\r') --cut;
    lines.emplace_back(data + start, (size_t)(cut - start));
    start = end + 1;
  }
  free(data);

  const std::string new_line = std::string(key) + " = " + value;
  const size_t key_len = strlen(key);
  const size_t sec_len = strlen(section);

  // Sections of that name: [header line, end of body).
  std::vector<std::pair<size_t, size_t>> bodies;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string name;
    if (!ini_header_name(lines[i], &name)) continue;
    if (!bodies.empty() && bodies.back().second == 0) bodies.back().second = i;
    if (name.size() == sec_len && strncasecmp(name.c_str(), section, sec_len) == 0)
      bodies.push_back({i, 0});
  }
  if (!bodies.empty() && bodies.back().second == 0) bodies.back().second = lines.size();

  if (!bodies.empty()) {
    // Every active line of the key in every such section: readers take the
    // last one, so all of them must carry the new value.
    bool replaced = false;
    for (auto& b : bodies) {
      for (size_t i = b.first + 1; i < b.second; ++i) {
        size_t p = ini_skip_blanks(lines[i], 0);
        if (p < lines[i].size() && lines[i][p] == '#') continue;
        if (ini_key_at(lines[i], p, key, key_len)) {
          lines[i] = new_line;
          replaced = true;
        }
      }
    }
    const size_t head = bodies[0].first, end = bodies[0].second;
    if (!replaced) {
      for (size_t i = head + 1; i < end; ++i) {
        size_t p = ini_skip_blanks(lines[i], 0);
        if (p >= lines[i].size() || lines[i][p] != '#') continue;
        p = ini_skip_blanks(lines[i], p + 1);
        if (ini_key_at(lines[i], p, key, key_len)) {
          lines[i] = new_line;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) {
      size_t at = head + 1;
      for (size_t i = head + 1; i < end; ++i)
        if (ini_skip_blanks(lines[i], 0) < lines[i].size()) at = i + 1;
      lines.insert(lines.begin() + (long)at, new_line);
    }
  } else {
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(new_line);
  }

  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return launcher_write_file_atomic(path, out.data(), out.size());
}

int launcher_ini_kv_write(const char* path, const char* section, const char* key,
                          const char* value) {
  if (!value) value = "";
  if (!path || !*path || !section || !key || !*key) {
    fprintf(stderr, "[launcher] ini: missing file, section or key\n");
    return 0;
  }
  if (ini_has_line_break(path) || ini_has_line_break(section) || ini_has_line_break(key) ||
      ini_has_line_break(value)) {
    fprintf(stderr, "[launcher] ini: refusing a line break in [%s] %s of %s\n", section, key, path);
    return 0;
  }
  if (strchr(key, '=') || strchr(section, ']')) {
    fprintf(stderr, "[launcher] ini: key '%s' or section '%s' cannot be stored in %s\n", key,
            section, path);
    return 0;
  }
  try {
    return ini_kv_write_lines(path, section, key, value);
  } catch (...) {
    fprintf(stderr, "[launcher] ini: out of memory while editing %s; left unchanged\n", path);
    return 0;
  }
}

// [SECTION] Settings file table

namespace {

enum SettingKind { kKindInt = 0, kKindBool = 1, kKindString = 2, kKindOutput = 3, kKindVsync = 4,
                   kKindAspect = 5 };

// One settings-file row: where its value lives in LauncherSettings and which
// host switch (byte offset of an int in LauncherHostConfig, -1 none) gates it.
struct SettingRow {
  const char* section;
  const char* key;
  size_t offset;
  size_t size;
  long gate;
  int kind;
  int min, max;
};

#define LS_FIELD(f) offsetof(LauncherSettings, f), sizeof(((LauncherSettings*)0)->f)
#define LS_ENTRY(f, i) offsetof(LauncherSettings, f) + (i) * sizeof(((LauncherSettings*)0)->f[0]), \
                       sizeof(((LauncherSettings*)0)->f[0])
#define HC_GATE(f) (long)offsetof(LauncherHostConfig, f)

const SettingRow kSettings[] = {
    {"Graphics", "WindowScale", LS_FIELD(window_scale), -1, kKindInt, 1, 8},
    {"Graphics", "Fullscreen", LS_FIELD(fullscreen), -1, kKindInt, 0, 2},
    {"Graphics", "IgnoreAspectRatio", LS_FIELD(ignore_aspect), -1, kKindBool, 0, 1},
    {"Graphics", "LinearFiltering", LS_FIELD(linear_filter), -1, kKindBool, 0, 1},
    {"Graphics", "OutputMethod", LS_FIELD(output_method), -1, kKindOutput, 0, 2},
    {"Graphics", "Shader", LS_FIELD(shader_path), HC_GATE(shader_offered), kKindString, 0, 0},
    {"Graphics", "DisplayAspect", LS_FIELD(display_aspect), HC_GATE(display_aspect_offered),
     kKindAspect, 0, 2},
    {"Graphics", "FrameBlend", LS_FIELD(frame_blend), HC_GATE(frame_blend_offered), kKindBool, 0, 1},
    {"Graphics", "VSync", LS_FIELD(vsync), HC_GATE(vsync_offered), kKindVsync, 1, 3},
    {"Graphics", "Renderer", LS_FIELD(renderer_id), HC_GATE(renderer_offered), kKindString, 0, 0},
    {"Sound", "EnableAudio", LS_FIELD(enable_audio), -1, kKindBool, 0, 1},
    {"Sound", "AudioFreq", LS_FIELD(audio_freq), -1, kKindInt, 8000, 96000},
    {"Sound", "Volume", LS_FIELD(volume), -1, kKindInt, 0, 100},
    {"Sound", "Msu1Enabled", LS_FIELD(msu1_enabled), HC_GATE(msu1_offered), kKindBool, 0, 1},
    {"Sound", "Msu1Dir", LS_FIELD(msu1_dir), HC_GATE(msu1_offered), kKindString, 0, 0},
    {"General", "SkipLauncher", LS_FIELD(skip_launcher), -1, kKindBool, 0, 1},
    {"General", "RunAhead", LS_FIELD(run_ahead), HC_GATE(run_ahead_offered), kKindInt, 0, 4},
    {"Rewind", "Enabled", LS_FIELD(rewind_enabled), HC_GATE(rewind_offered), kKindBool, 0, 1},
    {"Rewind", "Depth", LS_FIELD(rewind_depth), HC_GATE(rewind_offered), kKindInt, 1, 600},
    {"Rewind", "Interval", LS_FIELD(rewind_interval), HC_GATE(rewind_offered), kKindInt, 1, 60},
    {"Controller", "SourceP1", LS_ENTRY(player_source, 0), -1, kKindInt, 0, 2},
    {"Controller", "SourceP2", LS_ENTRY(player_source, 1), -1, kKindInt, 0, 2},
    {"GamepadMap", "Deadzone", LS_ENTRY(deadzone, 0), -1, kKindInt, 0, 100},
    {"GamepadMap", "DeadzoneP2", LS_ENTRY(deadzone, 1), -1, kKindInt, 0, 100},
    {"Controller", "GuidP1", LS_ENTRY(pad_guid, 0), -1, kKindString, 0, 0},
    {"Controller", "GuidP2", LS_ENTRY(pad_guid, 1), -1, kKindString, 0, 0},
};

const char* const kOutputMethodNames[] = {"SDL", "SDL-Software", "OpenGL"};
const char* const kAspectNames[] = {"4:3", "8:7", "1:1"};

// 1 when the two strings are equal with each character lowered.
int equal(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

bool row_active(const SettingRow& row, const LauncherHostConfig* host) {
  if (row.gate < 0) return true;
  int32_t flag;
  memcpy(&flag, (const char*)host + row.gate, sizeof flag);
  return flag != 0;
}

const char* settings_file_path(const LauncherHostConfig* host) {
  return (host->settings_path && *host->settings_path) ? host->settings_path : "config.ini";
}

const char* kTrimSet = " \t\n\v\f\r";

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(kTrimSet);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(kTrimSet);
  return s.substr(b, e - b + 1);
}

// Whole-value base-10 integer within [min, max].
bool parse_int(const std::string& v, int min, int max, int* out) {
  if (v.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long n = strtol(v.c_str(), &end, 10);
  if (errno == ERANGE || *end != 0 || n < min || n > max) return false;
  *out = (int)n;
  return true;
}

// Value of one row from its text; false leaves the field as it was.
bool parse_setting(const SettingRow& row, const std::string& text, int* out) {
  std::string v = text;
  size_t cut = v.find_first_of("#;");
  if (cut != std::string::npos) v = trim(v.substr(0, cut));
  const char* s = v.c_str();
  switch (row.kind) {
    case kKindInt:
      return parse_int(v, row.min, row.max, out);
    case kKindBool:
      if (equal(s, "true")) return *out = 1, true;
      if (equal(s, "false")) return *out = 0, true;
      return parse_int(v, 0, 1, out);
    case kKindOutput:
      for (int i = 0; i < 3; ++i)
        if (equal(s, kOutputMethodNames[i])) return *out = i, true;
      return false;
    case kKindVsync:
      if (equal(s, "adaptive")) return *out = 3, true;
      if (equal(s, "0") || equal(s, "false")) return *out = 2, true;
      if (equal(s, "1") || equal(s, "true")) return *out = 1, true;
      return false;
    case kKindAspect:
      if (equal(s, "4:3") || equal(s, "CRT") || equal(s, "0")) return *out = 0, true;
      if (equal(s, "8:7") || equal(s, "SquarePixels") || equal(s, "1")) return *out = 1, true;
      if (equal(s, "1:1") || equal(s, "SquareFrame") || equal(s, "2")) return *out = 2, true;
      return false;
  }
  return false;
}

}  // namespace

int launcher_settings_supported(const LauncherHostConfig* host) {
  return host && host->system_display_name && *host->system_display_name &&
         equal(host->system_display_name, "SUPER NINTENDO");
}

// [SECTION] Settings file reader

// Lines that do not fit the reader's 2,048-byte line buffer are skipped whole.
static const size_t kSettingsLineMax = 2047;

void launcher_settings_load(LauncherSettings* settings, const LauncherHostConfig* host) {
  if (!settings || !launcher_settings_supported(host)) return;
  const char* path = settings_file_path(host);
  int len = 0;
  char* data = read_whole(path, &len);
  if (!data) {
    if (errno != ENOENT)
      fprintf(stderr, "[launcher] cannot read %s (%s); keeping the game's settings\n", path,
              strerror(errno));
    return;
  }
  try {
    std::string section;
    char* base = (char*)settings;
    for (int start = 0; start < len;) {
      const char* nl = (const char*)memchr(data + start, '\n', (size_t)(len - start));
      int end = nl ? (int)(nl - data) : len;
      std::string raw(data + start, (size_t)(end - start));
      start = end + 1;
      if (raw.size() >= kSettingsLineMax) continue;
      std::string line = trim(raw);
      if (line.empty() || line[0] == '#' || line[0] == ';') continue;
      if (line[0] == '[') {
        size_t close = line.find(']');
        section = close == std::string::npos ? std::string() : trim(line.substr(1, close - 1));
        continue;
      }
      size_t eq = line.find('=');
      if (eq == std::string::npos) continue;
      std::string key = trim(line.substr(0, eq));
      std::string value = trim(line.substr(eq + 1));
      for (const SettingRow& row : kSettings) {
        if (!equal(row.section, section.c_str()) || !equal(row.key, key.c_str())) continue;
        if (!row_active(row, host)) continue;
        if (row.kind == kKindString) {
          if (value.size() < row.size) memcpy(base + row.offset, value.c_str(), value.size() + 1);
        } else {
          int n;
          if (parse_setting(row, value, &n)) memcpy(base + row.offset, &n, sizeof n);
        }
        break;
      }
    }
  } catch (...) {
    fprintf(stderr, "[launcher] out of memory while reading %s\n", path);
  }
  free(data);
}

// [SECTION] Settings file writer

void launcher_settings_save(const LauncherSettings* live, const LauncherSettings* snapshot,
                            const LauncherHostConfig* host) {
  if (!live || !snapshot || !launcher_settings_supported(host)) return;
  const char* path = settings_file_path(host);
  const char* cur_base = (const char*)live;
  const char* old_base = (const char*)snapshot;
  for (const SettingRow& row : kSettings) {
    if (!row_active(row, host)) continue;
    const char* cur = cur_base + row.offset;
    const char* old = old_base + row.offset;
    if (row.kind == kKindString) {
      if (!memchr(cur, 0, row.size) || !memchr(old, 0, row.size)) continue;
      if (strcmp(cur, old) == 0 || strpbrk(cur, "\r\n")) continue;
      launcher_ini_kv_write(path, row.section, row.key, cur);
      continue;
    }
    int32_t v, was;
    memcpy(&v, cur, sizeof v);
    memcpy(&was, old, sizeof was);
    if (v == was || v < row.min || v > row.max) continue;
    char text[16];
    switch (row.kind) {
      case kKindOutput: snprintf(text, sizeof text, "%s", kOutputMethodNames[v]); break;
      case kKindAspect: snprintf(text, sizeof text, "%s", kAspectNames[v]); break;
      case kKindVsync: snprintf(text, sizeof text, "%s", v == 3 ? "adaptive" : v == 2 ? "0" : "1"); break;
      default: snprintf(text, sizeof text, "%d", (int)v); break;
    }
    launcher_ini_kv_write(path, row.section, row.key, text);
  }
  for (int p = 0; p < 2; ++p) {
    if (live->player_source[p] == snapshot->player_source[p]) continue;
    launcher_ini_kv_write(path, "GamepadMap", p == 0 ? "EnableGamepad1" : "EnableGamepad2",
                          live->player_source[p] == 2 ? "true" : "false");
  }
}
