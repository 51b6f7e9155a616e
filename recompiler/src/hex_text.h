// Reading hexadecimal numbers out of the recompiler's text inputs.
#pragma once

#include <cstdint>

/// Reads an unsigned base-16 number: leading blanks and tabs and an optional 0x prefix are
/// skipped, reading stops at the first character that is not a hex digit, no digits gives 0;
/// at most `max_chars` characters of `text` are looked at (0 = no limit). Wraps at 32 bits.
uint32_t hex_read_u32(const char* text, int max_chars);
