/*
 * Loads a Genesis cartridge image into memory, takes its header fields, and gives bounds-checked
 * big-endian reads over it; it also reads a comma-separated annotations file and answers lookups
 * on it. rom_load writes into the record only after every check has passed, so a failed load
 * leaves the record as it was. All three readers go through rom_has and return the outside marker
 * instead of reading past the image. Annotations sit in a growable array and are found by a linear
 * scan, where the first matching row wins.
 */
#include "rom_image.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "hex_text.h"
#include "input_file.h"

namespace {

// Comparing size - addr with n avoids the wrap of addr + n near 0xFFFFFFFF, and the addr < size
// test keeps that subtraction from underflowing. A null image or one without data counts as empty.
bool rom_has(const RomImage* rom, uint32_t addr, uint32_t n) {
  return rom && rom->data && addr < rom->size && rom->size - addr >= n;
}

// Copies the 48-byte header field into a 49-byte buffer and trims trailing spaces; an all-blank
// field becomes an empty string.
void copy_name(char* dst, const uint8_t* src) {
  std::memcpy(dst, src, 48);
  dst[48] = '\0';
  int len = 48;
  while (len > 0 && dst[len - 1] == ' ') dst[--len] = '\0';
}

}  // namespace

bool rom_load(const char* path, RomImage* rom) {
  FILE* f = std::fopen(path, "rb");
  if (!f) {
    std::fprintf(stderr, "rom_parser: cannot open %s\n", path);
    return false;
  }
  // A folder or a pipe opens fine but has no byte count to speak of.
  struct stat st;
  if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fprintf(stderr, "rom_parser: cannot open %s\n", path);
    std::fclose(f);
    return false;
  }
  long size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    std::fprintf(stderr, "rom_parser: read failed\n");
    std::fclose(f);
    return false;
  }
  // 512 bytes reach through $1FF, so every fixed header offset read below ($100, $120, $150, $18E,
  // $1F0) lies inside the data.
  if (size < 512) {
    std::fprintf(stderr, "rom_parser: file too small (%ld bytes)\n", size);
    std::fclose(f);
    return false;
  }
  if (size > static_cast<long>(kRomMaxSize)) {
    std::fprintf(stderr, "rom_parser: ROM too large (%ld bytes, max %d)\n", size,
                 static_cast<int>(kRomMaxSize));
    std::fclose(f);
    return false;
  }
  uint8_t* data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
  if (!data) {
    std::fclose(f);
    return false;
  }
  size_t got = std::fread(data, 1, static_cast<size_t>(size), f);
  std::fclose(f);
  if (got != static_cast<size_t>(size)) {
    std::fprintf(stderr, "rom_parser: read failed\n");
    std::free(data);
    return false;
  }
  if (std::memcmp(data + 0x100, "SEGA", 4) != 0) {
    std::fprintf(stderr, "rom_parser: no SEGA magic at $100 - not a Genesis ROM\n");
    std::fprintf(stderr,
                 "rom_parser: refusing to generate code from '%s' (%ld bytes). If this file was "
                 "downloaded, verify it is the raw ROM and not an HTML/error page saved as a .bin "
                 "file.\n",
                 path, size);
    std::free(data);
    return false;
  }
  rom->data = data;
  rom->size = static_cast<uint32_t>(size);
  rom->reset_ssp = rom_read32(rom, 0);
  rom->reset_pc = rom_read32(rom, 4);
  rom->header_checksum = static_cast<uint16_t>(rom_read16(rom, 0x18E));
  uint32_t sum = 0;
  // Words are added only while two bytes remain, so a trailing odd byte is left out: a 0x203-byte
  // image sums just the word at $200. The cast drops anything past 16 bits.
  for (uint32_t a = 0x200; rom_has(rom, a, 2); a += 2) sum += rom_read16(rom, a);
  rom->computed_checksum = static_cast<uint16_t>(sum);
  copy_name(rom->domestic_name, data + 0x120);
  copy_name(rom->overseas_name, data + 0x150);
  std::memcpy(rom->region, data + 0x1F0, 3);
  rom->region[3] = '\0';
  return true;
}

void rom_free(RomImage* rom) {
  if (!rom) return;
  std::free(rom->data);
  rom->data = nullptr;
  rom->size = 0;
}

