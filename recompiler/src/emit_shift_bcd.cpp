// Instruction emitter: register shifts and rotates (rotates through X included), DIVS and
// DIVU, the BCD instructions, ADDX and SUBX, the bit instructions, MOVEM and MOVEP. Each
// instruction opens a braced block so that its fixed-name locals stay its own.
//
// Index:
//   [SECTION] Shifts and rotates
//   [SECTION] Division
//   [SECTION] BCD
//   [SECTION] Extended arithmetic
//   [SECTION] Bit instructions
//   [SECTION] MOVEM and MOVEP
//   [SECTION] Dispatch

#include "emit_insn_internal.h"
#include "unsupported.h"

namespace {

// SR bit masks as text pasted into the generated C: C is bit 0, V bit 1, Z bit 2, N bit 3, X bit
// 4. emit_bcd_core and emit_x_flags use these names, while the shift, rotate and divide text
// writes the same masks inline.
const char* const kFlagV = "(1u<<1)";
const char* const kFlagZ = "(1u<<2)";
const char* const kFlagC = "(1u<<0)";
const char* const kFlagX = "(1u<<4)";
const char* const kFlagN = "(1u<<3)";

// Top bit of an operand of the given size; emit_x_flags uses it for the overflow tests. Any size
// other than byte or word gets the long mask.
unsigned sign_mask(int size) { return size == SZ_BYTE ? 0x80u : size == SZ_WORD ? 0x8000u : 0x80000000u; }
// Names of the generated memory helpers by size; as with sign_mask, every size that is not byte or
// word maps to the 32-bit helper.
const char* read_fn(int size) {
  return size == SZ_BYTE ? "m68k_read8" : size == SZ_WORD ? "m68k_read16" : "m68k_read32";
}
const char* write_fn(int size) {
  return size == SZ_BYTE ? "m68k_write8" : size == SZ_WORD ? "m68k_write16" : "m68k_write32";
}
// Step of -(An)/(An)+ for the register-pair forms: a byte through A7 keeps it word aligned.
int pair_step(int size, int reg) {
  // Example: ABCD -(A7),-(A1) subtracts 2 from A7 but 1 from A1; word and long forms step 2 and 4
  // whatever the register.
  return size == SZ_LONG ? 4 : size == SZ_WORD ? 2 : (reg == 7 ? 2 : 1);
}

// [SECTION] Shifts and rotates

// ROXL/ROXR: the width + 1 bits of the operand and X rotate together. A constant count is
// folded here; a count register is reduced at run time, count 0 leaving the operand and X
// alone with C = X.
void emit_rotate_x(EmitCtx* cx, bool left) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int size = d->size, w = size_width(size);
  const char* t = size_type(size);
  const char* r = cx->result;
  // For a byte (w = 8), ring is 0x1FF (nine bits, X on top) and all is 0xFF. For a long, ring
  // needs 33 bits, so the generated arithmetic is done in uint64_t.
  const unsigned long long ring = (1ull << (w + 1)) - 1ull;
  const unsigned long long all = (1ull << w) - 1ull;
  std::fprintf(out, "  { %s _sv = (%s)g_cpu.D[%d];\n", t, t, d->reg);
  std::fputs("    uint64_t _x = (g_cpu.SR >> 4) & 1u;\n", out);
  // X is placed just above the operand so that one (w+1)-bit rotate moves it through the operand's
  // bits.
  std::fprintf(out, "    uint64_t _wide = ((uint64_t)_sv) | (_x << %d);\n", w);
  if (d->src_ea < 0) {
    // A constant count is reduced modulo w+1 here. A byte count of 9 gives k = 0: _rot is then
    // _wide, and bit w of it, which is the old X, becomes C, as the function comment says.
    const int k = (d->imm & 63) % (w + 1);
    if (k == 0)
      std::fprintf(out, "    uint64_t _rot = _wide & 0x%llXull;\n", ring);
    else if (left)
      std::fprintf(out, "    uint64_t _rot = ((_wide << %d) | (_wide >> %d)) & 0x%llXull;\n", k, w + 1 - k, ring);
    else
      std::fprintf(out, "    uint64_t _rot = ((_wide >> %d) | (_wide << %d)) & 0x%llXull;\n", k, w + 1 - k, ring);
  } else {
    // Inside the rotate the register count is reduced the same way at run time. The true branch
    // only runs with _cnt >= 1, so the shift by (w+1 - _cnt) stays below 64.
    std::fprintf(out, "    int _cnt = (int)(g_cpu.D[%d] & 63u) %% %d;\n", d->src_ea, w + 1);
    std::fprintf(out, left ? "    uint64_t _rot = _cnt ? (((_wide << _cnt) | (_wide >> (%d - _cnt))) & 0x%llXull) : _wide;\n"
                           : "    uint64_t _rot = _cnt ? (((_wide >> _cnt) | (_wide << (%d - _cnt))) & 0x%llXull) : _wide;\n",
                 w + 1, ring);
  }
  // The low w bits of the ring are the new operand. Bit w, extracted on the next line, is the bit
  // that rotated into X's place and becomes both C and X.
  std::fprintf(out, "    %s %s = (%s)(_rot & 0x%llXull);\n", t, r, t, all);
  std::fprintf(out, "    uint32_t _c = (uint32_t)((_rot >> %d) & 1u);\n", w);
  emit_dreg_store(out, "    ", d->reg, r, size);
  // All five flag bits are cleared first, so V stays 0 and X ends equal to C.
  std::fputs("    g_cpu.SR &= ~(0x1Fu);\n", out);
  std::fprintf(out, "    if (!%s) g_cpu.SR |= (1u<<2);\n", r);
  std::fprintf(out, "    if ((uint32_t)%s >> %d) g_cpu.SR |= (1u<<3);\n", r, w - 1);
  std::fputs("    if (_c) { g_cpu.SR |= (1u<<0); g_cpu.SR |= (1u<<4); }\n", out);
  std::fputs("  }\n", out);
}

