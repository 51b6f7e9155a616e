/*
 * Tests the recompiler's driver two ways: in-process calls to its argument scanner, naming helpers
 * and folder creation, and runs of the built program as a child process whose exit code, standard
 * output, standard error and written files are checked. Table-driven cases build argv from strings
 * kept in a local vector, because the scanned options point into that storage. Child-process tests
 * prepare a cartridge image, annotations and game configuration in a temporary folder and match
 * exact log lines. The last test calls calvosk_main directly, since the flag it checks is a global
 * of the recompiler.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "cart_image.h"
#include "codegen.h"
#include "contains.h"
#include "driver.h"
#include "run_program.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

// Maps a null option to "(none)" so optional C strings compare as std::string and an unset option
// reads differently from any value.
std::string str(const char* s) { return s ? s : "(none)"; }

}  // namespace

// The rows show the scanner's rules: only an empty argument list fails; a flag with no value after
// it leaves the default; the next argument is taken as the value even when it is a flag ("--game
// --reverse-debug" sets game and leaves reverse_debug false); a repeated flag keeps its last
// value; flag names are case-sensitive and unknown ones are skipped; the first argument is the ROM
// path even when it looks like a flag.
TEST(DriverArgs, ScanTable) {
  struct Case {
    std::vector<std::string> args;  // after the program name
    bool ok;
    const char* game;
    const char* out;
    bool reverse_debug, fail_on_unsupported;
    const char* dump;
  } cases[] = {
      {{}, false, nullptr, "generated", false, false, nullptr},
      {{"rom.bin"}, true, nullptr, "generated", false, false, nullptr},
      {{"rom.bin", "--game", "g.toml", "--output-dir", "out"}, true, "g.toml", "out", false, false, nullptr},
      {{"rom.bin", "--game"}, true, nullptr, "generated", false, false, nullptr},
      {{"rom.bin", "--game", "--reverse-debug"}, true, "--reverse-debug", "generated", false, false, nullptr},
      {{"rom.bin", "--output-dir", "a", "--output-dir", "b", "--fail-on-unsupported"}, true, nullptr, "b",
       false, true, nullptr},
      {{"rom.bin", "--GAME", "x", "--reverse-debug", "-v"}, true, nullptr, "generated", true, false, nullptr},
      {{"rom.bin", "--dump-functions", "one.txt", "--dump-functions", "two.txt", "--dump-functions"}, true,
       nullptr, "generated", false, false, "two.txt"},
      {{"--game", "g.toml"}, true, nullptr, "generated", false, false, nullptr},  // first is the ROM
  };
  for (const Case& c : cases) {
    // argv[0] is the program name, so storage[1] is the ROM path checked below.
    std::vector<std::string> storage = {"vorbel-recompiler"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // Pointers go into storage, which is not resized after this loop, so they stay valid for the
    // scan and the checks.
    for (std::string& s : storage) argv.push_back(s.data());
    // A null entry ends argv as a C main expects; the count passed to the scanner leaves it out.
    argv.push_back(nullptr);
    SCOPED_TRACE(testing::PrintToString(c.args));
    DriverOptions o;
    EXPECT_EQ(driver_scan_args(static_cast<int>(storage.size()), argv.data(), &o), c.ok);
    // A failed scan leaves no options worth checking, and the empty case has no storage[1] to
    // compare.
    if (!c.ok) continue;
    EXPECT_EQ(str(o.rom_path), storage[1]);
    EXPECT_EQ(str(o.game_path), str(c.game));
    EXPECT_EQ(str(o.output_dir), str(c.out));
    EXPECT_EQ(o.reverse_debug, c.reverse_debug);
    EXPECT_EQ(o.fail_on_unsupported, c.fail_on_unsupported);
    EXPECT_EQ(str(o.dump_path), str(c.dump));
  }
  // The scan handed the code generator a --dump-functions path that lived in `storage`; forget
  // it so later runs in this process do not write a list under a stale name.
  codegen_set_dump_path(nullptr);
}

// The prefix is the ROM file name with its folder and last extension removed, spaces turned into
// underscores, cut to 127 characters; the annotations path keeps folder and spaces and replaces
// the extension with "_annotations.csv". Both slash and backslash end the folder part, and a dot
// inside the folder is not an extension. A non-empty configured value is returned as given, spaces
// included.
TEST(DriverNames, PrefixAndAnnotationsPath) {
  // 140 characters exceed the 127 the expected prefix is cut to, while the annotations path keeps
  // the whole name.
  std::string long_name(140, 'n');
  struct Case {
    const char* configured_prefix;
    const char* configured_annotations;
    std::string rom;
    std::string prefix;
    std::string annotations;
  } cases[] = {
      {"", "", "roms/My Game (E).bin", "My_Game_(E)", "roms/My Game (E)_annotations.csv"},
      {"", "", "roms/game", "game", "roms/game_annotations.csv"},
      {"", "", "C:\\roms\\s2.md", "s2", "C:\\roms\\s2_annotations.csv"},
      {"", "", "a.b.c", "a.b", "a.b_annotations.csv"},
      {"", "", "my.roms/game", "game", "my.roms/game_annotations.csv"},  // the folder's dot is no extension
      {"", "", long_name + ".bin", std::string(127, 'n'), long_name + "_annotations.csv"},
      {"sonic", "names/s.csv", "roms/x y.bin", "sonic", "names/s.csv"},
      {"two words", "", "x.bin", "two words", "x_annotations.csv"},  // configured prefix unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rom);
    EXPECT_EQ(driver_output_prefix(c.configured_prefix, c.rom.c_str()), c.prefix);
    EXPECT_EQ(driver_annotations_path(c.configured_annotations, c.rom.c_str()), c.annotations);
  }
}

// The expected results show every missing level created, trailing and doubled slashes accepted, an
// existing folder and "/" accepted, and failure for an empty path, a path that is or passes
// through a regular file, and an overlong path.
TEST(DriverOutputDir, CreatesEveryLevel) {
  vt::TempDir dir;
  // The regular file named "file" makes the two file cases fail.
  ASSERT_TRUE(vt::write_file(dir.file("file"), "x"));
  struct Case {
    std::string path;
    bool ok;
    std::vector<std::string> dirs;  // must exist afterwards
  } cases[] = {
      {dir.file("a/b/c"), true, {"a", "a/b", "a/b/c"}},
      {dir.file("out/"), true, {"out"}},
      {dir.file("two//slashes///"), true, {"two", "two/slashes"}},
      {dir.file("a/b"), true, {"a/b"}},  // already there
      {dir.file("file"), false, {}},
      {dir.file("file/below"), false, {}},
      {"", false, {}},
      {dir.file(std::string(1100, 'x')), false, {}},
      {"/", true, {}},
  };
  // Cases share one folder and run in order, so "a/b" already exists when its own case runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(driver_make_output_dir(c.path.c_str()), c.ok);
    for (const std::string& d : c.dirs) EXPECT_TRUE(fs::is_directory(dir.path() / d)) << d;
  }
  // ensure_directory accepts an existing folder, creates a new one, and refuses a path naming a
  // regular file.
  EXPECT_TRUE(ensure_directory(dir.path().c_str()));
  EXPECT_FALSE(ensure_directory(dir.file("file").c_str()));
  EXPECT_TRUE(ensure_directory(dir.file("new").c_str()));
  EXPECT_TRUE(fs::is_directory(dir.file("new")));
}

// [SECTION] The program as a child process

namespace {

// A minimal [ram_layout] table; without one the driver refuses the layout file and the run exits
// with code 1, as the next tests show.
const char kRamLayout[] = "[ram_layout]\ngame_mode = 0xFFF600\nlevel_modes = [1]\n";

// cwd lets a test run the program with relative paths, as DefaultOutputFolderIsRelative does.
vt::RunResult recompile(const std::vector<std::string>& args, const std::string& cwd = "") {
  return vt::run_program(vt::program_path("vorbel-recompiler"), args, cwd);
}

}  // namespace

// Each refusal exits with code 1, prints only the loading line (or nothing) on standard output,
// and leaves no output folder behind, so the ROM is checked before the folder is made.
TEST(DriverRun, RefusedInputs) {
  vt::TempDir dir;
  std::string html = "<html><body>Not Found</body></html>";
  // Padding to 1000 bytes puts data past the $100 offset named in the expected error.
  html.resize(1000, ' ');
  ASSERT_TRUE(vt::write_file(dir.file("page.bin"), html));
  std::string missing = dir.file("missing.bin");
  std::string page = dir.file("page.bin");
  std::string out = dir.file("out");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string out;
    // Pieces that must each appear in standard error; text between them is not checked.
    std::vector<std::string> err;
  } cases[] = {
      {"no ROM path", {}, "",
       {"Usage: Calvosk <rom.md|rom.bin> [--game <path/to/game.toml>] [--output-dir <directory>] "
        "[--reverse-debug] [--fail-on-unsupported]\n"}},
      {"missing ROM", {missing, "--game", "g.toml", "--output-dir", out},
       "[Calvosk] Loading ROM: " + missing + "\n",
       {"rom_parser: cannot open " + missing + "\n[Calvosk] Failed to parse ROM\n"}},
      {"not a ROM", {page, "--game", "g.toml", "--output-dir", out},
       "[Calvosk] Loading ROM: " + page + "\n",
       {"rom_parser: no SEGA magic at $100 - not a Genesis ROM\n",
        "verify it is the raw ROM and not an HTML/error page saved as a .bin file.\n"
        "[Calvosk] Failed to parse ROM\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::RunResult r = recompile(c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.out);
    for (const std::string& e : c.err) EXPECT_TRUE(vt::contains(r.err, e));
    EXPECT_FALSE(fs::exists(out));
  }
}

// Without --game the run uses empty dispatch tables, writes the cycles file, then stops at the
// layout step with exit code 1 and no "Done." line.
TEST(DriverRun, WithoutGameEndsAtTheLayout) {
  vt::TempDir dir;
  vt::CartImage cart(0x400);
  // The log is expected to print the header checksum $1234 beside the computed $4E75; the mismatch
  // does not stop the run.
  cart.names("DEMO GAME", "").reset(0x00FFFE00, 0x00000200).header_checksum(0x1234).word(0x200, 0x4E75);
  ASSERT_TRUE(cart.write(dir.file("demo.bin")));
  std::string out = dir.file("out");
  // --game as the last argument has no value: the run goes on without a configuration.
  vt::RunResult r = recompile({dir.file("demo.bin"), "--output-dir", out, "--game"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(vt::contains(r.out,
                           "[Calvosk] Loading ROM: " + dir.file("demo.bin") + "\n"
                           "[Calvosk] ROM: 1024 bytes, \"DEMO GAME\"\n"
                           "[Calvosk] Vectors: RESET_SSP=$00FFFE00  RESET_PC=$00000200\n"
                           "[Calvosk] Checksum: $1234 (header), $4E75 (computed)\n"
                           "[Calvosk] No --game config; using empty dispatch tables\n"));
  // The cycles file is written before the layout step refuses, so it exists while the layout file
  // does not.
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Emitted " + out + "/demo_cycles.c\n"));
  EXPECT_TRUE(vt::contains(r.err, "[GameConfig] " + out +
                                      "/demo_layout.c: refusing to emit layout \xE2\x80\x94 game.toml has "
                                      "no [ram_layout] table."));
  EXPECT_FALSE(vt::contains(r.out, "Done."));
  EXPECT_TRUE(fs::exists(out + "/demo_cycles.c"));
  EXPECT_FALSE(fs::exists(out + "/demo_layout.c"));
}

TEST(DriverRun, FullRunWithConfigurationAndAnnotations) {
  vt::TempDir dir;
  // The default CartImage is used; the expected log finds the reset entry at $200.
  ASSERT_TRUE(vt::CartImage().write(dir.file("My Game (E).bin")));
  // The annotations file sits beside the ROM under its default name, so it is found without any
  // configuration entry.
  ASSERT_TRUE(vt::write_file(dir.file("My Game (E)_annotations.csv"), "200,Reset\n300,Main\n"));
  ASSERT_TRUE(vt::write_file(dir.file("game.toml"), std::string("[functions]\nextra = [0x300]\n") + kRamLayout));
  // A nested folder that does not exist yet, given with a trailing slash.
  std::string out = dir.file("gen/nested") + "/";
  vt::RunResult r = recompile({dir.file("My Game (E).bin"), "--reverse-debug", "--game",
                               dir.file("game.toml"), "--output-dir", out, "--fail-on-unsupported"});
  // --fail-on-unsupported: exit code 2 exactly when the summary counts events (the code
  // generator decides how many; the driver only reports them).
  const size_t total_at = r.err.find("  TOTAL ");
  // "  TOTAL " is eight characters, so the count starts at total_at + 8; atoi stops at the first
  // non-digit.
  ASSERT_NE(total_at, std::string::npos) << r.err;
  const int total = std::atoi(r.err.c_str() + total_at + 8);
  EXPECT_EQ(r.exit_code, total > 0 ? 2 : 0) << r.err;
  if (total > 0) {
    EXPECT_TRUE(vt::contains(r.err, "[Calvosk] --fail-on-unsupported: " + std::to_string(total) +
                                        " unsupported events; failing build.\n"));
  }
  // rfind from position 0 matches only at the start, so the reverse-debug banner must be printed
  // before "Loading ROM".
  EXPECT_EQ(r.out.rfind("[Calvosk] --reverse-debug ON: emitting pgrdb_write* hooks + g_rdb_current_func. "
                        "Runner must be built with -DPELLOW_REVERSE_DEBUG=ON.\n[Calvosk] Loading ROM: ",
                        0),
            0u);
  // The configuration sets no prefix, so the log shows prefix='' and the files take their names
  // from the ROM stem.
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Game config: " + dir.file("game.toml") +
                                      "  (prefix='', 0 jump tables, 1 extra funcs)\n"));
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Annotations: 2 entries from " + dir.file("My Game (E)_annotations.csv") + "\n"));
  // The reset entry $200 and the configured $300.
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Found 2 functions\n"));
  // The folder text is used exactly as passed, trailing slash included.
  std::string p = out + "/My_Game_(E)";
  // The summary lists declarations, 32 part files, dispatch and layout under the prefix
  // "My_Game_(E)".
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Done. Output:\n  " + p + "_decls.h\n  " + p +
                                      "_part00.c .. My_Game_(E)_part31.c  (32 files)\n  " + p +
                                      "_dispatch.c\n  " + p + "_layout.c\n"));
  // The layout file carries the game_mode address from kRamLayout written as eight hex digits.
  EXPECT_TRUE(vt::contains(vt::read_file(dir.file("gen/nested/My_Game_(E)_layout.c")), ".game_mode_addr     = 0x00FFF600u,"));
}

// A TOML syntax error is reported and downgraded to a warning; the run still emits the cycles file
// and exits 1 only because the layout has no configuration.
TEST(DriverRun, ConfigurationProblemsAreWarnings) {
  vt::TempDir dir;
  ASSERT_TRUE(vt::CartImage().write(dir.file("rom.bin")));
  ASSERT_TRUE(vt::write_file(dir.file("broken.toml"), "[game\n"));
  vt::RunResult r = recompile({dir.file("rom.bin"), "--game", dir.file("broken.toml"), "--output-dir", dir.file("out")});
  EXPECT_EQ(r.exit_code, 1);  // no layout without a configuration
  EXPECT_TRUE(vt::contains(r.err, "[GameConfig] TOML parse error in '" + dir.file("broken.toml") + "': "));
  EXPECT_TRUE(vt::contains(r.err, "[Calvosk] Warning: could not load game config '" + dir.file("broken.toml") + "'\n"));
  EXPECT_TRUE(vt::contains(r.out, "[Calvosk] Emitted " + dir.file("out") + "/rom_cycles.c\n"));
}

// 300 characters plus ".csv" exceed 255, so the annotations path is dropped with a warning while
// the rest of the configuration, prefix and layout included, still loads and the run exits 0.
TEST(DriverRun, AnOverlongAnnotationsPathIsDroppedAndTheRunGoesOn) {
  vt::TempDir dir;
  ASSERT_TRUE(vt::CartImage().write(dir.file("rom.bin")));
  ASSERT_TRUE(vt::write_file(dir.file("game.toml"), "[game]\noutput_prefix = 'long'\nannotations = '" +
                                                        std::string(300, 'n') + ".csv'\n" + kRamLayout));
  const std::string out = dir.file("out");
  vt::RunResult r = recompile({dir.file("rom.bin"), "--game", dir.file("game.toml"), "--output-dir", out});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string warning = "annotations path is longer than 255 characters and is not used\n";
  EXPECT_TRUE(vt::contains(r.err, warning)) << r.err;
  // find and rfind agree only when the warning appears exactly once.
  EXPECT_EQ(r.err.find(warning), r.err.rfind(warning)) << "warned once: " << r.err;
  EXPECT_FALSE(vt::contains(r.err, "could not load game config")) << r.err;
  EXPECT_FALSE(vt::contains(r.err, "no [ram_layout] table")) << r.err;
  EXPECT_TRUE(vt::contains(r.out, "(prefix='long', ")) << r.out;
  EXPECT_TRUE(vt::contains(vt::read_file(out + "/long_layout.c"), ".game_mode_addr     = 0x00FFF600u,"));
}

TEST(DriverRun, OutputProblemsFailTheRun) {
  vt::TempDir dir;
  ASSERT_TRUE(vt::CartImage().write(dir.file("rom.bin")));
  ASSERT_TRUE(vt::write_file(dir.file("game.toml"), std::string("[game]\noutput_prefix = '") +
                                                        std::string(63, 'p') + "'\n" + kRamLayout));
  ASSERT_TRUE(vt::write_file(dir.file("plain"), "x"));
  // A folder deep enough that "<dir>/<63-character prefix>_dispatch.c" passes 1023 characters.
  std::string deep = dir.path().string();
  while (deep.size() < 960) deep += "/" + std::string(100, 'd');
  // The cycles file cannot replace a folder of the same name.
  fs::create_directories(dir.file("blocked/rom_cycles.c"));
  ASSERT_TRUE(vt::write_file(dir.file("plain.toml"), kRamLayout));
  // Prefixes that cannot stand in '#include "<prefix>_decls.h"' nor name a file in the folder.
  ASSERT_TRUE(vt::CartImage().write(dir.file("My \"Game\".bin")));
  ASSERT_TRUE(vt::write_file(dir.file("slash.toml"), std::string("[game]\noutput_prefix = 'a/b'\n") + kRamLayout));
  // The TOML escape "\n" puts a real line break into the prefix.
  ASSERT_TRUE(vt::write_file(dir.file("newline.toml"), std::string("[game]\noutput_prefix = \"a\\nb\"\n") + kRamLayout));

  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"output folder is a file", {dir.file("rom.bin"), "--output-dir", dir.file("plain")},
       "[Calvosk] Could not create output directory '" + dir.file("plain") + "'\n"},
      {"path too long", {dir.file("rom.bin"), "--game", dir.file("game.toml"), "--output-dir", deep},
       "[Calvosk] Output path is too long\n"},
      {"cycles file cannot be written",
       {dir.file("rom.bin"), "--game", dir.file("plain.toml"), "--output-dir", dir.file("blocked")},
       "[Calvosk] Could not write " + dir.file("blocked") + "/rom_cycles.c"},
      {"quote in the ROM name", {dir.file("My \"Game\".bin"), "--output-dir", dir.file("q")},
       "[Calvosk] Output prefix 'My_\"Game\"' cannot name the generated files"},
      {"separator in the configured prefix",
       {dir.file("rom.bin"), "--game", dir.file("slash.toml"), "--output-dir", dir.file("q")},
       "[Calvosk] Output prefix 'a/b' cannot name the generated files"},
      {"line break in the configured prefix",
       {dir.file("rom.bin"), "--game", dir.file("newline.toml"), "--output-dir", dir.file("q")},
       "[Calvosk] Output prefix 'a\nb' cannot name the generated files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::RunResult r = recompile(c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_TRUE(vt::contains(r.err, c.err));
    EXPECT_FALSE(vt::contains(r.out, "Done."));
  }
  // The run stops after the cycles failure, so no layout file follows it.
  EXPECT_FALSE(fs::exists(dir.file("blocked/rom_layout.c")));
  // The prefix check comes before the output folder is created.
  EXPECT_FALSE(fs::exists(dir.file("q")));  // refused before anything was written
  // No temporary left: generated files are renamed into place or removed.
  for (const auto& f : fs::directory_iterator(dir.file("blocked"))) {
    const std::string name = f.path().filename().string();
    EXPECT_EQ(name.find(".c."), std::string::npos) << name;
    EXPECT_EQ(name.find(".h."), std::string::npos) << name;
    EXPECT_EQ(name.find(".log."), std::string::npos) << name;
  }
}

// With no --output-dir the files go to "generated" under the child's working folder.
TEST(DriverRun, DefaultOutputFolderIsRelative) {
  vt::TempDir dir;
  ASSERT_TRUE(vt::CartImage().write(dir.file("rom.bin")));
  ASSERT_TRUE(vt::write_file(dir.file("game.toml"), kRamLayout));
  vt::RunResult r = recompile({"rom.bin", "--game", "game.toml"}, dir.path().string());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.file("generated/rom_layout.c")));
  EXPECT_TRUE(fs::exists(dir.file("generated/rom_cycles.c")));
}

// A prefix of exactly "morrow" sets g_jmp_table_tail_call to 0, while "morrow2" leaves it at 1, so
// the match is on the whole prefix.
TEST(DriverRun, MorrowPrefixSelectsTheInterpreterFallback) {
  // In-process, because the switch lives in the recompiler's memory.
  vt::TempDir dir;
  ASSERT_TRUE(vt::CartImage().write(dir.file("rom.bin")));
  ASSERT_TRUE(vt::write_file(dir.file("other.toml"), std::string("[game]\noutput_prefix = 'morrow2'\n") + kRamLayout));
  ASSERT_TRUE(vt::write_file(dir.file("morrow.toml"), std::string("[game]\noutput_prefix = 'morrow'\n") + kRamLayout));
  std::string rom = dir.file("rom.bin"), out = dir.file("out");
  // "other.toml" runs first, so the second run must change the global set by the first.
  for (auto [toml, want] : {std::pair<std::string, int>{"other.toml", 1}, {"morrow.toml", 0}}) {
    std::string game = dir.file(toml);
    char* argv[] = {const_cast<char*>("vorbel-recompiler"), rom.data(), const_cast<char*>("--game"),
                    game.data(), const_cast<char*>("--output-dir"), out.data(), nullptr};
    // Output is captured to keep the run's log out of the test report; the text is discarded.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // 6 counts the arguments before the trailing null.
    int code = calvosk_main(6, argv);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0) << toml;
    EXPECT_EQ(g_jmp_table_tail_call, want) << toml;
  }
}
