#include "bld_pipeline.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <atomic>
#include <chrono>

#include "bld_fs.h"
#include "bld_print.h"
#include "catalogue.h"
#include "crc_fix.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

// A fake recompiler: writes $FAKE_NFILES C files (one named in $FAKE_BAD
// holds FAIL) and exits with $FAKE_RC. It records its arguments.
const char* kFakeRecompiler = R"(#!/bin/sh
printf '%s\n' "$@" > "$FAKE_LOG_DIR/recompiler.args"
pwd > "$FAKE_LOG_DIR/recompiler.cwd"
out="$5"
i=1
while [ "$i" -le "${FAKE_NFILES:-3}" ]; do
  name=$(printf 'part_%02d.c' "$i")
  if [ "$name" = "$FAKE_BAD" ]; then echo FAIL > "$out/$name"; else echo 'int x;' > "$out/$name"; fi
  i=$((i+1))
done
echo "recompiler says hello"
exit "${FAKE_RC:-0}"
)";

// A fake compiler: "compiles" by copying, fails on FAIL, links by keeping the
// response file. With $FAKE_VANISH it deletes itself, so the next compile
// cannot be started.
const char* kFakeGcc = R"(#!/bin/sh
[ -n "$FAKE_VANISH" ] && rm -f "$0"
out=""; src=""; rsp=""; prev=""
for a in "$@"; do
  case "$prev" in -o) out="$a";; esac
  case "$a" in @*) rsp="${a#@}";; *.c) src="$a";; esac
  prev="$a"
done
if [ -n "$src" ]; then
  if grep -q FAIL "$src"; then echo "error in $src" >&2; exit 1; fi
  cp "$src" "$out"; exit 0
fi
cp "$rsp" "$FAKE_LOG_DIR/link.rsp.seen"
printf '%s\n' "$@" > "$FAKE_LOG_DIR/link.args"
echo program > "$out"
exit "${FAKE_LINK_RC:-0}"
)";

void write_exec(const std::string& path, const char* text) {
  ASSERT_TRUE(vt::write_file(path, text));
  ::chmod(path.c_str(), 0755);
}

std::vector<uint8_t> good_image(int row) {
  std::vector<uint8_t> img(kCatalogue[row].expected_size);
  std::mt19937 rng(99);
  for (auto& b : img) b = static_cast<uint8_t>(rng());
  std::memcpy(img.data() + 0x100, "SEGA", 4);
  crc_fix(img.data(), img.size(), 0x200, kCatalogue[row].expected_crc32);
  return img;
}

class Pipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path().string();
    tools = root + "/tools";
    for (const char* d : {"toolchain/bin", "runtime/spec", "runtime/lib", "assets/fonts"})
      bld_make_dirs(tools + "/" + d);
    for (const CatalogueEntry& e : kCatalogue) bld_make_dirs(tools + "/games/" + e.id);
    write_exec(tools + "/vorbel-recompiler", kFakeRecompiler);
    write_exec(tools + "/toolchain/bin/gcc", kFakeGcc);
    vt::write_file(tools + "/runtime/main-ui.o", "o");
    vt::write_file(tools + "/runtime/spec/pellow.o", "o");
    vt::write_file(tools + "/runtime/lib/libBrenmarUiRuntime.so", "so");
    vt::write_file(tools + "/assets/fonts/a.ttf", "font");
    vt::write_file(tools + "/vorbel-video.ini", "[video]\n");
    g_bld_exe_dir = root;
    g_bld_tools_dir = tools;
    ::setenv("FAKE_LOG_DIR", root.c_str(), 1);
    ::unsetenv("FAKE_BAD");
    ::unsetenv("FAKE_RC");
    ::unsetenv("FAKE_VANISH");
    ::setenv("FAKE_NFILES", "3", 1);
    auto img = good_image(1);
    rom = root + "/my rom.bin";
    vt::write_file(rom, std::string(img.begin(), img.end()));
  }

  int build(std::string* out, const std::string& path) {
    testing::internal::CaptureStdout();
    int r = bld_build_game(1, path);
    *out = testing::internal::GetCapturedStdout();
    return r;
  }

  vt::TempDir dir;
  std::string root, tools, rom;
};

