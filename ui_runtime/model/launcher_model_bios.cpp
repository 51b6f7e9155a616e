// Firmware (BIOS) status, selection and preparation. An empty BIOS path
// stands for OpenBIOS, the built-in free replacement; a retail file is
// checked through the game's verify callbacks. A valid file that is not yet
// part of the build is taken on trial while a job prepares it (or rebuilds
// the game) and kept or dropped by the job's result.
//
// Index
//   [SECTION] Verification
//   [SECTION] Picking a file
//   [SECTION] Generate and rebuild
//   [SECTION] Queries and the play prompt

#include <string.h>

#include "launcher_model.h"
#include "lm_media_internal.h"

// [SECTION] Verification

// Asks the game about a firmware path. Returns -1 without any verify
// callback, else the callback's answer (0 or 1) with *out filled and its
// message terminated.
static int lm_bios_verify(const LauncherModel* model, const char* path, BiosVerifyResult* out) {
  memset(out, 0, sizeof *out);
  int answer;
  if (model->bios_verify_with_rom) {
    const char* image = (model->rom_set && model->rom_path[0]) ? model->rom_path : "";
    answer = model->bios_verify_with_rom(model->bios_user, path, image, out) != 0;
  } else if (model->bios_verify) {
    answer = model->bios_verify(path, out) != 0;
  } else {
    return -1;
  }
  out->message[sizeof out->message - 1] = 0;
  return answer;
}

void launcher_model_refresh_bios_status(LauncherModel* model) {
  if (!model) return;
  model->bios_ok = model->bios_result_flag = model->bios_needs_rebuild = 0;
  model->bios_is_openbios = model->bios_rejected = 0;
  model->bios_message[0] = 0;
  if (!model->bios_offered) {
    model->bios_ok = 1;
    return;
  }
  const char* path = model->settings.bios_path;
  BiosVerifyResult r;
  int answer = lm_bios_verify(model, path, &r);
  if (answer < 0) {
    if (!path[0]) {
      model->bios_ok = 1;
      safe_copy(model->bios_message, sizeof model->bios_message, "Using OpenBIOS.");
    } else if (lm_regular_file(path)) {
      model->bios_ok = 1;
    } else {
      safe_copy(model->bios_message, sizeof model->bios_message, "BIOS file not found.");
    }
    return;
  }
  if (answer == 0) {
    safe_copy(model->bios_message, sizeof model->bios_message, "BIOS verification failed.");
    return;
  }
  model->bios_is_openbios = r.is_openbios != 0;
  model->bios_ok = r.ok || r.is_openbios;
  model->bios_result_flag = r.warning != 0;
  if (path[0]) {
    model->bios_needs_rebuild = r.needs_rebuild != 0;
    safe_copy(model->bios_message, sizeof model->bios_message, r.message);
  } else if (r.message[0]) {
    safe_copy(model->bios_message, sizeof model->bios_message, r.message);
  } else if (model->bios_ok && !model->bios_name) {
    safe_copy(model->bios_message, sizeof model->bios_message, "Using OpenBIOS.");
  }
}

// [SECTION] Picking a file

// Makes path (already a full path or "") the firmware in use and forgets
// any trial.
static void lm_bios_adopt(LauncherModel* model, const char* path) {
  safe_copy(model->settings.bios_path, sizeof model->settings.bios_path, path);
  model->bios_pending_path[0] = 0;
  model->bios_swap_pending = 0;
  model->bios_previous_path[0] = 0;
  launcher_model_refresh_bios_status(model);
  lm_persist_setup_sidecars(model);
}

void launcher_model_set_bios_path(LauncherModel* model, const char* path) {
  if (!model) return;
  char full[kLmPathSize];
  if (!lm_full_path(path, full, sizeof full)) {
    lm_path_refuse(model, path);
    return;
  }
  model->bios_is_openbios = 0;
  model->bios_rejected = 0;
  lm_bios_adopt(model, full);
}

// Takes a firmware file on trial until the next job's result; the path in
// use before the first trial is kept for the undo.
static void lm_bios_take_on_trial(LauncherModel* model, const char* path) {
  if (!model->bios_swap_pending)
    safe_copy(model->bios_previous_path, sizeof model->bios_previous_path,
              model->settings.bios_path);
  safe_copy(model->settings.bios_path, sizeof model->settings.bios_path, path);
  model->bios_swap_pending = 1;
  launcher_model_refresh_bios_status(model);
}

