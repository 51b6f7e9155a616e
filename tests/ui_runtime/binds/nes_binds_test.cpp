// NES bindings: keybinds.ini with players, Zapper options and camera keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "binds/binds_state.h"
#include "recompui_binds.h"
#include "tempdir.h"

namespace {

// Forgetting in both SetUp and TearDown keeps NES state from crossing between tests.
class NesBinds : public ::testing::Test {
 protected:
  void SetUp() override { rui_nes_binds_forget(); }
  void TearDown() override { rui_nes_binds_forget(); }
  vt::TempDir dir;
  std::string path = dir.file("keybinds.ini");
};

// The twelve camera keys are in index order, so index 6 is zoom_in and 11 is toggle. Index 12 is
// out of range.
const char kCameraLines[] =
    "look_up = Keypad 8\nlook_down = Keypad 2\nlook_left = Keypad 4\nlook_right = Keypad 6\n"
    "roll_left = Keypad 7\nroll_right = Keypad 9\nzoom_in = Keypad +\nzoom_out = Keypad -\n"
    "sprite_smaller = Keypad 1\nsprite_larger = Keypad 3\nreset = Keypad 5\ntoggle = Keypad 0\n";

// This is the exact text written for a missing file. Player 1's select is a backslash, which reads
// back as 49. Both gamepad sections repeat the same pad block.
std::string template_text() {
  std::string pad =
      "a = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\n"
      "left = dpleft\nright = dpright\ndeadzone = 16000\nanalog = true\n\n";
  return std::string(
             "# NES Controller Keybinds\n"
             "# Edit key names to customize. Use SDL key names.\n"
             "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
             "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n\n"
             "[player1]\na = Z\nb = X\nselect = \\\nstart = Return\nup = Up\ndown = Down\n"
             "left = Left\nright = Right\n\n"
             "[player2]\na = K\nb = L\nselect = Right Shift\nstart = \\\nup = W\ndown = S\n"
             "left = A\nright = D\n\n"
             "[zapper]\n"
             "# Mouse as the Zapper light gun (default on for Zapper games):\n"
             "# left click = trigger, mouse position = aim.  Set false to disable.\n"
             "mouse = true\n"
             "# Show a crosshair at the aim point (and hide the OS cursor).\n"
             "crosshair = true\n\n"
             "[camera]\n"
             "# Optional Voxel/3D camera keys. Gamepad look defaults to the right stick.\n") +
         kCameraLines +
         "\n"
         "# Gamepad bindings (SDL game-controller button names).\n"
         "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
         "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
         "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
         "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
         "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n\n"
         "[gamepad1]\n" + pad + "[gamepad2]\n" + pad;
}

// The first read creates the file from the template. Reading the created file again gives the same
// values, and the later file comparison shows that reads do not rewrite it.
TEST_F(NesBinds, MissingFileBecomesTheTemplate) {
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 0, 7), 49);
  EXPECT_EQ(vt::read_file(path), template_text());
  // Read back: the same defaults, both options on, the default camera keys.
  rui_nes_binds_forget();
  int mouse = 0, crosshair = 0;
  rui_nes_zapper_get(path.c_str(), &mouse, &crosshair);
  EXPECT_EQ(mouse, 1);
  EXPECT_EQ(crosshair, 1);
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 1, 6), 49);
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 1, 7), 229);
  EXPECT_EQ(rui_nes_camera_bind_get(path.c_str(), 11), 98);
  EXPECT_EQ(rui_nes_camera_bind_get(path.c_str(), 6), 87);
  EXPECT_EQ(vt::read_file(path), template_text());
}

// A file without a [camera] section is rewritten once by init. Its CRLF endings become LF, its own
// comment and values stay, and a blank line, the camera header and the default camera lines are
// appended. No missing player sections are added.
TEST_F(NesBinds, OlderFileGainsTheCameraSection) {
  ASSERT_TRUE(vt::write_file(path, "# mine\r\n[player1]\r\na = Q\r\n\r\n[zapper]\r\nmouse = false\r\n"));
  rui_nes_binds_init(path.c_str());
  EXPECT_EQ(vt::read_file(path), std::string("# mine\n[player1]\na = Q\n\n[zapper]\nmouse = false\n"
                                             "\n[camera]\n") +
                                     kCameraLines);
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 0, 4), 20);
  int mouse = 1;
  rui_nes_zapper_get(path.c_str(), &mouse, nullptr);
  EXPECT_EQ(mouse, 0);
}

struct ReadCase {
  const char* name;
  const char* file;
  int player, button, code;  // player -1: the mouse option instead
};

