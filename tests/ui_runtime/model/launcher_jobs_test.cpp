// Background jobs: a fake game whose callbacks stop on a latch until the
// test lets them finish, so every state of a job can be looked at: progress,
// results and texts per kind, a disc job chained into a rebuild, relaunch,
// the toolchain page, the PLAY gate and firmware trials ended by a job.
// This program also runs under ThreadSanitizer (tests/tsan).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/launcher_model.h"
#include "media_fixture.h"
#include "tempdir.h"

using media_test::InDir;
using media_test::make_model;

namespace {

// [SECTION] Fake game

// Stops a callback until the test releases it.
struct Latch {
  // Guards both flags; the worker blocks inside enter() and the test thread inside wait_entered().
  std::mutex mu;
  std::condition_variable cv;
  bool entered = false, released = false;
  // Runs on the worker thread inside a game callback: marks the entry, wakes the test, then blocks
  // until release().
  void enter() {
    std::unique_lock<std::mutex> lock(mu);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [this] { return released; });
  }
  // Returns once the worker is inside the callback, so everything the callback wrote before
  // enter() can be read.
  void wait_entered() {
    std::unique_lock<std::mutex> lock(mu);
    cv.wait(lock, [this] { return entered; });
  }
  // Can come before or after the worker enters: enter() waits on the flag, so either order lets it
  // through.
  void release() {
    std::lock_guard<std::mutex> lock(mu);
    released = true;
    cv.notify_all();
  }
  // Used only between jobs: a worker still waiting in enter() would stay blocked once released is
  // false again.
  void reset() {
    std::lock_guard<std::mutex> lock(mu);
    entered = released = false;
  }
};

// What the next callback answers (set before the job starts) and what the
// callbacks saw (read after the latch was entered).
struct FakeGame {
  // Value the callback returns; 1 is success.
  int result = 1;
  // Text written into the out buffer, taken by the model as the image or build path of the result.
  std::string output;
  std::string error;
  bool fill_buffers = false;  // fill output and error to the last byte, unterminated
  // Progress reports (fraction, text) sent before the callback stops on the latch, so the test
  // sees them while the job still runs.
  std::vector<std::pair<float, const char*>> reports;
  std::vector<std::pair<float, const char*>> late_reports;  // after the latch
  // Counts callback entries; it stays unchanged when a starter refuses.
  int calls = 0;
  std::string input, archive;
  // -1 until the toolchain callback records the mode it got.
  int mode = -1;
  // Tells a null archive apart from "", which archive alone cannot.
  bool archive_null = false;
  // The pointer the model hands each callback, used to call prep_progress_cb as the game would.
  void* job = nullptr;
};

// Shared by the test and worker threads: the worker writes g_game before enter(), and the test
// reads it only after wait_entered() or finish_worker().
Latch g_latch;
FakeGame g_game;

// With fill_buffers every byte of both buffers is written and no terminator, to check the model's
// bounded copy; otherwise snprintf copies the texts, cut to each buffer. out is null for callbacks
// that have no output buffer.
void answer(char* out, size_t out_size, char* err, size_t err_size) {
  if (g_game.fill_buffers) {
    if (out) memset(out, 'o', out_size);
    memset(err, 'e', err_size);
    return;
  }
  if (out) snprintf(out, out_size, "%s", g_game.output.c_str());
  snprintf(err, err_size, "%s", g_game.error.c_str());
}

// Sends each preset report through the model's progress function with the job pointer it was
// given.
void report(LauncherProgressFn progress, void* job) {
  for (const auto& r : g_game.reports) progress(job, r.first, r.second);
}

// Used for disc preparation with progress, rebuild, PGO and FMV timing, which share this
// signature.
int fake_job(const char* input, char* out, size_t out_size, char* err, size_t err_size,
             LauncherProgressFn progress, void* job) {
  ++g_game.calls;
  g_game.input = input;
  g_game.job = job;
  report(progress, job);
  g_latch.enter();
  // These reports come after the release and race with the test's polls.
  for (const auto& r : g_game.late_reports) progress(job, r.first, r.second);
  answer(out, out_size, err, err_size);
  return g_game.result;
}

// The disc callback without progress, used when disc_prepare_progress is null.
int fake_disc_prepare(const char* input, char* out, size_t out_size, char* err, size_t err_size) {
  ++g_game.calls;
  g_game.input = input;
  g_latch.enter();
  answer(out, out_size, err, err_size);
  return g_game.result;
}

