// Disc sets and disc identity: the user's path per disc, locating sibling
// discs by their file names, matching the current image to a disc slot, and
// the identity record the game fills for the current disc.
//
// Index
//   [SECTION] Slot selection and paths
//   [SECTION] Sibling discs
//   [SECTION] Slot match
//   [SECTION] Disc identity

#include <ctype.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>

#include "launcher_model.h"
#include "lm_media_internal.h"

// [SECTION] Slot selection and paths

static bool lm_disc_slot_ok(const LauncherModel* model, int i) {
  return model && i >= 0 && i < model->disc_count;
}

void launcher_model_select_disc(LauncherModel* model, int i) {
  if (!lm_disc_slot_ok(model, i) || i == model->disc_slot_selected) return;
  lm_set_rom_in_slot(model, launcher_model_disc_path(model, i), i);
}

void launcher_model_set_disc_path(LauncherModel* model, int i, const char* path) {
  if (!lm_disc_slot_ok(model, i)) return;
  if (!path) path = "";
  if (!lm_path_fits(model, path)) return;
  char chosen[kLmPathSize];
  if (lm_is_sbi_path(path)) {
    const char* current = launcher_model_disc_path(model, i);
    if (!*current || !model->discs || !model->sbi_callback) {
      safe_copy(model->job_error, sizeof model->job_error,
                "Select a supported disc first, then select its matching SBI file.");
      return;
    }
    if (!lm_sbi_pair(model, current, path, chosen)) return;
  } else {
    safe_copy(chosen, sizeof chosen, path);
  }
  memcpy(model->disc_slot_path[i], chosen, sizeof chosen);
  if (i == model->disc_slot_selected)
    launcher_model_set_rom(model, launcher_model_disc_path(model, i));
}

// [SECTION] Sibling discs

// Replaces every "<word><sep><from>" of ref (word without regard to case, not
// followed by another digit) by the same word and separator and <to>.
// Returns the number of replacements; 0 also when the result would exceed 511
// characters.
static int lm_rewrite_disc_number(const char* ref, const char* word, const char* sep, int from,
                                  int to, std::string* out) {
  char digits[24];
  snprintf(digits, sizeof digits, "%d", from);
  char repl[24];
  snprintf(repl, sizeof repl, "%d", to);
  size_t wlen = strlen(word), slen = strlen(sep), dlen = strlen(digits);
  out->clear();
  int count = 0;
  size_t n = strlen(ref);
  for (size_t i = 0; i < n;) {
    bool match = i + wlen + slen + dlen <= n && strncasecmp(ref + i, word, wlen) == 0 &&
                 memcmp(ref + i + wlen, sep, slen) == 0 &&
                 memcmp(ref + i + wlen + slen, digits, dlen) == 0 &&
                 !isdigit((unsigned char)ref[i + wlen + slen + dlen]);
    if (match) {
      out->append(ref + i, wlen + slen);  // the word as it stands in the name
      out->append(repl);
      i += wlen + slen + dlen;
      ++count;
    } else {
      out->push_back(ref[i++]);
    }
  }
  if (out->size() > kLmPathSize - 1) return 0;
  return count;
}

int launcher_model_autofill_sibling_discs(LauncherModel* model) {
  if (!model || !model->discs || model->disc_count < 2) return 0;
  int ref = -1;
  for (int i = 0; i < model->disc_count && ref < 0; ++i)
    if (lm_regular_file(launcher_model_disc_path(model, i))) ref = i;
  if (ref < 0) return 0;
  // The reference path is kept apart: filling a slot may change the model.
  char ref_path[kLmPathSize];
  safe_copy(ref_path, sizeof ref_path, launcher_model_disc_path(model, ref));
  int ref_number = launcher_model_disc_number(model, ref);

  static const char* const kWords[] = {"disc", "cd"};
  static const char* const kSeparators[] = {" ", ""};
  int filled = 0;
  for (int j = 0; j < model->disc_count; ++j) {
    if (j == ref || lm_regular_file(launcher_model_disc_path(model, j))) continue;
    int number = launcher_model_disc_number(model, j);
    if (number == ref_number) continue;
    bool done = false;
    for (const char* word : kWords) {
      for (const char* sep : kSeparators) {
        std::string candidate;
        if (lm_rewrite_disc_number(ref_path, word, sep, ref_number, number, &candidate) > 0 &&
            lm_regular_file(candidate.c_str())) {
          launcher_model_set_disc_path(model, j, candidate.c_str());
          ++filled;
          done = true;
          break;
        }
      }
      if (done) break;
    }
  }
  return filled;
}

