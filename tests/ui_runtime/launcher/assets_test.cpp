// Shipped-file paths beside the executable, pad button names and the mods
// error line.
#include <SDL.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "launcher/launcher_internal.h"

namespace {

TEST(Asset, ResolvesBesideTheExecutable) {
  struct Case {
    const char* exe_dir;  // what the program's folder is taken to be
    const char* name;
    const char* path;
  } cases[] = {
      {"/opt/game", "assets/img/pad.tga", "/opt/game/assets/img/pad.tga"},
      {"/opt/game", "assets\\img\\pad.tga", "/opt/game/assets/img/pad.tga"},
      {"/opt/game/", "assets/fonts/a.ttf", "/opt/game/assets/fonts/a.ttf"},
      {"C:\\Games\\X", "assets\\img\\pad.tga", "C:/Games/X/assets/img/pad.tga"},
      {"/opt/game", "/usr/share/x.ini", "/usr/share/x.ini"},
      {"/opt/game", "\\\\server\\share\\x", "//server/share/x"},
      // Drive letters mean nothing here: they stay relative.
      {"/opt/game", "D:\\data\\x.ini", "/opt/game/D:/data/x.ini"},
      {"/opt/game", "C:x", "/opt/game/C:x"},
      // The folder itself for an empty or missing name, with no '/' added.
      {"/opt/game", "", "/opt/game"},
      {"/opt/game", nullptr, "/opt/game"},
  };
  for (const Case& c : cases) {
    lm_set_exe_dir_override(c.exe_dir);
    EXPECT_EQ(asset(c.name), c.path) << (c.name ? c.name : "(null)") << " in " << c.exe_dir;
  }
  lm_set_exe_dir_override(nullptr);
  // The real program folder: the name follows it after one '/'.
  const std::string here = asset("");
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(asset("a.txt"), here + "/a.txt");
}

TEST(PadButtonLabel, ConsoleNamesForSdlButtons) {
  struct Case {
    int button;
    const char* label;
  } cases[] = {
      {-1, "button"},
      {SDL_CONTROLLER_BUTTON_A, "a"},
      {SDL_CONTROLLER_BUTTON_BACK, "select"},
      {SDL_CONTROLLER_BUTTON_START, "start"},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "l1"},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "r1"},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, "l3"},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "r3"},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpup"},
      {SDL_CONTROLLER_BUTTON_MAX, "button"},
      {1000, "button"},
  };
  for (const Case& c : cases) EXPECT_STREQ(settings_pad_button_label(c.button), c.label) << c.button;
}

// A mod provider whose last error text the test chooses.
const char* s_last_error = nullptr;
const char* last_error(void*) { return s_last_error; }

TEST(ModNoteError, ProviderTextOrTheGeneralOne) {
  LauncherModel m = {};
  RecompLauncherCModProvider provider = {};
  mod_note_error(nullptr);  // nothing happens
  mod_note_error(&m);
  EXPECT_STREQ(m.mods_error, "The mod operation failed.") << "no provider";
  m.mods = &provider;
  mod_note_error(&m);
  EXPECT_STREQ(m.mods_error, "The mod operation failed.") << "no last_error slot";
  provider.last_error = last_error;
  s_last_error = "";
  mod_note_error(&m);
  EXPECT_STREQ(m.mods_error, "The mod operation failed.") << "empty text";
  s_last_error = "package x needs y";
  mod_note_error(&m);
  EXPECT_STREQ(m.mods_error, "package x needs y");
  // A long text is cut at 255 bytes, never inside a character.
  std::string long_text(254, 'a');
  long_text += "\xC3\xA9\xC3\xA9";  // two 2-byte characters straddle the cut
  s_last_error = long_text.c_str();
  mod_note_error(&m);
  EXPECT_EQ(std::string(m.mods_error), std::string(254, 'a'));
}

}  // namespace
