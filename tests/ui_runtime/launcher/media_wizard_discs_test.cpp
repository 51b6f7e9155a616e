// The setup wizard's media page as the player uses it: the multi-disc step
// (disc rows, the Browse of each disc, "Find other discs" with its hint and
// status line), the BIOS step of each console kind with its buttons, the
// warning about a PlayStation track image, and buttons captioned with the
// game's own wording.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "media_test_support.h"
#include "tempdir.h"

namespace {

using media_test::MediaFolderTest;

// Media chosen by the model is remembered beside the program and in the
// current folder: both are the test's own folder.
class WizardMediaTest : public MediaFolderTest {
 protected:
  // A game whose setup wizard is open; edit sets the rest of the host record.
  template <typename Edit>
  void game(const char* console, Edit edit) {
    init(console, [&](LauncherHostConfig& h) {
      h.title = "Test Game";
      h.setup_wizard_offered = 1;
      edit(h);
    });
    model_->setup_wizard_open = 1;
    wizard();
    wizard();
  }

  // One frame of the wizard alone, in a launcher window of its own; text_
  // is what it showed (tooltips included).
  void draw_wizard() {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(media_test::kWidth, media_test::kHeight));
    ImGui::Begin("##launcher", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    imgui_test::log_begin();
    draw_setup_wizard_modal(model_.get(), theme_);
    text_ = imgui_test::log_end();
    ImGui::End();
  }
  void wizard() {
    frame_with([this] { draw_wizard(); });
  }
  bool press(const std::string& label) {
    return click_with(label, [this] { draw_wizard(); });
  }
  // Clicks the nth widget of that label (rows repeat their "Browse").
  bool press_nth(const std::string& label, int nth) {
    wizard();
    const media_test::Item* it = nth_item(label, nth);
    if (!it) return false;
    const ImVec2 c = it->rect.GetCenter();
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(c.x, c.y);
    wizard();
    io.AddMouseButtonEvent(0, true);
    wizard();
    io.AddMouseButtonEvent(0, false);
    wizard();
    return true;
  }
  const media_test::Item* nth_item(const std::string& label, int nth) const {
    for (const media_test::Item& it : items_)
      if (it.label == label && nth-- == 0) return &it;
    return nullptr;
  }
  // Hovers the widget for a few frames (tooltips show on hover).
  void hover(const std::string& label) {
    wizard();
    const media_test::Item* it = item(label);
    ASSERT_NE(it, nullptr) << label;
    const ImVec2 c = it->rect.GetCenter();
    ImGui::GetIO().AddMousePosEvent(c.x, c.y);
    for (int i = 0; i < 3; ++i) wizard();
  }
  void away() {
    ImGui::GetIO().AddMousePosEvent(-100.0f, -100.0f);
    wizard();
  }
  bool shows(const std::string& s) const { return text_.find(s) != std::string::npos; }
  int occurrences(const std::string& s) const {
    int n = 0;
    for (size_t at = text_.find(s); at != std::string::npos; at = text_.find(s, at + 1)) ++n;
    return n;
  }
  std::string touch(const std::string& name) {
    const std::string path = dir_.file(name);
    EXPECT_TRUE(vt::write_file(path, "FILE \"x.bin\" BINARY\n"));
    return path;
  }

