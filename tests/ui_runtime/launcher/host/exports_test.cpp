// The library a built game loads exports the launcher front end's functions
// under their plain names, each declared in a public header: loaded the way
// a game loads it, every name resolves.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <type_traits>

#include "launcher_panels.h"
#include "launcher_platform.h"

namespace {

TEST(LauncherExports, FrontEndFunctionsResolveInTheLibrary) {
  void* lib = dlopen(LH_UI_LIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const char* name :
       {"recomp_launcher_run_window", "recomp_launcher_relaunch_exe",
        "recomp_launcher_set_preserve_sdl", "launcher_backend_run", "launcher_backend_name",
        "launcher_panels_all", "launcher_panel_find", "launcher_panel_available",
        "launcher_debug_active", "launcher_debug_init", "launcher_debug_step",
        "launcher_capture_png", "launcher_native_file_picker_available",
        "launcher_file_picker_selftest"})
    EXPECT_NE(dlsym(lib, name), nullptr) << name;
  dlclose(lib);
  // The frame loop's public declaration: window, model and theme in, the
  // launch action out.
  static_assert(std::is_same_v<decltype(&launcher_backend_run),
                               int (*)(LauncherPlatform*, LauncherModel*, const LauncherTheme*)>);
}

}  // namespace
