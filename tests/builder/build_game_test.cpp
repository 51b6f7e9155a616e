// End to end: the staged tools folder builds a catalogue game from a demo
// cartridge with the real recompiler, compiler and game runtime, and the
// installed game runs headless.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bld_fs.h"
#include "tempdir.h"

namespace {

// Takes the parent directory of VORBEL_BIN as the build directory; gives an empty string when the
// variable is unset, which the test then asserts against.
std::string build_dir() {
  const char* bin = std::getenv("VORBEL_BIN");
  return bin ? std::filesystem::path(bin).parent_path().string() : "";
}

int run(const std::vector<std::string>& argv, const std::string& cwd, const std::string& log) {
  // The child's output goes to the log file. If open fails, fd is -1 and is passed on as is; it is
  // closed only when it opened.
  int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int code = bld_run_process(argv, cwd, fd);
  if (fd >= 0) ::close(fd);
  return code;
}

TEST(BuildGame, StagedToolsBuildAndInstallAPlayableGame) {
  const std::string build = build_dir();
  ASSERT_FALSE(build.empty());
  vt::TempDir dir;
  const std::string tools = dir.file("Vorbel tools");
  ASSERT_TRUE(bld_copy_tree(build + "/dist", tools));
  // Clears any build output and installed games copied from dist, so the later existence checks
  // show that this run created them.
  bld_remove_tree(tools + "/build");
  bld_remove_tree(tools + "/Games");

  const std::string code = dir.file("demo-code.bin"), rom = dir.file("my game.bin");
  ASSERT_EQ(run({build + "/tools/make_demo_rom", code}, dir.path(), dir.file("mk.log")), 0);
  // Fits the demo code into a ROM for the catalogue id "brenmar-ostel"; the path "my game.bin"
  // contains a space.
  ASSERT_EQ(run({build + "/tools/fit_rom", code, rom, "brenmar-ostel"}, dir.path(), dir.file("fit.log")), 0);

  const std::string log = dir.file("vorbel.log");
  int rc = run({tools + "/Vorbel", "--game", "brenmar-ostel", "--rom", rom, "--no-pause"},
               dir.path(), log);
  std::string out = vt::read_file(log);
  ASSERT_EQ(rc, 0) << out;
  // The build log must report exactly 35 generated files compiled.
  EXPECT_NE(out.find("[3/5] Compiling 35 generated files"), std::string::npos) << out;
  EXPECT_NE(out.find("Done! Brenmar Ostel is ready:"), std::string::npos) << out;

  const std::string game = tools + "/Games/BrenmarOstel";
  // The config file holds the ROM path followed by one newline.
  EXPECT_EQ(vt::read_file(game + "/rom-BrenmarOstel.cfg"), rom + "\n");
  EXPECT_TRUE(bld_exists(game + "/libBrenmarUiRuntime.so"));
  EXPECT_TRUE(bld_exists(tools + "/build/brenmar-ostel-last-build.log"));

  // The installed game finds its ROM through rom-<Name>.cfg and runs headless.
  const std::string ram = dir.file("ram.bin");
  rc = run({game + "/BrenmarOstel", "--frames", "30", "--ram-dump", ram}, game, dir.file("game.log"));
  EXPECT_EQ(rc, 0) << vt::read_file(dir.file("game.log"));
  // 65536 bytes, the same as RAM_SIZE.
  EXPECT_EQ(vt::read_file(ram).size(), 65536u);
}

}  // namespace
