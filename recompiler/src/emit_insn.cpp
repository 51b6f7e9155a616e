// Instruction emitter: the entry point and its dispatch by mnemonic, every control-flow
// instruction, and the stack-skip counter that the data instructions keep.
//
// A 68000 JSR becomes a native C call framed by recomp_push_return; RTS leaves the slot
// to the call site; routines that pop their callers' slots, push continuations or rewrite
// their return slot are followed through _sp_popped, g_split_sp_popped and g_rte_pending.
//
// Index:
//   [SECTION] Stack-skip counting
//   [SECTION] Calls: JSR and BSR
//   [SECTION] Jumps and branches
//   [SECTION] Returns
//   [SECTION] Traps and the other control instructions
//   [SECTION] Entry and dispatch

#include "emit_insn.h"

#include <cstring>

#include "cycle_costs.h"
#include "driver.h"
#include "emit_insn_internal.h"
#include "unsupported.h"

// [SECTION] Stack-skip counting
//
// _sp_popped counts, in longwords, what the body removed from the stack beyond what it
// pushed. It follows A7 exactly: a change by a multiple of four bytes adds a constant,
// any other change adds the number of longword boundaries A7 crossed (so two word pushes
// count as one longword), and an instruction that loads A7 from run-time data measures
// the change around itself.

namespace {

// Address step of (A7)+ / -(A7) at `size` (a byte keeps A7 word aligned).
int32_t a7_step(int size) { return size == SZ_LONG ? 4 : 2; }

// Change of A7 by the post-increment or pre-decrement of one EA operand.
int32_t ea_a7_delta(int ea, int size) {
  // A negative ea stands for no operand. Only register 7 used in mode 3 (post-increment) or mode 4
  // (pre-decrement) changes A7; every other form adds nothing.
  if (ea < 0 || ea_reg(ea) != 7) return 0;
  if (ea_mode(ea) == 3) return a7_step(size);
  if (ea_mode(ea) == 4) return -a7_step(size);
  return 0;
}

int movem_count(const DecodedInsn* d) {
  int n = 0;
  // Counts the set bits of the register mask in the second word by clearing the lowest set bit on
  // each pass. For example, mask 0x00F0 goes 0xF0 → 0xE0 → 0xC0 → 0x80 → 0, giving 4.
  for (uint16_t m = d->words[1]; m; m &= static_cast<uint16_t>(m - 1)) ++n;
  return n;
}

// Operand size as the single-EA access uses it (bit operations read bytes of memory).
int access_size(const DecodedInsn* d) {
  switch (d->mnemonic) {
    case MN_BTST: case MN_BCHG: case MN_BCLR: case MN_BSET: return SZ_BYTE;
    case MN_CHK: case MN_MULS: case MN_MULU: case MN_DIVS: case MN_DIVU:
    case MN_MOVE_SR: case MN_MOVE_CCR: return SZ_WORD;
    // A negative decoded size means the instruction carries none, and the step is then taken as a
    // longword.
    default: return d->size < 0 ? SZ_LONG : d->size;
  }
}

}  // namespace

// True when A7's new value comes from run-time data, so no constant can count it and the emitter
// must measure A7 around the instruction. ADDA/SUBA with an immediate and LEA off A7 are left to
// static_a7_delta, which knows their change in advance.
bool insn_sets_a7_dynamically(const DecodedInsn* d) {
  switch (d->mnemonic) {
    case MN_MOVEA:
      return d->reg == 7;
    case MN_ADDA: case MN_SUBA:
      return d->reg == 7 && d->src_ea != EA_IMMEDIATE;
    case MN_LEA:
      return d->reg == 7 && d->src_ea != 0x17 && d->src_ea != EA_DISP_A7;
    case MN_UNLK:
      // UNLK loads A7 from its frame register, whatever that holds.
      return true;
    case MN_EXG: {
      // x is the register field in bits 9-11 and y the one in bits 0-2. In the Dx,Ay form only y
      // can name A7.
      const uint16_t mode = d->words[0] & 0xF1F8;
      const int x = (d->words[0] >> 9) & 7, y = d->words[0] & 7;
      if (mode == 0xC148) return x == 7 || y == 7;  // EXG Ax,Ay
      if (mode == 0xC188) return y == 7;            // EXG Dx,Ay
      return false;
    }
    case MN_MOVE_USP:
      return (d->words[0] & 8) != 0 && d->reg == 7;  // MOVE USP,A7
    default:
      return false;
  }
}

