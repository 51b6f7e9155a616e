// UTF-8 text built from code points, for tests that need characters of every
// length (emoji, joiners, variation selectors, flags).
#pragma once

#include <initializer_list>
#include <string>

namespace vt {

/// UTF-8 of one code point (up to U+10FFFF).
inline std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += (char)c;
  } else if (c < 0x800) {
    s += (char)(0xC0 | (c >> 6));
    s += (char)(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += (char)(0xE0 | (c >> 12));
    s += (char)(0x80 | ((c >> 6) & 0x3F));
    s += (char)(0x80 | (c & 0x3F));
  } else {
    s += (char)(0xF0 | (c >> 18));
    s += (char)(0x80 | ((c >> 12) & 0x3F));
    s += (char)(0x80 | ((c >> 6) & 0x3F));
    s += (char)(0x80 | (c & 0x3F));
  }
  return s;
}

/// UTF-8 of a list of code points.
inline std::string utf8(std::initializer_list<char32_t> cps) {
  std::string s;
  for (char32_t c : cps) s += utf8(c);
  return s;
}

}  // namespace vt