// Records the mode and archive it was given; it has only an error buffer, no output.
int fake_toolchain(int mode, const char* archive, char* err, size_t err_size,
                   LauncherProgressFn progress, void* job) {
  ++g_game.calls;
  g_game.mode = mode;
  g_game.archive_null = archive == nullptr;
  g_game.archive = archive ? archive : "";
  g_game.job = job;
  report(progress, job);
  g_latch.enter();
  answer(nullptr, 0, err, err_size);
  return g_game.result;
}

// The firmware path is recorded as input, so the test can check which file was prepared.
int fake_bios_prepare(const char* bios, char* err, size_t err_size, LauncherProgressFn progress,
                      void* job) {
  ++g_game.calls;
  g_game.input = bios;
  g_game.job = job;
  report(progress, job);
  g_latch.enter();
  answer(nullptr, 0, err, err_size);
  return g_game.result;
}

// Answer of fake_check; toolchain_check is wired to it only when a case gives 0 or more.
int g_check_answer;
int fake_check() { return g_check_answer; }

// A fresh fake game for the next job.
void reset_game() {
  // Called only while no worker is inside a callback, since it clears both latch flags.
  g_latch.reset();
  g_game = FakeGame();
}

// Lets the running callback finish and waits until its worker is done.
void finish_worker() {
  // Waiting first ensures the job really reached the game before it is released.
  g_latch.wait_entered();
  g_latch.release();
  // Polls up to 200000 times 50 µs, about 10 seconds, before giving up.
  for (int i = 0; i < 200000 && lm_job_worker_busy(); ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  // An ASSERT here leaves only this helper, though the test is still marked failed.
  ASSERT_EQ(lm_job_worker_busy(), 0);
}

// A cartridge model whose image passes every check, with every job callback.
std::unique_ptr<LauncherModel> job_model(const vt::TempDir& dir) {
  auto m = make_model();
  std::string rom = dir.file("game.sfc");
  EXPECT_TRUE(vt::write_file(rom, "ROMDATA"));
  // A real file, so the image passes the checks the job starters make.
  launcher_model_set_rom(m.get(), rom.c_str());
  m->setup_wizard_offered = 1;
  m->disc_prepare_progress = fake_job;
  m->rebuild = fake_job;
  m->pgo_optimize = fake_job;
  m->fmv_timing_optimize = fake_job;
  m->toolchain_ensure = fake_toolchain;
  m->bios_prepare = fake_bios_prepare;
  return m;
}

class LauncherJobs : public ::testing::Test {
 protected:
  vt::TempDir dir;
  InDir in{dir};
  void SetUp() override { reset_game(); }
  // A failed assertion can leave a worker blocked on the latch; releasing and waiting keeps it
  // from running into the next test's g_game.
  void TearDown() override {
    // Never leave a worker behind for the next test.
    if (lm_job_worker_busy()) {
      g_latch.release();
      for (int i = 0; i < 200000 && lm_job_worker_busy(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
};

// [SECTION] Progress and the job record

TEST_F(LauncherJobs, ProgressReachesTheModelOnlyThroughThePoll) {
  auto m = job_model(dir);
  g_game.reports = {{0.25f, "Quarter"}, {0.5f, "Half"}};
  g_game.output = dir.file("built/game");
  // The rebuild starts with the current image as input.
  launcher_model_start_rebuild(m.get());
  ASSERT_EQ(m->job_running, 1);
  // Nothing has been polled yet, so progress is the indeterminate -1 and the status is the
  // starter's own text.
  EXPECT_FLOAT_EQ(m->job_progress, -1.0f);
  EXPECT_STREQ(m->job_status, "Building game…");
  // Once the worker is inside the latch, both reports, 0.25 and 0.5, have been sent.
  g_latch.wait_entered();
  EXPECT_EQ(g_game.input, m->rom_path);

  // A foreign job pointer is ignored.
  int other = 0;
  // Reports with a pointer that is not the live job, or null, are dropped: the poll below shows
  // 0.5 and "Half", the last real report, not 0.9.
  prep_progress_cb(&other, 0.9f, "Foreign");
  prep_progress_cb(nullptr, 0.9f, "Null");
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_FLOAT_EQ(m->job_progress, 0.5f);
  EXPECT_STREQ(m->job_status, "Half");
  // The game reports through the job pointer it was given.
  prep_progress_cb(g_game.job, -1.0f, "");
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_FLOAT_EQ(m->job_progress, 0.5f) << "an indeterminate report keeps the shown value";
  EXPECT_STREQ(m->job_status, "Half") << "an empty text keeps the status";
  EXPECT_EQ(m->job_running, 1);
  EXPECT_EQ(launcher_model_can_launch(m.get()), 0) << "no PLAY while a job runs";

  // A model that does not own the job leaves it alone.
  auto stranger = job_model(dir);
  stranger->job_running = 1;
  finish_worker();
  // The finished result belongs to m, so stranger stays running and gets no output path.
  launcher_model_poll_prepare_disc(stranger.get());
  EXPECT_EQ(stranger->job_running, 1);
  EXPECT_STREQ(stranger->build_output_path, "");

  // The result lands only at m's poll: job_running clears, progress goes back to -1 and the output
  // path is copied.
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(m->job_running, 0);
  EXPECT_FLOAT_EQ(m->job_progress, -1.0f);
  EXPECT_STREQ(m->build_output_path, dir.file("built/game").c_str());
  EXPECT_EQ(launcher_model_can_launch(m.get()), 1);

  // A report after the job ended is dropped (no worker owns the record).
  prep_progress_cb(g_game.job, 0.75f, "Late");
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_STREQ(m->job_status, "Build complete.");
}

TEST_F(LauncherJobs, PollingEveryFrameWhileTheWorkerRuns) {
  // The front end polls every frame; the worker reports and finishes meanwhile.
  auto m = job_model(dir);
  // 200 reports from 0.005 up to 1.0, all sent after the release while the test keeps polling.
  for (int i = 1; i <= 200; ++i) g_game.late_reports.push_back({i / 200.0f, "Step"});
  g_game.output = dir.file("out/game");
  launcher_model_start_rebuild(m.get());
  g_latch.wait_entered();
  g_latch.release();
  float last = -1.0f;
  // Up to 200000 polls 20 µs apart; a reading may fall between two reports, yet it must never be
  // lower than the one before.
  for (int i = 0; i < 200000 && m->job_running; ++i) {
    launcher_model_poll_prepare_disc(m.get());
    if (m->job_running) {
      EXPECT_GE(m->job_progress, last) << "progress never goes back";
      last = m->job_progress;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  ASSERT_EQ(m->job_running, 0);
  EXPECT_STREQ(m->job_status, "Build complete.");
  EXPECT_STREQ(m->build_output_path, dir.file("out/game").c_str());
}

TEST_F(LauncherJobs, AnimationPhaseWrapsAfterFiftyPolls) {
  auto m = make_model();
  m->job_running = 1;  // nothing runs for this model: the poll only animates
  // Fifty polls leave the phase just under 1.0; the 51st brings it back to exactly 0.
  for (int i = 0; i < 50; ++i) launcher_model_poll_prepare_disc(m.get());
  EXPECT_LT(m->job_anim_phase, 1.0f);
  EXPECT_GT(m->job_anim_phase, 0.99f);
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(m->job_anim_phase, 0.0f);
  auto idle = make_model();
  // An idle model's poll does not animate, and a null model is accepted.
  launcher_model_poll_prepare_disc(idle.get());
  EXPECT_EQ(idle->job_anim_phase, 0.0f);
  launcher_model_poll_prepare_disc(nullptr);
}

// Starts job kind `kind` on m through its starter.
void start_kind(LauncherModel* m, int kind) {
  // Case numbers used by the tests below: 0 disc preparation of the current image, 1 rebuild, 2
  // toolchain, 3 PGO, 4 FMV timing, 5 firmware preparation.
  switch (kind) {
    case 0: launcher_model_start_prepare_disc(m, m->rom_path); break;
    case 1: launcher_model_start_rebuild(m); break;
    case 2:
      // The toolchain starts only when offered and given a source; auto download supplies one.
      m->toolchain_offered = 1;
      m->toolchain_auto_download = 1;
      launcher_model_start_ensure_toolchain(m);
      break;
    case 3:
      // PGO and FMV timing first open a confirmation; only accepting it starts the job.
      launcher_model_request_pgo_optimize(m);
      EXPECT_EQ(m->pgo_confirm_open, 1);
      launcher_model_pgo_confirm_accept(m);
      EXPECT_EQ(m->pgo_confirm_open, 0);
      break;
    case 4:
      launcher_model_request_fmv_timing_optimize(m);
      EXPECT_EQ(m->fmv_timing_confirm_open, 1);
      launcher_model_fmv_timing_confirm_accept(m);
      EXPECT_EQ(m->fmv_timing_confirm_open, 0);
      break;
    case 5: launcher_model_begin_bios_prepare(m); break;
  }
}

// Each kind runs once with a preset result and output; the title and status are checked while it
// runs, and the texts after the poll. A disc job that returns 1 without an image, and a PGO job
// that returns 1 without an output path, both count as failed; a rebuild returning 0 fails despite
// its output path. Without text from the game, a failure gets the kind's own message.
// media_prepared is set only by successful disc, rebuild, PGO and FMV timing jobs.
TEST_F(LauncherJobs, ResultTextsPerKind) {
  struct Case {
    const char* name;
    int kind;
    int result;
    const char* output;
    const char* error;
    const char* title_running;  // title while the job runs
    const char* status_running;
    const char* status;         // afterwards
    const char* job_error;
    int media_prepared;
  } cases[] = {
      {"disc ready", 0, 1, "prepared.bin", "", "", "Preparing disc image…", "Disc ready.", "", 1},
      {"disc ok without an image", 0, 1, "", "", "", "Preparing disc image…", "",
       "Disc prepare failed.", 0},
      {"disc failure with the game's reason", 0, 0, "", "Bad dump.", "", "Preparing disc image…",
       "", "Bad dump.", 0},
      {"rebuild done", 1, 1, "out/game", "", "", "Building game…", "Build complete.", "", 1},
      {"rebuild failed", 1, 0, "out/game", "", "", "Building game…", "", "Rebuild failed.", 0},
      {"toolchain ready", 2, 1, "", "", "Installing build tools…",
       "Downloading portable cmake/clang…", "Build tools ready — continue with BIOS and disc.", "",
       0},
      {"toolchain failed", 2, 0, "", "", "Installing build tools…",
       "Downloading portable cmake/clang…", "", "Toolchain install failed.", 0},
      {"pgo done", 3, 1, "out/game", "", "Optimize FMV Playback",
       "Optimizing FMV (instrument → train → rebuild)…", "FMV optimize complete.", "", 1},
      {"pgo failed", 3, 1, "", "", "Optimize FMV Playback",
       "Optimizing FMV (instrument → train → rebuild)…", "", "FMV optimize failed.", 0},
      {"fmv timing done", 4, 1, "out/game", "", "Apply FMV Timing Opt",
       "Regenerating sources and rebuilding…", "FMV timing applied.", "", 1},
      {"fmv timing failed", 4, 0, "", "", "Apply FMV Timing Opt",
       "Regenerating sources and rebuilding…", "", "FMV timing apply failed.", 0},
      {"bios ready", 5, 1, "", "", "Prepare this BIOS", "Compiling your BIOS for this build…",
       "BIOS ready.", "", 0},
      {"bios failed", 5, 0, "", "", "Prepare this BIOS", "Compiling your BIOS for this build…", "",
       "BIOS prepare failed.", 0},
  };
  for (const Case& c : cases) {
    reset_game();
    auto m = job_model(dir);
    // Firmware preparation needs a path; the file itself is never created.
    strcpy(m->settings.bios_path, dir.file("bios.bin").c_str());
    g_game.result = c.result;
    g_game.output = *c.output ? dir.file(c.output) : "";
    g_game.error = c.error;
    start_kind(m.get(), c.kind);
    ASSERT_EQ(m->job_running, 1) << c.name;
    EXPECT_STREQ(m->job_title, c.title_running) << c.name;
    EXPECT_STREQ(m->job_status, c.status_running) << c.name;
    finish_worker();
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_EQ(m->job_running, 0) << c.name;
    EXPECT_STREQ(m->job_status, c.status) << c.name;
    EXPECT_STREQ(m->job_error, c.job_error) << c.name;
    EXPECT_EQ(m->media_prepared, c.media_prepared) << c.name;
    // launch_action stays 0 because relaunch_after_rebuild is not set here.
    EXPECT_EQ(m->launch_action, 0) << c.name;
    // Only the toolchain and firmware jobs are checked to clear their title at the end.
    if (c.kind == 2 || c.kind == 5) {
      EXPECT_STREQ(m->job_title, "") << c.name;
    }
  }
}

TEST_F(LauncherJobs, HostTextsReplaceTheDefaults) {
  auto m = job_model(dir);
  // Host texts take the place of the default "Building game…" and "Build complete.".
  m->rebuild_text = "Compiling the game";
  m->rebuild_done_text = "All built";
  g_game.output = dir.file("out/game");
  launcher_model_start_rebuild(m.get());
  EXPECT_STREQ(m->job_status, "Compiling the game");
  finish_worker();
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_STREQ(m->job_status, "All built");
}

TEST_F(LauncherJobs, DiscJobWithoutProgressAndItsNewImage) {
  auto m = job_model(dir);
  // With no progress callback, the starter uses disc_prepare instead.
  m->disc_prepare_progress = nullptr;
  m->disc_prepare = fake_disc_prepare;
  std::string prepared = dir.file("prepared.bin");
  ASSERT_TRUE(vt::write_file(prepared, "PREPARED"));
  std::string source = dir.file("source.cue");
  ASSERT_TRUE(vt::write_file(source, "CUE"));
  g_game.output = prepared;
  launcher_model_start_prepare_disc(m.get(), source.c_str());
  EXPECT_STREQ(m->rom_path, source.c_str()) << "the picked image is selected first";
  finish_worker();
  // The game prepared the picked source, not the earlier game.sfc.
  EXPECT_EQ(g_game.input, source);
  launcher_model_poll_prepare_disc(m.get());
  // The poll switches the image to the prepared output.
  EXPECT_STREQ(m->rom_path, prepared.c_str());
  EXPECT_STREQ(m->job_status, "Disc ready.");
  // The media were stored for the next start.
  EXPECT_EQ(vt::read_file(dir.file("rom.cfg")), source + "\n");
}

TEST_F(LauncherJobs, GameBuffersAreTerminated) {
  auto m = job_model(dir);
  // A failed job, so the game's full error buffer is what reaches job_error.
  g_game.result = 0;
  g_game.fill_buffers = true;
  launcher_model_start_rebuild(m.get());
  finish_worker();
  launcher_model_poll_prepare_disc(m.get());
  // 255 characters and a terminator, however many bytes the game wrote.
  EXPECT_EQ(strlen(m->job_error), 255u);
  EXPECT_EQ(std::string(m->job_error), std::string(255, 'e'));
  // A full output buffer is cut at 511 characters, never read past its end.
  reset_game();
  g_game.fill_buffers = true;
  launcher_model_start_rebuild(m.get());
  finish_worker();
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(std::string(m->build_output_path), std::string(511, 'o'));
}

// [SECTION] Chains and relaunch

TEST_F(LauncherJobs, DiscJobChainsIntoARebuild) {
  auto m = job_model(dir);
  // A successful disc job then starts a rebuild from its poll.
  m->rebuild_after_prepare = 1;
  std::string prepared = dir.file("prepared.bin");
  ASSERT_TRUE(vt::write_file(prepared, "PREPARED"));
  // A firmware trial waits for the end of the whole chain.
  m->bios_swap_pending = 1;
  strcpy(m->bios_previous_path, dir.file("old.bin").c_str());
  strcpy(m->settings.bios_path, dir.file("new.bin").c_str());
  g_game.output = prepared;
  launcher_model_start_prepare_disc(m.get(), m->rom_path);
  finish_worker();
  // The disc worker has ended; a fresh latch and output are set before the poll starts the
  // rebuild, so the rebuild stops at the new latch and returns out/game.
  reset_game();
  g_game.output = dir.file("out/game");
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(m->job_running, 1) << "the rebuild runs at once";
  // Mid-chain, media_prepared stays 0 and the firmware trial is still pending.
  EXPECT_EQ(m->media_prepared, 0);
  EXPECT_EQ(m->bios_swap_pending, 1);
  EXPECT_STREQ(m->rom_path, prepared.c_str());
  EXPECT_STREQ(m->job_status, "Building game…");
  EXPECT_STREQ(m->job_title, "");
  g_latch.wait_entered();
  EXPECT_EQ(g_game.input, prepared) << "the rebuild works on the prepared image";
  finish_worker();
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(m->job_running, 0);
  // Only the end of the whole chain settles the trial: the new firmware is kept and pending
  // clears.
  EXPECT_EQ(m->media_prepared, 1);
  EXPECT_EQ(m->bios_swap_pending, 0);
  EXPECT_STREQ(m->settings.bios_path, dir.file("new.bin").c_str());
  EXPECT_STREQ(m->job_status, "Build complete.");
}

// With relaunch_after_rebuild set, each successful build kind adds "restarting…" to its status and
// sets launch_action to 3; without it, FMV timing keeps its plain text and action 0.
TEST_F(LauncherJobs, SuccessfulBuildsAskForARelaunch) {
  struct Case {
    int kind;
    int relaunch;
    const char* status;
    int action;
  } cases[] = {
      {1, 1, "Build complete — restarting…", 3},
      {3, 1, "FMV optimize complete — restarting…", 3},
      {4, 1, "FMV timing applied — restarting…", 3},
      {4, 0, "FMV timing applied.", 0},
  };
  for (const Case& c : cases) {
    reset_game();
    auto m = job_model(dir);
    m->relaunch_after_rebuild = (uint8_t)c.relaunch;
    g_game.output = dir.file("out/game");
    start_kind(m.get(), c.kind);
    finish_worker();
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_STREQ(m->job_status, c.status) << c.kind;
    EXPECT_EQ(m->launch_action, c.action) << c.kind;
  }
}

// [SECTION] One job at a time

TEST_F(LauncherJobs, OneJobAtATimeAcrossLauncherCalls) {
  // One job runs across all models: the starters look at the shared worker, not only at their own
  // model.
  auto first = job_model(dir);
  g_game.output = dir.file("out/game");
  launcher_model_start_rebuild(first.get());
  g_latch.wait_entered();
  // The launcher is opened again: a fresh model knows nothing of the job.
  auto reopened = job_model(dir);
  launcher_model_start_rebuild(reopened.get());
  // Accepting PGO without a request and starting firmware preparation are refused the same way.
  launcher_model_pgo_confirm_accept(reopened.get());
  launcher_model_begin_bios_prepare(reopened.get());
  EXPECT_EQ(reopened->job_running, 0);
  EXPECT_EQ(g_game.calls, 1) << "no second job over the live record";
  launcher_model_poll_prepare_disc(reopened.get());  // safe: nothing runs for it
  // reopened runs no job of its own, so PLAY stays allowed for it.
  EXPECT_EQ(launcher_model_can_launch(reopened.get()), 1);
  // The first model's own starters refuse too.
  launcher_model_start_rebuild(first.get());
  EXPECT_EQ(g_game.calls, 1);
  finish_worker();
  launcher_model_poll_prepare_disc(first.get());
  EXPECT_STREQ(first->job_status, "Build complete.");
  // Once the worker has finished, the reopened launcher may start jobs.
  reset_game();
  g_game.output = dir.file("out/game2");
  launcher_model_start_rebuild(reopened.get());
  EXPECT_EQ(reopened->job_running, 1);
  finish_worker();
  launcher_model_poll_prepare_disc(reopened.get());
  EXPECT_STREQ(reopened->build_output_path, dir.file("out/game2").c_str());
}

TEST_F(LauncherJobs, FailedThreadStartLeavesNoJob) {
  auto m = job_model(dir);
  strcpy(m->settings.bios_path, dir.file("bios.bin").c_str());
  // Makes only the next thread start fail; the start after it works normally.
  lm_job_fail_next_thread_for_test();
  launcher_model_begin_bios_prepare(m.get());
  EXPECT_EQ(m->job_running, 0);
  // The failed start shows an error but leaves no status, no running flag and no worker, and the
  // game is never called.
  EXPECT_STREQ(m->job_error, "Failed to start prepare thread.");
  EXPECT_STREQ(m->job_status, "");
  EXPECT_STREQ(m->job_title, "Prepare this BIOS") << "the title stays";
  EXPECT_EQ(lm_job_worker_busy(), 0);
  EXPECT_EQ(g_game.calls, 0);
  // The next start works.
  launcher_model_begin_bios_prepare(m.get());
  EXPECT_EQ(m->job_running, 1);
  finish_worker();
  launcher_model_poll_prepare_disc(m.get());
  EXPECT_EQ(m->job_running, 0);
  EXPECT_STREQ(m->job_status, "BIOS ready.");
}

// With the image cleared, rebuild, PGO and FMV timing refuse with their own messages; disc
// preparation, given the empty image path, and firmware preparation, whose path is never set here,
// refuse without any text.
TEST_F(LauncherJobs, StartersNeedTheirInputs) {
  struct Case {
    const char* name;
    int kind;
    const char* error;
  } cases[] = {
      {"rebuild", 1, "Select a ROM before rebuilding."},
      {"pgo", 3, "Select a disc image before optimizing FMV."},
      {"fmv timing", 4, "Select a disc image before applying FMV timing."},
      {"disc prepare without a path", 0, ""},
      {"bios prepare without a path", 5, ""},
  };
  for (const Case& c : cases) {
    auto m = job_model(dir);
    launcher_model_set_rom(m.get(), "");
    start_kind(m.get(), c.kind);
    EXPECT_EQ(m->job_running, 0) << c.name;
    EXPECT_STREQ(m->job_error, c.error) << c.name;
  }
  // Without the callback nothing opens or starts.
  auto m = job_model(dir);
  // Without their callbacks, the requests do not even open the confirmations.
  m->pgo_optimize = nullptr;
  m->fmv_timing_optimize = nullptr;
  launcher_model_request_pgo_optimize(m.get());
  launcher_model_request_fmv_timing_optimize(m.get());
  EXPECT_EQ(m->pgo_confirm_open + m->fmv_timing_confirm_open, 0);
  EXPECT_EQ(g_game.calls, 0);
}

// [SECTION] Toolchain page

TEST_F(LauncherJobs, ToolchainSteps) {
  // Each row sets the toolchain flags, the check's answer, whether ensure exists, auto download
  // and a zip path. It then checks whether a job started and with which mode (0 zip, 1 download, 2
  // update download), plus title, status, error and wizard page. An installed or found toolchain,
  // or a skipped update, moves to page 1 with no job; the last row shows that an update with no
  // source fails even though the check answers 1.
  struct Case {
    const char* name;
    int offered, installed, update, skipped;
    int check;  // -1 no callback, else its answer
    int ensure, auto_download;
    const char* zip;
    // expected
    int started, mode;
    const char* title;
    const char* status;
    const char* error;
    int page;
  } cases[] = {
      {"not offered", 0, 0, 0, 0, -1, 1, 1, "", 0, -1, "", "", "", 1},
      {"installed, no update", 1, 1, 0, 0, -1, 1, 1, "", 0, -1, "",
       "Using existing portable toolchain.", "", 1},
      {"check finds one", 1, 0, 0, 0, 1, 1, 1, "", 0, -1, "", "Using existing portable toolchain.",
       "", 1},
      {"update skipped", 1, 1, 1, 1, -1, 1, 1, "", 0, -1, "", "Using existing portable toolchain.",
       "", 1},
      {"no ensure callback", 1, 0, 0, 0, 0, 0, 1, "", 0, -1, "", "",
       "Toolchain install is not available in this build.", 0},
      {"download", 1, 0, 0, 0, 0, 1, 1, "", 1, 1, "Installing build tools…",
       "Downloading portable cmake/clang…", "", 0},
      {"update download", 1, 1, 1, 0, -1, 1, 1, "", 1, 2, "Updating build tools…",
       "Downloading toolchain update…", "", 0},
      {"install from zip", 1, 0, 0, 0, -1, 1, 0, "/dl/tools.zip", 1, 0, "Installing build tools…",
       "Installing toolchain from zip…", "", 0},
      {"update without a source ignores the check", 1, 0, 1, 0, 1, 1, 0, "", 0, -1, "", "",
       "Select a cmake-clang-v1 toolchain zip, or enable automatic download.", 0},
  };
  for (const Case& c : cases) {
    reset_game();
    auto m = job_model(dir);
    m->toolchain_offered = (uint8_t)c.offered;
    m->toolchain_installed = (uint8_t)c.installed;
    m->toolchain_update_available = (uint8_t)c.update;
    m->toolchain_update_skipped = (uint8_t)c.skipped;
    g_check_answer = c.check;
    // A check of -1 leaves toolchain_check null.
    m->toolchain_check = c.check >= 0 ? fake_check : nullptr;
    if (!c.ensure) m->toolchain_ensure = nullptr;
    m->toolchain_auto_download = (uint8_t)c.auto_download;
    // An empty zip text clears the path.
    strcpy(m->toolchain_zip_path, c.zip);
    launcher_model_start_ensure_toolchain(m.get());
    EXPECT_EQ(m->job_running, c.started) << c.name;
    EXPECT_STREQ(m->job_title, c.title) << c.name;
    EXPECT_STREQ(m->job_status, c.status) << c.name;
    EXPECT_STREQ(m->job_error, c.error) << c.name;
    EXPECT_EQ(m->setup_wizard_page, c.page) << c.name;
    // While a job runs the page cannot advance; otherwise it can on page 1 or when a source is
    // set. The "no ensure callback" row has auto download on, so advancing is allowed despite its
    // error.
    EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()),
              c.started ? 0 : (c.page == 1 || c.auto_download || *c.zip))
        << c.name;
    if (!c.started) {
      // Reaching page 1 without a job marks the toolchain installed, even in the "not offered"
      // row; otherwise installed is left as the row gave it.
      EXPECT_EQ(m->toolchain_installed, c.page == 1 ? 1 : c.installed) << c.name;
      continue;
    }
    finish_worker();
    EXPECT_EQ(g_game.mode, c.mode) << c.name;
    // Without a zip the archive is null, not "".
    EXPECT_EQ(g_game.archive_null, !*c.zip) << c.name;
    EXPECT_EQ(g_game.archive, c.zip) << c.name;
    launcher_model_poll_prepare_disc(m.get());
    // A finished install clears the update flag and lands on page 1.
    EXPECT_EQ(m->toolchain_installed, 1) << c.name;
    EXPECT_EQ(m->toolchain_update_available, 0) << c.name;
    EXPECT_EQ(m->setup_wizard_page, 1) << c.name;
    EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()), 1) << c.name;
  }
}

TEST_F(LauncherJobs, SkippingAnUpdate) {
  auto m = job_model(dir);
  m->toolchain_offered = 1;
  m->toolchain_installed = 1;
  // Without an update, skipping does nothing.
  launcher_model_skip_toolchain_update(m.get());  // no update: nothing
  EXPECT_EQ(m->toolchain_update_skipped, 0);
  m->toolchain_update_available = 1;
  // An available update blocks advancing until it is installed or skipped.
  EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()), 0);
  launcher_model_skip_toolchain_update(m.get());
  EXPECT_EQ(m->toolchain_update_skipped, 1);
  EXPECT_EQ(m->setup_wizard_page, 1);
  EXPECT_STREQ(m->job_status, "Keeping current toolchain — continue with BIOS and disc.");
  EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()), 1);
}

