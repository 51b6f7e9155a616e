/*
 * Turns hexadecimal text into a 32-bit value, optionally looking at no more than a given number of
 * characters.
 */
#include "hex_text.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

uint32_t hex_read_u32(const char* text, int max_chars) {
  if (!text) return 0;
  const char* end = nullptr;
  if (max_chars > 0) {
    end = text;
    while (end - text < max_chars && *end) ++end;
  }
  auto more = [&](const char* p) { return *p && (!end || p < end); };
  const char* p = text;
  while (more(p) && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
    ++p;
  // The 0x prefix is skipped only when a hex digit follows it, so "0x" alone reads the 0, stops at
  // x and gives 0, while "0x1F" gives 31.
  if (more(p) && *p == '0' && more(p + 1) && (p[1] == 'x' || p[1] == 'X') && more(p + 2) &&
      hex_digit(p[2]) >= 0)
    p += 2;
  uint32_t value = 0;
  while (more(p) && hex_digit(*p) >= 0) {
    // Digits beyond eight shift the oldest ones out, so "123456789" gives 0x23456789.
    value = (value << 4) | static_cast<uint32_t>(hex_digit(*p));
    ++p;
  }
  return value;
}
