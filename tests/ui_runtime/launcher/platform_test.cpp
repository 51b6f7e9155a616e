// The launcher window under Xvfb (a real X server and Mesa's GL): the size it
// is created at and the record after the final placement for each
// environment setting, the hidden-window rules, keeping SDL up for the game,
// and the refusal to open without a display.
//
// SDL_CreateWindow, SDL_RaiseWindow, SDL_SetWindowSize and SDL_MaximizeWindow
// are wrapped here (the test program's own definitions win over libSDL2's) to
// see what the window was created with and what was done to it afterwards.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "launcher_platform.h"
#include "xvfb_child.h"

namespace {

struct Calls {
  int created = 0;
  int w = 0, h = 0;
  Uint32 flags = 0;
  std::string title;
  int raised = 0;
  int resized = 0;
  int maximised = 0;
  int icons = 0;
  int icon_w = 0, icon_h = 0;
  uint32_t icon_first = 0;  // first pixel as the surface's masks read it, 0xAABBGGRR
};
Calls g_calls;

template <typename Fn>
Fn real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  g_calls.created++;
  g_calls.w = w;
  g_calls.h = h;
  g_calls.flags = flags;
  g_calls.title = title ? title : "(null)";
  using Fn = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
  static Fn fn = real<Fn>("SDL_CreateWindow");
  return fn(title, x, y, w, h, flags);
}

extern "C" void SDL_RaiseWindow(SDL_Window* window) {
  g_calls.raised++;
  using Fn = void (*)(SDL_Window*);
  static Fn fn = real<Fn>("SDL_RaiseWindow");
  fn(window);
}

extern "C" void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  g_calls.resized++;
  using Fn = void (*)(SDL_Window*, int, int);
  static Fn fn = real<Fn>("SDL_SetWindowSize");
  fn(window, w, h);
}

extern "C" void SDL_MaximizeWindow(SDL_Window* window) {
  g_calls.maximised++;
  using Fn = void (*)(SDL_Window*);
  static Fn fn = real<Fn>("SDL_MaximizeWindow");
  fn(window);
}

extern "C" void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  g_calls.icons++;
  g_calls.icon_w = icon->w;
  g_calls.icon_h = icon->h;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(*(const Uint32*)icon->pixels, icon->format, &r, &g, &b, &a);
  g_calls.icon_first = (uint32_t)r | ((uint32_t)g << 8) | ((uint32_t)b << 16) | ((uint32_t)a << 24);
  using Fn = void (*)(SDL_Window*, SDL_Surface*);
  static Fn fn = real<Fn>("SDL_SetWindowIcon");
  fn(window, icon);
}

namespace {

const char* const kVars[] = {"LNG_FORCE_SCALE", "LNG_FORCE_USABLE_BOUNDS", "LNG_SCRIPT", "LNG_TEST_HIDDEN"};

// Sets the launcher's variables for one case ("NAME=value"); the others unset.
void set_vars(const std::vector<std::string>& vars) {
  for (const char* v : kVars) unsetenv(v);
  for (const std::string& v : vars) {
    const size_t eq = v.find('=');
    setenv(v.substr(0, eq).c_str(), v.substr(eq + 1).c_str(), 1);
  }
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    vt::keep_display_open();
    g_calls = Calls{};
    launcher_platform_set_quit_sdl(1);
  }
  void TearDown() override {
    set_vars({});
    launcher_platform_set_quit_sdl(1);
    SDL_Quit();
  }
};

// [SECTION] Under Xvfb

