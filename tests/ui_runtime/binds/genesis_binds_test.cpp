// Genesis bindings: [input.pN] sections of settings.ini, rewritten in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

class GenesisBinds : public ::testing::Test {
 protected:
  void SetUp() override { rui_genesis_binds_forget(); }
  void TearDown() override { rui_genesis_binds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("settings.ini");
};

const char kBuilderDefault[] =
    "[video]\nwindow_scale = 2\nwidescreen = 0\nbrenmar_terrain_widescreen = 0\n[general]\n"
    "skip_launcher = 0\n";

const char kPlayer1Keys[] =
    "key.Up = 82\nkey.Down = 81\nkey.Left = 80\nkey.Right = 79\nkey.A = 29\nkey.B = 27\n"
    "key.C = 6\nkey.Start = 40\nkey.X = 4\nkey.Y = 22\nkey.Z = 7\nkey.Mode = 42\n";
const char kDefaultPads[] =
    "pad.Up = button:11\npad.Down = button:12\npad.Left = button:13\npad.Right = button:14\n"
    "pad.A = button:1\npad.B = button:0\npad.C = button:2\npad.Start = button:6\n"
    "pad.X = button:3\npad.Y = button:9\npad.Z = button:10\npad.Mode = button:4\n";

TEST_F(GenesisBinds, FirstChangeAppendsThePlayerSection) {
  ASSERT_TRUE(vt::write_file(path, kBuilderDefault));
  rui_genesis_binds_set_key(path.c_str(), 0, 11, 42);
  EXPECT_EQ(vt::read_file(path),
            std::string(kBuilderDefault) + "\n[input.p1]\n" + kPlayer1Keys + kDefaultPads);
}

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

TEST_F(GenesisBinds, MissingLinesGoAfterTheLastNonBlankLine) {
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\n  key.Up\t= 82\n# mine\n\n[video]\nx = 1\n"));
  rui_genesis_binds_set_key(path.c_str(), 0, 11, 42);
  std::string keys = kPlayer1Keys;
  EXPECT_EQ(vt::read_file(path), "[input.p1]\nkey.Up = 82\n# mine\n" +
                                     keys.substr(keys.find("key.Down")) + kDefaultPads +
                                     "\n[video]\nx = 1\n");
}

TEST_F(GenesisBinds, OtherSectionsKeepTheirBytes) {
  std::string long_line = "note = " + std::string(700, 'n');
  std::string file = "; top\r\n[other]\r\n" + long_line + "\n\n[input.p2] ; second player\n" +
                     "key.Up = 1\n\n[input.p1]\n[tail]\n  spaced = 1  \nlast";
  ASSERT_TRUE(vt::write_file(path, file));
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 1, 0), 1);  // header with a comment is read
  rui_genesis_binds_set_key(path.c_str(), 1, 1, 5);
  std::string text = vt::read_file(path);
  // Line feeds only; the long line stays one line; the rest as it was.
  EXPECT_EQ(text.substr(0, 14 + long_line.size() + 2), "; top\n[other]\n" + long_line + "\n\n")
      << text;
  EXPECT_NE(text.find("[input.p2] ; second player\nkey.Up = 1\nkey.Down = 5\n"),
            std::string::npos);
  EXPECT_NE(text.find("pad.Mode = button:4\n\n[input.p1]\n[tail]\n  spaced = 1  \nlast\n"),
            std::string::npos);
}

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

struct PadCase {
  const char* name;
  const char* file;
  int player, button;
  int key, kind, index, direction;
};

TEST_F(GenesisBinds, ReadingRules) {
  const PadCase cases[] = {
      {"axis with direction", "[input.p1]\npad.A = axis:1:-\n", 0, 4, 29, 2, 1, -1},
      {"axis without direction is +", "[input.p1]\npad.A = axis:1\n", 0, 4, 29, 2, 1, 1},
      {"unknown pad value is none", "[input.p1]\npad.A = trigger:1\n", 0, 4, 29, 0, 0, 0},
      {"lower-case button ignored", "[input.p1]\nkey.up = 5\n", 0, 0, 82, 1, 11, 0},
      {"section in other case ignored", "[Input.P1]\nkey.Up = 5\n", 0, 0, 82, 1, 11, 0},
      {"header without ']' keeps the section", "[input.p2]\n[broken\nkey.Up = 5\n", 1, 0, 5, 1,
       11, 0},
      {"non-number key is 0", "[input.p1]\nkey.Up = Up\n", 0, 0, 0, 1, 11, 0},
      {"number saturates", "[input.p1]\nkey.Up = 99999999999999\n", 0, 0, 2147483647, 1, 11, 0},
      {"player 3 has no default keys", "", 2, 0, 0, 1, 11, 0},
      {"player 2 defaults", "", 1, 6, 54, 1, 2, 0},
      {"CR LF lines", "[input.p1]\r\npad.B = button:7\r\n", 0, 5, 27, 1, 7, 0},
  };
  for (const PadCase& c : cases) {
    rui_genesis_binds_forget();
    ASSERT_TRUE(vt::write_file(path, c.file));
    int32_t kind = -9, index = -9, direction = -9;
    rui_genesis_binds_get_pad(path.c_str(), c.player, c.button, &kind, &index, &direction);
    EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), c.player, c.button), c.key) << c.name;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(index, c.index) << c.name;
    EXPECT_EQ(direction, c.direction) << c.name;
  }
}

TEST_F(GenesisBinds, PadValuesAreWrittenBack) {
  ASSERT_TRUE(vt::write_file(path, "[input.p1]\npad.A = axis:1:-\npad.B = axis:1\nkey.up = 82\n"
                                   "[Input.P2]\nkey.Up = 3\n"));
  rui_genesis_binds_set_pad(path.c_str(), 1, 2, 2, 4, 0);
  rui_genesis_binds_set_pad(path.c_str(), 0, 6, 5, 4, -1);  // unknown kind: none, no direction
  std::string text = vt::read_file(path);
  EXPECT_NE(text.find("pad.A = axis:1:-\npad.B = axis:1:+\nkey.up = 82\nkey.Up = 82\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("pad.C = none\n"), std::string::npos);
  EXPECT_NE(text.find("[Input.P2]\nkey.Up = 3\n\n[input.p2]\n"), std::string::npos);
  EXPECT_NE(text.find("pad.Left = axis:4:+\n"), std::string::npos);
  int32_t kind, index, direction;
  rui_genesis_binds_get_pad(path.c_str(), 0, 6, &kind, &index, &direction);
  EXPECT_EQ(direction, 0);
}

TEST_F(GenesisBinds, OutOfRangeAndUnreadable) {
  ASSERT_TRUE(vt::write_file(path, "x"));
  rui_genesis_binds_set_key(path.c_str(), 4, 0, 1);
  rui_genesis_binds_set_key(path.c_str(), 0, 12, 1);
  rui_genesis_binds_set_pad(path.c_str(), -1, 0, 1, 1, 0);
  rui_genesis_binds_reset(path.c_str(), 4);
  EXPECT_EQ(vt::read_file(path), "x");
  EXPECT_EQ(rui_genesis_binds_get_key(path.c_str(), 0, 12), 0);

  std::string folder = dir.file("folder.ini");
  std::filesystem::create_directory(folder);
  rui_genesis_binds_init(folder.c_str());
  rui_genesis_binds_set_key(folder.c_str(), 0, 0, 4);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);
}

}  // namespace
