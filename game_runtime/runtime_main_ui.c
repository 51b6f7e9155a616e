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
 *   [SECTION] The play window
 */
#include <errno.h>
#include <limits.h>
#include <time.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

#include <SDL.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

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

/* [SECTION] The play window
 *
 * While the game plays at the console's rate on a desktop, a small window
 * says what runs, that this build shows and plays nothing, and for how long
 * it has played; closing it or pressing Escape ends the run as SIGTERM does.
 * It is drawn in software with the launcher's base font (a missing font
 * leaves the window plain) and looked after once a frame. */

#define PLAY_FONT_FILE "assets/fonts/LatoLatin-Regular.ttf"
#define PLAY_W 480
#define PLAY_H 200

typedef struct PlayWindow {
    SDL_Window *window;
    uint32_t *pixels; /* PLAY_W x PLAY_H, 0xAARRGGBB */
    unsigned char *font_data;
    stbtt_fontinfo font;
    int has_font;
    struct timespec started;
    long shown_seconds; /* the time on show; -1 none yet */
} PlayWindow;

static PlayWindow g_play;

enum { PLAY_BACKGROUND = 0xFF0E1621, PLAY_TEXT = 0xFFE6EDF5, PLAY_DIM = 0xFF8FA3B8, PLAY_ACCENT = 0xFF3BA7E6 };

/* The next code point of UTF-8 text (a bad byte stands for itself). */
static uint32_t next_code_point(const unsigned char **text)
{
    const unsigned char *p = *text;
    uint32_t c = *p++;
    int more = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (more && c < 0xF8) {
        uint32_t v = c & (0x3Fu >> more);
        int i = 0;
        for (; i < more && (p[i] & 0xC0) == 0x80; i++)
            v = (v << 6) | (p[i] & 0x3Fu);
        if (i == more) {
            c = v;
            p += more;
        }
    }
    *text = p;
    return c;
}

static uint32_t blend(uint32_t under, uint32_t colour, int alpha)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int a = (int)(under >> shift) & 0xFF, b = (int)(colour >> shift) & 0xFF;
        out |= (uint32_t)((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return out;
}

/* Draws one line of text with its baseline at y, from x; the text stops
 * at the window's right edge. */
static void draw_text(PlayWindow *w, const char *text, float px, int x, int y, uint32_t colour)
{
    if (!w->has_font)
        return;
    float scale = stbtt_ScaleForPixelHeight(&w->font, px);
    float pen = (float)x;
    const unsigned char *p = (const unsigned char *)text;
    unsigned char glyph[64 * 64];
    while (*p) {
        uint32_t c = next_code_point(&p);
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&w->font, (int)c, &advance, &bearing);
        stbtt_GetCodepointBitmapBox(&w->font, (int)c, scale, scale, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0 && gw <= 64 && gh <= 64) {
            stbtt_MakeCodepointBitmap(&w->font, glyph, gw, gh, gw, scale, scale, (int)c);
            int left = (int)(pen + 0.5f) + x0, top = y + y0;
            for (int gy = 0; gy < gh; gy++)
                for (int gx = 0; gx < gw; gx++) {
                    int tx = left + gx, ty = top + gy, a = glyph[gy * gw + gx];
                    if (a && tx >= 0 && tx < PLAY_W && ty >= 0 && ty < PLAY_H)
                        w->pixels[ty * PLAY_W + tx] = blend(w->pixels[ty * PLAY_W + tx], colour, a);
                }
        }
        pen += (float)advance * scale;
        if (*p)
            pen += scale * (float)stbtt_GetCodepointKernAdvance(&w->font, (int)c, (int)*p);
        if (pen >= PLAY_W)
            break;
    }
}

