// The installed demo game as the launcher's host, under Xvfb and driven by the
// debug script: its settings kept in settings.ini, the skip choice, its
// catalogue title, the verdict on the ROM, the pad modes, its own folder and
// the pace of play.
// The demo game is built once, with the staged tools folder, for all tests.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host_driver.h"
#include "tempdir.h"

namespace {

using namespace lh;
namespace fs = std::filesystem;

const char* const kName = "BrenmarOstel";

// The tools folder as `make demo` stages it, a demo cartridge fitted to the
// first catalogue game, and that game built and installed from it.
struct BuiltGame {
  fs::path root;
  std::string rom;        // the cartridge the game was built from
  std::string installed;  // the installed game folder
  std::string error;      // why it could not be built ("" when it was)

  std::string file(const std::string& name) const { return (root / name).string(); }
  ~BuiltGame() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  BuiltGame() : root(fs::temp_directory_path() / ("vorbel-demo-game-" + std::to_string(getpid()))) {
    const std::string build = LH_BUILD;
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "dist");
    for (const char* part : {"Vorbel", "vorbel-recompiler", "vorbel-video.ini", "assets", "games", "runtime", "toolchain"})
      fs::copy(build + "/dist/" + part, root / "dist" / part,
               fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    fs::create_directories(root / "scratch");
    const std::string scratch = file("scratch");
    rom = file("demo.bin");
    vt::ChildResult r = vt::run_child({build + "/tools/make_demo_rom", file("code.bin")}, {}, scratch);
    if (r.exit_code == 0) r = vt::run_child({build + "/tools/fit_rom", file("code.bin"), rom, "brenmar-ostel"}, {}, scratch);
    if (r.exit_code == 0)
      r = vt::run_child({file("dist/Vorbel"), "--game", "brenmar-ostel", "--rom", rom, "--no-pause"}, {}, scratch);
    installed = file(std::string("dist/Games/") + kName);
    if (r.exit_code != 0 || !fs::exists(installed + "/" + kName)) error = "the demo game was not built:\n" + r.out + r.err;
  }
};

const BuiltGame& built_game() {
  static std::unique_ptr<BuiltGame> game(new BuiltGame);
  return *game;
}

// A fresh copy of the installed game, a folder to start it from and one for
// its captured output, all in `sub` of the test's folder.
struct GameDir {
  std::string home, game, start, out;

