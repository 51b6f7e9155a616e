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

#include "host_driver.h"

namespace fs = std::filesystem;

namespace {

using namespace lh;

// The launcher writes its window size to this file in the scratch folder; tests compare its whole
// text or check that it was never created.
const std::string kWindowFile = "launcher-window.ini";

// [1] Entry

TEST(LauncherHostEntry, SmokeFramesQuitAndWriteTheWindowSize) {
  HostDir d;
  // `smoke("3")` ends the run after a few frames with no input, and the launcher reports that end
  // as a quit: `result=1` with the ROM buffer left as the host filled it.
  HostRun r = run_host(d, {"snes"}, RunOptions().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  // The result line holds the launcher's return value, then the ROM buffer in brackets, then the
  // relaunch flag and path.
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  // With no earlier file, the launcher saves its default 1100 x 880 logical size.
  EXPECT_EQ(vt::read_file(d.file(kWindowFile)),
            "# Launcher dimensions in logical UI units.\nlogical_width=1100\nlogical_height=880\n");
  // The host leaves a match in the area before the run: a quit clears it.
  EXPECT_EQ(r.line("match="), "match=0 seat=0 session=0");
}

TEST(LauncherHostEntry, OpenedInGamePlaysTheRomAndAppliesMods) {
  HostDir d;
  std::string rom = d.file("game.sfc");
  vt::write_file(rom, std::string(1024, '\0'));
  // `--in-game` makes the launcher return at once with `result=0` and the ROM path copied out,
  // without waiting for a PLAY click.
  HostRun r = run_host(d, {"snes", "--in-game", "--rom", rom}, RunOptions().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=0 rom=[" + rom + "] relaunch=0:[]") << r.out << r.err;
  // `find` rather than equality, so other callbacks may come before or after `apply_mods`.
  EXPECT_NE(r.callbacks().find("cb:apply_mods " + rom), std::string::npos) << r.out;
}

TEST(LauncherHostEntry, WithoutHostQuitsAndWritesNoWindowFile) {
  HostDir d;
  // With `nohost` the run still ends as a quit, but no window size is saved at all.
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
  // `no_display()` runs the launcher with no display, so it cannot open a window and returns 2.
  HostRun r = run_host(d, {"snes"}, RunOptions().no_display().smoke("3"));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=2 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  // Both files must come back byte for byte as written, since a run that never opened a window
  // must not rewrite settings.
  EXPECT_EQ(vt::read_file(d.file(kWindowFile)), size_text);
  EXPECT_EQ(vt::read_file(d.file("config.ini")), config_text);
  // The match line still holds the values the host put there before the run; the failed open never
  // cleared them.
  EXPECT_EQ(r.line("match="), "match=240 seat=1515870810 session=1515870810");
}

// [3] Net-play hand-off (no display: the hand-off never opens a window)

struct HandoffCase {
  // Goes after `handoff:` in the host's first argument and picks the host's behaviour.
  const char* name;        // host case
  // Number of `r` bytes written to the record file before the run.
  long record_bytes;       // -1: no record file
  // Extra host arguments, appended after `--rom`.
  std::vector<std::string> extra;
  // Only 0 versus non-zero matters: 0 takes the success branch of the loop.
  int result;
  std::string why;         // "" for success; "%s" stands for the record path
  std::string callbacks;   // expected "cb:" lines joined by '|'
};

// Replaces the first `%s` only; text without one comes back unchanged. For example, "cannot read
// the launch record %s" with "/t/match.rec" gives "cannot read the launch record /t/match.rec".
std::string subst(std::string text, const std::string& path) {
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  return text;
}

TEST(LauncherHostHandoff, EveryOutcomeReportsThreeWays) {
  // 4 MiB is the largest record accepted: the cases below take exactly this size and fail on one
  // byte more and on an empty file.
  const long k4M = 4194304;
  // The first number after `accept_launch_record` follows the record's size (32 here, 4194304 in
  // the second case).
  const std::string ok_cbs =
      "cb:accept_launch_record 32 512|cb:get_match|cb:apply_match_mods [/roms/g.sfc]|cb:match_started";
  // Failures found before the game is asked (size, missing file, `--no-settings`, `notable`)
  // expect no callbacks at all; later failures expect the callbacks up to the one that failed.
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
  // Each case gets a fresh folder, so one case's status file or match cannot leak into the next.
  for (const HandoffCase& c : cases) {
    // Several cases share the name `ok`, so the record size is added to tell them apart in failure
    // output.
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.record_bytes));
    HostDir d;
    std::string record = d.file("match.rec");
    // A size of -1 leaves the file absent, which gives the "cannot read" case.
    if (c.record_bytes >= 0) vt::write_file(record, std::string((size_t)c.record_bytes, 'r'));
    std::vector<std::string> args = {std::string("handoff:") + c.name, "--rom", "/roms/g.sfc"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // The launcher finds the record through this variable and writes its verdict beside it as
    // `<record>.status`.
    HostRun r = run_host(d, args, RunOptions().no_display().env("RECOMP_NETPLAY_LAUNCH=" + record));
    // The host process itself always exits 0; the hand-off outcome is in the result line, stderr
    // and the status file.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.callbacks(), c.callbacks) << r.out;
    std::string status = vt::read_file(record + ".status");
    if (c.result == 0) {
      EXPECT_EQ(r.line("result="), "result=0 rom=[/roms/g.sfc] relaunch=0:[]") << r.out << r.err;
      EXPECT_EQ(status, "{\"ok\":true}\n");
      // Seat 1 and session 4242 are the same values the match line must show below.
      EXPECT_NE(r.err.find("netplay handoff: " + record + " -> session 4242, slot 1\n"), std::string::npos)
          << r.err;
      // ready, seat, the game's bytes, the session and the trailing value.
      EXPECT_EQ(r.line("match="), "match=233 seat=1 session=4242");
      continue;
    }
    std::string why = subst(c.why, record);
    EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
    EXPECT_NE(r.err.find("netplay handoff: " + why + "\n"), std::string::npos) << r.err;
    // The status file must be exactly one JSON line: the only newline is the last character.
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back(), '\n');
    EXPECT_EQ(status.find('\n'), status.size() - 1) << "one line";
    // `parse` throws on malformed text, so the `refuse` case's quote and backslash must arrive
    // escaped.
    nlohmann::json j = nlohmann::json::parse(status);
    EXPECT_EQ(j["ok"], false);
    // Any newline in the reason must come out as a space in the JSON, which keeps the file on one
    // line.
    std::string expect_why = why;
    for (char& ch : expect_why)
      if (ch == '\n') ch = ' ';
    EXPECT_EQ(j["why"], expect_why);
    // The `--no-settings` case is skipped here, because no settings record is passed to it.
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
  // Both checks also apply when the game's text fills its whole buffer.
  nlohmann::json j = nlohmann::json::parse(status);  // throws on invalid UTF-8
  std::string why = j["why"];
  // 0xFF and the lone lead byte become U+FFFD; the cut-off character at the
  // end of the 511 bytes too; the rest is the game's text.
  EXPECT_EQ(why.substr(0, 6), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(why.substr(why.size() - 3), "\xEF\xBF\xBD");
  // The 511 bytes read split into 2 bad bytes at the front (each becoming 3 bytes), 508 kept
  // bytes, and 1 byte of a character cut off at the end (3 more bytes): 6 + 508 + 3 = 517.
  EXPECT_EQ(why.size(), 6u + 508u + 3u);
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]");
}

TEST(LauncherHostHandoff, RomBufferTooShortGetsNoCutPath) {
  HostDir d;
  std::string record = d.file("match.rec");
  vt::write_file(record, "record");
  // `--out-size 8` gives an 8-byte ROM buffer, too small for "/roms/g.sfc" and its terminator (12
  // bytes).
  HostRun r = run_host(d, {"handoff:ok", "--rom", "/roms/g.sfc", "--out-size", "8"},
                       RunOptions().no_display().env("RECOMP_NETPLAY_LAUNCH=" + record));
  ASSERT_EQ(r.code, 0) << r.err;
  // The match still starts, but the buffer is left empty rather than holding a cut path, and
  // stderr explains why.
  EXPECT_EQ(r.line("result="), "result=0 rom=[] relaunch=0:[]") << r.out << r.err;
  EXPECT_NE(r.err.find("[launcher] the ROM path"), std::string::npos) << r.err;
  EXPECT_EQ(vt::read_file(record + ".status"), "{\"ok\":true}\n");
}

TEST(LauncherHostHandoff, SecondCallOpensTheLauncher) {
  HostDir d;
  std::string record = d.file("match.rec");
  vt::write_file(record, "record");
  // `--twice` calls the launcher twice in one process; only the first call takes the hand-off.
  HostRun r = run_host(d, {"handoff:ok", "--twice", "--rom", "/roms/g.sfc"},
                       RunOptions().smoke("3").env("RECOMP_NETPLAY_LAUNCH=" + record));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result=", 0), "result=0 rom=[/roms/g.sfc] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(r.line("result=", 1), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  // The second argument picks which matching line to read: 0 for the first call, 1 for the second.
  EXPECT_EQ(r.line("match=", 1), "match=0 seat=0 session=0") << "the quit clears the match";
  size_t first = r.out.find("cb:accept_launch_record");
  // A second search past the first hit must find nothing.
  EXPECT_EQ(r.out.find("cb:accept_launch_record", first + 1), std::string::npos) << "handed off once";
  EXPECT_TRUE(fs::exists(d.file(kWindowFile))) << "the second call ran the window";
}

TEST(LauncherHostHandoff, EmptyVariableRunsTheLauncher) {
  HostDir d;
  // A variable that is set but empty counts as no hand-off: the launcher opens normally and the
  // game is never asked about a record.
  HostRun r = run_host(d, {"handoff:ok"}, RunOptions().smoke("3").env("RECOMP_NETPLAY_LAUNCH="));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  EXPECT_EQ(r.callbacks().find("cb:accept"), std::string::npos);
}

// [4] Debug script

TEST(LauncherHostScript, ShotsResizeAndHotkeyCapture) {
  HostDir d;
  // Commands are split on `;`. The first shot is taken at the default size; F5 is sent while
  // hotkey capture 4 is armed, and the test later finds it in `config.ini`.
  HostRun r = run_host(d, {"snes"}, RunOptions().script("shot:a.png;size:1000x700;caphk:4;key:F5;wait:2;shot:b.png"));
  ASSERT_EQ(r.code, 0) << r.err;
  // A script that runs out closes the launcher as a quit.
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;

  Png a = load_png(d.file("a.png"));
  ASSERT_TRUE(a.ok()) << r.err;
  EXPECT_EQ(a.w, 1100);
  EXPECT_EQ(a.h, 880);
  Rgb bg = theme_rgb("snes", &LauncherTheme::bg);
  // `corner_is` compares the pixel at the bottom-right corner, the one shown on failure.
  EXPECT_TRUE(corner_is(a, bg)) << show(a.at(a.w - 1, a.h - 1)) << " vs bg " << show(bg);
  // The title is drawn at the top: a shot that is not turned right way up
  // has its text at the bottom.
  Rgb text = theme_rgb("snes", &LauncherTheme::text);
  // Compares the top 56 rows against the bottom 56; a shot stored upside down would put the title
  // in the bottom band.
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
  // The saved size follows the resize in logical units, not the default.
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
  // If both themes shared a background, the corner check would prove nothing.
  ASSERT_FALSE(near(gb, theme_rgb("snes", &LauncherTheme::bg))) << "the fixture needs two different themes";
  EXPECT_TRUE(corner_is(png, gb)) << show(png.at(png.w - 1, png.h - 1)) << " vs " << show(gb);
}

TEST(LauncherHostScript, MouseClickCapturedAsAButtonBinding) {
  HostDir d;
  // `capbtn:0` arms capture for the first button; the click at (40, 40) is what it captures.
  HostRun r = run_host(d, {"psx"}, RunOptions().script("capbtn:0;click:40,40"));
  ASSERT_EQ(r.code, 0) << r.err;
  // Left mouse button (stored as 513) on the first button, "up".
  std::string binds = vt::read_file(d.file("keybinds.ini"));
  size_t player1 = binds.find("[player1]");
  ASSERT_NE(player1, std::string::npos) << binds;
  // Finds the first line after the `[player1]` header that starts with `up`.
  size_t line = binds.find("\nup", player1);
  ASSERT_NE(line, std::string::npos) << binds;
  std::string up = binds.substr(line + 1, binds.find('\n', line + 1) - line - 1);
  // Compares from the `=` onward, so spacing before it does not matter.
  EXPECT_EQ(up.substr(up.find('=')), "= Mouse1") << up;
}

TEST(LauncherHostScript, ParserLimitsSpacesCaseAndZeroSize) {
  HostDir d;
  // Counting "lead", "Quit", "size" and "z", the 65 `player` commands and "late" gives 70; the
  // empty pieces from `;;` are not counted, as the "70th" note below shows.
  std::string script = "  shot:lead.png;Quit;size:0x700;shot:z.png;;";
  for (int i = 0; i < 65; ++i) script += "player:1;";
  script += "shot:late.png";  // the 70th command: past the 64 that run
  HostRun r = run_host(d, {"snes"}, RunOptions().script(script));
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.line("result="), "result=1 rom=[(untouched)] relaunch=0:[]") << r.out << r.err;
  // Only the first 64 commands are kept: the first 4 and 60 of the `player` commands.
  EXPECT_NE(r.err.find("[dbg] script: 64 commands\n"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(d.file("lead.png"))) << "leading spaces are skipped";
  // Command names are case-sensitive, so `Quit` is reported as unknown.
  EXPECT_NE(r.err.find("[dbg] unknown command: Quit\n"), std::string::npos) << r.err;
  Png z = load_png(d.file("z.png"));
  ASSERT_TRUE(z.ok()) << r.err;
  // `size:0x700` is ignored as a whole, so the height stays 880 too.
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
  // A dump shorter than two bytes gives -1, which no frame-count check accepts.
  if (ram.size() < 2) return -1;
  // For example, bytes 0x00 0x3C give 0 * 256 + 60 = 60.
  return (unsigned char)ram[0] * 256 + (unsigned char)ram[1];
}

TEST(LauncherDemoGame, OpensBeforePlayUnlessSkipped) {
  const std::vector<std::string> display = xvfb_prefix();
  // An empty prefix means there is no virtual display to run the game under.
  ASSERT_FALSE(display.empty());
  const std::string build = LH_BUILD;
  vt::TempDir t;
  // The tools folder as `make demo` stages it, without earlier builds.
  fs::create_directories(t.path() / "dist");
  // Symlinks are copied as links, so the staged tools keep their layout.
  for (const char* part : {"Vorbel", "vorbel-recompiler", "vorbel-video.ini", "assets", "games", "runtime", "toolchain"})
    fs::copy(build + "/dist/" + part, t.path() / "dist" / part,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::create_directories(t.path() / "scratch");
  const std::string scratch = t.file("scratch");
  // Every child runs with the scratch folder as its working folder.
  auto run = [&](const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    return vt::run_child(argv, env, scratch);
  };
  ASSERT_EQ(run({build + "/tools/make_demo_rom", t.file("code.bin")}).exit_code, 0);
  ASSERT_EQ(run({build + "/tools/fit_rom", t.file("code.bin"), t.file("demo.bin"), "brenmar-ostel"}).exit_code, 0);
  // Building with `Vorbel` puts the game executable under `dist/Games/BrenmarOstel`.
  vt::ChildResult built =
      run({t.file("dist/Vorbel"), "--game", "brenmar-ostel", "--rom", t.file("demo.bin"), "--no-pause"});
  ASSERT_EQ(built.exit_code, 0) << built.out << built.err;
  const std::string game = t.file("dist/Games/BrenmarOstel/BrenmarOstel");
  ASSERT_TRUE(fs::exists(game));

  // `HOME` points into the temporary folder. Entries without `=` carry only a name, the same form
  // `play` uses for `LNG_SCRIPT` when there is no script.
  const std::vector<std::string> env = {"HOME=" + t.path().string(), "LNG_TEST_HIDDEN=1", "LNG_SMOKE_FRAMES=600",
                                        "RECOMP_NETPLAY_LAUNCH", "WAYLAND_DISPLAY", "GENESIS_FRAMES"};
  // From the scratch folder: the launcher also keeps the chosen ROM in the
  // working folder.
  std::vector<std::string> xvfb = {"env", "-C", t.path().string()};
  xvfb.insert(xvfb.end(), display.begin(), display.end());
  auto play = [&](const std::string& script, std::vector<std::string> args, const std::string& dump) {
    std::vector<std::string> argv = xvfb;
    argv.push_back(game);
    argv.insert(argv.end(), args.begin(), args.end());
    // The runtime stops after 60 frames and writes the RAM dump that `demo_frames` reads.
    argv.insert(argv.end(), {"--frames", "60", "--ram-dump", dump});
    std::vector<std::string> e = env;
    // An empty script passes the bare name instead of an empty value.
    e.push_back(script.empty() ? "LNG_SCRIPT" : "LNG_SCRIPT=" + script);
    return run(argv, e);
  };

  // PLAY sits at the right end of the footer of the 1100 x 880 window; the
  // wait lets the click land before the finished script closes the launcher.
  vt::ChildResult played = play("wait:2;click:970,817;wait:10", {}, t.file("played.bin"));
  EXPECT_EQ(played.exit_code, 0) << played.err;
  EXPECT_NE(played.err.find("[launcher] "), std::string::npos) << played.err;
  EXPECT_NE(played.err.find("[runtime] stopped after 60 frames"), std::string::npos) << played.err;
  // The demo counted exactly the 60 frames the runtime ran.
  EXPECT_EQ(demo_frames(t.file("played.bin")), 60);

  vt::ChildResult quit = play("quit", {}, t.file("quit.bin"));
  EXPECT_EQ(quit.exit_code, 0) << quit.err;
  EXPECT_EQ(quit.err.find("[runtime] stopped"), std::string::npos) << "the player quit: " << quit.err;
  // When the player quits, the runtime never starts, so no dump is written.
  EXPECT_FALSE(fs::exists(t.file("quit.bin")));

  vt::ChildResult skipped = play("quit", {"--no-launcher"}, t.file("skipped.bin"));
  EXPECT_EQ(skipped.exit_code, 0) << skipped.err;
  EXPECT_EQ(skipped.err.find("[launcher] "), std::string::npos) << "no window: " << skipped.err;
  // With `--no-launcher`, no `[dbg]` lines appear either: the debug script was not run, yet the
  // game still plays its 60 frames.
  EXPECT_EQ(skipped.err.find("[dbg] "), std::string::npos) << skipped.err;
  EXPECT_EQ(demo_frames(t.file("skipped.bin")), 60);
}

}  // namespace
