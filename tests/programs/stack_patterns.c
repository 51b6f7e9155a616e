/* Stack patterns of ordinary compiler output and of hand-written 68000
 * code, each in a routine of its own: locals made with LEA, ADDA, SUBA and
 * SUBQ on A7; argument pushes with MOVE.L, CLR.L and PEA removed with ADDQ,
 * LEA or ADDA; MOVEM and LINK/UNLK frames; a pushed continuation that RTS
 * enters; a callee that drops its caller's return (skip return); a callee
 * that rewrites its return slot; and the operand orders that PEA off A7,
 * MOVE An,-(An) and UNLK A7 depend on. Every routine returns a value that
 * main prints. */
#include "support/prog.h"

s32 sp_lea_locals(s32 x);
s32 sp_adda_suba(s32 x);
s32 sp_subq_addq(s32 x);
s32 sp_push_args(s32 a, s32 b);
s32 sp_pea_args(s32 a);
s32 sp_movem_frame(s32 a, s32 b);
s32 sp_link_frame(s32 a, s32 b);
s32 sp_continuation(s32 a);
s32 sp_skip_outer(s32 a);
s32 sp_rewrite_outer(s32 a);
s32 sp_pop_jump(s32 a);
s32 sp_word_pushes(s32 a);
s32 sp_pea_sp(void);
s32 sp_move_an_predec(void);
s32 sp_unlk_a7(void);
s32 sp_deep_args(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f);

