// ROM selection and verification: every change of the game image goes
// through launcher_model_set_rom, which shows the file, checks it against the
// digests the game expects and refreshes what depends on the image (disc
// slot, disc identity, MSU-1 offer, firmware status). Also the small path
// helpers the media modules share.
//
// Index
//   [SECTION] Path helpers
//   [SECTION] Subchannel files
//   [SECTION] Verification
//   [SECTION] Set the image

#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "launcher_model.h"
#include "launcher/text_util.h"
#include "lm_media_internal.h"
#include "recompui_services.h"

// [SECTION] Path helpers

int lm_is_sbi_path(const char* path) {
  if (!path) return 0;
  size_t n = strlen(path);
  if (n <= 3) return 0;
  const char* e = path + n - 4;
  return e[0] == '.' && (e[1] | 0x20) == 's' && (e[2] | 0x20) == 'b' && (e[3] | 0x20) == 'i';
}

int lm_regular_file(const char* path) {
  if (!path || !*path) return 0;
  struct stat st;
  return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

void lm_path_refuse(LauncherModel* model, const char* path) {
  if (!path) path = "";
  fprintf(stderr, "[launcher] a path of %zu bytes does not fit in %d; not used: %.60s...\n",
          strlen(path), kLmPathSize - 1, path);
  if (model)
    safe_copy(model->job_error, sizeof model->job_error,
              "That path is too long (512 bytes or more); nothing was changed.");
}

int lm_path_fits(LauncherModel* model, const char* path) {
  if (!path || strlen(path) < kLmPathSize) return 1;
  lm_path_refuse(model, path);
  return 0;
}

int lm_full_path(const char* path, char* out, size_t size) {
  if (!out || size == 0) return 0;
  out[0] = 0;
  if (!path || !*path) return 1;
  if (strlen(path) >= size) return 0;
  std::string joined;
  if (path[0] != '/') {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
      safe_copy(out, size, path);
      return 1;
    }
    joined = std::string(cwd) + "/";
  }
  joined += path;
  // Fold "." and ".." and repeated separators, as the system's own
  // full-path conversion does; the file need not exist.
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= joined.size()) {
    size_t j = joined.find('/', i);
    if (j == std::string::npos) j = joined.size();
    std::string part = joined.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string full;
  for (const std::string& part : parts) full += "/" + part;
  if (full.empty()) full.push_back('/');
  if (full.size() >= size) return 0;
  memcpy(out, full.c_str(), full.size() + 1);
  return 1;
}

// [SECTION] Subchannel files

int lm_sbi_pair(LauncherModel* model, const char* image, const char* sbi, char* out) {
  memset(out, 0, kLmPathSize);
  model->job_error[0] = 0;
  int ok = model->sbi_callback(image, sbi, out, kLmPathSize, model->job_error,
                               sizeof model->job_error);
  // The game's buffers are ours to terminate; its texts may fill them.
  out[kLmPathSize - 1] = 0;
  launcher_end_field(model->job_error);
  if (!ok) return 0;
  if (!out[0] || lm_is_sbi_path(out)) {
    // Another subchannel file (or nothing) is no image to select.
    safe_copy(model->job_error, sizeof model->job_error,
              "The game did not name a disc image for this SBI file.");
    return 0;
  }
  return 1;
}

// [SECTION] Verification

// Hashes the region that holds the game (without an iNES or copier header)
// and sets the three verdicts and the SHA-1 text.
static void lm_verify_image(LauncherModel* model, const unsigned char* data, size_t len) {
  const unsigned char* region = data;
  size_t size = len;
  if (len > 16 && memcmp(data, "NES\x1a", 4) == 0) {
    region += 16;
    size -= 16;
  } else if (len % 1024 == 512) {
    region += 512;
    size -= 512;
  }
  model->rom_crc_ok =
      model->has_expected_crc32 && recompui_crc32_compute(region, size) == model->expected_crc32;
  if (model->expected_sha256 && model->expected_sha256_count > 0) {
    uint8_t digest[32];
    recompui_sha256_compute(region, size, digest);
    for (uint64_t i = 0; i < model->expected_sha256_count; ++i)
      if (memcmp(model->expected_sha256[i], digest, 32) == 0) model->rom_sha256_ok = 1;
  }
  if (model->expected_sha1_hex && model->expected_sha1_hex_count > 0) {
    uint8_t digest[20];
    recompui_sha1_compute(region, size, digest);
    recompui_sha1_hex(digest, model->rom_sha1_hex);
    for (uint64_t i = 0; i < model->expected_sha1_hex_count; ++i) {
      const char* want = model->expected_sha1_hex[i];
      if (!want || strnlen(want, 41) != 40) continue;
      bool same = true;
      for (int k = 0; k < 40 && same; ++k) {
        char c = want[k];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        same = c == model->rom_sha1_hex[k];
      }
      if (same) model->rom_sha1_ok = 1;
    }
  }
}

