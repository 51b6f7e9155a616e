// Instruction emitter, data operations: MOVE and its relatives, the single-operand
// instructions, ADD/SUB with their address, quick and immediate forms, CMP in all forms,
// the logic family, MULS/MULU, Scc, TAS, LINK/UNLK, EXG and the status-register, CCR and
// USP moves. Condition codes are computed into g_cpu.SR after every instruction.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] MOVE, MOVEQ, MOVEA, LEA, PEA
//   [SECTION] Single-operand instructions
//   [SECTION] Add and subtract
//   [SECTION] Compare
//   [SECTION] Logic
//   [SECTION] Status register and USP
//   [SECTION] Dispatch

#include <cstring>

#include "emit_insn.h"
#include "emit_insn_internal.h"
#include "unsupported.h"

namespace {

// [SECTION] Helpers

// Number of extension words of an EA at `size` (the part of the instruction it occupies).
int ea_words(int ea, int size) {
  // Counts the extension words an EA takes after the opcode so a second EA's words can be located.
  // Modes 0 to 4 and 7/5..7/7 take none, displacement and index forms take one, absolute long
  // takes two, and an immediate takes two only for a long (a byte immediate still fills a word).
  // For example, MOVE.L #imm,(d16,A1) has a source of 2 words, so the destination's displacement
  // is word 3.
  const int mode = ea_mode(ea), reg = ea_reg(ea);
  if (mode == 5 || mode == 6) return 1;
  if (mode != 7) return 0;
  switch (reg) {
    case 0: case 2: case 3: return 1;
    case 1: return 2;
    case 4: return size == SZ_LONG ? 2 : 1;
    default: return 0;
  }
}

// The value-flag template: N and Z from the value, V and C cleared, X kept.
void emit_flags_value(FILE* out, const char* value, int size) {
  // The mask 0x0F clears N Z V C (bits 3..0) and leaves X (bit 4). The cast to the width cuts the
  // value before testing: for a byte 0x180, _fv is 0x80, so Z stays clear and N is set because
  // 0x80 >> 7 is 1.
  const int w = size_width(size);
  std::fprintf(out,
               "  { uint%d_t _fv = (uint%d_t)(%s);\n    g_cpu.SR &= ~(0x0Fu);\n"
               "    if (!_fv)             g_cpu.SR |= %s;\n    if (_fv >> %d)        g_cpu.SR |= %s; }\n",
               w, w, value, "(1u<<2)", w - 1, "(1u<<3)");
}

// Immediate of ADDI, SUBI, CMPI, ANDI, ORI, EORI cut to the operation size.
uint32_t size_immediate(const DecodedInsn* d) {
  // Cuts the decoded immediate to the operation size so the emitted constant and the flag operands
  // agree: a byte operation whose imm is 0x1FF uses 0xFF.
  const uint32_t v = static_cast<uint32_t>(d->imm);
  return d->size == SZ_BYTE ? (v & 0xFFu) : d->size == SZ_WORD ? (v & 0xFFFFu) : v;
}

// Cursor just after the immediate of the immediate-operand instructions.
EaCursor after_immediate(const DecodedInsn* d) { return ea_cursor_at(d, d->size == SZ_LONG ? 3 : 2); }

// The sign mask of a size; NEGX's overflow test uses it to pick the top bit of the operand and
// result.
unsigned sign_bit(int size) { return size == SZ_BYTE ? 0x80u : size == SZ_WORD ? 0x8000u : 0x80000000u; }

// [SECTION] MOVE, MOVEQ, MOVEA, LEA, PEA

void emit_move(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int size = d->size;
  char ts[32], src[kEaTextMax], repl[kEaTextMax];
  // The source temporary is named after the instruction address, e.g. address 0x001234 gives
  // "_ts001234", so temporaries of different instructions in one function never clash.
  std::snprintf(ts, sizeof ts, "_ts%06X", d->address);
  // The destination's extension words follow the source's. Its cursor therefore starts at word 1
  // plus the source's word count, and ea_cursor_at makes the offset twice that. A two-word source
  // puts the destination at word 3, offset 6.
  EaCursor dst = ea_cursor_at(d, 1 + ea_words(d->src_ea, size));
  EaCursor c = ea_cursor(d);
  // An address-register source is taken before the destination's pre-decrement can
  // change it: MOVE.L A0,-(A0) stores the original A0.
  if (ea_mode(d->src_ea) == 1 && ea_mode(d->dst_ea) == 4 && ea_reg(d->dst_ea) == ea_reg(d->src_ea)) {
    std::fprintf(out, "  uint32_t %s = g_cpu.A[%d];\n", ts, ea_reg(d->src_ea));
    std::snprintf(src, sizeof src, "%s", ts);
  } else {
    // Plain read: (An)+ and -(An) of the source take effect here, before the destination is
    // written.
    emit_ea_read(out, d->src_ea, size, &c, ts, src, false);
  }
  // The memory-add widescreen form is tried first. When no such site exists, or emit_ws_addmem
  // declines it, the immediate add/subtract form is looked up instead. When neither matches, src
  // stays the plain operand.
  const WidescreenSite* mem = ws_find(d->address, kWsAddMem, kWsAddMem);
  if (mem && emit_ws_addmem(out, mem, d->address, d, d->src_ea, size, src, repl)) {
    std::snprintf(src, sizeof src, "%s", repl);
  } else if (const WidescreenSite* w = ws_find(d->address, kWsAddImm, kWsSubImm)) {
    const char* sign = w->kind == kWsAddImm ? "+" : "-";
    std::fprintf(out, "  /* [widescreen] move #imm %s (g_ws_margin>>%u) */\n", sign, w->shift);
    // The shifted margin is added or subtracted in 32 bits. The store then keeps only the
    // operation size, and the flags below see this adjusted expression.
    std::snprintf(repl, sizeof repl, "(uint32_t)((uint32_t)(%s) %s (uint32_t)(int32_t)(g_ws_margin >> %u))", src,
                  sign, w->shift);
    std::snprintf(src, sizeof src, "%s", repl);
  }
  // The store happens before the flags, and the flags evaluate the moved value expression again
  // after the store. MOVE sets N and Z from that value and clears V and C.
  emit_ea_write(out, d->dst_ea, size, &dst, src, false);
  emit_flags_value(out, src, size);
}

void emit_moveq(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  // imm is printed as all 32 bits, so the register receives exactly the decoded value; MOVEQ
  // always writes the whole register.
  const uint32_t k = static_cast<uint32_t>(d->imm);
  char value[160];
  // At a widescreen immediate site, the shifted margin is added to or subtracted from the constant
  // in signed 32-bit arithmetic. The same expression is kept in `value` so the flags describe the
  // adjusted result.
  if (const WidescreenSite* w = ws_find(d->address, kWsAddImm, kWsSubImm)) {
    const char* sign = w->kind == kWsAddImm ? "+" : "-";
    std::fprintf(out, "  /* [widescreen] moveq #imm %s (g_ws_margin>>%u) */\n", sign, w->shift);
    std::fprintf(out, "  g_cpu.D[%d] = (uint32_t)((int32_t)0x%08Xu %s (int32_t)(g_ws_margin >> %u));\n", d->reg, k,
                 sign, w->shift);
    std::snprintf(value, sizeof value, "(uint32_t)((int32_t)0x%08Xu %s (int32_t)(g_ws_margin >> %u))", k, sign,
                  w->shift);
  } else {
    std::fprintf(out, "  g_cpu.D[%d] = 0x%08Xu;\n", d->reg, k);
    std::snprintf(value, sizeof value, "(uint32_t)0x%08Xu", k);
  }
  // Flags are always computed at long size, matching the full-register write.
  emit_flags_value(out, value, SZ_LONG);
}

void emit_movea(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  EaCursor c = ea_cursor(d);
  char src[kEaTextMax];
  // MOVEA emits no flag block: only the address register changes.
  emit_ea_read(cx->out, d->src_ea, d->size, &c, cx->temp, src, false);
  // A word source is sign-extended to 32 bits, so 0x8000 loads 0xFFFF8000.
  if (d->size == SZ_WORD)
    std::fprintf(cx->out, "  g_cpu.A[%d] = (uint32_t)(int32_t)(int16_t)(%s);\n", d->reg, src);
  else
    std::fprintf(cx->out, "  g_cpu.A[%d] = (uint32_t)(%s);\n", d->reg, src);
}

void emit_lea_pea(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  EaCursor c = ea_cursor(d);
  char addr[kEaTextMax];
  // ea_address_expr reads the extension words from word 1 and raises EA_FALLBACK for forms that
  // have no address.
  ea_address_expr(&c, d->src_ea, addr, false);
  if (d->mnemonic == MN_LEA) {
    // LEA loads the address into An whole and leaves the condition codes alone.
    std::fprintf(cx->out, "  g_cpu.A[%d] = %s;\n", d->reg, addr);
  } else if (std::strstr(addr, "g_cpu.A[7]")) {
    // PEA off A7 pushes the address computed before the push (PEA 4(SP) pushes SP+4).
    std::fprintf(cx->out, "  { uint32_t _pea = %s; g_cpu.A[7] -= 4; m68k_write32(g_cpu.A[7], _pea); }\n", addr);
  } else {
    // This address text does not mention A7, so evaluating it after the decrement gives the same
    // value.
    std::fprintf(cx->out, "  g_cpu.A[7] -= 4; m68k_write32(g_cpu.A[7], %s);\n", addr);
  }
}

// [SECTION] Single-operand instructions

void emit_unary(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int size = d->size;
  const char* t = size_type(size);
  const char* r = cx->result;
  EaCursor c = ea_cursor(d);
  char src[kEaTextMax];
  switch (d->mnemonic) {
    case MN_CLR:
      // CLR only writes, so no read is emitted and no temporary is declared.
      emit_ea_write(out, d->src_ea, size, &c, "0", false);
      // After CLR, Z is the only condition code set; N V C are cleared and X is kept.
      std::fputs("  g_cpu.SR = (g_cpu.SR & ~0x0Fu) | (1u<<2);\n", out);
      return;
    case MN_TST:
      emit_ea_read(out, d->src_ea, size, &c, cx->temp, src, false);
      emit_flags_value(out, src, size);
      return;
    default:
      break;
  }
  // The read-modify-write read leaves (An)+ to the write, so the register steps once for the whole
  // instruction.
  emit_ea_read(out, d->src_ea, size, &c, cx->temp, src, true);
  // The read advanced `c` past the extension words. The write must walk the same words again, so
  // it gets a new cursor from word 1.
  EaCursor fresh = ea_cursor(d);
  if (d->mnemonic == MN_NOT) {
    std::fprintf(out, "  %s %s = (%s)(~(%s)(%s));\n", t, r, t, t, src);
    emit_flags_value(out, r, size);
    emit_ea_write(out, d->src_ea, size, &fresh, r, true);
  } else if (d->mnemonic == MN_NEG) {
    // NEG reuses the SUB flag template with the first operand "0", which gives X N Z V C of 0 -
    // src.
    std::fprintf(out, "  %s %s = (%s)(0 - (%s)(%s));\n", t, r, t, t, src);
    emit_flags_sub(out, "0", src, r, size);
    emit_ea_write(out, d->src_ea, size, &fresh, r, true);
  } else {  // NEGX: 0 - src - X; C and X are the borrow, Z only ever cleared
    const int w = size_width(size);
    // X is bit 4 of SR and is subtracted at the operation size. The block opened here is closed
    // only after the store, so _x and the result stay in scope.
    std::fprintf(out, "  { uint32_t _x = (g_cpu.SR >> 4) & 1u;\n    %s %s = (%s)(0 - (%s)(%s) - (%s)_x);\n", t, r,
                 t, t, src, t);
    // Clearing 0x1F also clears X, which is then set again together with C. Z can only be cleared
    // here: it is set only when the result is zero and Z was already set. C and X mean a borrow,
    // which happens when src is nonzero or X was set. V is set when src and result are both
    // negative: byte src 0x80 with X clear gives 0x80, so V is set.
    std::fprintf(out,
                 "    { uint%d_t _fs = (uint%d_t)(%s), _fr = (uint%d_t)(%s);\n"
                 "      int _zold = (g_cpu.SR >> 2) & 1;\n"
                 "      g_cpu.SR &= ~(0x1Fu);\n"
                 "      if (!_fr && _zold)    g_cpu.SR |= (1u<<2);\n"
                 "      if (_fr >> %d)        g_cpu.SR |= (1u<<3);\n"
                 "      if (_fs || _x)        { g_cpu.SR |= (1u<<0); g_cpu.SR |= (1u<<4); }\n"
                 "      if (_fs & _fr & 0x%08Xu) g_cpu.SR |= (1u<<1); }\n",
                 w, w, src, w, r, w - 1, sign_bit(size));
    emit_ea_write(out, d->src_ea, size, &fresh, r, true);
    std::fputs("  }\n", out);
  }
}

void emit_register_ops(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int n = d->reg;
  char value[64];
  switch (d->mnemonic) {
    case MN_EXT:
      // EXT.W sign-extends the low byte into the low word and keeps the upper half: low byte 0x80
      // becomes low word 0xFF80. Flags are taken at word size.
      if (d->size == SZ_WORD) {
        std::fprintf(out,
                     "  g_cpu.D[%d] = (g_cpu.D[%d] & 0xFFFF0000u) | (uint32_t)(uint16_t)(int16_t)(int8_t)(g_cpu.D[%d]);\n",
                     n, n, n);
        std::snprintf(value, sizeof value, "(uint16_t)g_cpu.D[%d]", n);
        emit_flags_value(out, value, SZ_WORD);
      } else {
        // EXT.L sign-extends the low word into the whole register; flags are taken at long size.
        std::fprintf(out, "  g_cpu.D[%d] = (uint32_t)(int32_t)(int16_t)g_cpu.D[%d];\n", n, n);
        std::snprintf(value, sizeof value, "g_cpu.D[%d]", n);
        emit_flags_value(out, value, SZ_LONG);
      }
      return;
    case MN_SWAP:
      // Exchanges the two halves: 0x12345678 becomes 0x56781234. N and Z come from the whole
      // 32-bit result.
      std::fprintf(out, "  g_cpu.D[%d] = (g_cpu.D[%d] >> 16) | (g_cpu.D[%d] << 16);\n", n, n, n);
      std::snprintf(value, sizeof value, "g_cpu.D[%d]", n);
      emit_flags_value(out, value, SZ_LONG);
      return;
    case MN_LINK:
      // Pushes An, points An at the pushed longword, then adds the sign-extended displacement from
      // the second word to A7. For example, 0xFFF8 reserves 8 bytes. LINK changes no flags.
      std::fprintf(out,
                   "  g_cpu.A[7] -= 4; m68k_write32(g_cpu.A[7], g_cpu.A[%d]);\n  g_cpu.A[%d] = g_cpu.A[7];\n"
                   "  g_cpu.A[7] += (int32_t)%d;\n",
                   n, n, static_cast<int16_t>(d->words[1]));
      return;
    case MN_UNLK:
      if (n == 7)  // UNLK A7: A7 is the longword read, nothing is added after it
        std::fputs("  g_cpu.A[7] = m68k_read32(g_cpu.A[7]);\n", out);
      else
        std::fprintf(out, "  g_cpu.A[7] = g_cpu.A[%d];\n  g_cpu.A[%d] = m68k_read32(g_cpu.A[7]);\n  g_cpu.A[7] += 4;\n",
                     n, n);
      return;
    case MN_EXG: {
      const uint16_t op = d->words[0];
      const int x = (op >> 9) & 7, y = op & 7;
      // The mask drops both register fields (bits 9..11 and 0..2), leaving the opmode bits. The
      // three patterns are chosen by comparing the rest with the two constants.
      const uint16_t form = op & 0xF1F8;
      const char* pattern = form == 0xC140 ? "  { uint32_t _t = g_cpu.D[%d]; g_cpu.D[%d] = g_cpu.D[%d]; g_cpu.D[%d] = _t; }\n"
                            : form == 0xC148 ? "  { uint32_t _t = g_cpu.A[%d]; g_cpu.A[%d] = g_cpu.A[%d]; g_cpu.A[%d] = _t; }\n"
                                             : "  { uint32_t _t = g_cpu.D[%d]; g_cpu.D[%d] = g_cpu.A[%d]; g_cpu.A[%d] = _t; }\n";
      // Every pattern takes its arguments as x, x, y, y; in the mixed form x names the data
      // register and y the address register.
      std::fprintf(out, pattern, x, x, y, y);
      return;
    }
    default:
      return;
  }
}

void emit_scc_tas_mul(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  EaCursor c = ea_cursor(d);
  char src[kEaTextMax], value[32];
  switch (d->mnemonic) {
    case MN_SCC:
      // The condition number comes from opcode bits 8..11; the byte stored is 0xFF when it holds
      // and 0x00 otherwise. Scc changes no flags.
      std::fprintf(out, "  { uint8_t _sval = (%s) ? 0xFFu : 0x00u;\n", cond_expr((d->words[0] >> 8) & 15));
      emit_ea_write(out, d->src_ea, SZ_BYTE, &c, "_sval", false);
      std::fputs("  }\n", out);
      return;
    case MN_TAS: {
      // TAS tests the original byte: N and Z come from it, and V and C are cleared. The same byte
      // is then written back with bit 7 set, through a new cursor, so the address is formed twice
      // from the same extension words.
      emit_ea_read(out, d->src_ea, SZ_BYTE, &c, cx->temp, src, true);
      std::fprintf(out,
                   "  { uint8_t _tasv = (uint8_t)(%s);\n    g_cpu.SR &= ~(0x0Fu);\n    if (!_tasv) g_cpu.SR |= "
                   "(1u<<2);\n    if (_tasv >> 7) g_cpu.SR |= (1u<<3);\n",
                   src);
      EaCursor fresh = ea_cursor(d);
      emit_ea_write(out, d->src_ea, SZ_BYTE, &fresh, "_tasv | 0x80u", true);
      std::fputs("  }\n", out);
      return;
    }
    default:  // MULS, MULU
      // Both multiply forms read a word source and replace all 32 bits of Dn. MULS multiplies
      // signed halves, so a low word of 0xFFFF (-1) times 2 gives 0xFFFFFFFE. MULU multiplies them
      // unsigned.
      emit_ea_read(out, d->src_ea, SZ_WORD, &c, cx->temp, src, false);
      if (d->mnemonic == MN_MULS)
        std::fprintf(out, "  g_cpu.D[%d] = (uint32_t)((int32_t)(int16_t)g_cpu.D[%d] * (int32_t)(int16_t)(%s));\n",
                     d->reg, d->reg, src);
      else
        std::fprintf(out, "  g_cpu.D[%d] = (uint32_t)(uint16_t)g_cpu.D[%d] * (uint32_t)(uint16_t)(%s);\n", d->reg,
                     d->reg, src);
      std::snprintf(value, sizeof value, "g_cpu.D[%d]", d->reg);
      // N and Z come from the 32-bit product; V and C are cleared.
      emit_flags_value(out, value, SZ_LONG);
      return;
  }
}

// [SECTION] Add and subtract

void emit_add_sub(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const bool add = d->mnemonic == MN_ADD || d->mnemonic == MN_ADDI || d->mnemonic == MN_ADDA ||
                   d->mnemonic == MN_ADDQ;
  const char* op = add ? "+" : "-";
  // One operator text and one flag template serve both directions. Every mnemonic not in the ADD
  // list is emitted as a subtraction.
  FlagTemplate flags = add ? emit_flags_add : emit_flags_sub;
  EaCursor c = ea_cursor(d);
  char src[kEaTextMax];
  switch (d->mnemonic) {
    case MN_ADD: case MN_SUB:
      emit_addsub_reg(out, d, d->size, &c, cx->temp, d->address, op, flags);
      return;
    case MN_ADDI: case MN_SUBI: {
      // The immediate's words come first, so the destination EA's extension words start after
      // them.
      EaCursor after = after_immediate(d);
      emit_arith_imm(out, d, d->size, &after, cx->temp, d->address, size_immediate(d), op, flags);
      return;
    }
    case MN_ADDA: case MN_SUBA:
      emit_ea_read(out, d->src_ea, d->size, &c, cx->temp, src, false);
      // ADDA/SUBA sign-extend a word source and change all 32 bits of An without touching the
      // flags.
      if (d->size == SZ_WORD)
        std::fprintf(out, "  g_cpu.A[%d] %s= (uint32_t)(int32_t)(int16_t)(%s);\n", d->reg, op, src);
      else
        std::fprintf(out, "  g_cpu.A[%d] %s= (uint32_t)(%s);\n", d->reg, op, src);
      return;
    default:  // ADDQ, SUBQ
      break;
  }
  const unsigned q = static_cast<unsigned>(d->imm);
  // An address-register destination takes the quick value on all 32 bits whatever the size, and
  // the flags are left as they are.
  if (ea_mode(d->src_ea) == 1) {  // to An: all 32 bits, no flags
    std::fprintf(out, "  g_cpu.A[%d] %s= %uu;\n", ea_reg(d->src_ea), op, q);
    return;
  }
  const char* t = size_type(d->size);
  emit_ea_read(out, d->src_ea, d->size, &c, cx->temp, src, true);
  // The result is cut to the size: SUBQ.B #1 on 0x00 gives 0xFF, and the SUB template then sets C
  // and X for the borrow.
  std::fprintf(out, "  %s %s = (%s)((%s)(%s) %s (%s)%uu);\n", t, cx->result, t, t, src, op, t, q);
  // `first` wraps a full source expression in a cast, so it has room for kEaTextMax plus the cast
  // text.
  char first[kEaTextMax + 32], second[48];
  std::snprintf(first, sizeof first, "(%s)(%s)", t, src);
  std::snprintf(second, sizeof second, "(%s)%uu", t, q);
  flags(out, first, second, cx->result, d->size);
  EaCursor fresh = ea_cursor(d);
  emit_ea_write(out, d->src_ea, d->size, &fresh, cx->result, true);
}

// [SECTION] Compare

void emit_compare(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int size = d->size;
  const char* t = size_type(size);
  const char* r = cx->result;
  char src[kEaTextMax], repl[kEaTextMax], first[kEaTextMax + 32], second[kEaTextMax + 32];
  EaCursor c = ea_cursor(d);
  switch (d->mnemonic) {
    case MN_CMP: {
      // CMP computes Dn - ea only to set flags; nothing is stored, and X is kept by the CMP
      // template.
      emit_ea_read(out, d->src_ea, size, &c, cx->temp, src, false);
      const WidescreenSite* mem = ws_find(d->address, kWsAddMem, kWsAddMem);
      if (mem && emit_ws_addmem(out, mem, d->address, d, d->src_ea, size, src, repl))
        std::snprintf(src, sizeof src, "%s", repl);
      std::fprintf(out, "  %s %s = (%s)((%s)g_cpu.D[%d] - (%s)(%s));\n", t, r, t, t, d->reg, t, src);
      std::snprintf(first, sizeof first, "(%s)g_cpu.D[%d]", t, d->reg);
      std::snprintf(second, sizeof second, "(%s)(%s)", t, src);
      emit_flags_cmp(out, first, second, r, size);
      return;
    }
    case MN_CMPI: {
      EaCursor after = after_immediate(d);
      const uint32_t imm = size_immediate(d);
      // The EA is the minuend and the immediate the subtrahend. The EA's extension words follow
      // the immediate, hence the `after` cursor.
      emit_ea_read(out, d->src_ea, size, &after, cx->temp, src, false);
      std::fprintf(out, "  %s %s = (%s)((%s)(%s) - (%s)0x%Xu);\n", t, r, t, t, src, t, imm);
      std::snprintf(first, sizeof first, "(%s)(%s)", t, src);
      std::snprintf(second, sizeof second, "(%s)0x%Xu", t, imm);
      emit_flags_cmp(out, first, second, r, size);
      return;
    }
    case MN_CMPA: {
      const int n = d->reg;
      emit_ea_read(out, d->src_ea, size, &c, cx->temp, src, false);
      // A word operand is sign-extended before the compare, so CMPA always compares 32 bits.
      std::fprintf(out, "  { uint32_t _cmp_b = %s(%s);\n", size == SZ_WORD ? "(uint32_t)(int32_t)(int16_t)" : "(uint32_t)",
                   src);
      // Unsigned arithmetic: the difference of two addresses may overflow 32 bits.
      std::fprintf(out, "    uint32_t _cmp_r = (uint32_t)(g_cpu.A[%d] - _cmp_b);\n", n);
      std::fputs("    g_cpu.SR &= ~(0x0Fu);\n    if (!_cmp_r) g_cpu.SR |= (1u<<2);\n    if (_cmp_r >> 31) g_cpu.SR |= (1u<<3);\n",
                 out);
      // C means a borrow, so it is set when the subtrahend exceeds An unsigned.
      std::fprintf(out, "    if ((uint32_t)_cmp_b > (uint32_t)g_cpu.A[%d]) { g_cpu.SR |= (1u<<0); }\n", n);
      // V is set when the operands' signs differ and the result's sign differs from An's. For
      // example, An 0x7FFFFFFF minus 0xFFFFFFFF gives 0x80000000, which sets V, N and C.
      std::fprintf(out,
                   "    if (((g_cpu.A[%d]^_cmp_b) & 0x80000000u) && ((g_cpu.A[%d]^_cmp_r) & 0x80000000u)) g_cpu.SR |= (1u<<1);\n",
                   n, n);
      std::fputs("  }\n", out);
      return;
    }
    default: {  // CMPM (Ay)+,(Ax)+
      const int x = d->reg, y = ea_reg(d->src_ea);
      const char* f = size == SZ_BYTE ? "m68k_read8" : size == SZ_WORD ? "m68k_read16" : "m68k_read32";
      // Each register steps by the operation size, except that a byte step through A7 is 2 so the
      // stack stays word aligned.
      const int sy = size == SZ_LONG ? 4 : size == SZ_WORD ? 2 : (y == 7 ? 2 : 1);
      const int sx = size == SZ_LONG ? 4 : size == SZ_WORD ? 2 : (x == 7 ? 2 : 1);
      if (x == y) {
        // One register: the source is read and stepped before the destination is read,
        // so CMPM.B (A1)+,(A1)+ compares two consecutive bytes.
        std::fprintf(out, "  { %s _cmpm_s = (%s)%s(g_cpu.A[%d]); g_cpu.A[%d] += %d;\n", t, t, f, y, y, sy);
        std::fprintf(out, "    %s _cmpm_d = (%s)%s(g_cpu.A[%d]); g_cpu.A[%d] += %d;\n", t, t, f, x, x, sx);
        std::fprintf(out, "    %s %s = (%s)(_cmpm_d - _cmpm_s);\n", t, r, t);
        emit_flags_cmp(out, "_cmpm_d", "_cmpm_s", r, size);
        std::fputs("  }\n", out);
        return;
      }
      // With two different registers, both operands are read from the values before stepping, and
      // both registers are stepped afterwards.
      std::fprintf(out, "  { %s _cmpm_s = (%s)%s(g_cpu.A[%d]);\n    %s _cmpm_d = (%s)%s(g_cpu.A[%d]);\n", t, t, f, y, t,
                   t, f, x);
      std::fprintf(out, "    %s %s = (%s)(_cmpm_d - _cmpm_s);\n", t, r, t);
      emit_flags_cmp(out, "_cmpm_d", "_cmpm_s", r, size);
      std::fprintf(out, "    g_cpu.A[%d] += %d;\n    g_cpu.A[%d] += %d;\n  }\n", y, sy, x, sx);
      return;
    }
  }
}

// [SECTION] Logic

}  // namespace

