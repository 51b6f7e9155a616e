// Gamepad profile store and the PlayStation, SNES and N64 pad specs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "binds/pad_binds.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// Fixture giving each test a fresh temporary directory and resetting the process-wide binding
// stores before and after. The stores cache each file's contents by path, so a test that skipped
// the reset would see the previous test's data.
class PadBinds : public ::testing::Test {
 protected:
  void SetUp() override { rui_pad_binds_reset_stores(); }
  void TearDown() override { rui_pad_binds_reset_stores(); }
  vt::TempDir dir;
  // The file is not created here; the first read through the store creates it, as
  // NewSnesFileIsSeedAndMapping shows.
  std::string path = dir.file("input.ini");
};

// Fills a 64-byte buffer with the first source bound to key `key` (profile `guid` if given, else
// the base mapping) and returns it; out-of-range keys give "(unbound)".
std::string label(const RuiPadSpec* spec, const std::string& path, const char* guid, int key) {
  char out[64];
  rui_pad_binds_label(spec, path.c_str(), guid, key, out, sizeof out);
  return out;
}

const char kGuid[] = "030000005e0400008e02000010010000";

// Reading a missing file writes the seed: the header comments plus the full default [mapping],
// names padded to a 12-character column. Keys run up, down, left, right, select, start, a, b, x,
// y, l, r, so key 6 is "a", whose default source is "b".
TEST_F(PadBinds, NewSnesFileIsSeedAndMapping) {
  EXPECT_EQ(label(&kSnesPadSpec, path, nullptr, 6), "b");
  const char* expected =
      "; Halden input mapping. A SNES button is active when any listed\n"
      "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
      "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
      "; [gamepads] lists previously used pads (guid = display name).\n"
      "\n"
      "[mapping]\n"
      "up          = dpup\n"
      "down        = dpdown\n"
      "left        = dpleft\n"
      "right       = dpright\n"
      "select      = back\n"
      "start       = start\n"
      "a           = b\n"
      "b           = a\n"
      "x           = y\n"
      "y           = x\n"
      "l           = leftshoulder\n"
      "r           = rightshoulder\n"
      "\n";
  EXPECT_EQ(vt::read_file(path), expected);
}

