// The debug script without a window: one command per step, the events it
// pushes, its waits, and progress that outlives a launcher run. (Shots, sizes
// and clicks need a window: the host tests under Xvfb cover them.)
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "launcher/debug_script.h"
#include "model/launcher_model.h"

namespace {

struct ModelDeleter {
  void operator()(LauncherModel* m) const { free(m); }
};

// Takes the oldest queued event of the given type; false if there is none.
// (Peeking straight into the queue: a poll stops at the marker the previous
// poll left behind.)
bool next_event(Uint32 type, SDL_Event* ev) { return SDL_PeepEvents(ev, 1, SDL_GETEVENT, type, type) == 1; }

TEST(LauncherDebugScript, RunsOneCommandPerStepAndKeepsItsPlace) {
  // The dummy video driver brings the keyboard map the scancodes come from.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // 3,000 leading blanks: a script cut at 2,047 bytes would hold no command.
  std::string text = "ab";
  for (int i = 0; i < 20; ++i) text += "\xC3\xA9";  // 42 bytes, a cut at 31 splits a character
  std::string script = std::string(3000, ' ') + "view:netplay;view:mods;view:bogus;text:" + text +
                       ";key:F5;key:nosuchkey;wait:2;player:9;Quit;quit;player:1";
  setenv("LNG_SCRIPT", script.c_str(), 1);
  testing::internal::CaptureStderr();
  launcher_debug_init();
  EXPECT_EQ(launcher_debug_active(), 1);

  std::unique_ptr<LauncherModel, ModelDeleter> m((LauncherModel*)calloc(1, sizeof(LauncherModel)));
  m->netplay_online = 1;
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->view, 3);
  EXPECT_EQ(m->netplay_online, 0) << "entering net play asks for the server list anew";
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->view, 3) << "the Mods view is not one a script opens";
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->view, 3) << "an unknown view changes nothing";

  launcher_debug_step(nullptr, m.get());
  SDL_Event ev;
  ASSERT_TRUE(next_event(SDL_TEXTINPUT, &ev));
  EXPECT_EQ(std::string(ev.text.text), text.substr(0, 30)) << "cut before the split character";

  launcher_debug_step(nullptr, m.get());
  ASSERT_TRUE(next_event(SDL_KEYDOWN, &ev));
  EXPECT_EQ(ev.key.keysym.sym, SDLK_F5);
  EXPECT_EQ(ev.key.keysym.scancode, SDL_SCANCODE_F5);
  ASSERT_TRUE(next_event(SDL_KEYUP, &ev));
  EXPECT_EQ(ev.key.keysym.sym, SDLK_F5);
  launcher_debug_step(nullptr, m.get());  // unknown key: reported, nothing pushed
  EXPECT_FALSE(next_event(SDL_KEYDOWN, &ev));

  launcher_debug_step(nullptr, m.get());  // wait:2
  launcher_debug_step(nullptr, m.get());  // skipped
  launcher_debug_step(nullptr, m.get());  // skipped
  EXPECT_EQ(m->selected_player, 0);
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->selected_player, 7) << "clamped to the last player";
  launcher_debug_step(nullptr, m.get());  // "Quit": not a command
  EXPECT_EQ(m->launch_action, 0);
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->launch_action, 2);
  launcher_debug_step(nullptr, m.get());  // nothing runs once an action is set
  EXPECT_EQ(m->selected_player, 7);

  // The next launcher run goes on after the last command that ran.
  launcher_debug_init();
  m->launch_action = 0;
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->selected_player, 1);
  EXPECT_EQ(m->launch_action, 0);
  launcher_debug_step(nullptr, m.get());
  EXPECT_EQ(m->launch_action, 2) << "a finished script closes the launcher";

  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("[dbg] script: 11 commands\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[dbg] unknown key: nosuchkey\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[dbg] unknown command: Quit\n"), std::string::npos) << err;
  EXPECT_EQ(launcher_capture_png("never.png", 0, 10), 0);
  SDL_Quit();
}

}  // namespace
