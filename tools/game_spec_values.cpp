// Writes the values of one catalogue game as a small C header for the game's
// own runtime description object (runtime/spec/<id>.o): its display title,
// its catalogue id and the CRC-32 and size of its one supported dump. The
// catalogue stays the one place these numbers are written down.
#include <cstdio>
#include <string>

#include "catalogue.h"

namespace {

// A C string literal of text: quotes, backslashes and bytes outside printable
// ASCII escaped, so any title reads back as the same bytes.
std::string c_literal(const char* text) {
  std::string out = "\"";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    if (*p == '"' || *p == '\\') {
      out += '\\';
      out += static_cast<char>(*p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", *p);
      out += esc;
    } else {
      out += static_cast<char>(*p);
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: game_spec_values <catalogue-id> <out.h>\n");
    return 1;
  }
  const int row = catalogue_find(argv[1]);
  if (row < 0) {
    std::fprintf(stderr, "game_spec_values: '%s' is not a catalogue id\n", argv[1]);
    return 1;
  }
  const CatalogueEntry& game = kCatalogue[row];
  std::string text = "/* Generated from the builder's catalogue; do not edit. */\n";
  text += "#define GRT_GAME_DISPLAY_NAME " + c_literal(game.title) + "\n";
  text += "#define GRT_GAME_SHORT_NAME " + c_literal(game.id) + "\n";
  char numbers[128];
  std::snprintf(numbers, sizeof numbers, "#define GRT_GAME_ROM_CRC32 0x%08Xu\n#define GRT_GAME_ROM_SIZE %uu\n",
                static_cast<unsigned>(game.expected_crc32), static_cast<unsigned>(game.expected_size));
  text += numbers;

  FILE* out = std::fopen(argv[2], "wb");
  bool ok = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::perror(argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
