// Launcher pictures as GL textures, under Xvfb with Mesa's GL: TGA files
// written by the test, uploaded, and read back with glGetTexImage.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "launcher_platform.h"
#include "tempdir.h"
#include "xvfb_child.h"

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

// An uncompressed TGA, rows top to bottom; 24 bits drop the alpha.
std::string tga(int w, int h, int bits, const std::vector<Rgba>& px) {
  std::string f(18, '\0');
  f[2] = 2;  // true colour, uncompressed
  f[12] = (char)(w & 0xFF);
  f[13] = (char)(w >> 8);
  f[14] = (char)(h & 0xFF);
  f[15] = (char)(h >> 8);
  f[16] = (char)bits;
  f[17] = (char)(0x20 | (bits == 32 ? 8 : 0));  // top-left origin, alpha bits
  for (const Rgba& p : px) {
    f += (char)p.b;
    f += (char)p.g;
    f += (char)p.r;
    if (bits == 32) f += (char)p.a;
  }
  return f;
}

// The texture's pixels as GL holds them.
std::vector<Rgba> read_back(const LauncherTexture& t) {
  std::vector<Rgba> px((size_t)t.width * (size_t)t.height);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return px;
}

std::vector<int> alphas(const std::vector<Rgba>& px) {
  std::vector<int> a;
  for (const Rgba& p : px) a.push_back(p.a);
  return a;
}

// A hidden launcher window supplies the current GL context.
class Textures : public ::testing::Test {
 protected:
  void SetUp() override {
    vt::keep_display_open();
    setenv("LNG_SCRIPT", "wait:1", 1);
    setenv("LNG_TEST_HIDDEN", "1", 1);
  }
  void open() { ASSERT_EQ(launcher_platform_open(&win_, "Textures", 320, 240), 1); }
  void TearDown() override {
    launcher_platform_close(&win_);
    unsetenv("LNG_SCRIPT");
    unsetenv("LNG_TEST_HIDDEN");
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(vt::write_file(path, bytes));
    return path;
  }

  vt::TempDir dir_;
  LauncherPlatform win_ = {};
};

TEST_F(Textures, DISABLED_ColourKeyRows) {
  open();
  // Key colour (10,20,30) from the top-left pixel; the others differ from it
  // by the largest channel distance noted.
  const std::vector<Rgba> px = {
      {10, 20, 30, 255},  // the key itself
      {34, 20, 30, 255},  // 24 in red
      {35, 20, 30, 255},  // 25
      {10, 44, 30, 255},  // 24 in green
      {10, 20, 6, 255},   // 24 in blue, below the key
      {10, 20, 30, 255},  // the key again
  };
  const std::string path = write("key24.tga", tga(3, 2, 24, px));
  struct Case {
    int tolerance;  // -100: loaded without colour key
    std::vector<int> alpha;
  } cases[] = {
      {-100, {255, 255, 255, 255, 255, 255}},
      {0, {0, 255, 255, 255, 255, 0}},
      {-1, {0, 255, 255, 255, 255, 0}},  // negative counts as 0, not as "no key"
      {24, {0, 0, 255, 0, 0, 0}},
      {25, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tolerance);
    LauncherTexture t =
        c.tolerance == -100 ? launcher_texture_load(path.c_str()) : launcher_texture_load_colorkey(path.c_str(), c.tolerance);
    ASSERT_NE(t.id, 0u);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    const std::vector<Rgba> got = read_back(t);
    EXPECT_EQ(alphas(got), c.alpha);
    // Colours are untouched, rows stay top to bottom.
    for (size_t i = 0; i < px.size(); i++) {
      EXPECT_EQ(got[i].r, px[i].r) << i;
      EXPECT_EQ(got[i].g, px[i].g) << i;
      EXPECT_EQ(got[i].b, px[i].b) << i;
    }
    launcher_texture_free(&t);
  }

  // A single pixel is its own key.
  const std::string one = write("one.tga", tga(1, 1, 24, {{200, 100, 50, 255}}));
  for (int tolerance : {0, 255}) {
    LauncherTexture t = launcher_texture_load_colorkey(one.c_str(), tolerance);
    EXPECT_EQ(alphas(read_back(t)), std::vector<int>{0});
    launcher_texture_free(&t);
  }
}

TEST_F(Textures, DISABLED_PadPicturesOfBothDepths) {
  // A pad picture is loaded plain when it is a 32-bit TGA (its own alpha
  // draws the outline) and with colour key 24 otherwise (a flat background
  // and its anti-aliased fringe disappear).
  open();
  const std::vector<Rgba> px = {
      {255, 255, 255, 255}, {240, 240, 235, 255}, {60, 60, 60, 255}, {255, 255, 255, 128},
  };
  const std::string flat = write("pad24.tga", tga(2, 2, 24, px));
  const std::string own = write("pad32.tga", tga(2, 2, 32, px));

  LauncherTexture keyed = launcher_texture_load_colorkey(flat.c_str(), 24);
  EXPECT_EQ(alphas(read_back(keyed)), (std::vector<int>{0, 0, 255, 0}));
  LauncherTexture plain = launcher_texture_load(own.c_str());
  EXPECT_EQ(alphas(read_back(plain)), (std::vector<int>{255, 255, 255, 128}));
  // With a key, pixels outside the tolerance keep their own alpha.
  LauncherTexture own_keyed = launcher_texture_load_colorkey(own.c_str(), 0);
  EXPECT_EQ(alphas(read_back(own_keyed)), (std::vector<int>{0, 255, 255, 0}));
  for (LauncherTexture* t : {&keyed, &plain, &own_keyed}) launcher_texture_free(t);
}

