// The fonts and pictures every built game ships (build/dist/assets): the
// staged fonts load in Dear ImGui's font loader and rasterise (the base font
// with a glyph for every character of its ranges), staging refuses bad
// input without touching what it made before, and whole runs
// of the stand-in game under Xvfb draw dashes and ellipses with the base font
// and the pad picture on each player card; missing or broken files still
// fall back without a word.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host_driver.h"
#include "imgui.h"
#include "launcher/launcher_internal.h"

namespace fs = std::filesystem;

namespace {

using namespace lh;

const std::string kStaged = std::string(LH_BUILD) + "/dist/assets";

// [1] Staged fonts in Dear ImGui's loader

// Pixels of the glyph's atlas rectangle with an alpha of 128 or more.
int glyph_ink(const ImFontGlyph& g, const unsigned char* alpha, int w, int h) {
  const int x0 = static_cast<int>(g.U0 * w), x1 = static_cast<int>(g.U1 * w);
  const int y0 = static_cast<int>(g.V0 * h), y1 = static_cast<int>(g.V1 * h);
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) n += alpha[static_cast<size_t>(y) * w + x] >= 128;
  return n;
}

// Name record `id` of a TrueType file (Windows platform, ASCII characters
// only); empty when the file has none.
std::string font_name(const std::string& bytes, int id) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.data());
  auto u16 = [&](size_t at) -> size_t { return at + 2 <= bytes.size() ? (size_t)d[at] << 8 | d[at + 1] : 0; };
  auto u32 = [&](size_t at) -> size_t { return u16(at) << 16 | u16(at + 2); };
  size_t table = 0;
  for (size_t i = 0, n = u16(4); i < n && !table; ++i)
    if (bytes.compare(12 + 16 * i, 4, "name") == 0) table = u32(12 + 16 * i + 8);
  if (!table) return "";
  const size_t strings = table + u16(table + 4);
  std::string out;
  for (size_t i = 0, n = u16(table + 2); i < n && out.empty(); ++i) {
    const size_t rec = table + 6 + 12 * i;
    if (u16(rec) != 3 || u16(rec + 6) != (size_t)id) continue;
    for (size_t at = strings + u16(rec + 10), left = u16(rec + 8); left >= 2; at += 2, left -= 2)
      out += (char)(u16(at) < 0x80 ? u16(at) : '?');
  }
  return out;
}