// The value operation between an EA and a cut immediate, as in ANDI, ORI and EORI. The result is
// held in "_%06Xr" named from `addr`, N and Z come from it, and V and C are cleared.
void emit_logic_imm(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor, const char* temp,
                    uint32_t addr, uint32_t immediate, const char* op) {
  const char* t = size_type(size);
  char src[kEaTextMax], r[32];
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  // The cursor is saved before the read advances it, so the write walks the same extension words.
  // (An)+ is applied only at the write.
  EaCursor start = *cursor;
  emit_ea_read(out, insn->src_ea, size, cursor, temp, src, true);
  std::fprintf(out, "  %s %s = (%s)(%s) %s (%s)0x%Xu;\n", t, r, t, src, op, t, immediate);
  emit_flags_value(out, r, size);
  emit_ea_write(out, insn->src_ea, size, &start, r, true);
}

// A logic operation between Dn and an EA. A nonzero `direction` makes the EA the destination,
// read-modify-write. Zero makes Dn the destination, and a byte or word result is merged into its
// register.
void emit_logic_reg(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor, const char* temp,
                    uint32_t addr, int direction, const char* op) {
  const char* t = size_type(size);
  char src[kEaTextMax], r[32];
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  const int n = insn->reg;
  if (direction) {
    EaCursor start = *cursor;
    emit_ea_read(out, insn->src_ea, size, cursor, temp, src, true);
    std::fprintf(out, "  %s %s = (%s)(%s) %s (%s)g_cpu.D[%d];\n", t, r, t, src, op, t, n);
    emit_flags_value(out, r, size);
    emit_ea_write(out, insn->src_ea, size, &start, r, true);
    return;
  }
  emit_ea_read(out, insn->src_ea, size, cursor, temp, src, false);
  std::fprintf(out, "  %s %s = (%s)g_cpu.D[%d] %s (%s)(%s);\n", t, r, t, n, op, t, src);
  emit_dreg_store(out, "  ", n, r, size);
  emit_flags_value(out, r, size);
}