namespace {

// Static change of A7 in bytes made by a data instruction (0 when none).
int32_t static_a7_delta(const DecodedInsn* d) {
  switch (d->mnemonic) {
    case MN_MOVE:
      // Both operands can move A7. MOVE.L (A7)+,-(A7) nets +4 - 4 = 0.
      return ea_a7_delta(d->src_ea, d->size) + ea_a7_delta(d->dst_ea, d->size);
    case MN_MOVEA:
      return ea_a7_delta(d->src_ea, d->size);
    case MN_ADDQ: case MN_SUBQ:
      // In the 0x0F operand case the quick value itself is A7's change. Otherwise only an (A7)+ or
      // -(A7) operand counts.
      if (d->src_ea == 0x0F) return d->mnemonic == MN_ADDQ ? d->imm : -d->imm;
      return ea_a7_delta(d->src_ea, d->size);
    case MN_ADDA: case MN_SUBA: {
      int32_t delta = ea_a7_delta(d->src_ea, d->size);
      if (d->reg == 7 && d->src_ea == EA_IMMEDIATE) {
        // A word immediate is sign-extended from words[1], and a long one joins words[1]:words[2].
        // ADDA.W #$FFF8,A7 gives -8.
        int32_t v = d->size == SZ_WORD ? static_cast<int16_t>(d->words[1])
                                       : static_cast<int32_t>((uint32_t(d->words[1]) << 16) | d->words[2]);
        delta += d->mnemonic == MN_ADDA ? v : -v;
      }
      return delta;
    }
    case MN_LEA:
      if (d->reg != 7) return 0;
      // Only the displacement-off-A7 form has a known change. LEA -16(A7),A7 gives -16.
      return d->src_ea == EA_DISP_A7 ? static_cast<int16_t>(d->words[1]) : 0;
    case MN_PEA:
      return -4;
    case MN_LINK:
      // LINK pushes the frame register and then adds the displacement. LINK A6,#-8 gives -4 + -8 =
      // -12.
      return -4 + static_cast<int16_t>(d->words[1]);
    case MN_MOVEM: {
      const int unit = d->size == SZ_LONG ? 4 : 2;
      // Bit 10 set means memory to registers. MOVEM.L (A7)+,D0-D3 gives 4 * 4 = +16, and the -(A7)
      // store form gives the negative.
      const bool to_regs = (d->words[0] & 0x0400) != 0;
      if (ea_reg(d->src_ea) != 7) return 0;
      if (to_regs && ea_mode(d->src_ea) == 3) return unit * movem_count(d);
      if (!to_regs && ea_mode(d->src_ea) == 4) return -unit * movem_count(d);
      return 0;
    }
    case MN_CMPM:
      // CMPM post-increments both of its operands, so each one that is A7 adds a step.
      return (d->reg == 7 ? a7_step(d->size) : 0) + (ea_reg(d->src_ea) == 7 ? a7_step(d->size) : 0);
    case MN_ABCD: case MN_SBCD: case MN_ADDX: case MN_SUBX:
      // Only the memory form -(Ay),-(Ax) touches A7. The register form changes nothing.
      if (!d->reg_mem) return 0;
      return -(d->reg == 7 ? a7_step(d->size) : 0) - (ea_reg(d->src_ea) == 7 ? a7_step(d->size) : 0);
    case MN_MOVEP: case MN_EXG: case MN_EXT: case MN_SWAP: case MN_MOVEQ: case MN_UNLK:
    case MN_MOVE_USP: case MN_ORI_CCR: case MN_ORI_SR: case MN_ANDI_CCR: case MN_ANDI_SR:
    case MN_EORI_CCR: case MN_EORI_SR:
      return 0;
    case MN_LSL: case MN_LSR: case MN_ASL: case MN_ASR: case MN_ROL: case MN_ROR:
    case MN_ROXL: case MN_ROXR:
      // The memory forms of shifts and rotates always act on one word.
      return d->mem_shift ? ea_a7_delta(d->src_ea, SZ_WORD) : 0;
    default:
      // Any other data mnemonic with a source EA is charged at the size its access uses.
      if (d->mnemonic >= MN_MOVE && d->mnemonic <= MN_ILLEGAL && d->src_ea >= 0)
        return ea_a7_delta(d->src_ea, access_size(d));
      return 0;
  }
}

bool is_data_mnemonic(uint32_t mn) {
  switch (mn) {
    case MN_JSR: case MN_BSR: case MN_JMP: case MN_BRA: case MN_BCC: case MN_DBCC: case MN_RTS:
    case MN_RTE: case MN_RTR: case MN_NOP: case MN_STOP: case MN_TRAP: case MN_TRAPV: case MN_CHK:
    case MN_RESET: case MN_ILLEGAL: case MN_INVALID: case MN_MOVEC:
      return false;
    default:
      // Control instructions and the unsupported ones are excluded here, as is every mnemonic past
      // MN_ILLEGAL.
      return mn <= MN_ILLEGAL;
  }
}

}  // namespace

bool emit_insn_moves_stack(const DecodedInsn* d) {
  // A true result means the instruction changes A7 in a way this counter follows.
  if (d->mnemonic == MN_RTR) return true;  // its CCR word is popped before the return
  // CHK can move A7 only through its word-sized bound operand.
  if (d->mnemonic == MN_CHK) return ea_a7_delta(d->src_ea, SZ_WORD) != 0;
  if (!is_data_mnemonic(d->mnemonic)) return false;
  return insn_sets_a7_dynamically(d) || static_a7_delta(d) != 0;
}

void emit_stack_delta(EmitCtx* cx, int32_t delta) {
  // Nothing is emitted when tracking is off or the change is zero.
  if (!cx->tracking || delta == 0) return;
  // Whole longwords become a constant, so a delta of -8 emits "_sp_popped -= 2".
  if (delta % 4 == 0) {
    if (delta > 0)
      std::fprintf(cx->out, "  _sp_popped += %d;\n", delta / 4);
    else
      std::fprintf(cx->out, "  _sp_popped -= %d;\n", -delta / 4);
    return;
  }
  // The generated line runs after the instruction has updated A7. It recovers the old A7 by
  // subtracting the delta, which is printed as an unsigned wraparound, and counts the longword
  // boundaries crossed. A word push from 0x1000 to 0x0FFE gives 0x3FF - 0x400 = -1. A second push
  // to 0x0FFC gives 0x3FF - 0x3FF = 0, so two word pushes count as one longword.
  std::fprintf(cx->out,
               "  _sp_popped += (int32_t)((g_cpu.A[7] >> 2) - ((uint32_t)(g_cpu.A[7] - 0x%08Xu) >> 2));"
               " /* A7 %+d bytes */\n",
               static_cast<uint32_t>(delta), delta);
}

