/* Headless game runtime: the host side of a run (cartridge file, RAM dump,
 * the end of the run). */
#include <errno.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

_Noreturn void grt_finish(int status)
{
    fflush(stdout);
    genesis_write_dispatch_miss_evidence();
    fprintf(stderr, GRT_TAG "stopped after %" PRIu64 " frames\n", g_frame_count);
    if (s_ram_dump_path && write_file_atomic(s_ram_dump_path, g_ram, sizeof g_ram) != 0 && status == 0)
        status = 1;
    exit(status);
}
