// The media panels, windowless: saves (battery save import, memory cards,
// the shared password edit), the Transfer Pak cards, and the rules behind
// the verdict block, the progress status, the game panel's box and the card
// grids.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "media_test_support.h"
#include "tempdir.h"

namespace {

using media_test::MediaTest;

// Adds a temporary folder for save files and two ways to drive the saves panel: one plain frame,
// and a click that redraws the panel each frame.
class PanelTest : public MediaTest {
 protected:
  void draw_save() {
    // One frame of the saves panel. panel_frame draws into a window named "##panel", which the
    // strip test below finds by that name.
    panel_frame([this] { panel_save_draw(model_.get(), &theme_); });
  }
  // Clicks the widget labelled label. click_with runs the given frame for each step of the click,
  // so every step redraws the same 640 by 700 undecorated "##panel" window. The result is whatever
  // click_with reports.
  bool click_save(const std::string& label) {
    return click_with(label, [this] {
      ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
      ImGui::SetNextWindowSize(ImVec2(640.0f, 700.0f));
      ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
      panel_save_draw(model_.get(), &theme_);
      ImGui::End();
    });
  }
  vt::TempDir dir_;
};

// Import goes through the built-in picker. A good pick replaces the save and keeps the old bytes
// in "<save>.bak". A pick that cannot be read warns and leaves the save alone. The next click
// clears the warning.
TEST_F(PanelTest, BatterySaveImportKeepsABackupAndAFailureWarns) {
  const std::string save = dir_.file("game.srm");
  const std::string import = dir_.file("other.srm");
  ASSERT_TRUE(vt::write_file(save, "OLD SAVE"));
  ASSERT_TRUE(vt::write_file(import, "NEW SAVE"));
  init("SUPER NINTENDO", [&](LauncherHostConfig& h) { h.sram_path = save.c_str(); });
  ASSERT_TRUE(model_->has_sram);
  draw_save();
  ASSERT_NE(item("Import"), nullptr);
  EXPECT_FALSE(item("Clear")->disabled);

  // The click only opens the picker. Nothing is copied until builtin_picker_finish is called with
  // a path.
  ASSERT_TRUE(click_save("Import"));
  ASSERT_TRUE(g_picker.open);
  builtin_picker_finish(import.c_str());
  EXPECT_EQ(vt::read_file(save), "NEW SAVE");
  EXPECT_EQ(vt::read_file(save + ".bak"), "OLD SAVE");
  EXPECT_STREQ(save_row_warning(), "");

  // The second import points at a file that does not exist.
  ASSERT_TRUE(click_save("Import"));
  builtin_picker_finish(dir_.file("missing.srm").c_str());
  EXPECT_EQ(vt::read_file(save), "NEW SAVE") << "a failed import leaves the save alone";
  EXPECT_STRNE(save_row_warning(), "");
  // The next action clears the warning.
  ASSERT_TRUE(click_save("Import"));
  EXPECT_STREQ(save_row_warning(), "");
  // Finishing with null is the cancelled pick: the save keeps the content of the first import.
  builtin_picker_finish(nullptr);
  EXPECT_EQ(vt::read_file(save), "NEW SAVE");
}

// A directory at the save path does not count as a save, so Clear is drawn but disabled. A real
// file is present, and its byte count comes back through the size pointer; the five-byte file
// gives 5.
TEST_F(PanelTest, ABatterySaveThatIsAFolderCountsAsNoSave) {
  const std::string save = dir_.file("folder.srm");
  std::filesystem::create_directories(save);
  init("SUPER NINTENDO", [&](LauncherHostConfig& h) { h.sram_path = save.c_str(); });
  draw_save();
  ASSERT_NE(item("Clear"), nullptr);
  EXPECT_TRUE(item("Clear")->disabled);
  EXPECT_FALSE(battery_save_present(save.c_str(), nullptr));
  // Starts at -1 so the check proves battery_save_present wrote the size.
  long long size = -1;
  ASSERT_TRUE(vt::write_file(dir_.file("s.srm"), "12345"));
  EXPECT_TRUE(battery_save_present(dir_.file("s.srm").c_str(), &size));
  EXPECT_EQ(size, 5);
}

// With two card slots there are two "New" buttons, and the click hits slot 0. The created file is
// exactly 128 KiB and becomes slot 0's path.
TEST_F(PanelTest, NewMemoryCardIsCreatedAndSelected) {
  init("PLAYSTATION");
  draw_save();
  EXPECT_EQ(count("New"), 2) << "two card slots";
  ASSERT_TRUE(click_save("New"));
  ASSERT_TRUE(g_picker.open);
  const std::string card = dir_.file("card1.mcd");
  builtin_picker_finish(card.c_str());
  EXPECT_EQ(std::filesystem::file_size(card), 128u * 1024u);
  EXPECT_EQ(std::string(model_->settings.memcard_path[0]), card);
  EXPECT_STREQ(memcard_warning(0), "");

  // A card that cannot be created leaves the slot alone and says so.
  ASSERT_TRUE(click_save("New"));
  // The folder does not exist, so the card cannot be created.
  builtin_picker_finish(dir_.file("no/such/folder/card.mcd").c_str());
  EXPECT_EQ(std::string(model_->settings.memcard_path[0]), card);
  EXPECT_STRNE(memcard_warning(0), "");

  // A path the model cannot hold is refused before it reaches the model.
  ASSERT_TRUE(click_save("Browse"));
  // One slash plus 600 characters is more than the model's path field can hold. The pick is
  // refused and slot 0 keeps the first card.
  builtin_picker_finish(("/" + std::string(600, 'c')).c_str());
  EXPECT_EQ(std::string(model_->settings.memcard_path[0]), card);
  EXPECT_STRNE(memcard_warning(0), "");
}

// How save_slot_count2 maps to the number of card slots drawn: 0 gives the default of two, 1 gives
// one, 2 gives two, and 3 is held to two.
TEST_F(PanelTest, MemoryCardCountFollowsTheProfile) {
  init("PLAYSTATION");
  // A copy the model points at, so the test can change the count without touching the profile the
  // model started with.
  static SystemProfile profile;
  profile = *model_->profile;
  model_->profile = &profile;
  struct Case {
    int count, cards;
  } cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 2}};
  for (const Case& c : cases) {
    profile.save_slot_count2 = c.count;
    draw_save();
    EXPECT_EQ(count("New"), c.cards) << "memcard_count " << c.count;
  }
}

