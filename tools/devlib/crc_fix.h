// Developer tool: adjust four bytes of an image so its CRC-32 becomes a chosen
// value (used to make demo and test images that match a catalogue row).
#pragma once

#include <cstddef>
#include <cstdint>

/// Rewrites bytes[at..at+3] so that the CRC-32 of bytes[0..len) is `target`.
/// Returns false when the four bytes do not fit inside the image.
bool crc_fix(uint8_t* bytes, size_t len, size_t at, uint32_t target);
