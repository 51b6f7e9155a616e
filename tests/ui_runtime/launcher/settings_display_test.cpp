// The video panel: which rows the host's offers give, in which order, in the
// short and the full layout; disabled controls that leave the model alone;
// the HD-pack folder shown whole or by its last component.
#include <string.h>

#include <string>
#include <vector>

#include "settings_test_support.h"

namespace {

using settings_test::SettingsTest;

// Row controls by name: "label" or "scope/label".
ImGuiID row_id(const std::string& name) {
  // Splits at the first slash: "hdpack/##browse" gives scope "hdpack" and label "##browse"; a name
  // without a slash is looked up unscoped.
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return SettingsTest::id(name.c_str());
  const std::string scope = name.substr(0, slash);
  return SettingsTest::id(name.substr(slash + 1).c_str(), {scope.c_str()});
}

// The order of this table does not matter, since rows() reports names in the order the panel drew
// their items.
const char* const kRowNames[] = {
    "##window_scale",      "##fullscreen",        "screen_layout/##b",  "aspect_ratio/##aspect",
    "##intscale",          "scaling_filter/##b",  "##filter",           "##affine_filter",
    "##frame_blend",       "##run_ahead",         "##vsync",            "shader/##shader_preset",
    "hdpack/HD texture pack", "hdpack/##browse",  "window_size/##b",    "##renderer",
    "##internal_resolution", "supersampling/##b", "texture_filter/##b", "antialiasing/##b",
    "fmv_filter/##b",      "##persptex",          "screen_model/##b",   "##scanlines",
    "scanline_strength/##scanline_strength",      "##fi",               "interp_fps/##b",
    "##vsync_mode",        "##skipfmv",           "##rewind_enabled",   "rewind_depth/##b",
    "rewind_interval/##b", "hdpack/HD textures",
};

// SetUp registers the display panel once, so every frame after each test's init draws it with that
// test's host offers and settings.
class DisplayTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    width(520.0f);
    draw([this] { draw_display_controls(m(), theme_); });
  }
  // The known row controls drawn in the last frame, in drawing order.
  std::vector<std::string> rows() {
    // Renders one frame, then keeps each drawn item whose id matches a known row name; other items
    // are skipped.
    frame();
    std::vector<std::string> out;
    for (const Item& i : items_)
      for (const char* name : kRowNames)
        if (row_id(name) == i.id) out.push_back(name);
    return out;
  }
};

// The host hook sets the offers before init, the model hook adjusts settings after it, and an
// empty hook is skipped; rows is the exact expected sequence.
struct LayoutCase {
  const char* name;
  std::function<void(LauncherHostConfig&)> host;
  std::function<void(LauncherModel*)> model;
  std::vector<std::string> rows;
};

