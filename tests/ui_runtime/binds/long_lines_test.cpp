// Over-long lines in binding files: a reader takes the head of such a line
// and skips the rest, so the tail of a long comment never becomes a binding
// (which would silently undo the player's change after every save).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binds/binds_common.h"
#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// A comment line of `max` characters (what one read takes) followed by `tail`.
std::string long_comment(size_t max, const std::string& tail) {
  return "#" + std::string(max - 1, 'x') + tail + "\n";
}

TEST(BindsLines, LongLinesAreCutNotSplit) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  } cases[] = {
      {"short lines", "a\nbb\n", {"a\n", "bb\n"}},
      {"last line without a line feed", "a\nbb", {"a\n", "bb"}},
      {"exactly the limit with its line feed", "abcd\nx\n", {"abcd", "x\n"}},
      {"one over the limit", "abcde\nx\n", {"abcd", "x\n"}},
      {"far over, at the end", "abcdefghij", {"abcd"}},
      {"far over, then blank lines", "abcdefghij\r\n\nz", {"abcd", "\n", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> got;
    size_t pos = 0;
    std::string_view piece;
    while (binds_next_piece(c.text, &pos, 4, &piece)) got.emplace_back(piece);
    EXPECT_EQ(got, c.pieces);
  }
}

TEST(BindsLines, CommentTailIsNotABinding) {
  vt::TempDir dir;
  {
    SCOPED_TRACE("Genesis, 511 characters a line");
    const std::string path = dir.file("settings.ini");
    ASSERT_TRUE(vt::write_file(path, "[input.p1]\nkey.Down = 57\n" + long_comment(511, "key.Down = 5")));
    rui_genesis_binds_forget();
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 1), 57);
    rui_genesis_binds_set_key(path.c_str(), 0, 0, 30);  // a save keeps the long line whole
    rui_genesis_binds_forget();
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 1), 57);
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 0), 30);
    rui_genesis_binds_forget();
  }
  {
    SCOPED_TRACE("Game Boy, 255 characters a line");
    const std::string path = dir.file("runtime_prefs.ini");
    ASSERT_TRUE(vt::write_file(path, "keyboard.up.0=key:57\n" + long_comment(255, "keyboard.up.0=key:5")));
    rui_gb_binds_forget();
    rui_gb_binds_init(path.c_str());
    EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 0, 0), 57);
    rui_gb_binds_forget();
  }
  {
    SCOPED_TRACE("NES, 255 characters a line");
    const std::string path = dir.file("keybinds.ini");
    ASSERT_TRUE(vt::write_file(path, "[player1]\na = Q\n" + long_comment(255, "a = W")));
    rui_nes_binds_forget();
    EXPECT_EQ(rui_nes_binds_get(path.c_str(), 0, 4), 20);  // Q, not W
    rui_nes_binds_forget();
  }
}

}  // namespace
