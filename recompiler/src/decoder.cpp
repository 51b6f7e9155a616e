// 68000 instruction decoder: opcode word and extension words into a DecodedInsn.
//
// Index:
//   [SECTION] Fetching
//   [SECTION] Group 0: bit operations, MOVEP, immediates
//   [SECTION] Group 4: miscellaneous
//   [SECTION] Other groups
//   [SECTION] Entry point

#include <cstring>

#include "decoder.h"

// [SECTION] Fetching

namespace {

// Whether an 8-bit displacement of $FF announces a 32-bit one (the 68020 form).
bool s_long_branches = false;

// Field extractors of the opcode word.
inline int op_x(uint16_t op) { return (op >> 9) & 7; }   // bits 11..9
// The 2-bit size field is stored straight into insn->size and compared with SZ_BYTE and SZ_LONG,
// so its codes 0..2 serve as the size codes. Each caller handles value 3 on its own, usually as a
// different instruction.
inline int op_s(uint16_t op) { return (op >> 6) & 3; }   // bits 7..6
inline int op_m(uint16_t op) { return (op >> 3) & 7; }   // bits 5..3
inline int op_r(uint16_t op) { return op & 7; }          // bits 2..0
// Mode and register come out already packed as mode*8+reg, the same form src_ea and dst_ea use;
// mode_of and reg_of in the cost model split them back.
inline int op_e(uint16_t op) { return op & 0x3F; }       // bits 5..0

// Only the low byte counts, so a whole opcode word may be passed (MOVEQ does this): 0x70FE gives
// -2.
inline int32_t sext8(uint32_t v) { return static_cast<int8_t>(static_cast<uint8_t>(v)); }
inline int32_t sext16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// Reads the next word (0xFFFF past the end) and appends it; the record has
// room for 8 words and no 68000 instruction needs more than 5.
uint16_t fetch_word(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn) {
  uint16_t w = static_cast<uint16_t>(rom_read16(rom, *fetch));
  *fetch += 2;
  // length follows word_count, so it counts only the words stored. For example, MOVE.L abs.L,D0
  // stores opcode plus two words, giving length 6.
  if (insn->word_count < 8) insn->words[insn->word_count++] = w;
  insn->length = static_cast<uint32_t>(insn->word_count) * 2;
  return w;
}

// Extension words of the opcode's own EA (bits 5..0).
void fetch_ea(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op, int size) {
  decode_ea_ext(rom, fetch, insn, op_m(op), op_r(op), size);
}

// The common "mnemonic, size, register, single EA, EA words" row.
void decode_ea_row(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op,
                   uint32_t mnemonic, int size, int reg) {
  insn->mnemonic = mnemonic;
  insn->size = size;
  insn->reg = reg;
  insn->src_ea = op_e(op);
  fetch_ea(rom, fetch, insn, op, size);
}

}  // namespace

// Returns how many extension words the mode needs and appends them. Modes 0..4 need none; a null
// insn or fetch consumes nothing and returns 0. MOVE also calls this for its destination fields.
int decode_ea_ext(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, int mode, int reg,
                  int size) {
  if (!insn || !fetch) return 0;
  int n = 0;
  if (mode == 5 || mode == 6) {
    n = 1;
  } else if (mode == 7) {
    switch (reg) {
      case 0: n = 1; break;                        // abs.W
      case 1: n = 2; break;                        // abs.L
      case 2: case 3: n = 1; break;                // (d16,PC), (d8,PC,Xn)
      // A byte immediate still occupies a full word; only a long takes two.
      case 4: n = size == SZ_LONG ? 2 : 1; break;  // #immediate
      default: n = 0; break;
    }
  }
  for (int i = 0; i < n; ++i) fetch_word(rom, fetch, insn);
  return n;
}

// [SECTION] Group 0: bit operations, MOVEP, immediates

