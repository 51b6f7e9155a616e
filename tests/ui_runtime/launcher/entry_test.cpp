// The launcher entry without a window: the window-size file, the result of a
// run for every launch action, the relaunch answer, the hand-off status line
// and the UTF-8-safe copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "launcher/entry.h"
#include "model/launcher_model.h"
#include "tempdir.h"

namespace {

// [window-size file]

TEST(LauncherWindowSize, ContentsGiveTheSize) {
  struct Row {
    const char* text;
    int w, h;
  } rows[] = {
      {"logical_width=1280\nlogical_height=720\n", 1280, 720},
      {"logical_width=1280 \t\r\nlogical_height=720  \n", 1280, 720},
      {"# note\r\nother=1\r\nlogical_width=1280\r\nlogical_height=720\r\n", 1280, 720},
      {"logical_width=1280\nlogical_height=720", 1280, 720},
      {"logical_width=+1280\nlogical_height= 720\n", 1280, 720},
      {"logical_width=200\nlogical_height=16384\n", 200, 16384},
      {"logical_width=800\nlogical_width=1280\nlogical_height=720\n", 1280, 720},
      // Anything wrong with one value drops both.
      {"logical_width=1280px\nlogical_height=720\n", 1100, 880},
      {"logical_width=1280 720\nlogical_height=720\n", 1100, 880},
      {"logical_width=199\nlogical_height=720\n", 1100, 880},
      {"logical_width=1280\nlogical_height=16385\n", 1100, 880},
      {"logical_width=\nlogical_height=720\n", 1100, 880},
      {"logical_width=99999999999999999999\nlogical_height=720\n", 1100, 880},
      {"logical_width=1280\n", 1100, 880},
      {"logical_width=1280\nlogical_width=abc\nlogical_height=720\n", 1100, 880},
      {" logical_width=1280\nlogical_height=720\n", 1100, 880},
      {"", 1100, 880},
  };
  // Each row rewrites the same file name in this one scratch folder, so a row sees only its own
  // contents.
  vt::TempDir t;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::string path = t.file("launcher-window.ini");
    ASSERT_TRUE(vt::write_file(path, r.text));
    // Both outputs start at zero; since failing rows expect 1100 by 880, this shows the read
    // always stores a size and falls back to that default whenever it rejects the file.
    int w = 0, h = 0;
    launcher_window_size_read(path, &w, &h);
    EXPECT_EQ(w, r.w);
    EXPECT_EQ(h, r.h);
  }
  // A file that does not exist also yields the 1100 by 880 default.
  int w = 0, h = 0;
  launcher_window_size_read(t.file("missing.ini"), &w, &h);
  EXPECT_EQ(w, 1100);
  EXPECT_EQ(h, 880);
}

TEST(LauncherWindowSize, FileSitsBesideTheSettingsFile) {
  struct Row {
    const char* settings;
    const char* expect;
  } rows[] = {
      {"/games/snes/config.ini", "/games/snes/launcher-window.ini"},
      {"C:\\games\\config.ini", "C:\\games\\launcher-window.ini"},
      {"config.ini", "launcher-window.ini"},
      {"/a\\b/c\\config.ini", "/a\\b/c\\launcher-window.ini"},
      {"a\\b/config.ini", "a\\b/launcher-window.ini"},
      {"/config.ini", "/launcher-window.ini"},
      {"", ""},
  };
  // The rows show that a slash or a backslash both count as the folder separator and the last one
  // wins, a bare name gives just the new name, and an empty settings path gives an empty result.
  for (const Row& r : rows) EXPECT_EQ(launcher_window_size_path(r.settings), r.expect) << r.settings;
  // A null settings path is accepted and gives an empty string, like the empty one.
  EXPECT_EQ(launcher_window_size_path(nullptr), "");
  // A long folder is used whole, never cut.
  std::string dir = "/" + std::string(3000, 'd') + "/";
  EXPECT_EQ(launcher_window_size_path((dir + "config.ini").c_str()), dir + "launcher-window.ini");
}

