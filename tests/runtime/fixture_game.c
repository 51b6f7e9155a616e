/* A hand-written stand-in for recompiler output, linked with the headless
 * game runtime by the runtime tests. It has the shape of the generated files:
 * the definitions of the first part file, the layout and cycles tables, a
 * dispatch file with its tail-call runtime, and one func_XXXXXX per 68000
 * routine, each statement written the way the emitter writes it (bus calls,
 * cycle lines, RTE, TRAP, STOP, tail calls). Compiled as C with -w.
 *
 * The 68000 program it stands for (cartridge written by the test):
 *   $000000  SSP            $000004  reset PC = $000200
 *   $000078  vector 30 (vertical blank) = $000300
 *   $000084  vector 33 (trap #1) = $000380 when the test installs it
 *   $0001F0  scenario number (byte)
 *   $000700  text written by the trap #0 scenario
 *
 * $000200 reset:  move.b ($0001F0).l,d0; jump to the scenario's routine
 * $000300 vblank: addq.l #1,($FF0000).l; move sr,($FF0008).l;
 *                 move.w (a7),($FF000A).l; move.l a7,($FF000C).l; rte
 * $000380 trap#1: addq.l #1,($FF0040).l; move sr,($FF0044).l; rte
 * scenarios: see the functions below.
 */
#include "genesis_runtime.h"
#include "game_spec.h"
#include "game_layout.h"
#include "game_cycles.h"
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

#define CYCLE_LINE(n) \
  g_native_insn_count++; g_cycle_accumulator += n; g_audio_cycle_counter += n; if (g_cycle_accumulator >= g_vblank_threshold) glue_check_vblank(); \
  GEN_COSIM_TICK(n);

/* ---- first part file ---- */
int g_split_sp_popped = 0;

/* ---- layout and cycles files ---- */
const GameRamLayout g_game_layout = { 0 };
const GameInsnCost g_game_insn_costs[] = {
{0x000200u,16},{0x000300u,28},
};
const size_t g_game_insn_cost_count = 2u;

/* ---- generated functions ---- */
void func_000200(void);
void func_000300(void);
void func_000380(void);
void func_000400(void);
void func_000500(void);
void func_000600(void);
void func_000680(void);
void func_0006C0(void);
void func_0006E0(void);

/* reset */
void func_000200(void) {
  /* $000200 */
  g_cpu.D[0] = (g_cpu.D[0] & 0xFFFFFF00u) | m68k_read8(0x0001F0u);
  CYCLE_LINE(16)
  switch (g_cpu.D[0] & 0xFFu) {
  case 1: recomp_tail_call(0x000400u); return;
  case 2: recomp_tail_call(0x000500u); return;
  case 3: recomp_tail_call(0x000600u); return;
  case 4: recomp_tail_call(0x000680u); return;
  case 5: recomp_tail_call(0x0006C0u); return;
  case 6: recomp_tail_call(0x0006E0u); return;
  default: recomp_tail_call(0x123456u); return; /* no code there: a dispatch miss */
  }
}

/* vertical-blank handler */
void func_000300(void) {
  /* $000300 addq.l #1,($FF0000).l */
  m68k_write32(0xFF0000u, m68k_read32(0xFF0000u) + 1u);
  CYCLE_LINE(28)
  /* $000306 move sr,($FF0008).l */
  m68k_write16(0xFF0008u, g_cpu.SR);
  CYCLE_LINE(16)
  /* $00030C move.w (a7),($FF000A).l */
  m68k_write16(0xFF000Au, m68k_read16(g_cpu.A[7]));
  CYCLE_LINE(20)
  /* $000312 move.l a7,($FF000C).l */
  m68k_write32(0xFF000Cu, g_cpu.A[7]);
  CYCLE_LINE(32)
  /* $00031A rte */
  g_cpu.SR = (uint16_t)m68k_read16(g_cpu.A[7]); g_cpu.A[7] += 2; /* RTE: pop SR */
  g_cpu.PC = m68k_read32(g_cpu.A[7]);            g_cpu.A[7] += 4; /* RTE: pop PC */
  CYCLE_LINE(20)
  g_rte_pending = 1; return; /* RTE */
}

