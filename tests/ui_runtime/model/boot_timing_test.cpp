// Boot timing marks. The mode is decided once per process, so every case
// runs in a child process of its own with its own environment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "recompui_services.h"
#include "tempdir.h"

namespace {

struct TimingCase {
  const char* name;
  const char* psx;  // PSX_LAUNCHER_BOOT_TIMING, nullptr = unset
  const char* lng;  // LNG_BOOT_TIMING, nullptr = unset
  bool set_after_first_mark;  // switch timing on only after the first mark
  bool prints;
};

// Runs three marks ("start", null, "") in a child and returns its stderr lines.
std::vector<std::string> marks_in_child(const TimingCase& c, const std::string& log) {
  pid_t pid = fork();
  if (pid == 0) {
    unsetenv("PSX_LAUNCHER_BOOT_TIMING");
    unsetenv("LNG_BOOT_TIMING");
    auto apply_env = [&] {
      if (c.psx) setenv("PSX_LAUNCHER_BOOT_TIMING", c.psx, 1);
      if (c.lng) setenv("LNG_BOOT_TIMING", c.lng, 1);
    };
    if (!c.set_after_first_mark) apply_env();
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 2) < 0) _exit(2);
    launcher_boot_timing_mark("start");
    if (c.set_after_first_mark) apply_env();
    launcher_boot_timing_mark(nullptr);
    launcher_boot_timing_mark("");
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::vector<std::string> lines;
  std::istringstream in(vt::read_file(log));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(BootTiming, ModePerEnvironment) {
  const TimingCase cases[] = {
      {"neither set", nullptr, nullptr, false, false},
      {"first variable on", "1", nullptr, false, true},
      {"first variable off wins over the second", "0", "1", false, false},
      {"empty first variable leaves it to the second", "", "1", false, true},
      {"second variable on", nullptr, "yes", false, true},
      {"anything starting with 0 is off", nullptr, "0abc", false, false},
      {"both empty", "", "", false, false},
      {"decided once, at the first mark", "1", nullptr, true, false},
  };
  vt::TempDir dir;
  const std::regex later(R"(\[boot-timing\] \+ *[0-9]+\.[0-9] ms  total *[0-9]+\.[0-9] ms  \?)");
  for (const TimingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = marks_in_child(c, dir.file("stderr.txt"));
    if (!c.prints) {
      EXPECT_TRUE(lines.empty()) << lines[0];
      continue;
    }
    ASSERT_EQ(lines.size(), 3u);
    // The first mark starts the clock: both figures are zero.
    EXPECT_EQ(lines[0], "[boot-timing] +    0.0 ms  total     0.0 ms  start");
    // Null and empty labels print as "?".
    EXPECT_TRUE(std::regex_match(lines[1], later)) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], later)) << lines[2];
  }
}

}  // namespace
