// ROM, disc and BIOS pick requests.
#include "launcher/media_pickers.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "model/launcher_model.h"
#include "launcher/text_util.h"

namespace fs = std::filesystem;

const char* const kDiscPatterns[6] = {"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"};
const char kDiscPatternsDescription[] = "Disc image (.cue .bin .img .iso .car .chd)";

namespace {

// Fallback BIOS filter, used only when the model carries no BIOS pattern list of its own;
// request_bios_picker passes its count of 2 by hand.
const char* const kDefaultBiosPatterns[] = {"*.bin", "*.rom"};
const char kDefaultBiosDescription[] = "BIOS image (.bin .rom)";

// An empty path is rejected before the filesystem is asked, and the error_code overload turns a
// missing file or an unreadable folder into false instead of an exception.
bool is_regular(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// Copies count entries and skips null ones, so a list with holes still gives a usable filter; a
// null list adds nothing and leaves the request unfiltered.
void add_patterns(PickRequest* r, const char* const* patterns, int count) {
  if (!patterns) return;
  for (int i = 0; i < count; ++i)
    if (patterns[i]) r->patterns.push_back(patterns[i]);
}

}  // namespace

void rom_picker_filter(const LauncherModel* model, const char* const** patterns, int* count,
                       const char** description) {
  *patterns = nullptr;
  *count = 0;
  *description = nullptr;
  // All three outputs are cleared before this return, so a null model, or a model with neither
  // list, leaves the caller with an empty filter rather than stale values.
  if (!model) return;
  if (model->disc_patterns && model->disc_pattern_count > 0) {
    *patterns = model->disc_patterns;
    *count = model->disc_pattern_count;
    *description = model->disc_pattern_label;
  } else if (model->profile && model->profile->rom_patterns &&
             model->profile->rom_pattern_count > 0) {
    *patterns = model->profile->rom_patterns;
    *count = model->profile->rom_pattern_count;
    *description = model->profile->rom_pattern_label;
  }
}

PickRequest rom_pick_request(const LauncherModel* model, const char* title,
                             const char* const* patterns, int count, const char* description,
                             bool embed) {
  PickRequest r;
  r.mode = pick_open_file;
  r.title = (title && *title) ? title : "Select game file";
  add_patterns(&r, patterns, count);
  r.filter_description = description ? description : "";
  r.embed_in_wizard = embed;
  if (model) {
    // rom_path is a fixed array; strnlen keeps the read inside it even when the text fills it
    // without a terminator.
    const std::string rom(model->rom_path, strnlen(model->rom_path, sizeof model->rom_path));
    if (is_regular(rom)) r.start_path = rom;
  }
  // The environment hint is tried only when the current ROM is not an existing file, and a hint
  // naming a missing file is ignored as well.
  if (r.start_path.empty()) {
    const char* hint = getenv("RECOMP_DISC_HINT");
    if (hint && is_regular(hint)) r.start_path = hint;
  }
  return r;
}

void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns,
                        int count, const char* description, bool embed) {
  PickRequest r = rom_pick_request(model, title, patterns, count, description, embed);
  // The completion keeps the model pointer and runs later, when the picker finishes, so the model
  // must outlive the pick; a cancelled pick (null) or a path lm_path_fits refuses changes nothing.
  r.completion = [model](const char* path) {
    if (path && lm_path_fits(model, path))
      launcher_model_set_rom(model, path);
  };
  ui_pick(model, std::move(r));
}

void request_disc_slot_picker(LauncherModel* model, int slot, const char* title,
                              const char* const* patterns, int count, const char* description,
                              bool embed) {
  PickRequest r = rom_pick_request(model, title, patterns, count, description, embed);
  // slot is captured by value, so the slot whose button opened the picker is the one that gets
  // set.
  r.completion = [model, slot](const char* path) {
    if (path && lm_path_fits(model, path))
      launcher_model_set_disc_path(model, slot, path);
  };
  ui_pick(model, std::move(r));
}

void request_bios_picker(LauncherModel* model, const char* title, bool embed,
                         std::function<void()> refused) {
  PickRequest r;
  r.mode = pick_open_file;
  r.title = (title && *title) ? title : "Select BIOS file";
  if (model && model->bios_patterns && model->bios_pattern_count > 0) {
    add_patterns(&r, model->bios_patterns, model->bios_pattern_count);
    r.filter_description = model->bios_pattern_label ? model->bios_pattern_label : "BIOS image";
  } else {
    add_patterns(&r, kDefaultBiosPatterns, 2);
    r.filter_description = kDefaultBiosDescription;
  }
  if (model) {
    const LauncherSettings& s = model->settings;
    // Unlike the ROM request, the stored BIOS path is taken as the start path without checking
    // that the file still exists.
    r.start_path.assign(s.bios_path, strnlen(s.bios_path, sizeof s.bios_path));
  }
  r.embed_in_wizard = embed;
  // refused is copied into the completion; only an over-long path reaches it, while a cancel
  // returns without calling it.
  r.completion = [model, refused](const char* path) {
    if (!path) return;
    if (lm_path_fits(model, path))
      launcher_model_request_bios_path(model, path);
    else if (refused)
      refused();
  };
  ui_pick(model, std::move(r));
}

const char* named_bios_picker_title(const LauncherModel* model) {
  // One static buffer serves every call, so each call overwrites the title that an earlier call
  // returned.
  static char title[160];
  if (!model || !model->bios_name) return "Select BIOS file";
  std::string text = std::string("Select ") + model->bios_name;
  launcher_copy_utf8_n(title, sizeof title, text.data(), text.size());
  return title;
}
