// vorbel-recompiler: turns a Genesis cartridge image and its game.toml into C.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "usage: vorbel-recompiler <rom> --game <game.toml> --output-dir <dir>\n");
  return 2;
}
