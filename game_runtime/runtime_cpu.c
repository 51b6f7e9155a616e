/* Headless game runtime: CPU state, timing, interrupts, exceptions and the
 * services generated code calls at run time.
 *
 * Index
 *   [SECTION] State
 *   [SECTION] Reset
 *   [SECTION] Frames and the vertical-blank interrupt
 *   [SECTION] Exceptions and traps
 *   [SECTION] System calls of test programs (trap #0)
 *   [SECTION] Dispatch services
 *   [SECTION] Small services
 *
 * Timing: every cycle line of the generated code adds the instruction's cost
 * to g_cycle_accumulator and calls glue_check_vblank() once it reaches
 * g_vblank_threshold. A frame is GRT_FRAME_CYCLES clocks; at its end the
 * vertical-blank interrupt (level 6, autovector 30) becomes pending and is
 * taken once the SR interrupt mask is below 6. Generated code changes SR
 * without telling the runtime, so while the interrupt waits behind the mask
 * the threshold is GRT_VINT_POLL_CYCLES past the current cycle (never past
 * the frame end): the mask is checked again at that bounded quantum rather
 * than at every instruction. The interrupt is therefore taken late by at
 * most GRT_VINT_POLL_CYCLES clocks (rounded up to the instruction that
 * crosses the mark) after the mask drops. runtime_request_vblank still asks
 * for a check at the very next instruction.
 *
 * Interrupts and exceptions run their handler as a nested call at the
 * instruction boundary where they are taken: the runtime stacks PC and SR as
 * the 68000 does, calls the handler's address through the dispatch, and the
 * handler's RTE pops the frame and returns here (setting g_rte_pending, which
 * is then restored, as are the stack-skip counts of the interrupted code).
 * There is one stack: A7. Generated code never swaps in a separate supervisor
 * stack, so the runtime does not either.
 */
#define GENESIS_COSIM /* this file defines the co-simulation names as well */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "game_cycles.h"
#include "game_spec.h"
#include "genesis_runtime.h"
#include "runtime_internal.h"

/* [SECTION] State */

M68KState g_cpu;
int g_ws_margin;
int g_dbg_b64_count;
int g_dbg_b5e_count;
int g_dbg_b88_count;
static int s_rte_pending;
int *g_rte_pending_ptr = &s_rte_pending;
int g_early_return;
uint64_t g_frame_count;
uint64_t g_native_insn_count;
uint32_t g_cycle_accumulator;
uint32_t g_vblank_threshold = GRT_FRAME_CYCLES;
uint32_t g_audio_cycle_counter;
uint64_t g_cosim_cycle;
uint64_t g_cosim_next_cp = UINT64_MAX;
uint8_t g_controller1_buttons;
uint8_t g_controller2_buttons;
uint32_t g_miss_count_any;
uint32_t g_miss_last_addr;
uint64_t g_miss_last_frame;
uint32_t g_miss_unique_addrs[MAX_MISS_UNIQUE];
int g_miss_unique_count;

static uint64_t s_frame_limit;   /* 0: run until the game ends */
static int s_vint_pending;       /* a vertical blank waits for the CPU */
static int s_warned_vint_vector; /* "vector 30 is empty" was printed */
static int s_warned_no_rte;      /* "handler returned without RTE" was printed */

#define GRT_VINT_VECTOR 30u
#define GRT_VINT_LEVEL 6u

/* [SECTION] Reset */

void runtime_init(void)
{
    grt_bus_reset();
    memset(&g_cpu, 0, sizeof g_cpu);
    s_rte_pending = 0;
    g_rte_pending_ptr = &s_rte_pending;
    g_frame_count = 0;
    g_native_insn_count = 0;
    g_cycle_accumulator = 0;
    g_audio_cycle_counter = 0;
    g_vblank_threshold = GRT_FRAME_CYCLES;
    g_cosim_cycle = 0;
    g_cosim_next_cp = UINT64_MAX;
    s_vint_pending = 0;
}

uint32_t grt_cpu_reset(void)
{
    memset(&g_cpu, 0, sizeof g_cpu);
    g_cpu.A[7] = m68k_read32(0x000000u);
    g_cpu.PC = m68k_read32(0x000004u) & 0xFFFFFFu;
    g_cpu.SR = 0x2700u;
    return g_cpu.PC;
}

