// Questions asked of decoded instructions: legality on the MC68000, flow and
// register use, and the stack analyses of called routines.
//
// Index:
//   [SECTION] Validation
//   [SECTION] Flow and register predicates
//   [SECTION] Balanced MOVEM saves
//   [SECTION] Return capture
//   [SECTION] Inline data behind a call

#include <bit>
#include <initializer_list>

#include "decoder.h"

namespace {

// The address lies inside the image.
bool in_image(const RomImage* rom, uint32_t addr) { return rom && addr < rom->size; }

// Register set of a pre-decrement MOVEM mask, in normal (D0 = bit 0) order.
uint16_t reverse16(uint16_t v) {
  uint16_t r = 0;
  for (int i = 0; i < 16; ++i)
    if (v & (1u << i)) r = static_cast<uint16_t>(r | (0x8000u >> i));
  return r;
}

// Address-register direct form An.
constexpr int32_t areg_direct(int n) { return 8 + n; }

}  // namespace

// [SECTION] Validation

int insn_validate(const DecodedInsn* insn, bool allow_68020_branch) {
  if (!insn) return INSN_ILLEGAL_OPCODE;
  const uint32_t mn = insn->mnemonic;
  if (mn == MN_BSR || mn == MN_BRA || mn == MN_BCC) {
    if (allow_68020_branch) return INSN_LEGAL;
    return (insn->words[0] & 0xFF) == 0xFF ? INSN_ILLEGAL_NON_MC68000 : INSN_LEGAL;
  }
  if (mn == MN_INVALID) return INSN_ILLEGAL_OPCODE;
  if (mn == MN_MOVE) {
    const int32_t d = insn->dst_ea;
    return d == EA_IMMEDIATE || d == EA_PC_DISP || d == EA_PC_INDEX ? INSN_ILLEGAL_DST_EA
                                                                    : INSN_LEGAL;
  }
  if (mn == MN_MOVEA) return insn->size == SZ_BYTE ? INSN_ILLEGAL_SIZE : INSN_LEGAL;
  const int mode = ea_mode(insn->src_ea), reg = ea_reg(insn->src_ea);
  const bool mode7_high = mode == 7 && reg >= 2;  // PC-relative, #immediate, reserved
  switch (mn) {
    case MN_CLR: case MN_NEG: case MN_NEGX: case MN_NOT:
    case MN_SCC: case MN_NBCD: case MN_TAS:
    case MN_EOR:  // data-alterable destination
      return mode == 1 || mode7_high ? INSN_ILLEGAL_DST_EA : INSN_LEGAL;
    default:
      return INSN_LEGAL;
  }
}

const char* insn_legality_name(int legality) {
  switch (legality) {
    case INSN_LEGAL: return "legal";
    case INSN_ILLEGAL_SIZE: return "illegal-size";
    case INSN_ILLEGAL_SRC_EA: return "illegal-src-ea";
    case INSN_ILLEGAL_DST_EA: return "illegal-dst-ea";
    case INSN_ILLEGAL_RESERVED_SIZE: return "illegal-reserved-size";
    case INSN_ILLEGAL_NON_MC68000: return "illegal-non-mc68000";
    case INSN_ILLEGAL_OPCODE: return "illegal-opcode";
    default: return "?";
  }
}

// [SECTION] Flow and register predicates

bool insn_ends_flow(const DecodedInsn* insn) {
  if (!insn) return false;
  switch (insn->mnemonic) {
    case MN_JMP: case MN_BRA: case MN_RTS: case MN_RTE: case MN_RTR: case MN_ILLEGAL:
      return true;
    default:
      return false;
  }
}

bool insn_is_call(const DecodedInsn* insn) {
  return insn && (insn->mnemonic == MN_JSR || insn->mnemonic == MN_BSR);
}