// Blocks 0, 1 and 14 of the 15-block strip are marked used. The test reads the vertex colours to
// check that those three boxes are filled with the accent colour and the other twelve with the
// control colour.
TEST_F(PanelTest, BlockStripColoursFollowTheMask) {
  init("PLAYSTATION");
  model_->memcard_inspected[0] = 1;
  model_->memcard_used_mask[0] = (1 << 0) | (1 << 1) | (1 << 14);
  panel_frame([&] { draw_memcard_slot(model_.get(), theme_, 0); });
  ImGuiWindow* w = ImGui::FindWindowByName("##panel");
  ASSERT_NE(w, nullptr);
  // Without a card picture the strip starts 108 + 14 below the card's top.
  const ImVec2 pad = ImGui::GetStyle().WindowPadding;
  // The box side is the room left after padding and 56 px, split over 15 boxes, but never more
  // than 18. With a padding of 8, for example, (640 - 16 - 56) / 15 is about 37.9, so b is 18.
  const float b = std::min(18.0f, (640.0f - 2.0f * pad.x - 56.0f) / 15.0f);
  const float top = pad.y + 108.0f + 14.0f;
  const ImU32 accent = ImGui::ColorConvertFloat4ToU32(th_vec(theme_.accent));
  const ImU32 control = ImGui::ColorConvertFloat4ToU32(th_vec(theme_.control));
  std::set<int> filled, empty;
  // Keeps only vertices strictly inside the strip row, with 1 px of margin. Each vertex maps to a
  // box index k from its x, using a step of b + 4. Vertices in the 4 px gaps or on a box edge are
  // skipped, and the rest are sorted by colour.
  for (const ImDrawVert& v : w->DrawList->VtxBuffer) {
    if (v.pos.y < top + 1.0f || v.pos.y > top + b - 1.0f) continue;
    const float x = v.pos.x - pad.x;
    const int k = static_cast<int>(x / (b + 4.0f));
    const float inside = x - static_cast<float>(k) * (b + 4.0f);
    if (k < 0 || k > 14 || inside < 1.0f || inside > b - 1.0f) continue;
    if (v.col == accent) filled.insert(k);
    if (v.col == control) empty.insert(k);
  }
  EXPECT_EQ(filled, (std::set<int>{0, 1, 14}));
  EXPECT_EQ(empty.size(), 12u);
  EXPECT_EQ(empty.count(0) + empty.count(1) + empty.count(14), 0u);
  // The used count of that mask agrees: three bits set.
  EXPECT_EQ(memcard_used_count(model_->memcard_used_mask[0]), 3);
}

