// Colour-font emoji rasteriser. This build draws with FreeType and HarfBuzz
// from the Noto Color Emoji font, a bitmap-only font with one strike: the
// cluster is shaped (so ZWJ, keycap, skin-tone and tag sequences become one
// glyph), its colour bitmaps are laid on a premultiplied canvas at the
// strike's size, the canvas is box-filtered to the requested height and
// turned into straight RGBA. The Windows entry point stays for callers
// written against it and reports no success.
//
// [SECTION] Font set-up
// [SECTION] Canvas and scaling
// [SECTION] Rendering
#include "recomp_emoji_internal.h"
#include "recomp_emoji_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

// [SECTION] Font set-up

static const char kDefaultFontPath[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Rasteriser state: set up on first use, kept for the life of the process.
static std::string s_font_path = kDefaultFontPath;
static int s_tried = 0;
static int s_ready = 0;
static FT_Library s_ft = nullptr;
static FT_Face s_face = nullptr;
static hb_font_t* s_hb_font = nullptr;

void recomp_emoji_set_font_path(const char* path) {
  if (!s_tried) s_font_path = path ? path : kDefaultFontPath;
}

// Opens the font once and selects its colour strike; 1 when usable.
static int font_ready() {
  if (s_tried) return s_ready;
  s_tried = 1;
  if (FT_Init_FreeType(&s_ft) != 0) return 0;
  if (FT_New_Face(s_ft, s_font_path.c_str(), 0, &s_face) != 0) return 0;
  if (!FT_HAS_COLOR(s_face)) return 0;
  if (s_face->num_fixed_sizes > 0) {
    // Bitmap font: take the tallest strike.
    int best = 0;
    for (int i = 1; i < s_face->num_fixed_sizes; i++) {
      if (s_face->available_sizes[i].height > s_face->available_sizes[best].height) best = i;
    }
    if (FT_Select_Size(s_face, best) != 0) return 0;
  } else if (FT_Set_Pixel_Sizes(s_face, 0, 128) != 0) {
    return 0;
  }
  s_hb_font = hb_ft_font_create_referenced(s_face);
  if (!s_hb_font) return 0;
  hb_ft_font_set_load_flags(s_hb_font, FT_LOAD_COLOR);
  s_ready = 1;
  return 1;
}

// [SECTION] Canvas and scaling

// A premultiplied B, G, R, A picture.
struct Canvas {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};

// Lays a FreeType BGRA bitmap (premultiplied) over the canvas at (x, y).
static void canvas_draw(Canvas* c, const FT_Bitmap* bm, int x0, int y0) {
  for (unsigned ry = 0; ry < bm->rows; ry++) {
    const int y = y0 + (int)ry;
    if (y < 0 || y >= c->h) continue;
    const uint8_t* src = bm->buffer + (ptrdiff_t)ry * bm->pitch;
    for (unsigned rx = 0; rx < bm->width; rx++) {
      const int x = x0 + (int)rx;
      if (x < 0 || x >= c->w) continue;
      const uint8_t* s = src + rx * 4;
      uint8_t* d = &c->px[((size_t)y * (size_t)c->w + (size_t)x) * 4];
      const unsigned keep = 255u - s[3];
      for (int k = 0; k < 4; k++) d[k] = (uint8_t)(s[k] + (d[k] * keep + 127u) / 255u);
    }
  }
}

// Source span [lo, hi) of output cell i when n source pixels map onto m.
struct Span {
  int first = 0, last = 0;  // source pixels first..last-1
  std::vector<float> weight;
};

static std::vector<Span> box_spans(int n, int m) {
  std::vector<Span> spans((size_t)m);
  const double scale = (double)n / (double)m;
  for (int i = 0; i < m; i++) {
    const double lo = i * scale, hi = (i + 1) * scale;
    Span& s = spans[(size_t)i];
    s.first = (int)floor(lo);
    s.last = (int)ceil(hi);
    if (s.last > n) s.last = n;
    if (s.last <= s.first) s.last = s.first + 1;
    double total = 0.0;
    for (int k = s.first; k < s.last; k++) {
      double a = k < lo ? lo : k, b = k + 1 > hi ? hi : k + 1;
      double w = b - a;
      if (w < 0.0) w = 0.0;
      s.weight.push_back((float)w);
      total += w;
    }
    for (float& w : s.weight) w = total > 0.0 ? (float)(w / total) : 1.0f / (float)s.weight.size();
  }
  return spans;
}

// Area-averages the premultiplied canvas to w x h (keeps colours of
// transparent pixels from bleeding in). Returns malloc'ed bytes or NULL.
static uint8_t* canvas_scale(const Canvas& c, int w, int h) {
  const std::vector<Span> xs = box_spans(c.w, w), ys = box_spans(c.h, h);
  std::vector<float> rows((size_t)w * (size_t)c.h * 4);
  for (int y = 0; y < c.h; y++) {
    const uint8_t* src = &c.px[(size_t)y * (size_t)c.w * 4];
    for (int x = 0; x < w; x++) {
      const Span& s = xs[(size_t)x];
      float acc[4] = {0, 0, 0, 0};
      for (int k = s.first; k < s.last; k++) {
        const float wt = s.weight[(size_t)(k - s.first)];
        for (int ch = 0; ch < 4; ch++) acc[ch] += wt * src[(size_t)k * 4 + ch];
      }
      for (int ch = 0; ch < 4; ch++) rows[((size_t)y * (size_t)w + (size_t)x) * 4 + ch] = acc[ch];
    }
  }
  uint8_t* out = (uint8_t*)malloc((size_t)w * (size_t)h * 4);
  if (!out) return nullptr;
  for (int y = 0; y < h; y++) {
    const Span& s = ys[(size_t)y];
    for (int x = 0; x < w; x++) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = s.first; k < s.last; k++) {
        const float wt = s.weight[(size_t)(k - s.first)];
        for (int ch = 0; ch < 4; ch++) acc[ch] += wt * rows[((size_t)k * (size_t)w + (size_t)x) * 4 + ch];
      }
      uint8_t* d = out + ((size_t)y * (size_t)w + (size_t)x) * 4;
      for (int ch = 0; ch < 4; ch++) {
        const float v = acc[ch] + 0.5f;
        d[ch] = (uint8_t)(v >= 255.0f ? 255 : (int)v);
      }
    }
  }
  return out;
}

