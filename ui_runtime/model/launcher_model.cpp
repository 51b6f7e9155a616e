// Launcher model record: size export, commit, ROM and disc accessors, the
// game password record, the ROM cache written at commit, and the small file
// and text helpers the model's operations share.
//
// Index
//   [SECTION] Small file and text helpers
//   [SECTION] Record size and commit
//   [SECTION] ROM accessors
//   [SECTION] Disc accessors
//   [SECTION] ROM cache at commit
//   [SECTION] Game password

#include "launcher_model.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "launcher_ini.h"

// [SECTION] Small file and text helpers

static char lm_lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c; }

// Returns 1 only when both strings end at the same point, so a mere prefix is unequal. Only ASCII
// A..Z are folded, and a null on either side gives 0.
int lps_streq_ci(const char* a, const char* b) {
  if (!a || !b) return 0;
  for (; *a && *b; ++a, ++b)
    if (lm_lower(*a) != lm_lower(*b)) return 0;
  return *a == *b;
}

// Start of the last path component (after the last '/' or '\\').
const char* lm_base_name(const char* path) {
  // The path must not be null. A trailing separator yields an empty name, and "roms\\game.z64"
  // yields "game.z64".
  const char* base = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  return base;
}

// Only the final components are compared, so "/a/ROM.CFG" and "rom.cfg" count as the same cache
// name.
int lm_same_cache_name(const char* a, const char* b) {
  if (!a || !b || !*a || !*b) return 0;
  return lps_streq_ci(lm_base_name(a), lm_base_name(b));
}

int lm_cache_candidate_path(const char* dir, const char* name, char* buf, size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = 0;
  if (!name || !*name) return 0;
  // The name is used as-is when it already holds a folder, when it starts with a drive such as
  // "C:x" (longer than two characters, ':' second), or when dir is empty. Otherwise dir "/opt/g"
  // and name "rom.cfg" give "/opt/g/rom.cfg".
  bool alone = strchr(name, '/') || strchr(name, '\\') || (strlen(name) > 2 && name[1] == ':') ||
               !dir || !*dir;
  int n = alone ? snprintf(buf, size, "%s", name) : snprintf(buf, size, "%s/%s", dir, name);
  // Output that was cut off counts as failure and empties buf, so a caller never gets a shortened
  // path that would name another file.
  if (n < 0 || (size_t)n >= size) {
    buf[0] = 0;
    return 0;
  }
  return buf[0] != 0;
}

void safe_copy(char* buf, size_t size, const char* text) {
  if (!buf || size == 0) return;
  if (!text) text = "";
  // Copies at most size - 1 bytes, so a longer text is cut while buf always ends in a terminator.
  size_t n = strnlen(text, size - 1);
  memcpy(buf, text, n);
  buf[n] = 0;
}

int lm_write_sidecar_in_dir(const char* dir, const char* name, const char* text) {
  if (!name || !*name) return 0;
  // A line break is refused because sidecars are read back one line at a time, and the rest would
  // be lost.
  if (text && strpbrk(text, "\r\n")) {
    fprintf(stderr, "[launcher] refusing to store a path with a line break in %s\n", name);
    return 0;
  }
  return lm_write_sidecar_text(dir, name, text);
}

int lm_write_sidecar_text(const char* dir, const char* name, const char* text) {
  if (!name || !*name) return 0;
  if (!text) text = "";
  std::string path;
  // A '/' is added only when dir lacks a trailing separator. With no dir, name is taken relative
  // to the current folder or as given.
  if (dir && *dir) {
    path = dir;
    char last = path.back();
    if (last != '/' && last != '\\') path += '/';
  }
  path += name;
  // This is the same bound as the path buffer that lm_persist_cart_rom builds.
  if (path.size() >= 1100) {
    fprintf(stderr, "[launcher] sidecar path too long: %s\n", path.c_str());
    return 0;
  }
  // Empty text removes the file. A file that is already missing (ENOENT) still counts as success.
  if (!*text) {
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      fprintf(stderr, "[launcher] cannot remove %s: %s\n", path.c_str(), strerror(errno));
      return 0;
    }
    return 1;
  }
  std::string line = std::string(text) + "\n";
  return launcher_write_file_atomic(path.c_str(), line.data(), line.size());
}

