// Font atlas builds without a window: the UI scale drives the rasteriser
// density, colour emoji sprites become coloured glyphs carrying their own
// pixels, and re-rendering the sprites stays inside the pixel budget.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "launcher/emoji_text.h"
#include "launcher/launcher_internal.h"

namespace {

// A Dear ImGui context of its own per test, fonts from a known system font
// (the game's shipped fonts are not beside the test program).
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    launcher_theme_by_name(&theme, "snes");
    paths.base = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fonts_forget_scale();
  }
  void TearDown() override { ImGui::DestroyContext(ctx_); }

  // The display form of text, which registers its emoji as sprites.
  static std::string display(const char* text) {
    char out[256];
    emoji_display(text, out, sizeof out);
    return out;
  }

  static const EmojiSprite* sprite_of(const std::string& shown) {
    // A sprite shows as one private-use code point (4 bytes of UTF-8).
    if (shown.size() != 4) return nullptr;
    const unsigned char* s = (const unsigned char*)shown.data();
    const int cp = ((s[0] & 7) << 18) | ((s[1] & 63) << 12) | ((s[2] & 63) << 6) | (s[3] & 63);
    for (const EmojiSprite& e : emoji_text_sprites())
      if (e.codepoint == cp) return &e;
    return nullptr;
  }

  LauncherTheme theme;
  LauncherFontPaths paths;

 private:
  ImGuiContext* ctx_ = nullptr;
};

TEST_F(Fonts, ScaleChangeRebuildsOnceAndKeepsTheSprites) {
  EXPECT_EQ(fonts_refresh(&theme, 1.0f, paths), 1) << "first build";
  const std::string shown = display("\xF0\x9F\x98\x80");  // U+1F600
  const EmojiSprite* sprite = sprite_of(shown);
  ASSERT_NE(sprite, nullptr) << "the grinning face became a sprite";
  ASSERT_TRUE(sprite->ready) << "colour emoji font missing?";
  EXPECT_EQ(fonts_refresh(&theme, 1.0f, paths), 1) << "the new sprite needs the atlas";
  EXPECT_EQ(fonts_refresh(&theme, 1.0f, paths), 0);

  const uint8_t* pixels_before = sprite->rgba.data();
  const std::vector<uint8_t> copy = sprite->rgba;
  EXPECT_EQ(fonts_refresh(&theme, 1.5f, paths), 1);
  EXPECT_EQ(fonts_refresh(&theme, 1.5f, paths), 0) << "rebuilt once";
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ASSERT_FALSE(atlas->ConfigData.empty());
  for (const ImFontConfig& cfg : atlas->ConfigData) EXPECT_EQ(cfg.RasterizerDensity, 1.5f);
  EXPECT_EQ(sprite->rgba.data(), pixels_before) << "sprites are not drawn again";
  EXPECT_EQ(sprite->rgba, copy);
  EXPECT_TRUE(sprite->ready);
  EXPECT_GE(sprite->rect_id, 0);

  // The glyph keeps the picture's colours and the picture is in the atlas.
  const ImFont* base = atlas->Fonts[0];
  const ImFontGlyph* glyph = base->FindGlyphNoFallback((ImWchar)sprite->codepoint);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->Colored, 1u);
  EXPECT_EQ(glyph->AdvanceX, (float)(sprite->width + 1));
  unsigned char* tex = nullptr;
  int tex_w = 0, tex_h = 0;
  atlas->GetTexDataAsRGBA32(&tex, &tex_w, &tex_h);
  const ImFontAtlasCustomRect* r = atlas->GetCustomRectByIndex(sprite->rect_id);
  ASSERT_EQ(r->Width, sprite->width);
  ASSERT_EQ(r->Height, sprite->height);
  int differing_rows = 0;
  for (int y = 0; y < sprite->height; ++y)
    if (memcmp(tex + ((size_t)(r->Y + y) * tex_w + r->X) * 4,
               sprite->rgba.data() + (size_t)y * sprite->width * 4, (size_t)sprite->width * 4))
      ++differing_rows;
  EXPECT_EQ(differing_rows, 0);
  // An ordinary letter stays tinted by the text colour.
  EXPECT_EQ(base->FindGlyphNoFallback('A')->Colored, 0u);
}

TEST_F(Fonts, SpriteBudgetHoldsWhenSpritesAreDrawnAgain) {
  ASSERT_EQ(fonts_refresh(&theme, 1.0f, paths), 1);
  // Forty different faces, U+1F600 to U+1F627.
  for (int i = 0; i < 40; ++i) {
    const char face[5] = {'\xF0', '\x9F', '\x98', (char)(0x80 + i), 0};
    display(face);
  }
  // At 400 pixels a face is about 640 KB, so the 8 MiB budget takes few.
  LauncherTheme big = theme;
  big.font_size = 400.0f;
  apply_scale(&big, 1.0f, paths);
  EXPECT_EQ(emoji_text_px(), 400);
  size_t ready_bytes = 0, largest = 0;
  int ready = 0, left_out = 0;
  for (const EmojiSprite& s : emoji_text_sprites()) {
    if (!s.ready) {
      ++left_out;
      EXPECT_EQ(s.rect_id, -1);
      continue;
    }
    ++ready;
    const size_t bytes = (size_t)s.width * s.height * 4;
    ready_bytes += bytes;
    largest = bytes > largest ? bytes : largest;
    EXPECT_GE(s.rect_id, 0);
  }
  EXPECT_GT(ready, 0);
  EXPECT_GT(left_out, 0) << "some faces stay out of the budget";
  EXPECT_EQ(ready_bytes, emoji_text_sprite_bytes());
  // A picture is drawn only while the held bytes are at most 8,388,607.
  EXPECT_LE(ready_bytes, (size_t)0x7FFFFF + largest);
  EXPECT_FALSE(emoji_text_atlas_dirty());
  // Back at the normal size every face fits again.
  apply_scale(&theme, 1.0f, paths);
  for (const EmojiSprite& s : emoji_text_sprites()) EXPECT_TRUE(s.ready) << s.codepoint;
}

TEST_F(Fonts, MissingBaseFontFallsBackToTheDefaultFont) {
  paths.base = "/nonexistent/font.ttf";
  paths.jp = "";
  apply_scale(&theme, 2.0f, paths);
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas->Fonts.Size, 1);
  EXPECT_EQ(atlas->Fonts[0]->FontSize, theme.font_size);
  EXPECT_EQ(atlas->ConfigData[0].RasterizerDensity, 2.0f);
  EXPECT_TRUE(atlas->IsBuilt());
  // The style comes from the theme.
  const ImGuiStyle& st = ImGui::GetStyle();
  EXPECT_EQ(st.FramePadding.x, theme.pad_x);
  EXPECT_EQ(st.Colors[ImGuiCol_WindowBg].x, theme.bg.r);
  EXPECT_EQ(st.Colors[ImGuiCol_CheckMark].z, theme.accent.b);
}

}  // namespace