__asm__(
    "        .text\n"
    /* add3(a, b, c) = a + 2b + 3c: the callee of the argument patterns */
    "        .globl  sp_add3\n"
    "sp_add3:\n"
    "        move.l  4(%sp),%d0\n"
    "        add.l   8(%sp),%d0\n"
    "        add.l   8(%sp),%d0\n"
    "        add.l   12(%sp),%d0\n"
    "        add.l   12(%sp),%d0\n"
    "        add.l   12(%sp),%d0\n"
    "        rts\n"

    /* locals with LEA -16(A7),A7 ... LEA 16(A7),A7 */
    "        .globl  sp_lea_locals\n"
    "sp_lea_locals:\n"
    "        lea     -16(%sp),%sp\n"
    "        move.l  20(%sp),%d0\n"
    "        move.l  %d0,(%sp)\n"
    "        move.l  %d0,12(%sp)\n"
    "        add.l   (%sp),%d0\n"
    "        add.l   12(%sp),%d0\n"
    "        lea     16(%sp),%sp\n"
    "        rts\n"

    /* locals with SUBA.L #12 / ADDA.W #12, and SUBA.W / ADDA.L */
    "        .globl  sp_adda_suba\n"
    "sp_adda_suba:\n"
    "        suba.l  #12,%sp\n"
    "        move.l  16(%sp),%d0\n"
    "        move.l  %d0,8(%sp)\n"
    "        adda.w  #12,%sp\n"
    "        suba.w  #8,%sp\n"
    "        lsl.l   #3,%d0\n"
    "        move.l  %d0,4(%sp)\n"
    "        add.l   4(%sp),%d0\n"
    "        adda.l  #8,%sp\n"
    "        rts\n"

    /* locals with SUBQ.L #8 ... ADDQ.L #8, and SUBQ.W #4 ... ADDQ.W #4 */
    "        .globl  sp_subq_addq\n"
    "sp_subq_addq:\n"
    "        subq.l  #8,%sp\n"
    "        move.l  12(%sp),%d0\n"
    "        move.l  %d0,4(%sp)\n"
    "        subq.w  #4,%sp\n"
    "        move.l  %d0,(%sp)\n"
    "        addq.w  #4,%sp\n"
    "        add.l   4(%sp),%d0\n"
    "        addq.l  #8,%sp\n"
    "        rts\n"

    /* arguments: MOVE.L pushes and CLR.L -(A7), removed with ADDQ and LEA */
    "        .globl  sp_push_args\n"
    "sp_push_args:\n"
    "        move.l  %d2,-(%sp)\n"
    "        move.l  8(%sp),%d2\n"
    "        clr.l   -(%sp)\n"
    "        move.l  16(%sp),-(%sp)\n"
    "        move.l  %d2,-(%sp)\n"
    "        jsr     sp_add3\n"
    "        lea     12(%sp),%sp\n"
    "        move.l  %d0,%d2\n"
    "        move.l  #100,-(%sp)\n"
    "        clr.l   -(%sp)\n"
    "        clr.l   -(%sp)\n"
    "        bsr     sp_add3\n"
    "        adda.l  #12,%sp\n"
    "        add.l   %d2,%d0\n"
    "        move.l  (%sp)+,%d2\n"
    "        rts\n"

    /* arguments made with PEA (absolute, off A7 and PC-relative) */
    "        .globl  sp_pea_args\n"
    "sp_pea_args:\n"
    "        pea     3.w\n"
    "        pea     20\n"
    "        move.l  12(%sp),-(%sp)\n"
    "        jsr     sp_add3\n"
    "        addq.l  #8,%sp\n"
    "        addq.l  #4,%sp\n"
    "        rts\n"

    /* MOVEM save and restore around a call */
    "        .globl  sp_movem_frame\n"
    "sp_movem_frame:\n"
    "        movem.l %d2-%d4/%a2,-(%sp)\n"
    "        move.l  20(%sp),%d2\n"
    "        move.l  24(%sp),%d3\n"
    "        move.l  %d3,%d4\n"
    "        movea.l %d2,%a2\n"
    "        move.l  %d4,-(%sp)\n"
    "        move.l  %d3,-(%sp)\n"
    "        move.l  %a2,-(%sp)\n"
    "        jsr     sp_add3\n"
    "        lea     12(%sp),%sp\n"
    "        sub.l   %d2,%d0\n"
    "        movem.l (%sp)+,%d2-%d4/%a2\n"
    "        rts\n"

    /* LINK/UNLK frame with locals */
    "        .globl  sp_link_frame\n"
    "sp_link_frame:\n"
    "        link.w  %fp,#-8\n"
    "        move.l  8(%fp),-4(%fp)\n"
    "        move.l  12(%fp),-8(%fp)\n"
    "        move.l  -8(%fp),-(%sp)\n"
    "        move.l  -4(%fp),-(%sp)\n"
    "        move.l  -8(%fp),-(%sp)\n"
    "        jsr     sp_add3\n"
    "        unlk    %fp\n"
    "        rts\n"

    /* a continuation pushed with PEA and entered by RTS */
    "        .globl  sp_continuation\n"
    "sp_continuation:\n"
    "        move.l  4(%sp),%d0\n"
    "        pea     sp_cont_next\n"
    "        rts\n"
    "        .globl  sp_cont_next\n"
    "sp_cont_next:\n"
    "        add.l   %d0,%d0\n"
    "        addq.l  #1,%d0\n"
    "        rts\n"

    /* skip return: the inner routine drops the outer one's return slot, so
     * its RTS returns straight to the outer routine's caller */
    "        .globl  sp_skip_outer\n"
    "sp_skip_outer:\n"
    "        move.l  4(%sp),%d0\n"
    "        jsr     sp_skip_inner\n"
    "        moveq   #-1,%d0\n"
    "        rts\n"
    "        .globl  sp_skip_inner\n"
    "sp_skip_inner:\n"
    "        addq.l  #4,%sp\n"
    "        mulu.w  #3,%d0\n"
    "        rts\n"

    /* the inner routine rewrites its return slot */
    "        .globl  sp_rewrite_outer\n"
    "sp_rewrite_outer:\n"
    "        move.l  4(%sp),%d0\n"
    "        jsr     sp_rewrite_inner\n"
    "        moveq   #-1,%d0\n"
    "        rts\n"
    "        .globl  sp_rewrite_resume\n"
    "sp_rewrite_resume:\n"
    "        addi.l  #1000,%d0\n"
    "        rts\n"
    "        .globl  sp_rewrite_inner\n"
    "sp_rewrite_inner:\n"
    "        move.l  #sp_rewrite_resume,(%sp)\n"
    "        addq.l  #5,%d0\n"
    "        rts\n"

    /* a routine that pops its own return address and jumps through it */
    "        .globl  sp_pop_jump\n"
    "sp_pop_jump:\n"
    "        move.l  4(%sp),%d0\n"
    "        move.l  %d0,%d1\n"
    "        jsr     sp_pop_inner\n"
    "        add.l   %d1,%d0\n"
    "        rts\n"
    "        .globl  sp_pop_inner\n"
    "sp_pop_inner:\n"
    "        movea.l (%sp)+,%a0\n"
    "        add.l   %d0,%d0\n"
    "        jmp     (%a0)\n"

    /* word pushes and pops, and MOVE.W -(A7) pairs */
    "        .globl  sp_word_pushes\n"
    "sp_word_pushes:\n"
    "        move.l  4(%sp),%d0\n"
    "        move.w  %d0,-(%sp)\n"
    "        move.w  #7,-(%sp)\n"
    "        move.w  (%sp)+,%d1\n"
    "        add.w   (%sp)+,%d1\n"
    "        ext.l   %d1\n"
    "        move.l  %d1,%d0\n"
    "        rts\n"

    /* PEA 4(A7) pushes the address computed before the push */
    "        .globl  sp_pea_sp\n"
    "sp_pea_sp:\n"
    "        pea     4(%sp)\n"
    "        move.l  (%sp)+,%d0\n"
    "        sub.l   %sp,%d0\n"
    "        rts\n"

    /* MOVE.L A0,-(A0) stores the original A0 */
    "        .globl  sp_move_an_predec\n"
    "sp_move_an_predec:\n"
    "        lea     -8(%sp),%sp\n"
    "        lea     8(%sp),%a0\n"
    "        move.l  %a0,%d1\n"
    "        move.l  %a0,-(%a0)\n"
    "        move.l  (%a0),%d0\n"
    "        sub.l   %a0,%d0\n"
    "        sub.l   %a0,%d1\n"
    "        lsl.l   #8,%d1\n"
    "        or.l    %d1,%d0\n"
    "        lea     8(%sp),%sp\n"
    "        rts\n"

    /* UNLK A7 leaves A7 at the value read from the stack */
    "        .globl  sp_unlk_a7\n"
    "sp_unlk_a7:\n"
    "        move.l  %sp,%d1\n"
    "        move.l  %d1,-(%sp)\n"
    "        unlk    %sp\n"
    "        move.l  %sp,%d0\n"
    "        sub.l   %d1,%d0\n"
    "        rts\n"
);