TEST_F(Window, DISABLED_SizeTable) {
  struct Case {
    std::vector<std::string> vars;
    int req_w, req_h;
    int created_w, created_h;  // as SDL_CreateWindow got them
    int logical_w, logical_h;  // the record after the final placement
    float scale, ratio;
    int maximised;
  } cases[] = {
      // The Xvfb screen (1920 x 1080) holds the wanted size.
      {{}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_USABLE_BOUNDS=1920x1040"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      // Shrunk to the area less 64, keeping the shape; then the final size
      // does not fit the room less the margin: clamped and maximised (no
      // window manager here, so the clamped size stays).
      {{"LNG_FORCE_USABLE_BOUNDS=1280x720"}, 1100, 880, 820, 656, 1100, 688, 1.0f, 1.0f, 1},
      {{"LNG_FORCE_USABLE_BOUNDS=1366x728"}, 1100, 880, 830, 664, 1100, 696, 1.0f, 1.0f, 1},
      // Below 820 x 600 only where the area is smaller still.
      {{"LNG_FORCE_USABLE_BOUNDS=700x500"}, 1100, 880, 545, 436, 668, 468, 1.0f, 1.0f, 1},
      // A forced scale sizes the window in pixels and the UI in logical units.
      {{"LNG_FORCE_SCALE=2", "LNG_FORCE_USABLE_BOUNDS=4000x3000"}, 1100, 880, 2200, 1760, 1100, 880, 2.0f, 2.0f, 0},
      {{"LNG_FORCE_SCALE=4", "LNG_FORCE_USABLE_BOUNDS=8000x6000"}, 1100, 880, 4400, 3520, 1100, 880, 4.0f, 4.0f, 0},
      {{"LNG_FORCE_SCALE=1.5", "LNG_FORCE_USABLE_BOUNDS=4000x3000"}, 1000, 700, 1500, 1050, 1000, 700, 1.5f, 1.5f, 0},
      // Ignored scales and bounds.
      {{"LNG_FORCE_SCALE=1"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_SCALE=0"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_SCALE=4.5"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_SCALE=big"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_SCALE=2x"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},  // not wholly a number
      {{"LNG_FORCE_SCALE="}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_USABLE_BOUNDS=0x720"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
      {{"LNG_FORCE_USABLE_BOUNDS=1280"}, 1100, 880, 1100, 880, 1100, 880, 1.0f, 1.0f, 0},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& v : c.vars) what += v + " ";
    SCOPED_TRACE(what + std::to_string(c.req_w) + "x" + std::to_string(c.req_h));
    set_vars(c.vars);
    g_calls = Calls{};
    LauncherPlatform p;
    ASSERT_EQ(launcher_platform_open(&p, "Sizes", c.req_w, c.req_h), 1);
    EXPECT_EQ(g_calls.created, 1);
    EXPECT_EQ(g_calls.w, c.created_w);
    EXPECT_EQ(g_calls.h, c.created_h);
    EXPECT_EQ(p.logical_w, c.logical_w);
    EXPECT_EQ(p.logical_h, c.logical_h);
    EXPECT_FLOAT_EQ(p.ui_scale, c.scale);
    EXPECT_FLOAT_EQ(p.pixel_ratio, c.ratio);
    EXPECT_EQ(g_calls.maximised, c.maximised);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(p.window, &dw, &dh);
    EXPECT_EQ(p.drawable_w, dw);
    EXPECT_EQ(p.drawable_h, dh);
    EXPECT_EQ(p.quit_requested, 0);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), p.gl_context);
    if (c.maximised == 0) {
      // Centred in the area (origin 0,0 for the forced bounds).
      int x = 0, y = 0, ww = 0, wh = 0;
      SDL_GetWindowPosition(p.window, &x, &y);
      SDL_GetWindowSize(p.window, &ww, &wh);
      // The Xvfb screen, unless valid bounds stand in for it.
      int aw = 1920, ah = 1080;
      for (const std::string& v : c.vars) {
        int bw = 0, bh = 0;
        if (v.rfind("LNG_FORCE_USABLE_BOUNDS=", 0) == 0 &&
            sscanf(v.c_str() + strlen("LNG_FORCE_USABLE_BOUNDS="), "%dx%d", &bw, &bh) == 2 && bw > 0 && bh > 0)
          aw = bw, ah = bh;
      }
      EXPECT_EQ(x, (aw - ww) / 2);
      EXPECT_EQ(y, (ah - wh) / 2);
    }
    launcher_platform_close(&p);
    EXPECT_EQ(p.window, nullptr);
    EXPECT_EQ(p.gl_context, nullptr);
  }
}

TEST_F(Window, DISABLED_ZeroSizeIsUsedAsGiven) {
  // No fitting and no final placement, even where the bounds would shrink it.
  set_vars({"LNG_FORCE_USABLE_BOUNDS=1280x720"});
  LauncherPlatform p;
  ASSERT_EQ(launcher_platform_open(&p, nullptr, 0, 880), 1);
  EXPECT_EQ(g_calls.w, 0);
  EXPECT_EQ(g_calls.h, 880);
  EXPECT_EQ(g_calls.title, "Launcher");
  EXPECT_EQ(g_calls.resized, 0);
  EXPECT_EQ(g_calls.maximised, 0);
  launcher_platform_close(&p);
}

TEST_F(Window, DISABLED_HiddenOnlyWithScriptAndTestFlag) {
  struct Case {
    std::vector<std::string> vars;
    bool hidden;
  } cases[] = {
      {{}, false},
      {{"LNG_TEST_HIDDEN=1"}, false},
      {{"LNG_SCRIPT=wait:1"}, false},
      {{"LNG_SCRIPT=wait:1", "LNG_TEST_HIDDEN=0"}, true},  // any value counts
      {{"LNG_SCRIPT=", "LNG_TEST_HIDDEN="}, true},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& v : c.vars) what += v + " ";
    SCOPED_TRACE(what);
    set_vars(c.vars);
    g_calls = Calls{};
    LauncherPlatform p;
    ASSERT_EQ(launcher_platform_open(&p, "Hidden", 800, 600), 1);
    EXPECT_EQ((g_calls.flags & SDL_WINDOW_HIDDEN) != 0, c.hidden);
    EXPECT_EQ((SDL_GetWindowFlags(p.window) & SDL_WINDOW_HIDDEN) != 0, c.hidden);
    EXPECT_EQ(g_calls.raised, c.hidden ? 0 : 1);
    const Uint32 want = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    EXPECT_EQ(g_calls.flags & want, want);
    launcher_platform_close(&p);
  }
}