void emit_stack_probe_open(EmitCtx* cx) {
  // This opens a C block that the matching close must end. Both calls depend only on cx->tracking,
  // so the braces stay paired.
  if (cx->tracking) std::fputs("  { uint32_t _sp_before = g_cpu.A[7];\n", cx->out);
}

void emit_stack_probe_close(EmitCtx* cx) {
  if (cx->tracking)
    std::fputs("  _sp_popped += (int32_t)((g_cpu.A[7] >> 2) - (_sp_before >> 2)); }\n", cx->out);
}

void emit_stack_count(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  // An instruction that loads A7 dynamically is measured by the probe instead, so counting it here
  // too would count it twice.
  if (!cx->tracking || insn_sets_a7_dynamically(d)) return;
  FILE* out = cx->out;
  switch (d->mnemonic) {
    case MN_MOVE:
      // For MOVE.L with (SP)+ or -(SP), each side is counted on its own, so a pop on one side and
      // a push on the other cancel.
      if (d->size == SZ_LONG && (d->src_ea == EA_POSTINC_A7 || d->dst_ea == EA_PREDEC_A7)) {
        if (d->src_ea == EA_POSTINC_A7) std::fputs("  _sp_popped += 1; /* MOVE.L (SP)+ */\n", out);
        else emit_stack_delta(cx, ea_a7_delta(d->src_ea, d->size));
        if (d->dst_ea == EA_PREDEC_A7) std::fputs("  _sp_popped -= 1; /* MOVE.L -(SP) */\n", out);
        else emit_stack_delta(cx, ea_a7_delta(d->dst_ea, d->size));
        return;
      }
      break;
    case MN_MOVEA:
      if (d->size == SZ_LONG && d->src_ea == EA_POSTINC_A7) {
        std::fputs("  _sp_popped += 1; /* MOVEA.L (SP)+ */\n", out);
        return;
      }
      break;
    case MN_PEA:
      std::fputs("  _sp_popped -= 1; /* PEA pushes one longword */\n", out);
      return;
    case MN_ADDQ:
    case MN_SUBQ:
      // An ADDQ/SUBQ quick value that is not a multiple of 4 falls through to the boundary form
      // below. ADDQ.L #8 emits "+= 2".
      if (d->src_ea == 0x0F && d->imm % 4 == 0) {
        std::fprintf(out, d->mnemonic == MN_ADDQ ? "  _sp_popped += %u;\n" : "  _sp_popped -= %u;\n",
                     static_cast<unsigned>(d->imm / 4));
        return;
      }
      break;
    case MN_MOVEM:
      // MOVEM moves the counter here only at long size. Word MOVEM falls through to the static
      // delta, where three words (6 bytes) use the boundary form.
      if (d->size == SZ_LONG && ea_reg(d->src_ea) == 7) {
        const bool to_regs = (d->words[0] & 0x0400) != 0;
        if (to_regs && ea_mode(d->src_ea) == 3) {
          std::fprintf(out, "  _sp_popped += %d; /* MOVEM.L (SP)+ */\n", movem_count(d));
          return;
        }
        if (!to_regs && ea_mode(d->src_ea) == 4) {
          std::fprintf(out, "  _sp_popped -= %d; /* MOVEM.L -(SP) */\n", movem_count(d));
          return;
        }
      }
      break;
    default:
      break;
  }
  // Every case not handled above lands here, including the cases whose delta is zero, which emit
  // nothing.
  emit_stack_delta(cx, static_a7_delta(d));
}

