/*
 * This is the interface generated code compiles against: the 68000 register file g_cpu, the ROM
 * and RAM byte arrays, bus access, call and dispatch entry points, trap and VDP calls, and frame
 * and cycle counters. The bus constants put ROM at 0 with 4 MiB and RAM at 0xFF0000 with 64 KiB,
 * alongside the VDP, Z80 and I/O bases. GEN_COSIM_TICK does nothing unless GENESIS_COSIM is
 * defined.
 */
#pragma once
#ifndef INCLUDE_GENESIS_RUNTIME_H_
#define INCLUDE_GENESIS_RUNTIME_H_

#include <stdint.h>
#include <stdbool.h>

/* Eight data and eight address registers; SR is read and written with the SR_* bit masks below. */
typedef struct M68KState {
    uint32_t D[8];
    uint32_t A[8];
    uint16_t SR;
    uint32_t PC;
    uint32_t USP;
} M68KState;

extern M68KState g_cpu;
/* Array sizes equal ROM_SIZE and RAM_SIZE. */
extern uint8_t g_rom[0x400000];
extern uint8_t g_ram[0x010000];

/* Picks the index register of a brief extension word: bit 15 set selects areg, otherwise dreg.
   With bit 11 clear, only the sign-extended low word is used. Example: dreg 0x0001FFFE with bits
   15 and 11 clear gives (0xFFFE ^ 0x8000) - 0x8000 = 0x7FFE - 0x8000, which wraps to 0xFFFFFFFE,
   that is -2. */
static inline uint32_t m68k_brief_index_value(uint16_t extension, uint32_t dreg, uint32_t areg)
{
    uint32_t value = (extension & 0x8000u) ? areg : dreg;
    if (!(extension & 0x0800u))
        value = ((value & 0xFFFFu) ^ 0x8000u) - 0x8000u;
    return value;
}

extern int g_ws_margin;

#define ROM_BASE 0x000000u
#define ROM_SIZE 0x400000u
#define RAM_BASE 0xFF0000u
#define RAM_SIZE 0x010000u
#define VDP_BASE 0xC00000u
#define Z80_BASE 0xA00000u
#define IO_BASE  0xA10000u

#define SR_C  (1u << 0)
#define SR_V  (1u << 1)
#define SR_Z  (1u << 2)
#define SR_N  (1u << 3)
#define SR_X  (1u << 4)
#define SR_I0 (1u << 8)
#define SR_I1 (1u << 9)
#define SR_I2 (1u << 10)
#define SR_S  (1u << 13)
#define SR_T  (1u << 15)

uint8_t  m68k_read8(uint32_t addr);
uint16_t m68k_read16(uint32_t addr);
uint32_t m68k_read32(uint32_t addr);
void     m68k_write8(uint32_t addr, uint8_t val);
void     m68k_write16(uint32_t addr, uint16_t val);
void     m68k_write32(uint32_t addr, uint32_t val);

#include "genesis_host_mem.h"

void call_by_address(uint32_t addr);

typedef void (*RecompFuncPtr)(void);

void recomp_tail_call(uint32_t addr);
void recomp_call_addr(uint32_t addr);
void recomp_call_func(RecompFuncPtr fn);

void *recomp_tail_frame_get(void);
void  recomp_tail_frame_set(void *frame);
void  recomp_tail_frame_walk(void (*visit)(int pending, uint32_t addr, void *user), void *user);

void     recomp_push_return(uint32_t ret_addr);
uint32_t recomp_resolve_ram_trampoline(uint32_t addr);
int      recomp_dispatch_ram_stub(uint32_t addr);
void     genesis_log_dispatch_miss(uint32_t addr);
int      genesis_write_dispatch_miss_evidence(void);
void     hybrid_jmp_interpret(uint32_t target_pc);
void     hybrid_call_interpret(uint32_t target_pc);

void glue_yield_for_vblank(void);
void glue_yield_for_interrupt_poll(void);

void m68k_trap_vector(uint8_t vec);
void m68k_illegal_trap(uint32_t pc, uint16_t opcode);
void genesis_reset_devices(void);
void genesis_stop_until_interrupt(uint16_t sr_imm);

void     vdp_write_data(uint16_t val);
void     vdp_write_ctrl(uint16_t val);
uint16_t vdp_read_data(void);
uint16_t vdp_read_status(void);
void     vdp_render_frame(uint32_t *framebuf);

void runtime_init(void);
void runtime_request_vblank(void);

extern int g_dbg_b64_count;
extern int g_dbg_b5e_count;
extern int g_dbg_b88_count;

extern int *g_rte_pending_ptr;
/* The macro dereferences g_rte_pending_ptr, so that pointer must be valid before any use of
   g_rte_pending. */
#define g_rte_pending (*g_rte_pending_ptr)

extern int g_split_sp_popped;

extern int g_early_return;

int genesis_game_instruction_hook(uint32_t pc);

extern uint64_t g_frame_count;
extern uint64_t g_native_insn_count;
extern uint32_t g_cycle_accumulator;
extern uint32_t g_vblank_threshold;
void glue_check_vblank(void);
extern uint32_t g_audio_cycle_counter;

#ifdef GENESIS_COSIM
extern uint64_t g_cosim_cycle;
extern uint64_t g_cosim_next_cp;
void cosim_checkpoint(void);
/* Adds n to the cycle count and calls cosim_checkpoint once it reaches g_cosim_next_cp. The
   do-while(0) wrapper makes the macro a single statement inside if/else. */
#define GEN_COSIM_TICK(n) do { g_cosim_cycle += (uint64_t)(n); if (g_cosim_cycle >= g_cosim_next_cp) cosim_checkpoint(); } while (0)
#else
/* In this build the argument is never evaluated, so side effects written into n do not happen. */
#define GEN_COSIM_TICK(n) ((void)0)
#endif

extern uint8_t g_controller1_buttons;
extern uint8_t g_controller2_buttons;

extern uint32_t g_miss_count_any;
extern uint32_t g_miss_last_addr;
extern uint64_t g_miss_last_frame;
/* Capacity of g_miss_unique_addrs. */
#define MAX_MISS_UNIQUE 64
extern uint32_t g_miss_unique_addrs[MAX_MISS_UNIQUE];
extern int g_miss_unique_count;

void log_on_change(const char *label, uint32_t value);

#endif
