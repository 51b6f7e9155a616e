// The builder program run as a child with scripted standard input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>

#include "bld_fs.h"
#include "bld_menu.h"
#include "catalogue.h"
#include "tempdir.h"

namespace {

// Exit code and the combined stdout and stderr of one run.
struct Result {
  int code;
  std::string out;
};

class BuilderProgram : public ::testing::Test {
 protected:
  // Builds a tools folder in a temp directory: the real Vorbel copied from VORBEL_BIN, plus files
  // containing only "x" at each path the program checks, and one game.toml and spec object per
  // catalogue entry.
  void SetUp() override {
    root = dir.path().string();
    const char* bin = std::getenv("VORBEL_BIN");
    ASSERT_TRUE(bin);
    ASSERT_TRUE(bld_copy_file(std::string(bin) + "/Vorbel", root + "/Vorbel"));
    for (const char* d : {"toolchain/bin", "runtime/spec", "runtime/lib", "assets"})
      bld_make_dirs(root + "/" + d);
    for (const char* f : {"vorbel-recompiler", "toolchain/bin/gcc", "runtime/main-ui.o",
                          "runtime/lib/libBrenmarUiRuntime.so", "vorbel-video.ini"})
      vt::write_file(root + "/" + f, "x");
    for (const CatalogueEntry& e : kCatalogue) {
      bld_make_dirs(root + "/games/" + e.id);
      vt::write_file(root + "/games/" + e.id + "/game.toml", "x");
      vt::write_file(root + "/runtime/spec/" + e.id + ".o", "x");
    }
  }

  // `env` holds extra NAME=value words for the program (no desktop otherwise).
  Result run(const std::string& args, const std::string& input, const std::string& env = "") {
    vt::write_file(root + "/stdin.txt", input);
    // DISPLAY and WAYLAND_DISPLAY are unset first, so only `env` can supply a desktop. stdin comes
    // from a file, and stdout and stderr are merged into stdout.txt.
    std::string cmd = "cd '" + root + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + env + " ./Vorbel " +
                      args + " < stdin.txt > stdout.txt 2>&1";
    int status = std::system(cmd.c_str());
    // Gives -1 when the child did not exit normally, for example when a signal killed it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, vt::read_file(root + "/stdout.txt")};
  }

  // The search resumes one character after each hit, so overlapping hits count: "aa" in "aaa"
  // gives 2.
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  vt::TempDir dir;
  std::string root;
};

TEST_F(BuilderProgram, CommandLine) {
  struct Case {
    const char* args;
    int code;
    const char* expect;
  } cases[] = {
      {"/?", 0, "Usage (Vorbel 1.1.0):"},
      {"--help", 0, "  ids: brenmar-ostel pellow morrow-vale"},
      {"--help", 0, "  --no-pause: do not wait for Enter"},
      {"--game", 1, "The option --game needs a game id after it.\nUsage (Vorbel 1.1.0):"},
      {"--game pellow --rom", 1, "The option --rom needs a ROM file after it.\nUsage"},
      {"--bogus", 1, "Option not understood: --bogus\nUsage (Vorbel 1.1.0):"},
      {"--no-pause --version", 1, "Option not understood: --version\nUsage (Vorbel 1.1.0):"},
      {"--game nosuch --no-pause", 1, "Unknown game 'nosuch'. Use --help.\n"},
  };
  // Each case runs with empty input and must never reach a "Press Enter" pause.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = run(c.args, "");
    EXPECT_EQ(r.code, c.code);
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Press Enter"), std::string::npos) << r.out;
  }
  // Without --no-pause the error waits for Enter.
  Result paused = run("--game nosuch", "\n");
  EXPECT_EQ(paused.code, 1);
  EXPECT_NE(paused.out.find("\nPress Enter to continue..."), std::string::npos);
}

