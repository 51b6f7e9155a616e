// Input sources, pad modes, the capture block and the labels of the
// launcher's controller page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/launcher_model.h"

namespace {

// Builds a model with every byte zeroed, so all settings, switches and capture flags start at 0.
// It then sets the profile and two players. Tests that need a feature switch it on afterwards, and
// passing nullptr checks behaviour with no system profile.
std::unique_ptr<LauncherModel> make_model(const SystemProfile* profile = &kSystemProfileSnes) {
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  m->profile = profile;
  m->player_count = 2;
  return m;
}

// Drives player slot 3 through a fixed sequence of set and cycle calls and checks all five stored
// fields after each step. The rows show that cycling runs 2, 0, 1, 2 and, unlike setting source 0,
// leaves the pad name and GUID in place. Each set call passes pad index 7, but 8 is read back.
// Source 5 is stored as 2 with the pad cleared.
TEST(LauncherInput, SourceTransitions) {
  struct Step {
    const char* name;
    int source;  // -1: cycle instead of set
    // Source read back from settings after the step; for cycle steps it is also the value the
    // cycle call must return.
    int expected_source;
    const char* pad_name;   // what pad_name holds afterwards
    const char* guid;       // what pad_guid holds afterwards
    // Stored pad index: every set call here passes 7, and 8 is read back whenever a pad is kept.
    int pad_index;
    int pad_mode;           // with Analog/D-Pad offered and no profile list
  } steps[] = {
      {"gamepad chosen", 2, 2, "Pro Controller", "03000000", 8, 1},
      {"cycle from gamepad keeps the pad", -1, 0, "Pro Controller", "03000000", 8, 1},
      {"cycle to keyboard", -1, 1, "Pro Controller", "03000000", 8, 2},
      {"cycle to gamepad", -1, 2, "Pro Controller", "03000000", 8, 1},
      {"none clears the pad", 0, 0, "", "", 0, 1},
      {"gamepad again", 2, 2, "Pro Controller", "03000000", 8, 1},
      {"source 5 stores gamepad but clears the pad", 5, 2, "", "", 0, 1},
      {"keyboard", 1, 1, "", "", 0, 2},
  };
  // No profile and both switches on, so pad mode follows the source. Gamepad gives 1 and keyboard
  // gives 2, while source 0 leaves the 1 from the preceding gamepad step.
  auto m = make_model(nullptr);
  m->pad_modes_offered = m->profile_pad_modes = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // A negative source in the row means cycle; the cycle's return value is checked against the
    // same expected source as the stored field.
    if (s.source < 0)
      EXPECT_EQ(launcher_model_cycle_player_src(m.get(), 3), s.expected_source);
    else
      launcher_model_set_source(m.get(), 3, s.source, 7, "Pro Controller", "03000000");
    EXPECT_EQ(m->settings.player_source[3], s.expected_source);
    EXPECT_STREQ(m->pad_name[3], s.pad_name);
    EXPECT_STREQ(m->settings.pad_guid[3], s.guid);
    EXPECT_EQ(m->settings.pad_index[3], s.pad_index);
    EXPECT_EQ(m->settings.pad_mode[3], s.pad_mode);
  }
  // A gamepad without a name is called "Gamepad"; long texts are cut.
  std::string long_guid(60, 'g');
  // Player 9 is past the table, and the test expects its data in slot 7. The null name becomes
  // Gamepad, the 60-character GUID keeps only its first 39 characters, and pad index 0 is stored
  // as 1.
  launcher_model_set_source(m.get(), 9, 2, 0, nullptr, long_guid.c_str());
  EXPECT_STREQ(m->pad_name[7], "Gamepad");
  EXPECT_EQ(std::string(m->settings.pad_guid[7]), std::string(39, 'g'));
  EXPECT_EQ(m->settings.pad_index[7], 1);
}

