// The headless runtime's bus, stack push, cost lookup and vertical-blank
// delivery, called directly the way generated code calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

extern "C" {
#include "game_cycles.h"
#include "genesis_runtime.h"
}

// What the generated files would define: the first part file's counter, the
// cycles table and the dispatch entry (here a hook the tests set).
static std::function<void(uint32_t)> g_test_dispatch;
extern "C" {
int g_split_sp_popped;
const GameInsnCost g_game_insn_costs[] = {{0x000200u, 8}, {0x000204u, 16}, {0x3FFFFEu, 4}};
const size_t g_game_insn_cost_count = 3;
void call_by_address(uint32_t addr) {
  if (g_test_dispatch) g_test_dispatch(addr);
}
}

namespace {

class RuntimeBus : public testing::Test {
 protected:
  void SetUp() override {
    runtime_init();
    std::memset(g_rom, 0, sizeof g_rom);
    g_rom[0x000000] = 0x9A;
    g_rom[0x000001] = 0xBC;
    std::memcpy(g_rom + 0x000100, "\xDE\xAD\xBE\xEF", 4);
    g_rom[0x3FFFFE] = 0x12;
    g_rom[0x3FFFFF] = 0x34;
    g_ram[0xFFFE] = 0x56;
    g_ram[0xFFFF] = 0x78;
    g_test_dispatch = nullptr;
  }
};

uint32_t bus_read(int width, uint32_t addr) {
  return width == 1 ? m68k_read8(addr) : width == 2 ? m68k_read16(addr) : m68k_read32(addr);
}

void bus_write(int width, uint32_t addr, uint32_t v) {
  if (width == 1) m68k_write8(addr, static_cast<uint8_t>(v));
  else if (width == 2) m68k_write16(addr, static_cast<uint16_t>(v));
  else m68k_write32(addr, v);
}

TEST_F(RuntimeBus, ReadsAreBigEndianOn24Bits) {
  struct Case {
    const char* what;
    int width;
    uint32_t addr, expected;
  };
  const Case cases[] = {
      {"ROM long", 4, 0x000100, 0xDEADBEEF},
      {"ROM word", 2, 0x000102, 0xBEEF},
      {"ROM byte", 1, 0x000101, 0xAD},
      {"byte with upper address byte", 1, 0xAB000101, 0xAD},
      {"ROM word at an odd address", 2, 0x000101, 0xADBE},
      {"upper address byte ignored", 4, 0xFF000100, 0xDEADBEEF},
      {"last ROM word", 2, 0x3FFFFE, 0x1234},
      {"RAM at its own address", 2, 0xFFFFFE, 0x5678},
      {"RAM mirrored at $E00000", 2, 0xE0FFFE, 0x5678},
      {"RAM mirrored at $FEFFFF", 1, 0xFEFFFF, 0x78},
      {"long wraps from $FFFFFE to $000000", 4, 0xFFFFFE, 0x56789ABC},
      {"long wraps with upper byte set", 4, 0x01FFFFFE, 0x56789ABC},
  };
  for (const Case& c : cases) EXPECT_EQ(bus_read(c.width, c.addr), c.expected) << c.what;
}

TEST_F(RuntimeBus, WritesReachRamBigEndianAndNeverTheCartridge) {
  struct Case {
    const char* what;
    int width;
    uint32_t addr, value;
    uint32_t ram_offset;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"long", 4, 0xFF0000, 0x11223344, 0x0000, {0x11, 0x22, 0x33, 0x44}},
      {"word with upper address byte", 2, 0x12FF0010, 0xBEEF, 0x0010, {0xBE, 0xEF}},
      {"byte through the $E00000 mirror", 1, 0xE00020, 0x5A, 0x0020, {0x5A}},
      {"word at an odd address", 2, 0xFF0031, 0xA1B2, 0x0031, {0xA1, 0xB2}},
      {"long at the top of RAM", 4, 0xFFFFFC, 0x01020304, 0xFFFC, {0x01, 0x02, 0x03, 0x04}},
      {"long wrapping into the cartridge", 4, 0xFFFFFE, 0xCAFEBABE, 0xFFFE, {0xCA, 0xFE}},
  };
  for (const Case& c : cases) {
    bus_write(c.width, c.addr, c.value);
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(g_ram[c.ram_offset + i], c.bytes[i]) << c.what << " byte " << i;
  }
  EXPECT_EQ(g_rom[0], 0x9A) << "the wrapped half of the long is dropped";
  EXPECT_EQ(g_rom[1], 0xBC);
  m68k_write32(0x000100, 0);
  m68k_write8(0x000100, 0);
  EXPECT_EQ(m68k_read32(0x000100), 0xDEADBEEFu);
}

TEST_F(RuntimeBus, PushReturnStacksTheAddressLikeJsr) {
  g_cpu.A[7] = 0x00FFFE00;
  recomp_push_return(0x00001234);
  EXPECT_EQ(g_cpu.A[7], 0x00FFFDFCu);
  EXPECT_EQ(m68k_read32(0xFFFDFC), 0x00001234u);
  const uint8_t expected[] = {0x00, 0x00, 0x12, 0x34};
  EXPECT_EQ(std::memcmp(g_ram + 0xFDFC, expected, 4), 0);
  recomp_push_return(0x00ABCDEF);
  EXPECT_EQ(g_cpu.A[7], 0x00FFFDF8u);
  EXPECT_EQ(m68k_read32(0xFFFDF8), 0x00ABCDEFu);

  // A stack pointer of 0 wraps to the top of RAM, as on the console.
  g_cpu.A[7] = 0;
  recomp_push_return(0x00000400);
  EXPECT_EQ(g_cpu.A[7], 0xFFFFFFFCu);
  EXPECT_EQ(m68k_read32(0xFFFFFC), 0x00000400u);
}

