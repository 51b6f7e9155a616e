// ROM patches chosen in the launcher, the MSU-1 form of a ROM, and the NES
// light-gun switches. A patch is applied to the verified source ROM before
// play, checked against the patch release the game was built for, and
// published in the game's patch cache under a name made of both SHA-1s.
//
// Index
//   [SECTION] Names
//   [SECTION] Patch choice
//   [SECTION] Preparing the patched image
//   [SECTION] MSU-1 patch
//   [SECTION] Light gun

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "launcher_binds.h"
#include "launcher_ini.h"
#include "launcher_model.h"
#include "recompui_services.h"

// [SECTION] Names

int lm_rom_patch_cache_name(const LauncherModel* m, const char* patch_sha1, char* buf,
                            size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = 0;
  if (!m || !patch_sha1 || !m->rom_patch_cache_dir || !m->rom_patch_cache_dir[0]) return 0;
  const char* dir = m->rom_patch_cache_dir;
  char last = dir[strlen(dir) - 1];
  const char* sep = (last == '/' || last == '\\') ? "" : "/";
  const char* ext = strrchr(lm_base_name(m->rom_path), '.');
  if (!ext || strlen(ext) > 12) ext = ".rom";
  int n = snprintf(buf, size, "%s%s%s-%s%s", dir, sep, m->rom_sha1_hex, patch_sha1, ext);
  if (n < 0 || (size_t)n >= size) {
    buf[0] = 0;
    return 0;
  }
  return 1;
}

int lm_msu1_rom_name(const char* rom_path, char* buf, size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = 0;
  if (!rom_path) return 0;
  const char* base = lm_base_name(rom_path);
  const char* dot = strrchr(base, '.');
  if (dot == base) dot = nullptr;  // a name that starts with its only dot has no extension
  int folder_len = (int)(base - rom_path);
  int stem_len = dot ? (int)(dot - base) : (int)strlen(base);
  int n = snprintf(buf, size, "%.*s%.*s.msu1%s", folder_len, rom_path, stem_len, base,
                   dot ? dot : "");
  if (n < 0 || (size_t)n >= size) {
    buf[0] = 0;
    return 0;
  }
  return 1;
}

// [SECTION] Patch choice

void launcher_model_set_rom_patch(LauncherModel* m, const char* path) {
  if (!m || !m->rom_patch_offered) return;
  LauncherSettings& s = m->settings;
  if (!lm_store_path(s.rom_patch_path, sizeof s.rom_patch_path, path)) return;
  s.rom_patch_enabled = s.rom_patch_path[0] ? 1 : 0;
  m->patched_rom_path[0] = 0;
  m->patched_rom_sha1[0] = 0;
  m->rom_patch_status[0] = 0;
}

void launcher_model_clear_rom_patch(LauncherModel* m) {
  if (!m) return;
  LauncherSettings& s = m->settings;
  s.rom_patch_enabled = 0;
  s.rom_patch_path[0] = 0;
  s.rom_patch_source_path[0] = 0;
  s.rom_patch_sha1[0] = 0;
  s.rom_patch_crc32[0] = 0;
  m->patched_rom_path[0] = 0;
  m->patched_rom_sha1[0] = 0;
  m->rom_patch_status[0] = 0;
}

void launcher_model_toggle_rom_patch(LauncherModel* m) {
  if (!m || !m->rom_patch_offered) return;
  if (m->settings.rom_patch_path[0]) {
    m->patched_rom_path[0] = 0;
    m->patched_rom_sha1[0] = 0;
    m->settings.rom_patch_enabled = m->settings.rom_patch_enabled ? 0 : 1;
  } else {
    safe_copy(m->rom_patch_status, sizeof m->rom_patch_status, "Select a patch file first.");
    m->settings.rom_patch_enabled = 0;
  }
}

// [SECTION] Preparing the patched image

// The source ROM passed every digest check the game configures, and at least one is configured.
static bool lm_patch_source_verified(const LauncherModel* m) {
  if (!m->rom_set || !m->rom_sha1_hex[0]) return false;
  bool crc = m->has_expected_crc32, sha256 = m->expected_sha256_count != 0,
       sha1 = m->expected_sha1_hex_count != 0;
  if (!crc && !sha256 && !sha1) return false;
  return (!crc || m->rom_crc_ok) && (!sha256 || m->rom_sha256_ok) && (!sha1 || m->rom_sha1_ok);
}

// Records why preparing failed; the CRC-32 of an image that was not published is dropped.
static int lm_patch_fail(LauncherModel* m, const char* why) {
  safe_copy(m->rom_patch_status, sizeof m->rom_patch_status, why);
  m->settings.rom_patch_crc32[0] = 0;
  return 0;
}

