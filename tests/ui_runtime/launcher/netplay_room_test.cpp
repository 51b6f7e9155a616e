// The lobby room page drawn windowless against the fake game: who may click
// the second player's memory-card switch, what it calls and what it says,
// the kick cell with its reasons, and the two-console link room.
#include <gtest/gtest.h>

#include <string>

#include "netplay_test_support.h"

namespace {

using np_test::NetplayUi;
using fake_np::FakeNetplay;

struct NetplayRoom : NetplayUi {
  void SetUp() override {
    NetplayUi::SetUp();
    room();
  }
  // A psx room: Hosty hosts in P1, Guesty sits in P2, Third in P3; the game
  // logs every memory-card offer.
  void room() {
    game->in_lobby = 1;
    game->members = {FakeNetplay::member(0, "Hosty", 1), FakeNetplay::member(1, "Guesty"),
                     FakeNetplay::member(2, "Third")};
    game->table.set_memcard_offer = [](void* u, int usable, int offer) {
      FakeNetplay::of(u)->note("set_memcard_offer " + std::to_string(usable) + " " +
                               std::to_string(offer));
    };
    m->settings.memcard_enabled[0] = 1;  // the local card can be brought
    draw = [this] { draw_lobby(m, theme); };
  }
  // Every call but the page's per-frame "leave the offer as it is".
  std::vector<std::string> changes() const {
    std::vector<std::string> out;
    for (const std::string& e : game->log)
      if (e != "set_memcard_offer 1 -1") out.push_back(e);
    return out;
  }
};

// [P2 memory card] --------------------------------------------------------

TEST_F(NetplayRoom, SecondPlayersMemoryCardSwitch) {
  enum Viewer { kOwner, kHost, kOther };
  struct Case {
    const char* name;
    Viewer viewer;
    int capable, has_card, offered, allowed;
    const char* call;  // what a click asks of the game; null: the switch is inert
    const char* tip;   // the first line of the tooltip
    const char* tip_end;
    bool notice;  // "P2 (...) brings their memory card" under the table
  } cases[] = {
      {"owner offers", kOwner, 1, 1, 0, 1, "set_memcard_offer 1 1",
       "Bring your memory card: your slot-1 card becomes slot 2 for", "Click to turn it on.",
       false},
      {"owner withdraws", kOwner, 1, 1, 1, 1, "set_memcard_offer 1 0",
       "P2's memory card is in: Guesty brings their slot-1 card and it becomes",
       "Click to turn it off.", true},
      {"host turns guest cards off", kHost, 1, 1, 1, 1, "set_guest_memcards_allowed 0",
       "P2's memory card is in: Guesty brings their slot-1 card and it becomes",
       "Click to turn it off.", true},
      {"host cannot offer for the owner", kHost, 1, 1, 0, 1, nullptr,
       "Guesty has a memory card but has not offered it. Only Guesty can turn", "that on.",
       false},
      {"host allows guest cards", kHost, 1, 1, 1, 0, "set_guest_memcards_allowed 1",
       "Guest memory cards are turned off by the host — the match uses the",
       "Click to allow P2's card.", false},
      {"host allows a card-less guest", kHost, 1, 0, 0, 0, "set_guest_memcards_allowed 1",
       "Guest memory cards are turned off by the host — the match uses the",
       "Click to allow P2's card.", false},
      {"another guest only looks", kOther, 1, 1, 1, 1, nullptr,
       "P2's memory card is in: Guesty brings their slot-1 card and it becomes",
       "The host's slot-2 card is not used.", true},
      {"another guest, cards off", kOther, 1, 1, 1, 0, nullptr,
       "Guest memory cards are turned off by the host — the match uses the",
       "host's slot choices only.", false},
      {"older launcher", kHost, 0, 0, 0, 1, nullptr,
       "Guesty's launcher cannot bring a memory card (older build).", "", false},
      {"owner without a card", kOwner, 1, 0, 0, 1, nullptr,
       "No memory card enabled in your slot 1. Enable one on the", "to the match.", false},
      {"guest without a card", kHost, 1, 0, 0, 1, nullptr,
       "Guesty has no slot-1 memory card to bring.", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(fake_np::Scenario::kOnline);
    room();
    LobbyMember& p2 = game->members[1];
    p2.memcard_capable = c.capable;
    p2.has_memcard = c.has_card;
    p2.memcard_offered = c.offered;
    game->guest_cards = c.allowed;
    game->is_host = c.viewer == kHost;
    game->members[c.viewer == kOwner ? 1 : c.viewer == kHost ? 0 : 2].is_self = 1;
    mouse_away();
    EXPECT_EQ(shows("P2 (Guesty) brings their memory card — it is slot 2 for everyone this match."),
              c.notice);
    ASSERT_TRUE(hover("##p2_memcard"));
    EXPECT_TRUE(shows(c.tip)) << text;
    EXPECT_TRUE(tooltip_ends_with(c.tip_end[0] ? c.tip_end : c.tip)) << text;
    EXPECT_EQ(ImGui::GetMouseCursor() == ImGuiMouseCursor_Hand, c.call != nullptr);
    game->log.clear();
    ASSERT_TRUE(click("##p2_memcard"));
    const std::vector<std::string> calls = changes();
    if (c.call) {
      ASSERT_EQ(calls.size(), 1u) << (calls.empty() ? "" : calls[0]);
      EXPECT_EQ(calls[0], c.call);
    } else {
      EXPECT_TRUE(calls.empty()) << calls[0];
    }
  }
}

TEST_F(NetplayRoom, MemoryCardSwitchOnlyOnThePsxSecondSeat) {
  frames();
  EXPECT_EQ(hooks.count("##p2_memcard"), 1);
  // Without the game's offer slot there is no switch and no per-frame call.
  game->table.set_memcard_offer = nullptr;
  game->log.clear();
  frames();
  EXPECT_EQ(hooks.count("##p2_memcard"), 0);
  // Another console has no memory cards to bring.
  use(fake_np::Scenario::kOnline, "SUPER NINTENDO");
  room();
  frames();
  EXPECT_EQ(hooks.count("##p2_memcard"), 0);
  EXPECT_FALSE(game->logged("set_memcard_offer"));
}

// [kick] ------------------------------------------------------------------

TEST_F(NetplayRoom, KickCellKicksOrSaysWhyNot) {
  // Rows of the seat table: P1 Hosty, P2 Guesty, P3 Third, P4 open.
  struct Case {
    const char* name;
    bool host, kick_offered;
    int row;
    const char* tip;
  } cases[] = {
      {"a guest may not kick", false, true, 1, "Only the host can kick"},
      {"an open seat", true, true, 3, "Open slot"},
      {"the host's own row", true, true, 0, "Cannot kick the host"},
      {"a game without kicks", true, false, 1, "Kick unavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(fake_np::Scenario::kOnline);
    room();
    game->is_host = c.host;
    game->members[c.host ? 0 : 1].is_self = 1;
    if (!c.kick_offered) game->table.kick_member = nullptr;
    frames();
    const np_test::Item* row = hooks.find("##member_row_drop", c.row);
    ASSERT_NE(row, nullptr);
    ImGui::GetIO().AddMousePosEvent(row->rect.Max.x - 28.0f, row->rect.Min.y + 21.0f);
    frames(2);
    EXPECT_TRUE(tooltip_ends_with(c.tip)) << text;
    ImGui::GetIO().AddMouseButtonEvent(0, true);
    frame();
    ImGui::GetIO().AddMouseButtonEvent(0, false);
    frame();
    EXPECT_FALSE(game->logged("kick_member"));
  }
}

TEST_F(NetplayRoom, HostKicksAGuestBySlot) {
  game->is_host = 1;
  game->members[0].is_self = 1;
  frames();
  // Guesty and Third can be kicked; the host's row and the open seat cannot.
  EXPECT_EQ(hooks.count("##kick"), 2);
  ASSERT_TRUE(hover("##kick", 1));
  EXPECT_TRUE(tooltip_ends_with("Kick player")) << text;
  ASSERT_TRUE(click("##kick", 1));
  EXPECT_EQ(game->count("kick_member"), 1);
  EXPECT_TRUE(game->logged("kick_member 2"));
}

TEST_F(NetplayRoom, OpenSpectatorSeatSaysSo) {
  game->is_host = 1;
  game->members[0].is_self = 1;
  game->spectators = 1;
  game->spectator_cap = 2;
  game->spectator_base = 8;
  frames();
  // Four seats, then the two spectator seats.
  const np_test::Item* row = hooks.find("##member_row_drop", 4);
  ASSERT_NE(row, nullptr);
  ImGui::GetIO().AddMousePosEvent(row->rect.Max.x - 28.0f, row->rect.Min.y + 21.0f);
  frames(2);
  EXPECT_TRUE(tooltip_ends_with("Open seat")) << text;
}

// [two-console room] ------------------------------------------------------

TEST_F(NetplayRoom, LinkRoomSaysWhenConsoleBIsEmpty) {
  struct Case {
    const char* name;
    int seats;
    std::vector<int> seated;
    bool empty;
  } cases[] = {
      {"only console A", 4, {0, 1}, true},
      {"P3 on console B", 4, {0, 1, 2}, false},
      {"P4 on console B", 4, {0, 1, 3}, false},
      {"four seats taken", 4, {0, 1, 2, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    use(fake_np::Scenario::kOnline);
    room();
    game->seats = c.seats;
    game->lobby_kind = 1;
    game->members.clear();
    for (int slot : c.seated)
      game->members.push_back(FakeNetplay::member(slot, ("P" + std::to_string(slot)).c_str(),
                                                  slot == 0, slot == 0));
    frames();
    EXPECT_TRUE(shows("PSX-Link lobby")) << text;
    EXPECT_TRUE(shows("Console A — Players 1 & 2"));
    EXPECT_TRUE(shows("Console B — Players 3 & 4"));
    EXPECT_EQ(hooks.count("##member_row_drop"), 4);
    EXPECT_EQ(shows("Console B is empty — the match will start as a standard 2-player race."),
              c.empty)
        << text;
  }
  // A standard room of four says nothing about consoles.
  game->lobby_kind = 0;
  game->link_supported = 0;
  frames();
  EXPECT_FALSE(shows("Console B"));
  EXPECT_FALSE(shows("PSX-Link lobby"));
}

}  // namespace
