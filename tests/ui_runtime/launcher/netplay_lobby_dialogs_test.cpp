// The lobby room's dialogs drawn windowless against the fake game: a
// guest's mod plan with its per-row downloads, Download All and transfer
// errors; the Lobby Settings' connection type and multitap switch.
#include <gtest/gtest.h>

#include <limits.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_mods.h"
#include "netplay_test_support.h"

namespace {

using np_test::NetplayUi;
using fake_np::FakeNetplay;

ModPlanEntry plan_entry(const char* name, const char* version) {
  ModPlanEntry e{};
  fake_np::put(e.name, name);
  fake_np::put(e.version, version);
  return e;
}

// [guest mod plan] --------------------------------------------------------

struct GuestModPlan : NetplayUi {
  RecompLauncherCModProvider mods{};
  void SetUp() override {
    NetplayUi::SetUp();
    game->in_lobby = 1;
    game->plan = {plan_entry("Widescreen", "1.2"), plan_entry("Faster Loads", "0.9")};
    game->plan_missing = 2;
    m->mods = &mods;
    m->lobby_mods_open = 1;
    draw = [this] { draw_lobby(m, theme); };
    frames();
  }
};

TEST_F(GuestModPlan, RowDownloadReportsWhatTheGameAnswered) {
  struct Case {
    const char* name;
    int result;
    bool slot;
    const char* error;
  } cases[] = {
      {"started", 0, true, ""},
      {"already running", -2, true, "Already downloading — let it finish, then get Faster Loads."},
      {"refused", -1, true, "Could not start the download for Faster Loads."},
      {"no download slot", 0, false, "Could not start the download for Faster Loads."},
  };
  const auto download_mod = game->table.download_mod;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strcpy(m->mods_error, "an older error");
    game->download_result = c.result;
    game->table.download_mod = c.slot ? download_mod : nullptr;
    game->log.clear();
    ASSERT_EQ(hooks.count("##get"), 2);
    ASSERT_TRUE(click("##get", 1));
    EXPECT_STREQ(m->mods_error, c.error);
    EXPECT_EQ(game->count("download_mod"), c.slot ? 1 : 0);
    if (c.slot) {
      EXPECT_TRUE(game->logged("download_mod 1"));
    }
    mouse_away();
    if (c.error[0]) {
      EXPECT_TRUE(shows(c.error)) << text;
    }
  }
}

TEST_F(GuestModPlan, DownloadAllStartsOrSaysWhyNot) {
  EXPECT_EQ(hooks.count("Download"), 0);
  struct Case {
    const char* name;
    int result;
    bool slot;
    const char* error;
  } cases[] = {
      {"started", 0, true, ""},
      {"refused", 3, true,
       "The download did not start. Leave and re-join to be offered these mods, or install them "
       "yourself."},
      {"no slot", 0, false,
       "The download did not start. Leave and re-join to be offered these mods, or install them "
       "yourself."},
  };
  const auto download_all = game->table.download_all_mods;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    strcpy(m->mods_error, "an older error");
    game->download_result = c.result;
    game->table.download_all_mods = c.slot ? download_all : nullptr;
    game->log.clear();
    ASSERT_TRUE(click("Download All"));
    EXPECT_STREQ(m->mods_error, c.error);
    EXPECT_EQ(game->count("download_all_mods"), c.slot ? 1 : 0);
  }
  // With one mod missing the button names one download.
  game->plan_missing = 1;
  frames();
  EXPECT_EQ(hooks.count("Download All"), 0);
  EXPECT_EQ(hooks.count("Download"), 1);
  // While a Download All runs: its progress and Cancel instead.
  game->progress = 40;
  frames();
  EXPECT_EQ(hooks.count("Download"), 0);
  ASSERT_TRUE(click("Cancel"));
  EXPECT_EQ(game->count("cancel_mod_download"), 1);
  // Nothing missing: no download at all, and the good news.
  game->progress = -1;
  game->plan_missing = 0;
  for (ModPlanEntry& e : game->plan) e.installed = 1;
  frames();
  EXPECT_EQ(hooks.count("Download"), 0);
  EXPECT_TRUE(shows("You have every mod this lobby needs.")) << text;
}

TEST_F(GuestModPlan, RowsWhileDownloadingAndWithoutDownloads) {
  // A row whose download runs shows its progress instead of the arrow.
  game->plan_status = 30;
  frames();
  EXPECT_EQ(hooks.count("##get"), 0);
  // A build that cannot download: no arrows, no buttons, and it says so.
  game->plan_status = -1;
  game->download_supported = 0;
  frames();
  EXPECT_EQ(hooks.count("##get"), 0);
  EXPECT_EQ(hooks.count("Download All"), 0);
  EXPECT_TRUE(shows("This build cannot download mods from the host yet.")) << text;
  EXPECT_FALSE(shows("Download All fetches"));
}

