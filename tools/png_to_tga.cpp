// Turns a PNG into the 32-bit TGA the launcher loads its pictures from
// (colours and alpha as drawn; run-length packed). Staging step of the
// launcher's pictures: rsvg-convert draws each SVG into a PNG first.
//
//   png_to_tga INPUT.png OUTPUT.tga
//
// The output is written under a temporary name and renamed into place, so a
// failed run leaves no half-written picture.
#include <stdio.h>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: png_to_tga INPUT.png OUTPUT.tga\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(argv[1], &w, &h, &n, 4);
  if (!px || w <= 0 || h <= 0) {
    fprintf(stderr, "[png_to_tga] cannot read %s: %s\n", argv[1], px ? "empty picture" : stbi_failure_reason());
    stbi_image_free(px);
    return 1;
  }
  const std::string tmp = std::string(argv[2]) + ".tmp";
  const int ok = stbi_write_tga(tmp.c_str(), w, h, 4, px);
  stbi_image_free(px);
  if (!ok || rename(tmp.c_str(), argv[2]) != 0) {
    remove(tmp.c_str());
    fprintf(stderr, "[png_to_tga] cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