TEST_F(Pipeline, BuildsAndInstallsAGame) {
  ::setenv("FAKE_NFILES", "12", 1);
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  // Progress after compiles 2, 4, ..., 12.
  EXPECT_NE(out.find("[3/5] Compiling 12 generated files"), std::string::npos);
  for (int k = 1; k <= 12; ++k) {
    bool shown = out.find("      " + std::to_string(k) + "/12\n") != std::string::npos;
    EXPECT_EQ(shown, k % 2 == 0) << k;
  }
  const std::string game = root + "/Games/Pellow";
  EXPECT_TRUE(bld_exists(game + "/Pellow"));
  EXPECT_TRUE(bld_exists(game + "/libBrenmarUiRuntime.so"));
  EXPECT_EQ(vt::read_file(game + "/assets/fonts/a.ttf"), "font");
  EXPECT_EQ(vt::read_file(game + "/settings.ini"),
            "[video]\nwindow_scale = 2\nwidescreen = 0\nbrenmar_terrain_widescreen = 0\n"
            "[general]\nskip_launcher = 0\n");
  EXPECT_EQ(vt::read_file(game + "/rom-Pellow.cfg"), rom + "\n");
  EXPECT_FALSE(bld_exists(game + "/Pellow-rom.bin"));  // used as is
  // The recompiler ran in the game's folder with the user's own file.
  EXPECT_EQ(vt::read_file(root + "/recompiler.cwd"), tools + "/games/pellow\n");
  EXPECT_EQ(vt::read_file(root + "/recompiler.args").substr(0, rom.size() + 1), rom + "\n");
  // Link: every object, then the runtime objects, the game's object, the libraries.
  std::string rsp = vt::read_file(root + "/link.rsp.seen");
  EXPECT_EQ(rsp.find("\"" + root + "/build/pellow/obj/part_01.o\"\n"), 0u) << rsp;
  EXPECT_NE(rsp.find("part_12.o\"\n\"" + tools + "/runtime/main-ui.o\"\n\"" + tools +
                     "/runtime/spec/pellow.o\"\n\"" + tools + "/runtime/lib/libBrenmarUiRuntime.so\"\n"),
            std::string::npos)
      << rsp;
  // A success keeps the log and removes the build folder.
  EXPECT_NE(vt::read_file(root + "/build/pellow-last-build.log").find("recompiler says hello"),
            std::string::npos);
  EXPECT_FALSE(bld_exists(root + "/build/pellow"));
}

TEST_F(Pipeline, RebuildKeepsSettingsAndStoresConvertedImage) {
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  const std::string game = root + "/Games/Pellow";
  vt::write_file(game + "/settings.ini", "mine\n");
  auto img = good_image(1);
  std::string headered(512, 'H');
  headered.append(img.begin(), img.end());
  std::string rom2 = root + "/with header.smc";
  vt::write_file(rom2, headered);
  ASSERT_EQ(build(&out, rom2), 0) << out;
  EXPECT_EQ(vt::read_file(game + "/settings.ini"), "mine\n");
  EXPECT_EQ(vt::read_file(game + "/Pellow-rom.bin"), std::string(img.begin(), img.end()));
  EXPECT_EQ(vt::read_file(game + "/rom-Pellow.cfg"), game + "/Pellow-rom.bin\n");
  // The recompiler was handed the converted copy.
  EXPECT_NE(vt::read_file(root + "/recompiler.args").find(root + "/build/pellow/rom.bin\n"),
            std::string::npos);
}

