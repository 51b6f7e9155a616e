// SNES gamepad sections and hotkeys of config.ini: control lists, labels,
// binding gamepad inputs, profiles, pad assignment and hotkeys.
#include <SDL.h>

#include "launcher_binds_fixture.h"

namespace {

using lbt::Binds;
using lbt::ini_value;

// Labels of the launcher buttons Up, Down, Left, Right, A, B, X, Y, L, R,
// Start, Select with no config.ini.
const char* const kDefaultLabels[12] = {
    "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right", "B",     "A",
    "Y",        "X",          "L1",         "R1",          "Start", "Back",
};

// GUID of the pad whose profile section in config.ini is "Controller." followed by this GUID.
const char kGuid[] = "030000005e0400008e02000010010000";

class Snes : public Binds {
 protected:
  void SetUp() override {
    Binds::SetUp();
    load(&kSystemProfileSnes);
  }
  std::string controls(const char* key = "Controls") {
    return ini_value(vt::read_file(config), "GamepadMap", key);
  }
  std::string profile(const char* key) {
    return ini_value(vt::read_file(config), std::string("Controller.") + kGuid, key);
  }
};

// Loading writes no config.ini, and both players show the default labels.
TEST_F(Snes, DefaultsWithoutConfigFile) {
  EXPECT_FALSE(std::filesystem::exists(config));
  for (int p = 0; p < 2; p++)
    for (int b = 0; b < 12; b++) EXPECT_STREQ(m().pad_text[p][b], kDefaultLabels[b]) << p << b;
}

TEST_F(Snes, ControlListsFromGamepadMap) {
  struct Case {
    const char* name;
    const char* file;
    int player;
    std::vector<std::pair<int, const char*>> shown;  // launcher button, label
  } cases[] = {
      {"two tokens set positions 0 and 1", "[GamepadMap]\nControls = A, B\n", 0,
       {{0, "A"}, {1, "B"}, {2, "D-Pad Left"}, {4, "B"}, {11, "Back"}}},
      {"empty piece is unbound", "[GamepadMap]\nControls = A,,B\n", 0,
       {{0, "A"}, {1, "(unbound)"}, {2, "B"}, {3, "D-Pad Right"}}},
      {"case, comment and labels", "[gamepadmap]\n  controlsp2 = rb, lb, l2 ,guide # x\n", 1,
       {{0, "R1"}, {1, "L1"}, {2, "L2"}, {3, "Guide"}}},
      {"first line wins", "[GamepadMap]\nControls = X\nControls = Y\n", 0, {{0, "X"}}},
      {"other sections ignored", "[Other]\nControls = X\n[GamepadMap]\n# Controls = Y\n", 0,
       {{0, "D-Pad Up"}}},
      {"more than 12 pieces", "[GamepadMap]\nControls = 1,2,3,4,5,6,7,8,9,10,11,12,13\n", 0,
       {{0, "1"}, {11, "5"}, {10, "6"}, {9, "12"}}},
      {"player 2 untouched by Controls", "[GamepadMap]\nControls = X\n", 1, {{0, "D-Pad Up"}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(vt::write_file(config, c.file));
    // List positions are not launcher button order. Positions 0 to 3 are the d-pad, 4 is Select, 5
    // Start, and 6 to 11 are A, B, X, Y, L, R. So with thirteen pieces, button 11 shows "5",
    // button 10 shows "6", button 9 shows "12", and the thirteenth piece is dropped.
    launcher_binds_refresh(model.get());
    // Section and key names match without case, and "#" starts a comment. Tokens show as labels,
    // so rb is R1. The first Controls line wins, unlike in ini_value. Positions left out keep
    // their default labels.
    for (const auto& [button, label] : c.shown)
      EXPECT_STREQ(m().pad_text[c.player][button], label) << c.name << " button " << button;
  }
}

TEST_F(Snes, BindingGamepadInputs) {
  struct Case {
    const char* name;
    int button, type, code, sign;
    int pos;            // config position written, -1 when refused
    const char* token;  // token written
    const char* label;
  } cases[] = {
      {"A to east button", 4, 1, SDL_CONTROLLER_BUTTON_B, 0, 6, "B", "B"},
      {"L to left trigger", 8, 2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1, 10, "L2", "L2"},
      {"Select to d-pad left", 11, 1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, 4, "DpadLeft",
       "D-Pad Left"},
      {"Start cleared", 10, 0, 0, 0, 5, "", "(unbound)"},
      {"R to right shoulder", 9, 1, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, 11, "Rb", "R1"},
      {"trigger pulled negative", 8, 2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -1, -1, "", ""},
      {"left stick X", 0, 2, SDL_CONTROLLER_AXIS_LEFTX, 1, -1, "", ""},
      {"misc button", 0, 1, SDL_CONTROLLER_BUTTON_MISC1, 0, -1, "", ""},
      {"unknown type", 0, 3, 0, 0, -1, "", ""},
      {"launcher button 12", 12, 1, SDL_CONTROLLER_BUTTON_A, 0, -1, "", ""},
  };
  for (const auto& c : cases) {
    // Each case starts with no config file, so the written list is the default one with a single
    // piece changed, and position 0 must stay DpadUp.
    std::filesystem::remove(config);
    launcher_binds_refresh(model.get());
    std::string before = m().pad_text[0][c.button < 12 ? c.button : 0];
    launcher_binds_set_pad_button(model.get(), 1, c.button, c.type, c.code, c.sign);
    // Refused inputs write no file and leave the label: a trigger pulled negative, a stick axis, a
    // misc button, type 3 and button 12.
    if (c.pos < 0) {
      EXPECT_FALSE(std::filesystem::exists(config)) << c.name;
      EXPECT_EQ(before, m().pad_text[0][c.button < 12 ? c.button : 0]) << c.name;
      continue;
    }
    auto list = lbt::split_list(controls());
    ASSERT_EQ(list.size(), 12u) << c.name;
    EXPECT_EQ(list[c.pos], c.token) << c.name;
    EXPECT_EQ(list[0], "DpadUp") << c.name;
    EXPECT_STREQ(m().pad_text[0][c.button], c.label) << c.name;
    // Player 1's changes go only to Controls; ControlsP2 stays absent.
    EXPECT_EQ(controls("ControlsP2"), "<none>") << c.name;
  }
  // Player 2 writes its own list; players 3 and up are refused.
  launcher_binds_set_pad_button(model.get(), 2, 0, 1, SDL_CONTROLLER_BUTTON_Y, 0);
  EXPECT_EQ(lbt::split_list(controls("ControlsP2"))[0], "Y");
  std::string text = vt::read_file(config);
  launcher_binds_set_pad_button(model.get(), 3, 0, 1, SDL_CONTROLLER_BUTTON_Y, 0);
  // Player 3 is refused, so config.ini keeps the text it had after player 2's write.
  EXPECT_EQ(vt::read_file(config), text);
}

TEST_F(Snes, ResetPlayerRestoresDefaultControls) {
  launcher_binds_set_pad_button(model.get(), 2, 0, 1, SDL_CONTROLLER_BUTTON_Y, 0);
  launcher_binds_reset_player(model.get(), 2);
  // The reset writes the full default list instead of removing the key, and the label follows.
  EXPECT_EQ(controls("ControlsP2"),
            "DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, Y, X, Lb, Rb");
  EXPECT_STREQ(m().pad_text[1][0], "D-Pad Up");
}

TEST_F(Snes, ProfileSaveRenameDeleteApply) {
  give_pad(0, kGuid, "Pad\x01One\n");
  // A deadzone of 150 is saved as 100.
  m().settings.deadzone[0] = 150;
  EXPECT_EQ(launcher_binds_snes_profile_exists(model.get(), 1), 0);
  launcher_binds_set_pad_button(model.get(), 1, 0, 1, SDL_CONTROLLER_BUTTON_Y, 0);
  EXPECT_EQ(launcher_binds_save_snes_gamepad(model.get(), 1), 1);
  // The profile copies player 1's current list, with the Y set above at position 0.
  EXPECT_EQ(profile("Controls"), "Y, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, Y, X, Lb, Rb");
  EXPECT_EQ(profile("Deadzone"), "100");
  EXPECT_EQ(profile("Name"), "Pad?One?");  // control characters cannot break the line
  EXPECT_EQ(launcher_binds_snes_profile_exists(model.get(), 1), 1);

  launcher_binds_rename_snes_gamepad(model.get(), 1, "Living room");
  EXPECT_EQ(profile("Name"), "Living room");
  EXPECT_EQ(profile("NameCustom"), "1");
  EXPECT_STREQ(m().pad_name[0], "Living room");

  // Another launcher call: defaults in GamepadMap, the profile is applied.
  launcher_binds_reset_player(model.get(), 1);
  snprintf(m().pad_name[0], 64, "SDL name");
  // Apply brings back the profile's controls and deadzone. Its custom name wins over the name the
  // model held.
  launcher_binds_apply_snes_pad_profile(model.get(), 1);
  EXPECT_STREQ(m().pad_text[0][0], "Y");
  EXPECT_EQ(m().settings.deadzone[0], 100);
  EXPECT_STREQ(m().pad_name[0], "Living room");

  launcher_binds_delete_snes_gamepad(model.get(), 1);
  // Delete keeps the keys but empties them and sets NameCustom to 0, after which profile_exists
  // reports 0.
  EXPECT_EQ(profile("Controls"), "");
  EXPECT_EQ(profile("Name"), "");
  EXPECT_EQ(profile("NameCustom"), "0");
  EXPECT_EQ(profile("Deadzone"), "");
  EXPECT_EQ(launcher_binds_snes_profile_exists(model.get(), 1), 0);
  // An emptied profile gives the default deadzone and changes no controls.
  m().settings.deadzone[0] = 42;
  launcher_binds_apply_snes_pad_profile(model.get(), 1);
  // An emptied profile falls back to a deadzone of 10 and leaves the current controls as they are.
  EXPECT_EQ(m().settings.deadzone[0], 10);
  EXPECT_STREQ(m().pad_text[0][0], "Y");
}

TEST_F(Snes, ProfileOperationsNeedAGamepadWithGuid) {
  // No GUID: nothing written, save reports 0.
  m().settings.player_source[0] = 2;
  EXPECT_EQ(launcher_binds_save_snes_gamepad(model.get(), 1), 0);
  launcher_binds_rename_snes_gamepad(model.get(), 1, "x");
  EXPECT_FALSE(std::filesystem::exists(config));
  give_pad(2, kGuid, "Pad");
  // Player 3 is refused even with a pad and a GUID.
  EXPECT_EQ(launcher_binds_save_snes_gamepad(model.get(), 3), 0);
  // A config path that cannot be written: save reports 0.
  give_pad(0, kGuid, "Pad");
  // config.ini is made a folder so that nothing can be written to it.
  std::filesystem::create_directory(config);
  EXPECT_EQ(launcher_binds_save_snes_gamepad(model.get(), 1), 0);
  // Wrong console.
  std::filesystem::remove(config);
  m().profile = &kSystemProfileGba;
  // The GBA profile is refused before anything is written.
  EXPECT_EQ(launcher_binds_save_snes_gamepad(model.get(), 1), 0);
  EXPECT_FALSE(std::filesystem::exists(config));
}

TEST_F(Snes, HydrateGivesPlayersConnectedPads) {
  LauncherGamepadInfo pads[3] = {};
  // pads[0] has no GUID and is skipped. With a count of 2, only First is free, and player 2 gets
  // no pad rather than sharing it.
  pads[0] = {11, "No GUID", "", 0, 0.0f};
  pads[1] = {12, "First", "aaaa0000000000000000000000000001", 0, 0.0f};
  pads[2] = {13, "Second", "bbbb0000000000000000000000000002", 0, 0.0f};
  struct Case {
    const char* name;
    int count;
    const char* guid1;
    const char* guid2;
  } cases[] = {
      {"two pads", 3, pads[1].guid, pads[2].guid},
      {"one pad goes to player 1 only", 2, pads[1].guid, ""},
      {"no pads", 0, "", ""},
  };
  for (const auto& c : cases) {
    for (int p = 0; p < 2; p++) launcher_model_set_source(model.get(), p, 2, 0, nullptr, "");
    launcher_binds_hydrate_snes_pad_names(model.get(), pads, c.count);
    EXPECT_STREQ(m().settings.pad_guid[0], c.guid1) << c.name;
    EXPECT_STREQ(m().settings.pad_guid[1], c.guid2) << c.name;
    if (c.count == 0) continue;
    EXPECT_EQ(m().pad_instance_id[0], 12) << c.name;
    EXPECT_STREQ(m().pad_name[0], "First") << c.name;
  }
}

TEST_F(Snes, HydrateNamesFromProfileThenPad) {
  LauncherGamepadInfo pad = {21, "Renamed by SDL", "", 0, 0.0f};
  snprintf(pad.guid, sizeof pad.guid, "%s", kGuid);
  give_pad(0, kGuid, "Old");
  m().pad_instance_id[0] = 3;
  // With no pad connected, the name and instance id stay as they were.
  launcher_binds_hydrate_snes_pad_names(model.get(), nullptr, 0);  // not connected
  EXPECT_STREQ(m().pad_name[0], "Old");
  EXPECT_EQ(m().pad_instance_id[0], 3);
  launcher_binds_hydrate_snes_pad_names(model.get(), &pad, 1);
  // A connected pad supplies its own name and instance id.
  EXPECT_STREQ(m().pad_name[0], "Renamed by SDL");
  EXPECT_EQ(m().pad_instance_id[0], 21);
  launcher_binds_rename_snes_gamepad(model.get(), 1, "Mine");
  snprintf(m().pad_name[0], 64, "x");
  launcher_binds_hydrate_snes_pad_names(model.get(), &pad, 1);
  // A name the user typed wins over the connected pad's name.
  EXPECT_STREQ(m().pad_name[0], "Mine");
  // Not the SNES: nothing.
  m().profile = &kSystemProfilePsx;
  snprintf(m().pad_name[0], 64, "x");
  launcher_binds_hydrate_snes_pad_names(model.get(), &pad, 1);
  EXPECT_STREQ(m().pad_name[0], "x");
}

TEST_F(Snes, SetHotkeyWritesChords) {
  struct Case {
    int hotkey, keycode, mods;
    const char* key;
    const char* value;
    const char* text;
  } cases[] = {
      {2, SDLK_p, KMOD_LSHIFT, "Pause", "Shift+P", "Shift+P"},
      {2, 0, KMOD_LSHIFT, "Pause", "None", "(unbound)"},
      {0, SDLK_F5, KMOD_RCTRL | KMOD_RALT | KMOD_RSHIFT, "Fullscreen", "Ctrl+Alt+Shift+F5",
       "Ctrl+Alt+Shift+F5"},
      {17, SDLK_RETURN, KMOD_NUM, "TurboToggle", "Return", "Return"},
      {16, SDLK_l, KMOD_LCTRL | KMOD_LALT, "OpenLauncher", "Ctrl+Alt+L", "Ctrl+Alt+L"},
      {14, SDLK_SCANCODE_MASK | 300, KMOD_LCTRL, "Rewind", "None", "(unbound)"},
  };
  for (const auto& c : cases) {
    // The cases run in order against one config.ini. Right-side modifiers are written as plain
    // Ctrl, Alt and Shift, in that order, and KMOD_NUM adds nothing. Keycode 0 and a
    // scancode-masked keycode both write None and show "(unbound)".
    launcher_binds_set_hotkey(model.get(), c.hotkey, c.keycode, c.mods);
    EXPECT_EQ(ini_value(vt::read_file(config), "KeyMap", c.key), c.value) << c.key;
    EXPECT_STREQ(m().hotkey_text[c.hotkey], c.text) << c.key;
  }
  std::string text = vt::read_file(config);
  launcher_binds_set_hotkey(model.get(), 18, SDLK_p, 0);
  launcher_binds_set_hotkey(model.get(), -1, SDLK_p, 0);
  // Hotkey indexes 18 and -1 are out of range, so the file is unchanged.
  EXPECT_EQ(vt::read_file(config), text);
}

TEST_F(Snes, HotkeyTextsAtLoad) {
  ASSERT_TRUE(vt::write_file(config,
                             "[Video]\nReset = Ctrl+X\n"
                             "[keymap]\n  rewind = none\nReset = Ctrl+F1 # note\n"
                             "Fullscreen=\nPause = A\nPause = B\nTurbo = (UNBOUND)\n"));
  struct Case {
    int hotkey;
    const char* text;
  } cases[] = {
      {14, "(unbound)"}, {1, "Ctrl+F1"}, {0, "(unbound)"}, {2, "B"},  {4, "(unbound)"},
      {5, ""},           {3, "P"},       {17, "F9"},       {7, "Keypad +"},
  };
  // Every console reads the hotkeys.
  for (const SystemProfile* p : {&kSystemProfileSnes, &kSystemProfileGenesis}) {
    // Forgetting before each load keeps the previous console's stored state out of the next one.
    lbt::forget_stores();
    load(p);
    for (const auto& c : cases) EXPECT_STREQ(m().hotkey_text[c.hotkey], c.text) << c.hotkey;
  }
}

}  // namespace
