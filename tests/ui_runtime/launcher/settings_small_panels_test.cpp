// The hotkeys, input, identity and solar panels: which hotkeys are listed
// and in how many columns, a click arming the capture, the input switches,
// the player name's length, and the solar edits (Enter saves as Save does,
// Cancel saves nothing, an open edit survives frames without the panel).
#include <string.h>

#include <string>
#include <vector>

#include "settings_test_support.h"

namespace {

using settings_test::SettingsTest;

// Adds id probes that rebuild the Dear ImGui ids of widgets inside the panels' child windows, so a
// test can look them up among the items recorded in the last frame.
class SmallPanelsTest : public SettingsTest {
 protected:
  // Draws a panel (its own child of T) alone.
  void panel(void (*draw_fn)(LauncherModel*, const LauncherTheme*)) {
    // The drawing is stored as the default body, so later bare frame() calls, such as those made
    // by click, key and type, keep drawing this panel.
    draw([this, draw_fn] { draw_fn(m(), &theme_); });
    // Two frames pass before any probe, so the panel's child window and table already exist in the
    // last frame that child() and item() read.
    frame();
    frame();
  }
  static ImGuiWindow* panel_child(const char* name) { return SettingsTest::child(name); }
  // Hashes each scope in order onto the child's id and then the label, as nested PushID calls
  // would; gives 0 when the child was not drawn in the last frame.
  static ImGuiID in_child(const char* child_name, const char* label,
                          std::initializer_list<const char*> scopes = {}) {
    ImGuiWindow* w = panel_child(child_name);
    if (!w) return 0;
    ImGuiID seed = w->ID;
    for (const char* s : scopes) seed = ImHashStr(s, 0, seed);
    return ImHashStr(label, 0, seed);
  }
  // Each hotkey row sits under the table "hk" in the "hotkeys" child with its int index pushed as
  // raw bytes, then the button label "##hk".
  static ImGuiID hotkey_button(int index) {
    ImGuiWindow* w = panel_child("hotkeys");
    if (!w) return 0;
    const ImGuiID table = ImHashStr("hk", 0, w->ID);
    return ImHashStr("##hk", 0, ImHashData(&index, sizeof index, table));
  }
  // Probes indices 0 to 17, so the result holds the drawn hotkeys in ascending index order.
  std::vector<int> listed() {
    std::vector<int> out;
    for (int i = 0; i < 18; ++i)
      if (item(hotkey_button(i))) out.push_back(i);
    return out;
  }
};

// The sensor adds hotkeys 11 to 13 on GAME BOY ADVANCE, the open-launcher offer adds 16 on
// PLAYSTATION, and a null profile lists 0 to 10.
TEST_F(SmallPanelsTest, HotkeysListedPerConsole) {
  struct Case {
    const char* console;
    bool sensor, open_launcher;
    std::vector<int> hotkeys;
  } cases[] = {
      {"PLAYSTATION", false, false, {0, 4, 7, 8, 9, 14, 15, 17}},
      {"SUPER NINTENDO", false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 15}},
      {"GAME BOY ADVANCE", false, false, {0, 2, 4, 5, 6, 7, 8, 9}},
      {"GAME BOY ADVANCE", true, false, {0, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13}},
      {"PLAYSTATION", false, true, {0, 4, 7, 8, 9, 14, 15, 16, 17}},
      {"NO PROFILE", false, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + (c.sensor ? " sensor" : "") +
                 (c.open_launcher ? " open-launcher" : ""));
    // init zeroes and rebuilds the model, so each case starts fresh; the model fields below are
    // set afterwards because init would overwrite them.
    init(c.console, [&](LauncherHostConfig& h) { h.solar_offered = c.sensor; });
    m()->offers_open_launcher_hotkey = c.open_launcher;
    if (strcmp(c.console, "NO PROFILE") == 0) m()->profile = nullptr;
    width(900.0f);
    panel(panel_hotkeys_draw);
    EXPECT_EQ(listed(), c.hotkeys);
  }
}

// One column below 560, two from 560 to 839, three from 840; for example 839 gives 2 and 840 gives
// 3.
TEST_F(SmallPanelsTest, HotkeyColumnsByWidth) {
  struct Case {
    float avail;
    int columns;
  } cases[] = {{120, 1}, {279, 1}, {280, 1}, {559, 1}, {560, 2}, {839, 2}, {840, 3}, {2000, 3}};
  init("SUPER NINTENDO");
  const float pad = ImGui::GetStyle().WindowPadding.x;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.avail);
    EXPECT_EQ(settings_hotkey_columns(c.avail), c.columns);
    // The same through the panel: its bordered child pads its content.
    width(c.avail + 2.0f * pad);
    panel(panel_hotkeys_draw);
    // The table's id is "hk" hashed under the child's id, the same seed hotkey_button uses.
    ImGuiTable* table = ImGui::TableFindByID(ImHashStr("hk", 0, panel_child("hotkeys")->ID));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->ColumnsCount, c.columns);
  }
}

TEST_F(SmallPanelsTest, HotkeyClickArmsItsCapture) {
  init("SUPER NINTENDO");
  width(900.0f);
  panel(panel_hotkeys_draw);
  // Index 5 is listed for SUPER NINTENDO, so the button exists to click.
  ASSERT_TRUE(click_item(hotkey_button(5)));
  EXPECT_TRUE(m()->hotkey_capture_active);
  EXPECT_EQ(m()->hotkey_capture_index, 5);
}