void emit_shift(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const uint32_t mn = d->mnemonic;
  // Memory shifts (one word in memory) take their own path with a cursor over the extension words,
  // and return before any register-form locals are written.
  if (d->mem_shift) {
    EaCursor c = ea_cursor(d);
    emit_mem_shift(out, d, d->address, &c);
    return;
  }
  // ROXL and ROXR need X inside the rotated value, so they use the (w+1)-bit ring above rather
  // than the w-bit cases below.
  if (mn == MN_ROXL || mn == MN_ROXR) {
    emit_rotate_x(cx, mn == MN_ROXL);
    return;
  }
  const int size = d->size, w = size_width(size), n = d->reg;
  const char* t = size_type(size);
  const char* r = cx->result;
  // src_ea >= 0 marks a count held in that data register. Otherwise the constant count is in imm;
  // imm & 63 keeps the same 0..63 range as a register count.
  const bool dynamic = d->src_ea >= 0;
  const int creg = d->src_ea;
  const int k = d->imm & 63;
  const bool rotate = mn == MN_ROL || mn == MN_ROR;

  // ASR reads Dn into a signed intN_t so that its case below shifts a signed value and can test
  // _sv < 0 for the fill at large counts; every other case reads it unsigned.
  if (mn == MN_ASR)
    std::fprintf(out, "  { int%d_t _sv = (int%d_t)(%s)g_cpu.D[%d];\n", w, w, t, n);
  else
    std::fprintf(out, "  { %s _sv = (%s)g_cpu.D[%d];\n", t, t, n);
  if (dynamic) {
    // Rotates reduce the register count modulo the width. Shifts keep 0..63, because counts of w
    // or more must give 0 (or the sign fill for ASR), not wrap.
    if (rotate)
      std::fprintf(out, "    int _cnt = (int)(g_cpu.D[%d] & 63u) %% %d;\n", creg, w);
    else
      std::fprintf(out, "    int _cnt = (int)(g_cpu.D[%d] & 63u);\n", creg);
  }

  switch (mn) {
    case MN_LSL:
      if (dynamic) {
        // Counts of w or more give 0 without a C shift by the full width; count 0 keeps the value.
        // C is the last bit shifted out, bit (w - _cnt). Example: byte 0xA5 shifted by 3 gives
        // 0x28, and C = (0xA5 >> 5) & 1 = 1.
        std::fprintf(out, "    %s %s = (_cnt > 0 && _cnt < %d) ? (_sv << _cnt) : (_cnt == 0 ? _sv : (%s)0);\n", t, r, w, t);
        std::fprintf(out, "    uint32_t _c = (_cnt > 0 && _cnt <= %d) ? ((_sv >> (%d - _cnt)) & 1u) : 0u;\n", w, w);
      } else {
        // The constant count is written into the same conditional shape, leaving the comparisons
        // for the C compiler to fold. C is emitted only when 0 < k <= w; other counts write a
        // literal 0.
        std::fprintf(out, "    %s %s = (%d > 0 && %d < %d) ? (_sv << %d) : (%d == 0 ? _sv : (%s)0);\n", t, r, k, k, w, k,
                     k, t);
        if (k > 0 && k <= w)
          std::fprintf(out, "    uint32_t _c = (%d > 0 && %d <= %d) ? ((_sv >> (%d - %d)) & 1u) : 0u;\n", k, k, w, w, k);
        else
          std::fputs("    uint32_t _c = 0u;\n", out);
      }
      break;
    case MN_LSR:
      if (dynamic) {
        std::fprintf(out, "    %s %s = (_cnt > 0 && _cnt < %d) ? (_sv >> _cnt) : (_cnt == 0 ? _sv : (%s)0);\n", t, r, w, t);
        // For a right shift the last bit out is bit (_cnt - 1) of the original. Example: word
        // 0x0003 shifted by 1 gives 0x0001 with C = 1.
        std::fprintf(out, "    uint32_t _c = (_cnt > 0 && _cnt <= %d) ? ((_sv >> (_cnt - 1)) & 1u) : 0u;\n", w);
      } else {
        std::fprintf(out, "    %s %s = (%d > 0 && %d < %d) ? (_sv >> %d) : (%d == 0 ? _sv : (%s)0);\n", t, r, k, k, w, k,
                     k, t);
        if (k > 0 && k <= w)
          std::fprintf(out, "    uint32_t _c = (%d <= %d) ? ((_sv >> (%d - 1)) & 1u) : 0u;\n", k, w, k);
        else
          std::fputs("    uint32_t _c = 0u;\n", out);
      }
      break;
    case MN_ASL:
      // V is set when any bit shifted through the sign position differs from the others, meaning
      // the top _cnt+1 bits of the original are neither all 0 nor all 1. Example: word, count 2:
      // _top = _sv >> 13 (three bits); 000 and 111 leave V clear. At counts of w or more, any
      // nonzero operand sets V.
      if (dynamic) {
        std::fprintf(out, "    %s %s = (_cnt > 0 && _cnt < %d) ? (_sv << _cnt) : (_cnt == 0 ? _sv : (%s)0);\n", t, r, w, t);
        std::fprintf(out, "    uint32_t _c = (_cnt > 0 && _cnt <= %d) ? (((uint32_t)_sv >> (%d - _cnt)) & 1u) : 0u;\n", w,
                     w);
        std::fprintf(out,
                     "    uint32_t _v = 0u;\n    if (_cnt > 0) {\n      if (_cnt >= %d) _v = ((uint32_t)_sv != 0u) ? 1u : 0u;\n"
                     "      else { uint32_t _top = (uint32_t)_sv >> (%d - 1 - _cnt);\n"
                     "             uint32_t _allm = (_cnt + 1u >= 32u) ? 0xFFFFFFFFu : ((1u << (_cnt + 1u)) - 1u);\n"
                     "             _v = (_top != 0u && _top != _allm) ? 1u : 0u; }\n    }\n",
                     w, w);
      } else {
        std::fprintf(out, "    %s %s = (%d > 0 && %d < %d) ? (_sv << %d) : (%d == 0 ? _sv : (%s)0);\n", t, r, k, k, w, k,
                     k, t);
        std::fprintf(out, "    uint32_t _c = (%d > 0 && %d <= %d) ? (((uint32_t)_sv >> (%d - %d)) & 1u) : 0u;\n", k, k, w,
                     w, k);
        // _v is always declared, even for k = 0, so the flag code that follows can read it for
        // ASL.
        std::fputs("    uint32_t _v = 0u;\n", out);
        if (k >= w) {
          std::fputs("    if ((uint32_t)_sv != 0u) _v = 1u;\n", out);
        } else if (k > 0) {
          // k >= 31 takes all ones, because 1u << 32 is not defined in C. Example: byte, k = 3:
          // _top = _sv >> 4, a four-bit field compared against 0xF.
          const unsigned allm = k >= 31 ? 0xFFFFFFFFu : ((1u << (k + 1)) - 1u);
          std::fprintf(out, "    { uint32_t _top = (uint32_t)_sv >> %d;\n      if (_top != 0u && _top != 0x%Xu) _v = 1u; }\n",
                       w - 1 - k, allm);
        }
      }
      break;
    case MN_ASR:
      if (dynamic) {
        // For counts of w or more the result is all ones for a negative operand and 0 otherwise. C
        // is bit (_cnt - 1) of the sign-extended operand for counts 1..w, and 0 for all other
        // counts.
        std::fprintf(out,
                     "    %s %s = (%s)((_cnt > 0 && _cnt < %d) ? (_sv >> _cnt) : (_cnt == 0 ? _sv : (_sv < 0 ? (%s)~(%s)0 : "
                     "(%s)0)));\n",
                     t, r, t, w, t, t, t);
        std::fprintf(out,
                     "    uint32_t _c = (_cnt > 0 && _cnt <= %d) ? (((uint32_t)_sv >> (_cnt - 1)) & 1u) : 0u;\n",
                     w);
      } else {
        std::fprintf(out,
                     "    %s %s = (%s)((%d > 0 && %d < %d) ? (_sv >> %d) : (%d == 0 ? _sv : (_sv < 0 ? (%s)~(%s)0 : "
                     "(%s)0)));\n",
                     t, r, t, k, k, w, k, k, t, t, t);
        std::fprintf(out, "    uint32_t _c = (%d > 0 && %d <= %d) ? (((uint32_t)_sv >> (%d - 1)) & 1u) : 0u;\n", k, k, w,
                     k);
      }
      // An arithmetic right shift cannot change the sign, so V is always 0.
      std::fputs("    uint32_t _v = 0u;\n", out);
      break;
    case MN_ROL:
    case MN_ROR: {
      const bool left = mn == MN_ROL;
      if (dynamic) {
        // A register count of 0 leaves the operand unchanged. For byte and word sizes the shifted
        // int is cut back to the width when it is assigned to the result.
        std::fprintf(out,
                     left ? "    %s %s = _cnt ? ((_sv << _cnt) | (_sv >> (%d - _cnt))) : _sv;\n"
                          : "    %s %s = _cnt ? ((_sv >> _cnt) | (_sv << (%d - _cnt))) : _sv;\n",
                     t, r, w);
        // C tests the unreduced count, so a count that is a nonzero multiple of the width still
        // sets C from the rotated result. A count of 0 clears C.
        if (left)
          std::fprintf(out, "    uint32_t _c = (g_cpu.D[%d] & 63u) ? ((uint32_t)%s & 1u) : 0u;\n", creg, r);
        else
          std::fprintf(out, "    uint32_t _c = (g_cpu.D[%d] & 63u) ? ((uint32_t)%s >> %d) : 0u;\n", creg, r, w - 1);
      } else {
        // w is a power of two, so & (w-1) is the count modulo w. Example: ROL.B #8 gives rr = 0,
        // so the value is unchanged, yet c is "1" and C takes bit 0 of the result.
        const int rr = d->imm & (w - 1);
        const char* c = (rr != 0 || (d->imm & 63) != 0) ? "1" : "0";
        if (rr == 0)
          std::fprintf(out, "    %s %s = _sv;\n", t, r);
        else
          std::fprintf(out, left ? "    %s %s = (_sv << %d) | (_sv >> (%d - %d));\n" : "    %s %s = (_sv >> %d) | (_sv << (%d - %d));\n",
                       t, r, rr, w, rr);
        if (left)
          std::fprintf(out, "    uint32_t _c = %s ? ((uint32_t)%s & 1u) : 0u;\n", c, r);
        else
          std::fprintf(out, "    uint32_t _c = %s ? ((uint32_t)%s >> %d) : 0u;\n", c, r, w - 1);
      }
      break;
    }
    default:
      break;
  }
  // Dn is written before the flags; the flag text reads only the result temporary, not Dn.
  emit_dreg_store(out, "    ", n, r, size);
  // Rotates clear only N, Z, V and C (0x0F) and leave X as it was. The shifts go to
  // emit_flags_shift, whose last argument is true for just the two cases above that declared _v.
  if (rotate) {
    std::fputs("    g_cpu.SR &= ~(0x0Fu);\n", out);
    std::fprintf(out, "    if (!%s) g_cpu.SR |= (1u<<2);\n", r);
    std::fprintf(out, "    if ((uint32_t)%s >> %d) g_cpu.SR |= (1u<<3);\n", r, w - 1);
    std::fputs("    if (_c) g_cpu.SR |= (1u<<0);\n", out);
  } else {
    emit_flags_shift(out, r, w, dynamic, mn == MN_ASL || mn == MN_ASR);
  }
  std::fputs("  }\n", out);
}

