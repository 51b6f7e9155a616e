/*
 * Declares a table of per-instruction cost entries keyed by address, its length, and a lookup by
 * address.
 */
#ifndef GAME_CYCLES_H
#define GAME_CYCLES_H

#include <stdint.h>
#include <stddef.h>

typedef struct {
    uint32_t addr;
    uint16_t cost;
} GameInsnCost;

extern const GameInsnCost g_game_insn_costs[];
extern const size_t g_game_insn_cost_count;

int game_insn_cost(uint32_t addr);

#endif
