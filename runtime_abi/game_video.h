/*
 * GameVideo groups five function pointers: configure from a mode string, an enabled query, a width
 * choice from drawable and native sizes, and two per-scanline callbacks that write 32-bit pixels
 * into `out`. GVDP is only forward-declared and is passed by const pointer.
 */
#pragma once
#ifndef GAME_VIDEO_H_
#define GAME_VIDEO_H_

#include <stdint.h>

struct GVDP;

typedef struct GameVideo {
    int  (*configure)(const char *mode);
    int  (*enabled)(void);
    int  (*width)(int drawable_w, int drawable_h, int native_w, int native_h);
    void (*scanline)(const struct GVDP *vdp, int line, const uint32_t *native, int native_w, uint32_t *out, int width);
    void (*overlay_scanline)(const struct GVDP *vdp, int line, uint32_t *out, int width);
} GameVideo;

#endif
