// Emitter building blocks. The emitted C is compiled with gcc into small harness programs
// and run; what it computes is compared with the 68000 Programmer's Reference Manual: the
// condition-code formulas of ADD, SUB and CMP, the condition truth table, the effective
// address calculations, and the brief-extension index rule.
#include <gtest/gtest.h>
#include <algorithm>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "c_harness.h"
#include "cart_image.h"
#include "rom_view.h"
#include "decoder.h"
#include "emit_blocks.h"
#include "run_program.h"
#include "tempdir.h"
#include "unsupported.h"

namespace {

// Compiles `source` into a program in `dir`, runs it and returns its standard output.
std::string run_harness(const vt::TempDir& dir, const std::string& source) {
  // The source and program share one temporary folder, overwritten on each call.
  const std::string c = dir.file("harness.c"), exe = dir.file("harness");
  EXPECT_TRUE(vt::write_file(c, source));
  // compile_c returns the compiler's log; any text fails the test and returns an empty string
  // without running anything.
  std::string log = vt::compile_c({c}, exe);
  EXPECT_EQ(log, "") << source;
  if (!log.empty()) return "";
  vt::RunResult r = vt::run_program(exe, {});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return r.out;
}

// Reference condition codes from the manual's formulas (bits C 0, V 1, Z 2, N 3, X 4).
// R = D + S (add) or D - S (sub, cmp); m = most significant bit.
const char* kFlagReference = R"(
static unsigned ref_flags(int op, uint32_t d, uint32_t s, int bits, unsigned x_before) {
  uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
  d &= mask; s &= mask;
  uint32_t r = (op == 0 ? d + s : d - s) & mask;
  int Dm = (d >> (bits - 1)) & 1, Sm = (s >> (bits - 1)) & 1, Rm = (r >> (bits - 1)) & 1;
  int N = Rm, Z = r == 0, V, C;
  if (op == 0) {
    V = (Sm & Dm & !Rm) | (!Sm & !Dm & Rm);
    C = (Sm & Dm) | (!Rm & Dm) | (Sm & !Rm);
  } else {
    V = (!Sm & Dm & !Rm) | (Sm & !Dm & Rm);
    C = (Sm & !Dm) | (Rm & !Dm) | (Sm & Rm);
  }
  unsigned X = op == 2 ? x_before : (unsigned)C;
  return (unsigned)C | (unsigned)V << 1 | (unsigned)Z << 2 | (unsigned)N << 3 | X << 4;
}
)";