// [SECTION] Division
//
// No trap is taken for a zero divisor (by design): the flags N, Z, V and C are cleared and
// Dn stays. DIVU overflows when the divisor is at most the dividend's high word (the
// quotient would need 17 bits).

void emit_divide(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  char tv[32], src[kEaTextMax];
  // The source temporary is named after the instruction's address, so each instruction gets its
  // own name. The divisor is always read as a word.
  std::snprintf(tv, sizeof tv, "_tv%06X", d->address);
  EaCursor c = ea_cursor(d);
  emit_ea_read(out, d->src_ea, SZ_WORD, &c, tv, src, false);
  const int n = d->reg;
  // C is always cleared. The quotient fits 16 bits when the divisor exceeds the dividend's high
  // word. Example: D = 0x00030000, divisor 4: 4 > 3, quotient 0xC000, remainder 0, so Dn becomes
  // 0x0000C000 and N is set. With divisor 3 it overflows: V and N are set, Z is cleared and Dn
  // stays.
  if (d->mnemonic == MN_DIVU) {
    std::fprintf(out,
                 "  { uint16_t _dv = (uint16_t)(%s); uint32_t _dest = g_cpu.D[%d];\n"
                 "    g_cpu.SR &= ~(1u<<0);\n"
                 "    if (_dv == 0u) { g_cpu.SR &= ~((1u<<3)|(1u<<2)|(1u<<1)); }\n"
                 "    else if ((uint32_t)_dv > (_dest >> 16)) {\n"
                 "      uint32_t _quo = _dest / _dv, _rem = _dest %% _dv;\n"
                 "      g_cpu.D[%d] = (_quo & 0xFFFFu) | ((_rem & 0xFFFFu) << 16);\n"
                 "      g_cpu.SR &= ~((1u<<3)|(1u<<2)|(1u<<1));\n"
                 "      if (_quo & 0x8000u) g_cpu.SR |= (1u<<3);\n"
                 "      if (_quo == 0u)     g_cpu.SR |= (1u<<2);\n"
                 "    } else { g_cpu.SR |= (1u<<1); g_cpu.SR |= (1u<<3); g_cpu.SR &= ~(1u<<2); }\n"
                 "  }\n",
                 src, n, n);
    return;
  }
  // Magnitudes are divided and the signs put back afterwards. The quotient takes the XOR of the
  // two signs and the remainder takes the dividend's sign. The limit is 0x8000 for a negative
  // quotient and 0x7FFF otherwise. Example: D = -7, divisor 2 gives quotient -3 (0xFFFD) and
  // remainder -1 (0xFFFF), so Dn becomes 0xFFFFFFFD.
  std::fprintf(out,
               "  { int16_t _dv = (int16_t)(%s); uint32_t _dest = g_cpu.D[%d];\n"
               "    g_cpu.SR &= ~(1u<<0);\n"
               "    if (_dv == 0) { g_cpu.SR &= ~((1u<<3)|(1u<<2)|(1u<<1)); }\n"
               "    else {\n"
               "      int _sn = (_dv < 0), _dn = ((int32_t)_dest < 0); int _rn = (_sn != _dn);\n"
               "      uint32_t _asrc = _sn ? (uint32_t)(0 - (int32_t)_dv) : (uint32_t)_dv;\n"
               "      uint32_t _adst = _dn ? (0u - _dest) : _dest;\n"
               "      if (_asrc >= (_adst >> 16)) {\n"
               "        uint32_t _aq = _adst / _asrc;\n"
               "        if (_aq <= (_rn ? 0x8000u : 0x7FFFu)) {\n"
               "          uint32_t _ar = _adst %% _asrc;\n"
               "          uint32_t _quo = _rn ? (0u - _aq) : _aq;\n"
               "          uint32_t _rem = _dn ? (0u - _ar) : _ar;\n"
               "          g_cpu.D[%d] = (_quo & 0xFFFFu) | ((_rem & 0xFFFFu) << 16);\n"
               "          g_cpu.SR &= ~((1u<<3)|(1u<<2)|(1u<<1));\n"
               "          if (_quo & 0x8000u) g_cpu.SR |= (1u<<3);\n"
               "          if (_quo == 0u)     g_cpu.SR |= (1u<<2);\n"
               "        } else { g_cpu.SR |= (1u<<1); g_cpu.SR |= (1u<<3); g_cpu.SR &= ~(1u<<2); }\n"
               "      } else { g_cpu.SR |= (1u<<1); g_cpu.SR |= (1u<<3); g_cpu.SR &= ~(1u<<2); }\n"
               "    }\n"
               "  }\n",
               src, n, n);
}