// The game panel and the saves row each have an "Edit" button, but they share one editing state
// and one buffer. Opening edit from either shows the "##pwedit" field in both, and Cancel closes
// both.
TEST_F(PanelTest, OnePasswordEditStateForGamePanelAndSavesCard) {
  const std::string pw = dir_.file("password.txt");
  ASSERT_TRUE(vt::write_file(pw, "ABCD\n"));
  init("NINTENDO ENTERTAINMENT SYSTEM", [&](LauncherHostConfig& h) {
    h.password_text_path = pw.c_str();
  });
  const auto both = [this] {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(1200.0f, 1100.0f));
    ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::BeginChild("left", ImVec2(580.0f, 1080.0f));
    draw_game_panel(model_.get(), theme_, false);
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("right", ImVec2(580.0f, 1080.0f));
    draw_save_row(model_.get(), theme_);
    ImGui::EndChild();
    ImGui::End();
  };
  // Draws three frames before counting the two "Edit" buttons.
  for (int i = 0; i < 3; ++i) frame_with(both);
  ASSERT_EQ(count("Edit"), 2);
  EXPECT_EQ(count("##pwedit"), 0);
  // Clicks the first "Edit". The shared buffer starts as the model's password text.
  ASSERT_TRUE(click_with("Edit", both));
  frame_with(both);
  EXPECT_EQ(count("##pwedit"), 2) << "both rows edit the one password";
  EXPECT_STREQ(save_pw_buf(), model_->password_text);
  ASSERT_TRUE(click_with("Cancel", both));
  frame_with(both);
  EXPECT_EQ(count("##pwedit"), 0);
}

// A password with a digit that is not allowed stays in edit mode with the typed text and a
// warning. A valid one ends editing, clears the warning and is stored in the model.
TEST_F(PanelTest, ARefusedPasswordKeepsEditModeAndTheText) {
  const std::string save = dir_.file("game.sav");
  init("NINTENDO ENTERTAINMENT SYSTEM", [&](LauncherHostConfig& h) {
    h.password_save_path = save.c_str();
  });
  const auto row = [this] {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(640.0f, 200.0f));
    ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
    draw_save_row(model_.get(), theme_);
    ImGui::End();
  };
  for (int i = 0; i < 3; ++i) frame_with(row);
  ASSERT_TRUE(click_with("Edit", row));
  ASSERT_TRUE(save_pw_editing());
  // Writes straight into the shared edit buffer, as typing would.
  snprintf(save_pw_buf(), 128, "%s", "12345-9");  // 9 is not a password digit
  ASSERT_TRUE(click_with("Save", row));
  EXPECT_TRUE(save_pw_editing());
  EXPECT_STREQ(save_pw_buf(), "12345-9");
  EXPECT_STRNE(save_row_warning(), "");

  snprintf(save_pw_buf(), 128, "%s", "1234-5678-1234");
  ASSERT_TRUE(click_with("Save", row));
  EXPECT_FALSE(save_pw_editing());
  EXPECT_STREQ(save_row_warning(), "");
  EXPECT_EQ(std::string(model_->password_text).find("1234"), 0u) << model_->password_text;
}

