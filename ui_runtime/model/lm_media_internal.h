// Helpers the media, disc, job and firmware modules of the launcher model
// share among themselves; nothing else includes this.
#pragma once

#include <stddef.h>

#include "launcher_model.h"

// Size of every path buffer the model and the game's callbacks exchange.
enum { kLmPathSize = 512 };

// The host's text when it is set and non-empty, else the default.
inline const char* lm_host_text(const char* text, const char* fallback) {
  return (text && *text) ? text : fallback;
}

// The refusal alone: the line and job_error for a path that does not fit.
void lm_path_refuse(LauncherModel* model, const char* path);

// Asks the game to pair a subchannel file with an image; 1 with the image to
// select in out (kLmPathSize bytes). On 0 the reason is in job_error.
int lm_sbi_pair(LauncherModel* model, const char* image, const char* sbi, char* out);
// Matches the current image to a disc slot and sets the selected disc number.
void lm_match_disc_slot(LauncherModel* model);
// Rebuilds the identity record of the current disc.
void lm_identify_disc(LauncherModel* model);
// 1 when the disc verdict lets the disc be played (1 verified, 2 with warnings).
inline int lm_disc_verdict_ok(const LauncherModel* model) {
  return model->disc_identity.verdict == 1 || model->disc_identity.verdict == 2;
}
// 1 when the console plays from discs.
inline int lm_disc_console(const LauncherModel* model) {
  return model->profile && model->profile->disc_console;
}
// 1 when a job runs for this model or any job's worker has not finished.
int lm_job_busy(const LauncherModel* model);
// Ends a firmware trial: undo restores the path used before (status and
// sidecars refreshed); commit keeps the trial path and stores the sidecars.
// Both do nothing when no trial is pending.
void lm_bios_undo_swap(LauncherModel* model);
void lm_bios_commit_swap(LauncherModel* model);
