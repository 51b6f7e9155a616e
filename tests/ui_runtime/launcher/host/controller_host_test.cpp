// The controller page in whole runs of the stand-in game under Xvfb: a key
// captured through the debug script lands in the PlayStation binding file,
// or, for a game that keeps its bindings in the settings record, in the
// record the game gets back.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "host_driver.h"
#include "tempdir.h"

namespace {

using namespace lh;

constexpr int kH = 880;

TEST(LauncherControllerHost, PsxKeyCaptureWritesTheBindingFile) {
  HostDir d;
  HostRun r = run_host(d, {"psx"},
                       "view:controller;player:0;wait:2;shot:before.png;capbtn:6;wait:1;shot:a.png;"
                       "key:J;wait:1;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string keys = vt::read_file(d.file("keybinds.ini"));
  EXPECT_TRUE(std::regex_search(keys, std::regex("\\[player1\\]\\n(?:.*\\n)*?cross *= J\\n")))
      << keys;

  // The armed button is drawn in the accent colour.
  const Png before = load_png(d.file("before.png"));
  const Png armed = load_png(d.file("a.png"));
  ASSERT_TRUE(before.ok() && armed.ok()) << r.err;
  const Rgb accent = theme_rgb("psx", &LauncherTheme::accent);
  const int base = count_near(before, 0, kH - 120, accent, 12);
  const int now = count_near(armed, 0, kH - 120, accent, 12);
  EXPECT_GT(now, base + 500) << base << " " << now;
}

TEST(LauncherControllerHost, RecordModeKeyCaptureReachesTheGame) {
  HostDir d;
  HostRun r = run_host(d, {"genesis", "--assist"},
                       "view:controller;player:0;wait:2;capbtn:6;wait:1;shot:a.png;key:J;wait:1;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("key6="), "key6=13") << r.out;  // SDL_SCANCODE_J
}

}  // namespace
