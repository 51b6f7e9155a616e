/* Colour emoji pictures: one emoji cluster (UTF-8, as the scanner finds it)
   drawn into a straight-alpha RGBA picture of a requested pixel height.
   Country flags come from the flag sheet assets/img/flags.png (26 x 26 cells,
   row = first letter, column = second letter); every other emoji from the
   system's colour emoji font. Not for concurrent use: call from one thread. */
#ifndef RECOMP_EMOJI_RASTER_H
#define RECOMP_EMOJI_RASTER_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* One picture: width * height pixels, rows top to bottom without gaps, bytes
   R, G, B, A, colour not premultiplied. The pixels come from malloc and
   belong to the caller until recomp_emoji_free. A call refused for its
   arguments leaves the record untouched; a later failure leaves it zero. */
typedef struct RecompEmojiImage {
  int width;
  int height;
  uint8_t* pixels;
} RecompEmojiImage;

/* Largest width or height of a picture, in pixels. */
#define RECOMP_EMOJI_MAX_SIDE 1024

/* Draws a cluster: a flag the sheet has comes from the sheet, anything else
   from the colour font. 1 on success. */
RUI_API int recomp_emoji_render(const char* utf8, size_t length, int pixel_height, RecompEmojiImage* out);
/* Frees the pixels and zeroes the record; NULL is ignored. */
RUI_API void recomp_emoji_free(RecompEmojiImage* image);
/* "freetype" when the colour font renders, else "none" (probed once). */
RUI_API const char* recomp_emoji_backend_name(void);
/* 1 when the colour font renders (probed once). */
RUI_API int recomp_emoji_backend_available(void);

/* The Windows colour-font rasteriser; not in this build: returns 0. */
RUI_API int recomp_emoji_render_win32(const char* utf8, size_t length, int pixel_height, RecompEmojiImage* out);
/* The colour-font rasteriser of this build (FreeType and HarfBuzz with the
   Noto Color Emoji font). 1 on success. */
RUI_API int recomp_emoji_render_freetype(const char* utf8, size_t length, int pixel_height,
                                         RecompEmojiImage* out);
/* Name of the colour-font rasteriser: "freetype". */
RUI_API const char* recomp_emoji_freetype_name(void);

/* Loads a flag sheet (sides multiples of 26); 1 when accepted. A refused
   sheet leaves an earlier one in place. */
RUI_API int recomp_emoji_flags_load(const char* path);
/* 1 while a sheet is loaded. */
RUI_API int recomp_emoji_flags_available(void);
/* 1 when the sheet has a flag for the two letters (either case). */
RUI_API int recomp_emoji_flags_has(char first, char second);
/* 1 when the text is exactly one pair of regional indicators; stores the
   upper-case letters into the outputs that are not NULL. */
RUI_API int recomp_emoji_flags_code(const char* utf8, size_t length, char* first, char* second);
/* Draws the flag of the two letters at the pixel height. 1 on success. */
RUI_API int recomp_emoji_flags_render(char first, char second, int pixel_height, RecompEmojiImage* out);

#ifdef __cplusplus
}
#endif

#endif
