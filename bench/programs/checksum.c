/* Checksums over a 16 KiB buffer: CRC-32 by table, Adler-32 and a rotate-xor
 * hash, one pass each per round; the buffer changes a little every round. */
#include "bench.h"

enum { BUF_SIZE = 16384, ROUNDS_PER_UNIT = 4 };

static unsigned char s_buf[BUF_SIZE];
static w32 s_crc_table[256];

static void crc32_init(void)
{
    for (w32 i = 0; i < 256; i++) {
        w32 c = i;
        for (int k = 0; k < 8; k++)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s_crc_table[i] = c;
    }
}

static w32 crc32(const unsigned char *p, int n)
{
    w32 crc = 0xFFFFFFFFu;
    while (n--)
        crc = s_crc_table[(crc ^ *p++) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

/* Adler-32 with the remainder taken once per 1024 bytes (no overflow:
 * 1024 * 255 plus the running sums stays far below 2^32). */
static w32 adler32(const unsigned char *p, int n)
{
    w32 a = 1, b = 0;
    while (n > 0) {
        int chunk = n < 1024 ? n : 1024;
        n -= chunk;
        while (chunk--) {
            a += *p++;
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
    }
    return (b << 16) | a;
}

static w32 rotxor(const unsigned char *p, int n)
{
    w32 h = 0x811C9DC5u;
    while (n--) {
        h = (h << 5) | (h >> 27);
        h ^= *p++;
        h += h >> 11;
    }
    return h;
}

int main(void)
{
    w32 rng = 0x12345678u;
    for (int i = 0; i < BUF_SIZE; i++)
        s_buf[i] = (unsigned char)bench_next(&rng);
    crc32_init();

    w32 crc = 0, adler = 0, hash = 0;
    for (w32 round = 0; round < (w32)BENCH_SCALE * ROUNDS_PER_UNIT; round++) {
        crc ^= crc32(s_buf, BUF_SIZE);
        adler += adler32(s_buf, BUF_SIZE);
        hash ^= rotxor(s_buf, BUF_SIZE);
        s_buf[bench_next(&rng) % BUF_SIZE] ^= (unsigned char)crc;
    }
    out_kx("crc32", crc);
    out_kx("adler32", adler);
    out_kx("rotxor", hash);
    return 0;
}
