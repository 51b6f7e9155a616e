// The launcher window frame drawn whole, windowless: the header's buttons
// per view, the lobby follow rule over a fake net-play table, the dialogs
// opened and closed through the model's request flags, and the dashboard's
// column layouts.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "frame_test_support.h"
#include "recomp_moderation.h"
#include "tempdir.h"

namespace {

using frame_test::kHeight;
using frame_test::kWidth;
using frame_test::LauncherFrameTest;

// [SECTION] Header

using HeaderTest = LauncherFrameTest;

TEST_F(HeaderTest, DashboardButtonsLeadToTheirViews) {
  // Static, so the pointer stored through h.mods stays valid for every init in the loop.
  static RecompLauncherCModProvider mods{};
  struct Case {
    const char* console;
    bool with_mods, assist, credits;
    std::vector<std::pair<const char*, int>> buttons;  // label and the view it opens
    std::vector<const char*> absent;
  } cases[] = {
      {"PLAYSTATION", true, false, false, {{"Settings", 1}, {"Mods", 4}}, {"Credits"}},
      {"PLAYSTATION", false, true, true, {{"Settings", 1}, {"Assist Tools", 5}, {"Credits", 6}},
       {"Mods"}},
      // The Mega Drive build keeps settings and mods on its dashboard.
      {"SEGA GENESIS", true, false, false, {}, {"Settings", "Mods", "Assist Tools", "Credits"}},
      {"SEGA GENESIS", false, false, true, {{"Credits", 6}}, {"Settings"}},
  };
  // The trace joins the console with its switches, so a failure names its row.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + (c.with_mods ? " mods" : "") +
                 (c.assist ? " assist" : "") + (c.credits ? " credits" : ""));
    // A fresh init for each label, so every lookup starts from an unclicked dashboard.
    for (const char* label : c.absent) {
      init(c.console, [&](LauncherHostConfig& h) {
        if (c.with_mods) h.mods = &mods;
        if (c.credits) h.credits_text = "Made by people.";
      });
      // Assist mode is a model field, so it is set after init builds the model.
      model_->assist_controls_mode = c.assist;
      EXPECT_FALSE(found(find_header(label))) << label;
    }
    // Each click changes the view, so every button gets its own init.
    for (const auto& [label, view] : c.buttons) {
      init(c.console, [&](LauncherHostConfig& h) {
        if (c.with_mods) h.mods = &mods;
        if (c.credits) h.credits_text = "Made by people.";
      });
      model_->assist_controls_mode = c.assist;
      const ImVec2 at = find_header(label);
      ASSERT_TRUE(found(at)) << label;
      click(at);
      EXPECT_EQ(model_->view, view) << label;
    }
  }
}

TEST_F(HeaderTest, BackLeadsToTheModePageFromNetPlayPages) {
  struct Case {
    int view, back_to;
  } cases[] = {{1, 0}, {2, 0}, {3, 8}, {4, 0}, {5, 0}, {6, 0}, {8, 0}, {9, 8}, {12, 0}};
  for (const Case& c : cases) {
    init("PLAYSTATION");
    model_->view = c.view;
    const ImVec2 at = find_header("< Back");
    ASSERT_TRUE(found(at)) << "view " << c.view;
    click(at);
    EXPECT_EQ(model_->view, c.back_to) << "view " << c.view;
  }
  // The lobby room has a status line instead.
  init("PLAYSTATION");
  model_->view = 7;
  EXPECT_FALSE(found(find_header("< Back")));
  EXPECT_EQ(model_->view, 7);
}

// [SECTION] Lobby follow

struct FakeLobby {
  // The value the in-lobby slot reports.
  int in_lobby = 0;
  // Counts the in-lobby polls, so the test can check that a frame asked.
  int calls = 0;
  int lists = 0;  // lobby lists asked for
};

// Each poll is counted before the stored state is returned.
int fake_in_lobby(void* user) {
  FakeLobby* f = static_cast<FakeLobby*>(user);
  ++f->calls;
  return f->in_lobby;
}

using LobbyFollowTest = LauncherFrameTest;

