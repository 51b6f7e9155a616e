// Players and lobbies on the net-play pages, drawn windowless against the
// fake game: country flags (from the flag sheet, or the letters), the
// right-click player menu and what it changes in the moderation list, the
// players-online column, the two mode cards, and picking and joining a lobby
// from the server list.
//
// A program of its own: it runs without a colour emoji font (chosen once per
// process), so flags come only from the flag sheet it writes (JP and FR,
// not DE).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../emoji/emoji_sheet_util.h"
#include "emoji/recomp_emoji_internal.h"
#include "launcher/emoji_text.h"
#include "netplay_test_support.h"
#include "recomp_emoji_raster.h"

namespace {

using np_test::NetplayUi;
using fake_np::FakeNetplay;

const char kFlagJp[] = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";

std::string display(const std::string& plain) {
  char out[256];
  emoji_display(plain.c_str(), out, sizeof out);
  return out;
}

struct NetplayPlayers : NetplayUi {
  static void SetUpTestSuite() {
    static vt::TempDir sheet_dir;
    recomp_emoji_set_font_path(sheet_dir.file("no-colour-font.ttf").c_str());
    et::Sheet s = et::blank_sheet(52, 52);
    s.fill_cell('J', 'P', 250, 250, 250, 255);
    s.fill_cell('F', 'R', 10, 10, 200, 255);
    ASSERT_TRUE(et::write_png(sheet_dir.file("flags.png"), s));
    ASSERT_EQ(recomp_emoji_flags_load(sheet_dir.file("flags.png").c_str()), 1);
    emoji_text_set_px(20);
  }
  void TearDown() override {
    recomp_moderation_load(dir.path().c_str());
    NetplayUi::TearDown();
  }
};

// [country flags] ---------------------------------------------------------

TEST_F(NetplayPlayers, CountryFlagsFromTheSheetOrAsLetters) {
  ASSERT_EQ(recomp_emoji_backend_available(), 0);
  const std::string jp = display(kFlagJp);
  ASSERT_NE(jp, kFlagJp);  // the sheet's flag became a picture
  struct Case {
    const char* code;
    std::string shows;  // empty: nothing drawn, not even the spacing
    const char* tip;
  } cases[] = {
      {"JP", jp, "JP"},   {"jp", jp, "JP"},  {"jP", jp, "JP"},
      {"de", "[DE]", ""}, {"DE", "[DE]", ""},
      {"d1", "", ""},     {"1d", "", ""},    {"d", "", ""},   {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    float x_before = 0.0f, x_after = 0.0f;
    ImGuiWindow* w = nullptr;
    draw = [&] {
      ImGui::SetCursorPos(ImVec2(20.0f, 20.0f));
      x_before = ImGui::GetCursorScreenPos().x;
      np_draw_country_flag(theme, c.code);
      x_after = ImGui::GetCursorScreenPos().x;
      w = ImGui::GetCurrentWindow();
      if (ImGui::GetCursorScreenPos().y > 25.0f) ImGui::NewLine();
    };
    ImGui::GetIO().AddMousePosEvent(24.0f, 26.0f);  // over the flag
    frames(2);
    if (c.shows.empty()) {
      EXPECT_EQ(text.find_first_not_of(" \n"), std::string::npos) << text;
      EXPECT_EQ(x_after, x_before);
      EXPECT_FALSE(tooltip_open());
      continue;
    }
    EXPECT_TRUE(shows(c.shows)) << text;
    // Followed on the same line, 6 px after the flag.
    EXPECT_GT(x_after, x_before + 6.0f);
    if (c.tip[0]) {
      EXPECT_TRUE(tooltip_ends_with(c.tip)) << text;
    } else {
      EXPECT_FALSE(tooltip_open());
      // The letters are dim: four glyphs of four corners in text_dim.
      EXPECT_GE(np_test::vertices_in(w, theme.text_dim), 16);
    }
  }
}

// [player menu] -----------------------------------------------------------

struct PlayerMenu : NetplayPlayers {
  std::string id = "acct-77", name = "Rival", message;
  void SetUp() override {
    NetplayPlayers::SetUp();
    draw = [this] {
      ImGui::SetCursorPos(ImVec2(40.0f, 40.0f));
      ImGui::TextUnformatted("Rival's name");
      np_player_menu(m, theme, id.c_str(), name.c_str(), message.empty() ? nullptr : message.c_str());
    };
  }
  // Right-clicks the name; true when the menu opened.
  bool open_menu() {
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(50.0f, 46.0f);
    frame();
    io.AddMouseButtonEvent(1, true);
    frame();
    io.AddMouseButtonEvent(1, false);
    frames(2);
    return hooks.find("Moderation list...") != nullptr || shows("Signed-out players");
  }
  bool choose(const char* item) {
    if (!open_menu()) return false;
    return click(item);
  }
};

TEST_F(PlayerMenu, IgnoreThenBlockThenUnblock) {
  ASSERT_TRUE(open_menu());
  EXPECT_TRUE(shows("Rival")) << text;
  EXPECT_FALSE(hooks.find("Ignore Player")->disabled);
  EXPECT_EQ(hooks.find("Report Message..."), nullptr);  // no message to report

  ASSERT_TRUE(choose("Ignore Player"));
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_IGNORED);
  char got_id[64], got_label[128];
  int level = 0;
  ASSERT_EQ(recomp_moderation_count(), 1);
  ASSERT_EQ(recomp_moderation_get(0, got_id, sizeof got_id, got_label, sizeof got_label, &level), 1);
  EXPECT_STREQ(got_label, "Rival");  // remembered under its name for the list
  // The list lasts: it was written to the moderation file.
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_IGNORED);

