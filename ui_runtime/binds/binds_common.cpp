// Helpers shared by the binding stores (see binds_common.h).
//
// [SECTION] Text
// [SECTION] Numbers
// [SECTION] Key and controller names
// [SECTION] Lines
// [SECTION] Files

#include "binds_common.h"

#include "model/launcher_ini.h"

#include <SDL.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>


// [SECTION] Text

bool binds_is_space(char c) {
  // Tests the same six bytes that isspace accepts in the C locale, so the result never depends on
  // the current locale.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view binds_rtrim(std::string_view s) {
  while (!s.empty() && binds_is_space(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view binds_ltrim(std::string_view s) {
  while (!s.empty() && binds_is_space(s.front())) s.remove_prefix(1);
  return s;
}

// Returns a view into the caller's text, so that text must outlive the result.
std::string_view binds_trim(std::string_view s) { return binds_ltrim(binds_rtrim(s)); }

// Unlike binds_ltrim, only spaces and tabs are skipped, so a carriage return or newline at the
// front stays.
std::string_view binds_skip_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// Only A to Z change; bytes above 0x7F pass through unchanged.
static char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

std::string binds_lower(std::string_view s, size_t max) {
  // Cuts to max bytes before lowering, so with max 31 a 40-byte name keeps only its first 31
  // bytes.
  if (s.size() > max) s = s.substr(0, max);
  std::string out(s);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

bool binds_equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

void binds_copy(char* dst, size_t size, std::string_view src) {
  if (!dst || size == 0) return;
  // Copies at most size - 1 bytes and always terminates: with size 8 and "controller", dst holds
  // "control".
  size_t n = src.size() < size - 1 ? src.size() : size - 1;
  if (n) memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

std::string binds_clean(std::string_view src) {
  std::string out(src);
  for (char& c : out)
    if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
  return out;
}

// [SECTION] Numbers

// Accumulates digits from s[i], saturating; stops at the first non-digit.
static long long accumulate_digits(std::string_view s, size_t* i) {
  long long v = 0;
  while (*i < s.size() && s[*i] >= '0' && s[*i] <= '9') {
    // Once v passes INT_MAX + 1 no further digits are added but they are still consumed, so v
    // stays below 21474836490 and cannot overflow long long.
    if (v <= (long long)INT_MAX + 1) v = v * 10 + (s[*i] - '0');
    (*i)++;
  }
  return v;
}

static int saturate(long long v, bool neg) {
  // INT_MAX + 1 is the one magnitude that still fits as a negative int, giving INT_MIN; anything
  // larger also clamps to INT_MIN, as "-99999999999" does.
  if (neg) return v > (long long)INT_MAX + 1 ? INT_MIN : (int)-v;
  return v > INT_MAX ? INT_MAX : (int)v;
}

// Leading whitespace and trailing text are ignored and no digits give 0: "  12abc" gives 12, "abc"
// gives 0.
int binds_atoi(std::string_view s) {
  s = binds_ltrim(s);
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  return saturate(accumulate_digits(s, &i), neg);
}

int binds_parse_int_strict(std::string_view s, int* out) {
  size_t i = 0;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  size_t first = i;
  long long v = accumulate_digits(s, &i);
  // Rejects a lone sign, empty text, and any leading or trailing byte, including whitespace; *out
  // is left untouched on failure.
  if (i == first || i != s.size()) return 0;
  *out = saturate(v, neg);
  return 1;
}

// [SECTION] Key and controller names

const char* binds_scancode_name(int code) {
  // Code 0 is SDL_SCANCODE_UNKNOWN, so it is excluded along with out-of-range codes before SDL is
  // asked.
  if (code < 1 || code >= SDL_NUM_SCANCODES) return nullptr;
  const char* name = SDL_GetScancodeName((SDL_Scancode)code);
  // SDL gives an empty string for scancodes with no name; both that and null become nullptr.
  if (!name || !*name) return nullptr;
  return name;
}

// Short key names the keyboard binding files accept besides SDL's own.
struct BindsAlias {
  const char* word;
  int code;
};
// Codes share the number space of the values SDL_GetScancodeFromName returns, since
// binds_scancode_from_name returns either kind alike.
static const BindsAlias kKeyAliases[] = {
    {"enter", 40},  {"return", 40},    {"tab", 43},    {"space", 44}, {"lshift", 225},
    {"rshift", 229}, {"lctrl", 224},   {"rctrl", 228}, {"backslash", 49},
    {"escape", 41}, {"esc", 41},       {"backspace", 42},
};

int binds_scancode_from_name(std::string_view name) {
  if (name.empty()) return 0;
  std::string text(name);
  // SDL's own names win; the aliases are tried only when SDL does not know the name, and are
  // matched in lower case, so "ESC" finds "esc".
  SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
  if (sc != SDL_SCANCODE_UNKNOWN) return (int)sc;
  std::string low = binds_lower(name, 31);
  for (const BindsAlias& a : kKeyAliases)
    if (low == a.word) return a.code;
  return 0;
}

// [SECTION] Lines

bool binds_next_piece(std::string_view text, size_t* pos, size_t max, std::string_view* piece) {
  // A piece holds at most max bytes, including its '\n': with "abcdef\nxy" and max 4 the first
  // call gives "abcd" and moves pos to 7, and the next gives "xy".
  if (*pos >= text.size() || max == 0) return false;
  size_t start = *pos;
  size_t end = start;
  while (end < text.size() && end - start < max) {
    if (text[end++] == '\n') break;
  }
  *piece = text.substr(start, end - start);
  // The rest of an over-long line is skipped: read as a line of its own, the
  // tail of a long comment could pass for a binding.
  if (end > start && text[end - 1] != '\n') {
    size_t nl = text.find('\n', end);
    end = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  *pos = end;
  return true;
}

std::vector<std::string_view> binds_split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // A final '\n' adds no empty last line; "a\n\nb" gives "a", "", "b", and empty text gives no
  // lines.
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return lines;
}

BindsIniLine binds_ini_line(std::string_view piece) {
  // Blank lines and lines starting with '#' or ';' stay SKIP.
  BindsIniLine out{BindsIniLine::SKIP, {}, {}, {}};
  std::string_view line = binds_trim(piece);
  if (line.empty() || line[0] == '#' || line[0] == ';') return out;
  if (line[0] == '[') {
    out.kind = BindsIniLine::HEADER;
    out.name = line.substr(1);
    // The name runs to the first ']' or to the end if there is none, and is not trimmed inside: "[
    // a ]" gives " a ".
    out.name = out.name.substr(0, out.name.find(']'));
    return out;
  }
  // Splits at the first '=', so "k = a=b" gives key "k" and value "a=b".
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    out.kind = BindsIniLine::OTHER;
    return out;
  }
  out.kind = BindsIniLine::ASSIGN;
  out.key = binds_rtrim(line.substr(0, eq));
  out.value = binds_trim(line.substr(eq + 1));
  return out;
}

bool binds_line_sets_key(std::string_view line, std::string_view key) {
  line = binds_skip_blanks(line);
  // Case-sensitive prefix test followed by a check for '=': for key "key", the line "keyboard = 1"
  // fails because 'b' follows the prefix.
  if (line.compare(0, key.size(), key) != 0) return false;
  line = binds_skip_blanks(line.substr(key.size()));
  return !line.empty() && line[0] == '=';
}

// Every line, the last included, ends in '\n'; no lines give an empty string.
std::string binds_join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) {
    out += l;
    out += '\n';
  }
  return out;
}

// [SECTION] Files

int binds_read_file(const char* path, std::string* out, const char* tag) {
  out->clear();
  if (!path) return 0;
  int len = 0;
  // Cleared so that a stale errno is not reported; EIO stands in when read_whole fails without
  // setting one.
  errno = 0;
  char* buf = read_whole(path, &len);
  if (!buf) {
    if (errno == ENOENT) return 0;
    fprintf(stderr, "%scannot read %s: %s\n", tag, path, strerror(errno ? errno : EIO));
    return -1;
  }
  // assign can throw std::bad_alloc; the buffer is freed on that path too.
  try {
    out->assign(buf, (size_t)len);
  } catch (...) {
    free(buf);
    out->clear();
    fprintf(stderr, "%scannot read %s: out of memory\n", tag, path);
    return -1;
  }
  free(buf);
  return 1;
}

int binds_read_lines(const char* path, std::vector<std::string>* lines, bool all_cr,
                     const char* tag) {
  lines->clear();
  std::string text;
  int have = binds_read_file(path, &text, tag);
  for (std::string_view l : binds_split_lines(text)) {
    // With all_cr false only one '\r' goes, so "a\r\r" keeps "a\r". A missing file gives no lines
    // and returns 0.
    while (!l.empty() && l.back() == '\r') {
      l.remove_suffix(1);
      if (!all_cr) break;
    }
    lines->emplace_back(l);
  }
  return have;
}

int binds_write_file(const char* path, const std::string& data, const char* tag) {
  if (!path || !*path) {
    fprintf(stderr, "%scannot write a file without a name\n", tag);
    return -1;
  }
  // Never replace what could not be read: its contents would be lost.
  std::string old;
  // Only a read error stops the write; a missing file (0) may be created. old is emptied to free
  // its memory before writing. Returns 0 on success and -1 on failure, unlike the read helpers.
  int have = binds_read_file(path, &old, tag);
  if (have < 0) return -1;
  old = std::string();
  // The writer replaces the file a symbolic link points at, not the link.
  return launcher_write_file_atomic(path, data.data(), data.size()) ? 0 : -1;
}
