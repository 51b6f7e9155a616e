/* Shared by the benchmark programs: the output layer of the differential test
 * programs and the work size. Arithmetic uses `unsigned int`, 32 bits both on
 * the 68000 and on the host, so every build prints the same results. */
#ifndef BENCH_H
#define BENCH_H

#include "prog.h"

/* Units of work; bench/run.sh sets it so the native run takes long enough. */
#ifndef BENCH_SCALE
#define BENCH_SCALE 1
#endif

typedef unsigned int w32;

/* xorshift32: a pseudo-random sequence from shifts and exclusive ors only. */
static inline w32 bench_next(w32 *state)
{
    w32 x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    *state = x;
    return x;
}

#endif