  explicit GameDir(const vt::TempDir& t, const std::string& sub = "a") {
    const BuiltGame& b = built_game();
    home = t.path().string();
    game = t.file(sub + "/game");
    start = t.file(sub + "/start");
    out = t.file(sub + "/out");
    fs::create_directories(t.path() / sub);
    fs::copy(b.installed, game, fs::copy_options::recursive);
    fs::create_directories(start);
    fs::create_directories(out);
  }
  std::string file(const std::string& name) const { return game + "/" + name; }
  std::string settings() const { return vt::read_file(file("settings.ini")); }
  void set_settings(const std::string& text) const { ASSERT_TRUE(vt::write_file(file("settings.ini"), text)); }
};

// Starts the game from the start folder under a private Xvfb server with the
// debug script (none: "").
vt::ChildResult play(const GameDir& g, const std::vector<std::string>& args, const std::string& script,
                     bool display = true, const std::vector<std::string>& more_env = {}) {
  std::vector<std::string> argv = {"env", "-C", g.start};
  if (display) {
    std::vector<std::string> x = xvfb_prefix();
    if (x.empty()) return {};
    argv.insert(argv.end(), x.begin(), x.end());
  }
  argv.push_back(g.file(kName));
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<std::string> env = {"HOME=" + g.home,
                                  "LNG_TEST_HIDDEN=1",
                                  "LNG_SMOKE_FRAMES=600",
                                  "RECOMP_NETPLAY_LAUNCH",
                                  "WAYLAND_DISPLAY",
                                  "GENESIS_FRAMES",
                                  "LNG_FORCE_SCALE",
                                  "LNG_FORCE_USABLE_BOUNDS",
                                  script.empty() ? "LNG_SCRIPT" : "LNG_SCRIPT=" + script};
  if (!display) env.push_back("DISPLAY");
  env.insert(env.end(), more_env.begin(), more_env.end());
  return vt::run_child(argv, env, g.out);
}

// A started game (in a process group of its own) and the files its output
// goes to.
using Started = vt::StartedChild;

// True once the started program has ended (it is left to be waited for).
bool has_ended(const Started& s) {
  siginfo_t ended{};
  return waitid(P_PID, s.pid, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid != 0;
}

// Waits up to `ms` milliseconds for the started program to end.
bool ends_within(const Started& s, int ms) {
  for (int waited = 0; waited < ms; waited += 50, usleep(50 * 1000))
    if (has_ended(s)) return true;
  return has_ended(s);
}

// A start of the game from the start folder without a display, its output
// going to files in the out folder; `env` holds more "NAME=value" settings.
Started start_headless(const GameDir& g, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) {
  std::vector<std::string> words = {"/usr/bin/env", "-C", g.start, "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                    "-u", "GENESIS_FRAMES"};
  words.insert(words.end(), env.begin(), env.end());
  words.push_back(g.file(kName));
  words.insert(words.end(), args.begin(), args.end());
  return vt::start_child(words, {}, g.out + "/headless", true);
}

// Starts the game without a display, sends it `sig` about `ms` milliseconds
// after it said that it plays (its stop signals are caught by then, however
// slowly a busy machine started it) and waits for it.
vt::ChildResult play_then_signal(const GameDir& g, const std::vector<std::string>& args, int sig, int ms) {
  Started s = start_headless(g, args);
  if (s.pid <= 0) return {};
  for (int i = 0; i < 1200 && vt::read_file(s.out).find('\n') == std::string::npos && !has_ended(s); ++i)
    usleep(50 * 1000);
  usleep(static_cast<useconds_t>(ms) * 1000);
  kill(s.pid, sig);
  return vt::wait_child(s);
}

// The game started from the start folder under a private Xvfb server, which
// this test can reach too: the server's name is written to `display_file`,
// and the game starts once `<display_file>.go` is there (or after 30 s), so
// the test sees every window it opens.
Started start_on_display(const GameDir& g, const std::vector<std::string>& args, const std::string& display_file,
                         const std::string& script = "") {
  const char* const shell =
      "printf '%s\\n' \"$DISPLAY\" > \"$0\" || exit 1\n"
      "i=0; while [ ! -e \"$0.go\" ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i + 1)); done\n"
      "exec \"$@\"";
  std::vector<std::string> words = {std::string(LH_SOURCE) + "/tests/support/with-xvfb", "/bin/sh", "-c", shell,
                                    display_file,
                                    "/usr/bin/env", "-C", g.start, "-u", "WAYLAND_DISPLAY", "-u", "GENESIS_FRAMES",
                                    "HOME=" + g.home, "LNG_TEST_HIDDEN=1", "LNG_SMOKE_FRAMES=600",
                                    script.empty() ? "LNG_SCRIPT=" : "LNG_SCRIPT=" + script, g.file(kName)};
  words.insert(words.end(), args.begin(), args.end());
  return vt::start_child(words, {}, g.out + "/window", true);
}

// Windows come and go while the test walks the server's tree (the launcher's
// closes as the play window opens), so a request about one that has just
// gone fails with BadWindow. Xlib's own handler would end the test there;
// this one lets the request fail, and the walk skips that window.
int x_error_ignored(Display*, XErrorEvent*) { return 0; }

// The game's window on that server, as a window manager sees it.
struct GameWindow {
  Display* dpy = nullptr;
  Window win = 0;
  std::vector<Window> shown;  // top-level windows, each time one was shown
  // Connects, and hears from now on of every top-level window shown.
  bool connect(const std::string& display) {
    XSetErrorHandler(x_error_ignored);
    dpy = XOpenDisplay(display.c_str());
    if (dpy) XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    if (dpy) XSync(dpy, False);
    return dpy != nullptr;
  }
  // Takes in what the server said since.
  void hear() {
    while (dpy && XPending(dpy)) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(dpy)) shown.push_back(e.xmap.window);
    }
  }
  ~GameWindow() { disconnect(); }
  // Leaves the server, which ends with the game (Xlib ends a program whose
  // server went away under it).
  void disconnect() {
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
  }
  // The window's title (its UTF-8 name, else its plain name).
  std::string title(Window w) const {
    std::string name;
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), 0, 256, False, utf8, &type, &format,
                           &count, &rest, &data) == Success &&
        data) {
      name.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    char* plain = nullptr;
    if (name.empty() && XFetchName(dpy, w, &plain) && plain) {
      name = plain;
      XFree(plain);
    }
    return name;
  }
  // The first window below `w` (itself included) titled `name`.
  Window find(Window w, const std::string& name) const {
    if (title(w) == name) return w;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    Window found = 0;
    if (XQueryTree(dpy, w, &root, &parent, &children, &n)) {
      for (unsigned int i = 0; i < n && !found; ++i) found = find(children[i], name);
      if (children) XFree(children);
    }
    return found;
  }
  // Pixels of the window's rows from y0 down that differ from its colour at
  // the bottom right corner (the background); -1 when it cannot be read.
  int ink_below(int y0) const {
    XWindowAttributes at;
    if (!XGetWindowAttributes(dpy, win, &at) || at.map_state != IsViewable) return -1;
    XImage* img = XGetImage(dpy, win, 0, 0, at.width, at.height, AllPlanes, ZPixmap);
    if (!img) return -1;
    const unsigned long background = XGetPixel(img, at.width - 2, at.height - 2);
    int n = 0;
    for (int y = y0; y < at.height; ++y)
      for (int x = 0; x < at.width; ++x) n += XGetPixel(img, x, y) != background;
    XDestroyImage(img);
    return n;
  }
  // Asks the window to close, as a window manager's close button does.
  void close() const {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = win;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, win, False, NoEventMask, &e);
    XFlush(dpy);
  }
};

