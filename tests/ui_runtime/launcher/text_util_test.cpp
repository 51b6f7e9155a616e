// Cuts into fixed buffers: never inside a character, never past the buffer.
#include <gtest/gtest.h>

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
