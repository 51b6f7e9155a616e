// Overlay software renderer: chosen pixels of a prefilled frame, worked out
// by hand from the layout rules (320x224 gives scale 1).
#include <gtest/gtest.h>

#include <vector>

#include "recomp_runtime_ui.h"

namespace {

const uint32_t kFill = 0x00406080;  // r 64, g 96, b 128, alpha 0
const uint32_t kPad = 0x12345678;

int get_value(void*, const RecompRuntimeUiItem*, int* value) {
  *value = 1;
  return 1;
}

// A frame with `pad` spare pixels at the end of each row.
struct TestFrame {
  int width, height, pad;
  std::vector<uint32_t> px;
  TestFrame(int w, int h, int p) : width(w), height(h), pad(p), px((size_t)(w + p) * h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w + p; ++x) px[(size_t)y * (w + p) + x] = x < w ? kFill : kPad;
  }
  uint32_t at(int x, int y) const { return px[(size_t)y * (width + pad) + x]; }
  int pitch() const { return (width + pad) * 4; }
};

struct Menu {
  RecompRuntimeUiItem item{};
  RecompRuntimeUi* ui = nullptr;
  explicit Menu(const char* title) {
    item.key = "video.hud";
    item.section = "Video";
    item.label = "Hud";
    item.type = RECOMP_RUNTIME_UI_TOGGLE;
    item.max = 1;
    RecompRuntimeUiDesc d{};
    d.title = title;
    d.items = &item;
    d.item_count = 1;
    d.get_value = get_value;
    ui = recomp_runtime_ui_create(&d);
  }
  ~Menu() { recomp_runtime_ui_destroy(ui); }
};

TEST(RuntimeUiArgb, MenuPixels) {
  Menu m("F");
  recomp_runtime_ui_open(m.ui);
  TestFrame f(320, 224, 4);
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());

  // Dimmed picture: 130/255 of black over (64, 96, 128) gives (31, 47, 62).
  const uint32_t dimmed = 0xFF1F2F3E;
  // Panel 0x131A28 at alpha 238 over the dimmed picture gives (19, 27, 41).
  const uint32_t panel = 0xFF131B29;
  const uint32_t accent = 0xFF9A5CFF, border = 0xFF2B3550, hover = 0xFF242F46;
  struct Probe {
    const char* what;
    int x, y;
    uint32_t want;
  } probes[] = {
      {"corner, dimmed", 0, 0, dimmed},
      {"left of the panel", 37, 100, dimmed},
      {"panel outline left", 38, 100, accent},
      {"panel outline right", 281, 100, accent},
      {"right of the panel", 282, 100, dimmed},
      {"panel outline top", 100, 6, accent},
      {"panel outline bottom", 100, 217, accent},
      {"below the panel", 100, 218, dimmed},
      {"panel fill", 39, 100, panel},
      {"header rule", 100, 30, border},
      {"footer rule", 100, 186, border},
      {"selected section bar", 43, 36, hover},
      // Title "F" at (46, 14): full top row, stem on the left, nothing at the
      // right of the second row (a mirrored font would put the stem there).
      {"F top row left", 46, 14, accent},
      {"F top row right", 50, 14, accent},
      {"F stem", 46, 20, accent},
      {"F second row right", 50, 15, panel},
      {"F middle bar end", 49, 17, accent},
      {"F middle bar gap", 50, 17, panel},
      {"after F", 51, 14, panel},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(f.at(p.x, p.y), p.want) << std::hex << f.at(p.x, p.y);
  }
  for (int y = 0; y < 224; ++y)
    for (int x = 0; x < 320 + 4; ++x) {
      if (x < 320)
        ASSERT_EQ(f.at(x, y) >> 24, 0xFFu) << x << "," << y;
      else
        ASSERT_EQ(f.at(x, y), kPad) << "pitch padding written at " << x << "," << y;
    }
}

TEST(RuntimeUiArgb, ItemRowValueAlignedRightAndStatusCounted) {
  Menu m("Settings");
  recomp_runtime_ui_open(m.ui);
  recomp_runtime_ui_enter_section(m.ui, 0);
  recomp_runtime_ui_set_status(m.ui, "OK");
  TestFrame f(320, 224, 0);
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());
  // "ON" is 12 wide and ends at R = 38 + 244 - 8 = 274, so it starts at 262
  // on row 0 (y 38); "O" has an empty top-left corner.
  EXPECT_EQ(f.at(262, 38), 0xFF242F46u);
  EXPECT_EQ(f.at(263, 38), 0xFF9A5CFFu);
  // Label "Hud" in capitals at (46, 38) in the text colour: H's top-left.
  EXPECT_EQ(f.at(46, 38), 0xFFEBEDF6u);
  EXPECT_EQ(m.ui->status_frames, 179);
}