// Leaves a warning, an open edit with typed text, and g_save_fill_h set. After next_run every one
// of these must be back to its starting value.
TEST_F(PanelTest, NothingOfTheSavesStateReachesTheNextRun) {
  const std::string save = dir_.file("game.srm");
  ASSERT_TRUE(vt::write_file(save, "OLD"));
  init("SUPER NINTENDO", [&](LauncherHostConfig& h) {
    h.sram_path = save.c_str();
    h.password_text_path = save.c_str();
  });
  draw_save();
  ASSERT_TRUE(click_save("Import"));
  builtin_picker_finish(dir_.file("missing.srm").c_str());
  ASSERT_STRNE(save_row_warning(), "");
  ASSERT_TRUE(click_save("Edit"));
  ASSERT_TRUE(save_pw_editing());
  snprintf(save_pw_buf(), 128, "%s", "typed");
  g_save_fill_h = true;

  next_run();
  draw_save();
  EXPECT_FALSE(save_pw_editing());
  EXPECT_STREQ(save_pw_buf(), "");
  EXPECT_STREQ(save_row_warning(), "");
  EXPECT_FALSE(g_save_fill_h);
  EXPECT_EQ(count("##pwedit"), 0);
}

// media_format returns 1 when the text fits whole and 0 when it was cut. A cut never ends partway
// through a multi-byte character. out holds 7 bytes plus the terminator.
TEST(MediaRules, FormattedTextsAreCutBetweenCharacters) {
  char out[8];
  EXPECT_EQ(media_format(out, sizeof out, "%s%d", "ab", 7), 1);
  EXPECT_STREQ(out, "ab7");
  // "abcd" plus a two-byte character makes 6 bytes, and the next character takes 3 more, so the
  // cut falls after the two-byte one.
  EXPECT_EQ(media_format(out, sizeof out, "%s", "abcd\xC3\xA9\xE2\x82\xAC"), 0);
  EXPECT_STREQ(out, "abcd\xC3\xA9") << "the euro sign does not fit whole";
  // Six bytes plus a two-byte character would be 8, one more than fits, so the two-byte character
  // is dropped whole.
  EXPECT_EQ(media_format(out, sizeof out, "%s", "abcdef\xC3\xA9"), 0);
  EXPECT_STREQ(out, "abcdef");
}

// Port 1 is in automatic mode with a cartridge. Port 0 draws no card. Remove empties the cartridge
// path, but the port stays enabled and its card now offers "Insert cartridge...".
TEST_F(PanelTest, TransferPakRemoveKeepsTheCardOfAnAutomaticPort) {
  init("NINTENDO 64", [](LauncherHostConfig& h) {
    h.player_count = 2;
    h.pak_port_count = 4;
  });
  snprintf(model_->settings.tpak_rom_path[1], 512, "%s", "/games/red.gb");
  model_->settings.tpak_mode[1] = 0;  // automatic: on with a cartridge
  const auto draw = [this] { panel_tpak_draw(model_.get(), &theme_); };
  panel_frame(draw);
  EXPECT_FALSE(child_drawn("pak0"));
  ASSERT_TRUE(child_drawn("pak1"));
  ASSERT_NE(item("Remove"), nullptr);
  ASSERT_TRUE(click_with("Remove", [&] {
    ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(640.0f, 700.0f));
    ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
    draw();
    ImGui::End();
  }));
  EXPECT_STREQ(model_->settings.tpak_rom_path[1], "");
  EXPECT_TRUE(launcher_model_tpak_enabled(model_.get(), 1));
  panel_frame(draw);
  EXPECT_TRUE(child_drawn("pak1")) << "the card stays";
  EXPECT_NE(item("Insert cartridge..."), nullptr);
}