/* trap #1 handler */
void func_000380(void) {
  m68k_write32(0xFF0040u, m68k_read32(0xFF0040u) + 1u);
  CYCLE_LINE(28)
  m68k_write16(0xFF0044u, g_cpu.SR);
  CYCLE_LINE(16)
  g_cpu.SR = (uint16_t)m68k_read16(g_cpu.A[7]); g_cpu.A[7] += 2; /* RTE: pop SR */
  g_cpu.PC = m68k_read32(g_cpu.A[7]);            g_cpu.A[7] += 4; /* RTE: pop PC */
  CYCLE_LINE(20)
  g_rte_pending = 1; return; /* RTE */
}

/* scenario 1: move #$2300,sr, then count loop passes at $FF0004 forever */
void func_000400(void) {
  /* $000400 */
  g_cpu.SR = (uint16_t)0x2300u;
  CYCLE_LINE(20)
  label_000404:;
  /* $000404 addq.l #1,($FF0004).l */
  m68k_write32(0xFF0004u, m68k_read32(0xFF0004u) + 1u);
  CYCLE_LINE(28)
  /* $00040A bra.s $000404 */
  CYCLE_LINE(10)
  goto label_000404;
}

/* scenario 2: stop #$2700 twice (two frames pass masked), move #$2300,sr,
 * then the loop of scenario 1 */
void func_000500(void) {
  /* $000500 stop #$2700 */
  g_cpu.SR = (uint16_t)0x2700u;
  CYCLE_LINE(4)
  genesis_stop_until_interrupt((uint16_t)0x2700u);
  /* $000504 stop #$2700 */
  g_cpu.SR = (uint16_t)0x2700u;
  CYCLE_LINE(4)
  genesis_stop_until_interrupt((uint16_t)0x2700u);
  /* $000508 move.l ($FF0000).l,($FF0010).l: handler runs while masked */
  m68k_write32(0xFF0010u, m68k_read32(0xFF0000u));
  CYCLE_LINE(28)
  recomp_tail_call(0x000400u); return;
}

/* scenario 3: Linux system calls through trap #0 */
void func_000600(void) {
  g_cpu.D[0] = 4u; g_cpu.D[1] = 1u; g_cpu.D[2] = 0x000700u; g_cpu.D[3] = 15u;
  CYCLE_LINE(16)
  m68k_trap_vector(0x20u);
  m68k_write32(0xFF0020u, g_cpu.D[0]);
  g_cpu.D[0] = 4u; g_cpu.D[1] = 2u; g_cpu.D[2] = 0x000710u; g_cpu.D[3] = 10u;
  m68k_trap_vector(0x20u);
  m68k_write32(0xFF0024u, g_cpu.D[0]);
  g_cpu.D[0] = 4u; g_cpu.D[1] = 5u; g_cpu.D[2] = 0x000700u; g_cpu.D[3] = 3u;
  m68k_trap_vector(0x20u);
  m68k_write32(0xFF0028u, g_cpu.D[0]);
  g_cpu.D[0] = 99u;
  m68k_trap_vector(0x20u);
  m68k_write32(0xFF002Cu, g_cpu.D[0]);
  /* write from work RAM, across the end of the address space: the text
   * starts at $FFFFFE and goes on at $000000 */
  m68k_write16(0xFFFFFEu, 0x4142u);
  g_cpu.D[0] = 4u; g_cpu.D[1] = 1u; g_cpu.D[2] = 0x00FFFFFEu; g_cpu.D[3] = 4u;
  m68k_trap_vector(0x20u);
  g_cpu.D[0] = 1u; g_cpu.D[1] = 7u;
  CYCLE_LINE(16)
  m68k_trap_vector(0x20u); return;
}

/* scenario 4: user mode with mask 0, trap #1 twice through its handler,
 * then exit(0) */
void func_000680(void) {
  g_cpu.SR = (uint16_t)0x0000u;
  m68k_write32(0xFF0048u, g_cpu.A[7]);
  m68k_trap_vector(0x21u);
  m68k_trap_vector(0x21u);
  m68k_write32(0xFF004Cu, g_cpu.A[7]);
  g_cpu.D[0] = 1u; g_cpu.D[1] = 0u;
  m68k_trap_vector(0x20u); return;
}

