// Emoji pictures: the straight-alpha conversion, the flag sheet (written by
// the test) and real renders of the system's colour emoji font.
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "emoji_sheet_util.h"
#include "emoji/recomp_emoji_internal.h"
#include "recomp_emoji_raster.h"
#include "tempdir.h"

namespace {

struct Px {
  uint8_t b0, b1, b2, b3;
};

TEST(EmojiAlpha, PremultipliedBgraBecomesStraightRgba) {
  struct Case {
    Px in;   // B, G, R, A
    Px out;  // R, G, B, A
  } cases[] = {
      {{64, 32, 128, 128}, {255, 63, 127, 128}},  // 128*255/128, 32*255/128=63.75, 64*255/128=127.5
      {{10, 20, 30, 255}, {30, 20, 10, 255}},     // opaque: only red and blue swap
      {{7, 8, 9, 0}, {9, 8, 7, 0}},               // transparent: only red and blue swap
      {{50, 100, 200, 200}, {255, 127, 63, 200}},
      {{90, 90, 90, 60}, {255, 255, 255, 60}},    // values above alpha clamp to 255
      {{1, 0, 2, 3}, {170, 0, 85, 3}},
  };
  for (const Case& c : cases) {
    uint8_t px[4] = {c.in.b0, c.in.b1, c.in.b2, c.in.b3};
    recomp_emoji_unpremultiply_bgra(px, 1);
    EXPECT_EQ(px[0], c.out.b0) << int(c.in.b3);
    EXPECT_EQ(px[1], c.out.b1) << int(c.in.b3);
    EXPECT_EQ(px[2], c.out.b2) << int(c.in.b3);
    EXPECT_EQ(px[3], c.out.b3) << int(c.in.b3);
  }
}

// UTF-8 of regional indicators for two letters.
std::string flag_text(char a, char b) {
  std::string s = "\xF0\x9F\x87";
  s += (char)(0xA6 + (a - 'A'));
  s += "\xF0\x9F\x87";
  s += (char)(0xA6 + (b - 'A'));
  return s;
}

TEST(EmojiFlags, CodeRecognisesExactlyOnePair) {
  const std::string us = flag_text('U', 'S');
  struct Case {
    std::string text;
    int ok;
    char a, b;
  } cases[] = {
      {us, 1, 'U', 'S'},
      {flag_text('A', 'Z'), 1, 'A', 'Z'},
      {us + "x", 0, 0, 0},              // a further byte
      {us.substr(0, 4), 0, 0, 0},       // one indicator
      {"\xF0\x9F\x87\xA5\xF0\x9F\x87\xA6", 0, 0, 0},  // U+1F1E5 is no letter
      {"\xF0\x9F\x87\xC0\xF0\x9F\x87\xA6", 0, 0, 0},  // past Z
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 0, 0, 0},  // two faces
  };
  for (const Case& c : cases) {
    char a = 0, b = 0;
    EXPECT_EQ(recomp_emoji_flags_code(c.text.data(), c.text.size(), &a, &b), c.ok);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
  char a = 0;
  EXPECT_EQ(recomp_emoji_flags_code(us.data(), us.size(), &a, nullptr), 1);
  EXPECT_EQ(a, 'U');
  EXPECT_EQ(recomp_emoji_flags_code(nullptr, 8, &a, nullptr), 0);
}

// One test holds the sheet's whole life: the sheet is process-wide state.
TEST(EmojiFlags, SheetLoadHasAndRender) {
  vt::TempDir dir;
  EXPECT_EQ(recomp_emoji_flags_available(), 0);
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 0);