namespace {

void emit_logic(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  // AND and ANDI use "&", OR and ORI use "|", and every other mnemonic that reaches here uses "^".
  const char* op = (d->mnemonic == MN_AND || d->mnemonic == MN_ANDI) ? "&"
                   : (d->mnemonic == MN_OR || d->mnemonic == MN_ORI) ? "|"
                                                                      : "^";
  if (d->mnemonic == MN_ANDI || d->mnemonic == MN_ORI || d->mnemonic == MN_EORI) {
    uint32_t imm = size_immediate(d);
    // At a configured mask site, the ANDI mask gains one more low bit: imm * 2 + 1 turns 0x01FF
    // into 0x03FF.
    if (d->mnemonic == MN_ANDI && ws_find(d->address, kWsMask10, kWsMask10)) imm = imm * 2u + 1u;
    EaCursor after = after_immediate(d);
    emit_logic_imm(cx->out, d, d->size, &after, cx->temp, d->address, imm, op);
    return;
  }
  EaCursor c = ea_cursor(d);
  // EOR always targets the EA. AND and OR take their direction from opcode bit 8.
  const int direction = d->mnemonic == MN_EOR ? 1 : (d->words[0] & 0x100) ? 1 : 0;
  emit_logic_reg(cx->out, d, d->size, &c, cx->temp, d->address, direction, op);
}

// [SECTION] Status register and USP
//
// The reserved bits of the status register read as zero on the 68000: the CCR forms keep
// to $1F, the SR forms to $A71F.

void emit_status(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const unsigned imm = static_cast<unsigned>(d->imm);
  EaCursor c = ea_cursor(d);
  char src[kEaTextMax];
  switch (d->mnemonic) {
    case MN_ORI_CCR: std::fprintf(out, "  g_cpu.SR |= 0x%02Xu; /* ORI #imm,CCR */\n", imm & 0x1Fu); return;
    case MN_ORI_SR: std::fprintf(out, "  g_cpu.SR |= 0x%04Xu; /* ORI #imm,SR */\n", imm & 0xA71Fu); return;
    case MN_ANDI_CCR:
      // 0xFF00 keeps the system byte untouched while the low byte is masked. Immediate 0x0E gives
      // 0xFF0E, which clears X and C only.
      std::fprintf(out, "  g_cpu.SR &= 0x%04Xu; /* ANDI #imm,CCR */\n", (imm & 0x1Fu) | 0xFF00u);
      return;
    case MN_ANDI_SR: std::fprintf(out, "  g_cpu.SR &= 0x%04Xu; /* ANDI #imm,SR */\n", imm & 0xA71Fu); return;
    case MN_EORI_CCR: std::fprintf(out, "  g_cpu.SR ^= 0x%02Xu; /* EORI #imm,CCR */\n", imm & 0x1Fu); return;
    case MN_EORI_SR: std::fprintf(out, "  g_cpu.SR ^= 0x%04Xu; /* EORI #imm,SR */\n", imm & 0xA71Fu); return;
    case MN_MOVE_SR:
      // The direction flag selects storing SR as a word to the EA; otherwise a word is loaded into
      // SR, masked to its defined bits.
      if (d->direction) {
        emit_ea_write(out, d->src_ea, SZ_WORD, &c, "g_cpu.SR", false);
      } else {
        emit_ea_read(out, d->src_ea, SZ_WORD, &c, cx->temp, src, false);
        std::fprintf(out, "  g_cpu.SR = (uint16_t)((%s) & 0xA71Fu);\n", src);
      }
      return;
    case MN_MOVE_CCR:
      if (d->direction) {
        // MOVE from CCR stores a word holding only the five condition bits.
        emit_ea_write(out, d->src_ea, SZ_WORD, &c, "(uint16_t)(g_cpu.SR & 0x001Fu)", false);
      } else {
        emit_ea_read(out, d->src_ea, SZ_WORD, &c, cx->temp, src, false);
        // MOVE to CCR replaces the low byte with the source's five condition bits and keeps the
        // system byte.
        std::fprintf(out, "  g_cpu.SR = (g_cpu.SR & 0xFF00u) | (uint16_t)((%s) & 0x1Fu);\n", src);
      }
      return;
    default:  // MOVE USP
      // Opcode bit 3 selects the transfer direction between An and the user stack pointer.
      if (d->words[0] & 8)
        std::fprintf(out, "  g_cpu.A[%d] = g_cpu.USP; /* MOVE USP,An */\n", d->reg);
      else
        std::fprintf(out, "  g_cpu.USP = g_cpu.A[%d]; /* MOVE An,USP */\n", d->reg);
      return;
  }
}

}  // namespace