void genesis_reset_devices(void)
{
    /* RESET pulses the external reset line; a headless console has no
     * device state that it would clear. */
}

/* [SECTION] Frames and the vertical-blank interrupt */

static void take_exception(unsigned vector, uint32_t stacked_pc, int level);

void grt_set_frame_limit(uint64_t frames) { s_frame_limit = frames; }

int grt_vint_pending(void) { return s_vint_pending; }

int grt_in_vblank(void) { return g_cycle_accumulator < GRT_VBLANK_CYCLES; }

unsigned grt_current_line(void)
{
    /* A frame starts at the vertical-blank interrupt, on line 224. */
    uint64_t line = 224u + (uint64_t)g_cycle_accumulator * 262u / GRT_FRAME_CYCLES;
    return (unsigned)(line % 262u);
}

static unsigned interrupt_mask(void) { return (g_cpu.SR >> 8) & 7u; }

static GRT_SLOW_PATH void take_pending_vint(void)
{
    if (!s_vint_pending || interrupt_mask() >= GRT_VINT_LEVEL)
        return;
    s_vint_pending = 0;
    if ((m68k_read32(GRT_VINT_VECTOR * 4u) & 0xFFFFFFu) == 0) {
        if (!s_warned_vint_vector)
            fprintf(stderr, GRT_TAG "vertical-blank vector 30 is empty; the interrupt is not taken\n");
        s_warned_vint_vector = 1;
        return;
    }
    take_exception(GRT_VINT_VECTOR, g_cpu.PC, (int)GRT_VINT_LEVEL);
}

/* Ends every frame the cycle count has passed, raising the interrupt. */
static GRT_SLOW_PATH void end_frames(void)
{
    while (g_cycle_accumulator >= GRT_FRAME_CYCLES) {
        g_cycle_accumulator -= GRT_FRAME_CYCLES;
        g_frame_count++;
        s_vint_pending = 1;
        take_pending_vint();
        if (s_frame_limit != 0 && g_frame_count >= s_frame_limit)
            grt_finish(0);
        grt_frame_done();
    }
}

void glue_check_vblank(void)
{
    /* The common call: a pending interrupt still masked, mid-frame. It
     * touches nothing but the threshold. */
    if (g_cycle_accumulator >= GRT_FRAME_CYCLES)
        end_frames();
    if (s_vint_pending && interrupt_mask() < GRT_VINT_LEVEL)
        take_pending_vint();
    uint32_t next = GRT_FRAME_CYCLES;
    if (s_vint_pending && g_cycle_accumulator + GRT_VINT_POLL_CYCLES < GRT_FRAME_CYCLES)
        next = g_cycle_accumulator + GRT_VINT_POLL_CYCLES;
    g_vblank_threshold = next;
}

void runtime_request_vblank(void)
{
    s_vint_pending = 1;
    g_vblank_threshold = 0;
}

/* Lets the rest of the frame pass at once and ends it: the game waits for an
 * interrupt, and the only one a headless console raises is the vertical blank. */
static void run_to_frame_end(void)
{
    if (g_cycle_accumulator < GRT_FRAME_CYCLES) {
        uint32_t rest = GRT_FRAME_CYCLES - g_cycle_accumulator;
        g_cycle_accumulator += rest;
        g_audio_cycle_counter += rest;
    }
    glue_check_vblank();
}

void glue_yield_for_vblank(void) { run_to_frame_end(); }

void glue_yield_for_interrupt_poll(void) { run_to_frame_end(); }

void genesis_stop_until_interrupt(uint16_t sr_imm)
{
    g_cpu.SR = sr_imm;
    run_to_frame_end();
}

/* [SECTION] Exceptions and traps */

static void push16(uint16_t v)
{
    g_cpu.A[7] -= 2;
    m68k_write16(g_cpu.A[7], v);
}

static void push32(uint32_t v)
{
    g_cpu.A[7] -= 4;
    m68k_write32(g_cpu.A[7], v);
}

void recomp_push_return(uint32_t ret_addr) { push32(ret_addr); }

/* Takes exception `vector`: stacks the PC and then the SR, enters supervisor
 * mode with tracing off (interrupt mask set to `level` when level >= 0) and
 * runs the handler until its RTE comes back here. The caller has checked
 * that the vector holds a handler. */