// Only certain words turn the Zapper mouse on: YES and 1 do, but "on" reads as off. Key names
// accept aliases (Enter, rshift) and SDL names. Setting names ignore case ("B"), but section names
// do not, so [Player1] leaves the default a = Z (29). Players 3 and 4 start unbound, and a later
// line overrides an earlier one.
TEST_F(NesBinds, ReadingRules) {
  const ReadCase cases[] = {
      {"YES turns the mouse on", "[zapper]\nmouse = YES\n", -1, 0, 1},
      {"1 turns the mouse on", "[zapper]\nmouse = 1\n", -1, 0, 1},
      {"on turns the mouse off", "[zapper]\nmouse = on\n", -1, 0, 0},
      {"alias Enter", "[player1]\na = Enter\n", 0, 4, 40},
      {"None unbinds", "[player1]\na = None\n", 0, 4, 0},
      {"SDL name", "[player2]\nb = Left Ctrl\n", 1, 5, 224},
      {"upper-case key", "[player2]\nB = Tab\n", 1, 5, 43},
      {"Player1 ignored", "[Player1]\na = Tab\n", 0, 4, 29},
      {"gamepad1 ignored", "[gamepad1]\na = a,b\n", 0, 4, 29},
      {"player 4", "[player4]\nselect = rshift\n", 3, 7, 229},
      {"player 3 unbound by default", "", 2, 0, 0},
      {"later line wins", "[player1]\na = Q\na = W\n", 0, 4, 26},
  };
  for (const ReadCase& c : cases) {
    rui_nes_binds_forget();
    // Every file ends with a complete [camera] section, like a file the store has already written.
    ASSERT_TRUE(vt::write_file(path, std::string(c.file) + "[camera]\n" + kCameraLines));
    int got;
    if (c.player < 0)
      rui_nes_zapper_get(path.c_str(), &got, nullptr);
    else
      got = rui_nes_binds_get(path.c_str(), c.player, c.button);
    EXPECT_EQ(got, c.code) << c.name;
  }
}

// Changes edit matching lines in place: the "# keep me" comment stays, and code 44 is written by
// its name, Space. Camera toggle with code 0 is written as None. The missing [zapper] section is
// appended, and the crosshair value 5 is written as true, since any nonzero value counts.
TEST_F(NesBinds, ChangesGoThroughTheLineEditor) {
  ASSERT_TRUE(vt::write_file(path, std::string("[player1]\n# keep me\na = Z\n\n[camera]\n") +
                                       kCameraLines));
  rui_nes_binds_set(path.c_str(), 0, 4, 44);
  rui_nes_camera_bind_set(path.c_str(), 11, 0);
  rui_nes_zapper_set(path.c_str(), 0, 5);
  std::string text = vt::read_file(path);
  EXPECT_EQ(text.substr(0, 39), "[player1]\n# keep me\na = Space\n\n[camera]") << text;
  EXPECT_NE(text.find("toggle = None\n"), std::string::npos);
  EXPECT_NE(text.find("\n[zapper]\nmouse = false\ncrosshair = true\n"), std::string::npos);

  // Resetting player 3 creates its section with eight unbound keys.
  rui_nes_binds_reset(path.c_str(), 2);
  // The new player 3 section lists its keys in button index order, up through select, which is why
  // select is button 7.
  EXPECT_NE(vt::read_file(path).find("\n\n[player3]\nup = None\ndown = None\nleft = None\n"
                                     "right = None\na = None\nb = None\nstart = None\n"
                                     "select = None\n"),
            std::string::npos);
  rui_nes_camera_bind_reset(path.c_str());
  EXPECT_NE(vt::read_file(path).find("toggle = Keypad 0\n"), std::string::npos);
  EXPECT_EQ(rui_nes_camera_bind_get(path.c_str(), 11), 98);
}

// Player index 4, button 8 and camera 12 are all out of range, as is reset of player -1. None of
// them changes a byte of the file, and reads of these indices return 0.
TEST_F(NesBinds, OutOfRangeChangesNothing) {
  rui_nes_binds_init(path.c_str());
  std::string before = vt::read_file(path);
  rui_nes_binds_set(path.c_str(), 4, 0, 5);
  rui_nes_binds_set(path.c_str(), 0, 8, 5);
  rui_nes_camera_bind_set(path.c_str(), 12, 5);
  rui_nes_binds_reset(path.c_str(), -1);
  EXPECT_EQ(vt::read_file(path), before);
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 0, 8), 0);
  EXPECT_EQ(rui_nes_camera_bind_get(path.c_str(), 12), 0);
}

// A directory at the path cannot be read, so reads fall back to the template defaults (player 1 a
// = Z reads 29). The setters create nothing inside or beside it.
TEST_F(NesBinds, UnreadableFileIsLeftAlone) {
  std::filesystem::create_directory(path);
  EXPECT_EQ(rui_nes_binds_get(path.c_str(), 0, 4), 29);
  rui_nes_binds_set(path.c_str(), 0, 4, 5);
  rui_nes_zapper_set(path.c_str(), 0, 0);
  rui_nes_camera_bind_reset(path.c_str());
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(std::filesystem::is_empty(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
