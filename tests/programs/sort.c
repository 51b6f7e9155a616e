/* Sorting: quicksort, insertion sort, heap sort and merge sort over 32-bit,
 * 16-bit and byte arrays, checked for order and summarised by checksums. */
#include "support/prog.h"

#define N 400

/* s_b is a copy of s_a's unsorted values, so quicksort and merge sort get the same input. s_tmp is
   the scratch buffer for merge_sort. */
static s32 s_a[N], s_b[N], s_tmp[N];
static s16 s_h[N];
static u8 s_c[N];
static u32 s_seed = 12345u;

static u32 rnd(void)
{
    /* LCG modulo 2^32 by u32 wraparound. The callers take high bits of the state for the s16 and
       u8 arrays. */
    s_seed = s_seed * 69069u + 1u;
    return s_seed;
}

/* hi is inclusive. The partition uses the middle element as pivot; the call recurses into the
   smaller part and loops on the larger, which keeps the recursion depth logarithmic in the range
   size. */
static void quicksort(s32 *v, int lo, int hi)
{
    while (lo < hi) {
        s32 pivot = v[(lo + hi) / 2];
        int i = lo, j = hi;
        /* The scans stop at elements equal to the pivot, which keeps i and j inside lo..hi without
           separate bounds checks. */
        while (i <= j) {
            while (v[i] < pivot) i++;
            while (v[j] > pivot) j--;
            if (i <= j) {
                s32 t = v[i]; v[i] = v[j]; v[j] = t;
                i++; j--;
            }
        }
        /* When the loop ends, j < i, lo..j holds values <= pivot and i..hi holds values >= pivot. */
        if (j - lo < hi - i) {
            quicksort(v, lo, j);
            lo = i;
        } else {
            quicksort(v, i, hi);
            hi = j;
        }
    }
}

static void insertion_sort16(s16 *v, int n)
{
    for (int i = 1; i < n; i++) {
        s16 x = v[i];
        int j = i - 1;
        /* The strict > leaves equal values in their original order and shifts only larger ones
           right. */
        while (j >= 0 && v[j] > x) {
            v[j + 1] = v[j];
            j--;
        }
        v[j + 1] = x;
    }
}

static void sift_down(u8 *v, int start, int end)
{
    int root = start;
    /* Max-heap stored from index 0, with children at 2r+1 and 2r+2. end is inclusive. */
    while (root * 2 + 1 <= end) {
        int child = root * 2 + 1;
        if (child + 1 <= end && v[child] < v[child + 1])
            child++;
        if (v[root] < v[child]) {
            u8 t = v[root]; v[root] = v[child]; v[child] = t;
            root = child;
        } else {
            return;
        }
    }
}

static void heap_sort(u8 *v, int n)
{
    /* (n-2)/2 is the last index with a child, 199 for n = 400. */
    for (int start = (n - 2) / 2; start >= 0; start--)
        sift_down(v, start, n - 1);
    for (int end = n - 1; end > 0; end--) {
        /* Moves the current maximum to the end, then restores the heap over the shrunken range
           0..end-1. */
        u8 t = v[end]; v[end] = v[0]; v[0] = t;
        sift_down(v, 0, end - 1);
    }
}

/* One tmp buffer serves every level, because each merge runs only after both halves are done and
   is copied back before returning. Values are compared as unsigned, so negatives sort after
   positives, and main checks unsigned order. */
static void merge_sort(s32 *v, s32 *tmp, int n)
{
    if (n < 2)
        return;
    int mid = n / 2;
    merge_sort(v, tmp, mid);
    merge_sort(v + mid, tmp, n - mid);
    int i = 0, j = mid, k = 0;
    while (i < mid && j < n)
        tmp[k++] = (u32)v[i] <= (u32)v[j] ? v[i++] : v[j++];
    while (i < mid) tmp[k++] = v[i++];
    while (j < n) tmp[k++] = v[j++];
    memcpy(v, tmp, (size_t)n * sizeof *v);
}

static u32 sum32(const s32 *v, int n)
{
    u32 h = 0;
    for (int i = 0; i < n; i++)
        h = (h ^ (u32)v[i]) * 31u + (u32)i;
    return h;
}

int main(void)
{
    for (int i = 0; i < N; i++) {
        s_a[i] = (s32)rnd();
        s_b[i] = s_a[i];
        s_h[i] = (s16)(rnd() >> 8);
        s_c[i] = (u8)(rnd() >> 24);
    }
    quicksort(s_a, 0, N - 1);
    int ok = 1;
    for (int i = 1; i < N; i++)
        ok &= s_a[i - 1] <= s_a[i];
    out_kv("quicksort ordered", ok);
    out_kv("min", s_a[0]);
    out_kv("max", s_a[N - 1]);
    out_kx("quicksort hash", sum32(s_a, N));

    merge_sort(s_b, s_tmp, N);
    ok = 1;
    for (int i = 1; i < N; i++)
        ok &= (u32)s_b[i - 1] <= (u32)s_b[i];
    out_kv("merge ordered (unsigned)", ok);
    out_kx("merge hash", sum32(s_b, N));

    insertion_sort16(s_h, N);
    ok = 1;
    u32 h = 0;
    for (int i = 1; i < N; i++) {
        ok &= s_h[i - 1] <= s_h[i];
        h = h * 17u + (u16)s_h[i];
    }
    out_kv("insertion ordered", ok);
    out_kv("s16 first", s_h[0]);
    out_kv("s16 last", s_h[N - 1]);
    out_kx("s16 hash", h);

    heap_sort(s_c, N);
    ok = 1;
    h = 0;
    for (int i = 1; i < N; i++) {
        ok &= s_c[i - 1] <= s_c[i];
        h = (h << 3) ^ (h >> 29) ^ s_c[i];
    }
    out_kv("heap ordered", ok);
    out_kx("u8 hash", h);
    return 0;
}