TEST(LauncherWindowSize, WriteReplacesTheFileWhole) {
  vt::TempDir t;
  std::string path = t.file("launcher-window.ini");
  // The 4096 bytes of '#' are longer than the new contents, so an exact match afterwards proves
  // the old file was cut to the new length, not overwritten at its start.
  ASSERT_TRUE(vt::write_file(path, std::string(4096, '#')));
  EXPECT_EQ(launcher_window_size_write(path, 1000, 700), 1);
  EXPECT_EQ(vt::read_file(path),
            "# Launcher dimensions in logical UI units.\nlogical_width=1000\nlogical_height=700\n");
  // Out of bounds: nothing is written.
  EXPECT_EQ(launcher_window_size_write(path, 199, 700), 0);
  EXPECT_EQ(launcher_window_size_write(path, 1000, 16385), 0);
  EXPECT_NE(vt::read_file(path).find("logical_width=1000\n"), std::string::npos);

  // A folder that is not there: one line, no file, nothing left behind.
  std::string bad = t.file("no-such-folder/launcher-window.ini");
  testing::internal::CaptureStderr();
  EXPECT_EQ(launcher_window_size_write(bad, 1000, 700), 0);
  std::string err = testing::internal::GetCapturedStderr();
  // rfind with position 0 only matches at the start, so this checks the prefix; the next check
  // proves the only newline is the final byte.
  EXPECT_EQ(err.rfind("[launcher] ", 0), 0u) << err;
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
}

// [result of a run]

struct ModelDeleter {
  // Releases with free to match the calloc in make_model.
  void operator()(LauncherModel* m) const { free(m); }
};
using ModelPtr = std::unique_ptr<LauncherModel, ModelDeleter>;

// calloc zeroes the whole model, so every path field starts as an empty string.
ModelPtr make_model() { return ModelPtr((LauncherModel*)calloc(1, sizeof(LauncherModel))); }

TEST(LauncherEntryResult, ActionRelaunchAndBufferTable) {
  const char* kRom = "/roms/game.sfc";       // 14 bytes
  const char* kExe = "/opt/Game/NewBuild";   // 18 bytes
  const int actions[] = {0, 1, 2, 3, 7};
  const char* relaunch[] = {"", kExe};
  // Buffer sizes: -1 null pointer, 0, too short, large.
  const int sizes[] = {-1, 0, 8, 512};
  // Covers every combination: 5 actions by 2 relaunch paths by 4 buffer sizes, 40 runs in all.
  for (int action : actions)
    for (const char* exe : relaunch)
      for (int size : sizes) {
        SCOPED_TRACE("action " + std::to_string(action) + " exe [" + exe + "] size " + std::to_string(size));
        ModelPtr m = make_model();
        strcpy(m->rom_path, kRom);
        strcpy(m->relaunch_exe, exe);
        auto settings = std::make_unique<LauncherSettings>();
        // The netplay fields are filled with known values so that a quit clearing them is visible.
        memset(settings->netplay_match, 0x5A, sizeof settings->netplay_match);
        settings->netplay_match_extra = 7;
        char out[512];
        // The "mark" text shows whether the call wrote to the buffer at all.
        strcpy(out, "mark");
        testing::internal::CaptureStderr();
        // A negative size stands for a null buffer, passed with length 0.
        int result = launcher_entry_finish(m.get(), settings.get(), action, "/arg/rom.sfc",
                                           size < 0 ? nullptr : out, size < 0 ? 0 : (size_t)size);
        std::string err = testing::internal::GetCapturedStderr();

        bool plays = action == 1 || action == 3;
        // Action 1 returns 0, action 3 returns 3, and every other action, including the unknown 7,
        // returns 1.
        EXPECT_EQ(result, action == 1 ? 0 : action == 3 ? 3 : 1);
        // No ROM path is written unless the action plays, and a null or zero-length buffer is left
        // alone.
        if (!plays || size <= 0) {
          EXPECT_STREQ(out, "mark");
        } else if (size == 8) {
          EXPECT_STREQ(out, "") << "a cut path would name another file";
          EXPECT_EQ(err.rfind("[launcher] ", 0), 0u) << err;
        } else {
          EXPECT_STREQ(out, kRom);
        }
        char answer[64];
        strcpy(answer, "mark");
        // The relaunch answer is read after each run and reflects that run only: it is set only by
        // action 3 with a non-empty path.
        int has = recomp_launcher_relaunch_exe(answer, sizeof answer);
        bool expect_exe = action == 3 && exe[0];
        EXPECT_EQ(has, expect_exe ? 1 : 0);
        EXPECT_STREQ(answer, expect_exe ? kExe : "");
        // A quit leaves no match behind; play and relaunch keep it.
        EXPECT_EQ(settings->netplay_match[239], plays ? 0x5A : 0);
        EXPECT_EQ(settings->netplay_match[0], plays ? 0x5A : 0);
        EXPECT_EQ(settings->netplay_match_extra, plays ? 7u : 0u);
      }
}

