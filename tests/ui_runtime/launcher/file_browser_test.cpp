// The built-in browser on small folders, driven through windowless Dear ImGui
// frames; and the ROM, disc and BIOS requests that open it.
#include "launcher/file_browser.h"

#include <gtest/gtest.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launcher/media_pickers.h"
#include "launcher/pick_requests.h"
#include "model/launcher_model.h"
#include "picker_test_support.h"
#include "tempdir.h"

namespace fs = std::filesystem;
using picker_test::Answers;
using picker_test::EnvGuard;
using picker_test::ImguiFrame;
using picker_test::ZenityStub;

namespace {

// On failure the message names the path. The file's only content is "x".
void touch(const fs::path& p) { ASSERT_TRUE(vt::write_file(p.string(), "x")) << p; }

// Runs a test body in another working folder.
struct InFolder {
  std::string old;
  explicit InFolder(const fs::path& p) {
    char buf[4096];
    old = getcwd(buf, sizeof buf) ? buf : "/";
    fs::create_directories(p);
    EXPECT_EQ(chdir(p.c_str()), 0);
  }
  // The result of chdir is discarded with (void)!; a destructor has no way to report it.
  ~InFolder() { (void)!chdir(old.c_str()); }
};

// Opens the browser without a desktop dialog.
void open_request(int mode, const std::string& start, std::vector<std::string> patterns, Answers* a,
                  const std::string& description = "") {
  PickRequest r;
  r.mode = mode;
  r.start_path = start;
  r.patterns = std::move(patterns);
  r.filter_description = description;
  if (a) r.completion = a->completion();
  open_builtin_picker(nullptr, std::move(r));
}

// Reads the hits recorded by the most recent frame. It keeps the "row:" entries in the order they
// were drawn and strips that four-character prefix.
std::vector<std::string> row_names(const ImguiFrame& ui) {
  std::vector<std::string> out;
  for (const BuiltinPickerHit& h : builtin_picker_hits())
    if (h.name.rfind("row:", 0) == 0) out.push_back(h.name.substr(4));
  (void)ui;
  return out;
}

// g_picker is shared state, so a reset both before and after keeps one test's browser from
// carrying into the next.
class Browser : public ::testing::Test {
 protected:
  void SetUp() override { builtin_picker_reset(); }
  void TearDown() override { builtin_picker_reset(); }
  vt::TempDir dir;
  ImguiFrame ui;
};

// There are three folders (the link to zeta counts as one) followed by four files. The dangling
// link, notes.txt and disc.cue.bak are dropped, and Game.CUE passes "*.cue" whatever its case.
TEST_F(Browser, FoldersFirstThenFilesByLowerCasedName) {
  const fs::path d = dir.path();
  fs::create_directories(d / "zeta");
  fs::create_directories(d / "my.games");
  for (const char* f :
       {"alpha.bin", "file2.bin", "File10.bin", "Game.CUE", "notes.txt", "disc.cue.bak"})
    touch(d / f);
  fs::create_symlink(d / "zeta", d / "link-to-zeta");
  fs::create_symlink(d / "missing", d / "dangling.bin");

  Answers a;
  open_request(pick_open_file, d.string(), {"*.bin", "*.cue"}, &a);
  ui.frame();
  ui.frame();
  // "file10" sorts before "file2": byte order of the lower-cased names.
  EXPECT_EQ(row_names(ui),
            (std::vector<std::string>{"link-to-zeta", "my.games", "zeta", "alpha.bin", "File10.bin",
                                      "file2.bin", "Game.CUE"}));
  std::vector<PickerEntry> entries;
  ASSERT_TRUE(builtin_picker_list(d.c_str(), pick_open_file, &entries));
  // 7 = 3 folders + alpha, File10, file2 and Game.CUE.
  ASSERT_EQ(entries.size(), 7u);
  EXPECT_EQ(entries[0].path, (d / "link-to-zeta").string());
  EXPECT_TRUE(entries[0].is_dir) << "a link to a folder is a folder";
  EXPECT_FALSE(entries[3].is_dir);

  // Only link-to-zeta, my.games and zeta remain.
  ASSERT_TRUE(builtin_picker_list(d.c_str(), pick_folder, &entries));
  EXPECT_EQ(entries.size(), 3u) << "folder mode lists folders only";
  // A folder that does not exist gives false rather than an empty list.
  EXPECT_FALSE(builtin_picker_list((d / "none").c_str(), pick_open_file, &entries));

  // A file that appears is listed after a press, not only after a second.
  touch(d / "beta.bin");
  // A row click selects the file and re-reads the folder. beta.bin then sorts right after
  // alpha.bin, at index 3 + 1 = 4.
  ASSERT_TRUE(ui.click("row:alpha.bin"));
  EXPECT_EQ(std::string(g_picker.selection), (d / "alpha.bin").string());
  ui.frame();
  EXPECT_EQ(row_names(ui)[4], "beta.bin");
  // Without a press: at the next check, once a second.
  touch(d / "gamma.bin");
  ui.frame();
  // 8 = the 7 first rows + beta.bin. gamma.bin waits for the timed re-read.
  EXPECT_EQ(row_names(ui).size(), 8u) << "not yet";
  // One frame of 1.1 s pushes the elapsed time past a second. The frame after it, at normal speed,
  // shows the new listing.
  ImGui::GetIO().DeltaTime = 1.1f;
  ui.frame();
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  ui.frame();
  EXPECT_EQ(row_names(ui).size(), 9u);
  // Selecting rows never finishes the request, so the completion has not run.
  EXPECT_TRUE(a.got.empty());
}

// Each case fixes start path, ROM, AppImage and HOME, then checks where the browser opens. An
// existing start file opens in its folder and is preselected, except in folder mode. An existing
// start folder is used as it is. Otherwise the ROM, the AppImage's folder, HOME and finally the
// working folder are tried, in that order.
TEST_F(Browser, StartFolderChain) {
  const fs::path d = dir.path();
  fs::create_directories(d / "roms");
  fs::create_directories(d / "app");
  fs::create_directories(d / "home");
  fs::create_directories(d / "cwd");
  touch(d / "roms" / "start.cue");
  touch(d / "roms" / "current.bin");
  // An existing file whose path text is too long for the fields.
  std::string long_start = d.string();
  while (long_start.size() < 4200) long_start += "/.";
  long_start += "/roms/start.cue";

  auto model = std::make_unique<LauncherModel>();
  // Every field starts zeroed, so rom_path is empty unless a case writes one.
  memset(model.get(), 0, sizeof *model);
  InFolder in(d / "cwd");
  const std::string cwd = (d / "cwd").string();
  auto at = [&d](const char* name) { return (d / name).string(); };

  struct Case {
    const char* name;
    int mode;
    std::string start, rom, appimage, home;
    std::string folder, selection;
  } cases[] = {
      {"start file", pick_open_file, at("roms/start.cue"), "", "", "", at("roms"),
       at("roms/start.cue")},
      {"start file, save", pick_save_file, at("roms/start.cue"), "", "", "", at("roms"),
       at("roms/start.cue")},
      {"start file, folder mode", pick_folder, at("roms/start.cue"), "", "", "", at("roms"), ""},
      {"start folder", pick_open_file, at("app"), at("roms/current.bin"), "", "", at("app"), ""},
      {"missing start: the ROM", pick_open_file, at("roms/none.cue"), at("roms/current.bin"), "",
       "", at("roms"), at("roms/current.bin")},
      {"too long start: the ROM", pick_open_file, long_start, at("roms/current.bin"), "", "",
       at("roms"), at("roms/current.bin")},
      {"AppImage folder", pick_open_file, "", "", at("app/Game.AppImage"), at("home"), at("app"),
       ""},
      {"AppImage in a missing folder: HOME", pick_open_file, "", "", at("gone/Game.AppImage"),
       at("home"), at("home"), ""},
      {"missing HOME: working folder", pick_open_file, "", "", "", at("gone"), cwd, ""},
  };
  // The EnvGuard is made anew in each iteration, so each case's HOME and AppImage variable are
  // undone before the next case.
  for (const Case& c : cases) {
    EnvGuard env;
    if (c.appimage.empty())
      env.unset("RECOMP_APPIMAGE_PATH");
    else
      env.set("RECOMP_APPIMAGE_PATH", c.appimage);
    env.set("HOME", c.home);
    // An empty c.rom leaves rom_path empty, which lets the chain reach AppImage, HOME or the
    // working folder.
    snprintf(model->rom_path, sizeof model->rom_path, "%s", c.rom.c_str());
    PickRequest r;
    r.mode = c.mode;
    r.start_path = c.start;
    open_builtin_picker(model.get(), std::move(r));
    EXPECT_TRUE(g_picker.open) << c.name;
    EXPECT_EQ(std::string(g_picker.folder), c.folder) << c.name;
    EXPECT_EQ(std::string(g_picker.selection), c.selection) << c.name;
    EXPECT_TRUE(g_picker.focus_name) << c.name;
  }
  // The File field has the focus, its preselected text ready to be typed over.
  PickRequest r;
  r.start_path = (d / "roms/start.cue").string();
  // With a null model, the default mode opens at start.cue. After two frames the focused File
  // field replaces the whole preselected text with what is typed.
  open_builtin_picker(nullptr, std::move(r));
  ui.frame();
  ui.frame();
  ui.type("x.cue");
  EXPECT_STREQ(g_picker.selection, "x.cue");
}

// The first press of main on an existing file only arms, and a second press on the same file
// replaces it.
TEST_F(Browser, OverwriteNeedsConfirmingTheSameFile) {
  const fs::path d = dir.path();
  touch(d / "a.sav");
  touch(d / "b.sav");
  Answers a;
  open_request(pick_save_file, d.string(), {"*.sav"}, &a);

  ASSERT_TRUE(ui.click("row:a.sav"));
  ASSERT_TRUE(ui.click("main"));
  EXPECT_TRUE(g_picker.overwrite_armed);
  EXPECT_STREQ(g_picker.message, "That file already exists. Press Overwrite to replace it.");

  // Another file clicked: the confirmation was for a.sav, not for b.sav.
  ASSERT_TRUE(ui.click("row:b.sav"));
  EXPECT_FALSE(g_picker.overwrite_armed);
  ASSERT_TRUE(ui.click("main"));
  EXPECT_TRUE(a.got.empty()) << "b.sav must not be replaced unconfirmed";
  EXPECT_TRUE(g_picker.overwrite_armed);

  // Editing the name disarms too.
  ASSERT_TRUE(ui.click("selection"));
  ui.type("x");
  EXPECT_FALSE(g_picker.overwrite_armed);
  ui.key(ImGuiKey_Backspace);
  ASSERT_TRUE(ui.click("main"));
  EXPECT_TRUE(a.got.empty());
  ASSERT_TRUE(ui.click("main"));
  EXPECT_EQ(a.got, (std::vector<std::optional<std::string>>{(d / "b.sav").string()}));
  EXPECT_FALSE(g_picker.open);
}

// The working folder is set to work, so a bare name that resolved against it would wrongly find
// other.bin. Bare names must resolve against the folder the browser shows.
TEST_F(Browser, TypedNamesAreTakenInTheFolderShown) {
  const fs::path d = dir.path();
  fs::create_directories(d / "listed");
  fs::create_directories(d / "work");
  touch(d / "listed" / "game.bin");
  touch(d / "work" / "other.bin");
  InFolder in(d / "work");

  struct Case {
    const char* name;
    int mode;
    std::string typed;
    std::optional<std::string> finished;  // nullopt: still open
    const char* message;
  } cases[] = {
      // Exists in the listed folder, not in the working folder.
      {"open: name in the folder shown", pick_open_file, "game.bin",
       (d / "listed/game.bin").string(), ""},
      {"open: name only in the working folder", pick_open_file, "other.bin", std::nullopt,
       "Select an existing file matching: Games"},
      {"open: full path", pick_open_file, (d / "work/other.bin").string(),
       (d / "work/other.bin").string(), ""},
      {"save: name only", pick_save_file, "new.sav", (d / "listed/new.sav").string(), ""},
      {"save: full path", pick_save_file, (d / "work/new.sav").string(),
       (d / "work/new.sav").string(), ""},
      {"save: missing folder", pick_save_file, (d / "gone/new.sav").string(), std::nullopt,
       "That folder does not exist."},
      {"save: no name", pick_save_file, "sub/", std::nullopt, "Type a file name to save as."},
  };
  for (const Case& c : cases) {
    Answers a;
    open_request(c.mode, (d / "listed").string(), {"*.bin", "*.sav"}, &a, "Games");
    ui.frame();
    ui.frame();
    ui.type(c.typed);
    ASSERT_EQ(std::string(g_picker.selection), c.typed) << c.name;
    ASSERT_TRUE(ui.click("main")) << c.name;
    if (c.finished) {
      EXPECT_EQ(a.got, (std::vector<std::optional<std::string>>{*c.finished})) << c.name;
      EXPECT_FALSE(g_picker.open) << c.name;
    } else {
      EXPECT_TRUE(a.got.empty()) << c.name;
      EXPECT_STREQ(g_picker.message, c.message) << c.name;
    }
    // Each case opens a fresh request with fresh Answers, so the browser is closed and reset
    // between cases.
    builtin_picker_reset();
  }
}

// Folder mode is opened at "/". HOME is pointed at sub, so the Home button has a known target.
TEST_F(Browser, NavigationUpHomeFolderFieldAndCancel) {
  const fs::path d = dir.path();
  fs::create_directories(d / "sub" / "deeper");
  EnvGuard env;
  env.set("HOME", (d / "sub").string());
  Answers a;
  open_request(pick_folder, "/", {}, &a);
  ASSERT_TRUE(ui.click("up"));
  EXPECT_STREQ(g_picker.folder, "/") << "Up at the root keeps the root";

  // HOME is sub, whose only folder is deeper.
  ASSERT_TRUE(ui.click("home"));
  EXPECT_EQ(std::string(g_picker.folder), (d / "sub").string());
  EXPECT_EQ(row_names(ui), (std::vector<std::string>{"deeper"}));
  // In folder mode a row click enters the folder, and Up goes back to sub.
  ASSERT_TRUE(ui.click("row:deeper"));
  EXPECT_EQ(std::string(g_picker.folder), (d / "sub/deeper").string());
  ASSERT_TRUE(ui.click("up"));
  EXPECT_EQ(std::string(g_picker.folder), (d / "sub").string());

  // A typed folder that does not exist: message on Enter, no rows.
  ASSERT_TRUE(ui.click("folder"));
  ui.type("/nothing");
  ui.key(ImGuiKey_Enter);
  EXPECT_STREQ(g_picker.message, "That folder does not exist or cannot be opened.");
  ui.frame();
  EXPECT_TRUE(row_names(ui).empty());
  // Main refuses while the shown folder could not be opened.
  ASSERT_TRUE(ui.click("main"));
  EXPECT_STREQ(g_picker.message, "Open an existing folder first.");

  // Cancel completes once with nullopt and closes the browser. The title falls back to "Select
  // file".
  ASSERT_TRUE(ui.click("cancel"));
  EXPECT_EQ(a.got, (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_FALSE(g_picker.open);
  EXPECT_STREQ(g_picker.title, "Select file");
  ui.frame();
  // The modal is drawn only while open, so one more frame removes the "main" button.
  EXPECT_EQ(ui.find("main"), nullptr) << "the modal is gone";
}

// Dear ImGui reads "##" and "###" in a label as ID markers. These names check that each file still
// gets its own row and selection.
TEST_F(Browser, NamesWithIdMarkersAreDistinctRows) {
  const fs::path d = dir.path();
  touch(d / "a###x.bin");
  touch(d / "b###x.bin");
  touch(d / "c##y.bin");
  Answers a;
  open_request(pick_open_file, d.string(), {"*.bin"}, &a);
  for (const char* name : {"b###x.bin", "a###x.bin", "c##y.bin"}) {
    ASSERT_TRUE(ui.click(std::string("row:") + name)) << name;
    EXPECT_EQ(std::string(g_picker.selection), (d / name).string()) << name;
  }
  ASSERT_TRUE(ui.click("main"));
  EXPECT_EQ(a.got, (std::vector<std::optional<std::string>>{(d / "c##y.bin").string()}));
}

// [SECTION] ROM, disc and BIOS requests

class MediaPickers : public ::testing::Test {
 protected:
  // The executable-folder override and HOME both point at the temporary folder, so any fallback
  // start lands there. disc_slot_selected starts at -1.
  void SetUp() override {
    builtin_picker_reset();
    model = std::make_unique<LauncherModel>();
    memset(model.get(), 0, sizeof *model);
    model->disc_slot_selected = -1;
    model->profile = &kSystemProfilePsx;
    lm_set_exe_dir_override(dir.path().c_str());
    // No desktop dialog: every request shows in the built-in browser.
    env.unset("DISPLAY");
    env.unset("WAYLAND_DISPLAY");
    env.unset("RECOMP_DISC_HINT");
    env.set("HOME", dir.path().string());
  }
  void TearDown() override {
    builtin_picker_reset();
    lm_set_exe_dir_override(nullptr);
  }
  vt::TempDir dir;
  EnvGuard env;
  std::unique_ptr<LauncherModel> model;
};

TEST_F(MediaPickers, RequestsOpenWhereTheMediaIsAndFeedTheModel) {
  const fs::path d = dir.path();
  InFolder in(d / "cwd");
  fs::create_directories(d / "roms");
  fs::create_directories(d / "hint");
  touch(d / "roms" / "game.cue");
  touch(d / "hint" / "disc1.cue");
  touch(d / "roms" / "scph1001.bin");

  // The profile's filter stands in when the host gave none.
  const char* const* pats;
  int count;
  const char* desc;
  // With no host patterns the model gives the profile's ROM filter. Once disc_patterns are set,
  // the host's list and label are returned as they are.
  rom_picker_filter(model.get(), &pats, &count, &desc);
  ASSERT_EQ(count, kSystemProfilePsx.rom_pattern_count);
  const char* host_pats[] = {"*.m3u"};
  model->disc_patterns = host_pats;
  model->disc_pattern_count = 1;
  model->disc_pattern_label = "Playlists";
  rom_picker_filter(model.get(), &pats, &count, &desc);
  EXPECT_EQ(pats, host_pats);
  EXPECT_STREQ(desc, "Playlists");

  // No usable ROM: the hint; a hint naming a folder is ignored.
  env.set("RECOMP_DISC_HINT", (d / "hint").string());
  // With no rom_path and a hint that names a folder, the start falls back to HOME, which is d.
  request_rom_picker(model.get(), "", pats, count, desc, true);
  EXPECT_STREQ(g_picker.title, "Select game file");
  EXPECT_EQ(std::string(g_picker.folder), d.string()) << "HOME";
  env.set("RECOMP_DISC_HINT", (d / "hint/disc1.cue").string());
  // A hint that names a file is preselected. The last argument set to true embeds the browser in
  // the wizard.
  request_rom_picker(model.get(), "Select Disc", pats, count, desc, true);
  EXPECT_STREQ(g_picker.title, "Select Disc");
  EXPECT_EQ(std::string(g_picker.selection), (d / "hint/disc1.cue").string());
  EXPECT_TRUE(g_picker.embed_in_wizard);
  EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.m3u"}));
  EXPECT_EQ(g_picker.filter_description, "Playlists");

  // A pick makes the file the current image; a cancel changes nothing.
  builtin_picker_finish((d / "roms/game.cue").c_str());
  EXPECT_EQ(std::string(model->rom_path), (d / "roms/game.cue").string());
  // With rom_path now set, the ROM is preselected ahead of the hint.
  request_rom_picker(model.get(), "Select Disc", pats, count, desc, false);
  EXPECT_EQ(std::string(g_picker.selection), (d / "roms/game.cue").string())
      << "the ROM comes first";
  EXPECT_FALSE(g_picker.embed_in_wizard);
  // A null finish is a cancel and keeps the stored ROM.
  builtin_picker_finish(nullptr);
  EXPECT_EQ(std::string(model->rom_path), (d / "roms/game.cue").string());
  // A path longer than the model's field is refused rather than stored cut.
  std::string long_pick = d.string();
  while (long_pick.size() < 600) long_pick += "/.";
  long_pick += "/roms/game.cue";
  request_rom_picker(model.get(), "t", pats, count, desc, false);
  builtin_picker_finish(long_pick.c_str());
  EXPECT_EQ(std::string(model->rom_path), (d / "roms/game.cue").string());

  // Disc slots: the wizard's fixed filter; the pick lands in the slot.
  LauncherDiscEntry discs[2] = {{1, "Disc 1", ""}, {2, "Disc 2", ""}};
  model->discs = discs;
  model->disc_count = 2;
  model->disc_slot_selected = 0;
  request_disc_slot_picker(model.get(), 1, "Select Disc 2 (.cue/.bin/.car/.chd)", kDiscPatterns, 6,
                           kDiscPatternsDescription, true);
  EXPECT_EQ(g_picker.patterns.size(), 6u);
  EXPECT_TRUE(builtin_picker_matches("/x/DISC2.ISO"))
      << "img and iso pass though the title omits them";
  builtin_picker_finish((d / "hint/disc1.cue").c_str());
  EXPECT_EQ(std::string(launcher_model_disc_path(model.get(), 1)), (d / "hint/disc1.cue").string());
  // A cancelled slot request leaves slot 0's path empty.
  request_disc_slot_picker(model.get(), 0, "t", kDiscPatterns, 6, kDiscPatternsDescription, true);
  builtin_picker_finish(nullptr);
  EXPECT_EQ(std::string(launcher_model_disc_path(model.get(), 0)), "");

  // BIOS: default filter when the host's count is 0, start at the current BIOS.
  const char* host_bios[] = {"*.img"};
  model->bios_patterns = host_bios;
  model->bios_pattern_count = 0;
  snprintf(model->settings.bios_path, sizeof model->settings.bios_path, "%s",
           (d / "roms/scph1001.bin").c_str());
  request_bios_picker(model.get(), nullptr, false);
  EXPECT_STREQ(g_picker.title, "Select BIOS file");
  EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.bin", "*.rom"}));
  EXPECT_EQ(g_picker.filter_description, "BIOS image (.bin .rom)");
  EXPECT_EQ(std::string(g_picker.selection), (d / "roms/scph1001.bin").string());
  builtin_picker_finish(nullptr);
  EXPECT_EQ(std::string(model->settings.bios_path), (d / "roms/scph1001.bin").string());
  // A count of 1 uses the host's "*.img", described only as "BIOS image".
  model->bios_pattern_count = 1;
  request_bios_picker(model.get(), "Select GBA BIOS (gba_bios.bin)", true);
  EXPECT_EQ(g_picker.patterns, (std::vector<std::string>{"*.img"}));
  EXPECT_EQ(g_picker.filter_description, "BIOS image");
  touch(d / "roms" / "other.img");
  builtin_picker_finish((d / "roms/other.img").c_str());
  EXPECT_EQ(std::string(model->settings.bios_path), (d / "roms/other.img").string());

  // The title includes bios_name once it is set.
  EXPECT_STREQ(named_bios_picker_title(model.get()), "Select BIOS file");
  model->bios_name = "SCPH-1001";
  EXPECT_STREQ(named_bios_picker_title(model.get()), "Select SCPH-1001");
}

// With ZenityStub in place the request uses the desktop dialog. The first answer names a file that
// was never created, so a warning box is shown, the BIOS stays empty and the built-in browser does
// not open. An existing file is taken.
TEST_F(MediaPickers, DesktopDialogRefusalChangesNothing) {
  const fs::path d = dir.path();
  InFolder in(d / "cwd");
  ZenityStub stub(d);
  touch(d / "SCPH1001.BIN");
  stub.answer((d / "scph.img").string() + "\n", "0");
  request_bios_picker(model.get(), nullptr, false);
  EXPECT_EQ(stub.calls(), 2) << "dialog and warning box";
  EXPECT_STREQ(model->settings.bios_path, "");
  EXPECT_FALSE(g_picker.open);

  stub.answer((d / "SCPH1001.BIN").string() + "\n", "0");
  request_bios_picker(model.get(), nullptr, false);
  EXPECT_EQ(std::string(model->settings.bios_path), (d / "SCPH1001.BIN").string());
}

}  // namespace
