/*
 * Decides whether a file is the supported dump for one catalogue row. bld_check_rom reads the
 * whole file and passes the bytes to bld_normalise. That step strips a copier header and undoes
 * byte swapping or SMD interleaving, testing each layout for the console signature. verify_pass
 * then runs once, or twice when the first pass trims trailing mirrors or padding. Every refusal
 * prints its own text through bld_say_log and yields 2.
 */
#include "rom_check.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bld_print.h"
#include "catalogue.h"

// [SECTION] Catalogue helpers

uint32_t bld_crc32(const uint8_t* bytes, size_t count) {
  // An empty span returns 0 without calling zlib. Otherwise crc32_z seeded with 0 gives the
  // standard CRC-32.
  if (count == 0) return 0;
  return static_cast<uint32_t>(crc32_z(0L, bytes, count));
}

// Exact string match with the first matching row winning; a null id or no match gives -1.
int catalogue_find(const char* id) {
  if (!id) return -1;
  for (int i = 0; i < kCatalogueCount; ++i)
    if (std::strcmp(kCatalogue[i].id, id) == 0) return i;
  return -1;
}

// [SECTION] Normalisation

namespace {

constexpr size_t kMinFile = 512;
constexpr size_t kMaxFile = 16777216;
// deinterleave fills each 16 KiB block's even bytes from its second half and its odd bytes from
// its first half.
constexpr size_t kSmdBlock = 16384;

// The signature is tried at 0x100 and at 0x101. 261 bytes is the shortest length keeping the
// compare at 0x101 in bounds.
bool has_signature(const std::vector<uint8_t>& img, size_t len) {
  if (len < 261) return false;
  return std::memcmp(img.data() + 0x100, "SEGA", 4) == 0 ||
         std::memcmp(img.data() + 0x101, "SEGA", 4) == 0;
}

// An odd trailing byte stays in place: length 5 swaps 0-1 and 2-3 only.
void byte_swap(std::vector<uint8_t>& img, size_t len) {
  for (size_t i = 0; i + 1 < len; i += 2) std::swap(img[i], img[i + 1]);
}

std::vector<uint8_t> deinterleave(const std::vector<uint8_t>& img, size_t len) {
  std::vector<uint8_t> out(len);
  for (size_t base = 0; base < len; base += kSmdBlock) {
    const uint8_t* block = img.data() + base;
    uint8_t* dst = out.data() + base;
    for (size_t k = 0; k < kSmdBlock / 2; ++k) {
      dst[2 * k] = block[kSmdBlock / 2 + k];
      dst[2 * k + 1] = block[k];
    }
  }
  return out;
}

}  // namespace

// Resets image so nothing from an earlier call survives. The layouts are tried in this order:
// plain swap, SMD, then SMD plus swap. The first layout showing the signature is kept; if none
// does, the bytes stay as read.
void bld_normalise(std::vector<uint8_t> file, BldRomImage* image) {
  *image = BldRomImage{};
  // A size 512 past a multiple of 1 KiB marks a header: 524800 bytes loses 512 and becomes 524288.
  if (file.size() % 1024 == 512) {
    file = std::vector<uint8_t>(file.begin() + 512, file.end());
    image->header_removed = true;
  }
  const size_t len = file.size();
  image->length = len;
  if (len >= 261 && !has_signature(file, len)) {
    std::vector<uint8_t> swapped = file;
    byte_swap(swapped, len);
    if (has_signature(swapped, len)) {
      file.swap(swapped);
      image->byte_swapped = true;
    } else if (len % kSmdBlock == 0) {
      std::vector<uint8_t> plain = deinterleave(file, len);
      if (has_signature(plain, len)) {
        file.swap(plain);
        image->smd_interleaved = true;
      } else {
        byte_swap(plain, len);
        if (has_signature(plain, len)) {
          file.swap(plain);
          image->smd_interleaved = true;
          image->byte_swapped = true;
        }
      }
    }
  }
  image->bytes = std::move(file);
}

// [SECTION] Verification

namespace {

enum : unsigned { kSawMirror = 1, kSawZero = 2, kSawFF = 4 };

bool all_bytes(const uint8_t* p, size_t n, uint8_t v) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != v) return false;
  return true;
}

