/* Headless game runtime: the program's options and the run itself. The two
 * entry objects (runtime_main.c, headless; runtime_main_ui.c, the installed
 * game with the launcher) call grt_play, so tests can still link the runtime
 * library with their own entry. */
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "game_spec.h"
#include "genesis_runtime.h"
#include "runtime_internal.h"

/* Environment variable that limits the run when --frames is not given. */
#define GRT_FRAMES_ENV "GENESIS_FRAMES"

static void print_usage(FILE *out, const char *prog, const GrtEntry *entry)
{
    int paced = entry && entry->paced_play;
    fprintf(out, "Usage: %s [--frames N] [--ram-dump FILE] [--no-launcher | --launcher] [ROM]\n", prog);
    if (paced)
        fprintf(out,
                "  --frames N       run N frames as fast as possible, then stop (default:\n"
                "                   $" GRT_FRAMES_ENV "; without either, play at %d frames a second\n"
                "                   until the game ends or Ctrl+C / SIGTERM stops it, or on a\n"
                "                   desktop its play window is closed)\n",
                GRT_PACED_FPS);
    else
        fprintf(out, "  --frames N       stop after N frames (default: $" GRT_FRAMES_ENV ", else never)\n");
    fprintf(out,
            "  --ram-dump FILE  write the 64 KiB of work RAM to FILE when the run ends\n"
            "  --no-launcher    play at once, without the launcher window\n"
            "  --launcher       open the launcher window even when settings.ini says\n"
            "                   skip_launcher = 1\n"
            "  ROM              cartridge image (default: ");
    if (entry && entry->rom_cache)
        fprintf(out,
                "the one last chosen in the launcher,\n"
                "                   kept in %s, else the path in rom-<program>.cfg beside\n"
                "                   the program)\n",
                entry->rom_cache);
    else
        fprintf(out, "the path in rom-<program>.cfg\n"
                     "                   beside the program)\n");
}

/* Parses a whole decimal count; 0 or -1 when `text` is not one. */
static int parse_count(const char *text, uint64_t *out)
{
    if (!text || *text < '0' || *text > '9')
        return -1;
    errno = 0;
    char *end = NULL;
    unsigned long long v = strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return -1;
    *out = (uint64_t)v;
    return 0;
}

/* The whole path of `file` in the folder that holds the program, with "%s"
 * in `file` standing for the program's name. A malloc'd path, or NULL with a
 * message. */
static char *beside_program(const char *file)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
    if (n <= 0 || (size_t)n >= sizeof exe) {
        fprintf(stderr, GRT_TAG "no cartridge image given and the program's own path is unknown\n");
        return NULL;
    }
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    const char *name = slash ? slash + 1 : exe;
    int dir_len = slash ? (int)(slash - exe) : 0;
    const char *mark = strstr(file, "%s");
    int head = mark ? (int)(mark - file) : (int)strlen(file);
    const char *tail = mark ? mark + 2 : "";
    size_t cap = (size_t)n + strlen(file) + 2;
    char *path = malloc(cap);
    if (!path) {
        fprintf(stderr, GRT_TAG "out of memory\n");
        return NULL;
    }
    snprintf(path, cap, "%.*s/%.*s%s%s", dir_len, exe, head, file, mark ? name : "", tail);
    return path;
}

/* Reads the first line of the file `path`, without its line end, into a
 * malloc'd *line. 0; -1 when the file cannot be opened (errno says why); -2
 * when it cannot be read or its first line is empty. */
static int first_line(const char *path, char **line)
{
    *line = NULL;
    FILE *f = fopen(path, "rb");
    if (!f)
        return -1;
    size_t cap = 0;
    ssize_t len = getline(line, &cap, f);
    int failed = ferror(f);
    fclose(f);
    while (len > 0 && ((*line)[len - 1] == '\n' || (*line)[len - 1] == '\r'))
        (*line)[--len] = '\0';
    if (failed || len <= 0) {
        free(*line);
        *line = NULL;
        return -2;
    }
    return 0;
}

/* Reads the cartridge path that the installed game keeps in rom-<name>.cfg
 * beside its program (one line). Returns a malloc'd path, or NULL with a message. */
