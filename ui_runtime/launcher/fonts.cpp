// The launcher's fonts and style: the base Latin font with Japanese, symbol
// and monochrome emoji fonts merged in, the colour emoji sprites as custom
// glyphs, all rasterised at the window's UI scale, and the Dear ImGui style
// made from the theme. The atlas is built on the CPU; the GL upload is its
// own step so that the build also runs without a window.
//
// [SECTION] Glyph ranges and font files
// [SECTION] Style
// [SECTION] Atlas build
// [SECTION] Refresh and upload
#include "launcher/launcher_internal.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "launcher/emoji_text.h"
#include "recomp_emoji_raster.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

// Dear ImGui's own copy of the TrueType reader, private to this unit: the
// font files are parsed with it before the atlas build sees them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "imstb_truetype.h"
#pragma GCC diagnostic pop

// [SECTION] Glyph ranges and font files

namespace {

const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0};
const ImWchar kSymbolRanges[] = {0x2000, 0x206F, 0x2190, 0x21FF, 0x2300, 0x23FF, 0x2460, 0x24FF,
                                 0x25A0, 0x25FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0x2B00, 0x2BFF,
                                 0};
const ImWchar kEmojiRanges[] = {0x1F300, 0x1F5FF, 0x1F600, 0x1F64F, 0x1F680,
                                0x1F6FF, 0x1F900, 0x1F9FF, 0};

