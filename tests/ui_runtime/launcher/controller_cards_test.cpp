// Player cards: the row geometry, the input source list (entries, labels,
// disabled pads, choices and what they write), the local net-play seat in
// the first card's title, and the pad-mode line.
#include <string>
#include <vector>

#include "controller_test_support.h"
#include "fake_netplay.h"
#include "tempdir.h"

using namespace controller_test;

namespace {

// Adds nothing to ControllerTest: its tests drive the shared model, the draw and frame helpers and
// the child-window lookups as they are.
class CardsTest : public ControllerTest {};

// [1] Row of cards

TEST_F(CardsTest, RowColumnsAndWidth) {
  // One row per layout: visible cards, room and gap in, columns and card width out. For 3 cards in
  // 700 with a 16 gap, two columns fit and each card is (700 - 16) / 2 = 342; 12 cards in 2000
  // stop at six columns of (2000 - 80) / 6; a room narrower than a card still gives one column as
  // wide as the room, 250 or 0.5.
  struct Case {
    int visible;
    float width, gap;
    int columns;
    float card;
  } cases[] = {{3, 700, 16, 2, 342}, {3, 250, 16, 1, 250}, {1, 2000, 16, 1, 2000},
               {12, 2000, 16, 6, (2000 - 5 * 16) / 6.0f}, {2, 0.5f, 16, 1, 0.5f}};
  for (const Case& c : cases) {
    // The helper takes the gap before the width, the reverse of the order of the Case fields.
    const CardRow r = controller_card_row(c.visible, c.gap, c.width);
    EXPECT_EQ(r.columns, c.columns) << c.visible << " " << c.width;
    EXPECT_FLOAT_EQ(r.card_width, c.card) << c.visible << " " << c.width;
  }
}

TEST_F(CardsTest, CardsWrapAfterTheLastColumnAndStopAtEight) {
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.player_count = 3; });
  // The multitap is what lets a PlayStation show three cards; the assert checks that the toggle
  // turned it on.
  launcher_model_toggle_multitap(m());
  ASSERT_EQ(launcher_model_visible_player_count(m()), 3);
  // Padding on both sides is added so the content width is exactly 700, the first layout in the
  // table above, which is where the 342 below comes from.
  width_ = 700.0f + 2.0f * ImGui::GetStyle().WindowPadding.x;
  draw([&] { draw_controllers_row(m(), theme_); });
  frame();
  frame();
  ImGuiWindow* c0 = child("pc0");
  ImGuiWindow* c1 = child("pc1");
  ImGuiWindow* c2 = child("pc2");
  ASSERT_TRUE(c0 && c1 && c2);
  EXPECT_FLOAT_EQ(c0->Size.x, 342.0f);
  // The second card sits one card width plus the 16 gap to the right, on the same line.
  EXPECT_FLOAT_EQ(c1->Pos.x, c0->Pos.x + 342.0f + 16.0f);
  EXPECT_FLOAT_EQ(c1->Pos.y, c0->Pos.y);
  // The third card wraps back to the first column, at least one card height plus the gap lower.
  EXPECT_FLOAT_EQ(c2->Pos.x, c0->Pos.x);
  EXPECT_GE(c2->Pos.y, c0->Pos.y + c0->Size.y + 16.0f);

  // More players than the row holds, and a PlayStation without the multitap.
  m()->player_count = 10;
  frame();
  EXPECT_TRUE(drawn("pc7"));
  EXPECT_FALSE(drawn("pc8"));
  // Toggling again turns the multitap off and leaves two cards.
  launcher_model_toggle_multitap(m());
  frame();
  EXPECT_TRUE(drawn("pc1"));
  EXPECT_FALSE(drawn("pc2"));
}

// [2] Source list

class SourcesTest : public ControllerTest {
 public:
  // Draws the player's list once; what it showed.
  void list(int player) {
    // One frame of the player's source list in the test window; entry and fixed build their IDs
    // from that window.
    draw([this, player] { draw_source_selectables(m(), player); });
    frame();
  }
  // entry(i) is the i-th pad entry inside the "pads" ID scope; fixed(i) is an entry outside it,
  // where index 1 is the keyboard entry in the tests below.
  ImGuiID entry(int i) { return id_from(window_t()->ID, {"pads", i, "##item"}); }
  ImGuiID fixed(int i) { return id_from(window_t()->ID, {i, "##item"}); }
};