static char *rom_path_from_cfg(void)
{
    char *cfg = beside_program("rom-%s.cfg");
    if (!cfg)
        return NULL;
    char *rom = NULL;
    int status = first_line(cfg, &rom);
    if (status == -1)
        fprintf(stderr, GRT_TAG "no cartridge image given and %s cannot be read: %s\n", cfg, strerror(errno));
    else if (status != 0)
        fprintf(stderr, GRT_TAG "%s holds no cartridge path\n", cfg);
    free(cfg);
    return rom;
}

/* The cartridge the launcher remembered in the file `cache` beside the
 * program (the full path of an image it recognised as this game's, written
 * when the launcher closes), while that image still opens. A malloc'd path,
 * or NULL (without the file, or with a message). */
static char *rom_path_from_cache(const char *cache)
{
    char *path = beside_program(cache);
    if (!path)
        return NULL;
    char *rom = NULL;
    int status = first_line(path, &rom);
    if (status == -1 && errno != ENOENT)
        fprintf(stderr, GRT_TAG "cannot read %s: %s\n", path, strerror(errno));
    else if (status == -2)
        fprintf(stderr, GRT_TAG "%s holds no cartridge path\n", path);
    FILE *f = rom ? fopen(rom, "rb") : NULL;
    if (rom && !f) {
        fprintf(stderr,
                GRT_TAG "the cartridge image last chosen in the launcher, %s, cannot be opened (%s); "
                        "playing the one the game was built with\n",
                rom, strerror(errno));
        free(rom);
        rom = NULL;
    }
    if (f)
        fclose(f);
    free(path);
    return rom;
}

/* Takes the value of option `name` from "--name=value" or "--name value". */
static const char *option_value(const char *name, int argc, char **argv, int *i)
{
    const char *arg = argv[*i];
    size_t len = strlen(name);
    if (strncmp(arg, name, len) != 0)
        return NULL;
    if (arg[len] == '=')
        return arg + len + 1;
    if (arg[len] != '\0')
        return NULL;
    if (*i + 1 >= argc) {
        fprintf(stderr, GRT_TAG "%s needs a value\n", name);
        exit(1);
    }
    return argv[++*i];
}

/* `path` as seen from the folder `cwd` (null: unknown): a malloc'd copy,
 * absolute when the path is relative. Null with a message when it cannot be. */
static char *path_from(const char *cwd, const char *path)
{
    if (path[0] == '/')
        return strdup(path);
    if (!cwd) {
        fprintf(stderr, GRT_TAG "cannot tell where %s is: the current folder is unknown\n", path);
        return NULL;
    }
    size_t cap = strlen(cwd) + strlen(path) + 2;
    char *full = malloc(cap);
    if (full)
        snprintf(full, cap, "%s/%s", cwd, path);
    return full;
}

/* Changes to the folder that holds the program. 0, or -1 with a message. */
static int enter_program_folder(void)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
    if (n <= 0 || (size_t)n >= sizeof exe) {
        fprintf(stderr, GRT_TAG "the program's own folder is unknown\n");
        return -1;
    }
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (slash == exe)
        slash[1] = '\0';
    else if (slash)
        *slash = '\0';
    if (!slash || chdir(exe) != 0) {
        fprintf(stderr, GRT_TAG "cannot change to the program's folder %s: %s\n", exe,
                slash ? strerror(errno) : "no folder in the path");
        return -1;
    }
    return 0;
}

/* Resolves the command line's paths where the program was started, then
 * changes to the program's folder. 0, or -1 with a message. */
static int move_to_own_folder(const char **rom, const char **dump, char **rom_kept, char **dump_kept)
{
    char *cwd = getcwd(NULL, 0);
    int failed = 0;
    if (*rom && !(*rom_kept = path_from(cwd, *rom)))
        failed = 1;
    if (!failed && *dump && !(*dump_kept = path_from(cwd, *dump)))
        failed = 1;
    free(cwd);
    if (failed)
        return -1;
    if (*rom_kept)
        *rom = *rom_kept;
    if (*dump_kept)
        *dump = *dump_kept;
    return enter_program_folder();
}

/* The one line a paced run prints: what runs, and how to stop it. */
static void say_playing(void)
{
    const char *name = g_game_spec.display_name && *g_game_spec.display_name ? g_game_spec.display_name
                                                                            : "The game";
    printf(GRT_TAG "%s is running at %d frames a second, without picture or sound (this runtime has "
                   "neither). Stop it with Ctrl+C or \"kill %ld\".\n",
           name, GRT_PACED_FPS, (long)getpid());
    fflush(stdout);
}