static void take_exception(unsigned vector, uint32_t stacked_pc, int level)
{
    uint32_t handler = m68k_read32(vector * 4u) & 0xFFFFFFu;
    uint16_t old_sr = g_cpu.SR;
    uint16_t sr = (uint16_t)((old_sr | SR_S) & ~SR_T);
    if (level >= 0)
        sr = (uint16_t)((sr & ~0x0700u) | ((unsigned)level << 8));
    push32(stacked_pc);
    push16(old_sr);
    g_cpu.SR = sr;

    int saved_rte = g_rte_pending;
    int saved_split = g_split_sp_popped;
    g_rte_pending = 0;
    g_split_sp_popped = 0;
    call_by_address(handler);
    if (g_rte_pending == 0 && !s_warned_no_rte) {
        fprintf(stderr, GRT_TAG "handler of vector %u at $%06X returned without RTE\n",
                vector, (unsigned)handler);
        s_warned_no_rte = 1;
    }
    g_rte_pending = saved_rte;
    g_split_sp_popped = saved_split;
}

/* Takes a synchronous exception, or ends the run when its vector is empty. */
static void take_or_fail(unsigned vector, uint32_t stacked_pc, const char *what)
{
    if ((m68k_read32(vector * 4u) & 0xFFFFFFu) == 0) {
        fprintf(stderr, GRT_TAG "%s: exception vector %u is empty\n", what, vector);
        grt_finish(1);
    }
    take_exception(vector, stacked_pc, -1);
}

static void linux_syscall(void);

void m68k_trap_vector(uint8_t vec)
{
    /* A program without a trap #0 handler asks the host for system calls. */
    if (vec == 0x20u && (m68k_read32(0x20u * 4u) & 0xFFFFFFu) == 0) {
        linux_syscall();
        return;
    }
    char what[32];
    snprintf(what, sizeof what, "exception %u", (unsigned)vec);
    take_or_fail(vec, g_cpu.PC, what);
}

void m68k_illegal_trap(uint32_t pc, uint16_t opcode)
{
    char what[64];
    snprintf(what, sizeof what, "illegal instruction $%04X at $%06X", (unsigned)opcode,
             (unsigned)(pc & 0xFFFFFFu));
    take_or_fail(4u, pc, what);
}

/* [SECTION] System calls of test programs (trap #0)
 * Linux m68k convention: D0 the call number, D1.. the arguments, the result
 * (or a negated error number) back in D0. Served: exit (1) and write (4). */

#define GRT_SYS_EXIT 1u
#define GRT_SYS_WRITE 4u
#define GRT_EBADF 9
#define GRT_EIO 5
#define GRT_EFAULT 14
#define GRT_ENOSYS 38

static int32_t sys_write(uint32_t fd, uint32_t buf, uint32_t count)
{
    FILE *out = fd == 1 ? stdout : fd == 2 ? stderr : NULL;
    if (!out)
        return -GRT_EBADF;
    if (count > 0x1000000u) /* longer than the whole 24-bit address space */
        return -GRT_EFAULT;
    uint8_t chunk[4096];
    uint32_t done = 0;
    while (done < count) {
        uint32_t n = count - done < sizeof chunk ? count - done : (uint32_t)sizeof chunk;
        for (uint32_t i = 0; i < n; i++)
            chunk[i] = m68k_read8(buf + done + i);
        if (fwrite(chunk, 1, n, out) != n)
            return -GRT_EIO;
        done += n;
    }
    if (fflush(out) != 0)
        return -GRT_EIO;
    return (int32_t)count;
}

static void linux_syscall(void)
{
    switch (g_cpu.D[0]) {
    case GRT_SYS_EXIT:
        grt_finish((int)(g_cpu.D[1] & 0xFFu));
    case GRT_SYS_WRITE:
        g_cpu.D[0] = (uint32_t)sys_write(g_cpu.D[1], g_cpu.D[2], g_cpu.D[3]);
        return;
    default:
        fprintf(stderr, GRT_TAG "system call %" PRIu32 " is not served\n", g_cpu.D[0]);
        g_cpu.D[0] = (uint32_t)-GRT_ENOSYS;
        return;
    }
}

/* [SECTION] Dispatch services */