bool insn_preserves_reg(const DecodedInsn* insn, int n) {
  if (!insn) return false;
  // A memory operand based on An or A7 may move either of them, or read the stack.
  for (int32_t ea : {insn->src_ea, insn->dst_ea}) {
    if (ea < 0) continue;  // immediate shift count
    int mode = ea_mode(ea), reg = ea_reg(ea);
    if (mode >= 2 && mode <= 6 && (reg == 7 || reg == n)) return false;
  }
  switch (insn->mnemonic) {
    case MN_NOP: case MN_TST: case MN_CLR: case MN_EXT: case MN_SWAP:
    case MN_ORI: case MN_ANDI: case MN_SUBI: case MN_ADDI: case MN_EORI: case MN_CMPI:
    case MN_ADD: case MN_ADDQ: case MN_SUB: case MN_SUBQ: case MN_AND: case MN_OR:
    case MN_EOR: case MN_CMP:
    case MN_LSL: case MN_LSR: case MN_ASL: case MN_ASR:
    case MN_ROL: case MN_ROR: case MN_ROXL: case MN_ROXR:
    case MN_BCLR: case MN_BSET:
      for (int32_t ea : {insn->src_ea, insn->dst_ea})
        if (ea == areg_direct(n) || ea == areg_direct(7)) return false;
      return true;
    case MN_MOVEA: case MN_LEA:
      return insn->reg != 7 && insn->reg != n;
    case MN_MOVE:
      return ea_mode(insn->dst_ea) != 1;
    default:
      return false;
  }
}

bool insn_writes_areg(const DecodedInsn* insn, int n) {
  if (!insn) return false;
  switch (insn->mnemonic) {
    case MN_MOVEA: case MN_LEA: case MN_ADDA: case MN_SUBA:
    case MN_LINK: case MN_UNLK: case MN_MOVE_USP:
      return insn->reg == n;
    case MN_MOVEM: case MN_EXG:
      return true;
    case MN_ADDQ: case MN_SUBQ:
      return insn->src_ea == areg_direct(n);
    default:
      return insn->dst_ea == areg_direct(n);
  }
}

// [SECTION] Balanced MOVEM saves

bool movem_balanced_return(const RomImage* rom, uint32_t addr, int n, int depth) {
  if (depth >= 5) return false;
  uint32_t pushed = 0;   // bytes the open MOVEM save put on the stack
  uint16_t saved = 0;    // its register set in normal order
  int32_t saved_size = SZ_NONE;
  for (int i = 0; i < 256; ++i) {
    if (!in_image(rom, addr)) return false;
    DecodedInsn insn;
    decode_insn(rom, addr, &insn);
    if (insn.mnemonic == MN_MOVEM && insn.src_ea == EA_PREDEC_A7 && pushed == 0) {
      saved = reverse16(insn.words[1]);
      saved_size = insn.size;
      pushed = static_cast<uint32_t>(std::popcount(saved)) * (insn.size == SZ_LONG ? 4 : 2);
    } else if (insn.mnemonic == MN_MOVEM && insn.src_ea == EA_POSTINC_A7 && pushed != 0 &&
               insn.words[1] == saved && insn.size == saved_size) {
      pushed = 0;
    } else if (insn.mnemonic == MN_RTS) {
      return pushed == 0;
    } else if (insn_is_call(&insn)) {
      if (!insn.has_target || !movem_balanced_return(rom, insn.target, n, depth + 1))
        return false;
    } else if (!insn_preserves_reg(&insn, n)) {
      return false;
    }
    addr += insn.length;
  }
  return false;
}

// [SECTION] Return capture

void capture_memo_reset(CaptureMemo* memo, const RomImage* rom) {
  if (!memo) return;
  memo->rom = rom;
  memo->count = 0;
}

namespace {

enum { kDeciding = 0, kCaptures = 1, kKeeps = 2 };

// The state an instruction gets from its own shape and its successors.
int capture_state(CaptureMemo* memo, const DecodedInsn& insn) {
  const uint32_t mn = insn.mnemonic;
  if (insn.size == SZ_LONG && insn.src_ea == EA_POSTINC_A7) {
    if (mn == MN_MOVE || mn == MN_MOVEA) return kCaptures;
    if (mn == MN_MOVEM)
      return (insn.words[0] & 0x400) && insn.words[1] != 0 ? kCaptures : kKeeps;
  }
  if (insn.dst_ea == EA_PREDEC_A7) return kKeeps;  // a push
  switch (mn) {
    case MN_MOVEM: case MN_PEA: case MN_LINK: case MN_JSR: case MN_BSR:
      return kKeeps;
    case MN_BRA:
      return insn.has_target && captures_return_memo(memo, insn.target) ? kCaptures : kKeeps;
    case MN_BCC: case MN_DBCC:
      return insn.has_target && captures_return_memo(memo, insn.target) &&
                     captures_return_memo(memo, insn.address + insn.length)
                 ? kCaptures
                 : kKeeps;
    case MN_JMP: case MN_RTS: case MN_RTE: case MN_RTR: case MN_ILLEGAL:
      return kKeeps;
    default:
      return captures_return_memo(memo, insn.address + insn.length) ? kCaptures : kKeeps;
  }
}

}  // namespace

