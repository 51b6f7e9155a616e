// Shared widgets: binding texts, left-elided paths on UTF-8 text, and the
// call-to-action button's click rules.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"

namespace {

// The 'x' fill shows any byte settings_pad_label left unwritten in front of its terminator, and
// `size` is the limit the function is given, which stays inside the 128-byte array.
std::string pad_label(int code, size_t size = 64) {
  char out[128];
  memset(out, 'x', sizeof out);
  settings_pad_label(code, out, size);
  return out;
}

// Codes 0 and below are unbound. Small codes name single buttons. Codes from 100 name axis
// directions, with even codes for minus (100 leftx-) and odd codes for plus (101 leftx+, 103
// lefty+). 1000 plus a bit mask is a chord, so 1000 + 0b101 sets bits 0 and 2 and gives "a + x",
// and a mask of 0 is unbound.
TEST(PadLabel, NamesButtonsAxesAndChords) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "(unbound)"},     {-7, "(unbound)"},    {1, "a"},
      {5, "select"},        {10, "l1"},           {11, "r1"},
      {8, "l3"},            {101, "leftx+"},      {100, "leftx-"},
      {103, "lefty+"},      {1000, "(unbound)"},  {1000 + 0b101, "a + x"},
  };
  for (const Case& c : cases) EXPECT_EQ(pad_label(c.code), c.text) << c.code;
  // Every button held: whole names from bit 0 up, stopping before 96 bytes.
  const std::string all = pad_label(1000 + 0x3FFFFFFF, 128);
  // 0x3FFFFFFF sets bits 0 to 29, so the expected text joins all 30 button names with " + ". A
  // name is kept only while the joined text stays at 95 characters or fewer, even though the
  // buffer holds 128 bytes.
  std::string expect;
  for (int bit = 0; bit < 30; ++bit) {
    const std::string next = (expect.empty() ? "" : expect + " + ") + settings_pad_button_label(bit);
    if (next.size() > 95) break;
    expect = next;
  }
  EXPECT_EQ(all, expect);
  EXPECT_LE(all.size(), 95u);
  // A small buffer is filled and terminated.
  EXPECT_EQ(pad_label(1000 + 0b101, 4), "a +");
}

// Each test runs inside one open ImGui frame. SetUp builds the context and opens the frame, and
// TearDown renders it before destroying the context, so a test that ends its own frames must leave
// a new one open.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default font with the ellipsis and some accented Latin letters.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0};
    ctx_ = imgui_test::create_context(ImVec2(800, 600), kRanges);
    launcher_theme_by_name(&theme_, "n64");
    // Points the global theme at this fixture's copy. TearDown clears it before theme_ is
    // destroyed.
    g_th = &theme_;
    // An open frame lets tests measure text with CalcTextSize right away.
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::Render();
    g_th = nullptr;
    ImGui::DestroyContext(ctx_);
  }
  // Text width in the font loaded by SetUp, which is the yardstick every elide width is checked
  // against.
  static float width(const std::string& s) { return ImGui::CalcTextSize(s.c_str()).x; }
  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
};

// The UTF-8 form of U+2026, the one character the font ranges add beyond Latin-1.
const std::string kEllipsis = "\xE2\x80\xA6";

// Walks the string one sequence at a time. The lead byte gives the length (0xxxxxxx is 1, 110xxxxx
// is 2, 1110xxxx is 3, 11110xxx is 4, anything else fails), and every following byte must be
// 10xxxxxx. For example, "\xC3\xA9" has 0xC3 >> 5 == 6, so n = 2, and 0xA9 & 0xC0 == 0x80 passes.
bool valid_utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!n || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The 0x7F fill marks bytes elide_left did not write. Reading back through c_str stops at the
// first terminator, which at the latest is the one std::string keeps after `size` bytes.
std::string elide(const std::string& text, float max_width, size_t size = 1024) {
  std::string out(size, '\x7f');
  elide_left(text.c_str(), max_width, out.data(), size);
  return std::string(out.c_str());
}