// One C function per operation and size sets SR, computes r in the size's type, then runs the
// template's emitted flag code. The harness compares the low five SR bits with ref_flags for all
// 65536 byte pairs and every pair of 19 samples at word and long size, each with X clear and set.
TEST(FlagTemplates, MatchTheManualForAllBytePairsAndWordLongSamples) {
  // Indices 0, 1 and 2 match ref_flags' op codes; op 2 (cmp) keeps X as it was.
  const FlagTemplate kTemplates[3] = {emit_flags_add, emit_flags_sub, emit_flags_cmp};
  const char* kOps[3] = {"+", "-", "-"};
  std::string src = "#include \"genesis_runtime.h\"\n#include <stdio.h>\nM68KState g_cpu;\n";
  src += kFlagReference;
  for (int op = 0; op < 3; ++op) {
    for (int size = 0; size < 3; ++size) {
      // size_type gives the C type name for size code 0, 1 or 2.
      const char* t = size_type(size);
      src += "static unsigned tmpl_" + std::to_string(op) + "_" + std::to_string(size) +
             "(uint32_t d, uint32_t s, uint16_t sr) {\n  g_cpu.SR = sr;\n  " + t + " r = (" + t +
             ")((" + t + ")d " + kOps[op] + " (" + t + ")s);\n";
      // capture_text collects what the template writes to its FILE into the harness source.
      src += vt::capture_text([&](FILE* f) { kTemplates[op](f, "d", "s", "r", size); });
      src += "  return g_cpu.SR;\n}\n";
    }
  }
  // Starting SR is 0x2700 with all five flags set or clear, so stale flags must be overwritten and
  // the upper byte must come back as 0x2700.
  src += R"(
static const uint32_t kSamples[] = {0, 1, 2, 0x7F, 0x80, 0x81, 0xFF, 0x100, 0x7FFF, 0x8000,
  0x8001, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF, 0x12345678};
typedef unsigned (*Tmpl)(uint32_t, uint32_t, uint16_t);
static const Tmpl kTmpl[3][3] = {{tmpl_0_0, tmpl_0_1, tmpl_0_2}, {tmpl_1_0, tmpl_1_1, tmpl_1_2},
                                 {tmpl_2_0, tmpl_2_1, tmpl_2_2}};
static long bad;
static void check(int op, int size, uint32_t d, uint32_t s) {
  int bits = size == 0 ? 8 : size == 1 ? 16 : 32;
  for (unsigned xb = 0; xb < 2; ++xb) {
    uint16_t sr = (uint16_t)(0x2700u | (xb ? 0x1Fu : 0u));
    unsigned got = kTmpl[op][size](d, s, sr);
    unsigned want = ref_flags(op, d, s, bits, xb);
    if ((got & 0x1F) != want || (got & 0xFF00u) != 0x2700u) {
      if (bad < 5) printf("op %d size %d d=%08X s=%08X x=%u: got %02X want %02X\n", op, size,
                          (unsigned)d, (unsigned)s, xb, got & 0x1F, want);
      bad++;
    }
  }
}
int main(void) {
  for (int op = 0; op < 3; ++op) {
    for (uint32_t d = 0; d < 256; ++d)
      for (uint32_t s = 0; s < 256; ++s) check(op, 0, d, s);
    for (int size = 1; size < 3; ++size)
      for (unsigned i = 0; i < sizeof kSamples / sizeof kSamples[0]; ++i)
        for (unsigned j = 0; j < sizeof kSamples / sizeof kSamples[0]; ++j)
          check(op, size, kSamples[i], kSamples[j]);
  }
  printf("mismatches %ld\n", bad);
  return 0;
}
)";
  vt::TempDir dir;
  std::string out = run_harness(dir, src);
  // Only the mismatch count is checked; the harness prints the first five mismatches for
  // diagnosis.
  EXPECT_NE(out.find("mismatches 0\n"), std::string::npos) << out;
}

// Each row of output is one condition code evaluated for the 16 combinations of N Z V C, with C in
// bit 0 up to N in bit 3. Code 16 is expected to read true for every combination.
TEST(CondExpr, FollowsTheConditionTruthTable) {
  // Manual's condition tests over N Z V C, one row per condition code.
  auto truth = [](int cc, bool n, bool z, bool v, bool c) -> bool {
    switch (cc) {
      case 0: return true;
      case 1: return false;
      case 2: return !c && !z;
      case 3: return c || z;
      case 4: return !c;
      case 5: return c;
      case 6: return !z;
      case 7: return z;
      case 8: return !v;
      case 9: return v;
      case 10: return !n;
      case 11: return n;
      case 12: return (n && v) || (!n && !v);
      case 13: return (n && !v) || (!n && v);
      case 14: return (n && v && !z) || (!n && !v && !z);
      default: return z || (n && !v) || (!n && v);
    }
  };
  std::string src = "#include \"genesis_runtime.h\"\n#include <stdio.h>\nM68KState g_cpu;\nint main(void) {\n";
  for (int cc = 0; cc < 17; ++cc) {
    // 0x2710 keeps bit 4 (X) set in every case, so no condition may depend on it.
    src += "  for (unsigned f = 0; f < 16; ++f) { g_cpu.SR = (uint16_t)(0x2710u | f); putchar((" +
           std::string(cond_expr(cc)) + ") ? '1' : '0'); }\n  putchar('\\n');\n";
  }
  src += "  return 0;\n}\n";
  std::string want;
  for (int cc = 0; cc < 17; ++cc) {
    for (unsigned f = 0; f < 16; ++f) {
      bool c = f & 1, v = f & 2, z = f & 4, n = f & 8;
      // Example: code 14 with f = 0 has N, Z and V clear, so (!n && !v && !z) gives '1'.
      want += (cc > 15 ? true : truth(cc, n, z, v, c)) ? '1' : '0';
    }
    want += '\n';
  }
  vt::TempDir dir;
  EXPECT_EQ(run_harness(dir, src), want);
}