TEST(LauncherInput, PadModeFollowsSourceOnlyWithoutAProfileList) {
  // kSystemProfileGenesis carries its own pad mode list, so choosing the keyboard does not force
  // mode 2 as it does with no profile; the mode 1 set beforehand survives.
  auto m = make_model(&kSystemProfileGenesis);
  m->pad_modes_offered = m->profile_pad_modes = 1;
  m->settings.pad_mode[0] = 1;
  launcher_model_set_source(m.get(), 0, 1, 0, nullptr, nullptr);
  EXPECT_EQ(m->settings.pad_mode[0], 1) << "the Genesis pad modes are not Analog/D-Pad";
}

// Player 0 starts as a gamepad so that the mouse switch's effect on source, pad mode and pad name
// can be seen.
TEST(LauncherInput, MouseSource) {
  auto m = make_model(nullptr);
  m->pad_modes_offered = m->profile_pad_modes = 1;
  launcher_model_set_source(m.get(), 0, 2, 4, "Pad", "guid");
  // mouse_offered is still 0 from the zeroed model, so this call must change nothing.
  launcher_model_set_mouse_source(m.get(), 1);
  EXPECT_EQ(m->settings.player_source[0], 2) << "mouse not offered: nothing";
  m->mouse_offered = 1;
  // Any nonzero value turns the mouse on: 7 is stored as 1 in mouse_enabled. Player 0 becomes
  // keyboard with pad mode 2 and an empty pad name.
  launcher_model_set_mouse_source(m.get(), 7);
  EXPECT_EQ(m->settings.player_source[0], 1);
  EXPECT_EQ(m->settings.mouse_enabled, 1);
  EXPECT_EQ(m->settings.pad_mode[0], 2);
  EXPECT_STREQ(m->pad_name[0], "");
  EXPECT_STREQ(launcher_model_player_src_label(m.get(), 0), "Keyboard + Mouse");
  // Only player 0's label mentions the mouse; player 1 on the keyboard reads plain Keyboard while
  // the mouse is on.
  m->settings.player_source[1] = 1;
  EXPECT_STREQ(launcher_model_player_src_label(m.get(), 1), "Keyboard");
  launcher_model_set_mouse_source(m.get(), 0);
  EXPECT_STREQ(launcher_model_player_src_label(m.get(), 0), "Keyboard");
}

