// Shared between the files of the instruction emitter (emit_insn.cpp, emit_data.cpp,
// emit_shift_bcd.cpp, emit_widescreen.cpp): the per-instruction context every family
// emitter receives, and the family entry points the dispatcher calls.
#pragma once

#include <cstdint>
#include <cstdio>

#include "decoder.h"
#include "emit_blocks.h"
#include "game_config.h"
#include "rom_image.h"

/// Everything one instruction's emission needs besides the instruction itself.
struct EmitCtx {
  FILE* out;                 // the generated function's stream
  const RomImage* rom;       // for callee_captures_return and the table probes
  const DecodedInsn* insn;   // the instruction being written
  const U32List* labels;     // body addresses with a label line
  uint8_t* flow_ended;       // set when control cannot reach the next instruction
  bool tracking;             // the function declares _sp_popped
  uint32_t func_entry;       // entry of the generated function
  int cost;                  // cycle cost of the instruction (negative: no cycle line)
  char temp[32];             // "_t%06X": source temporary of the instruction
  char result[32];           // "_%06Xr": result temporary of the instruction
};

// [SECTION] Family emitters (one per file); each writes the whole text of its mnemonics.

/// MOVE .. MOVE USP, the logic and arithmetic families, CMP, status-register forms.
void emit_data_insn(EmitCtx* cx);
/// Register shifts and rotates, DIVS/DIVU, ABCD/SBCD/NBCD, ADDX/SUBX, bit operations,
/// MOVEM and MOVEP.
void emit_shift_bcd_insn(EmitCtx* cx);

/// ANDI, ORI, EORI with an immediate (operator "&", "|" or "^"); `cursor` starts after the
/// immediate.
void emit_logic_imm(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor, const char* temp,
                    uint32_t addr, uint32_t immediate, const char* op);
/// AND, OR, EOR between Dn and the EA: direction 1 writes the EA, direction 0 writes Dn.
void emit_logic_reg(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor, const char* temp,
                    uint32_t addr, int direction, const char* op);

// [SECTION] Stack-skip counting (emit_insn.cpp)

/// Writes the _sp_popped line(s) of a data instruction after its own text: the counter
/// follows every change of A7 that the instruction makes (nothing when not tracking).
void emit_stack_count(EmitCtx* cx);
/// True when the instruction sets A7 to a value that depends on run-time data (MOVEA to
/// A7, ADDA of a register, UNLK, EXG with A7, ...); such an instruction is bracketed by
/// emit_stack_probe_open / emit_stack_probe_close instead of a static counter line.
bool insn_sets_a7_dynamically(const DecodedInsn* insn);
void emit_stack_probe_open(EmitCtx* cx);
void emit_stack_probe_close(EmitCtx* cx);
/// Counter line for a static change of A7 by `delta` bytes (tracking functions only).
void emit_stack_delta(EmitCtx* cx, int32_t delta);

// [SECTION] Widescreen injection sites (emit_widescreen.cpp)

/// First armed site at `addr` whose kind is `kind_a` or `kind_b` and whose register and
/// shift are in range; a row out of range is refused with a message and skipped.
const WidescreenSite* ws_find(uint32_t addr, int kind_a, int kind_b);
/// The prologue every instruction gets: the game-hook line, then an addreg/subreg line.
void emit_ws_prologue(EmitCtx* cx);
/// addmem on a MOVE or CMP source: 1 when applied (text written, replacement expression in
/// `result`), 0 when refused.
int emit_ws_addmem(FILE* out, const WidescreenSite* site, uint32_t addr,
                   const DecodedInsn* insn, int src_ea, int size, const char* source,
                   char result[kEaTextMax]);
