// The folder and link opener: xdg-open gets the text as one argument (no
// shell), and only plain http/https links are handed over at all. A stub
// xdg-open in PATH records what it was given.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "launcher/opener.h"
#include "tempdir.h"

namespace {

class OpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* path = getenv("PATH");
    old_path_ = path ? path : "/usr/bin:/bin";
    std::string stub = tmp_.file("xdg-open");
    // One "[arg]" line per argument, then a line telling how many there were.
    ASSERT_TRUE(vt::write_file(stub, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >> '" + log() +
                                         "'\necho \"argc=$#\" >> '" + log() + "'\n"));
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    setenv("PATH", (tmp_.path().string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", old_path_.c_str(), 1); }

  std::string log() const { return tmp_.file("calls.log"); }

  // What the stub wrote once it finished (waits up to 10 s).
  std::string wait_log(int calls) const {
    for (int i = 0; i < 1000; ++i) {
      std::string text = vt::read_file(log());
      size_t n = 0, pos = 0;
      while ((pos = text.find("argc=", pos)) != std::string::npos) ++n, ++pos;
      if ((int)n >= calls) return text;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return vt::read_file(log());
  }

  vt::TempDir tmp_;
  std::string old_path_;
};

TEST_F(OpenerTest, FolderGoesOverAsOneArgument) {
  EXPECT_EQ(launcher_open_folder("/tmp/saves dir; rm -rf ~ $(id)"), 1);
  EXPECT_EQ(wait_log(1), "[/tmp/saves dir; rm -rf ~ $(id)]\nargc=1\n");
  EXPECT_EQ(launcher_open_folder("-v"), 1);
  EXPECT_EQ(wait_log(2), "[/tmp/saves dir; rm -rf ~ $(id)]\nargc=1\n[./-v]\nargc=1\n") << "never an option";
  EXPECT_EQ(launcher_open_folder(""), 0);
  EXPECT_EQ(launcher_open_folder(nullptr), 0);
}

TEST_F(OpenerTest, OnlyPlainWebLinksAreOpened) {
  const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/",
                           "https://example.org/\n--help", "https://example.org/a b",
                           "https://example.org/\x7f", "xhttps://example.org/", " https://example.org/", ""};
  for (const char* url : refused) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(launcher_open_url(url), 0) << url;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.rfind("[launcher] ", 0), 0u) << err;
  }
  EXPECT_EQ(launcher_open_url(nullptr), 0);
  EXPECT_EQ(launcher_open_url("https://example.org/mods?id=1&x=\"q\""), 1);
  wait_log(1);  // one at a time, so their lines do not interleave
  EXPECT_EQ(launcher_open_url("HTTP://Example.org/"), 1);
  std::string log = wait_log(2);
  EXPECT_NE(log.find("[https://example.org/mods?id=1&x=\"q\"]\nargc=1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[HTTP://Example.org/]\nargc=1\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("passwd"), std::string::npos) << log;
}

}  // namespace
