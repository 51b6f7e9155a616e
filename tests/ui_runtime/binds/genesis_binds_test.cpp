// Genesis bindings: [input.pN] sections of settings.ini, rewritten in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "contains.h"
#include "recompui_binds.h"
#include "tempdir.h"
#include "utf8.h"

namespace {

// The fixture forgets cached bindings around each test, as the Game Boy fixture does.
class GenesisBinds : public ::testing::Test {
 protected:
  void SetUp() override { rui_genesis_binds_forget(); }
  void TearDown() override { rui_genesis_binds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("settings.ini");
};

// A settings file with video and general sections and no input section.
const char kBuilderDefault[] =
    "[video]\nwindow_scale = 2\nwidescreen = 0\nbrenmar_terrain_widescreen = 0\n[general]\n"
    "skip_launcher = 0\n";

// Player 1's default key lines in the order a rewrite writes them. Buttons are indexed 0..11 in
// this order, so button 11 is Mode.
const char kPlayer1Keys[] =
    "key.Up = 82\nkey.Down = 81\nkey.Left = 80\nkey.Right = 79\nkey.A = 29\nkey.B = 27\n"
    "key.C = 6\nkey.Start = 40\nkey.X = 4\nkey.Y = 22\nkey.Z = 7\nkey.Mode = 42\n";
// The default controller lines; players 1 and 3 both get them, so they do not depend on the
// player.
const char kDefaultPads[] =
    "pad.Up = button:11\npad.Down = button:12\npad.Left = button:13\npad.Right = button:14\n"
    "pad.A = button:1\npad.B = button:0\npad.C = button:2\npad.Start = button:6\n"
    "pad.X = button:3\npad.Y = button:9\npad.Z = button:10\npad.Mode = button:4\n";

// Setting Mode (button 11) to its default 42 still appends the whole section after a blank line:
// every key, then every pad line.
TEST_F(GenesisBinds, FirstChangeAppendsThePlayerSection) {
  ASSERT_TRUE(vt::write_file(path, kBuilderDefault));
  rui_genesis_binds_set_key(path.c_str(), 0, 11, 42);
  EXPECT_EQ(vt::read_file(path),
            std::string(kBuilderDefault) + "\n[input.p1]\n" + kPlayer1Keys + kDefaultPads);
}

// Init alone creates no file. reset for player index 2 writes [input.p3] with every key 0, because
// that player has no default keys, and the default pad lines.
TEST_F(GenesisBinds, MissingFileGetsJustTheSection) {
  rui_genesis_binds_init(path.c_str());
  EXPECT_FALSE(std::filesystem::exists(path));
  rui_genesis_binds_reset(path.c_str(), 2);
  EXPECT_EQ(vt::read_file(path),
            std::string("[input.p3]\n") +
                "key.Up = 0\nkey.Down = 0\nkey.Left = 0\nkey.Right = 0\nkey.A = 0\nkey.B = 0\n"
                "key.C = 0\nkey.Start = 0\nkey.X = 0\nkey.Y = 0\nkey.Z = 0\nkey.Mode = 0\n" +
                kDefaultPads);
}

// Kept lines are rewritten in "name = value" form and the comment stays. The missing lines go
// after "# mine" and before the blank line that precedes [video].
TEST_F(GenesisBinds, MissingLinesGoAfterTheLastNonBlankLine) {
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\n  key.Up\t= 82\n# mine\n\n[video]\nx = 1\n"));
  rui_genesis_binds_set_key(path.c_str(), 0, 11, 42);
  std::string keys = kPlayer1Keys;
  EXPECT_EQ(vt::read_file(path), "[input.p1]\nkey.Up = 82\n# mine\n" +
                                     keys.substr(keys.find("key.Down")) + kDefaultPads +
                                     "\n[video]\nx = 1\n");
}

TEST_F(GenesisBinds, OtherSectionsKeepTheirBytes) {
  // A 700-byte line checks that long lines come back as a single line.
  std::string long_line = "note = " + std::string(700, 'n');
  std::string file = "; top\r\n[other]\r\n" + long_line + "\n\n[input.p2] ; second player\n" +
                     "key.Up = 1\n\n[input.p1]\n[tail]\n  spaced = 1  \nlast";
  ASSERT_TRUE(vt::write_file(path, file));
  // A section header followed by a comment is still recognized as player 2's section.
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 1, 0), 1);  // header with a comment is read
  rui_genesis_binds_set_key(path.c_str(), 1, 1, 5);
  std::string text = vt::read_file(path);
  // Line feeds only; the long line stays one line; the rest as it was.
  EXPECT_EQ(text.substr(0, 14 + long_line.size() + 2), "; top\n[other]\n" + long_line + "\n\n")
      << text;
  EXPECT_NE(text.find("[input.p2] ; second player\nkey.Up = 1\nkey.Down = 5\n"),
            std::string::npos);
  // The empty [input.p1] and everything after it come back byte for byte, because only player 2
  // changed; "last" gains a line feed.
  EXPECT_NE(text.find("pad.Mode = button:4\n\n[input.p1]\n[tail]\n  spaced = 1  \nlast\n"),
            std::string::npos);
}