// [SECTION] BCD

// The arithmetic and flag lines shared by ABCD, SBCD and NBCD (between the operand loads
// and the store); _a and _b are the destination and source bytes. The binary sum or
// difference is corrected digit by digit as the 68000's decimal adjust does it, for
// operands that are not valid BCD as well: _bc holds the carries (borrows) out of each
// digit, _dc the decimal carries of the sum, and each one adds (takes) 6 in its digit.
// C and X are the carry (borrow) out of the high digit.
void emit_bcd_core(FILE* out, bool add) {
  // _bc uses the carry formula (a&b)|(~s&a)|(~s&b), masked to the carries out of bits 3 and 7.
  // (_ss+0x66)^_ss holds, at bits 4 and 8, the carries of digits that exceed 9, because 0x66 has
  // no bits there. Shifting right by 1 aligns them with _bc. A flag of 0x08 or 0x80 minus a
  // quarter of itself gives 6 or 0x60. Example: 0x19+0x28 = 0x41, _bc = 0x08, _corf = 6, result
  // 0x47.
  if (add)
    std::fputs("    uint32_t _x = (g_cpu.SR >> 4) & 1u;\n"
               "    uint32_t _ss = (uint32_t)_a + (uint32_t)_b + _x;\n"
               "    uint32_t _bc = (((uint32_t)_a & _b) | (~_ss & _a) | (~_ss & _b)) & 0x88u;\n"
               "    uint32_t _dc = (((_ss + 0x66u) ^ _ss) & 0x110u) >> 1;\n"
               "    uint32_t _corf = (_bc | _dc) - ((_bc | _dc) >> 2);\n"
               "    uint32_t _full = _ss + _corf;\n"
               "    int _carry = (int)(((_bc | (_ss & ~_full)) >> 7) & 1u);\n",
               out);
  else
    std::fputs("    uint32_t _x = (g_cpu.SR >> 4) & 1u;\n"
               "    uint32_t _dd = (uint32_t)_a - (uint32_t)_b - _x;\n"
               "    uint32_t _bc = ((~(uint32_t)_a & _b) | (_dd & ~(uint32_t)_a) | (_dd & _b)) & 0x88u;\n"
               "    uint32_t _corf = _bc - (_bc >> 2);\n"
               "    uint32_t _full = _dd - _corf;\n"
               "    int _carry = (int)(((_bc | (~_dd & _full)) >> 7) & 1u);\n",
               out);
  // Z is cleared by a nonzero result and otherwise left as it was, so a chain of byte operations
  // stays zero only if every byte is zero. V is cleared, N is bit 7 of the result, and C and X
  // both take _carry.
  std::fprintf(out,
               "    uint8_t _r = (uint8_t)_full;\n"
               "    int _zold = (g_cpu.SR >> 2) & 1;\n"
               "    g_cpu.SR &= ~%s;\n"
               "    if (_r) { g_cpu.SR &= ~%s; } else if (_zold) { g_cpu.SR |= %s; }\n"
               "    g_cpu.SR &= ~(%s | %s | %s);\n"
               "    if (_r & 0x80u) g_cpu.SR |= %s;\n"
               "    if (_carry) { g_cpu.SR |= %s; g_cpu.SR |= %s; }\n",
               kFlagV, kFlagZ, kFlagZ, kFlagC, kFlagX, kFlagN, kFlagN, kFlagC, kFlagX);
}