// [SECTION] Rendering

int recomp_emoji_render_win32(const char* utf8, size_t length, int pixel_height, RecompEmojiImage* out) {
  return 0;
}

const char* recomp_emoji_freetype_name(void) { return "freetype"; }

int recomp_emoji_render_freetype(const char* utf8, size_t length, int pixel_height, RecompEmojiImage* out) {
  if (!out || !utf8 || length == 0 || pixel_height <= 0) return 0;
  memset(out, 0, sizeof *out);
  if (pixel_height > RECOMP_EMOJI_MAX_SIDE || length > 256) return 0;
  if (!font_ready()) return 0;

  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8, (int)length, 0, (int)length);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(s_hb_font, buf, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);

  // Lay the glyphs out on the strike's line: the box is the union of the
  // line (ascender to descender, pen start to end) and every bitmap.
  struct Placed {
    unsigned glyph;
    int x, y;  // bitmap top-left relative to the pen origin on the baseline
  };
  std::vector<Placed> placed;
  const int asc = (int)(s_face->size->metrics.ascender >> 6);
  const int desc = (int)(s_face->size->metrics.descender >> 6);
  int left = 0, right = 0, top = -asc, bottom = -desc;
  long pen = 0;  // 26.6
  int ok = count > 0;
  for (unsigned i = 0; i < count && ok; i++) {
    if (info[i].codepoint == 0) ok = 0;  // not in the font: stays text
    else if (FT_Load_Glyph(s_face, info[i].codepoint, FT_LOAD_COLOR) != 0) ok = 0;
    if (!ok) break;
    const FT_GlyphSlot g = s_face->glyph;
    const int gx = (int)((pen + pos[i].x_offset) >> 6) + g->bitmap_left;
    const int gy = -(int)(pos[i].y_offset >> 6) - g->bitmap_top;
    if (g->bitmap.width > 0 && g->bitmap.rows > 0) {
      if (g->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) ok = 0;
      placed.push_back({info[i].codepoint, gx, gy});
      if (gx < left) left = gx;
      if (gy < top) top = gy;
      if (gx + (int)g->bitmap.width > right) right = gx + (int)g->bitmap.width;
      if (gy + (int)g->bitmap.rows > bottom) bottom = gy + (int)g->bitmap.rows;
    }
    pen += pos[i].x_advance;
    if ((int)(pen >> 6) > right) right = (int)(pen >> 6);
  }
  hb_buffer_destroy(buf);
  if (!ok || placed.empty()) return 0;

  Canvas c;
  c.w = right - left;
  c.h = bottom - top;
  if (c.w <= 0 || c.h <= 0 || c.w > 16 * RECOMP_EMOJI_MAX_SIDE || c.h > 4 * RECOMP_EMOJI_MAX_SIDE) return 0;
  c.px.assign((size_t)c.w * (size_t)c.h * 4, 0);
  for (const Placed& p : placed) {
    if (FT_Load_Glyph(s_face, p.glyph, FT_LOAD_COLOR) != 0) return 0;
    canvas_draw(&c, &s_face->glyph->bitmap, p.x - left, p.y - top);
  }

  // Scale the whole box to the requested height, keeping its shape.
  const int h = pixel_height;
  const double wd = (double)c.w * h / c.h + 0.5;
  if (wd > RECOMP_EMOJI_MAX_SIDE) return 0;
  const int w = wd < 1.0 ? 1 : (int)wd;
  uint8_t* px = canvas_scale(c, w, h);
  if (!px) return 0;
  recomp_emoji_unpremultiply_bgra(px, (size_t)w * (size_t)h);
  out->width = w;
  out->height = h;
  out->pixels = px;
  return 1;
}