// The later duplicate (11) is what is read, but a change rewrites both of player 1's Up lines and
// leaves player 2's alone.
TEST_F(GenesisBinds, EveryActiveDuplicateIsReplaced) {
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\nkey.Up = 10\nkey.Up = 11\n[input.p2]\nkey.Up = 12\n"));
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 0), 11);
  rui_genesis_binds_set_key(path.c_str(), 0, 0, 30);
  std::string text = vt::read_file(path);
  EXPECT_EQ(text.substr(0, 35), "[input.p1]\nkey.Up = 30\nkey.Up = 30\n") << text;
  EXPECT_NE(text.find("[input.p2]\nkey.Up = 12\n"), std::string::npos);
  rui_genesis_binds_init(path.c_str());
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 0), 30);
}

// The expected key, then pad kind (per the cases: 0 none, 1 button, 2 axis), index, and direction
// (-1, +1, or 0 for non-axis).
struct PadCase {
  const char* name;
  const char* file;
  int player, button;
  int key, kind, index, direction;
};

// Case by case: an axis direction defaults to +, buttons go up to 20, "none" matches in any case,
// and comments after ';' or '#' are dropped. Keys run 0..511 plus mouse codes 513..517. Names and
// section headers are case-sensitive, and a header lacking ']' does not end the current section.
TEST_F(GenesisBinds, ReadingRules) {
  const PadCase cases[] = {
      {"axis with direction", "[input.p1]\npad.A = axis:1:-\n", 0, 4, 29, 2, 1, -1},
      {"axis without direction is +", "[input.p1]\npad.A = axis:1\n", 0, 4, 29, 2, 1, 1},
      {"axis with +", "[input.p1]\npad.A = axis:5:+\n", 0, 4, 29, 2, 5, 1},
      {"highest controller button", "[input.p1]\npad.A = button:20\n", 0, 4, 29, 1, 20, 0},
      {"none", "[input.p1]\npad.A = none\n", 0, 4, 29, 0, 0, 0},
      {"None in any case", "[input.p1]\npad.A = None\n", 0, 4, 29, 0, 0, 0},
      {"comment after a key", "[input.p1]\nkey.A = 44 ; Space\n", 0, 4, 44, 1, 1, 0},
      {"comment after a pad binding", "[input.p1]\npad.A = axis:1:- # left\n", 0, 4, 29, 2, 1, -1},
      {"no key", "[input.p1]\nkey.A = 0\n", 0, 4, 0, 1, 1, 0},
      {"highest scancode", "[input.p1]\nkey.A = 511\n", 0, 4, 511, 1, 1, 0},
      {"mouse buttons", "[input.p1]\nkey.A = 513\nkey.B = 517\n", 0, 4, 513, 1, 1, 0},
      {"lower-case button ignored", "[input.p1]\nkey.up = 5\n", 0, 0, 82, 1, 11, 0},
      {"lower-case button ignored whatever its value", "[input.p1]\nkey.up = abc\n", 0, 0, 82,
       1, 11, 0},
      {"unknown key ignored", "[input.p1]\nkey.Turbo = abc\nmode = x\n", 0, 0, 82, 1, 11, 0},
      {"section in other case ignored", "[Input.P1]\nkey.Up = 5\n", 0, 0, 82, 1, 11, 0},
      {"other sections ignored", "[video]\nkey.Up = abc\n", 0, 0, 82, 1, 11, 0},
      {"header without ']' keeps the section", "[input.p2]\n[broken\nkey.Up = 5\n", 1, 0, 5, 1,
       11, 0},
      {"player 3 has no default keys", "", 2, 0, 0, 1, 11, 0},
      {"player 2 defaults", "", 1, 6, 54, 1, 2, 0},
      {"CR LF lines", "[input.p1]\r\npad.B = button:7\r\n", 0, 5, 27, 1, 7, 0},
  };
  for (const PadCase& c : cases) {
    // Forgetting before each case makes the pad read parse the new file.
    rui_genesis_binds_forget();
    ASSERT_TRUE(vt::write_file(path, c.file));
    // The -9 starting values show that every output was written.
    int32_t kind = -9, index = -9, direction = -9;
    // Good values must leave nothing on standard error.
    testing::internal::CaptureStderr();
    rui_genesis_binds_get_pad(path.c_str(), c.player, c.button, &kind, &index, &direction);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.name;
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), c.player, c.button), c.key) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(direction, c.direction) << c.name;
  }
}