TEST_F(LobbyFollowTest, RoomShownExactlyWhileTheGameSaysSo) {
  FakeLobby lobby;
  RecompLauncherCNetplayCallbacks table{};
  table.user_data = &lobby;
  table.in_lobby = fake_in_lobby;
  // Counts requests for a fresh lobby list.
  table.request_lobby_list = [](void* u) { ++static_cast<FakeLobby*>(u)->lists; };
  init("PLAYSTATION", [&](LauncherHostConfig& h) {
    h.netplay_offered = 1;
    h.netplay = &table;
  });
  ASSERT_TRUE(model_->netplay_available);
  model_->view = 1;
  // Not in a lobby: the frame polls the slot and leaves view 1 alone.
  frame();
  EXPECT_EQ(model_->view, 1);
  EXPECT_GT(lobby.calls, 0);

  lobby.in_lobby = 1;  // joined from any view
  // Set, so the test can check that entering the room clears it.
  g_lobby_settings_synced = true;
  frame();
  // In the room, the view becomes 7.
  EXPECT_EQ(model_->view, 7);
  EXPECT_FALSE(g_lobby_settings_synced);

  // Room-only state is set, to check that leaving clears it.
  model_->lobby_is_lan = 1;
  model_->lobby_settings_open = 1;
  model_->lobby_mods_open = 1;
  model_->netplay_online = 1;
  g_lobby_settings_synced = true;
  lobby.in_lobby = 0;  // the room ended
  lobby.lists = 0;
  frame();
  // With netplay_online set, leaving lands on view 3.
  EXPECT_EQ(model_->view, 3);
  EXPECT_EQ(model_->lobby_is_lan, 0);
  EXPECT_EQ(model_->lobby_settings_open, 0);
  EXPECT_EQ(model_->lobby_mods_open, 0);
  // The server list, drawn in the same frame, asked for a fresh list.
  EXPECT_EQ(lobby.lists, 1);
  EXPECT_FALSE(g_lobby_settings_synced);
}

// The table has no in-lobby slot, so lobby_is_lan alone moves the view to 7.
TEST_F(LobbyFollowTest, WithoutTheSlotALanRoomCounts) {
  RecompLauncherCNetplayCallbacks table{};
  init("PLAYSTATION", [&](LauncherHostConfig& h) {
    h.netplay_offered = 1;
    h.netplay = &table;
  });
  model_->lobby_is_lan = 1;
  frame();
  EXPECT_EQ(model_->view, 7);

  // Net play not offered: the view is left alone.
  init("PLAYSTATION");
  model_->view = 7;
  model_->lobby_is_lan = 0;
  frame();
  EXPECT_EQ(model_->view, 7);
}

struct StatusMods {
  std::vector<RecompLauncherCModFeature> features;
};

int status_count(void* user) { return static_cast<int>(static_cast<StatusMods*>(user)->features.size()); }

// index is unsigned, so only the upper bound needs a check.
int status_feature(void* user, unsigned index, RecompLauncherCModFeature* out) {
  StatusMods* f = static_cast<StatusMods*>(user);
  if (index >= f->features.size()) return 0;
  *out = f->features[index];
  return 1;
}

// Zeroes the record, then copies a name that must be shorter than the field.
RecompLauncherCModFeature feature(const char* name, bool enabled, bool concealed) {
  RecompLauncherCModFeature f;
  memset(&f, 0, sizeof f);
  strcpy(f.name, name);
  f.enabled = enabled;
  f.concealed = concealed;
  return f;
}

