/* Frame blend: an optional filter that averages each finished ARGB8888
   frame with the previous one, smoothing effects drawn on alternate frames.
   One state per picture stream. */
#ifndef RECOMP_FRAME_BLEND_H
#define RECOMP_FRAME_BLEND_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque blend state. */
typedef struct RecompFrameBlend RecompFrameBlend;

/* New state with no kept frame; NULL when memory runs out. */
RUI_API RecompFrameBlend* recomp_frame_blend_create(void);
RUI_API void recomp_frame_blend_destroy(RecompFrameBlend* blend);
/* Forgets the kept frame; the next frame passes unchanged. */
RUI_API void recomp_frame_blend_reset(RecompFrameBlend* blend);
/* Averages the frame with the previous one and keeps the new one;
   1 when it blended, 0 for the first frame of a size or bad arguments
   (a side of 0 or above 16384 pixels is refused before anything is kept). */
RUI_API int recomp_frame_blend_apply(RecompFrameBlend* blend, uint32_t* pixels, int width, int height,
                                     size_t pitch);
/* Averages the frame with the kept one without keeping it (the same frame
   presented again); 1 when it blended. */
RUI_API int recomp_frame_blend_apply_holding(RecompFrameBlend* blend, uint32_t* pixels, int width, int height,
                                             size_t pitch);

#ifdef __cplusplus
}
#endif

#endif
