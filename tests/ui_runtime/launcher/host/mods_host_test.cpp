// The Mods view in whole runs of the stand-in game under Xvfb, with the
// fake mod provider as the game's: the features page on screen in the
// theme's colours, and a provider that answers with hostile records. The
// view is opened as a player opens it: the dashboard header's "Mods" button,
// the rightmost when the game offers no assist tools or credits.
#include <gtest/gtest.h>

#include <string>

#include "host_driver.h"

namespace {

using namespace lh;

constexpr int kBodyTop = 120;  // under the header and its accent rule

TEST(LauncherModsHost, FeaturesPageIsDrawnInTheThemeColours) {
  HostDir d;
  const LauncherTheme th = theme("psx");
  HostRun r = run_host(d, {"psx", "--mods=features"},
                       "wait:2;shot:dash.png;" + click_header_button(th, 0) + ";wait:4;shot:mods.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=", 0), 0u) << r.out;
  const Png png = load_png(d.file("mods.png"));
  const Png dash = load_png(d.file("dash.png"));
  ASSERT_TRUE(png.ok() && dash.ok()) << r.err;
  // The dashboard's "Settings" button, left of "Mods", is gone on the Mods
  // view (whose header holds "< Back" alone).
  const int settings_x = static_cast<int>(kHostWidth - th.window_pad - 110.0f - 6.0f - 100.0f);
  const int header_y = static_cast<int>(th.window_pad + 10.0f);
  EXPECT_TRUE(near(dash.at(settings_x, header_y), rgb(th.control), 4)) << show(dash.at(settings_x, header_y));
  EXPECT_FALSE(near(png.at(settings_x, header_y), rgb(th.control), 4)) << show(png.at(settings_x, header_y));
  // Feature and package names in the link colour, section text in the
  // accent colour, the window's background around them.
  EXPECT_GT(count_near(png, kBodyTop, png.h, rgb(th.link), 16), 40);
  EXPECT_GT(count_near(png, kBodyTop, png.h, rgb(th.text_dim), 16), 40);
  int distinct_rows = 0;
  for (int y = kBodyTop; y + 1 < png.h; y += 4)
    distinct_rows += !near(png.at(40, y), png.at(400, y), 6);
  EXPECT_GT(distinct_rows, 5) << "the page is not blank";
}

TEST(LauncherModsHost, HostileProviderStillEndsAsAsked) {
  HostDir d;
  HostRun r = run_host(d, {"snes", "--mods=hostile"},
                       "wait:2;" + click_header_button(theme("snes"), 0) + ";wait:3;shot:hostile.png;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=1 ", 0), 0u) << r.out << r.err;
  EXPECT_GT(load_png(d.file("hostile.png")).w, 0);
}

}  // namespace
