// Cycle costs against the published MC68000 instruction execution times (base time plus
// effective-address calculation time, worked by hand per row), and the cycles file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "c_harness.h"
#include "cart_image.h"
#include "rom_view.h"
#include "codegen.h"
#include "cycle_costs.h"
#include "decoder.h"
#include "tempdir.h"

namespace {

struct CostCase {
  const char* text;
  std::vector<uint16_t> words;
  int cycles;  // published time, worked by hand
};

int cost_of(const std::vector<uint16_t>& words, uint32_t at) {
  vt::CartImage cart(0x1000);
  uint32_t a = at;
  for (uint16_t w : words) {
    cart.word(a, w);
    a += 2;
  }
  RomImage rom = rom_view(cart);
  DecodedInsn insn;
  decode_insn(&rom, at, &insn);
  return insn_cycle_cost(&insn);
}

TEST(CycleCosts, MatchPublishedTimings) {
  const CostCase kCases[] = {
      // MOVE tables: 4 + source EA time + destination time.
      {"move.w (a0),d1", {0x3210}, 8},
      {"move.l (a0)+,(a1)+", {0x22D8}, 20},
      {"move.l abs.l,abs.l", {0x23F9, 0x0000, 0x1000, 0x0000, 0x2000}, 36},
      {"move.l #imm,(a0)", {0x20BC, 0x1234, 0x5678}, 20},
      {"move.b d0,-(a7)", {0x1F00}, 8},
      {"movea.w (d16,a0),a1", {0x3268, 0x0010}, 12},
      // Standard instructions: ADD, AND, CMP, EOR, OR, SUB, ADDA, CMPA, SUBA.
      {"add.l d1,d0", {0xD081}, 8},
      {"add.l #1,d0", {0xD0BC, 0x0000, 0x0001}, 16},
      {"add.l (a0),d0", {0xD090}, 14},
      {"add.w d0,(a0)", {0xD150}, 12},
      {"sub.l d0,(a0)", {0x9190}, 20},
      {"and.w (d16,a0),d0", {0xC068, 0x0004}, 12},
      {"cmp.l (a0),d0", {0xB090}, 14},
      {"cmpa.l d0,a0", {0xB1C0}, 6},
      {"eor.l d0,d1", {0xB181}, 8},
      {"eor.w d0,(a0)", {0xB150}, 12},
      {"adda.w d0,a0", {0xD0C0}, 8},
      {"adda.l d0,a0", {0xD1C0}, 8},
      {"adda.l (a0),a1", {0xD3D0}, 14},
      // Immediate instructions.
      {"addi.l #imm,d0", {0x0680, 0x0000, 0x0001}, 16},
      {"addi.w #imm,(a0)", {0x0650, 0x0001}, 16},
      {"cmpi.l #imm,d0", {0x0C80, 0x0000, 0x0001}, 14},
      {"cmpi.w #imm,(a0)", {0x0C50, 0x0001}, 12},
      {"addq.w #1,d0", {0x5240}, 4},
      {"addq.l #1,a0", {0x5288}, 8},
      {"addq.l #1,(a0)", {0x5290}, 20},
      {"moveq #1,d0", {0x7001}, 4},
      // Single-operand instructions.
      {"clr.l d0", {0x4280}, 6},
      {"clr.w (a0)", {0x4250}, 12},
      {"neg.l d0", {0x4480}, 6},
      {"not.b (a0)+", {0x4618}, 12},
      {"tst.l (a0)", {0x4A90}, 12},
      {"tas d0", {0x4AC0}, 4},
      {"tas (a0)", {0x4AD0}, 18},
      {"nbcd d0", {0x4800}, 6},
      // Shift and rotate: 6 + 2n (byte, word), 8 + 2n (long); memory 8 + EA.
      {"lsl.w #8,d0", {0xE148}, 22},
      {"lsl.l #1,d0", {0xE388}, 10},
      {"lsl.w (a0)", {0xE3D0}, 12},
      {"ror.l #4,d2", {0xE89A}, 16},
      // Bit manipulation (static bit numbers below 16; dynamic on a register at most).
      {"btst #3,d0", {0x0800, 0x0003}, 10},
      {"btst d1,d0", {0x0300}, 6},
      {"btst d1,(a0)", {0x0310}, 8},
      {"bclr #3,d0", {0x0880, 0x0003}, 12},
      {"bset d1,(a0)", {0x03D0}, 12},
      {"bchg #1,(a0)", {0x0850, 0x0001}, 16},
      // Conditional, JMP, JSR, LEA, PEA, MOVEM.
      {"bra.s", {0x6002}, 10},
      {"bsr.s", {0x6102}, 18},
      {"dbf d0", {0x51C8, 0xFFFE}, 10},
      {"jmp (a0)", {0x4ED0}, 8},
      {"jmp (d8,pc,d0.w)", {0x4EFB, 0x0002}, 14},
      {"jsr (d16,pc)", {0x4EBA, 0x0010}, 18},
      {"jsr abs.l", {0x4EB9, 0x0000, 0x0400}, 20},
      {"lea (d8,a0,d0.w),a1", {0x43F0, 0x0000}, 12},
      {"lea abs.w,a0", {0x41F8, 0x1000}, 8},
      {"pea abs.l", {0x4879, 0x0000, 0x1000}, 20},
      {"pea (a0)", {0x4850}, 12},
      {"movem.l d0-d7/a0-a6,-(a7)", {0x48E7, 0xFFFE}, 128},
      {"movem.w (a7)+,d0", {0x4C9F, 0x0001}, 16},
      {"movem.l (d16,a0),d0-d1", {0x4CE8, 0x0003, 0x0010}, 32},
      // Multi-precision, MOVEP, miscellaneous.
      {"abcd d0,d1", {0xC300}, 6},
      {"abcd -(a0),-(a1)", {0xC308}, 18},
      {"addx.l d0,d1", {0xD380}, 8},
      {"addx.l -(a0),-(a1)", {0xD388}, 30},
      {"cmpm.l (a0)+,(a1)+", {0xB388}, 20},
      {"movep.w (d16,a0),d0", {0x0108, 0x0000}, 16},
      {"movep.l (d16,a0),d0", {0x0148, 0x0000}, 24},
      {"mulu.w d1,d0", {0xC0C1}, 54},
      {"chk (a0),d1", {0x4390}, 14},
      {"move d0,sr", {0x46C0}, 12},
      {"move sr,d0", {0x40C0}, 6},
      {"ori #imm,ccr", {0x003C, 0x0000}, 20},
      {"exg d0,d1", {0xC141}, 6},
      {"swap d0", {0x4840}, 4},
      {"link a6,#0", {0x4E56, 0x0000}, 16},
      {"unlk a6", {0x4E5E}, 12},
      {"rts", {0x4E75}, 16},
      {"rte", {0x4E73}, 20},
      {"trap #0", {0x4E40}, 34},
      {"reset", {0x4E70}, 132},
      {"nop", {0x4E71}, 4},
  };
  for (const CostCase& c : kCases) EXPECT_EQ(cost_of(c.words, 0x400), c.cycles) << c.text;
}

TEST(CycleCosts, DataDependentTimesAreFixed) {
  // Divide maximum, register shift count of 4, taken branch.
  EXPECT_EQ(cost_of({0x80C1}, 0x400), 140);  // divu.w d1,d0
  EXPECT_EQ(cost_of({0x81C1}, 0x400), 158);  // divs.w d1,d0
  EXPECT_EQ(cost_of({0xE368}, 0x400), 14);   // lsl.w d1,d0
  EXPECT_EQ(cost_of({0xE3A8}, 0x400), 16);   // lsl.l d1,d0
  EXPECT_EQ(cost_of({0x6702}, 0x400), 10);   // beq.s
}

TEST(CyclesFile, ListsRecordedCostsEightToALineInAddressOrder) {
  // Costs are recorded for the whole process and a later cost at an address replaces the
  // earlier one: after these calls the map holds exactly $200, $204, $208..$212 and $400.
  cost_of({0x3210}, 0x200);                  // move.w (a0),d1: 8
  cost_of({0xD0BC, 0x0000, 0x0001}, 0x204);  // add.l #1,d0: 16
  for (uint32_t a = 0x208; a <= 0x212; a += 2) cost_of({0x4E71}, a);  // nop: 4
  cost_of({0x4E71}, 0x400);
  std::string text = vt::capture_text([](FILE* f) { codegen_write_cycles(f); });
  EXPECT_EQ(text,
            "/* AUTO-GENERATED per-instruction cycle costs \xE2\x80\x94 do not edit.\n"
            " * The EXACT costs the recompiled code was stamped with by the\n"
            " * clean-room timing model. game_cycles.c looks these up so the\n"
            " * Tier-3 interpreter floor paces identically. */\n"
            "#include \"game_cycles.h\"\n\n"
            "const GameInsnCost g_game_insn_costs[] = {\n"
            "{0x000200u,8},{0x000204u,16},{0x000208u,4},{0x00020Au,4},{0x00020Cu,4},"
            "{0x00020Eu,4},{0x000210u,4},{0x000212u,4},\n{0x000400u,4},\n};\n"
            "const size_t g_game_insn_cost_count = 9u;\n");
  vt::TempDir dir;
  ASSERT_TRUE(vt::write_file(dir.file("cycles.c"), text));
  EXPECT_EQ(vt::syntax_check_c({dir.file("cycles.c")}), "");
}

}  // namespace
