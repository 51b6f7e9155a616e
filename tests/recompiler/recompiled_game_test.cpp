// Whole recompiler runs: random cartridges always give C that compiles, and a small image
// recompiled and linked with the headless game runtime runs for the frames asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "c_harness.h"
#include "cart_image.h"
#include "run_program.h"
#include "tempdir.h"

namespace {

// Runs the recompiler on `cart` with a game.toml (RAM layout, optional aliases) into
// dir/out; returns its result.
vt::RunResult recompile(const vt::TempDir& dir, const vt::CartImage& cart, bool aliases) {
  EXPECT_TRUE(cart.write(dir.file("game.bin")));
  std::string toml = "[game]\noutput_prefix = \"game\"\n";
  if (aliases) toml += "function_aliases = true\n";
  toml += "\n[ram_layout]\ngame_mode_addr = 0xFFF600\n";
  EXPECT_TRUE(vt::write_file(dir.file("game.toml"), toml));
  return vt::run_program(vt::program_path("vorbel-recompiler"),
                         {dir.file("game.bin"), "--game", dir.file("game.toml"), "--output-dir",
                          dir.file("out")});
}

std::vector<std::string> generated_sources(const vt::TempDir& dir) {
  std::vector<std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(dir.file("out")))
    if (f.path().extension() == ".c") files.push_back(f.path().string());
  return files;
}

TEST(RandomCartridges, AlwaysGiveCompilableC) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 rng(seed);
    vt::CartImage cart(0x10000);
    for (uint32_t a = 0x200; a < cart.size(); ++a) cart.byte(a, static_cast<uint8_t>(rng()));
    cart.reset(0x00FFFE00, 0x200 + (rng() % 0xFE00 & ~1u));
    // Some images also point their exception vectors into the noise.
    if (seed % 2)
      for (int v = 2; v < 64; ++v) cart.vector(v, 0x200 + (rng() % 0xFE00 & ~1u));
    vt::TempDir dir;
    vt::RunResult r = recompile(dir, cart, seed % 3 == 0);
    ASSERT_EQ(r.exit_code, 0) << "seed " << seed << "\n" << r.err;
    std::vector<std::string> files = generated_sources(dir);
    ASSERT_EQ(files.size(), 35u) << "seed " << seed;  // 32 parts, dispatch, cycles, layout
    EXPECT_EQ(vt::syntax_check_c(files), "") << "seed " << seed;
  }
}

// Compiles every generated file with the headless runtime into dir/game.
std::string link_game(const vt::TempDir& dir) {
  return vt::compile_c(generated_sources(dir), dir.file("game"), {"-O0", VT_GAME_RUNTIME_LIB});
}

TEST(RecompiledGame, RunsHeadlessForTheFramesAskedFor) {
  // A straight run of DIVS.W D1,D0 (158 cycles each, a little over three frames of
  // 128,005 cycles) and a vertical-blank handler that returns with RTE.
  vt::CartImage cart(0x8000);
  for (uint32_t a = 0x200; a < 0x200 + 2 * 2500; a += 2) cart.word(a, 0x81C1);
  cart.word(0x200 + 2 * 2500, 0x4E75);
  cart.words(0x7000, {0x4E73}).vector(30, 0x7000);
  vt::TempDir dir;
  vt::RunResult r = recompile(dir, cart, false);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(link_game(dir), "");
  vt::RunResult game = vt::run_program(dir.file("game"), {"--frames", "2", "--ram-dump",
                                                          dir.file("ram.bin"), dir.file("game.bin")});
  EXPECT_EQ(game.exit_code, 0) << game.err;
  EXPECT_NE(game.err.find("stopped after 2 frames"), std::string::npos) << game.err;
  EXPECT_EQ(vt::read_file(dir.file("ram.bin")).size(), 0x10000u);
}

// Needs the per-instruction emitters: enable once they replace the placeholder.
TEST(RecompiledGame, DISABLED_OverlappingInstructionContinuesAtItsSuccessor) {
  vt::CartImage cart(0x8000);
  // $200: tst.w d1; bne.s $208; moveq #1,d0; cmpi.w #$7002,d0 (hides moveq #2,d0); rts
  cart.words(0x200, {0x4A41, 0x6604, 0x7001, 0x0C40, 0x7002, 0x4E75});
  // $400 (reset): moveq #0,d1; jsr $200; move.l d0,$FF0000; bra.s *
  cart.words(0x400, {0x7200, 0x4EB9, 0x0000, 0x0200, 0x23C0, 0x00FF, 0x0000, 0x60FE});
  cart.reset(0x00FFFE00, 0x400);
  vt::TempDir dir;
  ASSERT_EQ(recompile(dir, cart, false).exit_code, 0);
  ASSERT_EQ(link_game(dir), "");
  vt::RunResult game = vt::run_program(dir.file("game"), {"--frames", "2", "--ram-dump",
                                                          dir.file("ram.bin"), dir.file("game.bin")});
  EXPECT_EQ(game.exit_code, 0) << game.err;
  std::string ram = vt::read_file(dir.file("ram.bin"));
  ASSERT_EQ(ram.size(), 0x10000u);
  EXPECT_EQ(ram.substr(0, 4), std::string("\0\0\0\1", 4));  // D0 = 1 for D1 = 0
}

}  // namespace
