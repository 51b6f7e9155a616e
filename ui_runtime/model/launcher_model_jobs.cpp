// Background jobs and setup gates. The game supplies long work (preparing a
// disc image, rebuilding, installing the build toolchain, FMV optimisation,
// preparing a firmware file) as callbacks; one job at a time runs on a
// detached worker thread. The starter copies everything the worker needs
// into the single job record, so the worker never reads the model; the
// launcher's per-frame poll takes the result and applies it to the model.
// Also the checks the setup wizard and the PLAY button ask.
//
// Index
//   [SECTION] Job record and lock
//   [SECTION] Worker thread and progress
//   [SECTION] Job start
//   [SECTION] Starters
//   [SECTION] Toolchain page
//   [SECTION] Poll
//   [SECTION] Gates

#include <stdio.h>
#include <string.h>

#include <mutex>
#include <system_error>
#include <thread>

#include "launcher_model.h"
#include "lm_media_internal.h"

// [SECTION] Job record and lock

// What a job does; the callback of each kind is copied in by the starter.
enum LmJobKind {
  kJobPrepareDisc = 0,
  kJobRebuild = 1,
  kJobToolchain = 2,
  kJobPgo = 3,
  kJobFmvTiming = 4,
  kJobBiosPrepare = 5,
};

// The one job record of the library. The starter fills it under g_prep_lock
// while no worker exists; then the worker owns input, callbacks, output,
// error and ok until it sets done under the lock. Progress fields, done and
// owner are only touched under the lock afterwards.
struct PrepJob {
  LauncherModel* owner;        // model that started the job; cleared by its poll
  char input_path[512];
  char output[512];
  char error[256];
  char progress_text[256];
  char zip_path[512];          // toolchain archive, "" = none
  float progress;              // -1 indeterminate
  int kind;                    // LmJobKind
  int mode;                    // toolchain: 0 archive, 1 download, 2 update
  int ok;
  int done;
  int progress_changed;
  // Callbacks copied from the model by the starter (null = missing).
  LauncherJobFn job_fn;               // progress form: kinds 0, 1, 3, 4
  LauncherDiscPrepareFn disc_prepare; // kind 0 without progress
  LauncherToolchainEnsureFn toolchain_ensure;
  LauncherBiosPrepareFn bios_prepare;
};

static PrepJob g_prep_job;
static std::mutex g_prep_lock;
// A worker thread exists and has not yet set done (guarded by g_prep_lock).
// Lives outside every model, so a launcher reopened while a job runs cannot
// start a second job over the live record.
static bool g_prep_worker_busy;
static bool g_prep_fail_next_thread;  // tests: simulate a failed thread start

int lm_job_worker_busy(void) {
  std::lock_guard<std::mutex> lock(g_prep_lock);
  return g_prep_worker_busy ? 1 : 0;
}

void lm_job_fail_next_thread_for_test(void) { g_prep_fail_next_thread = true; }

int lm_job_busy(const LauncherModel* model) {
  return (model && model->job_running) || lm_job_worker_busy();
}

// [SECTION] Worker thread and progress

void prep_progress_cb(void* job, float value, const char* text) {
  if (job != &g_prep_job) return;
  std::lock_guard<std::mutex> lock(g_prep_lock);
  if (!g_prep_worker_busy) return;  // a report after the job ended
  g_prep_job.progress = value;
  if (text && *text) safe_copy(g_prep_job.progress_text, sizeof g_prep_job.progress_text, text);
  g_prep_job.progress_changed = 1;
}

// Text the worker reports when the kind's callback is missing.
static const char* lm_missing_callback_text(int kind) {
  switch (kind) {
    case kJobRebuild: return "No rebuild callback.";
    case kJobToolchain: return "No toolchain ensure callback.";
    case kJobPgo: return "No PGO optimize callback.";
    case kJobFmvTiming: return "No FMV timing optimize callback.";
    case kJobBiosPrepare: return "No BIOS prepare callback.";
    default: return "No prepare callback.";
  }
}

