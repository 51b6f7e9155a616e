// Model initialisation: host and settings fixtures to repaired fields, the
// ROM path chain, the first page, and an unchanged round trip through
// launcher_model_commit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "model/launcher_model.h"
#include "tempdir.h"

namespace {

// Runs each test inside its own folder, with that folder standing in for the
// program's folder, so sidecar files of other runs are never seen.
class ModelInit : public testing::Test {
 protected:
  vt::TempDir dir;
  std::filesystem::path old_cwd = std::filesystem::current_path();
  std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
  LauncherHostConfig host;
  LauncherSettings settings;

  void SetUp() override {
    // Relative names such as "rom.cfg" and "game.sfc" resolve into the temporary folder because
    // the working directory moves first, and the program-folder override points lookups of sidecar
    // files at that same folder.
    std::filesystem::current_path(dir.path());
    lm_set_exe_dir_override(dir.path().c_str());
    // Host and settings start as all-zero records in every test, so each case states only the
    // fields it changes.
    memset(&host, 0, sizeof host);
    memset(&settings, 0, sizeof settings);
  }
  void TearDown() override {
    // Undoes SetUp in reverse order; the old working directory is restored before the TempDir
    // member is destroyed, which happens after TearDown returns.
    lm_set_exe_dir_override(nullptr);
    std::filesystem::current_path(old_cwd);
  }
};

TEST_F(ModelInit, NullRecords) {
  // Filling the model with 0x5A makes any field that init leaves unset show up as garbage instead
  // of a lucky zero.
  memset(m.get(), 0x5A, sizeof *m);  // leftovers must not survive
  // With no settings, host or ROM path, the expectations below are the built-in defaults: the SNES
  // profile with 2 players, dashboard view 0, no ROM and no disc selected.
  launcher_model_init(m.get(), nullptr, nullptr, nullptr);
  EXPECT_EQ(m->profile, &kSystemProfileSnes);
  EXPECT_EQ(m->player_count, 2);
  EXPECT_STREQ(m->title, "Unknown Game");
  EXPECT_STREQ(m->region, "");
  EXPECT_STREQ(m->medium_noun, "ROM");
  EXPECT_EQ(m->view, 0);
  EXPECT_FALSE(m->setup_wizard_open);
  EXPECT_EQ(m->disc_slot_selected, -1);
  EXPECT_FALSE(m->rom_set);
  EXPECT_STREQ(m->rom_file_name, "(none)");
  EXPECT_FLOAT_EQ(m->job_progress, -1.0f);
  EXPECT_EQ(m->netplay_room_size, 2);
  EXPECT_STREQ(m->host_port_text, "7777");
  EXPECT_EQ(m->input_delay, 6);
  EXPECT_EQ(m->netplay_selected_lobby, -1);
  // Player 1 keys carry default names, while player 2 keys and every pad button read "(unbound)";
  // index 11 is the last SNES button.
  EXPECT_STREQ(m->key_text[0][0], "Up");
  EXPECT_STREQ(m->key_text[0][11], "RShift");
  EXPECT_STREQ(m->key_text[1][0], "(unbound)");
  EXPECT_STREQ(m->pad_text[0][11], "(unbound)");
  EXPECT_STREQ(m->key_text[0][12], "") << "the SNES pad has 12 buttons";
  // Every setting is zero apart from the repairs.
  LauncherSettings expected;
  // The expected record is memset rather than value-initialised so that padding is zero too,
  // because memcmp compares every byte including padding.
  memset(&expected, 0, sizeof expected);
  // Only three repairs touch an all-zero record: rewind depth becomes 50, rewind interval becomes
  // 15, and both memory-card flags become 1.
  expected.rewind_depth = 50;
  expected.rewind_interval = 15;
  expected.memcard_enabled[0] = expected.memcard_enabled[1] = 1;
  EXPECT_EQ(memcmp(&m->settings, &expected, sizeof expected), 0);
  launcher_model_init(nullptr, nullptr, nullptr, nullptr);  // no model: nothing
}

// The cases expect display names matched regardless of case and with a leading maker word ("Sega
// Genesis"), while a trailing space ("GENESIS ") falls back to SNES; an unknown name picks the PSX
// profile only when a renderer is offered.
TEST_F(ModelInit, ProfileByDisplayName) {
  struct Case {
    const char* name;
    bool renderer_offered;
    const SystemProfile* profile;
    int players;  // the host asks for 8
  } cases[] = {
      {"genesis", false, &kSystemProfileGenesis, 4},
      {"Sega Genesis", false, &kSystemProfileGenesis, 4},
      {"game boy color", false, &kSystemProfileGbc, 1},
      {"Famicom Disk System", false, &kSystemProfileNes, 4},
      {"PLAYSTATION", false, &kSystemProfilePsx, 8},
      {"GENESIS ", false, &kSystemProfileSnes, 2},
      {"Atari Lynx", true, &kSystemProfilePsx, 8},
      {"Atari Lynx", false, &kSystemProfileSnes, 2},
      {nullptr, false, &kSystemProfileSnes, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    host.system_display_name = c.name;
    host.renderer_offered = c.renderer_offered;
    // The host always asks for 8 players, so the players column shows each profile's cap: Genesis
    // and NES 4, GBC 1, PSX 8, SNES 2.
    host.player_count = 8;
    // The same model is initialised again for each case, so nothing from an earlier case may leak
    // into the next.
    launcher_model_init(m.get(), &settings, &host, nullptr);
    EXPECT_EQ(m->profile, c.profile);
    EXPECT_EQ(m->player_count, c.players);
  }
}

// Net-play table doubles.
int g_room_limit = 0;
// Records the room size the model last passed to set_max_players; each case resets it to 0 before
// init.
int g_set_room_arg = 0;
// The value fake_set_max_players hands back to the model.
int g_set_room_answer = -1;
int fake_max_players(void*, int) { return g_room_limit; }
int fake_set_max_players(void*, int players) {
  g_set_room_arg = players;
  return g_set_room_answer;
}
const char* fake_player_name(void*) { return "Rosalind"; }

// The expected rooms match the larger of the player count and the table's max_players answer, held
// to 2..8. For example, PSX with limit 12 gives 8, GBA with 1 player and limit 0 gives 2, and
// "twelve players" gives max(8, 7) = 8.
TEST_F(ModelInit, PlayersAndRoom) {
  RecompLauncherCNetplayCallbacks table;
  memset(&table, 0, sizeof table);
  table.max_players = fake_max_players;
  table.set_max_players = fake_set_max_players;
  table.local_player_name = fake_player_name;
  struct Case {
    const char* name;
    const char* console;
    int host_players, netplay_offered, room_limit, set_answer;
    // A host player count of 0 comes out as 2, and 12 is cut to the PSX cap of 8; the only case
    // whose set_max_players answers 0 is also the only one expecting can_start_match 0.
    int players, room, can_start;
  } cases[] = {
      {"snes limit", "SUPER NINTENDO", 8, 1, 0, -1, 2, 2, 1},
      {"room limit answers", "SUPER NINTENDO", 8, 1, 5, -1, 2, 5, 1},
      {"room limit 12 caps", "PLAYSTATION", 3, 1, 12, 0, 3, 8, 0},
      {"no players means 2", "PLAYSTATION", 0, 1, 1, 1, 2, 2, 1},
      {"twelve players", "PLAYSTATION", 12, 0, 7, -1, 8, 8, 1},
      {"one player, room of 2", "GAME BOY ADVANCE", 4, 0, 0, -1, 1, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.system_display_name = c.console;
    host.player_count = c.host_players;
    host.netplay_offered = c.netplay_offered;
    host.netplay = &table;
    g_room_limit = c.room_limit;
    g_set_room_answer = c.set_answer;
    g_set_room_arg = 0;
    launcher_model_init(m.get(), &settings, &host, nullptr);
    EXPECT_EQ(m->player_count, c.players);
    EXPECT_EQ(m->netplay_room_size, c.room);
    EXPECT_EQ(g_set_room_arg, c.room) << "the table is told even when net play is off";
    EXPECT_EQ(m->can_start_match, c.can_start);
    // Both the player name and the lobby name built from it come from the table's
    // local_player_name callback, in every case.
    EXPECT_STREQ(m->settings.player_name, "Rosalind");
    EXPECT_STREQ(m->lobby_name, "Rosalind's Lobby");
  }
}

// The fourth entry has an empty path, so a list given as five discs stops after three.
LauncherDiscEntry kDiscs[5] = {
    {0, nullptr, "a.cue"}, {0, nullptr, "b.cue"}, {0, nullptr, "c.cue"}, {0, nullptr, ""},
    {0, nullptr, "e.cue"}};

// Marks the card formatted with block 1 used, so the model's used mask is expected to be 2, that
// is bit 1 only.
int fake_memcard_inspect(const char*, MemcardInspectResult* out) {
  out->formatted = 1;
  out->block_used[1] = 1;
  return 1;
}
int fake_tpak_inspect(const char*, const char*, TpakInfo* out) {
  strcpy(out->title, "ZELDA");
  return 1;
}

// One host-and-settings fixture and the fields it must come out with.
struct RepairCase {
  const char* name;
  // Fills in the zeroed host and settings records before init runs.
  std::function<void(LauncherHostConfig&, LauncherSettings&)> given;
  // Inspects the model after init; EXPECT failures carry the case name through SCOPED_TRACE.
  std::function<void(const LauncherModel&)> check;
};

TEST_F(ModelInit, RepairsSettings) {
  const RepairCase cases[] = {
      {"selected disc 0 of three",
       [](LauncherHostConfig& h, LauncherSettings&) {
         h.discs = kDiscs;
         h.disc_count = 3;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.disc_count, 3);
         EXPECT_EQ(x.disc_slot_selected, 0);
       }},
      {"selected disc 9 of three",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.discs = kDiscs;
         h.disc_count = 3;
         // These three cases fit a one-based selected_disc: 0 gives slot 0, 2 gives slot 1, and 9
         // is held to the last slot 2.
         s.selected_disc = 9;
       },
       [](const LauncherModel& x) { EXPECT_EQ(x.disc_slot_selected, 2); }},
      {"disc list ends at the first empty path",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.discs = kDiscs;
         h.disc_count = 5;
         s.selected_disc = 2;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.disc_count, 3);
         EXPECT_EQ(x.disc_slot_selected, 1);
       }},
      {"rewind values",
       [](LauncherHostConfig&, LauncherSettings& s) {
         // With the host's rewind_offered left at zero, 75 and 7 are both replaced by the defaults
         // 50 and 15, while 200 and 30 in the next case are kept.
         s.rewind_depth = 75;
         s.rewind_interval = 7;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.rewind_depth, 50);
         EXPECT_EQ(x.settings.rewind_interval, 15);
       }},
      {"rewind interval 30 is kept (the launcher offers it)",
       [](LauncherHostConfig&, LauncherSettings& s) {
         s.rewind_depth = 200;
         s.rewind_interval = 30;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.rewind_depth, 200);
         EXPECT_EQ(x.settings.rewind_interval, 30);
       }},
      {"mouse settings reset",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         // This case and the next differ in mouse sensitivity. At zero, every mouse default comes
         // back and player 1 moves from source 2 to 1. At 0.9 the sensitivity is cut to 0.5 and
         // source 2 stays.
         h.mouse_offered = 1;
         s.player_source[0] = 2;
         s.mouse_invert_x = 1;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.player_source[0], 1);
         EXPECT_EQ(x.settings.mouse_enabled, 1);
         EXPECT_FLOAT_EQ(x.settings.mouse_sensitivity, 0.06f);
         EXPECT_EQ(x.settings.mouse_invert_x, 0);
         EXPECT_EQ(x.settings.mouse_invert_y, 1);
         EXPECT_EQ(x.settings.mouse_bind[0], 0);
         EXPECT_EQ(x.settings.mouse_bind[1], 2);
         EXPECT_EQ(x.settings.mouse_bind[2], -1);
       }},
      {"mouse sensitivity clamped",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.mouse_offered = 1;
         s.mouse_sensitivity = 0.9f;
         s.player_source[0] = 2;
       },
       [](const LauncherModel& x) {
         EXPECT_FLOAT_EQ(x.settings.mouse_sensitivity, 0.5f);
         EXPECT_EQ(x.settings.player_source[0], 2);
       }},
      {"mouse not offered",
       [](LauncherHostConfig&, LauncherSettings& s) { s.player_source[0] = 2; },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.player_source[0], 2);
         EXPECT_FLOAT_EQ(x.settings.mouse_sensitivity, 0.0f);
       }},
      {"filters never stand together",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         // A linear filter of 3 is brought down to 1, the sharp filter is turned off while linear
         // is on, and a run-ahead of 9 is held to 4.
         h.scaling_filter_offered = h.run_ahead_offered = 1;
         s.linear_filter = 3;
         s.sharp_filter = 1;
         s.run_ahead = 9;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.linear_filter, 1);
         EXPECT_EQ(x.settings.sharp_filter, 0);
         EXPECT_EQ(x.settings.run_ahead, 4);
       }},
      {"fast-forward range",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         // A host range of 0..1 comes out as 2..2, so the requested speed of 9 is pulled down to
         // 2.
         h.fast_forward_min = 0;
         h.fast_forward_max = 1;
         s.fast_forward_speed = 9;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.fast_forward_min, 2);
         EXPECT_EQ(x.fast_forward_max, 2);
         EXPECT_EQ(x.settings.fast_forward_speed, 2);
       }},
      {"genesis pad mode from the list",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.system_display_name = "SEGA GENESIS";
         // For Genesis, pad mode 5 is out of its list and becomes 0, while mode 1 is kept;
         // ws_cells is expected to be set to 8.
         h.pad_modes_offered = h.profile_pad_modes = 1;
         s.pad_mode[0] = 5;
         s.pad_mode[1] = 1;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.pad_mode[0], 0);
         EXPECT_EQ(x.settings.pad_mode[1], 1);
         EXPECT_EQ(x.settings.ws_cells, 8);
       }},
      {"analog pads without a list",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         // With no system name there is no mode list: player 1's zero mode becomes 1, and player
         // 2, with source 1 and mode 1, comes out as mode 2.
         h.pad_modes_offered = h.profile_pad_modes = 1;
         s.player_source[1] = 1;
         s.pad_mode[1] = 1;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.pad_mode[0], 1);
         EXPECT_EQ(x.settings.pad_mode[1], 2);
       }},
      {"host pad mode for all",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.pad_modes_offered = 1;
         // Even with a host default of 7, player 6's mode 1 is expected to become 2.
         h.default_pad_mode = 7;
         s.pad_mode[5] = 1;
       },
       [](const LauncherModel& x) { EXPECT_EQ(x.settings.pad_mode[5], 2); }},
      {"display values",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.window_size_offered = h.vsync_offered = h.frame_interp_offered = 1;
         h.internal_resolution_offered = h.fmv_filter_offered = h.deadzone_offered = 1;
         h.gyro_offered = h.screen_model_offered = 1;
         h.aspect_mask = 2;  // 16:9 offered, 21:9 not
         s.display_aspect = 2;
         // Every display value here is out of its accepted set: width 1000 becomes 960, vsync 0
         // becomes 1, interp 100 becomes 0, FMV filter 9 becomes 4, both dead zones (37 and 90)
         // become 35, screen kind 6 becomes 3 and layout 3 becomes 0.
         s.window_width = 1000;
         s.vsync = 0;
         s.interp_fps = 100;
         s.supersampling = 0;
         s.fmv_filter = 9;
         s.deadzone[0] = 37;
         s.deadzone[1] = 90;
         s.screen_kind = 6;
         s.display_layout = 3;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.display_aspect, 1);
         EXPECT_EQ(x.settings.window_width, 960);
         EXPECT_EQ(x.settings.vsync, 1);
         EXPECT_EQ(x.settings.interp_fps, 0);
         EXPECT_EQ(x.settings.supersampling, 1);
         EXPECT_EQ(x.settings.fmv_filter, 4);
         EXPECT_EQ(x.settings.deadzone[0], 35);
         EXPECT_EQ(x.settings.deadzone[1], 35);
         EXPECT_FLOAT_EQ(x.settings.gyro_sensitivity, 1.0f);
         EXPECT_EQ(x.settings.screen_kind, 3);
         EXPECT_EQ(x.settings.display_layout, 0);
       }},
      {"patch state is prepared again",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         // The enabled flag and patch path survive, but the source path, both checksums and the
         // net-play match state are cleared so they are worked out again.
         h.rom_patch_offered = 1;
         s.rom_patch_enabled = 1;
         strcpy(s.rom_patch_path, "fix.ips");
         strcpy(s.rom_patch_source_path, "game.sfc");
         strcpy(s.rom_patch_sha1, "cbcdbab828ba3fc95376984aa691081115bf31c3");
         strcpy(s.rom_patch_crc32, "696146f0");
         s.netplay_match[17] = 1;
         s.netplay_match_extra = 5;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.rom_patch_enabled, 1);
         EXPECT_STREQ(x.settings.rom_patch_path, "fix.ips");
         EXPECT_STREQ(x.settings.rom_patch_source_path, "");
         EXPECT_STREQ(x.settings.rom_patch_sha1, "");
         EXPECT_STREQ(x.settings.rom_patch_crc32, "");
         EXPECT_EQ(x.settings.netplay_match[17], 0);
         EXPECT_EQ(x.settings.netplay_match_extra, 0u);
       }},
      {"patch not offered",
       [](LauncherHostConfig&, LauncherSettings& s) {
         // With rom_patch_offered at zero, both the flag and the path are cleared.
         s.rom_patch_enabled = 1;
         strcpy(s.rom_patch_path, "fix.ips");
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.rom_patch_enabled, 0);
         EXPECT_STREQ(x.settings.rom_patch_path, "");
       }},
      {"cards and paks are inspected",
       [](LauncherHostConfig& h, LauncherSettings& s) {
         h.system_display_name = "NINTENDO 64";
         // Two players with four pak ports: only ports within the player count are inspected, and
         // port 1 has no card path, so only index 1 of each kind is looked at.
         h.player_count = 2;
         h.pak_port_count = 4;
         h.memcard_inspect = fake_memcard_inspect;
         h.tpak_inspect = fake_tpak_inspect;
         strcpy(s.memcard_path[1], "card.mcr");
         strcpy(s.tpak_rom_path[1], "zelda.gbc");
         strcpy(s.tpak_rom_path[2], "beyond.gbc");  // port 3 of a two-player game
       },
       [](const LauncherModel& x) {
         EXPECT_FALSE(x.memcard_inspected[0]) << "no card path";
         EXPECT_TRUE(x.memcard_inspected[1]);
         EXPECT_EQ(x.memcard_used_mask[1], 2);
         EXPECT_TRUE(x.memcard_formatted[1]);
         EXPECT_TRUE(x.tpak_inspected[1]);
         EXPECT_STREQ(x.tpak_info[1].title, "ZELDA");
         EXPECT_FALSE(x.tpak_inspected[2]);
       }},
      {"memory cards and adaptive view",
       [](LauncherHostConfig&, LauncherSettings& s) {
         // -1 comes out as 0 and 4 as 1; adaptive_view is cleared because the host leaves
         // adaptive_view_offered at zero.
         s.memcard_enabled[0] = -1;
         s.memcard_enabled[1] = 4;
         s.adaptive_view = 1;
       },
       [](const LauncherModel& x) {
         EXPECT_EQ(x.settings.memcard_enabled[0], 0);
         EXPECT_EQ(x.settings.memcard_enabled[1], 1);
         EXPECT_EQ(x.settings.adaptive_view, 0);
       }},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are zeroed again per case because the fixture's host and settings are shared across
    // the loop.
    memset(&host, 0, sizeof host);
    memset(&settings, 0, sizeof settings);
    c.given(host, settings);
    launcher_model_init(m.get(), &settings, &host, nullptr);
    c.check(*m);
  }
}