TEST_F(LobbyFollowTest, RoomStatusNamesTheListedModsItRuns) {
  // Starts as 256 NUL bytes. The lambda keeps only the text before the first NUL.
  std::string text(256, 0);
  auto status = [&] {
    lobby_status_text(model_.get(), text.data(), text.size());
    return std::string(text.c_str());
  };
  // With no provider, the status is just "LOBBY".
  EXPECT_EQ(status(), "LOBBY");
  StatusMods fake;
  RecompLauncherCModProvider mods{};
  mods.user = &fake;
  model_->mods = &mods;
  EXPECT_EQ(status(), "Mods: vanilla match");  // no feature slots
  mods.feature_count = status_count;
  mods.get_feature = status_feature;
  // conceal_features hides the concealed "Hidden", and the disabled "Off" is skipped. Only "Wide
  // %s" is named, and it is kept as literal text.
  mods.conceal_features = 1;
  fake.features = {feature("Off", false, false), feature("Hidden", true, true),
                   feature("Wide %s", true, false)};
  EXPECT_EQ(status(), "Mods: Wide %s");
  // Two more enabled features become a "+2 more" suffix after the first name.
  fake.features.push_back(feature("Fast", true, false));
  fake.features.push_back(feature("Faster", true, false));
  EXPECT_EQ(status(), "Mods: Wide %s +2 more");
  // A name the game filled to the brim still ends inside its field.
  RecompLauncherCModFeature brim = feature("", true, false);
  memset(brim.name, 'N', sizeof brim.name);
  memset(brim.package_name, 'P', sizeof brim.package_name);
  fake.features = {brim};
  EXPECT_EQ(status(), "Mods: " + std::string(sizeof brim.name - 1, 'N'));
}

// [SECTION] Views and background

struct FailedMods {
  // Package records the count slot reports.
  int count = 2;
  // Set when any byte of the record handed to failed_at was not 0.
  bool dirty_record = false;
  int calls = 0;
};

int failed_count(void* user) { return static_cast<FailedMods*>(user)->count; }

// First checks that the caller's record arrived zeroed, then fills name and reason to the last
// byte. The fill uses 'A' or 'B' by index, and '%' for the reason.
int failed_at(void* user, unsigned index, FailedPackage* out) {
  FailedMods* f = static_cast<FailedMods*>(user);
  ++f->calls;
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(out);
  for (size_t i = 0; i < sizeof *out; ++i) f->dirty_record |= bytes[i] != 0;
  // Both texts without a terminator.
  memset(out->name, index ? 'B' : 'A', sizeof out->name);
  memset(out->reason, '%', sizeof out->reason);
  return 1;
}

using ViewsTest = LauncherFrameTest;

TEST_F(ViewsTest, FailedPackagesAreReadIntoZeroedRecords) {
  FailedMods fake;
  RecompLauncherCModProvider mods{};
  mods.user = &fake;
  mods.failed_package_count = failed_count;
  mods.failed_package_at = failed_at;
  init("PLAYSTATION", [&](LauncherHostConfig& h) { h.mods = &mods; });
  // View 4 is the mods page. Drawing it reads both failed packages.
  model_->view = 4;
  frame();
  EXPECT_EQ(fake.calls, 2);
  EXPECT_FALSE(fake.dirty_record);
  EXPECT_EQ(model_->mods_tab, 1);  // no features offered: the packages page

  // The fetch ends each text inside its field: strlen is the field size minus one.
  FailedPackage out;
  ASSERT_TRUE(failed_package_fetch(&mods, 1, &out));
  EXPECT_EQ(strlen(out.name), sizeof out.name - 1);
  EXPECT_EQ(strlen(out.reason), sizeof out.reason - 1);
  // An index of -1 is refused, and out.name is left empty.
  EXPECT_FALSE(failed_package_fetch(&mods, -1, &out));
  EXPECT_EQ(out.name[0], 0);
}

TEST_F(ViewsTest, ScanlinesOnlyWithTheThemesSwitch) {
  // Each scanline is one quad of 4 vertices. On, that gives kHeight / 3 of them; off, none.
  for (int on : {0, 1}) {
    theme_.scanlines = on;
    frame();
    const ImDrawList* front = ImGui::GetForegroundDrawList();
    // One 1-pixel row every 3 pixels over the whole window.
    EXPECT_EQ(front->VtxBuffer.Size / 4, on ? static_cast<int>(kHeight) / 3 : 0);
  }
}

TEST_F(ViewsTest, EachRunStartsWithFreshFrameState) {
  // The first frame of a fixture run clears the flag. A later frame keeps it.
  g_lobby_settings_synced = true;
  frame();
  EXPECT_FALSE(g_lobby_settings_synced);
  g_lobby_settings_synced = true;
  frame();
  EXPECT_TRUE(g_lobby_settings_synced);  // kept within a run
}

// [SECTION] Dialogs

using DialogTest = LauncherFrameTest;