// Runs the job's callback; done is the last write, made under the lock.
static void prep_thread_main(PrepJob* job) {
  job->output[0] = 0;
  job->error[0] = 0;
  job->ok = 0;
  int kind = (job->kind < kJobPrepareDisc || job->kind > kJobBiosPrepare) ? kJobPrepareDisc
                                                                         : job->kind;
  bool have = false;
  int result = 0;
  const size_t out_size = sizeof job->output, err_size = sizeof job->error;
  switch (kind) {
    case kJobToolchain:
      if ((have = job->toolchain_ensure != nullptr))
        result = job->toolchain_ensure(job->mode, job->zip_path[0] ? job->zip_path : nullptr,
                                       job->error, err_size, prep_progress_cb, job);
      break;
    case kJobBiosPrepare:
      if ((have = job->bios_prepare != nullptr))
        result = job->bios_prepare(job->input_path, job->error, err_size, prep_progress_cb, job);
      break;
    case kJobPrepareDisc:
      if (job->job_fn) {
        have = true;
        result = job->job_fn(job->input_path, job->output, out_size, job->error, err_size,
                             prep_progress_cb, job);
      } else if (job->disc_prepare) {
        have = true;
        result = job->disc_prepare(job->input_path, job->output, out_size, job->error, err_size);
      }
      break;
    default:
      if ((have = job->job_fn != nullptr))
        result = job->job_fn(job->input_path, job->output, out_size, job->error, err_size,
                             prep_progress_cb, job);
      break;
  }
  // The game's texts may fill their buffers; terminate them.
  job->output[out_size - 1] = 0;
  job->error[err_size - 1] = 0;
  if (!have) {
    safe_copy(job->error, err_size, lm_missing_callback_text(kind));
  } else {
    job->ok = result != 0;
    if (job->ok && (kind == kJobToolchain || kind == kJobBiosPrepare))
      safe_copy(job->output, out_size, "ok");
  }
  std::lock_guard<std::mutex> lock(g_prep_lock);
  job->done = 1;
  g_prep_worker_busy = false;
}

// [SECTION] Job start

// What a starter hands to the job: kind, input and the callbacks it needs.
struct LmJobRequest {
  int kind;
  int mode;
  const char* input;
  const char* zip;
  const char* title;   // null = leave the title as it is
  const char* status;
};

// Starts a job for model; 1 when the worker thread runs. The caller checked
// that no job runs (lm_job_busy).
static int lm_job_start(LauncherModel* model, const LmJobRequest& req) {
  PrepJob* job = &g_prep_job;
  std::unique_lock<std::mutex> lock(g_prep_lock);
  if (g_prep_worker_busy) return 0;
  g_prep_worker_busy = true;
  memset(job, 0, sizeof *job);
  job->owner = model;
  job->progress = -1.0f;
  job->kind = req.kind;
  job->mode = req.mode;
  safe_copy(job->input_path, sizeof job->input_path, req.input);
  safe_copy(job->zip_path, sizeof job->zip_path, req.zip);
  switch (req.kind) {
    case kJobPrepareDisc:
      job->job_fn = model->disc_prepare_progress;
      job->disc_prepare = model->disc_prepare;
      break;
    case kJobRebuild: job->job_fn = model->rebuild; break;
    case kJobPgo: job->job_fn = model->pgo_optimize; break;
    case kJobFmvTiming: job->job_fn = model->fmv_timing_optimize; break;
    case kJobToolchain: job->toolchain_ensure = model->toolchain_ensure; break;
    case kJobBiosPrepare: job->bios_prepare = model->bios_prepare; break;
  }
  lock.unlock();

  model->job_running = 1;
  model->job_anim_phase = 0.0f;
  model->job_progress = -1.0f;
  model->job_error[0] = 0;
  if (req.title) safe_copy(model->job_title, sizeof model->job_title, req.title);
  safe_copy(model->job_status, sizeof model->job_status, req.status);

  bool started = false;
  if (g_prep_fail_next_thread) {
    g_prep_fail_next_thread = false;
  } else {
    try {
      std::thread(prep_thread_main, job).detach();
      started = true;
    } catch (const std::system_error& e) {
      fprintf(stderr, "[launcher] cannot start the job thread: %s\n", e.what());
    }
  }
  if (!started) {
    {
      std::lock_guard<std::mutex> lock(g_prep_lock);
      g_prep_worker_busy = false;
      job->owner = nullptr;
    }
    model->job_running = 0;
    safe_copy(model->job_error, sizeof model->job_error, "Failed to start prepare thread.");
    model->job_status[0] = 0;
    return 0;
  }
  return 1;
}

