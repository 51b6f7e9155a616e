/* The installed game's entry: the launcher window first (when a display is
 * there and --no-launcher was not given), then play. The builder links this
 * object as main-ui.o together with libBrenmarUiRuntime; the runtime library
 * the tests and benchmarks link carries the headless entry instead. */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "brenmar_launcher.h"
#include "runtime_internal.h"

/* The game's settings record, kept across launcher runs of this process. */
static LauncherSettings g_settings;
static int g_settings_ready;

/* What a first start shows: one window-sized picture, sound on at 48 kHz and
 * full volume, player 1 on the keyboard. */
static void settings_defaults(LauncherSettings *s)
{
    memset(s, 0, sizeof *s);
    s->window_scale = 1;
    s->enable_audio = 1;
    s->audio_freq = 48000;
    s->volume = 100;
    s->player_source[0] = 1;
}

/* Folder of the running program with a trailing '/'; "" when unknown. */
static void program_folder(char *out, size_t size, const char **name)
{
    static char exe[PATH_MAX];
    out[0] = '\0';
    *name = "Game";
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (!slash)
        return;
    *name = slash + 1;
    size_t len = (size_t)(slash - exe) + 1;
    if (len >= size)
        return;
    memcpy(out, exe, len);
    out[len] = '\0';
}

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

static int run_launcher(const char *rom, char **rom_out)
{
    if (!have_display())
        return -1; /* headless: play as before */
    if (brenmar_gui_settings_size() != (int)sizeof g_settings) {
        fprintf(stderr, GRT_TAG "the launcher library does not match this game; playing without it\n");
        return -1;
    }

    static char folder[PATH_MAX];
    static char settings_path[PATH_MAX + 16];
    static char keybinds_path[PATH_MAX + 16];
    const char *name = "Game";
    program_folder(folder, sizeof folder, &name);
    snprintf(settings_path, sizeof settings_path, "%sconfig.ini", folder);
    snprintf(keybinds_path, sizeof keybinds_path, "%skeybinds.ini", folder);

    LauncherHostConfig host;
    memset(&host, 0, sizeof host);
    host.title = name;
    host.system_display_name = "SEGA GENESIS";
    host.theme_name = "genesis";
    host.settings_path = settings_path;
    host.keybinds_path = keybinds_path;
    host.player_count = 2;
    host.medium_noun = "ROM";
    /* Players pick their input and set their keys and pad buttons. */
    host.controller_panel_offered = 1;
    host.controller_binds_offered = 1;

    size_t cap = PATH_MAX;
    char *out = calloc(1, cap);
    if (!out)
        return -1;
    if (!g_settings_ready) {
        settings_defaults(&g_settings);
        g_settings_ready = 1;
    }
    int result = recomp_launcher_run_window(name, &g_settings, &host, NULL, rom, out, cap);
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
    return grt_play(argc, argv, run_launcher);
}