TEST_F(DialogTest, EachDialogShowsExactlyWhileItsFlagIsSet) {
  struct Case {
    const char* title;
    // A pointer to the model's uint8_t request flag, so one loop drives every dialog.
    uint8_t LauncherModel::*flag;
  } cases[] = {
      {"Switch BIOS?", &LauncherModel::bios_confirm_open},
      {"BIOS not ready to Play", &LauncherModel::bios_play_prompt_open},
      {"Optimize FMV Playback?", &LauncherModel::pgo_confirm_open},
      {"Apply FMV Timing Opt?", &LauncherModel::fmv_timing_confirm_open},
      {"Skip the launcher on boot?", &LauncherModel::skip_confirm_open},
      {"Ignored & Blocked", &LauncherModel::moderation_list_open},
      {"Restore default settings?", &LauncherModel::restore_confirm_open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // With the flag clear, the dialog is not open.
    frame();
    EXPECT_FALSE(popup_open(c.title));
    (*model_).*c.flag = 1;
    // A single frame with the flag set opens it, and it stays open while the flag holds.
    frame();
    EXPECT_TRUE(popup_open(c.title));
    frame();
    EXPECT_TRUE(popup_open(c.title));
    (*model_).*c.flag = 0;
    frame();
    EXPECT_FALSE(popup_open(c.title));
  }
  // Two requests at once: one dialog shows, the other follows when it closes.
  model_->skip_confirm_open = 1;
  model_->restore_confirm_open = 1;
  frame();
  frame();
  EXPECT_TRUE(popup_open("Skip the launcher on boot?"));
  EXPECT_FALSE(popup_open("Restore default settings?"));
  model_->skip_confirm_open = 0;
  frame();
  frame();
  EXPECT_FALSE(popup_open("Skip the launcher on boot?"));
  EXPECT_TRUE(popup_open("Restore default settings?"));
}

TEST_F(DialogTest, SkipSwitchAsksFirstAndTheDialogActsThroughTheModel) {
  // The footer's switch sits at the left of the button row.
  frame();
  // The checkbox is searched in a narrow strip at the bottom left, in 4-pixel steps.
  const ImVec2 box = find(id_in("##launcher", "Skip launcher on boot"),
                          ImVec2(10.0f, kHeight - 80.0f), ImVec2(40.0f, kHeight - 10.0f), 4.0f);
  ASSERT_TRUE(found(box));
  click(box);
  // The click changes no setting. It only asks for the confirm dialog.
  EXPECT_EQ(model_->settings.skip_launcher, 0);
  EXPECT_EQ(model_->skip_confirm_open, 1);
  frame();
  ASSERT_TRUE(popup_open("Skip the launcher on boot?"));
  ImGuiWindow* dialog = ImGui::FindWindowByName("Skip the launcher on boot?");
  ASSERT_NE(dialog, nullptr);
  // The confirm button is located by its ID inside the dialog's rectangle.
  const ImVec2 confirm = find(dialog->GetID("Skip on Boot"), dialog->Pos,
                              ImVec2(dialog->Pos.x + dialog->Size.x, dialog->Pos.y + dialog->Size.y));
  ASSERT_TRUE(found(confirm));
  click(confirm);
  // Confirming sets skip_launcher and clears the request, which closes the dialog.
  EXPECT_EQ(model_->settings.skip_launcher, 1);
  EXPECT_EQ(model_->skip_confirm_open, 0);
  EXPECT_FALSE(popup_open("Skip the launcher on boot?"));
}

TEST_F(DialogTest, BiosSwitchActsOnlyThroughTheModel) {
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.bios_offered = 1; });
  strcpy(model_->settings.bios_path, "/bios/old.bin");
  strcpy(model_->bios_pending_path, "/bios/new.bin");
  model_->bios_confirm_open = 1;
  frame();
  frame();
  ImGuiWindow* dialog = ImGui::FindWindowByName("Switch BIOS?");
  ASSERT_NE(dialog, nullptr);
  const ImVec2 min = dialog->Pos;
  const ImVec2 max(dialog->Pos.x + dialog->Size.x, dialog->Pos.y + dialog->Size.y);
  // Without an image and a preparation callback the accept button is
  // there but does nothing.
  const ImVec2 accept = find(dialog->GetID("##bios_accept"), min, max, 6.0f);
  ASSERT_TRUE(found(accept));
  click(accept);
  EXPECT_EQ(model_->bios_confirm_open, 1);
  EXPECT_STREQ(model_->settings.bios_path, "/bios/old.bin");
  EXPECT_EQ(model_->job_running, 0);
  // The other button clears the BIOS path and closes the dialog.
  const ImVec2 open_bios = find(dialog->GetID("Use OpenBIOS"), min, max, 6.0f);
  ASSERT_TRUE(found(open_bios));
  click(open_bios);
  EXPECT_EQ(model_->bios_confirm_open, 0);
  EXPECT_STREQ(model_->settings.bios_path, "");
  EXPECT_FALSE(popup_open("Switch BIOS?"));
}

