// Generic keyboard bindings (keybinds.ini with two players).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// The binding store is process-wide, so SetUp and TearDown forget it: each test starts from the
// default table and leaves nothing behind. The base "game" and keybinds.ini share one temporary
// folder, so a file placed beside the game lands exactly at path.
class Keybinds : public ::testing::Test {
 protected:
  void SetUp() override { recompui_keybinds_forget(); }
  void TearDown() override { recompui_keybinds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("keybinds.ini");
  std::string base = dir.file("game");
};

// Expected text of one player's section as the store writes it. The comparisons are exact, so the
// padding that starts each value at column nine, the key order and the trailing blank line all
// matter.
std::string player_section(const char* name) {
  return std::string("[") + name +
         "]\n"
         "a       = X\n"
         "b       = Z\n"
         "x       = S\n"
         "y       = A\n"
         "l       = C\n"
         "r       = V\n"
         "start   = Return\n"
         "select  = Right Shift\n"
         "up      = Up\n"
         "down    = Down\n"
         "left    = Left\n"
         "right   = Right\n"
         "l2      = Q\n"
         "r2      = E\n"
         "l3      = None\n"
         "r3      = None\n"
         "\n";
}

// Exact header written ahead of both sections of a new file. It is followed by two default
// sections that are identical except for their names.
const char kHeader[] =
    "# Controller Keybinds\n"
    "# Edit values to customize. Restart the game to apply.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
    "#\n"
    "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
    "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
    "#\n"
    "# Both players default to the same keys. Only a player whose Input\n"
    "# source is Keyboard reads them, so this is not a conflict unless you\n"
    "# put BOTH players on the keyboard -- rebind one if you do.\n"
    "\n";

TEST_F(Keybinds, MissingFileIsWrittenBesideTheGame) {
  testing::internal::CaptureStdout();
  recompui_keybinds_init(base.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Wrote " + path + "\n");
  EXPECT_EQ(vt::read_file(path), kHeader + player_section("player1") + player_section("player2"));
}

TEST_F(Keybinds, PathRules) {
  struct {
    const char* base;
    const char* file;
  } cases[] = {
      {"C:\\g\\game.exe", "C:\\g\\keybinds.ini"},
      {"game.exe", "keybinds.ini"},
      {nullptr, "keybinds.ini"},
      {"sub/game", "sub/keybinds.ini"},
  };
  // The cases use relative paths, so the working folder moves into the temporary one and is put
  // back at the end.
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::filesystem::create_directory("sub");
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    recompui_keybinds_init(c.base);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("[Keybinds] Wrote ") + c.file + "\n");
    // Removing each written file makes the next case write again rather than load. A true result
    // proves the file landed at exactly that path: "sub/game" gives "sub/keybinds.ini", and a bare
    // or null base gives the working folder.
    EXPECT_TRUE(std::filesystem::remove(c.file)) << c.file;
  }