// Each row gets a fresh model and places the source and starting mode in expected_player's slot,
// then calls the setter with player, which may differ. With no profile, keyboard players stay at
// mode 2 whatever is asked. Gamepads clamp the request into 1..2 (3 gives 2, 0 gives 1), and
// player 5 writes slot 1. With kSystemProfileGenesis, mode 1 is accepted, while 2 is refused and
// the starting 1 stays.
TEST(LauncherInput, PadModeRules) {
  struct Case {
    const char* name;
    const SystemProfile* profile;
    int player, source, start, mode, expected_player, expected;
  } cases[] = {
      {"keyboard ignores analog", nullptr, 0, 1, 2, 1, 0, 2},
      {"keyboard takes d-pad", nullptr, 0, 1, 1, 2, 0, 2},
      {"gamepad clamps 3 to 2", nullptr, 1, 2, 1, 3, 1, 2},
      {"gamepad clamps 0 to 1", nullptr, 1, 2, 2, 0, 1, 1},
      {"player 5 counts as player 2", nullptr, 5, 2, 2, 1, 1, 1},
      {"genesis list id", &kSystemProfileGenesis, 0, 2, 0, 1, 0, 1},
      {"genesis unknown id", &kSystemProfileGenesis, 0, 2, 1, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_model(c.profile);
    m->pad_modes_offered = m->profile_pad_modes = 1;
    m->settings.player_source[c.expected_player] = c.source;
    m->settings.pad_mode[c.expected_player] = c.start;
    launcher_model_set_pad_mode(m.get(), c.player, c.mode);
    EXPECT_EQ(m->settings.pad_mode[c.expected_player], c.expected);
  }
  // With only pad_modes_offered set the setter is refused, so the zeroed mode 0 stays.
  auto m = make_model(nullptr);
  m->pad_modes_offered = 1;  // the choice needs both switches
  launcher_model_set_pad_mode(m.get(), 0, 2);
  EXPECT_EQ(m->settings.pad_mode[0], 0);
}

// With kSystemProfileGenesis, mode 0 gives 8 buttons and mode 1 gives 12; mode 7, outside both,
// also gives 12. Player 6 is asked as well and must match player index 1. With mode 0, no profile
// gives 12, kSystemProfilePsx gives 24 and kSystemProfileNes gives 8.
TEST(LauncherInput, ActiveButtonCount) {
  auto m = make_model(&kSystemProfileGenesis);
  struct Case {
    int mode, expected;
  } cases[] = {{0, 8}, {1, 12}, {7, 12}};
  for (const Case& c : cases) {
    m->settings.pad_mode[1] = c.mode;
    EXPECT_EQ(launcher_model_active_button_count(m.get(), 1), c.expected) << c.mode;
    EXPECT_EQ(launcher_model_active_button_count(m.get(), 6), c.expected) << "player 6 reads 2";
  }
  EXPECT_EQ(launcher_model_active_button_count(make_model(nullptr).get(), 0), 12);
  EXPECT_EQ(launcher_model_active_button_count(make_model(&kSystemProfilePsx).get(), 0), 24);
  EXPECT_EQ(launcher_model_active_button_count(make_model(&kSystemProfileNes).get(), 0), 8);
}

TEST(LauncherInput, DeadzoneMouseGyroAndSkip) {
  auto m = make_model();
  // Player -4 lands in slot 0, and 140 is clamped to 100.
  launcher_model_set_deadzone(m.get(), -4, 140);
  EXPECT_EQ(m->settings.deadzone[0], 100);
  // Player 12 lands in slot 7: 0 minus 30 is clamped to 0, then adding 15 gives 15.
  launcher_model_deadzone_delta(m.get(), 12, -30);
  EXPECT_EQ(m->settings.deadzone[7], 0);
  launcher_model_deadzone_delta(m.get(), 7, 15);
  EXPECT_EQ(m->settings.deadzone[7], 15);

  // Mouse sensitivity is clamped to 0.01..0.5: 0.001 rises to 0.01 and 2.0 falls to 0.5.
  launcher_model_set_mouse_sensitivity(m.get(), 0.001f);
  EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.01f);
  launcher_model_set_mouse_sensitivity(m.get(), 2.0f);
  EXPECT_FLOAT_EQ(m->settings.mouse_sensitivity, 0.5f);
  EXPECT_EQ(launcher_model_toggle_mouse_invert_x(m.get()), 1);
  EXPECT_EQ(launcher_model_toggle_mouse_invert_x(m.get()), 0);
  // An invert value of 5 counts as on, so toggling it gives 0 rather than 6 or 4.
  m->settings.mouse_invert_y = 5;
  EXPECT_EQ(launcher_model_toggle_mouse_invert_y(m.get()), 0);
  // -9 is stored as -1 in bind slot 2; the value written to slot 3 is not checked.
  launcher_model_set_mouse_bind(m.get(), 2, -9);
  launcher_model_set_mouse_bind(m.get(), 3, 4);
  EXPECT_EQ(m->settings.mouse_bind[2], -1);

  // gyro_offered is 0 here, so 2.0 is ignored. Once the gyro is offered, 9.0 is clamped to 4.0.
  launcher_model_set_gyro_sensitivity(m.get(), 2.0f);
  EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 0.0f) << "gyro not offered";
  m->gyro_offered = 1;
  launcher_model_set_gyro_sensitivity(m.get(), 9.0f);
  EXPECT_FLOAT_EQ(m->settings.gyro_sensitivity, 4.0f);

  // Turning skip on needs a confirmation: the request returns 0, leaves skip_launcher at 0 and
  // opens the dialog. Cancel closes it; a second request followed by confirm sets 1 and closes it.
  // Turning skip off happens at once: the request returns 1, clears the setting and opens nothing.
  EXPECT_EQ(launcher_model_request_skip_toggle(m.get()), 0);
  EXPECT_EQ(m->settings.skip_launcher, 0);
  EXPECT_TRUE(m->skip_confirm_open);
  launcher_model_skip_cancel(m.get());
  EXPECT_FALSE(m->skip_confirm_open);
  launcher_model_request_skip_toggle(m.get());
  launcher_model_skip_confirm(m.get());
  EXPECT_EQ(m->settings.skip_launcher, 1);
  EXPECT_FALSE(m->skip_confirm_open);
  EXPECT_EQ(launcher_model_request_skip_toggle(m.get()), 1);
  EXPECT_EQ(m->settings.skip_launcher, 0);
  EXPECT_FALSE(m->skip_confirm_open);
}

