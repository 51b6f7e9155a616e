// Console themes: the family chosen for a console name, and a few of each
// family's published colours.
#include <gtest/gtest.h>

#include <string.h>

#include "overlay/launcher_theme.h"

namespace {

// The table pins the name rules: case is ignored, a leading "PS" in any case is enough, "gbx"
// still falls back to GB while "GBc" and "gba" get their own families, and near misses such as
// "P", "N65", "NDx" or "snes" get the default, as do null and empty names.
TEST(RuntimeUiTheme, FamilyByName) {
  struct Case {
    const char* name;
    LauncherThemeFamily family;
  } cases[] = {
      {nullptr, LAUNCHER_THEME_DEFAULT}, {"", LAUNCHER_THEME_DEFAULT},     {"psx", LAUNCHER_THEME_PS},
      {"PS2", LAUNCHER_THEME_PS},        {"Ps", LAUNCHER_THEME_PS},        {"P", LAUNCHER_THEME_DEFAULT},
      {"PX", LAUNCHER_THEME_DEFAULT},    {"GB", LAUNCHER_THEME_GB},        {"gb", LAUNCHER_THEME_GB},
      {"gbx", LAUNCHER_THEME_GB},        {"GBc", LAUNCHER_THEME_GBC},      {"gba", LAUNCHER_THEME_GBA},
      {"GEN", LAUNCHER_THEME_GE},        {"genesis", LAUNCHER_THEME_GE},   {"G", LAUNCHER_THEME_DEFAULT},
      {"gx", LAUNCHER_THEME_DEFAULT},    {"n64", LAUNCHER_THEME_N64},      {"N6", LAUNCHER_THEME_DEFAULT},
      {"N65", LAUNCHER_THEME_DEFAULT},   {"NE", LAUNCHER_THEME_DEFAULT},   {"nes", LAUNCHER_THEME_NES},
      {"nds", LAUNCHER_THEME_NDS},       {"NDx", LAUNCHER_THEME_DEFAULT},  {"snes", LAUNCHER_THEME_DEFAULT},
      {"smsgg", LAUNCHER_THEME_DEFAULT}, {"vb", LAUNCHER_THEME_DEFAULT},   {"pS", LAUNCHER_THEME_PS},
  };
  for (const Case& c : cases) {
    // Labels each failure with its name, and the null case is shown as "(null)".
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // launcher_theme_family is also called with nullptr, so it must accept a null name.
    EXPECT_EQ(launcher_theme_family(c.name), c.family);
  }
}

// Each theme is filled into two structs pre-set to different byte patterns, so any field the
// function leaves unwritten makes the two differ.
TEST(RuntimeUiTheme, FilledColoursAndMetrics) {
  struct Case {
    const char* name;
    LauncherColor accent, link, on_accent;
    // Expected scanline flag: 1 for the default, NES and Genesis themes, and 0 for the others
    // listed.
    int scanlines;
  } cases[] = {
      {"", {0.604f, 0.361f, 1.000f, 1}, {0.604f, 0.361f, 1.000f, 1}, {1, 1, 1, 1}, 1},
      {"psx", {0.180f, 0.490f, 1.000f, 1}, {0.180f, 0.490f, 1.000f, 1}, {1, 1, 1, 1}, 0},
      // GB keeps the default violet link and a near-black text on its light accent.
      {"gb", {0.545f, 0.675f, 0.059f, 1}, {0.604f, 0.361f, 1.000f, 1}, {0.043f, 0.055f, 0.031f, 1}, 0},
      {"n64", {0.878f, 0.227f, 0.184f, 1}, {0.204f, 0.451f, 0.878f, 1}, {1, 1, 1, 1}, 0},
      {"nes", {0.898f, 0.196f, 0.153f, 1}, {0.898f, 0.196f, 0.153f, 1}, {1, 1, 1, 1}, 1},
      {"genesis", {0.090f, 0.635f, 0.902f, 1}, {0.090f, 0.635f, 0.902f, 1}, {1, 1, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LauncherTheme a, b;
    memset(&a, 0xAB, sizeof a);
    memset(&b, 0, sizeof b);
    EXPECT_EQ(launcher_theme_by_name(&a, c.name), &a);
    launcher_theme_by_name(&b, c.name);
    // memcmp covers the whole struct, padding included, so every byte must come out the same both
    // times.
    EXPECT_EQ(memcmp(&a, &b, sizeof a), 0) << "a field kept an earlier value";
    for (auto [got, want] : {std::pair{a.accent, c.accent}, {a.link, c.link}, {a.on_accent, c.on_accent}}) {
      EXPECT_FLOAT_EQ(got.r, want.r);
      EXPECT_FLOAT_EQ(got.g, want.g);
      EXPECT_FLOAT_EQ(got.b, want.b);
      // Alpha must be exactly 1 in all three colours.
      EXPECT_FLOAT_EQ(got.a, 1.0f);
    }
    EXPECT_EQ(a.scanlines, c.scanlines);
    // These five metrics have one expected value for every row, so no family listed here may
    // change them.
    EXPECT_FLOAT_EQ(a.scanline.a, 0.18f);
    EXPECT_FLOAT_EQ(a.good.g, 0.890f);
    EXPECT_FLOAT_EQ(a.row_height, 44.0f);
    EXPECT_FLOAT_EQ(a.font_size, 18.0f);
    EXPECT_FLOAT_EQ(a.focus_width, 2.5f);
  }
}

}  // namespace