  ASSERT_TRUE(choose("Ignore Player"));  // a second choice lifts it
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_NONE);

  ASSERT_TRUE(choose("Block Player"));
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_BLOCKED);
  // Blocked includes ignored: the ignore item is disabled and says why.
  ASSERT_TRUE(open_menu());
  ASSERT_NE(hooks.find("Ignore Player"), nullptr);
  EXPECT_TRUE(hooks.find("Ignore Player")->disabled);
  ASSERT_TRUE(hover("Ignore Player"));
  EXPECT_TRUE(tooltip_ends_with("Already blocked, which includes this")) << text;
  ASSERT_TRUE(click("Ignore Player"));
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_BLOCKED);
  ASSERT_TRUE(choose("Block Player"));
  EXPECT_EQ(recomp_moderation_level("acct-77"), RECOMP_MODERATION_NONE);
}

TEST_F(PlayerMenu, ReportAndModerationList) {
  message = "msg-42";
  strcpy(m->report_note, "old note");
  strcpy(m->report_error, "old error");
  m->report_reason = 4;
  ASSERT_TRUE(choose("Report Message..."));
  EXPECT_EQ(m->report_modal_open, 1);
  EXPECT_STREQ(m->report_message_id, "msg-42");
  EXPECT_STREQ(m->report_player, "Rival");
  EXPECT_STREQ(m->report_note, "");
  EXPECT_STREQ(m->report_error, "");
  EXPECT_EQ(m->report_reason, 0);

  ASSERT_TRUE(choose("Moderation list..."));
  EXPECT_EQ(m->moderation_list_open, 1);

  // A nameless player is reported as "Player"; a game that cannot take
  // reports offers none.
  name.clear();
  ASSERT_TRUE(choose("Report Message..."));
  EXPECT_STREQ(m->report_player, "Player");
  game->table.report_messages = nullptr;
  ASSERT_TRUE(open_menu());
  EXPECT_EQ(hooks.find("Report Message..."), nullptr);
}

