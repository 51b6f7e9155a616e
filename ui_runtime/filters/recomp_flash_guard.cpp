// Flash guard: measures each frame's mean colour on a coarse grid and blends
// over-limit jumps toward the last shown frame. Ordinary scene changes are
// softened for at most two frames; after a reversal of brightness (a flash)
// every over-limit jump is softened for a hold window.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "recomp_flash_guard.h"
#include "recomp_frame_kept.h"

// Frames the hold window stays open after a reversal.
static const int kHoldFrames = 44;

// The guard: the last shown frame (packed rows) and the measures.
struct RecompFlashGuard {
  // Copy of the last frame shown, width pixels a row with no padding.
  uint32_t* frame;
  size_t capacity;  // pixels
  int32_t width, height;
  int32_t have_prev;
  // Largest mean channel change let through unsoftened; 0 switches the guard off and apply leaves
  // frames alone. Starts at 12.
  int32_t limit;
  // out_mean is the measure of the last frame shown (after any softening), in_mean that of the
  // last input frame.
  int32_t out_mean_b, out_mean_g, out_mean_r;
  int32_t in_mean_b, in_mean_g, in_mean_r;
  // Softened frames in a row since the last unsoftened one.
  int32_t run;
  // Sign of the last over-limit input change: 1 brighter, -1 darker, 0 none yet.
  int32_t direction;
  // Frames left in the hold window; counts down once per frame.
  int32_t hold;
  uint64_t frames;
  uint64_t softened;
  uint64_t flashes;
  uint32_t max_change;
};

// Mean blue, green, red.
struct Means {
  int32_t b, g, r;
};

// Means over every second row (from 0) and every fourth pixel (from 0).
static Means measure(const uint32_t* pixels, int width, int height, size_t pitch) {
  uint64_t sb = 0, sg = 0, sr = 0, n = 0;
  for (int y = 0; y < height; y += 2) {
    const uint32_t* row = (const uint32_t*)((const uint8_t*)pixels + (size_t)y * pitch);
    for (int x = 0; x < width; x += 4) {
      uint32_t p = row[x];
      sb += p & 0xFF;
      sg += (p >> 8) & 0xFF;
      sr += (p >> 16) & 0xFF;
      ++n;
    }
  }
  // Avoids a division by zero for an empty grid.
  if (n == 0) n = 1;
  Means m = {(int32_t)(sb / n), (int32_t)(sg / n), (int32_t)(sr / n)};
  return m;
}

static int32_t abs32(int32_t v) { return v < 0 ? -v : v; }

static int32_t largest_diff(const Means& a, int32_t b, int32_t g, int32_t r) {
  int32_t d = abs32(a.b - b), t = abs32(a.g - g);
  if (t > d) d = t;
  t = abs32(a.r - r);
  return t > d ? t : d;
}

static void count_down_hold(RecompFlashGuard* guard) {
  if (guard->hold > 0) --guard->hold;
}

static void forget_frame(RecompFlashGuard* guard) {
  guard->have_prev = 0;
  guard->run = 0;
  guard->direction = 0;
  guard->hold = 0;
}

static void keep_frame(RecompFlashGuard* guard, const uint32_t* pixels, size_t pitch) {
  size_t w = (size_t)guard->width;
  for (int y = 0; y < guard->height; ++y)
    memcpy(guard->frame + (size_t)y * w, (const uint8_t*)pixels + (size_t)y * pitch, w * 4);
}

// One channel moved from kept toward cur by weight/256.
static inline uint32_t soften_channel(uint32_t cur, uint32_t kept, int32_t weight, int shift) {
  int32_t c = (int32_t)((cur >> shift) & 0xFF), k = (int32_t)((kept >> shift) & 0xFF);
  // cur 200, kept 100, weight 64 gives 100 + (100 * 64 >> 8) = 125, a quarter of the way.
  return (uint32_t)(k + (((c - k) * weight) >> 8)) << shift;
}

RecompFlashGuard* recomp_flash_guard_create(void) {
  RecompFlashGuard* guard = (RecompFlashGuard*)calloc(1, sizeof(RecompFlashGuard));
  if (guard) guard->limit = 12;
  return guard;
}

void recomp_flash_guard_destroy(RecompFlashGuard* guard) {
  if (!guard) return;
  free(guard->frame);
  free(guard);
}

void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int limit) {
  if (!guard) return;
  if (limit < 0) limit = 0;
  if (limit > 255) limit = 255;
  // While off, the kept frame went stale: turning back on starts afresh.
  if (guard->limit == 0 && limit != 0) forget_frame(guard);
  guard->limit = limit;
}

int recomp_flash_guard_get_limit(const RecompFlashGuard* guard) { return guard ? guard->limit : 0; }

