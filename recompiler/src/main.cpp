// vorbel-recompiler: turns a Genesis cartridge image and its game.toml into C.
#include "driver.h"

int main(int argc, char** argv) { return calvosk_main(argc, argv); }