TEST(LauncherAssets, StagedFontsRasteriseEveryScript) {
  ImGuiContext* ctx = ImGui::CreateContext();
  LauncherTheme th = theme("genesis");
  LauncherFontPaths paths;
  paths.base = kStaged + "/fonts/LatoLatin-Regular.ttf";
  paths.jp = kStaged + "/fonts/NotoSansJP-Subset.ttf";
  paths.symbol = kStaged + "/fonts/NotoSansSymbols2-Regular.ttf";
  paths.emoji = kStaged + "/fonts/OpenMoji-black-glyf.ttf";
  fonts_forget_scale();
  apply_scale(&th, 1.0f, paths);
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas->ConfigData.Size, 4) << "every staged font was added";
  EXPECT_NE(std::string(atlas->ConfigData[0].Name).find("LatoLatin-Regular"), std::string::npos)
      << "the base font is the file, not the built-in one: " << atlas->ConfigData[0].Name;
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  atlas->GetTexDataAsAlpha8(&alpha, &w, &h);
  ASSERT_NE(alpha, nullptr);
  const ImFont* font = atlas->Fonts[0];

  struct Case {
    ImWchar cp;
    const char* what;
    int ink = 10;  // fewer pixels than that: the glyph drew (next to) nothing
  };
  for (const Case& c : {Case{0x2014, "em dash (base)"}, Case{0x2026, "ellipsis (base)"},
                        Case{0x00E9, "e acute (base)"}, Case{0x2011, "non-breaking hyphen (added to the base)"},
                        Case{0x2023, "triangular bullet (added to the base)"},
                        Case{0x2024, "one dot leader (added to the base)", 4},
                        Case{0x2025, "two dot leader (added to the base)"},
                        Case{0x2027, "hyphenation point (added to the base)", 4},
                        Case{0x3042, "hiragana a (Japanese, CFF outlines)"}, Case{0x6F22, "kanji (Japanese)"},
                        Case{0xFF21, "full-width A (Japanese)"}, Case{0x2713, "check mark (symbols)"},
                        Case{0x1F600, "grinning face (monochrome emoji)"}}) {
    SCOPED_TRACE(c.what);
    const ImFontGlyph* g = font->FindGlyphNoFallback(c.cp);
    ASSERT_NE(g, nullptr) << "no glyph";
    EXPECT_GT(glyph_ink(*g, alpha, w, h), c.ink) << "the glyph drew nothing";
  }

  // Every character of the base font's ranges has a glyph of its own, not
  // the "?" that stands in for a missing one (the C1 controls, which no
  // font draws, aside).
  std::string without;
  for (const ImWchar* r = atlas->ConfigData[0].GlyphRanges; r[0] && r[1]; r += 2)
    for (unsigned cp = r[0]; cp <= r[1]; ++cp)
      if (!(cp >= 0x7F && cp <= 0x9F) && !font->FindGlyphNoFallback((ImWchar)cp)) {
        char name[16];
        snprintf(name, sizeof name, " U+%04X", cp);
        without += name;
      }
  EXPECT_EQ(without, "") << "characters of the base ranges without a glyph";
  // Added glyphs are drawn to Lato's size: the non-breaking hyphen is about
  // as wide as Lato's own hyphen.
  const float hyphen = font->FindGlyphNoFallback(0x2010)->AdvanceX;
  if (const ImFontGlyph* nb = font->FindGlyphNoFallback(0x2011)) {
    EXPECT_GT(nb->AdvanceX, hyphen * 0.75f);
    EXPECT_LT(nb->AdvanceX, hyphen * 1.25f);
  }
  ImGui::DestroyContext(ctx);
}

