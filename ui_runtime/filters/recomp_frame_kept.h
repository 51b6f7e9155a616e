// The kept-frame buffer the frame filters (blend, flash guard) share.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

/// Largest frame side the filters take: far above any game's output, small
/// enough that a kept frame (at most 1 GiB) is never asked for absurd sizes.
#define RECOMP_FRAME_MAX_SIDE 16384

/// True for a frame size the filters accept (1..RECOMP_FRAME_MAX_SIDE a side).
static inline int recomp_frame_size_ok(int width, int height) {
  return width > 0 && height > 0 && width <= RECOMP_FRAME_MAX_SIDE && height <= RECOMP_FRAME_MAX_SIDE;
}

/// Grows *frame to hold width x height pixels when *capacity is smaller;
/// 0 (buffer unchanged) for a size the filters refuse or when memory runs out.
static inline int recomp_frame_kept_grow(uint32_t** frame, size_t* capacity, int width, int height) {
  if (!recomp_frame_size_ok(width, height)) return 0;
  size_t w = (size_t)width, h = (size_t)height;
  size_t need = w * h;
  if (*frame && *capacity >= need) return 1;
  uint32_t* grown = (uint32_t*)realloc(*frame, need * sizeof(uint32_t));
  if (!grown) return 0;
  *frame = grown;
  *capacity = need;
  return 1;
}