uint32_t rom_read8(const RomImage* rom, uint32_t addr) {
  if (!rom_has(rom, addr, 1)) return kRomOutside;
  return rom->data[addr];
}

uint32_t rom_read16(const RomImage* rom, uint32_t addr) {
  if (!rom_has(rom, addr, 2)) return kRomOutside;
  return (static_cast<uint32_t>(rom->data[addr]) << 8) | rom->data[addr + 1];
}

uint32_t rom_read32(const RomImage* rom, uint32_t addr) {
  if (!rom_has(rom, addr, 4)) return kRomOutside;
  const uint8_t* p = rom->data + addr;
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// [SECTION] Annotations

namespace {

bool annotations_push(AnnotationList* list, const Annotation& row) {
  if (list->count >= list->capacity) {
    // An empty list starts at 64 rows. When realloc fails, the old rows stay valid and this row is
    // not added.
    int cap = list->capacity ? list->capacity * 2 : 64;
    void* grown = std::realloc(list->rows, sizeof(Annotation) * static_cast<size_t>(cap));
    if (!grown) return false;
    list->rows = static_cast<Annotation*>(grown);
    list->capacity = cap;
  }
  list->rows[list->count++] = row;
  return true;
}

// Splits the line at its first two commas into a hex address, a name cut to 63 characters, and a
// comment that loses one leading and one trailing double quote. Any later commas stay in the
// comment. "10,Init,"reset"" gives 0x10, Init, reset.
void parse_annotation_line(char* line, Annotation* row) {
  std::memset(row, 0, sizeof *row);
  char* first = std::strchr(line, ',');
  char* second = first ? std::strchr(first + 1, ',') : nullptr;
  if (first) *first = '\0';
  if (second) *second = '\0';

  row->address = hex_read_u32(line, 15);

  if (first) {
    char name[128];
    std::snprintf(name, sizeof name, "%s", first + 1);  // at most 127 read
    std::snprintf(row->name, sizeof row->name, "%s", name);  // 63 remain
  }
  if (second) {
    char* comment = second + 1;
    if (*comment == '"') {
      ++comment;
      size_t len = std::strlen(comment);
      if (len > 0 && comment[len - 1] == '"') comment[len - 1] = '\0';
    }
    std::snprintf(row->comment, sizeof row->comment, "%s", comment);
  }
}

}  // namespace

bool annotations_load(AnnotationList* list, const char* path) {
  // Only a regular file of at most 64 MiB is read (a device or FIFO would never end).
  FILE* f = nullptr;
  if (input_file_open(path, kInputFileMax, &f) != kInputOpened) return false;
  char line[512];
  uint64_t total = 0;
  while (std::fgets(line, sizeof line, f)) {
    size_t len = std::strlen(line);
    // A line that starts with a NUL byte still counts as one byte toward the limit.
    total += len ? len : 1;
    if (total > kInputFileMax) break;  // grew while being read
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = '\0';
    // Line endings are stripped first, so CRLF lines also come out empty. A line longer than 511
    // bytes arrives in pieces, and each piece is parsed as its own row.
    if (len == 0 || line[0] == '#') continue;
    Annotation row;
    parse_annotation_line(line, &row);
    if (!annotations_push(list, row)) break;
  }
  std::fclose(f);
  // Rows already present from an earlier call count as well, so a file that opens but adds nothing
  // still gives true for a list that was not empty.
  return list->count > 0;
}

static const Annotation* annotations_first_at(const AnnotationList* list, uint32_t addr) {
  if (!list) return nullptr;
  for (int i = 0; i < list->count; ++i)
    if (list->rows[i].address == addr) return &list->rows[i];
  return nullptr;
}

const char* annotations_name_at(const AnnotationList* list, uint32_t addr) {
  const Annotation* row = annotations_first_at(list, addr);
  // An empty name counts as absent, so a row with only an address and a comment gives nullptr
  // here.
  return row && row->name[0] ? row->name : nullptr;
}

const char* annotations_comment_at(const AnnotationList* list, uint32_t addr) {
  const Annotation* row = annotations_first_at(list, addr);
  return row && row->comment[0] ? row->comment : nullptr;
}

void annotations_free(AnnotationList* list) {
  if (!list) return;
  std::free(list->rows);
  list->rows = nullptr;
  list->count = 0;
  list->capacity = 0;
}
