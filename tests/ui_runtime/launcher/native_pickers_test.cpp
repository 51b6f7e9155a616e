// The desktop dialogs through a stand-in zenity, and pick requests choosing
// between them and the built-in browser.
#include "launcher/native_pickers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "c_harness.h"
#include "launcher/file_browser.h"
#include "launcher/pick_requests.h"
#include "launcher_pickers.h"
#include "picker_test_support.h"
#include "tempdir.h"

using picker_test::Answers;
using picker_test::ZenityStub;

namespace {

// Both filters on one table: the desktop check compares the extension after
// the last dot and ignores star-less patterns; the browser compares endings
// and takes a star-less pattern as a whole file name.
TEST(PickerFilters, DesktopCheckAndBrowserDifferOnlyAsDesigned) {
  // Each row gives the expected result of both filters. For example, "archive.tar.gz" against
  // "*.tar.gz" fails on the desktop, because its extension after the last dot is "gz", but passes
  // in the browser as an ending match. "GAME.CUE" against "*.cue" passes both, so neither filter
  // cares about case.
  struct Case {
    const char* path;
    std::vector<const char*> patterns;
    bool native, builtin;
  } cases[] = {
      {"/games/GAME.CUE", {"*.cue", "*.bin"}, true, true},
      {"/games/game.iso", {"*.cue", "*.bin"}, false, false},
      {"/games/README", {"*"}, true, true},
      {"/games/README", {"*.*"}, true, true},
      {"/games/game.cue", {"game.cue"}, false, true},  // star-less: an exact name
      {"/games/GAME.CUE", {"game.cue"}, false, true},
      {"/games/other.cue", {"game.cue"}, false, false},
      {"/games/archive.tar.gz", {"*.tar.gz"}, false, true},
      {"/games/archive.tar.gz", {"*.gz"}, true, true},
      {"/my.games/ROM", {"*.bin"}, false, false},  // the dot is in the folder
      {"/my.games/rom.BIN", {"*.bin"}, true, true},
      {"/games/game.iso", {"", "*.bin"}, false, true},  // an empty pattern passes all here
      {"/games/game.bin", {}, true, true},              // no filter
  };
  // The browser keeps its patterns in g_picker and this loop only appends to them. It is reset
  // before each row so one row's patterns do not carry into the next.
  for (const Case& c : cases) {
    EXPECT_EQ(native_picker_extension_allowed(c.path, c.patterns.data(), (int)c.patterns.size()),
              c.native)
        << c.path;
    builtin_picker_reset();
    for (const char* p : c.patterns) g_picker.patterns.push_back(p);
    EXPECT_EQ(builtin_picker_matches(c.path), c.builtin) << c.path;
  }
  // A null entry in the pattern array is passed over, so "a.bin" still matches the "*.bin" that
  // follows it.
  const char* null_first[] = {nullptr, "*.bin"};
  EXPECT_TRUE(native_picker_extension_allowed("a.bin", null_first, 2));
  EXPECT_TRUE(native_picker_extension_allowed("a.iso", null_first, -1))
      << "negative count: no check";
  // Clears g_picker so later tests start with a closed, empty browser.
  builtin_picker_reset();
}

// out, code and err are what the zenity stub prints and how it ends. The code "kill" stands for a
// killed process. display and zenity decide whether DISPLAY is set and whether zenity can be found
// on PATH.
struct PickCase {
  const char* name;
  std::string out, code, err;
  bool display = true, zenity = true;
  // expected
  int spawns;                                        // zenity runs (a refusal adds the warning box)
  std::optional<std::optional<std::string>> answer;  // completion at once (nullopt: not called)
  // browser is the expected g_picker.open and failed the expected g_native_picker_failed. No
  // display or no zenity opens the browser without setting the flag, while a broken run sets it.
  bool browser, failed;
};

// Completion answers of the table: a path, or null.
std::optional<std::string> chosen(const std::string& path) { return path; }
// Assigning kNull into PickCase::answer gives an engaged outer optional holding an empty inner
// one, meaning the completion was called with null. std::nullopt leaves the outer one empty,
// meaning it was not called at once.
const std::optional<std::string> kNull;

TEST(PickRequests, DesktopAnswersReachTheViewOnceAndFailuresFallBack) {
  vt::TempDir dir;
  // The path is 603 characters long ("/" plus 598 letters plus ".cue") and is answered in full;
  // the 5003-character p5000 is answered with null, and the browser does not open for it.
  const std::string p600 = "/" + std::string(598, 'a') + ".cue";
  const std::string p5000 = "/" + std::string(4998, 'b') + ".cue";
  // "cannot open display" exits 1 like "cancel", and only its stderr text separates the two. One
  // is a plain null answer, the other a fallback to the browser with the failure flag set.
  const PickCase cases[] = {
      {"chosen", "/games/Game Disc.CUE\n", "0", "", true, true, 1, chosen("/games/Game Disc.CUE"),
       false, false},
      {"cancel", "", "1", "", true, true, 1, kNull, false, false},
      {"refused type", "/games/game.iso\n", "0", "", true, true, 2, kNull, false, false},
      {"cannot open display", "", "1", "(zenity:7): Gtk-WARNING **: cannot open display: :99\n",
       true, true, 1, std::nullopt, true, true},
      {"other exit code", "", "5", "", true, true, 1, std::nullopt, true, true},
      {"killed", "", "kill", "", true, true, 1, std::nullopt, true, true},
      {"no zenity", "", "0", "", true, false, 0, std::nullopt, true, false},
      {"no display", "", "0", "", false, true, 0, std::nullopt, true, false},
      {"600-byte path", p600 + "\n", "0", "", true, true, 1, chosen(p600), false, false},
      {"5000-byte path", p5000 + "\n", "0", "", true, true, 1, kNull, false, false},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own stub directory, named after the case, so the call logs of different
    // cases stay apart.
    ZenityStub stub(dir.path() / c.name);
    stub.answer(c.out, c.code, c.err);
    if (!c.display) stub.env.unset("DISPLAY");
    // PATH points at a directory named "empty" so that no zenity is found there.
    if (!c.zenity) stub.env.set("PATH", (dir.path() / "empty").string());
    // Both globals are cleared so one case's browser or failure state cannot satisfy the next
    // case's checks.
    g_native_picker_failed = false;
    builtin_picker_reset();

    Answers a;
    PickRequest r;
    // The leading dash checks that the title stays inside the single "--title=" argument and is
    // never read as an option of its own.
    r.title = "-Pick game";
    r.patterns = {"*.cue", "*.bin"};
    // The "|" in the description becomes "/" on the command line, because zenity's --file-filter
    // uses " | " to separate the name from the patterns. Each pattern is also listed again in
    // upper case.
    r.filter_description = "Disc | image";
    r.completion = a.completion();
    ui_pick(nullptr, std::move(r));

    EXPECT_EQ(stub.calls(), c.spawns);
    // argv(n) is numbered from 1, so argv(1) holds the arguments of the first zenity run.
    if (c.spawns > 0) {
      EXPECT_EQ(stub.argv(1),
                (std::vector<std::string>{"--file-selection", "--title=-Pick game",
                                          "--file-filter=Disc / image | *.cue *.CUE *.bin *.BIN"}));
    }
    // A refused file type causes a second run, a warning box that has markup turned off and reuses
    // the request's title.
    if (c.spawns > 1) {
      const std::vector<std::string> box = stub.argv(2);
      ASSERT_GE(box.size(), 3u);
      EXPECT_EQ(box[0], "--warning");
      EXPECT_EQ(box[1], "--no-markup");
      EXPECT_EQ(box[2], "--title=-Pick game");
    }
    if (c.answer) {
      ASSERT_EQ(a.got.size(), 1u);
      EXPECT_EQ(a.got[0], *c.answer);
    } else {
      EXPECT_TRUE(a.got.empty());
    }
    EXPECT_EQ(g_picker.open, c.browser);
    EXPECT_EQ(g_native_picker_failed, c.failed);
    if (c.browser) {
      // The browser keeps the request and answers it once.
      EXPECT_STREQ(g_picker.title, "-Pick game");
      EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.cue", "*.bin"}));
      // Finishing with nullptr answers the waiting request with null exactly once, through the
      // completion it kept.
      builtin_picker_finish(nullptr);
      ASSERT_EQ(a.got.size(), 1u);
      EXPECT_EQ(a.got[0], std::nullopt);
    }
  }
  g_native_picker_failed = false;
}

TEST(PickRequests, ModesTitlesAndFiltersOnTheCommandLine) {
  vt::TempDir dir;
  ZenityStub stub(dir.path());
  // With an empty output and exit code 1 the stub acts as a cancel, so every request below
  // completes with null at once.
  stub.answer("", "1");
  struct Case {
    int mode;
    std::string title;
    std::vector<std::string> patterns;
    std::string description;
    std::vector<std::string> argv;
  } cases[] = {
      {pick_open_file, "", {}, "", {"--file-selection", "--title=Select file"}},
      {pick_save_file,
       "",
       {"*.mcd"},
       "",
       {"--file-selection", "--title=Save file", "--save", "--confirm-overwrite",
        "--file-filter=*.mcd | *.mcd *.MCD"}},
      {pick_folder,
       "",
       {"*.x"},
       "Ignored",
       {"--file-selection", "--title=Select folder", "--directory"}},
      {pick_open_file,
       "--help",
       {"*"},
       "All",
       {"--file-selection", "--title=--help", "--file-filter=All | *"}},
  };
  for (const Case& c : cases) {
    // The log is cleared so that argv(1) refers to this case's run and not to an earlier one.
    stub.reset_log();
    Answers a;
    PickRequest r;
    r.mode = c.mode;
    r.title = c.title;
    r.patterns = c.patterns;
    r.filter_description = c.description;
    r.completion = a.completion();
    ui_pick(nullptr, std::move(r));
    EXPECT_EQ(stub.argv(1), c.argv) << c.title << " mode " << c.mode;
    EXPECT_EQ(a.got, (std::vector<std::optional<std::string>>{std::nullopt}));
  }
  // A mode the dialogs do not know goes to the browser.
  stub.reset_log();
  g_native_picker_failed = false;
  PickRequest odd;
  odd.mode = 7;
  // Mode 7 sets no completion and never reaches zenity. It opens the browser and marks the desktop
  // dialog as failed.
  ui_pick(nullptr, std::move(odd));
  EXPECT_EQ(stub.calls(), 0);
  EXPECT_TRUE(g_picker.open);
  EXPECT_TRUE(g_native_picker_failed);
  builtin_picker_reset();
  g_native_picker_failed = false;
}

TEST(PickRequests, UnusableBufferOpensNoDialog) {
  vt::TempDir dir;
  ZenityStub stub(dir.path());
  stub.answer("/games/a.bin\n", "0");
  // buf is set to "old" so that the final check can show a zero-size buffer was left untouched.
  char buf[64] = "old";
  // A null or zero-size buffer makes the try functions return -1 and the bool functions return
  // false, and no dialog runs at all.
  EXPECT_EQ(launcher_try_pick_file("t", nullptr, 0, nullptr, nullptr, 64), -1);
  EXPECT_EQ(launcher_try_pick_save_file("t", nullptr, 0, nullptr, buf, 0), -1);
  EXPECT_EQ(launcher_try_pick_folder("t", nullptr, 10), -1);
  EXPECT_FALSE(launcher_pick_file("t", nullptr, 0, nullptr, buf, 0));
  EXPECT_FALSE(launcher_pick_rom(nullptr, 64));
  EXPECT_EQ(stub.calls(), 0);
  EXPECT_STREQ(buf, "old") << "a zero-size buffer is not written";

  // A path that does not fit the caller's buffer is refused, not cut.
  char small[8];
  // "/games/a.bin" needs 13 bytes with its terminator, so an 8-byte buffer gets 0 and is left as
  // an empty string. The 13-byte fits buffer below takes it exactly.
  EXPECT_EQ(launcher_try_pick_file(nullptr, nullptr, 0, nullptr, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
  char fits[13];
  EXPECT_TRUE(launcher_pick_rom(fits, sizeof fits));
  EXPECT_STREQ(fits, "/games/a.bin");
  // argv(stub.calls()) is the newest run, which shows pick_rom's default title.
  EXPECT_EQ(stub.argv(stub.calls())[1], "--title=Select game file");
}

TEST(PickRequests, NewRequestDropsTheOneWaitingInTheBrowser) {
  vt::TempDir dir;
  ZenityStub stub(dir.path());
  Answers first, second, third;

  // Without DISPLAY the first request waits in the browser.
  stub.env.unset("DISPLAY");
  ui_pick_file(nullptr, "First", {"*.bin"}, nullptr, first.completion());
  ASSERT_TRUE(g_picker.open);

  // The desktop answers the second request; the first is never answered.
  stub.env.set("DISPLAY", ":99");
  stub.answer("/games/b.bin\n", "0");
  // A desktop answer closes the browser, and the waiting first request is dropped without any call
  // to its completion.
  ui_pick_file(nullptr, "Second", {"*.bin"}, nullptr, second.completion());
  EXPECT_FALSE(g_picker.open);
  EXPECT_TRUE(first.got.empty());
  EXPECT_EQ(second.got, (std::vector<std::optional<std::string>>{std::string("/games/b.bin")}));

  // Two browser requests in a row: only the newer one answers.
  stub.env.unset("DISPLAY");
  ui_pick_folder(nullptr, "Third", first.completion());
  // first's completion is reused for "Third" and then replaced by "Fourth". Finishing with "/x"
  // reaches only third, so the replaced request is dropped silently.
  ui_pick_folder(nullptr, "Fourth", third.completion());
  EXPECT_STREQ(g_picker.title, "Fourth");
  builtin_picker_finish("/x");
  EXPECT_TRUE(first.got.empty());
  EXPECT_EQ(third.got, (std::vector<std::optional<std::string>>{std::string("/x")}));
  EXPECT_FALSE(g_picker.open);
}

// The real zenity, pointed at a display no server answers: it ends with 1
// like a cancel, and only its error text tells the two apart.
TEST(PickRequests, RealZenityWithoutAServerFallsBack) {
  if (access("/usr/bin/zenity", X_OK) != 0) GTEST_SKIP() << "zenity is not installed";
  picker_test::EnvGuard env;
  // PATH is limited to system directories so the real /usr/bin/zenity runs and no stub is found.
  // Removing WAYLAND_DISPLAY and GDK_BACKEND keeps it on the X display :987.
  env.set("PATH", "/usr/bin:/bin");
  env.set("DISPLAY", ":987");
  env.unset("WAYLAND_DISPLAY");
  env.unset("GDK_BACKEND");
  char buf[256] = "old";
  // Availability is still reported, since no server is contacted until the dialog actually runs.
  EXPECT_TRUE(launcher_native_file_picker_available());
  // The display error makes the call return -1 and leaves the buffer empty instead of "old".
  EXPECT_EQ(launcher_try_pick_file("Select game file", nullptr, 0, nullptr, buf, sizeof buf), -1);
  EXPECT_STREQ(buf, "");
}

TEST(PickerSelftest, ReportsWhatReallyHappened) {
  vt::TempDir dir;
  ZenityStub stub(dir.path());
  // Only "", "0" and exact lowercase "false" switch the self-test off, and so does leaving the
  // variable unset. In those cases it returns false and prints nothing, while "FALSE" and "00"
  // below switch it on.
  for (const char* off : {"", "0", "false"}) {
    stub.env.set("RECOMP_UI_PICKER_SELFTEST", off);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(launcher_file_picker_selftest()) << off;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << off;
  }
  stub.env.unset("RECOMP_UI_PICKER_SELFTEST");
  EXPECT_FALSE(launcher_file_picker_selftest());

  struct Case {
    const char* value;
    std::string out, code, err;
    bool display;
    std::string printed;
  } cases[] = {
      {"1", "/games/a.bin\n", "0", "", true,
       "[picker-selftest] native_available=1\n[picker-selftest] result=1 path=[/games/a.bin]\n"
       "[picker-selftest] builtin_fallback=no\n"},
      {"FALSE", "", "1", "", true,
       "[picker-selftest] native_available=1\n[picker-selftest] result=0 path=[]\n"
       "[picker-selftest] builtin_fallback=no\n"},
      {"yes", "", "1", "cannot open display: :99\n", true,
       "[picker-selftest] native_available=1\n[picker-selftest] result=0 path=[]\n"
       "[picker-selftest] builtin_fallback=yes\n"},
      {"00", "/games/a.bin\n", "0", "", false,
       "[picker-selftest] native_available=0\n[picker-selftest] result=0 path=[]\n"
       "[picker-selftest] builtin_fallback=yes\n"},
  };
  // Each case prints three lines: whether the desktop dialog is available, the result and path,
  // and whether it fell back to the browser. With no display zenity is never run, so the call
  // count is 0.
  for (const Case& c : cases) {
    stub.reset_log();
    stub.answer(c.out, c.code, c.err);
    stub.env.set("RECOMP_UI_PICKER_SELFTEST", c.value);
    if (c.display)
      stub.env.set("DISPLAY", ":99");
    else
      stub.env.unset("DISPLAY");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(launcher_file_picker_selftest()) << c.value;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.value;
    EXPECT_EQ(stub.calls(), c.display ? 1 : 0) << c.value;
  }
}

// A game written in C calls the dialogs through the public header alone.
TEST(PickersHeader, CompilesAsC) {
  // VORBEL_SOURCE names the source root and defaults to the current directory. The public header
  // is found under ui_runtime/include.
  const char* src = getenv("VORBEL_SOURCE");
  const std::string include = std::string(src ? src : ".") + "/ui_runtime/include";
  vt::TempDir dir;
  const std::string file = dir.file("uses_pickers.c");
  // The C source calls every public picker function, so a C++-only construct in the header would
  // fail to compile.
  ASSERT_TRUE(vt::write_file(file, R"(#include "launcher_pickers.h"
int use(void) {
  static const char* const patterns[] = {"*.cue", "*.bin"};
  char path[4096];
  bool ok = launcher_native_file_picker_available() && launcher_pick_rom(path, sizeof path);
  ok = ok || launcher_pick_file("Disc", patterns, 2, "Disc image", path, sizeof path);
  ok = ok || launcher_pick_save_file(0, 0, 0, 0, path, sizeof path);
  ok = ok || launcher_pick_folder(0, path, sizeof path);
  if (launcher_file_picker_selftest()) return 2;
  return (ok ? 1 : 0) + launcher_try_pick_file(0, patterns, 2, 0, path, sizeof path) +
         launcher_try_pick_save_file(0, 0, 0, 0, path, sizeof path) +
         launcher_try_pick_folder("Folder", path, sizeof path);
}
)"));
  // syntax_check_c returns the compiler's messages, so an empty string means the header compiled
  // as C.
  EXPECT_EQ(vt::syntax_check_c({file}, {"-I" + include}), "");
}

}  // namespace
