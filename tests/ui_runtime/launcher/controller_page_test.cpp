// The controller page: which sections show under which conditions, the
// deadzone range, the gyro readout, the rename dialogs, and the Assist
// Tools page with its controller column and PlayStation chord hint.
#include <string>
#include <vector>

#include "controller_test_support.h"

using namespace controller_test;

namespace {

// Draws the whole controller page and runs two frames before the test reads what it drew.
class PageTest : public ControllerTest {
 public:
  void page() {
    draw([this] { draw_controller_config_view(m(), theme_); });
    frame();
    frame();
  }
};

// [1] Sections

RecompLauncherCModFeature feature(int enabled, int camera) {
  // Zeroed so every field but the two flags reads 0.
  RecompLauncherCModFeature f;
  memset(&f, 0, sizeof f);
  f.enabled = enabled;
  f.camera_controls = camera;
  return f;
}

// Only the first name is used: the hosts below give a count of 1.
const char* const kAssistNames[] = {"Rewind", nullptr};

TEST_F(PageTest, SectionsFollowTheirConditions) {
  // Per case: the console, a host setting applied at init, a model change made after init, and the
  // section windows expected drawn and not drawn.
  struct Case {
    const char* name;
    const char* console;
    std::function<void(LauncherHostConfig&)> host;
    std::function<void(LauncherModel*)> after;
    std::vector<std::string> shown, hidden;
  };
  // Only the third feature is both enabled and has camera controls; camera_off keeps the other
  // two, so a disabled camera feature or an enabled one without camera controls shows no camera
  // section.
  Features camera_on{{feature(0, 1), feature(1, 0), feature(1, 1)}};
  Features camera_off{{feature(0, 1), feature(1, 0)}};
  RecompLauncherCModProvider provider_on, provider_off, provider_bare;
  memset(&provider_on, 0, sizeof provider_on);
  provider_on.user = &camera_on;
  provider_on.feature_count = feature_count;
  provider_on.get_feature = feature_at;
  // Copies the callbacks and swaps only the feature list.
  provider_off = provider_on;
  provider_off.user = &camera_off;
  // User data but no feature_count or get_feature: the case below expects no camera section.
  memset(&provider_bare, 0, sizeof provider_bare);
  provider_bare.user = &camera_on;
  const Case cases[] = {
      {"plain psx", "PLAYSTATION", {}, {}, {"cfg_src", "cfg_binds"},
       {"cfg_pak", "cfg_mouse", "cfg_motion", "cfg_camera", "cfg_zapper", "cfg_assist_binds"}},
      {"pak ports", "NINTENDO 64", [](LauncherHostConfig& h) { h.pak_port_count = 4; }, {},
       {"cfg_pak"}, {}},
      {"mouse for a keyboard player", "PLAYSTATION", [](LauncherHostConfig& h) { h.mouse_offered = 1; },
       [](LauncherModel* m) { launcher_model_set_source(m, 0, 1, 0, nullptr, nullptr); },
       {"cfg_mouse"}, {}},
      {"no mouse for a pad player", "PLAYSTATION", [](LauncherHostConfig& h) { h.mouse_offered = 1; },
       [](LauncherModel* m) { launcher_model_set_source(m, 0, 2, 1, "P", "g"); }, {}, {"cfg_mouse"}},
      {"gyro, first player", "PLAYSTATION", [](LauncherHostConfig& h) { h.gyro_offered = 1; }, {},
       {"cfg_motion"}, {}},
      {"gyro, second player", "PLAYSTATION", [](LauncherHostConfig& h) { h.gyro_offered = 1; },
       [](LauncherModel* m) { m->selected_player = 1; }, {}, {"cfg_motion"}},
      {"camera feature", "NINTENDO ENTERTAINMENT SYSTEM", {},
       [&](LauncherModel* m) { m->mods = &provider_on; }, {"cfg_camera"}, {}},
      {"camera feature, second player", "NINTENDO ENTERTAINMENT SYSTEM", {},
       [&](LauncherModel* m) {
         m->mods = &provider_on;
         m->selected_player = 1;
       },
       {}, {"cfg_camera"}},
      {"no enabled camera feature", "NINTENDO ENTERTAINMENT SYSTEM", {},
       [&](LauncherModel* m) { m->mods = &provider_off; }, {}, {"cfg_camera"}},
      {"provider without features", "NINTENDO ENTERTAINMENT SYSTEM", {},
       [&](LauncherModel* m) { m->mods = &provider_bare; }, {}, {"cfg_camera"}},
      {"zapper and assist", "NINTENDO ENTERTAINMENT SYSTEM",
       [](LauncherHostConfig& h) {
         h.zapper_offered = 1;
         h.assist_binds_offered = 1;
         h.assist_bind_names = kAssistNames;
         h.assist_bind_count = 1;
       },
       {}, {"cfg_binds", "cfg_zapper", "cfg_assist_binds"}, {}},
      {"bindings hidden", "NINTENDO ENTERTAINMENT SYSTEM",
       [](LauncherHostConfig& h) {
         h.controller_binds_offered = 0;
         h.zapper_offered = 1;
         h.assist_binds_offered = 1;
         h.assist_bind_names = kAssistNames;
         h.assist_bind_count = 1;
       },
       [&](LauncherModel* m) { m->mods = &provider_on; }, {"cfg_src", "cfg_camera"},
       {"cfg_binds", "cfg_zapper", "cfg_assist_binds"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // init builds a fresh model per case, so the after hook runs once that model exists.
    init(c.console, c.host);
    if (c.after) c.after(m());
    page();
    for (const std::string& s : c.shown) EXPECT_TRUE(drawn(s)) << s;
    for (const std::string& s : c.hidden) EXPECT_FALSE(drawn(s)) << s;
  }
}

// [2] Deadzone slider range

TEST_F(PageTest, DeadzoneRangeGrowsOnlyForAStoredValueAbove50) {
  // For 30 and 50 the slider's right end stores 50; a stored 60 widens the range so the right end
  // stores 100.
  for (const int stored : {30, 50, 60}) {
    SCOPED_TRACE(stored);
    init("PLAYSTATION");
    m()->settings.deadzone[0] = stored;
    page();
    ImGuiWindow* src = child("cfg_src");
    ASSERT_TRUE(src);
    const ImGuiID dz = id_from(src->ID, {"##dz"});
    // Finds where the slider is hovered inside a box below the section's top, sampled every 8
    // pixels; a negative x means it was not found.
    const ImVec2 at = find(dz, ImVec2(src->Pos.x, src->Pos.y + 30.0f),
                           ImVec2(src->Pos.x + 600.0f, src->Pos.y + 140.0f), 8.0f);
    ASSERT_GE(at.x, 0.0f);
    // The right end of the slider is its largest value.
    float x = at.x;
    // Steps right 2 pixels a frame until the slider loses hover; x then lies just past its right
    // end, and a click 1 pixel back lands on the largest value.
    while (x < src->Pos.x + 900.0f) {
      ImGui::GetIO().AddMousePosEvent(x + 2.0f, at.y);
      frame();
      if (GImGui->HoveredId != dz) break;
      x += 2.0f;
    }
    mouse_click(ImVec2(x - 1.0f, at.y), 0);
    EXPECT_EQ(m()->settings.deadzone[0], stored > 50 ? 100 : 50);
  }
}

// [3] Gyro readout

TEST_F(PageTest, GyroOutputClampsAndReadsMinusZeroWithoutASensor) {
  // Rate times sensitivity times -128, clamped to 1536 either way: 1 × 2 gives -256, 1 × 20 gives
  // -2560 clamped to -1536, 4 × -20 gives 10240 clamped to 1536.
  EXPECT_FLOAT_EQ(controller_gyro_output(1.0f, 2.0f), -256.0f);
  EXPECT_FLOAT_EQ(controller_gyro_output(1.0f, 20.0f), -1536.0f);
  EXPECT_FLOAT_EQ(controller_gyro_output(4.0f, -20.0f), 1536.0f);

  init("PLAYSTATION", [](LauncherHostConfig& h) { h.gyro_offered = 1; });
  m()->settings.gyro_sensitivity = 1.0f;
  page();
  EXPECT_TRUE(shows("No gyro controller detected")) << text_;
  // With no sensor the zero rate is still negated, which prints as -0.
  EXPECT_TRUE(shows("Output -0 / 1536")) << text_;

  LauncherGamepadInfo p = pad(3, "Motion Pad", "gm");
  p.has_gyro = 1;
  p.gyro = 2.0f;
  pads({p});
  launcher_model_set_source(m(), 0, 2, 3, "Motion Pad", "gm");
  // Redrawn with the motion pad as source: the readout adds its rate, +2.00 rad/s, after the
  // output.
  page();
  EXPECT_TRUE(shows("Motion Pad"));
  EXPECT_TRUE(shows("Output -256 / 1536   Sensor +2.00 rad/s")) << text_;

  // Same pad, sensor flag cleared.
  g_pads[0].has_gyro = 0;
  page();
  EXPECT_TRUE(shows("Selected controller has no gyro sensor"));
}

// [4] Rename dialog

TEST_F(PageTest, RenameNeedsANameAndEnterConfirms) {
  pads({pad(2, "Old", "gr")});
  launcher_model_set_source(m(), 0, 2, 2, "Old", "gr");
  page();
  ImGuiWindow* src = child("cfg_src");
  ASSERT_TRUE(src);
  // The dialog opens with the current pad name in its buffer.
  press(id_from(src->ID, {"Rename Gamepad"}));
  frame();
  ASSERT_TRUE(ImGui::IsPopupOpen("Rename Gamepad", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel));
  EXPECT_STREQ(g_controller_page.psx_rename_buf, "Old");

  // An empty name: OK is disabled and Enter keeps the dialog.
  g_controller_page.psx_rename_buf[0] = 0;
  ImGuiWindow* popup = ImGui::FindWindowByName("Rename Gamepad");
  ASSERT_TRUE(popup);
  press(id_from(popup->ID, {"OK"}));
  EXPECT_STREQ(m()->pad_name[0], "Old");
  EXPECT_TRUE(g_controller_page.psx_rename_open);

  // A name and Enter in the field rename the pad and close the dialog.
  ImGui::ActivateItemByID(id_from(popup->ID, {"##rename_pad"}));
  frame();
  frame();
  ImGui::GetIO().AddInputCharactersUTF8("New");
  frame();
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, true);
  frame();
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, false);
  frame();
  frame();
  EXPECT_STREQ(m()->pad_name[0], "New");
  EXPECT_FALSE(g_controller_page.psx_rename_open);
}

TEST_F(PageTest, SnesProfileSaveSaysWhetherItWasWritten) {
  init("SUPER NINTENDO");
  pads({pad(1, "Pad", "gs")});
  launcher_model_set_source(m(), 0, 2, 1, "Pad", "gs");
  page();
  ImGuiWindow* src = child("cfg_src");
  ASSERT_TRUE(src);
  press(id_from(src->ID, {"Save Profile"}));
  EXPECT_TRUE(shows("Input Profile Saved!")) << text_;

  // A plain file named "plain" makes any path under it unwritable, so with the config pointed
  // there the next profile save fails.
  ASSERT_TRUE(vt::write_file(file("plain"), "x"));
  const std::string bad = file("plain") + "/config.ini";
  launcher_binds_load(m(), bad.c_str(), keybinds_.c_str());
  // Clears the "Saved!" note left by the first press before drawing again.
  controller_pages_reset();
  page();
  press(id_from(src->ID, {"Save Profile"}));
  EXPECT_TRUE(shows("Could not save the input profile.")) << text_;
  EXPECT_FALSE(shows("Input Profile Saved!"));
  // Back to the fixture's own files.
  launcher_binds_load(m(), config_.c_str(), keybinds_.c_str());
}

// [5] State kept between frames

TEST_F(PageTest, ARunStartsWithNoDialogNoteOrWalkOfTheLastRun) {
  init("NINTENDO 64");
  // Leftovers a last run could leave: an open rename with text, a save note, and an automap walk
  // on player 0 at step 3.
  g_controller_page.n64_rename_open = true;
  snprintf(g_controller_page.n64_rename_buf, sizeof g_controller_page.n64_rename_buf, "old");
  // A note time from the last run's clock, far ahead of this run's.
  g_controller_page.n64_saved_until = 1e9;
  g_controller_page.n64_saved_ok = true;
  s_automap_i = 3;
  s_automap_player = 0;
  // The reset must stop the walk, set its player to -1 and drop the dialog, its text and the note.
  controller_pages_reset();
  EXPECT_FALSE(automap_running());
  EXPECT_EQ(s_automap_player, -1);
  pads({pad(1, "Pad", "g64")});
  launcher_model_set_source(m(), 0, 2, 1, "Pad", "g64");
  page();
  EXPECT_FALSE(shows("Input Profile Saved!"));
  // No popup is open on the fresh page.
  EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
  EXPECT_EQ(g_controller_page.n64_rename_buf[0], 0);
}

// [6] Assist Tools

TEST_F(PageTest, ControllerColumnOfTheShortcuts) {
  // Per case: console, player 1's source, whether the pad is plugged in, whether the Controller
  // column is offered, and the note shown without it.
  struct Case {
    const char* console;
    int source;
    bool pad_plugged;
    bool column;
    const char* note;  // shown instead of the column, or null
  } cases[] = {
      {"PLAYSTATION", 1, false, false, "set Player 1's input source to a gamepad."},
      {"PLAYSTATION", 2, false, false, "Player 1's gamepad is not connected."},
      {"PLAYSTATION", 2, true, true, nullptr},
      {"NINTENDO ENTERTAINMENT SYSTEM", 0, false, true, nullptr},
      {"SEGA GENESIS", 1, false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + " source " + std::to_string(c.source));
    init(c.console, [](LauncherHostConfig& h) {
      h.assist_binds_offered = 1;
      h.assist_bind_names = kAssistNames;
      h.assist_bind_count = 1;
    });
    // Clears the last case's pads; source 2 points at instance 4, which is only plugged in when
    // the case says so.
    g_pad_count = 0;
    if (c.source == 2)
      launcher_model_set_source(m(), 0, 2, 4, "Pad", "gp");
    else
      launcher_model_set_source(m(), 0, c.source, 0, nullptr, nullptr);
    if (c.pad_plugged) pads({pad(4, "Pad", "gp")});
    // On the PlayStation the column needs a plugged-in pad as player 1's source; the NES and
    // Genesis rows keep it whatever the source.
    EXPECT_EQ(assist_pad_column_available(m()), c.column);
    draw([this] { draw_assist_tools(m(), theme_); });
    frame();
    EXPECT_EQ(shows("Keyboard | Controller"), c.column) << text_;
    if (c.note) {
      EXPECT_TRUE(shows(c.note)) << text_;
    }
  }
  // A null model counts as available.
  EXPECT_TRUE(assist_pad_column_available(nullptr));
}

TEST_F(PageTest, SingleButtonPsxShortcutsReadSelectPlusAndShowTheHint) {
  static const char* const kTwo[] = {"Rewind", "Save state"};
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.assist_binds_offered = 1;
    h.assist_bind_names = kTwo;
    h.assist_bind_count = 2;
  });
  pads({pad(4, "Pad", "gp")});
  launcher_model_set_source(m(), 0, 2, 4, "Pad", "gp");
  char five[96], chord[96];
  // Both labels come from settings_pad_label, so the checks hold whatever text it gives.
  settings_pad_label(5, five, sizeof five);
  settings_pad_label(1005, chord, sizeof chord);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page ? "controller page" : "assist tools");
    // The same checks run on the Assist Tools page and on the controller page's shortcut table.
    draw([this, page] {
      if (page)
        draw_assist_binding_table(m(), theme_);
      else
        draw_assist_tools(m(), theme_);
    });
    // Set before each frame: with the second shortcut at 0, the 1005 value shows its own label,
    // with no "select + " prefix and no hint; binding the second to 5 adds both.
    m()->settings.assist_pads[0] = 1005;
    m()->settings.assist_pads[1] = 0;
    frame();
    EXPECT_TRUE(shows(chord)) << text_;
    EXPECT_FALSE(shows("select + ")) << text_;
    EXPECT_FALSE(shows("Single-button shortcuts fire with Select held"));
    m()->settings.assist_pads[1] = 5;
    frame();
    EXPECT_TRUE(shows(std::string("select + ") + five)) << text_;
    EXPECT_TRUE(shows("Single-button shortcuts fire with Select held"));
  }
  // Other consoles show the plain label and never the hint.
  init("SEGA GENESIS", [](LauncherHostConfig& h) {
    h.assist_binds_offered = 1;
    h.assist_bind_names = kTwo;
    h.assist_bind_count = 2;
  });
  // On the Genesis, 5 shows as its plain label with neither prefix nor hint.
  m()->settings.assist_pads[0] = 5;
  draw([this] { draw_assist_tools(m(), theme_); });
  frame();
  EXPECT_TRUE(shows(five));
  EXPECT_FALSE(shows("select + "));
  EXPECT_FALSE(shows("Single-button shortcuts"));
}

}  // namespace
