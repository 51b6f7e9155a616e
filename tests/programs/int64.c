/* 64-bit arithmetic: multiply, divide, remainder, shifts, comparisons and
 * negation, signed and unsigned, printed in decimal and hexadecimal. */
#include "support/prog.h"

/* xorshift state. A nonzero seed keeps it from ever reaching zero, which the shifts would
   otherwise never leave. */
static u64 s_state = 0x0123456789ABCDEFull;

static u64 next(void)
{
    s_state ^= s_state << 13;
    s_state ^= s_state >> 7;
    s_state ^= s_state << 17;
    return s_state;
}

static u64 isqrt(u64 n)
{
    /* Newton's method from 2^32, which is above the root of every 64-bit n,
     * so x + n / x never overflows. */
    if (n < 2)
        return n;
    /* The first estimate is computed from x = 2^32. Each step is then the floor of the Newton
       update. */
    u64 x = 1ull << 32, y = (x + n / x) / 2;
    /* Stops once the estimate no longer decreases; x is then the floor of the square root. For
       10^12 this returns 1000000. */
    while (y < x) {
        x = y;
        y = (x + n / x) / 2;
    }
    return x;
}

static u64 powmod(u64 b, u64 e, u64 m)
{
    u64 r = 1;
    /* r * b and b * b must fit in 64 bits, which holds when m is at most 2^32. The m used in main,
       4294967291, is below that. */
    b %= m;
    while (e) {
        if (e & 1)
            r = r * b % m;
        b = b * b % m;
        e >>= 1;
    }
    return r;
}

int main(void)
{
    u64 h = 0;
    for (int i = 0; i < 24; i++) {
        /* Shifting b right by i & 31 makes later divisors smaller, so quotients cover many sizes.
           The b ? guards cover a b that becomes 0. */
        u64 a = next(), b = next() >> (i & 31);
        /* b | 1 is odd and therefore nonzero, so the signed division and remainder never divide by
           zero. */
        s64 sa = (s64)a, sb = (s64)(b | 1);
        u64 prod = a * b;
        u64 q = b ? a / b : 0, r = b ? a % b : 0;
        s64 sq = sa / sb, sr = sa % sb;
        /* Keeping sh in 0..63 keeps every shift count below the 64-bit width. */
        int sh = (int)(next() & 63);
        h = h * 31 + prod + q + r + (u64)sq + (u64)sr + (a << sh) + (a >> sh) + (u64)(sa >> sh);
        h ^= (u64)-(s64)h >> 3;
        if (i < 6) {
            out_hex64(a); out_char(' '); out_hex64(b); out_nl();
            out_str("  mul "); out_hex64(prod); out_str(" div "); out_hex64(q);
            out_str(" mod "); out_hex64(r); out_nl();
            out_str("  sdiv "); out_dec64(sq); out_str(" smod "); out_dec64(sr); out_nl();
            out_str("  shl "); out_hex64(a << sh); out_str(" shr "); out_hex64(a >> sh);
            out_str(" sar "); out_hex64((u64)(sa >> sh)); out_str(" by "); out_dec(sh); out_nl();
            out_kv("  lt", sa < sb);
            out_kv("  ult", a < b);
        }
    }
    out_str("hash "); out_hex64(h); out_nl();
    out_str("isqrt "); out_dec64((s64)isqrt(0xFFFFFFFFFFFFFFFFull)); out_nl();
    out_str("isqrt2 "); out_dec64((s64)isqrt(1000000000000ull)); out_nl();
    out_str("powmod "); out_dec64((s64)powmod(3, 1000003, 4294967291ull)); out_nl();
    s64 neg = -1234567890123456789ll;
    out_str("neg "); out_dec64(neg); out_str(" "); out_dec64(-neg); out_str(" "); out_dec64(neg / 1000);
    out_nl();
    s64 f = 1;
    /* 20! is 2432902008176640000, which is still below 2^63, so the s64 product does not overflow. */
    for (int i = 1; i <= 20; i++)
        f *= i;
    out_str("20! "); out_dec64(f); out_nl();
    return 0;
}
