/* The installed game's entry: the launcher window first (when a display is
 * there, unless --no-launcher is given or the player chose to skip it), then
 * play. The builder links this object as main-ui.o together with
 * libBrenmarUiRuntime; the runtime library the tests and benchmarks link
 * carries the headless entry instead.
 *
 * The game works in its own folder. It keeps its settings record in the
 * installed settings.ini, beside the sections the builder writes ([video],
 * [general]) and the Genesis bindings ([input.p1] to [input.p4]), which the
 * launcher edits itself; vorbel-video.ini fills in what settings.ini does not
 * say. After the launcher only the values the player changed are written
 * back, one line each, through the library's INI line editor.
 *
 * Index
 *   [SECTION] Settings file rows
 *   [SECTION] Reading the settings files
 *   [SECTION] Writing back what changed
 *   [SECTION] The launcher run
 */
#include <errno.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include "brenmar_launcher.h"
#include "game_spec.h"
#include "launcher_ini_edit.h"
#include "runtime_internal.h"

#define SETTINGS_FILE "settings.ini"
#define VIDEO_DEFAULTS_FILE "vorbel-video.ini"
/* The launcher's ROM cache: it names the last ROM the player chose there,
 * and only one the launcher recognised as the catalogue's dump. */
#define ROM_CACHE_FILE "rom.cfg"

/* The game's settings record. */
static LauncherSettings g_settings;

/* What a first start shows without either file: the builder's window scale,
 * sound on at 48 kHz and full volume, player 1 on the keyboard with a
 * three-button pad. */
static void settings_defaults(LauncherSettings *s)
{
    memset(s, 0, sizeof *s);
    s->window_scale = 2;
    s->vsync = 1;
    s->enable_audio = 1;
    s->audio_freq = 48000;
    s->volume = 100;
    s->player_source[0] = 1;
}

/* [SECTION] Settings file rows */

enum RowKind {
    ROW_INT,    /* whole number in [min, max] */
    ROW_BOOL,   /* 0 or 1 (true / false read too) */
    ROW_FILTER, /* nearest or linear: linear_filter */
    ROW_VSYNC,  /* 1 on, 0 off, adaptive: vsync 1, 2, 3 */
    ROW_SOURCE, /* none, keyboard or gamepad: player_source 0, 1, 2 */
    ROW_PAD,    /* 3-button or 6-button: the Genesis pad modes 0, 1 */
    ROW_TEXT,   /* text of at most size - 1 bytes */
};

/* One key of the settings files and the record field it holds. */
typedef struct SettingRow {
    const char *section;
    const char *key;
    size_t offset;
    size_t size;
    enum RowKind kind;
    int min, max;
} SettingRow;

#define FIELD(f) offsetof(LauncherSettings, f), sizeof(((LauncherSettings *)0)->f)
#define ENTRY(f, i) \
    offsetof(LauncherSettings, f) + (i) * sizeof(((LauncherSettings *)0)->f[0]), sizeof(((LauncherSettings *)0)->f[0])

/* The builder writes window_scale, widescreen and skip_launcher (and
 * brenmar_terrain_widescreen, which no record field holds: it is left as it
 * is); vorbel-video.ini holds window_scale, fullscreen, vsync,
 * integer_scaling and filter. The rest follow the same style. */
