// 68000 decoder and validator. Encodings are worked by hand from the 68000
// Programmer's Reference Manual (most cross-checked with GNU as -m68000);
// expected fields are written out here, not taken from the decoder.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "decoder.h"

namespace {

// Mnemonic ids as the instruction set numbers them (typed here independently).
enum : uint32_t {
  // The ids are typed here rather than taken from the decoder, so a renumbering there shows up as
  // failures. kIllegal, 84, is the largest id, which the exhaustive opcode test uses as its bound.
  kInvalid = 0, kMove = 1, kMoveq = 2, kJsr = 3, kBsr = 4, kJmp = 5, kBra = 6, kBcc = 7,
  kDbcc = 8, kRts = 9, kRte = 10, kNop = 11, kStop = 12, kTrap = 13, kMovea = 14, kMovem = 15,
  kLea = 16, kPea = 17, kTst = 18, kClr = 19, kNeg = 20, kNegx = 21, kNot = 22, kExt = 23,
  kSwap = 24, kOri = 25, kAndi = 26, kSubi = 27, kAddi = 28, kEori = 29, kCmpi = 30, kAdd = 31,
  kAdda = 32, kAddq = 33, kSub = 34, kSuba = 35, kSubq = 36, kAnd = 37, kOr = 38, kEor = 39,
  kCmp = 40, kCmpa = 41, kLsl = 42, kLsr = 43, kAsl = 44, kAsr = 45, kRol = 46, kRor = 47,
  kRoxl = 48, kRoxr = 49, kScc = 50, kLink = 51, kUnlk = 52, kMuls = 53, kMulu = 54,
  kDivs = 55, kDivu = 56, kAbcd = 57, kSbcd = 58, kBtst = 59, kBchg = 60, kBclr = 61,
  kBset = 62, kMovep = 63, kChk = 64, kNbcd = 65, kTas = 66, kMoveUsp = 67, kMoveSr = 68,
  kMoveCcr = 69, kMovec = 70, kExg = 71, kAddx = 72, kSubx = 73, kOriCcr = 74, kOriSr = 75,
  kAndiCcr = 76, kAndiSr = 77, kEoriCcr = 78, kEoriSr = 79, kCmpm = 80, kRtr = 81,
  kReset = 82, kTrapv = 83, kIllegal = 84,
};

// A cartridge image in memory: zero bytes with words placed where a test wants them.
struct TestImage {
  // rom is a view of bytes, set once in the constructor, so bytes is never resized afterwards.
  std::vector<uint8_t> bytes;
  RomImage rom{};