namespace {

// The saved-counter block around a native call: the callee starts with its own count.
void emit_counted_call(FILE* out, const char* call_line) {
  // The outer value of g_split_sp_popped lives in a local for the length of the call. Whatever the
  // callee leaves in the global is overwritten when the outer value is restored.
  std::fputs("  { int _saved_split_sp_popped = g_split_sp_popped; g_split_sp_popped = 0;\n", out);
  std::fputs(call_line, out);
  std::fputs("    g_split_sp_popped = _saved_split_sp_popped;\n  }\n", out);
}

bool in_labels(const EmitCtx* cx, uint32_t addr) {
  return cx->labels && u32_list_contains(cx->labels, addr);
}

// [SECTION] Calls: JSR and BSR

void emit_call(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const uint32_t a = d->address;
  // ret is the address just past the JSR/BSR, which is the value the 68000 would push.
  const uint32_t ret = a + d->length;
  char line[kEaTextMax + 64];

  uint32_t target = d->target;
  if (d->has_target) {
    // At a call-widen site, the emitted code loads D<reg> with the site's base plus the shifted
    // margin, and the target is swapped. For example, base 100 and shift 1 with a margin of 64
    // give D = 132.
    if (const WidescreenSite* w = ws_find(a, kWsCallWiden, kWsCallWiden)) {
      const unsigned base = static_cast<uint16_t>(w->base);
      std::fprintf(out,
                   "  /* [widescreen] call_widen: D%u = %u + (g_ws_margin>>%u); retarget 0x%06X -> 0x%06X */\n",
                   w->reg, base, w->shift, d->target, w->target);
      std::fprintf(out, "  g_cpu.D[%u] = (uint32_t)((int32_t)%u + (int32_t)(g_ws_margin >> %u));\n",
                   w->reg, base, w->shift);
      target = w->target;
    }
  }

  // When the callee keeps the return address for itself, the call site pushes, calls and then
  // returns from this routine at once. It does not pop the slot, and it clears g_rte_pending
  // because that capture is handled here.
  if (d->has_target && callee_captures_return(cx->rom, d->target)) {
    std::fprintf(out, "  recomp_push_return(0x%06Xu); /* JSR push (callee captures return) */\n", ret);
    if (is_function_entry(d->target))
      std::snprintf(line, sizeof line, "    recomp_call_func(func_%06X);\n", d->target);
    else
      std::snprintf(line, sizeof line, "    recomp_call_addr(0x%06Xu);\n", d->target);
    emit_counted_call(out, line);
    std::fputs("  g_rte_pending = 0; /* callee captured our return; handled here */\n", out);
    emit_cycle_line(out, "  ", cx->cost);
    std::fputs("  return; /* callee captured return addr: no pop, no fall-through */\n", out);
    *cx->flow_ended = 1;
    return;
  }

  // A register JSR takes its target address before the push, as the 68000 computes it
  // (JSR 4(A7) calls through what lay above the return address's future slot).
  const int mode = ea_mode(d->src_ea), reg = ea_reg(d->src_ea);
  // These are the control-addressing forms whose address can be computed at run time; any other
  // form falls to the unsupported branch below.
  const bool addressable = mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 3);
  char addr[kEaTextMax] = "";
  if (!d->has_target && addressable) {
    EaCursor c = ea_cursor(d);
    ea_address_expr(&c, d->src_ea, addr, true);
    // If the address reads A7, it is frozen in a local before the push. Otherwise the push, which
    // lowers A7 by 4, would shift the address being called.
    if (std::strstr(addr, "g_cpu.A[7]")) {
      std::fprintf(out, "  uint32_t _jsr_to_%06X = %s;\n", a, addr);
      std::snprintf(addr, sizeof addr, "_jsr_to_%06X", a);
    }
  }
  std::fprintf(out, "  uint32_t _jsr_pre_sp_%06X = g_cpu.A[7];\n", a);
  std::fprintf(out, "  recomp_push_return(0x%06Xu); /* JSR push */\n", ret);
  // _jsr_slot_sp is A7 pointing at the pushed return address. The checks after the call compare
  // against it and against slot+4.
  std::fprintf(out, "  uint32_t _jsr_slot_sp_%06X = g_cpu.A[7];\n", a);
  if (d->has_target) {
    if (is_function_entry(target))
      std::snprintf(line, sizeof line, "    recomp_call_func(func_%06X);\n", target);
    else
      std::snprintf(line, sizeof line, "    recomp_call_addr(0x%06Xu); /* JSR target not in func table */\n",
                    target);
    emit_counted_call(out, line);
  } else if (addressable) {
    std::snprintf(line, sizeof line, "    recomp_call_addr(%s);\n", addr);
    emit_counted_call(out, line);
  } else {
    emit_note_current(kUnsupportedDynamicJsr);
    std::fprintf(out, "  /* TODO: dynamic JSR/BSR EA %d/%d */\n", mode, reg);
  }
  // After the call, A7 is expected at the slot (the callee left it) or at slot+4 (the slot was
  // already consumed). When GENESIS_STRICT_JSR_STACK is set, any other value prints the three
  // stack values and exits with code 3, unless an RTE or skip is unwinding.
  std::fprintf(out,
               "  if (!g_rte_pending && g_cpu.A[7] != _jsr_slot_sp_%06X && g_cpu.A[7] != "
               "(uint32_t)(_jsr_slot_sp_%06X + 4u) && getenv(\"GENESIS_STRICT_JSR_STACK\")) {\n",
               a, a);
  if (d->has_target)
    std::fprintf(out,
                 "    fprintf(stderr, \"JSR stack mismatch at $%06X -> $%06X: pre=$%%08X slot=$%%08X "
                 "post=$%%08X\\n\", _jsr_pre_sp_%06X, _jsr_slot_sp_%06X, g_cpu.A[7]);\n",
                 a, d->target, a, a);
  else
    std::fprintf(out,
                 "    fprintf(stderr, \"dynamic JSR stack mismatch at $%06X: pre=$%%08X slot=$%%08X "
                 "post=$%%08X\\n\", _jsr_pre_sp_%06X, _jsr_slot_sp_%06X, g_cpu.A[7]);\n",
                 a, a, a);
  std::fputs("    exit(3);\n  }\n", out);
  // Each pending level unwinds one native frame. This site takes one level and returns before its
  // own pop, so a count of 2 unwinds two nested call sites.
  std::fputs("  if (g_rte_pending) { --g_rte_pending;\n", out);
  emit_cycle_line(out, "    ", cx->cost);
  std::fputs("    return; } /* RTE/skip propagation (pre-pop) */\n", out);
  // With A7 still on the slot and a value other than ret stored there, the callee rewrote its
  // return address. The slot is popped and execution tail-calls the new address, for example
  // 0x001234 instead of ret.
  std::fprintf(out, "  if (g_cpu.A[7] == _jsr_slot_sp_%06X) {\n", a);
  std::fputs("    uint32_t _jsr_resume = m68k_read32(g_cpu.A[7]);\n", out);
  std::fprintf(out, "    if (_jsr_resume != 0x%06Xu) {\n", ret);
  std::fputs("      g_cpu.A[7] += 4; /* RTS consumes rewritten return */\n", out);
  emit_tail_call_expr(out, "      ", "_jsr_resume", cx->tracking, cx->cost);
  std::fputs("    }\n  }\n", out);
  // The slot is popped only if nothing consumed it yet. At slot+4 a nested return already removed
  // it.
  std::fprintf(out,
               "  if (g_cpu.A[7] != (uint32_t)(_jsr_slot_sp_%06X + 4u))\n    g_cpu.A[7] += 4; /* normal "
               "JSR pop */\n  else\n    ; /* nested skip-return already consumed this slot */\n",
               a);
}

