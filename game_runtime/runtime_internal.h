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

/* [host] Frames a second of a paced run: the console's rate. */
#define GRT_PACED_FPS 60
/* [host] Catches SIGINT and SIGTERM: the run then ends cleanly at the next
 * frame (exit 0, the RAM dump written when asked). A second signal ends the
 * program at once, as the signal would. */
void grt_catch_stop_signals(void);
/* [host] 1 once a stop was asked for by a signal or grt_request_stop. */
int grt_stop_requested(void);
/* [host] Ends the run at the end of this frame as a stop signal does (exit
 * 0, the RAM dump written); `why` (a constant text) is printed. */
void grt_request_stop(const char *why);
/* [host] Calls `hook` at the end of every frame, before a stop is taken
 * (null: nothing). */
void grt_set_frame_hook(void (*hook)(void));
/* [host] Paces the run at GRT_PACED_FPS from now on (never called: unpaced). */
void grt_start_pacing(void);
/* [host] At the end of every frame: waits for the frame's time when the run
 * is paced, and ends the run when a stop was asked for. */
void grt_frame_done(void);

/* What an entry adds to the run. */
typedef struct GrtEntry {
    /* Runs before play (the launcher): may replace the cartridge path with a
     * malloc'd one in *rom_out; `open_launcher` is set by --launcher. Returns
     * -1 to play, else the program's exit code. Null: play at once. */
    int (*before_play)(const char *rom, int open_launcher, char **rom_out);
    /* Non-zero: the program works in its own folder (changed to once the
     * command line is read; the paths on it keep meaning what they meant
     * where the program was started). */
    int own_folder;
    /* Non-zero: without a frame count the game plays at the console's rate
     * and Ctrl+C or SIGTERM ends it cleanly (the installed game). Zero: it
     * runs as fast as it can and signals act as they always do (tests and
     * benchmarks time their runs and stop them with a signal). */
    int paced_play;
    /* Null, or the file beside the program in which the launcher remembers
     * the cartridge last chosen there (only one it recognised as the
     * game's): without a cartridge on the command line that one is played
     * while it opens, before the one in rom-<program>.cfg. */
    const char *rom_cache;
    /* Called once when a paced run (no frame count) starts playing: may show
     * what plays and hook into every frame. Null: nothing. */
    void (*paced_play_started)(void);
} GrtEntry;
/* [play] Parses the options, runs the entry's before_play (unless
 * --no-launcher), loads the cartridge and runs the game: as fast as it can
 * for a given frame count, else as the entry's paced_play says, until the
 * game ends. Returns only on a start-up error. */
int grt_play(int argc, char **argv, const GrtEntry *entry);