  // Starts all zero, so words not placed by a test decode from zero bytes.
  explicit TestImage(uint32_t size) : bytes(size, 0) {
    rom.data = bytes.data();
    rom.size = size;
  }
  // Places big-endian words from addr on; returns the address after them.
  uint32_t put(uint32_t addr, std::initializer_list<uint16_t> words) {
    // Writes the high byte first, since the 68000 is big-endian. bytes.at throws std::out_of_range
    // for a write outside the image, so a badly placed test fails loudly.
    for (uint16_t w : words) {
      bytes.at(addr) = static_cast<uint8_t>(w >> 8);
      bytes.at(addr + 1) = static_cast<uint8_t>(w);
      addr += 2;
    }
    return addr;
  }
  // Copies the characters as they are, adding no terminator; callers put the zero into the string
  // when they want one.
  void put_bytes(uint32_t addr, const std::string& s) {
    for (char c : s) bytes.at(addr++) = static_cast<uint8_t>(c);
  }
};

// [SECTION] Decoding table

struct DecodeCase {
  // SCOPED_TRACE label that shows which row failed.
  const char* what;
  // May list more words than the instruction uses; only the first length / 2 are compared.
  std::vector<uint16_t> words;  // the whole instruction
  uint32_t mnemonic;
  // 0 byte, 1 word, 2 long, -1 for unsized instructions.
  int size;
  // In bytes, always twice the word count.
  uint32_t length;
  // Effective addresses are packed as mode << 3 | register: 0x29 is mode 5, register 1, that is
  // (d16,A1). For register shifts src is the count register, and -1 marks an immediate count.
  int src = 0;
  int dst = 0;
  // -1 when the instruction has no register field, matching a freshly cleared record.
  int reg = -1;
  int imm = 0;
  uint32_t target = 0;
  // Set only when the target is known from the instruction itself: branches, DBcc and absolute or
  // (d16,PC) jumps.
  int has_target = 0;
  // 1 when SR or CCR is the source, as in MOVE SR,-(A7).
  int direction = 0;
  // 1 for the -(Ay),-(Ax) forms of ABCD, SBCD, ADDX and SUBX.
  int reg_mem = 0;
  // 1 for the memory shift forms, which shift one bit of the operand at src.
  int mem_shift = 0;
  // Where the words are placed; branch and PC-relative targets are worked from it.
  uint32_t addr = 0x1000;
};

// Branch and PC-relative targets are address + 2 + displacement. BRA.W $0010 at $1000 gives $1012,
// and BNE.S $80 (-128) gives $1002 - $80 = $0F82. DBF $FFEE (-18) gives $0FF0, and JSR (d16,PC)
// $0100 at $2000 gives $2102. JSR $8000.W sign-extends to $FFFF8000.
const DecodeCase kDecodeCases[] = {
    // Group 0: MOVEP, bit operations, immediates and the status-register forms.
    {.what = "MOVEP.W (4,A1),D2", .words = {0x0509, 0x0004}, .mnemonic = kMovep, .size = 1,
     .length = 4, .src = 0x29, .reg = 2},
    {.what = "MOVEP.L D3,(-2,A5)", .words = {0x07CD, 0xFFFE}, .mnemonic = kMovep, .size = 2,
     .length = 4, .src = 0x2D, .reg = 3},
    {.what = "BTST D1,(A0)", .words = {0x0310}, .mnemonic = kBtst, .size = -1, .length = 2,
     .src = 0x10, .reg = 1},
    {.what = "BSET D7,$1234.W", .words = {0x0FF8, 0x1234}, .mnemonic = kBset, .size = -1,
     .length = 4, .src = 0x38, .reg = 7},
    {.what = "BCHG #3,D0", .words = {0x0840, 0x0003}, .mnemonic = kBchg, .size = -1,
     .length = 4, .src = 0x00, .imm = 3},
    {.what = "BCLR #$0105,D5 keeps the low byte", .words = {0x0885, 0x0105},
     .mnemonic = kBclr, .size = -1, .length = 4, .src = 0x05, .imm = 5},
    {.what = "BTST #5,$12345678", .words = {0x0839, 0x0005, 0x1234, 0x5678},
     .mnemonic = kBtst, .size = -1, .length = 8, .src = 0x39, .imm = 5},
    {.what = "size 3 immediate row is invalid", .words = {0x00C0, 0x1234},
     .mnemonic = kInvalid, .size = 1, .length = 4},
    {.what = "ORI #1,CCR", .words = {0x003C, 0x0001}, .mnemonic = kOriCcr, .size = 0,
     .length = 4, .src = 0x3C, .imm = 1},
    {.what = "ORI #$2700,SR", .words = {0x007C, 0x2700}, .mnemonic = kOriSr, .size = 1,
     .length = 4, .src = 0x3C, .imm = 0x2700},
    {.what = "ANDI #$FE,CCR", .words = {0x023C, 0x00FE}, .mnemonic = kAndiCcr, .size = 0,
     .length = 4, .src = 0x3C, .imm = 0xFE},
    {.what = "ANDI #$F8FF,SR", .words = {0x027C, 0xF8FF}, .mnemonic = kAndiSr, .size = 1,
     .length = 4, .src = 0x3C, .imm = 0xF8FF},
    {.what = "EORI #$10,CCR", .words = {0x0A3C, 0x0010}, .mnemonic = kEoriCcr, .size = 0,
     .length = 4, .src = 0x3C, .imm = 0x10},
    {.what = "ADDI.W to #imm is not a status form", .words = {0x067C, 0x0001, 0x0002},
     .mnemonic = kAddi, .size = 1, .length = 6, .src = 0x3C, .imm = 1},
    {.what = "ORI.L to #imm fetches a long EA too", .words = {0x00BC, 0x0000, 0x0001, 0, 2},
     .mnemonic = kOri, .size = 2, .length = 10, .src = 0x3C, .imm = 1},
    {.what = "ORI.L #$12345678,(A2)+", .words = {0x009A, 0x1234, 0x5678}, .mnemonic = kOri,
     .size = 2, .length = 6, .src = 0x1A, .imm = 0x12345678},
    {.what = "SUBI.W #$8000,D3 zero-extends", .words = {0x0443, 0x8000}, .mnemonic = kSubi,
     .size = 1, .length = 4, .src = 0x03, .imm = 0x8000},
    {.what = "ADDI.B #-1,($20,A3)", .words = {0x062B, 0xFFFF, 0x0020}, .mnemonic = kAddi,
     .size = 0, .length = 6, .src = 0x2B, .imm = -1},
    {.what = "EORI.L #1,$123456", .words = {0x0AB9, 0x0000, 0x0001, 0x0012, 0x3456},
     .mnemonic = kEori, .size = 2, .length = 10, .src = 0x39, .imm = 1},
    {.what = "CMPI.B #-128,D0", .words = {0x0C00, 0x0080}, .mnemonic = kCmpi, .size = 0,
     .length = 4, .imm = -128},
    {.what = "CMPI.W #128,D0", .words = {0x0C40, 0x0080}, .mnemonic = kCmpi, .size = 1,
     .length = 4, .imm = 128},
    {.what = "immediate row 7 is invalid", .words = {0x0E40, 0x1234}, .mnemonic = kInvalid,
     .size = 1, .length = 4, .imm = 0x1234},

    // Groups 1-3: MOVE and MOVEA.
    {.what = "MOVE.B D0,D1", .words = {0x1200}, .mnemonic = kMove, .size = 0, .length = 2,
     .src = 0x00, .dst = 0x01},
    {.what = "MOVE.L #$11223344,$FF0000", .words = {0x23FC, 0x1122, 0x3344, 0x00FF, 0x0000},
     .mnemonic = kMove, .size = 2, .length = 10, .src = 0x3C, .dst = 0x39},
    {.what = "MOVE.W (4,PC),-(A7)", .words = {0x3F3A, 0x0004}, .mnemonic = kMove, .size = 1,
     .length = 4, .src = 0x3A, .dst = 0x27},
    {.what = "MOVE.B (3,A1,D2.W),(A4)", .words = {0x18B1, 0x2003}, .mnemonic = kMove,
     .size = 0, .length = 4, .src = 0x31, .dst = 0x14},
    {.what = "MOVEA.L (8,A7),A0", .words = {0x206F, 0x0008}, .mnemonic = kMovea, .size = 2,
     .length = 4, .src = 0x2F, .dst = 0x08, .reg = 0},
    {.what = "MOVEA.W D1,A6", .words = {0x3C41}, .mnemonic = kMovea, .size = 1, .length = 2,
     .src = 0x01, .dst = 0x0E, .reg = 6},
    {.what = "MOVE.B D0,A0 is MOVEA.B", .words = {0x1040}, .mnemonic = kMovea, .size = 0,
     .length = 2, .dst = 0x08, .reg = 0},
    {.what = "MOVE.W D0,(4,PC)", .words = {0x35C0, 0x0004}, .mnemonic = kMove, .size = 1,
     .length = 4, .dst = 0x3A},
    {.what = "MOVE.W D0,#imm", .words = {0x39C0, 0x0000}, .mnemonic = kMove, .size = 1,
     .length = 4, .dst = 0x3C},
    {.what = "MOVE.L D0 to mode 7 register 5", .words = {0x2BC0}, .mnemonic = kMove,
     .size = 2, .length = 2, .dst = 0x3D},

    // Group 4: exact opcodes.
    {.what = "ILLEGAL", .words = {0x4AFC}, .mnemonic = kIllegal, .size = -1, .length = 2},
    {.what = "RESET", .words = {0x4E70}, .mnemonic = kReset, .size = -1, .length = 2},
    {.what = "NOP", .words = {0x4E71}, .mnemonic = kNop, .size = -1, .length = 2},
    {.what = "STOP #$2700", .words = {0x4E72, 0x2700}, .mnemonic = kStop, .size = -1,
     .length = 4, .imm = 0x2700},
    {.what = "RTE", .words = {0x4E73}, .mnemonic = kRte, .size = -1, .length = 2},
    {.what = "RTS", .words = {0x4E75}, .mnemonic = kRts, .size = -1, .length = 2},
    {.what = "TRAPV", .words = {0x4E76}, .mnemonic = kTrapv, .size = -1, .length = 2},
    {.what = "RTR", .words = {0x4E77}, .mnemonic = kRtr, .size = -1, .length = 2},
    {.what = "MOVEC", .words = {0x4E7B, 0x0801}, .mnemonic = kMovec, .size = 2, .length = 4},

    // Group 4: JMP and JSR by EA.
    {.what = "JSR (A0)", .words = {0x4E90}, .mnemonic = kJsr, .size = -1, .length = 2,
     .src = 0x10},
    {.what = "JSR (8,A1)", .words = {0x4EA9, 0x0008}, .mnemonic = kJsr, .size = -1,
     .length = 4, .src = 0x29},
    {.what = "JMP (2,A0,D1.W)", .words = {0x4EF0, 0x1002}, .mnemonic = kJmp, .size = -1,
     .length = 4, .src = 0x30},
    {.what = "JSR $1234.W", .words = {0x4EB8, 0x1234}, .mnemonic = kJsr, .size = -1,
     .length = 4, .src = 0x38, .target = 0x1234, .has_target = 1},
    {.what = "JSR $8000.W sign-extends", .words = {0x4EB8, 0x8000}, .mnemonic = kJsr,
     .size = -1, .length = 4, .src = 0x38, .target = 0xFFFF8000u, .has_target = 1},
    {.what = "JSR $12345", .words = {0x4EB9, 0x0001, 0x2345}, .mnemonic = kJsr, .size = -1,
     .length = 6, .src = 0x39, .target = 0x12345, .has_target = 1},
    {.what = "JSR (d16,PC) at $2000", .words = {0x4EBA, 0x0100}, .mnemonic = kJsr,
     .size = -1, .length = 4, .src = 0x3A, .target = 0x2102, .has_target = 1,
     .addr = 0x2000},
    {.what = "JMP (-4,PC) at $2000", .words = {0x4EFA, 0xFFFC}, .mnemonic = kJmp,
     .size = -1, .length = 4, .src = 0x3A, .target = 0x1FFE, .has_target = 1,
     .addr = 0x2000},
    {.what = "JMP (4,PC,D0.W)", .words = {0x4EFB, 0x0004}, .mnemonic = kJmp, .size = -1,
     .length = 4, .src = 0x3B},
    {.what = "JMP D0", .words = {0x4EC0}, .mnemonic = kJmp, .size = -1, .length = 2},
    {.what = "JSR #imm takes long EA words", .words = {0x4EBC, 0x0000, 0x0001},
     .mnemonic = kJsr, .size = -1, .length = 6, .src = 0x3C},

    // Group 4: the ordered rows.
    {.what = "LEA ($10,A2),A3", .words = {0x47EA, 0x0010}, .mnemonic = kLea, .size = 2,
     .length = 4, .src = 0x2A, .reg = 3},
    {.what = "LEA $FF8000,A7", .words = {0x4FF9, 0x00FF, 0x8000}, .mnemonic = kLea,
     .size = 2, .length = 6, .src = 0x39, .reg = 7},
    {.what = "CHK.W D1,D2", .words = {0x4581}, .mnemonic = kChk, .size = 1, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "TRAP #15", .words = {0x4E4F}, .mnemonic = kTrap, .size = -1, .length = 2,
     .imm = 15},
    {.what = "LINK A6,#-8", .words = {0x4E56, 0xFFF8}, .mnemonic = kLink, .size = 1,
     .length = 4, .reg = 6},
    {.what = "UNLK A6", .words = {0x4E5E}, .mnemonic = kUnlk, .size = -1, .length = 2,
     .reg = 6},
    {.what = "MOVE A0,USP", .words = {0x4E60}, .mnemonic = kMoveUsp, .size = 2, .length = 2,
     .reg = 0},
    {.what = "MOVE USP,A3", .words = {0x4E6B}, .mnemonic = kMoveUsp, .size = 2, .length = 2,
     .reg = 3},
    {.what = "MOVE D0,CCR", .words = {0x44C0}, .mnemonic = kMoveCcr, .size = 1, .length = 2,
     .src = 0x00, .direction = 0},
    {.what = "MOVE (A0),SR", .words = {0x46D0}, .mnemonic = kMoveSr, .size = 1, .length = 2,
     .src = 0x10, .direction = 0},
    {.what = "MOVE SR,-(A7)", .words = {0x40E7}, .mnemonic = kMoveSr, .size = 1, .length = 2,
     .src = 0x27, .direction = 1},
    {.what = "MOVE CCR,D0", .words = {0x42C0}, .mnemonic = kMoveCcr, .size = 1, .length = 2,
     .src = 0x00, .direction = 1},
    {.what = "EXT.W D3", .words = {0x4883}, .mnemonic = kExt, .size = 1, .length = 2,
     .reg = 3},
    {.what = "EXT.L D4", .words = {0x48C4}, .mnemonic = kExt, .size = 2, .length = 2,
     .reg = 4},
    {.what = "MOVEM.L D0-D7/A0-A6,-(A7)", .words = {0x48E7, 0xFFFE}, .mnemonic = kMovem,
     .size = 2, .length = 4, .src = 0x27},
    {.what = "MOVEM.L (A7)+,D0/A0", .words = {0x4CDF, 0x0101}, .mnemonic = kMovem,
     .size = 2, .length = 4, .src = 0x1F},
    {.what = "MOVEM.W $1000.W,D1-D2", .words = {0x4CB8, 0x0006, 0x1000}, .mnemonic = kMovem,
     .size = 1, .length = 6, .src = 0x38},
    {.what = "0x4C80 (mode 0) decodes as EXT", .words = {0x4C80}, .mnemonic = kExt, .size = 1,
     .length = 2, .reg = 0},
    {.what = "TAS (A1)", .words = {0x4AD1}, .mnemonic = kTas, .size = 0, .length = 2,
     .src = 0x11},
    {.what = "TST.L D0", .words = {0x4A80}, .mnemonic = kTst, .size = 2, .length = 2},
    {.what = "TST.B (2,A3)", .words = {0x4A2B, 0x0002}, .mnemonic = kTst, .size = 0,
     .length = 4, .src = 0x2B},
    {.what = "NBCD D1", .words = {0x4801}, .mnemonic = kNbcd, .size = 0, .length = 2,
     .src = 0x01},
    {.what = "SWAP D5", .words = {0x4845}, .mnemonic = kSwap, .size = 1, .length = 2,
     .reg = 5},
    {.what = "PEA ($10,PC) has no target", .words = {0x487A, 0x0010}, .mnemonic = kPea,
     .size = 2, .length = 4, .src = 0x3A},
    {.what = "NEGX.B D0", .words = {0x4000}, .mnemonic = kNegx, .size = 0, .length = 2},
    {.what = "CLR.W D1", .words = {0x4241}, .mnemonic = kClr, .size = 1, .length = 2,
     .src = 0x01},
    {.what = "NEG.L (A0)+", .words = {0x4498}, .mnemonic = kNeg, .size = 2, .length = 2,
     .src = 0x18},
    {.what = "NOT.W -(A1)", .words = {0x4661}, .mnemonic = kNot, .size = 1, .length = 2,
     .src = 0x21},
    {.what = "CLR.L $123456", .words = {0x42B9, 0x0012, 0x3456}, .mnemonic = kClr, .size = 2,
     .length = 6, .src = 0x39},
    {.what = "0x4E74 decodes as NOT.W", .words = {0x4E74, 0x0000}, .mnemonic = kNot,
     .size = 1, .length = 4, .src = 0x34},
    {.what = "0x4C00 decodes as NEG.B", .words = {0x4C00}, .mnemonic = kNeg, .size = 0,
     .length = 2},
    {.what = "0x4E7C decodes as NOT.W #imm", .words = {0x4E7C, 0x0000}, .mnemonic = kNot,
     .size = 1, .length = 4, .src = 0x3C},
    {.what = "0x4100 is invalid", .words = {0x4100}, .mnemonic = kInvalid, .size = -1,
     .length = 2},

    // Group 5: DBcc, Scc, ADDQ, SUBQ.
    {.what = "DBF D1 backwards", .words = {0x51C9, 0xFFEE}, .mnemonic = kDbcc, .size = 1,
     .length = 4, .reg = 1, .target = 0x0FF0, .has_target = 1},
    {.what = "DBNE D0 forwards", .words = {0x56C8, 0x001E}, .mnemonic = kDbcc, .size = 1,
     .length = 4, .reg = 0, .target = 0x1020, .has_target = 1},
    {.what = "SEQ D0", .words = {0x57C0}, .mnemonic = kScc, .size = 0, .length = 2},
    {.what = "ST ($10,A0)", .words = {0x50E8, 0x0010}, .mnemonic = kScc, .size = 0,
     .length = 4, .src = 0x28},
    {.what = "ADDQ.W #1,A0 is long", .words = {0x5248}, .mnemonic = kAddq, .size = 2,
     .length = 2, .src = 0x08, .imm = 1},
    {.what = "ADDQ.L #8,D3", .words = {0x5083}, .mnemonic = kAddq, .size = 2, .length = 2,
     .src = 0x03, .imm = 8},
    {.what = "SUBQ.B #3,(A1)", .words = {0x5711}, .mnemonic = kSubq, .size = 0, .length = 2,
     .src = 0x11, .imm = 3},
    {.what = "SUBQ.W #2,A7 is long", .words = {0x554F}, .mnemonic = kSubq, .size = 2,
     .length = 2, .src = 0x0F, .imm = 2},

    // Group 6: branches.
    {.what = "BRA.W +$10", .words = {0x6000, 0x0010}, .mnemonic = kBra, .size = -1,
     .length = 4, .target = 0x1012, .has_target = 1},
    {.what = "BRA.S to itself", .words = {0x60FE}, .mnemonic = kBra, .size = -1, .length = 2,
     .target = 0x1000, .has_target = 1},
    // $FF is a short branch by -1 on the 68000; the words after it are not its own.
    {.what = "BSR.S by -1", .words = {0x61FF, 0x0000, 0x0100}, .mnemonic = kBsr, .size = -1,
     .length = 2, .target = 0x1001, .has_target = 1},
    {.what = "BNE.S by -1", .words = {0x66FF}, .mnemonic = kBcc, .size = -1, .length = 2,
     .target = 0x1001, .has_target = 1},
    {.what = "BEQ.S +4", .words = {0x6704}, .mnemonic = kBcc, .size = -1, .length = 2,
     .target = 0x1006, .has_target = 1},
    {.what = "BNE.S -128", .words = {0x6680}, .mnemonic = kBcc, .size = -1, .length = 2,
     .target = 0x0F82, .has_target = 1},
    {.what = "BGE.W -256", .words = {0x6C00, 0xFF00}, .mnemonic = kBcc, .size = -1,
     .length = 4, .target = 0x0F02, .has_target = 1},

    // Group 7: MOVEQ.
    {.what = "MOVEQ #-1,D7", .words = {0x7EFF}, .mnemonic = kMoveq, .size = 2, .length = 2,
     .reg = 7, .imm = -1},
    {.what = "MOVEQ #127,D0", .words = {0x707F}, .mnemonic = kMoveq, .size = 2, .length = 2,
     .reg = 0, .imm = 127},
    {.what = "MOVEQ with bit 8 set is invalid", .words = {0x7100}, .mnemonic = kInvalid,
     .size = 2, .length = 2, .reg = 0},

    // Group 8: DIVU, DIVS, SBCD, OR.
    {.what = "DIVU.W #10,D1", .words = {0x82FC, 0x000A}, .mnemonic = kDivu, .size = 1,
     .length = 4, .src = 0x3C, .reg = 1},
    {.what = "DIVS.W (A0),D2", .words = {0x85D0}, .mnemonic = kDivs, .size = 1, .length = 2,
     .src = 0x10, .reg = 2},
    {.what = "SBCD D1,D0", .words = {0x8101}, .mnemonic = kSbcd, .size = 0, .length = 2,
     .src = 1, .reg = 0, .reg_mem = 0},
    {.what = "SBCD -(A1),-(A2)", .words = {0x8509}, .mnemonic = kSbcd, .size = 0,
     .length = 2, .src = 1, .reg = 2, .reg_mem = 1},
    {.what = "OR.B D1,(A3)", .words = {0x8313}, .mnemonic = kOr, .size = 0, .length = 2,
     .src = 0x13, .reg = 1},
    {.what = "OR.W $1234.W,D4", .words = {0x8878, 0x1234}, .mnemonic = kOr, .size = 1,
     .length = 4, .src = 0x38, .reg = 4},

    // Groups 9 and 13: SUB and ADD families.
    {.what = "SUBA.W D0,A1", .words = {0x92C0}, .mnemonic = kSuba, .size = 1, .length = 2,
     .src = 0x00, .reg = 1},
    {.what = "SUBA.L #4,A7", .words = {0x9FFC, 0x0000, 0x0004}, .mnemonic = kSuba, .size = 2,
     .length = 6, .src = 0x3C, .reg = 7},
    {.what = "SUBX.L D1,D2", .words = {0x9581}, .mnemonic = kSubx, .size = 2, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "SUBX.B -(A0),-(A1)", .words = {0x9308}, .mnemonic = kSubx, .size = 0,
     .length = 2, .src = 0x08, .reg = 1, .reg_mem = 1},
    {.what = "SUB.W (A0)+,D1", .words = {0x9258}, .mnemonic = kSub, .size = 1, .length = 2,
     .src = 0x18, .reg = 1},
    {.what = "SUB.L D2,(4,A5)", .words = {0x95AD, 0x0004}, .mnemonic = kSub, .size = 2,
     .length = 4, .src = 0x2D, .reg = 2},
    {.what = "ADDA.W D1,A2", .words = {0xD4C1}, .mnemonic = kAdda, .size = 1, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "ADDA.L #$10000,A0", .words = {0xD1FC, 0x0001, 0x0000}, .mnemonic = kAdda,
     .size = 2, .length = 6, .src = 0x3C, .reg = 0},
    {.what = "ADDX.W D1,D2", .words = {0xD541}, .mnemonic = kAddx, .size = 1, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "ADDX.L -(A3),-(A4)", .words = {0xD98B}, .mnemonic = kAddx, .size = 2,
     .length = 2, .src = 0x0B, .reg = 4, .reg_mem = 1},
    {.what = "ADD.B D1,D2", .words = {0xD401}, .mnemonic = kAdd, .size = 0, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "ADD.W D0,(10,A1,A2.L)", .words = {0xD171, 0xA810}, .mnemonic = kAdd, .size = 1,
     .length = 4, .src = 0x31, .reg = 0},

    // Group 11: CMPA, CMPM, EOR, CMP.
    {.what = "CMPA.L A0,A1", .words = {0xB3C8}, .mnemonic = kCmpa, .size = 2, .length = 2,
     .src = 0x08, .reg = 1},
    {.what = "CMPA.W #2,A3", .words = {0xB6FC, 0x0002}, .mnemonic = kCmpa, .size = 1,
     .length = 4, .src = 0x3C, .reg = 3},
    {.what = "CMPM.B (A0)+,(A1)+", .words = {0xB308}, .mnemonic = kCmpm, .size = 0,
     .length = 2, .src = 0x08, .reg = 1},
    {.what = "CMPM.L (A2)+,(A3)+", .words = {0xB78A}, .mnemonic = kCmpm, .size = 2,
     .length = 2, .src = 0x0A, .reg = 3},
    {.what = "EOR.W D3,D4", .words = {0xB744}, .mnemonic = kEor, .size = 1, .length = 2,
     .src = 0x04, .reg = 3},
    {.what = "EOR.B D0,-(A7)", .words = {0xB127}, .mnemonic = kEor, .size = 0, .length = 2,
     .src = 0x27, .reg = 0},
    {.what = "CMP.L ($10,A0),D5", .words = {0xBAA8, 0x0010}, .mnemonic = kCmp, .size = 2,
     .length = 4, .src = 0x28, .reg = 5},
    {.what = "CMP.B #$20,D1", .words = {0xB23C, 0x0020}, .mnemonic = kCmp, .size = 0,
     .length = 4, .src = 0x3C, .reg = 1},

    // Group 12: MULU, MULS, ABCD, EXG, AND.
    {.what = "MULU.W D1,D2", .words = {0xC4C1}, .mnemonic = kMulu, .size = 1, .length = 2,
     .src = 0x01, .reg = 2},
    {.what = "MULS.W #-3,D0", .words = {0xC1FC, 0xFFFD}, .mnemonic = kMuls, .size = 1,
     .length = 4, .src = 0x3C, .reg = 0},
    {.what = "ABCD D1,D0", .words = {0xC101}, .mnemonic = kAbcd, .size = 0, .length = 2,
     .src = 1, .reg = 0},
    {.what = "ABCD -(A0),-(A1)", .words = {0xC308}, .mnemonic = kAbcd, .size = 0, .length = 2,
     .src = 0, .reg = 1, .reg_mem = 1},
    {.what = "EXG D1,D2", .words = {0xC342}, .mnemonic = kExg, .size = 2, .length = 2},
    {.what = "EXG A1,A2", .words = {0xC34A}, .mnemonic = kExg, .size = 2, .length = 2},
    {.what = "EXG D3,A4", .words = {0xC78C}, .mnemonic = kExg, .size = 2, .length = 2},
    {.what = "AND.W #$00FF,D0", .words = {0xC07C, 0x00FF}, .mnemonic = kAnd, .size = 1,
     .length = 4, .src = 0x3C, .reg = 0},
    {.what = "AND.L D1,(A2)", .words = {0xC392}, .mnemonic = kAnd, .size = 2, .length = 2,
     .src = 0x12, .reg = 1},

    // Group 14: shifts and rotates.
    {.what = "ASL.W (A0)", .words = {0xE1D0}, .mnemonic = kAsl, .size = 1, .length = 2,
     .src = 0x10, .mem_shift = 1},
    {.what = "LSR.W ($10,A1)", .words = {0xE2E9, 0x0010}, .mnemonic = kLsr, .size = 1,
     .length = 4, .src = 0x29, .mem_shift = 1},
    {.what = "ROXL.W (A2)+", .words = {0xE5DA}, .mnemonic = kRoxl, .size = 1, .length = 2,
     .src = 0x1A, .mem_shift = 1},
    {.what = "ROR.W -(A3)", .words = {0xE6E3}, .mnemonic = kRor, .size = 1, .length = 2,
     .src = 0x23, .mem_shift = 1},
    {.what = "ASR.L #8,D0", .words = {0xE080}, .mnemonic = kAsr, .size = 2, .length = 2,
     .src = -1, .reg = 0, .imm = 8},
    {.what = "LSL.B #3,D1", .words = {0xE709}, .mnemonic = kLsl, .size = 0, .length = 2,
     .src = -1, .reg = 1, .imm = 3},
    {.what = "ROXR.W D2,D3", .words = {0xE473}, .mnemonic = kRoxr, .size = 1, .length = 2,
     .src = 2, .reg = 3},
    {.what = "ROL.L D4,D5", .words = {0xE9BD}, .mnemonic = kRol, .size = 2, .length = 2,
     .src = 4, .reg = 5},
    {.what = "ASL.W #1,D6", .words = {0xE346}, .mnemonic = kAsl, .size = 1, .length = 2,
     .src = -1, .reg = 6, .imm = 1},
    {.what = "LSR.L #1,D7", .words = {0xE28F}, .mnemonic = kLsr, .size = 2, .length = 2,
     .src = -1, .reg = 7, .imm = 1},
    {.what = "ROR.B #2,D0", .words = {0xE418}, .mnemonic = kRor, .size = 0, .length = 2,
     .src = -1, .reg = 0, .imm = 2},
    {.what = "ROXL.L #7,D1", .words = {0xEF91}, .mnemonic = kRoxl, .size = 2, .length = 2,
     .src = -1, .reg = 1, .imm = 7},

    // Lines A and F.
    {.what = "line A", .words = {0xA000}, .mnemonic = kIllegal, .size = -1, .length = 2},
    {.what = "line F", .words = {0xF000}, .mnemonic = kIllegal, .size = -1, .length = 2},
    {.what = "erased flash", .words = {0xFFFF}, .mnemonic = kIllegal, .size = -1, .length = 2},
};

// Decodes each table row at its own address in a fresh image and compares every field of the
// record against the row.
TEST(Decoder, DecodesEachOpcodeGroup) {
  for (const DecodeCase& c : kDecodeCases) {
    SCOPED_TRACE(c.what);
    TestImage img(0x4000);
    // Trailing bytes that would show up as extra words if the decoder over-fetched.
    uint32_t end = c.addr;
    // put takes a braced list, so the words go in one at a time and end tracks the address after
    // them.
    for (uint16_t w : c.words) end = img.put(end, {w});
    // $ABCD words follow the instruction, so a decoder that reads too many extension words picks
    // them up and fails the length or word checks.
    img.put(end, {0xABCD, 0xABCD, 0xABCD});

    DecodedInsn insn;
    // decode_insn succeeds even for invalid rows; invalidity shows in the mnemonic (kInvalid or
    // kIllegal), not in the return value.
    ASSERT_TRUE(decode_insn(&img.rom, c.addr, &insn));
    EXPECT_EQ(insn.address, c.addr);
    EXPECT_EQ(insn.mnemonic, c.mnemonic);
    EXPECT_EQ(insn.size, c.size);
    EXPECT_EQ(insn.length, c.length);
    EXPECT_EQ(insn.word_count, static_cast<int>(c.length / 2));
    // Limited to the instruction's own words, because rows such as BSR.S by -1 list words that
    // belong to whatever comes next.
    for (size_t i = 0; i < c.words.size() && i < c.length / 2; ++i)
      EXPECT_EQ(insn.words[i], c.words[i]) << "word " << i;
    EXPECT_EQ(insn.src_ea, c.src);
    EXPECT_EQ(insn.dst_ea, c.dst);
    EXPECT_EQ(insn.reg, c.reg);
    EXPECT_EQ(insn.imm, c.imm);
    EXPECT_EQ(insn.target, c.target);
    EXPECT_EQ(insn.has_target, c.has_target);
    EXPECT_EQ(insn.direction, c.direction);
    EXPECT_EQ(insn.reg_mem, c.reg_mem);
    EXPECT_EQ(insn.mem_shift, c.mem_shift);
  }
}

// A game that allows 68020 branches reads $FF as a 32-bit displacement in two words.
TEST(Decoder, LongBranchesOnlyWhenAllowed) {
  TestImage img(0x4000);
  img.put(0x1000, {0x61FF, 0x0000, 0x0100});
  img.put(0x2000, {0x67FF, 0xFFFF, 0xFFF0});
  DecodedInsn insn;
  // The flag belongs to the decoder and persists between calls, so it is switched back off below
  // to keep the 68000 reading for the remaining tests.
  decoder_set_68020_branches(true);
  ASSERT_TRUE(decode_insn(&img.rom, 0x1000, &insn));
  EXPECT_EQ(insn.length, 6u);
  // The $FF byte selects a 32-bit displacement in the next two words: $1002 + $100 = $1102, and
  // $2002 + $FFFFFFF0 (-16) = $1FF2.
  EXPECT_EQ(insn.target, 0x1102u);
  ASSERT_TRUE(decode_insn(&img.rom, 0x2000, &insn));
  EXPECT_EQ(insn.length, 6u);
  EXPECT_EQ(insn.target, 0x1FF2u);
  decoder_set_68020_branches(false);
  ASSERT_TRUE(decode_insn(&img.rom, 0x2000, &insn));
  // Without the flag the same word is BEQ.S by -1: length 2 and target $2002 - 1 = $2001.
  EXPECT_EQ(insn.length, 2u);
  EXPECT_EQ(insn.target, 0x2001u);
}

// Tries all 65,536 first words with zero bytes after them; extension words never reach past the
// 0x100-byte image, since five words from $10 end at $1A.
TEST(Decoder, EveryOpcodeWordFitsTheRecord) {
  // Every opcode word decodes to a known id and at most five words.
  TestImage img(0x100);
  // A uint32_t counter lets op <= 0xFFFF become false; a 16-bit counter would wrap to 0 and loop
  // forever.
  for (uint32_t op = 0; op <= 0xFFFF; ++op) {
    img.put(0x10, {static_cast<uint16_t>(op)});
    DecodedInsn insn;
    ASSERT_TRUE(decode_insn(&img.rom, 0x10, &insn));
    // ASSERT stops at the first bad opcode, printed in hex, instead of reporting thousands of
    // failures.
    ASSERT_LE(insn.mnemonic, 84u) << std::hex << op;
    ASSERT_GE(insn.word_count, 1) << std::hex << op;
    ASSERT_LE(insn.word_count, 5) << std::hex << op;
    ASSERT_EQ(insn.length, 2u * static_cast<uint32_t>(insn.word_count)) << std::hex << op;
    ASSERT_EQ(insn.words[0], op);
  }
}

// The same record is decoded twice. The JSR abs.L leaves a target, three words and a length of 6
// behind, so the NOP checks that each of those is reset, and that reg returns to -1.
TEST(Decoder, StaleRecordIsCleared) {
  TestImage img(0x2000);
  img.put(0x100, {0x4EB9, 0x0001, 0x2345});  // JSR abs.L: target, words, length
  img.put(0x200, {0x4E71});
  DecodedInsn insn;
  ASSERT_TRUE(decode_insn(&img.rom, 0x100, &insn));
  ASSERT_TRUE(decode_insn(&img.rom, 0x200, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kNop});
  EXPECT_EQ(insn.length, 2u);
  EXPECT_EQ(insn.has_target, 0);
  EXPECT_EQ(insn.target, 0u);
  EXPECT_EQ(insn.words[1], 0);
  EXPECT_EQ(insn.reg, -1);
}

// Reads past the image's end supply $FFFF, which decodes as line F and so as kIllegal.
TEST(Decoder, PastTheEndReadsAsAllOnes) {
  // Odd-sized image: the last even offset has only one byte.
  TestImage odd(0x1001);
  odd.put(0x0FFE, {0x4E71});
  odd.bytes[0x1000] = 0x4E;
  DecodedInsn insn;
  ASSERT_TRUE(decode_insn(&odd.rom, 0x0FFE, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kNop});
  // At $1000 only one byte exists, so the whole word reads as $FFFF rather than $4E followed by a
  // filler byte.
  ASSERT_TRUE(decode_insn(&odd.rom, 0x1000, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kIllegal});
  EXPECT_EQ(insn.words[0], 0xFFFF);
  // An address wholly outside the image is one illegal word, length 2.
  ASSERT_TRUE(decode_insn(&odd.rom, 0x5000, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kIllegal});
  EXPECT_EQ(insn.length, 2u);

  // Extension words that run off the end arrive as 0xFFFF.
  TestImage img(0x1000);
  // The JSR's second word is inside the image and its third is past the end, so the target is
  // $0001FFFF and the length is still 6.
  img.put(0x0FFC, {0x4EB9, 0x0001});
  ASSERT_TRUE(decode_insn(&img.rom, 0x0FFC, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kJsr});
  EXPECT_EQ(insn.length, 6u);
  EXPECT_EQ(insn.target, 0x0001FFFFu);
  // An address at the very top of the address space does not wrap into the image.
  ASSERT_TRUE(decode_insn(&img.rom, 0xFFFFFFFEu, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kIllegal});
}

TEST(Decoder, MissingRecordOrImage) {
  TestImage img(0x100);
  // Without a record there is nothing to fill, so decode_insn returns false.
  EXPECT_FALSE(decode_insn(&img.rom, 0, nullptr));
  DecodedInsn insn;
  // A null image succeeds and reads like an empty one: every word is $FFFF.
  ASSERT_TRUE(decode_insn(nullptr, 0x200, &insn));
  EXPECT_EQ(insn.mnemonic, uint32_t{kIllegal});
}

// decode_ea_ext appends the extension words for a given mode, register and size to the record. It
// advances *fetch past them and returns how many it took. Immediates take one word for byte and
// word sizes and two for long. Absolute long takes two, and the reserved mode 7 registers 5 to 7
// take none.
TEST(Decoder, EaExtensionWordCounts) {
  struct Case {
    int mode, reg, size, words;
  } cases[] = {
      {0, 3, 1, 0}, {1, 0, 2, 0}, {2, 1, 0, 0}, {3, 7, 1, 0}, {4, 7, 2, 0},  // no words
      {5, 2, 1, 1}, {6, 0, 2, 1},                                            // d16 / d8+index
      {7, 0, 2, 1}, {7, 1, 0, 2}, {7, 2, 0, 1}, {7, 3, 2, 1},                // abs, PC-relative
      {7, 4, 0, 1}, {7, 4, 1, 1}, {7, 4, 2, 2},                              // #immediate
      {7, 5, 2, 0}, {7, 7, 2, 0},                                            // reserved
  };
  TestImage img(0x100);
  // The NOP gives a one-word record, and the marker words after it show exactly which words were
  // appended.
  img.put(0x0E, {0x4E71, 0x1111, 0x2222, 0x3333});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " reg " << c.reg);
    DecodedInsn insn;
    // Decoded again on every pass, so each case appends to a one-word record rather than to the
    // previous case's words.
    decode_insn(&img.rom, 0x0E, &insn);  // a one-word record to append to
    uint32_t fetch = 0x10;
    EXPECT_EQ(decode_ea_ext(&img.rom, &fetch, &insn, c.mode, c.reg, c.size), c.words);
    EXPECT_EQ(fetch, 0x10u + 2u * static_cast<uint32_t>(c.words));
    EXPECT_EQ(insn.word_count, 1 + c.words);
    if (c.words > 0) {
      EXPECT_EQ(insn.words[1], 0x1111);
    }
    if (c.words > 1) {
      EXPECT_EQ(insn.words[2], 0x2222);
    }
  }
}