// Opens a regular file and measures it; the length is -1 when it does not
// fit a signed 32-bit value. Null when there is no such regular file.
static FILE* lm_open_image(const char* path, long* len) {
  *len = -1;
  FILE* f = fopen(path, "rb");
  if (!f) return nullptr;
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    fclose(f);
    return nullptr;
  }
  if (st.st_size <= INT32_MAX) *len = (long)st.st_size;
  return f;
}

// [SECTION] Set the image

void launcher_model_set_rom(LauncherModel* model, const char* path) {
  lm_set_rom_in_slot(model, path, -1);
}

int lm_set_rom_in_slot(LauncherModel* model, const char* path, int slot) {
  if (!model || !lm_path_fits(model, path)) return 0;
  if (lm_is_sbi_path(path)) {
    model->job_error[0] = 0;
    if (model->rom_set && model->rom_path[0] && model->sbi_callback) {
      char image[kLmPathSize];
      if (lm_sbi_pair(model, model->rom_path, path, image)) launcher_model_set_rom(model, image);
    } else {
      safe_copy(model->job_error, sizeof model->job_error,
                "Select a supported disc first, then select its matching SBI file.");
    }
    return 0;
  }
  // The path may point into the model (a disc slot, the ROM path itself).
  char chosen[kLmPathSize];
  safe_copy(chosen, sizeof chosen, path);
  if (slot >= 0) model->disc_slot_selected = slot;
  model->job_error[0] = 0;
  model->rom_set = chosen[0] != 0;
  memcpy(model->rom_path, chosen, sizeof chosen);

  model->rom_sha1_hex[0] = 0;
  model->patched_rom_path[0] = 0;
  model->patched_rom_sha1[0] = 0;
  model->settings.rom_patch_source_path[0] = 0;

  if (model->rom_set) {
    const char* base = model->rom_path;
    for (const char* p = model->rom_path; *p; ++p)
      if (*p == '/' || *p == '\\') base = p + 1;
    safe_copy(model->rom_file_name, sizeof model->rom_file_name, base);
  } else {
    safe_copy(model->rom_file_name, sizeof model->rom_file_name, "(none)");
  }

  model->rom_size_label[0] = 0;
  model->rom_crc_ok = model->rom_sha256_ok = model->rom_sha1_ok = 0;
  bool disc_console = model->profile && model->profile->disc_console;

  if (model->rom_set) {
    long len = -1;
    FILE* f = lm_open_image(model->rom_path, &len);
    if (f) {
      if (len > 0) {
        snprintf(model->rom_size_label, sizeof model->rom_size_label, "%.2f MB (%ld Mbit)",
                 (double)len / 1048576.0, len >> 17);
        if (!disc_console) {
          // Disc images are never hashed here; their check is the disc identity.
          unsigned char* data = (unsigned char*)malloc((size_t)len);
          if (data && fread(data, 1, (size_t)len, f) == (size_t)len)
            lm_verify_image(model, data, (size_t)len);
          free(data);
        }
      }
      fclose(f);
    }
  }
  if (!model->rom_size_label[0])
    safe_copy(model->rom_size_label, sizeof model->rom_size_label, "--");

  lm_match_disc_slot(model);
  if (disc_console) lm_identify_disc(model);

  model->msu1_patch_offer = model->msu1_offered && model->msu1_patch_path &&
                            model->msu1_patch_path[0] && model->rom_set && model->rom_crc_ok &&
                            !model->msu1_patch_dismissed;
  if (model->bios_offered && model->bios_verify_with_rom) launcher_model_refresh_bios_status(model);
  return 1;
}
