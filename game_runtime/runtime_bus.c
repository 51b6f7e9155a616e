/* Headless game runtime: the 68000 bus.
 *
 * Index
 *   [SECTION] Memory
 *   [SECTION] Devices (VDP ports, Z80 area, I/O area)
 *   [SECTION] Bus access
 *   [SECTION] Host peeks and pokes
 *
 * The bus is 24 bits wide and big-endian: the upper byte of every address is
 * ignored, and a word or long access is made of byte lanes at ascending
 * addresses that wrap from $FFFFFF to $000000, as the 68000 splits a long
 * access into two word accesses. Odd word addresses are served byte by byte
 * (there is no address-error exception here).
 *
 *   $000000-$3FFFFF  cartridge (read only)
 *   $A00000-$A0FFFF  Z80 area: 8 KiB of RAM, mirrored
 *   $A10000-$A1FFFF  I/O: version, pads (nothing pressed), Z80 bus always granted
 *   $C00000-$DFFFFF  VDP ports (no video: writes are dropped, status is timed)
 *   $E00000-$FFFFFF  64 KiB of work RAM at $FF0000, mirrored every 64 KiB
 *   anything else    reads 0, writes are dropped
 */
#include <stdio.h>
#include <string.h>

#include "genesis_runtime.h"
#include "runtime_internal.h"

/* [SECTION] Memory */

uint8_t g_rom[0x400000];
uint8_t g_ram[0x010000];

static uint8_t s_z80_ram[0x2000];
static uint8_t s_io_regs[0x20];

void grt_bus_reset(void)
{
    memset(g_ram, 0, sizeof g_ram);
    memset(s_z80_ram, 0, sizeof s_z80_ram);
    memset(s_io_regs, 0, sizeof s_io_regs);
}

/* [SECTION] Devices */

/* Version register: overseas console, NTSC, no expansion unit. */
#define GRT_IO_VERSION 0xA0u

static uint8_t io_read8(uint32_t a)
{
    if (a < 0xA10000u)
        return s_z80_ram[a & 0x1FFFu];
    if (a < 0xA10020u) {
        unsigned reg = a & 0x1Fu;
        if (reg == 0x01u)
            return GRT_IO_VERSION;
        if (reg == 0x03u || reg == 0x05u || reg == 0x07u)
            return 0x7Fu; /* pad data: every button released (active low) */
        return s_io_regs[reg];
    }
    /* $A11100: Z80 bus request; bit 0 clear means the 68000 holds the bus. */
    return 0;
}

static void io_write8(uint32_t a, uint8_t v)
{
    if (a < 0xA10000u)
        s_z80_ram[a & 0x1FFFu] = v;
    else if (a < 0xA10020u)
        s_io_regs[a & 0x1Fu] = v;
}

static uint16_t vdp_read16(uint32_t a)
{
    switch (a & 0x1Eu) {
    case 0x00: case 0x02: return vdp_read_data();
    case 0x04: case 0x06: return vdp_read_status();
    case 0x08: case 0x0A: case 0x0C: case 0x0E: {
        unsigned line = grt_current_line();
        /* NTSC V counter: 0..$EA, then jumps back to $E5 for the last lines. */
        unsigned v = line <= 0xEAu ? line : line - 6u;
        return (uint16_t)(v << 8);
    }
    default: return 0;
    }
}

static void vdp_write16(uint32_t a, uint16_t v)
{
    switch (a & 0x1Eu) {
    case 0x00: case 0x02: vdp_write_data(v); break;
    case 0x04: case 0x06: vdp_write_ctrl(v); break;
    default: break; /* HV counter, PSG and test registers: nothing to do */
    }
}

static int in_vdp(uint32_t a) { return a >= 0xC00000u && a < 0xE00000u; }
static int in_io(uint32_t a) { return a >= 0xA00000u && a < 0xA20000u; }

void vdp_write_data(uint16_t val) { (void)val; }
void vdp_write_ctrl(uint16_t val) { (void)val; }
uint16_t vdp_read_data(void) { return 0; }

uint16_t vdp_read_status(void)
{
    uint16_t status = 0x3400u | 0x0200u; /* fixed upper bits, FIFO empty */
    if (grt_vint_pending())
        status |= 0x0080u;
    if (grt_in_vblank())
        status |= 0x0008u;
    return status;
}

void vdp_render_frame(uint32_t *framebuf) { (void)framebuf; }

/* [SECTION] Bus access
 * Accesses that lie wholly in plain memory (the cartridge area, or work RAM
 * inside one 64 KiB mirror) are served straight from the arrays; everything
 * else (devices, odd addresses near a device, the wrap at $FFFFFF, the end of
 * the cartridge area or of a RAM mirror) goes byte lane by byte lane. */

/* The work RAM bytes of an n-byte access at 24-bit address a, or NULL when
 * the access is not wholly inside one mirror of the work RAM. */