// The expected order is a readable given path, then the file named by rom_cache_name, then
// rom.cfg, then the first line of disc.cfg. When nothing is found, the given path is kept
// unchanged.
TEST_F(ModelInit, RomPathChain) {
  vt::write_file("given.sfc", "G");
  vt::write_file("cached.sfc", "C");
  vt::write_file("listed.sfc", "L");
  vt::write_file("disc1.cue", "D");
  struct Case {
    const char* name;
    const char* cache_name;
    const char* rom_path;
    const char* cache_file;  // written as "<cache_name>" with this line, or nothing
    const char* rom_cfg;     // "rom.cfg" line, or nothing
    const char* disc_cfg;    // "disc.cfg" text, or nothing
    const char* expected;    // rom_path afterwards
  } cases[] = {
      {"readable ROM path", "game.cfg", "given.sfc", "cached.sfc", "listed.sfc", nullptr,
       "given.sfc"},
      {"cache file", "game.cfg", "missing.sfc", "cached.sfc", "listed.sfc", nullptr, "cached.sfc"},
      {"rom.cfg after the cache file", "game.cfg", "missing.sfc", "gone.sfc", "listed.sfc",
       nullptr, "listed.sfc"},
      {"first disc of disc.cfg", nullptr, nullptr, nullptr, nullptr, "disc1.cue\nb.cue\n",
       "disc1.cue"},
      {"disc.cfg as the cache name is not read again", "DISC.CFG", "", nullptr, nullptr,
       "disc1.cue\n", ""},
      {"disc.cfg as the cache name, then rom.cfg", "disc.cfg", "", nullptr, "listed.sfc", nullptr,
       "listed.sfc"},
      {"rom.cfg as the cache name, then disc.cfg", "Rom.Cfg", "missing.sfc", nullptr, nullptr,
       "disc1.cue\n", "disc1.cue"},
      {"nothing found keeps the given path", "game.cfg", "missing.sfc", nullptr, "gone.sfc",
       "gone.cue\n", "missing.sfc"},
      {"a folder is not a ROM", nullptr, ".", nullptr, "listed.sfc", nullptr, "listed.sfc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case removes every config file a previous case may have written, so it sees only its
    // own; removing a missing file is not an error.
    for (const char* f : {"game.cfg", "DISC.CFG", "Rom.Cfg", "rom.cfg", "disc.cfg"})
      std::filesystem::remove(f);
    // The cache file holds one path line, named by the case's cache name.
    if (c.cache_file) vt::write_file(c.cache_name, std::string(c.cache_file) + "\n");
    if (c.rom_cfg) vt::write_file("rom.cfg", std::string(c.rom_cfg) + "\n");
    if (c.disc_cfg) vt::write_file("disc.cfg", c.disc_cfg);
    memset(&host, 0, sizeof host);
    host.rom_cache_name = c.cache_name;
    launcher_model_init(m.get(), &settings, &host, c.rom_path);
    EXPECT_STREQ(m->rom_path, c.expected);
  }
  std::filesystem::remove("rom.cfg");
  // All config files are now gone and the path is null, so no ROM can be found.
  launcher_model_init(m.get(), &settings, &host, nullptr);  // nothing anywhere
  EXPECT_FALSE(m->rom_set);
}

// A game ROM path that does not fit the model is refused, and the reason
// stays on the error line once the model is ready; a ROM found elsewhere
// takes its place without an error.
TEST_F(ModelInit, RomPathTooLongKeepsTheReason) {
  // The folder name is 401 characters and the file path 556, so even an existing file is past the
  // 512-byte limit.
  const std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b');
  std::filesystem::create_directories(folder);
  const std::string existing = folder + "/" + std::string(150, 'g') + ".sfc";
  ASSERT_TRUE(vt::write_file(existing, "G"));
  ASSERT_TRUE(vt::write_file("listed.sfc", "L"));
  struct Case {
    const char* name;
    std::string rom_path;
    const char* rom_cfg;  // "rom.cfg" line, or nothing
    const char* expected_rom;
    const char* expected_error;
  } cases[] = {
      {"readable file", existing, nullptr, "",
       "That path is too long (512 bytes or more); nothing was changed."},
      {"no such file, nothing cached", std::string(700, 'x'), nullptr, "",
       "That path is too long (512 bytes or more); nothing was changed."},
      {"no such file, rom.cfg lists one", std::string(700, 'x'), "listed.sfc", "listed.sfc", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Guards the table itself: every case must really exceed the limit for its expectations to
    // mean anything.
    ASSERT_GE(c.rom_path.size(), 512u);
    std::filesystem::remove("rom.cfg");
    if (c.rom_cfg) vt::write_file("rom.cfg", std::string(c.rom_cfg) + "\n");
    // With the wizard offered, a refused path that leaves no ROM opens the wizard, and the wizard
    // must keep the error text.
    host.setup_wizard_offered = 1;
    launcher_model_init(m.get(), &settings, &host, c.rom_path.c_str());
    EXPECT_STREQ(m->rom_path, c.expected_rom);
    EXPECT_STREQ(m->job_error, c.expected_error);
    // The wizard is open exactly when no ROM path is left.
    EXPECT_EQ(m->setup_wizard_open, c.expected_rom[0] ? 0 : 1);
  }
  std::filesystem::remove("rom.cfg");
}

// Host doubles for the first page.
int g_view_changed_active = -1, g_view_changed_view = -1;
void fake_view_changed(int active, int view) {
  g_view_changed_active = active;
  g_view_changed_view = view;
}
int fake_in_lobby(void*) { return 1; }
int fake_rollback(void*) { return 0; }
int fake_input_delay(void*) { return 1; }
int fake_toolchain_missing() { return 0; }
const char* fake_missing_text() { return "Install the toolchain to build."; }
int fake_toolchain_present() { return 1; }
int fake_versions(char* installed, size_t, char* latest, size_t) {
  // Reports an installed version older than the latest one, so an update is expected to be
  // offered.
  strcpy(installed, "13.2");
  strcpy(latest, "14.1");
  return 1;
}

// The table reports being in a lobby, with rollback off and input delay 1. The model is expected
// to open view 3, report (1, 3) to the view callback, and take the join text from the host. It
// also keeps its own input delay of 6.
TEST_F(ModelInit, LobbyResume) {
  RecompLauncherCNetplayCallbacks table;
  memset(&table, 0, sizeof table);
  table.in_lobby = fake_in_lobby;
  table.rollback_enabled = fake_rollback;
  table.input_delay = fake_input_delay;
  host.netplay_offered = host.netplay_resume_lobby = 1;
  host.netplay = &table;
  host.netplay_resume_text = "Room of Rosalind";
  host.netplay_view_changed = fake_view_changed;
  launcher_model_init(m.get(), &settings, &host, nullptr);
  EXPECT_EQ(m->view, 3);
  EXPECT_TRUE(m->netplay_online);
  EXPECT_TRUE(m->netplay_view_active);
  EXPECT_EQ(g_view_changed_active, 1);
  EXPECT_EQ(g_view_changed_view, 3);
  EXPECT_TRUE(m->netplay_in_room);
  EXPECT_STREQ(m->netplay_join_text, "Room of Rosalind");
  EXPECT_FALSE(m->can_start_match);
  EXPECT_EQ(m->input_delay, 6);

  host.netplay_offered = 0;  // no net play: dashboard
  launcher_model_init(m.get(), &settings, &host, nullptr);
  EXPECT_EQ(m->view, 0);
  // Without net play, the room flag set by the previous init must be cleared too.
  EXPECT_FALSE(m->netplay_in_room);
}

TEST_F(ModelInit, SetupWizardAndToolchain) {
  vt::write_file("game.sfc", "ROM");
  struct Case {
    const char* name;
    const char* rom;
    int force;
    int toolchain_offered;
    int (*check)();
    int (*versions)(char*, size_t, char*, size_t);
    bool wizard_open;
    // Page 0 is expected only when the toolchain is offered and the wizard is open; otherwise the
    // wizard starts on page 1.
    int page;
    const char* job_status;
  } cases[] = {
      {"no ROM opens the wizard", nullptr, 0, 0, nullptr, nullptr, true, 1, ""},
      {"ROM present", "game.sfc", 0, 0, nullptr, nullptr, false, 1, ""},
      {"unreadable ROM", "missing.sfc", 0, 0, nullptr, nullptr, true, 1, ""},
      {"forced", "game.sfc", 1, 0, nullptr, nullptr, true, 1, ""},
      {"toolchain missing", nullptr, 0, 1, fake_toolchain_missing, nullptr, true, 0,
       "Install the toolchain to build."},
      {"toolchain update offered", nullptr, 0, 1, fake_toolchain_present, fake_versions, true, 0,
       ""},
      {"toolchain update, wizard closed", "game.sfc", 0, 1, fake_toolchain_present, fake_versions,
       false, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memset(&host, 0, sizeof host);
    host.setup_wizard_offered = 1;
    host.setup_wizard_force = c.force;
    host.toolchain_offered = c.toolchain_offered;
    host.toolchain_check = c.check;
    host.toolchain_versions = c.versions;
    // The missing-toolchain text is always supplied, but only the case whose check answers 0
    // expects it in job_status.
    host.toolchain_missing_text = fake_missing_text;
    launcher_model_init(m.get(), &settings, &host, c.rom);
    EXPECT_EQ(m->setup_wizard_open, c.wizard_open);
    EXPECT_EQ(m->setup_wizard_page, c.page);
    EXPECT_STREQ(m->job_status, c.job_status);
    // Version fields are checked only in cases that supply the versions callback.
    if (c.versions) {
      EXPECT_STREQ(m->toolchain_installed_version, "13.2");
      EXPECT_TRUE(m->toolchain_update_available);
    }
  }
  // Without the wizard the toolchain callbacks are not kept.
  memset(&host, 0, sizeof host);
  host.toolchain_offered = 1;
  host.toolchain_check = fake_toolchain_present;
  launcher_model_init(m.get(), &settings, &host, nullptr);
  // The check still runs once, so toolchain_installed reflects its answer of 1 even though the
  // pointer is not kept.
  EXPECT_EQ(m->toolchain_check, nullptr);
  EXPECT_TRUE(m->toolchain_installed);
  EXPECT_FALSE(m->setup_wizard_open);
}

// A settings record that already meets every repair rule is expected to pass through init and
// commit byte for byte.
TEST_F(ModelInit, CommitRoundTripsASoundRecord) {
  vt::write_file("game.sfc", std::string(2048, 'r'));
  host.system_display_name = "SUPER NINTENDO";
  host.player_count = 2;
  host.window_size_offered = host.vsync_offered = host.mouse_offered = host.gyro_offered = 1;
  host.scaling_filter_offered = host.frame_blend_offered = host.run_ahead_offered = 1;
  host.rewind_offered = host.rom_patch_offered = host.adaptive_view_offered = 1;
  host.pad_modes_offered = host.profile_pad_modes = host.deadzone_offered = 1;
  host.fast_forward_min = 2;
  host.fast_forward_max = 8;
  // With mask 6, display_aspect 2 is kept, unlike the repair case where mask 2 turned it into 1.
  host.aspect_mask = 6;
  LauncherSettings& s = settings;
  s.window_scale = 3;
  s.audio_freq = 48000;
  s.volume = 80;
  s.player_source[0] = 1;
  s.player_source[1] = 2;
  s.pad_mode[0] = 2;
  s.pad_mode[1] = 1;
  for (int i = 2; i < 8; ++i) s.pad_mode[i] = 1;
  s.deadzone[0] = s.deadzone[1] = 15;
  s.display_aspect = 2;
  s.window_width = 1600;
  s.vsync = 3;
  s.linear_filter = 1;
  s.frame_blend = 1;
  s.run_ahead = 2;
  s.rewind_depth = 150;
  // Rewind 150 and 8 are kept here, where rewind_offered is set.
  s.rewind_interval = 8;
  s.fast_forward_speed = 4;
  s.mouse_enabled = 1;
  s.mouse_sensitivity = 0.25f;
  s.mouse_bind[0] = 1;
  s.mouse_bind[1] = 2;
  s.mouse_bind[2] = -1;
  s.gyro_sensitivity = 1.5f;
  s.memcard_enabled[0] = s.memcard_enabled[1] = 1;
  s.adaptive_view = 1;
  s.rom_patch_enabled = 1;
  strcpy(s.rom_patch_path, "fix.ips");
  strcpy(s.player_name, "Rosalind");
  strcpy(s.pad_guid[1], "030000005e040000");
  s.pad_index[1] = 3;
  s.key_table[0][4] = 27;
  s.pad_table[1][4] = 1;
  strcpy(s.msu1_dir, "msu");
  strcpy(s.solar_zip, "90210");

  launcher_model_init(m.get(), &settings, &host, "game.sfc");
  ASSERT_TRUE(m->rom_set);
  LauncherSettings out;
  // The 0xEE fill makes any byte that commit leaves unwritten, padding included, fail the memcmp
  // below.
  memset(&out, 0xEE, sizeof out);
  launcher_model_commit(m.get(), &out);
  EXPECT_EQ(memcmp(&out, &settings, sizeof out), 0);
  // The field-by-field view of a failure.
  EXPECT_EQ(out.fast_forward_speed, 4);
  EXPECT_EQ(out.display_aspect, 2);
  EXPECT_EQ(out.memcard_enabled[1], 1);
  EXPECT_STREQ(out.rom_patch_path, "fix.ips");
}

}  // namespace
