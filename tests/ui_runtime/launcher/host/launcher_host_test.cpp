// Whole-flow launcher tests: the stand-in game (launcher_host.c) runs the
// launcher from a scratch folder under Xvfb, and the tests read what it
// printed, the files it left and the screenshots the debug script took.
// README.md beside the launcher tests describes the host and these helpers.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "child_process.h"
#include "overlay/launcher_theme.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

// [helpers] Staging and running the host

bool in_path(const std::string& name) {
  const char* path = getenv("PATH");
  std::string p = path ? path : "";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// A scratch folder holding real copies of the host, the library and the
// asset fixtures (the library finds its assets beside /proc/self/exe, so
// links would lead it back to the build folder), plus PATH stubs.
struct HostDir {
  vt::TempDir tmp;
  std::string dir;

  HostDir() : dir(tmp.path().string()) {
    fs::copy_file(LH_HOST, tmp.path() / "launcher_host");
    fs::copy_file(LH_UI_LIB, tmp.path() / "libBrenmarUiRuntime.so");
    if (fs::exists(LH_ASSETS))
      fs::copy(LH_ASSETS, tmp.path() / "assets", fs::copy_options::recursive);
    fs::create_directories(tmp.path() / "scratch");
    fs::create_directories(tmp.path() / "stubs");
    // Nothing the launcher starts may reach the real desktop.
    stub("xdg-open");
    stub("zenity");
  }

  std::string file(const std::string& name) const { return tmp.file(name); }

  // A program in the PATH stubs that logs its arguments to <name>.log.
  void stub(const std::string& name, const std::string& body = "") const {
    std::string path = file("stubs/" + name);
    vt::write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + file(name + ".log") + "'\n" + body);
    fs::permissions(path, fs::perms::owner_all);
  }
};

struct HostRun {
  int code = -1;
  std::string out, err;

  // The first output line starting with prefix ("" when there is none).
  std::string line(const std::string& prefix, int nth = 0) const {
    size_t pos = 0;
    while (pos < out.size()) {
      size_t end = out.find('\n', pos);
      if (end == std::string::npos) end = out.size();
      std::string l = out.substr(pos, end - pos);
      if (l.compare(0, prefix.size(), prefix) == 0 && nth-- == 0) return l;
      pos = end + 1;
    }
    return "";
  }
  // Every "cb:" line, in order, joined by '|'.
  std::string callbacks() const {
    std::string all;
    size_t pos = 0;
    while (pos < out.size()) {
      size_t end = out.find('\n', pos);
      if (end == std::string::npos) end = out.size();
      if (out.compare(pos, 3, "cb:") == 0) all += (all.empty() ? "" : "|") + out.substr(pos, end - pos);
      pos = end + 1;
    }
    return all;
  }
};

struct RunOptions {
  std::string script_;             // LNG_SCRIPT; empty: unset
  bool display_ = true;            // under Xvfb; false: no DISPLAY at all
  std::string smoke_ = "600";      // LNG_SMOKE_FRAMES (a safety net for scripts)
  std::vector<std::string> env_;   // more changes ("NAME=value", bare "NAME" removes)

  RunOptions& script(const std::string& s) { script_ = s; return *this; }
  RunOptions& no_display() { display_ = false; return *this; }
  RunOptions& smoke(const std::string& n) { smoke_ = n; return *this; }
  RunOptions& env(const std::string& e) { env_.push_back(e); return *this; }
};