// [SECTION] Jumps and branches

void emit_goto_or_tail(EmitCtx* cx, const char* indent, uint32_t target) {
  // A target inside this function becomes a goto, with the cycles charged first. Any other target
  // leaves through a tail call.
  if (in_labels(cx, target)) {
    emit_cycle_line(cx->out, indent, cx->cost);
    std::fprintf(cx->out, "%sgoto label_%06X;\n", indent, target);
  } else {
    emit_tail_call_addr(cx->out, indent, target, cx->tracking, cx->cost);
  }
}

void emit_jmp_table(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const uint32_t a = d->address;
  // ext is the brief extension word. Bits 12-14 pick the index register, bit 15 picks the A or D
  // file, and the low byte is a signed displacement from the word after the opcode. For JMP at
  // 0x1000, ext 0x3006 gives D3 with base 0x1008.
  const uint16_t ext = d->word_count > 1 ? d->words[1] : 0;
  const int n = (ext >> 12) & 7;
  const char* file = (ext & 0x8000) ? "A" : "D";
  const uint32_t base = a + 2 + static_cast<uint32_t>(static_cast<int8_t>(ext & 0xFF));
  // On this path, the pushes this body has counted are moved into g_split_sp_popped before the
  // tail call, so the code reached there sees them.
  const bool carry = cx->tracking && g_jmp_table_tail_call == 1;
  char dflt[256];
  if (carry)
    std::snprintf(dflt, sizeof dflt,
                  "    default: g_split_sp_popped += _sp_popped; _sp_popped = 0; recomp_tail_call(0x%08Xu + "
                  "m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d])); return;\n",
                  base, ext, n, n);
  else
    std::snprintf(dflt, sizeof dflt,
                  "    default: hybrid_jmp_interpret(0x%08Xu + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], "
                  "g_cpu.A[%d])); return;\n",
                  base, ext, n, n);

  uint32_t targets[kProbeMaxTargets];
  int32_t offsets[kProbeMaxTargets];
  // A probe of PC-indexed targets comes first. With more than one result, their offsets from base
  // become the switch cases. Otherwise the offset-table probe supplies both offsets and targets.
  int count = probe_pc_idx_targets(cx->rom, d, cx->labels, targets);
  const char* how = "Duff's device";
  if (count > 1) {
    for (int i = 0; i < count; ++i) offsets[i] = static_cast<int32_t>(targets[i] - base);
  } else {
    count = probe_offset_table(cx->rom, a, static_cast<uint8_t>(ext & 0xFF), cx->labels, offsets, targets);
    how = "offset table";
  }
  if (count > 0) {
    audit_add_site(a, cx->func_entry, base, kAuditInFunctionSwitch, static_cast<uint32_t>(count));
    std::fprintf(out,
                 "  /* JMP table at $%06X: in-function dispatch \xE2\x80\x94 base $%06X + %s[%d], %d "
                 "targets (%s) */\n",
                 a, base, file, n, count, how);
    emit_cycle_line(out, "  ", cx->cost);
    std::fprintf(out, "  switch ((int32_t)m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d])) {\n",
                 ext, n, n);
    for (int i = 0; i < count; ++i) {
      bool seen = false;
      // A C switch cannot repeat a case value, so for an offset that appears twice only its first
      // target is kept.
      for (int j = 0; j < i && !seen; ++j) seen = offsets[j] == offsets[i];
      if (!seen) std::fprintf(out, "    case %d: goto label_%06X;\n", offsets[i], targets[i]);
    }
    // The default case covers any index outside the probed set and dispatches it at run time.
    std::fputs(dflt, out);
    std::fputs("  }\n", out);
    return;
  }
  // With no targets found, the whole dispatch happens at run time, either through the carry tail
  // call or through the interpreter.
  audit_add_site(a, cx->func_entry, base, kAuditFallbackHybrid, 0);
  std::fprintf(out, "  /* JMP table at $%06X: interpret handler at base $%06X + %s[%d] */\n", a, base,
               file, n);
  emit_cycle_line(out, "  ", cx->cost);
  if (carry) {
    std::fputs("  { g_split_sp_popped += _sp_popped; _sp_popped = 0; /* r9 generator fix: carry the PEA'd "
               "continuation */\n",
               out);
    std::fprintf(out, "    recomp_tail_call(0x%08Xu + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d]));\n",
                 base, ext, n, n);
    std::fputs("    return;\n  }\n", out);
  } else {
    std::fprintf(out, "  hybrid_jmp_interpret(0x%08Xu + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], g_cpu.A[%d]));\n",
                 base, ext, n, n);
    std::fputs("  return;\n", out);
  }
}