void launcher_model_request_bios_path(LauncherModel* model, const char* file) {
  if (!model) return;
  char candidate[kLmPathSize];
  if (!lm_full_path(file, candidate, sizeof candidate)) {
    lm_path_refuse(model, file);
    return;
  }
  // File names differ by letter case on this system: compare exactly.
  if (strcmp(candidate, model->settings.bios_path) == 0) return;

  BiosVerifyResult r;
  int answer = lm_bios_verify(model, candidate, &r);
  if (answer < 0 || !candidate[0]) {
    lm_bios_adopt(model, candidate);
    return;
  }
  if (answer == 0) {
    memset(&r, 0, sizeof r);
    r.needs_rebuild = 1;
    safe_copy(r.message, sizeof r.message, "BIOS verification failed.");
  }
  if (!r.needs_rebuild) {
    if (r.ok) {
      lm_bios_adopt(model, candidate);
    } else {
      safe_copy(model->bios_message, sizeof model->bios_message,
                lm_host_text(r.message, "That file is not a usable BIOS."));
      model->bios_rejected = 1;
    }
    return;
  }
  // Valid but not part of this build: it waits for a rebuild or preparation.
  safe_copy(model->bios_pending_path, sizeof model->bios_pending_path, candidate);
  char message[sizeof model->bios_message];
  safe_copy(message, sizeof message,
            lm_host_text(r.message,
                         "This retail BIOS is not compiled into the current build. Generate & "
                         "rebuild to add it (or Use OpenBIOS)."));
  safe_copy(model->bios_message, sizeof model->bios_message, message);
  if (!model->setup_wizard_open) {
    model->bios_confirm_open = 1;
    return;
  }
  lm_bios_take_on_trial(model, candidate);
  if (!model->bios_message[0]) safe_copy(model->bios_message, sizeof model->bios_message, message);
}

void launcher_model_bios_confirm_cancel(LauncherModel* model) {
  if (!model) return;
  model->bios_confirm_open = 0;
  model->bios_pending_path[0] = 0;
  if (model->setup_reopen_after_job) {
    model->setup_reopen_after_job = 0;
    model->setup_wizard_open = 1;
  }
  launcher_model_refresh_bios_status(model);
}

// [SECTION] Generate and rebuild

void lm_bios_undo_swap(LauncherModel* model) {
  if (!model->bios_swap_pending) return;
  char previous[kLmPathSize];
  safe_copy(previous, sizeof previous, model->bios_previous_path);
  lm_bios_adopt(model, previous);
}

void lm_bios_commit_swap(LauncherModel* model) {
  if (!model->bios_swap_pending) return;
  model->bios_pending_path[0] = 0;
  model->bios_swap_pending = 0;
  model->bios_previous_path[0] = 0;
  lm_persist_setup_sidecars(model);
}

static void lm_open_wizard(LauncherModel* model, int page) {
  model->setup_wizard_open = 1;
  model->setup_wizard_page = page;
  model->setup_reopen_after_job = 0;
}

// Puts the firmware on trial into the build: prepares it, or prepares the
// disc and rebuilds; when nothing can run, the trial ends at once.
static void lm_bios_generate_and_rebuild(LauncherModel* model) {
  if (!model->setup_wizard_offered) {
    lm_bios_undo_swap(model);
    model->setup_reopen_after_job = 0;
    return;
  }
  model->setup_wizard_open = 0;
  model->bios_confirm_open = 0;
  model->bios_play_prompt_open = 0;
  if (model->bios_prepare && model->settings.bios_path[0]) {
    launcher_model_begin_bios_prepare(model);
    if (!model->job_running) lm_bios_undo_swap(model);  // the job could not start
    return;
  }
  if (model->toolchain_offered) {
    if (model->toolchain_check && model->toolchain_check()) model->toolchain_installed = 1;
    if (!model->toolchain_installed) {
      if (model->setup_reopen_after_job || model->setup_requires_prepare)
        lm_open_wizard(model, 0);
      else
        lm_bios_undo_swap(model);
      return;
    }
  }
  if (model->rom_path[0] && (model->disc_prepare_progress || model->disc_prepare)) {
    launcher_model_start_prepare_disc(model, model->rom_path);  // stores the sidecars first
    if (!model->job_running) lm_bios_undo_swap(model);
    return;
  }
  lm_bios_undo_swap(model);
  lm_open_wizard(model, 1);
}

