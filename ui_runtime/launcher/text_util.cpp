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

const char* launcher_file_part(const char* path) {
  const char* name = path;
  for (const char* s = path; *s; ++s)
    if (*s == '/' || *s == '\\') name = s + 1;
  return name;
}
