// A RomImage that reads a test cartridge built in memory (no copy: keep the cart alive).
#pragma once

#include "cart_image.h"
#include "rom_image.h"

inline RomImage rom_view(const vt::CartImage& cart) {
  RomImage rom = {};
  rom.data = const_cast<uint8_t*>(cart.data().data());
  rom.size = cart.size();
  return rom;
}