// A value that is not a binding is reported in one line and the button's
// default is used, even over an earlier good line of the same key.
TEST_F(GenesisBinds, BadValuesAreReportedAndTheDefaultIsUsed) {
  // One bad line: where it is, how the message names it and shows it, and the defaults expected
  // instead.
  struct BadCase {
    const char* lines;  // the section's body
    int player, button;
    const char* key;    // as the message names it
    const char* shown;  // the value as the message shows it
    int key_default, pad_default;  // key, and controller button
  };
  // Rejected: non-digits, signs, overflow, and the key codes 512, 518 and 600. Pad bindings with
  // buttons above 20, axes above 5, a bad or extra direction part, or an unknown kind are rejected
  // too. A bad line after a good one still falls back to the default. Player index 3 (p4) has key
  // default 0 and pad default 10 for Z.
  const BadCase cases[] = {
      {"key.Down = abc", 0, 1, "key.Down", "abc", 81, 12},
      {"key.Down = 12x", 0, 1, "key.Down", "12x", 81, 12},
      {"key.Down =", 0, 1, "key.Down", "", 81, 12},
      {"key.Down = -1", 0, 1, "key.Down", "-1", 81, 12},
      {"key.Down = +81", 0, 1, "key.Down", "+81", 81, 12},
      {"key.Down = 99999999999", 0, 1, "key.Down", "99999999999", 81, 12},
      {"key.Down = 600", 0, 1, "key.Down", "600", 81, 12},
      {"key.Down = 512", 0, 1, "key.Down", "512", 81, 12},
      {"key.Down = 518", 0, 1, "key.Down", "518", 81, 12},
      {"key.Down = 8 1", 0, 1, "key.Down", "8 1", 81, 12},
      {"key.Down = ; no value", 0, 1, "key.Down", "", 81, 12},
      {"key.Down = 57\nkey.Down = Up", 0, 1, "key.Down", "Up", 81, 12},
      {"key.C = abc", 1, 6, "key.C", "abc", 54, 2},
      {"pad.Up = foo", 0, 0, "pad.Up", "foo", 82, 11},
      {"pad.Up =", 0, 0, "pad.Up", "", 82, 11},
      {"pad.Up = button:", 0, 0, "pad.Up", "button:", 82, 11},
      {"pad.Up = button:x", 0, 0, "pad.Up", "button:x", 82, 11},
      {"pad.Up = button:21", 0, 0, "pad.Up", "button:21", 82, 11},
      {"pad.Up = button:-1", 0, 0, "pad.Up", "button:-1", 82, 11},
      {"pad.Up = button:3x", 0, 0, "pad.Up", "button:3x", 82, 11},
      {"pad.Up = trigger:1", 0, 0, "pad.Up", "trigger:1", 82, 11},
      {"pad.Up = axis:", 0, 0, "pad.Up", "axis:", 82, 11},
      {"pad.Up = axis:6", 0, 0, "pad.Up", "axis:6", 82, 11},
      {"pad.Up = axis:1:?", 0, 0, "pad.Up", "axis:1:?", 82, 11},
      {"pad.Up = axis:1:x", 0, 0, "pad.Up", "axis:1:x", 82, 11},
      {"pad.Up = axis:1:", 0, 0, "pad.Up", "axis:1:", 82, 11},
      {"pad.Up = axis:1:-:-", 0, 0, "pad.Up", "axis:1:-:-", 82, 11},
      {"pad.Up = axis:x:-", 0, 0, "pad.Up", "axis:x:-", 82, 11},
      {"pad.Up = axis:1:-\npad.Up = foo", 0, 0, "pad.Up", "foo", 82, 11},
      {"pad.Z = axis:99999999999:+", 3, 10, "pad.Z", "axis:99999999999:+", 0, 10},
      // A control character cannot break the message's line.
      {"pad.Up = a\x1b[2Jb", 0, 0, "pad.Up", "a?[2Jb", 82, 11},
  };
  for (const BadCase& c : cases) {
    // SCOPED_TRACE labels each failure with the case's lines.
    SCOPED_TRACE(c.lines);
    const std::string section = "[input.p" + std::to_string(c.player + 1) + "]";
    rui_genesis_binds_forget();
    ASSERT_TRUE(vt::write_file(path, section + "\n" + c.lines + "\n"));
    testing::internal::CaptureStderr();
    rui_genesis_binds_init(path.c_str());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), c.player, c.button), c.key_default);
    int32_t kind = -9, index = -9, direction = -9;
    rui_genesis_binds_get_pad(path.c_str(), c.player, c.button, &kind, &index, &direction);
    // The fallback is always a button binding with the default index and no direction.
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, c.pad_default);
    EXPECT_EQ(direction, 0);
    // The message wording depends on whether the name starts with 'k' (a key) or not (a pad
    // binding).
    const char* what = c.key[0] == 'k' ? "a key" : "a pad binding";
    EXPECT_EQ(err, "[Keybinds] " + path + ": " + section + " " + c.key + ": '" + c.shown +
                       "' is not " + what + " this game knows; the default is used\n");
  }
}

