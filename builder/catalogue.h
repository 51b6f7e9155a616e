// The builder's fixed catalogue of supported games and the dumps it knows to refuse.
#pragma once

#include <cstddef>
#include <cstdint>

/// One supported game and the one cartridge dump it is built from.
struct CatalogueEntry {
  const char* id;               // catalogue id: command line and folder names
  const char* name;             // game folder and program name
  const char* title;            // display title
  const char* rom_description;  // the one supported dump: title, region, revision, size
  uint32_t expected_crc32;
  uint32_t expected_size;
  const char* sha1_hex;         // 40 upper-case hex digits; carried, not used
};

/// A dump that is recognised and refused, with the game it belongs to.
struct KnownDump {
  uint32_t crc32;
  int32_t catalogue_index;  // 0-based row of kCatalogue
  const char* title;
  const char* reason;
};

constexpr int kCatalogueCount = 8;
constexpr int kKnownDumpCount = 12;
extern const CatalogueEntry kCatalogue[kCatalogueCount];
extern const KnownDump kKnownDumps[kKnownDumpCount];

/// Version the builder names in its texts.
constexpr const char* kVorbelVersion = "1.1.0";

/// Row index of a catalogue id, or -1.
int catalogue_find(const char* id);

/// Standard CRC-32 (IEEE 802.3); 0 for no bytes.
uint32_t bld_crc32(const uint8_t* bytes, size_t count);