// Both outputs are reset first, so on any failure the caller sees a null buffer and length 0. On
// success the caller owns the buffer and frees it.
int lm_read_whole_file(const char* path, unsigned char** out_data, size_t* out_len) {
  if (out_data) *out_data = nullptr;
  if (out_len) *out_len = 0;
  if (!path || !*path || !out_data || !out_len) return 0;
  int len = 0;
  char* data = read_whole(path, &len);
  if (!data) return 0;
  *out_data = (unsigned char*)data;
  *out_len = (size_t)len;
  return 1;
}

// buf must hold 1,024 bytes. Reading stops at the first '\n', and a longer line is rejected, never
// cut.
int lm_read_first_line(const char* path, char* buf) {
  if (!buf) return 0;
  buf[0] = 0;
  if (!path || !*path) return 0;
  FILE* f = fopen(path, "rb");
  if (!f) return 0;
  char line[1024];
  size_t n = 0;
  int c;
  bool too_long = false;
  while ((c = fgetc(f)) != EOF && c != '\n') {
    // The check runs before a character is stored, so up to 1,023 characters fit and only a
    // 1,024th sets too_long.
    if (n >= sizeof line - 1) {
      too_long = true;
      break;
    }
    line[n++] = (char)c;
  }
  bool failed = ferror(f) != 0;
  fclose(f);
  if (failed) {
    fprintf(stderr, "[launcher] cannot read %s\n", path);
    return 0;
  }
  while (n > 0 && (line[n - 1] == '\r' || line[n - 1] == '\n')) --n;
  if (too_long) {
    fprintf(stderr, "[launcher] first line of %s is longer than %zu characters; ignored\n", path,
            sizeof line - 1);
    return 0;
  }
  line[n] = 0;
  memcpy(buf, line, n + 1);
  // An empty first line still leaves "" in buf but returns 0.
  return n > 0;
}

// out must hold 128 bytes. A leading dot is not taken as an extension, so ".cfg" stays whole, and
// "Disc 1.BIN" yields "disc 1".
size_t lm_path_stem(const char* path, char* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!path) return 0;
  const char* base = lm_base_name(path);
  size_t len = strlen(base);
  const char* dot = strrchr(base, '.');
  if (dot && dot != base) len = (size_t)(dot - base);
  if (len > 127) len = 127;
  for (size_t i = 0; i < len; ++i) out[i] = lm_lower(base[i]);
  out[len] = 0;
  return len;
}

int lm_copy_file(const char* src, const char* dst) {
  if (!src || !*src || !dst || !*dst) return 0;
  unsigned char* data = nullptr;
  size_t len = 0;
  // The whole source is read into memory, written atomically, then freed.
  if (!lm_read_whole_file(src, &data, &len)) {
    fprintf(stderr, "[launcher] cannot read %s: %s\n", src, strerror(errno));
    return 0;
  }
  int ok = launcher_write_file_atomic(dst, data, len);
  free(data);
  return ok;
}

// Folder the tests put in place of the program's own folder; empty = none.
static char g_exe_dir_override[PATH_MAX];

// A null dir becomes "", which turns the override off.
void lm_set_exe_dir_override(const char* dir) {
  safe_copy(g_exe_dir_override, sizeof g_exe_dir_override, dir);
}

// A set override wins. Otherwise the folder comes from the /proc/self/exe link, cut at its last
// '/'. A result that does not fit size gives 0 and an empty buf.
int lm_exe_dir(char* buf, size_t size) {
  if (!buf || size == 0) return 0;
  buf[0] = 0;
  if (g_exe_dir_override[0]) {
    if (strlen(g_exe_dir_override) >= size) return 0;
    memcpy(buf, g_exe_dir_override, strlen(g_exe_dir_override) + 1);
    return 1;
  }
  char exe[PATH_MAX];
  // readlink does not terminate its output, so one byte is kept back for the terminator added
  // below.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return 0;
  exe[n] = 0;
  char* slash = strrchr(exe, '/');
  if (!slash) return 0;
  *slash = 0;
  if (strlen(exe) >= size) return 0;
  memcpy(buf, exe, strlen(exe) + 1);
  return 1;
}