// [SECTION] Firmware trials ended by a job

BiosVerifyResult g_verify_new, g_verify_old;
std::string g_new_bios;
// Gives the "new" result only for the path in g_new_bios and the "old" one for any other path, and
// always reports success.
int fake_verify(const char* path, BiosVerifyResult* out) {
  *out = (g_new_bios == path) ? g_verify_new : g_verify_old;
  return 1;
}

// In each case a trial from old.bin to new.bin is started from the wizard and ended by the
// firmware job. A failed job puts old.bin back and shows the game's error, while a successful one
// keeps new.bin. Both clear the trial, reopen the wizard at page 1 and store the kept path in
// bios.cfg.
TEST_F(LauncherJobs, FirmwareTrialEndsWithTheJob) {
  std::string old_bios = dir.file("old.bin"), new_bios = dir.file("new.bin");
  ASSERT_TRUE(vt::write_file(old_bios, "OLD"));
  ASSERT_TRUE(vt::write_file(new_bios, "NEW"));
  g_new_bios = new_bios;
  g_verify_old = BiosVerifyResult{1, 0, "Retail BIOS", 0, 0};
  g_verify_new = BiosVerifyResult{1, 0, "Needs a build", 1, 0};
  struct Case {
    int result;
    const char* bios_after;
    const char* job_error;
  } cases[] = {{0, "old.bin", "Compile failed."}, {1, "new.bin", ""}};
  for (const Case& c : cases) {
    reset_game();
    auto m = job_model(dir);
    m->bios_offered = 1;
    m->bios_verify = fake_verify;
    launcher_model_set_bios_path(m.get(), old_bios.c_str());
    m->setup_wizard_open = 1;
    // With the wizard open, picking new.bin starts a trial: the new path is used at once and the
    // old one is kept aside.
    launcher_model_request_bios_path(m.get(), new_bios.c_str());
    ASSERT_EQ(m->bios_swap_pending, 1);
    EXPECT_STREQ(m->settings.bios_path, new_bios.c_str());
    EXPECT_STREQ(m->bios_previous_path, old_bios.c_str());
    ASSERT_EQ(launcher_model_can_start_bios_regen(m.get()), 1);
    g_game.result = c.result;
    g_game.error = c.result ? "" : "Compile failed.";
    // Starting the job closes the wizard; while it runs, both the blocker text and the PLAY gate
    // refuse.
    launcher_model_setup_start_bios_regen(m.get());
    ASSERT_EQ(m->job_running, 1);
    EXPECT_EQ(m->setup_wizard_open, 0);
    EXPECT_STREQ(launcher_model_setup_bios_regen_blocker(m.get()),
                 "Wait for the current job to finish");
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
    finish_worker();
    // The job worked on the firmware under trial.
    EXPECT_EQ(g_game.input, new_bios);
    launcher_model_poll_prepare_disc(m.get());
    std::string want = dir.file(c.bios_after);
    EXPECT_STREQ(m->settings.bios_path, want.c_str()) << c.result;
    EXPECT_EQ(m->bios_swap_pending, 0) << c.result;
    EXPECT_STREQ(m->bios_previous_path, "") << c.result;
    EXPECT_STREQ(m->job_error, c.job_error) << c.result;
    EXPECT_EQ(m->setup_wizard_open, 1) << "the wizard comes back";
    EXPECT_EQ(m->setup_wizard_page, 1);
    EXPECT_EQ(vt::read_file(dir.file("bios.cfg")), want + "\n") << c.result;
  }
}

}  // namespace