// Bit 15 of the extension picks A or D, bit 11 picks the whole long or the low word sign-extended;
// scale bits and the low displacement byte do not change the index value. Example: 0x0000 with D =
// 0x0001FFFF takes word 0xFFFF and extends it to 0xFFFFFFFF.
TEST(BriefIndexValue, PicksRegisterAndSize) {
  struct Case { uint16_t ext; uint32_t d, a, want; };
  const Case kCases[] = {
      {0x8800, 0x11111111, 0x12345678, 0x12345678},  // A, long: whole
      {0x0000, 0x0001FFFF, 0x0, 0xFFFFFFFF},         // D, word: low word sign-extended
      {0x0800, 0x0001FFFF, 0x0, 0x0001FFFF},         // D, long
      {0x8000, 0x0, 0x00018000, 0xFFFF8000},         // A, word, negative
      {0x0600, 0x00000005, 0x0, 0x00000005},         // scale bits ignored
      {0x00FF, 0x00000003, 0x0, 0x00000003},         // displacement ignored
  };
  std::string src = "#include \"genesis_runtime.h\"\n#include <stdio.h>\nint main(void) {\n";
  std::string want;
  for (const Case& c : kCases) {
    // 160 characters hold the longest printf line with its three hex values.
    char line[160];
    std::snprintf(line, sizeof line, "  printf(\"%%08X\\n\", (unsigned)m68k_brief_index_value(0x%04Xu, 0x%08Xu, 0x%08Xu));\n",
                  c.ext, c.d, c.a);
    src += line;
    std::snprintf(line, sizeof line, "%08X\n", c.want);
    want += line;
  }
  src += "  return 0;\n}\n";
  vt::TempDir dir;
  EXPECT_EQ(run_harness(dir, src), want);
}

// One operand access: the instruction's words at `addr`, how the EA is used, and what the
// harness must observe (bus accesses, the register after, the value).
enum Use { kRead, kReadRmw, kWriteDst, kAddress };
// One effective-address case: the instruction words placed at addr, how the operand is used, and
// the report line the harness must print.
struct EaCase {
  const char* name;
  uint32_t addr;
  std::vector<uint16_t> words;
  Use use;
  // The bit-number word of BTST comes first, so its EA's words start at index 2.
  int cursor_word;       // where the EA's extension words start
  std::string expected;  // "n=<accesses> a=<first address> s=<size> r=<reg> v=<value>"
};

// Registers before every case: Dn = 0x01000000 * n + 0x10 * n, An = 0x00001000 + 0x100 * n,
// with D1 = 0x0001FFFE (word -2), D2 = 0x0001FFF0 (word -16), A7 = 0x00FFFE00.
const char* kEaHarnessHead = R"(
#include "genesis_runtime.h"
#include <stdio.h>
#include <string.h>
M68KState g_cpu;
static int n_acc; static uint32_t acc_addr; static int acc_size;
static void note(uint32_t a, int size) { if (n_acc++ == 0) { acc_addr = a; acc_size = size; } }
uint8_t m68k_read8(uint32_t a) { note(a, 1); return (uint8_t)(a * 7u); }
uint16_t m68k_read16(uint32_t a) { note(a, 2); return (uint16_t)(a * 7u); }
uint32_t m68k_read32(uint32_t a) { note(a, 4); return a * 7u; }
void m68k_write8(uint32_t a, uint8_t v) { (void)v; note(a, 1); }
void m68k_write16(uint32_t a, uint16_t v) { (void)v; note(a, 2); }
void m68k_write32(uint32_t a, uint32_t v) { (void)v; note(a, 4); }
static void reset_regs(void) {
  for (int i = 0; i < 8; ++i) { g_cpu.D[i] = 0x01000000u * i + 0x10u * i; g_cpu.A[i] = 0x1000u + 0x100u * i; }
  g_cpu.D[1] = 0x0001FFFEu; g_cpu.D[2] = 0x0001FFF0u; g_cpu.A[7] = 0x00FFFE00u;
  n_acc = 0; acc_addr = 0; acc_size = 0;
}
static void report(const char *name, uint32_t reg, uint32_t value) {
  printf("%s: n=%d a=%08X s=%d r=%08X v=%08X\n", name, n_acc, (unsigned)acc_addr, acc_size,
         (unsigned)reg, (unsigned)value);
}
)";