// [SECTION] Record size and commit

int brenmar_gui_settings_size(void) { return (int)sizeof(LauncherSettings); }

void launcher_model_commit(LauncherModel* model, LauncherSettings* out) {
  if (!model) return;
  // The settings are copied out before the ROM cache is written. lm_persist_cart_rom only reads
  // the model.
  if (out) memcpy(out, &model->settings, sizeof *out);
  lm_persist_cart_rom(model);
}

// [SECTION] ROM accessors

const char* launcher_model_rom_path(const LauncherModel* model) {
  return model ? model->rom_path : "";
}

const char* launcher_model_effective_rom_path(const LauncherModel* model) {
  if (!model) return "";
  // A non-empty patched path takes precedence over the selected ROM.
  return model->patched_rom_path[0] ? model->patched_rom_path : model->rom_path;
}

int launcher_model_rom_verified(const LauncherModel* model) {
  if (!model || !model->rom_set) return 0;
  bool want_sha256 = model->expected_sha256 && model->expected_sha256_count > 0;
  bool want_sha1 = model->expected_sha1_hex && model->expected_sha1_hex_count > 0;
  // At least one digest must be expected, and each expected one must match. For example, CRC
  // expected and matched while SHA-1 is expected but unmatched gives 0.
  if (!model->has_expected_crc32 && !want_sha256 && !want_sha1) return 0;
  if (model->has_expected_crc32 && !model->rom_crc_ok) return 0;
  if (want_sha256 && !model->rom_sha256_ok) return 0;
  if (want_sha1) return model->rom_sha1_ok ? 1 : 0;
  return 1;
}

// [SECTION] Disc accessors

static bool lm_disc_index_ok(const LauncherModel* model, int index) {
  // This bounds check guards every disc accessor below.
  return model && model->discs && model->disc_count > 0 && index >= 0 && index < model->disc_count;
}

int launcher_model_disc_count(const LauncherModel* model) { return model ? model->disc_count : 0; }

int launcher_model_disc_selected(const LauncherModel* model) {
  // The stored slot is clamped into the set: with 3 discs, 5 becomes 2 and -1 becomes 0.
  if (!model || !model->discs || model->disc_count <= 0) return -1;
  int s = model->disc_slot_selected;
  if (s < 0) s = 0;
  if (s > model->disc_count - 1) s = model->disc_count - 1;
  return s;
}

int launcher_model_disc_number(const LauncherModel* model, int index) {
  if (!lm_disc_index_ok(model, index)) return 0;
  int n = model->discs[index].number;
  // A host number of zero or less falls back to the position plus one.
  return n > 0 ? n : index + 1;
}

const char* launcher_model_disc_label(LauncherModel* model, int index) {
  if (!lm_disc_index_ok(model, index)) return "";
  const char* label = model->discs[index].label;
  if (label && *label) return label;
  // The model is non-const because the generated label is kept in this disc's own slot. The
  // pointer stays valid until the next call for the same index.
  snprintf(model->disc_label_text[index], sizeof model->disc_label_text[index], "Disc %d",
           launcher_model_disc_number(model, index));
  return model->disc_label_text[index];
}

const char* launcher_model_disc_path(const LauncherModel* model, int index) {
  if (!lm_disc_index_ok(model, index)) return "";
  // A path the user chose for the slot overrides the host's suggestion.
  if (model->disc_slot_path[index][0]) return model->disc_slot_path[index];
  return model->discs[index].path ? model->discs[index].path : "";
}

const char* launcher_model_disc_suggested_name(const LauncherModel* model, int index) {
  if (!lm_disc_index_ok(model, index)) return "";
  const char* path = model->discs[index].path;
  if (!path || !*path) return "";
  return lm_base_name(path);
}

int launcher_model_disc_ready(const LauncherModel* model, int index) {
  return lm_regular_file(launcher_model_disc_path(model, index));
}

int launcher_model_discs_ready_count(const LauncherModel* model) {
  if (!model || !model->discs) return 0;
  int n = 0;
  for (int i = 0; i < model->disc_count; ++i) n += launcher_model_disc_ready(model, i);
  return n;
}

