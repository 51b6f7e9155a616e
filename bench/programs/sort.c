/* Sorting 4096 pseudo-random words, alternately by quicksort (explicit stack,
 * insertion sort for short runs) and by heap sort; every result is checked. */
#include "bench.h"

/* Each round fills 4096 words from the xorshift generator, shifted right by round & 7 so some
   rounds hold smaller values, then sorts them by quicksort on even rounds and heapsort on odd
   ones. main then counts adjacent pairs out of order and folds two fixed positions into a digest;
   the exit status is nonzero when any pair was out of order. */
enum { COUNT = 4096, ROUNDS_PER_UNIT = 2 };

static w32 s_data[COUNT];

static void insertion_sort(w32 *a, int lo, int hi)
{
    for (int i = lo + 1; i <= hi; i++) {
        w32 v = a[i];
        int j = i - 1;
        while (j >= lo && a[j] > v) {
            a[j + 1] = a[j];
            j--;
        }
        a[j + 1] = v;
    }
}

static void quicksort(w32 *a, int n)
{
    /* Pushing the larger side and keeping the smaller one bounds the pending ranges at about
       log2(n), so 32 pairs are ample for 4096 words. */
    int stack[64];
    int sp = 0;
    stack[sp++] = 0;
    stack[sp++] = n - 1;
    while (sp) {
        int hi = stack[--sp];
        int lo = stack[--sp];
        /* Ranges of 13 or fewer elements are left to insertion sort. */
        while (hi - lo > 12) {
            int mid = lo + (hi - lo) / 2;
            w32 p = a[mid];
            int i = lo, j = hi;
            /* When this loop ends, j < i, lo..j holds values no greater than p and i..hi values no
               smaller. */
            while (i <= j) {
                while (a[i] < p) i++;
                while (a[j] > p) j--;
                if (i <= j) {
                    w32 t = a[i];
                    a[i] = a[j];
                    a[j] = t;
                    i++;
                    j--;
                }
            }
            /* Push the larger side, keep sorting the smaller one. */
            if (j - lo > hi - i) {
                stack[sp++] = lo;
                stack[sp++] = j;
                lo = i;
            } else {
                stack[sp++] = i;
                stack[sp++] = hi;
                hi = j;
            }
        }
        insertion_sort(a, lo, hi);
    }
}

/* Moves a[root] down the max-heap a[0..end], end inclusive, lifting the larger child into each gap
   and writing v once at its final slot. */
static void sift_down(w32 *a, int root, int end)
{
    w32 v = a[root];
    for (;;) {
        int child = 2 * root + 1;
        if (child > end)
            break;
        if (child < end && a[child] < a[child + 1])
            child++;
        if (a[child] <= v)
            break;
        a[root] = a[child];
        root = child;
    }
    a[root] = v;
}

static void heapsort(w32 *a, int n)
{
    for (int i = n / 2 - 1; i >= 0; i--)
        sift_down(a, i, n - 1);
    /* Each pass swaps the largest remaining value into a[end], then restores the heap over the
       shorter prefix. */
    for (int end = n - 1; end > 0; end--) {
        w32 t = a[0];
        a[0] = a[end];
        a[end] = t;
        sift_down(a, 0, end - 1);
    }
}

int main(void)
{
    w32 rng = 0x2545F491u, digest = 0, bad = 0;
    for (w32 round = 0; round < (w32)BENCH_SCALE * ROUNDS_PER_UNIT; round++) {
        for (int i = 0; i < COUNT; i++)
            s_data[i] = bench_next(&rng) >> (round & 7u);
        if (round & 1u)
            heapsort(s_data, COUNT);
        else
            quicksort(s_data, COUNT);
        for (int i = 1; i < COUNT; i++)
            bad += s_data[i - 1] > s_data[i];
        digest = (digest << 3 | digest >> 29) ^ s_data[COUNT / 3] ^ s_data[COUNT - 1];
    }
    out_kx("digest", digest);
    out_kv("out of order", (s32)bad);
    return bad != 0;
}
