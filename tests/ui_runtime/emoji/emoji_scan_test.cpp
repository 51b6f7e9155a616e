// Emoji sequence scanner: byte strings to (found, offset, length).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recomp_emoji.h"
#include "utf8.h"

namespace {

// Each case scans from a byte offset and checks the return flag, and checks offset and length in
// bytes only when something is found. Example "thumb with tone": U+1F44D and U+1F3FB are 4 bytes
// each, so length 8. In "text-style base needs its selector", U+261D is 3 bytes and is not taken
// without FE0F, so the tone alone is found at offset 3 with length 4.
TEST(EmojiScan, Clusters) {
  // A 4-byte emoji placed after malformed or plain prefixes, so the expected offset is simply the
  // byte length of the prefix before it.
  const std::string grin = vt::utf8({0x1F600});
  struct Case {
    const char* what;
    std::string text;
    size_t start;
    // Compared with the scanner's int return, 1 for found and 0 for none.
    int found;
    size_t offset, length;
  } cases[] = {
      // Tags
      {"tag flag", vt::utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}), 0, 1, 0, 28},
      {"tag run without cancel", vt::utf8({0x1F3F4, 0xE0067, 0xE0062}), 0, 1, 0, 4},
      {"cancel tag alone", vt::utf8({0x1F3F4, 0xE007F}), 0, 1, 0, 4},
      {"tags after presentation and tone", vt::utf8({0x1F44D, 0xFE0F, 0x1F3FB, 0xE0067, 0xE007F}), 0, 1, 0, 19},
      // Skin tones
      {"thumb with tone", vt::utf8({0x1F44D, 0x1F3FB}), 0, 1, 0, 8},
      {"tone takes no tone", vt::utf8({0x1F3FB, 0x1F3FB}), 0, 1, 0, 4},
      {"selector after tone not taken", vt::utf8({0x1F44D, 0x1F3FB, 0xFE0F}), 0, 1, 0, 8},
      {"one selector only", vt::utf8({0x1F44D, 0xFE0F, 0xFE0F}), 0, 1, 0, 7},
      {"text-style base needs its selector", vt::utf8({0x261D, 0x1F3FB}), 0, 1, 3, 4},
      {"text-style base with selector and tone", vt::utf8({0x261D, 0xFE0F, 0x1F3FB}), 0, 1, 0, 10},
      // Variation selectors
      {"text-style base takes no tags", vt::utf8({0x2764, 0xFE0F, 0xE0067, 0xE007F}), 0, 1, 0, 6},
      {"copyright alone", vt::utf8({0xA9}), 0, 0, 0, 0},
      {"copyright with selector", vt::utf8({0xA9, 0xFE0F}), 0, 1, 0, 5},
      {"heart on fire", vt::utf8({0x2764, 0xFE0F, 0x200D, 0x1F525}), 0, 1, 0, 13},
      {"rainbow flag", vt::utf8({0x1F3F3, 0xFE0F, 0x200D, 0x1F308}), 0, 1, 0, 14},
      // Keycaps
      {"hash alone", "#", 0, 0, 0, 0},
      {"hash with selector only", vt::utf8({'#', 0xFE0F}), 0, 0, 0, 0},
      {"hash keycap", vt::utf8({'#', 0x20E3}), 0, 1, 0, 4},
      {"hash keycap with selector", vt::utf8({'#', 0xFE0F, 0x20E3}), 0, 1, 0, 7},
      {"digit keycap after text", vt::utf8({'x', '1', 0xFE0F, 0x20E3}), 0, 1, 1, 7},
      {"plain digits", "123*#", 0, 0, 0, 0},
      // Flags
      {"flag pair", vt::utf8({0x1F1FA, 0x1F1F8}), 0, 1, 0, 8},
      {"three indicators", vt::utf8({0x1F1FA, 0x1F1F8, 0x1F1EC}), 0, 1, 0, 8},
      {"third indicator on its own", vt::utf8({0x1F1FA, 0x1F1F8, 0x1F1EC}), 8, 1, 8, 4},
      {"lone indicator", vt::utf8({0x1F1FA}), 0, 1, 0, 4},
      {"indicator takes no selector", vt::utf8({0x1F1FA, 0xFE0F}), 0, 1, 0, 4},
      // Joiners
      {"family", vt::utf8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), 0, 1, 0, 18},
      {"toned person at a laptop", vt::utf8({0x1F469, 0x1F3FD, 0x200D, 0x1F4BB}), 0, 1, 0, 15},
      {"joiner at the end", vt::utf8({0x1F468, 0x200D}), 0, 1, 0, 4},
      {"joiner before a letter", vt::utf8({0x1F468, 0x200D, 'A'}), 0, 1, 0, 4},
      {"two joiners", vt::utf8({0x1F468, 0x200D, 0x200D, 0x1F468}), 0, 1, 0, 4},
      {"joiner before text-style base", vt::utf8({0x1F468, 0x200D, 0x2764}), 0, 1, 0, 4},
      {"joined indicators", vt::utf8({0x1F1FA, 0x200D, 0x1F1F8}), 0, 1, 0, 11},
      // Malformed input and positions
      {"invalid byte skipped", "ab\xFF" + grin, 0, 1, 3, 4},
      {"cut three-byte sequence", "\xE2\x9D" + grin, 0, 1, 2, 4},
      {"stray continuation byte", "\x80" + grin, 0, 1, 1, 4},
      {"wrong continuation", "\xF0\x9F\x98" "A" + grin, 0, 1, 4, 4},
      {"overlong NUL is no emoji", "\xC0\x80", 0, 0, 0, 0},
      {"start past the only emoji", grin + "abc", 1, 0, 0, 0},
      {"start at the emoji", "a" + grin, 1, 1, 1, 4},
      {"empty text", "", 0, 0, 0, 0},
      {"start at the end", grin, 4, 0, 0, 0},
      {"start beyond the end", grin, 9, 0, 0, 0},
  };
  // SCOPED_TRACE labels any failure with the case name, since all cases share these three checks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 99 is a value the scanner never produces for these inputs. On a miss both outputs must still
    // read 99, which shows they are written only when something is found.
    size_t off = 99, len = 99;
    int found = recomp_emoji_scan(c.text.data(), c.text.size(), c.start, &off, &len);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(off, c.found ? c.offset : 99u);
    EXPECT_EQ(len, c.found ? c.length : 99u);
  }
}