// Waits (up to about 30 s, on a busy machine) for the game's window titled
// `name` to show with at least `min_ink` pixels drawn below row 8; false
// when it does not, or when the game ends first.
bool wait_for_window(const Started& s, const std::string& display_file, const std::string& name, int min_ink,
                     GameWindow* w, int* ink) {
  *ink = -1;
  for (int i = 0; i < 600; ++i, usleep(50 * 1000)) {
    if (has_ended(s)) return false;
    if (!w->dpy) {
      std::string display = vt::read_file(display_file);
      if (display.size() < 2 || display.back() != '\n') continue;
      display.pop_back();
      if (!w->connect(display) || !vt::write_file(display_file + ".go", "")) continue;
    }
    w->hear();
    w->win = w->find(DefaultRootWindow(w->dpy), name);
    if (w->win && (*ink = w->ink_below(8)) >= min_ink) return true;
  }
  return false;
}

// Frames the demo's vertical-blank handler counted (big-endian word at $FF0000).
int demo_frames(const std::string& ram_dump) {
  std::string ram = vt::read_file(ram_dump);
  if (ram.size() < 2) return -1;
  return (unsigned char)ram[0] * 256 + (unsigned char)ram[1];
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Points of the Genesis dashboard in the 1100 x 880 window.
const char* const kVolumeDown = "click:265,550";
const char* const kScaleCombo = "click:324,332";
const char* const kScale3x = "click:275,434";
const char* const kP2SourceCombo = "click:920,324";
const char* const kP2None = "click:843,374";
const char* const kP2Keyboard = "click:843,400";

class GameHost : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(xvfb_prefix().empty());
    ASSERT_EQ(built_game().error, "");
  }
};

// [1] Settings kept in settings.ini

