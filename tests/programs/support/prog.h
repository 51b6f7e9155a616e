/* Support layer of the differential test programs: output through the Linux
 * m68k system calls (trap #0), a few string and memory helpers, and the
 * program entry. Each program defines `int main(void)`; its return value is
 * the exit status. */
#ifndef PROG_H
#define PROG_H

typedef unsigned long size_t;
typedef unsigned char u8;
typedef unsigned short u16;
typedef unsigned long u32;
typedef unsigned long long u64;
typedef signed char s8;
typedef short s16;
typedef long s32;
typedef long long s64;

/* System calls: write(fd, buf, count) and exit(status). */
long sys_write(int fd, const void *buf, size_t count);
void sys_exit(int status) __attribute__((noreturn));

/* Output on standard output, buffered until out_flush (or a full buffer). */
void out_char(char c);
void out_str(const char *s);
void out_dec(s32 v);
void out_udec(u32 v);
void out_hex(u32 v, int digits);
void out_dec64(s64 v);
void out_hex64(u64 v);
void out_nl(void);
void out_flush(void);
/* "label=<decimal>\n" and "label=$<hex>\n", the two line forms the programs print. */
void out_kv(const char *label, s32 v);
void out_kx(const char *label, u32 v);

/* The few library routines the compiler may call on its own. */
void *memcpy(void *dst, const void *src, size_t n);
void *memset(void *dst, int c, size_t n);
void *memmove(void *dst, const void *src, size_t n);
int memcmp(const void *a, const void *b, size_t n);
size_t strlen(const char *s);

int main(void);

#endif