// Bus reads return the address times 7 and only the first access is recorded, so the report shows
// the address used once. Examples: A3 = $1300 reads $1300 * 7 = $8500; (-2,a3,d2.w) is $1300 - 2 -
// 16 = $12EE; (16,pc) at $1000 is $1002 + $10 = $1012. Byte access through A7 moves it by 2,
// $FFFE00 to $FFFE02.
TEST(EffectiveAddress, AccessesTheManualsAddressOnceWithItsSideEffects) {
  // r is the register the EA names (D0 for data and immediate cases, A7 for the stack).
  const EaCase kCases[] = {
      {"move.w d3,d0", 0x200, {0x3003}, kRead, 1, "n=0 a=00000000 s=0 r=03000030 v=00000030"},
      {"move.w a3,d0", 0x200, {0x300B}, kRead, 1, "n=0 a=00000000 s=0 r=00001300 v=00001300"},
      {"move.w (a3),d0", 0x200, {0x3013}, kRead, 1, "n=1 a=00001300 s=2 r=00001300 v=00008500"},
      {"move.b (a3)+,d0", 0x200, {0x101B}, kRead, 1, "n=1 a=00001300 s=1 r=00001301 v=00000000"},
      {"move.b (a7)+,d0", 0x200, {0x101F}, kRead, 1, "n=1 a=00FFFE00 s=1 r=00FFFE02 v=00000000"},
      {"move.b -(a7),d0", 0x200, {0x1027}, kRead, 1, "n=1 a=00FFFDFE s=1 r=00FFFDFE v=000000F2"},
      {"move.l -(a3),d0", 0x200, {0x2023}, kRead, 1, "n=1 a=000012FC s=4 r=000012FC v=000084E4"},
      {"rmw (a3)+ word", 0x200, {0x301B}, kReadRmw, 1, "n=1 a=00001300 s=2 r=00001300 v=00008500"},
      {"move.w (-4,a3),d0", 0x200, {0x302B, 0xFFFC}, kRead, 1, "n=1 a=000012FC s=2 r=000012FC v=000084E4"},
      {"move.w (-2,a3,d2.w),d0", 0x200, {0x3033, 0x20FE}, kRead, 1, "n=1 a=000012EE s=2 r=000012EE v=00008482"},
      {"move.w (4,a3,a2.l),d0", 0x200, {0x3033, 0xA804}, kRead, 1, "n=1 a=00002504 s=2 r=00002504 v=0000031C"},
      {"move.w $8000.w,d0", 0x200, {0x3038, 0x8000}, kRead, 1, "n=1 a=FFFF8000 s=2 r=FFFF8000 v=00008000"},
      {"move.w $12344.l,d0", 0x200, {0x3039, 0x0001, 0x2344}, kRead, 1, "n=1 a=00012344 s=2 r=00012344 v=0000F6DC"},
      {"move.w (16,pc),d0", 0x1000, {0x303A, 0x0010}, kRead, 1, "n=1 a=00001012 s=2 r=00001012 v=0000707E"},
      {"move.w (6,pc,d1.w),d0", 0x2000, {0x303B, 0x1006}, kRead, 1, "n=1 a=00002006 s=2 r=00002006 v=0000E02A"},
      {"btst #3,(16,pc)", 0x1000, {0x083A, 0x0003, 0x0010}, kRead, 2, "n=1 a=00001014 s=1 r=00001014 v=0000008C"},
      {"move.b #$ab,d0", 0x200, {0x103C, 0x00AB}, kRead, 1, "n=0 a=00000000 s=0 r=00000000 v=000000AB"},
      {"move.w #$1234,d0", 0x200, {0x303C, 0x1234}, kRead, 1, "n=0 a=00000000 s=0 r=00000000 v=00001234"},
      {"move.l #$12345678,d0", 0x200, {0x203C, 0x1234, 0x5678}, kRead, 1, "n=0 a=00000000 s=0 r=00000000 v=12345678"},
      {"move.b d0,-(a7)", 0x200, {0x1F00}, kWriteDst, 1, "n=1 a=00FFFDFE s=1 r=00FFFDFE v=00000000"},
      {"move.b d0,(a7)+", 0x200, {0x1EC0}, kWriteDst, 1, "n=1 a=00FFFE00 s=1 r=00FFFE02 v=00000000"},
      {"move.w d0,(a3)+", 0x200, {0x36C0}, kWriteDst, 1, "n=1 a=00001300 s=2 r=00001302 v=00000000"},
      {"move.l d0,$12344.l", 0x200, {0x23C0, 0x0001, 0x2344}, kWriteDst, 1, "n=1 a=00012344 s=4 r=00012344 v=00000000"},
      {"move.b d0,d2 merges", 0x200, {0x1400}, kWriteDst, 1, "n=0 a=00000000 s=0 r=0001FFAB v=00000000"},
      {"lea (6,pc,d1.w),a0", 0x2000, {0x41FB, 0x1006}, kAddress, 1, "n=0 a=00000000 s=0 r=00000000 v=00002006"},
      {"lea (-4,a3),a0", 0x200, {0x41EB, 0xFFFC}, kAddress, 1, "n=0 a=00000000 s=0 r=00000000 v=000012FC"},
  };
  std::string src = kEaHarnessHead;
  std::string main_body = "int main(void) {\n";
  int index = 0;
  for (const EaCase& c : kCases) {
    // Each case gets its own cartridge so no earlier instruction words remain.
    vt::CartImage cart(0x4000);
    uint32_t at = c.addr;
    for (uint16_t w : c.words) {
      cart.word(at, w);
      at += 2;
    }
    RomImage rom = rom_view(cart);
    DecodedInsn insn;
    ASSERT_TRUE(decode_insn(&rom, c.addr, &insn));
    // The cursor starts at the EA's first extension word, which a plain ea_cursor would not find
    // for BTST.
    EaCursor cursor = ea_cursor_at(&insn, c.cursor_word);
    // "0" stays the value for cases that never fill expr, such as writes.
    char expr[kEaTextMax] = "0";
    std::string fn = "case_" + std::to_string(index++);
    int ea = insn.src_ea;
    int reg_ea = ea;
    std::string body = vt::capture_text([&](FILE* f) {
      switch (c.use) {
        case kRead:
        case kReadRmw:
          // Bit operations carry no size; their memory operand is a byte.
          emit_ea_read(f, ea, insn.size < 0 ? 0 : insn.size, &cursor, "_t", expr,
                       c.use == kReadRmw);
          break;
        case kWriteDst:
          reg_ea = insn.dst_ea;
          // Only this case loads D0 with a low byte, so the byte store into D2 shows the merge:
          // $0001FFF0 becomes $0001FFAB.
          if (std::string(c.name) == "move.b d0,d2 merges")
            std::fputs("  g_cpu.D[0] = 0x123456ABu;\n", f);
          emit_ea_write(f, insn.dst_ea, insn.size, &cursor, "g_cpu.D[0]", false);
          std::snprintf(expr, sizeof expr, "0");
          break;
        case kAddress:
          ea_address_expr(&cursor, ea, expr, true);
          break;
      }
    });
    // The six-bit EA holds the mode in bits 5-3 and the register in 2-0. Data registers report for
    // mode 0 and address registers for modes 1-4; other modes report the first accessed address,
    // or 0 when nothing was read, as with immediates.
    const int mode = (reg_ea >> 3) & 7, n = reg_ea & 7;
    std::string reg;
    if (mode == 0) reg = "g_cpu.D[" + std::to_string(n) + "]";
    else if (mode <= 4) reg = "g_cpu.A[" + std::to_string(n) + "]";
    else reg = "(n_acc ? acc_addr : 0u)";
    src += "static void " + fn + "(void) {\n  reset_regs();\n" + body + "  { uint32_t v = (uint32_t)(" +
           expr + "); report(\"" + c.name + "\", " + reg + ", v); }\n}\n";
    main_body += "  " + fn + "();\n";
  }
  src += main_body + "  return 0;\n}\n";
  vt::TempDir dir;
  std::string out = run_harness(dir, src);
  // Each case is looked up as one whole line anywhere in the output.
  for (const EaCase& c : kCases)
    EXPECT_NE(out.find(std::string(c.name) + ": " + c.expected + "\n"), std::string::npos)
        << c.name << "\n" << out;
}