void emit_jmp(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  *cx->flow_ended = 1;
  if (d->has_target) {
    audit_add_site(d->address, cx->func_entry, d->target, kAuditStaticTarget, 0);
    emit_goto_or_tail(cx, "  ", d->target);
    return;
  }
  const int mode = ea_mode(d->src_ea), reg = ea_reg(d->src_ea);
  // Register-indirect, displacement, indexed and absolute forms compute the address at run time
  // and tail-call it.
  if (mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 1)) {
    audit_add_site(d->address, cx->func_entry, 0, kAuditDynamicRegister, 0);
    EaCursor c = ea_cursor(d);
    char addr[kEaTextMax];
    ea_address_expr(&c, d->src_ea, addr, true);
    emit_tail_call_expr(cx->out, "  ", addr, cx->tracking, cx->cost);
    return;
  }
  // The PC-with-index form is treated as a jump table.
  if (mode == 7 && reg == 3) {
    emit_jmp_table(cx);
    return;
  }
  audit_add_site(d->address, cx->func_entry, 0, kAuditUnsupported, 0);
  emit_note_current(kUnsupportedDynamicJmp);
  emit_cycle_line(cx->out, "  ", cx->cost);
  std::fprintf(cx->out, "  /* TODO: dynamic JMP mode %d/%d */ return;\n", mode, reg);
}

void emit_bra(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  *cx->flow_ended = 1;
  if (!d->has_target) {
    emit_note_current(kUnsupportedBranchWithoutTarget);
    emit_cycle_line(cx->out, "  ", cx->cost);
    std::fputs("  /* BRA with no target */ return;\n", cx->out);
    return;
  }
  emit_goto_or_tail(cx, "  ", d->target);
}

void emit_bcc(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  // Bits 8-11 hold the condition, so 2 is HI and 11 is MI in the 68000 encoding.
  const int cc = (d->words[0] >> 8) & 15;
  // The poll flag is taken before any early return, including the one taken when there is no
  // target.
  const bool poll = codegen_take_poll_pending();
  char cond[160];
  std::snprintf(cond, sizeof cond, "%s", cond_expr(cc));
  if (const WidescreenSite* w = ws_find(d->address, kWsCullLeft, kWsCullWindowLeft)) {
    if (w->kind == kWsCullLeft) {
      // cull_left changes only a BMI. The low word is compared, signed, against the negated
      // shifted margin: shift 1 with margin 64 tests D < -32.
      if (cc == 11)
        std::snprintf(cond, sizeof cond, "((int16_t)g_cpu.D[%u] < -(int16_t)(g_ws_margin >> %u))", w->reg,
                      w->shift);
      else
        std::fprintf(out, "  /* [widescreen] cull_left @%06X ignored: Bcc cond %d is not bmi(MI) */\n",
                     d->address, cc);
    } else if (cc == 2) {
      std::fprintf(out, "  /* [widescreen] cull_window_left: D%u -= (g_ws_margin>>%u); bhi->bgt */\n", w->reg,
                   w->shift);
      // cull_window_left takes the shifted margin from the low word, keeps the upper word, and
      // then replaces HI with a signed greater-than-zero test.
      std::fprintf(out,
                   "  g_cpu.D[%u] = (g_cpu.D[%u] & 0xFFFF0000u) | (uint16_t)((int16_t)g_cpu.D[%u] - "
                   "(int16_t)(g_ws_margin >> %u));\n",
                   w->reg, w->reg, w->reg, w->shift);
      std::snprintf(cond, sizeof cond, "((int16_t)g_cpu.D[%u] > 0)", w->reg);
    } else {
      std::fprintf(out, "  /* [widescreen] cull_window_left @%06X ignored: Bcc cond %d is not bhi(HI) */\n",
                   d->address, cc);
    }
  }
  // Without a target no branch is emitted at all, and execution goes on to the next instruction.
  if (!d->has_target) {
    emit_note_current(kUnsupportedBranchWithoutTarget);
    std::fputs("  /* Bcc no target */\n", out);
    return;
  }
  std::fprintf(out, "  if (%s) {\n", cond);
  // Before a polled branch jumps, it yields for interrupts. The tail call gets -1 as its cost
  // because the cycle line was already emitted above.
  if (poll) {
    emit_cycle_line(out, "    ", cx->cost);
    if (in_labels(cx, d->target)) {
      std::fprintf(out, "    glue_yield_for_interrupt_poll(); goto label_%06X;\n", d->target);
    } else {
      std::fputs("    glue_yield_for_interrupt_poll();\n", out);
      emit_tail_call_addr(out, "    ", d->target, cx->tracking, -1);
    }
  } else {
    emit_goto_or_tail(cx, "    ", d->target);
  }
  std::fputs("  }\n", out);
}