TEST_F(DialogTest, ModerationListRemovesAnEntry) {
  vt::TempDir dir;
  // Loads from an empty temporary folder, then adds one blocked entry whose name holds "##" and
  // "%s".
  recomp_moderation_load(dir.path().c_str());
  recomp_moderation_set("acct-1", "Ri##ck %s", RECOMP_MODERATION_BLOCKED);
  ASSERT_EQ(recomp_moderation_count(), 1);
  model_->moderation_list_open = 1;
  frame();
  frame();
  ImGuiWindow* dialog = ImGui::FindWindowByName("Ignored & Blocked");
  ASSERT_NE(dialog, nullptr);
  // The row's Remove button sits in the last column, above Close and
  // under the column headers.
  ImGuiID remove = 0;
  // A strip 100 pixels wide at the dialog's right edge, the full height of the dialog.
  const ImVec2 from(dialog->Pos.x + dialog->Size.x - 100.0f, dialog->Pos.y);
  const ImVec2 to(dialog->Pos.x + dialog->Size.x - 4.0f, dialog->Pos.y + dialog->Size.y);
  ImGuiIO& io = ImGui::GetIO();
  ImVec2 at(-1.0f, -1.0f);
  // From the bottom up: the row's button comes before the column headers.
  for (float y = to.y; y >= from.y && !found(at); y -= 4.0f) {
    io.AddMousePosEvent(from.x + 50.0f, y);
    frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Any item hovered inside the dialog, other than Close, is taken as the row's Remove.
    if (g.HoveredId && g.HoveredWindow == dialog && g.HoveredId != dialog->GetID("Close")) {
      remove = g.HoveredId;
      at = ImVec2(from.x + 50.0f, y);
    }
  }
  ASSERT_TRUE(found(at));
  EXPECT_NE(remove, 0u);
  click(at);
  EXPECT_EQ(recomp_moderation_count(), 0);
  EXPECT_EQ(model_->moderation_list_open, 1);  // only Close closes it
  // Loading again from the folder still gives 0, so the removal was written out.
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(recomp_moderation_count(), 0);
}

// [SECTION] Dashboard

using DashboardTest = LauncherFrameTest;

TEST_F(DashboardTest, TwoColumnsAbove819Pixels) {
  // A console with memory cards: game, controller and save on its dashboard.
  init("PLAYSTATION");
  // At 819 pixels wide neither column is drawn. From 820, both are.
  frame(819);
  EXPECT_FALSE(drawn("dash_l"));
  EXPECT_FALSE(drawn("dash_r"));
  frame(820);
  EXPECT_TRUE(drawn("dash_l"));
  EXPECT_TRUE(drawn("dash_r"));
  // Two players need no controller area of their own.
  EXPECT_FALSE(drawn("dash_ctrl"));

  // Without a save panel the game column fills the height beside the players.
  init("SUPER NINTENDO");
  frame(820);
  EXPECT_TRUE(drawn("dash_l"));
  EXPECT_TRUE(drawn("dash_r"));
}