// An address that cannot be taken or stored still yields text that compiles, a "0" expression or a
// bare comment, and counts one unsupported event of the matching kind.
TEST(EffectiveAddress, UnusableModesLeaveCompilableTextAndAnEvent) {
  vt::CartImage cart(0x4000);
  cart.words(0x200, {0x4867});                  // PEA -(A7): no address to take
  cart.words(0x210, {0x31C0, 0x0010});          // MOVE.W D0,$10.w (for a write cursor)
  RomImage rom = rom_view(cart);
  DecodedInsn pea, move;
  decode_insn(&rom, 0x200, &pea);
  decode_insn(&rom, 0x210, &move);
  // Counts start from zero so each kind's count is exactly one.
  unsupported_reset();
  // The current instruction and address are what the recorded event carries, checked below for the
  // MOVE at $210.
  emit_set_current(&pea, nullptr, 0x200);
  EaCursor cursor = ea_cursor(&pea);
  char addr[kEaTextMax];
  ea_address_expr(&cursor, pea.src_ea, addr, false);
  EXPECT_STREQ(addr, "0 /* cannot take addr of mode 4 */");
  EXPECT_EQ(unsupported_count(kUnsupportedEaFallback), 1);

  emit_set_current(&move, nullptr, 0x210);
  cursor = ea_cursor(&move);
  std::string text = vt::capture_text(
      [&](FILE* f) { emit_ea_write(f, 0x3A, 1, &cursor, "1", false); });  // to (d16,PC)
  EXPECT_EQ(text, "  /* cannot store to EA 7/2 */\n");
  EXPECT_EQ(unsupported_count(kUnsupportedInvalidStoreEa), 1);
  // Index 1 is the second event; the first was the PEA fallback.
  const UnsupportedEvent* e = unsupported_event_at(1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->address, 0x210u);
  EXPECT_EQ(e->opcode, 0x31C0u);
  // Clearing the current instruction keeps later events from being tied to this MOVE.
  emit_set_current(nullptr, nullptr, 0);
}