// [SECTION] Dispatch

void emit_data_insn(EmitCtx* cx) {
  // Routes each data mnemonic to its family emitter. Each family emitter handles every mnemonic
  // this switch sends it.
  switch (cx->insn->mnemonic) {
    case MN_MOVE: emit_move(cx); return;
    case MN_MOVEQ: emit_moveq(cx); return;
    case MN_MOVEA: emit_movea(cx); return;
    case MN_LEA: case MN_PEA: emit_lea_pea(cx); return;
    case MN_CLR: case MN_TST: case MN_NOT: case MN_NEG: case MN_NEGX: emit_unary(cx); return;
    case MN_EXT: case MN_SWAP: case MN_LINK: case MN_UNLK: case MN_EXG: emit_register_ops(cx); return;
    case MN_SCC: case MN_TAS: case MN_MULS: case MN_MULU: emit_scc_tas_mul(cx); return;
    case MN_ADD: case MN_SUB: case MN_ADDI: case MN_SUBI: case MN_ADDA: case MN_SUBA: case MN_ADDQ:
    case MN_SUBQ:
      emit_add_sub(cx);
      return;
    case MN_CMP: case MN_CMPI: case MN_CMPA: case MN_CMPM: emit_compare(cx); return;
    case MN_AND: case MN_OR: case MN_EOR: case MN_ANDI: case MN_ORI: case MN_EORI: emit_logic(cx); return;
    case MN_ORI_CCR: case MN_ORI_SR: case MN_ANDI_CCR: case MN_ANDI_SR: case MN_EORI_CCR: case MN_EORI_SR:
    case MN_MOVE_SR: case MN_MOVE_CCR: case MN_MOVE_USP:
      emit_status(cx);
      return;
    default:
      // Any other mnemonic raises an unsupported event against the current instruction. It leaves
      // only a comment with the opcode and address, so the generated function goes on past it with
      // no effect.
      emit_note_current(kUnsupportedOther);
      std::fprintf(cx->out, "  /* unimplemented opcode $%04X @ $%06X */\n", cx->insn->words[0], cx->insn->address);
      return;
  }
}