// Every port in mode 1 draws a card. Mode -1 hides that port's card and its "Insert cartridge..."
// button. pak_kind_find knows kinds 0 and 1 only, and only kind 1 has a body.
TEST_F(PanelTest, TransferPakCardsForPortsThatHoldOne) {
  init("NINTENDO 64", [](LauncherHostConfig& h) {
    h.player_count = 4;
    h.pak_port_count = 4;
  });
  for (int p = 0; p < 4; ++p) model_->settings.tpak_mode[p] = 1;
  const auto draw = [this] { panel_tpak_draw(model_.get(), &theme_); };
  panel_frame(draw, ImVec2(1300.0f, 700.0f));
  for (int p = 0; p < 4; ++p) EXPECT_TRUE(child_drawn("pak" + std::to_string(p))) << p;
  model_->settings.tpak_mode[2] = -1;
  panel_frame(draw, ImVec2(1300.0f, 700.0f));
  EXPECT_FALSE(child_drawn("pak2"));
  EXPECT_EQ(count("Insert cartridge..."), 3);
  for (int p = 0; p < 4; ++p) model_->settings.tpak_mode[p] = -1;
  panel_frame(draw, ImVec2(1300.0f, 700.0f));
  EXPECT_EQ(count("Insert cartridge..."), 0);
  EXPECT_EQ(pak_kind_find(2), nullptr);
  EXPECT_EQ(pak_kind_find(-1), nullptr);
  EXPECT_EQ(pak_kind_find(1)->body, pak_body_transfer);
  EXPECT_EQ(pak_kind_find(0)->body, nullptr);
}

// card_grid takes width, gap, a 300 px minimum and a count. For example, 650 px gives (650 - 16) /
// 2 = 317. At 600 px two columns would need 616, so one column takes the full 600. Columns never
// outnumber the cards: at 1300 px two cards give (1300 - 16) / 2 = 642.
TEST(MediaRules, CardGrids) {
  struct Case {
    float w, g;
    int count;
    int columns;
    float width;
  } paks[] = {{650.0f, 16.0f, 4, 2, 317.0f}, {600.0f, 16.0f, 4, 1, 600.0f},
              {1300.0f, 16.0f, 2, 2, 642.0f}, {0.5f, 16.0f, 1, 1, 0.5f}};
  for (const Case& c : paks) {
    int columns = 0;
    float width = 0.0f;
    card_grid(c.w, c.g, 300.0f, c.count, &columns, &width);
    EXPECT_EQ(columns, c.columns) << c.w;
    EXPECT_FLOAT_EQ(width, c.width) << c.w;
  }
  // memcard_grid keeps cards at 300 px and does not stretch them. A 250 px width is narrower than
  // one card, so the card takes the width. At 500 px two cards would need 606, so one column.
  // Three cards at 700 px would need 912, so two columns.
  Case cards[] = {{250.0f, 6.0f, 2, 1, 250.0f},
                  {700.0f, 6.0f, 2, 2, 300.0f},
                  {500.0f, 6.0f, 2, 1, 300.0f},
                  {700.0f, 6.0f, 1, 1, 300.0f},
                  {700.0f, 6.0f, 3, 2, 300.0f}};
  for (const Case& c : cards) {
    int columns = 0;
    float width = 0.0f;
    memcard_grid(c.w, c.g, c.count, &columns, &width);
    EXPECT_EQ(columns, c.columns) << c.w << " " << c.count;
    EXPECT_FLOAT_EQ(width, c.width) << c.w << " " << c.count;
  }
}

