/* Flash guard: a photosensitivity limiter for finished ARGB8888 frames.
   When the picture's mean colour jumps by more than a limit from what was
   last shown, the new frame is blended toward the last shown one. One guard
   per picture stream. */
#ifndef RECOMP_FLASH_GUARD_H
#define RECOMP_FLASH_GUARD_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque guard state. */
typedef struct RecompFlashGuard RecompFlashGuard;

/* Statistics for display. */
typedef struct RecompFlashGuardStats {
  uint64_t frames;      /* frames measured */
  uint64_t softened;    /* frames changed by the guard */
  uint64_t flashes;     /* flash events counted */
  uint32_t max_change;  /* largest input change seen, in mean levels */
  uint32_t hold_active; /* 1 while the hold window after a flash is open */
} RecompFlashGuardStats;

/* New guard with limit 12; NULL when memory runs out. */
RUI_API RecompFlashGuard* recomp_flash_guard_create(void);
RUI_API void recomp_flash_guard_destroy(RecompFlashGuard* guard);
/* Limit 0..255 (clamped); 0 turns the guard off. Turning it back on starts
   afresh from the next frame. */
RUI_API void recomp_flash_guard_set_limit(RecompFlashGuard* guard, int limit);
RUI_API int recomp_flash_guard_get_limit(const RecompFlashGuard* guard);
/* The next frame is treated as the first; statistics stay. */
RUI_API void recomp_flash_guard_reset(RecompFlashGuard* guard);
/* Measures and, when needed, softens the frame in place; 1 when changed.
   A side of 0 or above 16384 pixels is refused (0) before anything is kept. */
RUI_API int recomp_flash_guard_apply(RecompFlashGuard* guard, uint32_t* pixels, int width, int height,
                                     size_t pitch);
/* Zeroes *out, then copies the guard's statistics into it. */
RUI_API void recomp_flash_guard_get_stats(const RecompFlashGuard* guard, RecompFlashGuardStats* out);

#ifdef __cplusplus
}
#endif

#endif