void emit_bcd(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  if (d->mnemonic == MN_NBCD) {
    EaCursor c = ea_cursor(d);
    char src[kEaTextMax];
    // NBCD runs the subtract core with destination 0, computing 0 - operand - X. A fresh cursor is
    // made for the write, so that it decodes the instruction's extension words from the start
    // again rather than continuing after the read.
    emit_ea_read(out, d->src_ea, SZ_BYTE, &c, cx->temp, src, true);
    std::fprintf(out, "  { uint8_t _a = 0;\n    uint8_t _b = (uint8_t)(%s);\n", src);
    emit_bcd_core(out, false);
    EaCursor fresh = ea_cursor(d);
    emit_ea_write(out, d->src_ea, SZ_BYTE, &fresh, "_r", true);
    std::fputs("  }\n", out);
    return;
  }
  const bool add = d->mnemonic == MN_ABCD;
  // Rx is the destination (reg) and Ry the source, taken from the low three bits of src_ea.
  const int x = d->reg, y = d->src_ea & 7;
  // In the -(Ay),-(Ax) form the source is decremented and read before the destination. With Ax
  // equal to Ay both steps apply to the same register, reading two consecutive bytes.
  if (d->reg_mem) {
    std::fprintf(out,
                 "  { g_cpu.A[%d] -= %d;\n    uint8_t _b = (uint8_t)m68k_read8(g_cpu.A[%d]);\n"
                 "    g_cpu.A[%d] -= %d;\n    uint8_t _a = (uint8_t)m68k_read8(g_cpu.A[%d]);\n",
                 y, pair_step(SZ_BYTE, y), y, x, pair_step(SZ_BYTE, x), x);
    emit_bcd_core(out, add);
    std::fprintf(out, "    m68k_write8(g_cpu.A[%d], _r);\n  }\n", x);
    return;
  }
  std::fprintf(out, "  { uint8_t _a = (uint8_t)g_cpu.D[%d];\n    uint8_t _b = (uint8_t)g_cpu.D[%d];\n", x, y);
  emit_bcd_core(out, add);
  // The register form replaces only the low byte of Dx.
  std::fprintf(out, "    g_cpu.D[%d] = (g_cpu.D[%d] & 0xFFFFFF00u) | _r;\n  }\n", x, x);
}