// [SECTION] Slot match

void lm_match_disc_slot(LauncherModel* model) {
  if (model->disc_count <= 0) {
    model->disc_slot_selected = -1;
    return;
  }
  if (model->disc_slot_selected < 0 || model->disc_slot_selected >= model->disc_count)
    model->disc_slot_selected = 0;
  bool matched = false;
  if (model->rom_path[0] && model->discs) {
    char image_stem[128];
    size_t image_stem_len = lm_path_stem(model->rom_path, image_stem);
    for (int i = 0; i < model->disc_count && !matched; ++i) {
      const char* slot = launcher_model_disc_path(model, i);
      if (!*slot) continue;
      char slot_stem[128];
      bool same = strcmp(slot, model->rom_path) == 0 ||
                  (image_stem_len > 0 && lm_path_stem(slot, slot_stem) > 0 &&
                   strcmp(slot_stem, image_stem) == 0);
      if (same) {
        model->disc_slot_selected = i;
        matched = true;
      }
    }
  }
  if (!matched && model->rom_set)
    safe_copy(model->disc_slot_path[model->disc_slot_selected], kLmPathSize, model->rom_path);
  model->settings.selected_disc =
      model->discs ? launcher_model_disc_number(model, model->disc_slot_selected) : 0;
}

// [SECTION] Disc identity

// Serial shown for a disc the game cannot identify.
static const char kLmFallbackSerial[] = "VRBL-00001";

// Copies an identity record with every text bounded (the game's record may
// lack its terminators).
static void lm_copy_identity(DiscIdentity* dst, const DiscIdentity* src) {
  memset(dst, 0, sizeof *dst);
  safe_copy(dst->serial, sizeof dst->serial, src->serial);
  safe_copy(dst->region, sizeof dst->region, src->region);
  dst->iso_header_ok = src->iso_header_ok != 0;
  dst->verdict = src->verdict;
  dst->track_count = src->track_count;
  dst->netplay_identity_ok = src->netplay_identity_ok;
  safe_copy(dst->identity_digest, sizeof dst->identity_digest, src->identity_digest);
  safe_copy(dst->note, sizeof dst->note, src->note);
  dst->sbi_state = src->sbi_state;
}

void lm_identify_disc(LauncherModel* model) {
  DiscIdentity* id = &model->disc_identity;
  memset(id, 0, sizeof *id);
  bool image = model->rom_set && model->rom_path[0];
  if (model->disc_identify && image) {
    DiscIdentity answer;
    memset(&answer, 0, sizeof answer);
    if (model->disc_identify(model->rom_path, &answer)) {
      lm_copy_identity(id, &answer);
      return;
    }
  }
  if (model->profile && model->profile->identify_hook) {
    DiscIdentity answer;
    memset(&answer, 0, sizeof answer);
    if (model->profile->identify_hook(model, &answer)) {
      lm_copy_identity(id, &answer);
      return;
    }
  }
  if (!image) return;
  safe_copy(id->serial, sizeof id->serial, kLmFallbackSerial);
  safe_copy(id->region, sizeof id->region, lm_host_text(model->region, "NTSC-U"));
  id->iso_header_ok = 1;
  id->verdict = 1;
}

int launcher_model_netplay_disc_ok(const LauncherModel* model) {
  if (!model || !model->netplay_available || !lm_disc_console(model)) return 0;
  if (!model->rom_set || !model->rom_path[0]) return 0;
  const DiscIdentity* id = &model->disc_identity;
  return id->verdict == 1 && id->netplay_identity_ok != 0 && id->identity_digest[0] != 0;
}