static inline uint8_t *ram_span(uint32_t a, uint32_t n)
{
    uint32_t r = a & 0xFFFFu;
    return a >= 0xE00000u && r <= 0x10000u - n ? &g_ram[r] : NULL;
}

/* The bytes an n-byte read at 24-bit address a sees when they are all plain
 * memory (cartridge or work RAM), or NULL. */
static inline const uint8_t *read_span(uint32_t a, uint32_t n)
{
    return a <= sizeof g_rom - n ? &g_rom[a] : ram_span(a, n);
}

static inline uint16_t load16(const uint8_t *p) { return (uint16_t)(p[0] << 8 | p[1]); }

static inline uint32_t load32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static inline void store16(uint8_t *p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

static inline void store32(uint8_t *p, uint32_t v)
{
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    memcpy(p, &v, sizeof v); /* one store, where the bytes one by one are four */
}

uint8_t m68k_read8(uint32_t addr)
{
    uint32_t a = addr & 0xFFFFFFu;
    if (a < 0x400000u)
        return g_rom[a];
    if (a >= 0xE00000u)
        return g_ram[a & 0xFFFFu];
    if (in_vdp(a)) {
        uint16_t w = vdp_read16(a);
        return (uint8_t)((a & 1u) ? w : w >> 8);
    }
    if (in_io(a))
        return io_read8(a);
    return 0;
}

uint16_t m68k_read16(uint32_t addr)
{
    uint32_t a = addr & 0xFFFFFFu;
    const uint8_t *p = read_span(a, 2);
    if (p)
        return load16(p);
    if (!(a & 1u) && in_vdp(a))
        return vdp_read16(a);
    return (uint16_t)(m68k_read8(a) << 8 | m68k_read8(a + 1));
}

static GRT_SLOW_PATH uint32_t read32_words(uint32_t addr)
{
    return (uint32_t)m68k_read16(addr) << 16 | m68k_read16(addr + 2);
}

uint32_t m68k_read32(uint32_t addr)
{
    const uint8_t *p = read_span(addr & 0xFFFFFFu, 4);
    return p ? load32(p) : read32_words(addr);
}

void m68k_write8(uint32_t addr, uint8_t val)
{
    uint32_t a = addr & 0xFFFFFFu;
    if (a >= 0xE00000u)
        g_ram[a & 0xFFFFu] = val;
    else if (in_vdp(a))
        vdp_write16(a, (uint16_t)(val << 8 | val)); /* a byte reaches both halves */
    else if (in_io(a))
        io_write8(a, val);
}

void m68k_write16(uint32_t addr, uint16_t val)
{
    uint32_t a = addr & 0xFFFFFFu;
    uint8_t *p = ram_span(a, 2);
    if (p) {
        store16(p, val);
        return;
    }
    if (!(a & 1u) && in_vdp(a)) {
        vdp_write16(a, val);
        return;
    }
    m68k_write8(a, (uint8_t)(val >> 8));
    m68k_write8(a + 1, (uint8_t)val);
}

static GRT_SLOW_PATH void write32_words(uint32_t addr, uint32_t val)
{
    m68k_write16(addr, (uint16_t)(val >> 16));
    m68k_write16(addr + 2, (uint16_t)val);
}

void m68k_write32(uint32_t addr, uint32_t val)
{
    uint8_t *p = ram_span(addr & 0xFFFFFFu, 4);
    if (p)
        store32(p, val);
    else
        write32_words(addr, val);
}

/* [SECTION] Host peeks and pokes
 * The host sees the cartridge and the work RAM without touching any device;
 * everything else reads 0 and ignores pokes. Pokes may patch the cartridge. */

static uint8_t *host_byte(uint32_t addr)
{
    uint32_t a = addr & 0xFFFFFFu;
    if (a < 0x400000u)
        return &g_rom[a];
    if (a >= 0xE00000u)
        return &g_ram[a & 0xFFFFu];
    return NULL;
}

uint8_t glue_peek8(uint32_t addr)
{
    const uint8_t *p = host_byte(addr);
    return p ? *p : 0;
}

uint16_t glue_peek16(uint32_t addr)
{
    return (uint16_t)(glue_peek8(addr) << 8 | glue_peek8(addr + 1));
}

uint32_t glue_peek32(uint32_t addr)
{
    return (uint32_t)glue_peek16(addr) << 16 | glue_peek16(addr + 2);
}

void glue_poke8(uint32_t addr, uint8_t val)
{
    uint8_t *p = host_byte(addr);
    if (p)
        *p = val;
}

void glue_poke16(uint32_t addr, uint16_t val)
{
    glue_poke8(addr, (uint8_t)(val >> 8));
    glue_poke8(addr + 1, (uint8_t)val);
}

void glue_poke32(uint32_t addr, uint32_t val)
{
    glue_poke16(addr, (uint16_t)(val >> 16));
    glue_poke16(addr + 2, (uint16_t)val);
}
