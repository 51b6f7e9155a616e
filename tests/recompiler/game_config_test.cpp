#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "contains.h"
#include "game_config.h"
#include "rom_image.h"
#include "tempdir.h"

namespace {

std::vector<uint32_t> list(const uint32_t* items, int count) {
  return std::vector<uint32_t>(items, items + count);
}

// Loads `toml` written as games/x/game.toml (other files beside it first) and returns the
// result with both streams.
struct LoadResult {
  bool ok;
  std::string out, err;
};

LoadResult load(const vt::TempDir& dir, GameConfig* config, const std::string& toml,
                const std::vector<std::pair<std::string, std::string>>& files = {},
                const std::string& name = "games/x/game.toml") {
  std::filesystem::create_directories(dir.path() / "games/x");
  for (const auto& f : files) EXPECT_TRUE(vt::write_file(dir.file(f.first), f.second));
  EXPECT_TRUE(vt::write_file(dir.file(name), toml));
  LoadResult r;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  r.ok = game_config_load(config, dir.file(name).c_str());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace

TEST(GameConfigLoad, Cases) {
  struct Case {
    const char* name;
    std::string toml;
    std::vector<std::pair<std::string, std::string>> files;  // beside the configuration
    std::function<void(const GameConfig&, const LoadResult&)> check;
  } cases[] = {
      {"empty file gives the empty configuration", "",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_STREQ(c.output_prefix, "");
         EXPECT_EQ(c.jump_table_count + c.extra_count + c.blacklist_count + c.ws_site_count, 0);
         EXPECT_FALSE(c.has_ram_layout);
         EXPECT_TRUE(game_config_is_code_addr(&c, 0x1234));  // no list: every address passes
         EXPECT_FALSE(game_config_has_runtime_pcs(&c));
       }},
      {"game table values and types",
       "[game]\noutput_prefix = 'sonic'\nannotations = 'names.csv'\n"
       "vblank_yield_addr = 0x1_0000_1234\nallow_68020_branch = true\n"
       "jump_table_autodiscovery = 1\nfunction_aliases = 'yes'\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_STREQ(c.output_prefix, "sonic");
         EXPECT_STREQ(c.annotations, "names.csv");
         EXPECT_EQ(c.vblank_yield_addr, 0x1234u);  // cut to 32 bits
         EXPECT_TRUE(c.allow_68020_branch);
         EXPECT_FALSE(c.jump_table_autodiscovery);  // an integer is not a flag
         EXPECT_FALSE(c.function_aliases);
       }},
      {"prefix cut to 63, wrong type ignored",
       "[game]\noutput_prefix = '" + std::string(70, 'p') + "'\nvblank_yield_addr = '0x200'\n",
       {},
       [](const GameConfig& c, const LoadResult&) {
         EXPECT_EQ(std::string(c.output_prefix), std::string(63, 'p'));
         EXPECT_EQ(c.vblank_yield_addr, 0u);
       }},
      {"jump tables: strides and formats",
       "[[jump_table]]\nstart = 0x1000\nend = 0x1010\nstride = 0\nformat = 'pcrel16'\n"
       "[[jump_table]]\nstart = 0x2000\nend = 0x2008\nformat = 'PCREL16'\n"
       "[[jump_table]]\nstride = 2\nformat = 'pcrel_w'\n"
       "[[jump_table]]\nformat = 'bra_w'\n[[jump_table]]\nformat = 'bra_s'\n[[jump_table]]\n",
       {},
       [](const GameConfig& c, const LoadResult&) {
         ASSERT_EQ(c.jump_table_count, 6);
         EXPECT_EQ(c.jump_tables[0].start, 0x1000u);
         EXPECT_EQ(c.jump_tables[0].end, 0x1010u);
         uint32_t strides[] = {4, 4, 2, 4, 4, 4};
         uint32_t formats[] = {1, 0, 1, 2, 3, 0};
         for (int i = 0; i < 6; ++i) {
           EXPECT_EQ(c.jump_tables[i].stride, strides[i]) << i;
           EXPECT_EQ(c.jump_tables[i].format, formats[i]) << i;
         }
       }},
      {"function lists, non-integers skipped",
       "[functions]\nextra = [0x200, 'x', 0x300]\nextra_seeds = [5]\nlate_extra = [0x400]\n"
       "function_pointer_helpers = [0x500]\nblacklist = [0x600, 0x700]\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_EQ(list(c.extra, c.extra_count), (std::vector<uint32_t>{0x200, 0x300}));
         EXPECT_EQ(list(c.extra_seeds, c.extra_seed_count), (std::vector<uint32_t>{5}));
         EXPECT_EQ(list(c.late_extra, c.late_extra_count), (std::vector<uint32_t>{0x400}));
         EXPECT_EQ(list(c.function_pointer_helpers, c.function_pointer_helper_count),
                   (std::vector<uint32_t>{0x500}));
         EXPECT_TRUE(game_config_is_blacklisted(&c, 0x700));
         EXPECT_FALSE(game_config_is_blacklisted(&c, 0x701));
         EXPECT_TRUE(vt::contains(r.out, "[GameConfig] 2 blacklisted addresses loaded\n"));
       }},
      {"level modes: integers of the first 16 entries",
       "[ram_layout]\ngame_mode = 0xFFF600\nplayer_object = 0xFFD000\nlevel_modes = [1, 2, 'x', 3]\n"
       "[widescreen]\ncapable = true\neligible_modes = [" +
           [] {
             std::string s;
             for (int i = 0; i < 20; ++i) s += std::to_string(i + 0xF0) + ",";
             return s;
           }() +
           "]\nmax_extra_cells = -2\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         ASSERT_TRUE(c.has_ram_layout);
         EXPECT_EQ(c.game_mode, 0xFFF600u);
         EXPECT_EQ(c.player_object, 0xFFD000u);
         ASSERT_EQ(c.level_mode_count, 3);
         EXPECT_EQ(c.level_modes[2], 3);
         ASSERT_EQ(c.ws_eligible_mode_count, 16);
         EXPECT_EQ(c.ws_eligible_modes[15], 0xFF);
         EXPECT_TRUE(c.ws_capable);
         EXPECT_EQ(c.ws_max_extra_cells, -2);
         EXPECT_TRUE(vt::contains(r.out, "game_mode=$FFF600 vint_runcount=$000000"));
         EXPECT_TRUE(vt::contains(r.out, "player=$FFD000 level_modes=3\n"));
         EXPECT_TRUE(vt::contains(r.out, "[GameConfig] [widescreen] loaded: capable=1 extra_ram=$000000 "
                                         "max_extra_cells=-2 eligible_modes=16\n"));
       }},
      {"widescreen needs ram_layout, sites do not",
       "[widescreen]\ncapable = true\nextra_ram_addr = 0xFF8000\n"
       "[[widescreen_site]]\naddr = 0x1000\nkind = 'addimm'\nscale = 256\nbase = -4\nreg = 3\n"
       "[[widescreen_site]]\naddr = 0x1100\nkind = 'sideways'\n"
       "[[widescreen_site]]\naddr = 0x1200\n"
       "[[widescreen_site]]\naddr = 0x1300\nkind = 'game_hook'\nscale = 3\ngate = 0xFF00\ntarget = 0x4000\nshift = 2\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_FALSE(c.ws_capable);
         EXPECT_EQ(c.ws_extra_ram_addr, 0u);
         ASSERT_EQ(c.ws_site_count, 2);
         const WidescreenSite* s = game_config_find_ws_site(&c, 0x1000);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->kind, kWsAddImm);
         EXPECT_EQ(s->scale, 1);
         EXPECT_EQ(s->base, -4);
         EXPECT_EQ(s->reg, 3);
         s = game_config_find_ws_site(&c, 0x1300);
         ASSERT_NE(s, nullptr);
         EXPECT_EQ(s->kind, kWsGameHook);
         EXPECT_EQ(s->scale, 3);
         EXPECT_EQ(s->gate, 0xFF00u);
         EXPECT_EQ(s->target, 0x4000u);
         EXPECT_EQ(s->shift, 2);
         EXPECT_EQ(game_config_find_ws_site(&c, 0x1100), nullptr);
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] [[widescreen_site]] #1: unknown kind 'sideways' (expected "));
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] [[widescreen_site]] #2: unknown kind '' ("));
         EXPECT_TRUE(vt::contains(r.out, "[GameConfig] [[widescreen_site]] loaded: 2 injection sites\n"));
       }},
      {"code address list beside the configuration",
       "[game]\ncode_addrs_file = 'addrs.txt'\n",
       {{"games/x/addrs.txt",
         "# recorded\n  0x300\n\t200\r\n\n100\nzz\n# " + std::string(100, 'c') + " 999\n"}},
       [](const GameConfig& c, const LoadResult& r) {
         // "zz" reads as 0; the tail of the long comment line is not an address.
         EXPECT_EQ(list(c.code_addrs, c.code_addr_count), (std::vector<uint32_t>{0, 0x100, 0x200, 0x300}));
         EXPECT_TRUE(game_config_is_code_addr(&c, 0x200));
         EXPECT_FALSE(game_config_is_code_addr(&c, 0x202));
         EXPECT_TRUE(vt::contains(r.err, "games/x/addrs.txt': 4 code addresses (boundary-split data-gate ON)\n"));
       }},
      {"code address list of only comments",
       "[game]\ncode_addrs_file = 'addrs.txt'\n",
       {{"games/x/addrs.txt", "# nothing yet\n"}},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_EQ(c.code_addr_count, 0);
         EXPECT_TRUE(game_config_is_code_addr(&c, 0x202));
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] WARNING: code_addrs_file '"));
         EXPECT_TRUE(vt::contains(r.err, "addrs.txt' empty/unreadable; data-gate OFF\n"));
       }},
      {"promotions without runtime PCs are off",
       "[game]\nruntime_table_promotions = true\nruntime_exec_file = 'missing.txt'\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(c.runtime_table_promotions);
         EXPECT_FALSE(game_config_has_runtime_pcs(&c));
         EXPECT_FALSE(game_config_runtime_promotions(&c));
         EXPECT_FALSE(game_config_runtime_observed(&c, 0));
         EXPECT_TRUE(vt::contains(r.err, "missing.txt' empty/unreadable; runtime gate OFF\n"));
       }},
      {"runtime PCs with promotions",
       "[game]\nruntime_table_promotions = true\nruntime_exec_file = 'pcs.txt'\n",
       {{"games/x/pcs.txt", "500\n400\n"}},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(game_config_runtime_promotions(&c));
         EXPECT_TRUE(game_config_runtime_observed(&c, 0x400));
         EXPECT_FALSE(game_config_runtime_observed(&c, 0x450));
         EXPECT_TRUE(vt::contains(r.err, "pcs.txt': 2 observed PCs (table promotions ON)\n"));
       }},
      {"discovery files come first, a missing one is skipped",
       "[game]\ndiscovery_files = ['found.toml', 'gone.toml', 7, 'more.toml']\n"
       "[functions]\nextra = [0x300]\n",
       {{"games/x/found.toml",
         "[functions]\nextra = [0x100, 0x200]\n[[jump_table]]\nstart = 0x800\n"
         "[[protected_range]]\nlo = 0x10\nhi = 0x20\n[game]\noutput_prefix = 'ignored'\n"},
        {"games/x/more.toml", "[functions]\nextra = [0x250]\n"}},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_STREQ(c.output_prefix, "");
         EXPECT_EQ(list(c.extra, c.extra_count), (std::vector<uint32_t>{0x100, 0x200, 0x250, 0x300}));
         EXPECT_EQ(c.jump_table_count, 1);
         EXPECT_TRUE(vt::contains(r.err, "found.toml': +2 extra_funcs, +1 jump_tables\n"));
         EXPECT_TRUE(vt::contains(r.err, "more.toml': +1 extra_funcs, +0 jump_tables\n"));
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] cannot open '"));
         EXPECT_TRUE(vt::contains(r.err, "games/x/gone.toml'\n"));
         EXPECT_TRUE(vt::contains(r.out, "[GameConfig] Protected range: $000010-$000020 (from "));
         EXPECT_TRUE(game_config_is_protected(&c, 0x10));
         EXPECT_TRUE(game_config_is_protected(&c, 0x20));
         EXPECT_FALSE(game_config_is_protected(&c, 0x21));
       }},
      {"a bad discovery file loses only itself",
       "[game]\ndiscovery_files = ['bad.toml']\n[functions]\nextra = [0x300]\n",
       {{"games/x/bad.toml", "[functions\n"}},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_EQ(list(c.extra, c.extra_count), (std::vector<uint32_t>{0x300}));
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] TOML parse error in '"));
         EXPECT_TRUE(vt::contains(r.err, "bad.toml': "));
       }},
      {"parse error zeroes the record",
       "[game]\noutput_prefix = 'x'\nthis is not toml\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_FALSE(r.ok);
         EXPECT_STREQ(c.output_prefix, "");
         EXPECT_TRUE(vt::contains(r.err, "[GameConfig] TOML parse error in '"));
         EXPECT_TRUE(vt::contains(r.err, "(line 3"));
       }},
      {"an overlong annotations path is never cut: it alone is dropped, with one warning",
       "[game]\nannotations = '" + std::string(300, 'a') + "'\noutput_prefix = 'kept'\n"
       "vblank_yield_addr = 0x1234\n[functions]\nextra = [1]\n[ram_layout]\ngame_mode = 0xFFF600\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_STREQ(c.annotations, "");
         EXPECT_STREQ(c.output_prefix, "kept");
         EXPECT_EQ(c.vblank_yield_addr, 0x1234u);
         EXPECT_EQ(list(c.extra, c.extra_count), (std::vector<uint32_t>{1}));
         EXPECT_TRUE(c.has_ram_layout);
         EXPECT_EQ(c.game_mode, 0xFFF600u);
         const std::string warning = "annotations path is longer than 255 characters and is not used\n";
         EXPECT_TRUE(vt::contains(r.err, warning)) << r.err;
         EXPECT_EQ(r.err.find(warning), r.err.rfind(warning)) << "warned once: " << r.err;
       }},
      {"an annotations path of 255 characters is kept whole",
       "[game]\nannotations = '" + std::string(255, 'a') + "'\n",
       {},
       [](const GameConfig& c, const LoadResult& r) {
         EXPECT_TRUE(r.ok);
         EXPECT_EQ(std::string(c.annotations), std::string(255, 'a'));
         EXPECT_FALSE(vt::contains(r.err, "annotations path"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    GameConfig config;
    LoadResult r = load(dir, &config, c.toml, c.files);
    c.check(config, r);
    game_config_free(&config);
    EXPECT_EQ(config.extra, nullptr);
  }
}

TEST(GameConfigLoad, LegacyCfgRefusedWithoutOpening) {
  vt::TempDir dir;
  GameConfig config;
  game_config_init(&config);
  std::snprintf(config.output_prefix, sizeof config.output_prefix, "kept");
  std::string path = dir.file("game.cfg");  // does not exist: the refusal comes first
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game_config_load(&config, path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[GameConfig] '" + path +
                "' is the legacy .cfg format which has been retired. Pass the new game.toml instead. "
                "See tools/migrate_cfg or the migration plan for details.\n");
  EXPECT_STREQ(config.output_prefix, "kept");  // untouched

  LoadResult r = load(dir, &config, "[game]\noutput_prefix = 'upper'\n", {}, "GAME.CFG");
  EXPECT_TRUE(r.ok);
  EXPECT_STREQ(config.output_prefix, "upper");
  game_config_free(&config);

  testing::internal::CaptureStderr();
  EXPECT_FALSE(game_config_load(&config, dir.file("none.toml").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[GameConfig] cannot open '" + dir.file("none.toml") + "'\n");
}

TEST(GameConfigPath, ResolvesAgainstTheConfigurationFolder) {
  struct Case {
    const char* config;
    const char* name;
    const char* want;
  } cases[] = {
      {"games/x/game.toml", "addrs.txt", "games/x/addrs.txt"},
      {"game.toml", "addrs.txt", "addrs.txt"},
      {"games\\x/y\\game.toml", "f.txt", "games\\x/y\\f.txt"},
      {"games/x/game.toml", "/abs/f.txt", "games/x//abs/f.txt"},
      {"/game.toml", "sub/f.txt", "/sub/f.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(game_config_resolve_path(c.config, c.name), c.want) << c.config;
}

TEST(GameConfigQueries, WithoutAConfiguration) {
  EXPECT_TRUE(game_config_is_code_addr(nullptr, 0x200));
  EXPECT_FALSE(game_config_is_blacklisted(nullptr, 0x200));
  EXPECT_FALSE(game_config_has_runtime_pcs(nullptr));
  EXPECT_FALSE(game_config_runtime_promotions(nullptr));
  EXPECT_FALSE(game_config_is_protected(nullptr, 0));
  EXPECT_EQ(game_config_find_ws_site(nullptr, 0), nullptr);
}

TEST(GameConfigLayout, FileText) {
  const std::string head_fmt =
      "/* %s \xE2\x80\x94 AUTO-GENERATED by Calvosk from game.toml. DO NOT EDIT. */\n"
      "#include \"game_layout.h\"\n"
      "\n"
      "const GameRamLayout g_game_layout = {\n";
  struct Case {
    const char* name;
    std::string toml;
    std::string body;  // everything after the opening lines
  } cases[] = {
      {"two level modes, no eligible modes",
       "[ram_layout]\ngame_mode = 0xFFF600\nvint_runcount = 0xFFFE0C\nvint_routine = 0xFFF62A\n"
       "plc_pending = 0xFFF680\ninitial_ssp = 0xFFFE00\nvbla_stack = 0xFFFDF0\nintr_stack = 0xFFFDE0\n"
       "player_object = 0xFFD000\nlevel_modes = [5, 12]\n",
       "    .game_mode_addr     = 0x00FFF600u,\n"
       "    .vint_runcount_addr = 0x00FFFE0Cu,\n"
       "    .vint_routine_addr  = 0x00FFF62Au,\n"
       "    .plc_pending_addr   = 0x00FFF680u,\n"
       "    .initial_ssp        = 0x00FFFE00u,\n"
       "    .vbla_stack         = 0x00FFFDF0u,\n"
       "    .intr_stack         = 0x00FFFDE0u,\n"
       "    .player_object_addr = 0x00FFD000u,\n"
       "    .level_modes        = { 0x05u, 0x0Cu },\n"
       "    .level_mode_count   = 2,\n"
       "    .ws_capable         = 0,\n"
       "    .ws_extra_ram_addr  = 0x00000000u,\n"
       "    .ws_max_extra_cells = 0,\n"
       "    .ws_eligible_modes  = { 0 },\n"
       "    .ws_eligible_mode_count = 0,\n"
       "    .ws_level_started_addr  = 0x00000000u,\n"
       "    .ws_two_player_addr     = 0x00000000u,\n"
       "    .ws_redraw_flag_addr    = 0x00000000u,\n"
       "};\n"},
      {"no level modes, widescreen values",
       "[ram_layout]\n[widescreen]\ncapable = true\nextra_ram_addr = 0xFF8000\nmax_extra_cells = 8\n"
       "eligible_modes = [0x0C]\nlevel_started_addr = 0xFFF711\ntwo_player_addr = 0xFFFFD8\n"
       "redraw_flag_addr = 0xFFEE00\n",
       "    .game_mode_addr     = 0x00000000u,\n"
       "    .vint_runcount_addr = 0x00000000u,\n"
       "    .vint_routine_addr  = 0x00000000u,\n"
       "    .plc_pending_addr   = 0x00000000u,\n"
       "    .initial_ssp        = 0x00000000u,\n"
       "    .vbla_stack         = 0x00000000u,\n"
       "    .intr_stack         = 0x00000000u,\n"
       "    .player_object_addr = 0x00000000u,\n"
       "    .level_modes        = { },\n"
       "    .level_mode_count   = 0,\n"
       "    .ws_capable         = 1,\n"
       "    .ws_extra_ram_addr  = 0x00FF8000u,\n"
       "    .ws_max_extra_cells = 8,\n"
       "    .ws_eligible_modes  = { 0x0Cu },\n"
       "    .ws_eligible_mode_count = 1,\n"
       "    .ws_level_started_addr  = 0x00FFF711u,\n"
       "    .ws_two_player_addr     = 0x00FFFFD8u,\n"
       "    .ws_redraw_flag_addr    = 0x00FFEE00u,\n"
       "};\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    GameConfig config;
    ASSERT_TRUE(load(dir, &config, c.toml).ok);
    std::string path = dir.file("demo_layout.c");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(game_config_write_layout(&config, path.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[Calvosk] Emitted " + path + "\n");
    std::string head = head_fmt;
    head.replace(head.find("%s"), 2, path);
    EXPECT_EQ(vt::read_file(path), head + c.body);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // games/ + layout
    game_config_free(&config);
  }
}

TEST(GameConfigLayout, RefusesAndFailsWithoutWriting) {
  vt::TempDir dir;
  GameConfig config;
  game_config_init(&config);
  std::string path = dir.file("x_layout.c");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game_config_write_layout(&config, path.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[GameConfig] " + path +
                ": refusing to emit layout \xE2\x80\x94 game.toml has no [ram_layout] table. Add one "
                "before regenerating.\n");
  EXPECT_FALSE(std::filesystem::exists(path));

  config.has_ram_layout = true;
  std::string bad = dir.file("no/such/folder/x_layout.c");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game_config_write_layout(&config, bad.c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[GameConfig] cannot write '" + bad + "'\n");

  // An existing layout that cannot be replaced (a folder in the way) stays as it was.
  std::filesystem::create_directories(dir.file("blocked_layout.c"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(game_config_write_layout(&config, dir.file("blocked_layout.c").c_str()));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("blocked_layout.c")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Files the TOML parser would choke on are refused before parsing with the
// usual parse-error line: nesting that would run the parser's stack out, and
// files over 16 MiB. Nesting up to the limit, and dots inside quoted keys or
// values, still load.
TEST(GameConfigLoad, DeepOrHugeTomlIsRefusedUnparsed) {
  auto dotted = [](int n) {
    std::string s = "a";
    for (int i = 1; i < n; ++i) s += ".a";
    return s;
  };
  auto nested_inline = [](int n) {
    std::string s = "1";
    for (int i = 0; i < n; ++i) s = "{ a = " + s + " }";
    return "x = " + s + "\n";
  };
  struct Case {
    const char* name;
    std::string toml;
    bool refused;
  } cases[] = {
      {"header of 31,000 keys", "[" + dotted(31000) + "]\n", true},
      {"header of 65 keys", "[" + dotted(65) + "]\n", true},
      {"array header of 65 keys", "[[" + dotted(65) + "]]\n", true},
      {"header of 64 keys", "[" + dotted(64) + "]\n", false},
      {"dotted key of 65 parts", dotted(65) + " = 1\n", true},
      {"header and dotted key together", "[" + dotted(40) + "]\n" + dotted(30) + " = 1\n", true},
      {"header then shallow keys", "[" + dotted(60) + "]\nb.c = 1\nd = [1, 2]\n", false},
      {"inline tables deeper than the limit", nested_inline(70), true},
      {"arrays deeper than the limit", "x = " + std::string(70, '[') + std::string(70, ']') + "\n", true},
      {"dots in quoted keys, strings and comments",
       "[\"" + dotted(100) + "\"]\n'" + dotted(100) + "' = \"" + dotted(100) + "\"\n# " + dotted(100) +
           "\ns = '''\n" + dotted(100) + "\n'''\nf = 1.5\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    GameConfig config;
    LoadResult r = load(dir, &config, c.toml);
    EXPECT_EQ(r.ok, !c.refused) << r.err;
    EXPECT_EQ(vt::contains(r.err, "nests deeper than 64 levels (line "), c.refused) << r.err;
    if (c.refused) {
      EXPECT_TRUE(vt::contains(r.err, "[GameConfig] TOML parse error in '")) << r.err;
    }
    game_config_free(&config);
  }

  vt::TempDir dir;
  GameConfig config;
  std::string big = "[functions]\nextra = [0x200]\n#";
  big.resize((16u << 20) + 1, ' ');
  LoadResult r = load(dir, &config, big);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(vt::contains(r.err, "game.toml': the file is larger than 16 MiB\n")) << r.err;
  game_config_free(&config);
  big.resize(16u << 20);
  r = load(dir, &config, big);
  EXPECT_TRUE(r.ok) << r.err;
  EXPECT_EQ(config.extra_count, 1);
  game_config_free(&config);
}

// Files named in game.toml are read only when they are regular files of at
// most 64 MiB: a device, a FIFO or a folder would never end, block, or make
// no sense. Each case runs in a child under an alarm so a hang fails.
TEST(GameConfigLoadDeathTest, NamedFilesMustBeRegularAndBounded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  vt::TempDir dir;
  const std::filesystem::path x = dir.path() / "games/x";
  std::filesystem::create_directories(x / "folder");
  ASSERT_EQ(::symlink("/dev/zero", (x / "zero").c_str()), 0);
  ASSERT_EQ(::mkfifo((x / "fifo").c_str(), 0600), 0);
  // Over 64 MiB, with a usable first line (sparse, so cheap to make).
  for (const char* name : {"huge.txt", "huge.csv"}) {
    ASSERT_TRUE(vt::write_file((x / name).string(), std::string(name) == "huge.txt" ? "100\n" : "100,name\n"));
    ASSERT_EQ(::truncate((x / name).c_str(), (64 << 20) + 1), 0);
  }
  for (const char* name : {"zero", "fifo", "folder", "huge.txt"}) {
    SCOPED_TRACE(name);
    const std::string toml = dir.file("games/x/game.toml");
    ASSERT_TRUE(vt::write_file(toml, std::string("[game]\ncode_addrs_file = '") + name +
                                         "'\nruntime_exec_file = '" + name + "'\n"));
    EXPECT_EXIT(
        {
          ::alarm(20);
          GameConfig config;
          bool ok = game_config_load(&config, toml.c_str());
          std::_Exit(ok && config.code_addr_count == 0 && config.runtime_pc_count == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "empty/unreadable; data-gate OFF");
  }
  for (const char* name : {"zero", "fifo", "folder"}) {
    SCOPED_TRACE(name);
    const std::string toml = dir.file("games/x/game.toml");
    ASSERT_TRUE(vt::write_file(toml, std::string("[game]\ndiscovery_files = ['") + name +
                                         "']\n[functions]\nextra = [0x300]\n"));
    EXPECT_EXIT(
        {
          ::alarm(20);
          GameConfig config;
          bool ok = game_config_load(&config, toml.c_str());
          std::_Exit(ok && config.extra_count == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "\\[GameConfig\\] cannot open '.*games/x/" + std::string(name) + "'");
  }
  for (const char* name : {"zero", "fifo", "folder", "huge.csv"}) {
    SCOPED_TRACE(name);
    const std::string path = (x / name).string();
    EXPECT_EXIT(
        {
          ::alarm(20);
          AnnotationList list = {};
          std::_Exit(annotations_load(&list, path.c_str()) || list.count != 0 ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}
