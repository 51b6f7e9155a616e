// N64 input file (input.cfg): typed keyboard and pad slots.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// Forgetting the store both before and after each test means no bindings read from another test's
// file carry over in either direction.
class N64Binds : public ::testing::Test {
 protected:
  void SetUp() override { rui_n64_binds_forget(); }
  void TearDown() override { rui_n64_binds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("input.cfg");

  // The outputs start at 99, so a call that left them unwritten would show up in the comparison.
  std::pair<int, int> get(int device, int input, int slot) {
    int32_t kind = 99, value = 99;
    rui_n64_binds_get(path.c_str(), device, input, slot, &kind, &value);
    return {kind, value};
  }
};

// This is the exact text written when the file is first created. Inputs appear in index order, as
// the tests number them: A 0, B 1, Z 2, START 3, L 8, and STICK_RIGHT last at 17, so input 18 is
// out of range. Device 0 is kb and device 1 is pad.
const char kDefaultFile[] =
    "# Quorvid input bindings - managed by the launcher's\n"
    "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
    "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
    "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n"
    "kb.A.0=key:27\nkb.B.0=key:29\nkb.Z.0=key:225\nkb.Z.1=key:44\nkb.START.0=key:40\n"
    "kb.START.1=key:88\nkb.DPAD_UP.0=key:82\nkb.DPAD_DOWN.0=key:81\nkb.DPAD_LEFT.0=key:80\n"
    "kb.DPAD_RIGHT.0=key:79\nkb.L.0=key:20\nkb.R.0=key:8\nkb.C_UP.0=key:12\nkb.C_DOWN.0=key:14\n"
    "kb.C_LEFT.0=key:13\nkb.C_RIGHT.0=key:15\nkb.STICK_UP.0=key:26\nkb.STICK_DOWN.0=key:22\n"
    "kb.STICK_LEFT.0=key:4\nkb.STICK_RIGHT.0=key:7\n"
    "pad.A.0=button:0\npad.B.0=button:1\npad.Z.0=axis+:4\npad.Z.1=axis+:5\npad.START.0=button:6\n"
    "pad.DPAD_UP.0=button:11\npad.DPAD_DOWN.0=button:12\npad.DPAD_LEFT.0=button:13\n"
    "pad.DPAD_RIGHT.0=button:14\npad.L.0=button:9\npad.R.0=button:10\npad.C_UP.0=axis-:3\n"
    "pad.C_DOWN.0=axis+:3\npad.C_LEFT.0=axis-:2\npad.C_RIGHT.0=axis+:2\npad.STICK_UP.0=axis-:1\n"
    "pad.STICK_DOWN.0=axis+:1\npad.STICK_LEFT.0=axis-:0\npad.STICK_RIGHT.0=axis+:0\n";

// Initialising a missing file only reads defaults and writes nothing. Resetting the keyboard
// device is a change, so it writes the whole file, including the unchanged pad lines.
TEST_F(N64Binds, MissingFileIsCreatedByTheFirstChange) {
  rui_n64_binds_init(path.c_str());
  EXPECT_FALSE(std::filesystem::exists(path));
  rui_n64_binds_reset_device(path.c_str(), 0);
  EXPECT_EQ(vt::read_file(path), kDefaultFile);
}

struct ReadCase {
  const char* name;
  const char* file;
  int device, input, slot;
  int kind, value;
};

// A slot 0 line clears that input's slot 1, so the default kb.Z.1 key:44 survives only if the file
// gives slot 1 after slot 0. Device and input names are case sensitive, spaces around '=' make a
// line unreadable, and only slots 0 and 1 exist. The number must fill the rest of the field and
// saturates at 2147483647. "none" reads as (0, -1), and joyaxis- reads as kind 7.
TEST_F(N64Binds, ReadingRules) {
  const ReadCase cases[] = {
      {"slot 0 line clears slot 1", "kb.Z.0=key:6\n", 0, 2, 1, 0, -1},
      {"slot 0 line", "kb.Z.0=key:6\n", 0, 2, 0, 1, 6},
      {"other inputs keep defaults", "kb.Z.0=key:6\n", 0, 0, 0, 1, 27},
      {"slot 1 before slot 0 is lost", "kb.Z.1=key:44\nkb.Z.0=key:6\n", 0, 2, 1, 0, -1},
      {"slot 1 after slot 0 stays", "kb.Z.0=key:6\nkb.Z.1=key:7\r\n", 0, 2, 1, 1, 7},
      {"upper-case device ignored", "KB.A.0=key:5\n", 0, 0, 0, 1, 27},
      {"lower-case input ignored", "kb.a.0=key:5\n", 0, 0, 0, 1, 27},
      {"spaces ignored", "kb.A.0 = key:5\n", 0, 0, 0, 1, 27},
      {"slot 2 ignored", "pad.A.2=button:5\npad.A.1=button:5\n", 1, 0, 1, 2, 5},
      {"field without number ignored", "kb.A.0=key:abc\n", 0, 0, 0, 1, 27},
      {"field with trailing text ignored", "kb.A.0=key:5x\n", 0, 0, 0, 1, 27},
      {"unknown field ignored", "kb.A.0=Key:5\n", 0, 0, 0, 1, 27},
      {"none", "pad.A.0=none\n", 1, 0, 0, 0, -1},
      {"raw joystick axis", "pad.L.1=joyaxis-:7\n", 1, 8, 1, 7, 7},
      {"number saturates", "kb.A.0=key:99999999999999999999\n", 0, 0, 0, 1, 2147483647},
      {"commented line", "#kb.A.0=key:5\n", 0, 0, 0, 1, 27},
      {"one dot only", "kb.A=key:5\n", 0, 0, 0, 1, 27},
  };
  for (const ReadCase& c : cases) {
    // Forgetting before each case makes the read start from the text just written, not from an
    // earlier case's store.
    rui_n64_binds_forget();
    ASSERT_TRUE(vt::write_file(path, c.file));
    EXPECT_EQ(get(c.device, c.input, c.slot), std::make_pair(c.kind, c.value)) << c.name;
  }
}

// A change rewrites the whole file in default order. Lines read from the file keep their values,
// including the joybtn entry in pad Z slot 1, and the cleared slot is written as "none". pad A has
// no slot 1 line, so both of its slots read (0, -1) afterwards.
TEST_F(N64Binds, RewriteKeepsWhatWasRead) {
  ASSERT_TRUE(vt::write_file(path, "kb.START.0=key:88\npad.C_UP.0=axis-:3\npad.Z.1=joybtn:3\n"));
  rui_n64_binds_set(path.c_str(), 1, 0, 0, 0, -1);  // clear pad A slot 0
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find("\nkb.START.0=key:88\n"), std::string::npos);
  EXPECT_NE(text.find("\npad.A.0=none\npad.B.0=button:1\n"), std::string::npos);
  EXPECT_NE(text.find("\npad.Z.0=axis+:4\npad.Z.1=joybtn:3\n"), std::string::npos);
  EXPECT_NE(text.find("\npad.C_UP.0=axis-:3\n"), std::string::npos);
  rui_n64_binds_init(path.c_str());
  EXPECT_EQ(get(1, 0, 0), std::make_pair(0, -1));
  EXPECT_EQ(get(1, 0, 1), std::make_pair(0, -1));
  EXPECT_EQ(get(0, 3, 0), std::make_pair(1, 88));