  // A base path whose folder is too long for the path buffer is read like
  // one without a folder: the working folder's keybinds.ini is loaded, and
  // saved again with what it held.
  std::string long_base = dir.path().string() + "/" + std::string(600, 'd') + "/game";
  ASSERT_TRUE(vt::write_file("keybinds.ini", "[player1]\na = Space\n"));
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  recompui_keybinds_init(long_base.c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("using keybinds.ini in the working folder"),
            std::string::npos);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Loaded keybinds.ini\n");
  // "Space" reads as 44, the code the reading cases also expect for it.
  EXPECT_EQ(recompui_keybinds_get_button(1, 0), 44);
  // Player 1's b becomes 43, the code "Tab" reads as in ReadingRules. The save must write both the
  // loaded a and this new b back under their names.
  recompui_keybinds_set_button(1, 1, 43);
  testing::internal::CaptureStdout();
  recompui_keybinds_save();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Wrote keybinds.ini\n");
  const std::string saved = vt::read_file("keybinds.ini");
  EXPECT_NE(saved.find("a       = Space\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("b       = Tab\n"), std::string::npos) << saved;
  std::filesystem::current_path(old);
}

// One reading case: the file text, the 1-based player and button index to check, and the code
// expected. Indexes follow the order of the written keys, so 2 is x, 6 is start and 14 is l3.
struct ReadCase {
  const char* name;
  const char* file;
  int player, index, code;
};

TEST_F(Keybinds, ReadingRules) {
  const ReadCase cases[] = {
      {"SDL name", "[player2]\na = Space\nb = lshift\n", 2, 0, 44},
      {"alias", "[player2]\na = Space\nb = lshift\n", 2, 1, 225},
      {"other buttons unchanged", "[player2]\na = Space\n", 2, 2, 22},
      {"player 1 unchanged", "[player2]\na = Space\n", 1, 0, 27},
      {"None", "[player1]\nstart = None\n", 1, 6, 0},
      {"empty value", "[player1]\nstart =\n", 1, 6, 0},
      {"unknown name", "[player1]\nstart = Starter\n", 1, 6, 0},
      {"upper-case key", "[player1]\nSTART = Tab\n", 1, 6, 43},
      {"Player1 selects nobody", "[Player1]\nstart = Tab\n", 1, 6, 40},
      {"lines before a section", "start = Tab\n", 1, 6, 40},
      {"escape alias", "[player1]\nl3 = ESC\n", 1, 14, 41},
  };
  for (const ReadCase& c : cases) {
    // Forgetting before each init keeps one case's bindings out of the next. The last check shows
    // that loading never rewrites the file.
    recompui_keybinds_forget();
    ASSERT_TRUE(vt::write_file(path, c.file));
    testing::internal::CaptureStdout();
    recompui_keybinds_init(base.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Loaded " + path + "\n");
    // A "[Player1]" section selects no player, and lines before any section are ignored, so start
    // keeps Return's 40. An upper-case key still matches. Unknown names, empty values and None all
    // read 0.
    EXPECT_EQ(recompui_keybinds_get_button(c.player, c.index), c.code) << c.name;
    EXPECT_EQ(vt::read_file(path), c.file) << c.name;
  }
}

TEST_F(Keybinds, ChangesAreSavedOnRequest) {
  ASSERT_TRUE(vt::write_file(path, "[player1]\nstart = None\n"));
  recompui_keybinds_init(base.c_str());
  // Player 2's r3, the last of its 16 buttons, becomes Space's 44.
  recompui_keybinds_set_button(2, 15, 44);
  recompui_keybinds_set_button(1, 16, 44);  // out of range
  // Setting a button changes memory only; the file keeps its loaded text until save.
  EXPECT_EQ(vt::read_file(path), "[player1]\nstart = None\n");
  testing::internal::CaptureStdout();
  recompui_keybinds_save();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Keybinds] Wrote " + path + "\n");
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find("[player1]\na       = X\nb       = Z\nx       = S\ny       = A\n"
                      "l       = C\nr       = V\nstart   = None\n"),
            std::string::npos);
  // Player 1's r3 is None, so this match can only be player 2's section, with r3 saved as Space.
  EXPECT_NE(text.find("l3      = None\nr3      = Space\n\n"), std::string::npos);
  recompui_keybinds_reset_player(2);
  recompui_keybinds_reset_player(7);  // the first player
  EXPECT_EQ(recompui_keybinds_get_button(1, 6), 40);
  EXPECT_EQ(recompui_keybinds_get_button(2, 15), 0);
  // get() returns one flat array of 16 codes per player, player 1 first. So index 6 is player 1's
  // start, and 16 + 1 is player 2's b, back at its default 29 after the reset.
  EXPECT_EQ(recompui_keybinds_get()[6], 40);
  EXPECT_EQ(recompui_keybinds_get()[16 + 1], 29);
}

TEST_F(Keybinds, ButtonTableAndPlayers) {
  EXPECT_EQ(recompui_keybinds_button_count(), 16);
  EXPECT_STREQ(recompui_keybinds_button_name(0), "a");
  EXPECT_STREQ(recompui_keybinds_button_name(15), "r3");
  EXPECT_STREQ(recompui_keybinds_button_name(16), "?");
  EXPECT_STREQ(recompui_keybinds_button_name(-1), "?");
  recompui_keybinds_set_button(2, 0, 5);
  // Setting player 2's a to 5 does not show through players 0 or 3: both read the default 27. A
  // negative button index reads 0, just as names outside 0..15 read "?".
  EXPECT_EQ(recompui_keybinds_get_button(0, 0), 27);
  EXPECT_EQ(recompui_keybinds_get_button(3, 0), 27);
  EXPECT_EQ(recompui_keybinds_get_button(2, 0), 5);
  EXPECT_EQ(recompui_keybinds_get_button(1, -1), 0);
}

TEST_F(Keybinds, PadWord) {
  struct {
    const char* name;
    int pressed[3];
    int player;
    int set_code;  // stored into player 1's a button when not 0
    int word;
  } cases[] = {
      {"Return is start", {40}, 1, 0, 0x100},
      {"X and Z are a and b", {27, 29}, 1, 0, 0x808},
      {"Q (l2) is not in the word", {20}, 1, 0, 0},
      {"arrows", {82, 79}, 2, 0, 0x90},
      {"mouse code never pressed", {513}, 1, 513, 0},
      {"code 512 never pressed", {512}, 1, 512, 0},
      {"negative code never pressed", {-5}, 1, -5, 0},
      {"unbound l3 never pressed", {0}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    recompui_keybinds_forget();
    if (c.set_code) recompui_keybinds_set_button(1, 0, c.set_code);
    // Room on both sides, so a lookup outside 1..511 would see the key pressed.
    uint8_t buf[2048] = {};
    uint8_t* state = buf + 1024;
    // pressed has three slots, and unused ones are zero, so state[0] is set in every case. Each
    // expected word therefore also shows that code 0, an unbound button, never reads as pressed.
    for (int k : c.pressed) state[k] = 1;
    // Return alone gives 0x100 (start), X and Z give 0x808 (a and b), and player 2's Up and Right
    // give 0x90. Q, bound to l2, adds no bit. Codes 512, 513 and -5 stored in a read as not
    // pressed.
    EXPECT_EQ(recompui_keybinds_read_player(state, c.player), c.word) << c.name;
  }
  EXPECT_EQ(recompui_keybinds_read_player(nullptr, 1), 0);
}

TEST_F(Keybinds, UnreadableFileIsLeftAlone) {
  // keybinds.ini is made a folder, so it can be neither read nor written.
  std::filesystem::create_directory(path);
  recompui_keybinds_set_button(1, 0, 44);
  testing::internal::CaptureStdout();
  recompui_keybinds_init(base.c_str());
  recompui_keybinds_save();
  // Neither init nor save prints anything. The binding set before init survives the failed load,
  // and the folder stays empty.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(recompui_keybinds_get_button(1, 0), 44);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(std::filesystem::is_empty(path));
}

}  // namespace