TEST_F(GuestModPlan, TransferFailedShowsTheGamesReason) {
  EXPECT_FALSE(shows("Transfer failed"));
  game->transfer_error = "disk full\nforged";
  frames();
  EXPECT_TRUE(shows("Transfer failed: disk full forged")) << text;
  // In the warning colour, inside the dialog.
  ImGuiWindow* dialog = ImGui::FindWindowByName("Lobby Mods");
  ASSERT_NE(dialog, nullptr);
  const int warn_with = np_test::vertices_in(dialog, theme.warn);
  game->transfer_error.clear();
  frames();
  EXPECT_FALSE(shows("Transfer failed"));
  EXPECT_GT(warn_with, np_test::vertices_in(ImGui::FindWindowByName("Lobby Mods"), theme.warn) +
                           4 * 20);
}

// [host's lobby mods] -----------------------------------------------------

struct HostLobbyMods : NetplayUi {
  std::unique_ptr<fake_mods::Fake> mods{fake_mods::make("features")};
  void SetUp() override {
    NetplayUi::SetUp();
    game->in_lobby = 1;
    game->is_host = 1;
    m->mods = &mods->table;
    m->lobby_mods_open = 1;
    draw = [this] { draw_lobby(m, theme); };
    frames();
  }
};

TEST_F(HostLobbyMods, EnabledFeaturesShowTheirOptionRows) {
  // Widescreen is on: its integer and its choice, previewed by label.
  EXPECT_TRUE(shows("Field of view")) << text;
  EXPECT_TRUE(shows("Mode B")) << text;
  // Free Camera is off: its option shows once it is switched on.
  fake_mods::Feature& camera = mods->features[1];
  camera.options = {fake_mods::option("speed", "Camera speed", 3, "fast")};
  camera.rec.option_count = 1;
  frames();
  EXPECT_FALSE(shows("Camera speed"));
  camera.rec.enabled = 1;
  frames();
  EXPECT_TRUE(shows("Camera speed")) << text;
}

TEST_F(HostLobbyMods, ASwitchAsksTheGameAndReportsWhyItSprangBack) {
  struct Case {
    const char* name;
    int answer;  // of set_feature_enabled; -1: the fake's own (accepted)
    bool slot;
    const char* last_error;
    bool switched;
    const char* message;  // null: the launcher's own words, not the game's
    bool asks_why;        // last_error is called
  } cases[] = {
      {"accepted", -1, true, "fake says no", true, "an older message", false},
      {"refused", 0, true, "the file is read-only", false, "the file is read-only", true},
      {"refused without a reason", 0, true, "", false, "The mod operation failed.", true},
      // The game was never asked: whatever its last_error holds is about
      // something else.
      {"no slot, a stale reason", -1, false, "the file is read-only", false, nullptr, false},
      {"no slot", -1, false, "", false, nullptr, false},
  };
  const auto set_feature_enabled = mods->table.set_feature_enabled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mods->features[0].rec.enabled = 1;  // Widescreen, the first switch
    mods->table.set_feature_enabled = c.slot ? set_feature_enabled : nullptr;
    mods->answer = [&](const std::string& call) {
      return call.rfind("set_feature_enabled", 0) == 0 ? c.answer : -1;
    };
    mods->last_error = c.last_error;
    strcpy(m->mods_error, "an older message");
    frames();
    mods->log.clear();
    game->log.clear();
    ASSERT_TRUE(click("##en"));
    EXPECT_EQ(mods->calls("set_feature_enabled"),
              c.slot ? std::vector<std::string>{"set_feature_enabled texpack wide 0"}
                     : std::vector<std::string>{});
    EXPECT_EQ(mods->calls("last_error").size(), c.asks_why ? 1u : 0u);
    EXPECT_EQ(game->count("lobby_mods_changed"), c.switched ? 1 : 0);
    const std::string message = m->mods_error;
    if (c.message) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_NE(message, "an older message");
      EXPECT_NE(message, "");
      EXPECT_NE(message, "the file is read-only");
      EXPECT_NE(message, "The mod operation failed.");
    }
    mouse_away();
    EXPECT_TRUE(shows(message)) << text;
    ASSERT_NE(hooks.find("##en"), nullptr);
    EXPECT_EQ(hooks.find("##en")->checked(), !c.switched) << "the switch shows the game's state";
  }
}

