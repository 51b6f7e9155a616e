// Fits a small cartridge image to one catalogue row: pads it with 0xFF to the
// row's size and adjusts its last four bytes so its CRC-32 matches. Used by
// `make demo` to build a catalogue game from the project's own 68000 code.
#include <cstdio>
#include <vector>

#include "catalogue.h"
#include "crc_fix.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fit_rom <in.bin> <out.bin> <catalogue-id>\n");
    return 1;
  }
  int row = catalogue_find(argv[3]);
  if (row < 0) {
    std::fprintf(stderr, "fit_rom: unknown catalogue id '%s'\n", argv[3]);
    return 1;
  }
  const uint32_t size = kCatalogue[row].expected_size;
  std::vector<uint8_t> image;
  if (FILE* in = std::fopen(argv[1], "rb")) {
    int c;
    while ((c = std::fgetc(in)) != EOF) image.push_back(static_cast<uint8_t>(c));
    std::fclose(in);
  } else {
    std::perror(argv[1]);
    return 1;
  }
  if (image.size() + 4 > size) {
    std::fprintf(stderr, "fit_rom: %s is too large for %s\n", argv[1], argv[3]);
    return 1;
  }
  image.resize(size, 0xFF);
  crc_fix(image.data(), image.size(), image.size() - 4, kCatalogue[row].expected_crc32);
  FILE* out = std::fopen(argv[2], "wb");
  bool ok = out && std::fwrite(image.data(), 1, image.size(), out) == image.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
