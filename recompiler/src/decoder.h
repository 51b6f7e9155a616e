// 68000 instruction decoder and validator: one record per instruction, the
// legality classes, flow and register-use predicates, and the two stack
// analyses (routines that take their own return address, and routines that
// read inline data behind the call and return past it).
#pragma once

#include <cstdint>

#include "rom_image.h"

/// Mnemonic ids; the numbers are fixed and every later stage uses them.
enum InsnMnemonic : uint32_t {
  MN_INVALID = 0, MN_MOVE = 1, MN_MOVEQ = 2, MN_JSR = 3, MN_BSR = 4, MN_JMP = 5, MN_BRA = 6,
  MN_BCC = 7, MN_DBCC = 8, MN_RTS = 9, MN_RTE = 10, MN_NOP = 11, MN_STOP = 12, MN_TRAP = 13,
  MN_MOVEA = 14, MN_MOVEM = 15, MN_LEA = 16, MN_PEA = 17, MN_TST = 18, MN_CLR = 19,
  MN_NEG = 20, MN_NEGX = 21, MN_NOT = 22, MN_EXT = 23, MN_SWAP = 24, MN_ORI = 25, MN_ANDI = 26,
  MN_SUBI = 27, MN_ADDI = 28, MN_EORI = 29, MN_CMPI = 30, MN_ADD = 31, MN_ADDA = 32,
  MN_ADDQ = 33, MN_SUB = 34, MN_SUBA = 35, MN_SUBQ = 36, MN_AND = 37, MN_OR = 38, MN_EOR = 39,
  MN_CMP = 40, MN_CMPA = 41, MN_LSL = 42, MN_LSR = 43, MN_ASL = 44, MN_ASR = 45, MN_ROL = 46,
  MN_ROR = 47, MN_ROXL = 48, MN_ROXR = 49, MN_SCC = 50, MN_LINK = 51, MN_UNLK = 52,
  MN_MULS = 53, MN_MULU = 54, MN_DIVS = 55, MN_DIVU = 56, MN_ABCD = 57, MN_SBCD = 58,
  MN_BTST = 59, MN_BCHG = 60, MN_BCLR = 61, MN_BSET = 62, MN_MOVEP = 63, MN_CHK = 64,
  MN_NBCD = 65, MN_TAS = 66, MN_MOVE_USP = 67, MN_MOVE_SR = 68, MN_MOVE_CCR = 69,
  MN_MOVEC = 70, MN_EXG = 71, MN_ADDX = 72, MN_SUBX = 73, MN_ORI_CCR = 74, MN_ORI_SR = 75,
  MN_ANDI_CCR = 76, MN_ANDI_SR = 77, MN_EORI_CCR = 78, MN_EORI_SR = 79, MN_CMPM = 80,
  MN_RTR = 81, MN_RESET = 82, MN_TRAPV = 83, MN_ILLEGAL = 84,
};

/// Operation size codes.
enum InsnSize : int32_t { SZ_NONE = -1, SZ_BYTE = 0, SZ_WORD = 1, SZ_LONG = 2 };

/// Six-bit effective-address forms (mode * 8 + register) that the analyses look for.
enum InsnEaForm : int32_t {
  EA_POSTINC_A7 = 0x1F,  // (A7)+
  EA_PREDEC_A7 = 0x27,   // -(A7)
  EA_DISP_A7 = 0x2F,     // (d16,A7)
  EA_ABS_W = 0x38,       // abs.W
  EA_ABS_L = 0x39,       // abs.L
  EA_PC_DISP = 0x3A,     // (d16,PC)
  EA_PC_INDEX = 0x3B,    // (d8,PC,Xn)
  EA_IMMEDIATE = 0x3C,   // #immediate
};

/// Mode (0..7) of a six-bit EA form.
constexpr int ea_mode(int32_t ea) { return (ea >> 3) & 7; }
/// Register (0..7) of a six-bit EA form.
constexpr int ea_reg(int32_t ea) { return ea & 7; }

/// Legality classes of insn_validate.
enum InsnLegality : int {
  INSN_LEGAL = 0,
  INSN_ILLEGAL_SIZE = 1,
  INSN_ILLEGAL_SRC_EA = 2,
  INSN_ILLEGAL_DST_EA = 3,
  INSN_ILLEGAL_RESERVED_SIZE = 4,
  INSN_ILLEGAL_NON_MC68000 = 5,
  INSN_ILLEGAL_OPCODE = 6,
};

