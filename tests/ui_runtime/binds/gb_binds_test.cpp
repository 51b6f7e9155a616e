// Game Boy bindings: keyboard.<action>.<slot> lines of runtime_prefs.ini.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// Each test forgets the cached bindings before and after it runs, so state left from one test's
// file does not carry into the next.
class GbBinds : public ::testing::Test {
 protected:
  void SetUp() override { rui_gb_binds_forget(); }
  void TearDown() override { rui_gb_binds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("runtime_prefs.ini");
};

// Actions run 0..7 as up, down, left, right, a, b, start, select, with two slots each. Key 26 is
// up's default slot 1, so binding it to up slot 0 takes it from there, and that slot is written as
// none.
TEST_F(GbBinds, EmptyFileGetsAllSixteenLines) {
  ASSERT_TRUE(vt::write_file(path, ""));
  rui_gb_binds_set(path.c_str(), 0, 26);  // W to up slot 0: leaves up slot 1
  EXPECT_EQ(vt::read_file(path),
            "keyboard.up.0=key:26\nkeyboard.up.1=none\n"
            "keyboard.down.0=key:81\nkeyboard.down.1=key:22\n"
            "keyboard.left.0=key:80\nkeyboard.left.1=key:4\n"
            "keyboard.right.0=key:79\nkeyboard.right.1=key:7\n"
            "keyboard.a.0=key:29\nkeyboard.a.1=key:13\n"
            "keyboard.b.0=key:27\nkeyboard.b.1=key:14\n"
            "keyboard.start.0=key:40\nkeyboard.start.1=none\n"
            "keyboard.select.0=key:42\nkeyboard.select.1=key:229\n");
}

// One reading case: the file text, and the code expected at `action` and `slot` after init.
struct ReadCase {
  const char* name;
  const char* file;
  int action, slot, code;
};

// A key bound twice stays in slot 0 and is taken from slot 1, even when the slot-1 binding belongs
// to a lower action. A key moved by the user empties its default place: 82 is up slot 0's default,
// so up.0 reads 0 once a.0 holds 82.
TEST_F(GbBinds, ReadingAndDuplicateRepair) {
  const ReadCase cases[] = {
      {"moved key stays where the user put it", "keyboard.a.0=key:82\n", 4, 0, 82},
      {"and leaves its default place", "keyboard.a.0=key:82\n", 0, 0, 0},
      {"other slot of that action kept", "keyboard.a.0=key:82\n", 0, 1, 26},
      {"slot 0 keeps a shared key", "keyboard.b.0=key:50\nkeyboard.start.1=key:50\n", 5, 0, 50},
      {"slot 1 loses it", "keyboard.b.0=key:50\nkeyboard.start.1=key:50\n", 6, 1, 0},
      {"slot 0 before the lower action", "keyboard.up.1=key:50\nkeyboard.select.0=key:50\n", 7,
       0, 50},
      {"lower action's slot 1 loses", "keyboard.up.1=key:50\nkeyboard.select.0=key:50\n", 0, 1,
       0},
      {"capital letter ignored", "Keyboard.up.0=key:5\n", 0, 0, 82},
      {"spaces around '='", "  keyboard.up.0 \t=  key:5  \r\n", 0, 0, 5},
      {"none unbinds", "keyboard.select.1=none\n", 7, 1, 0},
      {"other values ignored", "keyboard.select.1=Space\n", 7, 1, 229},
      {"later line wins", "keyboard.up.0=key:5\nkeyboard.up.0=key:6\n", 0, 0, 6},
      {"comment ignored", "#keyboard.up.0=key:5\n;keyboard.up.0=key:5\n", 0, 0, 82},
      {"number saturates", "keyboard.up.0=key:99999999999\n", 0, 0, 2147483647},
  };
  for (const ReadCase& c : cases) {
    ASSERT_TRUE(vt::write_file(path, c.file));
    // Init runs again for every case, so the bindings are rebuilt from each new file text.
    rui_gb_binds_init(path.c_str());
    EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), c.action, c.slot), c.code) << c.name;
  }
}