  // 520 x 390: cells of 20 x 15. US: a 20 x 15 pattern of distinct colours.
  et::Sheet s = et::blank_sheet(520, 390);
  const int cx = ('S' - 'A') * 20, cy = ('U' - 'A') * 15;
  for (int y = 0; y < 15; y++)
    for (int x = 0; x < 20; x++) {
      uint8_t* p = s.at(cx + x, cy + y);
      p[0] = (uint8_t)(x * 12), p[1] = (uint8_t)(y * 16), p[2] = 200, p[3] = 255;
    }
  s.fill_cell('F', 'R', 0, 0, 255, 255);
  // DE: an opaque blue left column, the rest transparent but coloured red.
  s.fill_cell('D', 'E', 255, 0, 0, 0);
  for (int y = 0; y < 15; y++) {
    uint8_t* p = s.at(('E' - 'A') * 20, ('D' - 'A') * 15 + y);
    p[0] = 0, p[1] = 0, p[2] = 255, p[3] = 255;
  }
  // JP: colour but alpha 0 everywhere: absent.
  s.fill_cell('J', 'P', 255, 255, 255, 0);
  ASSERT_TRUE(et::write_png(dir.file("flags.png"), s));
  ASSERT_EQ(recomp_emoji_flags_load(dir.file("flags.png").c_str()), 1);
  EXPECT_EQ(recomp_emoji_flags_available(), 1);

  struct HasCase {
    char a, b;
    int has;
  } has_cases[] = {{'U', 'S', 1}, {'u', 's', 1}, {'U', 's', 1}, {'F', 'R', 1}, {'D', 'E', 1}, {'J', 'P', 0},
                   {'S', 'U', 0}, {'1', 'S', 0}, {'U', '9', 0}, {'[', 'S', 0}};
  for (const HasCase& c : has_cases) EXPECT_EQ(recomp_emoji_flags_has(c.a, c.b), c.has) << c.a << c.b;

  // Height 15: the cell itself.
  RecompEmojiImage img = {0, 0, nullptr};
  ASSERT_EQ(recomp_emoji_flags_render('u', 's', 15, &img), 1);
  ASSERT_EQ(img.width, 20);
  ASSERT_EQ(img.height, 15);
  for (int y = 0; y < 15; y++)
    for (int x = 0; x < 20; x++) {
      const uint8_t* o = img.pixels + ((size_t)y * 20 + x) * 4;
      ASSERT_EQ(memcmp(o, s.at(cx + x, cy + y), 4), 0) << x << "," << y;
    }
  recomp_emoji_free(&img);
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(img.width, 0);