// The box grows with the space it is given but stops growing: 2000 px gives only 368.
TEST(MediaRules, GamePanelBoxHeight) {
  EXPECT_FLOAT_EQ(game_box_height(300.0f, 198.0f), 248.0f);
  EXPECT_FLOAT_EQ(game_box_height(500.0f, 198.0f), 302.0f);
  EXPECT_FLOAT_EQ(game_box_height(2000.0f, 198.0f), 368.0f);
  LauncherModel m;
  memset(&m, 0, sizeof m);
  m.profile = &kSystemProfilePsx;
  m.has_sram = 1;
  m.password_text_path = "pw.txt";
  m.msu1_patch_offer = 1;
  // With no extras the panel keeps 198. The model with the PlayStation profile, a battery save, a
  // password file and the MSU-1 offer adds 318 + 96 + 96.
  EXPECT_FLOAT_EQ(game_kept_space(&m), 318.0f + 96.0f + 96.0f + 198.0f);
  m.profile = &kSystemProfileSnes;
  m.has_sram = 0;
  m.password_text_path = nullptr;
  m.msu1_patch_offer = 0;
  EXPECT_FLOAT_EQ(game_kept_space(&m), 198.0f);
}

// An all-zero model has no disc: a neutral headline and four rows without marks. Once a ROM is
// set, verdicts 0 and 4 read the same.
TEST(MediaRules, VerdictHeadlinesRowsAndMarks) {
  LauncherModel m;
  memset(&m, 0, sizeof m);
  VerdictView v = verdict_view(&m);
  EXPECT_STREQ(v.headline, "No disc selected");
  EXPECT_EQ(v.colour, 0);
  ASSERT_EQ(v.row_count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v.rows[i].mark, -1);

  m.rom_set = 1;
  struct Case {
    int verdict;
    const char* headline;
    int colour, icon;
  } cases[] = {{1, "Disc verified", 1, 0},
               {2, "Disc verified (warnings)", 2, 1},
               {3, "Disc verification failed", 3, 2},
               {4, "Disc not recognized", 2, 3},
               {0, "Disc not recognized", 2, 3}};
  for (const Case& c : cases) {
    m.disc_identity.verdict = c.verdict;
    v = verdict_view(&m);
    EXPECT_STREQ(v.headline, c.headline);
    EXPECT_EQ(v.colour, c.colour);
    EXPECT_EQ(v.icon, c.icon);
  }
  // Empty serial: a dash and a cross; SBI state 0 without a mark, 5 with a cross.
  v = verdict_view(&m);
  EXPECT_STREQ(v.rows[0].value, "\xE2\x80\x94");
  EXPECT_EQ(v.rows[0].mark, 0);
  EXPECT_STREQ(v.rows[3].value, "N/A");
  EXPECT_EQ(v.rows[3].mark, -1);
  m.disc_identity.sbi_state = 5;
  EXPECT_EQ(verdict_view(&m).rows[3].mark, 0);
  // A serial the game filled to its last byte is shown cut there.
  memset(m.disc_identity.serial, 'S', sizeof m.disc_identity.serial);
  v = verdict_view(&m);
  EXPECT_EQ(strlen(v.rows[0].value), sizeof m.disc_identity.serial);
  EXPECT_EQ(v.rows[0].mark, 1);

  // Tracks row and layout message only with net play.
  EXPECT_EQ(verdict_view(&m).row_count, 4);
  // Net play alone does not add the fifth row. A disc note adds it with the dash value and the
  // layout message. A track count with a good net play identity shows the count, gives mark 1 and
  // drops the message.
  m.netplay_available = 1;
  EXPECT_EQ(verdict_view(&m).row_count, 4) << "no count, no message";
  snprintf(m.disc_identity.note, sizeof m.disc_identity.note, "%s", "Tracks differ");
  v = verdict_view(&m);
  ASSERT_EQ(v.row_count, 5);
  EXPECT_STREQ(v.rows[4].value, "\xE2\x80\x94");
  EXPECT_TRUE(v.layout_message);
  m.disc_identity.track_count = 3;
  m.disc_identity.netplay_identity_ok = 1;
  v = verdict_view(&m);
  EXPECT_STREQ(v.rows[4].value, "3");
  EXPECT_EQ(v.rows[4].mark, 1);
  EXPECT_FALSE(v.layout_message);
}