TEST_F(GenesisBinds, ShownValueIsCutOnACharacterBoundary) {
  // 63 bytes, then a two-byte character across the 64-byte limit.
  const std::string e = vt::utf8(U'\u00E9');
  // The value holds 63 bytes and then a two-byte character across the 64-byte limit, so the shown
  // text must stop after the 63 'v's rather than split the character.
  const std::string value = std::string(63, 'v') + e + "tail";
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\nkey.A = " + value + "\n"));
  testing::internal::CaptureStderr();
  rui_genesis_binds_init(path.c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(vt::contains(err, "key.A: '" + std::string(63, 'v') + "' is not a key"));
  // The bad key falls back to A's default, 29.
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 4), 29);
}

// The player's unreadable lines are not kept as "0" and "none" by the next
// change: the rewrite puts the defaults there, as the message said.
TEST_F(GenesisBinds, ChangeAfterBadValuesWritesTheDefaults) {
  // Each bad line is reported once, on a single line.
  ASSERT_TRUE(vt::write_file(path, "[video]\nwindow_scale = 2\n\n[input.p1]\nkey.Down = abc\n"
                                   "pad.Up = foo\n"));
  testing::internal::CaptureStderr();
  rui_genesis_binds_init(path.c_str());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(vt::contains(err, "[input.p1] key.Down: 'abc' is not a key this game knows"));
  EXPECT_TRUE(vt::contains(err, "[input.p1] pad.Up: 'foo' is not a pad binding this game knows"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;

  // Setting Left (button 2) to 30 puts defaults in place of the two bad lines. The other lines are
  // then appended in standard order, leaving out the two already present.
  rui_genesis_binds_set_key(path.c_str(), 0, 2, 30);
  std::string keys = kPlayer1Keys;
  // 13 is the length of "key.Left = 80"; the 14 erased below includes the line feed.
  keys.replace(keys.find("key.Left = 80"), 13, "key.Left = 30");
  keys.erase(keys.find("key.Down = 81\n"), 14);
  std::string pads = kDefaultPads;
  // Drops the pad.Up line, which already sits where the bad line was.
  pads.erase(0, pads.find('\n') + 1);
  EXPECT_EQ(vt::read_file(path), "[video]\nwindow_scale = 2\n\n[input.p1]\nkey.Down = 81\n"
                                 "pad.Up = button:11\n" + keys + pads);
  // Reading the rewritten file afresh gives 81 and reports nothing.
  rui_genesis_binds_forget();
  testing::internal::CaptureStderr();
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 1), 81);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(GenesisBinds, PadValuesAreWrittenBack) {
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\npad.A = axis:1:-\npad.B = axis:1\nkey.up = 82\n"
                                   "[Input.P2]\nkey.Up = 3\n"));
  // Arguments are player, button, kind, index, direction. Player 2's Left becomes axis 4 with
  // direction 0, which is written as "+".
  rui_genesis_binds_set_pad(path.c_str(), 1, 2, 2, 4, 0);
  // Kind 5 is not a known kind, so pad.C is written as none and reads back with direction 0.
  rui_genesis_binds_set_pad(path.c_str(), 0, 6, 5, 4, -1);  // unknown kind: none, no direction
  std::string text = vt::read_file(path);
  // The axis without a direction is rewritten with ":+". The lower-case key.up is kept, and a real
  // key.Up line with its default 82 is added.
  EXPECT_NE(text.find("pad.A = axis:1:-\npad.B = axis:1:+\nkey.up = 82\nkey.Up = 82\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("pad.C = none\n"), std::string::npos);
  // [Input.P2] does not match player 2's section, so a new [input.p2] is appended after a blank
  // line.
  EXPECT_NE(text.find("[Input.P2]\nkey.Up = 3\n\n[input.p2]\n"), std::string::npos);
  EXPECT_NE(text.find("pad.Left = axis:4:+\n"), std::string::npos);
  int32_t kind, index, direction;
  rui_genesis_binds_get_pad(path.c_str(), 0, 6, &kind, &index, &direction);
  EXPECT_EQ(direction, 0);
}

TEST_F(GenesisBinds, OutOfRangeAndUnreadable) {
  ASSERT_TRUE(vt::write_file(path, "x"));
  // Players 4 and -1 and button 12 are out of range, and none of these calls touches the file.
  rui_genesis_binds_set_key(path.c_str(), 4, 0, 1);
  rui_genesis_binds_set_key(path.c_str(), 0, 12, 1);
  rui_genesis_binds_set_pad(path.c_str(), -1, 0, 1, 1, 0);
  rui_genesis_binds_reset(path.c_str(), 4);
  EXPECT_EQ(vt::read_file(path), "x");
  // Button 12 is out of range and reads 0.
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 12), 0);

  std::string folder = dir.file("folder.ini");
  std::filesystem::create_directory(folder);
  rui_genesis_binds_init(folder.c_str());
  rui_genesis_binds_set_key(folder.c_str(), 0, 0, 4);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // The two entries are settings.ini and the empty folder, so nothing was created beside them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