TEST_F(GameHost, ChangesAreKeptAndEveryOtherLineStaysAsItWas) {
  vt::TempDir t;
  GameDir g(t);
  // The builder's lines, the player's own notes and the Genesis bindings of
  // two players.
  const std::string original =
      "; my notes\n"
      "[video]\n"
      "window_scale = 2\n"
      "widescreen = 0\n"
      "brenmar_terrain_widescreen = 1\n"
      "\n"
      "[general]\n"
      "skip_launcher = 0\n"
      "\n"
      "[input.p1]\n"
      "key.Up = 82\n"
      "pad.A = axis:1:-\n"
      "  # spare line\n"
      "\n"
      "[input.p2]\n"
      "key.Start = 229\n";
  g.set_settings(original);

  // Volume 100 % down twice, window scale 3x, player 2 on the keyboard.
  vt::ChildResult first = play(g, {}, std::string("wait:3;shot:") + g.out + "/first.png;" + kVolumeDown + ";wait:2;" +
                                          kVolumeDown + ";wait:2;" + kScaleCombo + ";wait:3;" + kScale3x + ";wait:3;" +
                                          kP2SourceCombo + ";wait:3;" + kP2Keyboard + ";wait:3;quit");
  ASSERT_EQ(first.exit_code, 0) << first.err;
  std::string expected = original;
  expected.replace(expected.find("window_scale = 2"), 16, "window_scale = 3");
  expected += "\n[audio]\nvolume = 90\n\n[players]\np2_source = keyboard\n";
  EXPECT_EQ(g.settings(), expected) << first.err;

  // The next start begins from those values: one more step down gives 85,
  // player 2 back to none is a change; the scale combo shows another value.
  vt::ChildResult second = play(g, {}, std::string("wait:3;shot:") + g.out + "/second.png;" + kVolumeDown +
                                           ";wait:2;" + kP2SourceCombo + ";wait:3;" + kP2None + ";wait:3;quit");
  ASSERT_EQ(second.exit_code, 0) << second.err;
  expected.replace(expected.find("volume = 90"), 11, "volume = 85");
  expected.replace(expected.find("p2_source = keyboard"), 20, "p2_source = none");
  EXPECT_EQ(g.settings(), expected) << second.err;

  const Png a = load_png(g.out + "/first.png"), b = load_png(g.out + "/second.png");
  ASSERT_TRUE(a.ok() && b.ok()) << second.err;
  int changed = 0;
  for (int y = 320; y < 345; ++y)
    for (int x = 255; x < 360; ++x) changed += diff(a.at(x, y), b.at(x, y)) > 40;
  EXPECT_GT(changed, 10) << "the window scale shown differs (2x, then 3x)";
}

TEST_F(GameHost, VideoDefaultsFillInAndBadValuesAreReported) {
  vt::TempDir t;
  GameDir g(t);
  ASSERT_TRUE(vt::write_file(g.file("vorbel-video.ini"), "[video]\nwindow_scale = 3\nfilter = nearest\n"));
  // settings.ini says 2: it wins over the defaults file.
  g.set_settings("[video]\nwindow_scale = 2\n");
  vt::ChildResult r = play(g, {}, "wait:3;shot:" + g.out + "/own.png;quit");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // settings.ini says nothing valid about it: the defaults file's 3 shows.
  g.set_settings("[video]\nwindow_scale = 9\n[players]\np1_pad = 12-button\n");
  r = play(g, {}, "wait:3;shot:" + g.out + "/defaults.png;quit");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(has(r.err, "[video] window_scale: '9' is not a value this game knows")) << r.err;
  EXPECT_TRUE(has(r.err, "[players] p1_pad: '12-button'")) << r.err;
  // Nothing was changed, so nothing was written.
  EXPECT_EQ(g.settings(), "[video]\nwindow_scale = 9\n[players]\np1_pad = 12-button\n");

  const Png a = load_png(g.out + "/own.png"), b = load_png(g.out + "/defaults.png");
  ASSERT_TRUE(a.ok() && b.ok()) << r.err;
  int changed = 0;
  for (int y = 320; y < 345; ++y)
    for (int x = 255; x < 360; ++x) changed += diff(a.at(x, y), b.at(x, y)) > 40;
  EXPECT_GT(changed, 10) << "the window scale shown differs (2x, then 3x)";
}

