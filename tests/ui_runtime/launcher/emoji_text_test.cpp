// Emoji in launcher text: display form and plain text both ways, the cut
// rules of small buffers, failed and retried sprites, and typing into a Dear
// ImGui text field through the edit hook (windowless: CPU-built atlas, input
// through io.Add*). Sprites come from the system's Noto Color Emoji font.
//
// The sprite cache is process-wide and never emptied, so every test looks at
// the entries it made itself rather than at the cache's size.
#include <gtest/gtest.h>

#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/emoji_text.h"
#include "utf8.h"

namespace {

const char kFont[] = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kPx = 20;

const std::string kGrin = vt::utf8(0x1F600);
const std::string kFamily = vt::utf8(0x1F468) + vt::utf8(0x200D) + vt::utf8(0x1F469) + vt::utf8(0x200D) + vt::utf8(0x1F467);
const std::string kRedHeart = vt::utf8(0x2764) + vt::utf8(0xFE0F);
const std::string kThumbTone = vt::utf8(0x1F44D) + vt::utf8(0x1F3FD);
const std::string kFlagUs = vt::utf8(0x1F1FA) + vt::utf8(0x1F1F8);
const std::string kKeycap = "#" + vt::utf8(0xFE0F) + vt::utf8(0x20E3);
const std::string kEngland = vt::utf8(0x1F3F4) + vt::utf8(0xE0067) + vt::utf8(0xE0062) + vt::utf8(0xE0065) + vt::utf8(0xE006E) + vt::utf8(0xE0067) + vt::utf8(0xE007F);
// In the emoji range but not in the font: never renders.
const std::string kMissing = vt::utf8(0x1FAFF);

std::string display(const std::string& s, size_t size = 1024) {
  std::vector<char> out(size, 'X');
  out[0] = 0;
  const size_t n = emoji_display(s.c_str(), out.data(), size);
  EXPECT_EQ(n, strlen(out.data()));
  return std::string(out.data());
}

std::string restore(const std::string& s, size_t size = 1024) {
  std::vector<char> out(size, 'X');
  const size_t n = emoji_restore(s.c_str(), out.data(), size);
  EXPECT_EQ(n, strlen(out.data()));
  return std::string(out.data());
}

// True when s is well-formed UTF-8 (no character cut).
bool whole_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = (unsigned char)s[i];
    const size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; k++)
      if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The cache entry for a cluster, or null.
const EmojiSprite* entry(const std::string& cluster) {
  for (const EmojiSprite& s : emoji_text_sprites())
    if (s.text == cluster) return &s;
  return nullptr;
}

class EmojiText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(kFont, R_OK), 0) << kFont << " missing: install fonts-noto-color-emoji";
    emoji_text_set_px(kPx);
  }
};

TEST_F(EmojiText, ClustersRoundTripExactly) {
  const std::vector<std::string> texts = {
      "plain text, \xC3\xA9t\xC3\xA9 " + vt::utf8(0x2603) + " (no emoji)",
      "a" + kFamily + "b",
      kRedHeart + " love",
      "ok " + kThumbTone + vt::utf8(0x1F3FD),
      kFlagUs + " and " + kEngland,
      "key " + kKeycap + " 1" + vt::utf8(0x20E3),
      kGrin + kGrin + kMissing + kGrin,
  };
  for (const std::string& t : texts) {
    const std::string shown = display(t);
    EXPECT_TRUE(whole_utf8(shown)) << t;
    EXPECT_EQ(restore(shown), t);
  }
  // The clusters themselves became sprites: none of their bytes are shown.
  for (const std::string& c : {kFamily, kRedHeart, kThumbTone, kFlagUs, kKeycap, kEngland, kGrin}) {
    const EmojiSprite* s = entry(c);
    ASSERT_NE(s, nullptr) << c;
    EXPECT_TRUE(s->ready) << c;
    EXPECT_EQ(s->height, kPx) << c;
    EXPECT_EQ(s->rgba.size(), (size_t)s->width * (size_t)s->height * 4) << c;
    EXPECT_EQ(display(c), vt::utf8((uint32_t)s->codepoint)) << c;
  }
  // Text without emoji comes through unchanged.
  EXPECT_EQ(display(texts[0]), texts[0]);
  // A lone skin tone after a toned thumb is an element of its own.
  EXPECT_NE(entry(vt::utf8(0x1F3FD)), nullptr);
}

