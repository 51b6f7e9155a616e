/* Internals shared by the files of the headless game runtime. Generated code
 * never sees these: it only uses the names of the six runtime headers. */
#pragma once

#include <stddef.h>
#include <stdint.h>

/* One NTSC frame in 68000 clocks: 262 lines of 3420 master clocks, the CPU
 * running at master clock / 7 (896040 / 7, rounded down). */
#define GRT_FRAME_CYCLES 128005u
/* The first 38 of the 262 lines after the vertical-blank interrupt are blank. */
#define GRT_VBLANK_CYCLES (GRT_FRAME_CYCLES * 38u / 262u)

/* While a vertical-blank interrupt waits behind the SR mask, the mask is
 * checked again every this many clocks (not at every instruction): the
 * interrupt is taken at most this late after the mask drops. */
#define GRT_VINT_POLL_CYCLES 256u

/* Marks the rare path of a hot runtime call, kept out of line so that the
 * common path needs no stack frame. */
#define GRT_SLOW_PATH __attribute__((noinline, cold))

/* Tag of every message the runtime prints (always to standard error, so a
 * program's own output on standard output stays clean). */
#define GRT_TAG "[runtime] "

/* [bus] Clears work RAM, Z80 RAM and the I/O registers; the cartridge stays. */
void grt_bus_reset(void);
/* [cpu] Stops the run after this many frames (0: never). */
void grt_set_frame_limit(uint64_t frames);
/* [cpu] Sets the CPU to the reset state read from the vector table
 * (SSP from $000000, PC from $000004, SR $2700) and returns the PC. */
uint32_t grt_cpu_reset(void);
/* [cpu] 1 while the beam is in the vertical blank of the current frame. */
int grt_in_vblank(void);
/* [cpu] 1 while a vertical-blank interrupt waits for the CPU to accept it. */
int grt_vint_pending(void);
/* [cpu] The line the beam is on, 0..261 (0..223 visible). */
unsigned grt_current_line(void);

/* [host] Remembers where the work RAM goes when the run ends (null: nowhere). */
void grt_set_ram_dump_path(const char *path);
/* [host] Reads a cartridge image file into the ROM area; 0 or -1 with a message. */
int grt_load_rom_file(const char *path);
/* [host] Ends the run: prints the dispatch-miss summary, writes the RAM dump
 * when one was asked for, and exits with `status` (1 when the dump failed). */
_Noreturn void grt_finish(int status);

/* Runs before play (the launcher): may replace the cartridge path with a
 * malloc'd one in *rom_out. Returns -1 to play, else the program's exit code. */
typedef int (*grt_before_play_fn)(const char *rom, char **rom_out);
/* [play] Parses the options, runs before_play (unless null or --no-launcher),
 * loads the cartridge and runs the game. Returns only on a start-up error. */
int grt_play(int argc, char **argv, grt_before_play_fn before_play);
