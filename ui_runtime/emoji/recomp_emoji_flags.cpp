// Flag sheet: country flags drawn from a picture of 26 x 26 cells, the cell
// of country code XY at row X, column Y. The sheet is decoded once; a
// presence table answers which cells hold a flag.
#include "recomp_emoji_raster.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

// The loaded sheet (RGBA, 8 bits a channel); replaced only by a later
// successful load.
static uint8_t* s_sheet = nullptr;
// Row stride of the sheet in pixels; each cell is one twenty-sixth of the sheet's width and
// height.
static int s_sheet_w = 0;
static int s_cell_w = 0;
static int s_cell_h = 0;
// Nonzero where the cell at [first letter][second letter] has at least one pixel with nonzero
// alpha; rebuilt on every successful load.
static uint8_t s_present[26][26];

// 'A'..'Z' or 'a'..'z' to 0..25; -1 for anything else.
static int letter_index(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a';
  return -1;
}

// Returns 1 on success; any 0 keeps the sheet loaded before. Both sides must be multiples of 26
// and at least 26, so a 1872 x 1404 picture gives cells of 72 x 54.
int recomp_emoji_flags_load(const char* path) {
  if (!path || !path[0]) return 0;
  int w = 0, h = 0, n = 0;
  uint8_t* px = stbi_load(path, &w, &h, &n, 4);
  if (!px) return 0;
  if (w <= 25 || h <= 25 || w % 26 != 0 || h % 26 != 0) {
    stbi_image_free(px);
    return 0;
  }
  // The old sheet is released only after the new one has passed the size checks, so a refused
  // picture never leaves the flags without a sheet.
  stbi_image_free(s_sheet);
  s_sheet = px;
  s_sheet_w = w;
  s_cell_w = w / 26;
  s_cell_h = h / 26;
  memset(s_present, 0, sizeof s_present);
  for (int row = 0; row < 26; row++) {
    for (int col = 0; col < 26; col++) {
      uint8_t found = 0;
      // The row loop stops at the first pixel found with any alpha, so a full cell is decided
      // after one pixel.
      for (int y = 0; y < s_cell_h && !found; y++) {
        // Top-left of cell (row, col) plus y lines down, in bytes: pixels times 4 channels.
        const uint8_t* line = px + ((size_t)(row * s_cell_h + y) * (size_t)w + (size_t)(col * s_cell_w)) * 4;
        for (int x = 0; x < s_cell_w; x++) {
          if (line[(size_t)x * 4 + 3] != 0) {
            found = 1;
            break;
          }
        }
      }
      s_present[row][col] = found;
    }
  }
  return 1;
}

int recomp_emoji_flags_available(void) { return s_sheet != nullptr; }

int recomp_emoji_flags_has(char first, char second) {
  const int a = letter_index(first), b = letter_index(second);
  if (!s_sheet || a < 0 || b < 0) return 0;
  return s_present[a][b];
}

// Accepts exactly two regional indicator symbols (U+1F1E6..U+1F1FF), each four UTF-8 bytes F0 9F
// 87 A6..BF, and maps the last byte to a letter: 0xA6 gives 'A', 0xBF gives 'Z'.
int recomp_emoji_flags_code(const char* utf8, size_t length, char* first, char* second) {
  if (!utf8 || length != 8) return 0;
  const uint8_t* p = (const uint8_t*)utf8;
  for (int k = 0; k < 8; k += 4) {
    if (p[k] != 0xF0 || p[k + 1] != 0x9F || p[k + 2] != 0x87 || p[k + 3] < 0xA6 || p[k + 3] > 0xBF)
      return 0;
  }
  if (first) *first = (char)('A' + (p[3] - 0xA6));
  if (second) *second = (char)('A' + (p[7] - 0xA6));
  return 1;
}

int recomp_emoji_flags_render(char first, char second, int pixel_height, RecompEmojiImage* out) {
  // Clearing out first means every failed call leaves an empty image behind.
  if (out) memset(out, 0, sizeof *out);
  const int row = letter_index(first), col = letter_index(second);
  if (!out || row < 0 || col < 0 || !s_sheet || !s_present[row][col]) return 0;
  // The same bound as the colour font's pictures keeps W * H * 4 small.
  if (pixel_height <= 0 || pixel_height > RECOMP_EMOJI_MAX_SIDE) return 0;
  const int H = pixel_height;
  // Keeps the cell's shape: a 72 x 54 cell at height 27 gives 72 * 27 / 54 + 0.5 = 36.5, truncated
  // to 36.
  const int W = (int)((float)s_cell_w * (float)H / (float)s_cell_h + 0.5f);
  if (W <= 0 || W > RECOMP_EMOJI_MAX_SIDE) return 0;
  const size_t bytes = (size_t)W * (size_t)H * 4u;
  uint8_t* dst = (uint8_t*)malloc(bytes);
  if (!dst) return 0;

  const float sx = (float)s_cell_w / (float)W;
  const float sy = (float)s_cell_h / (float)H;
  const uint8_t* cell = s_sheet + ((size_t)row * (size_t)s_cell_h * (size_t)s_sheet_w +
                                   (size_t)col * (size_t)s_cell_w) * 4;
  for (int i = 0; i < H; i++) {
    // Output row i averages source rows [i * sy, (i + 1) * sy), widened to at least one row and
    // clipped to the cell; when enlarging, each output pixel copies one source pixel.
    int r0 = (int)((float)i * sy), r1 = (int)((float)(i + 1) * sy);
    if (r1 <= r0) r1 = r0 + 1;
    if (r1 > s_cell_h) r1 = s_cell_h;
    for (int j = 0; j < W; j++) {
      int c0 = (int)((float)j * sx), c1 = (int)((float)(j + 1) * sx);
      if (c1 <= c0) c1 = c0 + 1;
      if (c1 > s_cell_w) c1 = s_cell_w;
      float n = 0.0f, t = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
      for (int r = r0; r < r1; r++) {
        const uint8_t* p = cell + ((size_t)r * (size_t)s_sheet_w + (size_t)c0) * 4;
        for (int c = c0; c < c1; c++, p += 4) {
          // Colour is weighted by alpha so transparent pixels do not tint the edge; alpha becomes
          // the mean coverage.
          const float a = (float)p[3] / 255.0f;
          n += 1.0f;
          t += a;
          sr += (float)p[0] * a;
          sg += (float)p[1] * a;
          sb += (float)p[2] * a;
        }
      }
      uint8_t* o = dst + ((size_t)i * (size_t)W + (size_t)j) * 4;
      // A block with no coverage comes out fully transparent black.
      if (n == 0.0f || t <= 0.0f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = (uint8_t)((int)(sr / t + 0.5f) & 0xFF);
      o[1] = (uint8_t)((int)(sg / t + 0.5f) & 0xFF);
      o[2] = (uint8_t)((int)(sb / t + 0.5f) & 0xFF);
      // Two pixels, one opaque with red 200 and one transparent, give t = 1 and n = 2: red 200,
      // alpha 127.5 + 0.5 = 128.
      o[3] = (uint8_t)((int)(t / n * 255.0f + 0.5f) & 0xFF);
    }
  }
  out->width = W;
  out->height = H;
  out->pixels = dst;
  return 1;
}