void emit_dbcc(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  const int cc = (d->words[0] >> 8) & 15;
  const int n = d->reg;
  // The counter is only touched when the condition is false. A true condition falls through at
  // once.
  std::fprintf(out, "  if (!(%s)) {\n", cond_expr(cc));
  // Only the low word is decremented; the upper 16 bits are kept. When D0.w is 0 it becomes
  // 0xFFFF, which is -1, so the loop ends. A start value of n therefore gives n+1 passes.
  std::fprintf(out,
               "    g_cpu.D[%d] = (g_cpu.D[%d] & 0xFFFF0000u) | (uint32_t)((uint16_t)((uint16_t)(g_cpu.D[%d]) - "
               "1u));\n",
               n, n, n);
  std::fprintf(out, "    if ((int16_t)g_cpu.D[%d] != -1) {\n", n);
  // With no target the decrement still happens, but nothing branches.
  if (d->has_target) emit_goto_or_tail(cx, "      ", d->target);
  std::fputs("    }\n  }\n", out);
}

// [SECTION] Returns

void emit_rts_body(EmitCtx* cx) {
  FILE* out = cx->out;
  if (cx->tracking) {
    // A negative total means the body pushed more than it popped, so the slot on A7 is a
    // continuation pushed in this body. After PEA and RTS, _sp_popped is -1: the continuation is
    // read, A7 rises by 4, the split count gains -1+1 = 0, and execution tail-calls the
    // continuation.
    std::fputs("  if (_sp_popped + g_split_sp_popped < 0) {\n", out);
    std::fputs("    uint32_t _rts_target = m68k_read32(g_cpu.A[7]) & 0xFFFFFFu;\n", out);
    std::fputs("    g_cpu.A[7] += 4; g_split_sp_popped += _sp_popped + 1; _sp_popped = 0;\n", out);
  } else {
    std::fputs("  if (g_split_sp_popped < 0) {\n", out);
    std::fputs("    uint32_t _rts_target = m68k_read32(g_cpu.A[7]) & 0xFFFFFFu;\n", out);
    std::fputs("    g_cpu.A[7] += 4; g_split_sp_popped++;\n", out);
  }
  emit_tail_call_expr(out, "    ", "_rts_target", false, cx->cost);
  std::fputs("  }\n", out);
  if (cx->tracking) {
    // A positive count means the body popped its callers' slots. After ADDQ.L #4,A7 and RTS,
    // g_rte_pending becomes 1, so the caller's JSR site returns without popping. The local count
    // takes priority over the split count.
    std::fputs("  if (_sp_popped > 0) { g_rte_pending = _sp_popped; _sp_popped = 0; }\n", out);
    std::fputs("  else if (g_split_sp_popped > 0) { g_rte_pending = g_split_sp_popped; g_split_sp_popped = 0; }\n",
               out);
  } else {
    std::fputs("  if (g_split_sp_popped > 0) { g_rte_pending = g_split_sp_popped; g_split_sp_popped = 0; }\n",
               out);
  }
  emit_cycle_line(out, "  ", cx->cost);
  std::fputs("  return;\n", out);
  *cx->flow_ended = 1;
}

void emit_rte(EmitCtx* cx) {
  FILE* out = cx->out;
  // SR is popped first and then PC, which is the order RTE pops them on the 68000 stack.
  std::fputs("  g_cpu.SR = (uint16_t)(m68k_read16(g_cpu.A[7]) & 0xA71Fu); g_cpu.A[7] += 2; /* RTE: pop SR */\n",
             out);
  std::fputs("  g_cpu.PC = m68k_read32(g_cpu.A[7]);            g_cpu.A[7] += 4; /* RTE: pop PC */\n", out);
  emit_cycle_line(out, "  ", cx->cost);
  // Setting g_rte_pending to 1 makes the enclosing call site return one more level without its own
  // pop.
  std::fputs("  g_rte_pending = 1; return; /* RTE */\n", out);
  *cx->flow_ended = 1;
}

// RTR restores the condition codes and then returns exactly as RTS does: the return slot
// stays for the call site, which pops it.
void emit_rtr(EmitCtx* cx) {
  FILE* out = cx->out;
  std::fputs("  { uint16_t _ccrw = (uint16_t)m68k_read16(g_cpu.A[7]); g_cpu.A[7] += 2;\n", out);
  // The system byte of SR is kept and only the five condition bits are taken from the popped word.
  std::fputs("    g_cpu.SR = (uint16_t)((g_cpu.SR & 0xFF00u) | (_ccrw & 0x001Fu)); }\n", out);
  // The 2-byte pop is not a whole longword, so it is counted with the boundary form.
  emit_stack_delta(cx, 2);
  emit_rts_body(cx);
}

// [SECTION] Traps and the other control instructions
//
// TRAP, TRAPV, CHK and STOP do not end the routine: the runtime runs the handler to its
// RTE (or waits for the interrupt that ends STOP) and execution goes on with the next
// instruction.

void emit_chk(EmitCtx* cx) {
  FILE* out = cx->out;
  EaCursor c = ea_cursor(cx->insn);
  char bound[kEaTextMax];
  // The bound is read as a word, and any A7 change made by that read is counted before the check.
  emit_ea_read(out, cx->insn->src_ea, SZ_WORD, &c, cx->temp, bound, false);
  emit_stack_count(cx);
  // Below zero sets N and takes vector 6. Above the bound clears N and takes vector 6 as well.
  // Values from 0 up to the bound pass.
  std::fprintf(out,
               "  { int16_t _bound = (int16_t)(%s);\n"
               "    int16_t _val   = (int16_t)g_cpu.D[%d];\n"
               "    if (_val < 0)        { g_cpu.SR |= (1u<<3);\n"
               "      m68k_trap_vector(6u); }\n"
               "    else if (_val > _bound)   { g_cpu.SR &= ~(1u<<3);\n"
               "      m68k_trap_vector(6u); }\n"
               "  }\n",
               bound, cx->insn->reg);
}