TEST_F(PlayerMenu, SignedOutPlayersAndLanPagesHaveNoActions) {
  id.clear();
  ASSERT_TRUE(open_menu());
  EXPECT_TRUE(shows("Signed-out players cannot be ignored:")) << text;
  EXPECT_TRUE(shows("there is no account to remember."));
  EXPECT_EQ(hooks.find("Ignore Player"), nullptr);
  EXPECT_EQ(hooks.find("Moderation list..."), nullptr);
  // LAN / Direct IP players have no accounts: no menu at all.
  id = "acct-77";
  mouse_away();
  m->netplay_mode = 1;
  EXPECT_FALSE(open_menu());
  EXPECT_FALSE(shows("Rival\n"));
  EXPECT_EQ(recomp_moderation_count(), 0);
}

// [players online] --------------------------------------------------------

struct PlayersOnline : NetplayPlayers {
  void SetUp() override {
    NetplayPlayers::SetUp();
    game->online.clear();
    add("Me", "id-me", 0, 0, "", 1);
    add("Wanderer", "id-wanderer", 1, 0, "Kart Night");
    add("Hoster", "id-hoster", 1, 1, "Hoster's room");
    add("Quiet", "id-quiet", 0, 0, "");
    add("Pest", "id-pest", 0, 0, "");
    add("", "id-nameless", 0, 0, "");
    recomp_moderation_set("id-quiet", "Quiet", RECOMP_MODERATION_IGNORED);
    recomp_moderation_set("id-pest", "Pest", RECOMP_MODERATION_BLOCKED);
    recomp_moderation_set("id-me", "Me", RECOMP_MODERATION_BLOCKED);  // never hides oneself
    draw = [this] { draw_netplay(m, theme); };
  }
  void add(const char* name, const char* id, int in_lobby, int hosting, const char* lobby,
           int you = 0) {
    OnlinePlayer p{};
    fake_np::put(p.name, name);
    fake_np::put(p.id, id);
    fake_np::put(p.country, "fr");
    fake_np::put(p.lobby_name, lobby);
    p.in_lobby = in_lobby;
    p.hosting = hosting;
    p.is_you = you;
    game->online.push_back(p);
  }
  // The players-online column's text of the last frame.
  std::string column() const {
    const size_t at = text.find("PLAYERS ONLINE");
    return at == std::string::npos ? std::string() : text.substr(at);
  }
};

TEST_F(PlayersOnline, ListsWhoIsWhereAndLeavesBlockedPlayersOut) {
  frames();
  const std::string col = column();
  ASSERT_FALSE(col.empty()) << text;
  EXPECT_NE(col.find("PLAYERS ONLINE 6"), std::string::npos) << col;
  EXPECT_NE(col.find("Me (you) | Browsing"), std::string::npos) << col;
  EXPECT_NE(col.find("Wanderer | In lobby"), std::string::npos) << col;
  EXPECT_NE(col.find("Hoster | Hosting"), std::string::npos) << col;
  EXPECT_NE(col.find("Quiet (ignored) | Browsing"), std::string::npos) << col;
  EXPECT_NE(col.find("Player | Browsing"), std::string::npos) << col;
  EXPECT_EQ(col.find("Pest"), std::string::npos) << col;
  EXPECT_EQ(col.find("Wanderer (ignored)"), std::string::npos) << col;
  // Every shown player has the sheet's flag in front.
  const std::string fr = display("\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7");
  EXPECT_NE(col.find(fr + " Wanderer"), std::string::npos) << col;
  // "Hosting" is the good colour, and only where someone hosts.
  ImGuiWindow* w = imgui_test::child_window("netplay_online");
  ASSERT_NE(w, nullptr);
  EXPECT_GE(np_test::vertices_in(w, theme.good), 4 * 7);
  game->online[2].hosting = 0;
  frames();
  EXPECT_EQ(np_test::vertices_in(imgui_test::child_window("netplay_online"), theme.good), 0);
  // Nobody online.
  game->online.clear();
  frames();
  EXPECT_NE(column().find("Nobody else is online for this game."), std::string::npos) << text;
}

