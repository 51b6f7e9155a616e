/* The multiply, divide and 64-bit shift helpers that gcc calls for 68000
 * code. Our own code: the 68000 has only 16x16 multiplies and 32/16
 * divides, so everything wider is built from those and from shift-subtract
 * loops. None of these helpers may use the operation it implements on the
 * same width (that would call itself). */
typedef unsigned short u16;
typedef unsigned long u32;
typedef long s32;
typedef unsigned long long u64;
typedef long long s64;

u32 __mulsi3(u32 a, u32 b);
s32 __divsi3(s32 a, s32 b);
s32 __modsi3(s32 a, s32 b);
u32 __udivsi3(u32 a, u32 b);
u32 __umodsi3(u32 a, u32 b);
u64 __muldi3(u64 a, u64 b);
u64 __udivdi3(u64 a, u64 b);
u64 __umoddi3(u64 a, u64 b);
s64 __divdi3(s64 a, s64 b);
s64 __moddi3(s64 a, s64 b);
u64 __ashldi3(u64 a, int n);
u64 __lshrdi3(u64 a, int n);
s64 __ashrdi3(s64 a, int n);

/* 16 x 16 -> 32 unsigned (MULU.W); written out because gcc calls __mulsi3
 * even for zero-extended 16-bit operands. */
static inline u32 mul16(u16 a, u16 b)
{
    u32 r = a;
    __asm__("mulu.w %1,%0" : "+d"(r) : "dm"(b) : "cc");
    return r;
}

u32 __mulsi3(u32 a, u32 b)
{
    u16 al = (u16)a, ah = (u16)(a >> 16), bl = (u16)b, bh = (u16)(b >> 16);
    return mul16(al, bl) + ((mul16(al, bh) + mul16(ah, bl)) << 16);
}

/* 32 / 16 -> 16 quotient and 16 remainder (DIVU.W); the caller makes sure
 * the quotient fits: (n >> 16) < d. */
static inline u32 divu16(u32 n, u16 d, u32 *rem)
{
    u32 r = n;
    __asm__("divu.w %1,%0" : "+d"(r) : "dm"(d) : "cc");
    *rem = r >> 16;
    return r & 0xFFFFu;
}

static u32 udivmod32(u32 n, u32 d, u32 *rem)
{
    if (d == 0) { /* undefined in C; answer something fixed */
        *rem = n;
        return 0xFFFFFFFFu;
    }
    if (d <= 0xFFFFu) {
        u32 r1, r2;
        u32 q1 = divu16(n >> 16, (u16)d, &r1);
        u32 q0 = divu16((r1 << 16) | (n & 0xFFFFu), (u16)d, &r2);
        *rem = r2;
        return (q1 << 16) | q0;
    }
    u32 q = 0, r = 0;
    for (int i = 31; i >= 0; i--) {
        r = (r << 1) | ((n >> i) & 1u);
        if (r >= d) {
            r -= d;
            q |= 1u << i;
        }
    }
    *rem = r;
    return q;
}

u32 __udivsi3(u32 a, u32 b)
{
    u32 r;
    return udivmod32(a, b, &r);
}

u32 __umodsi3(u32 a, u32 b)
{
    u32 r;
    udivmod32(a, b, &r);
    return r;
}

s32 __divsi3(s32 a, s32 b)
{
    u32 r;
    u32 ua = a < 0 ? 0u - (u32)a : (u32)a;
    u32 ub = b < 0 ? 0u - (u32)b : (u32)b;
    u32 q = udivmod32(ua, ub, &r);
    return (s32)(((a < 0) != (b < 0)) ? 0u - q : q);
}

s32 __modsi3(s32 a, s32 b)
{
    u32 r;
    u32 ua = a < 0 ? 0u - (u32)a : (u32)a;
    u32 ub = b < 0 ? 0u - (u32)b : (u32)b;
    udivmod32(ua, ub, &r);
    return (s32)(a < 0 ? 0u - r : r);
}

