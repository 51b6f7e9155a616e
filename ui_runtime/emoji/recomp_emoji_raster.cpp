// Emoji rasteriser dispatch: flags from the sheet, other emoji from the colour
// font backend, the one-time backend probe, and the straight-alpha conversion
// the backends share.
#include "recomp_emoji_internal.h"
#include "recomp_emoji_raster.h"

#include <stdlib.h>
#include <string.h>

// Backend probe: runs once, on the first question or colour render.
static int s_probed = 0;
static int s_backend = 0;

static int backend_probe() {
  if (!s_probed) {
    s_probed = 1;
    RecompEmojiImage img = {0, 0, nullptr};
    s_backend = recomp_emoji_render_freetype("\xF0\x9F\x98\x80", 4, 16, &img) ? 1 : 0;
    recomp_emoji_free(&img);
  }
  return s_backend;
}

void recomp_emoji_unpremultiply_bgra(uint8_t* px, size_t count) {
  for (size_t i = 0; i < count; i++, px += 4) {
    const unsigned b = px[0], g = px[1], r = px[2], a = px[3];
    if (a == 0 || a == 255) {
      px[0] = (uint8_t)r;
      px[2] = (uint8_t)b;
      continue;
    }
    const unsigned rr = r * 255 / a, gg = g * 255 / a, bb = b * 255 / a;
    px[0] = (uint8_t)(rr > 255 ? 255 : rr);
    px[1] = (uint8_t)(gg > 255 ? 255 : gg);
    px[2] = (uint8_t)(bb > 255 ? 255 : bb);
  }
}

int recomp_emoji_render(const char* utf8, size_t length, int pixel_height, RecompEmojiImage* out) {
  if (!utf8 || length == 0 || pixel_height <= 0 || !out) return 0;
  memset(out, 0, sizeof *out);
  char first = 0, second = 0;
  if (recomp_emoji_flags_code(utf8, length, &first, &second) && recomp_emoji_flags_has(first, second))
    return recomp_emoji_flags_render(first, second, pixel_height, out);
  if (!backend_probe()) return 0;
  return recomp_emoji_render_freetype(utf8, length, pixel_height, out);
}

void recomp_emoji_free(RecompEmojiImage* image) {
  if (!image) return;
  free(image->pixels);
  image->pixels = nullptr;
  image->width = 0;
  image->height = 0;
}

const char* recomp_emoji_backend_name(void) { return backend_probe() ? "freetype" : "none"; }

int recomp_emoji_backend_available(void) { return backend_probe(); }
