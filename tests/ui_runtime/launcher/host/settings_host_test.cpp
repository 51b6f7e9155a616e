// The Settings page in whole runs of the stand-in game under Xvfb: panels
// side by side in a wide window, stacked in a narrow one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_driver.h"

namespace {

using namespace lh;

// Along the column x from y0 to y1: the runs of "panel colour or not",
// as a string of 'P' and '.' with repeats folded ("P.P").
std::string runs_down(const Png& png, int x, int y0, int y1, Rgb panel) {
  std::string out;
  for (int y = y0; y < y1; ++y) {
    const char c = near(png.at(x, y), panel) ? 'P' : '.';
    if (out.empty() || out.back() != c) out += c;
  }
  return out;
}

TEST(LauncherSettingsHost, PanelsSideBySideWhenWideStackedWhenNarrow) {
  HostDir d;
  HostRun r = run_host(d, {"psx"},
                       "size:1280x800;view:settings;wait:2;shot:w.png;size:700x800;wait:2;shot:n.png;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const Png wide = load_png(d.file("w.png"));
  const Png narrow = load_png(d.file("n.png"));
  ASSERT_TRUE(wide.ok() && narrow.ok()) << r.err;
  ASSERT_EQ(wide.w, 1280);
  ASSERT_EQ(narrow.w, 700);
  const Rgb panel = theme_rgb("psx", &LauncherTheme::panel);

  // Wide: the display and audio panels fill both top halves, with the
  // background between them.
  const int y = 150;
  EXPECT_TRUE(near(wide.at(wide.w / 4, y), panel)) << show(wide.at(wide.w / 4, y));
  EXPECT_TRUE(near(wide.at(wide.w * 3 / 4, y), panel)) << show(wide.at(wide.w * 3 / 4, y));
  EXPECT_FALSE(near(wide.at(wide.w / 2, y), panel)) << show(wide.at(wide.w / 2, y));
  EXPECT_EQ(runs_down(wide, wide.w / 4, 120, 320, panel), "P");

  // Narrow: one column; the same panels one under the other, the
  // background showing between them across the whole width.
  EXPECT_TRUE(near(narrow.at(narrow.w * 3 / 4, y), panel)) << show(narrow.at(narrow.w * 3 / 4, y));
  for (int x : {narrow.w / 4, narrow.w * 3 / 4}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(runs_down(narrow, x, 120, 420, panel).substr(0, 3), "P.P");
  }
}

}  // namespace
