// Flag sheets written by the emoji tests: RGBA pictures of 26 x 26 cells,
// saved as PNG with stb_image_write (include in one file of a program).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace et {

struct Sheet {
  int w, h;
  std::vector<uint8_t> px;  // R, G, B, A
  uint8_t* at(int x, int y) { return &px[((size_t)y * (size_t)w + (size_t)x) * 4]; }
  // Fills every pixel of one cell (row = first letter, column = second).
  void fill_cell(char first, char second, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const int cw = w / 26, ch = h / 26, row = first - 'A', col = second - 'A';
    for (int y = 0; y < ch; y++)
      for (int x = 0; x < cw; x++) {
        uint8_t* p = at(col * cw + x, row * ch + y);
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
      }
  }
};

// A fully transparent sheet of w x h pixels.
inline Sheet blank_sheet(int w, int h) { return Sheet{w, h, std::vector<uint8_t>((size_t)w * h * 4, 0)}; }

// Writes the sheet as PNG; false on failure.
inline bool write_png(const std::string& path, const Sheet& s) {
  return stbi_write_png(path.c_str(), s.w, s.h, 4, s.px.data(), s.w * 4) != 0;
}

}  // namespace et
