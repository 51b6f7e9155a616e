// The limits of the emoji sprite cache: the pixel budget and the 1,024
// entries. The cache lives for the whole process, so these run in a program
// of their own, in one test, starting from an empty cache.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <string>

#include "launcher/emoji_text.h"
#include "utf8.h"

namespace {

std::string display(const std::string& s) {
  char out[64] = {};
  emoji_display(s.c_str(), out, sizeof out);
  return out;
}

// Emoji code points that are each a cluster of their own.
uint32_t nth_emoji(int i) {
  if (i < 0x350) return 0x1F300 + (uint32_t)i;        // U+1F300..U+1F64F
  if (i < 0x3D0) return 0x1F680 + (uint32_t)(i - 0x350);  // U+1F680..U+1F6FF
  return 0x1F900 + (uint32_t)(i - 0x3D0);             // U+1F900..U+1F9FF
}

TEST(EmojiLimits, PixelBudgetThenEntryCount) {
  ASSERT_EQ(access("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", R_OK), 0)
      << "install fonts-noto-color-emoji";
  std::vector<EmojiSprite>& sprites = emoji_text_sprites();
  ASSERT_TRUE(sprites.empty());

  // Large sprites: new ones are made while the ready ones hold at most
  // 0x7FFFFF bytes, so the third still comes (the budget is checked before
  // it is added) and the fourth stays text without an entry.
  emoji_text_set_px(900);
  const std::string a = vt::utf8(0x1F600), b = vt::utf8(0x1F601), c = vt::utf8(0x1F602), d = vt::utf8(0x1F603);
  for (const std::string& e : {a, b, c}) EXPECT_EQ(display(e).size(), 4u);
  ASSERT_EQ(sprites.size(), 3u);
  for (const EmojiSprite& s : sprites) ASSERT_TRUE(s.ready) << s.text;
  ASSERT_GT(emoji_text_sprite_bytes(), kEmojiMaxSpriteBytes);
  EXPECT_EQ(display("x" + d), "x" + d);
  EXPECT_EQ(sprites.size(), 3u);
  EXPECT_EQ(display(a), vt::utf8(0xF0000));  // known ones still show

  // A smaller size renders every entry again within the budget, and new
  // entries come until the cache holds 1,024 of them.
  emoji_text_set_px(16);
  EXPECT_LT(emoji_text_sprite_bytes(), kEmojiMaxSpriteBytes);
  for (int i = 0; sprites.size() < kEmojiMaxSprites; i++) {
    ASSERT_LT(i, 1200) << "ran out of test emoji";
    display(vt::utf8(nth_emoji(i)));
  }
  ASSERT_EQ(sprites.size(), 1024u);
  EXPECT_EQ(sprites.back().codepoint, 0xF03FF);

  // Full: a new cluster stays text and makes no entry, while the known ones
  // keep their glyphs, the last one included.
  const std::string fresh = vt::utf8(0x1F9FF);  // beyond what the loop reached
  bool known = false;
  for (const EmojiSprite& s : sprites) known = known || s.text == fresh;
  ASSERT_FALSE(known);
  EXPECT_EQ(display("[" + fresh + "]"), "[" + fresh + "]");
  EXPECT_EQ(sprites.size(), 1024u);
  int shown = 0;
  for (const EmojiSprite& s : sprites) {
    if (!s.ready) continue;
    EXPECT_EQ(display(s.text), vt::utf8((uint32_t)s.codepoint)) << s.text;
    shown++;
  }
  EXPECT_GT(shown, 800);  // all but the code points the font lacks
  EXPECT_TRUE(sprites[1023].ready);
  // The last entry's code point maps back to its text.
  char plain[64];
  emoji_restore(vt::utf8(0xF03FF).c_str(), plain, sizeof plain);
  EXPECT_EQ(std::string(plain), sprites[1023].text);
}

}  // namespace
