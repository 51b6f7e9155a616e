/* Headless game runtime: the host side of a run (cartridge file, RAM dump,
 * pacing, stop signals, the end of the run). */
#include <errno.h>
#include <inttypes.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "genesis_runtime.h"
#include "runtime_internal.h"

static const char *s_ram_dump_path;

void grt_set_ram_dump_path(const char *path) { s_ram_dump_path = path; }

int grt_load_rom_file(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        fprintf(stderr, GRT_TAG "cannot open cartridge image %s: %s\n", path, strerror(errno));
        return -1;
    }
    size_t size = fread(g_rom, 1, sizeof g_rom, f);
    int failed = ferror(f);
    int longer = !failed && size == sizeof g_rom && fgetc(f) != EOF;
    failed = failed || ferror(f);
    fclose(f);
    if (failed) {
        fprintf(stderr, GRT_TAG "cannot read cartridge image %s\n", path);
        return -1;
    }
    if (size == 0) {
        fprintf(stderr, GRT_TAG "cartridge image %s is empty\n", path);
        return -1;
    }
    if (longer) {
        fprintf(stderr, GRT_TAG "cartridge image %s is larger than the 4 MiB cartridge area\n", path);
        return -1;
    }
    memset(g_rom + size, 0, sizeof g_rom - size);
    return 0;
}

/* Replaces `path` with `size` bytes: a temporary file in the same folder,
 * every write and the close checked, then a rename. 0, or -1 with a message
 * (the old file, if any, is left as it was). */
static int write_file_atomic(const char *path, const void *data, size_t size)
{
    size_t cap = strlen(path) + 32;
    char *tmp = malloc(cap);
    if (!tmp) {
        fprintf(stderr, GRT_TAG "cannot write %s: out of memory\n", path);
        return -1;
    }
    snprintf(tmp, cap, "%s.tmp%ld", path, (long)getpid());
    FILE *f = fopen(tmp, "wb");
    if (!f) {
        fprintf(stderr, GRT_TAG "cannot write %s: %s\n", path, strerror(errno));
        free(tmp);
        return -1;
    }
    int ok = fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp, path) != 0) {
        fprintf(stderr, GRT_TAG "cannot write %s: %s\n", path, strerror(errno));
        remove(tmp);
        free(tmp);
        return -1;
    }
    free(tmp);
    return 0;
}

/* Stop signals and pacing. */

static volatile sig_atomic_t s_stop_signal; /* the signal that asked for a stop, 0 none */
static const char *s_stop_asked;            /* why the game itself asked for a stop, null none */
static void (*s_frame_hook)(void);          /* called at the end of every frame, null none */
static int s_paced;
static struct timespec s_next_frame;        /* when the next paced frame is due */

#define GRT_NS_PER_S 1000000000L
#define GRT_FRAME_NS (GRT_NS_PER_S / GRT_PACED_FPS)
/* A paced run that fell this many frames behind (a stopped process, a busy
 * machine) starts counting again from now rather than rushing to catch up. */
#define GRT_PACE_SLACK_FRAMES 6

static void on_stop_signal(int sig)
{
    if (s_stop_signal) {
        /* Asked twice: end now, as the signal itself would. */
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    s_stop_signal = sig;
}

void grt_catch_stop_signals(void)
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_stop_signal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, NULL);
    sigaction(SIGTERM, &sa, NULL);
}

int grt_stop_requested(void) { return s_stop_signal != 0 || s_stop_asked != NULL; }

void grt_request_stop(const char *why)
{
    if (!s_stop_asked)
        s_stop_asked = why;
}

void grt_set_frame_hook(void (*hook)(void)) { s_frame_hook = hook; }

static void add_ns(struct timespec *t, long ns)
{
    t->tv_nsec += ns;
    while (t->tv_nsec >= GRT_NS_PER_S) {
        t->tv_nsec -= GRT_NS_PER_S;
        t->tv_sec++;
    }
}

/* 1 when a is earlier than b. */
static int earlier(const struct timespec *a, const struct timespec *b)
{
    return a->tv_sec < b->tv_sec || (a->tv_sec == b->tv_sec && a->tv_nsec < b->tv_nsec);
}

void grt_start_pacing(void)
{
    clock_gettime(CLOCK_MONOTONIC, &s_next_frame);
    s_paced = 1;
}

void grt_frame_done(void)
{
    if (s_paced && !s_stop_signal) {
        add_ns(&s_next_frame, GRT_FRAME_NS);
        struct timespec now, late;
        clock_gettime(CLOCK_MONOTONIC, &now);
        late = s_next_frame;
        add_ns(&late, GRT_FRAME_NS * GRT_PACE_SLACK_FRAMES);
        if (earlier(&late, &now))
            s_next_frame = now;
        /* A signal cuts the wait short; the stop is taken just below. */
        while (!s_stop_signal &&
               clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &s_next_frame, NULL) == EINTR) {
        }
    }
    if (s_frame_hook)
        s_frame_hook();
    if (s_stop_signal || s_stop_asked) {
        fprintf(stderr, GRT_TAG "%s: stopping\n",
                s_stop_signal == SIGINT ? "interrupted" : s_stop_signal ? "asked to stop" : s_stop_asked);
        grt_finish(0);
    }
}

/* The end of the run. */

_Noreturn void grt_finish(int status)
{
    fflush(stdout);
    genesis_write_dispatch_miss_evidence();
    fprintf(stderr, GRT_TAG "stopped after %" PRIu64 " frames\n", g_frame_count);
    if (s_ram_dump_path && write_file_atomic(s_ram_dump_path, g_ram, sizeof g_ram) != 0 && status == 0)
        status = 1;
    exit(status);
}
