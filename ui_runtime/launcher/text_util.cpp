// Cutting text into fixed buffers on UTF-8 character boundaries.
#include "launcher/text_util.h"

#include <string.h>

static bool utf8_continuation(char c) { return ((unsigned char)c & 0xC0) == 0x80; }

size_t launcher_utf8_fit(const char* text, size_t len, size_t max) {
  if (len <= max) return len;
  // text[max] is the first byte that does not fit; when it continues a
  // character, that whole character goes (at most three steps back).
  size_t n = max;
  for (int back = 0; back < 3 && n > 0 && utf8_continuation(text[n]); ++back) --n;
  if (n > 0 && utf8_continuation(text[n])) n = max;  // not UTF-8 at all
  return n;
}

int launcher_copy_utf8_n(char* out, size_t size, const char* text, size_t len) {
  if (!out || size == 0) return 0;
  if (!text) len = 0;
  const size_t n = launcher_utf8_fit(text, len, size - 1);
  if (n) memcpy(out, text, n);
  out[n] = 0;
  return n == len;
}

int launcher_copy_utf8(char* out, size_t size, const char* text) {
  if (!out || size == 0) return 0;
  return launcher_copy_utf8_n(out, size, text, text ? strnlen(text, size) : 0);
}

size_t launcher_end_field(char* field, size_t size) {
  if (!field || size == 0) return 0;
  field[size - 1] = 0;
  const size_t len = strlen(field);
  // Step back over the continuation bytes at the end to their lead byte.
  size_t lead = len;
  size_t trailing = 0;
  while (lead > 0 && trailing < 3 && utf8_continuation(field[lead - 1])) {
    --lead;
    ++trailing;
  }
  if (lead == 0) return len;
  const unsigned char c = (unsigned char)field[lead - 1];
  size_t wanted = 0;
  if ((c & 0xE0) == 0xC0)
    wanted = 2;
  else if ((c & 0xF0) == 0xE0)
    wanted = 3;
  else if ((c & 0xF8) == 0xF0)
    wanted = 4;
  if (wanted == 0 || trailing + 1 >= wanted) return len;
  field[lead - 1] = 0;
  return lead - 1;
}

void launcher_blank_controls(char* text, bool keep_line_breaks) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    if (keep_line_breaks && *p == '\n') continue;
    if ((unsigned char)*p < 0x20 || (unsigned char)*p == 0x7F) *p = ' ';
  }
}

int launcher_capped_count(int count, int cap) {
  if (count <= 0 || cap <= 0) return 0;
  return count < cap ? count : cap;
}

const char* launcher_file_part(const char* path) {
  const char* name = path;
  for (const char* s = path; *s; ++s)
    if (*s == '/' || *s == '\\') name = s + 1;
  return name;
}