// [SECTION] ROM cache at commit

void lm_persist_cart_rom(const LauncherModel* model) {
  // Only single-cartridge ROMs are cached. Disc sets, disc consoles and setups that offer the
  // wizard are skipped.
  if (!model || model->setup_wizard_offered || model->disc_count > 1) return;
  if (model->profile && model->profile->disc_console) return;
  if (!lm_regular_file(model->rom_path)) return;
  // Every expected digest must have matched; no expected digest counts as verified.
  bool want_crc = model->has_expected_crc32;
  bool want_sha256 = model->expected_sha256 && model->expected_sha256_count > 0;
  bool want_sha1 = model->expected_sha1_hex && model->expected_sha1_hex_count > 0;
  // With no expected digest the file is cached unchecked. Otherwise every expected digest must
  // have matched.
  if (want_crc || want_sha256 || want_sha1) {
    if (!model->rom_set || (want_crc && !model->rom_crc_ok) ||
        (want_sha256 && !model->rom_sha256_ok) || (want_sha1 && !model->rom_sha1_ok))
      return;
  }
  // realpath allocates the buffer, which is freed on each path out of this function.
  char* full = realpath(model->rom_path, nullptr);
  if (!full) return;
  // A longer path could not be read back through the 1,024-byte first-line reader.
  if (strlen(full) > 1023) {
    free(full);
    return;
  }
  const char* name =
      (model->rom_cache_name && *model->rom_cache_name) ? model->rom_cache_name : "rom.cfg";
  // The cache is written under the current folder and again beside the program. When name already
  // holds a folder, both writes go to the same file.
  lm_store_sidecar(nullptr, name, full);
  char dir[260];
  char path[1100];
  if (lm_exe_dir(dir, sizeof dir) && lm_cache_candidate_path(dir, name, path, sizeof path))
    lm_store_sidecar(nullptr, path, full);
  free(full);
}

// [SECTION] Game password

static const unsigned char kLmZrqPassMagic[8] = {'Z', 'R', 'Q', 'P', 'A', 'S', 'S', 0};
static const uint8_t kLmPassSeed = 0x5A;        // the game's reader uses the same two constants
static const uint8_t kLmPassMultiplier = 0x1F;
// Record layout: 8-byte magic, version byte 1 at offset 8, 12 digits at 9..20, check byte at 21.
enum { kLmPassRecordSize = 22 };

// Hash: h starts as seed XOR first digit, then each later digit is mixed in as (h*31 mod 256) XOR
// digit. For digits starting 1,1: h = 0x5B, then 91*31 = 2821, mod 256 is 5, XOR 1 gives 4.
uint8_t lm_password_check(const uint8_t digits[12]) {
  uint8_t h = (uint8_t)(kLmPassSeed ^ digits[0]);
  for (int i = 1; i < 12; ++i) h = (uint8_t)((uint8_t)(h * kLmPassMultiplier) ^ digits[i]);
  return h;
}

static bool lm_has_text(const char* s) { return s && *s; }

void launcher_model_password_reload(LauncherModel* model) {
  if (!model) return;
  // Cleared first, so any failed read leaves no password shown. The save record, when configured,
  // takes priority over the text file.
  model->password_text[0] = 0;
  if (lm_has_text(model->password_save_path)) {
    FILE* f = fopen(model->password_save_path, "rb");
    if (!f) return;
    // A negative offset is read as 0.
    long offset = model->password_offset > 0 ? model->password_offset : 0;
    unsigned char rec[kLmPassRecordSize];
    size_t got = 0;
    if (fseek(f, offset, SEEK_SET) == 0) got = fread(rec, 1, sizeof rec, f);
    fclose(f);
    // A short read, wrong magic, wrong version, any digit outside 1..8 or a bad check byte each
    // leave password_text empty.
    if (got != sizeof rec || memcmp(rec, kLmZrqPassMagic, 8) != 0 || rec[8] != 1) return;
    for (int i = 0; i < 12; ++i)
      if (rec[9 + i] < 1 || rec[9 + i] > 8) return;
    if (lm_password_check(rec + 9) != rec[21]) return;
    const unsigned char* d = rec + 9;
    // Shown as three groups of four, for example "1234-5678-1234".
    snprintf(model->password_text, sizeof model->password_text, "%u%u%u%u-%u%u%u%u-%u%u%u%u",
             d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11]);
    return;
  }
  if (lm_has_text(model->password_text_path)) {
    char line[1024];
    if (lm_read_first_line(model->password_text_path, line))
      safe_copy(model->password_text, sizeof model->password_text, line);
  }
}