  std::string text_;
};

// [1] Multi-disc step

class DiscsTest : public WizardMediaTest {
 protected:
  // Three discs; the game suggests file names in a folder of its own, which
  // holds the discs that exist is given.
  void discs(bool bios = false) {
    sugg_ = dir_.file("suggested");
    std::filesystem::create_directories(sugg_);
    paths_ = {sugg_ + "/Game (Disc 1).cue", sugg_ + "/Game (Disc 2).cue",
              sugg_ + "/Game (Disc 3).cue"};
    entries_[0] = {0, nullptr, paths_[0].c_str()};
    entries_[1] = {0, "Bonus Disc", paths_[1].c_str()};
    entries_[2] = {3, nullptr, paths_[2].c_str()};
    game("PLAYSTATION", [&](LauncherHostConfig& h) {
      h.discs = entries_;
      h.disc_count = 3;
      h.bios_offered = bios ? 1 : 0;
    });
  }
  std::string sugg_;
  std::vector<std::string> paths_;
  LauncherDiscEntry entries_[3]{};
};

TEST_F(DiscsTest, RowsCountAndFindFollowTheDiscsThatExist) {
  discs();
  ASSERT_TRUE(popup_open("First-run setup"));
  EXPECT_TRUE(shows("1. Disc images (3)")) << text_;
  EXPECT_TRUE(shows("0 of 3 located"));
  EXPECT_TRUE(shows("- all discs are required."));
  EXPECT_TRUE(shows("Disc 1"));
  EXPECT_TRUE(shows("Bonus Disc"));
  EXPECT_TRUE(shows("Disc 3"));
  // Missing discs show the file name to look for, not its folder.
  EXPECT_TRUE(shows("Game (Disc 2).cue"));
  EXPECT_FALSE(shows(sugg_)) << text_;
  EXPECT_EQ(count("Browse"), 3);
  EXPECT_TRUE(child_drawn("##setup_discs"));
  EXPECT_EQ(item("##browse_media"), nullptr) << "no single-image step for a disc set";

  struct Case {
    std::vector<int> exist;
    const char* located;
    bool find_enabled;
  } cases[] = {
      {{}, "0 of 3 located", false},
      {{1}, "1 of 3 located", true},
      {{0, 2}, "2 of 3 located", true},
      {{0, 1, 2}, "3 of 3 located", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.located);
    for (const std::string& p : paths_) std::filesystem::remove(p);
    for (int i : c.exist) ASSERT_TRUE(vt::write_file(paths_[i], "FILE \"d.bin\" BINARY\n"));
    away();
    EXPECT_TRUE(shows(c.located)) << text_;
    const media_test::Item* find = item("Find other discs");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->disabled, !c.find_enabled);
    // A located disc shows its path (cut at the left), a missing one only
    // the file name to look for.
    for (int i = 0; i < 3; ++i) {
      const std::string tail = "suggested/Game (Disc " + std::to_string(i + 1) + ").cue";
      const bool located = std::find(c.exist.begin(), c.exist.end(), i) != c.exist.end();
      EXPECT_EQ(shows(tail), located) << tail;
    }
    // The hint explains the disabled button only while no disc is located.
    hover("Find other discs");
    EXPECT_EQ(shows("Pick one disc first, then this looks for the rest."), c.exist.empty()) << text_;
  }
}

TEST_F(DiscsTest, EachBrowseFillsItsOwnDisc) {
  discs();
  ASSERT_TRUE(press_nth("Browse", 1));
  ASSERT_TRUE(g_picker.open);
  EXPECT_TRUE(g_picker.embed_in_wizard);
  EXPECT_STREQ(g_picker.title, "Select Bonus Disc (.cue/.bin/.car/.chd)");
  EXPECT_EQ(g_picker.patterns,
            (std::vector<std::string>{"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"}));

  const std::string mine = touch("My Bonus.cue");
  builtin_picker_finish(mine.c_str());
  EXPECT_STREQ(launcher_model_disc_path(model_.get(), 1), mine.c_str());
  EXPECT_STREQ(launcher_model_disc_path(model_.get(), 0), paths_[0].c_str()) << "other discs stay";
  away();
  EXPECT_TRUE(shows("1 of 3 located")) << text_;
  EXPECT_TRUE(shows("/My Bonus.cue")) << text_;

  // A cancelled pick changes nothing.
  ASSERT_TRUE(press_nth("Browse", 2));
  EXPECT_STREQ(g_picker.title, "Select Disc 3 (.cue/.bin/.car/.chd)");
  builtin_picker_finish(nullptr);
  EXPECT_STREQ(launcher_model_disc_path(model_.get(), 2), paths_[2].c_str());
  away();
  EXPECT_TRUE(shows("1 of 3 located"));
}