uint32_t recomp_resolve_ram_trampoline(uint32_t addr)
{
    uint32_t a = addr & 0xFFFFFFu;
    /* Follow jumps that the game planted in work RAM (a few hops at most, so
     * a loop of trampolines cannot hang the dispatch). */
    for (int hop = 0; hop < 8 && a >= 0xE00000u; hop++) {
        uint16_t op = m68k_read16(a);
        uint32_t ext = m68k_read16(a + 2);
        if (op == 0x4EF9u)                       /* JMP abs.L */
            a = m68k_read32(a + 2) & 0xFFFFFFu;
        else if (op == 0x4EF8u)                  /* JMP abs.W */
            a = ((ext ^ 0x8000u) - 0x8000u) & 0xFFFFFFu;
        else if (op == 0x6000u)                  /* BRA.W */
            a = (a + 2u + ((ext ^ 0x8000u) - 0x8000u)) & 0xFFFFFFu;
        else
            break;
    }
    return a;
}

int recomp_dispatch_ram_stub(uint32_t addr)
{
    (void)addr; /* no interpreter: code in RAM cannot run here */
    return 0;
}

void genesis_log_dispatch_miss(uint32_t addr)
{
    uint32_t a = addr & 0xFFFFFFu;
    g_miss_count_any++;
    g_miss_last_addr = a;
    g_miss_last_frame = g_frame_count;
    for (int i = 0; i < g_miss_unique_count; i++)
        if (g_miss_unique_addrs[i] == a)
            return;
    if (g_miss_unique_count < MAX_MISS_UNIQUE) {
        g_miss_unique_addrs[g_miss_unique_count++] = a;
        fprintf(stderr, GRT_TAG "no code for $%06X (dispatch miss, frame %" PRIu64 ")\n",
                (unsigned)a, g_frame_count);
    }
}

int genesis_write_dispatch_miss_evidence(void)
{
    if (g_miss_count_any == 0)
        return 0;
    fprintf(stderr, GRT_TAG "%" PRIu32 " dispatch misses at %d addresses, last $%06X in frame %" PRIu64 ":",
            g_miss_count_any, g_miss_unique_count, (unsigned)g_miss_last_addr, g_miss_last_frame);
    for (int i = 0; i < g_miss_unique_count; i++)
        fprintf(stderr, " $%06X", (unsigned)g_miss_unique_addrs[i]);
    fputc('\n', stderr);
    return g_miss_unique_count;
}

/* Without an interpreter the best stand-in is the recompiled code itself:
 * the address runs through the dispatch, and a miss is reported there. */
void hybrid_jmp_interpret(uint32_t target_pc) { call_by_address(target_pc); }

void hybrid_call_interpret(uint32_t target_pc) { call_by_address(target_pc); }

/* [SECTION] Small services */

int genesis_game_instruction_hook(uint32_t pc)
{
    return g_game_spec.instruction_hook ? g_game_spec.instruction_hook(pc) : 0;
}

void cosim_checkpoint(void)
{
    g_cosim_next_cp = UINT64_MAX; /* no co-simulation partner here */
}

int game_insn_cost(uint32_t addr)
{
    size_t lo = 0, hi = g_game_insn_cost_count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (g_game_insn_costs[mid].addr < addr)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < g_game_insn_cost_count && g_game_insn_costs[lo].addr == addr)
        return g_game_insn_costs[lo].cost;
    return -1;
}

#define GRT_WATCH_MAX 32

/* Prints a labelled value the first time and whenever it changes. Labels are
 * compared by their first 63 characters; past 32 labels every call prints. */
void log_on_change(const char *label, uint32_t value)
{
    static struct { char label[64]; uint32_t value; } watches[GRT_WATCH_MAX];
    static int count;
    char key[64];
    snprintf(key, sizeof key, "%s", label ? label : "(null)");
    int i = 0;
    while (i < count && strcmp(watches[i].label, key) != 0)
        i++;
    if (i < count && watches[i].value == value)
        return;
    if (i == count && count < GRT_WATCH_MAX) {
        memcpy(watches[i].label, key, sizeof key);
        count++;
    }
    if (i < count)
        watches[i].value = value;
    fprintf(stderr, GRT_TAG "%s: $%08" PRIX32 "\n", key, value);
}