TEST_F(Window, DISABLED_KeptSdlStaysUpAndOpensAgain) {
  const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
  launcher_platform_set_quit_sdl(0);
  LauncherPlatform p;
  ASSERT_EQ(launcher_platform_open(&p, "Kept", 800, 600), 1);
  launcher_platform_close(&p);
  EXPECT_EQ(SDL_WasInit(subsystems), subsystems);
  EXPECT_STREQ(SDL_GetHint("SDL_GAMECONTROLLER_USE_BUTTON_LABELS"), "0");
  EXPECT_STREQ(SDL_GetHint("SDL_JOYSTICK_HIDAPI_PS5"), "1");

  // The game may make its own window and context meanwhile.
  SDL_Window* game = SDL_CreateWindow("game", 0, 0, 320, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_NE(game, nullptr) << SDL_GetError();
  SDL_GLContext game_ctx = SDL_GL_CreateContext(game);
  EXPECT_NE(game_ctx, nullptr) << SDL_GetError();

  ASSERT_EQ(launcher_platform_open(&p, "Kept again", 800, 600), 1);
  EXPECT_NE(p.window, nullptr);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), p.gl_context);
  launcher_platform_present(&p);
  launcher_platform_set_quit_sdl(1);
  launcher_platform_close(&p);
  EXPECT_EQ(SDL_WasInit(subsystems), 0u);
  if (game_ctx) SDL_GL_DeleteContext(game_ctx);
}

TEST_F(Window, DISABLED_NullRecordsAndIcon) {
  launcher_platform_close(nullptr);
  launcher_platform_present(nullptr);
  launcher_platform_refresh_metrics(nullptr);
  launcher_platform_set_icon(nullptr, "x.png");
  EXPECT_EQ(launcher_platform_open(nullptr, "x", 800, 600), 0);
  EXPECT_EQ(g_calls.created, 0);

  LauncherPlatform p;
  ASSERT_EQ(launcher_platform_open(&p, "Icon", 800, 600), 1);
  launcher_platform_set_icon(&p, nullptr);
  launcher_platform_set_icon(&p, "");
  launcher_platform_set_icon(&p, "/nonexistent/icon.png");
  EXPECT_EQ(g_calls.icons, 0);
  // A real picture becomes the icon, colours in their places.
  vt::TempDir dir;
  const unsigned char px[2 * 3 * 4] = {10, 20, 30, 200};
  const std::string icon = dir.file("icon.png");
  ASSERT_NE(stbi_write_png(icon.c_str(), 2, 3, 4, px, 8), 0);
  launcher_platform_set_icon(&p, icon.c_str());
  EXPECT_EQ(g_calls.icons, 1);
  EXPECT_EQ(g_calls.icon_w, 2);
  EXPECT_EQ(g_calls.icon_h, 3);
  EXPECT_EQ(g_calls.icon_first, 0xC81E140Au);
  launcher_platform_refresh_metrics(&p);
  EXPECT_EQ(p.logical_w, 800);
  launcher_platform_close(&p);
  // Closing again touches nothing.
  launcher_platform_close(&p);
}

// [SECTION] Without a display

TEST_F(Window, DISABLED_NoDisplayFailsTheOpen) {
  testing::internal::CaptureStderr();
  LauncherPlatform p;
  memset(&p, 0x5A, sizeof p);
  const int ok = launcher_platform_open(&p, "Headless", 1100, 880);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(p.window, nullptr);
  EXPECT_EQ(p.gl_context, nullptr);
  EXPECT_EQ(g_calls.created, 0);
  EXPECT_NE(err.find("[launcher] no display\n"), std::string::npos) << err;
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // the switch is set: SDL is shut down
  launcher_platform_close(&p);
}

TEST_F(Window, DISABLED_NamedHeadlessDriverIsTaken) {
  // Asked for by name, the dummy driver is used; it has no GL, so the
  // window fails for that reason instead.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  testing::internal::CaptureStderr();
  LauncherPlatform p;
  const int ok = launcher_platform_open(&p, "Dummy", 800, 600);
  const std::string err = testing::internal::GetCapturedStderr();
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("[launcher] SDL_CreateWindow failed: "), std::string::npos) << err;
  EXPECT_EQ(p.window, nullptr);
  launcher_platform_close(&p);
}

// [SECTION] Drivers

TEST(Platform, UnderXvfb) { vt::run_inner_tests("Window.DISABLED_*-Window.DISABLED_NoDisplay*:Window.DISABLED_Named*", true); }

TEST(Platform, WithoutDisplay) {
  vt::run_inner_tests("Window.DISABLED_NoDisplayFailsTheOpen:Window.DISABLED_NamedHeadlessDriverIsTaken", false);
}

}  // namespace
