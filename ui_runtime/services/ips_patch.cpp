// ROM patch appliers: IPS, IPS32 and BPS, applied to an image in memory.
//
// Index:
//   [SECTION] Shared helpers   growable output with a size cap, header tests
//   [SECTION] IPS and IPS32
//   [SECTION] BPS
//   [SECTION] Format choice
//
// Every applier leaves *out and *out_size alone and frees what it allocated
// when it fails; nothing is printed, the caller words the error. No patch can
// make an image larger than RECOMPUI_PATCH_MAX_OUTPUT, and every offset sum is
// checked for overflow before it is used.
#include "recompui_services.h"

#include <cstdlib>
#include <cstring>

namespace {

// [SECTION] Shared helpers

constexpr uint64_t kPatchMaxOutput = RECOMPUI_PATCH_MAX_OUTPUT;
// Starting capacity of an IPS output built on an empty source.
constexpr uint64_t kIpsEmptyCapacity = 4096;
// A BPS file ends in three little-endian CRC-32s: source, target, patch.
constexpr uint64_t kBpsFooterSize = 12;
// Variable-length numbers of a BPS patch take at most this many bytes.
constexpr int kBpsNumberMaxBytes = 10;

/// An image being built: bytes, length and allocated capacity.
struct PatchOutput {
  uint8_t* data;
  uint64_t size;
  uint64_t cap;
};

bool has_prefix(const uint8_t* p, uint64_t n, const char* tag) {
  size_t len = std::strlen(tag);
  return p && n >= len && std::memcmp(p, tag, len) == 0;
}

/// Makes the output exactly `end` bytes long when it is shorter, the new bytes
/// zero; the capacity doubles as needed but never past the cap.
bool output_extend(PatchOutput* o, uint64_t end) {
  if (end <= o->size) return true;
  if (end > kPatchMaxOutput) return false;
  if (end > o->cap) {
    uint64_t cap = o->cap ? o->cap : kIpsEmptyCapacity;
    while (cap < end) cap = cap > kPatchMaxOutput / 2 ? kPatchMaxOutput : cap * 2;
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(o->data, static_cast<size_t>(cap)));
    if (!grown) return false;
    o->data = grown;
    o->cap = cap;
  }
  std::memset(o->data + o->size, 0, static_cast<size_t>(end - o->size));
  o->size = end;
  return true;
}

uint32_t read_le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint64_t read_be(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = v << 8 | p[i];
  return v;
}

}  // namespace

// [SECTION] IPS and IPS32

bool ips_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch, uint64_t patch_size,
               uint8_t** out, uint64_t* out_size) {
  if (!out || !out_size || (src_size != 0 && !src) || !patch || patch_size <= 4) return false;
  int field;  // bytes of an offset field, and of the end marker
  const char* marker;
  if (has_prefix(patch, patch_size, "PATCH")) {
    field = 3;
    marker = "EOF";
  } else if (has_prefix(patch, patch_size, "IPS32")) {
    field = 4;
    marker = "EEOF";
  } else {
    return false;
  }
  if (patch_size < 5u + field) return false;

  PatchOutput o{nullptr, src_size, src_size ? src_size : kIpsEmptyCapacity};
  o.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(o.cap)));
  if (!o.data) return false;
  if (src_size) std::memcpy(o.data, src, static_cast<size_t>(src_size));

  uint64_t pos = 5;
  while (patch_size - pos >= static_cast<uint64_t>(field)) {
    // An offset that spells the end marker reads as the end: the format's
    // own ambiguity, kept so patches behave as their makers tested them.
    if (std::memcmp(patch + pos, marker, field) == 0) break;
    uint64_t offset = read_be(patch + pos, field);
    pos += field;
    if (patch_size - pos < 2) goto fail;
    uint64_t size = read_be(patch + pos, 2);
    pos += 2;
    if (size != 0) {
      if (patch_size - pos < size) goto fail;
      if (!output_extend(&o, offset + size)) goto fail;  // offset < 2^32: no overflow
      std::memcpy(o.data + offset, patch + pos, static_cast<size_t>(size));
      pos += size;
    } else {
      if (patch_size - pos < 3) goto fail;
      uint64_t run = read_be(patch + pos, 2);
      uint8_t fill = patch[pos + 2];
      pos += 3;
      if (!output_extend(&o, offset + run)) goto fail;
      std::memset(o.data + offset, fill, static_cast<size_t>(run));
    }
  }
  *out = o.data;
  *out_size = o.size;
  return true;

fail:
  std::free(o.data);
  return false;
}

// [SECTION] BPS

