// Without a colour emoji font: emoji stay text, flags still come from the
// sheet. A program of its own, since the font is chosen once per process.
#include <gtest/gtest.h>

#include "emoji_sheet_util.h"
#include "emoji/recomp_emoji_internal.h"
#include "recomp_emoji_raster.h"
#include "tempdir.h"

TEST(EmojiNoFont, FlagsFromSheetOnly) {
  vt::TempDir dir;
  recomp_emoji_set_font_path(dir.file("no-such-font.ttf").c_str());
  EXPECT_STREQ(recomp_emoji_backend_name(), "none");
  EXPECT_EQ(recomp_emoji_backend_available(), 0);

  RecompEmojiImage img = {3, 4, nullptr};
  EXPECT_EQ(recomp_emoji_render("\xF0\x9F\x98\x80", 4, 32, &img), 0);
  EXPECT_EQ(img.width, 0);
  EXPECT_EQ(img.pixels, nullptr);
  const char us[] = "\xF0\x9F\x87\xBA\xF0\x9F\x87\xB8";
  EXPECT_EQ(recomp_emoji_render(us, 8, 32, &img), 0);  // no sheet yet

  et::Sheet s = et::blank_sheet(52, 52);
  s.fill_cell('U', 'S', 200, 10, 20, 255);
  ASSERT_TRUE(et::write_png(dir.file("flags.png"), s));
  ASSERT_EQ(recomp_emoji_flags_load(dir.file("flags.png").c_str()), 1);
  ASSERT_EQ(recomp_emoji_render(us, 8, 8, &img), 1);
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.height, 8);
  EXPECT_EQ(img.pixels[0], 200);
  EXPECT_EQ(img.pixels[3], 255);
  recomp_emoji_free(&img);
  // A flag the sheet lacks goes to the colour font, which is not there.
  const char fr[] = "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
  EXPECT_EQ(recomp_emoji_render(fr, 8, 8, &img), 0);
}
