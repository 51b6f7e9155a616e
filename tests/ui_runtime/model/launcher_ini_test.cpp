// INI line editor: what the file holds after one edit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "model/launcher_ini.h"
#include "tempdir.h"

namespace {

// One edit: the file text before, the section, key and value written once, and the exact text
// expected afterwards.
struct EditCase {
  const char* name;
  const char* before;  // null: no file
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

// Section and key match regardless of case, but the rewritten line takes the caller's spelling as
// "key = value". Only '#' starts a comment. A new key goes right after the last non-blank line of
// its section. A missing section is appended after one empty line, and every line ending becomes
// LF. Every active line of the key is replaced in every section with a matching name, so "[A]" and
// "[a]" both count.
const EditCase kEdits[] = {
    {"replace in place", "[Graphics]\nFullscreen = 0\nVolume = 3\n", "Graphics", "Fullscreen", "2",
     "[Graphics]\nFullscreen = 2\nVolume = 3\n"},
    {"section and key without regard to case", "[graphics]\nFULLSCREEN=1\n", "Graphics",
     "Fullscreen", "2", "[graphics]\nFullscreen = 2\n"},
    {"commented key becomes active", "[Graphics]\n  #  Fullscreen = 1\nScale = 2\n", "Graphics",
     "Fullscreen", "2", "[Graphics]\nFullscreen = 2\nScale = 2\n"},
    {"active key preferred over a commented one", "[G]\n# K = 1\nK = 2\n", "G", "K", "3",
     "[G]\n# K = 1\nK = 3\n"},
    {"insert after the body, blank lines stay before next header",
     "[A]\nx = 1\n\n\n[B]\ny = 2\n", "A", "z", "9", "[A]\nx = 1\nz = 9\n\n\n[B]\ny = 2\n"},
    {"insert at start of an all-blank body", "[A]\n \n[B]\n", "A", "k", "v",
     "[A]\nk = v\n \n[B]\n"},
    {"missing section appended after an empty line", "[A]\nx = 1\n", "B", "k", "v",
     "[A]\nx = 1\n\n[B]\nk = v\n"},
    {"no extra empty line when the file ends with one", "[A]\nx = 1\n\n", "B", "k", "v",
     "[A]\nx = 1\n\n[B]\nk = v\n"},
    {"missing file", nullptr, "GamepadMap", "Deadzone", "15", "[GamepadMap]\nDeadzone = 15\n"},
    {"empty file", "", "S", "k", "v", "[S]\nk = v\n"},
    {"CRLF becomes LF", "[A]\r\nx = 1\r\ny = 2\r\n", "A", "y", "3", "[A]\nx = 1\ny = 3\n"},
    {"prefix key does not match a longer key", "[GamepadMap]\nDeadzoneP2 = 10\n", "GamepadMap",
     "Deadzone", "5", "[GamepadMap]\nDeadzoneP2 = 10\nDeadzone = 5\n"},
    {"longer key does not match the shorter one", "[GamepadMap]\nDeadzone = 10\n", "GamepadMap",
     "DeadzoneP2", "5", "[GamepadMap]\nDeadzone = 10\nDeadzoneP2 = 5\n"},
    {"semicolon line is not a comment", "[A]\n; k = 1\n", "A", "k", "2", "[A]\n; k = 1\nk = 2\n"},
    {"section name needs the exact length", "[Graphics2]\nk = 1\n", "Graphics", "k", "2",
     "[Graphics2]\nk = 1\n\n[Graphics]\nk = 2\n"},
    {"spaces inside brackets are part of the name", "[ A ]\nk = 1\n", "A", "k", "2",
     "[ A ]\nk = 1\n\n[A]\nk = 2\n"},
    {"every active occurrence is replaced", "[A]\nk = 1\nj = 0\nk = 4\n[a]\nk = 5\n", "A", "k",
     "7", "[A]\nk = 7\nj = 0\nk = 7\n[a]\nk = 7\n"},
    {"null value writes an empty value", "[A]\nk = 1\n", "A", "k", nullptr, "[A]\nk = \n"},
    {"keys in other sections are left alone", "[A]\nk = 1\n[B]\nk = 2\n", "B", "k", "3",
     "[A]\nk = 1\n[B]\nk = 3\n"},
    {"last line without newline", "[A]\nk = 1", "A", "k", "2", "[A]\nk = 2\n"},
};

// Each case runs in its own fresh folder, so no case sees another's file.
TEST(LauncherIniWrite, EditsTable) {
  for (const EditCase& c : kEdits) {
    vt::TempDir dir;
    std::string path = dir.file("config.ini");
    // A null before leaves no file, so the write has to create one.
    if (c.before) {
      ASSERT_TRUE(vt::write_file(path, c.before));
    }
    EXPECT_EQ(launcher_ini_kv_write(path.c_str(), c.section, c.key, c.value), 1) << c.name;
    // The whole file is compared, so a stray blank line or a kept CR byte fails the case.
    EXPECT_EQ(vt::read_file(path), c.after) << c.name;
  }
}

// A 300-character header and a 2000-character line must be read back whole. If either were cut,
// the second and third writes would fail to match them or leave pieces behind, and the file would
// not end with one section holding one key.
TEST(LauncherIniWrite, LongHeadersAndLinesAreNotCut) {
  vt::TempDir dir;
  std::string path = dir.file("long.ini");
  std::string section(300, 'S');
  std::string value(2000, 'v');
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(launcher_ini_kv_write(path.c_str(), section.c_str(), "Key", value.c_str()), 1);
  EXPECT_EQ(vt::read_file(path), "[" + section + "]\nKey = " + value + "\n");
}

// Each bad input carries a line break or carriage return, a ']' that would end the header early,
// an empty key, an '=' inside the key, or a null section or key; every one must return 0.
TEST(LauncherIniWrite, RefusesBadInputAndKeepsTheFile) {
  struct Bad {
    const char* section;
    const char* key;
    const char* value;
  };
  const Bad bads[] = {
      {"A", "k", "1\n[Evil]\nx = 1"}, {"A", "k", "1\r"},  {"A\n", "k", "1"}, {"A", "k\nx", "1"},
      {"A", "", "1"},                 {"A", "k=x", "1"}, {"A]", "k", "1"},  {nullptr, "k", "1"},
      {"A", nullptr, "1"},
  };
  for (const Bad& b : bads) {
    vt::TempDir dir;
    std::string path = dir.file("config.ini");
    // CRLF endings show whether the file was rewritten: any successful edit turns them into LF, so
    // an unchanged file proves nothing was written.
    ASSERT_TRUE(vt::write_file(path, "[A]\r\nk = 0\r\n"));
    EXPECT_EQ(launcher_ini_kv_write(path.c_str(), b.section, b.key, b.value), 0);
    EXPECT_EQ(vt::read_file(path), "[A]\r\nk = 0\r\n");
  }
}

TEST(LauncherIniWrite, UnwritableFolderKeepsTheFile) {
  // A folder that is a plain file holds nothing and takes nothing, for root
  // too: the write fails and the "folder" is left as it was.
  {
    vt::TempDir dir;
    std::string folder = dir.file("settings");
    ASSERT_TRUE(vt::write_file(folder, "not a folder\n"));
    // The path runs through a regular file, so no folder can hold config.ini.
    std::string path = folder + "/config.ini";
    EXPECT_EQ(launcher_ini_kv_write(path.c_str(), "A", "k", "1"), 0);
    EXPECT_EQ(vt::read_file(folder), "not a folder\n");
    // Only "settings" is in the test folder afterwards: no temporary was left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1);
  }
  // A folder without write permission keeps its file (permissions do not
  // bind root, so only others see this half).
  if (geteuid() != 0) {
    vt::TempDir dir;
    std::string path = dir.file("config.ini");
    ASSERT_TRUE(vt::write_file(path, "[A]\nk = 0\n"));
    // The folder becomes read-only while the file itself stays writable, yet the write fails: it
    // needs to create a new entry in the folder, not just to open the file.
    ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
    EXPECT_EQ(launcher_ini_kv_write(path.c_str(), "A", "k", "1"), 0);
    // Write permission comes back at once, so the folder can be removed when dir goes out of
    // scope.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(vt::read_file(path), "[A]\nk = 0\n");
  }
}

TEST(LauncherIniWrite, FailedWriteKeepsTheFileAndLeavesNoTemporary) {
  // A file-size limit makes the write fail even for root.
  vt::TempDir dir;
  std::string path = dir.file("config.ini");
  ASSERT_TRUE(vt::write_file(path, "[A]\nk = 0\n"));
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
  // process.
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // 64 bytes hold the current 10-byte file but not the new text with its 500-character value.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string big(500, 'x');
  int ok = launcher_ini_kv_write(path.c_str(), "A", "k", big.c_str());
  // Limit and handler are restored before any check, so gtest's own output and later tests run
  // without the limit.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(vt::read_file(path), "[A]\nk = 0\n");
  // The folder still holds only config.ini, so no partial temporary remains.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(LauncherIniWrite, UnreadableFileIsNotTreatedAsMissing) {
  vt::TempDir dir;
  // A folder where the file should be: it exists but cannot be read as a file.
  std::string path = dir.file("config.ini");
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
  // Returning 0 here, rather than creating a fresh file, keeps an unreadable path apart from a
  // truly missing one, which the table shows is created.
  EXPECT_EQ(launcher_ini_kv_write(path.c_str(), "A", "k", "1"), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST(LauncherIniWrite, KeepsPermissionBits) {
  vt::TempDir dir;
  std::string path = dir.file("config.ini");
  ASSERT_TRUE(vt::write_file(path, "[A]\nk = 0\n"));
  // Bits other than the default, so a rewrite that came out with default bits would be caught.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(launcher_ini_kv_write(path.c_str(), "A", "k", "1"), 1);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Files the players keep elsewhere (a synced folder) are reached through
// symbolic links: writing replaces the file at the end of the links, and
// every link stays a link.
TEST(LauncherWriteFileAtomic, WritesThroughSymbolicLinks) {
  namespace fs = std::filesystem;
  // One symbolic link made before the write.
  struct Link {
    const char* at;      // in the test folder
    const char* points;  // what the link holds; "@" stands for the test folder
  };
  struct Case {
    const char* name;
    std::vector<Link> links;  // made in order
    const char* target;       // the file that ends up written
    // False only for the dangling link, whose target the write must create.
    bool target_exists;
  } cases[] = {
      {"absolute link", {{"config.ini", "@/synced/real.ini"}}, "synced/real.ini", true},
      {"relative link", {{"config.ini", "synced/real.ini"}}, "synced/real.ini", true},
      {"chain whose second link is relative to its own folder",
       {{"synced/hop.ini", "real.ini"}, {"config.ini", "@/synced/hop.ini"}}, "synced/real.ini",
       true},
      {"link to a folder link", {{"linked", "synced"}, {"config.ini", "linked/real.ini"}},
       "synced/real.ini", true},
      {"dangling link creates its target", {{"config.ini", "synced/new.ini"}}, "synced/new.ini",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    const std::string root = dir.path().string();
    // Every case has the synced folder, and every target lives in it.
    ASSERT_TRUE(fs::create_directory(dir.file("synced")));
    if (c.target_exists) {
      ASSERT_TRUE(vt::write_file(dir.file(c.target), "old\n"));
      // 0640 is checked afterwards to show the replaced target keeps its bits.
      ASSERT_EQ(chmod(dir.file(c.target).c_str(), 0640), 0);
    }
    for (const Link& l : c.links) {
      // '@' becomes the test folder's absolute path, so "@/synced/real.ini" turns into "<test
      // folder>/synced/real.ini"; other values stay relative and resolve from the link's own
      // folder.
      std::string to = l.points[0] == '@' ? root + (l.points + 1) : l.points;
      // symlink(target, link): the second argument is where the link is made.
      ASSERT_EQ(symlink(to.c_str(), dir.file(l.at).c_str()), 0);
    }
    const std::string path = dir.file("config.ini");
    EXPECT_EQ(launcher_write_file_atomic(path.c_str(), "new\n", 4), 1);
    EXPECT_EQ(vt::read_file(dir.file(c.target)), "new\n");
    // symlink_status does not follow links, so this checks that a regular file, not a new link,
    // sits at the end of the chain.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file(c.target))));
    for (const Link& l : c.links) EXPECT_TRUE(fs::is_symlink(dir.file(l.at))) << l.at;
    if (c.target_exists) {
      struct stat st;
      ASSERT_EQ(stat(dir.file(c.target).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u) << "the target keeps its permission bits";
    }
    // Nothing else appeared: no temporary beside the link or the target.
    size_t entries = 0;
    // Counts the synced folder, each link and the target; recursive_directory_iterator does not
    // descend through the "linked" folder link, so it counts once, and nothing else may appear.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) (void)e, ++entries;
    EXPECT_EQ(entries, 1 + c.links.size() + 1);
  }

  // The INI editor reads and writes through the same link.
  vt::TempDir dir;
  ASSERT_TRUE(vt::write_file(dir.file("real.ini"), "[A]\nk = 0\n"));
  ASSERT_EQ(symlink("real.ini", dir.file("config.ini").c_str()), 0);
  // Editing through the link changes real.ini and leaves config.ini a link.
  EXPECT_EQ(launcher_ini_kv_write(dir.file("config.ini").c_str(), "A", "k", "1"), 1);
  EXPECT_TRUE(fs::is_symlink(dir.file("config.ini")));
  EXPECT_EQ(vt::read_file(dir.file("real.ini")), "[A]\nk = 1\n");
}

// Links that lead nowhere writable are refused, and the links stay.
TEST(LauncherWriteFileAtomic, LinksThatCannotBeFollowedAreRefused) {
  namespace fs = std::filesystem;
  vt::TempDir dir;
  const std::string loop = dir.file("loop.ini");
  // A link to itself, then a pair pointing at each other, then one into a folder that does not
  // exist.
  ASSERT_EQ(symlink("loop.ini", loop.c_str()), 0);
  const std::string a = dir.file("a.ini"), b = dir.file("b.ini");
  ASSERT_EQ(symlink("b.ini", a.c_str()), 0);
  ASSERT_EQ(symlink("a.ini", b.c_str()), 0);
  const std::string lost = dir.file("lost.ini");
  ASSERT_EQ(symlink("no such folder/x.ini", lost.c_str()), 0);
  // b.ini is not tried on its own; a.ini already enters the same cycle.
  for (const std::string& path : {loop, a, lost}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(launcher_write_file_atomic(path.c_str(), "new\n", 4), 0);
    std::string printed = testing::internal::GetCapturedStderr();
    // rfind at position 0 checks only that the printed text starts with this prefix, whatever
    // reason follows it.
    EXPECT_EQ(printed.rfind("[launcher] cannot write " + path + ": ", 0), 0u) << printed;
    EXPECT_TRUE(fs::is_symlink(path));
  }
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) (void)e, ++entries;
  // The four links are all that is left: nothing was created beside them.
  EXPECT_EQ(entries, 4u);
}

TEST(ReadWhole, BytesLengthAndMissingFile) {
  vt::TempDir dir;
  std::string path = dir.file("data.bin");
  // The bytes include a CR and a NUL, so a text-mode read or a string-length count would give a
  // different result.
  ASSERT_TRUE(vt::write_file(path, std::string("a\r\n\0b", 5)));
  int len = -1;
  char* data = read_whole(path.c_str(), &len);
  ASSERT_NE(data, nullptr);
  // The length counts past the NUL: all 5 bytes.
  EXPECT_EQ(len, 5);
  EXPECT_EQ(std::string(data, 5), std::string("a\r\n\0b", 5));
  // One zero byte follows the data; the buffer is released with free().
  EXPECT_EQ(data[5], 0);
  free(data);

  // len starts at 7 and errno at 0, so the checks show that a missing file sets len to 0 and
  // leaves errno as ENOENT.
  len = 7;
  errno = 0;
  EXPECT_EQ(read_whole(dir.file("none.ini").c_str(), &len), nullptr);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
