// Instruction emitter entry: one decoded 68000 instruction into the C statements that
// perform it, inside the body of a generated function.
#pragma once

#include <cstdint>
#include <cstdio>

#include "decoder.h"
#include "emit_blocks.h"
#include "rom_image.h"

/// Writes the C text of one instruction to `out`. `labels` are the body addresses that
/// carry a label line (a branch target in it is reached with goto). Sets *flow_ended to 1
/// when control cannot continue to the next instruction. `stack_tracking` is 1 when the
/// function head declared `_sp_popped`. The name (or null) and entry of the generated
/// function go into unsupported events and audit rows.
void emit_insn(FILE* out, const RomImage* rom, const DecodedInsn* insn, const U32List* labels,
               uint8_t* flow_ended, int stack_tracking, const char* func_name,
               uint32_t func_entry);

/// True when the instruction changes A7 in a way the stack-skip count must follow (pushes,
/// pops, LEA/ADDA/SUBA/ADDQ/SUBQ on A7, LINK/UNLK, loads of A7, RTR's CCR pop): a function
/// holding one declares `_sp_popped` and passes stack_tracking = 1.
bool emit_insn_moves_stack(const DecodedInsn* insn);