namespace {

// The tests run from most to least specific. MOVEP must come before the dynamic bit test because
// both have bit 8 set.
void decode_group0(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  static const uint32_t kBitOps[4] = {MN_BTST, MN_BCHG, MN_BCLR, MN_BSET};
  const int x = op_x(op), s = op_s(op), e = op_e(op);

  // The mask checks bit 8 set and mode field 001. src_ea becomes mode 5 (d16,Ay), i.e. 0x28+Ay,
  // and the displacement word follows.
  if ((op & 0x0138) == 0x0108) {
    insn->mnemonic = MN_MOVEP;
    insn->size = (op & 0x40) ? SZ_LONG : SZ_WORD;
    insn->reg = x;
    insn->src_ea = 0x28 + op_r(op);
    fetch_word(rom, fetch, insn);  // displacement
    return;
  }
  if (op & 0x100) {  // dynamic bit number in Dx
    // The EA words are counted at byte size, so an immediate takes one word. The size is then
    // cleared, because bit operations carry none.
    decode_ea_row(rom, fetch, insn, op, kBitOps[s], SZ_BYTE, x);
    insn->size = SZ_NONE;
    return;
  }
  if (x == 4) {  // static bit number in the next word
    insn->mnemonic = kBitOps[s];
    insn->size = SZ_NONE;
    // The bit-number word precedes the EA's own extension words in the stream, so it must be
    // fetched first.
    insn->imm = fetch_word(rom, fetch, insn) & 0xFF;
    insn->src_ea = e;
    fetch_ea(rom, fetch, insn, op, SZ_BYTE);
    return;
  }
  // Any other size-3 encoding is marked invalid but still consumes one word.
  if (s == 3) {
    insn->mnemonic = MN_INVALID;
    insn->size = SZ_WORD;
    fetch_word(rom, fetch, insn);
    return;
  }
  // An #immediate EA with ORI, ANDI or EORI names CCR at byte size and SR at word size. x is
  // limited to 0, 1 and 5, so the zero slots in the tables below are never read.
  if (s != SZ_LONG && e == EA_IMMEDIATE && (x == 0 || x == 1 || x == 5)) {
    static const uint32_t kCcr[8] = {MN_ORI_CCR, MN_ANDI_CCR, 0, 0, 0, MN_EORI_CCR, 0, 0};
    static const uint32_t kSr[8] = {MN_ORI_SR, MN_ANDI_SR, 0, 0, 0, MN_EORI_SR, 0, 0};
    uint16_t w = fetch_word(rom, fetch, insn);
    insn->src_ea = EA_IMMEDIATE;
    if (s == SZ_BYTE) {
      insn->mnemonic = kCcr[x];
      insn->size = SZ_BYTE;
      insn->imm = w & 0xFF;
    } else {
      insn->mnemonic = kSr[x];
      insn->size = SZ_WORD;
      insn->imm = w;
    }
    return;
  }
  // x == 4 was taken by the static bit operations above, so only the other rows reach this table.
  static const uint32_t kImm[8] = {MN_ORI, MN_ANDI, MN_SUBI, MN_ADDI, 0, MN_EORI, MN_CMPI, 0};
  insn->mnemonic = kImm[x];
  insn->size = s;
  insn->src_ea = e;
  // Immediate data comes before the EA extension words, high word first: 0x1234 then 0x5678 gives
  // 0x12345678.
  if (s == SZ_LONG) {
    uint32_t hi = fetch_word(rom, fetch, insn);
    uint32_t lo = fetch_word(rom, fetch, insn);
    insn->imm = static_cast<int32_t>((hi << 16) | lo);
  } else if (s == SZ_WORD) {
    insn->imm = fetch_word(rom, fetch, insn);
  } else {
    // A byte immediate sits in the low byte of its word and is sign-extended: 0x00FF becomes -1.
    insn->imm = sext8(fetch_word(rom, fetch, insn));
  }
  fetch_ea(rom, fetch, insn, op, s);
}

// [SECTION] Group 4: miscellaneous

// JMP and JSR: the target is known for abs.W, abs.L and (d16,PC).
void decode_jump(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  // The caller routes only 0x4EC0 (JMP) and 0x4E80 (JSR) patterns here.
  insn->mnemonic = (op & 0xFFC0) == 0x4EC0 ? MN_JMP : MN_JSR;
  insn->size = SZ_NONE;
  insn->src_ea = op_e(op);
  const int m = op_m(op), r = op_r(op);
  // (An) has no extension word, and its target is known only at run time.
  if (m == 2) return;
  if (m == 5 || m == 6) {
    fetch_word(rom, fetch, insn);
    return;
  }
  if (m == 7 && r <= 3) {
    // (d16,PC) is relative to the extension word's own address. JMP at 0x1000 with displacement
    // 0x0010 has its word at 0x1002, giving target 0x1012.
    uint32_t ext_addr = *fetch;
    if (r == 0) {
      // abs.W is sign-extended: 0x8000 becomes 0xFFFF8000.
      insn->target = static_cast<uint32_t>(sext16(fetch_word(rom, fetch, insn)));
      insn->has_target = 1;
    } else if (r == 1) {
      uint32_t hi = fetch_word(rom, fetch, insn);
      uint32_t lo = fetch_word(rom, fetch, insn);
      insn->target = (hi << 16) | lo;
      insn->has_target = 1;
    } else if (r == 2) {
      insn->target = ext_addr + static_cast<uint32_t>(sext16(fetch_word(rom, fetch, insn)));
      insn->has_target = 1;
    } else {
      // The (d8,PC,Xn) target depends on a register, so the word is consumed without setting a
      // target.
      fetch_word(rom, fetch, insn);
    }
    return;
  }
  // Remaining modes take the generic count: none for modes 0, 1, 3 and 4, and two for #immediate
  // at long size.
  fetch_ea(rom, fetch, insn, op, SZ_LONG);
}

// Exact opcodes are matched before the masks, and the masks run from narrow to wide. For example,
// 0x4AFC would otherwise match the TAS mask. size defaults to SZ_NONE for the forms that set none.
void decode_group4(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const int x = op_x(op), s = op_s(op), m = op_m(op), r = op_r(op);
  insn->size = SZ_NONE;
  switch (op) {
    case 0x4AFC: insn->mnemonic = MN_ILLEGAL; return;
    case 0x4E70: insn->mnemonic = MN_RESET; return;
    case 0x4E71: insn->mnemonic = MN_NOP; return;
    case 0x4E72:
      insn->mnemonic = MN_STOP;
      insn->imm = fetch_word(rom, fetch, insn);
      return;
    case 0x4E73: insn->mnemonic = MN_RTE; return;
    case 0x4E75: insn->mnemonic = MN_RTS; return;
    case 0x4E76: insn->mnemonic = MN_TRAPV; return;
    case 0x4E77: insn->mnemonic = MN_RTR; return;
    case 0x4E7A:
    case 0x4E7B:
      // MOVEC carries one control-register word.
      insn->mnemonic = MN_MOVEC;
      insn->size = SZ_LONG;
      fetch_word(rom, fetch, insn);
      return;
    default: break;
  }
  if ((op & 0xFFC0) == 0x4EC0 || (op & 0xFFC0) == 0x4E80) {
    decode_jump(rom, fetch, insn, op);
  } else if ((op & 0xF1C0) == 0x41C0) {
    decode_ea_row(rom, fetch, insn, op, MN_LEA, SZ_LONG, x);
  } else if ((op & 0xF1C0) == 0x4180) {
    decode_ea_row(rom, fetch, insn, op, MN_CHK, SZ_WORD, x);
  } else if ((op & 0xFFF0) == 0x4E40) {
    insn->mnemonic = MN_TRAP;
    // The trap vector number 0..15 is kept in imm.
    insn->imm = op & 15;
  } else if ((op & 0xFFF8) == 0x4E50) {
    insn->mnemonic = MN_LINK;
    insn->size = SZ_WORD;
    insn->reg = r;
    fetch_word(rom, fetch, insn);  // displacement
  } else if ((op & 0xFFF8) == 0x4E58) {
    insn->mnemonic = MN_UNLK;
    insn->reg = r;
  } else if ((op & 0xFFF0) == 0x4E60) {  // 0x4E60 to USP, 0x4E68 from USP (bit 3)
    insn->mnemonic = MN_MOVE_USP;
    insn->size = SZ_LONG;
    insn->reg = r;
  } else if ((op & 0xFFC0) == 0x44C0 || (op & 0xFFC0) == 0x42C0) {
    // direction is 1 for the "from CCR/SR" forms, where the EA is the destination. The cost model
    // reads it this way for SR.
    decode_ea_row(rom, fetch, insn, op, MN_MOVE_CCR, SZ_WORD, -1);
    insn->direction = (op & 0xFFC0) == 0x42C0;
  } else if ((op & 0xFFC0) == 0x46C0 || (op & 0xFFC0) == 0x40C0) {
    decode_ea_row(rom, fetch, insn, op, MN_MOVE_SR, SZ_WORD, -1);
    insn->direction = (op & 0xFFC0) == 0x40C0;
  } else if ((op & 0xFB80) == 0x4880) {
    int size = (op & 0x40) ? SZ_LONG : SZ_WORD;
    // Mode 0 is EXT Dn. Other modes are MOVEM, whose register-mask word precedes the EA words.
    if (m == 0) {
      insn->mnemonic = MN_EXT;
      insn->size = size;
      insn->reg = r;
    } else {
      insn->mnemonic = MN_MOVEM;
      insn->size = size;
      insn->src_ea = op_e(op);
      fetch_word(rom, fetch, insn);  // register mask
      fetch_ea(rom, fetch, insn, op, size);
    }
  } else if ((op & 0xFFC0) == 0x4AC0) {
    // TAS (size field 3) must be tested before the TST mask, which would also accept it.
    decode_ea_row(rom, fetch, insn, op, MN_TAS, SZ_BYTE, -1);
  } else if ((op & 0xFF00) == 0x4A00) {
    decode_ea_row(rom, fetch, insn, op, MN_TST, s, -1);
  } else if ((op & 0xFFC0) == 0x4800) {
    decode_ea_row(rom, fetch, insn, op, MN_NBCD, SZ_BYTE, -1);
  } else if ((op & 0xFFF8) == 0x4840) {
    insn->mnemonic = MN_SWAP;
    insn->size = SZ_WORD;
    insn->reg = r;
  } else if ((op & 0xFFC0) == 0x4840) {  // mode 0 was SWAP above
    decode_ea_row(rom, fetch, insn, op, MN_PEA, SZ_LONG, -1);
  } else if (s != 3 && ((op & 0xF700) == 0x4000 || (op & 0xF700) == 0x4200 ||
                        (op & 0xF700) == 0x4400 || (op & 0xF700) == 0x4600)) {
    // The mask ignores bit 11: 0x4C00..0x4C7F land on NEG and 0x4E74 on NOT.
    static const uint32_t kOneOperand[4] = {MN_NEGX, MN_CLR, MN_NEG, MN_NOT};
    // Bits 10..9 pick the operation: 0x40xx NEGX, 0x42xx CLR, 0x44xx NEG, 0x46xx NOT.
    decode_ea_row(rom, fetch, insn, op, kOneOperand[(op >> 9) & 3], s, -1);
  } else {
    // The rest of group 4 is invalid, and no extension words are consumed.
    insn->mnemonic = MN_INVALID;
  }
}

// [SECTION] Other groups

void decode_move(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  // Indexed by bits 13..12: 1 is byte, 3 is word, 2 is long. Group 0 never arrives here, so slot 0
  // is unused.
  static const int kMoveSize[4] = {0, SZ_BYTE, SZ_LONG, SZ_WORD};
  const int size = kMoveSize[op >> 12];
  const int dst_mode = (op >> 6) & 7, x = op_x(op);
  insn->size = size;
  insn->src_ea = op_e(op);
  // The destination register (bits 11..9) and mode (bits 8..6) are swapped in the opcode, but are
  // packed as mode*8+reg like src_ea. 0x2200 (MOVE.L D0,D1) gives dst_ea 1.
  insn->dst_ea = dst_mode * 8 + x;
  if (dst_mode == 1) {
    insn->mnemonic = MN_MOVEA;
    insn->reg = x;
  } else {
    insn->mnemonic = MN_MOVE;
  }
  // Source extension words come before destination ones in the stream, so the order of these two
  // calls matters.
  fetch_ea(rom, fetch, insn, op, size);
  decode_ea_ext(rom, fetch, insn, dst_mode, x, size);
}

void decode_group5(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const int s = op_s(op), m = op_m(op);
  // DBcc is size field 3 with mode 001.
  if (s == 3 && m == 1) {
    insn->mnemonic = MN_DBCC;
    insn->size = SZ_WORD;
    insn->reg = op_r(op);
    uint32_t ext_addr = *fetch;
    // The displacement is relative to the extension word. DBF at 0x2000 with displacement 0xFFFC
    // gives 0x2002-4 = 0x1FFE.
    insn->target = ext_addr + static_cast<uint32_t>(sext16(fetch_word(rom, fetch, insn)));
    insn->has_target = 1;
  } else if (s == 3) {
    decode_ea_row(rom, fetch, insn, op, MN_SCC, SZ_BYTE, -1);
  } else {
    // An address register is always changed whole, so ADDQ/SUBQ to An is long.
    decode_ea_row(rom, fetch, insn, op, (op & 0x100) ? MN_SUBQ : MN_ADDQ,
                  m == 1 ? SZ_LONG : s, -1);
    // A data field of 0 encodes 8, both here and in shift counts.
    insn->imm = op_x(op) ? op_x(op) : 8;
  }
}

void decode_branch(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const int cond = (op >> 8) & 15;
  // Only BRA and BSR are told apart. Any other condition stays in words[0] for later readers.
  insn->mnemonic = cond == 0 ? MN_BRA : cond == 1 ? MN_BSR : MN_BCC;
  insn->size = SZ_NONE;
  insn->has_target = 1;
  // The address after the opcode is both the extension-word address and the branch base.
  const uint32_t base = insn->address + 2;
  const uint32_t d = op & 0xFF;
  if (d == 0) {
    // A zero 8-bit displacement means a 16-bit one follows. Bcc at 0x100 with word 0x0010 targets
    // 0x112.
    insn->target = base + static_cast<uint32_t>(sext16(fetch_word(rom, fetch, insn)));
  } else if (d == 0xFF && s_long_branches) {
    uint32_t hi = fetch_word(rom, fetch, insn);
    uint32_t lo = fetch_word(rom, fetch, insn);
    insn->target = base + ((hi << 16) | lo);
  } else {
    // On the 68000 $FF is a short branch by -1 (to an odd address when taken).
    insn->target = base + static_cast<uint32_t>(sext8(d));
  }
}

// ABCD and SBCD: registers or -(Ay),-(Ax) by bit 3; the source field is the bare Ry/Dy number.
void decode_bcd(DecodedInsn* insn, uint16_t op, uint32_t mnemonic) {
  insn->mnemonic = mnemonic;
  insn->size = SZ_BYTE;
  insn->reg = op_x(op);
  insn->src_ea = op_r(op);
  // reg_mem is 1 for the -(Ay),-(Ax) form. The cost model charges 18 cycles for it versus 6 for
  // registers.
  insn->reg_mem = (op >> 3) & 1;
}

// Groups 8 and 12 share one shape: word divide or multiply, BCD by registers or
// memory, then OR or AND; group 12 also holds EXG.
void decode_group8_12(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const bool g12 = (op >> 12) == 12;
  // Opmode 011 is the unsigned word form and 111 the signed one, for both divide (group 8) and
  // multiply (group 12).
  if ((op & 0x01C0) == 0x00C0) {
    decode_ea_row(rom, fetch, insn, op, g12 ? MN_MULU : MN_DIVU, SZ_WORD, op_x(op));
  } else if ((op & 0x01C0) == 0x01C0) {
    decode_ea_row(rom, fetch, insn, op, g12 ? MN_MULS : MN_DIVS, SZ_WORD, op_x(op));
  } else if ((op & 0x01F0) == 0x0100) {
    decode_bcd(insn, op, g12 ? MN_ABCD : MN_SBCD);
  } else if (g12 && ((op & 0xF1F0) == 0xC140 || (op & 0xF1F8) == 0xC188)) {
    insn->mnemonic = MN_EXG;  // both registers stay in the opcode word
    insn->size = SZ_LONG;
  } else {
    // The operand direction of OR/AND stays in bit 8 of words[0].
    decode_ea_row(rom, fetch, insn, op, g12 ? MN_AND : MN_OR, op_s(op), op_x(op));
  }
}

// Groups 9 (SUB family) and 13 (ADD family).
void decode_addsub(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const bool add = (op >> 12) == 13;
  const int s = op_s(op);
  // Size field 3 means ADDA/SUBA, with bit 8 choosing long over word.
  if (s == 3) {
    decode_ea_row(rom, fetch, insn, op, add ? MN_ADDA : MN_SUBA,
                  (op & 0x100) ? SZ_LONG : SZ_WORD, op_x(op));
  } else if ((op & 0x100) && (op & 0x30) == 0) {
    insn->mnemonic = add ? MN_ADDX : MN_SUBX;
    insn->size = s;
    insn->reg = op_x(op);
    insn->src_ea = op_e(op);
    insn->reg_mem = (op >> 3) & 1;
  } else {
    decode_ea_row(rom, fetch, insn, op, add ? MN_ADD : MN_SUB, s, op_x(op));
  }
}

void decode_group11(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  const int s = op_s(op);
  if (s == 3) {
    decode_ea_row(rom, fetch, insn, op, MN_CMPA, (op & 0x100) ? SZ_LONG : SZ_WORD, op_x(op));
  } else if ((op & 0x100) && op_m(op) == 1) {
    insn->mnemonic = MN_CMPM;
    insn->size = s;
    insn->reg = op_x(op);
    insn->src_ea = op_e(op);
  } else {
    decode_ea_row(rom, fetch, insn, op, (op & 0x100) ? MN_EOR : MN_CMP, s, op_x(op));
  }
}

void decode_shift(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, uint16_t op) {
  static const uint32_t kLeft[4] = {MN_ASL, MN_LSL, MN_ROXL, MN_ROL};
  static const uint32_t kRight[4] = {MN_ASR, MN_LSR, MN_ROXR, MN_ROR};
  const bool left = (op & 0x100) != 0;
  // Size field 3 is a one-bit shift of a memory word, with the type in bits 10..9.
  if (op_s(op) == 3) {  // one-bit shift of a memory word
    int type = (op >> 9) & 3;
    decode_ea_row(rom, fetch, insn, op, left ? kLeft[type] : kRight[type], SZ_WORD, -1);
    insn->mem_shift = 1;
    return;
  }
  // Register forms keep the type in bits 4..3 and the shifted register in bits 2..0.
  int type = (op >> 3) & 3;
  insn->mnemonic = left ? kLeft[type] : kRight[type];
  insn->size = op_s(op);
  insn->reg = op_r(op);
  if (op & 0x20) {
    // src_ea holds the count register, whose mode-0 packing equals its number. The cost model then
    // charges the fixed count-4 value of 14 or 16 cycles.
    insn->src_ea = op_x(op);  // count in Dx
    insn->imm = 0;
  } else {
    // src_ea -1 marks an immediate count, which the cost model charges per bit: LSL.L #8 costs 8 +
    // 2*8 = 24.
    insn->src_ea = -1;
    insn->imm = op_x(op) ? op_x(op) : 8;
  }
}

}  // namespace