TEST_F(GameHost, DeadzoneOfEachPlayerIsShownAgainAtTheNextStart) {
  // The deadzone slider of the controller page (from x 132 to 370 at y 216),
  // dragged to about a half for player 1 and player 2 in turn.
  auto slider_differs = [](const Png& a, const Png& b) {
    int n = 0;
    for (int y = 204; y < 230; ++y)
      for (int x = 132; x < 370; ++x) n += diff(a.at(x, y), b.at(x, y)) > 40;
    return n;
  };
  for (int player : {0, 1}) {
    SCOPED_TRACE(player);
    vt::TempDir t;
    GameDir g(t);
    const std::string page = "view:controller;player:" + std::to_string(player) + ";wait:3;";
    const std::string fresh = g.out + "/fresh.png", set = g.out + "/set.png", again = g.out + "/again.png";
    vt::ChildResult first =
        play(g, {}, page + "shot:" + fresh + ";click:250,216;wait:3;shot:" + set + ";quit");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_TRUE(has(g.settings(), "p" + std::to_string(player + 1) + "_deadzone = ")) << g.settings();
    vt::ChildResult second = play(g, {}, page + "shot:" + again + ";quit");
    ASSERT_EQ(second.exit_code, 0) << second.err;
    const Png a = load_png(fresh), b = load_png(set), c = load_png(again);
    ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << second.err;
    EXPECT_GT(slider_differs(a, b), 50) << "the click moved the slider";
    EXPECT_LT(slider_differs(b, c), 10) << "the next start shows the same deadzone";
  }
}

// [2] The skip choice

TEST_F(GameHost, SkipPlaysAtOnceAndTheLauncherOptionBringsTheWindowBack) {
  vt::TempDir t;
  GameDir g(t);
  g.set_settings("[video]\nwindow_scale = 2\n[general]\nskip_launcher = 1\n");
  const std::string dump = g.out + "/ram.bin";
  vt::ChildResult skipped = play(g, {"--frames", "5", "--ram-dump", dump}, "quit");
  EXPECT_EQ(skipped.exit_code, 0) << skipped.err;
  EXPECT_FALSE(has(skipped.err, "[launcher] ")) << "no window: " << skipped.err;
  EXPECT_TRUE(has(skipped.err, "--launcher")) << "says how to bring it back: " << skipped.err;
  EXPECT_EQ(demo_frames(dump), 5);

  fs::remove(dump);
  vt::ChildResult opened = play(g, {"--launcher", "--frames", "5", "--ram-dump", dump}, "quit");
  EXPECT_EQ(opened.exit_code, 0) << opened.err;
  EXPECT_TRUE(has(opened.err, "[launcher] ")) << opened.err;
  EXPECT_FALSE(fs::exists(dump)) << "the player quit";
  EXPECT_EQ(g.settings(), "[video]\nwindow_scale = 2\n[general]\nskip_launcher = 1\n");

  vt::ChildResult both = play(g, {"--launcher", "--no-launcher"}, "quit");
  EXPECT_EQ(both.exit_code, 1);
  EXPECT_TRUE(has(both.err, "cannot be given together")) << both.err;
}

// [3] Name, verdict and pad modes

// Widest run of columns without ink in the title of the header, right of
// the brand mark (the first run of ink and the gap after it), where ink is a
// pixel far from the background at the band's right end.
int widest_gap_in_title(const Png& png) {
  const int y0 = 28, y1 = 50, x0 = 20, x1 = 400;
  std::vector<bool> ink(x1, false);
  for (int x = x0; x < x1; ++x)
    for (int y = y0; y < y1; ++y) ink[x] = ink[x] || diff(png.at(x, y), png.at(x1 + 200, y)) > 60;
  int first = x0, last = x1 - 1;
  while (first < x1 && !ink[first]) ++first;
  while (first < x1 && ink[first]) ++first;   // the brand mark
  while (first < x1 && !ink[first]) ++first;  // the gap before the title
  while (last > first && !ink[last]) --last;
  int widest = 0, gap = 0;
  for (int x = first; x <= last; ++x) {
    gap = ink[x] ? 0 : gap + 1;
    widest = std::max(widest, gap);
  }
  return widest;
}