// The length argument bounds the read even though the string holds more bytes.
TEST(EmojiScan, LengthLimitsAndNullArguments) {
  // Only the given length is read: a sequence cut by it is malformed, and a
  // tone cut off does not join.
  std::string text = vt::utf8({0x1F44D, 0x1F3FB});
  size_t off = 99, len = 99;
  // Three bytes cut the first 4-byte character, so nothing is found.
  EXPECT_EQ(recomp_emoji_scan(text.data(), 3, 0, &off, &len), 0);
  // Six bytes hold the whole thumb plus half the tone, so only the 4-byte thumb is returned.
  EXPECT_EQ(recomp_emoji_scan(text.data(), 6, 0, &off, &len), 1);
  EXPECT_EQ(len, 4u);
  // A family cut after the first joiner.
  std::string family = vt::utf8({0x1F468, 0x200D, 0x1F469});
  // Seven bytes are the 4-byte man and the 3-byte U+200D. As with "joiner at the end", a trailing
  // joiner is not counted, so the length is 4.
  EXPECT_EQ(recomp_emoji_scan(family.data(), 7, 0, &off, &len), 1);
  EXPECT_EQ(len, 4u);

  // A null text, or either null output pointer, gives 0 instead of a result.
  EXPECT_EQ(recomp_emoji_scan(nullptr, 4, 0, &off, &len), 0);
  EXPECT_EQ(recomp_emoji_scan(text.data(), text.size(), 0, nullptr, &len), 0);
  EXPECT_EQ(recomp_emoji_scan(text.data(), text.size(), 0, &off, nullptr), 0);

  // Walking a text cluster by cluster.
  std::string walk = "hi " + vt::utf8({0x1F1EF, 0x1F1F5}) + " and " + vt::utf8({'#', 0x20E3}) + "!";
  // Collects each cluster's (offset, length) in order.
  std::vector<std::pair<size_t, size_t>> seen;
  // Each scan starts at the end of the previous cluster, off + len, and the loop stops at the
  // first miss.
  for (size_t pos = 0; recomp_emoji_scan(walk.data(), walk.size(), pos, &off, &len); pos = off + len)
    seen.emplace_back(off, len);
  // "hi " is 3 bytes, so the 8-byte flag sits at 3..11. " and " brings the offset to 16, and the
  // keycap is '#' (1 byte) plus U+20E3 (3 bytes), giving 4.
  EXPECT_EQ(seen, (std::vector<std::pair<size_t, size_t>>{{3, 8}, {16, 4}}));
}

}  // namespace