TEST_F(Textures, DISABLED_MissingNullAndNoContext) {
  const std::string good = write("good.tga", tga(2, 1, 32, {{1, 2, 3, 4}, {5, 6, 7, 8}}));
  // No GL context yet: nothing is loaded.
  LauncherTexture t = launcher_texture_load(good.c_str());
  EXPECT_EQ(t.id, 0u);
  EXPECT_EQ(t.width, 0);
  EXPECT_EQ(t.height, 0);
  EXPECT_EQ(launcher_texture_load_colorkey(good.c_str(), 24).id, 0u);

  open();
  const std::string broken = write("broken.tga", std::string("\0\0\2\0", 4));
  for (const char* path : {(const char*)nullptr, "", "/nonexistent/pad.tga", broken.c_str()}) {
    SCOPED_TRACE(path ? path : "(null)");
    for (int tolerance : {-1, 24}) {
      LauncherTexture bad = tolerance < 0 ? launcher_texture_load(path) : launcher_texture_load_colorkey(path, tolerance);
      EXPECT_EQ(bad.id, 0u);
      EXPECT_EQ(bad.width, 0);
      EXPECT_EQ(bad.height, 0);
      launcher_texture_free(&bad);  // does nothing
    }
  }
  // The pixel loader leaves the size outputs alone when it fails.
  int w = 77, h = 77;
  EXPECT_EQ(launcher_image_load_rgba("", &w, &h), nullptr);
  EXPECT_EQ(launcher_image_load_rgba(nullptr, &w, &h), nullptr);
  EXPECT_EQ(launcher_image_load_rgba(broken.c_str(), &w, &h), nullptr);
  EXPECT_EQ(w, 77);
  EXPECT_EQ(h, 77);
  unsigned char* px = launcher_image_load_rgba(good.c_str(), nullptr, &h);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(h, 1);
  EXPECT_EQ(px[4], 5);
  EXPECT_EQ(px[7], 8);
  launcher_image_free(px);
  launcher_image_free(nullptr);

  // Once the context is gone nothing is loaded either.
  launcher_platform_close(&win_);
  EXPECT_EQ(launcher_texture_load(good.c_str()).id, 0u);
}

TEST_F(Textures, DISABLED_FreeingTwiceDeletesOnce) {
  open();
  const std::string path = write("pic.tga", tga(2, 2, 24, std::vector<Rgba>(4, Rgba{9, 9, 9, 255})));
  LauncherTexture t = launcher_texture_load(path.c_str());
  ASSERT_NE(t.id, 0u);
  const GLuint id = t.id;
  EXPECT_TRUE(glIsTexture(id));
  launcher_texture_free(&t);
  EXPECT_EQ(t.id, 0u);
  EXPECT_EQ(t.width, 2);  // the size is kept
  EXPECT_FALSE(glIsTexture(id));

  // A texture made meanwhile may get the same name; the second free of the
  // first record must not take it.
  LauncherTexture next = launcher_texture_load(path.c_str());
  ASSERT_NE(next.id, 0u);
  launcher_texture_free(&t);
  EXPECT_TRUE(glIsTexture(next.id));
  launcher_texture_free(&next);
  launcher_texture_free(nullptr);
}

TEST_F(Textures, DISABLED_PngAndJpegDecode) {
  // The library's one stb unit reads PNG and JPEG as well as TGA.
  open();
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
  const std::string png = dir_.file("pic.png");
  ASSERT_NE(stbi_write_png(png.c_str(), 2, 2, 4, rgba.data(), 8), 0);
  LauncherTexture t = launcher_texture_load(png.c_str());
  ASSERT_NE(t.id, 0u);
  const std::vector<Rgba> got = read_back(t);
  EXPECT_EQ(alphas(got), (std::vector<int>{255, 128, 0, 255}));
  EXPECT_EQ(got[1].g, 255);
  launcher_texture_free(&t);

  const std::string jpg = dir_.file("pic.jpg");
  std::vector<uint8_t> grey(8 * 8 * 3, 128);
  ASSERT_NE(stbi_write_jpg(jpg.c_str(), 8, 8, 3, grey.data(), 90), 0);
  t = launcher_texture_load(jpg.c_str());
  EXPECT_EQ(t.width, 8);
  EXPECT_EQ(alphas(read_back(t)), std::vector<int>(64, 255));
  launcher_texture_free(&t);
}

TEST(TexturesGl, UnderXvfb) { vt::run_inner_tests("Textures.DISABLED_*", true); }

}  // namespace
