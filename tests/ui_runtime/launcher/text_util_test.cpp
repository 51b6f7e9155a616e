// Cuts into fixed buffers: never inside a character, never past the buffer.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "launcher/text_util.h"

namespace {

struct CutCase {
  const char* text;
  size_t size;
  const char* kept;
  int whole;
};

TEST(LauncherTextUtil, CopiesCutBetweenWholeCharacters) {
  const CutCase cases[] = {
      {"abc", 4, "abc", 1},
      {"abcd", 4, "abc", 0},
      {"a\xC3\xA9", 3, "a", 0},                         // é would need the last byte
      {"a\xC3\xA9", 4, "a\xC3\xA9", 1},
      {"ab\xE2\x82\xAC", 5, "ab", 0},                   // € cut after two of three bytes
      {"\xF0\x9F\x98\x80x", 4, "", 0},                  // a four-byte emoji does not fit in 3
      {"\xF0\x9F\x98\x80x", 5, "\xF0\x9F\x98\x80", 0},
      {"ab\x80\x80\x80\x80\x80", 6, "ab\x80\x80\x80", 0},  // not UTF-8: cut where the room ends
      {"", 1, "", 1},
      {"abc", 1, "", 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " into " + std::to_string(c.size));
    char out[16];
    memset(out, '#', sizeof out);
    EXPECT_EQ(launcher_copy_utf8(out, c.size, c.text), c.whole);
    EXPECT_EQ(std::string(out), c.kept);
  }
}

TEST(LauncherTextUtil, UnterminatedSourceIsReadOnlyAsFarAsTheBuffer) {
  // A game field filled to the brim: the copy must not look past it.
  const char field[4] = {'a', 'b', 'c', 'd'};
  char out[4];
  EXPECT_EQ(launcher_copy_utf8(out, sizeof out, field), 0);
  EXPECT_STREQ(out, "abc");
  EXPECT_EQ(launcher_copy_utf8_n(out, sizeof out, field, 3), 1);
  EXPECT_STREQ(out, "abc");
}

TEST(LauncherTextUtil, NullAndUnusableBuffers) {
  char out[4] = "xyz";
  EXPECT_EQ(launcher_copy_utf8(out, sizeof out, nullptr), 1);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(launcher_copy_utf8(nullptr, 4, "a"), 0);
  out[0] = 'q';
  EXPECT_EQ(launcher_copy_utf8(out, 0, "a"), 0);
  EXPECT_EQ(out[0], 'q');
  EXPECT_EQ(launcher_utf8_fit("a\xC3\xA9", 3, 2), 1u);
  EXPECT_EQ(launcher_utf8_fit("abc", 3, 10), 3u);
}

TEST(LauncherTextUtil, FilePartFollowsTheLastSlashOfEitherKind) {
  const struct {
    const char* path;
    const char* part;
  } cases[] = {
      {"/roms/psx/game.cue", "game.cue"},
      {"C:\\saves\\card1.mcd", "card1.mcd"},
      {"mixed\\dir/name.srm", "name.srm"},
      {"plain.bin", "plain.bin"},
      {"folder/", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(launcher_file_part(c.path), c.part) << c.path;
}

}  // namespace

// A field the game filled to the brim: the forced NUL may split the last
// character, which then goes whole; complete text and non-UTF-8 bytes stay.
TEST(LauncherTextUtil, EndFieldDropsACharacterCutByTheForcedNul) {
  struct Case {
    const char* filled;  // exactly 6 bytes, no NUL among them
    const char* kept;
  };
  const Case cases[] = {
      {"abcdef", "abcde"},
      {"abc\xC3\xA9x", "abc\xC3\xA9"},        // é whole before the cut
      {"abcd\xC3\xA9", "abcd"},               // é loses its second byte
      {"ab\xE2\x82\xAC!", "ab\xE2\x82\xAC"},  // € whole
      {"abc\xE2\x82\xAC", "abc"},             // € loses its last byte
      {"ab\xE2\x82\xAC\xE2", "ab\xE2\x82\xAC"},
      {"a\xF0\x9F\x98\x80!", "a\xF0\x9F\x98\x80"},
      {"ab\xF0\x9F\x98\x80", "ab"},           // a cut emoji goes whole
      {"\x80\x80\x80\x80\x80\x80", "\x80\x80\x80\x80\x80"},  // not UTF-8: as it is
      {"abc\x80\x80\x80", "abc\x80\x80"},     // stray continuation bytes stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.filled)));
    char field[6];
    memcpy(field, c.filled, sizeof field);
    EXPECT_EQ(launcher_end_field(field), strlen(c.kept));
    EXPECT_EQ(std::string(field), c.kept);
  }
  // A text that ended early keeps its bytes whatever follows its NUL.
  char early[6] = {'a', 0, '\xE2', '\x82', 'x', 'y'};
  EXPECT_EQ(launcher_end_field(early), 1u);
  EXPECT_STREQ(early, "a");
  EXPECT_EQ(launcher_end_field(nullptr, 4), 0u);
}

TEST(LauncherTextUtil, ControlsBlankAndCountsCap) {
  char text[] = "a\nb\x1b[2Jc\x7f\td";
  launcher_blank_controls(text);
  EXPECT_STREQ(text, "a b [2Jc  d");
  const int counts[][3] = {{5, 64, 5},   {64, 64, 64}, {65, 64, 64}, {0x7fffffff, 64, 64},
                           {-1, 64, 0},  {-2147483647 - 1, 64, 0},   {3, 0, 0}};
  for (const auto& c : counts) EXPECT_EQ(launcher_capped_count(c[0], c[1]), c[2]) << c[0];
}