TEST(LauncherEntryResult, RomFallsBackToTheArgumentThenEmpty) {
  ModelPtr m = make_model();
  char out[64];
  // Settings may be null. With an empty model the argument path is used, and with no argument the
  // result is empty.
  EXPECT_EQ(launcher_entry_finish(m.get(), nullptr, 1, "/arg/rom.sfc", out, sizeof out), 0);
  EXPECT_STREQ(out, "/arg/rom.sfc");
  EXPECT_EQ(launcher_entry_finish(m.get(), nullptr, 1, nullptr, out, sizeof out), 0);
  EXPECT_STREQ(out, "");
  strcpy(m->rom_path, "/roms/game.sfc");
  strcpy(m->patched_rom_path, "/cache/patched.sfc");
  // A non-empty patched path beats both the model's ROM path and the argument.
  EXPECT_EQ(launcher_entry_finish(m.get(), nullptr, 3, "/arg/rom.sfc", out, sizeof out), 3);
  EXPECT_STREQ(out, "/cache/patched.sfc");
  // Exactly fitting (15 bytes with the terminator) is whole.
  char fit[15];
  // With the patched path emptied again, the model's ROM path is used.
  strcpy(m->patched_rom_path, "");
  EXPECT_EQ(launcher_entry_finish(m.get(), nullptr, 1, nullptr, fit, sizeof fit), 0);
  EXPECT_STREQ(fit, "/roms/game.sfc");
}

TEST(LauncherEntryResult, RelaunchAnswerIsWholeOrNothing) {
  ModelPtr m = make_model();
  strcpy(m->relaunch_exe, "/opt/Game/NewBuild");  // 18 bytes
  // A null buffer with zero size still records the relaunch path and returns 3.
  ASSERT_EQ(launcher_entry_finish(m.get(), nullptr, 3, nullptr, nullptr, 0), 3);
  char buf[32];
  // A null buffer gets 0 regardless of the size given.
  EXPECT_EQ(recomp_launcher_relaunch_exe(nullptr, 32), 0);
  strcpy(buf, "mark");
  EXPECT_EQ(recomp_launcher_relaunch_exe(buf, 0), 0);
  EXPECT_STREQ(buf, "mark");
  // 19 bytes is the 18-character path plus its terminator, the smallest size that succeeds.
  EXPECT_EQ(recomp_launcher_relaunch_exe(buf, 19), 1);
  EXPECT_STREQ(buf, "/opt/Game/NewBuild");
  testing::internal::CaptureStderr();
  // One byte short: the result is 0, the buffer is emptied, and one log line explains why.
  EXPECT_EQ(recomp_launcher_relaunch_exe(buf, 18), 0) << "a cut path would start another program";
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(err.rfind("[launcher] ", 0), 0u) << err;
  // The full 511 characters of the model's field come back whole.
  memset(m->relaunch_exe, 'x', sizeof m->relaunch_exe - 1);
  m->relaunch_exe[sizeof m->relaunch_exe - 1] = 0;
  ASSERT_EQ(launcher_entry_finish(m.get(), nullptr, 3, nullptr, nullptr, 0), 3);
  char big[600];
  EXPECT_EQ(recomp_launcher_relaunch_exe(big, sizeof big), 1);
  EXPECT_EQ(strlen(big), 511u);
}