TEST_F(SmallPanelsTest, InputSwitchesToggleTheModel) {
  // Four players make the Multitap switch appear; the check compares against the value read before
  // the click, not against a fixed state.
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.player_count = 4; });
  panel(panel_input_draw);
  const bool before = launcher_model_multitap_enabled(m());
  ASSERT_TRUE(click_item(in_child("input", "Multitap")));
  EXPECT_NE(launcher_model_multitap_enabled(m()), before);
  // Only what the console has is shown.
  EXPECT_EQ(item(in_child("input", "Virtual Stylus")), nullptr);
}

// Seventy 'a' keep 63 bytes; forty two-byte é make 80 bytes, and 63 would split the 32nd, so 31
// whole characters give 62.
TEST_F(SmallPanelsTest, PlayerNameKeepsAtMost63Bytes) {
  struct Case {
    std::string typed;
    size_t kept;
  } cases[] = {
      {std::string(70, 'a'), 63},
      // Two-byte characters: never half of one.
      {[] {
         std::string s;
         for (int i = 0; i < 40; ++i) s += "\xC3\xA9";
         return s;
       }(),
       62},
  };
  for (const Case& c : cases) {
    // Rebuilt inside the loop so each case types into an empty name.
    init("PLAYSTATION", [](LauncherHostConfig& h) { h.identity_offered = 1; });
    panel(panel_identity_draw);
    ASSERT_TRUE(click_item(in_child("identity", "##identity_name")));
    type(c.typed);
    frame();
    EXPECT_EQ(strlen(m()->settings.identity_name), c.kept);
    EXPECT_EQ(std::string(m()->settings.identity_name), c.typed.substr(0, c.kept));
  }
}

// With no default name the note is a null pointer, not an empty string.
TEST_F(SmallPanelsTest, IdentityNoteComesFromTheDefaultName) {
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.identity_offered = 1;
    h.identity_default_name = "Console default: Player";
  });
  EXPECT_STREQ(m()->identity_note, "Console default: Player");
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.identity_offered = 1; });
  EXPECT_EQ(m()->identity_note, nullptr);
}

class SolarTest : public SmallPanelsTest {
 protected:
  // Source 0 is the live source, which shows the postal-code row and the full-sun item; width 520
  // lays out the solar panel.
  void SetUp() override {
    SmallPanelsTest::SetUp();
    init("GAME BOY ADVANCE", [](LauncherHostConfig& h) { h.solar_offered = 1; });
    m()->settings.solar_source = 0;
    width(520.0f);
    panel(panel_solar_draw);
  }
  // The postal-code widgets sit under the "zip" scope inside the "solar" child.
  ImGuiID zip(const char* label) { return in_child("solar", label, {"zip"}); }
  // Opens the postal-code edit and types text into it.
  void edit_zip(const std::string& text) {
    ASSERT_TRUE(click_item(zip("##edit")));
    frame();  // the field replaces the value from the next frame on
    ASSERT_TRUE(click_item(zip("##field")));
    type(text);
  }
};

TEST_F(SolarTest, EnterAndSaveStoreTheSameZip) {
  // Surrounding spaces are trimmed: "  12345 " is stored as "12345".
  edit_zip("  12345 ");
  key(ImGuiKey_Enter);
  const std::string by_enter = m()->settings.solar_zip;
  EXPECT_EQ(by_enter, "12345");
  EXPECT_EQ(item(zip("##field")), nullptr) << "the edit is closed";

  // Clearing the stored code makes the Save path write it again rather than leave Enter's result
  // in place.
  m()->settings.solar_zip[0] = 0;
  frame();
  edit_zip("  12345 ");
  ASSERT_TRUE(click_item(zip("##save")));
  EXPECT_EQ(std::string(m()->settings.solar_zip), by_enter);
  frame();
  EXPECT_EQ(item(zip("##field")), nullptr);
}

TEST_F(SolarTest, CancelStoresNothing) {
  // A stored code plus one frame, so the panel shows it before the edit opens.
  snprintf(m()->settings.solar_zip, sizeof m()->settings.solar_zip, "%s", "10115");
  frame();
  edit_zip("99");
  ASSERT_TRUE(click_item(zip("##cancel")));
  EXPECT_STREQ(m()->settings.solar_zip, "10115");
  frame();
  EXPECT_EQ(item(zip("##field")), nullptr);
}

TEST_F(SolarTest, AnOpenEditOutlivesThePageButNotTheRun) {
  edit_zip("8");
  // Frames without the panel (another page), then back.
  frame([] {});
  frame([] {});
  frame();
  EXPECT_NE(item(zip("##field")), nullptr);
  // Switching to a fixed level and back keeps it open too.
  launcher_model_set_solar_source(m(), 1);
  frame();
  EXPECT_EQ(item(zip("##field")), nullptr);
  launcher_model_set_solar_source(m(), 0);
  frame();
  EXPECT_NE(item(zip("##field")), nullptr);
  // A new launcher run starts closed.
  settings_run_reset();
  frame();
  EXPECT_EQ(item(zip("##field")), nullptr);
  EXPECT_NE(item(zip("##edit")), nullptr);
}

TEST_F(SolarTest, LiveAndFixedButtons) {
  // Fixed shows the level item and hides full-sun; Live brings full-sun back.
  ASSERT_TRUE(click_item(in_child("solar", "##fixed")));
  EXPECT_EQ(m()->settings.solar_source, 1);
  EXPECT_NE(item(in_child("solar", "##solarlevel")), nullptr);
  EXPECT_EQ(item(in_child("solar", "##solarfullsun")), nullptr);
  ASSERT_TRUE(click_item(in_child("solar", "##live")));
  EXPECT_EQ(m()->settings.solar_source, 0);
  EXPECT_NE(item(in_child("solar", "##solarfullsun")), nullptr);
}

}  // namespace