TEST_F(GameHost, NamedByTheCatalogueAndTheRomIsRecognisedOnlyWhenUnchanged) {
  // The test host titled with the folder name, in the same theme and fonts:
  // its folder is gone before the test's own is made (both have one name).
  int joined_gap = -1;
  {
    HostDir d;
    d.stage_assets();
    const std::string shot = d.file("joined.png");
    HostRun r = run_host(d, {"genesis", "--title", kName}, "wait:3;shot:" + shot + ";quit");
    ASSERT_EQ(r.code, 0) << r.err;
    const Png joined = load_png(shot);
    ASSERT_TRUE(joined.ok()) << r.err;
    joined_gap = widest_gap_in_title(joined);
  }
  vt::TempDir t;
  GameDir g(t);
  const LauncherTheme th = theme("genesis");
  const Rgb good = rgb(th.good), warn = rgb(th.warn);

  // The catalogue's dump (the cartridge fitted to its CRC-32): recognised,
  // and so remembered in rom.cfg in the game's folder.
  vt::ChildResult r = play(g, {}, "wait:3;shot:" + g.out + "/wide.png;size:800x880;wait:3;shot:" + g.out + "/good.png;quit");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Png wide = load_png(g.out + "/wide.png"), ok = load_png(g.out + "/good.png");
  ASSERT_TRUE(wide.ok() && ok.ok()) << r.err;
  // "Brenmar Ostel", two words, not the folder name "BrenmarOstel": the
  // space between the words is wider than any gap between two letters.
  EXPECT_GE(widest_gap_in_title(wide), 5);
  EXPECT_LT(joined_gap, 5) << "the measure tells the joined name apart";
  EXPECT_GT(count_near(ok, 395, 420, good, 30), 60);
  EXPECT_LT(count_near(ok, 395, 420, warn, 30), 10);
  EXPECT_TRUE(fs::exists(g.file("rom.cfg")));

  // One byte changed: not recognised, not remembered.
  GameDir changed(t, "b");
  std::string bytes = vt::read_file(built_game().rom);
  bytes[0x1000] = static_cast<char>(bytes[0x1000] ^ 0x01);
  ASSERT_TRUE(vt::write_file(changed.start + "/changed.bin", bytes));
  r = play(changed, {"changed.bin"}, "size:800x880;wait:3;shot:" + changed.out + "/bad.png;quit");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Png bad = load_png(changed.out + "/bad.png");
  ASSERT_TRUE(bad.ok()) << r.err;
  EXPECT_GT(count_near(bad, 395, 420, warn, 30), 60);
  EXPECT_LT(count_near(bad, 395, 420, good, 30), 10);
  EXPECT_FALSE(fs::exists(changed.file("rom.cfg")));
}

TEST_F(GameHost, SixButtonPadShowsAThirdRowOfBindings) {
  // The controller page of player 1 with the three-button pad, then with
  // the six-button pad chosen in settings.ini.
  vt::TempDir t;
  GameDir g(t);
  std::vector<Png> shots;
  for (const char* pad : {"3-button", "6-button"}) {
    g.set_settings(std::string("[players]\np1_pad = ") + pad + "\n");
    const std::string shot = g.out + "/" + pad + ".png";
    vt::ChildResult r = play(g, {}, "view:controller;player:0;wait:3;shot:" + shot + ";quit");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    shots.push_back(load_png(shot));
    ASSERT_TRUE(shots.back().ok()) << r.err;
  }
  // Rows of buttons at y 342 and 380 in both; the third row (X, Y, Z, Mode)
  // at y 418 only with six buttons. Each of its four cells (label and key
  // box) is drawn in its own quarter of the table, where the three-button
  // page shows at most the buttons below the table.
  auto band_differs = [&](int y, int x0, int x1) {
    int n = 0;
    for (int dy = -12; dy <= 12; ++dy)
      for (int x = x0; x < x1; ++x) n += diff(shots[0].at(x, y + dy), shots[1].at(x, y + dy)) > 30;
    return n;
  };
  EXPECT_LT(band_differs(342, 40, 1060), 20);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const int x0 = 40 + quarter * 254;
    EXPECT_GT(band_differs(418, x0, x0 + 254), 80) << "quarter " << quarter;
  }
}