// [SECTION] Starters

static int lm_has_disc_prepare(const LauncherModel* model) {
  return model->disc_prepare_progress != nullptr || model->disc_prepare != nullptr;
}

void launcher_model_start_prepare_disc(LauncherModel* model, const char* path) {
  if (!model || lm_job_busy(model) || !lm_has_disc_prepare(model) || !path || !*path) return;
  if (!lm_path_fits(model, path)) return;
  char image[kLmPathSize];
  safe_copy(image, sizeof image, path);  // path may point into the model
  if (!model->rom_path[0] || strcmp(model->rom_path, image) != 0)
    launcher_model_set_rom(model, image);
  lm_persist_setup_sidecars(model);
  LmJobRequest req = {kJobPrepareDisc, 0, image, nullptr, "",
                      lm_host_text(model->disc_prepare_text, "Preparing disc image…")};
  lm_job_start(model, req);
}

// Starts the rebuild on the current ROM; 1 when it runs.
static int lm_start_rebuild(LauncherModel* model) {
  if (!model->rom_path[0]) {
    safe_copy(model->job_error, sizeof model->job_error, "Select a ROM before rebuilding.");
    return 0;
  }
  LmJobRequest req = {kJobRebuild, 0, model->rom_path, nullptr, "",
                      lm_host_text(model->rebuild_text, "Building game…")};
  return lm_job_start(model, req);
}

void launcher_model_start_rebuild(LauncherModel* model) {
  if (!model || lm_job_busy(model) || !model->rebuild) return;
  lm_start_rebuild(model);
}

void launcher_model_begin_bios_prepare(LauncherModel* model) {
  if (!model || lm_job_busy(model) || !model->bios_prepare || !model->settings.bios_path[0])
    return;
  LmJobRequest req = {kJobBiosPrepare, 0, model->settings.bios_path, nullptr,
                      lm_host_text(model->bios_prepare_title, "Prepare this BIOS"),
                      lm_host_text(model->bios_prepare_text, "Compiling your BIOS for this build…")};
  lm_job_start(model, req);
}

void launcher_model_request_pgo_optimize(LauncherModel* model) {
  if (model && model->pgo_optimize) model->pgo_confirm_open = 1;
}

void launcher_model_pgo_confirm_cancel(LauncherModel* model) {
  if (model) model->pgo_confirm_open = 0;
}

// Accepting an FMV optimisation: closes its confirmation and starts the job
// on the current image (needs the callback and an image).
static void lm_accept_optimize(LauncherModel* model, LauncherJobFn fn, uint8_t* confirm_open,
                               int kind, const char* no_image, const char* title,
                               const char* status) {
  if (!model || !fn) return;
  *confirm_open = 0;
  if (lm_job_busy(model)) return;
  if (!model->rom_path[0]) {
    safe_copy(model->job_error, sizeof model->job_error, no_image);
    return;
  }
  LmJobRequest req = {kind, 0, model->rom_path, nullptr, title, status};
  lm_job_start(model, req);
}

