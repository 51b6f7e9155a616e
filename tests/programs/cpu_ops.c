/* Single 68000 instructions over a grid of operands and incoming condition
 * codes: the result and the condition codes after each are folded into one
 * hash per instruction form. Covers the extended arithmetic (NEGX, ADDX,
 * SUBX), rotates through X by a register count, shifts by counts past the
 * width, division with overflow, BCD, CMPA across the sign boundary, CMPM
 * with one register, bit operations, MOVEP, TAS, and the CCR forms of ORI,
 * ANDI and EORI with their reserved bits. */
#include "support/prog.h"

/* Every test routine: D0 = a, D1 = b, CCR = ccr_in; the instruction under
 * test; then SR is stored through ccr_out and D0 returned. */
typedef u32 (*optest)(u32 a, u32 b, u32 ccr_in, u16 *ccr_out);

#define OPTEST(name, body)                                                   \
    u32 name(u32 a, u32 b, u32 ccr_in, u16 *ccr_out);                        \
    __asm__("        .text\n        .globl " #name "\n" #name ":\n"          \
            "        move.l  4(%sp),%d0\n"                                   \
            "        move.l  8(%sp),%d1\n"                                   \
            "        move.w  14(%sp),%ccr\n" body                            \
            "        movea.l 16(%sp),%a0\n"                                  \
            "        move.w  %sr,(%a0)\n"                                    \
            "        rts\n");

OPTEST(t_negx_b, "        negx.b  %d0\n")
OPTEST(t_negx_w, "        negx.w  %d0\n")
OPTEST(t_negx_l, "        negx.l  %d0\n")
OPTEST(t_neg_l, "        neg.l   %d0\n")
OPTEST(t_addx_b, "        addx.b  %d1,%d0\n")
OPTEST(t_addx_l, "        addx.l  %d1,%d0\n")
OPTEST(t_subx_w, "        subx.w  %d1,%d0\n")
OPTEST(t_subx_l, "        subx.l  %d1,%d0\n")
OPTEST(t_add_b, "        add.b   %d1,%d0\n")
OPTEST(t_add_w, "        add.w   %d1,%d0\n")
OPTEST(t_sub_l, "        sub.l   %d1,%d0\n")
OPTEST(t_cmp_w, "        cmp.w   %d1,%d0\n")
OPTEST(t_cmp_l, "        cmp.l   %d1,%d0\n")
OPTEST(t_cmpa_l, "        movea.l %d0,%a1\n        cmpa.l  %d1,%a1\n")
OPTEST(t_cmpa_w, "        movea.l %d0,%a1\n        cmpa.w  %d1,%a1\n")
OPTEST(t_roxl_b, "        roxl.b  %d1,%d0\n")
OPTEST(t_roxl_w, "        roxl.w  %d1,%d0\n")
OPTEST(t_roxl_l, "        roxl.l  %d1,%d0\n")
OPTEST(t_roxr_b, "        roxr.b  %d1,%d0\n")
OPTEST(t_roxr_w, "        roxr.w  %d1,%d0\n")
OPTEST(t_roxr_l, "        roxr.l  %d1,%d0\n")
OPTEST(t_roxl_i, "        roxl.l  #3,%d0\n        roxr.w  #8,%d0\n        roxl.b  #1,%d0\n")
OPTEST(t_rol_b, "        rol.b   %d1,%d0\n")
OPTEST(t_ror_l, "        ror.l   %d1,%d0\n")
OPTEST(t_lsl_l, "        lsl.l   %d1,%d0\n")
OPTEST(t_lsr_w, "        lsr.w   %d1,%d0\n")
OPTEST(t_asl_b, "        asl.b   %d1,%d0\n")
OPTEST(t_asl_l, "        asl.l   %d1,%d0\n")
OPTEST(t_asr_w, "        asr.w   %d1,%d0\n")
OPTEST(t_asr_l, "        asr.l   %d1,%d0\n")
OPTEST(t_divu, "        tst.w   %d1\n        beq.s   1f\n        divu.w  %d1,%d0\n1:\n")
/* qemu's DIVS crashes (a host division trap) on $80000000 / -1; the 68000
 * sets V there, which the single-instruction vectors check instead. */
OPTEST(t_divs, "        tst.w   %d1\n        beq.s   1f\n        cmpi.l  #0x80000000,%d0\n"
               "        bne.s   2f\n        cmpi.w  #-1,%d1\n        beq.s   1f\n"
               "2:      divs.w  %d1,%d0\n1:\n")
