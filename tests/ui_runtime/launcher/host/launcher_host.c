/* Stand-in game for the launcher's whole-flow tests. It links
 * libBrenmarUiRuntime.so from its own folder (rpath $ORIGIN) exactly as a
 * built game does, fills a host record for one console, calls the launcher
 * and prints what came back.
 *
 *   launcher_host <scenario> [options]
 *   scenario: snes | psx | gb | genesis | nohost | handoff:<case>
 *   --in-game      the launcher is opened from the running game
 *   --rom PATH     the ROM path the game currently uses
 *   --out-size N   size of the ROM buffer handed over (0: a buffer of size 0)
 *   --no-settings  no settings record
 *   --pads N       attach N virtual game controllers first
 *   --twice        call the launcher twice
 *   --netplay=NAME the fake game's net-play scenario (fake_netplay.h) as the
 *                  game's net-play table and, without --mods, its mod provider
 *   --mods=NAME    the fake mod provider's scenario (fake_mods.h) as the
 *                  game's mod provider; its changes print as cb: lines
 *   --setup        the setup wizard is forced open
 *   --setup-generate  as --setup, and the game generates its build from the
 *                  current disc: a prepare job writing prepared.cue, then a
 *                  rebuild writing Game-v2 (in the working folder), then a
 *                  relaunch into it; each job prints a cb: line
 *   --assist       the game keeps its bindings in the settings record and
 *                  offers one assist shortcut
 *
 * Output (standard output, one line each):
 *   cb:<slot> <args>                          every call of the fake tables
 *   result=<n> rom=[<text>] relaunch=<n>:[<text>]
 *   match=<non-zero bytes of the match area> seat=<n> session=<n>
 *   key0=<n> pad0=<n>                         player 1, button 0 bindings
 *   key6=<n>                                  player 1, button 6 key binding
 * The whole settings record is written to settings.bin in the working folder.
 *
 * Hand-off cases (the game's net-play layer): ok, refuse, refuse-silent,
 * refuse-full, nomatch, inactive, mods, notable. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <SDL.h>

#include "brenmar_launcher.h"
#include "fake_mods.h"
#include "fake_netplay.h"

static const char *g_case = "";
static int g_assist = 0;
static const char *g_title = "Launcher Host";
static const char *const g_assist_names[] = {"Rewind"};

/* [fake net-play table] */

static int np_accept(void *user, const char *text, char *err, size_t err_size)
{
    (void)user;
    printf("cb:accept_launch_record %zu %zu\n", strlen(text), err_size);
    if (strcmp(g_case, "refuse") == 0) {
        snprintf(err, err_size, "bad \"record\" \\ line\nnext");
        return 1;
    }
    if (strcmp(g_case, "refuse-silent") == 0)
        return 1;
    if (strcmp(g_case, "refuse-full") == 0) {
        /* Fills the whole buffer without a terminator, with bytes that are not
           UTF-8 and a character that the end of the buffer splits. */
        memset(err, 'x', err_size);
        err[0] = (char)0xFF;
        err[1] = (char)0xC3;
        err[err_size - 2] = (char)0xE2;
        err[err_size - 1] = (char)0x82;
        return 2;
    }
    return 0;
}

static int np_get_match(void *user, NetplayLaunchRecord *out)
{
    (void)user;
    printf("cb:get_match\n");
    if (strcmp(g_case, "nomatch") == 0)
        return 0;
    if (strcmp(g_case, "inactive") == 0)
        return 1;
    out->ready = 1;
    out->seat = 1;
    out->session = 4242;
    memset(out->game_a, 0x11, sizeof out->game_a);
    memset(out->game_b, 0x22, sizeof out->game_b);
    out->extra = 0x33;
    return 1;
}

static const char *np_last_error(void *user)
{
    (void)user;
    printf("cb:last_error\n");
    return strcmp(g_case, "nomatch") == 0 ? "no peer answered" : "";
}

static void np_match_started(void *user)
{
    (void)user;
    printf("cb:match_started\n");
}

/* [fake mod provider] */

static int mod_apply(void *user, const char *rom)
{
    (void)user;
    printf("cb:apply_mods %s\n", rom ? rom : "(null)");
    return 1;
}

static int mod_apply_match(void *user, const char *rom)
{
    (void)user;
    printf("cb:apply_match_mods [%s]\n", rom ? rom : "(null)");
    return strcmp(g_case, "mods") != 0;
}

static const char *mod_last_error(void *user)
{
    (void)user;
    return "";
}

/* [setup jobs] */

static int g_setup = 0; /* 1 wizard forced, 2 and the generate-rebuild-relaunch chain */