HostRun run_host(const HostDir& d, const std::vector<std::string>& args, const RunOptions& o = RunOptions()) {
  std::vector<std::string> argv = {"env", "-C", d.dir};
  if (o.display_) {
    if (!in_path("xvfb-run")) {
      ADD_FAILURE() << "xvfb-run is missing: install the xvfb package (tools/packages.txt)";
      return {};
    }
    argv.insert(argv.end(), {"xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"});
  }
  argv.push_back(d.file("launcher_host"));
  argv.insert(argv.end(), args.begin(), args.end());
  const char* path = getenv("PATH");
  std::vector<std::string> env = {"HOME=" + d.dir,
                                  "LNG_TEST_HIDDEN=1",
                                  "LNG_SMOKE_FRAMES=" + o.smoke_,
                                  "PATH=" + d.file("stubs") + ":" + (path ? path : "/usr/bin:/bin"),
                                  "RECOMP_NETPLAY_LAUNCH",
                                  "RECOMP_UI_PICKER_SELFTEST",
                                  "LNG_FORCE_SCALE",
                                  "LNG_FORCE_USABLE_BOUNDS",
                                  "WAYLAND_DISPLAY"};
  env.push_back(o.script_.empty() ? "LNG_SCRIPT" : "LNG_SCRIPT=" + o.script_);
  if (!o.display_) env.push_back("DISPLAY");
  env.insert(env.end(), o.env_.begin(), o.env_.end());
  vt::ChildResult r = vt::run_child(argv, env, d.file("scratch"));
  return {r.exit_code, r.out, r.err};
}