// The init call writes a [controller] block before [mapping]; the mapping uses a 10-character name
// column.
TEST_F(PadBinds, NewPsxFileKeepsControllerSectionAcrossRewrites) {
  rui_psx_pad_binds_init(path.c_str());
  std::string seed =
      "; Lunari input mapping. PSX buttons are active when any listed\n"
      "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
      "; [gamepads] lists previously used pads (guid = display name).\n"
      "\n"
      "[controller]\n"
      "enabled = true\n"
      "device = 0\n"
      "deadzone = 3277\n"
      "\n"
      "[mapping]\n"
      "up        = dpup\n"
      "down      = dpdown\n";
  EXPECT_EQ(vt::read_file(path).substr(0, seed.size()), seed);
  rui_psx_pad_binds_rename(path.c_str(), kGuid, "My Pad");
  std::string text = vt::read_file(path);
  // The rename rewrites the file, but the [controller] lines come back unchanged and [gamepads]
  // follows with no blank line between them.
  EXPECT_NE(text.find("[controller]\nenabled = true\ndevice = 0\ndeadzone = 3277\n[gamepads]\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("rs_right  = rightx+\n"), std::string::npos);
  // name_custom is wider than the 9-character column: no padding added.
  EXPECT_NE(text.find("deadzone  = 10\nname_custom = 1\nup        = dpup\n"), std::string::npos);
}

// Lines outside [mapping*] and [gamepads] are copied byte for byte, including the CRLF ending and
// '#' comments, and the sections are joined without the blank line that stood before [mapping].
// Comments inside [mapping] are dropped because that section is regenerated.
TEST_F(PadBinds, ForeignLinesSurviveRewriteByteForByte) {
  const std::string foreign =
      "; top comment\n"
      "[controller]\n"
      "enabled = true\n"
      "# note kept\n"
      "device = 0\r\n"
      "[Other.Section]\n"
      "Key=Value  ; trailing\n";
  ASSERT_TRUE(vt::write_file(path, "; top comment\n[controller]\nenabled = true\n# note kept\n"
                                   "device = 0\r\n\n[mapping]\na = x\n# lost comment\n"
                                   "[Other.Section]\nKey=Value  ; trailing\n"));
  rui_snes_pad_binds_set(path.c_str(), kGuid, 6, 1, 3, 0);  // button 3 is "y"
  std::string text = vt::read_file(path);
  // The foreign sections now sit together at the top; the regenerated [mapping] comes after them.
  EXPECT_EQ(text.substr(0, foreign.size()), foreign);
  EXPECT_EQ(text.find("lost comment"), std::string::npos);
  EXPECT_NE(text.find("[mapping]\nup          = dpup\n"), std::string::npos);
  // The base entry "a = x" read from the file is kept; only the profile for kGuid got the new
  // binding.
  EXPECT_NE(text.find("a           = x\n"), std::string::npos);  // default mapping as read
  EXPECT_EQ(label(&kSnesPadSpec, path, kGuid, 6), "y");
}

struct ReadCase {
  const char* name;
  const RuiPadSpec* spec;
  const char* file;
  const char* guid;
  int key;
  const char* label;
};

// Each case writes a file, reloads it and reads one label. Values are lower-cased and only the
// first entry of a comma list is shown. A profile entry "disabled" defers to the base mapping,
// while "none" in the base mapping shows the spec default. A key bound to its opposite d-pad
// direction is put back only while that opposite key still has its default. Section GUIDs are
// lower-cased but the GUID argument is not, so "ABC" finds no profile.
TEST_F(PadBinds, ReadingRules) {
  const ReadCase cases[] = {
      {"upper-case key, list of sources", &kSnesPadSpec, "[MAPPING]\nUP = DPUP, LEFTX-\n", nullptr,
       0, "dpup"},
      {"disabled profile entry falls back to the mapping", &kSnesPadSpec,
       "[mapping]\nstart = guide\n[mapping.abc]\nstart = disabled\n", "abc", 5, "guide"},
      {"profile entry wins", &kSnesPadSpec, "[mapping.ABC]\nstart = Back\n", "abc", 5, "back"},
      {"GUIDs from the file are lower-cased", &kSnesPadSpec, "[mapping.ABC]\nstart = back\n", "ABC",
       5, "start"},
      {"unknown key ignored", &kSnesPadSpec, "[mapping]\nselect2 = a\n", nullptr, 4, "back"},
      {"lines before a section ignored", &kSnesPadSpec, "start = a\n[mapping]\n", nullptr, 5,
       "start"},
      {"line without '=' ignored", &kSnesPadSpec, "[mapping]\nstart a\n", nullptr, 5, "start"},
      {"negative key", &kSnesPadSpec, "", nullptr, -1, "(unbound)"},
      {"key beyond the count", &kSnesPadSpec, "", nullptr, 12, "(unbound)"},
      {"none everywhere", &kSnesPadSpec, "[mapping]\nl = none\n", nullptr, 10, "leftshoulder"},
      {"cardinal repair", &kSnesPadSpec, "[mapping]\nup = dpdown\n", nullptr, 0, "dpup"},
      {"no repair when the other key moved", &kSnesPadSpec, "[mapping]\nup = dpdown\ndown = x\n",
       nullptr, 0, "dpdown"},
      {"N64 repair only on the d-pad", &kN64PadSpec, "[mapping]\na = b\nb = b\n", nullptr, 0, "b"},
      {"N64 d-pad repair", &kN64PadSpec, "[mapping]\ndpad_left = dpright\n", nullptr, 6, "dpleft"},
  };
  for (const ReadCase& c : cases) {
    // Needed because the store reads a path only once; without it every case would see the first
    // case's file.
    rui_pad_binds_reset_stores();
    ASSERT_TRUE(vt::write_file(path, c.file));
    EXPECT_EQ(label(c.spec, path, c.guid, c.key), c.label) << c.name;
  }
}

// The rename forces a rewrite that normalises what was read. Deadzones are clamped to 0..100 (150
// becomes 100, -5 becomes 0). "disabled" is written as "none". Profile abc is written with all its
// keys, not only the overridden one.
TEST_F(PadBinds, SourcesAreRewrittenAsRead) {
  ASSERT_TRUE(vt::write_file(path, "[mapping]\nUP = DPUP, LEFTX-\n[mapping.abc]\nstart = disabled\n"
                                   "deadzone = 150\n[mapping.def]\ndeadzone = -5\n"));
  rui_snes_pad_binds_rename(path.c_str(), "abc", "Pad");
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find("up          = dpup\n"), std::string::npos) << text;
  // name_custom appears only for the renamed profile; def gets just its clamped deadzone.
  EXPECT_NE(text.find("[mapping.abc]\ndeadzone    = 100\nname_custom = 1\n"), std::string::npos);
  EXPECT_NE(text.find("[mapping.def]\ndeadzone    = 0\n"), std::string::npos);
  EXPECT_NE(text.find("[mapping.abc]\ndeadzone    = 100\nname_custom = 1\nup          = dpup\n"
                      "down        = dpdown\nleft        = dpleft\nright       = dpright\n"
                      "select      = back\nstart       = none\n"),
            std::string::npos);
  EXPECT_NE(text.find("[gamepads]\nabc = Pad\n\n"), std::string::npos);
}

struct ProfileCase {
  const char* name;
  const char* file;
  const char* guid;
  int deadzone;
  const char* stored_name;
  int custom;
};

// Each case loads one file and reads a profile's deadzone, name and custom flag. Deadzones
// saturate at 0 and 100 even when the number overflows an int, and a missing profile gets
// kSnesPadSpec's default of 10. Any non-zero Name_Custom, matched case-insensitively, reads as 1.
// A [gamepads] name beats the section's own name whichever comes first. An empty GUID never
// matches, even when a "[mapping.]" section exists.
TEST_F(PadBinds, ProfileFields) {
  const ProfileCase cases[] = {
      {"deadzone above 100", "[mapping.g]\ndeadzone = 150\n", "g", 100, "", 0},
      {"negative deadzone", "[mapping.g]\ndeadzone = -5\n", "g", 0, "", 0},
      {"deadzone beyond int range saturates", "[mapping.g]\ndeadzone = 99999999999999999999\n", "g",
       100, "", 0},
      {"negative beyond int range", "[mapping.g]\ndeadzone = -99999999999999999999\n", "g", 0, "",
       0},
      {"no profile: spec default", "", "g", 10, "", 0},
      {"name_custom non-zero", "[mapping.g]\nName_Custom = 2\n", "g", 10, "", 1},
      {"[gamepads] name replaces the section's", "[mapping.g]\nname = Old\n[gamepads]\ng = New\n",
       "g", 10, "New", 0},
      {"section name only when none yet", "[gamepads]\ng = First\n[mapping.g]\nname = Second\n",
       "g", 10, "First", 0},
      {"empty GUID", "[mapping.]\ndeadzone = 50\n", "", 10, "", 0},
  };
  for (const ProfileCase& c : cases) {
    rui_pad_binds_reset_stores();
    ASSERT_TRUE(vt::write_file(path, c.file));
    EXPECT_EQ(rui_snes_pad_binds_deadzone(path.c_str(), c.guid), c.deadzone) << c.name;
    char name[64];
    rui_snes_pad_binds_name(path.c_str(), c.guid, name, sizeof name);
    EXPECT_STREQ(name, c.stored_name) << c.name;
    EXPECT_EQ(rui_snes_pad_binds_name_is_custom(path.c_str(), c.guid), c.custom) << c.name;
  }
  rui_pad_binds_reset_stores();
  // A missing file with kN64PadSpec gives that spec's own default deadzone, 15.
  EXPECT_EQ(rui_n64_pad_binds_deadzone(dir.file("none.ini").c_str(), kGuid), 15);
}

// type 1 is a button and type 2 an axis, whose sign adds "+" or "-". An unknown axis is still
// stored as "axis+", an unknown button stores nothing, and type 0 clears the entry. The last two
// leave key 16 showing its default, "lefty-".
TEST_F(PadBinds, SetStoresSdlNames) {
  struct {
    int type, code, sign;
    const char* expected;
  } cases[] = {
      {1, 0, 0, "a"},            // SDL_CONTROLLER_BUTTON_A
      {1, 11, 0, "dpup"},        // SDL_CONTROLLER_BUTTON_DPAD_UP
      {2, 0, -1, "leftx-"},      // SDL_CONTROLLER_AXIS_LEFTX
      {2, 4, 1, "lefttrigger+"}, // SDL_CONTROLLER_AXIS_TRIGGERLEFT
      {2, 99, 1, "axis+"},       // no such axis
      {1, 99, 0, "lefty-"},      // no such button: entry empty, the default shows
      {0, 0, 0, "lefty-"},       // cleared
  };
  for (const auto& c : cases) {
    rui_psx_pad_binds_set(path.c_str(), kGuid, 16, c.type, c.code, c.sign);
    EXPECT_EQ(label(&kPsxPadSpec, path, kGuid, 16), c.expected) << c.type << "/" << c.code;
  }
  // Out-of-range keys and empty GUIDs change nothing.
  std::string before = vt::read_file(path);
  rui_psx_pad_binds_set(path.c_str(), kGuid, 24, 1, 0, 0);
  rui_psx_pad_binds_set(path.c_str(), "", 0, 1, 0, 0);
  rui_psx_pad_binds_set(path.c_str(), nullptr, 0, 1, 0, 0);
  EXPECT_EQ(vt::read_file(path), before);
}

// remember replaces the generic name "Gamepad": a long GUID gets "Controller", a separator and the
// GUID's last eight characters; the five-character "abcde" gets just "Controller". A deadzone of
// -1 leaves the stored one alone, and 250 is clamped to 100. A later remember updates a plain name
// but not one set by rename.
TEST_F(PadBinds, NamesOfKnownControllers) {
  rui_snes_pad_binds_remember(path.c_str(), kGuid, "Gamepad", -1);
  rui_snes_pad_binds_remember(path.c_str(), "abcde", "Gamepad", 30);
  rui_snes_pad_binds_remember(path.c_str(), "custom01", "Mine", -1);
  rui_snes_pad_binds_rename(path.c_str(), "custom01", "Chosen");
  rui_snes_pad_binds_remember(path.c_str(), "custom01", "Other", -1);
  rui_snes_pad_binds_remember(path.c_str(), "plain", "First", -1);
  rui_snes_pad_binds_remember(path.c_str(), "plain", "Second", 250);

  struct {
    int index;
    const char* guid;
    const char* name;
  } expected[] = {
      {0, kGuid, "Controller \xE2\x80\xA6" "10010000"},
      {1, "abcde", "Controller"},
      {2, "custom01", "Chosen"},
      {3, "plain", "Second"},
  };
  // Known pads are listed in the order they were first remembered; repeat calls add no entry.
  ASSERT_EQ(rui_snes_pad_binds_known_count(path.c_str()), 4);
  for (const auto& e : expected) {
    char guid[40], name[64];
    ASSERT_EQ(rui_snes_pad_binds_known_at(path.c_str(), e.index, guid, sizeof guid, name,
                                          sizeof name),
              1);
    EXPECT_STREQ(guid, e.guid);
    EXPECT_STREQ(name, e.name);
  }
  // An index past the end returns 0 without touching the buffers, so null buffers are accepted
  // here.
  EXPECT_EQ(rui_snes_pad_binds_known_at(path.c_str(), 4, nullptr, 0, nullptr, 0), 0);
  EXPECT_EQ(rui_snes_pad_binds_deadzone(path.c_str(), "abcde"), 30);
  EXPECT_EQ(rui_snes_pad_binds_deadzone(path.c_str(), "plain"), 100);

  // The same after reading the file again.
  rui_pad_binds_reset_stores();
  // After the reset the values come from the file, so the custom flag must have been written as
  // name_custom.
  char name[64];
  rui_snes_pad_binds_name(path.c_str(), "custom01", name, sizeof name);
  EXPECT_STREQ(name, "Chosen");
  EXPECT_EQ(rui_snes_pad_binds_name_is_custom(path.c_str(), "custom01"), 1);
}

// save_profile takes a name, a custom flag (any non-zero value reads back as 1) and a deadzone,
// where -1 keeps the current one (here the spec default 15).
TEST_F(PadBinds, SaveProfileRules) {
  rui_n64_pad_binds_save_profile(path.c_str(), "g1", "Name", 5, -1);
  EXPECT_EQ(rui_n64_pad_binds_deadzone(path.c_str(), "g1"), 15);
  EXPECT_EQ(rui_n64_pad_binds_name_is_custom(path.c_str(), "g1"), 1);
  // An empty name keeps the stored "Name", the flag drops to 0 and 140 is clamped to 100.
  rui_n64_pad_binds_save_profile(path.c_str(), "g1", "", 0, 140);
  char name[64];
  rui_n64_pad_binds_name(path.c_str(), "g1", name, sizeof name);
  EXPECT_STREQ(name, "Name");
  EXPECT_EQ(rui_n64_pad_binds_name_is_custom(path.c_str(), "g1"), 0);
  EXPECT_EQ(rui_n64_pad_binds_deadzone(path.c_str(), "g1"), 100);
  // reset puts the profile's keys back to the spec defaults; key 2 of kN64PadSpec defaults to
  // "lefttrigger+".
  rui_n64_pad_binds_reset(path.c_str(), "g1");
  char src[48];
  rui_n64_pad_binds_source(path.c_str(), "g1", 2, src, sizeof src);
  EXPECT_STREQ(src, "lefttrigger+");
}

// Line breaks in a name become '?', so the name stays a single [gamepads] value and cannot start a
// new section; after a reload key 0 still reads "dpup".
TEST_F(PadBinds, ControlCharactersInNamesAreReplaced) {
  rui_snes_pad_binds_rename(path.c_str(), kGuid, "Evil\n[mapping]\nup = x\r");
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find(std::string(kGuid) + " = Evil?[mapping]?up = x?\n"), std::string::npos)
      << text;
  rui_pad_binds_reset_stores();
  EXPECT_EQ(label(&kSnesPadSpec, path, nullptr, 0), "dpup");
}

