// Runs parts of the current test program again in a child process: under
// a private Xvfb server (tests/support/with-xvfb) for tests that need a display and a GL context, or with a changed
// environment. The child runs the DISABLED_ tests its filter names (they never
// run on their own), so one gtest case outside drives a group inside.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "tempdir.h"

namespace vt {

/// Full path of an executable found on PATH; empty when there is none.
inline std::string find_on_path(const std::string& name) {
  const char* path = getenv("PATH");
  std::string all = path ? path : "";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    const std::string dir = all.substr(start, end - start);
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    start = end + 1;
  }
  return "";
}

inline std::string self_exe() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return buf;
}

/// An X server resets when its last client leaves and refuses connections
/// meanwhile, so a test that closes SDL and opens it again could find no
/// display. One connection held for the life of the process keeps the server
/// up. Does nothing without DISPLAY.
inline void keep_display_open() {
  static void* display = nullptr;
  if (display || !getenv("DISPLAY")) return;
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;
  using OpenFn = void* (*)(const char*);
  auto open_display = reinterpret_cast<OpenFn>(dlsym(lib, "XOpenDisplay"));
  if (open_display) display = open_display(nullptr);
}

/// Runs this program's DISABLED_ tests matching `filter` with `env` applied
/// ("NAME=value" sets, a bare "NAME" removes), under a private Xvfb when
/// `with_display`; fails the calling test when Xvfb is missing or the
/// child fails, showing what it printed.
inline void run_inner_tests(const std::string& filter, bool with_display, std::vector<std::string> env = {}) {
  std::vector<std::string> argv;
  if (with_display) {
    ASSERT_FALSE(find_on_path("Xvfb").empty()) << "Xvfb is not installed (package xvfb)";
    const char* source = getenv("VORBEL_SOURCE");
    ASSERT_NE(source, nullptr) << "VORBEL_SOURCE is not set (run the tests through ctest)";
    argv = {std::string(source) + "/tests/support/with-xvfb"};
  }
  argv.push_back(self_exe());
  argv.push_back("--gtest_filter=" + filter);
  argv.push_back("--gtest_also_run_disabled_tests");
  // Only the display with-xvfb gives (or none at all) may decide.
  for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "LNG_FORCE_SCALE", "LNG_FORCE_USABLE_BOUNDS",
                           "LNG_SCRIPT", "LNG_TEST_HIDDEN"})
    env.insert(env.begin(), name);
  if (!with_display) env.insert(env.begin(), "DISPLAY");
  TempDir scratch;
  ChildResult r = run_child(argv, env, scratch.path().string());
  EXPECT_EQ(r.exit_code, 0) << "child tests failed:\n" << r.out << "\n--- stderr ---\n" << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ]"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("[  PASSED  ] 0 tests"), std::string::npos) << "no inner test ran:\n" << r.out;
}

}  // namespace vt
