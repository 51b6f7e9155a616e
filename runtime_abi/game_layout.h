/*
 * Describes the single RAM layout record g_game_layout: addresses and stack values the runtime
 * reads, plus two mode lists. level_modes and ws_eligible_modes are fixed arrays of 16 entries,
 * each followed by an int count field.
 */
#pragma once
#ifndef GAME_LAYOUT_H_
#define GAME_LAYOUT_H_

#include <stdint.h>

#define GAME_LAYOUT_LEVEL_MODES_MAX 16

typedef struct {
    uint32_t game_mode_addr;
    uint32_t vint_runcount_addr;
    uint32_t vint_routine_addr;
    uint32_t plc_pending_addr;
    uint32_t initial_ssp;
    uint32_t vbla_stack;
    uint32_t intr_stack;
    uint32_t player_object_addr;
    uint8_t  level_modes[GAME_LAYOUT_LEVEL_MODES_MAX];
    int      level_mode_count;
    uint8_t  ws_capable;
    uint32_t ws_extra_ram_addr;
    int      ws_max_extra_cells;
    uint8_t  ws_eligible_modes[GAME_LAYOUT_LEVEL_MODES_MAX];
    int      ws_eligible_mode_count;
    uint32_t ws_level_started_addr;
    uint32_t ws_two_player_addr;
    uint32_t ws_redraw_flag_addr;
} GameRamLayout;

extern const GameRamLayout g_game_layout;

#endif
