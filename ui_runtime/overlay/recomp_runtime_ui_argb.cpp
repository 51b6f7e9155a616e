// Overlay software renderer: draws the overlay menu and its toast straight
// into the game's ARGB8888 frame with integer arithmetic and a built-in 5x7
// font, scaled by a whole factor from the frame height (224 lines: 1:1).
//
// Index:
//   [SECTION] Palettes and font
//   [SECTION] Drawing primitives
//   [SECTION] Toast
//   [SECTION] Menu

#include <stdint.h>
#include <string.h>

#include "launcher_theme.h"
#include "recomp_runtime_ui.h"
#include "recomp_runtime_ui_internal.h"

// [SECTION] Palettes and font

// The menu's six colours of one family, 0xRRGGBB.
struct MenuPalette {
  uint32_t border, hover, accent, panel, dim, text;
};

// Per family, in LauncherThemeFamily order.
static const MenuPalette kMenuPalettes[LAUNCHER_THEME_FAMILY_COUNT] = {
    {0x2B3550, 0x242F46, 0x9A5CFF, 0x131A28, 0x8690A8, 0xEBEDF6},  // default
    {0x283147, 0x202C45, 0x2D7CFF, 0x121725, 0x7D89A2, 0xE8EBF5},  // PS
    {0x2D381F, 0x232C18, 0x9A5CFF, 0x141A0F, 0x8A9279, 0xE9ECDF},  // GB
    {0x3B2943, 0x2D1F34, 0x9A5CFF, 0x1A121D, 0x97899E, 0xEEEAF0},  // GBC
    {0x342F52, 0x292545, 0x766CF0, 0x17152A, 0x8582A4, 0xEBEAF4},  // GBA
    {0x33373C, 0x2C2F36, 0xE43127, 0x181B1E, 0x898E95, 0xEBEBED},  // NES
    {0x34363B, 0x2C2E34, 0x3473DF, 0x181A1D, 0x898E97, 0xECEDF0},  // N64
    {0x343B44, 0x212A30, 0x5392EC, 0x13151A, 0x8E97A2, 0xEBEFF4},  // NDS
    {0x25344B, 0x1F2C43, 0x16A1E6, 0x111725, 0x7E8AA3, 0xE9ECF5},  // GE
};

// Glyphs of the codes 32..95: row r (0 at the top) is bits 5r..5r+4, bit 4
// of a row is its leftmost column.
static const uint64_t kFont5x7[64] = {
    0x000000000ULL, 0x100421084ULL, 0x100420A2EULL, 0x015F52BEAULL,  // 32..35
    0x100420A2EULL, 0x460821051ULL, 0x100420A2EULL, 0x000000884ULL,  // 36..39
    0x088842082ULL, 0x208210888ULL, 0x100420A2EULL, 0x0084F9080ULL,  // 40..43
    0x10C600000ULL, 0x0000F8000ULL, 0x18C000000ULL, 0x410820841ULL,  // 44..47
    0x3A39ACE2EULL, 0x388421184ULL, 0x7D041062EULL, 0x78217043EULL,  // 48..51
    0x085F928C2ULL, 0x7821F421FULL, 0x3A31F420EULL, 0x21082083FULL,  // 52..55
    0x3A317462EULL, 0x38217C62EULL, 0x008401080ULL, 0x100420A2EULL,  // 56..59
    0x088882082ULL, 0x001F07C00ULL, 0x208208888ULL, 0x10041062EULL,  // 60..63
    0x100420A2EULL, 0x4631FC62EULL, 0x7A31F463EULL, 0x3A308422EULL,  // 64..67
    0x7A318C63EULL, 0x7E10F421FULL, 0x4210F421FULL, 0x3E31BC22EULL,  // 68..71
    0x4631FC631ULL, 0x38842108EULL, 0x325210847ULL, 0x4654C5251ULL,  // 72..75
    0x7E1084210ULL, 0x4631AD771ULL, 0x46319D731ULL, 0x3A318C62EULL,  // 76..79
    0x4210F463EULL, 0x36558C62EULL, 0x4654F463EULL, 0x78217420FULL,  // 80..83
    0x10842109FULL, 0x3A318C631ULL, 0x11518C631ULL, 0x2AB5AC631ULL,  // 84..87
    0x462A22A31ULL, 0x108422A31ULL, 0x7E082083FULL, 0x39084210EULL,  // 88..91
    0x100420A2EULL, 0x38421084EULL, 0x100420A2EULL, 0x7C0000000ULL,  // 92..95
};

