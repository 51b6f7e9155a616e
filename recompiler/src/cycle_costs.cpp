// Cycle cost model and cycles file.
//
// Costs follow the published MC68000 instruction execution times (base time plus
// effective-address calculation time); where the real time depends on run-time data the
// model fixes one value (taken branches, a shift count of 4, the divide maximum).

#include "cycle_costs.h"

#include <cstdint>
#include <cstdlib>

#include "codegen.h"

namespace {

constexpr uint32_t kCostMapEntries = 0x200000;  // one u16 per even address below $400000
uint16_t* s_cost_map;
bool s_diag_checked;
FILE* s_diag;

int mode_of(int32_t ea) { return (ea >> 3) & 7; }
int reg_of(int32_t ea) { return ea & 7; }
bool is_register(int32_t ea) { return ea >= 0 && mode_of(ea) <= 1; }

// Effective-address calculation time.
int ea_time(int32_t ea, bool is_long) {
  if (ea < 0) return 0;
  switch (mode_of(ea)) {
    case 0: case 1: return 0;
    case 2: case 3: return is_long ? 8 : 4;
    case 4: return is_long ? 10 : 6;
    case 5: return is_long ? 12 : 8;
    case 6: return is_long ? 14 : 10;
    default: break;
  }
  switch (reg_of(ea)) {
    case 0: case 2: return is_long ? 12 : 8;  // abs.W, (d16,PC)
    case 1: return is_long ? 16 : 12;         // abs.L
    case 3: return is_long ? 14 : 10;         // (d8,PC,Xn)
    case 4: return is_long ? 8 : 4;           // #immediate
    default: return 0;
  }
}

// Destination write time of MOVE.
int move_dst_time(int32_t ea, bool is_long) {
  switch (mode_of(ea)) {
    case 0: case 1: return 0;
    case 2: case 3: case 4: return is_long ? 8 : 4;
    case 5: return is_long ? 12 : 8;
    case 6: return is_long ? 14 : 10;
    default: break;
  }
  if (reg_of(ea) == 0) return is_long ? 12 : 8;
  if (reg_of(ea) == 1) return is_long ? 16 : 12;
  return 0;
}

// Row of the control-instruction table: 0 (An), 1 (d16,An)/abs.W/(d16,PC), 2 indexed, 3 abs.L.
int control_row(int32_t ea) {
  int m = mode_of(ea), r = reg_of(ea);
  if (m == 5 || (m == 7 && (r == 0 || r == 2))) return 1;
  if (m == 6 || (m == 7 && r == 3)) return 2;
  if (m == 7 && r == 1) return 3;
  return 0;
}

int popcount16(uint32_t v) {
  int n = 0;
  for (v &= 0xFFFF; v; v &= v - 1) ++n;
  return n;
}

int movem_cost(const DecodedInsn* insn) {
  const bool to_regs = (insn->words[0] & 0x0400) != 0;
  const int n = insn->word_count >= 2 ? popcount16(insn->words[1]) : 4;
  static const int kBase[4][2] = {{8, 12}, {12, 16}, {14, 18}, {16, 20}};
  int row = control_row(insn->src_ea);
  return kBase[row][to_regs ? 1 : 0] + n * (insn->size == SZ_LONG ? 8 : 4);
}

int compute_cost(const DecodedInsn* insn) {
  const int32_t ea = insn->src_ea;
  const bool lng = insn->size == SZ_LONG;
  const bool reg = is_register(ea);
  const int eat = ea_time(ea, lng);
  const int eab = ea_time(ea, false);  // byte/word column
  const bool bit8 = (insn->words[0] & 0x100) != 0;
  switch (insn->mnemonic) {
    case MN_MOVE:
    case MN_MOVEA:
      return 4 + eat + move_dst_time(insn->dst_ea, lng);
    case MN_JMP: { static const int k[4] = {8, 10, 14, 12}; return k[control_row(ea)]; }
    case MN_JSR: { static const int k[4] = {16, 18, 22, 20}; return k[control_row(ea)]; }
    case MN_LEA: { static const int k[4] = {4, 8, 12, 12}; return k[control_row(ea)]; }
    case MN_PEA: { static const int k[4] = {12, 16, 20, 20}; return k[control_row(ea)]; }
    case MN_MOVEM:
      return movem_cost(insn);
    case MN_ADD: case MN_SUB: case MN_AND: case MN_OR:
      if (bit8) return (lng ? 12 : 8) + eat;
      if (!lng) return 4 + eat;
      return (reg || ea == EA_IMMEDIATE ? 8 : 6) + eat;
    case MN_ADDA: case MN_SUBA:
      if (!lng) return 8 + eat;
      return (reg || ea == EA_IMMEDIATE ? 8 : 6) + eat;
    case MN_CMP: return (lng ? 6 : 4) + eat;
    case MN_CMPA: return 6 + eat;
    case MN_EOR:
      if (reg) return lng ? 8 : 4;
      return (lng ? 12 : 8) + eat;
    case MN_ADDQ: case MN_SUBQ:
      if (ea >= 0 && mode_of(ea) == 0) return lng ? 8 : 4;
      if (ea >= 0 && mode_of(ea) == 1) return 8;
      return (lng ? 12 : 8) + eat;
    case MN_ORI: case MN_ANDI: case MN_EORI: case MN_ADDI: case MN_SUBI:
      if (reg) return lng ? 16 : 8;
      return (lng ? 20 : 12) + eat;
    case MN_CMPI:
      if (reg) return lng ? 14 : 8;
      return (lng ? 12 : 8) + eat;
    case MN_CLR: case MN_NEG: case MN_NEGX: case MN_NOT:
      if (reg) return lng ? 6 : 4;
      return (lng ? 12 : 8) + eat;
    case MN_TST: return 4 + eat;
    case MN_SCC: case MN_NBCD: return reg ? 6 : 8 + eat;
    case MN_TAS: return reg ? 4 : 14 + eat;
    case MN_CHK: return 10 + eat;
    case MN_MULS: case MN_MULU: return 54 + eat;
    case MN_DIVS: return 158 + eat;
    case MN_DIVU: return 140 + eat;
    case MN_MOVE_CCR: return 12 + eat;
    case MN_MOVE_SR:
      if (!insn->direction) return 12 + eat;
      return reg ? 6 : 8 + eat;
    case MN_BTST:
      if (insn->reg >= 0) return reg ? 6 : 4 + eab;
      return reg ? 10 : 8 + eab;
    case MN_BCHG: case MN_BSET:
      if (insn->reg >= 0) return reg ? 8 : 8 + eab;
      return reg ? 10 : 12 + eab;
    case MN_BCLR:
      if (insn->reg >= 0) return reg ? 10 : 8 + eab;
      return reg ? 12 : 12 + eab;
    case MN_LSL: case MN_LSR: case MN_ASL: case MN_ASR:
    case MN_ROL: case MN_ROR: case MN_ROXL: case MN_ROXR:
      if (insn->mem_shift) return 8 + eab;
      if (ea < 0) return (lng ? 8 : 6) + 2 * insn->imm;
      return lng ? 16 : 14;
    case MN_ABCD: case MN_SBCD: return insn->reg_mem ? 18 : 6;
    case MN_ADDX: case MN_SUBX:
      if (insn->reg_mem) return lng ? 30 : 18;
      return lng ? 8 : 4;
    case MN_CMPM: return lng ? 20 : 12;
    case MN_MOVEP: return lng ? 24 : 16;
    case MN_BCC: case MN_BRA: case MN_DBCC: return 10;
    case MN_BSR: return 18;
    case MN_RTS: return 16;
    case MN_RTE: case MN_RTR: return 20;
    case MN_ORI_CCR: case MN_ORI_SR: case MN_ANDI_CCR: case MN_ANDI_SR:
    case MN_EORI_CCR: case MN_EORI_SR:
      return 20;
    case MN_LINK: return 16;
    case MN_UNLK: case MN_MOVEC: return 12;
    case MN_EXG: return 6;
    case MN_TRAP: case MN_ILLEGAL: return 34;
    case MN_RESET: return 132;
    case MN_MOVEQ: case MN_EXT: case MN_SWAP: case MN_NOP: case MN_STOP: case MN_TRAPV:
    case MN_MOVE_USP:
      return 4;
    default:
      return 4 + eat;
  }
}

void record(const DecodedInsn* insn, int cost) {
  if (!s_diag_checked) {
    s_diag_checked = true;
    const char* path = std::getenv("GENESIS_CYCLE_DIAG");
    if (path && *path) {
      s_diag = std::fopen(path, "w");
      if (s_diag) std::fputs("addr,opcode,mnemonic,size,cost\n", s_diag);
    }
  }
  if (s_diag)
    std::fprintf(s_diag, "0x%06X,0x%04X,%d,%d,%d\n", insn->address, insn->words[0],
                 static_cast<int>(insn->mnemonic), insn->size, cost);
  if (!s_cost_map)
    s_cost_map = static_cast<uint16_t*>(std::calloc(kCostMapEntries, sizeof(uint16_t)));
  if (s_cost_map && cost >= 1 && cost <= 65535 && insn->address <= 0x3FFFFF)
    s_cost_map[insn->address / 2] = static_cast<uint16_t>(cost);
}

}  // namespace

int insn_cycle_cost(const DecodedInsn* insn) {
  if (!insn) return -1;
  int cost = compute_cost(insn);
  record(insn, cost);
  return cost;
}

void codegen_write_cycles(FILE* out) {
  std::fputs("/* AUTO-GENERATED per-instruction cycle costs \xE2\x80\x94 do not edit.\n"
             " * The EXACT costs the recompiled code was stamped with by the\n"
             " * clean-room timing model. game_cycles.c looks these up so the\n"
             " * Tier-3 interpreter floor paces identically. */\n",
             out);
  std::fputs("#include \"game_cycles.h\"\n\n", out);
  std::fputs("const GameInsnCost g_game_insn_costs[] = {\n", out);
  unsigned long count = 0;
  if (s_cost_map) {
    for (uint32_t i = 0; i < kCostMapEntries; ++i) {
      if (!s_cost_map[i]) continue;
      std::fprintf(out, "{0x%06Xu,%u},", i * 2, static_cast<unsigned>(s_cost_map[i]));
      if (++count % 8 == 0) std::fputs("\n", out);
    }
  }
  std::fprintf(out, "\n};\nconst size_t g_game_insn_cost_count = %luu;\n", count);
}