// [helpers] Pictures and theme colours

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Png {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool ok() const { return w > 0; }
  Rgb at(int x, int y) const {
    const unsigned char* p = px.data() + ((size_t)y * w + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

Png load_png(const std::string& path) {
  Png png;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.w, &png.h, &n, 3);
  if (!data) return Png{};
  png.px.assign(data, data + (size_t)png.w * png.h * 3);
  stbi_image_free(data);
  return png;
}

Rgb theme_rgb(const char* theme_name, LauncherColor LauncherTheme::*field) {
  LauncherTheme th;
  launcher_theme_by_name(&th, theme_name);
  const LauncherColor& c = th.*field;
  return {(int)std::lround(c.r * 255), (int)std::lround(c.g * 255), (int)std::lround(c.b * 255)};
}

bool near(Rgb a, Rgb b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Whether a pixel of the 4 x 4 block in the bottom right corner is within 3
// of colour c (the themes with scanlines darken every other row).
bool corner_is(const Png& png, Rgb c) {
  for (int y = png.h - 4; y < png.h; ++y)
    for (int x = png.w - 4; x < png.w; ++x)
      if (y >= 0 && x >= 0 && near(png.at(x, y), c)) return true;
  return false;
}

// Pixels of the rows [y0, y1) within tol of colour c.
int count_near(const Png& png, int y0, int y1, Rgb c, int tol = 24) {
  int n = 0;
  for (int y = y0; y < y1 && y < png.h; ++y)
    for (int x = 0; x < png.w; ++x) n += near(png.at(x, y), c, tol);
  return n;
}

const std::string kWindowFile = "launcher-window.ini";

// [1] Entry

TEST(LauncherHostEntry, SmokeFramesQuitAndWriteTheWindowSize) {
  HostDir d;
  HostRun r = run_host(d, {"snes"}, RunOptions().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(vt::read_file(d.file(kWindowFile)),
            "# Launcher dimensions in logical UI units.\nlogical_width=1100\nlogical_height=880\n");
  // The host leaves a match in the area before the run: a quit clears it.
  EXPECT_EQ(r.line("match="), "match=0 seat=0 session=0");
}

TEST(LauncherHostEntry, OpenedInGamePlaysTheRomAndAppliesMods) {
  HostDir d;
  std::string rom = d.file("game.sfc");
  vt::write_file(rom, std::string(1024, '\0'));
  HostRun r = run_host(d, {"snes", "--in-game", "--rom", rom}, RunOptions().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=0 rom=[" + rom + "] relaunch=0:[]") << r.out << r.err;
  EXPECT_NE(r.callbacks().find("cb:apply_mods " + rom), std::string::npos) << r.out;
}

TEST(LauncherHostEntry, WithoutHostQuitsAndWritesNoWindowFile) {
  HostDir d;
  HostRun r = run_host(d, {"nohost"}, RunOptions().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_FALSE(fs::exists(d.file(kWindowFile)));
}

TEST(LauncherHostEntry, NoDisplayGivesTwoAndTouchesNothing) {
  HostDir d;
  const std::string size_text = "logical_width=1280\nlogical_height=720\n";
  const std::string config_text = "[Video]\nFullscreen = 0\n";
  vt::write_file(d.file(kWindowFile), size_text);
  vt::write_file(d.file("config.ini"), config_text);
  HostRun r = run_host(d, {"snes"}, RunOptions().no_display().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=2 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(vt::read_file(d.file(kWindowFile)), size_text);
  EXPECT_EQ(vt::read_file(d.file("config.ini")), config_text);
  EXPECT_EQ(r.line("match="), "match=240 seat=1515870810 session=1515870810");
}

// [3] Net-play hand-off (no display: the hand-off never opens a window)

struct HandoffCase {
  const char* name;        // host case
  long record_bytes;       // -1: no record file
  std::vector<std::string> extra;
  int result;
  std::string why;         // "" for success; "%s" stands for the record path
  std::string callbacks;   // expected "cb:" lines joined by '|'
};

std::string subst(std::string text, const std::string& path) {
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

TEST(LauncherHostHandoff, EveryOutcomeReportsThreeWays) {
  const long k4M = 4194304;
  const std::string ok_cbs =
      "cb:accept_launch_record 32 512|cb:get_match|cb:apply_match_mods [/roms/g.sfc]|cb:match_started";
  const std::vector<HandoffCase> cases = {
      {"ok", 32, {}, 0, "", ok_cbs},
      {"ok", k4M, {}, 0, "",
       "cb:accept_launch_record 4194304 512|cb:get_match|cb:apply_match_mods [/roms/g.sfc]|cb:match_started"},
      {"ok", 0, {}, 1, "the launch record %s is empty or too large", ""},
      {"ok", k4M + 1, {}, 1, "the launch record %s is empty or too large", ""},
      {"ok", -1, {}, 1, "cannot read the launch record %s", ""},
      {"ok", 32, {"--no-settings"}, 1, "the game passed no settings record to keep the match in", ""},
      {"notable", 32, {}, 1,
       "this build of the game cannot start a match it did not negotiate itself; update the game", ""},
      {"refuse", 32, {}, 1, "bad \"record\" \\ line next", "cb:accept_launch_record 32 512"},
      {"refuse-silent", 32, {}, 1, "the game refused the launch record", "cb:accept_launch_record 32 512"},
      {"nomatch", 32, {}, 1, "the game could not settle the match: no peer answered",
       "cb:accept_launch_record 32 512|cb:get_match|cb:last_error"},
      {"inactive", 32, {}, 1, "the game could not settle the match",
       "cb:accept_launch_record 32 512|cb:get_match|cb:last_error"},
      {"mods", 32, {}, 1, "the game's mods could not be cleared for the match",
       "cb:accept_launch_record 32 512|cb:get_match|cb:apply_match_mods [/roms/g.sfc]"},
  };
  for (const HandoffCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.record_bytes));
    HostDir d;
    std::string record = d.file("match.rec");
    if (c.record_bytes >= 0) vt::write_file(record, std::string((size_t)c.record_bytes, 'r'));
    std::vector<std::string> args = {std::string("handoff:") + c.name, "--rom", "/roms/g.sfc"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    HostRun r = run_host(d, args, RunOptions().no_display().env("RECOMP_NETPLAY_LAUNCH=" + record));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.callbacks(), c.callbacks) << r.out;
    std::string status = vt::read_file(record + ".status");
    if (c.result == 0) {
      EXPECT_EQ(r.line("result="), "result=0 rom=[/roms/g.sfc] relaunch=0:[]") << r.out << r.err;
      EXPECT_EQ(status, "{\"ok\":true}\n");
      EXPECT_NE(r.err.find("netplay handoff: " + record + " -> session 4242, slot 1\n"), std::string::npos)
          << r.err;
      // ready, seat, the game's bytes, the session and the trailing value.
      EXPECT_EQ(r.line("match="), "match=233 seat=1 session=4242");
      continue;
    }
    std::string why = subst(c.why, record);
    EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
    EXPECT_NE(r.err.find("netplay handoff: " + why + "\n"), std::string::npos) << r.err;
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), '\n');
    EXPECT_EQ(status.find('\n'), status.size() - 1) << "one line";
    nlohmann::json j = nlohmann::json::parse(status);
    EXPECT_EQ(j["ok"], false);
    std::string expect_why = why;
    for (char& ch : expect_why)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(j["why"], expect_why);
    if (c.extra.empty()) {
      EXPECT_EQ(r.line("match="), "match=240 seat=1515870810 session=1515870810") << "left untouched";
    }
  }
}

TEST(LauncherHostHandoff, GameTextThatFillsTheBufferStillGivesValidJson) {
  HostDir d;
  std::string record = d.file("match.rec");
  vt::write_file(record, "record");
  HostRun r = run_host(d, {"handoff:refuse-full"},
                       RunOptions().no_display().env("RECOMP_NETPLAY_LAUNCH=" + record));
  ASSERT_EQ(r.code, 0) << r.err;
  std::string status = vt::read_file(record + ".status");
  ASSERT_FALSE(status.empty());
  EXPECT_EQ(status.find('\n'), status.size() - 1);
  nlohmann::json j = nlohmann::json::parse(status);  // throws on invalid UTF-8
  std::string why = j["why"];
  // 0xFF and the lone lead byte become U+FFFD; the cut-off character at the
  // end of the 511 bytes too; the rest is the game's text.
  EXPECT_EQ(why.substr(0, 6), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(why.substr(why.size() - 3), "\xEF\xBF\xBD");
  EXPECT_EQ(why.size(), 6u + 508u + 3u);
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]");
}

TEST(LauncherHostHandoff, RomBufferTooShortGetsNoCutPath) {
  HostDir d;
  std::string record = d.file("match.rec");
  vt::write_file(record, "record");
  HostRun r = run_host(d, {"handoff:ok", "--rom", "/roms/g.sfc", "--out-size", "8"},
                       RunOptions().no_display().env("RECOMP_NETPLAY_LAUNCH=" + record));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=0 rom=[] relaunch=0:[]") << r.out << r.err;
  EXPECT_NE(r.err.find("[launcher] the ROM path"), std::string::npos) << r.err;
  EXPECT_EQ(vt::read_file(record + ".status"), "{\"ok\":true}\n");
}

TEST(LauncherHostHandoff, SecondCallOpensTheLauncher) {
  HostDir d;
  std::string record = d.file("match.rec");
  vt::write_file(record, "record");
  HostRun r = run_host(d, {"handoff:ok", "--twice", "--rom", "/roms/g.sfc"},
                       RunOptions().smoke("3").env("RECOMP_NETPLAY_LAUNCH=" + record));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result=", 0), "result=0 rom=[/roms/g.sfc] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(r.line("result=", 1), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(r.line("match=", 1), "match=0 seat=0 session=0") << "the quit clears the match";
  size_t first = r.out.find("cb:accept_launch_record");
  EXPECT_EQ(r.out.find("cb:accept_launch_record", first + 1), std::string::npos) << "handed off once";
  EXPECT_TRUE(fs::exists(d.file(kWindowFile))) << "the second call ran the window";
}

TEST(LauncherHostHandoff, EmptyVariableRunsTheLauncher) {
  HostDir d;
  HostRun r = run_host(d, {"handoff:ok"}, RunOptions().smoke("3").env("RECOMP_NETPLAY_LAUNCH="));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(r.callbacks().find("cb:accept"), std::string::npos);
}

// [4] Debug script

TEST(LauncherHostScript, ShotsResizeAndHotkeyCapture) {
  HostDir d;
  HostRun r = run_host(d, {"snes"}, RunOptions().script("shot:a.png;size:1000x700;caphk:4;key:F5;wait:2;shot:b.png"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;

  Png a = load_png(d.file("a.png"));
  ASSERT_TRUE(a.ok()) << r.err;
  EXPECT_EQ(a.w, 1100);
  EXPECT_EQ(a.h, 880);
  Rgb bg = theme_rgb("snes", &LauncherTheme::bg);
  EXPECT_TRUE(corner_is(a, bg)) << show(a.at(a.w - 1, a.h - 1)) << " vs bg " << show(bg);
  // The title is drawn at the top: a shot that is not turned right way up
  // has its text at the bottom.
  Rgb text = theme_rgb("snes", &LauncherTheme::text);
  int top = count_near(a, 0, 56, text), bottom = count_near(a, a.h - 56, a.h, text);
  EXPECT_GT(top, 0) << "no text-coloured pixel in the top rows";
  EXPECT_GT(top, bottom) << "the title belongs at the top";

  Png b = load_png(d.file("b.png"));
  ASSERT_TRUE(b.ok()) << r.err;
  EXPECT_EQ(b.w, 1000);
  EXPECT_EQ(b.h, 700);

  EXPECT_NE(vt::read_file(d.file("config.ini")).find("F5"), std::string::npos)
      << vt::read_file(d.file("config.ini"));
  std::string size = vt::read_file(d.file(kWindowFile));
  EXPECT_NE(size.find("logical_width=1000\n"), std::string::npos) << size;
  EXPECT_NE(size.find("logical_height=700\n"), std::string::npos) << size;
}

TEST(LauncherHostScript, EachConsoleThemeGivesItsOwnBackground) {
  HostDir d;
  HostRun r = run_host(d, {"gb"}, RunOptions().script("shot:gb.png"));
  ASSERT_EQ(r.code, 0) << r.err;
  Png png = load_png(d.file("gb.png"));
  ASSERT_TRUE(png.ok()) << r.err;
  Rgb gb = theme_rgb("gb", &LauncherTheme::bg);
  ASSERT_FALSE(near(gb, theme_rgb("snes", &LauncherTheme::bg))) << "the fixture needs two different themes";
  EXPECT_TRUE(corner_is(png, gb)) << show(png.at(png.w - 1, png.h - 1)) << " vs " << show(gb);
}

TEST(LauncherHostScript, MouseClickCapturedAsAButtonBinding) {
  HostDir d;
  HostRun r = run_host(d, {"psx"}, RunOptions().script("capbtn:0;click:40,40"));
  ASSERT_EQ(r.code, 0) << r.err;
  // Left mouse button (stored as 513) on the first button, "up".
  std::string binds = vt::read_file(d.file("keybinds.ini"));
  size_t player1 = binds.find("[player1]");
  ASSERT_NE(player1, std::string::npos) << binds;
  size_t line = binds.find("\nup", player1);
  ASSERT_NE(line, std::string::npos) << binds;
  std::string up = binds.substr(line + 1, binds.find('\n', line + 1) - line - 1);
  EXPECT_EQ(up.substr(up.find('=')), "= Mouse1") << up;
}

TEST(LauncherHostScript, ParserLimitsSpacesCaseAndZeroSize) {
  HostDir d;
  std::string script = "  shot:lead.png;Quit;size:0x700;shot:z.png;;";
  for (int i = 0; i < 65; ++i) script += "player:1;";
  script += "shot:late.png";  // the 70th command: past the 64 that run
  HostRun r = run_host(d, {"snes"}, RunOptions().script(script));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_NE(r.err.find("[dbg] script: 64 commands\n"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(d.file("lead.png"))) << "leading spaces are skipped";
  EXPECT_NE(r.err.find("[dbg] unknown command: Quit\n"), std::string::npos) << r.err;
  Png z = load_png(d.file("z.png"));
  ASSERT_TRUE(z.ok()) << r.err;
  EXPECT_EQ(z.w, 1100) << "a size of 0 changes nothing";
  EXPECT_EQ(z.h, 880);
  EXPECT_FALSE(fs::exists(d.file("late.png")));
}

}  // namespace

namespace {

// [10] The built demo game meets the launcher

// Frames the demo's vertical-blank handler counted (big-endian word at $FF0000).
int demo_frames(const std::string& ram_dump) {
  std::string ram = vt::read_file(ram_dump);
  if (ram.size() < 2) return -1;
  return (unsigned char)ram[0] * 256 + (unsigned char)ram[1];
}

TEST(LauncherDemoGame, OpensBeforePlayUnlessSkipped) {
  ASSERT_TRUE(in_path("xvfb-run")) << "xvfb-run is missing: install the xvfb package (tools/packages.txt)";
  const std::string build = LH_BUILD;
  vt::TempDir t;
  // The tools folder as `make demo` stages it, without earlier builds.
  fs::create_directories(t.path() / "dist");
  for (const char* part : {"Vorbel", "vorbel-recompiler", "vorbel-video.ini", "assets", "games", "runtime", "toolchain"})
    fs::copy(build + "/dist/" + part, t.path() / "dist" / part,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::create_directories(t.path() / "scratch");
  const std::string scratch = t.file("scratch");
  auto run = [&](const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    return vt::run_child(argv, env, scratch);
  };
  ASSERT_EQ(run({build + "/tools/make_demo_rom", t.file("code.bin")}).exit_code, 0);
  ASSERT_EQ(run({build + "/tools/fit_rom", t.file("code.bin"), t.file("demo.bin"), "brenmar-ostel"}).exit_code, 0);
  vt::ChildResult built =
      run({t.file("dist/Vorbel"), "--game", "brenmar-ostel", "--rom", t.file("demo.bin"), "--no-pause"});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  const std::string game = t.file("dist/Games/BrenmarOstel/BrenmarOstel");
  ASSERT_TRUE(fs::exists(game));

  const std::vector<std::string> env = {"HOME=" + t.path().string(), "LNG_TEST_HIDDEN=1", "LNG_SMOKE_FRAMES=600",
                                        "RECOMP_NETPLAY_LAUNCH", "WAYLAND_DISPLAY", "GENESIS_FRAMES"};
  // From the scratch folder: the launcher also keeps the chosen ROM in the
  // working folder.
  const std::vector<std::string> xvfb = {"env", "-C", t.path().string(), "xvfb-run", "-a", "-s",
                                         "-screen 0 1920x1080x24"};
  auto play = [&](const std::string& script, std::vector<std::string> args, const std::string& dump) {
    std::vector<std::string> argv = xvfb;
    argv.push_back(game);
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--frames", "60", "--ram-dump", dump});
    std::vector<std::string> e = env;
    e.push_back(script.empty() ? "LNG_SCRIPT" : "LNG_SCRIPT=" + script);
    return run(argv, e);
  };

  // PLAY sits at the right end of the footer of the 1100 x 880 window; the
  // wait lets the click land before the finished script closes the launcher.
  vt::ChildResult played = play("wait:2;click:970,817;wait:10", {}, t.file("played.bin"));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.err.find("[launcher] "), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("[runtime] stopped after 60 frames"), std::string::npos) << played.err;
  EXPECT_EQ(demo_frames(t.file("played.bin")), 60);

  vt::ChildResult quit = play("quit", {}, t.file("quit.bin"));
  EXPECT_EQ(quit.exit_code, 0) << quit.err;
  EXPECT_EQ(quit.err.find("[runtime] stopped"), std::string::npos) << "the player quit: " << quit.err;
  EXPECT_FALSE(fs::exists(t.file("quit.bin")));

  vt::ChildResult skipped = play("quit", {"--no-launcher"}, t.file("skipped.bin"));
  EXPECT_EQ(skipped.exit_code, 0) << skipped.err;
  EXPECT_EQ(skipped.err.find("[launcher] "), std::string::npos) << "no window: " << skipped.err;
  EXPECT_EQ(skipped.err.find("[dbg] "), std::string::npos) << skipped.err;
  EXPECT_EQ(demo_frames(t.file("skipped.bin")), 60);
}

}  // namespace