OPTEST(t_mulu, "        mulu.w  %d1,%d0\n")
OPTEST(t_muls, "        muls.w  %d1,%d0\n")
OPTEST(t_abcd, "        abcd    %d1,%d0\n")
OPTEST(t_sbcd, "        sbcd    %d1,%d0\n")
OPTEST(t_nbcd, "        nbcd    %d0\n")
OPTEST(t_bchg, "        bchg    %d1,%d0\n")
OPTEST(t_bset_m, "        move.l  %d0,-(%sp)\n        bset    %d1,1(%sp)\n        move.l  (%sp)+,%d0\n")
OPTEST(t_btst, "        btst    %d1,%d0\n")
OPTEST(t_cmpm_same,
       "        move.l  %d0,-(%sp)\n        movea.l %sp,%a1\n"
       "        cmpm.b  (%a1)+,(%a1)+\n        move.l  %a1,%d0\n        sub.l   %sp,%d0\n"
       "        addq.l  #4,%sp\n")
OPTEST(t_cmpm_w,
       "        move.l  %d1,-(%sp)\n        move.l  %d0,-(%sp)\n        movea.l %sp,%a1\n"
       "        lea     4(%sp),%a0\n        cmpm.w  (%a1)+,(%a0)+\n        move.l  %a0,%d0\n"
       "        sub.l   %a1,%d0\n        addq.l  #8,%sp\n")
OPTEST(t_tas, "        move.l  %d0,-(%sp)\n        tas     (%sp)\n        move.l  (%sp)+,%d0\n")
OPTEST(t_movep,
       "        clr.l   -(%sp)\n        clr.l   -(%sp)\n        movea.l %sp,%a1\n"
       "        movep.l %d0,1(%a1)\n        movep.w 0(%a1),%d1\n        move.l  (%sp)+,%d0\n"
       "        add.l   (%sp)+,%d0\n        swap    %d1\n        eor.l   %d1,%d0\n")
OPTEST(t_ori_ccr, "        ori.b   #0xE5,%ccr\n")
OPTEST(t_andi_ccr, "        andi.b  #0xEA,%ccr\n")
OPTEST(t_eori_ccr, "        eori.b  #0xF3,%ccr\n")
OPTEST(t_move_ccr, "        move.w  %d0,%ccr\n")
OPTEST(t_ext, "        ext.w   %d0\n        add.w   %d1,%d0\n        ext.l   %d0\n")
OPTEST(t_swap_exg, "        swap    %d0\n        exg     %d0,%d1\n        sub.l   %d1,%d0\n")
OPTEST(t_scc, "        sgt     %d0\n        sls     %d1\n        add.b   %d1,%d0\n")

struct optest_row {
    const char *name;
    optest fn;
    int grid;          /* operand grid, GRID_ below */
    u16 undefined;     /* condition codes the 68000 manual leaves undefined */
};

/* Operand grids. Where qemu's 68000 model and the processor disagree, the rows stay on
 * operands both agree on and m68k-conformance checks the rest against the
 * single-instruction vectors: ASR by a count between the width and 63 (qemu sets C and X
 * from the sign, the vectors clear them), and BCD digits above 9 (qemu's decimal adjust
 * differs). */
enum { GRID_VALUES, GRID_COUNTS, GRID_BCD, GRID_ASR_COUNTS };

/* N and Z are undefined after a division overflow (V set); N and V after BCD. */
#define UNDEF_DIV 0x100
#define UNDEF_BCD 0x0A

static const struct optest_row s_tests[] = {
    {"negx.b", t_negx_b, 0}, {"negx.w", t_negx_w, 0}, {"negx.l", t_negx_l, 0},
    {"neg.l", t_neg_l, 0}, {"addx.b", t_addx_b, 0}, {"addx.l", t_addx_l, 0},
    {"subx.w", t_subx_w, 0}, {"subx.l", t_subx_l, 0}, {"add.b", t_add_b, 0},
    {"add.w", t_add_w, 0}, {"sub.l", t_sub_l, 0}, {"cmp.w", t_cmp_w, 0},
    {"cmp.l", t_cmp_l, 0}, {"cmpa.l", t_cmpa_l, 0}, {"cmpa.w", t_cmpa_w, 0},
    {"roxl.b", t_roxl_b, 1}, {"roxl.w", t_roxl_w, 1}, {"roxl.l", t_roxl_l, 1},
    {"roxr.b", t_roxr_b, 1}, {"roxr.w", t_roxr_w, 1}, {"roxr.l", t_roxr_l, 1},
    {"roxl/roxr #", t_roxl_i, 0}, {"rol.b", t_rol_b, 1}, {"ror.l", t_ror_l, 1},
    {"lsl.l", t_lsl_l, 1}, {"lsr.w", t_lsr_w, 1}, {"asl.b", t_asl_b, 1},
    {"asl.l", t_asl_l, 1}, {"asr.w", t_asr_w, GRID_ASR_COUNTS}, {"asr.l", t_asr_l, GRID_ASR_COUNTS},
    {"divu", t_divu, 0, UNDEF_DIV}, {"divs", t_divs, 0, UNDEF_DIV}, {"mulu", t_mulu, 0}, {"muls", t_muls, 0},
    {"abcd", t_abcd, GRID_BCD, UNDEF_BCD}, {"sbcd", t_sbcd, GRID_BCD, UNDEF_BCD}, {"nbcd", t_nbcd, GRID_BCD, UNDEF_BCD},
    {"bchg", t_bchg, 1}, {"bset mem", t_bset_m, 1}, {"btst", t_btst, 1},
    {"cmpm.b same", t_cmpm_same, 0}, {"cmpm.w", t_cmpm_w, 0}, {"tas", t_tas, 0},
    {"movep", t_movep, 0}, {"ori ccr", t_ori_ccr, 0}, {"andi ccr", t_andi_ccr, 0},
    {"eori ccr", t_eori_ccr, 0}, {"move ccr", t_move_ccr, 0}, {"ext", t_ext, 0},
    {"swap exg", t_swap_exg, 0}, {"scc", t_scc, 0},
};

