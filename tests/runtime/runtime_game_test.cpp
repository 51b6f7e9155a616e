// The headless game runtime driven by a hand-written "generated program"
// (fixture_game.c) as a child process: frames and the vertical-blank
// interrupt, the interrupt mask, trap #0 system calls, exception handlers,
// the RAM dump, the cartridge path and the command line.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "tempdir.h"

namespace {

// A cartridge for the fixture program (see the map at the top of fixture_game.c).
struct Cartridge {
  std::string bytes = std::string(0x1000, '\0');

  void put8(uint32_t at, uint8_t v) { bytes[at] = static_cast<char>(v); }
  void put32(uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) put8(at + i, static_cast<uint8_t>(v >> (24 - 8 * i)));
  }
  void put_text(uint32_t at, const std::string& s) { bytes.replace(at, s.size(), s); }
};

constexpr uint32_t kSsp = 0x00FFFE00;

Cartridge cartridge(int scenario) {
  Cartridge c;
  c.put32(0x000000, kSsp);
  c.put32(0x000004, 0x000200);  // reset PC
  c.put32(0x000078, 0x000300);  // vector 30: vertical blank
  c.put8(0x0001F0, static_cast<uint8_t>(scenario));
  c.put_text(0x000700, "hello, runtime\n");
  c.put_text(0x000710, "to stderr\n");
  return c;
}

uint32_t be32(const std::string& ram, uint32_t off) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(ram.at(off + i));
  return v;
}

uint16_t be16(const std::string& ram, uint32_t off) {
  return static_cast<uint16_t>(static_cast<uint8_t>(ram.at(off)) << 8 | static_cast<uint8_t>(ram.at(off + 1)));
}

struct GameRun {
  vt::ChildResult result;
  std::string ram;  // the RAM dump ("" when none was written)
};

