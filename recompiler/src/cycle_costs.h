// Cycle cost model: the 68000 clock cycles every emitted instruction is stamped with, the
// map of those costs by address, and the cycles file the runtime's interpreter paces by.
#pragma once

#include <cstdio>

#include "decoder.h"

/// Cost of one decoded instruction in clock cycles (never negative for decoder output).
/// Records it in the cost map (and in the GENESIS_CYCLE_DIAG CSV when that is set).
int insn_cycle_cost(const DecodedInsn* insn);
// codegen_write_cycles (declared in codegen.h) writes the recorded costs as the cycles file.
