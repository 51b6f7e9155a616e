// Helpers shared by the patch fuzz targets: splitting one fuzz input into a
// source image and a patch, and the checks every successful apply must pass.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "recompui_services.h"

/// Source image and patch body cut from one fuzz input: the first byte gives
/// the source length (up to 255 bytes), the rest after the source is the body.
struct FuzzSplit {
  std::string src;
  std::string body;
};

inline FuzzSplit fuzz_split(const uint8_t* data, size_t size) {
  FuzzSplit s;
  if (size == 0) return s;
  size_t n = data[0];
  if (n > size - 1) n = size - 1;
  s.src.assign(reinterpret_cast<const char*>(data + 1), n);
  s.body.assign(reinterpret_cast<const char*>(data + 1 + n), size - 1 - n);
  return s;
}

using PatchApplier = bool (*)(const uint8_t*, uint64_t, const uint8_t*, uint64_t, uint8_t**,
                              uint64_t*);

/// Applies a patch; a failure must leave the out-parameters alone, a success
/// must stay within the size cap. The image is returned (empty on failure).
inline bool fuzz_apply(PatchApplier apply, const std::string& src, const std::string& patch,
                       std::string* image) {
  uint8_t marker = 0;
  uint8_t* out = &marker;
  uint64_t out_size = 7;
  bool ok = apply(reinterpret_cast<const uint8_t*>(src.data()), src.size(),
                  reinterpret_cast<const uint8_t*>(patch.data()), patch.size(), &out, &out_size);
  if (!ok) {
    if (out != &marker || out_size != 7) std::abort();
    return false;
  }
  if (!out || (out_size > RECOMPUI_PATCH_MAX_OUTPUT && out_size > src.size())) std::abort();
  image->assign(reinterpret_cast<const char*>(out), out_size);
  std::free(out);
  return true;
}