// [SECTION] Extended arithmetic

// The flag lines shared by both forms of ADDX and SUBX (Z is only ever cleared).
void emit_x_flags(FILE* out, bool add, int size, bool memory) {
  // Z is never set here, only kept when the result is zero and cleared otherwise, as for the BCD
  // instructions.
  const int w = size_width(size);
  const unsigned s = sign_mask(size);
  std::fprintf(out,
               "    int _zold = (g_cpu.SR >> 2) & 1;\n"
               "    g_cpu.SR &= ~(0x1Fu);\n"
               "    if (!_fr && _zold)                              g_cpu.SR |= %s;\n"
               "    if (_fr >> %d)                                  g_cpu.SR |= %s;\n",
               kFlagZ, w - 1, kFlagN);
  // The 64-bit sum keeps the carry of a long addition at bit w. Example: byte 0xFF+0x01 = 0x100
  // sets C and X. A subtraction that borrows wraps the uint64_t, setting bit 63. Example: 0 - 1 -
  // 0.
  if (add)
    std::fprintf(out, "    if (_full >> %d)                                { g_cpu.SR |= %s; g_cpu.SR |= %s; }\n", w,
                 kFlagC, kFlagX);
  else
    std::fprintf(out, "    if ((_full >> 63) & 1u)                         { g_cpu.SR |= %s; g_cpu.SR |= %s; }\n",
                 kFlagC, kFlagX);
  // For ADDX, V is set when both operands have the same sign and the result's sign differs. For
  // SUBX it is set when the operands' signs differ and the result differs from the destination.
  // The memory form casts its loads to the unsigned width before the XORs.
  if (memory)
    std::fprintf(out, add ? "    if (!(((uint%d_t)_fa^(uint%d_t)_fb) & 0x%08Xu) && (((uint%d_t)_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s;\n"
                          : "    if ((((uint%d_t)_fa^(uint%d_t)_fb) & 0x%08Xu) && (((uint%d_t)_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s;\n",
                 w, w, s, w, s, kFlagV);
  else
    std::fprintf(out, add ? "    if (!((_fa^_fb) & 0x%08Xu) && ((_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s;\n"
                          : "    if (((_fa^_fb) & 0x%08Xu) && ((_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s;\n",
                 s, s, kFlagV);
}

void emit_addx_subx(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const bool add = d->mnemonic == MN_ADDX;
  const int size = d->size, w = size_width(size);
  const int x = d->reg, y = d->src_ea & 7;
  const char* t = size_type(size);
  const char* op = add ? "+" : "-";
  // In the -(Ay),-(Ax) form the source is decremented and loaded first, then the destination. The
  // result is written back at the destination's decremented address.
  if (d->reg_mem) {
    std::fprintf(out,
                 "  { g_cpu.A[%d] -= %d;\n    %s _fb = (%s)%s(g_cpu.A[%d]);\n"
                 "    g_cpu.A[%d] -= %d;\n    %s _fa = (%s)%s(g_cpu.A[%d]);\n"
                 "    uint32_t _fx = (g_cpu.SR >> 4) & 1u;\n"
                 "    uint64_t _full = (uint64_t)(uint%d_t)_fa %s (uint64_t)(uint%d_t)_fb %s (uint64_t)_fx;\n"
                 "    uint%d_t _fr = (uint%d_t)_full;\n",
                 y, pair_step(size, y), t, t, read_fn(size), y, x, pair_step(size, x), t, t, read_fn(size), x, w, op, w,
                 op, w, w);
    emit_x_flags(out, add, size, true);
    std::fprintf(out, "    %s(g_cpu.A[%d], (%s)_fr);\n  }\n", write_fn(size), x, t);
    return;
  }
  std::fprintf(out,
               "  { uint%d_t _fa = (uint%d_t)g_cpu.D[%d];\n    uint%d_t _fb = (uint%d_t)g_cpu.D[%d];\n"
               "    uint32_t _fx = (g_cpu.SR >> 4) & 1u;\n"
               "    uint64_t _full = (uint64_t)_fa %s (uint64_t)_fb %s (uint64_t)_fx;\n"
               "    uint%d_t _fr = (uint%d_t)_full;\n",
               w, w, x, w, w, y, op, op, w, w);
  emit_x_flags(out, add, size, false);
  // A long result replaces all of Dx; byte and word results keep Dx's upper bits.
  if (size == SZ_LONG)
    std::fprintf(out, "    g_cpu.D[%d] = (uint32_t)_fr;\n", x);
  else
    std::fprintf(out, "    g_cpu.D[%d] = (g_cpu.D[%d] & 0x%08Xu) | (uint32_t)_fr;\n", x, x,
                 size == SZ_BYTE ? 0xFFFFFF00u : 0xFFFF0000u);
  std::fputs("  }\n", out);
}

// [SECTION] Bit instructions

