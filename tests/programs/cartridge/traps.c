/* Exceptions a recompiled routine takes and comes back from: CHK out of bounds,
 * TRAPV with V set and TRAP #1/#15 run their handler to its RTE, STOP waits for the
 * end of the frame, and in every case the routine goes on with the instruction after
 * the one that trapped. Cartridge only (as a Linux program these would be signals):
 * the expected output, worked out by hand, is traps.expected. */
#include "../support/prog.h"

volatile u32 g_chk_traps, g_trapv_traps, g_trap_traps;

s32 t_chk(s32 value, s32 bound);
s32 t_trapv(s32 a, s32 b);
s32 t_trap1(void);
s32 t_trap15(void);
s32 t_stop(void);

__asm__(
    "        .text\n"
    /* handlers: count, change D0 where the caller can see it, return */
    "        .globl  vector_6\n"
    "vector_6:\n"
    "        addq.l  #1,g_chk_traps\n"
    "        rte\n"
    "        .globl  vector_7\n"
    "vector_7:\n"
    "        addq.l  #1,g_trapv_traps\n"
    "        rte\n"
    "        .globl  vector_33\n"
    "vector_33:\n"
    "        addq.l  #1,g_trap_traps\n"
    "        addi.l  #100,%d0\n"
    "        rte\n"
    "        .globl  vector_47\n"
    "vector_47:\n"
    "        addq.l  #1,g_trap_traps\n"
    "        addi.l  #1000,%d0\n"
    "        rte\n"

    /* CHK bound: traps when value < 0 or value > bound, then returns 7 */
    "        .globl  t_chk\n"
    "t_chk:\n"
    "        move.l  4(%sp),%d1\n"
    "        move.l  8(%sp),%d0\n"
    "        chk.w   %d0,%d1\n"
    "        moveq   #7,%d0\n"
    "        rts\n"

    /* TRAPV after an addition: traps on signed overflow, then returns 1 */
    "        .globl  t_trapv\n"
    "t_trapv:\n"
    "        move.l  4(%sp),%d0\n"
    "        add.l   8(%sp),%d0\n"
    "        trapv\n"
    "        moveq   #1,%d0\n"
    "        rts\n"

    /* TRAP #1: the handler adds 100 to D0 before the routine adds 2 */
    "        .globl  t_trap1\n"
    "t_trap1:\n"
    "        moveq   #1,%d0\n"
    "        trap    #1\n"
    "        addq.l  #2,%d0\n"
    "        rts\n"

    "        .globl  t_trap15\n"
    "t_trap15:\n"
    "        moveq   #3,%d0\n"
    "        trap    #15\n"
    "        addq.l  #4,%d0\n"
    "        rts\n"

    /* STOP with the interrupts masked: the frame ends, then the routine returns 9 */
    "        .globl  t_stop\n"
    "t_stop:\n"
    "        stop    #0x2700\n"
    "        moveq   #9,%d0\n"
    "        rts\n");

/* Prints "what: result traps=N" with the counter read after the call. */
static void show(const char *what, s32 result, volatile u32 *traps)
{
    out_str(what);
    out_str(": ");
    out_dec(result);
    out_str(" traps=");
    out_udec(traps ? *traps : 0);
    out_nl();
}

int main(void)
{
    show("chk in range", t_chk(5, 10), &g_chk_traps);
    show("chk negative", t_chk(-3, 10), &g_chk_traps);
    show("chk above", t_chk(11, 10), &g_chk_traps);
    show("chk at bound", t_chk(10, 10), &g_chk_traps);
    show("trapv clear", t_trapv(1, 2), &g_trapv_traps);
    show("trapv set", t_trapv(0x7FFFFFFF, 1), &g_trapv_traps);
    show("trap #1", t_trap1(), &g_trap_traps);
    show("trap #15", t_trap15(), &g_trap_traps);
    show("stop", t_stop(), 0);
    return 0;
}