// [SECTION] Entry point

void decoder_set_68020_branches(bool on) { s_long_branches = on; }

// Always returns true for a non-null record; bad opcodes show up as MN_INVALID or MN_ILLEGAL
// instead. insn->length gives the distance to the next instruction.
bool decode_insn(const RomImage* rom, uint32_t addr, DecodedInsn* insn) {
  if (!insn) return false;
  // Clearing the record makes every field a decoder leaves alone read as 0, except reg, where -1
  // means no register.
  std::memset(insn, 0, sizeof *insn);
  insn->address = addr;
  insn->word_count = 1;
  insn->length = 2;
  insn->reg = -1;

  const uint16_t op = static_cast<uint16_t>(rom_read16(rom, addr));
  insn->words[0] = op;
  // fetch starts at the first extension word. Each group decoder advances it, and fetch_word keeps
  // length in step.
  uint32_t fetch = addr + 2;

  switch (op >> 12) {
    case 0: decode_group0(rom, &fetch, insn, op); break;
    case 1: case 2: case 3: decode_move(rom, &fetch, insn, op); break;
    case 4: decode_group4(rom, &fetch, insn, op); break;
    case 5: decode_group5(rom, &fetch, insn, op); break;
    case 6: decode_branch(rom, &fetch, insn, op); break;
    case 7:
      // MOVEQ needs bit 8 clear. The data is the sign-extended low byte, so 0x70FF loads D0 with
      // -1.
      insn->mnemonic = (op & 0x100) ? MN_INVALID : MN_MOVEQ;
      insn->size = SZ_LONG;
      insn->reg = op_x(op);
      insn->imm = sext8(op);
      break;
    case 8: case 12: decode_group8_12(rom, &fetch, insn, op); break;
    case 9: case 13: decode_addsub(rom, &fetch, insn, op); break;
    case 11: decode_group11(rom, &fetch, insn, op); break;
    case 14: decode_shift(rom, &fetch, insn, op); break;
    // Only groups 10 and 15 reach here, since every other group has its own case.
    default:  // line A and line F
      insn->mnemonic = MN_ILLEGAL;
      insn->size = SZ_NONE;
      break;
  }
  return true;
}
