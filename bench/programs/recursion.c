/* Recursion: naive Fibonacci, Takeuchi's function and the eight queens
 * counted by backtracking. */
#include "bench.h"

/* Three recursive workloads run once per round with inputs that change with the round number, and
   main sums each result so every answer reaches the output. */
static w32 fib(w32 n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static int tak(int x, int y, int z)
{
    if (y >= x)
        return z;
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y));
}

static int queens(int row, w32 cols, w32 diag1, w32 diag2)
{
    if (row == 8)
        return 1;
    int count = 0;
    /* Bit k of each mask marks column k attacked in this row; shifting the diagonal masks by one
       per row moves each attack along its diagonal. */
    w32 free_cols = ~(cols | diag1 | diag2) & 0xFFu;
    while (free_cols) {
        /* Isolates the lowest free column: free 0b0110 gives 0b0010. */
        w32 bit = free_cols & (0u - free_cols);
        free_cols ^= bit;
        count += queens(row + 1, cols | bit, (diag1 | bit) << 1, (diag2 | bit) >> 1);
    }
    return count;
}

int main(void)
{
    w32 fsum = 0, tsum = 0, qsum = 0;
    for (w32 round = 0; round < (w32)BENCH_SCALE; round++) {
        fsum += fib(18 + (round & 1u));
        tsum += (w32)tak(12, 8, 4 + (int)(round & 3u));
        /* Odd rounds pass diag2 = 1, which blocks column 0 in the first row. */
        qsum += (w32)queens(0, 0, 0, round & 1u);
    }
    out_kv("fib", (s32)fsum);
    out_kv("tak", (s32)tsum);
    out_kv("queens", (s32)qsum);
    return 0;
}