TEST_F(PlayersOnline, PlayerMenuOnANameIgnoresThatPlayer) {
  frames();
  ImGuiWindow* w = imgui_test::child_window("netplay_online");
  ASSERT_NE(w, nullptr);
  // Right-clicks down the player column until a menu opens: the first is
  // Wanderer's (the local player's own row has none).
  ImGuiIO& io = ImGui::GetIO();
  bool opened = false;
  for (float y = w->InnerRect.Min.y; y < w->InnerRect.Min.y + 200.0f && !opened; y += 4.0f) {
    io.AddMousePosEvent(w->InnerRect.Min.x + 50.0f, y);
    frame();
    io.AddMouseButtonEvent(1, true);
    frame();
    io.AddMouseButtonEvent(1, false);
    frames(2);
    opened = hooks.find("Ignore Player") != nullptr;
  }
  ASSERT_TRUE(opened);
  ASSERT_TRUE(click("Ignore Player"));
  EXPECT_EQ(recomp_moderation_level("id-wanderer"), RECOMP_MODERATION_IGNORED);
  mouse_away();
  EXPECT_NE(column().find("Wanderer (ignored) | In lobby"), std::string::npos) << text;
}

TEST_F(PlayersOnline, WhereTooltipShowsTheLobbyNameWithItsEmoji) {
  const std::string lobby = std::string("Kart Night ") + kFlagJp;
  fake_np::put(game->online[1].lobby_name, lobby.c_str());
  frames();
  ImGuiWindow* w = imgui_test::child_window("netplay_online");
  ASSERT_NE(w, nullptr);
  // Along the "Where" column until the lobby's tooltip shows.
  bool found = false;
  for (float y = w->InnerRect.Min.y; y < w->InnerRect.Min.y + 200.0f && !found; y += 4.0f) {
    ImGui::GetIO().AddMousePosEvent(w->InnerRect.Max.x - 40.0f, y);
    frames(2);
    found = tooltip_open() && shows("Kart Night");
  }
  ASSERT_TRUE(found);
  EXPECT_TRUE(tooltip_ends_with(display(lobby))) << text;
  EXPECT_FALSE(shows(kFlagJp)) << text;
}

// [mode page] -------------------------------------------------------------

struct ModeCards : NetplayPlayers {
  void SetUp() override {
    NetplayPlayers::SetUp();
    prepare();
  }
  void prepare() {
    m->view = 8;
    m->netplay_mode = 0;
    m->netplay_online = 1;
    strcpy(m->netplay_status, "old status");
    draw = [this] { draw_netplay_mode_page(m, theme); };
  }
};

TEST_F(ModeCards, LanCardGoesToTheServerListInLanMode) {
  frames();
  EXPECT_EQ(hooks.count("##card"), 2);
  ASSERT_TRUE(hover("##card", 0));
  // The hovered LAN card is outlined in the focus colour.
  EXPECT_GE(np_test::vertices_in(ImGui::FindWindowByName("##launcher"), theme.focus), 4);
  ASSERT_TRUE(click("##card", 0));
  EXPECT_EQ(m->netplay_mode, 1);
  EXPECT_EQ(m->view, 3);
  EXPECT_EQ(m->netplay_online, 0);
  EXPECT_STREQ(m->netplay_status, "");
}