// Builds `count` [gamepads] entries guid0..guidN-1 and matching profiles whose deadzone equals the
// index, e.g. [mapping.guid3] with deadzone 3.
std::string many_profiles(int count) {
  std::string text = "[gamepads]\n";
  for (int i = 0; i < count; i++) text += "guid" + std::to_string(i) + " = Pad " + std::to_string(i) + "\n";
  text += "\n[mapping]\nup = dpup\n\n";
  for (int i = 0; i < count; i++)
    text += "[mapping.guid" + std::to_string(i) + "]\ndeadzone = " + std::to_string(i) + "\n";
  return text;
}

// The store loads only the first 16 profiles. Later ones are kept in the file on every rewrite but
// cannot be read or changed through the store.
TEST_F(PadBinds, SeventeenthControllerIsKeptButNotLoaded) {
  ASSERT_TRUE(vt::write_file(path, many_profiles(18)));
  EXPECT_EQ(rui_snes_pad_binds_known_count(path.c_str()), 16);
  std::string before = vt::read_file(path);
  // Setting a binding for a new GUID needs a free profile slot; with all 16 in use the call writes
  // nothing.
  rui_snes_pad_binds_set(path.c_str(), "newpad", 0, 1, 0, 0);
  EXPECT_EQ(vt::read_file(path), before);  // no free slot: nothing written

  rui_snes_pad_binds_rename(path.c_str(), "guid3", "Renamed");
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find("guid16 = Pad 16\nguid17 = Pad 17\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[mapping.guid16]\ndeadzone = 16\n\n[mapping.guid17]\ndeadzone = 17\n"),
            std::string::npos);
  EXPECT_NE(text.find("guid3 = Renamed\n"), std::string::npos);

  // After a delete the file still holds all others, the overflow ones included.
  rui_snes_pad_binds_delete(path.c_str(), "guid0");
  // Deleting guid0 freed a slot, so this reload brings guid16 in and the count is 16 again; guid17
  // stays only in the file.
  rui_pad_binds_reset_stores();
  EXPECT_EQ(rui_snes_pad_binds_known_count(path.c_str()), 16);
  EXPECT_EQ(rui_snes_pad_binds_deadzone(path.c_str(), "guid16"), 16);
  EXPECT_NE(vt::read_file(path).find("[mapping.guid17]\ndeadzone = 17\n"), std::string::npos);
}