TEST_F(SourcesTest, EntriesOnePerGuidWithGenericNamesAsController) {
  // Five pads give three entries: the twin sharing g1 folds into the first (Pad A, instance 3),
  // the pad without a guid is left out, and both "Gamepad" and the empty name read "Controller".
  pads({pad(3, "Pad A", "g1"), pad(4, "Pad A twin", "g1"), pad(5, "Gamepad", "g2"),
        pad(6, "", "g3"), pad(7, "No guid", "")});
  SourceEntry e[kMaxSourceEntries];
  const int n = controller_source_entries(m(), 0, e, kMaxSourceEntries);
  ASSERT_EQ(n, 3);
  EXPECT_STREQ(e[0].name, "Pad A");
  EXPECT_EQ(e[0].instance_id, 3);
  EXPECT_STREQ(e[1].name, "Controller");
  EXPECT_STREQ(e[2].name, "Controller");
  EXPECT_TRUE(e[2].connected);

  // The two "Controller" entries stay apart: the second can be chosen.
  list(0);
  // Choosing the third entry stores the gamepad source (2), its guid and instance 6, so two
  // entries with one label keep their own IDs.
  press(entry(2));
  EXPECT_EQ(m()->settings.player_source[0], 2);
  EXPECT_STREQ(m()->settings.pad_guid[0], "g3");
  EXPECT_EQ(m()->pad_instance_id[0], 6);
}

TEST_F(SourcesTest, AnotherPlayersPadIsShownButCannotBeChosen) {
  // A name with "##" and "%s" checks that the list neither cuts it at the ID separator nor formats
  // it.
  pads({pad(1, "Left##x %s", "gl"), pad(2, "Right", "gr")});
  // Player 2 (index 1) takes the "Right" pad first.
  launcher_model_set_source(m(), 1, 2, 2, "Right", "gr");
  list(0);
  EXPECT_TRUE(shows("Left##x %s")) << "pad names are shown as they are";
  EXPECT_TRUE(shows("Right"));
  press(entry(1));
  // Pressing the taken pad leaves player 1 on source 0, while the free one still stores its guid.
  EXPECT_EQ(m()->settings.player_source[0], 0) << "held by player 2";
  press(entry(0));
  EXPECT_STREQ(m()->settings.pad_guid[0], "gl");
}

// With no pads the NES list shows the placeholder; with two pads sharing a guid both are listed,
// unlike the folding above, and the second stores pad_index 2.
TEST_F(SourcesTest, NesListsEveryPadAndEmptyListsSayNoGamepad) {
  init("NINTENDO ENTERTAINMENT SYSTEM");
  list(0);
  EXPECT_TRUE(shows("(no gamepad connected)"));
  pads({pad(0, "Twin", "same"), pad(1, "Twin 2", "same")});
  list(0);
  EXPECT_TRUE(shows("Twin 2"));
  EXPECT_FALSE(shows("(no gamepad connected)"));
  press(entry(1));
  EXPECT_EQ(m()->settings.pad_index[0], 2);
}

// With the mouse offered, player 1's keyboard entry also turns the mouse on; player 2's list has
// the plain keyboard entry, which sets only its source.
TEST_F(SourcesTest, KeyboardAndMouseOnlyOnTheFirstPlayersList) {
  init("PLAYSTATION", [](LauncherHostConfig& h) { h.mouse_offered = 1; });
  list(0);
  EXPECT_TRUE(shows("Keyboard + Mouse"));
  press(fixed(1));
  EXPECT_EQ(m()->settings.player_source[0], 1);
  EXPECT_EQ(m()->settings.mouse_enabled, 1);
  list(1);
  EXPECT_FALSE(shows("Keyboard + Mouse"));
  EXPECT_TRUE(shows("Keyboard"));
  press(fixed(1));
  EXPECT_EQ(m()->settings.player_source[1], 1);
}

TEST_F(SourcesTest, SavedPsxProfileDisconnectedThenLiveNameUnlessCustom) {
  // A saved profile for slot 1, then source 0 with nothing plugged in, so only the saved profile
  // lists the pad, marked disconnected.
  launcher_model_set_source(m(), 0, 2, 4, "Saved Name", "gsaved");
  ASSERT_EQ(launcher_binds_save_psx_gamepad(m(), 1), 1);
  launcher_model_set_source(m(), 0, 0, 0, nullptr, nullptr);

  list(0);
  EXPECT_TRUE(shows("Saved Name (disconnected)")) << text_;

  // Once a pad with the saved guid is plugged in, the entry takes the live name and picking it
  // stores the live instance 9.
  pads({pad(9, "Live Name", "gsaved")});
  list(0);
  EXPECT_TRUE(shows("Live Name"));
  EXPECT_FALSE(shows("disconnected"));
  press(entry(0));
  EXPECT_EQ(m()->pad_instance_id[0], 9);

  // A name given to the profile wins over the live name.
  launcher_binds_rename_psx_gamepad(m(), 1, "Mine");
  list(0);
  EXPECT_TRUE(shows("Mine")) << text_;
  EXPECT_FALSE(shows("Live Name"));
}

