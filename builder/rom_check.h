// Step [1/5] of a build: read the user's ROM file, undo copier headers, byte
// swapping and SMD interleaving, trim mirrors and padding, and verify it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/// The image under examination and what was done to it.
struct BldRomImage {
  std::vector<uint8_t> bytes;   // the first `length` bytes are the normalised image
  size_t length = 0;
  bool header_removed = false;
  bool smd_interleaved = false;
  bool byte_swapped = false;
  size_t untrimmed_length = 0;  // 0 when not trimmed
  std::string trim_kind;        // "mirrored copy", "0xFF padding", ...
  std::string description;      // "raw dump, used as is" or "..., converted"
  uint32_t crc = 0;

  /// True when the bytes differ from the user's file and must be written out.
  bool converted() const {
    return header_removed || smd_interleaved || byte_swapped || untrimmed_length != 0;
  }
};

/// Checks the file at `abs_path` for catalogue row `index`. Prints its lines
/// through bld_say_log; returns 0 when accepted (image filled), 2 when refused.
int bld_check_rom(int index, const std::string& abs_path, BldRomImage* image);

/// Why `abs_path` cannot be a ROM before anything is read or built (a line
/// break in the path, a folder, a FIFO or device), or null when it may be.
const char* bld_rom_path_refusal(const std::string& abs_path);

/// Normalises bytes already in memory (copier header, byte swap, SMD); exposed
/// for tests. Leaves the facts in `image`.
void bld_normalise(std::vector<uint8_t> file, BldRomImage* image);