TEST(LauncherInput, CaptureBeginAndCancel) {
  auto m = make_model();  // 12 buttons
  // Both other capture kinds start on, so a refused begin can be seen to leave them alone and an
  // accepted one to end them.
  m->camera_capture_active = m->hotkey_capture_active = 1;
  // Index 12 is one past the 12 buttons, so begin_capture refuses it and returns 12 without
  // touching any flag.
  EXPECT_EQ(launcher_model_begin_capture(m.get(), 12), 12);
  EXPECT_FALSE(m->capture_active);
  EXPECT_TRUE(m->camera_capture_active) << "a refused capture changes nothing";
  // A slot capture starts a key capture (capture_pad 0) with capture_mouse_ok set. It ends the
  // camera and hotkey captures, so the capture kinds do not run together.
  EXPECT_EQ(launcher_model_begin_capture_slot(m.get(), 3, 1), 1);
  EXPECT_TRUE(m->capture_active);
  EXPECT_EQ(m->capture_index, 3);
  EXPECT_EQ(m->capture_slot, 1);
  EXPECT_FALSE(m->capture_pad);
  EXPECT_TRUE(m->capture_mouse_ok);
  EXPECT_FALSE(m->camera_capture_active);
  EXPECT_FALSE(m->hotkey_capture_active);
  // While a capture runs, an invalid button index does not refuse the call. It turns the running
  // capture into a pad capture and keeps index 3.
  EXPECT_EQ(launcher_model_begin_pad_capture(m.get(), -1), 12);
  EXPECT_TRUE(m->capture_pad) << "an invalid button switches a running capture to the pad";
  EXPECT_EQ(m->capture_index, 3);

  launcher_model_cancel_capture(m.get());
  EXPECT_FALSE(m->capture_active);
  EXPECT_FALSE(m->capture_pad);
  // With no capture running, index 40 only returns 12 and starts nothing.
  EXPECT_EQ(launcher_model_begin_pad_capture(m.get(), 40), 12);
  EXPECT_FALSE(m->capture_pad) << "no capture running: nothing";

  // Hotkey 18 is refused, matching launcher_hotkey_name(18) reading ?. Index 17 is accepted and
  // ends the button capture begun just before it.
  launcher_model_begin_hk_capture(m.get(), 18);
  EXPECT_FALSE(m->hotkey_capture_active);
  launcher_model_begin_capture(m.get(), 0);
  launcher_model_begin_hk_capture(m.get(), 17);
  EXPECT_TRUE(m->hotkey_capture_active);
  EXPECT_FALSE(m->capture_active);
  EXPECT_EQ(m->hotkey_capture_index, 17);
  // A camera capture ends the running hotkey capture. Index 11 is accepted here, while 12 is
  // refused further down.
  launcher_model_begin_camera_capture(m.get(), 11);
  EXPECT_TRUE(m->camera_capture_active);
  EXPECT_FALSE(m->hotkey_capture_active);
  EXPECT_EQ(m->camera_capture_index, 11);
  launcher_model_cancel_camera_capture(m.get());
  launcher_model_cancel_hk_capture(m.get());
  EXPECT_FALSE(m->camera_capture_active);
  launcher_model_begin_camera_capture(m.get(), 12);
  EXPECT_FALSE(m->camera_capture_active);
  // Cancel and begin calls accept a null model, and begin_capture returns 0 for it.
  launcher_model_cancel_capture(nullptr);
  launcher_model_begin_camera_capture(nullptr, 1);
  EXPECT_EQ(launcher_model_begin_capture(nullptr, 1), 0);
}