/* scenario 5: trap #2, whose vector is empty */
void func_0006C0(void) {
  m68k_trap_vector(0x22u); return;
}

/* scenario 6: the entry returns at once */
void func_0006E0(void) {
  /* $0006E0 rts */
  CYCLE_LINE(16)
  return;
}

/* ---- dispatch file ---- */
typedef void (*FuncPtr)(void);

typedef struct {
    uint32_t addr;
    FuncPtr  fn;
} DispatchEntry;

static const DispatchEntry s_dispatch_table[] = {
    { 0x000200u, func_000200 },
    { 0x000300u, func_000300 },
    { 0x000380u, func_000380 },
    { 0x000400u, func_000400 },
    { 0x000500u, func_000500 },
    { 0x000600u, func_000600 },
    { 0x000680u, func_000680 },
    { 0x0006C0u, func_0006C0 },
    { 0x0006E0u, func_0006E0 },
    { 0u, NULL }
};

static FuncPtr recomp_find_func(uint32_t addr) {
    int lo = 0, hi = 9;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (s_dispatch_table[mid].addr < addr) lo = mid + 1;
        else hi = mid;
    }
    return (lo < 9 && s_dispatch_table[lo].addr == addr)
         ? s_dispatch_table[lo].fn : NULL;
}

int game_dispatch_table_size(void) { return 9; }
uint32_t game_dispatch_table_addr(int i) {
    return (i >= 0 && i < 9) ? s_dispatch_table[i].addr : 0;
}

typedef struct RecompTailFrame {
    int pending;
    uint32_t addr;
    struct RecompTailFrame *prev;
} RecompTailFrame;

static RecompTailFrame *g_recomp_tail_frame = NULL;

void *recomp_tail_frame_get(void) { return g_recomp_tail_frame; }
void recomp_tail_frame_set(void *frame) { g_recomp_tail_frame = (RecompTailFrame *)frame; }
void recomp_tail_frame_walk(void (*visit)(int pending, uint32_t addr, void *user), void *user) {
    for (const RecompTailFrame *f = g_recomp_tail_frame; f; f = f->prev)
        visit(f->pending, f->addr, user);
}

void recomp_tail_call(uint32_t addr) {
    if (!g_recomp_tail_frame) {
        fprintf(stderr, "recompiled tail call without dispatch frame at $%06X\n", addr & 0xFFFFFFu);
        exit(2);
    }
    g_recomp_tail_frame->addr = addr & 0xFFFFFFu;
    g_recomp_tail_frame->pending = 1;
}

static void recomp_dispatch_once(uint32_t addr) {
    addr = recomp_resolve_ram_trampoline(addr);
    if (recomp_dispatch_ram_stub(addr)) return;
    FuncPtr fn = recomp_find_func(addr);
    if (fn) { fn(); return; }
    if (!(g_game_spec.dispatch_override && g_game_spec.dispatch_override(addr)))
        genesis_log_dispatch_miss(addr);
}

static void recomp_drain_tailcalls(RecompTailFrame *frame) {
    unsigned guard = 0;
    while (frame->pending) {
        uint32_t addr = frame->addr;
        frame->pending = 0;
        recomp_dispatch_once(addr);
        if (g_rte_pending) break;
        if (++guard == 1000000u)
            fprintf(stderr, "recompiled tail-dispatch runaway at $%06X\n", addr);
    }
}

void recomp_call_func(RecompFuncPtr fn) {
    if (!fn) return;
    RecompTailFrame frame = { 0, 0, g_recomp_tail_frame };
    g_recomp_tail_frame = &frame;
    fn();
    recomp_drain_tailcalls(&frame);
    g_recomp_tail_frame = frame.prev;
}

void recomp_call_addr(uint32_t addr) {
    RecompTailFrame frame = { 0, 0, g_recomp_tail_frame };
    g_recomp_tail_frame = &frame;
    recomp_tail_call(addr);
    recomp_drain_tailcalls(&frame);
    g_recomp_tail_frame = frame.prev;
}

void call_by_address(uint32_t addr) {
    recomp_call_addr(addr);
}