static const u32 s_values[] = {
    0x00000000u, 0x00000001u, 0x0000007Fu, 0x00000080u, 0x000000FFu, 0x00007FFFu,
    0x00008000u, 0x0000FFFFu, 0x00010000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu,
    0x12345678u, 0x00000099u, 0x80008001u, 0xFEDCBA98u, 0x00000019u, 0x00010001u,
};

static const u32 s_counts[] = { 0, 1, 2, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40, 63, 64, 65 };

static const u32 s_asr_counts[] = { 0, 1, 2, 7, 8, 9, 15, 16, 64, 65, 66, 72 };

static const u32 s_bcd[] = { 0x00, 0x01, 0x09, 0x10, 0x19, 0x45, 0x50, 0x99, 0x1299, 0x98, 0x55, 0x90,
                             0x09, 0x81, 0xFF00, 0x37, 0x64, 0x99999999u };

static const u32 s_ccrs[] = { 0x00, 0x1F, 0x10, 0x04, 0x11, 0x0E };

/* The b operand of row `grid` at index j, and how many there are. */
static int grid_size(int grid)
{
    switch (grid) {
    case GRID_COUNTS: return (int)(sizeof s_counts / sizeof s_counts[0]);
    case GRID_ASR_COUNTS: return (int)(sizeof s_asr_counts / sizeof s_asr_counts[0]);
    case GRID_BCD: return (int)(sizeof s_bcd / sizeof s_bcd[0]);
    default: return (int)(sizeof s_values / sizeof s_values[0]);
    }
}

static u32 grid_value(int grid, int j)
{
    switch (grid) {
    case GRID_COUNTS: return s_counts[j];
    case GRID_ASR_COUNTS: return s_asr_counts[j];
    case GRID_BCD: return s_bcd[j];
    default: return s_values[j];
    }
}

int main(void)
{
    for (unsigned t = 0; t < sizeof s_tests / sizeof s_tests[0]; t++) {
        const struct optest_row *row = &s_tests[t];
        /* a comes from the value grid, or the BCD grid for the BCD rows */
        int agrid = row->grid == GRID_BCD ? GRID_BCD : GRID_VALUES;
        int nv = grid_size(agrid);
        int nb = grid_size(row->grid);
        u32 h = 0x2545F491u;
        u32 first = 0;
        u16 first_ccr = 0;
        for (int i = 0; i < nv; i++)
            for (int j = 0; j < nb; j++)
                for (unsigned k = 0; k < sizeof s_ccrs / sizeof s_ccrs[0]; k++) {
                    u16 ccr = 0;
                    u32 b = grid_value(row->grid, j);
                    u32 r = row->fn(grid_value(agrid, i), b, s_ccrs[k], &ccr);
                    ccr &= 0xFFu; /* the system byte differs between user and supervisor mode */
                    if (row->undefined == UNDEF_DIV && (ccr & 0x02u))
                        ccr &= (u16)~0x0Cu;
                    else if (row->undefined != UNDEF_DIV)
                        ccr &= (u16)~row->undefined;
                    if (i == 12 && j == 3 && k == 1) {
                        first = r;
                        first_ccr = ccr;
                    }
                    h = (h ^ r) * 0x01000193u;
                    h = (h ^ ccr) * 0x01000193u;
                }
        out_str(row->name);
        out_str(": $");
        out_hex(first, 8);
        out_str(" ccr $");
        out_hex(first_ccr, 2);
        out_str(" hash $");
        out_hex(h, 8);
        out_nl();
    }
    return 0;
}