TEST_F(EmojiText, OneEntryPerClusterAndFailedOnesStayText) {
  display(kGrin);
  const size_t before = emoji_text_sprites().size();
  EXPECT_EQ(display("x" + kGrin + "y" + kGrin), "x" + vt::utf8((uint32_t)entry(kGrin)->codepoint) + "y" +
                                                     vt::utf8((uint32_t)entry(kGrin)->codepoint));
  EXPECT_EQ(emoji_text_sprites().size(), before);

  EXPECT_EQ(display("[" + kMissing + "]"), "[" + kMissing + "]");
  const EmojiSprite* miss = entry(kMissing);
  ASSERT_NE(miss, nullptr);
  EXPECT_FALSE(miss->ready);
  const size_t with_miss = emoji_text_sprites().size();
  EXPECT_EQ(display(kMissing), kMissing);
  EXPECT_EQ(emoji_text_sprites().size(), with_miss);
  // A typed private-use character of an entry becomes that entry's text,
  // ready or not; one past the last entry stays as it is.
  EXPECT_EQ(restore("<" + vt::utf8((uint32_t)miss->codepoint) + ">"), "<" + kMissing + ">");
  const std::string past = vt::utf8((uint32_t)(kEmojiFirstCodepoint + (int)emoji_text_sprites().size()));
  EXPECT_EQ(restore(past), past);
}

TEST_F(EmojiText, BeforeTheFontsAreBuiltClustersStayText) {
  emoji_text_set_px(0);
  const std::string fresh = vt::utf8(0x1F680);  // rocket
  const bool had = entry(fresh) != nullptr;
  EXPECT_EQ(display("go " + fresh + kGrin), "go " + fresh + kGrin);
  if (!had) {
    EXPECT_EQ(entry(fresh), nullptr);
  }
  emoji_text_set_px(kPx);
  EXPECT_NE(display(kGrin), kGrin);
}

TEST_F(EmojiText, SmallBuffersCutBetweenCharacters) {
  display(kGrin);
  const std::string grin_cp = vt::utf8((uint32_t)entry(kGrin)->codepoint);
  struct Case {
    std::string text;
    size_t size;
    std::string want;
  } cases[] = {
      {std::string(29, 'a') + kGrin, 32, std::string(29, 'a')},           // glyph + terminator do not fit
      {std::string(28, 'a') + kGrin, 32, std::string(28, 'a')},
      {std::string(27, 'a') + kGrin, 32, std::string(27, 'a') + grin_cp},  // exactly fits
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 6, "\xC3\xA9\xC3\xA9"},                  // é does not fit half
      {"ab" + vt::utf8(0x20AC) + "cd", 5, "ab"},
      {"a" + kMissing + "b", 5, "a"},                                     // a cluster that stays text
      {"a" + kMissing + "b", 6, "a" + kMissing},
      {std::string("xyz"), 1, ""},
  };
  for (const Case& c : cases) {
    const std::string got = display(c.text, c.size);
    EXPECT_EQ(got, c.want) << c.text << " in " << c.size;
    EXPECT_TRUE(whole_utf8(got));
  }

  // Back to plain text: a sprite's text goes in whole or not at all, and
  // plain characters are not cut either.
  const std::string shown = display("ab" + kFamily + "cd");
  EXPECT_EQ(restore(shown, 3 + kFamily.size()), "ab" + kFamily);
  EXPECT_EQ(restore(shown, 2 + kFamily.size()), "ab");
  EXPECT_EQ(restore("\xC3\xA9\xC3\xA9", 4), "\xC3\xA9");
  EXPECT_EQ(restore("abc", 1), "");
  // A 1,024-byte area holds at most 1,023 bytes.
  EXPECT_EQ(restore(std::string(1500, 'q')).size(), 1023u);
}

TEST_F(EmojiText, NewPixelSizeRendersEveryEntryAgain) {
  // Too tall to render: a new cluster fails and stays text.
  emoji_text_set_px(2000);
  const std::string pizza = vt::utf8(0x1F355);
  EXPECT_EQ(display(pizza), pizza);
  const EmojiSprite* e = entry(pizza);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->ready);
  EXPECT_EQ(emoji_text_sprite_bytes(), 0u);

  // At a size that renders, the failed entry is tried again and every entry
  // comes back at the new height, counted in the byte total.
  emoji_text_clear_dirty();
  EXPECT_EQ(emoji_text_set_px(24), 1);
  EXPECT_EQ(emoji_text_set_px(24), 0);
  EXPECT_TRUE(emoji_text_atlas_dirty());
  e = entry(pizza);
  ASSERT_TRUE(e->ready);
  EXPECT_EQ(e->height, 24);
  EXPECT_EQ(display(pizza), vt::utf8((uint32_t)e->codepoint));
  size_t bytes = 0;
  for (const EmojiSprite& s : emoji_text_sprites()) {
    if (s.ready) {
      EXPECT_EQ(s.height, 24) << s.text;
      bytes += s.rgba.size();
    }
    EXPECT_EQ(s.rect_id, -1);
  }
  EXPECT_EQ(emoji_text_sprite_bytes(), bytes);
  emoji_text_set_px(kPx);
}