void launcher_model_bios_confirm_accept(LauncherModel* model) {
  if (!model || lm_job_busy(model)) return;
  model->bios_confirm_open = 0;
  char pending[kLmPathSize];
  safe_copy(pending, sizeof pending, model->bios_pending_path);
  lm_bios_take_on_trial(model, pending);
  lm_bios_generate_and_rebuild(model);
}

void launcher_model_setup_start_bios_regen(LauncherModel* model) {
  if (!launcher_model_can_start_bios_regen(model)) return;
  if (model->setup_wizard_open) model->setup_reopen_after_job = 1;
  if (lm_job_busy(model)) return;
  lm_bios_generate_and_rebuild(model);
}

void launcher_model_bios_play_generate(LauncherModel* model) {
  if (!model || lm_job_busy(model)) return;
  model->bios_play_prompt_open = 0;
  lm_bios_generate_and_rebuild(model);
}

// [SECTION] Queries and the play prompt

int launcher_model_setup_needs_bios_regen(const LauncherModel* model) {
  return model && model->setup_wizard_offered && model->bios_offered &&
         model->settings.bios_path[0] && model->bios_needs_rebuild;
}

const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* model) {
  if (!launcher_model_setup_needs_bios_regen(model)) return nullptr;
  if (model->job_running) return "Wait for the current job to finish";
  if (model->bios_prepare) return nullptr;
  if (!model->disc_prepare_progress && !model->disc_prepare)
    return "Generate is unavailable (project/SDK not found)";
  if (!model->rom_set || !model->rom_path[0] || strcmp(model->rom_size_label, "--") == 0)
    return "Select a disc image first";
  if (model->disc_count > 1 && launcher_model_discs_ready_count(model) < model->disc_count)
    return "Locate every disc of the set first";
  if (lm_disc_console(model) && !lm_disc_verdict_ok(model)) return "Disc image not accepted";
  return nullptr;
}

int launcher_model_can_start_bios_regen(const LauncherModel* model) {
  return launcher_model_setup_needs_bios_regen(model) &&
         launcher_model_setup_bios_regen_blocker(model) == nullptr;
}

int launcher_model_bios_prepare_available(const LauncherModel* model) {
  return model && model->setup_wizard_offered && model->bios_prepare;
}

const char* launcher_model_bios_prepare_title(const LauncherModel* model) {
  return lm_host_text(model ? model->bios_prepare_title : nullptr, "Prepare this BIOS");
}

const char* launcher_model_bios_prepare_note(const LauncherModel* model) {
  return lm_host_text(model ? model->bios_prepare_note : nullptr,
                      "This BIOS is not part of the build yet. Preparing it compiles a backend "
                      "from your own image on this machine, once; no disc or rebuild is needed. "
                      "Or switch back to OpenBIOS to play now.");
}

const char* launcher_model_bios_prepare_button(const LauncherModel* model) {
  return lm_host_text(model ? model->bios_prepare_button : nullptr, "Prepare BIOS");
}

int launcher_model_bios_applies(const LauncherModel* model) {
  return model && model->bios_offered && !model->bios_is_openbios;
}

int launcher_model_bios_missing(const LauncherModel* model) {
  return model && model->bios_offered && !model->bios_is_openbios && !model->bios_ok;
}

int launcher_model_bios_blocks_play(const LauncherModel* model) {
  if (!model || !model->bios_offered || model->job_running) return 0;
  if (!model->rom_set || !model->rom_path[0] || strcmp(model->rom_size_label, "--") == 0) return 0;
  if (lm_disc_console(model) && !lm_disc_verdict_ok(model)) return 0;
  if (!model->settings.bios_path[0]) return 0;
  if (model->bios_name) return model->bios_needs_rebuild ? 1 : 0;
  return (model->bios_needs_rebuild || !model->bios_ok) ? 1 : 0;
}

void launcher_model_bios_play_prompt(LauncherModel* model) {
  if (model) model->bios_play_prompt_open = 1;
}

void launcher_model_bios_play_cancel(LauncherModel* model) {
  if (model) model->bios_play_prompt_open = 0;
}

void launcher_model_bios_play_use_openbios(LauncherModel* model) {
  if (!model) return;
  model->bios_play_prompt_open = 0;
  launcher_model_request_bios_path(model, "");
}