/* Writes path with one line of text; 1 when written. */
static int write_line(const char *path, const char *text)
{
    FILE *f = fopen(path, "w");
    if (!f)
        return 0;
    fprintf(f, "%s\n", text);
    return fclose(f) == 0;
}

static int job_prepare(const char *in, char *out, size_t out_size, char *err, size_t err_size,
                       LauncherProgressFn progress, void *job)
{
    (void)err;
    (void)err_size;
    printf("cb:prepare [%s]\n", in ? in : "(null)");
    fflush(stdout);
    if (progress)
        progress(job, 0.5f, "Preparing");
    char cwd[3800];
    if (!getcwd(cwd, sizeof cwd))
        return 0;
    snprintf(out, out_size, "%s/prepared.cue", cwd);
    return write_line(out, "FILE \"prepared.bin\" BINARY");
}

static int job_rebuild(const char *in, char *out, size_t out_size, char *err, size_t err_size,
                       LauncherProgressFn progress, void *job)
{
    (void)err;
    (void)err_size;
    (void)progress;
    (void)job;
    printf("cb:rebuild [%s]\n", in ? in : "(null)");
    fflush(stdout);
    char cwd[3800];
    if (!getcwd(cwd, sizeof cwd))
        return 0;
    snprintf(out, out_size, "%s/Game-v2", cwd);
    return write_line(out, "#!/bin/sh");
}

/* [host records] */

static char g_settings_path[4096];
static char g_keybinds_path[4096];

static void fill_host(LauncherHostConfig *host, const char *scenario, int in_game,
                      RecompLauncherCNetplayCallbacks *np, RecompLauncherCModProvider *mods)
{
    memset(host, 0, sizeof *host);
    char cwd[3800];
    if (!getcwd(cwd, sizeof cwd))
        strcpy(cwd, ".");
    snprintf(g_settings_path, sizeof g_settings_path, "%s/config.ini", cwd);
    snprintf(g_keybinds_path, sizeof g_keybinds_path, "%s/keybinds.ini", cwd);
    host->title = g_title;
    host->settings_path = g_settings_path;
    host->keybinds_path = g_keybinds_path;
    host->player_count = 2;
    host->opened_in_game = in_game;
    host->controller_panel_offered = 1;
    host->controller_binds_offered = 1;
    host->hotkeys_offered = 1;
    if (g_assist) {
        host->assist_binds_offered = 1;
        host->assist_bind_names = g_assist_names;
        host->assist_bind_count = 1;
    }
    if (strcmp(scenario, "psx") == 0) {
        host->system_display_name = "PLAYSTATION";
        host->theme_name = "psx";
        host->medium_noun = "Disc";
    } else if (strcmp(scenario, "gb") == 0) {
        host->system_display_name = "GAME BOY";
        host->theme_name = "gb";
    } else if (strcmp(scenario, "genesis") == 0) {
        host->system_display_name = "SEGA GENESIS";
        host->theme_name = "genesis";
    } else {
        host->system_display_name = "SUPER NINTENDO";
        host->theme_name = "snes";
    }

    if (g_setup) {
        host->setup_wizard_offered = 1;
        host->setup_wizard_force = 1;
    }
    if (g_setup == 2) {
        host->setup_generate_offered = 1;
        host->setup_requires_prepare = 1;
        host->disc_prepare_progress = job_prepare;
        host->rebuild = job_rebuild;
        host->rebuild_after_prepare = 1;
        host->relaunch_after_rebuild = 1;
    }

    memset(np, 0, sizeof *np);
    np->accept_launch_record = np_accept;
    np->get_match = np_get_match;
    np->last_error = np_last_error;
    np->match_started = np_match_started;
    if (strcmp(g_case, "notable") != 0)
        host->netplay = np;

    memset(mods, 0, sizeof *mods);
    mods->apply_mods = mod_apply;
    mods->apply_match_mods = mod_apply_match;
    mods->last_error = mod_last_error;
    host->mods = mods;
}

static void dump(LauncherSettings *settings, int result, const char *rom)
{
    char relaunch[4096];
    int has = recomp_launcher_relaunch_exe(relaunch, sizeof relaunch);
    printf("result=%d rom=[%s] relaunch=%d:[%s]\n", result, rom, has,
           has ? relaunch : "");
    if (!settings) {
        printf("match=none\n");
        return;
    }
    int nonzero = 0;
    const unsigned char *area = settings->netplay_match;
    for (size_t i = 0; i < sizeof settings->netplay_match; i++)
        nonzero += area[i] != 0;
    nonzero += settings->netplay_match_extra != 0;
    NetplayLaunchRecord rec;
    memcpy(&rec, settings->netplay_match, sizeof settings->netplay_match);
    rec.extra = settings->netplay_match_extra;
    printf("match=%d seat=%d session=%u\n", nonzero, rec.seat, rec.session);
    printf("key0=%d pad0=%d\n", settings->key_table[0][0], settings->pad_table[0][0]);
    printf("key6=%d\n", settings->key_table[0][6]);
    FILE *f = fopen("settings.bin", "wb");
    if (f) {
        fwrite(settings, sizeof *settings, 1, f);
        fclose(f);
    }
}