TEST_F(ModeCards, OnlineCardFollowsTheSignIn) {
  struct Case {
    const char* name;
    int offered, state;
    bool enabled;
    int view;  // after the click
    const char* body;
  } cases[] = {
      {"no sign-in", 0, 0, true, 3, "This server does not offer sign-in"},
      {"signed in", 1, 2, true, 3, "Sign in with Discord"},
      {"signed out", 1, 0, true, 9, "Sign in with Discord"},
      {"sign-in failed", 1, 3, true, 9, "Sign in with Discord"},
      {"checking the saved sign-in", 1, 1, false, 8, "Checking your saved sign-in…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(fake_np::Scenario::kOnline);
    prepare();
    game->signin_offered = c.offered;
    game->signin = c.state;
    mouse_away();
    EXPECT_TRUE(shows("Online Netplay"));
    EXPECT_TRUE(shows(c.body)) << text;
    ASSERT_NE(hooks.find("##card", 1), nullptr);
    EXPECT_EQ(hooks.find("##card", 1)->disabled, !c.enabled);
    ASSERT_TRUE(click("##card", 1));
    EXPECT_EQ(m->view, c.view);
    if (c.view == 3) {
      EXPECT_EQ(m->netplay_mode, 2);
      EXPECT_EQ(m->netplay_online, 0);
      EXPECT_STREQ(m->netplay_status, "Connecting to lobby server…");
    } else {
      EXPECT_EQ(m->netplay_mode, 0);
      EXPECT_STREQ(m->netplay_status, "old status");
    }
  }
}

// [server list] -----------------------------------------------------------

struct LobbyList : NetplayPlayers {
  void SetUp() override {
    NetplayPlayers::SetUp();
    draw = [this] { draw_netplay(m, theme); };
    frames();
    strcpy(m->netplay_status, "old status");
  }
  // Skips a test whose join found no free guest port on this machine.
  bool joined() const { return game->logged("join_lobby"); }
};

TEST_F(LobbyList, ClickSelectsDoubleClickJoins) {
  ASSERT_EQ(hooks.count("##lobby_row"), 2);
  ASSERT_TRUE(click("##lobby_row", 1));
  EXPECT_EQ(m->netplay_selected_lobby, 1);
  EXPECT_STREQ(m->netplay_status, "");
  EXPECT_EQ(m->password_prompt_open, 0);  // one click only selects
  // A double click on the locked lobby asks for its password, although the
  // disc is not fit to join.
  strcpy(m->join_password, "stale");
  ASSERT_TRUE(click("##lobby_row", 1, 2));
  EXPECT_EQ(m->password_prompt_open, 1);
  EXPECT_STREQ(m->join_password, "");
  EXPECT_FALSE(game->logged("join_lobby"));
  // A double click on the open lobby joins it.
  m->password_prompt_open = 0;
  ASSERT_TRUE(click("##lobby_row", 0, 2));
  EXPECT_EQ(m->netplay_selected_lobby, 0);
  if (!joined()) GTEST_SKIP() << "no free guest port: " << m->netplay_status;
  EXPECT_EQ(game->log[game->index_of("join_lobby")].rfind("join_lobby lobby-1 [] 0.0.0.0:", 0), 0u);
  EXPECT_EQ(game->count("join_lobby"), 1);
}

TEST_F(LobbyList, JoinButtonsWaitForAFitDisc) {
  ASSERT_EQ(hooks.count("Join"), 2);
  EXPECT_TRUE(hooks.find("Join", 0)->disabled);
  EXPECT_TRUE(hooks.find("Join", 1)->disabled);
  ASSERT_TRUE(click("Join", 1));
  EXPECT_EQ(m->netplay_selected_lobby, -1);
  EXPECT_EQ(m->password_prompt_open, 0);

  disc_fit_for_netplay();
  frames();
  EXPECT_FALSE(hooks.find("Join", 0)->disabled);
  ASSERT_TRUE(click("Join", 1));
  EXPECT_EQ(m->netplay_selected_lobby, 1);
  EXPECT_EQ(m->password_prompt_open, 1);
  EXPECT_STREQ(m->netplay_status, "");
  m->password_prompt_open = 0;
  ASSERT_TRUE(click("Join", 0));
  EXPECT_EQ(m->netplay_selected_lobby, 0);
  if (!joined()) GTEST_SKIP() << "no free guest port: " << m->netplay_status;
  EXPECT_EQ(game->count("join_lobby"), 1);
  EXPECT_EQ(m->lobby_is_lan, 0);
  EXPECT_EQ(m->room_seats, 2);  // the lobby's size
}

}  // namespace