// [3] Local net-play seat

struct FakeNet {
  // What fake_get_match returns; match is copied out whether this is zero or not.
  int match_result = 0;
  NetplayLaunchRecord match{};
  const char* local_name = nullptr;
  std::vector<LobbyMember> members;
};

int fake_get_match(void* u, NetplayLaunchRecord* out) {
  auto* f = static_cast<FakeNet*>(u);
  *out = f->match;
  return f->match_result;
}
const char* fake_local_name(void* u) { return static_cast<FakeNet*>(u)->local_name; }
int fake_member_count(void* u) { return static_cast<int>(static_cast<FakeNet*>(u)->members.size()); }
// An index outside the list returns 0 and leaves out untouched.
int fake_member_at(void* u, int i, LobbyMember* out) {
  auto* f = static_cast<FakeNet*>(u);
  if (i < 0 || i >= static_cast<int>(f->members.size())) return 0;
  memcpy(out, &f->members[i], sizeof *out);  // may fill name without a terminator
  return 1;
}

// Zeroes the record, then copies at most sizeof name bytes, so a name as long as the field is left
// with no terminator and longer ones are cut.
LobbyMember member(int slot, const std::string& name) {
  LobbyMember mb;
  memset(&mb, 0, sizeof mb);
  mb.slot = slot;
  memcpy(mb.name, name.data(), std::min(name.size(), sizeof mb.name));
  return mb;
}

TEST_F(CardsTest, LocalSeatFromTheMatchOrTheMemberList) {
  // Without a table, user data, a match or a name the seat is 1; a settled match gives its seat
  // plus one.
  EXPECT_EQ(controller_local_seat(m()), 1) << "no table";
  FakeNet net;
  RecompLauncherCNetplayCallbacks table;
  memset(&table, 0, sizeof table);
  m()->netplay = &table;
  EXPECT_EQ(controller_local_seat(m()), 1) << "no user data";
  table.user_data = &net;
  table.get_match = fake_get_match;
  net.match_result = 1;
  net.match.ready = 1;
  net.match.seat = 2;
  EXPECT_EQ(controller_local_seat(m()), 3);
  // The largest int seat gives 0x80000000, so the plus one is done in a type wider than int.
  net.match.seat = 0x7fffffff;
  EXPECT_EQ(controller_local_seat(m()), 0x80000000LL) << "no overflow";

  // No settled match: the local name among the room's members.
  net.match_result = 0;
  table.member_count = fake_member_count;
  table.member_at = fake_member_at;
  table.local_player_name = fake_local_name;
  // "Other" has slot 5; "Me" has slot -1, so its seat falls back to its index 1 plus one.
  net.members = {member(5, "Other"), member(-1, "Me")};
  EXPECT_EQ(controller_local_seat(m()), 1) << "the game gives no name";
  net.local_name = "Me";
  EXPECT_EQ(controller_local_seat(m()), 2) << "no slot: index + 1";
  // player_name is looked up before the game's local name: "Other" is found with slot 5, giving 6.
  snprintf(m()->settings.player_name, sizeof m()->settings.player_name, "%s", "Other");
  EXPECT_EQ(controller_local_seat(m()), 6) << "the player's own name comes first";

  // A member name filling all 64 bytes matches the 63-character local name.
  m()->settings.player_name[0] = 0;
  // The member's 64 bytes of 'n' have no terminator; matching the 63 'n' of the local name gives
  // slot 3 plus one, 4.
  const std::string long_name(64, 'n');
  const std::string local(63, 'n');
  net.members = {member(3, long_name)};
  net.local_name = local.c_str();
  EXPECT_EQ(controller_local_seat(m()), 4);
}

TEST_F(CardsTest, TitleShowsTheSeatOnlyWhenNetPlayIsAvailable) {
  FakeNet net;
  net.match_result = 1;
  net.match.ready = 1;
  net.match.seat = 1;
  RecompLauncherCNetplayCallbacks table;
  memset(&table, 0, sizeof table);
  table.user_data = &net;
  table.get_match = fake_get_match;
  m()->netplay = &table;
  // The seat is in the title only once netplay_available is set, and only on the first card: seat
  // 1 reads PLAYER 2, while card 2 stays PLAYER 3.
  char title[96];
  controller_card_title(m(), 0, title, sizeof title);
  EXPECT_STREQ(title, "PLAYER 1");
  m()->netplay_available = 1;
  controller_card_title(m(), 0, title, sizeof title);
  EXPECT_STREQ(title, "PLAYER 2 / NETPLAY");
  controller_card_title(m(), 2, title, sizeof title);
  EXPECT_STREQ(title, "PLAYER 3");
}