// Shown for codes the font lacks (a question-mark shape).
static const uint64_t kFallbackGlyph = 0x100420A2EULL;

static const char kDefaultHint[] = "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";

// [SECTION] Drawing primitives

// The frame being drawn: pitch is in bytes.
struct Frame {
  uint32_t* pixels;
  int width, height;
  int pitch;
};

static uint32_t* frame_row(const Frame* f, int y) {
  return (uint32_t*)((uint8_t*)f->pixels + (size_t)y * (size_t)f->pitch);
}

// Fills a rectangle clipped to the frame: opaque at alpha 255, otherwise
// each channel blended as (a * new + (255 - a) * old) / 255. Every pixel
// written gets alpha 0xFF.
static void rect(const Frame* f, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t rgb, int alpha) {
  int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
  int64_t x1 = x + w > f->width ? f->width : x + w;
  int64_t y1 = y + h > f->height ? f->height : y + h;
  if (x0 >= x1 || y0 >= y1) return;
  if (alpha >= 255) {
    uint32_t px = 0xFF000000u | (rgb & 0xFFFFFFu);
    for (int64_t yy = y0; yy < y1; ++yy) {
      uint32_t* row = frame_row(f, (int)yy);
      for (int64_t xx = x0; xx < x1; ++xx) row[xx] = px;
    }
    return;
  }
  uint32_t a = alpha < 0 ? 0 : (uint32_t)alpha, keep = 255 - a;
  uint32_t nr = (rgb >> 16) & 0xFF, ng = (rgb >> 8) & 0xFF, nb = rgb & 0xFF;
  for (int64_t yy = y0; yy < y1; ++yy) {
    uint32_t* row = frame_row(f, (int)yy);
    for (int64_t xx = x0; xx < x1; ++xx) {
      uint32_t old = row[xx];
      uint32_t r = (a * nr + keep * ((old >> 16) & 0xFF)) / 255;
      uint32_t g = (a * ng + keep * ((old >> 8) & 0xFF)) / 255;
      uint32_t b = (a * nb + keep * (old & 0xFF)) / 255;
      row[xx] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
}

// Four opaque bars of thickness t along the edges of the box.
static void outline(const Frame* f, int64_t x, int64_t y, int64_t w, int64_t h, int64_t t, uint32_t rgb) {
  rect(f, x, y, w, t, rgb, 255);
  rect(f, x, y + h - t, w, t, rgb, 255);
  rect(f, x, y, t, h, rgb, 255);
  rect(f, x + w - t, y, t, h, rgb, 255);
}

// Width of the first n bytes of text: bytes from 128 up take no room.
static int64_t text_width_n(const char* text, size_t n, int scale) {
  int64_t count = 0;
  for (size_t i = 0; i < n; ++i)
    if ((unsigned char)text[i] < 128) ++count;
  return count * 6 * scale;
}

static int64_t text_width(const char* text, int scale) { return text_width_n(text, strlen(text), scale); }

// Draws the first n bytes of text with its top-left at (x, y); stops before
// the first glyph whose right edge would pass `limit`.
static void draw_text_n(const Frame* f, int64_t x, int64_t y, int scale, uint32_t rgb, const char* text,
                        size_t n, int64_t limit) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)text[i];
    if (c >= 128) continue;
    if (c >= 'a' && c <= 'z') c = (unsigned char)(c - 'a' + 'A');
    uint64_t glyph = (c < 32 || c > 95) ? kFallbackGlyph : kFont5x7[c - 32];
    if (x + 5 * scale > limit) return;
    for (int r = 0; r < 7; ++r)
      for (int col = 0; col < 5; ++col)
        if ((glyph >> (5 * r + (4 - col))) & 1) rect(f, x + col * scale, y + r * scale, scale, scale, rgb, 255);
    x += 6 * scale;
  }
}

