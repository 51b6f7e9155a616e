/* Output and memory helpers of the differential test programs. */
#include "prog.h"

/* Linux m68k call convention: the call number goes in d0, arguments in d1 to d3, then trap #0. d0
   comes back as the byte count or a negative error. */
long sys_write(int fd, const void *buf, size_t count)
{
    register long d0 __asm__("d0") = 4; /* __NR_write */
    register long d1 __asm__("d1") = fd;
    register long d2 __asm__("d2") = (long)buf;
    register long d3 __asm__("d3") = (long)count;
    __asm__ volatile("trap #0" : "+d"(d0) : "d"(d1), "d"(d2), "d"(d3) : "memory", "cc");
    return d0;
}

/* The trap sits in an endless loop, so the function cannot return even if the call did, which
   keeps the noreturn promise. */
void sys_exit(int status)
{
    register long d0 __asm__("d0") = 1; /* __NR_exit */
    register long d1 __asm__("d1") = status;
    for (;;)
        __asm__ volatile("trap #0" : "+d"(d0) : "d"(d1) : "memory", "cc");
}

/* One shared buffer for every out_ routine; s_out_len bytes are pending and are written only by
   out_flush. */
static char s_out[256];
static int s_out_len;

/* Keeps writing until every pending byte has gone, which handles short writes. A zero or negative
   result exits with status 99, because the output can no longer be delivered. */
void out_flush(void)
{
    int done = 0;
    while (done < s_out_len) {
        long n = sys_write(1, s_out + done, (size_t)(s_out_len - done));
        if (n <= 0)
            sys_exit(99);
        done += (int)n;
    }
    s_out_len = 0;
}

/* Flushes only when the buffer is completely full, so nothing is written past its end; otherwise
   bytes wait for an explicit out_flush. */
void out_char(char c)
{
    if (s_out_len == (int)sizeof s_out)
        out_flush();
    s_out[s_out_len++] = c;
}

void out_str(const char *s)
{
    while (*s)
        out_char(*s++);
}

/* Digits are produced least significant first (at most 10 for a u32) and then emitted from the end
   of buf. */
void out_udec(u32 v)
{
    char buf[12];
    int n = 0;
    do {
        buf[n++] = (char)('0' + v % 10u);
        v /= 10u;
    } while (v);
    while (n)
        out_char(buf[--n]);
}

/* The magnitude is negated as u32, so -2147483648 prints correctly. */
void out_dec(s32 v)
{
    if (v < 0) {
        out_char('-');
        out_udec(0u - (u32)v);
    } else {
        out_udec((u32)v);
    }
}

/* Prints exactly `digits` hex digits, most significant first, and drops higher digits: v 0x1234
   with digits 2 prints "34". */
void out_hex(u32 v, int digits)
{
    for (int i = digits - 1; i >= 0; i--)
        out_char("0123456789ABCDEF"[(v >> (i * 4)) & 15u]);
}

void out_hex64(u64 v)
{
    out_hex((u32)(v >> 32), 8);
    out_hex((u32)v, 8);
}

/* Same digit reversal as out_udec, on 64 bits with up to 20 digits. The minus sign goes out before
   the digits even though it is tested after they are collected. */
void out_dec64(s64 v)
{
    u64 u = v < 0 ? 0u - (u64)v : (u64)v;
    char buf[24];
    int n = 0;
    do {
        buf[n++] = (char)('0' + (int)(u % 10u));
        u /= 10u;
    } while (u);
    if (v < 0)
        out_char('-');
    while (n)
        out_char(buf[--n]);
}

void out_nl(void) { out_char('\n'); }

void out_kv(const char *label, s32 v)
{
    out_str(label);
    out_char('=');
    out_dec(v);
    out_nl();
}

void out_kx(const char *label, u32 v)
{
    out_str(label);
    out_str("=$");
    out_hex(v, 8);
    out_nl();
}

void *memcpy(void *dst, const void *src, size_t n)
{
    u8 *d = dst;
    const u8 *s = src;
    while (n--)
        *d++ = *s++;
    return dst;
}

/* Copies forward when dst is below src and backward from the end otherwise, so each source byte is
   read before an overlapping write can change it. */
void *memmove(void *dst, const void *src, size_t n)
{
    u8 *d = dst;
    const u8 *s = src;
    if (d < s) {
        while (n--)
            *d++ = *s++;
    } else {
        while (n--)
            d[n] = s[n];
    }
    return dst;
}

void *memset(void *dst, int c, size_t n)
{
    u8 *d = dst;
    while (n--)
        *d++ = (u8)c;
    return dst;
}

/* Compares unsigned bytes and returns -1, 0 or 1 rather than the difference. */
int memcmp(const void *a, const void *b, size_t n)
{
    const u8 *x = a, *y = b;
    for (; n; n--, x++, y++)
        if (*x != *y)
            return *x < *y ? -1 : 1;
    return 0;
}

size_t strlen(const char *s)
{
    const char *p = s;
    while (*p)
        p++;
    return (size_t)(p - s);
}
