// Emoji sequence scanner: finds emoji clusters in UTF-8 text by hand-written
// rules (no Unicode property data): single emoji with optional presentation
// selector, skin tone and tag run; keycaps; flag pairs; and ZWJ sequences
// joining such elements.

#include <stddef.h>
#include <stdint.h>

#include "recomp_emoji.h"

static const uint32_t kVs16 = 0xFE0F;
static const uint32_t kKeycap = 0x20E3;
static const uint32_t kZwj = 0x200D;
static const uint32_t kCancelTag = 0xE007F;

// Inclusive code-point range.
struct CodeRange {
  uint32_t lo, hi;
};

// Emoji by themselves (a following U+FE0F is optional). Sorted.
static const CodeRange kClassP[] = {
    {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
    {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
    {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
    {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
    {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
};

// Emoji only when U+FE0F follows directly. Sorted.
static const CodeRange kClassT[] = {
    {0xA9, 0xA9}, {0xAE, 0xAE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x2328, 0x2328}, {0x23CF, 0x23CF},
    {0x23ED, 0x23EF}, {0x23F1, 0x23F2}, {0x23F8, 0x23FA}, {0x24C2, 0x24C2}, {0x25AA, 0x25AB},
    {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FC}, {0x2600, 0x2604}, {0x260E, 0x260E},
    {0x2611, 0x2611}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620}, {0x2622, 0x2623},
    {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x265F, 0x2660}, {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668},
    {0x267B, 0x267B}, {0x267E, 0x267E}, {0x2692, 0x2692}, {0x2694, 0x2697}, {0x2699, 0x2699},
    {0x269B, 0x269C}, {0x26A0, 0x26A0}, {0x26A2, 0x26A7}, {0x26B0, 0x26B1}, {0x26C8, 0x26CD},
    {0x26CF, 0x26CF}, {0x26D1, 0x26D1}, {0x26D3, 0x26D3}, {0x26E9, 0x26E9}, {0x26EB, 0x26F1},
    {0x26F4, 0x26F4}, {0x26F7, 0x26F9}, {0x2702, 0x2704}, {0x2708, 0x2709}, {0x270C, 0x270D},
    {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716}, {0x271D, 0x271D},
    {0x2721, 0x2721}, {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747}, {0x2763, 0x2764},
    {0x27A1, 0x27A1}, {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F170, 0x1F171}, {0x1F17E, 0x1F17F}, {0x1F202, 0x1F202},
    {0x1F237, 0x1F237},
};

template <size_t N>
static bool in_ranges(const CodeRange (&ranges)[N], uint32_t cp) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (cp < ranges[mid].lo)
      hi = mid;
    else if (cp > ranges[mid].hi)
      lo = mid + 1;
    else
      return true;
  }
  return false;
}

static bool is_regional(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
static bool is_skin_tone(uint32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
static bool is_tag(uint32_t cp) { return cp >= 0xE0020 && cp <= 0xE007E; }
static bool is_keycap_base(uint32_t cp) { return cp == '#' || cp == '*' || (cp >= '0' && cp <= '9'); }

static bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the complete UTF-8 sequence led by p[0] (2..4), or 0 when the
// lead byte is not a multi-byte lead or a continuation byte is missing.
static size_t utf8_sequence(const uint8_t* p, size_t avail) {
  size_t n = (p[0] & 0xE0) == 0xC0 ? 2 : (p[0] & 0xF0) == 0xE0 ? 3 : (p[0] & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || avail < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if (!is_continuation(p[i])) return 0;
  return n;
}

// Decodes one code point (leniently: no overlong, surrogate or range
// checks); a malformed or cut sequence gives U+FFFD for one byte. Returns
// the bytes consumed, 0 only when nothing is available.
static size_t utf8_decode(const uint8_t* p, size_t avail, uint32_t* cp) {
  if (avail == 0) return 0;
  if (p[0] < 0x80) {
    *cp = p[0];
    return 1;
  }
  size_t n = utf8_sequence(p, avail);
  if (n == 2) {
    *cp = ((uint32_t)(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
  } else if (n == 3) {
    *cp = ((uint32_t)(p[0] & 0x0F) << 12) | ((uint32_t)(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
  } else if (n == 4) {
    *cp = ((uint32_t)(p[0] & 0x07) << 18) | ((uint32_t)(p[1] & 0x3F) << 12) | ((uint32_t)(p[2] & 0x3F) << 6) |
          (p[3] & 0x3F);
  } else {
    *cp = 0xFFFD;
    n = 1;
  }
  return n;
}

// The code point at p + at, or none (returns 0) when the input ends there.
static size_t peek(const uint8_t* p, size_t avail, size_t at, uint32_t* cp) {
  return at < avail ? utf8_decode(p + at, avail - at, cp) : 0;
}

// Byte length of a tag run (tag characters closed by the cancel tag) at
// p + at, or 0 when there is no complete run.
static size_t tag_run(const uint8_t* p, size_t avail, size_t at) {
  size_t end = at, n;
  uint32_t cp;
  size_t tags = 0;
  while ((n = peek(p, avail, end, &cp)) && is_tag(cp)) {
    end += n;
    ++tags;
  }
  if (tags == 0 || !n || cp != kCancelTag) return 0;
  return end + n - at;
}

// Byte length of the one emoji element that begins exactly at p, 0 when
// none does.
static size_t scan_element(const uint8_t* p, size_t avail) {
  uint32_t base, cp;
  size_t len = utf8_decode(p, avail, &base), n;
  if (len == 0) return 0;
  if (is_regional(base)) {
    n = peek(p, avail, len, &cp);
    return (n && is_regional(cp)) ? len + n : len;
  }
  if (is_keycap_base(base)) {
    n = peek(p, avail, len, &cp);
    if (n && cp == kVs16) {
      len += n;
      n = peek(p, avail, len, &cp);
    }
    return (n && cp == kKeycap) ? len + n : 0;
  }
  if (in_ranges(kClassP, base)) {
    n = peek(p, avail, len, &cp);
    if (n && cp == kVs16) {
      len += n;
      n = peek(p, avail, len, &cp);
    }
    if (is_skin_tone(base)) return len;
    if (n && is_skin_tone(cp)) len += n;
    return len + tag_run(p, avail, len);
  }
  if (in_ranges(kClassT, base)) {
    n = peek(p, avail, len, &cp);
    if (!n || cp != kVs16) return 0;
    len += n;
    n = peek(p, avail, len, &cp);
    if (n && is_skin_tone(cp)) len += n;
    return len;
  }
  return 0;
}

int recomp_emoji_scan(const char* text, size_t length, size_t start, size_t* offset_out, size_t* length_out) {
  if (!text || !offset_out || !length_out) return 0;
  const uint8_t* t = (const uint8_t*)text;
  size_t pos = start;
  while (pos < length) {
    size_t n = scan_element(t + pos, length - pos);
    if (n > 0) {
      size_t e = pos + n;
      uint32_t cp;
      size_t j;
      while (e < length && (j = utf8_decode(t + e, length - e, &cp)) && cp == kZwj) {
        size_t m = e + j < length ? scan_element(t + e + j, length - e - j) : 0;
        if (m == 0) break;
        e += j + m;
      }
      *offset_out = pos;
      *length_out = e - pos;
      return 1;
    }
    size_t skip = utf8_sequence(t + pos, length - pos);
    pos += skip ? skip : 1;
  }
  return 0;
}