/// Tries to read the tail beyond `t` bytes as mirrors or fill; the kind text on success.
bool trim_fits(const std::vector<uint8_t>& img, size_t len, size_t t, std::string* kind) {
  unsigned seen = 0;
  // Each t-byte chunk after the first must repeat the image's start, or be all 0x00 or all 0xFF.
  // Any other chunk rejects this size. A short final chunk is compared with only the first n
  // bytes.
  for (size_t pos = t; pos < len; pos += t) {
    size_t n = std::min(t, len - pos);
    const uint8_t* chunk = img.data() + pos;
    if (std::memcmp(chunk, img.data(), n) == 0)
      seen |= kSawMirror;
    else if (all_bytes(chunk, n, 0x00))
      seen |= kSawZero;
    else if (all_bytes(chunk, n, 0xFF))
      seen |= kSawFF;
    else
      return false;
  }
  // Example: a 512 KiB row in a 1 MiB file whose second half is all 0xFF sets only kSawFF, giving
  // "0xFF padding".
  if ((seen & kSawMirror) && (seen & (kSawZero | kSawFF)))
    *kind = "mirror + padding";
  else if (seen & kSawMirror)
    *kind = "mirrored copy";
  else if (seen & kSawZero)
    *kind = "0x00 padding";
  else
    *kind = "0xFF padding";
  return true;
}

void say_not_supported(const CatalogueEntry& chosen, uint32_t crc, size_t len) {
  bld_say_log(
      "This file was rejected: it is not a supported ROM\n"
      "  Its CRC32 is %08X (%lu bytes). %s needs:\n"
      "      %s, %lu bytes, CRC32 %08X\n"
      "  Hacks, translations, MD+/MSU-MD patched ROMs and damaged dumps cannot be used.\n"
      "  You need a clean dump of exactly the version above.\n",
      crc, static_cast<unsigned long>(len), chosen.title, chosen.rom_description,
      static_cast<unsigned long>(chosen.expected_size), chosen.expected_crc32);
}

/// One verification pass: 0 accepted, 2 refused, 1 trimmed (run again).
int verify_pass(int index, BldRomImage* image, bool second_pass) {
  const CatalogueEntry& chosen = kCatalogue[index];
  const size_t len = image->length;
  const uint32_t crc = bld_crc32(image->bytes.data(), len);
  image->crc = crc;
  // On the second pass, length is the trimmed size, so both checks apply to the trimmed image.
  if (crc == chosen.expected_crc32 && len == chosen.expected_size) return 0;

  for (int i = 0; i < kCatalogueCount; ++i) {
    const CatalogueEntry& other = kCatalogue[i];
    if (i == index || crc != other.expected_crc32 || len != other.expected_size) continue;
    bld_say_log(
        "Wrong ROM for %s.\n"
        "  The file you picked is %s (CRC32 %08X).\n"
        "  %s needs: %s, CRC32 %08X.\n"
        "  Tip: choose \"%s\" in the menu to build that game from this file.\n",
        chosen.title, other.rom_description, crc, chosen.title, chosen.rom_description,
        chosen.expected_crc32, other.title);
    return 2;
  }

  for (const KnownDump& dump : kKnownDumps) {
    if (crc != dump.crc32) continue;
    const CatalogueEntry& owner = kCatalogue[dump.catalogue_index];
    bld_say_log(
        "This file was rejected:\n"
        "  This is %s.\n"
        "  That is %s, which Vorbel %s does not support.\n"
        "  Vorbel %s supports only the %s dump (CRC32 %08X).\n",
        dump.title, dump.reason, kVorbelVersion, kVorbelVersion, owner.rom_description,
        owner.expected_crc32);
    if (dump.catalogue_index != index)
      bld_say_log("  (You chose %s, which needs: %s, CRC32 %08X.)\n", chosen.title,
                  chosen.rom_description, chosen.expected_crc32);
    return 2;
  }

  // Trimming happens only on the first pass. The row used need not be the chosen one, so the
  // second pass may then report the wrong game.
  if (!second_pass) {
    for (const CatalogueEntry& row : kCatalogue) {
      const size_t t = row.expected_size;
      // Example: a 768 KiB row and a 1 MiB file pass through the 64 KiB rule. The last tail chunk
      // is then 256 KiB.
      if (!(t < len && (len % t == 0 || len % 65536 == 0))) continue;
      if (bld_crc32(image->bytes.data(), t) != row.expected_crc32) continue;
      std::string kind;
      if (!trim_fits(image->bytes, len, t, &kind)) continue;
      // Only length shrinks; bytes keeps the whole file, and the second pass hashes its first
      // length bytes.
      image->untrimmed_length = len;
      image->trim_kind = kind;
      image->length = t;
      return 1;
    }
  }
  say_not_supported(chosen, crc, len);
  return 2;
}

