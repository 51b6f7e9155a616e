// Whole-flow tests of the setup wizard: the stand-in game forces the wizard
// open and, with --setup-generate, generates its build from the current
// disc, rebuilds and asks to be restarted into the new build. The keyboard
// reaches the wizard's buttons through the debug script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_driver.h"

namespace {

using namespace lh;
namespace fs = std::filesystem;

TEST(LauncherHostSetup, GenerateRebuildAndRelaunchFromTheWizard) {
  HostDir d;
  const std::string rom = d.file("game.cue");
  vt::write_file(rom, "FILE \"game.bin\" BINARY\n");
  // Tab reaches the disc's Browse button first, then the generate button.
  HostRun r = run_host(d, {"psx", "--setup-generate", "--rom", rom},
                       RunOptions().script("wait:10;key:Tab;key:Tab;wait:2;key:Return;wait:120"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.callbacks(), "cb:prepare [" + rom + "]|cb:rebuild [" + d.file("prepared.cue") + "]")
      << r.out << r.err;
  EXPECT_EQ(r.result(), "result=3 rom=[" + d.file("prepared.cue") + "] relaunch=1:[" +
                            d.file("Game-v2") + "]")
      << r.out << r.err;
}

TEST(LauncherHostSetup, QuitFromTheWizard) {
  HostDir d;
  // Tab: the ROM's Browse button, then Quit. Quit ends the launcher before
  // the script's last shot; a script that ran out would take it first.
  HostRun r = run_host(d, {"snes", "--setup"},
                       RunOptions().script("wait:10;key:Tab;key:Tab;wait:2;shot:before.png;"
                                           "key:Return;wait:5;shot:after.png;wait:30"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result(), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_TRUE(fs::exists(d.file("scratch/before.png")) || fs::exists(d.file("before.png")))
      << r.err;
  EXPECT_FALSE(fs::exists(d.file("scratch/after.png")) || fs::exists(d.file("after.png")))
      << r.err;
  EXPECT_EQ(r.callbacks().find("cb:prepare"), std::string::npos);
}

// A solid 16 x 16 picture in the 32-bit uncompressed TGA form.
void write_tga(const std::string& path, Rgb c) {
  std::string bytes(18, '\0');
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = 16;
  bytes[14] = 16;
  bytes[16] = 32;
  bytes[17] = 8;  // alpha bits
  for (int i = 0; i < 16 * 16; ++i) {
    bytes += static_cast<char>(c.b);
    bytes += static_cast<char>(c.g);
    bytes += static_cast<char>(c.r);
    bytes += static_cast<char>(255);
  }
  fs::create_directories(fs::path(path).parent_path());
  vt::write_file(path, bytes);
}

// The dashboard's screenshot of a PlayStation game run from d.
Png dashboard_shot(const HostDir& d, std::string* err) {
  HostRun r = run_host(d, {"psx"}, RunOptions().script("wait:5;shot:dash.png"));
  *err = r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  return load_png(fs::exists(d.file("scratch/dash.png")) ? d.file("scratch/dash.png")
                                                          : d.file("dash.png"));
}

TEST(LauncherHostSetup, DashboardShowsTheGamesPicturesOrTheirFallbacks) {
  const Rgb boxart{250, 20, 200}, verdict{20, 250, 230}, memcard{240, 240, 10};
  const Rgb cartridge = theme_rgb("psx", &LauncherTheme::accent_dim);
  std::string err;
  HostDir with;
  write_tga(with.file("assets/img/boxart.tga"), boxart);
  write_tga(with.file("assets/img/verdict_none.tga"), verdict);
  write_tga(with.file("assets/img/verdict_ok.tga"), verdict);
  write_tga(with.file("assets/img/memcard.tga"), memcard);
  Png png = dashboard_shot(with, &err);
  ASSERT_TRUE(png.ok()) << err;
  EXPECT_GT(count_near(png, 0, png.h, boxart, 6), 1000) << "box art";
  EXPECT_GT(count_near(png, 0, png.h, verdict, 6), 50) << "verdict icon";
  EXPECT_GT(count_near(png, 0, png.h, memcard, 6), 1000) << "memory card picture";
  const int cartridge_with = count_near(png, 0, png.h, cartridge, 4);

  // Without the pictures: the drawn cartridge in the theme's dim accent
  // takes the box art's place, and none of the picture colours is left.
  HostDir without;
  fs::remove_all(without.file("assets/img/boxart.tga"));
  fs::remove_all(without.file("assets/img/memcard.tga"));
  png = dashboard_shot(without, &err);
  ASSERT_TRUE(png.ok()) << err;
  EXPECT_GT(count_near(png, 0, png.h, cartridge, 4), cartridge_with + 1000);
  EXPECT_EQ(count_near(png, 0, png.h, boxart, 6), 0);
  EXPECT_EQ(count_near(png, 0, png.h, memcard, 6), 0);
}

}  // namespace