void emit_bits(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  EaCursor c = ea_cursor(d);
  // BCHG, BCLR and BSET go to the shared bit emitter, with the C operator text that applies their
  // mask; only BTST continues below.
  switch (d->mnemonic) {
    case MN_BCHG: emit_bit_op(out, d, &c, cx->temp, d->address, "^ "); return;
    case MN_BCLR: emit_bit_op(out, d, &c, cx->temp, d->address, "& ~"); return;
    case MN_BSET: emit_bit_op(out, d, &c, cx->temp, d->address, "| "); return;
    default: break;
  }
  // A data-register operand tests a bit number modulo 32 in the long value, while a memory operand
  // tests modulo 8 in one byte. Example: bit #10 means bit 10 of D1 but bit 2 of (A0).
  const bool memory = ea_mode(d->src_ea) != 0;
  const unsigned mask = memory ? 7u : 31u;
  char bit[64], src[kEaTextMax];
  // A negative reg marks a static bit number, whose extension word comes first; the cursor for the
  // EA's own extension words therefore starts at word 2.
  if (d->reg < 0) {
    std::snprintf(bit, sizeof bit, "%uu", static_cast<unsigned>(d->imm) & mask);
    c = ea_cursor_at(d, 2);
  } else {
    std::snprintf(bit, sizeof bit, "(uint32_t)g_cpu.D[%d] & %uu", d->reg, mask);
  }
  emit_ea_read(out, d->src_ea, memory ? SZ_BYTE : SZ_LONG, &c, cx->temp, src, false);
  // BTST changes only Z, which is set when the tested bit is 0.
  std::fprintf(out,
               "  { uint32_t _bn = %s;\n    g_cpu.SR = (g_cpu.SR & ~(1u<<2)) | (!((uint32_t)(%s) & (1u<<_bn)) ? (1u<<2) : 0u); }\n",
               bit, src);
}

// [SECTION] MOVEM and MOVEP

void emit_movem(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int mode = ea_mode(d->src_ea), n = ea_reg(d->src_ea);
  // Word 1 is the register mask. Bit 10 of the opcode selects memory to registers. EA extension
  // words start at word 2 and read as 0 when absent.
  const uint16_t mask = d->words[1];
  const bool to_regs = (d->words[0] & 0x0400) != 0;
  const bool longs = d->size == SZ_LONG;
  const uint16_t w2 = d->word_count > 2 ? d->words[2] : 0;
  const uint16_t w3 = d->word_count > 3 ? d->words[3] : 0;
  char base[kEaTextMax];
  if (mode == 2 || mode == 3 || mode == 4) {
    std::snprintf(base, sizeof base, "g_cpu.A[%d]", n);
  } else if (mode == 5) {
    // For the index forms, the index register number comes from bits 12..14 of the brief word.
    // Both D and A of that number go to the helper along with the brief word, and the low byte is
    // a signed displacement.
    std::snprintf(base, sizeof base, "(uint32_t)(g_cpu.A[%d] + (int32_t)%d)", n, static_cast<int16_t>(w2));
  } else if (mode == 6) {
    std::snprintf(base, sizeof base,
                  "(uint32_t)(g_cpu.A[%d] + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d]) + (%d))", n, w2,
                  (w2 >> 12) & 7, (w2 >> 12) & 7, static_cast<int8_t>(w2 & 0xFF));
  } else if (mode == 7 && n == 0) {
    std::snprintf(base, sizeof base, "(uint32_t)(int32_t)(int16_t)0x%04X", w2);
  } else if (mode == 7 && n == 1) {
    std::snprintf(base, sizeof base, "0x%08Xu", (static_cast<uint32_t>(w2) << 16) | w3);
  } else if (mode == 7 && n == 2) {
    // The PC-relative base is the address of the displacement word, address + 4 (after the opcode
    // and the mask). Example: MOVEM at 0x1000 with displacement 0x0010 gives base 0x1014.
    std::snprintf(base, sizeof base, "0x%08Xu", d->address + 4 + static_cast<uint32_t>(static_cast<int16_t>(w2)));
  } else if (mode == 7 && n == 3) {
    std::snprintf(base, sizeof base,
                  "(uint32_t)(0x%08X + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d]) + (%d))", d->address + 4,
                  w2, (w2 >> 12) & 7, (w2 >> 12) & 7, static_cast<int8_t>(w2 & 0xFF));
  } else {
    // A mode with no MOVEM meaning gets a base of 0 and records an EA-fallback unsupported event,
    // so the generated file still compiles.
    std::snprintf(base, sizeof base, mode < 2 ? "0 /* MOVEM unknown mode */" : "0 /* MOVEM unknown EA */");
    emit_note_current(kUnsupportedEaFallback);
  }
  std::fprintf(out, "  { uint32_t _mbase = %s;\n", base);
  // In predecrement stores the mask is reversed (bit 0 is A7, bit 15 is D0), and _mbase drops
  // before each write. Example: mask 0x8001 with -(A6): A7 goes to A6-4, D0 to A6-8, and A6 ends
  // at A6-8. A6 itself is stored with its value from before the instruction, since it is updated
  // only at the end.
  if (!to_regs && mode == 4) {
    for (int j = 0; j < 16; ++j) {
      if (!(mask & (1u << j))) continue;
      const char* file = j <= 7 ? "A" : "D";
      const int r = j <= 7 ? 7 - j : 15 - j;
      if (longs)
        std::fprintf(out, "    _mbase -= 4; m68k_write32(_mbase, g_cpu.%s[%d]);\n", file, r);
      else
        std::fprintf(out, "    _mbase -= 2; m68k_write16(_mbase, (uint16_t)g_cpu.%s[%d]);\n", file, r);
    }
    std::fprintf(out, "    g_cpu.A[%d] = _mbase; }\n", n);
    return;
  }
  // For every other mode, bit 0 is D0 through bit 15 A7 at rising addresses. Word loads are
  // sign-extended to 32 bits, data registers included.
  for (int j = 0; j < 16; ++j) {
    if (!(mask & (1u << j))) continue;
    const char* file = j <= 7 ? "D" : "A";
    const int r = j <= 7 ? j : j - 8;
    if (!to_regs) {
      if (longs)
        std::fprintf(out, "    m68k_write32(_mbase, g_cpu.%s[%d]); _mbase += 4;\n", file, r);
      else
        std::fprintf(out, "    m68k_write16(_mbase, (uint16_t)g_cpu.%s[%d]); _mbase += 2;\n", file, r);
    } else if (longs) {
      std::fprintf(out, "    g_cpu.%s[%d] = m68k_read32(_mbase); _mbase += 4;\n", file, r);
    } else {
      std::fprintf(out, "    g_cpu.%s[%d] = (uint32_t)(int32_t)(int16_t)m68k_read16(_mbase); _mbase += 2;\n", file, r);
    }
  }
  // Only postincrement writes back the end address. It is written after the loads, so it is the
  // value An ends with even when An is in the mask.
  if (mode == 3)
    std::fprintf(out, "    g_cpu.A[%d] = _mbase; }\n", n);
  else
    std::fputs("  }\n", out);
}