// [hand-off status line]

TEST(LauncherStatusJson, AlwaysOneValidJsonLine) {
  // Success is exactly the object followed by a newline, 12 bytes in all.
  EXPECT_EQ(launcher_status_json(true, nullptr), "{\"ok\":true}\n");
  EXPECT_EQ(launcher_status_json(true, nullptr).size(), 12u);
  struct Row {
    std::string why;
    std::string line;   // expected bytes
    std::string parsed; // the reason as a JSON reader sees it
  } rows[] = {
      {"plain", "{\"ok\":false,\"why\":\"plain\"}\n", "plain"},
      {"a\"b\\c\nd\x01\x1f", "{\"ok\":false,\"why\":\"a\\\"b\\\\c d  \"}\n", "a\"b\\c d  "},
      {"caf\xC3\xA9 \xF0\x9F\x8E\xAE", "{\"ok\":false,\"why\":\"caf\xC3\xA9 \xF0\x9F\x8E\xAE\"}\n",
       "caf\xC3\xA9 \xF0\x9F\x8E\xAE"},
      {"x\xFFy", "{\"ok\":false,\"why\":\"x\\ufffdy\"}\n", "x\xEF\xBF\xBDy"},
      {"\xC0\xAF", "{\"ok\":false,\"why\":\"\\ufffd\\ufffd\"}\n", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "{\"ok\":false,\"why\":\"\\ufffd\\ufffd\\ufffd\"}\n",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"end\xE2\x82", "{\"ok\":false,\"why\":\"end\\ufffd\\ufffd\"}\n", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xF4\x90\x80\x80", "{\"ok\":false,\"why\":\"\\ufffd\\ufffd\\ufffd\\ufffd\"}\n",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    std::string line = launcher_status_json(false, r.why.c_str());
    EXPECT_EQ(line, r.line);
    // Parsing throws on malformed JSON, so every row must also be a valid JSON line.
    nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_EQ(j["ok"], false);
    EXPECT_EQ(j["why"].get<std::string>(), r.parsed);
  }
}

// [UTF-8-safe copy]

TEST(LauncherCopyUtf8, CutsOnlyBetweenCharacters) {
  struct Row {
    const char* text;
    size_t size;
    const char* expect;
    // whole is 1 only when the text fit completely.
    int whole;
  } rows[] = {
      {"abc", 4, "abc", 1},
      {"abcd", 4, "abc", 0},
      {"h\xC3\xA9llo", 3, "h", 0},
      {"h\xC3\xA9llo", 4, "h\xC3\xA9", 0},
      {"\xF0\x9F\x8E\xAE!", 4, "", 0},
      {"\xF0\x9F\x8E\xAE!", 5, "\xF0\x9F\x8E\xAE", 0},
      {"", 1, "", 1},
  };
  for (const Row& r : rows) {
    char buf[16];
    // The buffer is pre-filled with '#' so that a missing terminator would make the string
    // comparison fail.
    memset(buf, '#', sizeof buf);
    EXPECT_EQ(launcher_copy_utf8(buf, r.size, r.text), r.whole) << r.text;
    EXPECT_STREQ(buf, r.expect) << r.text;
  }
  // A null destination returns 0 without copying.
  EXPECT_EQ(launcher_copy_utf8(nullptr, 4, "abc"), 0);
}

}  // namespace
