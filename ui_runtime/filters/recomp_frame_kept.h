// The kept-frame buffer the frame filters (blend, flash guard) share.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

/// Grows *frame to hold width x height pixels when *capacity is smaller;
/// 0 (buffer unchanged) when the pixel count overflows or memory runs out.
static inline int recomp_frame_kept_grow(uint32_t** frame, size_t* capacity, int width, int height) {
  size_t w = (size_t)width, h = (size_t)height;
  if (w != 0 && h > SIZE_MAX / sizeof(uint32_t) / w) return 0;
  size_t need = w * h;
  if (*frame && *capacity >= need) return 1;
  uint32_t* grown = (uint32_t*)realloc(*frame, need * sizeof(uint32_t));
  if (!grown) return 0;
  *frame = grown;
  *capacity = need;
  return 1;
}