/// One decoded instruction, filled in place by decode_insn.
struct DecodedInsn {
  uint32_t address;    // ROM address of the opcode word
  uint32_t mnemonic;   // InsnMnemonic id 0..84; 0 = invalid
  int32_t size;        // InsnSize: 0 byte, 1 word, 2 long, -1 none
  uint16_t words[8];   // words[0] is the opcode; extension words follow in fetch order
  int32_t word_count;  // filled entries of words (1 to 5)
  uint32_t length;     // instruction length in bytes (twice word_count)
  int32_t src_ea;      // mode*8+reg of the single/source EA; -1 for an immediate shift count
  int32_t dst_ea;      // destination EA, set only for MOVE and MOVEA (0 otherwise)
  int32_t reg;         // register number of the register field, -1 when none
  int32_t imm;         // immediate, quick value, bit number, trap number or shift count
  uint32_t target;     // branch or jump target
  uint8_t has_target;  // 1 when target is known statically
  uint8_t direction;   // MOVE SR/CCR: 1 when the status register is the source
  uint8_t reg_mem;     // ABCD, SBCD, ADDX, SUBX: 1 for the -(Ay),-(Ax) memory form
  uint8_t mem_shift;   // 1 for the shift and rotate forms with a memory operand
};

/// Selects how BRA, BSR and Bcc with the displacement byte $FF decode: off (the start,
/// the 68000) a short branch by -1; on (a game that allows 68020 branches) a 32-bit
/// displacement follows in two extension words.
void decoder_set_68020_branches(bool on);

/// Decodes the instruction at addr; false only when insn is null. Words past the
/// end of the image read as 0xFFFF, so decoding there yields ILLEGAL.
bool decode_insn(const RomImage* rom, uint32_t addr, DecodedInsn* insn);

/// Appends the extension words of one EA (mode, reg, size code) to insn, advancing
/// *fetch by 2 per word; returns the number of words appended.
int decode_ea_ext(const RomImage* rom, uint32_t* fetch, DecodedInsn* insn, int mode, int reg,
                  int size);

/// Legality class (InsnLegality) of a decoded instruction on the MC68000;
/// allow_68020_branch accepts 32-bit branch displacements.
int insn_validate(const DecodedInsn* insn, bool allow_68020_branch);

/// Name of a legality class ("legal", "illegal-size", ...); "?" for other values.
const char* insn_legality_name(int legality);

/// True for JMP, BRA, RTS, RTE, RTR and ILLEGAL: no fall-through.
bool insn_ends_flow(const DecodedInsn* insn);
/// True for JSR and BSR.
bool insn_is_call(const DecodedInsn* insn);
/// True when the instruction is known to leave An (n) and A7 alone.
bool insn_preserves_reg(const DecodedInsn* insn, int n);
/// True when the instruction may write address register An (n).
bool insn_writes_areg(const DecodedInsn* insn, int n);

/// True when the straight-line code from addr reaches RTS with its MOVEM saves
/// undone and without touching An (n) or A7 otherwise; depth counts nested calls (gives up at 5).
bool movem_balanced_return(const RomImage* rom, uint32_t addr, int n, int depth);

/// Most addresses one return-capture question remembers.
constexpr int kCaptureMemoMax = 96;

/// One address a return-capture question has looked at.
struct CaptureMemoEntry {
  uint32_t address;
  int state;  // 0 being decided (answers false, which breaks cycles), 1 captures, 2 does not
};

/// Memo of one return-capture question; lives with the caller, no state is process-wide.
struct CaptureMemo {
  const RomImage* rom;                       // image the question is about
  int count;                                 // entries in use
  CaptureMemoEntry entries[kCaptureMemoMax];  // addresses seen, in the order first met
};

/// Empties a memo and binds it to an image; every question starts from here.
void capture_memo_reset(CaptureMemo* memo, const RomImage* rom);
/// True when the code at addr takes the return address off the stack on every path.
bool captures_return_memo(CaptureMemo* memo, uint32_t addr);
/// True when the routine at addr takes its own return address off the stack
/// (a fresh memo per call; no state survives between calls).
bool callee_captures_return(const RomImage* rom, uint32_t addr);

/// Address where execution continues after calling the routine at addr: the
/// normal return, or a later even address when the routine reads inline data
/// placed behind the call and returns past it.
uint32_t resolve_return_rewrite(const RomImage* rom, uint32_t addr, uint32_t normal_return);
