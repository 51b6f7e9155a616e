/* Recursion: Fibonacci, Ackermann, Towers of Hanoi, mutual recursion,
 * permutations, a recursive-descent expression evaluator and a flood fill. */
#include "support/prog.h"

/* Makes an exponential number of calls. fib(20) is 6765. */
static u32 fib(u32 n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

/* ack(2,n) is 2n+3 and ack(3,n) is 2^(n+3)-3, so main prints 9 and 61. */
static u32 ack(u32 m, u32 n)
{
    if (m == 0) return n + 1;
    if (n == 0) return ack(m - 1, 1);
    return ack(m - 1, ack(m, n - 1));
}

static u32 s_moves;
static u32 s_trace;

/* Moves n-1 disks onto via, moves one disk, then moves the n-1 disks onto to. That is 2^n - 1
   moves, so 1023 for n = 10. */
static void hanoi(int n, int from, int to, int via)
{
    if (n == 0)
        return;
    hanoi(n - 1, from, via, to);
    s_moves++;
    /* from*3+to is distinct for each pair of pegs 1 to 3. Folding it in move order means any
       change in the order of moves changes the trace, even when the count stays the same. */
    s_trace = s_trace * 7u + (u32)(from * 3 + to);
    hanoi(n - 1, via, to, from);
}

static int is_odd(u32 n);
/* Recursion depth equals n. even(301) returns 0 and odd(301) returns 1. */
static int is_even(u32 n) { return n == 0 ? 1 : is_odd(n - 1); }
static int is_odd(u32 n) { return n == 0 ? 0 : is_even(n - 1); }

static char s_perm[8];
static u32 s_perm_count, s_perm_hash;

/* Swaps element i into position k, recurses, then swaps it back so that s_perm is restored for the
   next i. Six letters give 720 permutations. */
static void permute(int k, int n)
{
    if (k == n) {
        s_perm_count++;
        for (int i = 0; i < n; i++)
            s_perm_hash = s_perm_hash * 13u + (u32)s_perm[i];
        return;
    }
    for (int i = k; i < n; i++) {
        char t = s_perm[k]; s_perm[k] = s_perm[i]; s_perm[i] = t;
        permute(k + 1, n);
        t = s_perm[k]; s_perm[k] = s_perm[i]; s_perm[i] = t;
    }
}

/* expr := term (('+'|'-') term)*; term := factor (('*'|'/'|'%') factor)*;
 * factor := number | '-' factor | '(' expr ')' */
static const char *s_p;
static s32 expr(void);

static s32 factor(void)
{
    /* Unary minus recurses, so -(-(8)) parses. For '(', expr stops at the ')' and the s_p++ after
       it steps past that character. */
    if (*s_p == '-') { s_p++; return -factor(); }
    if (*s_p == '(') { s_p++; s32 v = expr(); s_p++; return v; }
    s32 v = 0;
    while (*s_p >= '0' && *s_p <= '9')
        v = v * 10 + (*s_p++ - '0');
    return v;
}

static s32 term(void)
{
    s32 v = factor();
    for (;;) {
        char op = *s_p;
        if (op != '*' && op != '/' && op != '%') return v;
        s_p++;
        s32 r = factor();
        /* Operators apply left to right, and / and % truncate toward zero. In eval2, -391/5 is
           -78, -78%7 is -1, and 100/(3-8) is -20, giving -21. */
        v = op == '*' ? v * r : op == '/' ? v / r : v % r;
    }
}

static s32 expr(void)
{
    s32 v = term();
    while (*s_p == '+' || *s_p == '-') {
        char op = *s_p++;
        s32 r = term();
        v = op == '+' ? v + r : v - r;
    }
    return v;
}

/* s_p is a single global cursor, so eval resets it and one evaluation must finish before the next
   starts. */
static s32 eval(const char *text)
{
    s_p = text;
    return expr();
}

#define W 12
#define H 8
/* Each row is W+1 bytes long so that its terminator fits and out_str can print the row directly. */
static char s_grid[H][W + 1] = {
    "............",
    ".####..####.",
    ".#..#..#..#.",
    ".#..####..#.",
    ".#........#.",
    ".##########.",
    "......#.....",
    "......#.....",
};

static int fill(int x, int y)
{
    /* Bounds are checked before indexing. Marking a cell 'o' stops it from being counted twice and
       ends the recursion at visited cells. */
    if (x < 0 || y < 0 || x >= W || y >= H || s_grid[y][x] != '.')
        return 0;
    s_grid[y][x] = 'o';
    return 1 + fill(x + 1, y) + fill(x - 1, y) + fill(x, y + 1) + fill(x, y - 1);
}

int main(void)
{
    out_kv("fib(20)", (s32)fib(20));
    out_kv("ack(2,3)", (s32)ack(2, 3));
    out_kv("ack(3,3)", (s32)ack(3, 3));
    hanoi(10, 1, 3, 2);
    out_kv("hanoi moves", (s32)s_moves);
    out_kx("hanoi trace", s_trace);
    out_kv("even(301)", is_even(301));
    out_kv("odd(301)", is_odd(301));
    for (int i = 0; i < 6; i++)
        s_perm[i] = (char)('a' + i);
    permute(0, 6);
    out_kv("permutations", (s32)s_perm_count);
    out_kx("permutation hash", s_perm_hash);
    out_kv("eval1", eval("1+2*3-(4-5)*6"));
    out_kv("eval2", eval("-(17*23)/5%7+100/(3-8)"));
    out_kv("eval3", eval("((((((9))))))*-(-(8))-12345%100"));
    /* The region inside the box is cut off from the outside by walls, so this counts 16 cells.
       fill(0,0) then skips them because they already hold 'o'. */
    out_kv("filled inside", fill(2, 2));
    out_kv("filled outside", fill(0, 0));
    for (int y = 0; y < H; y++) {
        out_str(s_grid[y]);
        out_nl();
    }
    return 0;
}