static void draw_text(const Frame* f, int64_t x, int64_t y, int scale, uint32_t rgb, const char* text,
                      int64_t limit) {
  draw_text_n(f, x, y, scale, rgb, text, strlen(text), limit);
}

// A theme colour as 0xRRGGBB, each channel times 255 truncated.
static uint32_t theme_rgb(const LauncherColor& c) {
  return ((uint32_t)(c.r * 255.0f) << 16) | ((uint32_t)(c.g * 255.0f) << 8) | (uint32_t)(c.b * 255.0f);
}

// [SECTION] Toast

// Draws the toast box at the top of the frame with scale d.
static void render_toast_argb(const RecompRuntimeUi* ui, const Frame* f, int d) {
  enum { kMaxLines = 8 };
  const char* lines[kMaxLines];
  size_t lens[kMaxLines];
  int count = 0;
  int title_line = ui->toast_title[0] != 0;
  if (title_line) {
    lines[count] = ui->toast_title;
    lens[count++] = strlen(ui->toast_title);
  }
  const char* p = ui->toast_body;
  while (*p && count < kMaxLines) {
    const char* end = strchr(p, '\n');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    lines[count] = p;
    lens[count++] = n;
    if (!end) break;
    p = end + 1;  // a line feed at the very end starts no line
  }
  if (count == 0) return;

  LauncherTheme theme;
  launcher_theme_by_name(&theme, ui->desc.system_name);
  uint32_t panel = theme_rgb(theme.panel), link = theme_rgb(theme.link), text = theme_rgb(theme.text);

  int64_t widest = 0;
  for (int i = 0; i < count; ++i) {
    int64_t w = text_width_n(lines[i], lens[i], d);
    if (w > widest) widest = w;
  }
  int64_t box_w = widest + 8 * d;
  if (box_w > (int64_t)f->width - 2 * d) box_w = (int64_t)f->width - 2 * d;
  int64_t box_h = 9 * d * count + 6 * d;
  int64_t x = ((int64_t)f->width - box_w) / 2, y = 4 * d;
  rect(f, x, y, box_w, box_h, panel, (int)(230.0f * ui->window_alpha));
  outline(f, x, y, box_w, box_h, d == 1 ? 1 : d / 2, link);
  for (int i = 0; i < count; ++i)
    draw_text_n(f, x + 4 * d, 8 * d + 9 * d * i, d, (title_line && i == 0) ? link : text, lines[i], lens[i],
                x + box_w - 4 * d);
}

// [SECTION] Menu