// [SECTION] Typing into a Dear ImGui field

class EmojiField : public EmojiText {
 protected:
  void SetUp() override {
    EmojiText::SetUp();
    ctx_ = imgui_test::create_context(ImVec2(800, 600));  // the default font
  }
  void TearDown() override { ImGui::DestroyContext(ctx_); }

  // One frame with the field; the first frame also focuses it.
  void frame(char* buf, size_t size) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("field");
    if (!focused_) ImGui::SetKeyboardFocusHere();
    focused_ = true;
    ImGui::InputText("##chat", buf, size, ImGuiInputTextFlags_CallbackEdit, emoji_input_callback);
    ImGui::End();
    ImGui::Render();
  }
  // Focuses the field and puts the cursor at the end of its text.
  void focus_end(char* buf, size_t size) {
    frame(buf, size);
    frame(buf, size);  // the focus request lands in the frame after it is made
    ImGui::GetIO().AddKeyEvent(ImGuiKey_End, true);
    frame(buf, size);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_End, false);
    frame(buf, size);
  }
  void type(char* buf, size_t size, const std::string& text) {
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    frame(buf, size);
  }
  int cursor() const {
    const ImGuiInputTextState* st = ImGui::GetInputTextState(ImGui::GetActiveID());
    return st ? st->GetCursorPos() : -1;
  }

  ImGuiContext* ctx_ = nullptr;
  bool focused_ = false;
};

TEST_F(EmojiField, PlainTypingStaysByteExact) {
  char buf[256] = {};
  focus_end(buf, sizeof buf);
  const std::string text = "Hello, w\xC3\xB6rld " + vt::utf8(0x2603) + " #1 " + vt::utf8(0x00A9) + " \xE2\x82\xAC";
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && ((unsigned char)text[i + n] & 0xC0) == 0x80) n++;
    type(buf, sizeof buf, text.substr(i, n));
    i += n;
  }
  EXPECT_EQ(std::string(buf), text);
}

TEST_F(EmojiField, TypedClustersTurnIntoSpritesAndRestoreWhole) {
  char buf[256] = {};
  focus_end(buf, sizeof buf);
  type(buf, sizeof buf, "hi ");
  type(buf, sizeof buf, kGrin);
  EXPECT_EQ(std::string(buf), "hi " + vt::utf8((uint32_t)entry(kGrin)->codepoint));
  EXPECT_EQ(cursor(), 4);  // behind the glyph (one character)

  // A family typed one code point at a time ends as one sprite.
  type(buf, sizeof buf, " ");
  for (uint32_t c : {0x1F468u, 0x200Du, 0x1F469u, 0x200Du, 0x1F467u}) {
    type(buf, sizeof buf, vt::utf8(c));
    EXPECT_TRUE(whole_utf8(buf));
  }
  type(buf, sizeof buf, "!");
  EXPECT_EQ(restore(buf), "hi " + kGrin + " " + kFamily + "!");
  EXPECT_EQ(std::string(buf), "hi " + display(kGrin) + " " + display(kFamily) + "!");
  EXPECT_TRUE(whole_utf8(buf));
}

TEST_F(EmojiField, FieldThatCannotHoldTheDisplayFormIsLeftAsTyped) {
  // U+231A is three bytes, its glyph four: it does not fit a 4-byte field.
  char small[4] = {};
  focus_end(small, sizeof small);
  type(small, sizeof small, vt::utf8(0x231A));
  EXPECT_EQ(std::string(small), vt::utf8(0x231A));
}

TEST_F(EmojiField, TextLongerThanTheWorkAreaIsLeftAsTyped) {
  // 1,500 bytes do not fit the 1,024-byte work area: rewriting the field
  // from a cut copy would drop its end, so the edit stays as typed.
  std::vector<char> big(4096, 0);
  const std::string start = std::string(1500, 'x');
  memcpy(big.data(), start.data(), start.size());
  focus_end(big.data(), big.size());
  type(big.data(), big.size(), kGrin + "z");
  EXPECT_EQ(std::string(big.data()), start + kGrin + "z");
}

}  // namespace
