// vorbel-recompiler: turns a Genesis cartridge image and its game.toml into C.
#include <cstdio>

#include "driver.h"

int main(int argc, char** argv) {
  // One line at a time, so the two streams interleave in order in a shared build log.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return calvosk_main(argc, argv);
}