void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int width, int height, int pitch) {
  if (!ui || !pixels || width <= 0 || height <= 0 || (int64_t)pitch < 4 * (int64_t)width) return;
  Frame frame = {pixels, width, height, pitch};
  const Frame* f = &frame;
  const int s = height / 224 ? height / 224 : 1;
  const int toast = recomp_runtime_ui_toast_visible(ui);
  if (!ui->open) {
    if (toast) render_toast_argb(ui, f, s);
    return;
  }
  const MenuPalette& pal = kMenuPalettes[launcher_theme_family(ui->desc.system_name)];

  // Dim the picture: 130 at the default backdrop of 150/255.
  float dim = 130.0f * ui->backdrop / (150.0f / 255.0f);
  rect(f, 0, 0, width, height, 0x000000, dim >= 255.0f ? 255 : (int)dim);

  // Panel and its outline.
  int64_t P = 244 * s < (int64_t)width - 12 * s ? 244 * s : (int64_t)width - 12 * s;
  int64_t x0 = ((int64_t)width - P) / 2;
  rect(f, x0, 6 * s, P, (int64_t)height - 12 * s, pal.panel, (int)(238.0f * ui->window_alpha));
  outline(f, x0, 6 * s, P, (int64_t)height - 12 * s, s, pal.accent);

  // Title and subtitle.
  const int64_t L = x0 + 8 * s, R = x0 + P - 8 * s, inner = P - 16 * s;
  const char* title = ui->desc.title ? ui->desc.title : "Settings";
  draw_text(f, L, 14 * s, s, pal.accent, title, R);
  int64_t shift = 0;
  const char* subtitle = ui->desc.subtitle;
  if (subtitle && subtitle[0]) {
    int64_t sw = text_width(subtitle, s);
    if (text_width(title, s) + 4 * s + sw > inner) shift = 10 * s;
    int64_t sx = R - sw > L ? R - sw : L;
    draw_text(f, sx, 14 * s + shift, s, pal.dim, subtitle, R);
  }
  rect(f, L, 30 * s + shift, inner, s, pal.border, 255);

  // List of sections or of the current section's items.
  const int64_t T = 38 * s + shift, B = (int64_t)height - 6 * s - 28 * s, row_h = 15 * s;
  int64_t visible = (B - T) / row_h;
  if (visible < 1) visible = 1;
  size_t count, pos;
  if (ui->in_section) {
    count = recomp_runtime_ui_section_item_count(ui, ui->section);
    pos = ui->item;
  } else {
    count = ui->section_count;
    pos = ui->section;
  }
  size_t first = pos < (size_t)visible ? 0 : pos - (size_t)visible + 1;
  for (size_t k = 0; k < (size_t)visible && first + k < count; ++k) {
    size_t r = first + k;
    int64_t y = T + row_h * (int64_t)k;
    int selected = r == pos;
    if (selected) rect(f, x0 + 4 * s, y - 3 * s, P - 8 * s, row_h, pal.hover, 255);
    if (!ui->in_section) {
      draw_text(f, L, y, s, selected ? pal.text : pal.dim, ui->sections[r], R - 12 * s);
      draw_text(f, R - 5 * s, y, s, selected ? pal.accent : pal.dim, ">", R);
      continue;
    }
    const RecompRuntimeUiItem* item = recomp_runtime_ui_section_item(ui, ui->section, r);
    if (!item) break;
    char value[64];
    recomp_runtime_ui_value_text(ui, item, RECOMP_RUNTIME_UI_VALUE_SOFTWARE, value, sizeof value);
    int bright = selected && recomp_runtime_ui_item_enabled(ui, item);
    int64_t vx = R - text_width(value, s);
    draw_text(f, vx, y, s, bright ? pal.accent : pal.dim, value, R);
    draw_text(f, L, y, s, bright ? pal.text : pal.dim, recomp_runtime_ui_str(item->label), vx - 8 * s);
  }

  // Footer rule, hint and status.
  rect(f, L, B - 4 * s, inner, s, pal.border, 255);
  const char* hint = kDefaultHint;
  if (ui->in_section) {
    const RecompRuntimeUiItem* item = recomp_runtime_ui_section_item(ui, ui->section, ui->item);
    if (item && item->help && item->help[0]) hint = item->help;
  }
  draw_text(f, L, B + 3 * s, s, pal.dim, hint, R);
  if (ui->status_frames > 0) {
    draw_text(f, R - text_width(ui->status_text, s), (int64_t)height - 6 * s - 12 * s, s, pal.accent,
              ui->status_text, R);
    --ui->status_frames;
  }
  if (toast) render_toast_argb(ui, f, s);
}