// A font changed from Lato may not be named Lato inside (its licence
// reserves the name), and it keeps the copyright notices of both fonts.
TEST(LauncherAssets, StagedBaseFontIsRenamedAndKeepsBothNotices) {
  const std::string bytes = vt::read_file(kStaged + "/fonts/LatoLatin-Regular.ttf");
  ASSERT_FALSE(bytes.empty());
  for (int id : {1, 4, 6}) {
    SCOPED_TRACE("name " + std::to_string(id));
    const std::string name = font_name(bytes, id);
    EXPECT_NE(name, "");
    EXPECT_EQ(name.find("Lato"), std::string::npos) << name;
  }
  const std::string notice = font_name(bytes, 0);
  EXPECT_NE(notice.find("Lukasz Dziedzic"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Google"), std::string::npos) << notice;
}

// [2] Staging a font with gaps (tools/stage_font.py --fill)

// Bad input gets a clear message and leaves the font an earlier run made as
// it was, with no scratch file beside it; a base font lacking nothing the
// donors have is copied unchanged.
TEST(LauncherAssets, FillingAFontRefusesBadInputAndKeepsTheEarlierFont) {
  const std::string lato = "/usr/share/fonts/truetype/lato/Lato-Regular.ttf";
  const std::string noto = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
  struct Case {
    const char* what;
    std::string base, ranges, donor;
    int exit_code;
    const char* says;
  };
  const Case cases[] = {
      {"a donor that is not there", lato, "2010-2027\n", "/nonexistent/font.ttf", 1, "cannot read /nonexistent/font.ttf"},
      {"a line that is not a range", lato, "2010-2027\n20x1\n", noto, 1, "not a range: '20x1'"},
      {"no code points", lato, "# nothing\n", noto, 1, "no code points"},
      {"a base with CFF outlines", kStaged + "/fonts/NotoSansJP-Subset.ttf", "2010-2027\n", noto, 1,
       "not TrueType outlines"},
      {"nothing to add", lato, "0041-005A\n", noto, 0, "Lato-Regular.ttf unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::TempDir t;
    ASSERT_TRUE(vt::write_file(t.file("ranges.txt"), c.ranges));
    fs::create_directories(t.file("fonts"));
    const std::string out = t.file("fonts/out.ttf");
    ASSERT_TRUE(vt::write_file(out, "earlier"));
    const vt::ChildResult r =
        vt::run_child({LH_PYTHON3, std::string(LH_SOURCE) + "/tools/stage_font.py", "--fill", c.base,
                       t.file("ranges.txt"), out, "Test Sans", c.donor},
                      {}, t.path().string());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find("[stage_font] "), std::string::npos) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    EXPECT_EQ(vt::read_file(out), c.exit_code ? "earlier" : vt::read_file(c.base));
    int files = 0;
    for (const auto& e : fs::directory_iterator(t.file("fonts"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1) << "the output only";
  }
}

// [3] Whole runs under Xvfb

// Pixels of the header band (the title's rows) that differ between a and b.
int header_differences(const Png& a, const Png& b) {
  int n = 0;
  for (int y = 0; y < 110 && y < a.h && y < b.h; ++y)
    for (int x = 0; x < a.w && x < b.w; ++x) n += diff(a.at(x, y), b.at(x, y)) > 24;
  return n;
}

Png title_shot(const HostDir& d, const std::string& title, const std::string& shot, std::string* err) {
  HostRun r = run_host(d, {"genesis", "--title", title}, "wait:3;shot:" + shot);
  *err = r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  return load_png(d.file(shot));
}

// Staged fonts: "—" and "…" in the game's title each draw as themselves, not
// as the "?" that stands in for a missing glyph. Without the font folder the
// built-in font draws all three alike, and nothing is reported.
TEST(LauncherAssetsHost, TitleDashAndEllipsisDrawWithTheBaseFont) {
  for (bool fonts : {true, false}) {
    SCOPED_TRACE(fonts ? "staged fonts" : "no fonts folder");
    HostDir d;
    d.stage_assets();
    if (!fonts) fs::remove_all(d.file("assets/fonts"));
    std::string err;
    const Png dash = title_shot(d, "A\xE2\x80\x94" "A", "dash.png", &err);
    const Png ellipsis = title_shot(d, "A\xE2\x80\xA6" "A", "ellipsis.png", &err);
    const Png question = title_shot(d, "A?A", "question.png", &err);
    ASSERT_TRUE(dash.ok() && ellipsis.ok() && question.ok()) << err;
    if (fonts) {
      EXPECT_GT(header_differences(dash, question), 20);
      EXPECT_GT(header_differences(ellipsis, question), 20);
      EXPECT_GT(header_differences(dash, ellipsis), 20);
    } else {
      EXPECT_EQ(header_differences(dash, question), 0);
      EXPECT_EQ(header_differences(ellipsis, question), 0);
      EXPECT_EQ(err.find("LatoLatin"), std::string::npos) << err;
    }
  }
}

// Columns of the shot where a and b differ, grouped into runs of columns
// (a gap of more than 8 columns starts a new run); each run as {x0, x1, y0, y1}.
struct Box {
  int x0, x1, y0, y1;
};
std::vector<Box> differing_boxes(const Png& a, const Png& b) {
  std::vector<Box> boxes;
  int last = -100;
  for (int x = 0; x < a.w; ++x) {
    int y0 = -1, y1 = -1;
    for (int y = 0; y < a.h; ++y)
      if (diff(a.at(x, y), b.at(x, y)) > 24) {
        if (y0 < 0) y0 = y;
        y1 = y;
      }
    if (y0 < 0) continue;
    if (x - last > 8) boxes.push_back({x, x, y0, y1});
    Box& box = boxes.back();
    box.x1 = x;
    box.y0 = std::min(box.y0, y0);
    box.y1 = std::max(box.y1, y1);
    last = x;
  }
  return boxes;
}

// The pad picture sits in the picture box of each of the two player cards:
// against a run without it, the only pixels that change are two pad-sized
// areas holding the theme's accent colour (the pad's buttons).
TEST(LauncherAssetsHost, PadPictureOnEachPlayerCard) {
  // One folder for both runs (scratch folders are named after the test).
  HostDir d;
  d.stage_assets();
  HostRun a = run_host(d, {"genesis"}, "wait:3;shot:with.png");
  ASSERT_EQ(a.code, 0) << a.err;
  fs::remove(d.file("assets/img/pad_genesis.tga"));
  HostRun b = run_host(d, {"genesis"}, "wait:3;shot:without.png");
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_EQ(b.err.find("pad_genesis"), std::string::npos) << "a missing picture is not reported: " << b.err;
  const Png pa = load_png(d.file("with.png")), pb = load_png(d.file("without.png"));
  ASSERT_TRUE(pa.ok() && pb.ok());
  ASSERT_EQ(pa.w, pb.w);

  const std::vector<Box> boxes = differing_boxes(pa, pb);
  ASSERT_EQ(boxes.size(), 2u) << "one picture per player card";
  const Rgb accent = theme_rgb("genesis", &LauncherTheme::accent);
  for (const Box& box : boxes) {
    SCOPED_TRACE("box at x " + std::to_string(box.x0) + ".." + std::to_string(box.x1) + ", y " +
                 std::to_string(box.y0) + ".." + std::to_string(box.y1));
    // The picture box is 120 x 78 at scale 1.
    EXPECT_GE(box.x1 - box.x0 + 1, 100);
    EXPECT_LE(box.x1 - box.x0 + 1, 122);
    EXPECT_GE(box.y1 - box.y0 + 1, 60);
    EXPECT_LE(box.y1 - box.y0 + 1, 80);
    int accent_px = 0;
    for (int y = box.y0; y <= box.y1; ++y)
      for (int x = box.x0; x <= box.x1; ++x) accent_px += near(pa.at(x, y), accent, 40);
    EXPECT_GT(accent_px, 50) << "the pad's buttons in the accent colour";
  }
}

// Broken or missing pictures and fonts: the launcher opens, draws and closes
// as usual (a font it cannot parse counts as missing), and says nothing
// about them.
TEST(LauncherAssetsHost, MissingOrBrokenFilesFallBackSilently) {
  struct Case {
    const char* what;
    void (*damage)(const HostDir&);
  };
  const Case cases[] = {
      {"no assets folder", [](const HostDir& d) { fs::remove_all(d.file("assets")); }},
      {"short files",
       [](const HostDir& d) {
         for (const char* f : {"img/pad_genesis.tga", "img/brand_genesis.tga", "img/boxart.tga",
                               "img/verdict_none.tga", "fonts/LatoLatin-Regular.ttf",
                               "fonts/NotoSansSymbols2-Regular.ttf"})
           vt::write_file(d.file(std::string("assets/") + f), "TGA");
       }},
      {"cut-off fonts",
       [](const HostDir& d) {
         for (const char* f : {"fonts/LatoLatin-Regular.ttf", "fonts/NotoSansJP-Subset.ttf"}) {
           const std::string path = d.file(std::string("assets/") + f);
           const std::string bytes = vt::read_file(path);
           vt::write_file(path, bytes.substr(0, bytes.size() / 2));
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostDir d;
    d.stage_assets();
    c.damage(d);
    HostRun r = run_host(d, {"genesis"}, "wait:3;shot:frame.png");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.result().substr(0, 7), "result=") << r.out;
    const Png png = load_png(d.file("frame.png"));
    EXPECT_EQ(png.w, 1100);
    for (const char* name : {".tga", ".ttf"}) EXPECT_EQ(r.err.find(name), std::string::npos) << r.err;
  }
}

}  // namespace