TEST_F(DisplayTest, RowsOfShortAndFullLayout) {
  static const char* const kLayouts[] = {"Single", "Stacked"};
  const std::vector<LayoutCase> cases = {
      {"short: basic options, VSync as a check box",
       [](LauncherHostConfig& h) {
         h.vsync_offered = 1;
         h.frame_blend_offered = 1;
         h.affine_filter_offered = 1;
         h.integer_scale_offered = 1;
         h.run_ahead_offered = 1;
         h.shader_offered = 1;
         h.hd_pack_offered = 1;
         // Two layout names are enough to add the screen_layout row.
         h.display_layout_names = kLayouts;
         h.display_layout_count = 2;
       },
       nullptr,
       {"##window_scale", "##fullscreen", "screen_layout/##b", "##intscale", "##filter",
        "##affine_filter", "##frame_blend", "##run_ahead", "##vsync", "shader/##shader_preset",
        "hdpack/HD texture pack", "hdpack/##browse"}},
      {"short with a scaling filter", [](LauncherHostConfig& h) { h.scaling_filter_offered = 1; },
       nullptr, {"##window_scale", "##fullscreen", "scaling_filter/##b"}},
      {"full: rewind makes the VSync a combo, first renderer hides interpolation",
       [](LauncherHostConfig& h) {
         h.vsync_offered = 1;
         h.rewind_offered = 1;
         h.frame_interp_offered = 1;
         h.antialiasing_offered = 1;
         h.fmv_filter_offered = 1;
         h.skip_fmv_offered = 1;
         h.hd_pack_offered = 1;
         h.run_ahead_offered = 1;
       },
       [](LauncherModel* m) { m->settings.renderer_index = 0; },
       {"##window_scale", "##fullscreen", "##filter", "antialiasing/##b", "fmv_filter/##b",
        "##vsync_mode", "##skipfmv", "##rewind_enabled", "rewind_depth/##b", "rewind_interval/##b",
        "##run_ahead", "hdpack/HD textures"}},
      {"full: interpolation with another renderer, its target when on",
       [](LauncherHostConfig& h) {
         h.frame_interp_offered = 1;
         h.texture_filter_offered = 1;
         h.screen_model_offered = 1;
         h.scanlines_offered = 1;
         h.perspective_offered = 1;
       },
       [](LauncherModel* m) {
         // Renderer 1 with interpolation on adds interp_fps right after "##fi", and scanlines on
         // adds the strength row after "##scanlines".
         m->settings.renderer_index = 1;
         m->settings.frame_interp = 1;
         m->settings.scanlines = 1;
       },
       {"##window_scale", "##fullscreen", "texture_filter/##b", "##persptex", "screen_model/##b",
        "##scanlines", "scanline_strength/##scanline_strength", "##fi", "interp_fps/##b"}},
      {"full: window size replaces the scale", [](LauncherHostConfig& h) { h.window_size_offered = 1; },
       nullptr, {"window_size/##b", "##fullscreen", "##filter"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    init("PLAYSTATION", c.host);
    if (c.model) c.model(m());
    // Comparing whole vectors fails on a missing row, an extra row and a wrong order alike.
    EXPECT_EQ(rows(), c.rows);
  }
}

TEST_F(DisplayTest, DisabledControlsLeaveTheModelAlone) {
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.antialiasing_offered = 1;
    h.fmv_filter_offered = 1;
    h.rewind_offered = 1;
  });
  // Antialiasing off: FMV filtering is a disabled "Nearest".
  m()->settings.antialiasing = 0;
  m()->settings.rewind_enabled = 0;
  // The settings are changed after init, so this frame draws the rows with both options off.
  frame();
  const ImGuiID nearest = row_id("fmv_filter/##b");
  const ImGuiID depth = row_id("rewind_depth/##b");
  const ImGuiID interval = row_id("rewind_interval/##b");
  for (ImGuiID wanted : {nearest, depth, interval}) {
    ASSERT_NE(item(wanted), nullptr);
    EXPECT_TRUE(item(wanted)->disabled);
    // The whole settings record is copied, so the memcmp shows a click on a disabled control
    // changed no byte of it.
    const LauncherSettings before = m()->settings;
    ASSERT_TRUE(click_item(wanted));
    EXPECT_EQ(memcmp(&before, &m()->settings, sizeof before), 0);
  }
  // With antialiasing on, the same button cycles the filter.
  m()->settings.antialiasing = 2;
  frame();
  EXPECT_FALSE(item(nearest)->disabled);
  const int fmv = m()->settings.fmv_filter;
  ASSERT_TRUE(click_item(nearest));
  // Only a change is checked, not which filter value follows.
  EXPECT_NE(m()->settings.fmv_filter, fmv);
}

TEST_F(DisplayTest, RewindButtonsFollowTheBoxInTheSameFrame) {
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.rewind_offered = 1; });
  m()->settings.rewind_enabled = 1;
  frame();
  EXPECT_FALSE(item(row_id("rewind_depth/##b"))->disabled);
  // The frame in which the click lands already draws them disabled.
  ASSERT_TRUE(click_item(row_id("##rewind_enabled")));
  EXPECT_EQ(m()->settings.rewind_enabled, 0);
  EXPECT_TRUE(item(row_id("rewind_depth/##b"))->disabled);
  EXPECT_TRUE(item(row_id("rewind_interval/##b"))->disabled);
}

TEST_F(DisplayTest, NearestExplainsItselfWhileDisabled) {
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.antialiasing_offered = 1;
    h.fmv_filter_offered = 1;
  });
  m()->settings.antialiasing = 0;
  frame();
  const Item* nearest = item(row_id("fmv_filter/##b"));
  ASSERT_NE(nearest, nullptr);
  const ImVec2 c = nearest->rect.GetCenter();
  // The mouse is moved onto the disabled button, and two frames are rendered before the windows
  // are searched for an active tooltip.
  ImGui::GetIO().AddMousePosEvent(c.x, c.y);
  frame();
  frame();
  bool tooltip = false;
  for (ImGuiWindow* w : GImGui->Windows)
    tooltip = tooltip || ((w->Flags & ImGuiWindowFlags_Tooltip) && w->Active);
  EXPECT_TRUE(tooltip);
}

}  // namespace