int grt_play(int argc, char **argv, const GrtEntry *entry)
{
    const char *prog = argc > 0 ? argv[0] : "game";
    const char *rom = NULL;
    const char *dump = NULL;
    const char *frames_text = getenv(GRT_FRAMES_ENV);
    const char *frames_from = "$" GRT_FRAMES_ENV;
    int options_done = 0;
    int no_launcher = 0;
    int open_launcher = 0;

    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        const char *value;
        if (!options_done && (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0)) {
            print_usage(stdout, prog, entry);
            return 0;
        } else if (!options_done && strcmp(arg, "--") == 0) {
            options_done = 1;
        } else if (!options_done && strcmp(arg, "--no-launcher") == 0) {
            no_launcher = 1;
        } else if (!options_done && strcmp(arg, "--launcher") == 0) {
            open_launcher = 1;
        } else if (!options_done && (value = option_value("--frames", argc, argv, &i))) {
            frames_text = value;
            frames_from = "--frames";
        } else if (!options_done && (value = option_value("--ram-dump", argc, argv, &i))) {
            dump = value;
        } else if (!options_done && arg[0] == '-' && arg[1] != '\0') {
            fprintf(stderr, GRT_TAG "unknown option %s\n", arg);
            print_usage(stderr, prog, entry);
            return 1;
        } else if (rom) {
            fprintf(stderr, GRT_TAG "more than one cartridge image given (%s, %s)\n", rom, arg);
            return 1;
        } else {
            rom = arg;
        }
    }

    uint64_t frames = 0;
    if (frames_text && parse_count(frames_text, &frames) != 0) {
        fprintf(stderr, GRT_TAG "%s: '%s' is not a frame count\n", frames_from, frames_text);
        return 1;
    }
    /* A count of 0 would read as "no count" below and play on until
     * stopped: a run that asks for a number of frames gets at least one. */
    if (frames_text && frames == 0) {
        fprintf(stderr, GRT_TAG "%s: '%s' is not a frame count; give 1 or more, or leave it out to play until stopped\n",
                frames_from, frames_text);
        return 1;
    }
    if (dump && *dump == '\0') {
        fprintf(stderr, GRT_TAG "--ram-dump needs a file name\n");
        return 1;
    }
    if (no_launcher && open_launcher) {
        fprintf(stderr, GRT_TAG "--launcher and --no-launcher cannot be given together\n");
        return 1;
    }

    /* The dump path must outlive this call: grt_finish writes it at exit. */
    static char *dump_kept;
    char *rom_kept = NULL;
    if (entry && entry->own_folder && move_to_own_folder(&rom, &dump, &rom_kept, &dump_kept) != 0) {
        free(rom_kept);
        return 1;
    }

    char *rom_from_cfg = NULL;
    if (!rom) {
        if (entry && entry->rom_cache)
            rom_from_cfg = rom_path_from_cache(entry->rom_cache);
        if (!rom_from_cfg)
            rom_from_cfg = rom_path_from_cfg();
        if (!rom_from_cfg)
            return 1;
        rom = rom_from_cfg;
    }
    char *chosen = NULL;
    if (entry && entry->before_play && !no_launcher) {
        int status = entry->before_play(rom, open_launcher, &chosen);
        if (status >= 0) {
            free(chosen);
            free(rom_from_cfg);
            free(rom_kept);
            return status;
        }
        if (chosen && *chosen)
            rom = chosen;
    }
    int loaded = grt_load_rom_file(rom);
    free(chosen);
    free(rom_from_cfg);
    free(rom_kept);
    if (loaded != 0)
        return 1;

    runtime_init();
    grt_set_frame_limit(frames);
    grt_set_ram_dump_path(dump);
    if (entry && entry->paced_play) {
        grt_catch_stop_signals();
        if (frames == 0) {
            say_playing();
            grt_start_pacing();
            if (entry->paced_play_started)
                entry->paced_play_started();
        }
    }
    uint32_t pc = grt_cpu_reset();
    call_by_address(pc);
    fprintf(stderr, GRT_TAG "the game's entry at $%06X returned\n", (unsigned)pc);
    grt_finish(0);
}