void recomp_flash_guard_reset(RecompFlashGuard* guard) {
  if (guard) forget_frame(guard);
}

int recomp_flash_guard_apply(RecompFlashGuard* guard, uint32_t* pixels, int width, int height, size_t pitch) {
  if (!guard || !pixels || !recomp_frame_size_ok(width, height) || pitch < 4 * (size_t)width ||
      guard->limit == 0)
    return 0;
  // A first frame or a new size drops the kept frame, so this frame becomes the starting point.
  if (!guard->frame || guard->width != width || guard->height != height) {
    if (!recomp_frame_kept_grow(&guard->frame, &guard->capacity, width, height)) return 0;
    guard->width = width;
    guard->height = height;
    forget_frame(guard);
  }
  ++guard->frames;
  Means in = measure(pixels, width, height, pitch);

  // The first frame after a reset passes unchanged and sets both the input and shown measures.
  if (!guard->have_prev) {
    count_down_hold(guard);
    guard->in_mean_b = guard->out_mean_b = in.b;
    guard->in_mean_g = guard->out_mean_g = in.g;
    guard->in_mean_r = guard->out_mean_r = in.r;
    keep_frame(guard, pixels, pitch);
    guard->have_prev = 1;
    guard->run = 0;
    return 0;
  }

  // Input change since the last input frame, and its direction.
  int32_t change = largest_diff(in, guard->in_mean_b, guard->in_mean_g, guard->in_mean_r);
  // The summed signed change gives the direction; a sum of 0 leaves the direction unchanged.
  int32_t sum = (in.b - guard->in_mean_b) + (in.g - guard->in_mean_g) + (in.r - guard->in_mean_r);
  if ((uint32_t)change > guard->max_change) guard->max_change = (uint32_t)change;
  if (sum != 0 && change >= guard->limit) {
    int32_t dir = sum > 0 ? 1 : -1;
    // An over-limit change against the previous direction is a reversal: it reopens the 44-frame
    // hold, but counts as a new flash only when no hold was open.
    if (guard->direction != 0 && guard->direction != dir) {
      if (guard->hold == 0) ++guard->flashes;
      guard->direction = dir;
      guard->hold = kHoldFrames;
    } else {
      guard->direction = dir;
      count_down_hold(guard);
    }
  } else {
    count_down_hold(guard);
  }
  guard->in_mean_b = in.b;
  guard->in_mean_g = in.g;
  guard->in_mean_r = in.r;

  // Compared with the last shown frame, not the last input, so a softened sequence keeps easing
  // toward the new picture.
  int32_t shown = largest_diff(in, guard->out_mean_b, guard->out_mean_g, guard->out_mean_r);
  // Outside a hold only the first two frames of a run (run 0 and 1) are softened, so a lasting
  // scene change shows through by the third frame.
  if (shown > guard->limit && (guard->run <= 1 || guard->hold > 0)) {
    // limit 12 and shown 48 give weight 64; clamped to 1..255 so the frame always moves and never
    // jumps all the way.
    int32_t weight = guard->limit * 256 / shown;
    if (weight > 255) weight = 255;
    if (weight < 1) weight = 1;
    size_t w = (size_t)width;
    for (int y = 0; y < height; ++y) {
      uint32_t* row = (uint32_t*)((uint8_t*)pixels + (size_t)y * pitch);
      uint32_t* kept = guard->frame + (size_t)y * w;
      for (size_t x = 0; x < w; ++x) {
        uint32_t cur = row[x], old = kept[x];
        // The new frame's alpha byte is kept as is; the softened pixel becomes the kept frame too.
        uint32_t out = (cur & 0xFF000000u) | soften_channel(cur, old, weight, 16) |
                       soften_channel(cur, old, weight, 8) | soften_channel(cur, old, weight, 0);
        row[x] = out;
        kept[x] = out;
      }
    }
    // Measured again from the softened pixels, so the next comparison uses what was actually
    // shown.
    Means out = measure(pixels, width, height, pitch);
    guard->out_mean_b = out.b;
    guard->out_mean_g = out.g;
    guard->out_mean_r = out.r;
    ++guard->run;
    ++guard->softened;
    return 1;
  }
  // An unsoftened frame ends the run and becomes the kept frame.
  guard->run = 0;
  keep_frame(guard, pixels, pitch);
  guard->out_mean_b = in.b;
  guard->out_mean_g = in.g;
  guard->out_mean_r = in.r;
  return 0;
}

void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out) {
  if (!out) return;
  // A null guard reports all-zero stats.
  memset(out, 0, sizeof *out);
  if (!guard) return;
  out->frames = guard->frames;
  out->softened = guard->softened;
  out->flashes = guard->flashes;
  out->max_change = guard->max_change;
  out->hold_active = guard->hold > 0 ? 1 : 0;
}