void emit_movep(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  // An comes from the low three bits of src_ea and the signed 16-bit displacement from word 1.
  // Opcode bit 6 selects long and bit 7 selects register to memory.
  const int an = d->src_ea & 7, dn = d->reg;
  const int disp = static_cast<int16_t>(d->words[1]);
  const bool longs = (d->words[0] & 0x40) != 0;
  if (d->words[0] & 0x80) {
    // Bytes go to every other address, high byte first. Example: D = 0x11223344 writes 0x11 at
    // An+d, 0x22 at +2, 0x33 at +4 and 0x44 at +6.
    if (longs)
      std::fprintf(out,
                   "  { uint32_t _ea = (uint32_t)(g_cpu.A[%d] + (int32_t)%d);\n    uint32_t _v  = g_cpu.D[%d];\n"
                   "    m68k_write8(_ea + 0, (uint8_t)(_v >> 24));\n    m68k_write8(_ea + 2, (uint8_t)(_v >> 16));\n"
                   "    m68k_write8(_ea + 4, (uint8_t)(_v >>  8));\n    m68k_write8(_ea + 6, (uint8_t)(_v      ));\n  }\n",
                   an, disp, dn);
    else
      std::fprintf(out,
                   "  { uint32_t _ea = (uint32_t)(g_cpu.A[%d] + (int32_t)%d);\n    uint32_t _v  = g_cpu.D[%d];\n"
                   "    m68k_write8(_ea + 0, (uint8_t)(_v >> 8));\n    m68k_write8(_ea + 2, (uint8_t)(_v     ));\n  }\n",
                   an, disp, dn);
    return;
  }
  // The word read replaces only the low word of Dn; the long read replaces all of it.
  if (longs)
    std::fprintf(out,
                 "  { uint32_t _ea = (uint32_t)(g_cpu.A[%d] + (int32_t)%d);\n"
                 "    uint32_t _v  = ((uint32_t)m68k_read8(_ea + 0) << 24)\n"
                 "                 | ((uint32_t)m68k_read8(_ea + 2) << 16)\n"
                 "                 | ((uint32_t)m68k_read8(_ea + 4) <<  8)\n"
                 "                 | ((uint32_t)m68k_read8(_ea + 6)      );\n"
                 "    g_cpu.D[%d] = _v;\n  }\n",
                 an, disp, dn);
  else
    std::fprintf(out,
                 "  { uint32_t _ea = (uint32_t)(g_cpu.A[%d] + (int32_t)%d);\n"
                 "    uint16_t _v  = (uint16_t)(((uint16_t)m68k_read8(_ea + 0) << 8)\n"
                 "                            | (uint16_t)m68k_read8(_ea + 2));\n"
                 "    g_cpu.D[%d] = (g_cpu.D[%d] & 0xFFFF0000u) | _v;\n  }\n",
                 an, disp, dn, dn);
}

}  // namespace

// [SECTION] Dispatch

void emit_shift_bcd_insn(EmitCtx* cx) {
  // Each mnemonic of the family goes to its emitter. Any other mnemonic writes no text here.
  switch (cx->insn->mnemonic) {
    case MN_LSL: case MN_LSR: case MN_ASL: case MN_ASR: case MN_ROL: case MN_ROR: case MN_ROXL:
    case MN_ROXR:
      emit_shift(cx);
      return;
    case MN_DIVS: case MN_DIVU: emit_divide(cx); return;
    case MN_ABCD: case MN_SBCD: case MN_NBCD: emit_bcd(cx); return;
    case MN_ADDX: case MN_SUBX: emit_addx_subx(cx); return;
    case MN_BTST: case MN_BCHG: case MN_BCLR: case MN_BSET: emit_bits(cx); return;
    case MN_MOVEM: emit_movem(cx); return;
    case MN_MOVEP: emit_movep(cx); return;
    default: return;
  }
}