static void draw_play_window(PlayWindow *w, long seconds)
{
    for (int i = 0; i < PLAY_W * PLAY_H; i++)
        w->pixels[i] = PLAY_BACKGROUND;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < PLAY_W; x++)
            w->pixels[y * PLAY_W + x] = PLAY_ACCENT;
    char played[48];
    if (seconds >= 3600)
        snprintf(played, sizeof played, "Played %ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        snprintf(played, sizeof played, "Played %ld:%02ld", seconds / 60, seconds % 60);
    draw_text(w, game_title(), 30.0f, 24, 54, PLAY_TEXT);
    draw_text(w, "This build has no picture or sound.", 19.0f, 24, 96, PLAY_TEXT);
    draw_text(w, played, 19.0f, 24, 128, PLAY_TEXT);
    draw_text(w, "Close this window or press Esc to stop the game.", 16.0f, 24, 176, PLAY_DIM);

    SDL_Surface *target = SDL_GetWindowSurface(w->window);
    SDL_Surface *source = SDL_CreateRGBSurfaceWithFormatFrom(w->pixels, PLAY_W, PLAY_H, 32, PLAY_W * 4,
                                                             SDL_PIXELFORMAT_ARGB8888);
    if (target && source) {
        SDL_BlitSurface(source, NULL, target, NULL);
        SDL_UpdateWindowSurface(w->window);
    }
    SDL_FreeSurface(source);
}

static long seconds_played(const PlayWindow *w)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long)(now.tv_sec - w->started.tv_sec) - (now.tv_nsec < w->started.tv_nsec ? 1 : 0);
}

/* Once a frame: the window's events, and the time shown once a second. */
static void look_after_play_window(void)
{
    PlayWindow *w = &g_play;
    int redraw = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))
            grt_request_stop("the play window was closed");
        else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)
            grt_request_stop("Escape was pressed in the play window");
        else if (e.type == SDL_WINDOWEVENT &&
                 (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            redraw = 1;
    }
    long seconds = seconds_played(w);
    if (redraw || seconds != w->shown_seconds) {
        w->shown_seconds = seconds;
        draw_play_window(w, seconds);
    }
}

/* Reads the font file whole; 0 when it cannot be used. */
static int load_play_font(PlayWindow *w)
{
    FILE *f = fopen(PLAY_FONT_FILE, "rb");
    if (!f)
        return 0;
    long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    int ok = size > 0 && size < (64L << 20) && fseek(f, 0, SEEK_SET) == 0;
    w->font_data = ok ? malloc((size_t)size) : NULL;
    ok = w->font_data && fread(w->font_data, 1, (size_t)size, f) == (size_t)size;
    fclose(f);
    ok = ok && stbtt_InitFont(&w->font, w->font_data, stbtt_GetFontOffsetForIndex(w->font_data, 0)) != 0;
    if (!ok) {
        free(w->font_data);
        w->font_data = NULL;
    }
    return ok;
}

static void open_play_window(void)
{
    if (!have_display())
        return;
    PlayWindow *w = &g_play;
    /* Ctrl+C and SIGTERM stay the run's own. */
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    w->pixels = malloc(sizeof *w->pixels * PLAY_W * PLAY_H);
    if (!w->pixels || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
        !(w->window = SDL_CreateWindow(game_title(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, PLAY_W,
                                       PLAY_H, 0))) {
        fprintf(stderr, GRT_TAG "the play window could not be opened (%s); the game plays on without it\n",
                w->pixels ? SDL_GetError() : "out of memory");
        free(w->pixels);
        w->pixels = NULL;
        return;
    }
    /* On X11 the picture goes straight to the window. SDL's default draws it
       through OpenGL, and the first surface asked for then swaps the window
       for a new one made for OpenGL: the player sees a window open, vanish
       and come back, and the GL driver is loaded for one small 2D picture.
       Elsewhere (Wayland) the default is the only way to draw. */
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->has_font = load_play_font(w);
    if (!w->has_font)
        fprintf(stderr, GRT_TAG "%s cannot be used; the play window shows no text\n", PLAY_FONT_FILE);
    clock_gettime(CLOCK_MONOTONIC, &w->started);
    w->shown_seconds = -1;
    look_after_play_window();
    grt_set_frame_hook(look_after_play_window);
}

int main(int argc, char **argv)
{
    static const GrtEntry entry = {
        .before_play = run_launcher, .own_folder = 1, .paced_play = 1, .rom_cache = ROM_CACHE_FILE,
        .paced_play_started = open_play_window};
    return grt_play(argc, argv, &entry);
}