TEST_F(BuilderProgram, GameIdsIgnoreCaseAndQuotedPathsAreTrimmed) {
  vt::write_file(root + "/bad rom.bin", std::string(300, 'x'));
  // An upper-case id and a path with leading spaces, quotes and a trailing space. The 300-byte
  // file is found but rejected on size, giving exit code 2.
  Result r = run("--game PELLOW --no-pause", "  \"" + root + "/bad rom.bin\" \n");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("Building Pellow the Quillan."), std::string::npos);
  EXPECT_NE(r.out.find("This file was rejected: file size is not a Genesis ROM\n  " + root +
                       "/bad rom.bin\n"),
            std::string::npos)
      << r.out;
  // An empty answer gives no ROM and exit code 1.
  Result none = run("--game pellow --no-pause", "\n");
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.out.find("No ROM selected.\n"), std::string::npos) << none.out;
}

TEST_F(BuilderProgram, MenuChoicesAndBuiltMarks) {
  bld_make_dirs(root + "/Games/Pellow2");
  vt::write_file(root + "/Games/Pellow2/Pellow2", "x");
  // "9", "0" and "x" are each refused, then "q" quits. That makes 4 menu prompts and 3 refusals.
  Result r = run("", "9\n0\nx\nq\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(count(r.out, "Choose a game: "), 4);
  EXPECT_EQ(count(r.out, "That choice was not understood: type a number from 1 to 8, or Q to quit.\n"),
            3)
      << r.out;
  // Games/Pellow2/Pellow2 exists, so row 5 carries the built mark while row 2 does not.
  EXPECT_NE(r.out.find("  5) Pellow the Quillan 2   (built)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  2) Pellow the Quillan\n"), std::string::npos);
  EXPECT_EQ(run("", "").code, 0);  // end of input quits

  // "3abc" picks row 3; the --rom file serves the first build only; a long
  // answer at the pause is discarded whole.
  vt::write_file(root + "/x.bin", std::string(600, 'x'));
  // Trace: "3abc" builds Morrow Vale with x.bin, and the 50 z's answer its one pause. "2" then
  // asks for a Pellow path, an empty line gives "No ROM selected" with no pause, and "Q" quits,
  // giving 3 menu prompts.
  Result m = run("--rom x.bin", "3abc\n" + std::string(50, 'z') + "\n2\n\nQ\n");
  EXPECT_EQ(m.code, 0);
  EXPECT_NE(m.out.find("Building Morrow Vale."), std::string::npos) << m.out;
  EXPECT_EQ(count(m.out, "Press Enter to return to the menu..."), 1) << m.out;
  EXPECT_NE(m.out.find("Type or paste the full path of your Pellow the Quillan ROM file"),
            std::string::npos);
  EXPECT_EQ(count(m.out, "No ROM selected.\n"), 1) << m.out;
  EXPECT_EQ(count(m.out, "Choose a game: "), 3) << m.out;
}

// The window is offered only with a desktop and a zenity to open it; Enter
// then takes the file the dialog chose.
TEST_F(BuilderProgram, RomPromptOffersTheWindowOnlyWhenItCanOpen) {
  bld_make_dirs(root + "/nobin");
  bld_make_dirs(root + "/bin");
  vt::write_file(root + "/picked.bin", std::string(300, 'x'));
  // This zenity prints the chosen path, which the program takes as the dialog's answer.
  vt::write_file(root + "/bin/zenity", "#!/bin/sh\necho '" + root + "/picked.bin'\n");
  ::chmod((root + "/bin/zenity").c_str(), 0755);
  const std::string window = "Press Enter to choose your Pellow the Quillan ROM file in a window,\n";
  const std::string typed = "\nType or paste the full path of your Pellow the Quillan ROM file";
  struct Case {
    const char* what;
    std::string env;
    bool offered;
  } cases[] = {
      {"no desktop", "PATH=" + root + "/bin", false},
      {"no zenity", "DISPLAY=:77 PATH=" + root + "/nobin", false},
      {"X desktop and zenity", "DISPLAY=:77 PATH=" + root + "/nobin:" + root + "/bin", true},
      {"Wayland desktop and zenity", "WAYLAND_DISPLAY=wayland-9 PATH=" + root + "/bin", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A single Enter: when the window is offered it opens the dialog and gets picked.bin, which is
    // rejected with exit 2. Otherwise it is an empty typed path, giving exit 1.
    Result r = run("--game pellow --no-pause", "\n", c.env);
    EXPECT_EQ(r.out.find(window) != std::string::npos, c.offered) << r.out;
    EXPECT_EQ(r.out.find(typed) != std::string::npos, !c.offered) << r.out;
    if (c.offered) {
      EXPECT_EQ(r.code, 2) << r.out;
      EXPECT_NE(r.out.find("This file was rejected: file size is not a Genesis ROM\n  " + root +
                           "/picked.bin\n"),
                std::string::npos)
          << r.out;
    } else {
      EXPECT_EQ(r.code, 1);
      EXPECT_NE(r.out.find("No ROM selected.\n"), std::string::npos) << r.out;
    }
  }
}

TEST_F(BuilderProgram, IncompleteToolsFolder) {
  // With one catalogue spec object gone, the output names the missing file, then the folder.
  std::remove((root + "/runtime/spec/pintle-marque.o").c_str());
  Result r = run("--no-pause", "");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("Missing: " + root + "/runtime/spec/pintle-marque.o\n"
                       "The tools folder is missing or incomplete:\n  " + root + "\n"),
            std::string::npos)
      << r.out;
}

TEST(BuilderTypedPath, Trimming) {
  ::setenv("HOME", "/home/player", 1);
  // Cases cover outer quotes and whitespace, backslash escapes, the '\'' join, and "~" expanded
  // only at the start (also inside quotes). A backslash inside single quotes stays literal.
  struct { const char* in; const char* out; } cases[] = {
      {"  \"/a b/c.bin\" \r\n", "/a b/c.bin"}, {"\t/x.md", "/x.md"}, {"\"\"", ""}, {"   ", ""},
      {"/plain path/x.bin", "/plain path/x.bin"},
      // What a terminal pastes when a file is dropped into it, or completes.
      {"'/roms/menu game.bin' ", "/roms/menu game.bin"},
      {"/roms/menu\\ game\\ \\(1\\).bin", "/roms/menu game (1).bin"},
      {"'/roms/it'\\''s.bin'", "/roms/it's.bin"},
      {"\"/roms/say \\\"hi\\\".bin\"", "/roms/say \"hi\".bin"},
      {"'/a\\b.bin'", "/a\\b.bin"},
      {"~/roms/x.bin", "/home/player/roms/x.bin"},
      {"'~/my roms/x.bin'", "/home/player/my roms/x.bin"},
      {"/roms/~/x.bin", "/roms/~/x.bin"},
      // An unmatched quote is part of the name.
      {"/roms/Bob's game.bin", "/roms/Bob's game.bin"},
  };
  for (auto c : cases) EXPECT_EQ(bld_trim_typed_path(c.in), c.out) << c.in;
}

// The typed forms reach the ROM check with the file's real name.
TEST_F(BuilderProgram, TypedPathsInShellFormsOpenTheFile) {
  bld_make_dirs(root + "/my roms");
  vt::write_file(root + "/my roms/bad rom.bin", std::string(300, 'x'));
  ::setenv("HOME", root.c_str(), 1);
  // The single-quoted, backslash-escaped and tilde forms of one path must each reach the size
  // check with the unescaped name.
  for (const std::string& typed :
       {"'" + root + "/my roms/bad rom.bin'", root + "/my\\ roms/bad\\ rom.bin",
        std::string("~/my\\ roms/bad\\ rom.bin")}) {
    SCOPED_TRACE(typed);
    Result r = run("--game pellow --no-pause", typed + "\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("This file was rejected: file size is not a Genesis ROM\n  " + root +
                         "/my roms/bad rom.bin\n"),
              std::string::npos)
        << r.out;
  }
}

}  // namespace