bool captures_return_memo(CaptureMemo* memo, uint32_t addr) {
  if (!memo || !memo->rom) return false;
  for (int i = 0; i < memo->count; ++i)
    if (memo->entries[i].address == addr) return memo->entries[i].state == kCaptures;
  if (memo->count >= kCaptureMemoMax) return false;
  const uint32_t size = memo->rom->size;
  if (!(addr < size && size - addr >= 2)) return false;
  const int slot = memo->count++;
  memo->entries[slot].address = addr;
  memo->entries[slot].state = kDeciding;
  DecodedInsn insn;
  decode_insn(memo->rom, addr, &insn);
  memo->entries[slot].state = capture_state(memo, insn);
  return memo->entries[slot].state == kCaptures;
}

bool callee_captures_return(const RomImage* rom, uint32_t addr) {
  CaptureMemo memo;
  capture_memo_reset(&memo, rom);
  return captures_return_memo(&memo, addr);
}

// [SECTION] Inline data behind a call

namespace {

// Shape of the routine being scanned: its saved register set and frame.
struct InlineScan {
  const RomImage* rom;
  int r;              // address register that walks the inline data
  uint16_t pop_mask;  // MOVEM (A7)+ mask that undoes the save
  uint32_t frame;     // bytes saved below the return address
};

// Any instruction that is not part of the recognised shape must leave R and A7
// alone; a call must go to a routine that does so and returns balanced.
bool inline_generic_ok(const InlineScan& s, const DecodedInsn& insn) {
  if (insn_is_call(&insn))
    return insn.has_target && movem_balanced_return(s.rom, insn.target, s.r, 0);
  return insn_preserves_reg(&insn, s.r);
}

// MOVE.B (R)+,Dn / AND #$00FF,Dn / BEQ end / ... / BRA back: skip a zero-ended
// string. Returns the BEQ target (where scanning resumes) or 0 when the code
// at move_addr is not this loop.
uint32_t match_string_skip(const InlineScan& s, const DecodedInsn& move) {
  const int dn = ea_reg(move.dst_ea);
  DecodedInsn and_op, beq;
  const uint32_t and_addr = move.address + move.length;
  if (!in_image(s.rom, and_addr)) return 0;
  decode_insn(s.rom, and_addr, &and_op);
  if (and_op.mnemonic != MN_AND || and_op.reg != dn || and_op.src_ea != EA_IMMEDIATE ||
      and_op.words[1] != 0x00FF)
    return 0;
  const uint32_t beq_addr = and_addr + and_op.length;
  if (!in_image(s.rom, beq_addr)) return 0;
  decode_insn(s.rom, beq_addr, &beq);
  if (beq.mnemonic != MN_BCC || ((beq.words[0] >> 8) & 15) != 7 || !beq.has_target) return 0;
  uint32_t p = beq_addr + beq.length;
  for (int body = 0; p < beq.target && in_image(s.rom, p); ++body) {
    DecodedInsn insn;
    decode_insn(s.rom, p, &insn);
    if (insn.mnemonic == MN_BRA && insn.target == move.address &&
        p + insn.length == beq.target)
      return beq.target;
    if (body >= 127 || !inline_generic_ok(s, insn)) return 0;
    p += insn.length;
  }
  return 0;
}

// EXG Dx,R / ADDQ #1,Dx / BCLR #0,Dx / EXG Dx,R: align the cursor to even.
// Returns the address after the second EXG, or 0 when the code is not this.
uint32_t match_align(const InlineScan& s, const DecodedInsn& exg, uint32_t* cursor) {
  const int dx = (exg.words[0] >> 9) & 7;
  DecodedInsn addq, bclr, exg2;
  uint32_t p = exg.address + exg.length;
  if (!in_image(s.rom, p)) return 0;
  decode_insn(s.rom, p, &addq);
  if (addq.mnemonic != MN_ADDQ || addq.imm != 1 || addq.src_ea != dx ||
      (addq.size != SZ_WORD && addq.size != SZ_LONG))
    return 0;
  p += addq.length;
  if (!in_image(s.rom, p)) return 0;
  decode_insn(s.rom, p, &bclr);
  // Only the static form BCLR #0,Dx; a register bit number would clear any bit.
  if (bclr.mnemonic != MN_BCLR || (bclr.words[0] & 0xFFC0) != 0x0880 || bclr.src_ea != dx ||
      bclr.imm != 0)
    return 0;
  p += bclr.length;
  if (!in_image(s.rom, p)) return 0;
  decode_insn(s.rom, p, &exg2);
  if (exg2.words[0] != exg.words[0]) return 0;
  if (addq.size == SZ_WORD)
    *cursor = (*cursor & 0xFFFF0000u) | ((*cursor + 1) & 0xFFFEu);
  else
    *cursor = (*cursor + 1) & ~1u;
  return p + exg2.length;
}

}  // namespace

