// The launcher window frame in whole runs of the stand-in game under Xvfb:
// screenshots of the background, the accent rule and the scanlines, and the
// footer's PLAY, QUIT GAME and skip switch clicked through the debug script.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_driver.h"

namespace fs = std::filesystem;

namespace {

// [helpers] Running the host

// The window the host opens: logical size 1100 x 880 at scale 1.
constexpr int kW = 1100;
constexpr int kH = 880;

using namespace lh;

// Centre of the footer's button row, from the theme's metrics: the body
// leaves 92 pixels under it and the row starts 23.75 below the footer's top.
float footer_row_y(const LauncherTheme& th) {
  return static_cast<float>(kH) - th.window_pad - 92.0f + th.pad_y + 23.75f + 23.0f;
}


// Rows in [y0, y1) where at least half of the left quarter of the content is
// within tol of colour c.
std::vector<int> rows_near(const Png& png, int y0, int y1, int x0, Rgb c, int tol) {
  std::vector<int> rows;
  const int x1 = x0 + (png.w - 2 * x0) / 4;
  for (int y = y0; y < y1; ++y) {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += diff(png.at(x, y), c) <= tol;
    if (n * 2 >= x1 - x0) rows.push_back(y);
  }
  return rows;
}

// Rows of an empty stretch of the body whose brightness steps against the
// row below by more than one level.
int stepped_rows(const Png& png, int x, int y0, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) n += diff(png.at(x, y), png.at(x, y + 1)) > 1;
  return n;
}

// [1] Screenshots

struct ShotCase {
  const char* scenario;
  const char* theme;
  bool scanlines;
};

TEST(LauncherFrameHost, BackgroundAccentRuleAndScanlines) {
  for (const ShotCase& c : {ShotCase{"psx", "psx", false}, ShotCase{"genesis", "genesis", true}, ShotCase{"snes", "snes", true}}) {
    SCOPED_TRACE(c.scenario);
    HostDir d;
    HostRun r = run_host(d, {c.scenario}, "wait:3;shot:frame.png");
    ASSERT_EQ(r.code, 0) << r.err;
    Png png = load_png(d.file("frame.png"));
    ASSERT_EQ(png.w, kW) << r.err;
    ASSERT_EQ(png.h, kH);
    const LauncherTheme th = theme(c.theme);
    ASSERT_EQ(th.scanlines != 0, c.scanlines) << "the case needs this theme";

    // The top edge: the theme's background under a faint accent glow (row 1
    // lies between two scanlines).
    const Rgb top = png.at(kW / 2, 1);
    const Rgb want = over(th.accent, th.bg, 0.10f * th.accent.a * (1.0f - 1.0f / 90.0f));
    EXPECT_LE(diff(top, want), 4) << show(top) << " vs " << show(want);

    // A thin link-coloured rule under the header, bright at its left.
    const int x0 = static_cast<int>(th.window_pad) + 4;
    const std::vector<int> rule = rows_near(png, 40, 160, x0, rgb(th.link), 48);
    ASSERT_FALSE(rule.empty()) << "no accent rule";
    EXPECT_LE(rule.size(), 3u);
    EXPECT_GT(rule.front(), 50) << "under the title";

    // Scanlines: every third row darker over the empty body under the
    // player cards, only when the theme asks for them.
    const int body_x = kW * 4 / 5, y0 = 520, y1 = 580;
    const int steps = stepped_rows(png, body_x, y0, y1);
    if (c.scanlines)
      EXPECT_GE(steps, (y1 - y0) / 3) << steps;
    else
      EXPECT_EQ(steps, 0);
  }
}

// [2] Footer buttons

TEST(LauncherFrameHost, PlayWithARomStartsTheGame) {
  HostDir d;
  const std::string rom = d.file("game.sfc");
  vt::write_file(rom, std::string(1024, '\0'));
  const LauncherTheme th = theme("snes");
  const float play_x = kW - th.window_pad - 105.0f;
  HostRun r = run_host(d, {"snes", "--rom", rom}, "wait:3;" + click(play_x, footer_row_y(th)) + ";wait:5");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result(), "result=0 rom=[" + rom + "] relaunch=0:[]") << r.out << r.err;
  EXPECT_NE(r.out.find("cb:apply_mods " + rom), std::string::npos) << r.out;
}

TEST(LauncherFrameHost, QuitGameFromTheRunningGameQuits) {
  HostDir d;
  const std::string rom = d.file("game.sfc");
  vt::write_file(rom, std::string(1024, '\0'));
  const LauncherTheme th = theme("snes");
  const float quit_x = kW - th.window_pad - 210.0f - 12.0f - 85.0f;
  HostRun r = run_host(d, {"snes", "--in-game", "--rom", rom},
                       "wait:3;" + click(quit_x, footer_row_y(th)) + ";wait:5");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().substr(0, 9), "result=1 ") << r.out << r.err;
  // Quitting applies no mods (resuming would).
  EXPECT_EQ(r.out.find("cb:apply_mods"), std::string::npos) << r.out;
}

TEST(LauncherFrameHost, SkipSwitchConfirmedWritesTheSettingsFile) {
  HostDir d;
  const LauncherTheme th = theme("snes");
  // The switch, then in its dialog one step right from Cancel to
  // "Skip on Boot" and Space to press it.
  const std::string script =
      "wait:3;" + click(th.window_pad + 10.0f, footer_row_y(th)) + ";wait:3;key:Right;wait:2;key:Space;wait:3";
  HostRun r = run_host(d, {"snes"}, script);
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string config = vt::read_file(d.file("config.ini"));
  EXPECT_NE(config.find("SkipLauncher = 1"), std::string::npos) << config << r.err;

  // Cancelled: nothing is written.
  HostDir cancelled;
  r = run_host(cancelled, {"snes"},
               "wait:3;" + click(th.window_pad + 10.0f, footer_row_y(th)) + ";wait:3;key:Space;wait:3");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(vt::read_file(cancelled.file("config.ini")).find("SkipLauncher = 1"), std::string::npos);
}

}  // namespace