  // Height 30: 40 x 30, each source pixel spread over 2 x 2.
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 30, &img), 1);
  ASSERT_EQ(img.width, 40);
  ASSERT_EQ(img.height, 30);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++)
      ASSERT_EQ(memcmp(img.pixels + ((size_t)y * 40 + x) * 4, s.at(cx + x / 2, cy + y / 2), 4), 0);
  recomp_emoji_free(&img);

  // Small heights: W = int(20 * H / 15 + 0.5).
  struct SizeCase {
    int h, w;
  } sizes[] = {{1, 1}, {2, 3}, {3, 4}, {7, 9}};
  for (const SizeCase& c : sizes) {
    ASSERT_EQ(recomp_emoji_flags_render('F', 'R', c.h, &img), 1) << c.h;
    EXPECT_EQ(img.width, c.w);
    EXPECT_EQ(img.height, c.h);
    for (int i = 0; i < c.w * c.h; i++) {
      const uint8_t* o = img.pixels + i * 4;
      ASSERT_TRUE(o[0] == 0 && o[1] == 0 && o[2] == 255 && o[3] == 255) << c.h;
    }
    recomp_emoji_free(&img);
  }

  // No colour bleed: DE at height 1 averages one opaque blue column with 19
  // transparent red ones: pure blue, alpha 255 / 20 rounded.
  ASSERT_EQ(recomp_emoji_flags_render('D', 'E', 1, &img), 1);
  ASSERT_EQ(img.width, 1);
  EXPECT_EQ(img.pixels[0], 0);
  EXPECT_EQ(img.pixels[1], 0);
  EXPECT_EQ(img.pixels[2], 255);
  EXPECT_EQ(img.pixels[3], 13);  // 255 * 15 / 300 = 12.75
  recomp_emoji_free(&img);

  // Through the dispatcher: the sheet's flag wins.
  const std::string fr = flag_text('F', 'R');
  ASSERT_EQ(recomp_emoji_render(fr.data(), fr.size(), 15, &img), 1);
  EXPECT_EQ(img.width, 20);
  EXPECT_EQ(img.pixels[2], 255);
  recomp_emoji_free(&img);

  // Refused renders: the record is cleared, nothing is allocated.
  struct BadRender {
    char a, b;
    int h;
  } bad[] = {{'U', 'S', 0}, {'U', 'S', -4}, {'U', 'S', RECOMP_EMOJI_MAX_SIDE + 1},
             {'U', 'S', INT_MAX}, {'J', 'P', 15}, {'U', '1', 15}};
  for (const BadRender& c : bad) {
    RecompEmojiImage junk = {5, 6, nullptr};
    EXPECT_EQ(recomp_emoji_flags_render(c.a, c.b, c.h, &junk), 0) << c.h;
    EXPECT_EQ(junk.width, 0);
    EXPECT_EQ(junk.height, 0);
    EXPECT_EQ(junk.pixels, nullptr);
  }
  EXPECT_EQ(recomp_emoji_flags_render('U', 'S', 15, nullptr), 0);
  // Width is capped like the height: 20 * 768 / 15 = 1024 fits, 1025 does not.
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 768, &img), 1);
  EXPECT_EQ(img.width, RECOMP_EMOJI_MAX_SIDE);
  recomp_emoji_free(&img);
  EXPECT_EQ(recomp_emoji_flags_render('U', 'S', 769, &img), 0);

  // Refused sheets leave the loaded one in place.
  struct BadSheet {
    int w, h;
  } bad_sheets[] = {{25, 25}, {27, 27}, {52, 51}, {26, 25}};
  for (const BadSheet& c : bad_sheets) {
    et::Sheet b = et::blank_sheet(c.w, c.h);
    for (auto& v : b.px) v = 255;
    const std::string path = dir.file("bad" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png");
    ASSERT_TRUE(et::write_png(path, b));
    EXPECT_EQ(recomp_emoji_flags_load(path.c_str()), 0) << c.w << "x" << c.h;
  }
  ASSERT_TRUE(vt::write_file(dir.file("text.png"), "not a picture"));
  EXPECT_EQ(recomp_emoji_flags_load(dir.file("text.png").c_str()), 0);
  EXPECT_EQ(recomp_emoji_flags_load(dir.file("missing.png").c_str()), 0);
  EXPECT_EQ(recomp_emoji_flags_load(""), 0);
  EXPECT_EQ(recomp_emoji_flags_load(nullptr), 0);
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('A', 'A'), 0);
  ASSERT_EQ(recomp_emoji_flags_render('U', 'S', 15, &img), 1);
  EXPECT_EQ(img.width, 20);
  recomp_emoji_free(&img);

  // 26 x 26: cells of one pixel, replacing the earlier sheet.
  et::Sheet tiny = et::blank_sheet(26, 26);
  uint8_t* p = tiny.at('A' - 'A', 'Z' - 'A');  // row Z, column A
  p[0] = 10, p[1] = 20, p[2] = 30, p[3] = 255;
  ASSERT_TRUE(et::write_png(dir.file("tiny.png"), tiny));
  ASSERT_EQ(recomp_emoji_flags_load(dir.file("tiny.png").c_str()), 1);
  EXPECT_EQ(recomp_emoji_flags_has('Z', 'A'), 1);
  EXPECT_EQ(recomp_emoji_flags_has('U', 'S'), 0);
  ASSERT_EQ(recomp_emoji_flags_render('Z', 'A', 3, &img), 1);
  EXPECT_EQ(img.width, 3);
  EXPECT_EQ(img.pixels[4 * 4 + 2], 30);
  recomp_emoji_free(&img);
}