uint32_t resolve_return_rewrite(const RomImage* rom, uint32_t addr, uint32_t normal_return) {
  if (!rom || !in_image(rom, addr)) return normal_return;
  DecodedInsn save, load;
  decode_insn(rom, addr, &save);
  if (save.mnemonic != MN_MOVEM || save.size != SZ_LONG || save.src_ea != EA_PREDEC_A7 ||
      (save.words[0] & 0x400))
    return normal_return;
  InlineScan s;
  s.rom = rom;
  s.pop_mask = reverse16(save.words[1]);
  s.frame = static_cast<uint32_t>(std::popcount(s.pop_mask)) * 4;
  const uint32_t load_addr = addr + save.length;
  if (!in_image(rom, load_addr)) return normal_return;
  decode_insn(rom, load_addr, &load);
  if (load.mnemonic != MN_MOVEA || load.size != SZ_LONG || load.src_ea != EA_DISP_A7 ||
      load.words[1] != s.frame)
    return normal_return;
  s.r = load.reg;

  uint32_t cursor = normal_return, rewritten = normal_return;
  uint32_t p = load_addr + load.length;
  for (int i = 0; i < 256; ++i) {
    if (!in_image(rom, p)) return normal_return;
    DecodedInsn insn;
    decode_insn(rom, p, &insn);
    uint32_t next = p + insn.length;
    const uint32_t mn = insn.mnemonic;
    if (mn == MN_MOVE && insn.src_ea == 0x18 + s.r && ea_mode(insn.dst_ea) == 0) {
      if (insn.size == SZ_BYTE) {
        uint32_t resume = match_string_skip(s, insn);
        if (resume) {
          uint32_t z = cursor;
          while (z - cursor < 4096 && rom_read8(rom, z) != 0) ++z;
          // The zero must exist within the window and not be the image's last byte.
          if (z - cursor >= 4096 || !(z < rom->size && rom->size - z >= 2)) return normal_return;
          cursor = z + 1;
          next = resume;
        } else {
          cursor += 1;
        }
      } else {
        cursor += insn.size == SZ_WORD ? 2 : 4;
      }
    } else if (mn == MN_EXG && (insn.words[0] & 0xF1F8) == 0xC188 &&
               (insn.words[0] & 7) == s.r) {
      next = match_align(s, insn, &cursor);
      if (!next) return normal_return;
    } else if (mn == MN_MOVE && insn.size == SZ_LONG && insn.src_ea == areg_direct(s.r) &&
               insn.dst_ea == EA_DISP_A7 && insn.words[1] == s.frame) {
      rewritten = cursor;
    } else if (mn == MN_MOVEM && insn.src_ea == EA_POSTINC_A7 && insn.size == SZ_LONG &&
               insn.words[1] == s.pop_mask) {
      DecodedInsn rts;
      if (!in_image(rom, next)) return normal_return;
      decode_insn(rom, next, &rts);
      if (rts.mnemonic != MN_RTS) return normal_return;
      bool ok = (rewritten & 1) == 0 && rewritten > normal_return && rewritten < rom->size;
      return ok ? rewritten : normal_return;
    } else if (!inline_generic_ok(s, insn)) {
      return normal_return;
    }
    p = next;
  }
  return normal_return;
}