// A text exactly as wide as the limit comes back unchanged. A limit too narrow for any character,
// including zero, leaves the ellipsis alone.
TEST_F(WidgetsTest, ElideLeftKeepsTheEndOnWholeCharacters) {
  const std::string short_text = "/roms/game.bin";
  EXPECT_EQ(elide(short_text, width(short_text)), short_text);
  EXPECT_EQ(elide(short_text, 1.0f), kEllipsis);
  EXPECT_EQ(elide("x", 0.0f), kEllipsis);

  // Two-byte letters: every candidate starts on a letter, never inside one.
  const std::string accented = "/jeux/\xC3\xA9t\xC3\xA9/\xC3\xA0\xC3\xA9\xC3\xA8\xC3\xAA.bin";
  // Steps the limit by 3 px across the whole width. The width bound is checked only when a tail is
  // kept, because the ellipsis alone may be wider than a very small limit such as 1 px.
  for (float w = 1.0f; w < width(accented); w += 3.0f) {
    const std::string out = elide(accented, w);
    ASSERT_TRUE(valid_utf8(out)) << w;
    ASSERT_EQ(out.compare(0, kEllipsis.size(), kEllipsis), 0) << w;
    const std::string tail = out.substr(kEllipsis.size());
    EXPECT_EQ(accented.compare(accented.size() - tail.size(), tail.size(), tail), 0) << w;
    if (!tail.empty()) {
      EXPECT_LE(width(out), w);
    }
  }
}

// The loop appends "/folder" until the path reaches 480 bytes, and the 12-byte ending takes it
// past 490.
TEST_F(WidgetsTest, ElideLeftShowsTheEndOfALongPath) {
  std::string path = "/home/player";
  while (path.size() < 480) path += "/folder";
  path += "/the end.cue";
  ASSERT_GE(path.size(), 490u);
  const float w = 300.0f;
  const std::string out = elide(path, w);
  ASSERT_EQ(out.compare(0, kEllipsis.size(), kEllipsis), 0);
  const std::string tail = out.substr(kEllipsis.size());
  ASSERT_FALSE(tail.empty());
  EXPECT_EQ(path.compare(path.size() - tail.size(), tail.size(), tail), 0) << out;
  EXPECT_LE(width(out), w);
  // The longest tail that fits: one more character would not.
  EXPECT_GT(width(kEllipsis + path.substr(path.size() - tail.size() - 1)), w);

  // A small buffer still gets a whole tail, not a cut one.
  const std::string small = elide(path, w, 16);
  // 16 bytes hold the 3-byte ellipsis, at most 12 tail bytes and the terminator.
  EXPECT_LE(small.size(), 15u);
  const std::string small_tail = small.substr(kEllipsis.size());
  EXPECT_EQ(path.compare(path.size() - small_tail.size(), small_tail.size(), small_tail), 0);
}

// Drives a whole press and release over the button, one frame per input event, and counts how
// often neon_cta reports a click.
TEST_F(WidgetsTest, DisabledCallToActionNeverClicks) {
  // Closes the fixture's frame because the lambda opens and renders frames of its own.
  ImGui::Render();
  ImGuiIO& io = ImGui::GetIO();
  for (bool enabled : {false, true}) {
    int clicks = 0;
    auto frame = [&] {
      ImGui::NewFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::Begin("cta", nullptr, ImGuiWindowFlags_NoDecoration);
      ImGui::SetCursorScreenPos(ImVec2(100, 100));
      if (neon_cta("##go", "PLAY", ImVec2(210, 46), enabled, true)) ++clicks;
      ImGui::End();
      ImGui::Render();
    };
    // (200, 120) lies inside the button, which spans x 100 to 310 and y 100 to 146.
    io.AddMousePosEvent(200, 120);
    frame();
    // Press and release go in separate frames so that each frame sees one state change of the
    // button.
    io.AddMouseButtonEvent(0, true);
    frame();
    io.AddMouseButtonEvent(0, false);
    frame();
    frame();
    // Enabled, the single press and release count once. Disabled, they never count.
    EXPECT_EQ(clicks, enabled ? 1 : 0) << enabled;
  }
  // Reopens a frame for TearDown's Render.
  ImGui::NewFrame();
}

}  // namespace