void launcher_model_pgo_confirm_accept(LauncherModel* model) {
  if (!model) return;
  lm_accept_optimize(model, model->pgo_optimize, &model->pgo_confirm_open, kJobPgo,
                     "Select a disc image before optimizing FMV.", "Optimize FMV Playback",
                     lm_host_text(model->pgo_text, "Optimizing FMV (instrument → train → rebuild)…"));
}

void launcher_model_request_fmv_timing_optimize(LauncherModel* model) {
  if (model && model->fmv_timing_optimize) model->fmv_timing_confirm_open = 1;
}

void launcher_model_fmv_timing_confirm_cancel(LauncherModel* model) {
  if (model) model->fmv_timing_confirm_open = 0;
}

void launcher_model_fmv_timing_confirm_accept(LauncherModel* model) {
  if (!model) return;
  lm_accept_optimize(model, model->fmv_timing_optimize, &model->fmv_timing_confirm_open,
                     kJobFmvTiming, "Select a disc image before applying FMV timing.",
                     "Apply FMV Timing Opt",
                     lm_host_text(model->fmv_timing_text, "Regenerating sources and rebuilding…"));
}

// [SECTION] Toolchain page

// The installed toolchain is kept: the wizard moves on to firmware and disc.
static void lm_use_existing_toolchain(LauncherModel* model) {
  safe_copy(model->job_status, sizeof model->job_status, "Using existing portable toolchain.");
  model->job_error[0] = 0;
  model->toolchain_installed = 1;
  model->setup_wizard_page = 1;
}

static bool lm_toolchain_update_pending(const LauncherModel* model) {
  return model->toolchain_update_available && !model->toolchain_update_skipped;
}

