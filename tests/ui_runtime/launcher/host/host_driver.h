// What every whole-flow launcher test needs: a scratch folder holding the
// stand-in game (launcher_host.c) and the library, a run of it under a
// private Xvfb server with the debug script, and the screenshots and theme
// colours to check pixels against. README.md beside the launcher tests
// describes the host; each host/*_test.cpp becomes one test program.
#pragma once

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "overlay/launcher_theme.h"
#include "tempdir.h"

namespace lh {

namespace fs = std::filesystem;

// [helpers] Staging and running the host

inline bool in_path(const std::string& name) {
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

/// The command that runs its arguments with DISPLAY set to a private Xvfb
/// server (tests/support/with-xvfb). Fails the calling test and gives an
/// empty vector when Xvfb is not installed.
inline std::vector<std::string> xvfb_prefix() {
  if (!in_path("Xvfb")) {
    ADD_FAILURE() << "Xvfb is missing: install the xvfb package (tools/packages.txt)";
    return {};
  }
  return {std::string(LH_SOURCE) + "/tests/support/with-xvfb"};
}

/// A scratch folder holding real copies of the host, the library and the
/// asset fixtures (the library finds its assets beside /proc/self/exe, so
/// links would lead it back to the build folder), plus PATH stubs.
struct HostDir {
  vt::TempDir tmp;
  std::string dir;

  HostDir() : dir(tmp.path().string()) {
    fs::copy_file(LH_HOST, tmp.path() / "launcher_host");
    fs::copy_file(LH_UI_LIB, tmp.path() / "libBrenmarUiRuntime.so");
    if (fs::exists(LH_ASSETS)) fs::copy(LH_ASSETS, tmp.path() / "assets", fs::copy_options::recursive);
    fs::create_directories(tmp.path() / "scratch");
    fs::create_directories(tmp.path() / "stubs");
    // Nothing the launcher starts may reach the real desktop.
    stub("xdg-open");
    stub("zenity", "exit 1\n");
  }

  std::string file(const std::string& name) const { return tmp.file(name); }

  /// Copies in the staged assets folder (build/dist/assets: the fonts and
  /// pictures every built game ships), over the fixtures.
  void stage_assets() const {
    fs::copy(std::string(LH_BUILD) + "/dist/assets", tmp.path() / "assets",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  /// A program in the PATH stubs that logs its arguments to <name>.log and
  /// then runs body.
  void stub(const std::string& name, const std::string& body = "") const {
    std::string path = file("stubs/" + name);
    vt::write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + file(name + ".log") + "'\n" + body);
    fs::permissions(path, fs::perms::owner_all);
  }
};

struct HostRun {
  int code = -1;
  std::string out, err;

  /// The nth output line starting with prefix ("" when there is none).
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
  /// The "result=" line.
  std::string result() const { return line("result="); }
  /// Every "cb:" line, in order, joined by '|'.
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

  RunOptions() = default;
  RunOptions(const std::string& s) : script_(s) {}  // NOLINT: a bare script reads best at call sites
  RunOptions(const char* s) : script_(s) {}         // NOLINT

  RunOptions& script(const std::string& s) { script_ = s; return *this; }
  RunOptions& no_display() { display_ = false; return *this; }
  RunOptions& smoke(const std::string& n) { smoke_ = n; return *this; }
  RunOptions& env(const std::string& e) { env_.push_back(e); return *this; }
};

/// Runs the host from the folder's scratch/ with args (scenario first).
inline HostRun run_host(const HostDir& d, const std::vector<std::string>& args, const RunOptions& o = RunOptions()) {
  std::vector<std::string> argv = {"env", "-C", d.dir};
  if (o.display_) {
    std::vector<std::string> x = xvfb_prefix();
    if (x.empty()) return {};
    argv.insert(argv.end(), x.begin(), x.end());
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
                                  "WAYLAND_DISPLAY",
                                  "DISPLAY"};
  env.push_back(o.script_.empty() ? "LNG_SCRIPT" : "LNG_SCRIPT=" + o.script_);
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
    const unsigned char* p = px.data() + (static_cast<size_t>(y) * w + x) * 3;
    return {p[0], p[1], p[2]};
  }
};

inline Png load_png(const std::string& path) {
  Png png;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &png.w, &png.h, &n, 3);
  if (!data) return Png{};
  png.px.assign(data, data + static_cast<size_t>(png.w) * png.h * 3);
  stbi_image_free(data);
  return png;
}

inline LauncherTheme theme(const char* name) {
  LauncherTheme th;
  launcher_theme_by_name(&th, name);
  return th;
}

inline Rgb rgb(const LauncherColor& c) {
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

inline Rgb theme_rgb(const char* theme_name, LauncherColor LauncherTheme::*field) { return rgb(theme(theme_name).*field); }

/// c over under at alpha a.
inline Rgb over(const LauncherColor& c, const LauncherColor& under, float a) {
  LauncherColor m{c.r * a + under.r * (1 - a), c.g * a + under.g * (1 - a), c.b * a + under.b * (1 - a), 1};
  return rgb(m);
}

inline int diff(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

inline bool near(Rgb a, Rgb b, int tol = 3) { return diff(a, b) <= tol; }

inline std::string show(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

/// Whether a pixel of the 4 x 4 block in the bottom right corner is within 3
/// of colour c (the themes with scanlines darken every other row).
inline bool corner_is(const Png& png, Rgb c) {
  for (int y = png.h - 4; y < png.h; ++y)
    for (int x = png.w - 4; x < png.w; ++x)
      if (y >= 0 && x >= 0 && near(png.at(x, y), c)) return true;
  return false;
}

/// Pixels of the rows [y0, y1) within tol of colour c.
inline int count_near(const Png& png, int y0, int y1, Rgb c, int tol = 24) {
  int n = 0;
  for (int y = y0; y < y1 && y < png.h; ++y)
    for (int x = 0; x < png.w; ++x) n += near(png.at(x, y), c, tol);
  return n;
}

/// A debug-script click at (x, y) in logical window units.
inline std::string click(float x, float y) {
  return "click:" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
}

/// Width of the window the host opens, in logical units (scale 1).
constexpr float kHostWidth = 1100.0f;

/// A click on the dashboard header's buttons, the nth from the right (0 is
/// the rightmost): 110 x 34 each, 6 apart, 6 below the window's padding.
inline std::string click_header_button(const LauncherTheme& th, int nth_from_right) {
  const float right = kHostWidth - th.window_pad - static_cast<float>(nth_from_right) * (110.0f + 6.0f);
  return click(right - 55.0f, th.window_pad + 6.0f + 17.0f);
}

}  // namespace lh