TEST_F(GameHost, TheRomChosenInTheLauncherIsPlayedAtTheNextStarts) {
  vt::TempDir t;
  GameDir g(t);
  // The game built from its own copy of the dump; another copy is chosen
  // in the launcher's file dialog (a stand-in zenity answers with it).
  const std::string built = t.file("a/built.bin"), picked = t.file("a/picked copy.bin");
  const std::string dump = vt::read_file(built_game().rom);
  ASSERT_TRUE(vt::write_file(built, dump) && vt::write_file(picked, dump));
  ASSERT_TRUE(vt::write_file(g.file(std::string("rom-") + kName + ".cfg"), built + "\n"));
  fs::create_directories(t.path() / "a/stubs");
  const std::string zenity = t.file("a/stubs/zenity");
  ASSERT_TRUE(vt::write_file(zenity, "#!/bin/sh\nprintf '%s\\n' '" + picked + "'\n"));
  fs::permissions(zenity, fs::perms::owner_all);
  const char* path = getenv("PATH");
  const std::vector<std::string> stubs = {"PATH=" + t.file("a/stubs") + ":" + (path ? path : "/usr/bin:/bin")};

  // The game panel shows in a window narrower than 820: Browse For ROM, then PLAY.
  const std::string before = g.out + "/before.png", chosen = g.out + "/chosen.png", again = g.out + "/again.png";
  vt::ChildResult r = play(g, {"--frames", "5", "--ram-dump", "ram.bin"},
                           "size:800x880;wait:3;shot:" + before + ";click:392,508;wait:10;shot:" + chosen +
                               ";click:670,817;wait:10",
                           true, stubs);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(demo_frames(g.start + "/ram.bin"), 5) << r.err;
  EXPECT_EQ(vt::read_file(g.file("rom.cfg")), picked + "\n");

  // The builder's copy is now empty: a start that played it would fail.
  ASSERT_TRUE(vt::write_file(built, ""));
  for (bool display : {false, true}) {
    SCOPED_TRACE(display ? "display" : "no display");
    fs::remove(g.start + "/ram.bin");
    r = play(g, {"--no-launcher", "--frames", "5", "--ram-dump", "ram.bin"}, "", display);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(demo_frames(g.start + "/ram.bin"), 5) << r.err;
  }
  // The launcher shows it again.
  r = play(g, {}, "size:800x880;wait:3;shot:" + again + ";quit");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const Png a = load_png(before), b = load_png(chosen), c = load_png(again);
  ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << r.err;
  auto file_row_differs = [](const Png& x, const Png& y) {
    int n = 0;
    for (int row = 440; row < 466; ++row)
      for (int col = 120; col < 500; ++col) n += diff(x.at(col, row), y.at(col, row)) > 40;
    return n;
  };
  EXPECT_GT(file_row_differs(a, b), 50) << "the chosen file's name is shown";
  EXPECT_LT(file_row_differs(b, c), 10) << "and shown again at the next start";

  // A cartridge on the command line still wins for that start.
  r = play(g, {"--no-launcher", "--frames", "5", built}, "", false);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(has(r.err, "is empty")) << r.err;

  // The chosen copy gone: the builder's is played, and the player is told.
  ASSERT_TRUE(vt::write_file(built, dump));
  fs::remove(picked);
  fs::remove(g.start + "/ram.bin");
  r = play(g, {"--no-launcher", "--frames", "5", "--ram-dump", "ram.bin"}, "", false);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(demo_frames(g.start + "/ram.bin"), 5) << r.err;
  EXPECT_TRUE(has(r.err, picked + ", cannot be opened")) << r.err;
}

// [4] Its own folder

TEST_F(GameHost, StartedFromAnotherFolderWritesOnlyWhatItWasAskedToThere) {
  vt::TempDir t;
  GameDir g(t);
  // PLAY at the right end of the footer; the dump path is the start folder's.
  vt::ChildResult r = play(g, {"--frames", "5", "--ram-dump", "ram.bin"}, "wait:3;click:970,817;wait:10");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(demo_frames(g.start + "/ram.bin"), 5) << r.err;
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(g.start)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"ram.bin"});
  // The launcher's own files went to the game's folder.
  EXPECT_TRUE(fs::exists(g.file("launcher-window.ini")));
  EXPECT_TRUE(fs::exists(g.file("rom.cfg")));
  EXPECT_FALSE(fs::exists(g.file("config.ini")));
  EXPECT_FALSE(fs::exists(g.file("keybinds.ini")));
}