// Body addresses limit what counts as a target. At $300 the five NOPs from $304 give five targets
// ending at $30C, though $30E is listed; at $400 only the base counts, though $408 is listed. The
// offset table at $504 gives $50C and $50E, then stops at the odd $507.
TEST(Probes, FollowRunsAndOffsetTablesOnlyOverBodyCode) {
  vt::CartImage cart(0x4000);
  // JMP (2,PC,D0.W) at $300: base $304, five NOPs, then a four-byte instruction.
  cart.words(0x300, {0x4EFB, 0x0002, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x4E71, 0x303C, 0x0001});
  // JMP (2,PC,D0.W) at $400: base $404 is a four-byte instruction repeated.
  cart.words(0x400, {0x4EFB, 0x0002, 0x303C, 0x0001, 0x303C, 0x0001});
  // Offset table at $504: +8, +10, +3 (odd), +12.
  cart.words(0x500, {0x4EFB, 0x0002, 0x0008, 0x000A, 0x0003, 0x000C});
  RomImage rom = rom_view(cart);
  U32List body = {};
  for (uint32_t a : {0x304u, 0x306u, 0x308u, 0x30Au, 0x30Cu, 0x30Eu, 0x404u, 0x408u, 0x50Cu,
                     0x50Eu, 0x507u, 0x510u})
    u32_list_add(&body, a);
  // Both arrays hold kProbeMaxTargets entries, the most a probe may fill.
  uint32_t targets[kProbeMaxTargets];
  int32_t offsets[kProbeMaxTargets];
  DecodedInsn jmp;
  decode_insn(&rom, 0x300, &jmp);
  EXPECT_EQ(probe_pc_idx_targets(&rom, &jmp, &body, targets), 5);
  EXPECT_EQ(targets[4], 0x30Cu);
  decode_insn(&rom, 0x400, &jmp);
  EXPECT_EQ(probe_pc_idx_targets(&rom, &jmp, &body, targets), 1);
  // Stops at the odd target even though it is listed.
  ASSERT_EQ(probe_offset_table(&rom, 0x500, 0x02, &body, offsets, targets), 2);
  EXPECT_EQ(offsets[1], 10);
  EXPECT_EQ(targets[1], 0x50Eu);
  // Without a ROM image the probe finds no entries.
  EXPECT_EQ(probe_offset_table(nullptr, 0x500, 0x02, &body, offsets, targets), 0);

  // Never more than 32 entries: a table of 40 zero offsets pointing at the base itself.
  vt::CartImage zeros(0x4000);
  zeros.words(0x600, {0x4EFB, 0x0002});
  RomImage zrom = rom_view(zeros);
  U32List base = {};
  u32_list_add(&base, 0x604);
  // Zero offsets all point at $604, which is in the body, yet the count stops at 32.
  EXPECT_EQ(probe_offset_table(&zrom, 0x600, 0x02, &base, offsets, targets), 32);
  u32_list_free(&body);
  u32_list_free(&base);
}