// Writes the cartridge, runs the fixture with `args` and the cartridge path
// (plus a RAM dump), with GENESIS_FRAMES unset unless `env` sets it.
GameRun run_game(const vt::TempDir& dir, const Cartridge& cart, std::vector<std::string> args,
                 std::vector<std::string> env = {}) {
  std::string rom = dir.file("game.bin");
  EXPECT_TRUE(vt::write_file(rom, cart.bytes));
  std::string dump = dir.file("ram.bin");
  std::filesystem::remove(dump);
  std::vector<std::string> argv = {VT_FIXTURE_GAME, "--ram-dump", dump};
  argv.insert(argv.end(), args.begin(), args.end());
  argv.push_back(rom);
  env.insert(env.begin(), "GENESIS_FRAMES");
  GameRun run;
  run.result = vt::run_child(argv, env, dir.path().string());
  run.ram = vt::read_file(dump);
  return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(GameRuntime, RunsTheAskedNumberOfFramesWithOneVblankInterruptEach) {
  struct Case {
    std::vector<std::string> args, env;
    uint32_t frames;
  };
  const Case cases[] = {
      {{"--frames", "5"}, {}, 5},
      {{"--frames=3"}, {}, 3},
      {{}, {"GENESIS_FRAMES=4"}, 4},
      {{"--frames", "2"}, {"GENESIS_FRAMES=9"}, 2},  // the command line wins
  };
  for (const Case& c : cases) {
    vt::TempDir dir;
    GameRun run = run_game(dir, cartridge(1), c.args, c.env);
    SCOPED_TRACE(testing::Message() << "frames " << c.frames << "\n" << run.result.err);
    ASSERT_EQ(run.result.exit_code, 0);
    ASSERT_EQ(run.ram.size(), 0x10000u);
    EXPECT_EQ(be32(run.ram, 0x00), c.frames) << "vector 30 handler runs";
    EXPECT_GT(be32(run.ram, 0x04), 1000u) << "the main loop ran between interrupts";
    // Inside the handler: supervisor, mask raised to 6; the stacked SR is the
    // main loop's $2300; the frame is a long PC and a word SR below the SSP,
    // at the same place every time, so every RTE balanced the stack.
    EXPECT_EQ(be16(run.ram, 0x08), 0x2600);
    EXPECT_EQ(be16(run.ram, 0x0A), 0x2300);
    EXPECT_EQ(be32(run.ram, 0x0C), kSsp - 6);
    EXPECT_TRUE(contains(run.result.err, "stopped after " + std::to_string(c.frames) + " frames"));
    EXPECT_EQ(run.result.out, "");
  }
}

TEST(GameRuntime, MaskedVblankWaitsAndIsTakenWhenTheMaskDrops) {
  vt::TempDir dir;
  // Two frames pass under STOP #$2700: the interrupt of both stays pending
  // (one interrupt); dropping the mask takes it; frames 3..5 add three more.
  GameRun run = run_game(dir, cartridge(2), {"--frames", "5"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(be32(run.ram, 0x10), 0u) << "no handler while the mask was 7";
  EXPECT_EQ(be32(run.ram, 0x00), 4u);
}

TEST(GameRuntime, TrapZeroServesLinuxWriteAndExit) {
  vt::TempDir dir;
  GameRun run = run_game(dir, cartridge(3), {"--frames", "5"});
  EXPECT_EQ(run.result.exit_code, 7) << run.result.err;
  // The last write reads "AB" from $FFFFFE and goes on at $000000 (the SSP bytes).
  EXPECT_EQ(run.result.out, std::string("hello, runtime\nAB\x00\xFF", 19));
  EXPECT_TRUE(contains(run.result.err, "to stderr\n"));
  ASSERT_EQ(run.ram.size(), 0x10000u) << "the dump is written on exit too";
  EXPECT_EQ(be32(run.ram, 0x20), 15u);
  EXPECT_EQ(be32(run.ram, 0x24), 10u);
  EXPECT_EQ(be32(run.ram, 0x28), static_cast<uint32_t>(-9)) << "EBADF for fd 5";
  EXPECT_EQ(be32(run.ram, 0x2C), static_cast<uint32_t>(-38)) << "ENOSYS for call 99";
}

TEST(GameRuntime, TrapWithHandlerRunsItInSupervisorModeAndBalancesTheStack) {
  vt::TempDir dir;
  Cartridge cart = cartridge(4);
  cart.put32(0x000084, 0x000380);  // vector 33: trap #1
  GameRun run = run_game(dir, cart, {"--frames", "5"});
  ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(be32(run.ram, 0x40), 2u);
  EXPECT_EQ(be16(run.ram, 0x44), 0x2000) << "S set, mask kept at 0";
  EXPECT_EQ(be32(run.ram, 0x48), kSsp);
  EXPECT_EQ(be32(run.ram, 0x4C), kSsp);
}

TEST(GameRuntime, EndsOfARun) {
  struct Case {
    const char* what;
    int scenario;
    int exit_code;
    const char* message;
  };
  const Case cases[] = {
      {"empty trap vector", 5, 1, "exception 34: exception vector 34 is empty"},
      {"entry returns", 6, 0, "the game's entry at $000200 returned"},
      {"dispatch miss", 0, 0, "no code for $123456"},
  };
  for (const Case& c : cases) {
    vt::TempDir dir;
    GameRun run = run_game(dir, cartridge(c.scenario), {"--frames", "5"});
    EXPECT_EQ(run.result.exit_code, c.exit_code) << c.what << "\n" << run.result.err;
    EXPECT_TRUE(contains(run.result.err, c.message)) << c.what << "\n" << run.result.err;
    EXPECT_EQ(run.ram.size(), 0x10000u) << c.what;
  }
}

TEST(GameRuntime, CartridgeOfExactlyFourMebibytesRuns) {
  vt::TempDir dir;
  Cartridge cart = cartridge(6);
  cart.bytes.resize(0x400000, '\0');
  GameRun run = run_game(dir, cart, {});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
}

TEST(GameRuntime, BadCommandLinesAndCartridgesFailBeforeRunning) {
  struct Case {
    const char* what;
    std::vector<std::string> argv_tail;  // after the program, before nothing
    std::vector<std::string> env;
    const char* message;
  };
  vt::TempDir dir;
  std::string good = dir.file("good.bin");
  ASSERT_TRUE(vt::write_file(good, cartridge(6).bytes));
  std::string empty = dir.file("empty.bin");
  ASSERT_TRUE(vt::write_file(empty, ""));
  std::string big = dir.file("big.bin");
  ASSERT_TRUE(vt::write_file(big, std::string(0x400001, '\0')));
  std::string dump = dir.file("ram.bin");
  const Case cases[] = {
      {"frames not a number", {"--frames", "abc", good}, {}, "--frames: 'abc' is not a frame count"},
      {"frames negative", {"--frames=-1", good}, {}, "'-1' is not a frame count"},
      {"frames trailing text", {"--frames", "5x", good}, {}, "'5x' is not a frame count"},
      {"frames from environment", {good}, {"GENESIS_FRAMES=ten"}, "$GENESIS_FRAMES: 'ten'"},
      {"no frames", {"--frames", "0", good}, {}, "--frames: '0' is not a frame count; give 1 or more"},
      {"no frames from environment", {good}, {"GENESIS_FRAMES=000"}, "$GENESIS_FRAMES: '000' is not a frame count"},
      {"frames without value", {good, "--frames"}, {}, "--frames needs a value"},
      {"unknown option", {"--bogus", good}, {}, "unknown option --bogus"},
      {"two cartridges", {good, good}, {}, "more than one cartridge image"},
      {"missing cartridge", {dir.file("none.bin")}, {}, "cannot open cartridge image"},
      {"empty cartridge", {empty}, {}, "is empty"},
      {"cartridge too large", {big}, {}, "larger than the 4 MiB cartridge area"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {VT_FIXTURE_GAME, "--ram-dump", dump};
    argv.insert(argv.end(), c.argv_tail.begin(), c.argv_tail.end());
    std::vector<std::string> env = {"GENESIS_FRAMES"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    vt::ChildResult r = vt::run_child(argv, env, dir.path().string());
    EXPECT_EQ(r.exit_code, 1) << c.what << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << c.what << "\n" << r.err;
    EXPECT_FALSE(std::filesystem::exists(dump)) << c.what << ": nothing ran, nothing written";
  }
}

TEST(GameRuntime, CartridgePathComesFromTheConfigBesideTheProgram) {
  vt::TempDir dir;
  std::string game = dir.file("Game");
  std::filesystem::copy_file(VT_FIXTURE_GAME, game);
  std::string rom = dir.file("cart.bin");
  ASSERT_TRUE(vt::write_file(rom, cartridge(6).bytes));

  vt::ChildResult missing = vt::run_child({game}, {"GENESIS_FRAMES"}, dir.path().string());
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(contains(missing.err, "rom-Game.cfg cannot be read")) << missing.err;

  ASSERT_TRUE(vt::write_file(dir.file("rom-Game.cfg"), rom + "\n"));
  vt::ChildResult found = vt::run_child({game}, {"GENESIS_FRAMES"}, dir.path().string());
  EXPECT_EQ(found.exit_code, 0) << found.err;
  EXPECT_TRUE(contains(found.err, "entry at $000200 returned")) << found.err;
}

TEST(GameRuntime, RamDumpReplacesAnOldFileAndAFailedDumpIsAnError) {
  vt::TempDir dir;
  std::string rom = dir.file("cart.bin");
  ASSERT_TRUE(vt::write_file(rom, cartridge(1).bytes));

  std::string dump = dir.file("ram.bin");
  ASSERT_TRUE(vt::write_file(dump, "old contents"));
  vt::ChildResult ok = vt::run_child({VT_FIXTURE_GAME, "--frames", "1", "--ram-dump", dump, rom},
                                     {"GENESIS_FRAMES"}, dir.path().string());
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  std::string ram = vt::read_file(dump);
  ASSERT_EQ(ram.size(), 0x10000u);
  EXPECT_EQ(be32(ram, 0), 1u);

  // A folder that does not exist, and a path that is a folder: the run
  // reports the failure and leaves no temporary file behind.
  std::filesystem::create_directory(dir.file("taken"));
  for (const std::string& target : {dir.file("no/such/folder/ram.bin"), dir.file("taken")}) {
    vt::ChildResult bad = vt::run_child({VT_FIXTURE_GAME, "--frames", "1", "--ram-dump", target, rom},
                                        {"GENESIS_FRAMES"}, dir.path().string());
    EXPECT_EQ(bad.exit_code, 1) << target;
    EXPECT_TRUE(contains(bad.err, "cannot write " + target)) << bad.err;
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken")));
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

}  // namespace
