/* Host build of the benchmark programs: the output routines of the 68000
 * support layer over the C library, printing the same text. */
#include <stdio.h>
#include <stdlib.h>

#include "prog.h"

long sys_write(int fd, const void *buf, size_t count)
{
    return (long)fwrite(buf, 1, count, fd == 2 ? stderr : stdout);
}

void sys_exit(int status)
{
    fflush(stdout);
    exit(status);
}

void out_flush(void) { fflush(stdout); }
void out_char(char c) { putchar(c); }
void out_str(const char *s) { fputs(s, stdout); }
void out_udec(u32 v) { printf("%lu", v & 0xFFFFFFFFul); }
void out_dec(s32 v) { printf("%ld", (long)(int)v); }
void out_hex(u32 v, int digits)
{
    for (int i = digits - 1; i >= 0; i--)
        putchar("0123456789ABCDEF"[(v >> (i * 4)) & 15u]);
}
void out_dec64(s64 v) { printf("%lld", v); }
void out_hex64(u64 v) { printf("%016llX", v); }
void out_nl(void) { putchar('\n'); }
void out_kv(const char *label, s32 v) { printf("%s=%ld\n", label, (long)(int)v); }
void out_kx(const char *label, u32 v) { printf("%s=$%08lX\n", label, v & 0xFFFFFFFFul); }