uint32_t be32(const unsigned char* p) {
  return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Whether the font directory at offset lies inside the file, with every
// table it lists.
bool tables_inside(const std::vector<unsigned char>& data, size_t offset) {
  if (offset > data.size() || data.size() - offset < 12) return false;
  const unsigned char* d = data.data() + offset;
  const size_t tables = (size_t)d[4] << 8 | d[5];
  if ((data.size() - offset - 12) / 16 < tables) return false;
  for (size_t i = 0; i < tables; ++i) {
    const unsigned char* rec = d + 12 + 16 * i;
    if ((uint64_t)be32(rec + 8) + be32(rec + 12) > data.size()) return false;
  }
  return true;
}

// Dear ImGui's atlas build fails for the whole atlas (and the first frame
// crashes) on a font file it cannot parse, and it stops the program on one
// it cannot open: every file is opened and parsed first, so a missing,
// short or damaged file counts as absent.
bool readable(const std::string& path) {
  if (path.empty()) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<unsigned char> data;
  long size = -1;
  if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
  if (size > 0 && size < (64L << 20) && fseek(f, 0, SEEK_SET) == 0) {
    data.resize((size_t)size);
    if (fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
  }
  fclose(f);
  if (data.size() < 12) return false;
  size_t start = 0;
  if (memcmp(data.data(), "ttcf", 4) == 0) {  // face 0 of a collection
    if (data.size() < 16) return false;
    start = be32(data.data() + 12);
  }
  if (!tables_inside(data, start)) return false;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  stbtt_fontinfo info;
  return offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
}

bool s_logged = false;        // the emoji backend line is printed once per process
bool s_have_scale = false;    // a build exists for this run's context
float s_built_scale = 0.0f;   // UI scale of that build
bool s_fonts_marked = false;  // "rui:fonts_built" is marked once

ImVec4 color(const LauncherColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// [SECTION] Style

// Dear ImGui's dark preset with the theme's colours and metrics. Nothing is
// multiplied by the UI scale: layout is in logical units, and the fonts
// carry the scale through their rasteriser density.
void install_style(const LauncherTheme* th) {
  ImGuiStyle style;
  ImGui::StyleColorsDark(&style);
  style.WindowPadding = ImVec2(th->window_pad, th->window_pad);
  style.WindowRounding = style.ChildRounding = th->panel_rounding;
  style.FramePadding = ImVec2(th->pad_x, th->pad_y);
  style.FrameRounding = style.GrabRounding = th->rounding;
  style.ItemSpacing = ImVec2(th->pad_x, th->pad_y);
  style.ChildBorderSize = style.FrameBorderSize = 1.0f;
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = color(th->text);
  c[ImGuiCol_TextDisabled] = color(th->text_dim);
  c[ImGuiCol_WindowBg] = color(th->bg);
  c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_ScrollbarBg] = color(th->panel);
  c[ImGuiCol_Border] = c[ImGuiCol_ScrollbarGrab] = c[ImGuiCol_Separator] = color(th->border);
  c[ImGuiCol_FrameBg] = c[ImGuiCol_Button] = color(th->control);
  for (ImGuiCol i : {ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_ScrollbarGrabHovered,
                     ImGuiCol_ButtonHovered, ImGuiCol_Header, ImGuiCol_HeaderHovered})
    c[i] = color(th->control_hover);
  c[ImGuiCol_CheckMark] = c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = color(th->accent);
  c[ImGuiCol_NavCursor] = color(th->focus);
  ImGui::GetStyle() = style;
  *rui_imgui_link_color(&ImGui::GetStyle()) = color(th->link);
}

}  // namespace

// [SECTION] Atlas build

LauncherFontPaths fonts_resolve_paths() {
  LauncherFontPaths p;
  p.base = asset("assets/fonts/LatoLatin-Regular.ttf");
  p.jp = asset("assets/fonts/NotoSansJP-Subset.ttf");
  p.symbol = asset("assets/fonts/NotoSansSymbols2-Regular.ttf");
  p.emoji = asset("assets/fonts/OpenMoji-black-glyf.ttf");
  return p;
}

void apply_scale(const LauncherTheme* th, float ui_scale, const LauncherFontPaths& paths) {
  if (!th || !ImGui::GetCurrentContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  ImFontAtlas* atlas = io.Fonts;
  const float size = th->font_size;
  atlas->Clear();

  ImFontConfig cfg;
  cfg.SizePixels = size;
  cfg.OversampleH = cfg.OversampleV = 2;
  cfg.RasterizerDensity = ui_scale > 0.0f ? ui_scale : 1.0f;
  ImFont* base = nullptr;
  if (readable(paths.base)) base = atlas->AddFontFromFileTTF(paths.base.c_str(), size, &cfg, kRanges);
  if (!base) {
    ImFontConfig def = cfg;
    def.OversampleH = def.OversampleV = 1;  // the built-in font is a pixel font
    base = atlas->AddFontDefault(&def);
  }
  ImFontConfig merge = cfg;
  merge.MergeMode = true;
  if (readable(paths.jp))
    atlas->AddFontFromFileTTF(paths.jp.c_str(), size, &merge, atlas->GetGlyphRangesJapanese());
  merge.PixelSnapH = true;
  if (readable(paths.symbol))
    atlas->AddFontFromFileTTF(paths.symbol.c_str(), size, &merge, kSymbolRanges);
  if (readable(paths.emoji))
    atlas->AddFontFromFileTTF(paths.emoji.c_str(), size, &merge, kEmojiRanges);

  // Colour emoji: the sprites are drawn at the font's size and become glyphs.
  emoji_text_set_px((int)lroundf(size));
  std::vector<EmojiSprite>& sprites = emoji_text_sprites();
  bool any_rect = false;
  for (EmojiSprite& s : sprites) {
    s.rect_id = -1;
    if (!s.ready || !base) continue;
    s.rect_id = atlas->AddCustomRectFontGlyph(base, (ImWchar)s.codepoint, s.width, s.height,
                                              (float)(s.width + 1),
                                              ImVec2(0.0f, (size - (float)s.height) / 2.0f));
    any_rect = any_rect || s.rect_id >= 0;
  }

  atlas->Build();
  if (any_rect) {
    unsigned char* pixels = nullptr;
    int tex_w = 0, tex_h = 0;
    atlas->GetTexDataAsRGBA32(&pixels, &tex_w, &tex_h);
    for (const EmojiSprite& s : sprites) {
      if (s.rect_id < 0 || !pixels) continue;
      const ImFontAtlasCustomRect* r = atlas->GetCustomRectByIndex(s.rect_id);
      const int w = s.width < r->Width ? s.width : r->Width;
      const int h = s.height < r->Height ? s.height : r->Height;
      for (int y = 0; y < h; ++y)
        memcpy(pixels + ((size_t)(r->Y + y) * tex_w + r->X) * 4,
               s.rgba.data() + (size_t)y * s.width * 4, (size_t)w * 4);
      // The build marks custom glyphs as tinted by the text colour; a
      // picture keeps its own colours.
      if (ImFontGlyph* g = const_cast<ImFontGlyph*>(base->FindGlyphNoFallback((ImWchar)s.codepoint)))
        g->Colored = 1;
    }
  }

  if (!s_logged) {
    s_logged = true;
    fprintf(stderr, "[rui] color emoji backend: %s; flags: %s\n", recomp_emoji_backend_name(),
            recomp_emoji_flags_available() ? "bundled sheet" : "provider");
  }
  emoji_text_clear_dirty();
  install_style(th);
  s_have_scale = true;
  s_built_scale = ui_scale;
  if (!s_fonts_marked) {
    s_fonts_marked = true;
    launcher_boot_timing_mark("rui:fonts_built");
  }
}

// [SECTION] Refresh and upload

int fonts_refresh(const LauncherTheme* th, float ui_scale, const LauncherFontPaths& paths) {
  if (s_have_scale && ui_scale == s_built_scale && !emoji_text_atlas_dirty()) return 0;
  apply_scale(th, ui_scale, paths);
  return 1;
}

void fonts_upload() {
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  ImGui_ImplOpenGL3_CreateFontsTexture();
}

void fonts_forget_scale() { s_have_scale = false; }