static const SettingRow kRows[] = {
    {"video", "window_scale", FIELD(window_scale), ROW_INT, 1, 6},
    {"video", "widescreen", FIELD(widescreen), ROW_BOOL, 0, 1},
    {"video", "fullscreen", FIELD(fullscreen), ROW_INT, 0, 2},
    {"video", "filter", FIELD(linear_filter), ROW_FILTER, 0, 1},
    {"video", "integer_scaling", FIELD(integer_scale), ROW_BOOL, 0, 1},
    {"video", "vsync", FIELD(vsync), ROW_VSYNC, 1, 3},
    {"audio", "sample_rate", FIELD(audio_freq), ROW_INT, 8000, 96000},
    {"audio", "volume", FIELD(volume), ROW_INT, 0, 100},
    {"general", "skip_launcher", FIELD(skip_launcher), ROW_BOOL, 0, 1},
    {"players", "p1_source", ENTRY(player_source, 0), ROW_SOURCE, 0, 2},
    {"players", "p2_source", ENTRY(player_source, 1), ROW_SOURCE, 0, 2},
    {"players", "p1_pad", ENTRY(pad_mode, 0), ROW_PAD, 0, 1},
    {"players", "p2_pad", ENTRY(pad_mode, 1), ROW_PAD, 0, 1},
    {"players", "p1_gamepad", ENTRY(pad_guid, 0), ROW_TEXT, 0, 0},
    {"players", "p2_gamepad", ENTRY(pad_guid, 1), ROW_TEXT, 0, 0},
    {"players", "p1_deadzone", ENTRY(deadzone, 0), ROW_INT, 0, 100},
    {"players", "p2_deadzone", ENTRY(deadzone, 1), ROW_INT, 0, 100},
};
#define ROW_COUNT (sizeof kRows / sizeof kRows[0])

/* Names of the values of the named kinds, by value. */
static const char *const kFilterNames[] = {"nearest", "linear"};
static const char *const kSourceNames[] = {"none", "keyboard", "gamepad"};
static const char *const kPadNames[] = {"3-button", "6-button"};

static int32_t row_int(const LauncherSettings *s, const SettingRow *row)
{
    int32_t v;
    memcpy(&v, (const char *)s + row->offset, sizeof v);
    return v;
}

/* Whole decimal number in [min, max]; 0 when the text is not one. */
static int parse_int(const char *text, int min, int max, int32_t *out)
{
    if (!*text)
        return 0;
    errno = 0;
    char *end = NULL;
    long v = strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max)
        return 0;
    *out = (int32_t)v;
    return 1;
}

/* Index of text in a list of names (case ignored); 0 when it is none. */
static int parse_name(const char *text, const char *const *names, int count, int32_t *out)
{
    for (int i = 0; i < count; i++) {
        if (strcasecmp(text, names[i]) == 0) {
            *out = i;
            return 1;
        }
    }
    return 0;
}

/* Stores a value read for one row; 0 when the text is not a value of it. */
static int parse_row(LauncherSettings *s, const SettingRow *row, const char *text)
{
    char *field = (char *)s + row->offset;
    if (row->kind == ROW_TEXT) {
        size_t len = strlen(text);
        if (len >= row->size)
            return 0;
        memcpy(field, text, len + 1);
        return 1;
    }
    int32_t v = 0;
    int ok = 0;
    switch (row->kind) {
    case ROW_INT:
        ok = parse_int(text, row->min, row->max, &v);
        break;
    case ROW_BOOL:
        ok = parse_int(text, 0, 1, &v);
        if (!ok && strcasecmp(text, "true") == 0)
            v = 1, ok = 1;
        if (!ok && strcasecmp(text, "false") == 0)
            v = 0, ok = 1;
        break;
    case ROW_FILTER:
        ok = parse_name(text, kFilterNames, 2, &v);
        break;
    case ROW_VSYNC:
        if (strcasecmp(text, "adaptive") == 0)
            v = 3, ok = 1;
        else if (strcmp(text, "1") == 0 || strcasecmp(text, "true") == 0)
            v = 1, ok = 1;
        else if (strcmp(text, "0") == 0 || strcasecmp(text, "false") == 0)
            v = 2, ok = 1;
        break;
    case ROW_SOURCE:
        ok = parse_name(text, kSourceNames, 3, &v);
        break;
    case ROW_PAD:
        ok = parse_name(text, kPadNames, 2, &v);
        break;
    case ROW_TEXT:
        break;
    }
    if (ok)
        memcpy(field, &v, sizeof v);
    return ok;
}

/* The text a row's current value is written as; 0 when the value cannot be
 * written (out of range, or a text without its end or with a line break). */
