// Standard overlay items: which items a mask builds, in which sections and
// order, their ranges, the view-mode choice and the game's extra items.
#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "recomp_runtime_ui.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// (section, label) of every item in display order: sections in order, items within.
Rows listing(const RecompRuntimeUi* ui) {
  // Walks sections by index and the items of each through the two public accessors, so the listing
  // shows the grouping and order the built menu holds rather than the order of mask bits.
  Rows rows;
  for (size_t s = 0; s < ui->section_count; ++s)
    for (size_t i = 0; i < recomp_runtime_ui_section_item_count(ui, s); ++i)
      rows.emplace_back(ui->sections[s], recomp_runtime_ui_section_item(ui, s, i)->label);
  return rows;
}

// Sets bit b for each listed b, shifting a 64-bit one so bits up to 63 can be named; bits({0, 15})
// is 0x8001.
uint64_t bits(std::initializer_list<int> list) {
  uint64_t m = 0;
  for (int b : list) m |= (uint64_t)1 << b;
  return m;
}

// The display order is fixed and is not bit order: bit 16 is FMV filtering, yet it lists between
// the items of bits 6 and 7, and 0x1FFFF (bits 0 to 16) yields all seventeen rows.
TEST(RuntimeSettings, MaskToSectionsAndLabels) {
  // Extras go by section name: CRT mask joins the existing Display section after Fullscreen, while
  // Cheats becomes a new section listed after System.
  RecompRuntimeUiItem extras[2] = {};
  extras[0].key = "game.crt";
  extras[0].section = "Display";
  extras[0].label = "CRT mask";
  extras[1].key = "game.cheats";
  extras[1].section = "Cheats";
  extras[1].label = "Infinite lives";
  struct Case {
    const char* what;
    uint64_t mask;
    size_t extra_count;
    Rows want;
  } cases[] = {
      {"audio volume and resume", bits({11, 12}), 0, {{"Audio", "Volume"}, {"System", "Resume game"}}},
      {"FMV filtering sits between texture filtering and resolution scale",
       bits({7, 16, 6}),
       0,
       {{"Graphics", "Texture filtering"}, {"Graphics", "FMV filtering"}, {"Graphics", "Resolution scale"}}},
      {"every item",
       0x1FFFF,
       0,
       {{"Display", "Fullscreen"},
        {"Display", "Window scale"},
        {"Display", "View mode"},
        {"Display", "Edge HUD"},
        {"Graphics", "Integer scaling"},
        {"Graphics", "Linear filter"},
        {"Graphics", "Texture filtering"},
        {"Graphics", "FMV filtering"},
        {"Graphics", "Resolution scale"},
        {"Graphics", "Color correction"},
        {"Graphics", "LCD ghosting"},
        {"Audio", "Audio"},
        {"Audio", "Volume"},
        {"System", "Resume game"},
        {"System", "Save state"},
        {"System", "Load state"},
        {"System", "Reset game"}}},
      {"bits above 16 build nothing", bits({0, 17, 40, 63}), 0, {{"Display", "Fullscreen"}}},
      {"extras join and add sections",
       bits({0, 15}),
       2,
       {{"Display", "Fullscreen"}, {"Display", "CRT mask"}, {"System", "Reset game"}, {"Cheats", "Infinite lives"}}},
      {"extras alone", 0, 1, {{"Display", "CRT mask"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecompRuntimeUiStandardDesc d{};
    d.mask = c.mask;
    d.extra_items = extras;
    // Only the first extra_count entries of extras are used, so count 1 adds CRT mask alone, and
    // with mask 0 that one item is enough to build a menu.
    d.extra_count = c.extra_count;
    RecompRuntimeUi* ui = recomp_runtime_ui_create_standard(&d);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(listing(ui), c.want);
    recomp_runtime_ui_destroy(ui);
  }
}

// With no extras, a mask whose only bit lies above 16 leaves nothing to build, so creation returns
// null just as it does for a null descriptor.
TEST(RuntimeSettings, NothingToBuildOrTooMuch) {
  RecompRuntimeUiStandardDesc d{};
  EXPECT_EQ(recomp_runtime_ui_create_standard(nullptr), nullptr);
  d.mask = bits({40});
  EXPECT_EQ(recomp_runtime_ui_create_standard(&d), nullptr);
  d.extra_count = 3;  // a count without items is ignored
  EXPECT_EQ(recomp_runtime_ui_create_standard(&d), nullptr);
  RecompRuntimeUiItem extra{};
  extra.label = "x";
  d.extra_items = &extra;
  d.mask = bits({0, 1, 2});
  d.extra_count = SIZE_MAX - 1;  // the count plus three bits overflows
  EXPECT_EQ(recomp_runtime_ui_create_standard(&d), nullptr);
}

// Window scale (bit 1) runs from 1 to max_window_scale, falling back to 8 when that is 0 or
// negative; bit 7 takes max_resolution_scale as its top; volume (bit 11) stays 0 to 100 in steps
// of 5 whatever the descriptor says.
TEST(RuntimeSettings, RangesFromDescriptor) {
  struct Case {
    int bit, max_window, max_resolution;
    int want_min, want_max, want_step;
  } cases[] = {
      {1, 0, 0, 1, 8, 1}, {1, 4, 0, 1, 4, 1}, {1, -3, 0, 1, 8, 1}, {7, 0, 16, 1, 16, 1}, {11, 4, 4, 0, 100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    RecompRuntimeUiStandardDesc d{};
    d.mask = (uint64_t)1 << c.bit;
    d.max_window_scale = c.max_window;
    d.max_resolution_scale = c.max_resolution;
    RecompRuntimeUi* ui = recomp_runtime_ui_create_standard(&d);
    const RecompRuntimeUiItem* it = recomp_runtime_ui_section_item(ui, 0, 0);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->type, RECOMP_RUNTIME_UI_RANGE);
    EXPECT_EQ(it->min, c.want_min);
    EXPECT_EQ(it->max, c.want_max);
    EXPECT_EQ(it->step, c.want_step);
    recomp_runtime_ui_destroy(ui);
  }
}

// Holds the view mode for view_get and view_set, so the test reads back what each adjust stored;
// each case resets it to 0 before walking.
int g_view = 0;
int view_get(void*, const RecompRuntimeUiItem*, int* v) {
  *v = g_view;
  return 1;
}
int view_set(void*, const RecompRuntimeUiItem*, int v) {
  g_view = v;
  return 1;
}

// view_modes is a bit set added to the always-present Native: 2 offers Wide (value 1, labelled by
// fixed_label) and 4 offers Adaptive (value 2). Values keep these numbers when a mode is missing,
// so with modes 4 a forward step from 0 lands on 2.
TEST(RuntimeSettings, ViewModeSkipsModesNotOffered) {
  struct Case {
    int view_modes;
    std::vector<std::string> labels;
    std::vector<int> forward;  // values visited moving forward from 0
  } cases[] = {
      {4, {"Native", "Adaptive"}, {2, 0}},
      {2, {"Native", "Wide"}, {1, 0}},
      {6, {"Native", "Wide", "Adaptive"}, {1, 2, 0}},
      {0, {"Native"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view_modes);
    RecompRuntimeUiStandardDesc d{};
    d.mask = bits({2});
    d.view_modes = c.view_modes;
    d.fixed_label = "Wide";
    d.base.get_value = view_get;
    d.base.set_value = view_set;
    RecompRuntimeUi* ui = recomp_runtime_ui_create_standard(&d);
    const RecompRuntimeUiItem* it = recomp_runtime_ui_section_item(ui, 0, 0);
    ASSERT_NE(it, nullptr);
    EXPECT_STREQ(it->key, "display.view_mode");
    std::vector<std::string> labels(it->choices, it->choices + it->choice_count);
    EXPECT_EQ(labels, c.labels);
    // Each rightward adjust moves to the next offered mode and wraps past the last one back to 0;
    // with view_modes 0 only Native is left and no step is taken.
    g_view = 0;
    recomp_runtime_ui_enter_section(ui, 0);
    std::vector<int> seen;
    for (size_t i = 0; i < c.forward.size(); ++i) {
      recomp_runtime_ui_adjust_current(ui, 1, 0, 0);
      seen.push_back(g_view);
    }
    EXPECT_EQ(seen, c.forward);
    recomp_runtime_ui_destroy(ui);
  }
}

}  // namespace