TEST_F(DiscsTest, ALongDiscLabelIsCutToTheTitleOnACharacterBoundary) {
  // 40 three-byte characters: the 95-byte title ends inside one of them.
  std::string label;
  for (int i = 0; i < 40; ++i) label += "\xE2\x82\xAC";
  sugg_ = dir_.file("suggested");
  const std::string a = sugg_ + "/a.cue", b = sugg_ + "/b.cue";
  entries_[0] = {0, label.c_str(), a.c_str()};
  entries_[1] = {0, nullptr, b.c_str()};
  game("PLAYSTATION", [&](LauncherHostConfig& h) {
    h.discs = entries_;
    h.disc_count = 2;
  });
  ASSERT_TRUE(press_nth("Browse", 0));
  ASSERT_TRUE(g_picker.open);
  const std::string title = g_picker.title;
  EXPECT_LE(title.size(), 95u);
  EXPECT_EQ(title.rfind("Select \xE2\x82\xAC", 0), 0u) << title;
  // Whole characters only: "Select " and then three bytes per character.
  EXPECT_EQ((title.size() - 7) % 3, 0u) << title.size();
  EXPECT_GE(title.size(), 93u) << "cut at the last whole character";
  builtin_picker_finish(nullptr);
}

TEST_F(DiscsTest, FindOtherDiscsLocatesSiblingsAndSaysHowMany) {
  discs(/*bios=*/true);
  EXPECT_TRUE(shows("2. Disc images (3)")) << "the BIOS step comes first";
  // The player's discs lie elsewhere, named after the disc number.
  const std::string one = touch("My Game (Disc 1).cue");
  touch("My Game (Disc 2).cue");
  launcher_model_set_disc_path(model_.get(), 0, one.c_str());
  away();
  EXPECT_TRUE(shows("1 of 3 located")) << text_;

  ASSERT_TRUE(press("Find other discs"));
  EXPECT_STREQ(launcher_model_disc_path(model_.get(), 1), dir_.file("My Game (Disc 2).cue").c_str());
  EXPECT_STREQ(launcher_model_disc_path(model_.get(), 2), paths_[2].c_str()) << "no third disc";
  EXPECT_STREQ(model_->job_status, "Located 1 more disc image(s).");
  away();
  EXPECT_TRUE(shows("2 of 3 located")) << text_;
  EXPECT_TRUE(shows("Located 1 more disc image(s).")) << text_;

  ASSERT_TRUE(press("Find other discs"));
  EXPECT_STREQ(model_->job_status,
               "No sibling disc images found next to the one you picked -- browse for them.");
  away();
  EXPECT_TRUE(shows("No sibling disc images found next to the one you picked -- browse for them."));

  touch("My Game (Disc 3).cue");
  ASSERT_TRUE(press("Find other discs"));
  EXPECT_STREQ(model_->job_status, "Located 1 more disc image(s).");
  away();
  EXPECT_TRUE(shows("3 of 3 located"));
  EXPECT_TRUE(item("Find other discs")->disabled);
}

// [2] BIOS step