// Deleting a GUID the store doesn't hold leaves the file untouched, marker included. Deleting the
// only known pad removes its entry and the now empty [gamepads] header.
TEST_F(PadBinds, DeleteRewritesOnlyForKnownPads) {
  rui_snes_pad_binds_rename(path.c_str(), kGuid, "Pad");
  ASSERT_TRUE(vt::write_file(path, vt::read_file(path) + "; marker\n"));
  rui_snes_pad_binds_delete(path.c_str(), "unknown");
  EXPECT_NE(vt::read_file(path).find("; marker"), std::string::npos);
  rui_snes_pad_binds_delete(path.c_str(), kGuid);
  std::string text = vt::read_file(path);
  EXPECT_EQ(text.find(kGuid), std::string::npos) << text;
  EXPECT_EQ(text.find("\n[gamepads]\n"), std::string::npos);
}

// An older file keeps its [controller] lines as they are, with no device or deadzone added and the
// blank line removed. [mapping] keeps "cross = b" and gains every missing key with its default.
TEST_F(PadBinds, LegacyPsxFileIsCompleted) {
  ASSERT_TRUE(vt::write_file(path, "[controller]\nenabled = false\n\n[mapping]\ncross = b\n"));
  rui_psx_pad_binds_init(path.c_str());
  std::string text = vt::read_file(path);
  EXPECT_EQ(text.substr(0, 30), "[controller]\nenabled = false\n[");
  EXPECT_NE(text.find("cross     = b\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ls_up     = lefty-\n"), std::string::npos);
  EXPECT_NE(text.find("rs_right  = rightx+\n"), std::string::npos);
}