void launcher_model_start_ensure_toolchain(LauncherModel* model) {
  if (!model || lm_job_busy(model)) return;
  if (!model->toolchain_offered) {
    model->toolchain_installed = 1;
    model->setup_wizard_page = 1;
    return;
  }
  bool update = lm_toolchain_update_pending(model);
  if (!update && model->toolchain_installed) {
    lm_use_existing_toolchain(model);
    return;
  }
  if (!model->toolchain_installed && model->toolchain_check) {
    int present = model->toolchain_check();
    if (present && !update) {
      lm_use_existing_toolchain(model);
      return;
    }
  }
  if (!model->toolchain_ensure) {
    safe_copy(model->job_error, sizeof model->job_error,
              "Toolchain install is not available in this build.");
    return;
  }
  const char* title = update ? "Updating build tools…" : "Installing build tools…";
  if (model->toolchain_auto_download) {
    LmJobRequest req = {kJobToolchain, update ? 2 : 1, "", nullptr, title,
                        update ? "Downloading toolchain update…"
                               : "Downloading portable cmake/clang…"};
    lm_job_start(model, req);
  } else if (model->toolchain_zip_path[0]) {
    LmJobRequest req = {kJobToolchain, 0, "", model->toolchain_zip_path, title,
                        "Installing toolchain from zip…"};
    lm_job_start(model, req);
  } else {
    safe_copy(model->job_error, sizeof model->job_error,
              "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
  }
}

void launcher_model_skip_toolchain_update(LauncherModel* model) {
  if (!model || !model->toolchain_offered || !model->toolchain_installed ||
      !model->toolchain_update_available)
    return;
  safe_copy(model->job_status, sizeof model->job_status,
            "Keeping current toolchain — continue with BIOS and disc.");
  model->job_error[0] = 0;
  model->toolchain_update_skipped = 1;
  model->setup_wizard_page = 1;
}

// [SECTION] Poll

static void lm_reopen_wizard(LauncherModel* model) {
  if (model->setup_reopen_after_job || model->setup_requires_prepare) {
    model->setup_wizard_open = 1;
    model->setup_wizard_page = 1;
  }
  model->setup_reopen_after_job = 0;
}

// Failure of a job: the job's own reason, else the kind's default text.
static void lm_job_failed(LauncherModel* model, const char* error, const char* fallback) {
  model->job_status[0] = 0;
  safe_copy(model->job_error, sizeof model->job_error, error[0] ? error : fallback);
}

// A job that worked on the media or firmware failed: the firmware trial is
// undone, the reason shown and the wizard reopened when asked to.
static void lm_media_job_failed(LauncherModel* model, const char* error, const char* fallback) {
  lm_bios_undo_swap(model);
  lm_job_failed(model, error, fallback);
  lm_reopen_wizard(model);
}

// A disc or build job succeeded: the firmware trial is kept and the media count as prepared.
static void lm_media_job_done(LauncherModel* model) {
  lm_bios_commit_swap(model);
  model->setup_reopen_after_job = 0;
  model->media_prepared = 1;
}

// Texts of the jobs that end in a rebuilt game (kinds 1, 3, 4).
struct LmBuildTexts {
  const char* done;
  const char* restarting;
  const char* failed;
};

static LmBuildTexts lm_build_texts(const LauncherModel* model, int kind) {
  switch (kind) {
    case kJobPgo:
      return {lm_host_text(model->pgo_done_text, "FMV optimize complete."),
              "FMV optimize complete — restarting…", "FMV optimize failed."};
    case kJobFmvTiming:
      return {lm_host_text(model->fmv_timing_done_text, "FMV timing applied."),
              "FMV timing applied — restarting…", "FMV timing apply failed."};
    default:
      return {lm_host_text(model->rebuild_done_text, "Build complete."),
              "Build complete — restarting…", "Rebuild failed."};
  }
}

// Applies a finished job's result to the model that started it.
static void lm_apply_job_result(LauncherModel* model, int kind, int ok, const char* output,
                                const char* error) {
  switch (kind) {
    case kJobToolchain:
      model->job_title[0] = 0;
      if (ok) {
        safe_copy(model->job_status, sizeof model->job_status,
                  "Build tools ready — continue with BIOS and disc.");
        model->job_error[0] = 0;
        model->toolchain_installed = 1;
        model->toolchain_update_available = 0;
        model->toolchain_update_skipped = 0;
        model->setup_wizard_page = 1;
      } else {
        lm_job_failed(model, error, "Toolchain install failed.");
      }
      return;
    case kJobBiosPrepare:
      model->job_title[0] = 0;
      if (ok) {
        lm_bios_commit_swap(model);
        launcher_model_refresh_bios_status(model);
        model->job_error[0] = 0;
        safe_copy(model->job_status, sizeof model->job_status,
                  lm_host_text(model->bios_ready_text, "BIOS ready."));
        lm_reopen_wizard(model);
      } else {
        lm_media_job_failed(model, error, "BIOS prepare failed.");
      }
      return;
    case kJobRebuild:
    case kJobPgo:
    case kJobFmvTiming: {
      LmBuildTexts texts = lm_build_texts(model, kind);
      if (ok && output[0]) {
        safe_copy(model->build_output_path, sizeof model->build_output_path, output);
        lm_media_job_done(model);
        lm_persist_setup_sidecars(model);
        model->job_error[0] = 0;
        safe_copy(model->job_status, sizeof model->job_status, texts.done);
        if (model->relaunch_after_rebuild) {
          safe_copy(model->job_status, sizeof model->job_status, texts.restarting);
          // The game restarts into what was just built.
          safe_copy(model->relaunch_exe, sizeof model->relaunch_exe, model->build_output_path);
          model->launch_action = 3;
        }
      } else {
        lm_media_job_failed(model, error, texts.failed);
      }
      return;
    }
    default:
      if (ok && output[0]) {
        launcher_model_set_rom(model, output);
        model->job_error[0] = 0;
        if (model->rebuild_after_prepare && model->rebuild) {
          // The rebuild settles the firmware trial and the reopen flag.
          if (!lm_start_rebuild(model)) lm_bios_undo_swap(model);
          return;
        }
        lm_media_job_done(model);
        safe_copy(model->job_status, sizeof model->job_status,
                  lm_host_text(model->disc_ready_text, "Disc ready."));
      } else {
        lm_media_job_failed(model, error, "Disc prepare failed.");
      }
      return;
  }
}

void launcher_model_poll_prepare_disc(LauncherModel* model) {
  if (!model || !model->job_running) return;
  model->job_anim_phase += 0.02f;
  if (model->job_anim_phase > 1.0f) model->job_anim_phase = 0.0f;

  char output[512], error[256];
  int kind, ok;
  {
    std::lock_guard<std::mutex> lock(g_prep_lock);
    if (g_prep_job.owner != model) return;
    if (g_prep_job.progress_changed) {
      if (g_prep_job.progress >= 0.0f) model->job_progress = g_prep_job.progress;
      if (g_prep_job.progress_text[0])
        safe_copy(model->job_status, sizeof model->job_status, g_prep_job.progress_text);
      g_prep_job.progress_changed = 0;
    }
    if (!g_prep_job.done) return;
    safe_copy(output, sizeof output, g_prep_job.output);
    safe_copy(error, sizeof error, g_prep_job.error);
    kind = g_prep_job.kind;
    ok = g_prep_job.ok;
    g_prep_job.owner = nullptr;
  }
  model->job_running = 0;
  model->job_progress = -1.0f;
  lm_apply_job_result(model, kind, ok, output, error);
}

// [SECTION] Gates

int launcher_model_can_advance_toolchain(const LauncherModel* model) {
  if (!model || !model->toolchain_offered) return 1;
  if (model->job_running) return 0;
  if (model->toolchain_installed && !lm_toolchain_update_pending(model)) return 1;
  if (model->toolchain_auto_download) return 1;
  return model->toolchain_zip_path[0] != 0;
}

int launcher_model_setup_media_confirm_only(const LauncherModel* model) {
  return model && model->setup_wizard_offered && !model->setup_requires_prepare &&
         lm_has_disc_prepare(model);
}

int launcher_model_can_finish_setup(const LauncherModel* model) {
  if (!model || model->job_running) return 0;
  if (!model->rom_set || !model->rom_path[0]) return 0;
  if (model->bios_offered && !model->bios_ok) return 0;
  if (model->disc_count > 1 && launcher_model_discs_ready_count(model) < model->disc_count)
    return 0;
  if (model->setup_requires_prepare && !model->media_prepared) return 0;
  if (lm_disc_console(model)) {
    if (!lm_disc_verdict_ok(model)) return 0;
    if (model->netplay_available && !model->disc_identity.netplay_identity_ok) return 0;
  }
  return 1;
}

void launcher_model_finish_setup(LauncherModel* model) {
  if (!launcher_model_can_finish_setup(model)) return;
  lm_persist_setup_sidecars(model);
  model->setup_wizard_open = 0;
  model->job_status[0] = 0;
  model->job_error[0] = 0;
}

int launcher_model_can_launch(const LauncherModel* model) {
  if (!model || !model->rom_set) return 0;
  if (strcmp(model->rom_size_label, "--") == 0 || !model->rom_size_label[0]) return 0;
  if (model->rom_patch_offered && model->settings.rom_patch_enabled &&
      !model->settings.rom_patch_path[0])
    return 0;
  if (lm_disc_console(model)) {
    if (!lm_disc_verdict_ok(model)) return 0;
  } else {
    if (model->has_expected_crc32 && !model->rom_crc_ok) return 0;
    if (model->expected_sha256 && model->expected_sha256_count > 0 && !model->rom_sha256_ok)
      return 0;
    if (model->expected_sha1_hex && model->expected_sha1_hex_count > 0 && !model->rom_sha1_ok)
      return 0;
  }
  if (model->bios_offered && !model->bios_ok) return 0;
  return model->job_running ? 0 : 1;
}
