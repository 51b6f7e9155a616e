// Frame blend: every pixel of a new frame becomes the per-byte average
// (rounded down, alpha included) of itself and the previous frame.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "recomp_frame_blend.h"
#include "recomp_frame_kept.h"

// The blend state: the kept frame, packed row after row.
struct RecompFrameBlend {
  uint32_t* frame;
  size_t capacity;  // pixels
  int32_t width, height;
  int32_t have_prev;
};

static inline uint32_t average(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu); }

// dst[i] = average(dst[i], kept[i]); when store is set, kept[i] takes the
// old dst[i].
static void blend_row(uint32_t* dst, uint32_t* kept, int n, int store) {
  int i = 0;
#if defined(__SSE2__)
  // Rows never overlap the kept buffer (it is ours), so four at a time.
  const __m128i mask = _mm_set1_epi32(0x7F7F7F7F);
  for (; i + 4 <= n; i += 4) {
    __m128i a = _mm_loadu_si128((const __m128i*)(dst + i));
    __m128i b = _mm_loadu_si128((const __m128i*)(kept + i));
    __m128i avg = _mm_add_epi32(_mm_and_si128(a, b), _mm_and_si128(_mm_srli_epi32(_mm_xor_si128(a, b), 1), mask));
    _mm_storeu_si128((__m128i*)(dst + i), avg);
    if (store) _mm_storeu_si128((__m128i*)(kept + i), a);
  }
#endif
  for (; i < n; ++i) {
    uint32_t a = dst[i];
    dst[i] = average(a, kept[i]);
    if (store) kept[i] = a;
  }
}

// Checks the arguments: 1 when the frame can be used.
static int frame_ok(const RecompFrameBlend* blend, const uint32_t* pixels, int width, int height, size_t pitch) {
  return blend && pixels && recomp_frame_size_ok(width, height) && pitch >= 4 * (size_t)width;
}

// Makes the kept buffer fit width x height; 0 when it cannot grow. A new
// size forgets the kept frame.
static int fit_size(RecompFrameBlend* blend, int width, int height) {
  if (blend->frame && blend->width == width && blend->height == height) return 1;
  if (!recomp_frame_kept_grow(&blend->frame, &blend->capacity, width, height)) return 0;
  blend->width = width;
  blend->height = height;
  blend->have_prev = 0;
  return 1;
}

RecompFrameBlend* recomp_frame_blend_create(void) {
  return (RecompFrameBlend*)calloc(1, sizeof(RecompFrameBlend));
}

void recomp_frame_blend_destroy(RecompFrameBlend* blend) {
  if (!blend) return;
  free(blend->frame);
  free(blend);
}

void recomp_frame_blend_reset(RecompFrameBlend* blend) {
  if (blend) blend->have_prev = 0;
}

int recomp_frame_blend_apply(RecompFrameBlend* blend, uint32_t* pixels, int width, int height, size_t pitch) {
  if (!frame_ok(blend, pixels, width, height, pitch)) return 0;
  if (!fit_size(blend, width, height)) return 0;
  int had = blend->have_prev;
  for (int y = 0; y < height; ++y) {
    uint32_t* row = (uint32_t*)((uint8_t*)pixels + (size_t)y * pitch);
    uint32_t* kept = blend->frame + (size_t)y * (size_t)width;
    if (had)
      blend_row(row, kept, width, 1);
    else
      memcpy(kept, row, (size_t)width * 4);
  }
  blend->have_prev = 1;
  return had;
}

int recomp_frame_blend_apply_holding(RecompFrameBlend* blend, uint32_t* pixels, int width, int height,
                                     size_t pitch) {
  if (!frame_ok(blend, pixels, width, height, pitch)) return 0;
  if (!blend->frame || blend->width != width || blend->height != height) {
    fit_size(blend, width, height);
    return 0;
  }
  if (!blend->have_prev) return 0;
  for (int y = 0; y < height; ++y)
    blend_row((uint32_t*)((uint8_t*)pixels + (size_t)y * pitch), blend->frame + (size_t)y * (size_t)width, width, 0);
  return 1;
}