TEST_F(WizardMediaTest, BiosStepOfEachConsoleKind) {
  struct Case {
    const char* console;
    const char* heading;
    const char* text;
    const char* empty;  // shown without a BIOS
    const char* picker;
    bool open_bios;  // the "Use OpenBIOS" button
  } cases[] = {
      {"PLAYSTATION", "1. PlayStation BIOS (optional)",
       "OpenBIOS is used unless you browse for a retail dump (exactly 512 KB).", "OpenBIOS",
       "Select PlayStation BIOS (SCPH1001.BIN)", true},
      {"GAME BOY ADVANCE", "1. GBA BIOS (required)",
       "Setup packages do not ship a redistributable GBA BIOS.", "(none selected)",
       "Select GBA BIOS (gba_bios.bin)", false},
      {"SEGA SATURN", "1. BIOS", "Browse for a BIOS image required by this console.",
       "(none selected)", "Select BIOS file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    builtin_picker_finish(nullptr);
    game(c.console, [](LauncherHostConfig& h) { h.bios_offered = 1; });
    EXPECT_TRUE(shows(c.heading)) << text_;
    EXPECT_TRUE(shows(c.text)) << text_;
    EXPECT_TRUE(shows(c.empty));
    const int empties = occurrences(c.empty);
    EXPECT_TRUE(shows("Needed"));
    EXPECT_TRUE(shows("2. ")) << "the game step is the second";
    EXPECT_EQ(item("Use OpenBIOS##setup") != nullptr, c.open_bios);

    ASSERT_TRUE(press("Browse BIOS##setup"));
    ASSERT_TRUE(g_picker.open);
    EXPECT_STREQ(g_picker.title, c.picker);
    EXPECT_TRUE(g_picker.embed_in_wizard);
    const std::string bios = touch("bios.bin");
    builtin_picker_finish(bios.c_str());
    EXPECT_STREQ(model_->settings.bios_path, bios.c_str());
    away();
    EXPECT_TRUE(shows("bios.bin")) << text_;
    EXPECT_LT(occurrences(c.empty), empties) << text_;
  }
}

TEST_F(WizardMediaTest, UseOpenBiosClearsAChosenBios) {
  game("PLAYSTATION", [](LauncherHostConfig& h) { h.bios_offered = 1; });
  const media_test::Item* open = item("Use OpenBIOS##setup");
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->disabled) << "OpenBIOS is already in use";
  hover("Use OpenBIOS##setup");
  EXPECT_TRUE(shows("OpenBIOS is already selected.")) << text_;

  const std::string bios = touch("SCPH1001.BIN");
  launcher_model_request_bios_path(model_.get(), bios.c_str());
  ASSERT_STREQ(model_->settings.bios_path, bios.c_str());
  away();
  EXPECT_FALSE(item("Use OpenBIOS##setup")->disabled);
  hover("Use OpenBIOS##setup");
  EXPECT_TRUE(shows("Switch to bundled OpenBIOS (no rebuild).")) << text_;
  away();
  ASSERT_TRUE(press("Use OpenBIOS##setup"));
  EXPECT_STREQ(model_->settings.bios_path, "");
  away();
  EXPECT_TRUE(item("Use OpenBIOS##setup")->disabled);
}

// A game's BIOS check: no file, or files named bad*.bin, are refused with
// a reason.
int verify_bios(const char* path, BiosVerifyResult* out) {
  const char* name = strrchr(path, '/');
  name = name ? name + 1 : path;
  if (!name[0]) {
    snprintf(out->message, sizeof out->message, "%s", "No BIOS selected.");
    return 1;
  }
  if (strncmp(name, "bad", 3) == 0) {
    snprintf(out->message, sizeof out->message, "%s", "Wrong size: 12 KB, need 16 KB.");
    return 1;
  }
  out->ok = 1;
  snprintf(out->message, sizeof out->message, "%s", "BIOS verified.");
  return 1;
}

TEST_F(WizardMediaTest, ARefusedBiosKeepsThePathAndSaysWhy) {
  game("GAME BOY ADVANCE", [](LauncherHostConfig& h) {
    h.bios_offered = 1;
    h.bios_verify = verify_bios;
  });
  ASSERT_TRUE(press("Browse BIOS##setup"));
  const std::string bad = touch("bad_bios.bin");
  builtin_picker_finish(bad.c_str());
  away();
  EXPECT_STREQ(model_->settings.bios_path, "");
  EXPECT_FALSE(model_->bios_ok);
  EXPECT_TRUE(shows("Wrong size: 12 KB, need 16 KB.")) << text_;
  EXPECT_FALSE(shows("bad_bios.bin"));
  EXPECT_FALSE(shows("OK ")) << text_;

  ASSERT_TRUE(press("Browse BIOS##setup"));
  const std::string good = touch("gba_bios.bin");
  builtin_picker_finish(good.c_str());
  away();
  EXPECT_STREQ(model_->settings.bios_path, good.c_str());
  EXPECT_TRUE(model_->bios_ok);
  EXPECT_TRUE(shows("OK ")) << text_;
  EXPECT_TRUE(shows("gba_bios.bin"));
  EXPECT_FALSE(shows("Wrong size"));
}

// [3] Track-image warning

