/* Checksums over generated data: CRC-32 (bitwise and by table), Adler-32,
 * Fletcher-16 and a rotate-xor hash. */
#include "support/prog.h"

/* Filled afresh by fill for each seed; every checksum in main runs over all 1500 bytes. */
static u8 s_data[1500];
static u32 s_crc_table[256];

/* Linear congruential generator with wraparound in u32. Each byte is bits 16 to 23 of the new
   state, skipping the low bits that repeat with short periods. */
static void fill(u32 seed)
{
    for (int i = 0; i < (int)sizeof s_data; i++) {
        seed = seed * 1103515245u + 12345u;
        s_data[i] = (u8)(seed >> 16);
    }
}

static u32 crc32_bitwise(const u8 *p, int n)
{
    /* The register starts at all ones and is complemented on return. The table version does the
       same, so for the "123456789" check string in main both forms must print the same value. */
    u32 crc = 0xFFFFFFFFu;
    while (n--) {
        crc ^= *p++;
        /* Each of the 8 steps shifts right and XORs in the reflected polynomial when the bit
           shifted out was 1. Here 0u - (crc & 1u) is either all ones or zero, so it masks the
           polynomial without a branch. */
        for (int k = 0; k < 8; k++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/* Must run before crc32_table. Entry i is the register after eight bitwise steps starting from i,
   so one lookup replaces a whole byte of the loop above. */
static void crc32_init(void)
{
    for (u32 i = 0; i < 256; i++) {
        u32 c = i;
        for (int k = 0; k < 8; k++)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        s_crc_table[i] = c;
    }
}

static u32 crc32_table(const u8 *p, int n)
{
    u32 crc = 0xFFFFFFFFu;
    while (n--)
        crc = s_crc_table[(crc ^ *p++) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

static u32 adler32(const u8 *p, int n)
{
    u32 a = 1, b = 0;
    while (n--) {
        /* Both sums are reduced mod 65521 at every step. a starts at 1, so a single byte 0x01
           gives a=2, b=2 and returns 0x00020002. */
        a = (a + *p++) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

static u16 fletcher16(const u8 *p, int n)
{
    u16 s1 = 0, s2 = 0;
    while (n--) {
        /* Reducing mod 255 at each byte keeps both sums below 256, so s2 << 8 | s1 packs them
           without overlap. */
        s1 = (u16)((s1 + *p++) % 255u);
        s2 = (u16)((s2 + s1) % 255u);
    }
    return (u16)((s2 << 8) | s1);
}

static u32 rotxor(const u8 *p, int n)
{
    u32 h = 0x811C9DC5u;
    while (n--) {
        h = (h << 5) | (h >> 27);
        h ^= *p++;
        h *= 16777619u;
    }
    return h;
}

int main(void)
{
    static const char text[] = "123456789";
    out_kx("crc32(123456789)", crc32_bitwise((const u8 *)text, 9));
    crc32_init();
    out_kx("crc32 table check", crc32_table((const u8 *)text, 9));
    out_kx("adler32(123456789)", adler32((const u8 *)text, 9));
    for (u32 seed = 1; seed < 4; seed++) {
        fill(seed * 7919u);
        out_kv("seed", (s32)seed);
        out_kx("  crc32", crc32_bitwise(s_data, (int)sizeof s_data));
        out_kx("  crc32t", crc32_table(s_data, (int)sizeof s_data));
        out_kx("  adler32", adler32(s_data, (int)sizeof s_data));
        out_kx("  fletcher16", fletcher16(s_data, (int)sizeof s_data));
        out_kx("  rotxor", rotxor(s_data, (int)sizeof s_data));
    }
    return 0;
}