int main(int argc, char **argv)
{
    setvbuf(stdout, NULL, _IOLBF, 0);
    if (argc < 2) {
        fprintf(stderr, "usage: %s snes|psx|gb|genesis|nohost|handoff:<case> [options]\n", argv[0]);
        return 64;
    }
    const char *scenario = argv[1];
    int in_game = 0, no_settings = 0, twice = 0, pads = 0;
    long out_size = 1024;
    const char *rom = NULL, *mods_scenario = NULL, *netplay_scenario = NULL;
    for (int i = 2; i < argc; i++) {
        if (strcmp(argv[i], "--in-game") == 0)
            in_game = 1;
        else if (strcmp(argv[i], "--no-settings") == 0)
            no_settings = 1;
        else if (strcmp(argv[i], "--twice") == 0)
            twice = 1;
        else if (strcmp(argv[i], "--rom") == 0 && i + 1 < argc)
            rom = argv[++i];
        else if (strcmp(argv[i], "--out-size") == 0 && i + 1 < argc)
            out_size = atol(argv[++i]);
        else if (strcmp(argv[i], "--setup") == 0)
            g_setup = 1;
        else if (strcmp(argv[i], "--setup-generate") == 0)
            g_setup = 2;
        else if (strcmp(argv[i], "--assist") == 0)
            g_assist = 1;
        else if (strcmp(argv[i], "--title") == 0 && i + 1 < argc)
            g_title = argv[++i];
        else if (strcmp(argv[i], "--pads") == 0 && i + 1 < argc)
            pads = atoi(argv[++i]);
        else if (strncmp(argv[i], "--mods=", 7) == 0)
            mods_scenario = argv[i] + 7;
        else if (strncmp(argv[i], "--netplay=", 10) == 0)
            netplay_scenario = argv[i] + 10;
        else {
            fprintf(stderr, "unknown option %s\n", argv[i]);
            return 64;
        }
    }
    if (strncmp(scenario, "handoff:", 8) == 0) {
        g_case = scenario + 8;
        scenario = "snes";
    }
    if (brenmar_gui_settings_size() != (int)sizeof(LauncherSettings)) {
        fprintf(stderr, "settings record size differs from the library's\n");
        return 70;
    }

    if (pads > 0) {
        if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
            fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
            return 70;
        }
        for (int i = 0; i < pads; i++)
            if (SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1) < 0)
                fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
    }

    static LauncherSettings settings_store;
    LauncherSettings *settings = no_settings ? NULL : &settings_store;
    /* A match left over from an earlier run: a quit must clear it. */
    if (settings)
        memset(settings->netplay_match, 0x5A, sizeof settings->netplay_match);

    LauncherHostConfig host;
    RecompLauncherCNetplayCallbacks np;
    RecompLauncherCModProvider mods;
    int with_host = strcmp(scenario, "nohost") != 0;
    if (with_host)
        fill_host(&host, scenario, in_game, &np, &mods);
    if (with_host && mods_scenario) {
        host.mods = fake_mods_provider(mods_scenario, 1);
        if (!host.mods) {
            fprintf(stderr, "unknown mods scenario %s\n", mods_scenario);
            return 64;
        }
    }

    if (with_host && netplay_scenario) {
        host.netplay = fake_netplay_table(netplay_scenario);
        if (!host.netplay) {
            fprintf(stderr, "unknown netplay scenario %s\n", netplay_scenario);
            return 64;
        }
        host.netplay_offered = 1;
        if (!mods_scenario)
            host.mods = fake_netplay_mods(netplay_scenario);
    }

    char *out = malloc(out_size > 0 ? (size_t)out_size : 1);
    if (!out)
        return 70;
    int rounds = twice ? 2 : 1;
    for (int r = 0; r < rounds; r++) {
        /* A mark the launcher must overwrite (or leave, for a size of 0). */
        if (out_size >= 12)
            strcpy(out, "(untouched)");
        else if (out_size >= 2)
            strcpy(out, "#");
        else
            out[0] = 0;
        int result = recomp_launcher_run_window("Launcher Host", settings, with_host ? &host : NULL, NULL,
                                                rom, out, (size_t)(out_size > 0 ? out_size : 0));
        dump(settings, result, out);
    }
    free(out);
    return 0;
}