// Comments, other settings, section headers and an unterminated last line are all kept, and CR LF
// becomes LF. Every active up.0 line, the indented one included, gets the new value, and the
// missing bindings go after "last".
TEST_F(GbBinds, ForeignLinesKeptAndEveryDuplicateReplaced) {
  ASSERT_TRUE(vt::write_file(path, "# game prefs\r\nvolume=3\n#keyboard.up.0=key:5\n"
                                   "keyboard.up.0 = key:9\n[x]\n\tkeyboard.up.0=key:7\nlast"));
  rui_gb_binds_init(path.c_str());
  EXPECT_EQ(rui_gb_binds_get(path.c_str(), 0), 7);
  rui_gb_binds_set(path.c_str(), 0, 21);
  std::string text = vt::read_file(path);
  const std::string kept =
      "# game prefs\nvolume=3\n#keyboard.up.0=key:5\nkeyboard.up.0=key:21\n[x]\n"
      "keyboard.up.0=key:21\nlast\n";
  EXPECT_EQ(text.substr(0, kept.size()), kept) << text;
  EXPECT_NE(text.find("last\nkeyboard.up.1=key:26\nkeyboard.down.0=key:81\n"), std::string::npos);
  // After forget, the next read must come from the file, which shows that 21 was written there.
  rui_gb_binds_forget();
  EXPECT_EQ(rui_gb_binds_get(path.c_str(), 0), 21);
}

TEST_F(GbBinds, SettersAndReset) {
  // Rejected inputs: mouse code 515, action 8, slot 2 and code -1. None of them creates the file.
  rui_gb_binds_set_slot(path.c_str(), 6, 1, 515);  // mouse buttons are not accepted
  rui_gb_binds_set_slot(path.c_str(), 8, 0, 5);
  rui_gb_binds_set_slot(path.c_str(), 0, 2, 5);
  rui_gb_binds_set_slot(path.c_str(), 0, 0, -1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 6, 1), 0);
  // Action 9 is out of range and reads 0.
  EXPECT_EQ(rui_gb_binds_get(path.c_str(), 9), 0);
  EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 0, 2), 0);

  // Code 0 unbinds the slot, which is written as "none".
  rui_gb_binds_set_slot(path.c_str(), 4, 1, 0);  // unbinding touches nothing else
  EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 4, 0), 29);
  EXPECT_NE(vt::read_file(path).find("keyboard.a.1=none\n"), std::string::npos);
  // Key 29 is a.0's default, so putting it on a.1 empties a.0.
  rui_gb_binds_set_slot(path.c_str(), 4, 1, 29);  // clears the other slot of the same action
  EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 4, 0), 0);
  // reset restores every default and writes them to the file.
  rui_gb_binds_reset(path.c_str());
  EXPECT_EQ(rui_gb_binds_get_slot(path.c_str(), 4, 0), 29);
  EXPECT_NE(vt::read_file(path).find("keyboard.a.0=key:29\nkeyboard.a.1=key:13\n"),
            std::string::npos);

  // Without a path nothing is read or written.
  rui_gb_binds_forget();
  rui_gb_binds_set(nullptr, 1, 4);
  // Down gets key 4, which is left slot 1's default, so that slot is emptied and reads 0.
  EXPECT_EQ(rui_gb_binds_get(nullptr, 1), 4);
  EXPECT_EQ(rui_gb_binds_get_slot(nullptr, 2, 1), 0);
}

TEST_F(GbBinds, LinkedFileIsUpdatedThroughTheLink) {
  std::string real = dir.file("real.ini");
  ASSERT_TRUE(vt::write_file(real, "volume=3\n"));
  // `path` becomes a link to real.ini.
  std::filesystem::create_symlink(real, path);
  rui_gb_binds_set(path.c_str(), 7, 44);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  // The rewrite lands in the link's target while the link itself stays a link; its first 30 bytes
  // are the old line plus up.0's default.
  EXPECT_EQ(vt::read_file(real).substr(0, 30), "volume=3\nkeyboard.up.0=key:82\n");
  EXPECT_NE(vt::read_file(real).find("keyboard.select.0=key:44\n"), std::string::npos);
  // Two entries, real.ini and the link, mean that no temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary left behind
}

TEST_F(GbBinds, UnreadableFileIsLeftAlone) {
  // A folder at the path cannot be read as a file. Init, set and reset must neither replace it nor
  // add anything beside it.
  std::filesystem::create_directory(path);
  rui_gb_binds_init(path.c_str());
  rui_gb_binds_set(path.c_str(), 0, 26);
  rui_gb_binds_reset(path.c_str());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
