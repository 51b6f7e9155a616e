// The formatted memory card image: layout checked frame by frame against the
// raw card format (check bytes worked out by hand: 'M'^'C' = 0x0E,
// 0xA0^0xFF^0xFF = 0xA0, four 0xFF and two 0xFF = 0x00), and the rule that a
// failed write leaves the old card as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "recompui_services.h"
#include "tempdir.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kFrame = 128;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct FrameRule {
  const char* name;
  int first, last;                  // frame numbers, inclusive
  std::map<int, uint8_t> nonzero;   // every other byte of the frame is 0
};

TEST(MemcardFormat, Layout) {
  vt::TempDir dir;
  const std::string path = dir.file("card1.mcd");
  ASSERT_EQ(recompui_memcard_format_file(path.c_str()), 0);
  const std::string img = vt::read_file(path);
  ASSERT_EQ(img.size(), 131072u);
  auto at = [&](size_t i) { return static_cast<uint8_t>(img[i]); };

  const FrameRule rules[] = {
      {"header", 0, 0, {{0, 'M'}, {1, 'C'}, {127, 0x0E}}},
      {"directory", 1, 15, {{0, 0xA0}, {8, 0xFF}, {9, 0xFF}, {127, 0xA0}}},
      {"broken-sector list", 16, 35,
       {{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0xFF}, {8, 0xFF}, {9, 0xFF}, {127, 0x00}}},
      {"unused", 36, 62, {}},
      {"write-test copy of the header", 63, 63, {{0, 'M'}, {1, 'C'}, {127, 0x0E}}},
  };
  for (const FrameRule& r : rules) {
    SCOPED_TRACE(r.name);
    for (int f = r.first; f <= r.last; ++f) {
      uint8_t x = 0;
      for (int b = 0; b < 128; ++b) {
        auto it = r.nonzero.find(b);
        uint8_t want = it == r.nonzero.end() ? 0 : it->second;
        ASSERT_EQ(at(f * kFrame + b), want) << "frame " << f << " byte " << b;
        if (b < 127) x ^= at(f * kFrame + b);
      }
      if (f <= 35) {
        EXPECT_EQ(at(f * kFrame + 127), x) << "check byte of frame " << f;
      }
    }
  }
  EXPECT_EQ(img.substr(0x1F80, 128), img.substr(0, 128));
  // Blocks 1 to 15 are erased.
  EXPECT_EQ(img.substr(8192), std::string(131072 - 8192, '\xFF'));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"card1.mcd"});
}

TEST(MemcardFormat, ReplacesAnExistingFileWhole) {
  vt::TempDir dir;
  const std::string path = dir.file("card.mcd");
  ASSERT_TRUE(vt::write_file(path, std::string(200000, 'x')));
  // A card the user keeps private stays private.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  ASSERT_EQ(recompui_memcard_format_file(path.c_str()), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string img = vt::read_file(path);
  ASSERT_EQ(img.size(), 131072u);
  EXPECT_EQ(img.substr(0, 2), "MC");
  EXPECT_EQ(img.find('x'), std::string::npos);
}

TEST(MemcardFormat, FailuresLoseNothing) {
  vt::TempDir dir;
  EXPECT_EQ(recompui_memcard_format_file(nullptr), -1);
  EXPECT_EQ(recompui_memcard_format_file(""), -1);
  EXPECT_EQ(recompui_memcard_format_file(dir.file("no/such/folder/card.mcd").c_str()), -1);

  // A folder where the card should go is left alone.
  fs::create_directory(dir.path() / "taken");
  ASSERT_TRUE(vt::write_file(dir.file("taken/keep.txt"), "keep"));
  EXPECT_EQ(recompui_memcard_format_file(dir.file("taken").c_str()), -1);
  EXPECT_EQ(vt::read_file(dir.file("taken/keep.txt")), "keep");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"taken"});
}

TEST(MemcardFormat, ShortWriteKeepsTheOldCard) {
  vt::TempDir dir;
  const std::string path = dir.file("card.mcd");
  const std::string old_card = "old card with a save in it";
  ASSERT_TRUE(vt::write_file(path, old_card));
  // A child whose files may not grow past 4 KiB: the write comes up short.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(recompui_memcard_format_file(path.c_str()) == -1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was reported as success";
  EXPECT_EQ(vt::read_file(path), old_card);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"card.mcd"});
}

}  // namespace