// Outside a room (the game's in_lobby says 0) a settled match still gives
// the seat: the match is asked on every lookup, and only without one does
// the title fall back to the member list or seat 1.
TEST_F(CardsTest, AMatchSettledOutsideARoomGivesItsSeat) {
  fake_np::FakeNetplay net;
  ASSERT_EQ(net.in_lobby, 0);
  net.get_match_result = 1;
  net.match.ready = 1;
  net.match.seat = 3;
  m()->netplay = &net.table;
  m()->netplay_available = 1;
  char title[96];
  // Two lookups, two get_match calls: the seat is not kept from the last lookup.
  for (int frame = 1; frame <= 2; ++frame) {
    controller_card_title(m(), 0, title, sizeof title);
    EXPECT_STREQ(title, "PLAYER 4 / NETPLAY");
    EXPECT_EQ(net.count("get_match"), frame);
  }

  // Each row: what get_match returns, the match's ready flag and seat, player_name, and the title.
  // A zero result, an unsettled match or a negative seat falls back to seat 1; seat 0 plus one
  // also reads PLAYER 1.
  struct Case {
    int result, ready, seat;
    const char* name;
    const char* title;
  } cases[] = {
      {1, 1, 0, "", "PLAYER 1 / NETPLAY"},
      {0, 1, 5, "", "PLAYER 1 / NETPLAY"},           // no match reported
      {1, 0, 5, "", "PLAYER 1 / NETPLAY"},           // not settled yet
      {1, 1, -1, "", "PLAYER 1 / NETPLAY"},          // no seat in it
      {0, 0, 0, "Guesty", "PLAYER 2 / NETPLAY"},     // the member list
  };
  for (const Case& c : cases) {
    net.get_match_result = c.result;
    net.match.ready = c.ready;
    net.match.seat = c.seat;
    // Written on every case so an empty name clears the last one; only the final row gives a name,
    // looked up in the fake's member list.
    snprintf(m()->settings.player_name, sizeof m()->settings.player_name, "%s", c.name);
    controller_card_title(m(), 0, title, sizeof title);
    EXPECT_STREQ(title, c.title) << c.result << " " << c.ready << " " << c.seat << " " << c.name;
  }
}

// [4] Pad-mode line

TEST_F(CardsTest, PadModeLineOnTheFirstTwoCardsWithAnalogLockedForTheKeyboard) {
  // Four players with the multitap and pad modes per profile, so a mode line could be drawn on any
  // of several cards.
  init("PLAYSTATION", [](LauncherHostConfig& h) {
    h.pad_modes_offered = 1;
    h.profile_pad_modes = 1;
    h.player_count = 4;
  });
  launcher_model_toggle_multitap(m());
  // A keyboard first player starts at pad mode 2.
  launcher_model_set_source(m(), 0, 1, 0, nullptr, nullptr);
  ASSERT_EQ(m()->settings.pad_mode[0], 2);
  draw([&] { draw_player_panel(m(), theme_, 0, 400.0f); });
  frame();
  ImGuiWindow* card = child("player0");
  ASSERT_TRUE(card);
  const ImGuiID analog = id_from(card->ID, {0, "##mode"});
  // Pressing the first mode button leaves the mode at 2.
  press(analog);
  EXPECT_EQ(m()->settings.pad_mode[0], 2) << "Analog is locked for a keyboard player";

  // Player 2 on a pad: pressing its second mode button stores 2.
  launcher_model_set_source(m(), 1, 2, 1, "Pad", "gp");
  draw([&] { draw_player_panel(m(), theme_, 1, 400.0f); });
  frame();
  const ImGuiID dpad = id_from(child("player1")->ID, {1, "##mode"});
  press(dpad);
  EXPECT_EQ(m()->settings.pad_mode[1], 2);

  // Later cards would store into the second player's entry: no line there.
  EXPECT_TRUE(shows("D-Pad"));
  draw([&] { draw_player_panel(m(), theme_, 2, 400.0f); });
  frame();
  EXPECT_TRUE(drawn("player2"));
  EXPECT_FALSE(shows("D-Pad"));
}

}  // namespace
