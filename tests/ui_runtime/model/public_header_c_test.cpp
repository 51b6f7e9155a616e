// A game written in C builds against the public header alone and links the
// shared library: compile a tiny C program with the system compiler and run it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "c_harness.h"
#include "tempdir.h"

extern char** environ;

namespace {

// Runs argv without a shell; returns the exit code, -1 when it did not run.
int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

const char* kProgram = R"(#include "brenmar_launcher.h"
#include <string.h>

int main(void) {
  LauncherSettings settings;
  LauncherHostConfig host;
  memset(&settings, 0, sizeof settings);
  memset(&host, 0, sizeof host);
  if (brenmar_gui_settings_size() != (int)sizeof(LauncherSettings)) return 2;
  host.system_display_name = "Super Nintendo";
  host.settings_path = "config.ini";
  if (!launcher_settings_supported(&host)) return 3;
  settings.volume = 40;
  launcher_settings_load(&settings, &host);
  return settings.volume == 75 ? 0 : 4;
}
)";

TEST(PublicHeader, CompilesAsCAndLinksTheSharedLibrary) {
  const char* src_root = getenv("VORBEL_SOURCE");
  const char* bin = getenv("VORBEL_BIN");
  if (!src_root || !bin) GTEST_SKIP() << "run through ctest";
  vt::TempDir dir;
  std::string c_file = dir.file("game.c"), exe = dir.file("game");
  ASSERT_TRUE(vt::write_file(c_file, kProgram));
  ASSERT_TRUE(vt::write_file(dir.file("config.ini"), "[Sound]\nVolume = 75\n"));
  std::string include = std::string(src_root) + "/ui_runtime/include";
  ASSERT_EQ(run({vt::c_compiler(), "-std=c11", "-Wall", "-Wextra", "-pedantic", "-Werror", "-I", include, c_file,
                 "-o", exe, "-L", bin, "-lBrenmarUiRuntime", std::string("-Wl,-rpath,") + bin}),
            0);
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  int code = run({exe});
  ASSERT_EQ(chdir(cwd), 0);
  EXPECT_EQ(code, 0);
}

}  // namespace