TEST(LauncherInput, CapturedCodesGoToTheRightTable) {
  auto m = make_model(&kSystemProfileGenesis);
  m->selected_player = 1;
  m->settings.pad_mode[1] = 0;  // 3-button pad: 8 buttons
  // Index 9 is past the eight buttons of mode 0, so key code 44 is not written to the table.
  launcher_model_begin_capture(m.get(), 9);
  launcher_model_set_captured_key(m.get(), 44);
  EXPECT_EQ(m->settings.key_table[1][9], 0) << "beyond the pad mode's buttons";
  // A key capture on button 5 of selected player 1 ignores a pad code but stores a key. It stays
  // active, so later codes land in the same entry.
  launcher_model_begin_capture(m.get(), 5);
  launcher_model_set_captured_pad(m.get(), 3);
  EXPECT_EQ(m->settings.pad_table[1][5], 0) << "a key capture takes no pad code";
  launcher_model_set_captured_key(m.get(), 44);
  EXPECT_EQ(m->settings.key_table[1][5], 44);
  EXPECT_TRUE(m->capture_active) << "storing does not end the capture";
  // Switching the running capture to the pad makes it ignore keys and take pad codes instead.
  launcher_model_begin_pad_capture(m.get(), 5);
  launcher_model_set_captured_key(m.get(), 45);
  EXPECT_EQ(m->settings.key_table[1][5], 44) << "a pad capture takes no key";
  launcher_model_set_captured_pad(m.get(), 1003);
  EXPECT_EQ(m->settings.pad_table[1][5], 1003);

  m->assist_binds_offered = 1;
  m->assist_bind_count = 3;
  // With three assist binds, index 3 is refused. Index 2 in slot 1 sets capture_assist, and the
  // next pad code goes to assist_pads[2] rather than the player's pad_table.
  launcher_model_begin_assist_capture(m.get(), 3, 0);
  EXPECT_FALSE(m->capture_assist);
  launcher_model_begin_assist_capture(m.get(), 2, 1);
  EXPECT_TRUE(m->capture_assist);
  launcher_model_set_captured_pad(m.get(), 105);
  EXPECT_EQ(m->settings.assist_pads[2], 105);
  EXPECT_EQ(m->settings.pad_table[1][2], 0);
  launcher_model_cancel_capture(m.get());
  EXPECT_FALSE(m->capture_assist);

  // Resetting assist bindings copies the default arrays: keys[0] becomes 30 and pads[7] becomes 2.
  // pads[2] returns to its zero default, dropping the captured 105.
  m->assist_default_keys[0] = 30;
  m->assist_default_pads[7] = 2;
  launcher_model_reset_assist_bindings(m.get());
  EXPECT_EQ(m->settings.assist_keys[0], 30);
  EXPECT_EQ(m->settings.assist_pads[2], 0);
  EXPECT_EQ(m->settings.assist_pads[7], 2);
  // Without has_defaults the player reset does nothing. With it, player 1's tables come from
  // defaults, so the captured 44 and 1003 fall back to 0 and slot 0 takes 82.
  launcher_model_reset_player_bindings(m.get(), 1);
  EXPECT_EQ(m->settings.key_table[1][5], 44) << "no defaults: nothing";
  m->has_defaults = 1;
  m->defaults.key_table[1][0] = 82;
  launcher_model_reset_player_bindings(m.get(), 1);
  EXPECT_EQ(m->settings.key_table[1][5], 0);
  EXPECT_EQ(m->settings.key_table[1][0], 82);
  EXPECT_EQ(m->settings.pad_table[1][5], 0);
}

// Inputs map-all visits on the PlayStation pad, in order.
const std::vector<int> kExpectedPsxOrder = {0,  1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4,
                                            20, 21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};