class StatusTextTest : public MediaTest {};

// A text that fits is left as it is. Texts with a WARNING prefix count as warnings, and so does
// "do not" in either casing. An empty string and "Working" do not.
TEST_F(StatusTextTest, StatusTextIsCutToTwoLinesOnACharacterBoundary) {
  panel_frame([] {});
  ImGui::NewFrame();
  const float line = ImGui::GetTextLineHeight();
  // Two lines plus 1 px of slack for rounding.
  const float limit = 2.0f * line + 1.0f;
  char out[272];
  progress_status_fit("WARNING: short", 400.0f, limit, out, sizeof out);
  EXPECT_STREQ(out, "WARNING: short");
  EXPECT_TRUE(progress_status_warning("WARNING: short"));
  EXPECT_TRUE(progress_status_warning("Copying. Do not close the window"));
  EXPECT_TRUE(progress_status_warning("Saving, DO NOT unplug"));
  EXPECT_FALSE(progress_status_warning(""));
  EXPECT_FALSE(progress_status_warning("Working"));

  // Long text of two-byte characters: the cut never splits one.
  std::string text;
  // 120 times a two-byte character and a space is 360 bytes, more than out's 272. The text must be
  // cut, must end in the three-byte suffix and must fit in two lines at 200 px.
  for (int i = 0; i < 120; ++i) text += "\xC3\xA9 ";
  progress_status_fit(text.c_str(), 200.0f, limit, out, sizeof out);
  const size_t n = strlen(out);
  ASSERT_GT(n, 3u);
  EXPECT_EQ(std::string(out + n - 3), "\xE2\x80\xA6");
  EXPECT_LE(ImGui::CalcTextSize(out, nullptr, false, 200.0f).y, limit);
  // Stops before the suffix. Every lead byte 0xC3 in the kept text must still have its second
  // byte.
  for (size_t i = 0; i + 3 < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == 0xC3) {
      EXPECT_EQ(static_cast<unsigned char>(out[i + 1]), 0xA9) << i;
    }
  }
  EXPECT_LT(n, text.size());
  ImGui::EndFrame();
}

TEST_F(StatusTextTest, SaveNamesAreShortenedAtTheEnd) {
  ImGui::NewFrame();
  char out[160];
  // With a width of zero the name is returned whole. With 1 px only the three-byte suffix is left.
  save_name_shorten("game.srm", 0.0f, out, sizeof out);
  EXPECT_STREQ(out, "game.srm") << "no room: left whole";
  const std::string long_name = std::string(100, 'x') + "\xC3\xA9.srm";
  // A long name is cut at the end and takes the suffix, and what is left fits in 60 px.
  save_name_shorten(long_name.c_str(), 60.0f, out, sizeof out);
  const std::string s = out;
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s.substr(s.size() - 3), "\xE2\x80\xA6");
  EXPECT_LE(ImGui::CalcTextSize(out).x, 60.0f);
  save_name_shorten(long_name.c_str(), 1.0f, out, sizeof out);
  EXPECT_STREQ(out, "\xE2\x80\xA6");
  ImGui::EndFrame();
}

}  // namespace