  // Kind 1 with value 0 is still written as a key, "key:0". A kind the writer does not know, here
  // 12, is written as "none".
  rui_n64_binds_set(path.c_str(), 0, 1, 0, 1, 0);  // key 0
  rui_n64_binds_set(path.c_str(), 0, 2, 1, 12, 3);  // unknown kind in slot 1
  text = vt::read_file(path);
  EXPECT_NE(text.find("\nkb.B.0=key:0\n"), std::string::npos);
  EXPECT_NE(text.find("\nkb.Z.1=none\n"), std::string::npos);
}

// A bad device (2), input (18) or slot (2), and a reset of device 2, all write nothing, so the
// file is never created. Reads with a bad slot or device return (0, -1).
TEST_F(N64Binds, OutOfRange) {
  rui_n64_binds_set(path.c_str(), 2, 0, 0, 1, 4);
  rui_n64_binds_set(path.c_str(), 0, 18, 0, 1, 4);
  rui_n64_binds_set(path.c_str(), 0, 0, 2, 1, 4);
  rui_n64_binds_reset_device(path.c_str(), 2);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(get(0, 0, 2), std::make_pair(0, -1));
  EXPECT_EQ(get(-1, 0, 0), std::make_pair(0, -1));
}

// Key labels use SDL's scancode name and fall back to "Key n" when a code has none, as with 0 and
// 600. Buttons and axes beyond the known names get generic "Button" and "Axis+"/"Axis-" labels.
// Kinds 5 to 7 print the raw number. Kind 0 and the unknown kind 8 give the same fallback text.
TEST(N64BindsLabel, DisplayTexts) {
  struct {
    int kind, value;
    const char* text;
  } cases[] = {
      {1, 4, "A"},              // SDL's name of scancode 4
      {1, 0, "Key 0"},
      {1, 600, "Key 600"},
      {2, 0, "A"},
      {2, 11, "D-Pad Up"},
      {2, 20, "Button"},
      {3, 4, "LT"},
      {3, 1, "L-Stick Down"},
      {4, 3, "R-Stick Up"},
      {4, 9, "Axis-"},
      {3, -1, "Axis+"},
      {5, 3, "Btn 3"},
      {6, 2, "Axis 2+"},
      {7, 2, "Axis 2-"},
      {0, 0, "\xE2\x80\x94"},
      {8, 0, "\xE2\x80\x94"},
  };
  for (const auto& c : cases) {
    char out[32];
    rui_n64_binds_label(c.kind, c.value, out, sizeof out);
    EXPECT_STREQ(out, c.text) << c.kind << "/" << c.value;
  }
  // A 4-byte buffer holds three characters plus the terminator, so "L-Stick ..." is cut to "L-S".
  // A size of 0 writes nothing, so the buffer keeps its previous text.
  char small[4] = "xyz";
  rui_n64_binds_label(3, 0, small, sizeof small);
  EXPECT_STREQ(small, "L-S");
  rui_n64_binds_label(3, 0, small, 0);
  EXPECT_STREQ(small, "L-S");
}

// A directory at the path cannot be read, so reads return the defaults (kb A is key 27). The
// setter neither replaces the directory nor creates another file next to it.
TEST_F(N64Binds, UnreadableFileIsLeftAlone) {
  std::filesystem::create_directory(path);
  EXPECT_EQ(get(0, 0, 0), std::make_pair(1, 27));
  rui_n64_binds_set(path.c_str(), 0, 0, 0, 1, 5);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