/* Many arguments: the compiler pushes them and removes them with LEA. */
static s32 __attribute__((noinline)) six(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f)
{
    return a - b + c * 2 - d + e * 3 - f;
}

s32 __attribute__((noinline)) sp_deep_args(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f)
{
    s32 r = six(a, b, c, d, e, f);
    r += six(f, e, d, c, b, a);
    r += six(0, 0, 0, 0, 0, r);
    return r;
}

int main(void)
{
    out_kv("lea locals", sp_lea_locals(21));
    out_kv("adda/suba", sp_adda_suba(5));
    out_kv("subq/addq", sp_subq_addq(9));
    out_kv("push args", sp_push_args(4, 10));
    out_kv("pea args", sp_pea_args(2));
    out_kv("movem frame", sp_movem_frame(7, 11));
    out_kv("link frame", sp_link_frame(3, 5));
    out_kv("continuation", sp_continuation(20));
    out_kv("skip return", sp_skip_outer(14));
    out_kv("rewritten return", sp_rewrite_outer(6));
    out_kv("pop and jump", sp_pop_jump(12));
    out_kv("word pushes", sp_word_pushes(0x10020));
    out_kv("pea 4(sp)", sp_pea_sp());
    out_kx("move an,-(an)", (u32)sp_move_an_predec());
    out_kv("unlk a7", sp_unlk_a7());
    out_kv("deep args", sp_deep_args(1, 2, 3, 4, 5, 6));
    s32 sum = 0;
    for (int i = 0; i < 50; i++)
        sum += sp_lea_locals(i) + sp_push_args(i, -i) + sp_skip_outer(i) + sp_continuation(i);
    out_kv("loop sum", sum);
    return 0;
}