// [5] Play at the console's rate

TEST_F(GameHost, WithoutAFrameCountPlaysAtSixtyFramesASecondUntilStopped) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    vt::TempDir t;
    GameDir g(t);
    vt::ChildResult r = play_then_signal(g, {"--ram-dump", "ram.bin"}, sig, 1000);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // About one second at 60 frames a second; a wide band for a busy machine.
    const int frames = demo_frames(g.start + "/ram.bin");
    EXPECT_GE(frames, 20) << r.err;
    EXPECT_LE(frames, 200) << r.err;
    // One line on standard output says what runs and how to stop it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    EXPECT_TRUE(has(r.out, "Brenmar Ostel is running at 60 frames a second")) << r.out;
    EXPECT_TRUE(has(r.out, "Ctrl+C")) << r.out;
  }
}

// [6] The play window

TEST_F(GameHost, PlayingOnADesktopShowsAWindowThatEndsTheRunWhenClosed) {
  // After PLAY in the launcher, and without the launcher; without its font
  // the window shows no text but still ends the run. The play window is
  // shown once and stays the same window until it is closed (the launcher's
  // window is kept hidden in tests, so it is the only one shown).
  struct Case {
    const char* how;
    std::vector<std::string> args;
    std::string script;
    bool font;
  };
  const Case cases[] = {
      {"PLAY", {"--ram-dump", "ram.bin"}, "wait:3;click:970,817;wait:10", true},
      {"--no-launcher", {"--no-launcher", "--ram-dump", "ram.bin"}, "", true},
      {"no font", {"--no-launcher", "--ram-dump", "ram.bin"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    vt::TempDir t;
    GameDir g(t);
    if (!c.font) fs::remove(g.file("assets/fonts/LatoLatin-Regular.ttf"));
    const std::string display = g.out + "/display";
    Started s = start_on_display(g, c.args, display, c.script);
    ASSERT_GT(s.pid, 0);
    GameWindow w;
    int ink = -1;
    const bool shown = wait_for_window(s, display, "Brenmar Ostel", c.font ? 500 : 0, &w, &ink);
    w.hear();
    const std::vector<Window> windows = w.shown;
    if (shown) w.close();
    w.disconnect();
    const bool ended = shown && ends_within(s, 30 * 1000);
    if (!ended) kill(-s.pid, SIGKILL);  // with everything it started, its X server too
    vt::ChildResult r = vt::wait_child(s);
    ASSERT_TRUE(shown) << "ink " << ink << "\n" << r.err;
    EXPECT_EQ(windows, std::vector<Window>{w.win}) << "the window closed is the only one shown";
    ASSERT_TRUE(ended) << "closing the window did not stop the game\n" << r.err;
    if (!c.font) {
      EXPECT_EQ(ink, 0) << "no text without the font";
    }
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(has(r.err, "the play window was closed: stopping")) << r.err;
    EXPECT_GT(demo_frames(g.start + "/ram.bin"), 0) << r.err;
  }
}

TEST_F(GameHost, AFrameCountRunsAsFastAsItCanWithoutWaiting) {
  // A paced run waits once a frame (one voluntary switch each), and says so
  // on standard output; a frame count does neither.
  const int kFrames = 600;
  const std::string count = std::to_string(kFrames);
  struct Case {
    const char* how;
    std::vector<std::string> args, env;
  };
  const Case cases[] = {
      {"--frames", {"--no-launcher", "--frames", count, "--ram-dump", "ram.bin"}, {}},
      {"GENESIS_FRAMES", {"--no-launcher", "--ram-dump", "ram.bin"}, {"GENESIS_FRAMES=" + count}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    vt::TempDir t;
    GameDir g(t);
    rusage usage{};
    vt::ChildResult r = vt::wait_child(start_headless(g, c.args, c.env), &usage);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(demo_frames(g.start + "/ram.bin"), kFrames) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_LT(usage.ru_nvcsw, kFrames / 4) << r.err;
  }
}

}  // namespace
