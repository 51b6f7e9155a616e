/* Emoji: finding emoji sequences (clusters) in UTF-8 text so that they can
   be drawn as colour pictures. */
#ifndef RECOMP_EMOJI_H
#define RECOMP_EMOJI_H

#include <stddef.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Finds the first emoji cluster that begins at or after byte `start` of the
   first `length` bytes of text (no terminator needed). 1 with its byte
   offset and length written; 0 (outputs untouched) when there is none or
   text or an output is NULL. Reads only its arguments. */
RUI_API int recomp_emoji_scan(const char* text, size_t length, size_t start, size_t* offset_out,
                              size_t* length_out);

#ifdef __cplusplus
}
#endif

#endif