namespace {

using media_test::MediaTest;

class PatchAndGameTest : public MediaTest {
 protected:
  template <typename Draw>
  auto in_panel(Draw draw) {
    // Returns a frame for frame_with and click_with. It copies draw and puts it in a 640 by 1000
    // undecorated "##panel" window.
    return [draw] {
      ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
      ImGui::SetNextWindowSize(ImVec2(640.0f, 1000.0f));
      ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
      draw();
      ImGui::End();
    };
  }
};

// Clear is disabled while there is no patch path. A pick of 705 characters is refused and leaves
// the path empty. A normal pick sets the path and turns the patch on, after which Clear is enabled
// and empties the path again.
TEST_F(PatchAndGameTest, RomPatchClearNeedsAPathAndLongPicksAreRefused) {
  init("SUPER NINTENDO", [](LauncherHostConfig& h) { h.rom_patch_offered = 1; });
  const auto draw = in_panel([this] { draw_rom_patch(model_.get(), theme_); });
  for (int i = 0; i < 3; ++i) frame_with(draw);
  ASSERT_NE(item("Clear"), nullptr);
  EXPECT_TRUE(item("Clear")->disabled);
  ASSERT_TRUE(click_with("Browse...", draw));
  ASSERT_TRUE(g_picker.open);
  builtin_picker_finish(("/" + std::string(700, 'p') + ".ips").c_str());
  EXPECT_STREQ(model_->settings.rom_patch_path, "");
  // Finishing with null before the next Browse, as a cancelled pick would.
  builtin_picker_finish(nullptr);
  ASSERT_TRUE(click_with("Browse...", draw));
  builtin_picker_finish("/patches/fix.ips");
  EXPECT_STREQ(model_->settings.rom_patch_path, "/patches/fix.ips");
  EXPECT_EQ(model_->settings.rom_patch_enabled, 1);
  frame_with(draw);
  EXPECT_FALSE(item("Clear")->disabled);
  ASSERT_TRUE(click_with("Clear", draw));
  EXPECT_STREQ(model_->settings.rom_patch_path, "");
}

// Picking from the game panel opens the picker outside the wizard. A 605-character ROM path is
// refused, the ROM path stays empty, and job_error says the path is too long.
TEST_F(PatchAndGameTest, GamePanelRefusesAnOverlongBuiltInPick) {
  init("SUPER NINTENDO");
  const auto draw = in_panel([this] { draw_game_panel(model_.get(), theme_, false); });
  for (int i = 0; i < 3; ++i) frame_with(draw);
  // No desktop picker without a display: the built-in button is offered.
  ASSERT_NE(item("Browse For ROM (built-in)"), nullptr);
  ASSERT_TRUE(click_with("Browse For ROM (built-in)", draw));
  ASSERT_TRUE(g_picker.open);
  EXPECT_FALSE(g_picker.embed_in_wizard);
  builtin_picker_finish(("/" + std::string(600, 'r') + ".sfc").c_str());
  EXPECT_STREQ(model_->rom_path, "");
  EXPECT_NE(std::string(model_->job_error).find("too long"), std::string::npos);
}

}  // namespace

namespace {

// An SBI callback that accepts every call with 1 and writes nothing to its buffers.
int accept_sbi(const char*, const char*, char*, size_t, char*, size_t) { return 1; }

class GameButtonTest : public media_test::MediaTest {};

// After selecting disc 1 out of two, the game panel's browse button reads "Browse For Disc 2".
// With an SBI callback and no discs, it reads "Browse For Disc / SBI".
TEST_F(GameButtonTest, BrowseLabelNamesTheSelectedDiscOrSbi) {
  static const LauncherDiscEntry kDiscs[] = {{1, nullptr, "/discs/one.cue"},
                                             {2, nullptr, "/discs/two.cue"}};
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.medium_noun = "Disc";
    h.discs = kDiscs;
    h.disc_count = 2;
  });
  launcher_model_select_disc(model_.get(), 1);
  panel_frame([this] { draw_game_panel(model_.get(), theme_, false); }, ImVec2(640.0f, 1200.0f));
  EXPECT_NE(item("Browse For Disc 2"), nullptr);

  // init again gives a fresh model with the SBI callback and no disc list.
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.medium_noun = "Disc";
    h.sbi_callback = accept_sbi;
  });
  panel_frame([this] { draw_game_panel(model_.get(), theme_, false); }, ImVec2(640.0f, 1200.0f));
  EXPECT_NE(item("Browse For Disc / SBI"), nullptr);
}

}  // namespace
