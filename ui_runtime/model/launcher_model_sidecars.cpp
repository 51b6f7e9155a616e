// Media sidecars: the one-line files ("rom.cfg", "disc.cfg", "bios.cfg")
// that remember the setup media between runs, the game's persist callbacks,
// and reading a cached ROM path back at start. The cartridge ROM cache
// written at commit is lm_persist_cart_rom (launcher_model.cpp).
//
// Index
//   [SECTION] One sidecar value
//   [SECTION] Setup sidecars
//   [SECTION] Cached ROM lookup

#include <stdio.h>
#include <string.h>

#include <string>

#include "launcher_model.h"
#include "lm_media_internal.h"

// [SECTION] One sidecar value

static bool lm_has_line_break(const char* text) { return text && strpbrk(text, "\r\n"); }

int lm_store_sidecar(const char* dir, const char* name, const char* text) {
  if (lm_has_line_break(text)) {
    // Such a path would read back as another path; forget it instead.
    fprintf(stderr, "[launcher] a path with a line break cannot be stored in %s; removing it\n",
            name ? name : "");
    text = "";
  }
  return lm_write_sidecar_text(dir, name, text);
}

// [SECTION] Setup sidecars

static const char* const kLmSidecarNames[3] = {"rom.cfg", "disc.cfg", "bios.cfg"};

// The three values, written into one folder (null = current folder).
struct LmSidecarTexts {
  const char* rom;
  std::string disc;      // one path, or the disc list (lines joined by '\n')
  bool disc_is_list;
  const char* bios;
};

static void lm_store_sidecars_in(const char* dir, const LmSidecarTexts& t) {
  lm_store_sidecar(dir, kLmSidecarNames[0], t.rom);
  if (t.disc_is_list)
    lm_write_sidecar_text(dir, kLmSidecarNames[1], t.disc.c_str());
  else
    lm_store_sidecar(dir, kLmSidecarNames[1], t.disc.c_str());
  lm_store_sidecar(dir, kLmSidecarNames[2], t.bios);
}

// Longest disc list text kept in the disc sidecar.
enum { kLmDiscListMax = 4158 };

void lm_persist_setup_sidecars(const LauncherModel* model) {
  char exe_dir[260];
  bool have_exe = lm_exe_dir(exe_dir, sizeof exe_dir) != 0;
  if (!model) {
    LmSidecarTexts none = {"", "", false, ""};
    lm_store_sidecars_in(nullptr, none);
    if (have_exe) lm_store_sidecars_in(exe_dir, none);
    return;
  }
  LmSidecarTexts t;
  t.rom = model->rom_path;
  t.bios = (model->bios_offered && model->settings.bios_path[0]) ? model->settings.bios_path : "";
  t.disc = t.rom;
  t.disc_is_list = false;

  int disc_paths_count = model->disc_count < 8 ? model->disc_count : 8;
  if (model->disc_count >= 2 && model->discs) {
    std::string list;
    bool fits = true, line_break = false;
    for (int i = 0; i < model->disc_count; ++i) {
      const char* path = launcher_model_disc_path(model, i);
      size_t grown = list.size() + (i > 0 ? 1 : 0) + strlen(path);
      if (grown > kLmDiscListMax) {
        fits = false;
        break;
      }
      if (i > 0) list += '\n';
      list += path;
      line_break = line_break || lm_has_line_break(path);
    }
    if (fits && launcher_model_discs_ready_count(model) > 0) {
      // A path holding a line break would split into two lines: no list then.
      t.disc = line_break ? std::string() : list;
      t.disc_is_list = true;
    }
  }

  if (!model->host_persists_media) {
    lm_store_sidecars_in(nullptr, t);
    if (have_exe) lm_store_sidecars_in(exe_dir, t);
    const char* out = model->build_output_path;
    const char* sep = nullptr;
    for (const char* p = out; *p; ++p)
      if (*p == '/' || *p == '\\') sep = p;
    if (sep && sep != out && (size_t)(sep - out) < 1024) {
      std::string folder(out, (size_t)(sep - out));
      lm_store_sidecars_in(folder.c_str(), t);
    }
  }

  if (model->disc_count >= 2 && model->discs && model->persist_discs) {
    const char* paths[8];
    for (int i = 0; i < disc_paths_count; ++i) paths[i] = launcher_model_disc_path(model, i);
    model->persist_discs(model->persist_user, paths, disc_paths_count, t.bios);
  } else if (model->persist_media) {
    model->persist_media(model->persist_user, t.rom, t.bios);
  }
}

// [SECTION] Cached ROM lookup

// 1 when the first line of file names an existing file; copied to out.
static int lm_cached_path_from(const char* file, char* out) {
  char line[1024];
  if (!lm_read_first_line(file, line) || !lm_regular_file(line)) return 0;
  memcpy(out, line, strlen(line) + 1);
  return 1;
}

int lm_try_cached_rom_name(const char* name, char* out) {
  if (!out) return 0;
  out[0] = 0;
  size_t len = name ? strlen(name) : 0;
  if (len >= 1 && len <= 1022 && lm_cached_path_from(name, out)) return 1;
  char exe_dir[260];
  char candidate[1100];
  if (lm_exe_dir(exe_dir, sizeof exe_dir) &&
      lm_cache_candidate_path(exe_dir, name, candidate, sizeof candidate) &&
      lm_cached_path_from(candidate, out))
    return 1;
  return 0;
}