void emit_control(EmitCtx* cx) {
  const DecodedInsn* d = cx->insn;
  FILE* out = cx->out;
  switch (d->mnemonic) {
    case MN_NOP:
      std::fputs("  /* NOP */\n", out);
      return;
    case MN_STOP: {
      const unsigned sr = static_cast<unsigned>(d->imm) & 0xA71Fu;
      // STOP loads SR from its immediate, masked, and then waits for an interrupt.
      std::fprintf(out, "  g_cpu.SR = (uint16_t)0x%04Xu;\n", sr);
      std::fprintf(out, "  genesis_stop_until_interrupt((uint16_t)0x%04Xu); /* STOP: resumes after the interrupt */\n",
                   sr);
      return;
    }
    case MN_TRAP:
      std::fprintf(out, "  m68k_trap_vector(0x%02Xu); /* TRAP: the handler runs to its RTE */\n",
                   (static_cast<unsigned>(d->imm) & 15u) + 0x20u);
      return;
    case MN_TRAPV:
      // TRAPV traps through vector 7 only when V, bit 1 of SR, is set.
      std::fputs("  if (g_cpu.SR & (1u<<1)) {\n    m68k_trap_vector(7u);\n  }\n", out);
      return;
    case MN_CHK:
      emit_chk(cx);
      return;
    case MN_RESET:
      std::fputs("  genesis_reset_devices();\n", out);
      return;
    case MN_ILLEGAL:
      emit_cycle_line(out, "  ", cx->cost);
      // ILLEGAL ends the flow, so no code after it is reached.
      std::fprintf(out, "  m68k_illegal_trap(0x%06Xu, 0x%04Xu); return;\n", d->address, d->words[0]);
      *cx->flow_ended = 1;
      return;
    default:
      return;
  }
}

}  // namespace

// [SECTION] Entry and dispatch

void emit_insn(FILE* out, const RomImage* rom, const DecodedInsn* insn, const U32List* labels,
               uint8_t* flow_ended, int stack_tracking, const char* func_name, uint32_t func_entry) {
  // Sets the instruction, function name and entry that the note calls such as emit_note_current
  // refer to.
  emit_set_current(insn, func_name, func_entry);
  EmitCtx cx;
  cx.out = out;
  cx.rom = rom;
  cx.insn = insn;
  cx.labels = labels;
  cx.flow_ended = flow_ended;
  cx.tracking = stack_tracking != 0;
  cx.func_entry = func_entry;
  cx.cost = insn_cycle_cost(insn);
  // Temporary and result names are unique per instruction address: 0x012ABC gives "_t012ABC" and
  // "_012ABCr".
  std::snprintf(cx.temp, sizeof cx.temp, "_t%06X", insn->address);
  std::snprintf(cx.result, sizeof cx.result, "_%06Xr", insn->address);

  // The widescreen prologue is emitted ahead of every instruction's own code.
  emit_ws_prologue(&cx);
  switch (insn->mnemonic) {
    case MN_JSR:
    case MN_BSR:
      emit_call(&cx);
      return;
    case MN_JMP: emit_jmp(&cx); return;
    case MN_BRA: emit_bra(&cx); return;
    case MN_BCC: emit_bcc(&cx); return;
    case MN_DBCC: emit_dbcc(&cx); return;
    case MN_RTS: emit_rts_body(&cx); return;
    case MN_RTE: emit_rte(&cx); return;
    case MN_RTR: emit_rtr(&cx); return;
    case MN_NOP: case MN_STOP: case MN_TRAP: case MN_TRAPV: case MN_CHK: case MN_RESET:
    case MN_ILLEGAL:
      emit_control(&cx);
      return;
    case MN_MOVEM: case MN_LSL: case MN_LSR: case MN_ASL: case MN_ASR: case MN_ROL: case MN_ROR:
    case MN_ROXL: case MN_ROXR: case MN_DIVS: case MN_DIVU: case MN_ABCD: case MN_SBCD:
    case MN_BTST: case MN_BCHG: case MN_BCLR: case MN_BSET: case MN_MOVEP: case MN_NBCD:
    case MN_ADDX: case MN_SUBX:
      // These mnemonics have their own emitter, and A7 is counted after their code runs.
      emit_shift_bcd_insn(&cx);
      emit_stack_count(&cx);
      return;
    default:
      break;
  }
  // MOVEC, invalid opcodes and anything past MN_ILLEGAL get only a note and a comment in the
  // output.
  if (insn->mnemonic == MN_INVALID || insn->mnemonic == MN_MOVEC || insn->mnemonic > MN_ILLEGAL) {
    emit_note_current(kUnsupportedOther);
    std::fprintf(out, "  /* unimplemented opcode $%04X @ $%06X */\n", insn->words[0], insn->address);
    return;
  }
  // A dynamic load of A7 is wrapped by the probe. Every other instruction is counted afterward,
  // because the boundary form reads the already-updated A7.
  const bool probe = insn_sets_a7_dynamically(insn);
  if (probe) emit_stack_probe_open(&cx);
  emit_data_insn(&cx);
  if (probe) emit_stack_probe_close(&cx);
  else emit_stack_count(&cx);
}