int launcher_model_prepare_rom_patch(LauncherModel* m) {
  if (!m) return 1;
  LauncherSettings& s = m->settings;
  if (!m->rom_patch_offered || !s.rom_patch_enabled) {
    m->patched_rom_path[0] = 0;
    m->patched_rom_sha1[0] = 0;
    safe_copy(s.rom_patch_source_path, sizeof s.rom_patch_source_path, m->rom_path);
    s.rom_patch_sha1[0] = 0;
    s.rom_patch_crc32[0] = 0;
    return 1;
  }
  if (!lm_patch_source_verified(m))
    return lm_patch_fail(m, "The source ROM must verify before applying a patch.");
  if (!s.rom_patch_path[0] || !m->rom_patch_cache_dir || !m->rom_patch_cache_dir[0])
    return lm_patch_fail(m, "Patch file or cache directory is unavailable.");

  unsigned char *rom = nullptr, *patch = nullptr;
  size_t rom_len = 0, patch_len = 0;
  if (!lm_read_whole_file(m->rom_path, &rom, &rom_len) ||
      !lm_read_whole_file(s.rom_patch_path, &patch, &patch_len)) {
    free(rom);
    return lm_patch_fail(m, "Could not read the source ROM or patch file.");
  }
  uint8_t* image = nullptr;
  uint64_t image_len = 0;
  bool applied = rom_patch_apply(rom, rom_len, patch, patch_len, &image, &image_len);
  free(rom);
  if (!applied) {
    free(patch);
    return lm_patch_fail(m, "Patch rejected: wrong source, invalid data, or checksum failure.");
  }
  uint8_t digest[20];
  char patch_sha1[41], image_sha1[41];
  recompui_sha1_compute(patch, patch_len, digest);
  recompui_sha1_hex(digest, patch_sha1);
  free(patch);
  recompui_sha1_compute(image, image_len, digest);
  recompui_sha1_hex(digest, image_sha1);

  int result = 0;
  char cache[512];
  if (m->rom_patch_release && m->rom_patch_release[0] &&
      strcmp(m->rom_patch_release, image_sha1) != 0) {
    result = lm_patch_fail(m, "This executable was built for a different patch release.");
  } else {
    snprintf(s.rom_patch_crc32, sizeof s.rom_patch_crc32, "%08x",
             (unsigned)recompui_crc32_compute(image, image_len));
    if (!lm_rom_patch_cache_name(m, patch_sha1, cache, sizeof cache)) {
      result = lm_patch_fail(m, "The patched-ROM cache path is too long.");
    } else if (!launcher_write_file_atomic(cache, image, (size_t)image_len)) {
      // Written to an exclusively created temporary beside the cache file, then renamed.
      result = lm_patch_fail(m, "Could not write the patched-ROM cache.");
    } else {
      safe_copy(m->patched_rom_path, sizeof m->patched_rom_path, cache);
      safe_copy(m->patched_rom_sha1, sizeof m->patched_rom_sha1, image_sha1);
      safe_copy(s.rom_patch_sha1, sizeof s.rom_patch_sha1, image_sha1);
      safe_copy(s.rom_patch_source_path, sizeof s.rom_patch_source_path, m->rom_path);
      safe_copy(m->rom_patch_status, sizeof m->rom_patch_status,
                "Patch prepared and checksum-verified.");
      result = 1;
    }
  }
  free(image);
  return result;
}

// [SECTION] MSU-1 patch

void launcher_model_apply_msu1_patch(LauncherModel* m) {
  if (!m || !m->msu1_patch_offer || !m->rom_set || !m->msu1_patch_path || !m->msu1_patch_path[0])
    return;
  // The copy becomes the selected ROM, so its name must fit the model's path
  // fields before anything is written.
  char name[600];
  if (!lm_msu1_rom_name(m->rom_path, name, sizeof name)) {
    fprintf(stderr, "launcher: cannot write %s.msu1: name too long\n", m->rom_path);
    return;
  }
  if (!lm_path_fits(m, name)) return;
  unsigned char *rom = nullptr, *patch = nullptr;
  size_t rom_len = 0, patch_len = 0;
  if (!lm_read_whole_file(m->rom_path, &rom, &rom_len) ||
      !lm_read_whole_file(m->msu1_patch_path, &patch, &patch_len)) {
    fprintf(stderr, "launcher: cannot read the ROM or the MSU-1 patch (%s)\n", m->msu1_patch_path);
    free(rom);
    return;
  }
  uint8_t* image = nullptr;
  uint64_t image_len = 0;
  bool applied = ips_apply(rom, rom_len, patch, patch_len, &image, &image_len);
  free(rom);
  free(patch);
  if (!applied) {
    fprintf(stderr, "launcher: IPS patch failed (%s)\n", m->msu1_patch_path);
    return;
  }
  bool written = launcher_write_file_atomic(name, image, (size_t)image_len) != 0;
  if (!written) fprintf(stderr, "launcher: cannot write %s\n", name);
  free(image);
  if (!written) return;
  fprintf(stderr, "launcher: wrote MSU-1 patched ROM: %s\n", name);
  m->msu1_patch_dismissed = 1;
  launcher_model_set_rom(m, name);
}

void launcher_model_skip_msu1_patch(LauncherModel* m) {
  if (!m || !m->msu1_patch_offer) return;
  m->msu1_patch_offer = 0;
  m->msu1_patch_dismissed = 1;
}

// [SECTION] Light gun

void launcher_model_toggle_zapper_mouse(LauncherModel* m) {
  if (!m || !m->zapper_offered) return;
  m->zapper_mouse_aim = m->zapper_mouse_aim ? 0 : 1;
  launcher_binds_set_zapper(m->zapper_mouse_aim, m->zapper_crosshair);
}

void launcher_model_toggle_zapper_crosshair(LauncherModel* m) {
  if (!m || !m->zapper_offered) return;
  m->zapper_crosshair = m->zapper_crosshair ? 0 : 1;
  launcher_binds_set_zapper(m->zapper_mouse_aim, m->zapper_crosshair);
}
