// The setup wizard and the job progress modal, windowless: the relaunch
// chain through a prepare and a rebuild job of a fake game, job failures,
// refused picks, the build-tools page, and the rules that choose texts,
// steps and buttons.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "media_test_support.h"
#include "tempdir.h"

namespace {

using media_test::MediaFolderTest;

// A game's job callback that reports half-way, then waits until the test
// releases it; it answers with the output path or the error it was given.
struct Latch {
  // Guards released, input and calls: the job thread writes them while a test reads calls under
  // this lock.
  std::mutex mu;
  std::condition_variable cv;
  // Set by release; run waits for it for at most 20 seconds, so a latch nobody releases still lets
  // the job end.
  bool released = false;
  // What run returns; a test sets 0 to make the job fail with the error text below.
  int answer = 1;
  std::string output;
  std::string error;
  std::string input;
  int calls = 0;

  // TearDown releases again after a test has done so; setting the flag twice has no further
  // effect.
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    released = true;
    cv.notify_all();
  }
  // Records the input and counts the call, reports half-way, then holds the job until release, so
  // a test can watch the half-way state while the job is still running.
  int run(const char* input_path, char* out, size_t out_size, char* err, size_t err_size,
          LauncherProgressFn progress, void* job) {
    {
      std::lock_guard<std::mutex> lock(mu);
      input = input_path ? input_path : "";
      ++calls;
    }
    // Reported before the wait, which is why job_progress can reach exactly 0.5 while the latch
    // still holds the job.
    if (progress) progress(job, 0.5f, "Half-way through the disc");
    std::unique_lock<std::mutex> lock(mu);
    // The predicate covers a release that came before the wait started and any spurious wakeup.
    cv.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
    // Copied through "%s", so text with % signs arrives unchanged, cut to the buffer size.
    snprintf(out, out_size, "%s", output.c_str());
    snprintf(err, err_size, "%s", error.c_str());
    return answer;
  }
};

// The callbacks take no user pointer, so they reach the current test's latches through these, set
// in SetUp.
Latch* g_prepare = nullptr;
Latch* g_rebuild = nullptr;

// Has the signature of the host's progress-reporting job callback and forwards everything to the
// latch.
int fake_prepare(const char* in, char* out, size_t out_size, char* err, size_t err_size,
                 LauncherProgressFn progress, void* job) {
  return g_prepare->run(in, out, out_size, err, err_size, progress, job);
}
int fake_rebuild(const char* in, char* out, size_t out_size, char* err, size_t err_size,
                 LauncherProgressFn progress, void* job) {
  return g_rebuild->run(in, out, out_size, err, err_size, progress, job);
}

