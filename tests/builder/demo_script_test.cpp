// `make demo` (tools/demo.sh) with stand-ins for the programs it runs: the
// demo passes only when this run of the installed game ran and wrote its RAM
// dump, never on a dump an earlier run left behind, and only when the dump's
// frame counter says every frame asked for ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "child_process.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

void write_program(const std::string& path, const std::string& body) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_TRUE(vt::write_file(path, "#!/bin/sh\n" + body));
  fs::permissions(path, fs::perms::owner_all);
}

TEST(DemoScript, PassesOnlyWhenThisRunOfTheGameWroteItsDump) {
  const char* src = std::getenv("VORBEL_SOURCE");
  if (!src) GTEST_SKIP() << "run through ctest";
  // The game's answers: what it does with the dump and how it ends. The dump
  // starts with the frame counter, a big-endian word given in octal escapes.
  auto write_dump = [](const std::string& counter) {
    return "out=''\nwhile [ $# -gt 0 ]; do [ \"$1\" = --ram-dump ] && out=$2; shift; done\n"
           "printf '" + counter + "' > \"$out\"\n";
  };
  const std::string write_120 = write_dump("\\000\\170");
  struct Case {
    const char* what;
    std::string game;
    int exit_code;
    const char* says;
  } cases[] = {
      {"the game ran", write_120 + "exit 0\n", 0, "counted 120 interrupts"},
      {"the game failed", "exit 3\n", 1, "the game failed (exit code 3)"},
      {"the game failed after a dump", write_120 + "exit 1\n", 1, "the game failed (exit code 1)"},
      {"the game wrote nothing", "exit 0\n", 1, "the game wrote no RAM dump"},
      // A dump whose counter is not the number of frames asked for: the
      // handler did not run every frame (or at all).
      {"a dump of zeros", write_dump("\\000\\000\\000\\000") + "exit 0\n", 1,
       "counted 0 interrupts in 120 frames"},
      {"one interrupt short", write_dump("\\000\\167") + "exit 0\n", 1, "counted 119 interrupts in 120 frames"},
      {"the right low byte under a high one", write_dump("\\001\\170") + "exit 0\n", 1,
       "counted 376 interrupts in 120 frames"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vt::TempDir t;
    const std::string build = t.file("build");
    write_program(build + "/tools/make_demo_rom", "printf code > \"$1\"\n");
    write_program(build + "/tools/fit_rom", "cp \"$1\" \"$2\"\n");
    write_program(build + "/dist/Vorbel", "exit 0\n");
    write_program(build + "/dist/Games/BrenmarOstel/BrenmarOstel",
                  "printf '%s\\n' \"$*\" > '" + t.file("game-args") + "'\n" + c.game);
    // What an earlier, good run left: 120 frames counted.
    fs::create_directories(build + "/demo");
    ASSERT_TRUE(vt::write_file(build + "/demo/ram.bin", std::string("\x00\x78", 2) + std::string(100, '\0')));

    vt::ChildResult r = vt::run_child({"bash", std::string(src) + "/tools/demo.sh", build}, {}, t.path().string());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
    // The game plays at once: no launcher window waits for a player.
    EXPECT_EQ(vt::read_file(t.file("game-args")),
              "--no-launcher --frames 120 --ram-dump " + build + "/demo/ram.bin\n");
  }
}

}  // namespace
