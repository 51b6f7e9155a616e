// Writes the small cartridge image that `make demo` recompiles: a reset routine that sets
// the stack, calls a subroutine through JSR and loops, plus a vertical-blank handler.
// Hand-assembled 68000 code, so the demo needs no third-party data.
#include <cstdio>

#include "cart_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_rom <out.bin>\n");
    return 1;
  }
  vt::CartImage cart(0x1000);
  cart.names("VORBEL DEMO", "VORBEL DEMO")
      .reset(0x00FFFE00, 0x00000200)
      .vector(30, 0x00000240)  // level-6 interrupt (vertical blank)
      .words(0x200, {
                        0x46FC, 0x2300,          // MOVE    #$2300,SR (allow level 6)
                        0x2E7C, 0x00FF, 0xFE00,  // MOVEA.L #$00FFFE00,A7
                        0x4EB9, 0x0000, 0x0220,  // JSR     $000220
                        0x60F8,                  // BRA.S   $00020A (back to the JSR)
                    })
      .words(0x220, {
                        0x7000,                  // MOVEQ   #0,D0
                        0x5240,                  // ADDQ.W  #1,D0
                        0x4E75,                  // RTS
                    })
      .words(0x240, {
                        0x5279, 0x00FF, 0x0000,  // ADDQ.W  #1,$00FF0000
                        0x4E73,                  // RTE
                    });
  if (!cart.write(argv[1])) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