// Starting a job stores the chosen media in the current folder and beside
// the program: both are the test's own folder here.
class WizardTest : public MediaFolderTest {
 protected:
  // The globals must point at this fixture's latches before any job can start.
  void SetUp() override {
    MediaFolderTest::SetUp();
    g_prepare = &prepare_;
    g_rebuild = &rebuild_;
    rom_ = dir_.file("game.cue");
    // A one-line cue sheet in the test folder stands for the user's disc.
    ASSERT_TRUE(vt::write_file(rom_, "FILE \"game.bin\" BINARY\n"));
  }
  void TearDown() override {
    // Lets a job still blocked in run return, so the worker can finish.
    prepare_.release();
    rebuild_.release();
    // Let the job thread end before the next test starts one.
    for (int i = 0; i < 400 && lm_job_worker_busy(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Runs only after the worker is idle, so the folder and program-folder override are restored
    // after the job stops using them.
    MediaFolderTest::TearDown();
  }

  // A PlayStation game that generates its sources from the user's disc,
  // then rebuilds and restarts into the new build.
  void init_generating_game() {
    // Prepare, then rebuild from its output, then relaunch into the rebuilt program: the chain the
    // first test follows.
    init("PLAYSTATION", [](LauncherHostConfig& h) {
      h.title = "Test Game";
      h.setup_wizard_offered = 1;
      h.setup_generate_offered = 1;
      h.setup_requires_prepare = 1;
      h.disc_prepare_progress = fake_prepare;
      h.rebuild = fake_rebuild;
      h.rebuild_after_prepare = 1;
      h.relaunch_after_rebuild = 1;
    });
    // Set before the wizard opens, so the Generate button is enabled on the first frames.
    launcher_model_set_rom(model_.get(), rom_.c_str());
    model_->setup_wizard_open = 1;
  }

  // Frames until done holds (at most about two seconds).
  template <typename Done>
  bool frames_until(Done done) {
    // 400 rounds of 5 ms is about two seconds; each round draws a whole frame, which is where the
    // main-loop poll picks up job results.
    for (int i = 0; i < 400; ++i) {
      if (done()) return true;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the final frame's poll.
    return done();
  }

  std::string rom_;
  // One latch per job kind, so each stage of the chain can be released separately.
  Latch prepare_, rebuild_;
};

TEST_F(WizardTest, GenerateRebuildAndRelaunch) {
  init_generating_game();
  const std::string prepared = dir_.file("prepared.cue");
  ASSERT_TRUE(vt::write_file(prepared, "FILE \"prepared.bin\" BINARY\n"));
  prepare_.output = prepared;
  rebuild_.output = dir_.file("Game-v2");
  // Widgets are looked up from the last frame, so the wizard is drawn before its items are
  // inspected.
  frame();
  frame();
  ASSERT_TRUE(popup_open("First-run setup"));
  const media_test::Item* generate = item("##prepare");
  ASSERT_NE(generate, nullptr);
  EXPECT_FALSE(generate->disabled);

  ASSERT_TRUE(click("##prepare"));
  // The frame of the click already shows the progress, not the wizard.
  EXPECT_TRUE(model_->job_running);
  EXPECT_TRUE(popup_open("Setup progress"));
  EXPECT_FALSE(popup_open("First-run setup"));

  // An exact comparison works because the latch reports the literal 0.5f.
  ASSERT_TRUE(frames_until([&] { return model_->job_progress == 0.5f; }));
  EXPECT_STREQ(model_->job_status, "Half-way through the disc");
  EXPECT_EQ(prepare_.input, rom_);

  // Once prepare returns its output, the model starts the rebuild with that output as input.
  prepare_.release();
  ASSERT_TRUE(frames_until([&] {
    // calls is written on the job thread, so it is read under the latch lock.
    std::lock_guard<std::mutex> lock(rebuild_.mu);
    return rebuild_.calls == 1;
  }));
  EXPECT_EQ(rebuild_.input, prepared) << "the rebuild starts from the prepared image";
  EXPECT_TRUE(popup_open("Setup progress"));

  rebuild_.release();
  ASSERT_TRUE(frames_until([&] { return !model_->job_running; }));
  // Besides launch_action 3, the relaunch target is the rebuild's output path.
  EXPECT_EQ(model_->launch_action, 3);
  EXPECT_EQ(std::string(model_->build_output_path), dir_.file("Game-v2"));
  EXPECT_EQ(std::string(model_->relaunch_exe), dir_.file("Game-v2"));
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_TRUE(model_->setup_wizard_open) << "no finish while the relaunch is pending";
  EXPECT_FALSE(popup_open("Setup progress"));
  EXPECT_EQ(prepare_.calls, 1);
  EXPECT_EQ(rebuild_.calls, 1);
}

TEST_F(WizardTest, FailedPrepareReturnsToTheMediaPageWithItsMessage) {
  init_generating_game();
  prepare_.answer = 0;
  // An error full of format specifiers checks that the message is stored and shown verbatim, never
  // used as a format.
  prepare_.error = "disc at 100% of %s %n %d: unreadable";
  frame();
  frame();
  ASSERT_TRUE(click("##prepare"));
  ASSERT_TRUE(model_->job_running);
  prepare_.release();
  ASSERT_TRUE(frames_until([&] { return !model_->job_running; }));
  frame();
  frame();
  EXPECT_STREQ(model_->job_error, "disc at 100% of %s %n %d: unreadable");
  EXPECT_TRUE(model_->setup_wizard_open);
  EXPECT_TRUE(popup_open("First-run setup"));
  EXPECT_FALSE(popup_open("Setup progress"));
  EXPECT_EQ(std::string(model_->rom_path), rom_) << "the choices are kept";
  EXPECT_NE(item("##prepare"), nullptr) << "back on the media page";
  EXPECT_EQ(model_->launch_action, 0);
}

TEST_F(WizardTest, OnlyTheMainLoopPollsARunningJob) {
  init_generating_game();
  frame();
  frame();
  ASSERT_TRUE(click("##prepare"));
  ASSERT_TRUE(model_->job_running);
  // With the main loop's poll in frame_with and none inside drawing, one frame advances the phase
  // by a single 0.02 step.
  const float before = model_->job_anim_phase;
  frame();
  EXPECT_NEAR(model_->job_anim_phase - before, 0.02f, 1e-4f) << "one poll per frame";

  // A job started with the wizard switched off still shows its progress.
  model_->setup_wizard_offered = 0;
  model_->setup_wizard_open = 0;
  frame();
  EXPECT_TRUE(popup_open("Setup progress"));
  prepare_.release();
  ASSERT_TRUE(frames_until([&] { return !model_->job_running; }));
  frame();
  EXPECT_FALSE(popup_open("Setup progress"));
  EXPECT_FALSE(popup_open("First-run setup"));
}

TEST_F(WizardTest, AnOverlongPickIsRefusedAndChangesNothing) {
  init("SUPER NINTENDO", [](LauncherHostConfig& h) { h.setup_wizard_offered = 1; });
  model_->setup_wizard_open = 1;
  frame();
  frame();
  ASSERT_TRUE(click("##browse_media"));
  ASSERT_TRUE(g_picker.open);
  EXPECT_TRUE(g_picker.embed_in_wizard);
  const std::string before = model_->rom_path;
  // 600 characters in all, longer than the model accepts, so the pick is refused with a "too long"
  // error.
  const std::string long_path = "/" + std::string(599, 'a');
  builtin_picker_finish(long_path.c_str());
  EXPECT_EQ(std::string(model_->rom_path), before);
  EXPECT_NE(std::string(model_->job_error).find("too long"), std::string::npos);
  frame();
  EXPECT_TRUE(popup_open("First-run setup"));
}

TEST_F(WizardTest, BuildToolsPage) {
  init("SUPER NINTENDO", [](LauncherHostConfig& h) {
    h.setup_wizard_offered = 1;
    h.toolchain_offered = 1;
  });
  model_->setup_wizard_open = 1;
  model_->setup_wizard_page = 0;
  model_->toolchain_installed = 1;
  model_->toolchain_update_available = 1;
  model_->toolchain_auto_download = 0;
  // An empty zip path with download off is what keeps Update disabled.
  model_->toolchain_zip_path[0] = 0;
  frame();
  frame();
  // Update mode: Update (disabled without zip or download) and Skip.
  const media_test::Item* next = item("Update##tc_next");
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->disabled);
  ASSERT_NE(item("Browse zip\xE2\x80\xA6##tc"), nullptr) << "zip section while download is off";

  // The checkbox hides the zip section and keeps the chosen path.
  snprintf(model_->toolchain_zip_path, sizeof model_->toolchain_zip_path, "%s", "/opt/tc.zip");
  // A stale error, to check that toggling the download clears it.
  snprintf(model_->job_error, sizeof model_->job_error, "%s", "old error");
  ASSERT_TRUE(click("Download toolchain update##tc"));
  EXPECT_EQ(model_->toolchain_auto_download, 1);
  EXPECT_STREQ(model_->job_error, "");
  EXPECT_EQ(item("Browse zip\xE2\x80\xA6##tc"), nullptr);
  ASSERT_TRUE(click("Download toolchain update##tc"));
  EXPECT_EQ(model_->toolchain_auto_download, 0);
  // The zip section reappears only after this extra frame.
  frame();  // the popup grows to the zip section in this frame
  EXPECT_NE(item("Browse zip\xE2\x80\xA6##tc"), nullptr);
  EXPECT_STREQ(model_->toolchain_zip_path, "/opt/tc.zip");

  ASSERT_TRUE(click("Skip for now##tc_skip"));
  frame();
  EXPECT_EQ(model_->setup_wizard_page, 1);
  EXPECT_NE(item("##browse_media"), nullptr) << "the media page follows";
  EXPECT_NE(item("Back"), nullptr);
}

TEST_F(WizardTest, QuitEndsTheLauncher) {
  init("SUPER NINTENDO", [](LauncherHostConfig& h) { h.setup_wizard_offered = 1; });
  model_->setup_wizard_open = 1;
  frame();
  frame();
  ASSERT_TRUE(click("Quit"));
  EXPECT_EQ(model_->launch_action, 2);
}

TEST(SetupRules, ConsoleKindFromTheDisplayName) {
  struct Case {
    const char* name;
    int kind;
  } cases[] = {
      {"Sony PlayStation", kSetupPlatPlayStation},
      {"Game (PS1)", kSetupPlatPlayStation},
      {"gba", kSetupPlatGba},
      {"Nintendo Game Boy Advance", kSetupPlatGba},
      {"SNES with a PSX twist", kSetupPlatPlayStation},
      {"Super Nintendo", kSetupPlatSnes},
      {"", kSetupPlatOther},
      {nullptr, kSetupPlatOther},
      {"Mega Drive", kSetupPlatOther},
  };
  // "SNES with a PSX twist" maps to PlayStation, so PlayStation words win over SNES ones; empty
  // and null names fall back to Other.
  for (const Case& c : cases) EXPECT_EQ(setup_plat(c.name), c.kind) << (c.name ? c.name : "null");
  // An empty needle matches a non-empty haystack but not an empty one, and a needle longer than
  // the haystack never matches.
  EXPECT_TRUE(setup_plat_contains_ci("abc", ""));
  EXPECT_FALSE(setup_plat_contains_ci("", ""));
  EXPECT_FALSE(setup_plat_contains_ci("ps", "psx"));
}

// Only the callback being non-null matters to the layout rules.
int no_prepare(const char*, char*, size_t, char*, size_t) { return 0; }

TEST(SetupRules, MediaPageLayout) {
  // Inputs: BIOS offered, a chosen BIOS waiting for a rebuild, the game's
  // disc preparation, sources generated from the disc (needs_generate).
  struct Case {
    bool bios, rebuild, callbacks, needs_generate;
    int bottom, game_step, prepare_step;
    bool prepare;
  } cases[] = {
      {false, false, true, false, kSetupBottomContinue, 1, 2, false},  // confirm only
      {true, false, true, true, kSetupBottomAutoFinish, 2, 3, true},
      {true, true, false, false, kSetupBottomBiosRebuild, 2, 3, false},
      {true, true, true, true, kSetupBottomAutoFinish, 2, 3, true},
      {true, true, true, false, kSetupBottomBiosRebuild, 2, 3, false},
      {false, false, false, false, kSetupBottomContinue, 1, 2, false},
      {false, false, false, true, kSetupBottomAutoFinish, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bios << c.rebuild << c.callbacks << c.needs_generate);
    // Zeroed so that only the fields set below affect the layout.
    LauncherModel m;
    memset(&m, 0, sizeof m);
    m.setup_wizard_offered = 1;
    m.bios_offered = c.bios;
    m.bios_needs_rebuild = c.rebuild;
    // A rebuild case also needs a chosen BIOS path, or there is nothing to rebuild with.
    if (c.rebuild) snprintf(m.settings.bios_path, sizeof m.settings.bios_path, "%s", "/b.bin");
    m.disc_prepare = c.callbacks ? no_prepare : nullptr;
    m.setup_requires_prepare = c.needs_generate;
    // Example, the third case: the BIOS step takes number 1, pushing the game step to 2; a pending
    // rebuild with no disc callback gives the BIOS-rebuild bottom button and no prepare button.
    const SetupMediaLayout l = setup_media_layout(&m);
    EXPECT_EQ(l.bottom, c.bottom);
    EXPECT_EQ(l.game_step, c.game_step);
    EXPECT_EQ(l.prepare_step, c.prepare_step);
    EXPECT_EQ(l.shows_prepare, c.prepare);
  }
}

TEST(SetupRules, ContinueReasonsInOrder) {
  // Starts with every blocker present; each assignment below clears one, so the next reason in the
  // order shows.
  LauncherModel m;
  memset(&m, 0, sizeof m);
  m.bios_offered = 1;
  m.bios_needs_rebuild = 1;
  m.job_running = 1;
  m.netplay_available = 1;
  EXPECT_EQ(setup_continue_reason(&m, true), kSetupSelectFirst);
  m.rom_set = 1;
  snprintf(m.rom_path, sizeof m.rom_path, "%s", "/g.cue");
  EXPECT_STREQ(setup_continue_reason(&m, true), "Wait for the current job to finish");
  m.job_running = 0;
  EXPECT_STREQ(setup_continue_reason(&m, true),
               "Generate & rebuild with this BIOS first, or switch to OpenBIOS");
  m.bios_needs_rebuild = 0;
  EXPECT_STREQ(setup_continue_reason(&m, true), "BIOS check required");
  m.bios_ok = 1;
  EXPECT_STREQ(setup_continue_reason(&m, true), "Disc mount / track layout not accepted");
  // With false the disc identity is not checked, so nothing blocks; with true it blocks until the
  // identity is accepted.
  EXPECT_EQ(setup_continue_reason(&m, false), nullptr);
  m.disc_identity.netplay_identity_ok = 1;
  EXPECT_EQ(setup_continue_reason(&m, true), nullptr);
}

}  // namespace