/* 32 x 32 -> 64 unsigned from four 16-bit products. */
static u64 mul32x32(u32 a, u32 b)
{
    u16 al = (u16)a, ah = (u16)(a >> 16), bl = (u16)b, bh = (u16)(b >> 16);
    u32 ll = mul16(al, bl), lh = mul16(al, bh), hl = mul16(ah, bl), hh = mul16(ah, bh);
    u32 mid = (ll >> 16) + (lh & 0xFFFFu) + (hl & 0xFFFFu);
    u32 lo = (ll & 0xFFFFu) | (mid << 16);
    u32 hi = hh + (lh >> 16) + (hl >> 16) + (mid >> 16);
    return ((u64)hi << 32) | lo;
}

u64 __muldi3(u64 a, u64 b)
{
    u32 al = (u32)a, ah = (u32)(a >> 32), bl = (u32)b, bh = (u32)(b >> 32);
    u64 r = mul32x32(al, bl);
    u32 cross = al * bh + ah * bl; /* low halves only: these call __mulsi3 */
    return r + ((u64)cross << 32);
}

static u64 udivmod64(u64 n, u64 d, u64 *rem)
{
    if ((n >> 32) == 0 && (d >> 32) == 0) {
        u32 r;
        u32 q = udivmod32((u32)n, (u32)d, &r);
        *rem = r;
        return q;
    }
    if (d == 0) {
        *rem = n;
        return ~(u64)0;
    }
    u64 q = 0, r = 0;
    for (int i = 0; i < 64; i++) {
        r = (r << 1) | (n >> 63);
        n <<= 1;
        q <<= 1;
        if (r >= d) {
            r -= d;
            q |= 1u;
        }
    }
    *rem = r;
    return q;
}

u64 __udivdi3(u64 a, u64 b)
{
    u64 r;
    return udivmod64(a, b, &r);
}

u64 __umoddi3(u64 a, u64 b)
{
    u64 r;
    udivmod64(a, b, &r);
    return r;
}

s64 __divdi3(s64 a, s64 b)
{
    u64 r;
    u64 ua = a < 0 ? 0u - (u64)a : (u64)a;
    u64 ub = b < 0 ? 0u - (u64)b : (u64)b;
    u64 q = udivmod64(ua, ub, &r);
    return (s64)(((a < 0) != (b < 0)) ? 0u - q : q);
}

s64 __moddi3(s64 a, s64 b)
{
    u64 r;
    u64 ua = a < 0 ? 0u - (u64)a : (u64)a;
    u64 ub = b < 0 ? 0u - (u64)b : (u64)b;
    udivmod64(ua, ub, &r);
    return (s64)(a < 0 ? 0u - r : r);
}

/* Variable 64-bit shifts, made of 32-bit shifts (counts 0..63). */
u64 __ashldi3(u64 a, int n)
{
    u32 lo = (u32)a, hi = (u32)(a >> 32);
    if (n == 0)
        return a;
    if (n >= 32)
        return (u64)(lo << (n - 32)) << 32;
    return ((u64)((hi << n) | (lo >> (32 - n))) << 32) | (u32)(lo << n);
}

u64 __lshrdi3(u64 a, int n)
{
    u32 lo = (u32)a, hi = (u32)(a >> 32);
    if (n == 0)
        return a;
    if (n >= 32)
        return hi >> (n - 32);
    return ((u64)(hi >> n) << 32) | ((lo >> n) | (hi << (32 - n)));
}

s64 __ashrdi3(s64 a, int n)
{
    u32 lo = (u32)a;
    s32 hi = (s32)((u64)a >> 32);
    if (n == 0)
        return a;
    if (n >= 32)
        return (s64)(hi >> (n - 32));
    return (s64)(((u64)(u32)(hi >> n) << 32) | ((lo >> n) | ((u32)hi << (32 - n))));
}