// [SECTION] Validation

TEST(Validator, ClassesByRule) {
  // The legality codes are the indexes of the names checked in LegalityNames: 0 legal, 1 size, 3
  // destination EA, 5 not 68000, 6 opcode. BSR.L is 5 unless allow_020 is set. MOVE.B to an
  // address register is a size error. PC-relative and immediate destinations are destination
  // errors.
  struct Case {
    const char* what;
    std::vector<uint16_t> words;
    bool allow_020;
    int legality;
  } cases[] = {
      {"BSR.L on the 68000", {0x61FF, 0x0000, 0x0100}, false, 5},
      {"BSR.L with 68020 branches", {0x61FF, 0x0000, 0x0100}, true, 0},
      {"BEQ.L on the 68000", {0x67FF, 0x0000, 0x0010}, false, 5},
      {"BRA.W", {0x6000, 0x0010}, false, 0},
      {"BRA.S", {0x60FE}, false, 0},
      {"invalid group 0 row", {0x00C0, 0x1234}, false, 6},
      {"invalid MOVEQ", {0x7100}, false, 6},
      {"invalid group 4 word", {0x4100}, false, 6},
      {"MOVE.W D0,(4,PC)", {0x35C0, 0x0004}, false, 3},
      {"MOVE.W D0,(4,PC,D0)", {0x37C0, 0x0004}, false, 3},
      {"MOVE.W D0,#imm", {0x39C0, 0x0000}, false, 3},
      {"MOVE.L D0 to mode 7 register 5 passes", {0x2BC0}, false, 0},
      {"MOVE.B D0,D1", {0x1200}, false, 0},
      {"MOVE.B D0,A0", {0x1040}, false, 1},
      {"MOVEA.W D1,A6", {0x3C41}, false, 0},
      {"CLR.W A0", {0x4248}, false, 3},
      {"CLR.L $123456", {0x42B9, 0x0012, 0x3456}, false, 0},
      {"NEG.W (d16,PC)", {0x447A, 0x0000}, false, 3},
      {"NOT.W #imm (0x4E7C)", {0x4E7C, 0x0000}, false, 3},
      {"NBCD A0", {0x4808}, false, 3},
      {"TAS (d16,PC)", {0x4AFA, 0x0000}, false, 3},
      {"SEQ D0", {0x57C0}, false, 0},
      {"EOR.W D0,#imm", {0xB17C, 0x0000}, false, 3},
      {"EOR.W D0,(d16,PC)", {0xB17A, 0x0000}, false, 3},
      {"EOR.B D0,-(A7)", {0xB127}, false, 0},
      {"line A is legal ILLEGAL", {0xA000}, false, 0},
      {"MOVEC passes", {0x4E7B, 0x0801}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestImage img(0x2000);
    uint32_t end = 0x1000;
    for (uint16_t w : c.words) end = img.put(end, {w});
    DecodedInsn insn;
    // The decode result is not checked; the validator judges only the record it is given.
    decode_insn(&img.rom, 0x1000, &insn);
    EXPECT_EQ(insn_validate(&insn, c.allow_020), c.legality);
  }
}

TEST(Validator, LegalityNames) {
  const char* names[] = {"legal",
                         "illegal-size",
                         "illegal-src-ea",
                         "illegal-dst-ea",
                         "illegal-reserved-size",
                         "illegal-non-mc68000",
                         "illegal-opcode"};
  // Codes 0..6 have names; both neighbours of that range, -1 and 7, give "?".
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(insn_legality_name(i), names[i]);
  EXPECT_STREQ(insn_legality_name(-1), "?");
  EXPECT_STREQ(insn_legality_name(7), "?");
}

// [SECTION] Flow and register predicates

DecodedInsn decode_words(std::initializer_list<uint16_t> words) {
  TestImage img(0x2000);
  img.put(0x1000, words);
  DecodedInsn insn;
  decode_insn(&img.rom, 0x1000, &insn);
  return insn;
}

// insn_ends_flow is true for unconditional transfers (JMP, BRA, RTS, RTE, RTR) and for illegal
// words. insn_is_call is true for JSR and BSR. Conditional branches, DBcc, STOP and TRAP are
// neither, and a null record is false for both.
TEST(Predicates, FlowEndsAndCalls) {
  struct Case {
    const char* what;
    std::initializer_list<uint16_t> words;
    bool ends, call;
  } cases[] = {
      {"JMP (A0)", {0x4ED0}, true, false},       {"BRA.S", {0x60FE}, true, false},
      {"RTS", {0x4E75}, true, false},            {"RTE", {0x4E73}, true, false},
      {"RTR", {0x4E77}, true, false},            {"ILLEGAL", {0x4AFC}, true, false},
      {"line F", {0xF000}, true, false},         {"JSR (A0)", {0x4E90}, false, true},
      {"BSR.S", {0x6102}, false, true},          {"BEQ.S", {0x6702}, false, false},
      {"DBF", {0x51C8, 0xFFFE}, false, false},   {"STOP", {0x4E72, 0x2700}, false, false},
      {"TRAP #0", {0x4E40}, false, false},       {"NOP", {0x4E71}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedInsn insn = decode_words(c.words);
    EXPECT_EQ(insn_ends_flow(&insn), c.ends);
    EXPECT_EQ(insn_is_call(&insn), c.call);
  }
  EXPECT_FALSE(insn_ends_flow(nullptr));
  EXPECT_FALSE(insn_is_call(nullptr));
}

// insn_preserves_reg answers true only for instructions known to leave address register n alone.
// Using An to address memory or pushing through A7 counts against it, and unlisted instructions
// such as MOVEQ or BTST answer false. insn_writes_areg is true only for a direct write to An.
// Post-increment does not count, and ADDQ.L #4,A7 asked about A0 is false. MOVEM and EXG answer
// true for any n.
TEST(Predicates, PreservesAndWritesAddressRegisters) {
  struct Case {
    const char* what;
    std::initializer_list<uint16_t> words;
    int n;
    bool preserves, writes;
  } cases[] = {
      {"NOP", {0x4E71}, 0, true, false},
      {"MOVE.W (A0),D1 reads via A0", {0x3210}, 0, false, false},
      {"MOVE.W (A0),D1 with n=1", {0x3210}, 1, true, false},
      {"MOVE.W D0,-(A7) pushes", {0x3F00}, 1, false, false},
      {"MOVE.L (A0)+,D0 (post-increment not counted as a write)", {0x2018}, 0, false, false},
      {"MOVE.L A0,D0 only reads A0", {0x2008}, 0, true, false},
      {"MOVE.L D0,D1", {0x2200}, 3, true, false},
      {"MOVEQ #3,D1 is not listed", {0x7203}, 0, false, false},
      {"ADDQ.W #1,A0 with n=0", {0x5248}, 0, false, true},
      {"ADDQ.W #1,A0 with n=1", {0x5248}, 1, true, false},
      {"ADDQ.L #4,A7", {0x588F}, 0, false, false},
      {"ADD.W A0,D0 with n=0", {0xD048}, 0, false, false},
      {"ADD.W A0,D0 with n=2", {0xD048}, 2, true, false},
      {"LEA (4,A1),A2 with n=0", {0x45E9, 0x0004}, 0, true, false},
      {"LEA (4,A1),A2 with n=2", {0x45E9, 0x0004}, 2, false, true},
      {"LEA (2,A0),A0 with n=0", {0x41E8, 0x0002}, 0, false, true},
      {"LEA $FF8000,A7", {0x4FF9, 0x00FF, 0x8000}, 0, false, false},
      {"MOVEA.L D0,A1 with n=1", {0x2240}, 1, false, true},
      {"MOVEA.L D0,A1 with n=0", {0x2240}, 0, true, false},
      {"ADDA.W D1,A2 with n=2", {0xD4C1}, 2, false, true},
      {"SUBA.L #4,A7 with n=7", {0x9FFC, 0x0000, 0x0004}, 7, false, true},
      {"CMPA.L A0,A1", {0xB3C8}, 3, false, false},
      {"LSL.W #1,D0", {0xE348}, 0, true, false},
      {"ROL.L D4,D5", {0xE9BD}, 0, true, false},
      {"BCLR #0,D0", {0x0880, 0x0000}, 0, true, false},
      {"BTST #0,D0 is not listed", {0x0800, 0x0000}, 0, false, false},
      {"CLR.W $1234.W", {0x4278, 0x1234}, 0, true, false},
      {"JSR $1000.W", {0x4EB8, 0x1000}, 0, false, false},
      {"LINK A6,#-8 with n=6", {0x4E56, 0xFFF8}, 6, false, true},
      {"UNLK A6 with n=5", {0x4E5E}, 5, false, false},
      {"MOVE USP,A3 with n=3", {0x4E6B}, 3, false, true},
      {"MOVEM writes any register", {0x4CDF, 0x0101}, 4, false, true},
      {"EXG D1,D2 writes any register", {0xC342}, 4, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodedInsn insn = decode_words(c.words);
    EXPECT_EQ(insn_preserves_reg(&insn, c.n), c.preserves);
    EXPECT_EQ(insn_writes_areg(&insn, c.n), c.writes);
  }
}

// [SECTION] Balanced MOVEM saves

TEST(MovemBalancedReturn, StraightLineRoutines) {
  // movem_balanced_return follows straight-line code from the address to an RTS. It needs a
  // MOVEM.L save to -(A7) to be matched by a MOVEM.L (A7)+ restore of the same registers. The
  // predecrement mask is bit-reversed: save $8040 and restore $0201 are both D0/A1, while restore
  // $0101 (D0/A0) does not match. A second save, a word restore, another push, a write to An for
  // the given n, a JSR without a static target or a conditional branch all give false.
  struct Case {
    const char* what;
    std::initializer_list<uint16_t> code;
    int n;
    bool balanced;
  } cases[] = {
      {"save, work, restore, return",
       {0x48E7, 0x8040, 0x4E71, 0x4CDF, 0x0201, 0x4E75}, 0, true},
      {"bare RTS", {0x4E75}, 0, true},
      {"restore of another register set", {0x48E7, 0x8040, 0x4CDF, 0x0101, 0x4E75}, 0, false},
      {"word restore of a long save", {0x48E7, 0x8040, 0x4C9F, 0x0201, 0x4E75}, 0, false},
      {"return without restore", {0x48E7, 0x8040, 0x4E71, 0x4E75}, 0, false},
      {"second save", {0x48E7, 0x8040, 0x48E7, 0x8040, 0x4E75}, 0, false},
      {"LEA into A2 with n=0", {0x45E9, 0x0004, 0x4E75}, 0, true},
      {"LEA into A2 with n=2", {0x45E9, 0x0004, 0x4E75}, 2, false},
      {"push of a data register", {0x2F00, 0x4E75}, 0, false},
      {"JSR (A0) has no static target", {0x4E90, 0x4E75}, 0, false},
      {"branch ends straight-line code", {0x6702, 0x4E71, 0x4E75}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestImage img(0x2000);
    img.put(0x1000, c.code);
    // The last argument is the call depth, 0 for the routine first asked about.
    EXPECT_EQ(movem_balanced_return(&img.rom, 0x1000, c.n, 0), c.balanced);
  }
}

TEST(MovemBalancedReturn, CallsAndLimits) {
  TestImage img(0x4000);
  // BSR.W to a balanced routine, then RTS.
  img.put(0x1000, {0x6100, 0x00FE, 0x4E75});  // target $1100
  img.put(0x1100, {0x48E7, 0x8040, 0x4CDF, 0x0201, 0x4E75});
  EXPECT_TRUE(movem_balanced_return(&img.rom, 0x1000, 0, 0));
  // JSR $1200.W to a routine that loads A0.
  img.put(0x1010, {0x4EB8, 0x1200, 0x4E75});
  img.put(0x1200, {0x41E8, 0x0002, 0x4E75});
  EXPECT_FALSE(movem_balanced_return(&img.rom, 0x1010, 0, 0));
  // The called routine loads A0 with LEA, which breaks the routine for n 0 but not for n 1.
  EXPECT_TRUE(movem_balanced_return(&img.rom, 0x1010, 1, 0));

  // Nested calls: routines at depth 0..4 are looked at, depth 5 gives up.
  // Each link is JSR next.W; RTS, and the last routine is a bare RTS.
  auto chain = [&](uint32_t base, int links) {
    for (int i = 0; i < links; ++i) {
      uint32_t at = base + 0x10u * static_cast<uint32_t>(i);
      img.put(at, {0x4EB8, static_cast<uint16_t>(at + 0x10), 0x4E75});
    }
    img.put(base + 0x10u * static_cast<uint32_t>(links), {0x4E75});
  };
  chain(0x2000, 4);
  EXPECT_TRUE(movem_balanced_return(&img.rom, 0x2000, 0, 0));
  chain(0x2400, 5);
  EXPECT_FALSE(movem_balanced_return(&img.rom, 0x2400, 0, 0));
  // Starting the query at depth 5 gives up at once, even on the chain that passed from depth 0.
  EXPECT_FALSE(movem_balanced_return(&img.rom, 0x2000, 0, 5));

  // At most 256 instructions: RTS as the 256th passes, as the 257th does not.
  for (uint32_t a = 0x3000; a < 0x3000 + 2 * 255; a += 2) img.put(a, {0x4E71});
  img.put(0x3000 + 2 * 255, {0x4E75});
  EXPECT_TRUE(movem_balanced_return(&img.rom, 0x3000, 0, 0));
  img.put(0x2FFE, {0x4E71});
  EXPECT_FALSE(movem_balanced_return(&img.rom, 0x2FFE, 0, 0));

  // Running off the end of the image.
  TestImage small(0x100);
  // The second NOP is the image's last word; the next read is past the end and gives $FFFF, an
  // illegal word.
  small.put(0xFC, {0x4E71, 0x4E71});
  EXPECT_FALSE(movem_balanced_return(&small.rom, 0xFC, 0, 0));
}

// [SECTION] Return capture

TEST(CalleeCapturesReturn, RoutineShapes) {
  // callee_captures_return is true when every path from the entry pops the return address with a
  // long pop before anything else touches the stack. The pop may be MOVE.L (A7)+ into any register
  // or MOVEM.L (A7)+ with a non-empty mask. NOPs are stepped over and BRA is followed. A
  // conditional branch needs both paths to capture, and a loop back to itself answers false.
  struct Case {
    const char* what;
    std::initializer_list<uint16_t> code;
    bool captures;
  } cases[] = {
      {"MOVE.L (A7)+,A0", {0x205F, 0x4E75}, true},
      {"MOVE.L (A7)+,D0", {0x201F, 0x4E75}, true},
      {"NOP then MOVE.L (A7)+,A1", {0x4E71, 0x225F, 0x4E75}, true},
      {"MOVEM.L (A7)+,D0/A0", {0x4CDF, 0x0101, 0x4E75}, true},
      {"MOVEM.L (A7)+ with an empty mask", {0x4CDF, 0x0000, 0x4E75}, false},
      {"MOVEM.L to (A7)+ (register-to-memory bit)", {0x48DF, 0x0101, 0x4E75}, false},
      {"MOVEM.W (A7)+,D0/A1", {0x4C9F, 0x0201, 0x4E75}, false},
      {"MOVE.W (A7)+,D0 then RTS", {0x301F, 0x4E75}, false},
      {"ADDQ.L #4,A7 then RTS", {0x588F, 0x4E75}, false},
      {"push first", {0x2F00, 0x205F, 0x4E75}, false},
      {"JSR first", {0x4EB8, 0x1100, 0x205F}, false},
      {"PEA first", {0x4878, 0x1234, 0x205F}, false},
      {"LINK first", {0x4E56, 0xFFF8, 0x205F}, false},
      {"plain RTS", {0x4E75}, false},
      {"JMP (A0)", {0x4ED0}, false},
      {"BRA.S to a capture", {0x6002, 0x4E75, 0x205F}, true},
      {"BRA.S to itself", {0x60FE}, false},
      {"BEQ.S with both paths capturing", {0x6704, 0x205F, 0x4E75, 0x225F, 0x4E75}, true},
      {"BEQ.S with one path returning", {0x6704, 0x205F, 0x4E75, 0x4E75}, false},
      {"DBF loop back to itself", {0x51C8, 0xFFFE, 0x205F}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestImage img(0x2000);
    img.put(0x1000, c.code);
    EXPECT_EQ(callee_captures_return(&img.rom, 0x1000), c.captures);
    // Asking again gives the same answer: nothing carries over between questions.
    EXPECT_EQ(callee_captures_return(&img.rom, 0x1000), c.captures);
  }
}

// A capture in the last word is still found, but an odd address, the image end and the top of the
// address space all answer false.
TEST(CalleeCapturesReturn, ImageEdgeAndMemoLimit) {
  TestImage img(0x1000);
  img.put(0xFFE, {0x205F});
  EXPECT_TRUE(callee_captures_return(&img.rom, 0xFFE));
  EXPECT_FALSE(callee_captures_return(&img.rom, 0xFFF));
  EXPECT_FALSE(callee_captures_return(&img.rom, 0x1000));
  EXPECT_FALSE(callee_captures_return(&img.rom, 0xFFFFFFFFu));

  // 95 NOPs and the capture fill the 96-entry memo exactly; one NOP more does not fit.
  TestImage big(0x1000);
  // Puts 96 NOPs from $100 to $1BE and the capture at $1C0. From $102 that is 95 NOPs plus the
  // capture, 96 addresses; from $100 it is 97.
  for (uint32_t a = 0x100; a < 0x100 + 2 * 96; a += 2) big.put(a, {0x4E71});
  big.put(0x100 + 2 * 96, {0x205F});
  EXPECT_TRUE(callee_captures_return(&big.rom, 0x102));
  EXPECT_FALSE(callee_captures_return(&big.rom, 0x100));
}

// Here the caller supplies the memo. capture_memo_reset binds it to an image and empties it, and
// each address looked at takes one of its 96 entries.
TEST(CalleeCapturesReturn, MemoResetStartsClean) {
  TestImage img(0x1000);
  for (uint32_t a = 0x100; a < 0x100 + 2 * 96; a += 2) img.put(a, {0x4E71});
  img.put(0x100 + 2 * 96, {0x205F});
  img.put(0x800, {0x205F});

  CaptureMemo memo;
  capture_memo_reset(&memo, &img.rom);
  // The answer is false, yet the 96 visited addresses stay recorded.
  EXPECT_FALSE(captures_return_memo(&memo, 0x100));  // fills the memo
  EXPECT_EQ(memo.count, 96);
  // $800 is a capture, but a full memo cannot take its entry, so the answer is false.
  EXPECT_FALSE(captures_return_memo(&memo, 0x800));  // full: no room to decide
  capture_memo_reset(&memo, &img.rom);
  EXPECT_EQ(memo.count, 0);
  EXPECT_TRUE(captures_return_memo(&memo, 0x800));
  EXPECT_TRUE(captures_return_memo(&memo, 0x800));  // answered from the memo
  // The repeat question is answered from the stored entry, so no second entry is added.
  EXPECT_EQ(memo.count, 1);
}

// [SECTION] Inline data behind a call

// MOVEM.L D0/A0,-(A7); MOVEA.L (8,A7),A0 — the common head of the routines below.
constexpr uint16_t kSaveD0A0[] = {0x48E7, 0x8080};
// After the two-long save, the return address is 8 bytes above A7.
constexpr uint16_t kLoadA0[] = {0x206F, 0x0008};
// MOVE.L A0,(8,A7); MOVEM.L (A7)+,D0/A0; RTS — the common tail.
constexpr uint16_t kStoreA0[] = {0x2F48, 0x0008};
// In post-increment order the low bits are D0..D7 and bits 8..15 are A0..A7, so $0101 is D0/A0 and
// undoes the kSaveD0A0 save.
constexpr uint16_t kRestoreD0A0[] = {0x4CDF, 0x0101};
constexpr uint16_t kRtsOp = 0x4E75;

// Builds a routine's words in order. Each add returns the routine, so calls chain; one overload
// takes braced lists and the other the fixed arrays above.
struct Routine {
  std::vector<uint16_t> words;
  Routine& add(std::initializer_list<uint16_t> w) {
    words.insert(words.end(), w);
    return *this;
  }
  template <size_t N>
  Routine& add(const uint16_t (&w)[N]) {
    words.insert(words.end(), w, w + N);
    return *this;
  }
};

// Places a routine at addr.
void place(TestImage& img, uint32_t addr, const Routine& r) {
  // Words go in one by one, with addr tracking where the next one lands.
  for (uint16_t w : r.words) addr = img.put(addr, {w});
}

// The body goes after the 8 bytes of save and load, between them and the store, restore and RTS.
// It sits at +8, with the return address in A0, and reads inline data through (A0)+.
Routine inline_reader(std::initializer_list<uint16_t> body) {
  Routine r;
  r.add(kSaveD0A0).add(kLoadA0).add(body).add(kStoreA0).add(kRestoreD0A0).add({kRtsOp});
  return r;
}

// resolve_return_rewrite returns where a call really resumes: the normal return plus the bytes the
// routine consumed through A0. A word read gives $1004 + 2 = $1006, a long $1008 and both together
// $100A. Any routine shape it cannot prove returns the normal address unchanged. That includes a
// lone byte read, which would leave the odd $1005.
TEST(ResolveReturnRewrite, InlineReads) {
  struct Case {
    const char* what;
    Routine routine;
    uint32_t expect;
  } cases[] = {
      {"one word read", inline_reader({0x3018}), 0x1006},
      {"one long read", inline_reader({0x2018}), 0x1008},
      {"word and long", inline_reader({0x3018, 0x2018}), 0x100A},
      {"one byte read leaves an odd return", inline_reader({0x1018}), 0x1004},
      {"two byte reads", inline_reader({0x1018, 0x1218}), 0x1006},
      {"unrelated work between reads", inline_reader({0x3018, 0x5281, 0x2018}), 0x100A},
      {"MOVEQ is not known to spare A0", inline_reader({0x3018, 0x7203, 0x2018}), 0x1004},
      {"MOVE.W (A0)+,(A1) is not a data read", inline_reader({0x3298}), 0x1004},
      {"A0 moved by LEA", inline_reader({0x3018, 0x41E8, 0x0002}), 0x1004},
      {"no store of A0", Routine().add(kSaveD0A0).add(kLoadA0).add({0x3018})
                             .add(kRestoreD0A0).add({kRtsOp}), 0x1004},
      {"restore not followed by RTS", Routine().add(kSaveD0A0).add(kLoadA0).add({0x3018})
                                          .add(kStoreA0).add(kRestoreD0A0).add({0x4E71}),
       0x1004},
      {"restore of another register set", Routine().add(kSaveD0A0).add(kLoadA0).add({0x3018})
                                              .add(kStoreA0).add({0x4CDF, 0x0201, kRtsOp}),
       0x1004},
      {"load from the wrong frame slot", Routine().add(kSaveD0A0).add({0x206F, 0x0004})
                                             .add({0x3018}).add(kStoreA0)
                                             .add(kRestoreD0A0).add({kRtsOp}),
       0x1004},
      {"no save first", Routine().add(kLoadA0).add({0x3018}).add(kStoreA0).add({kRtsOp}),
       0x1004},
      {"BSR to a balanced helper in between",
       inline_reader({0x3018, 0x6100, 0x0100}), 0x1006},  // BSR.W $210C
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestImage img(0x4000);
    place(img, 0x2000, c.routine);
    // Routine at $2000: save at +0, load at +4, body at +8, so the BSR.W is at $200A and reaches
    // $200C + $100 = $210C. This balanced helper does not disturb A0, so the word read still
    // counts.
    img.put(0x210C, {0x48E7, 0x8040, 0x4CDF, 0x0201, kRtsOp});  // balanced helper (BSR target)
    EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x2000, 0x1004), c.expect);
  }
}

// The string printer: MOVE.B (A0)+,D0; AND.W #$FF,D0; BEQ done; MOVE.B D0,$C00000;
// `nops` NOPs; BRA.W loop; done: EXG D0,A0; ADDQ #1,D0; BCLR #0,D0; EXG D0,A0; the tail.
// Offsets from the routine start: loop at +$08, BEQ at +$0E (BEQ.S without NOPs,
// else BEQ.W), so the body starts at +$10 or +$12.
Routine string_printer(uint16_t addq, uint16_t bclr_op, uint16_t bclr_ext, int nops = 0) {
  // The BEQ is at +$0E, so its displacement counts from +$10. The long BEQ.W form needs one more
  // word, moving the body to +$12.
  const uint32_t body = nops == 0 ? 0x10 : 0x12;
  // MOVE.B D0,$C00000 is three words; each NOP adds one.
  const uint32_t body_words = 3 + static_cast<uint32_t>(nops);
  const uint32_t bra = body + 2 * body_words;  // BRA.W, its displacement at bra + 2
  const uint32_t done = bra + 4;
  Routine r;
  r.add(kSaveD0A0).add(kLoadA0);
  r.add({0x1018, 0xC07C, 0x00FF});  // loop: MOVE.B (A0)+,D0; AND.W #$00FF,D0
  // With no NOPs: body $10, BRA.W at $16, done at $1A, so BEQ.S gets displacement $0A ($670A).
  if (nops == 0)
    r.add({static_cast<uint16_t>(0x6700 | (done - 0x10))});  // BEQ.S done
  else
    r.add({0x6700, static_cast<uint16_t>(done - 0x10)});  // BEQ.W done
  r.add({0x13C0, 0x00C0, 0x0000});  // MOVE.B D0,$C00000
  for (int i = 0; i < nops; ++i) r.add({0x4E71});
  // The displacement counts from the word after the BRA opcode: $08 - $18 = -$10 gives $FFF0.
  r.add({0x6000, static_cast<uint16_t>(0x08 - (bra + 2))});  // BRA.W loop
  // After the loop, A0 points one past the zero byte. ADDQ #1 followed by BCLR #0 rounds that up
  // to even.
  r.add({0xC188, addq, bclr_op});  // done: EXG D0,A0; ADDQ #1,D0; BCLR ...,D0
  // $FFFF means no extension word, as for BCLR Dn,D0.
  if (bclr_ext != 0xFFFF) r.add({bclr_ext});
  r.add({0xC188}).add(kStoreA0).add(kRestoreD0A0).add({kRtsOp});
  return r;
}

// A copy of a routine with one word replaced.
Routine patched(Routine r, size_t index, uint16_t word) {
  r.words.at(index) = word;
  return r;
}

// The text sits at the normal return. "AB\0" leaves A0 at $1007, which becomes $1008 after ADDQ
// and then BCLR. "ABC\0" gives $1009, rounded down to $1008, and the empty string gives $1006.
// With a long ADDQ, $1FFFF + 1 carries into $20000.
TEST(ResolveReturnRewrite, StringSkipAndAlign) {
  const Routine printer = string_printer(0x5280, 0x0880, 0x0000);  // ADDQ.L, BCLR #0
  struct Case {
    const char* what;
    Routine routine;
    uint32_t normal;
    std::string text;  // placed at the normal return, zero included where wanted
    uint32_t expect;
  } cases[] = {
      {"\"AB\" pads to even", printer, 0x1004, std::string("AB\0", 3), 0x1008},
      {"\"ABC\" ends even", printer, 0x1004, std::string("ABC\0", 4), 0x1008},
      {"empty string", printer, 0x1004, std::string("\0", 1), 0x1006},
      {"long ADDQ carries into the high word", printer, 0x1FFFC, std::string("AB\0", 3),
       0x20000},
      {"word ADDQ wraps the low word only", string_printer(0x5240, 0x0880, 0x0000), 0x1FFFC,
       std::string("AB\0", 3), 0x1FFFC},
      {"BCLR D1,D0 is not the alignment idiom", string_printer(0x5280, 0x0380, 0xFFFF), 0x1004,
       std::string("AB\0", 3), 0x1004},
      {"127 loop-body instructions", string_printer(0x5280, 0x0880, 0x0000, 126), 0x1004,
       std::string("AB\0", 3), 0x1008},
      {"128 loop-body instructions", string_printer(0x5280, 0x0880, 0x0000, 127), 0x1004,
       std::string("AB\0", 3), 0x1004},
      {"loop BRA not the last instruction before the BEQ target",
       Routine()
           .add(kSaveD0A0)
           .add(kLoadA0)
           .add({0x1018, 0xC07C, 0x00FF, 0x670A,  // loop .. BEQ.S +$1A
                 0x6000, 0xFFF6,                  // +$10 BRA.W loop
                 0x4E71, 0x4E71, 0x4E71,          // +$14
                 0xC188, 0x5280, 0x0880, 0x0000, 0xC188})
           .add(kStoreA0)
           .add(kRestoreD0A0)
           .add({kRtsOp}),
       0x1004, std::string("AB\0", 3), 0x1004},
      {"BNE instead of BEQ", patched(printer, 7, 0x660A), 0x1004, std::string("AB\0", 3),
       0x1004},
      {"AND.W #$7F is not the byte mask", patched(printer, 6, 0x007F), 0x1004,
       std::string("AB\0", 3), 0x1004},
      {"second EXG with another register", patched(printer, 17, 0xC189), 0x1004,
       std::string("AB\0", 3), 0x1004},
      {"ADDQ #2 is not the alignment idiom", string_printer(0x5480, 0x0880, 0x0000), 0x1004,
       std::string("AB\0", 3), 0x1004},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 0x30000 bytes, so results near $20000 still fall inside the image.
    TestImage img(0x30000);
    place(img, 0x8000, c.routine);
    img.put_bytes(c.normal, c.text);
    EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x8000, c.normal), c.expect);
  }
}

TEST(ResolveReturnRewrite, StringWithoutZero) {
  const Routine printer = string_printer(0x5280, 0x0880, 0x0000);
  // No zero within 4,096 bytes of the cursor.
  TestImage img(0x8000);
  place(img, 0x2000, printer);
  for (uint32_t a = 0x4000; a < 0x5001; ++a) img.bytes[a] = 'x';
  // Without a zero among the 4,096 bytes from the cursor, the normal return comes back unchanged.
  EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x2000, 0x4000), 0x4000u);
  img.bytes[0x4FFF] = 0;  // the 4,096th byte from the cursor is still inside the window
  // A zero at $4FFF, the 4,096th byte, leaves A0 at $5000; $5001 is rounded back to $5000.
  EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x2000, 0x4000), 0x5000u);

  // The zero is the image's last byte.
  TestImage edge(0x3000);
  place(edge, 0x2000, printer);
  for (uint32_t a = 0x2FF0; a < 0x2FFF; ++a) edge.bytes[a] = 'x';
  edge.bytes[0x2FFF] = 0;
  // A zero in the last byte, $2FFF, would resume at $3000, which equals the image size, so the
  // normal return $2FF0 comes back.
  EXPECT_EQ(resolve_return_rewrite(&edge.rom, 0x2000, 0x2FF0), 0x2FF0u);
}

TEST(ResolveReturnRewrite, RewrittenReturnOutsideImage) {
  TestImage img(0x3000);
  place(img, 0x2000, inline_reader({0x2018}));
  // $2FFC + 4 is $3000, not inside a $3000-byte image, so the address is kept. From $2FF8 the
  // result $2FFC is inside and accepted.
  EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x2000, 0x2FFC), 0x2FFCu);  // would be 0x3000
  EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x2000, 0x2FF8), 0x2FFCu);
  // A routine outside the image and a null image both give the normal return.
  EXPECT_EQ(resolve_return_rewrite(&img.rom, 0x5000, 0x1004), 0x1004u);
  EXPECT_EQ(resolve_return_rewrite(nullptr, 0x2000, 0x1004), 0x1004u);
}

}  // namespace
