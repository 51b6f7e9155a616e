// Vorbel: builds a playable game from the user's own cartridge image.
#include "bld_menu.h"

int main(int argc, char** argv) { return bld_main(argc, argv); }