// Example: a removed header plus a swap gives "raw, 512-byte header, byte-swapped, converted". The
// text is cut to 160 characters.
std::string describe(const BldRomImage& image) {
  if (!image.converted()) return "raw dump, used as is";
  std::string text = image.smd_interleaved ? "SMD interleaved" : "raw";
  if (image.header_removed) text += ", 512-byte header";
  if (image.byte_swapped) text += ", byte-swapped";
  if (image.untrimmed_length) {
    char trim[97];
    std::snprintf(trim, sizeof trim, ", trimmed from %lu KiB (%s)",
                  static_cast<unsigned long>(image.untrimmed_length / 1024),
                  image.trim_kind.c_str());
    text += trim;
  }
  text += ", converted";
  if (text.size() > 160) text.resize(160);
  return text;
}

// Shared by the path check and read_whole. A folder, FIFO or device is refused, and a regular file
// gives null.
const char* type_refusal(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder";
  if (!S_ISREG(mode)) return "not a regular file";
  return nullptr;
}

bool read_whole(const std::string& path, std::vector<uint8_t>* out, const char** reason) {
  // Non-blocking, so a FIFO swapped in after the early check cannot hold the
  // open; the type is checked again on what was actually opened.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *reason = "cannot open the file";
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    *reason = "read error";
    return false;
  }
  if (const char* refused = type_refusal(st.st_mode)) {
    ::close(fd);
    *reason = refused;
    return false;
  }
  const off_t size = st.st_size;
  if (size < 0 || static_cast<uint64_t>(size) < kMinFile ||
      static_cast<uint64_t>(size) > kMaxFile) {
    ::close(fd);
    *reason = "file size is not a Genesis ROM";
    return false;
  }
  try {
    out->resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    *reason = "out of memory";
    return false;
  }
  // read may return less than asked, so the loop continues. EINTR retries, while an error or an
  // early end of file stops it, and the short count becomes a read error.
  size_t got = 0;
  while (got < out->size()) {
    ssize_t n = ::read(fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got != out->size()) {
    *reason = "read error";
    return false;
  }
  return true;
}

}  // namespace

// A path that stat cannot resolve passes here. Otherwise the file type decides.
const char* bld_rom_path_refusal(const std::string& abs_path) {
  // The installed game finds its ROM through a one-line reference file.
  if (abs_path.find_first_of("\r\n") != std::string::npos)
    return "its path contains a line break, which the installed game cannot use; "
           "rename the file or its folder";
  struct stat st;
  // A path that does not exist is left to the read, which says it cannot open it.
  if (::stat(abs_path.c_str(), &st) != 0) return nullptr;
  return type_refusal(st.st_mode);
}

// A bad index or a null image returns 2 with no message. bad_alloc thrown inside bld_normalise
// becomes a refusal.
int bld_check_rom(int index, const std::string& abs_path, BldRomImage* image) {
  if (index < 0 || index >= kCatalogueCount || !image) return 2;
  std::vector<uint8_t> file;
  const char* reason = nullptr;
  if (!read_whole(abs_path, &file, &reason)) {
    bld_say_log("This file was rejected: %s\n  %s\n", reason, abs_path.c_str());
    return 2;
  }
  try {
    bld_normalise(std::move(file), image);
  } catch (const std::bad_alloc&) {
    bld_say_log("This file was rejected: %s\n  %s\n", "out of memory", abs_path.c_str());
    return 2;
  }

  // A first-pass 1 means the image was trimmed, and the second pass's 0 or 2 is final.
  int result = verify_pass(index, image, false);
  if (result == 1) result = verify_pass(index, image, true);
  if (result != 0) return 2;

  image->description = describe(*image);
  if (!image->converted()) {
    bld_say_log("[1/5] ROM OK: %s\n      Detected: %s, %lu bytes, CRC32 %08X\n", abs_path.c_str(),
                image->description.c_str(), static_cast<unsigned long>(image->length),
                image->crc);
    return 0;
  }
  // A converted image prints the chosen row's CRC, which equals image->crc because acceptance
  // required it.
  bld_say_log("[1/5] ROM OK: %s\n      Detected: %s, %lu bytes, CRC32 %08X\n", abs_path.c_str(),
              image->description.c_str(), static_cast<unsigned long>(image->length),
              kCatalogue[index].expected_crc32);
  if (image->untrimmed_length)
    bld_say_log("      Warning: the file was larger than the ROM; only the first %lu KiB are used.\n",
                static_cast<unsigned long>(image->length / 1024));
  return 0;
}