TEST_F(Pipeline, FailuresStopTheBuildAndKeepTheLog) {
  struct Case {
    const char* what;
    const char* nfiles;
    const char* bad;
    const char* rc;
    const char* expect;
  } cases[] = {
      {"no code", "0", "", "0", "ERROR: the recompiler produced no code. See "},
      {"recompiler fails", "3", "", "3", "ERROR: recompiler failed (code 3). See "},
      {"one compile fails", "3", "part_02.c", "0",
       "  compile FAILED: part_02.c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("FAKE_NFILES", c.nfiles, 1);
    ::setenv("FAKE_BAD", c.bad, 1);
    ::setenv("FAKE_RC", c.rc, 1);
    std::string out;
    EXPECT_EQ(build(&out, rom), 1);
    EXPECT_NE(out.find(c.expect), std::string::npos) << out;
    EXPECT_FALSE(bld_exists(root + "/Games/Pellow/Pellow"));
    std::string log = vt::read_file(root + "/build/pellow/build.log");
    EXPECT_NE(log.find("> " + tools + "/vorbel-recompiler"), std::string::npos) << log;
    EXPECT_NE(log.find(c.expect), std::string::npos) << log;
  }
  EXPECT_NE(vt::read_file(root + "/build/pellow/build.log").find("ERROR: 1 file(s) failed to compile. See "),
            std::string::npos);
  // The other compiles still ran.
  EXPECT_TRUE(bld_exists(root + "/build/pellow/obj/part_01.o"));
  EXPECT_TRUE(bld_exists(root + "/build/pellow/obj/part_03.o"));
}

TEST_F(Pipeline, RefusedRomAndReadOnlyOldBuildFolder) {
  bld_make_dirs(root + "/build/pellow/generated/locked");
  vt::write_file(root + "/build/pellow/generated/locked/x.c", "x");
  ::chmod((root + "/build/pellow/generated/locked").c_str(), 0500);
  // A link in the old build folder is removed, not what it points at.
  bld_make_dirs(root + "/outside");
  vt::write_file(root + "/outside/keep.txt", "keep");
  ASSERT_EQ(::symlink((root + "/outside").c_str(), (root + "/build/pellow/generated/out").c_str()), 0);
  ASSERT_EQ(::symlink((root + "/outside/keep.txt").c_str(), (root + "/build/pellow/keep.txt").c_str()), 0);
  vt::write_file(root + "/junk.bin", std::string(4096, 'j'));
  std::string out;
  EXPECT_EQ(build(&out, root + "/junk.bin"), 2);
  EXPECT_FALSE(bld_exists(root + "/build/pellow/generated/locked"));
  EXPECT_FALSE(bld_exists(root + "/build/pellow/generated/out"));
  EXPECT_FALSE(bld_exists(root + "/build/pellow/keep.txt"));
  EXPECT_EQ(vt::read_file(root + "/outside/keep.txt"), "keep");
  EXPECT_NE(vt::read_file(root + "/build/pellow/build.log").find("it is not a supported ROM"),
            std::string::npos);
}

TEST_F(Pipeline, CompilesAndLinksEveryGeneratedFile) {
  ::setenv("FAKE_NFILES", "130", 1);
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  EXPECT_NE(out.find("[3/5] Compiling 130 generated files"), std::string::npos) << out;
  EXPECT_NE(out.find("      130/130\n"), std::string::npos) << out;
  std::string rsp = vt::read_file(root + "/link.rsp.seen");
  int objects = 0;
  for (size_t p = rsp.find("/build/pellow/obj/part_"); p != std::string::npos;
       p = rsp.find("/build/pellow/obj/part_", p + 1))
    ++objects;
  EXPECT_EQ(objects, 130) << rsp;
  EXPECT_NE(rsp.find("/obj/part_130.o\"\n"), std::string::npos) << rsp;
}

// A build that stops while compiles run waits for them: none is left running
// (or unreaped) to write into a folder the next build deletes.
TEST_F(Pipeline, EarlyStopLeavesNoCompileRunning) {
  ::setenv("FAKE_NFILES", std::to_string(bld_parallel_jobs(bld_processor_count()) + 3).c_str(), 1);
  ::setenv("FAKE_VANISH", "1", 1);
  std::string out;
  EXPECT_EQ(build(&out, rom), 1);
  EXPECT_NE(out.find("ERROR: cannot start the compiler: " + tools + "/toolchain/bin/gcc\n"),
            std::string::npos)
      << out;
  int status = 0;
  errno = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(Pipeline, EachBuildClosesTheLogAnEarlierBuildLeftOpen) {
  const std::string old_log = root + "/earlier.log";
  g_bld_log = std::fopen(old_log.c_str(), "w");
  ASSERT_TRUE(g_bld_log);
  std::fputs("still buffered", g_bld_log);
  // Whether this process still holds a descriptor on the file.
  auto held_open = [&] {
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (fs::read_symlink(fd.path(), ec) == old_log) return true;
    }
    return false;
  };
  ASSERT_TRUE(held_open());
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  EXPECT_FALSE(held_open());
  EXPECT_EQ(vt::read_file(old_log), "still buffered");
  EXPECT_EQ(g_bld_log, nullptr);
}

// The ROM reference holds one line: a path with a line feed is refused before
// anything is built or removed, and the earlier build stays as it was.
TEST_F(Pipeline, RomPathWithLineFeedIsRefusedBeforeTheBuild) {
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  const std::string cfg = root + "/Games/Pellow/rom-Pellow.cfg";
  bld_make_dirs(root + "/build/pellow");
  vt::write_file(root + "/build/pellow/earlier.txt", "kept");
  for (const char* name : {"line\nfeed.bin", "return\r.bin"}) {
    SCOPED_TRACE(name);
    const std::string odd = root + "/" + name;
    vt::write_file(odd, vt::read_file(rom));
    EXPECT_EQ(build(&out, odd), 2);
    EXPECT_NE(out.find("This file was rejected: its path contains a line break"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("[2/5]"), std::string::npos) << out;
    EXPECT_EQ(vt::read_file(cfg), rom + "\n");
    EXPECT_EQ(vt::read_file(root + "/build/pellow/earlier.txt"), "kept");
  }
}

// Only a regular file (links followed) can be a ROM: a FIFO would block the
// read for ever and a folder has no size. Nothing is built or removed.
TEST_F(Pipeline, RomThatIsNotARegularFileIsRefusedBeforeTheBuild) {
  const std::string fifo = root + "/pipe.bin", folder = root + "/folder.bin";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  bld_make_dirs(folder);
  ASSERT_EQ(::symlink(fifo.c_str(), (root + "/link-to-pipe.bin").c_str()), 0);
  ASSERT_EQ(::symlink(rom.c_str(), (root + "/link-to-rom.bin").c_str()), 0);
  // Should the FIFO ever be opened for reading, a writer unblocks it so the
  // test fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread unblock([&] {
    while (!done) {
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  bld_make_dirs(root + "/build/pellow");
  vt::write_file(root + "/build/pellow/earlier.txt", "kept");
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {fifo, "not a regular file"},
      {root + "/link-to-pipe.bin", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {folder, "is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out;
    EXPECT_EQ(build(&out, c.path), 2);
    EXPECT_EQ(out, std::string("This file was rejected: ") + c.reason + "\n  " + c.path + "\n");
    EXPECT_EQ(vt::read_file(root + "/build/pellow/earlier.txt"), "kept");
    EXPECT_FALSE(bld_exists(root + "/Games/Pellow"));
  }
  done = true;
  unblock.join();
  std::string out;
  EXPECT_EQ(build(&out, root + "/link-to-rom.bin"), 0) << out;
}

// Paths far beyond any fixed buffer are used whole: the build folder, the
// game folder and the ROM reference are never cut (a cut build path could
// name a parent folder for removal).
TEST_F(Pipeline, LongPathsAreNeverCut) {
  const std::string exe = root + "/" + std::string(200, 'e') + "/" + std::string(200, 'x');
  bld_make_dirs(exe);
  vt::write_file(root + "/" + std::string(200, 'e') + "/sibling.txt", "kept");
  const std::string long_rom = exe + "/" + std::string(100, 'r') + ".bin";
  vt::write_file(long_rom, vt::read_file(rom));
  g_bld_exe_dir = exe;
  std::string out;
  ASSERT_EQ(build(&out, long_rom), 0) << out;
  EXPECT_TRUE(bld_exists(exe + "/Games/Pellow/Pellow"));
  EXPECT_EQ(vt::read_file(exe + "/Games/Pellow/rom-Pellow.cfg"), long_rom + "\n");
  EXPECT_TRUE(bld_exists(exe + "/build/pellow-last-build.log"));
  EXPECT_FALSE(bld_exists(exe + "/build/pellow"));
  EXPECT_EQ(vt::read_file(root + "/" + std::string(200, 'e') + "/sibling.txt"), "kept");
}

// Installing the assets replaces a link where the folder belongs; nothing is
// written through it.
TEST_F(Pipeline, AssetsAreNotCopiedThroughALink) {
  bld_make_dirs(root + "/elsewhere");
  bld_make_dirs(root + "/Games/Pellow");
  ASSERT_EQ(::symlink((root + "/elsewhere").c_str(), (root + "/Games/Pellow/assets").c_str()), 0);
  std::string out;
  ASSERT_EQ(build(&out, rom), 0) << out;
  EXPECT_FALSE(bld_exists(root + "/elsewhere/fonts"));
  EXPECT_EQ(vt::read_file(root + "/Games/Pellow/assets/fonts/a.ttf"), "font");
}

TEST(PipelinePieces, JobsProgressAndPath) {
  struct { int cpus, jobs; } clamp[] = {{0, 1}, {1, 1}, {8, 8}, {16, 16}, {32, 16}};
  for (auto c : clamp) EXPECT_EQ(bld_parallel_jobs(c.cpus), c.jobs) << c.cpus;
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(bld_progress_due(k, 3));

  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  ::unsetenv("PATH");
  bld_prepend_path("/t/bin");
  EXPECT_STREQ(std::getenv("PATH"), "/t/bin");
  ::setenv("PATH", "/usr/bin", 1);
  bld_prepend_path("/t/bin");
  EXPECT_STREQ(std::getenv("PATH"), "/t/bin:/usr/bin");
  ::setenv("PATH", "", 1);  // set but empty: no empty element (the current folder)
  bld_prepend_path("/t/bin");
  EXPECT_STREQ(std::getenv("PATH"), "/t/bin");
  ::setenv("PATH", saved.c_str(), 1);
}

// A child's standard error joins its output, unless it is asked to be quiet
// (a dialog whose output is the chosen path).
TEST(PipelinePieces, ChildOutputAndErrors) {
  struct {
    bool quiet;
    const char* expect;
  } cases[] = {{false, "out\nerr\n"}, {true, "out\n"}};
  for (auto c : cases) {
    vt::TempDir dir;
    std::string path = dir.file("child.txt");
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    pid_t pid = bld_spawn({"/bin/sh", "-c", "echo out; echo err >&2"}, dir.path(), fd, c.quiet);
    ::close(fd);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(bld_wait_pid(pid), 0);
    EXPECT_EQ(vt::read_file(path), c.expect) << c.quiet;
  }
}

// The response file is read by the real gcc: odd characters in paths survive.
TEST(PipelinePieces, ResponseFileLinesSurviveGcc) {
  vt::TempDir dir;
  for (const char* name : {"with blank.c", "quote\"d.c", "dollar$HOME.c", "back\\slash.c"}) {
    SCOPED_TRACE(name);
    std::string src = dir.file(name);
    ASSERT_TRUE(vt::write_file(src, "int main(void) { return 0; }\n"));
    std::string rsp = dir.file("args.rsp");
    FILE* f = std::fopen(rsp.c_str(), "w");
    ASSERT_TRUE(f);
    ASSERT_TRUE(bld_rsp_line(f, src));
    std::fclose(f);
    EXPECT_EQ(bld_run_process({"/usr/bin/gcc", "-fsyntax-only", "@" + rsp}, dir.path(), -1), 0);
  }
}

}  // namespace