namespace {

/// Reads one variable-length number from patch[*pos] up to `end` (the footer).
bool bps_number(const uint8_t* patch, uint64_t* pos, uint64_t end, uint64_t* value) {
  uint64_t v = 0, mult = 1;
  for (int i = 0;; ++i) {
    if (i >= kBpsNumberMaxBytes || *pos >= end) return false;
    uint8_t b = patch[(*pos)++];
    uint64_t part;
    if (__builtin_mul_overflow(static_cast<uint64_t>(b & 0x7F), mult, &part) ||
        __builtin_add_overflow(v, part, &v))
      return false;
    if (b & 0x80) break;
    if (__builtin_mul_overflow(mult, uint64_t{128}, &mult) || __builtin_add_overflow(v, mult, &v))
      return false;
  }
  *value = v;
  return true;
}

/// Moves a copy offset by the signed delta a BPS copy action encodes.
bool bps_move_offset(uint64_t* offset, uint64_t encoded) {
  uint64_t delta = encoded >> 1;
  if (encoded & 1) {
    if (delta > *offset) return false;
    *offset -= delta;
    return true;
  }
  return !__builtin_add_overflow(*offset, delta, offset);
}

}  // namespace

bool bps_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch, uint64_t patch_size,
               uint8_t** out, uint64_t* out_size) {
  if (!out || !out_size || (src_size != 0 && !src) || !patch || patch_size <= 18) return false;
  if (!has_prefix(patch, patch_size, "BPS1")) return false;
  const uint64_t footer = patch_size - kBpsFooterSize;
  const uint32_t src_crc = read_le32(patch + footer);
  const uint32_t tgt_crc = read_le32(patch + footer + 4);
  const uint32_t patch_crc = read_le32(patch + footer + 8);
  // Both checks come first, so a patch made for another image is refused
  // before any of its numbers is trusted.
  if (recompui_crc32_compute(patch, patch_size - 4) != patch_crc) return false;
  if (recompui_crc32_compute(src, src_size) != src_crc) return false;

  uint64_t pos = 4, declared_src = 0, tgt_size = 0, meta_size = 0;
  if (!bps_number(patch, &pos, footer, &declared_src) ||
      !bps_number(patch, &pos, footer, &tgt_size) || !bps_number(patch, &pos, footer, &meta_size))
    return false;
  if (declared_src != src_size || meta_size > footer - pos) return false;
  pos += meta_size;  // metadata is not interpreted
  if (tgt_size > kPatchMaxOutput) return false;

  uint8_t* tgt = static_cast<uint8_t*>(std::malloc(tgt_size ? static_cast<size_t>(tgt_size) : 1));
  if (!tgt) return false;
  uint64_t at = 0, src_off = 0, tgt_off = 0;
  while (at < tgt_size) {
    uint64_t n, d;
    if (!bps_number(patch, &pos, footer, &n)) goto fail;
    const uint64_t len = (n >> 2) + 1;
    if (len > tgt_size - at) goto fail;
    switch (n & 3) {
      case 0:  // source read: the source bytes at the same position
        if (at > src_size || len > src_size - at) goto fail;
        std::memcpy(tgt + at, src + at, static_cast<size_t>(len));
        break;
      case 1:  // target read: bytes carried in the patch
        if (len > footer - pos) goto fail;
        std::memcpy(tgt + at, patch + pos, static_cast<size_t>(len));
        pos += len;
        break;
      case 2:  // source copy from a relative offset
        if (!bps_number(patch, &pos, footer, &d) || !bps_move_offset(&src_off, d)) goto fail;
        if (src_off > src_size || len > src_size - src_off) goto fail;
        std::memcpy(tgt + at, src + src_off, static_cast<size_t>(len));
        src_off += len;
        break;
      default:  // target copy from bytes already written
        if (!bps_number(patch, &pos, footer, &d) || !bps_move_offset(&tgt_off, d)) goto fail;
        // Reader and writer advance together, so the first byte being below
        // the output position keeps every later one below it too.
        if (tgt_off >= at) goto fail;
        // Byte by byte: an overlapping copy repeats a pattern.
        for (uint64_t i = 0; i < len; ++i) tgt[at + i] = tgt[tgt_off + i];
        tgt_off += len;
        break;
    }
    at += len;
  }
  if (pos != footer || recompui_crc32_compute(tgt, tgt_size) != tgt_crc) goto fail;
  *out = tgt;
  *out_size = tgt_size;
  return true;

fail:
  std::free(tgt);
  return false;
}

// [SECTION] Format choice

int ips_detect_format(const uint8_t* patch, uint64_t patch_size) {
  if (!patch || patch_size < 4) return 0;
  if (patch_size > 4 && has_prefix(patch, patch_size, "PATCH")) return 1;
  if (patch_size > 4 && has_prefix(patch, patch_size, "IPS32")) return 2;
  if (has_prefix(patch, patch_size, "BPS1")) return 3;
  return 0;
}

bool rom_patch_apply(const uint8_t* src, uint64_t src_size, const uint8_t* patch,
                     uint64_t patch_size, uint8_t** out, uint64_t* out_size) {
  switch (ips_detect_format(patch, patch_size)) {
    case 1:
    case 2:
      return ips_apply(src, src_size, patch, patch_size, out, out_size);
    case 3:
      return bps_apply(src, src_size, patch, patch_size, out, out_size);
    default:
      return false;
  }
}