TEST_F(RuntimeBus, HostPeeksAndPokesSeeCartridgeAndRam) {
  glue_poke32(0xFF0200, 0x01020304);
  EXPECT_EQ(g_ram[0x200], 0x01);
  EXPECT_EQ(g_ram[0x203], 0x04);
  EXPECT_EQ(glue_peek32(0xFF0200), 0x01020304u);
  EXPECT_EQ(glue_peek16(0x000100), 0xDEADu);
  glue_poke8(0x000100, 0x11);
  EXPECT_EQ(m68k_read8(0x000100), 0x11) << "the host may patch the cartridge";
  EXPECT_EQ(glue_peek32(0xFFFFFE), 0x56789ABCu) << "wraps like the bus";
}

TEST_F(RuntimeBus, InstructionCostLookup) {
  struct Case {
    uint32_t addr;
    int expected;
  };
  const Case cases[] = {{0x000200, 8}, {0x000204, 16}, {0x3FFFFE, 4},
                        {0x000202, -1}, {0x000000, -1}, {0x400000, -1}};
  for (const Case& c : cases) EXPECT_EQ(game_insn_cost(c.addr), c.expected) << std::hex << c.addr;
}

// A vertical-blank handler as generated code runs it: RTE pops SR and PC.
void handler_with_rte(std::vector<uint16_t>& seen_sr, std::vector<uint32_t>& seen_sp) {
  g_test_dispatch = [&seen_sr, &seen_sp](uint32_t addr) {
    EXPECT_EQ(addr, 0x000300u);
    seen_sr.push_back(g_cpu.SR);
    seen_sp.push_back(g_cpu.A[7]);
    g_split_sp_popped = 5;  // the handler's own count must not leak out
    g_cpu.SR = m68k_read16(g_cpu.A[7]);
    g_cpu.A[7] += 2;
    g_cpu.PC = m68k_read32(g_cpu.A[7]);
    g_cpu.A[7] += 4;
    g_rte_pending = 1;
  };
}

TEST_F(RuntimeBus, VblankIsTakenOnlyBelowInterruptMaskSix) {
  const uint32_t frame = g_vblank_threshold;
  ASSERT_GT(frame, 100000u);
  for (unsigned mask = 0; mask < 8; ++mask) {
    SetUp();
    g_rom[0x78 + 2] = 0x03;  // vector 30 = $000300
    std::vector<uint16_t> seen_sr;
    std::vector<uint32_t> seen_sp;
    handler_with_rte(seen_sr, seen_sp);
    const uint16_t sr = static_cast<uint16_t>(0x2000 | mask << 8 | 0x1F);
    g_cpu.SR = sr;
    g_cpu.A[7] = 0x00FFFE00;
    g_rte_pending = 2;
    g_split_sp_popped = -1;
    g_cycle_accumulator = frame + 10;  // a cycle line just crossed the frame end
    glue_check_vblank();

    SCOPED_TRACE(testing::Message() << "mask " << mask);
    EXPECT_EQ(g_frame_count, 1u);
    EXPECT_EQ(g_cycle_accumulator, 10u);
    if (mask < 6) {
      ASSERT_EQ(seen_sr.size(), 1u);
      EXPECT_EQ(seen_sr[0], 0x2600 | 0x1F);
      EXPECT_EQ(seen_sp[0], 0x00FFFDFAu);
      EXPECT_EQ(g_cpu.SR, sr) << "RTE restored the stacked SR";
      EXPECT_EQ(g_vblank_threshold, frame);
    } else {
      EXPECT_TRUE(seen_sr.empty());
      EXPECT_EQ(g_vblank_threshold, 0u) << "every instruction checks the mask again";
      g_cpu.SR = 0x2500;  // the game lowers the mask: the next check takes it
      glue_check_vblank();
      ASSERT_EQ(seen_sr.size(), 1u);
      EXPECT_EQ(seen_sr[0], 0x2600);
      EXPECT_EQ(g_frame_count, 1u) << "taking a pending interrupt counts no frame";
      EXPECT_EQ(g_vblank_threshold, frame);
    }
    EXPECT_EQ(g_cpu.A[7], 0x00FFFE00u);
    EXPECT_EQ(g_rte_pending, 2) << "the interrupted code's unwinding is kept";
    EXPECT_EQ(g_split_sp_popped, -1);
  }
}

TEST_F(RuntimeBus, WaitingForVblankEndsTheFrame) {
  g_rom[0x78 + 2] = 0x03;
  std::vector<uint16_t> seen_sr;
  std::vector<uint32_t> seen_sp;
  handler_with_rte(seen_sr, seen_sp);
  g_cpu.SR = 0x2300;
  g_cpu.A[7] = 0x00FFFE00;
  g_cycle_accumulator = 1234;
  glue_yield_for_vblank();
  EXPECT_EQ(g_frame_count, 1u);
  EXPECT_EQ(seen_sr.size(), 1u);
  glue_yield_for_interrupt_poll();
  EXPECT_EQ(g_frame_count, 2u);
  genesis_stop_until_interrupt(0x2700);
  EXPECT_EQ(g_frame_count, 3u);
  EXPECT_EQ(seen_sr.size(), 2u) << "STOP #$2700 masks the interrupt";
  EXPECT_EQ(g_cpu.SR, 0x2700);
}

}  // namespace
