// The frame loop on a real window (Xvfb, Mesa): how runs end, what a closed
// window becomes, jobs polled from any page, and state that must not carry
// over from one run into the next.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "launcher/launcher_internal.h"
#include "launcher_platform.h"
#include "xvfb_child.h"

namespace {

// A mod provider that records the ROM path it was asked to apply mods for.
struct FakeMods {
  int result = 1;
  int calls = 0;
  std::string rom;
};
FakeMods s_mods;
int apply_mods(void* user, const char* rom) {
  FakeMods* f = static_cast<FakeMods*>(user);
  f->calls++;
  f->rom = rom ? rom : "(null)";
  return f->result;
}
const char* mods_last_error(void*) { return "disk full"; }

class MainLoop : public ::testing::Test {
 protected:
  void SetUp() override {
    launcher_platform_set_quit_sdl(0);
    ASSERT_EQ(launcher_platform_open(&platform, "loop", 400, 300), 1);
    launcher_model_init(&model, &settings, nullptr, "/roms/game.sfc");
    launcher_theme_by_name(&theme, nullptr);
    s_mods = FakeMods{};
    provider.user = &s_mods;
    provider.apply_mods = apply_mods;
    provider.last_error = mods_last_error;
    unsetenv("LNG_SMOKE_FRAMES");
  }
  void TearDown() override { launcher_platform_close(&platform); }

  int run(int smoke_frames) {
    setenv("LNG_SMOKE_FRAMES", std::to_string(smoke_frames).c_str(), 1);
    return launcher_backend_run(&platform, &model, &theme);
  }

  LauncherPlatform platform = {};
  LauncherSettings settings = {};
  LauncherModel model;
  LauncherTheme theme;
  RecompLauncherCModProvider provider = {};
};

TEST_F(MainLoop, DISABLED_ClosedWindowQuitsOrResumes) {
  // Three smoke frames end the run as a closed window would: quit.
  EXPECT_EQ(run(3), 2);
  EXPECT_EQ(platform.quit_requested, 1);
  // Opened from the running game, closing resumes play with the mods applied.
  platform.quit_requested = 0;
  model.launch_action = 0;
  model.opened_in_game = 1;
  model.mods = &provider;
  EXPECT_EQ(run(3), 1);
  EXPECT_EQ(s_mods.calls, 1);
  EXPECT_EQ(s_mods.rom, launcher_model_effective_rom_path(&model));
  EXPECT_STREQ(model.mods_error, "");
  // A failed apply is reported on the mods line and play resumes anyway.
  platform.quit_requested = 0;
  model.launch_action = 0;
  s_mods.result = 0;
  EXPECT_EQ(run(3), 1);
  EXPECT_STREQ(model.mods_error, "disk full");
}

TEST_F(MainLoop, DISABLED_ActionSetBeforeTheRunDrawsNothing) {
  model.launch_action = 3;
  model.job_running = 1;  // a frame would poll it
  const float phase = model.job_anim_phase;
  EXPECT_EQ(run(5), 3);
  EXPECT_EQ(model.job_anim_phase, phase) << "no frame was drawn";
  EXPECT_EQ(platform.quit_requested, 0);
}

TEST_F(MainLoop, DISABLED_JobsArePolledOutsideTheWizard) {
  model.setup_wizard_open = 0;
  model.job_running = 1;  // no job record of this model: the poll only animates
  model.job_anim_phase = 0.0f;
  EXPECT_EQ(run(4), 2);
  EXPECT_NEAR(model.job_anim_phase, 0.08f, 1e-4f) << "one poll per frame";
}

TEST_F(MainLoop, DISABLED_CloseEventFromOtherCodeEndsTheLoop) {
  SDL_Event e = {};
  e.type = 0x7FFFFFF0;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  EXPECT_EQ(run(0), 2);  // no smoke limit: only the event can end it
  EXPECT_EQ(platform.quit_requested, 1);
}

TEST_F(MainLoop, DISABLED_NoWalkOrPadNavigationCarriesOver) {
  // A walk left running by an earlier run (window closed mid-walk).
  s_automap_i = 4;
  s_automap_player = 1;
  s_pad_nav_armed = true;
  EXPECT_EQ(run(1), 2);
  EXPECT_FALSE(automap_running());
  EXPECT_EQ(s_automap_player, -1);
  EXPECT_FALSE(s_pad_nav_armed);
}

TEST(MainLoopRuns, UnderXvfb) { vt::run_inner_tests("MainLoop.DISABLED_*", true); }

}  // namespace