TEST_F(DashboardTest, FourPlayersGetTheirOwnControllerArea) {
  // A NULL-terminated panel list. The profile copy below makes it this model's dashboard.
  static const char* const kPanels[] = {"game", "controller", "save", nullptr};
  init("NINTENDO ENTERTAINMENT SYSTEM", [](LauncherHostConfig& h) { h.player_count = 4; });
  SystemProfile profile = *model_->profile;
  profile.panels_dashboard = kPanels;
  profile.save_slot_count = 2;
  model_->profile = &profile;
  // Four visible players give dash_ctrl at 1280 pixels. Two do not.
  ASSERT_EQ(launcher_model_visible_player_count(model_.get()), 4);
  frame(1280);
  EXPECT_TRUE(drawn("dash_r"));
  EXPECT_TRUE(drawn("dash_ctrl"));
  model_->player_count = 2;
  frame(1280);
  EXPECT_FALSE(drawn("dash_ctrl"));
}

TEST_F(DashboardTest, GenesisLayoutOnlyAbove819Pixels) {
  init("SEGA GENESIS");
  // At 820 pixels the console's own layout draws all four panels. At 819, neither it nor dash_l is
  // drawn.
  frame(820);
  EXPECT_TRUE(drawn("brenmar_launcher_left"));
  EXPECT_TRUE(drawn("genesis_mods"));
  EXPECT_TRUE(drawn("genesis_settings"));
  EXPECT_TRUE(drawn("brenmar_launcher_players"));
  frame(819);
  EXPECT_FALSE(drawn("brenmar_launcher_left"));
  EXPECT_FALSE(drawn("dash_l"));
}

// Holds the features to offer, and records each switch as "package/key=enabled".
struct FakeMods {
  std::vector<RecompLauncherCModFeature> features;
  std::vector<std::string> set_calls;
};

int fake_feature_count(void* user) { return static_cast<int>(static_cast<FakeMods*>(user)->features.size()); }

int fake_get_feature(void* user, unsigned index, RecompLauncherCModFeature* out) {
  FakeMods* f = static_cast<FakeMods*>(user);
  if (index >= f->features.size()) return 0;
  *out = f->features[index];
  return 1;
}

int fake_set_feature_enabled(void* user, const char* package_id, const RecompLauncherCModFeature* feature,
                             int enabled) {
  FakeMods* f = static_cast<FakeMods*>(user);
  // The key and package id come from the feature, which must be NUL-terminated.
  f->set_calls.push_back(std::string(package_id) + "/" + feature->key + "=" + std::to_string(enabled));
  return 1;
}

TEST_F(DashboardTest, GenesisModSwitchesReachTheProvider) {
  FakeMods fake;
  RecompLauncherCModFeature f;
  memset(&f, 0, sizeof f);
  strcpy(f.key, "terrain-widescreen");
  strcpy(f.package_id, "brenmar.ws");
  // A name filled to the brim without its terminator.
  memset(f.name, 'N', sizeof f.name);
  fake.features.push_back(f);
  RecompLauncherCModProvider mods{};
  mods.user = &fake;
  mods.feature_count = fake_feature_count;
  mods.get_feature = fake_get_feature;
  mods.set_feature_enabled = fake_set_feature_enabled;
  init("SEGA GENESIS", [&](LauncherHostConfig& h) { h.mods = &mods; });
  frame();
  frame();
  ImGuiWindow* panel = nullptr;
  // The mods panel is the child window whose name contains "/genesis_mods_".
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
    if (std::string(w->Name).find("/genesis_mods_") != std::string::npos) panel = w;
  ASSERT_NE(panel, nullptr);
  ImGuiIO& io = ImGui::GetIO();
  ImVec2 at(-1.0f, -1.0f);
  // Scans a 3-pixel grid over the panel's left 60 pixels until something inside it is hovered.
  for (float y = panel->Pos.y; y < panel->Pos.y + panel->Size.y && !found(at); y += 3.0f) {
    for (float x = panel->Pos.x; x < panel->Pos.x + 60.0f && !found(at); x += 3.0f) {
      io.AddMousePosEvent(x, y);
      frame();
      if (ImGui::GetCurrentContext()->HoveredId && ImGui::GetCurrentContext()->HoveredWindow == panel)
        at = ImVec2(x, y);
    }
  }
  ASSERT_TRUE(found(at));
  click(at);
  // The feature started zeroed, so the single switch turns it on: enabled is 1.
  ASSERT_EQ(fake.set_calls.size(), 1u);
  EXPECT_EQ(fake.set_calls[0], "brenmar.ws/terrain-widescreen=1");
}

}  // namespace