// For each row, player 2 on kSystemProfilePsx walks all 24 map-all steps. A pad capture is used
// only for a gamepad source with a non-empty GUID; otherwise keys are bound, and every pad step
// after the first waits for a release. After the 24th advance the walk has ended, with every flag
// cleared and map_all_step back at 0.
TEST(LauncherInput, MapAllWalk) {
  struct Case {
    const char* name;
    int source;
    const char* guid;
    bool pad;
  } cases[] = {
      {"gamepad player", 2, "030000005e040000", true},
      {"keyboard player", 1, "", false},
      {"gamepad without a GUID binds keys", 2, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = make_model(&kSystemProfilePsx);
    m->selected_player = 2;
    m->settings.player_source[2] = c.source;
    strcpy(m->settings.pad_guid[2], c.guid);
    launcher_model_begin_map_all(m.get());
    std::vector<int> visited;
    // capture_index before each advance is the button being bound; collecting it gives the
    // visiting order compared with kExpectedPsxOrder.
    for (int i = 0; i < 24; ++i) {
      ASSERT_TRUE(m->map_all_active);
      ASSERT_TRUE(m->capture_active);
      EXPECT_EQ(m->map_all_step, i);
      EXPECT_EQ(m->capture_pad, c.pad);
      EXPECT_EQ(m->capture_wait_release, c.pad && i > 0);
      visited.push_back(m->capture_index);
      launcher_model_map_all_advance(m.get());
    }
    EXPECT_EQ(visited, kExpectedPsxOrder);
    EXPECT_FALSE(m->map_all_active);
    EXPECT_FALSE(m->capture_active);
    EXPECT_FALSE(m->capture_pad);
    EXPECT_FALSE(m->capture_wait_release);
    EXPECT_EQ(m->map_all_step, 0);
  }
  // Map-all is refused for kSystemProfileSnes, so map_all_active stays 0.
  auto snes = make_model(&kSystemProfileSnes);
  launcher_model_begin_map_all(snes.get());
  EXPECT_FALSE(snes->map_all_active) << "map-all is for the PlayStation pad";
}

// Player 4's label: sources 0 and below read None, and 1 reads Keyboard. Source 2 reads the pad
// name, but the generic name Gamepad gives way to the GUID, and an empty name and GUID read
// Gamepad.
TEST(LauncherInput, Labels) {
  auto m = make_model();
  struct Case {
    int source;
    const char* pad_name;
    const char* guid;
    const char* expected;
  } cases[] = {
      {0, "", "", "None"},         {-3, "", "", "None"},
      {1, "", "", "Keyboard"},     {2, "Xbox Series", "abc", "Xbox Series"},
      {2, "Gamepad", "abc", "abc"}, {2, "", "", "Gamepad"},
  };
  for (const Case& c : cases) {
    m->settings.player_source[4] = c.source;
    strcpy(m->pad_name[4], c.pad_name);
    strcpy(m->settings.pad_guid[4], c.guid);
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 4), c.expected);
  }
  struct ScaleCase {
    int scale;
    const char* expected;
  } scales[] = {{0, "1x"}, {-2, "1x"}, {3, "3x"}, {12, "12x"}};
  // Scales of 0 and below read 1x; other scales print as the number followed by x, so 12 gives
  // 12x.
  for (const ScaleCase& c : scales) {
    m->settings.window_scale = c.scale;
    EXPECT_STREQ(launcher_model_scale_label(m.get()), c.expected);
  }
  m->settings.audio_freq = 32040;
  EXPECT_STREQ(launcher_model_freq_label(m.get()), "32040 Hz");
  // Index 12 for buttons, 18 for hotkeys and 8 for views read ?, while 11, 17 and 7 still name an
  // entry. An all-ones unsigned view index also reads ?.
  EXPECT_STREQ(launcher_button_name(0), "Up");
  EXPECT_STREQ(launcher_button_name(11), "Select");
  EXPECT_STREQ(launcher_button_name(12), "?");
  EXPECT_STREQ(launcher_hotkey_name(17), "Fast-forward toggle");
  EXPECT_STREQ(launcher_hotkey_name(18), "?");
  EXPECT_STREQ(launcher_view_name(7), "Lobby");
  EXPECT_STREQ(launcher_view_name(8), "?");
  EXPECT_STREQ(launcher_view_name(0xFFFFFFFFu), "?");
}

}  // namespace