TEST(RuntimeUiArgb, MissingItemTextsDrawAsEmpty) {
  Menu m("F");
  m.item.label = nullptr;
  m.item.help = nullptr;
  m.item.key = nullptr;
  recomp_runtime_ui_open(m.ui);
  recomp_runtime_ui_enter_section(m.ui, 0);
  TestFrame f(320, 224, 0);
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());
  EXPECT_EQ(f.at(46, 38), 0xFF242F46u);  // no label: the row bar shows
  // The hint falls back to the key guide: "U" at (46, 193), top-left set.
  EXPECT_EQ(f.at(46, 193), 0xFF8690A8u);
}

TEST(RuntimeUiArgb, BackdropExtremesAndScale) {
  {
    Menu m("F");
    recomp_runtime_ui_open(m.ui);
    recomp_runtime_ui_set_backdrop(m.ui, 1.0f, 1.0f);
    TestFrame f(320, 224, 0);
    recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());
    // Alpha 220 (not 221): (35 * 64, 35 * 96, 35 * 128) / 255.
    EXPECT_EQ(f.at(0, 0), 0xFF080D11u);
  }
  {
    Menu m("F");
    recomp_runtime_ui_open(m.ui);
    recomp_runtime_ui_set_backdrop(m.ui, 0.0f, 0.0f);
    TestFrame f(320, 224, 0);
    recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());
    EXPECT_EQ(f.at(0, 0), 0xFF406080u);   // undimmed, alpha written
    EXPECT_EQ(f.at(39, 100), 0xFF406080u);  // transparent panel
    EXPECT_EQ(f.at(38, 100), 0xFF9A5CFFu);  // outline still drawn
  }
  {
    Menu m("F");
    recomp_runtime_ui_open(m.ui);
    TestFrame f(640, 448, 0);
    recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 640, 448, f.pitch());
    // Scale 2: panel 488 wide at x 76, outline 2 thick.
    EXPECT_EQ(f.at(75, 200), 0xFF1F2F3Eu);
    EXPECT_EQ(f.at(76, 200), 0xFF9A5CFFu);
    EXPECT_EQ(f.at(77, 200), 0xFF9A5CFFu);
    EXPECT_NE(f.at(78, 200), 0xFF9A5CFFu);
    // "F" at (92, 28): a 2x2 block per font pixel.
    EXPECT_EQ(f.at(101, 29), 0xFF9A5CFFu);
    EXPECT_NE(f.at(101, 31), 0xFF9A5CFFu);
    EXPECT_EQ(f.at(93, 41), 0xFF9A5CFFu);
  }
}

TEST(RuntimeUiArgb, NarrowPitchLeavesFrameAlone) {
  Menu m("F");
  recomp_runtime_ui_open(m.ui);
  recomp_runtime_ui_set_toast(m.ui, "HI", nullptr);
  TestFrame f(320, 224, 0);
  std::vector<uint32_t> before = f.px;
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, 320 * 4 - 4);
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 0, 224, 0);
  EXPECT_EQ(f.px, before);
}

TEST(RuntimeUiArgb, ToastAloneWhileClosed) {
  Menu m("F");
  recomp_runtime_ui_set_toast(m.ui, "HI", "A\nBC\n");
  TestFrame f(320, 224, 0);
  recomp_runtime_ui_render_argb8888(m.ui, f.px.data(), 320, 224, f.pitch());
  // Three lines (the final line feed starts none): box 20 x 33 at (150, 4).
  const uint32_t link = 0xFF9A5CFF, text = 0xFFEBEDF6;
  // Panel (19, 26, 40) at alpha 230 over the picture gives (23, 32, 48).
  const uint32_t fill = 0xFF172030;
  struct Probe {
    const char* what;
    int x, y;
    uint32_t want;
  } probes[] = {
      {"outline top-left", 150, 4, link},
      {"outline bottom-right", 169, 36, link},
      {"outside the box right", 170, 20, kFill},
      {"outside the box below", 160, 37, kFill},
      {"box fill", 151, 5, fill},
      {"title H top-left", 154, 8, link},
      {"title H top gap", 155, 8, fill},
      {"body A top row", 155, 17, text},
      {"body A top-left", 154, 17, fill},
      {"third line B", 154, 26, text},
      {"no menu drawn", 38, 100, kFill},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.what);
    EXPECT_EQ(f.at(p.x, p.y), p.want) << std::hex << f.at(p.x, p.y);
  }
  int touched = 0;
  for (uint32_t p : f.px) touched += p != kFill;
  EXPECT_LE(touched, 20 * 33);
}

}  // namespace
