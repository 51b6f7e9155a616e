// Cartridge image and annotations list: the bytes every later stage reads.
#pragma once

#include <cstdint>

/// One loaded cartridge image; zero it before loading, free with rom_free.
struct RomImage {
  uint8_t* data;               // the whole file, unchanged (big-endian)
  uint32_t size;               // 512 .. 4,194,304
  uint32_t reset_ssp;          // long at $000
  uint32_t reset_pc;           // long at $004
  uint16_t header_checksum;    // word at $18E
  uint16_t computed_checksum;  // sum of the words from $200 on, mod 65,536
  char domestic_name[49];      // $120..$14F, trailing blanks removed
  char overseas_name[49];      // $150..$17F, trailing blanks removed
  char region[4];              // $1F0..$1F2
};

/// Largest image the loader accepts.
constexpr uint32_t kRomMaxSize = 4194304;
/// Value the readers return for bytes outside the image.
constexpr uint32_t kRomOutside = 0xFFFFFFFFu;

/// Reads a cartridge image; prints "rom_parser: " lines and returns false on failure.
bool rom_load(const char* path, RomImage* rom);
/// Frees the image's bytes and sets its size to 0.
void rom_free(RomImage* rom);
/// Big-endian readers; 0xFFFFFFFF when any byte lies outside the image.
uint32_t rom_read8(const RomImage* rom, uint32_t addr);
uint32_t rom_read16(const RomImage* rom, uint32_t addr);
uint32_t rom_read32(const RomImage* rom, uint32_t addr);

/// One row of the annotations file.
struct Annotation {
  uint32_t address;
  char name[64];
  char comment[256];
};

/// Growable list of annotations (starts at 64 rows, doubles).
struct AnnotationList {
  Annotation* rows;
  int count;
  int capacity;
};

/// Reads an annotations CSV; true when at least one row was read.
bool annotations_load(AnnotationList* list, const char* path);
/// Name (or comment) of the first row at the address; nullptr when none or empty.
const char* annotations_name_at(const AnnotationList* list, uint32_t addr);
const char* annotations_comment_at(const AnnotationList* list, uint32_t addr);
void annotations_free(AnnotationList* list);
