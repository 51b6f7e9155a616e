// The Settings page: one or two columns by width, which panels sit where
// for each console, column heights, and the rows that write their value
// back every frame.
#include <string.h>

#include <string>

#include "settings_test_support.h"

namespace {

using settings_test::SettingsTest;

// Width of the content region at which two columns just fit.
float two_column_width(const LauncherTheme& th) {
  const float min_col = ImGui::CalcTextSize("Affine background smoothing").x + 150.0f + 3.0f * th.pad_x;
  return 2.0f * min_col + th.pad_x;
}

struct Box {
  bool there = false;
  float x = 0, y = 0, w = 0, h = 0;
  float bottom() const { return y + h; }
};

Box box(const char* name) {
  ImGuiWindow* w = SettingsTest::child(name);
  if (!w) return {};
  return {true, w->Pos.x, w->Pos.y, w->Size.x, w->Size.y};
}

class SettingsPageTest : public SettingsTest {
 protected:
  // Draws the page twice (auto-sized children settle in the second frame).
  void page(float w) {
    width(w);
    draw([this] { draw_settings(m(), theme_); });
    frame();
    frame();
  }
  float threshold() {
    float t = 0.0f;
    frame([&] { t = two_column_width(theme_); });
    return t;
  }
};

struct CompositionCase {
  const char* name;
  const char* console;
  std::function<void(LauncherHostConfig&)> host;
  std::function<void(LauncherModel*)> model;  // after initialisation
  float width_offset;                         // from the two-column threshold
  bool two_columns;
  std::vector<const char*> right_stack;       // children under set_r, in order
  std::vector<const char*> absent;
  bool hotkeys_full_width;
};

TEST_F(SettingsPageTest, CompositionByConsoleAndWidth) {
  const std::vector<CompositionCase> cases = {
      {"psx: input, system and hotkeys stacked under audio", "PLAYSTATION",
       [](LauncherHostConfig& h) {
         h.player_count = 4;
         h.bios_offered = 1;
         h.hotkeys_offered = 1;
       },
       [](LauncherModel* m) { m->bios_is_openbios = 0; }, 40.0f, true,
       {"set_r_input", "set_r_system", "set_r_hotkeys"}, {}, false},
      {"snes: hotkeys full width below both columns", "SUPER NINTENDO", nullptr, nullptr, 40.0f,
       true, {}, {"set_r_hotkeys"}, true},
      {"one pixel too narrow stacks the columns", "SUPER NINTENDO", nullptr, nullptr, -1.0f, false,
       {}, {}, true},
      {"gba without sensor: no solar child", "GAME BOY ADVANCE", nullptr, nullptr, 40.0f, true, {},
       {"set_r_solar", "set_r_system"}, true},
      {"gba with sensor", "GAME BOY ADVANCE", [](LauncherHostConfig& h) { h.solar_offered = 1; },
       nullptr, 40.0f, true, {"set_r_solar"}, {}, true},
  };
  for (const CompositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    init(c.console, c.host);
    if (c.model) c.model(m());
    const float t = threshold();
    page(t + c.width_offset);
    EXPECT_EQ(g_settings_two_col, c.two_columns);
    const Box l = box("set_l"), r = box("set_r");
    ASSERT_TRUE(l.there);
    ASSERT_TRUE(r.there);
    const float g = theme_.pad_x;
    if (c.two_columns) {
      EXPECT_FLOAT_EQ(r.y, l.y);
      EXPECT_FLOAT_EQ(r.x, l.x + l.w + g);
      EXPECT_FLOAT_EQ(l.w, ((t + c.width_offset) - g) / 2.0f);
    } else {
      // Stacked with a gap of pad_x, each as wide as the page, growing
      // with its content.
      EXPECT_FLOAT_EQ(r.x, l.x);
      EXPECT_FLOAT_EQ(r.y, l.bottom() + g);
      EXPECT_FLOAT_EQ(l.w, t + c.width_offset);
      EXPECT_NE(l.h, 240.0f);
      EXPECT_NE(r.h, 240.0f);
    }
    float under = r.bottom();
    for (const char* name : c.right_stack) {
      SCOPED_TRACE(name);
      const Box b = box(name);
      ASSERT_TRUE(b.there);
      EXPECT_FLOAT_EQ(b.x, r.x);
      EXPECT_FLOAT_EQ(b.y, under + g);
      under = b.bottom();
    }
    for (const char* name : c.absent) EXPECT_FALSE(box(name).there) << name;

    // The hotkeys panel's own child: inside set_r_hotkeys on psx, else
    // straight in the page, below both columns.
    ImGuiWindow* hk = SettingsTest::child("hotkeys");
    ASSERT_NE(hk, nullptr);
    if (c.hotkeys_full_width) {
      EXPECT_EQ(hk->ParentWindow, window_t());
      EXPECT_FLOAT_EQ(hk->Pos.x, l.x);
      EXPECT_FLOAT_EQ(hk->Size.x, t + c.width_offset);
      const float below = std::max(l.bottom(), under);
      // Straight after the columns; a gap of pad_x only after stacked panels.
      const float gap = c.right_stack.empty() ? ImGui::GetStyle().ItemSpacing.y : g;
      EXPECT_FLOAT_EQ(hk->Pos.y, below + gap);
    } else {
      EXPECT_NE(hk->ParentWindow, window_t());
    }
  }
}

TEST_F(SettingsPageTest, PlainConsoleHasTwoColumnsOf240) {
  for (float extra : {0.0f, 300.0f}) {
    init("GAME BOY");
    page(threshold() + extra);
    const Box l = box("set_l"), r = box("set_r");
    ASSERT_TRUE(l.there && r.there);
    EXPECT_FLOAT_EQ(l.h, 240.0f);
    EXPECT_FLOAT_EQ(r.h, 240.0f);
    EXPECT_FLOAT_EQ(r.y, l.y);
    EXPECT_FALSE(SettingsTest::child("hotkeys"));
  }
  // Any advanced video option lets the left column grow with its content;
  // an audio device list does the same on the right.
  init("GAME BOY", [](LauncherHostConfig& h) { h.shader_offered = 1; });
  page(threshold() + 10.0f);
  EXPECT_NE(box("set_l").h, 240.0f);
  EXPECT_FLOAT_EQ(box("set_r").h, 240.0f);
  static const char* const kDevices[] = {"Speakers"};
  init("GAME BOY", [](LauncherHostConfig& h) {
    h.audio_device_names = kDevices;
    h.audio_device_count = 1;
  });
  page(threshold() + 10.0f);
  EXPECT_FLOAT_EQ(box("set_l").h, 240.0f);
  EXPECT_NE(box("set_r").h, 240.0f);
}

TEST_F(SettingsPageTest, SnesSettingsFileNote) {
  init("SUPER NINTENDO");
  m()->is_snes_profile = 1;
  page(900.0f);
  const float with_note = box("set_l").y;
  m()->is_snes_profile = 0;
  page(900.0f);
  EXPECT_GT(with_note, box("set_l").y);
}

// The page's rows hand their value to the model every frame, so a value
// out of range is brought into range without any click.
TEST_F(SettingsPageTest, RowsWriteBackEveryFrame) {
  struct Case {
    const char* name;
    bool run_ahead_offered;
    int scale_in, scale_out;
    int run_ahead_in, run_ahead_out;
  } cases[] = {
      {"scale 0 becomes 1", false, 0, 1, 0, 0},
      {"scale 9 is limited to 6", false, 9, 6, 0, 0},
      {"run-ahead 7 limited when offered", true, 3, 3, 7, 4},
      {"run-ahead untouched when not offered", false, 3, 3, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    init("GAME BOY", [&](LauncherHostConfig& h) { h.run_ahead_offered = c.run_ahead_offered; });
    m()->settings.window_scale = c.scale_in;
    m()->settings.run_ahead = c.run_ahead_in;
    width(600.0f);
    frame([&] {
      row_window_scale(m(), theme_);
      row_fullscreen(m(), theme_);
      row_run_ahead(m(), theme_);
    });
    EXPECT_EQ(m()->settings.window_scale, c.scale_out);
    EXPECT_EQ(m()->settings.run_ahead, c.run_ahead_out);
  }
}

// Picking from the scale list stores the value; the list's entries keep
// their own ids.
TEST_F(SettingsPageTest, ScaleComboPicksAnEntry) {
  init("GAME BOY");
  m()->settings.window_scale = 2;
  width(600.0f);
  draw([this] { row_window_scale(m(), theme_); });
  frame();
  const float x = right() - 20.0f;
  const float y = find_y(id("##window_scale"), x, 0.0f, 80.0f);
  ASSERT_GT(y, 0.0f);
  click(ImVec2(x, y));
  frame();  // the list is measured in its first frame and shown in the next
  ImGuiWindow* popup = nullptr;
  for (ImGuiWindow* w : GImGui->Windows)
    if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active) popup = w;
  ASSERT_NE(popup, nullptr);
  // The fifth entry ("5x"), under scope 4.
  const int fifth = 4;
  const ImGuiID five = ImHashStr("##entry", 0, ImHashData(&fifth, sizeof fifth, popup->ID));
  const float ex = popup->Pos.x + 20.0f;
  const float ey =
      imgui_hover::find_y(five, ex, popup->Pos.y, popup->Pos.y + popup->Size.y, 2.0f, [this] { frame(); });
  ASSERT_GT(ey, 0.0f);
  click(ImVec2(ex, ey));
  EXPECT_EQ(m()->settings.window_scale, 5);
}

}  // namespace