TEST_F(HostLobbyMods, AFeatureClaimingEndlessOptionsLeavesTheOthersTheirRows) {
  // Sixteen enabled features, each claiming INT_MAX options with one real.
  mods->features.clear();
  for (int i = 0; i < 16; ++i) {
    const std::string key = "f" + std::to_string(i);
    fake_mods::Feature f = fake_mods::feature("pack", key.c_str(), key.c_str(), "");
    f.rec.enabled = 1;
    f.rec.option_count = INT_MAX;
    f.options = {fake_mods::option("row", "Row", 3, "x")};
    mods->features.push_back(f);
  }
  mods->log.clear();
  frame();
  // The last feature's option is still asked for (and drawn when scrolled to).
  EXPECT_EQ(mods->calls("feature_option_at pack f15 0").size(), 1u);
}

// [lobby settings] --------------------------------------------------------

struct LobbySettings : NetplayUi {
  void SetUp() override {
    NetplayUi::SetUp();
    game->in_lobby = 1;
    game->is_host = 1;
    game->members[0].is_self = 1;
    m->lobby_settings_open = 1;
    g_lobby_settings_synced = false;
    draw = [this] { draw_lobby(m, theme); };
    frames();
  }
};

TEST_F(LobbySettings, ConnectionTypeComboSendsTheChosenId) {
  // The game's ids are not the positions; the second position has no label.
  game->connection_types = {"Direct", "", "Auto"};
  game->connection_type = 10;
  game->table.connection_type_at = [](void* u, int i, int* id) -> const char* {
    auto* g = FakeNetplay::of(u);
    if (i < 0 || i >= (int)g->connection_types.size()) return nullptr;
    *id = 10 + i;
    return g->connection_types[i].empty() ? nullptr : g->connection_types[i].c_str();
  };
  ImGuiWindow* dialog = ImGui::FindWindowByName("Lobby Settings");
  ASSERT_NE(dialog, nullptr);
  hooks.names.push_back({dialog->GetID("Connection type"), "Connection type"});
  frames();
  ASSERT_NE(hooks.find("Connection type"), nullptr);
  EXPECT_TRUE(shows("{ Connection type } Direct")) << text;  // the current type's label
  ASSERT_TRUE(click("Connection type"));
  ASSERT_EQ(hooks.count("##type"), 2);
  EXPECT_TRUE(shows("Auto")) << text;
  game->log.clear();
  ASSERT_TRUE(click("##type", 1));
  EXPECT_EQ(game->log, std::vector<std::string>{"set_connection_type 12"});
  // An id the game does not list.
  game->connection_type = 11;
  frames();
  EXPECT_TRUE(shows("{ Connection type } Unsupported connection type")) << text;
  // A guest sees it disabled.
  game->is_host = 0;
  frames();
  EXPECT_TRUE(hooks.find("Connection type")->disabled);
  // No types, or no current-type slot: no combo.
  const auto current_type = game->table.connection_type;
  game->table.connection_type = nullptr;
  frames();
  EXPECT_EQ(hooks.find("Connection type"), nullptr);
  game->table.connection_type = current_type;
  game->connection_types.clear();
  frames();
  EXPECT_EQ(hooks.find("Connection type"), nullptr);
}

TEST_F(LobbySettings, MultitapAnalogFollowsTheRoomAndIsSent) {
  // Two players: no multitap, no switch.
  EXPECT_EQ(hooks.find("Multitap analog (hack)"), nullptr);
  m->player_count = 4;
  ASSERT_TRUE(launcher_model_multitap_analog_available(m));
  m->settings.multitap_analog = 1;  // this player's last choice; the room's is off
  frames();
  const np_test::Item* box = hooks.find("Multitap analog (hack)");
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->checked());  // the room's value
  m->settings.multitap_analog = 0;
  ASSERT_TRUE(click("Multitap analog (hack)"));
  EXPECT_EQ(m->settings.multitap_analog, 1);
  EXPECT_TRUE(game->logged("set_multitap_analog 1"));
  // Without the room's slot the switch shows the settings' value.
  game->table.multitap_analog = nullptr;
  frames();
  EXPECT_TRUE(hooks.find("Multitap analog (hack)")->checked());
  game->log.clear();
  ASSERT_TRUE(click("Multitap analog (hack)"));
  EXPECT_EQ(m->settings.multitap_analog, 0);
  EXPECT_EQ(game->log, std::vector<std::string>{"set_multitap_analog 0"});
  ASSERT_TRUE(hover("Multitap analog (hack)"));
  EXPECT_TRUE(tooltip_ends_with("Peers apply the host setting at launch.")) << text;
  // A guest cannot change it.
  game->is_host = 0;
  game->log.clear();
  frames();
  EXPECT_TRUE(hooks.find("Multitap analog (hack)")->disabled);
  ASSERT_TRUE(click("Multitap analog (hack)"));
  EXPECT_FALSE(game->logged("set_multitap_analog"));
  EXPECT_EQ(m->settings.multitap_analog, 0);
}

}  // namespace