// Writes all of buf at offset; 1 on success.
static int lm_pwrite_all(int fd, const void* buf, size_t len, off_t offset) {
  const char* p = (const char*)buf;
  while (len > 0) {
    // pwrite may write less than asked, so the loop continues from where it stopped. EINTR is
    // retried, and a zero result fails instead of looping forever.
    ssize_t n = pwrite(fd, p, len, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    p += n;
    len -= (size_t)n;
    offset += n;
  }
  return 1;
}

int launcher_model_password_commit(LauncherModel* model, const char* text) {
  if (!model) return 0;
  if (!lm_has_text(model->password_save_path)) {
    // Text-file mode: any text without a line break is stored, and "" writes a lone newline.
    if (!lm_has_text(model->password_text_path)) return 0;
    if (!text) text = "";
    if (strpbrk(text, "\r\n")) {
      fprintf(stderr, "[launcher] refusing a password with a line break\n");
      return 0;
    }
    std::string line = std::string(text) + "\n";
    int ok = launcher_write_file_atomic(model->password_text_path, line.data(), line.size());
    if (ok) launcher_model_password_reload(model);
    return ok;
  }
  if (!text || !*text) return 0;
  uint8_t digits[12];
  int count = 0;
  for (const char* p = text; *p; ++p) {
    char c = *p;
    // Spaces, tabs, line breaks and dashes are skipped. Any other character, or a thirteenth
    // digit, refuses the input.
    if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '-') continue;
    if (c < '1' || c > '8' || count == 12) return 0;
    digits[count++] = (uint8_t)(c - '0');
  }
  if (count != 12) return 0;

  const int64_t offset = model->password_offset > 0 ? model->password_offset : 0;
  // The file must reach the given minimum (2048 when unset) and also hold the record. For example,
  // offset 2040 needs 2062 bytes.
  int64_t required = model->password_save_min_size > 0 ? model->password_save_min_size : 2048;
  if (offset + kLmPassRecordSize > required) required = offset + kLmPassRecordSize;

  // Opened for update and created when missing; never truncated.
  int fd = open(model->password_save_path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    fprintf(stderr, "[launcher] cannot open %s: %s\n", model->password_save_path, strerror(errno));
    return 0;
  }
  off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0) {
    fprintf(stderr, "[launcher] cannot find the end of %s; password not stored\n",
            model->password_save_path);
    close(fd);
    return 0;
  }
  int ok = 1;
  static const unsigned char kZeros[256] = {0};
  // The file is zero-padded from its current end in 256-byte pieces. Bytes already present are
  // kept, and a file already large enough gets no padding.
  for (int64_t at = end; ok && at < required;) {
    size_t n = (size_t)(required - at < 256 ? required - at : 256);
    ok = lm_pwrite_all(fd, kZeros, n, (off_t)at);
    at += (int64_t)n;
  }
  unsigned char rec[kLmPassRecordSize];
  memcpy(rec, kLmZrqPassMagic, 8);
  rec[8] = 1;
  memcpy(rec + 9, digits, 12);
  rec[21] = lm_password_check(digits);
  // The record is written only after the padding succeeded, and it is synced before close. A
  // failed close also counts as failure.
  if (ok) ok = lm_pwrite_all(fd, rec, sizeof rec, (off_t)offset);
  if (ok && fsync(fd) != 0) ok = 0;
  if (close(fd) != 0) ok = 0;
  if (!ok)
    fprintf(stderr, "[launcher] cannot write the password to %s: %s\n", model->password_save_path,
            strerror(errno));
  // The reload runs even after a failure, so password_text shows what the file now holds.
  launcher_model_password_reload(model);
  return ok;
}