// The colour font this machine's setup installs.
const char kFont[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

// Counts opaque pixels, and among them those clearly coloured (not grey).
int opaque(const RecompEmojiImage& img, bool coloured) {
  int n = 0;
  for (int i = 0; i < img.width * img.height; i++) {
    const uint8_t* p = img.pixels + i * 4;
    const int mx = std::max({p[0], p[1], p[2]}), mn = std::min({p[0], p[1], p[2]});
    if (p[3] == 255 && (!coloured || mx - mn > 80)) n++;
  }
  return n;
}

TEST(EmojiColour, RendersFaceAndFamilyAtRequestedHeight) {
  // Installed by tools/packages.txt: a missing font is a failure, not a skip.
  ASSERT_EQ(access(kFont, R_OK), 0) << kFont << " missing: install fonts-noto-color-emoji";
  EXPECT_STREQ(recomp_emoji_backend_name(), "freetype");
  EXPECT_EQ(recomp_emoji_backend_available(), 1);

  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"grinning face", "\xF0\x9F\x98\x80"},
      {"family man woman girl", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
      {"thumbs up, skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBB"},
      {"keycap #", "#\xEF\xB8\x8F\xE2\x83\xA3"},
  };
  for (const Case& c : cases) {
    RecompEmojiImage img = {0, 0, nullptr};
    ASSERT_EQ(recomp_emoji_render(c.text.data(), c.text.size(), 32, &img), 1) << c.what;
    EXPECT_EQ(img.height, 32) << c.what;
    // One glyph: about square, never the width of two or three pictures.
    EXPECT_GE(img.width, 24) << c.what;
    EXPECT_LE(img.width, 44) << c.what;
    EXPECT_GT(opaque(img, false), img.width * img.height / 4) << c.what;
    // The corners of an emoji picture stay transparent.
    EXPECT_EQ(img.pixels[3], 0) << c.what;
    recomp_emoji_free(&img);
  }

  // The face is yellow: its centre pixel is opaque with red and green high.
  RecompEmojiImage img = {0, 0, nullptr};
  ASSERT_EQ(recomp_emoji_render_freetype("\xF0\x9F\x98\x80", 4, 32, &img), 1);
  EXPECT_GT(opaque(img, true), img.width * img.height / 3);
  const uint8_t* mid = img.pixels + ((size_t)(img.height * 3 / 4) * img.width + img.width / 4) * 4;
  EXPECT_EQ(mid[3], 255);
  EXPECT_GT(mid[0], 200);
  EXPECT_GT(mid[1], 150);
  EXPECT_LT(mid[2], 100);
  recomp_emoji_free(&img);

  // Refusals and text the font lacks.
  RecompEmojiImage keep = {7, 8, nullptr};
  EXPECT_EQ(recomp_emoji_render("\xF0\x9F\x98\x80", 4, 0, &keep), 0);
  EXPECT_EQ(recomp_emoji_render("\xF0\x9F\x98\x80", 0, 32, &keep), 0);
  EXPECT_EQ(recomp_emoji_render(nullptr, 4, 32, &keep), 0);
  EXPECT_EQ(keep.width, 7);  // refused for its arguments: untouched
  EXPECT_EQ(recomp_emoji_render("A", 1, 32, &keep), 0);
  EXPECT_EQ(keep.width, 0);  // accepted, then failed: cleared
  EXPECT_EQ(recomp_emoji_render("\xF0\x9F\x98\x80", 4, RECOMP_EMOJI_MAX_SIDE + 1, &keep), 0);
  EXPECT_EQ(recomp_emoji_render_win32("\xF0\x9F\x98\x80", 4, 32, &keep), 0);
  EXPECT_STREQ(recomp_emoji_freetype_name(), "freetype");
}

}  // namespace
