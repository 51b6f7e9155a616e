// Helpers the emoji rasteriser's modules share inside the library.
#pragma once

#include <stddef.h>
#include <stdint.h>

/// Turns count pixels of premultiplied B, G, R, A into straight R, G, B, A in
/// place: alpha 0 or 255 only swaps red and blue; otherwise each colour byte
/// becomes min(255, value * 255 / alpha), rounded down.
void recomp_emoji_unpremultiply_bgra(uint8_t* pixels, size_t count);

/// Chooses the colour emoji font file before the first colour render (NULL:
/// the system's Noto Color Emoji). Later calls have no effect.
void recomp_emoji_set_font_path(const char* path);