TEST_F(WizardMediaTest, TrackImageWarningNamesTheExtensionAsTyped) {
  struct Case {
    const char* console;
    const char* file;
    const char* warning;  // the extension named, or null for none
  } cases[] = {
      {"PLAYSTATION", "Game.BIN", ".BIN"},
      {"PLAYSTATION", "Game (Track 1).img", ".img"},
      {"PLAYSTATION", "Game.cue", nullptr},
      {"PLAYSTATION", "Game.bin.cue", nullptr},
      {"PLAYSTATION", "Game.binary", nullptr},
      {"SUPER NINTENDO", "Game.bin", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + " " + c.file);
    game(c.console, [](LauncherHostConfig&) {});
    launcher_model_set_rom(model_.get(), touch(c.file).c_str());
    away();
    ASSERT_TRUE(shows(c.file)) << text_;
    if (c.warning) {
      EXPECT_TRUE(shows(std::string("You picked a track image (") + c.warning + ").")) << text_;
      EXPECT_TRUE(shows("Prefer the matching .cue in the same folder"));
    } else {
      EXPECT_FALSE(shows("You picked a track image")) << text_;
    }
  }
}

// [4] The game's wording on buttons

// Texts a game supplies: Dear ImGui would cut a label at "##" (and take the
// rest as part of the id), and none of them may reach a format.
constexpr const char* kNoun = "Cart##B %s%n";
constexpr const char* kAction = "Unpack ##x %n%s now";
constexpr const char* kPrepareBios = "Ready ##bios %s";

int no_disc_prepare(const char*, char*, size_t, char*, size_t) { return 0; }

std::atomic<int> g_bios_prepares{0};
int count_bios_prepare(const char*, char*, size_t, LauncherProgressFn, void*) {
  ++g_bios_prepares;
  return 1;
}

TEST_F(WizardMediaTest, GameWordingIsShownWholeOnButtonsThatStillWork) {
  // Sources made from the media: the browse and the prepare step.
  game("SUPER NINTENDO", [](LauncherHostConfig& h) {
    h.medium_noun = kNoun;
    h.setup_action_label = kAction;
    h.disc_prepare = no_disc_prepare;
    h.setup_requires_prepare = 1;
  });
  EXPECT_TRUE(shows(std::string("Browse ") + kNoun)) << text_;
  EXPECT_TRUE(shows(kAction)) << text_;
  ASSERT_TRUE(press("##browse_media"));
  ASSERT_TRUE(g_picker.open);
  EXPECT_EQ(std::string(g_picker.title), std::string("Select ") + kNoun);
  builtin_picker_finish(nullptr);
  ASSERT_TRUE(press("##prepare"));
  ASSERT_TRUE(g_picker.open);
  EXPECT_STREQ(g_picker.title, "Select raw disc dump to convert");
  builtin_picker_finish(nullptr);

  // A build that only asks to confirm the media: the continue button.
  game("SUPER NINTENDO", [](LauncherHostConfig& h) {
    h.medium_noun = kNoun;
    h.disc_prepare = no_disc_prepare;
  });
  launcher_model_set_rom(model_.get(), touch("game.sfc").c_str());
  away();
  EXPECT_TRUE(shows(std::string("Confirm ") + kNoun)) << text_;
  ASSERT_TRUE(press("##continue"));
  EXPECT_FALSE(model_->setup_wizard_open);

  // A chosen BIOS the game prepares itself: the rebuild button.
  g_bios_prepares = 0;
  game("GAME BOY ADVANCE", [](LauncherHostConfig& h) {
    h.bios_offered = 1;
    h.bios_prepare = count_bios_prepare;
    h.bios_prepare_button = kPrepareBios;
  });
  snprintf(model_->settings.bios_path, sizeof model_->settings.bios_path, "%s",
           touch("gba_bios.bin").c_str());
  model_->bios_needs_rebuild = 1;
  away();
  EXPECT_TRUE(shows(kPrepareBios)) << text_;
  ASSERT_TRUE(press("##bios_regen"));
  for (int i = 0; i < 400 && (model_->job_running || lm_job_worker_busy()); ++i) {
    wizard();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(g_bios_prepares.load(), 1);
  EXPECT_FALSE(model_->job_running);
}

}  // namespace
