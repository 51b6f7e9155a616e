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
    g_rom[0x3FFFFD] = 0xEE;
    std::memcpy(g_ram + 0xFFFA, "\x21\x43\x65\x87\x56\x78", 6);
    g_ram[0x0000] = 0x11;
    g_ram[0x0001] = 0x22;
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
      {"word wraps from $FFFFFF", 2, 0xFFFFFF, 0x789A},
      {"long ending on the last ROM byte", 4, 0x3FFFFC, 0x00EE1234},
      {"long running past the cartridge area", 4, 0x3FFFFE, 0x12340000},
      {"word running past the cartridge area", 2, 0x3FFFFF, 0x3400},
      {"long at an odd ROM address", 4, 0x0000FF, 0x00DEADBE},
      {"long at an odd RAM address", 4, 0xFFFFFB, 0x43658756},
      {"long at the top of a RAM mirror", 4, 0xFEFFFC, 0x65875678},
      {"long across two RAM mirrors", 4, 0xE0FFFE, 0x56781122},
      {"word across two RAM mirrors", 2, 0xE0FFFF, 0x7811},
      {"long from the I/O area, byte lane by lane", 4, 0xA10000, 0x00A0007F},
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
      {"long at an odd address", 4, 0xFF0041, 0x0A0B0C0D, 0x0041, {0x0A, 0x0B, 0x0C, 0x0D}},
      {"long at the top of a mirror", 4, 0xE1FFFC, 0x1A2B3C4D, 0xFFFC, {0x1A, 0x2B, 0x3C, 0x4D}},
  };
  for (const Case& c : cases) {
    bus_write(c.width, c.addr, c.value);
    for (size_t i = 0; i < c.bytes.size(); ++i)
      EXPECT_EQ(g_ram[c.ram_offset + i], c.bytes[i]) << c.what << " byte " << i;
  }
  m68k_write32(0xE0FFFE, 0xA1B2C3D4);  // across two mirrors: the end and the start of RAM
  EXPECT_EQ(g_ram[0xFFFE], 0xA1);
  EXPECT_EQ(g_ram[0xFFFF], 0xB2);
  EXPECT_EQ(g_ram[0x0000], 0xC3);
  EXPECT_EQ(g_ram[0x0001], 0xD4);
  m68k_write32(0xA00FFE, 0x31415926);  // Z80 RAM takes the long byte lane by lane
  EXPECT_EQ(m68k_read32(0xA00FFE), 0x31415926u);
  EXPECT_EQ(m68k_read16(0xA02FFE), 0x3141) << "mirrored every 8 KiB";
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

// While a vertical blank waits behind the mask, the runtime checks the mask
// again at least this often (in 68000 clocks).
constexpr uint32_t kMaskPollCycles = 256;

// One instruction's cycle line as generated code writes it; counts the calls
// into the runtime.
int cycle_line(uint32_t cycles) {
  g_cycle_accumulator += cycles;
  g_audio_cycle_counter += cycles;
  if (g_cycle_accumulator < g_vblank_threshold) return 0;
  glue_check_vblank();
  return 1;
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
      EXPECT_GT(g_vblank_threshold, g_cycle_accumulator) << "the mask is checked again later";
      EXPECT_LE(g_vblank_threshold, g_cycle_accumulator + kMaskPollCycles);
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

TEST_F(RuntimeBus, MaskedVblankIsTakenWithinTheCheckQuantumOfTheMaskDropping) {
  const uint32_t frame = g_vblank_threshold;
  g_rom[0x78 + 2] = 0x03;
  std::vector<uint16_t> seen_sr;
  std::vector<uint32_t> seen_sp;
  handler_with_rte(seen_sr, seen_sp);
  g_cpu.A[7] = 0x00FFFE00;
  g_cpu.SR = 0x2700;
  g_cycle_accumulator = frame + 2;
  glue_check_vblank();
  ASSERT_EQ(g_frame_count, 1u);

  // Masked code runs 10000 clocks of 6-clock instructions: the interrupt
  // stays pending and the runtime is asked far less than once per instruction.
  int calls = 0;
  for (int i = 0; i < 10000 / 6; ++i) calls += cycle_line(6);
  EXPECT_TRUE(seen_sr.empty());
  EXPECT_LE(calls, static_cast<int>(10000 / kMaskPollCycles + 1));
  EXPECT_GE(calls, static_cast<int>(10000 / (kMaskPollCycles + 6)));

  // The mask drops between two checks; the interrupt comes within the quantum
  // (plus the instruction that crosses it).
  g_cpu.SR = 0x2300;
  const uint32_t dropped_at = g_cycle_accumulator;
  uint32_t taken_at = 0;
  for (int i = 0; i < 1000 && seen_sr.empty(); ++i) {
    cycle_line(10);
    taken_at = g_cycle_accumulator;
  }
  ASSERT_EQ(seen_sr.size(), 1u);
  EXPECT_LE(taken_at - dropped_at, kMaskPollCycles + 10);
  EXPECT_EQ(g_vblank_threshold, frame);
  EXPECT_EQ(g_frame_count, 1u);

  // Pending and masked near the end of a frame: the check quantum never runs
  // past the frame end, so the next frame is counted on time.
  g_cpu.SR = 0x2700;
  g_cycle_accumulator = frame - 100;
  runtime_request_vblank();
  cycle_line(4);
  EXPECT_LE(g_vblank_threshold, frame);
  while (g_frame_count == 1u) cycle_line(4);
  EXPECT_LT(g_cycle_accumulator, 4u) << "the frame ended at the first instruction past it";
  EXPECT_EQ(seen_sr.size(), 1u);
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