static int format_row(const LauncherSettings *s, const SettingRow *row, char *out, size_t size)
{
    if (row->kind == ROW_TEXT) {
        const char *field = (const char *)s + row->offset;
        if (!memchr(field, '\0', row->size) || strpbrk(field, "\r\n"))
            return 0;
        snprintf(out, size, "%s", field);
        return 1;
    }
    int32_t v = row_int(s, row);
    if (v < row->min || v > row->max)
        return 0;
    switch (row->kind) {
    case ROW_FILTER:
        snprintf(out, size, "%s", kFilterNames[v]);
        break;
    case ROW_VSYNC:
        snprintf(out, size, "%s", v == 3 ? "adaptive" : v == 2 ? "0" : "1");
        break;
    case ROW_SOURCE:
        snprintf(out, size, "%s", kSourceNames[v]);
        break;
    case ROW_PAD:
        snprintf(out, size, "%s", kPadNames[v]);
        break;
    default:
        snprintf(out, size, "%d", (int)v);
        break;
    }
    return 1;
}

/* [SECTION] Reading the settings files */

/* Cuts spaces, tabs, carriage returns and line feeds from both ends. */
static char *trim(char *text)
{
    while (*text == ' ' || *text == '\t')
        text++;
    size_t len = strlen(text);
    while (len > 0 && strchr(" \t\r\n", text[len - 1]))
        text[--len] = '\0';
    return text;
}

static const SettingRow *find_row(const char *section, const char *key)
{
    for (size_t i = 0; i < ROW_COUNT; i++)
        if (strcasecmp(kRows[i].section, section) == 0 && strcasecmp(kRows[i].key, key) == 0)
            return &kRows[i];
    return NULL;
}

/* Reads the rows the file holds into the record; the other lines and
 * sections (the input sections among them) are not the record's. A missing
 * file changes nothing; a value that is not one is reported and skipped. */
static void read_settings_file(LauncherSettings *s, const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        if (errno != ENOENT)
            fprintf(stderr, GRT_TAG "cannot read %s: %s\n", path, strerror(errno));
        return;
    }
    char *line = NULL;
    size_t cap = 0;
    char section[64] = "";
    while (getline(&line, &cap, f) >= 0) {
        char *text = trim(line);
        if (*text == '\0' || *text == '#' || *text == ';')
            continue;
        if (*text == '[') {
            char *close = strchr(text, ']');
            section[0] = '\0';
            if (close && (size_t)(close - text - 1) < sizeof section) {
                *close = '\0';
                snprintf(section, sizeof section, "%s", trim(text + 1));
            }
            continue;
        }
        char *eq = strchr(text, '=');
        if (!eq || !section[0])
            continue;
        *eq = '\0';
        const char *key = trim(text);
        char *value = trim(eq + 1);
        const SettingRow *row = find_row(section, key);
        if (!row)
            continue;
        if (row->kind != ROW_TEXT) {
            /* A comment after a number or a name. */
            char *comment = strpbrk(value, "#;");
            if (comment) {
                *comment = '\0';
                value = trim(value);
            }
        }
        if (!parse_row(s, row, value))
            fprintf(stderr, GRT_TAG "%s: [%s] %s: '%s' is not a value this game knows; ignored\n", path,
                    row->section, row->key, value);
    }
    if (ferror(f))
        fprintf(stderr, GRT_TAG "cannot read all of %s\n", path);
    free(line);
    fclose(f);
}

/* [SECTION] Writing back what changed */

/* Writes each row whose value differs from the one read at start. A value
 * that cannot be written stays as it was in the file. */
static void write_changed_settings(const LauncherSettings *now, const LauncherSettings *before, const char *path)
{
    for (size_t i = 0; i < ROW_COUNT; i++) {
        const SettingRow *row = &kRows[i];
        const char *a = (const char *)now + row->offset;
        const char *b = (const char *)before + row->offset;
        if (row->kind == ROW_TEXT ? strncmp(a, b, row->size) == 0 : memcmp(a, b, sizeof(int32_t)) == 0)
            continue;
        char text[64];
        if (!format_row(now, row, text, sizeof text)) {
            fprintf(stderr, GRT_TAG "[%s] %s holds a value that cannot be stored; %s keeps the old one\n",
                    row->section, row->key, path);
            continue;
        }
        launcher_ini_kv_write(path, row->section, row->key, text);
    }
}

/* [SECTION] The launcher run */