// load_count counts file reads: repeated lookups on one path read it once. A write to one path
// leaves the other file alone.
TEST_F(PadBinds, ReadsOncePerPath) {
  std::string other = dir.file("other.ini");
  ASSERT_TRUE(vt::write_file(other, "[mapping]\nstart = guide\n"));
  label(&kSnesPadSpec, path, nullptr, 5);
  label(&kSnesPadSpec, path, nullptr, 5);
  EXPECT_EQ(rui_pad_binds_load_count(), 1);
  EXPECT_EQ(label(&kSnesPadSpec, other, nullptr, 5), "guide");
  EXPECT_EQ(rui_pad_binds_load_count(), 2);
  rui_snes_pad_binds_rename(other.c_str(), kGuid, "X");
  EXPECT_NE(vt::read_file(other).find("\n[gamepads]\n"), std::string::npos);
  EXPECT_EQ(vt::read_file(path).find("\n[gamepads]\n"), std::string::npos);
  // init reads the file again even when its path is already cached, so the count rises to 3.
  rui_snes_pad_binds_init(other.c_str());
  EXPECT_EQ(rui_pad_binds_load_count(), 3);
}

// When the path is a directory, reads fall back to spec defaults ("start" for key 5) and writes
// create nothing; the directory stays the only entry.
TEST_F(PadBinds, UnreadableFileIsLeftAlone) {
  std::filesystem::create_directory(path);
  EXPECT_EQ(label(&kSnesPadSpec, path, nullptr, 5), "start");
  rui_snes_pad_binds_rename(path.c_str(), kGuid, "Pad");
  rui_snes_pad_binds_set(path.c_str(), kGuid, 0, 1, 0, 0);
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A path over 1100 characters is not accepted at all: even key 0 reads "(unbound)", the deadzone
// is the spec default, and no file appears.
TEST_F(PadBinds, PathThatDoesNotFitIsNotUsed) {
  std::string longpath = dir.path().string() + "/" + std::string(1100, 'x');
  EXPECT_EQ(label(&kSnesPadSpec, longpath, nullptr, 0), "(unbound)");
  rui_snes_pad_binds_rename(longpath.c_str(), kGuid, "Pad");
  EXPECT_EQ(rui_snes_pad_binds_deadzone(longpath.c_str(), kGuid), 10);
  EXPECT_EQ(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator());
}

// Stores are handed out one per distinct spec. After kSnesPadSpec, kPsxPadSpec, kN64PadSpec and
// `a` have taken one, spec `b` gets none.
TEST_F(PadBinds, FifthSpecHasNoStore) {
  static const char* const names[1] = {"k"};
  static const char* const defaults[1] = {"a"};
  static const RuiPadSpec a = {names, defaults, 1, 0, 7, 0, nullptr, nullptr, 0};
  static const RuiPadSpec b = {names, defaults, 1, 0, 8, 0, nullptr, nullptr, 0};
  EXPECT_EQ(label(&kSnesPadSpec, path, nullptr, 0), "dpup");
  EXPECT_EQ(label(&kPsxPadSpec, dir.file("p.ini"), nullptr, 0), "dpup");
  EXPECT_EQ(label(&kN64PadSpec, dir.file("n.ini"), nullptr, 0), "a");
  EXPECT_EQ(label(&a, dir.file("a.ini"), nullptr, 0), "a");
  EXPECT_EQ(label(&b, dir.file("b.ini"), nullptr, 0), "(unbound)");
  // Without a store the deadzone comes straight from the spec's fifth field (8 here), and no file
  // is created.
  EXPECT_EQ(rui_pad_binds_deadzone(&b, dir.file("b.ini").c_str(), "x"), 8);
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.ini")));
}

// The last component after either '/' or '\' is replaced by `name`; with no separator or a null
// path the result is just `name`. An empty name, or a buffer too small for the whole result
// including its terminator, yields an empty string rather than a truncated one. For example,
// "/games/x/" (9) plus "input.ini" (9) plus the terminator needs 19 bytes.
TEST(PadBindsPaths, SiblingPath) {
  struct {
    const char* path;
    const char* name;
    int size;
    const char* expected;
  } cases[] = {
      {"C:\\games\\x\\config.ini", "input.ini", 64, "C:\\games\\x\\input.ini"},
      {"config.ini", "input.ini", 64, "input.ini"},
      {nullptr, "input.ini", 64, "input.ini"},
      {"a/b\\c/d.ini", "input.ini", 64, "a/b\\c/input.ini"},
      {"a\\b/c\\d.ini", "input.ini", 64, "a\\b/c\\input.ini"},
      {"/games/x/config.ini", "", 64, ""},
      {"/games/x/config.ini", "input.ini", 18, ""},  // would need 19 bytes
      {"/games/x/config.ini", "input.ini", 19, "/games/x/input.ini"},
  };
  for (const auto& c : cases) {
    char out[64] = "junk";
    rui_pad_binds_sibling_path(c.path, c.name, out, c.size);
    EXPECT_STREQ(out, c.expected) << (c.path ? c.path : "(null)") << " " << c.size;
  }
  char out[64];
  // This puts "input.ini" beside the given settings file through the same sibling rule.
  rui_n64_pad_binds_path("settings.ini", out, sizeof out);
  EXPECT_STREQ(out, "input.ini");
  rui_n64_pad_binds_path("/g/settings.ini", out, sizeof out);
  EXPECT_STREQ(out, "/g/input.ini");
}

// Token lookup ignores case and maps short names such as "LB" and "r3" to source names. Unknown,
// empty, null and overlong tokens (23 and 24 characters here) give null.
TEST(PadBindsSnes, LegacyTokensAndRows) {
  struct {
    const char* token;
    const char* source;
  } tokens[] = {
      {"DPadUp", "dpup"}, {"LB", "leftshoulder"}, {"r3", "rightstick"}, {"select", nullptr},
      {"", nullptr},      {nullptr, nullptr},     {"dpadupdpadupdpadupdpadu", nullptr},
      {"abcdefghijklmnopqrstuvwx", nullptr},
  };
  for (const auto& t : tokens) {
    const char* got = rui_snes_pad_binds_legacy_token(t.token);
    if (t.source)
      EXPECT_STREQ(got, t.source) << t.token;
    else
      EXPECT_EQ(got, nullptr) << (t.token ? t.token : "(null)");
  }
  // UI rows are ordered differently from the spec's keys: row 4 is key 6 and row 10 is key 5. Rows
  // outside 0..11 give -1.
  struct {
    int row, index;
  } rows[] = {{0, 0}, {4, 6}, {5, 7}, {10, 5}, {11, 4}, {12, -1}, {-1, -1}};
  for (const auto& r : rows) EXPECT_EQ(rui_snes_pad_binds_index_from_ui(r.row), r.index) << r.row;
}

}  // namespace