// Add returns the count after the add, unchanged for a repeat; 2 values plus 100 down to 81 give
// 22.
TEST(U32List, AddIsUniqueAndSortAscends) {
  U32List list = {};
  EXPECT_EQ(u32_list_add(&list, 30), 1);
  EXPECT_EQ(u32_list_add(&list, 10), 2);
  EXPECT_EQ(u32_list_add(&list, 30), 2);
  for (uint32_t v = 100; v > 80; --v) u32_list_add(&list, v);
  EXPECT_EQ(list.count, 22);
  u32_list_sort(&list);
  for (int i = 1; i < list.count; ++i) EXPECT_LT(list.items[i - 1], list.items[i]);
  u32_list_free(&list);
  EXPECT_EQ(list.count, 0);
}

// Long lists (a straight-line function of a whole cartridge) keep the order
// of their adds and refuse repeats however long they grow; a popped or
// cleared value can come back. Values that collide in any hash, the ends of
// the range and the same values in another order all behave alike.
TEST(U32List, LongListsKeepOrderAndUniqueness) {
  // 20000 even values up to 39998, then 2000 values sharing low bits $0200, of which only $0200
  // repeats an even value, then the top two values: 22001 distinct.
  std::vector<uint32_t> values;
  for (uint32_t v = 0; v < 20000; ++v) values.push_back(v * 2);
  for (uint32_t v = 0; v < 2000; ++v) values.push_back(0x10000u * v + 0x200);  // same low bits
  values.push_back(0xFFFFFFFFu);
  values.push_back(0xFFFFFFFEu);
  U32List list = {};
  for (uint32_t v : values) ASSERT_GT(u32_list_add(&list, v), 0);
  const int unique = list.count;
  // Re-adding every value must return the unchanged count.
  for (uint32_t v : values) EXPECT_EQ(u32_list_add(&list, v), unique);
  ASSERT_EQ(list.count, unique);
  // First-seen order, no repeats.
  std::vector<uint32_t> seen;
  for (uint32_t v : values)
    if (std::find(seen.begin(), seen.end(), v) == seen.end() && seen.size() < 64) seen.push_back(v);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(list.items[i], seen[i]) << i;
  EXPECT_EQ(list.items[unique - 1], 0xFFFFFFFEu);
  EXPECT_TRUE(u32_list_contains(&list, 0xFFFFFFFFu));
  EXPECT_TRUE(u32_list_contains(&list, 39998));
  EXPECT_FALSE(u32_list_contains(&list, 39999));
  // 0x10000 * 2000 + 0x200 is one step past the last value added.
  EXPECT_FALSE(u32_list_contains(&list, 0x10000u * 2000 + 0x200));

  // Popping removes the value from the membership too.
  EXPECT_EQ(u32_list_pop(&list), 0xFFFFFFFEu);
  EXPECT_EQ(u32_list_pop(&list), 0xFFFFFFFFu);
  EXPECT_FALSE(u32_list_contains(&list, 0xFFFFFFFFu));
  EXPECT_FALSE(u32_list_contains(&list, 0xFFFFFFFEu));
  for (int i = 0; i < 5000; ++i) {
    const uint32_t v = u32_list_pop(&list);
    EXPECT_FALSE(u32_list_contains(&list, v)) << v;
  }
  // Every value still listed is found, every popped one is not.
  std::vector<uint32_t> distinct = values;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  ASSERT_EQ(static_cast<int>(distinct.size()), unique);
  int found = 0;
  for (uint32_t v : distinct) found += u32_list_contains(&list, v) ? 1 : 0;
  // The count of found values equals what remains, so no popped value is still reported present.
  EXPECT_EQ(found, list.count);
  // A popped value can be added again and goes to the end.
  EXPECT_EQ(u32_list_add(&list, 0xFFFFFFFFu), list.count);
  EXPECT_EQ(list.items[list.count - 1], 0xFFFFFFFFu);

  u32_list_sort(&list);
  for (int i = 1; i < list.count; ++i) ASSERT_LT(list.items[i - 1], list.items[i]);
  // 0 was added first and pops come from the end, so it survives.
  EXPECT_TRUE(u32_list_contains(&list, 0));

  u32_list_clear(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_FALSE(u32_list_contains(&list, 0));
  // After a clear the list accepts values again, starting the count at 1.
  EXPECT_EQ(u32_list_add(&list, 0), 1);
  u32_list_free(&list);
  EXPECT_EQ(list.count, 0);
  EXPECT_FALSE(u32_list_contains(&list, 0));
}

}  // namespace