static int have_display(void)
{
    const char *x = getenv("DISPLAY");
    const char *w = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

/* Starts the program the launcher asked for in place of this one. */
static int relaunch(void)
{
    static char exe[PATH_MAX];
    if (!recomp_launcher_relaunch_exe(exe, sizeof exe)) {
        fprintf(stderr, GRT_TAG "the launcher asked for a restart but named no program\n");
        return 1;
    }
    char *args[] = {exe, NULL};
    fflush(NULL);
    execv(exe, args);
    fprintf(stderr, GRT_TAG "cannot start %s: %s\n", exe, strerror(errno));
    return 1;
}

/* The name the game goes by: the catalogue's title, else the program's name. */
static const char *game_title(void)
{
    if (g_game_spec.display_name && *g_game_spec.display_name)
        return g_game_spec.display_name;
    static char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return "Game";
    exe[n] = '\0';
    const char *slash = strrchr(exe, '/');
    return slash ? slash + 1 : exe;
}

/* The whole path of a file in the game's folder (the working folder). */
static const char *in_game_folder(const char *name, char *out, size_t size)
{
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd) || (size_t)snprintf(out, size, "%s/%s", cwd, name) >= size)
        snprintf(out, size, "%s", name);
    return out;
}

static int run_launcher(const char *rom, int open_launcher, char **rom_out)
{
    if (!have_display())
        return -1; /* headless: play as before */
    if (brenmar_gui_settings_size() != (int)sizeof g_settings) {
        fprintf(stderr, GRT_TAG "the launcher library does not match this game; playing without it\n");
        return -1;
    }

    static char settings_path[PATH_MAX + 32];
    static char video_path[PATH_MAX + 32];
    in_game_folder(SETTINGS_FILE, settings_path, sizeof settings_path);
    in_game_folder(VIDEO_DEFAULTS_FILE, video_path, sizeof video_path);
    settings_defaults(&g_settings);
    read_settings_file(&g_settings, video_path);
    read_settings_file(&g_settings, settings_path);
    if (g_settings.skip_launcher && !open_launcher) {
        fprintf(stderr, GRT_TAG "skipping the launcher (skip_launcher = 1 in %s); start with --launcher to open it\n",
                SETTINGS_FILE);
        return -1;
    }

    const char *title = game_title();
    LauncherHostConfig host;
    memset(&host, 0, sizeof host);
    host.title = title;
    host.system_display_name = "SEGA GENESIS";
    host.theme_name = "genesis";
    /* The Genesis bindings live in settings.ini's input sections. */
    host.settings_path = settings_path;
    host.keybinds_path = settings_path;
    host.player_count = 2;
    host.medium_noun = "ROM";
    host.rom_cache_name = ROM_CACHE_FILE;
    /* The catalogue's digest of the one supported dump: the launcher tells
     * whether the chosen file is that dump. */
    if (g_game_spec.expected_rom_size != 0) {
        host.expected_crc32 = g_game_spec.expected_rom_crc32;
        host.has_expected_crc32 = 1;
    }
    /* The three- and six-button pads of the Genesis profile. */
    host.pad_modes_offered = 1;
    host.profile_pad_modes = 1;
    /* Players pick their input and set their keys and pad buttons. */
    host.controller_panel_offered = 1;
    host.controller_binds_offered = 1;

    size_t cap = PATH_MAX;
    char *out = calloc(1, cap);
    if (!out)
        return -1;
    LauncherSettings before = g_settings;
    int result = recomp_launcher_run_window(title, &g_settings, &host, NULL, rom, out, cap);
    write_changed_settings(&g_settings, &before, settings_path);
    switch (result) {
    case 0:
        *rom_out = out;
        return -1;
    case 3:
        free(out);
        return relaunch();
    case 2:
        free(out);
        fprintf(stderr, GRT_TAG "the launcher window could not be opened; playing without it\n");
        return -1;
    default:
        free(out);
        return 0; /* the player quit */
    }
}

int main(int argc, char **argv)
{
    static const GrtEntry entry = {
        .before_play = run_launcher, .own_folder = 1, .paced_play = 1, .rom_cache = ROM_CACHE_FILE};
    return grt_play(argc, argv, &entry);
}
