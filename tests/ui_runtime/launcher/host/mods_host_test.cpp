// The Mods view in whole runs of the stand-in game under Xvfb, with the
// fake mod provider as the game's: the features page on screen in the
// theme's colours, and a provider that answers with hostile records.
#include <gtest/gtest.h>

#include <string>

#include "host_driver.h"

namespace {

using namespace lh;

constexpr int kBodyTop = 120;  // under the header and its accent rule

TEST(LauncherModsHost, FeaturesPageIsDrawnInTheThemeColours) {
  HostDir d;
  HostRun r = run_host(d, {"psx", "--mods=features"}, "view:mods;wait:4;shot:mods.png");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=", 0), 0u) << r.out;
  const Png png = load_png(d.file("mods.png"));
  ASSERT_GT(png.w, 0) << r.err;
  const LauncherTheme th = theme("psx");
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
  HostRun r = run_host(d, {"snes", "--mods=hostile"}, "view:mods;wait:3;shot:hostile.png;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=1 ", 0), 0u) << r.out << r.err;
  EXPECT_GT(load_png(d.file("hostile.png")).w, 0);
}

}  // namespace
