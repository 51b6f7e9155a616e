/* Function pointers: a constant table of operations, callbacks with a
 * comparator, a structure of handlers in RAM and pointers chosen at run time. */
#include "support/prog.h"

typedef s32 (*binop)(s32, s32);

static s32 op_add(s32 a, s32 b) { return a + b; }
static s32 op_sub(s32 a, s32 b) { return a - b; }
static s32 op_mul(s32 a, s32 b) { return a * b; }
/* A zero divisor returns 0 instead of dividing. With 91,7 and -91,7 the quotients are 13 and -13
   and both remainders are 0. */
static s32 op_div(s32 a, s32 b) { return b ? a / b : 0; }
static s32 op_mod(s32 a, s32 b) { return b ? a % b : 0; }
static s32 op_min(s32 a, s32 b) { return a < b ? a : b; }
static s32 op_max(s32 a, s32 b) { return a > b ? a : b; }
/* For -91,7 the sum is -84, and shifting it right by one prints -42. */
static s32 op_avg(s32 a, s32 b) { return (a + b) >> 1; }

/* s_ops and s_names are parallel arrays: main prints s_names[i] beside s_ops[i], so both must keep
   the same order and length. */
static const binop s_ops[] = { op_add, op_sub, op_mul, op_div, op_mod, op_min, op_max, op_avg };
static const char *const s_names[] = { "add", "sub", "mul", "div", "mod", "min", "max", "avg" };

typedef int (*cmpfn)(const void *, const void *);

static int cmp_s32(const void *a, const void *b)
{
    s32 x = *(const s32 *)a, y = *(const s32 *)b;
    /* Returns -1, 0 or 1 by comparing instead of subtracting, so the comparison cannot overflow on
       large values. */
    return x < y ? -1 : x > y;
}

static int cmp_s32_desc(const void *a, const void *b) { return cmp_s32(b, a); }

static int cmp_abs(const void *a, const void *b)
{
    s32 x = *(const s32 *)a, y = *(const s32 *)b;
    /* x and -x compare equal here. Shell sort is not stable, so the order of such pairs after
       sort_with depends on the gap sequence. */
    if (x < 0) x = -x;
    if (y < 0) y = -y;
    return x < y ? -1 : x > y;
}

/* Shell sort with a caller-supplied comparator. */
static void sort_with(s32 *v, int n, cmpfn cmp)
{
    /* Gaps are n/2, n/4, ... down to 1; for n = 10 they are 5, 2 and 1. The last pass is a plain
       insertion sort, which makes the array fully ordered. */
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = gap; i < n; i++)
            for (int j = i; j >= gap && cmp(&v[j - gap], &v[j]) > 0; j -= gap) {
                s32 t = v[j]; v[j] = v[j - gap]; v[j - gap] = t;
            }
}

struct handlers {
    void (*begin)(const char *);
    void (*item)(s32);
    void (*end)(void);
};

/* Shared by the handlers: h_begin resets it, each item handler increments it and h_end prints it. */
static u32 s_items;
static void h_begin(const char *what) { out_str(what); out_str(":"); s_items = 0; }
static void h_item(s32 v) { out_char(' '); out_dec(v); s_items++; }
static void h_end(void) { out_str(" ("); out_udec(s_items); out_str(")\n"); }
/* Counts items like h_item, so swapping item handlers still gives a correct total in h_end. */
static void h_item_hex(s32 v) { out_str(" $"); out_hex((u32)v, 8); s_items++; }

/* Not const because main replaces .item with h_item_hex before the last show call. */
static struct handlers s_print = { h_begin, h_item, h_end };

static void show(const struct handlers *h, const char *what, const s32 *v, int n)
{
    h->begin(what);
    for (int i = 0; i < n; i++)
        h->item(v[i]);
    h->end();
}

/* Left fold seeded with v[0], so n must be at least 1. */
static s32 fold(binop f, const s32 *v, int n)
{
    s32 acc = v[0];
    for (int i = 1; i < n; i++)
        acc = f(acc, v[i]);
    return acc;
}

int main(void)
{
    s32 v[] = { 37, -12, 5, 1000, -999, 64, 3, -3, 0, 77 };
    int n = (int)(sizeof v / sizeof v[0]);
    for (unsigned i = 0; i < sizeof s_ops / sizeof s_ops[0]; i++) {
        out_str(s_names[i]);
        out_str(" 91,7 = ");
        out_dec(s_ops[i](91, 7));
        out_str("; -91,7 = ");
        out_dec(s_ops[i](-91, 7));
        out_nl();
    }
    out_kv("fold max", fold(op_max, v, n));
    out_kv("fold min", fold(op_min, v, n));
    out_kv("fold add", fold(s_ops[0], v, n));
    sort_with(v, n, cmp_s32);
    show(&s_print, "ascending", v, n);
    sort_with(v, n, cmp_s32_desc);
    show(&s_print, "descending", v, n);
    sort_with(v, n, cmp_abs);
    s_print.item = h_item_hex;
    show(&s_print, "by magnitude", v, n);
    /* After the magnitude sort, v[0] is 0, the only element with the smallest absolute value. So
       op_mul is picked and 42 is printed. */
    binop pick = v[0] == 0 ? op_mul : op_add;
    out_kv("picked", pick(6, 7));
    return 0;
}
