// Net play in whole runs of the stand-in game under Xvfb, with the fake
// game's net-play table: from the server list into a room and on to a match
// the game reports settled, and a match whose mods cannot be applied.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_driver.h"

namespace {

using namespace lh;

constexpr int kBodyTop = 120;  // under the header and its accent rule

// Position of the first output line starting with prefix, npos when none.
size_t at(const HostRun& r, const std::string& prefix) {
  size_t pos = r.out.find("\n" + prefix);
  return pos == std::string::npos && r.out.compare(0, prefix.size(), prefix) == 0 ? 0 : pos;
}

void network_settings(const HostDir& d) {
  std::filesystem::create_directories(d.file("saves/netplay"));
  ASSERT_TRUE(vt::write_file(d.file("saves/netplay/network settings"),
                             "lobby_url=lobby.example:9000\npreferred_port=7790\n"));
}

TEST(LauncherNetplayHost, SettledMatchEndsTheLauncherWithPlay) {
  HostDir d;
  network_settings(d);
  HostRun r = run_host(d, {"psx", "--netplay=online"}, "view:netplay;wait:24;shot:room.png;wait:200");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=0 ", 0), 0u) << r.out << r.err;
  // The game's match is in the settings record the game reads afterwards.
  EXPECT_NE(r.line("match=").find("seat=1 session=4242"), std::string::npos) << r.out;
  const size_t url = at(r, "np: set_lobby_url lobby.example:9000");
  const size_t blocks = at(r, "np: push_block_list");
  const size_t mods = at(r, "np: apply_match_mods");
  const size_t started = at(r, "np: match_started");
  ASSERT_NE(url, std::string::npos) << r.out;
  ASSERT_NE(blocks, std::string::npos) << r.out;
  ASSERT_NE(mods, std::string::npos) << r.out;
  ASSERT_NE(started, std::string::npos) << r.out;
  EXPECT_LT(url, blocks);
  EXPECT_LT(blocks, mods);
  EXPECT_LT(mods, started);

  // The room as it stood: seat table and chat in the theme's colours.
  const Png png = load_png(d.file("room.png"));
  ASSERT_GT(png.w, 0) << r.err;
  EXPECT_NE(at(r, "np: room_opened"), std::string::npos);
  const LauncherTheme th = theme("psx");
  EXPECT_GT(count_near(png, kBodyTop, png.h, rgb(th.link), 16), 20);
  EXPECT_GT(count_near(png, kBodyTop, png.h, rgb(th.good), 16), 10);
  int distinct_rows = 0;
  for (int y = kBodyTop; y + 1 < png.h; y += 4) distinct_rows += !near(png.at(40, y), png.at(400, y), 6);
  EXPECT_GT(distinct_rows, 5) << "the room is blank";
}

TEST(LauncherNetplayHost, MatchWithModsThatCannotBeAppliedDoesNotStart) {
  HostDir d;
  network_settings(d);
  HostRun r = run_host(d, {"psx", "--netplay=online-modfail"}, "view:netplay;wait:80;quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.result().rfind("result=1 ", 0), 0u) << r.out << r.err;
  EXPECT_EQ(r.line("match=").rfind("match=0 ", 0), 0u) << r.out;
  EXPECT_NE(at(r, "np: apply_match_mods"), std::string::npos) << r.out;
  EXPECT_EQ(at(r, "np: match_started"), std::string::npos) << r.out;
}

}  // namespace
