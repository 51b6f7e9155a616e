// The shared net-play layer against a fake game whose answers each test
// chooses: well-behaved, missing slots, and hostile answers (texts filled to
// the brim without a NUL, line breaks, format directives, extreme ints).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/netplay_state.h"
#include "recomp_moderation.h"
#include "recompui_services.h"
#include "tempdir.h"

namespace {

using Table = RecompLauncherCNetplayCallbacks;

// Fills a text field to its last byte without a NUL. The record's next field
// begins right after it, so a reader that runs on would see that field.
template <size_t N>
void fill_brim(char (&field)[N], char c = 'A') {
  // Sets every byte, the last one included, so the field holds no NUL at all; N comes from the
  // array type, so only real arrays can be passed, and a char[8] field becomes eight 'A's.
  memset(field, c, N);
}

// An empty string counts as ending on a boundary, since there is no last character to be cut.
bool ends_on_utf8_boundary(const std::string& s) {
  if (s.empty()) return true;
  // Walk back to the start of the last character and check its length.
  size_t i = s.size() - 1;
  int back = 0;
  while (i > 0 && ((unsigned char)s[i] & 0xC0) == 0x80 && back < 3) --i, ++back;
  unsigned char lead = (unsigned char)s[i];
  // Length from the lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything else
  // four. For "ab\xE2\x80" the walk stops at the 0xE2 at index 2, which needs 3 bytes, but only 2
  // remain, so the string is cut.
  size_t need = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
  // True only when the bytes from the lead byte to the end are exactly as many as that lead byte
  // asks for.
  return s.size() - i == need;
}

// Counts the C0 controls below 0x20 and DEL (0x7F); bytes of 0x80 and up are UTF-8 and are not
// controls here.
bool has_control(const char* s) {
  for (; *s; ++s)
    if ((unsigned char)*s < 0x20 || (unsigned char)*s == 0x7F) return true;
  return false;
}

// The fake game. Every slot is set; a test nulls the ones the game should
// not offer. Calls are logged as "slot args".
struct FakeGame {
  // Value-initialized, so any slot the constructor does not set stays null; pump is never set, and
  // the checked-call test relies on that.
  Table table{};
  // Only the action slots write here; the plain getters (connected, signin, members and so on) log
  // nothing.
  std::vector<std::string> log;

  int connected = 0, connecting = 0;
  int signin = 0;
  std::string signed_name;
  // local_address_at answers 0 from the first index past the end, which is how a test ends the
  // launcher's walk over addresses.
  std::vector<HostAddress> addresses;  // index beyond the end: not filled
  int local_address_result = 0;
  std::string local_address_text;
  std::vector<LobbyInfo> lobbies;
  // A zero entry makes lobby_at refuse an index that lies inside the list, as a game that has not
  // filled that entry yet.
  std::vector<int> lobby_filled;        // per lobby index; empty = all filled
  int join_result = 0;
  std::string last_bind;
  // Returned as a raw pointer; tests aim it at literals or at a local std::string's c_str(), which
  // must live as long as the calls that read it.
  const char* error = nullptr;
  const char* matchmaking = nullptr;
  int enqueue_result = 0;
  std::string enqueued_id;
  std::vector<std::string> pushed;
  int is_host = 0;
  int members = 0;
  std::vector<LobbyMember> member_records;  // by index; beyond: not filled
  // Counts every member_at call, out-of-range ones included, so a test can bound how many indices
  // the snapshot asks for.
  int member_at_calls = 0;
  int room_seat_count = 0;
  int spectators = 0, spectator_cap = 0, spectator_base = 0;
  int lobby_kind = 0, link_supported = 0;
  int room_limit_online = 0, room_limit_lan = 0;

  // Every slot gets the table's user_data back as its first argument; the constructor sets that to
  // this, so each slot finds its own FakeGame.
  static FakeGame* of(void* user) { return static_cast<FakeGame*>(user); }

  // The slots are captureless lambdas, which convert to the table's plain function pointers. Since
  // user_data holds this, a copy of a FakeGame would still point at the original.
  FakeGame() {
    table.user_data = this;
    table.set_lobby_url = [](void* u, const char* url) {
      of(u)->log.push_back(std::string("set_lobby_url ") + url);
    };
    table.connect_lobby_server = [](void* u) { of(u)->log.push_back("connect_lobby_server"); };
    table.lobby_server_connected = [](void* u) { return of(u)->connected; };
    table.lobby_server_connecting = [](void* u) { return of(u)->connecting; };
    table.set_player_name = [](void* u, const char* name) {
      of(u)->log.push_back(std::string("set_player_name ") + name);
    };
    table.request_lobby_list = [](void* u) { of(u)->log.push_back("request_lobby_list"); };
    table.lobby_at = [](void* u, int i, LobbyInfo* out) {
      FakeGame* g = of(u);
      // Out of range answers 0 and leaves *out untouched; whatever the launcher does with it then
      // is what the tests check.
      if (i < 0 || i >= (int)g->lobbies.size()) return 0;
      if (!g->lobby_filled.empty() && !g->lobby_filled[i]) return 0;
      *out = g->lobbies[i];
      return 1;
    };
    table.local_address = [](void* u, char* out, size_t size) {
      FakeGame* g = of(u);
      g->log.push_back("local_address " + std::to_string(size));
      // An answer as long as the buffer or longer is copied to exactly size bytes with no NUL, as
      // a game filling its buffer to the brim; e.g. 80 '9's into the launcher's buffer.
      if (g->local_address_text.size() >= size)
        memcpy(out, g->local_address_text.data(), size);  // no room for a NUL
      else
        memcpy(out, g->local_address_text.c_str(), g->local_address_text.size() + 1);
      // The result does not depend on the text, so a test can write an address and still report
      // failure.
      return g->local_address_result;
    };
    table.local_address_at = [](void* u, int i, HostAddress* out) {
      FakeGame* g = of(u);
      g->log.push_back("local_address_at " + std::to_string(i));
      if (i < 0 || i >= (int)g->addresses.size()) return 0;
      *out = g->addresses[i];
      return 1;
    };
    table.join_lobby = [](void* u, const LobbyInfo* l, const char* password, const char* bind) {
      FakeGame* g = of(u);
      // The password is bracketed so an empty one reads "[]" and tests can match the whole entry.
      g->log.push_back(std::string("join_lobby ") + l->id + " [" + password + "]");
      g->last_bind = bind;
      return g->join_result;
    };
    table.last_error = [](void* u) { return of(u)->error; };
    table.clear_last_error = [](void* u) { of(u)->log.push_back("clear_last_error"); };
    table.matchmaking_status = [](void* u) { return of(u)->matchmaking; };
    table.automatch_enqueue = [](void* u, const AutomatchQueue* q) {
      FakeGame* g = of(u);
      g->enqueued_id.assign(q->id, strnlen(q->id, sizeof q->id + 1));
      g->log.push_back("automatch_enqueue");
      return g->enqueue_result;
    };
    // Lists go to their own vector, not to the log, so block-list pushes can be counted apart from
    // the other calls.
    table.push_block_list = [](void* u, const char* list) {
      of(u)->pushed.push_back(list);
    };
    table.signin_state = [](void* u) { return of(u)->signin; };
    // The pointer stays valid only until signed_name is assigned again.
    table.signed_in_name = [](void* u) { return of(u)->signed_name.c_str(); };
    table.is_lobby_host = [](void* u) { return of(u)->is_host; };
    table.member_count = [](void* u) { return of(u)->members; };
    table.member_at = [](void* u, int i, LobbyMember* out) {
      FakeGame* g = of(u);
      ++g->member_at_calls;
      if (i < 0 || i >= (int)g->member_records.size()) return 0;
      *out = g->member_records[i];
      return 1;
    };
    table.room_seat_count = [](void* u) { return of(u)->room_seat_count; };
    table.spectators_enabled = [](void* u) { return of(u)->spectators; };
    table.spectator_capacity = [](void* u) { return of(u)->spectator_cap; };
    // The int argument is ignored: every call gives the same base.
    table.spectator_base = [](void* u, int) { return of(u)->spectator_base; };
    table.lobby_kind = [](void* u) { return of(u)->lobby_kind; };
    table.link_mode_supported = [](void* u) { return of(u)->link_supported; };
    // A nonzero lan picks the LAN room size, zero picks the online one.
    table.max_players = [](void* u, int lan) {
      return lan ? of(u)->room_limit_lan : of(u)->room_limit_online;
    };
  }

  // Every slot null: a game that offers nothing.
  void offer_nothing() {
    void* user = table.user_data;
    // Zeroing the whole table nulls every slot at once, including any the constructor set.
    memset(&table, 0, sizeof table);
    // user_data is put back so the table still names this game, even though no slot is left to use
    // it.
    table.user_data = user;
  }
  // Whole-entry matches only, so "local_address_at 4" does not also count "local_address_at 40".
  int count(const std::string& entry) const {
    int n = 0;
    for (const auto& e : log) n += e == entry;
    return n;
  }
};

struct NetplayFixture : ::testing::Test {
  FakeGame game;
  // make_unique value-initializes the model; m is a plain alias used by every test, and the model
  // lives as long as the fixture.
  std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
  LauncherModel* m = model.get();

  void SetUp() override {
    m->netplay_available = 1;
    // The launcher reaches the fake only through this table; tests that build their own FakeGame
    // repoint m->netplay at it.
    m->netplay = &game.table;
    // -1 means no lobby is selected; the first join test expects exactly that to give "Select a
    // lobby from the server list."
    m->netplay_selected_lobby = -1;
    // Runs before each test; the block-list test expects a push on its first connected call.
    np_reset_block_push_for_tests();
  }
  // strcpy with no length check: callers must pass an ip and label that fit their fields.
  static HostAddress address(const char* ip, const char* label = "") {
    HostAddress a{};
    strcpy(a.ip, ip);
    strcpy(a.label, label);
    return a;
  }
  static LobbyMember member(int slot, const char* name, int ready = 0, int host = 0,
                            int spectator = 0) {
    LobbyMember r{};
    r.slot = slot;
    strcpy(r.name, name);
    r.ready = ready;
    r.is_host = host;
    r.is_spectator = spectator;
    return r;
  }
  static LobbyInfo lobby(const char* id, int max_players = 0, int locked = 0) {
    LobbyInfo l{};
    // Every lobby made here is named "Room"; tests tell them apart by id.
    strcpy(l.id, id);
    strcpy(l.name, "Room");
    l.max_players = max_players;
    l.locked = locked;
    return l;
  }
};

// [texts] ----------------------------------------------------------------

TEST(NetplayText, CopiesCutOnCharacterBoundaries) {
  // whole is the expected return: 1 when the text fit whole (or was null), 0 when it was cut. The
  // copy cuts only between characters: "abcdef" into 4 bytes keeps "abc" plus the NUL, "ab" + é
  // into 4 keeps "ab" because é's two bytes would leave no room for the NUL, and a lone 4-byte
  // emoji into 4 bytes gives "".
  struct Case {
    const char* text;
    size_t size;
    const char* want;
    int whole;
  } cases[] = {
      {"abc", 8, "abc", 1},
      {"abcdef", 4, "abc", 0},
      {"ab\xC3\xA9", 4, "ab", 0},                  // é would need bytes 2..3
      {"a\xE2\x80\xA6", 5, "a\xE2\x80\xA6", 1},   // … fits exactly
      {"ab\xE2\x80\xA6", 4, "ab", 0},
      {"\xF0\x9F\x98\x80x", 5, "\xF0\x9F\x98\x80", 0},  // the emoji stays whole
      {"\xF0\x9F\x98\x80", 4, "", 0},
      {nullptr, 4, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    char out[16];
    // The 'Z' fill shows any byte the copy should have written but did not, such as a missing NUL,
    // as extra Zs in the comparison.
    memset(out, 'Z', sizeof out);
    EXPECT_EQ(launcher_copy_utf8(out, c.size, c.text), c.whole);
    EXPECT_STREQ(out, c.want);
  }
}

TEST(NetplayText, ReadsAnUnterminatedTextOnlyAsFarAsTheBuffer) {
  // Exactly 8 bytes and no NUL: a heap buffer, so an overread is caught by
  // the sanitizer build.
  std::unique_ptr<char[]> raw(new char[8]);
  memcpy(raw.get(), "ABCDEFGH", 8);
  char out[8];
  // Eight bytes into an 8-byte buffer: seven are kept, the NUL takes the last byte, and the return
  // is 0 because the text was cut.
  EXPECT_EQ(launcher_copy_utf8(out, sizeof out, raw.get()), 0);
  EXPECT_STREQ(out, "ABCDEFG");
}

TEST(NetplayText, LineCopyShowsControlCharactersAsSpaces) {
  char out[32];
  // The literal is split so that \x7F does not swallow the 'e' as a further hex digit. Newline,
  // CR, tab and DEL each turn into a single space.
  np_copy_line(out, sizeof out, "a\nb\rc\td\x7F" "e");
  EXPECT_STREQ(out, "a b c d e");
}

// [records] --------------------------------------------------------------

TEST_F(NetplayFixture, RecordsFilledToTheBrimAreTerminated) {
  LobbyInfo hostile{};
  fill_brim(hostile.id);
  fill_brim(hostile.name, 'B');
  fill_brim(hostile.country, 'C');
  // Non-text fields pass through as given: INT_MAX stays INT_MAX, only the texts are terminated.
  hostile.players = INT_MAX;
  game.lobbies = {hostile};
  LobbyInfo got;
  ASSERT_TRUE(np_fetch_lobby(&game.table, 0, &got));
  // strlen of size - 1 means the NUL went into the last byte and every other byte of the filled
  // field was kept.
  EXPECT_EQ(strlen(got.id), sizeof got.id - 1);
  EXPECT_EQ(strlen(got.name), sizeof got.name - 1);
  EXPECT_EQ(strlen(got.country), sizeof got.country - 1);
  EXPECT_EQ(got.players, INT_MAX);

  LobbyMember mh{};
  fill_brim(mh.name);
  fill_brim(mh.id);
  fill_brim(mh.country);
  game.member_records = {mh};
  LobbyMember gm;
  ASSERT_TRUE(np_fetch_member(&game.table, 0, &gm));
  EXPECT_EQ(strlen(gm.name), sizeof gm.name - 1);
  EXPECT_EQ(strlen(gm.id), sizeof gm.id - 1);
  EXPECT_EQ(strlen(gm.country), sizeof gm.country - 1);

  // The records of the other pages get the same treatment.
  ChatLine line;
  // The whole record is filled, every text field and every non-text byte alike, before
  // np_terminate puts a NUL at the end of each text.
  memset(&line, 'X', sizeof line);
  np_terminate(&line);
  EXPECT_EQ(strlen(line.sender), sizeof line.sender - 1);
  EXPECT_EQ(strlen(line.text), sizeof line.text - 1);
  ModPlanEntry plan;
  memset(&plan, 'X', sizeof plan);
  np_terminate(&plan);
  EXPECT_EQ(strlen(plan.host_runs), sizeof plan.host_runs - 1);
  EXPECT_EQ(strlen(plan.status), sizeof plan.status - 1);
  OnlinePlayer player;
  memset(&player, 'X', sizeof player);
  np_terminate(&player);
  EXPECT_EQ(strlen(player.lobby_name), sizeof player.lobby_name - 1);
  AutomatchMatch found;
  memset(&found, 'X', sizeof found);
  np_terminate(&found);
  EXPECT_EQ(strlen(found.queue), sizeof found.queue - 1);
}

TEST_F(NetplayFixture, UnfilledOrMissingEntriesComeBackEmpty) {
  game.lobbies = {lobby("x")};
  LobbyInfo got;
  // With one lobby, index 1 and index -1 both lie outside the list and fail.
  EXPECT_FALSE(np_fetch_lobby(&game.table, 1, &got));
  EXPECT_FALSE(np_fetch_lobby(&game.table, -1, &got));
  // A failed fetch leaves the output with an empty id rather than stale data.
  EXPECT_EQ(got.id[0], 0);
  game.table.lobby_at = nullptr;
  // A missing slot and a missing table both fail the same way as an unfilled index.
  EXPECT_FALSE(np_fetch_lobby(&game.table, 0, &got));
  EXPECT_FALSE(np_fetch_lobby(nullptr, 0, &got));
}

// [effective name] -------------------------------------------------------

TEST_F(NetplayFixture, SignedInAccountNameWinsOverTheLocalName) {
  strcpy(m->settings.player_name, "Local");
  // Only state 2 with a non-empty account name, and with the slots offered, gives the account
  // name; every other row falls back to the local setting.
  struct Case {
    int state;
    const char* account;
    bool slots;
    const char* want;
  } cases[] = {
      {2, "Account", true, "Account"},
      {2, "", true, "Local"},
      {1, "Account", true, "Local"},
      {3, "Account", true, "Local"},
      {2, "Account", false, "Local"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // A fresh game per case, so offer_nothing in the last row does not carry over to the others.
    FakeGame g;
    g.signin = c.state;
    g.signed_name = c.account;
    if (!c.slots) g.offer_nothing();
    m->netplay = &g.table;
    EXPECT_STREQ(np_effective_name(m), c.want);
  }
  // With net play off the local name is used whatever the game would say.
  m->netplay_available = 0;
  EXPECT_STREQ(np_effective_name(m), "Local");
  // A null model gives an empty string, never a null pointer.
  EXPECT_STREQ(np_effective_name(nullptr), "");
}

TEST_F(NetplayFixture, EffectiveNameStaysInsideItsSources) {
  // A settings record filled to the brim, and an over-long account name.
  fill_brim(m->settings.player_name, 'N');
  // The brim-filled setting reads as 63 'N's, never running past the field into what follows it.
  EXPECT_EQ(std::string(np_effective_name(m)), std::string(63, 'N'));
  game.signin = 2;
  // The cut falls around the two-byte é: it is dropped whole rather than split, and nothing after
  // it, "tail" included, is kept.
  game.signed_name = std::string(126, 'x') + "\xC3\xA9tail";
  std::string got = np_effective_name(m);
  EXPECT_EQ(got, std::string(126, 'x'));
}

// [host addresses] -------------------------------------------------------

TEST_F(NetplayFixture, HostAddressesAreDeduplicatedAndThePreferredOneKept) {
  game.addresses = {address("192.168.1.5", "eth0"), address(""), address("192.168.1.5", "dup"),
                    address("10.0.0.2", "wlan0")};
  // The chosen address is in the list, so both the shown text and the choice stay on it.
  strcpy(m->host_ip_choice, "10.0.0.2");
  np_refresh_host_ip(m);
  ASSERT_EQ(m->host_address_count, 2);
  EXPECT_STREQ(m->host_addresses[0].label, "eth0");
  EXPECT_STREQ(m->host_addresses[1].ip, "10.0.0.2");
  EXPECT_STREQ(m->host_ip_text, "10.0.0.2");
  EXPECT_STREQ(m->host_ip_choice, "10.0.0.2");
  // The game stops at the first index it does not fill.
  EXPECT_EQ(game.count("local_address_at 4"), 1);
  EXPECT_EQ(game.count("local_address_at 5"), 0);

  // A chosen address that went away falls back to the first and replaces it.
  strcpy(m->host_ip_choice, "172.16.0.9");
  np_refresh_host_ip(m);
  EXPECT_STREQ(m->host_ip_text, "192.168.1.5");
  EXPECT_STREQ(m->host_ip_choice, "192.168.1.5");

  // Without a choice the shown address is the key.
  m->host_ip_choice[0] = 0;
  strcpy(m->host_ip_text, "10.0.0.2");
  np_refresh_host_ip(m);
  EXPECT_STREQ(m->host_ip_choice, "10.0.0.2");
}

TEST_F(NetplayFixture, HostAddressFallbackAndNone) {
  // No per-index addresses are offered here, so the launcher falls back to the single-address
  // slot.
  game.local_address_text = "192.168.0.7";
  game.local_address_result = 1;
  np_refresh_host_ip(m);
  ASSERT_EQ(m->host_address_count, 1);
  EXPECT_STREQ(m->host_addresses[0].ip, "192.168.0.7");
  EXPECT_STREQ(m->host_addresses[0].label, "Local network");
  // The fallback asks with a 64-byte buffer and labels its one entry "Local network".
  EXPECT_EQ(game.count("local_address 64"), 1);
  EXPECT_STREQ(m->host_ip_text, "192.168.0.7");

  // Nothing offered at all: "Unavailable", and the user's choice survives.
  strcpy(m->host_ip_choice, "10.1.1.1");
  game.local_address_result = 0;
  // A failed fallback shows "Unavailable" but keeps the user's choice for when the address
  // returns.
  np_refresh_host_ip(m);
  EXPECT_EQ(m->host_address_count, 0);
  EXPECT_STREQ(m->host_ip_text, "Unavailable");
  EXPECT_STREQ(m->host_ip_choice, "10.1.1.1");
  game.offer_nothing();
  np_refresh_host_ip(m);
  EXPECT_STREQ(m->host_ip_text, "Unavailable");
}

TEST_F(NetplayFixture, HostileAddressesStayInsideTheirFields) {
  // A game that fills every index, with texts to the brim: at most 8 entries.
  for (int i = 0; i < 20; ++i) {
    HostAddress a;
    memset(&a, 'A' + i, sizeof a);
    game.addresses.push_back(a);
  }
  np_refresh_host_ip(m);
  EXPECT_EQ(m->host_address_count, 8);
  // Index 8 is never requested: the walk stops at eight entries even though the game would fill
  // more.
  EXPECT_EQ(game.count("local_address_at 8"), 0);
  for (int i = 0; i < 8; ++i) {
    // Every field is filled without a NUL, so each reads as 63 characters.
    EXPECT_EQ(strlen(m->host_addresses[i].ip), 63u);
    EXPECT_EQ(strlen(m->host_addresses[i].label), 63u);
  }
  EXPECT_EQ(strlen(m->host_ip_text), 63u);

  // The single-address fallback filled to the brim.
  FakeGame g;
  // Without the per-index slot this game is served by the fallback, whose 80-character answer
  // carries no NUL.
  g.table.local_address_at = nullptr;
  g.local_address_text = std::string(80, '9');
  g.local_address_result = 1;
  m->netplay = &g.table;
  np_refresh_host_ip(m);
  ASSERT_EQ(m->host_address_count, 1);
  EXPECT_EQ(std::string(m->host_addresses[0].ip), std::string(63, '9'));
}

// [lobby server] ---------------------------------------------------------

TEST_F(NetplayFixture, ConnectAndListOnlyConnectsWhenNeeded) {
  strcpy(m->settings.player_name, "Ann");
  np_connect_and_list(m);
  // A fresh start: the name is sent, a connection opened, then the list asked for, in that order.
  EXPECT_EQ(game.log, (std::vector<std::string>{"set_player_name Ann", "connect_lobby_server",
                                                "request_lobby_list"}));
  EXPECT_EQ(m->netplay_online, 1);
  EXPECT_STREQ(m->netplay_status, "Connecting to lobby server…");

  // State 1 is already connected, state 0 is a connection under way; neither opens another, and
  // the empty name is not sent.
  for (int state : {0, 1}) {
    game.log.clear();
    game.connected = state;       // connected
    game.connecting = !state;     // or an attempt under way
    m->netplay_status[0] = 0;
    m->settings.player_name[0] = 0;
    np_connect_and_list(m);
    EXPECT_EQ(game.log, std::vector<std::string>{"request_lobby_list"});
    // The connecting status is set only while an attempt is under way; once connected it stays
    // empty.
    EXPECT_STREQ(m->netplay_status, state ? "" : "Connecting to lobby server…");
  }

  // With no slots at all the model still marks itself online.
  game.offer_nothing();
  m->netplay_online = 0;
  np_connect_and_list(m);
  EXPECT_EQ(m->netplay_online, 1);
  // With net play unavailable nothing changes, netplay_online included.
  m->netplay_available = 0;
  m->netplay_online = 0;
  np_connect_and_list(m);
  EXPECT_EQ(m->netplay_online, 0);
}

// [error codes] ----------------------------------------------------------

TEST_F(NetplayFixture, NameRejectedReopensTheNameDialog) {
  strcpy(m->settings.player_name, "Bad");
  game.error = "name_rejected";
  // The rejection clears the stored name, sets a name error, reopens and marks the name dialog,
  // leaves the status empty and clears the game's error once.
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->name_error, "That name can't be used. Please pick another one.");
  EXPECT_STREQ(m->settings.player_name, "");
  EXPECT_EQ(m->name_modal_open, 1);
  EXPECT_EQ(m->name_prompted, 1);
  EXPECT_STREQ(m->netplay_status, "");
  EXPECT_EQ(game.count("clear_last_error"), 1);

  // A rejected lobby name reopens the host dialog instead, and clears the error again.
  game.error = "lobby_name_rejected";
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->lobby_name_error, "That lobby name can't be used. Please rename the lobby.");
  EXPECT_EQ(m->host_modal_open, 1);
  EXPECT_EQ(game.count("clear_last_error"), 2);
}

TEST_F(NetplayFixture, EveryKnownCodeHasItsOwnStatusAndIsCleared) {
  const char* codes[] = {"password_invalid",   "need_players",          "missing_endpoints",
                         "relay_unavailable",  "host_slot_fixed",       "not_host",
                         "not_all_ready",      "connect_timeout_ice",   "connect_timeout_lan",
                         "peer_disconnected",  "transport_unavailable", "netplay_start_failed",
                         "disc_mismatch",      "version_mismatch",      "game_mismatch",
                         "peer_needs_mods",    "need_mods",             "mod_offer_too_large"};
  std::vector<std::string> seen;
  for (const char* code : codes) {
    SCOPED_TRACE(code);
    game.error = code;
    m->netplay_status[0] = 0;
    np_ingest_last_error(m, &game.table);
    std::string status = m->netplay_status;
    EXPECT_FALSE(status.empty());
    // rfind with position 0 is a prefix test: known codes must not fall into the generic "Lobby
    // error:" text.
    EXPECT_NE(status.rfind("Lobby error:", 0), 0u);
    // Each status is compared with all earlier ones, so no two codes share a text.
    for (const auto& s : seen) EXPECT_NE(s, status);
    seen.push_back(status);
  }
  // Exactly one clear per code ingested.
  EXPECT_EQ(game.count("clear_last_error"), (int)(sizeof codes / sizeof codes[0]));
  game.error = "missing_endpoints";
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->netplay_status,
               "Peer connection info missing — have guests rejoin, then retry Play.");
}

TEST_F(NetplayFixture, CooldownUsesTheMatchmakingText) {
  game.error = "cooldown";
  // The cooldown status is "Matchmaking: " followed by the game's matchmaking text.
  game.matchmaking = "wait 30 s";
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->netplay_status, "Matchmaking: wait 30 s");
  // An empty text and a missing slot both give the built-in "Cooldown For Declining".
  game.matchmaking = "";
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->netplay_status, "Matchmaking: Cooldown For Declining");
  game.table.matchmaking_status = nullptr;
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->netplay_status, "Matchmaking: Cooldown For Declining");
  // All three cooldown calls clear the error.
  EXPECT_EQ(game.count("clear_last_error"), 3);
}

TEST_F(NetplayFixture, UnknownAndHostileCodes) {
  game.error = "weird";
  np_ingest_last_error(m, &game.table);
  // An unknown code is shown after "Lobby error: " and is still cleared.
  EXPECT_STREQ(m->netplay_status, "Lobby error: weird");
  EXPECT_EQ(game.count("clear_last_error"), 1);

  // Directives stay text; line breaks cannot start a second line.
  game.error = "%n%s\nforged line";
  np_ingest_last_error(m, &game.table);
  EXPECT_STREQ(m->netplay_status, "Lobby error: %n%s forged line");

  // An endless code: the status is cut on a character boundary and the
  // reader never gets to the tail.
  std::string endless;
  while (endless.size() < 400) endless += "\xE2\x80\xA6";
  endless += "TAIL";
  game.error = endless.c_str();
  np_ingest_last_error(m, &game.table);
  std::string status = m->netplay_status;
  EXPECT_LE(status.size(), sizeof m->netplay_status - 1);
  // The status is filled to within three bytes of its last usable byte: at most a partial
  // character is dropped at the cut.
  EXPECT_GE(status.size(), sizeof m->netplay_status - 4);
  EXPECT_TRUE(ends_on_utf8_boundary(status));
  EXPECT_EQ(status.find("TAIL"), std::string::npos);

  // Nothing to report: nothing cleared.
  int cleared = game.count("clear_last_error");
  // An empty code and a null code both count as nothing to report, so neither is cleared.
  game.error = "";
  np_ingest_last_error(m, &game.table);
  game.error = nullptr;
  np_ingest_last_error(m, &game.table);
  EXPECT_EQ(game.count("clear_last_error"), cleared);
  // No clear slot, no table: no fault.
  game.error = "weird";
  // With no clear slot, and with no table at all, the call must simply return.
  game.table.clear_last_error = nullptr;
  np_ingest_last_error(m, &game.table);
  np_ingest_last_error(m, nullptr);
}

// [automatch] ------------------------------------------------------------

TEST_F(NetplayFixture, AutomatchQueueResults) {
  strcpy(m->netplay_status, "old");
  AutomatchQueue q{};
  strcpy(q.id, "ranked");
  // A successful enqueue passes the queue id through and clears the old status.
  np_automatch_queue(m, &q);
  EXPECT_EQ(game.enqueued_id, "ranked");
  EXPECT_STREQ(m->netplay_status, "");

  game.enqueue_result = -1;
  game.matchmaking = "Queue closed";
  // A null queue sends an empty id; on failure the game's matchmaking text becomes the status.
  np_automatch_queue(m, nullptr);  // the default queue: an empty id
  EXPECT_EQ(game.enqueued_id, "");
  EXPECT_STREQ(m->netplay_status, "Queue closed");
  game.matchmaking = nullptr;
  np_automatch_queue(m, &q);
  // With no matchmaking text a fixed message is shown instead.
  EXPECT_STREQ(m->netplay_status, "Could not join the automatch queue.");

  // A queue record filled to the brim reaches the game terminated.
  AutomatchQueue full;
  memset(&full, 'Q', sizeof full);
  // The brim-filled id reaches the game terminated, one 'Q' short of the field's size.
  np_automatch_queue(m, &full);
  EXPECT_EQ(game.enqueued_id, std::string(sizeof full.id - 1, 'Q'));

  game.table.automatch_enqueue = nullptr;
  strcpy(m->netplay_status, "kept");
  // With no enqueue slot nothing is tried and the status is left as it was.
  np_automatch_queue(m, &q);
  EXPECT_STREQ(m->netplay_status, "kept");
}

// [block list] -----------------------------------------------------------

TEST_F(NetplayFixture, BlockListIsPushedOncePerConnectionAndOnChange) {
  vt::TempDir dir;
  // Loaded from an empty temporary folder, so only the entries set below exist.
  recomp_moderation_load(dir.path().c_str());
  recomp_moderation_set("a", "A", RECOMP_MODERATION_BLOCKED);
  // Ignored entries are not blocked and never appear in the pushed list.
  recomp_moderation_set("quiet", "Q", RECOMP_MODERATION_IGNORED);

  // Nothing is pushed while the lobby server is not connected.
  np_push_blocks(m);  // not connected
  EXPECT_TRUE(game.pushed.empty());
  game.connected = 1;
  np_push_blocks(m);
  np_push_blocks(m);
  // A second call with the same list on the same connection pushes nothing.
  EXPECT_EQ(game.pushed, std::vector<std::string>{"a"});
  recomp_moderation_set("bb", "B", RECOMP_MODERATION_BLOCKED);
  np_push_blocks(m);
  // A change is pushed at once, the blocked ids joined with ';'.
  EXPECT_EQ(game.pushed.back(), "a;bb");
  EXPECT_EQ(game.pushed.size(), 2u);
  // A reconnect sends the same list again.
  game.connected = 0;
  np_push_blocks(m);
  game.connected = 1;
  // After a disconnect, the next connected call pushes the unchanged list again.
  np_push_blocks(m);
  EXPECT_EQ(game.pushed.size(), 3u);
  EXPECT_EQ(game.pushed.back(), "a;bb");
  // Without the connection slot nothing is known to be connected.
  game.table.lobby_server_connected = nullptr;
  // Without the connection slot nothing counts as connected, and without the push slot nothing can
  // be sent: the count stays at 3.
  np_push_blocks(m);
  game.table.push_block_list = nullptr;
  np_push_blocks(m);
  EXPECT_EQ(game.pushed.size(), 3u);
  recomp_moderation_load(dir.path().c_str());
}

TEST_F(NetplayFixture, LongBlockListIsPushedWhole) {
  vt::TempDir dir;
  recomp_moderation_load(dir.path().c_str());
  std::string want;
  for (int i = 0; i < 400; ++i) {
    char id[40];
    // Each id is 39 zero-padded digits; 400 of them joined by ';' make 400 × 39 + 399 = 15999
    // bytes.
    snprintf(id, sizeof id, "%039d", i);
    recomp_moderation_set(id, "", RECOMP_MODERATION_BLOCKED);
    if (i) want += ";";
    want += id;
  }
  ASSERT_GT(want.size(), 10496u);
  game.connected = 1;
  np_push_blocks(m);
  ASSERT_EQ(game.pushed.size(), 1u);
  // The whole list arrives in one call, unchanged.
  EXPECT_EQ(game.pushed[0], want);
  recomp_moderation_load(dir.path().c_str());
}

// [lobby snapshot] -------------------------------------------------------

TEST_F(NetplayFixture, SeatCountRules) {
  // want_seats is what the snapshot shows, want_stored what m->room_seats holds afterwards. A
  // positive game answer is shown capped at 8 but stored as given (12 shows 8, stores 12); with no
  // answer the last stored count is used (9 shows 8); an answer of 1 is not used and the room size
  // for the connection type applies (6 online, 3 LAN); with nothing known the snapshot shows 2.
  struct Case {
    int room_seat_count, room_seats, limit_online, limit_lan, lan, want_seats, want_stored;
  } cases[] = {
      {4, 0, 0, 0, 0, 4, 4},      // the game's answer, remembered
      {12, 0, 0, 0, 0, 8, 12},    // capped at 8
      {0, 5, 0, 0, 0, 5, 5},      // last known count
      {1, 0, 6, 3, 0, 6, 0},      // online room size
      {0, 0, 6, 3, 1, 3, 0},      // LAN room size
      {0, 0, 0, 0, 0, 2, 0},      // nothing known: 2
      {0, 9, 0, 0, 0, 8, 9},
      {INT_MIN, 0, 0, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.room_seat_count << "/" << c.room_seats);
    game.room_seat_count = c.room_seat_count;
    game.room_limit_online = c.limit_online;
    game.room_limit_lan = c.limit_lan;
    m->room_seats = c.room_seats;
    m->lobby_is_lan = (uint8_t)c.lan;
    LobbySnapshot s;
    np_lobby_snapshot(m, &game.table, &s);
    EXPECT_EQ(s.seat_count, c.want_seats);
    EXPECT_EQ(m->room_seats, c.want_stored);
  }
}

TEST_F(NetplayFixture, MembersGoToTheirSeats) {
  game.room_seat_count = 4;
  game.spectators = 1;
  game.spectator_cap = 2;
  game.spectator_base = 100;
  game.is_host = 1;
  // Seats 0, 2 and 1 are filled, Watcher sits in spectator seat 1 (101 - base 100), 102 is past
  // the two spectator seats, and slot 9 is past the last seat.
  game.member_records = {
      member(0, "Host", 0, 1),
      member(2, "Cleo"),
      member(1, "Bo", 1),
      member(101, "Watcher", 0, 0, 1),
      member(102, "Late", 0, 0, 1),   // beyond the spectator seats: dropped
      member(9, "Nine"),              // beyond seat 7: dropped
      member(6, "Six"),               // a real seat, but outside the room's 4
      member(3, ""),                  // no name: not occupied
  };
  // One more than the records, so the last index is not filled and must be skipped.
  game.members = (int)game.member_records.size() + 1;  // one index not filled
  LobbySnapshot s;
  np_lobby_snapshot(m, &game.table, &s);
  EXPECT_EQ(s.is_host, 1);
  EXPECT_EQ(s.seat_count, 4);
  EXPECT_EQ(s.spectator_capacity, 2);
  EXPECT_EQ(s.spectator_base, 100);
  EXPECT_STREQ(s.seats[2].name, "Cleo");
  // A member with an empty name does not occupy its seat.
  EXPECT_EQ(s.seat_occupied[3], 0);
  // Six is kept in seat 6 even though the room shows only four seats.
  EXPECT_EQ(s.seat_occupied[6], 1);
  EXPECT_STREQ(s.spectators[1].name, "Watcher");
  EXPECT_EQ(s.spectator_occupied[0], 0);
  // Only Host, Bo and Cleo count: Six sits outside the room's four seats.
  EXPECT_EQ(s.occupied_count, 3);
  EXPECT_EQ(s.not_ready_count, 1);
  // The host is not counted as not ready and Bo is ready, so only Cleo is listed.
  EXPECT_STREQ(s.not_ready_names, "Cleo");

  game.member_records[0].is_host = 0;
  np_lobby_snapshot(m, &game.table, &s);
  // With the host flag gone the host is listed too, in seat order and joined with ", ".
  EXPECT_STREQ(s.not_ready_names, "Host, Cleo");
  EXPECT_EQ(s.not_ready_count, 2);
}

TEST_F(NetplayFixture, SpectatorAndLinkRules) {
  struct Case {
    int enabled, capacity, base, seats, kind, link, kind_slot, link_slot;
    // Spectator capacity is capped at 4 and is 0 when negative, when there is no base or when
    // spectators are off. The rows give link mode only with exactly four seats and a nonzero
    // answer from at least one offered slot, lobby kind or link support.
    int want_capacity, want_link;
  } cases[] = {
      {1, 10, 8, 4, 0, 0, 1, 1, 4, 0},
      {1, -3, 8, 4, 1, 0, 1, 1, 0, 1},
      {1, 2, 0, 4, 2, 1, 1, 1, 0, 1},      // no base: no spectator table
      {0, 2, 8, 4, 0, 1, 0, 1, 0, 1},
      {1, 2, 8, 3, 1, 1, 1, 1, 2, 0},      // 3 seats: never a link room
      {1, 2, 8, 4, 1, 1, 0, 0, 2, 0},      // neither slot offered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enabled << c.capacity << c.base << c.seats);
    FakeGame g;
    g.spectators = c.enabled;
    g.spectator_cap = c.capacity;
    g.spectator_base = c.base;
    g.room_seat_count = c.seats;
    g.lobby_kind = c.kind;
    g.link_supported = c.link;
    if (!c.kind_slot) g.table.lobby_kind = nullptr;
    if (!c.link_slot) g.table.link_mode_supported = nullptr;
    LobbySnapshot s;
    np_lobby_snapshot(m, &g.table, &s);
    EXPECT_EQ(s.spectator_capacity, c.want_capacity);
    EXPECT_EQ(s.link_mode, c.want_link);
  }
}

TEST_F(NetplayFixture, HostileRoomAnswers) {
  // Slots at the ends of the int range, a spectator base that makes
  // slot - base overflow an int, names filled to the brim with line breaks.
  game.room_seat_count = INT_MAX;
  game.spectators = 1;
  game.spectator_cap = INT_MAX;
  game.spectator_base = INT_MAX;
  LobbyMember a = member(0, "");
  memset(a.name, '\n', sizeof a.name);
  LobbyMember b = member(1, "");
  std::string emoji;
  while (emoji.size() < sizeof b.name) emoji += "\xF0\x9F\x98\x80";
  memcpy(b.name, emoji.data(), sizeof b.name);
  LobbyMember c = member(INT_MIN, "Under", 0, 0, 1);
  LobbyMember d = member(INT_MAX, "Over", 0, 0, 0);
  LobbyMember e = member(2, "");
  memset(e.name, 'E', sizeof e.name);
  game.member_records = {a, b, c, d, e};
  // INT_MAX members: member_at answers 0 past the fifth record, and the snapshot must stop asking
  // long before INT_MAX.
  game.members = INT_MAX;
  LobbySnapshot s;
  np_lobby_snapshot(m, &game.table, &s);
  EXPECT_EQ(s.seat_count, 8);
  EXPECT_EQ(s.spectator_capacity, 4);
  EXPECT_EQ(s.spectator_occupied[0] + s.spectator_occupied[1] + s.spectator_occupied[2] +
                s.spectator_occupied[3],
            0);
  EXPECT_LE(game.member_at_calls, 64);  // a broken count is not billions of calls
  // The newline name, the emoji name and the 'E' name sit in seats 0 to 2; the INT_MIN spectator
  // and the INT_MAX slot land nowhere.
  EXPECT_EQ(s.occupied_count, 3);
  EXPECT_EQ(s.not_ready_count, 3);
  // The all-newline name keeps its full length in its seat, so it is not emptied.
  EXPECT_EQ(strlen(s.seats[0].name), sizeof s.seats[0].name - 1);
  std::string names = s.not_ready_names;
  EXPECT_LE(names.size(), sizeof s.not_ready_names - 1);
  // The joined names are cut on a character boundary, and the line breaks from the first name are
  // gone.
  EXPECT_TRUE(ends_on_utf8_boundary(names));
  EXPECT_FALSE(has_control(s.not_ready_names));

  // Negative counts read nothing.
  game.members = INT_MIN;
  game.member_at_calls = 0;
  np_lobby_snapshot(m, &game.table, &s);
  EXPECT_EQ(game.member_at_calls, 0);
}

TEST_F(NetplayFixture, SnapshotWithoutSlotsOrNetplay) {
  game.offer_nothing();
  LobbySnapshot s;
  // 0x55 in every byte shows any field the snapshot forgot to set.
  memset(&s, 0x55, sizeof s);
  np_lobby_snapshot(m, &game.table, &s);
  // A game that offers nothing still gets the fallback of two seats and no members.
  EXPECT_EQ(s.seat_count, 2);
  EXPECT_EQ(s.occupied_count, 0);
  EXPECT_EQ(s.spectator_capacity, 0);
  EXPECT_EQ(s.is_host, 0);
  memset(&s, 0x55, sizeof s);
  // With no table the snapshot is zeroed and no seat count is assumed.
  np_lobby_snapshot(m, nullptr, &s);
  EXPECT_EQ(s.seat_count, 0);  // zeroed, nothing asked
  // A null output must simply be ignored.
  np_lobby_snapshot(m, &game.table, nullptr);
}

// [joining a listed lobby] -----------------------------------------------

// Holds UDP ports on 0.0.0.0 for the life of the object.
struct HeldPorts {
  std::vector<int> fds;
  HeldPorts(int first, int last) {
    // Each port in the range is bound on all interfaces. A port that will not bind is already held
    // by someone else, so it counts as taken anyway and its socket is closed.
    for (int port = first; port <= last; ++port) {
      int fd = socket(AF_INET, SOCK_DGRAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_ANY);
      a.sin_port = htons((uint16_t)port);
      if (fd >= 0 && bind(fd, (sockaddr*)&a, sizeof a) == 0)
        fds.push_back(fd);
      else if (fd >= 0)
        close(fd);  // someone else holds it: taken all the same
    }
  }
  ~HeldPorts() {
    for (int fd : fds) close(fd);
  }
};

TEST_F(NetplayFixture, JoinPreconditions) {
  // No selection (-1) and an index past the list each give their own status.
  np_join_selected(m);
  EXPECT_STREQ(m->netplay_status, "Select a lobby from the server list.");
  m->netplay_selected_lobby = 3;
  np_join_selected(m);
  EXPECT_STREQ(m->netplay_status, "Selected lobby is no longer available.");

  // The third argument marks the lobby locked, so a join opens the password prompt, clears the
  // stale password and joins nothing.
  game.lobbies = {lobby("abc", 4, 1)};
  m->netplay_selected_lobby = 0;
  strcpy(m->join_password, "stale");
  np_join_selected(m);
  EXPECT_EQ(m->password_prompt_open, 1);
  EXPECT_STREQ(m->join_password, "");
  EXPECT_EQ(game.count("join_lobby abc []"), 0);

  game.lobbies = {lobby("abc", 4)};
  // With no join slot nothing is tried and the status is left as it was.
  game.table.join_lobby = nullptr;
  strcpy(m->netplay_status, "kept");
  np_join_selected(m);
  EXPECT_STREQ(m->netplay_status, "kept");
}

TEST_F(NetplayFixture, JoinResults) {
  // The test needs one free guest port among the 32 starting at 7778; if every one is taken it is
  // skipped rather than failed.
  if (launcher_udp_find_free_port(7778, 32) < 0) GTEST_SKIP() << "every guest port is taken";
  game.room_limit_lan = 4;
  game.room_limit_online = 6;
  struct Case {
    const char* id;
    int max_players, result;
    const char* status;
    int lan;
    const char* address;
    // lan, address and seats are the model's expected values afterwards; -1 for lan and seats,
    // with "old", means the failed join leaves them untouched. A "lan:ip:port" id gives lan 1, its
    // ip:port as the address and the LAN room size of 4; room-1's 5 is used as given, while
    // room-2's 1 gives way to the online size of 6.
    int seats;
  } cases[] = {
      {"lan:192.168.1.9:7777", 0, 0, "", 1, "192.168.1.9:7777", 4},
      {"room-1", 5, 0, "", 0, "", 5},
      {"room-2", 1, 0, "", 0, "", 6},
      {"lan:10.0.0.1:7777", 0, -3,
       "No LAN/Direct IP lobby at that address. If the host is online, join from the server "
       "list.",
       -1, "old", -1},
      {"room-3", 0, -2, "Could not join lobby.", -1, "old", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The wanted lobby sits at index 1 so a join of index 0 ("other") would show up in the log.
    game.lobbies = {lobby("other"), lobby(c.id, c.max_players)};
    game.join_result = c.result;
    m->netplay_selected_lobby = 1;
    m->lobby_is_lan = 7;
    strcpy(m->lobby_address, "old");
    m->room_seats = -1;
    // A successful join clears an earlier status; a failed one replaces it.
    strcpy(m->netplay_status, "earlier failure");
    np_join_selected(m);
    EXPECT_EQ(game.count(std::string("join_lobby ") + c.id + " []"), 1);
    EXPECT_EQ(game.last_bind.rfind("0.0.0.0:", 0), 0u) << game.last_bind;
    EXPECT_STREQ(m->netplay_status, c.status);
    EXPECT_EQ(m->lobby_is_lan, c.lan < 0 ? 7 : c.lan);
    EXPECT_STREQ(m->lobby_address, c.address);
    EXPECT_EQ(m->room_seats, c.seats);
  }
}

TEST_F(NetplayFixture, JoinStopsWithoutAGuestPort) {
  // Holds all 32 guest ports for the length of the test.
  HeldPorts held(7778, 7809);
  ASSERT_EQ(launcher_udp_find_free_port(7778, 32), -1);
  game.lobbies = {lobby("room-1", 4)};
  m->netplay_selected_lobby = 0;
  // With no free port the join is refused before the game is asked.
  np_join_selected(m);
  EXPECT_STREQ(m->netplay_status, "No free UDP port near 7778. Try again.");
  EXPECT_EQ(game.count("join_lobby room-1 []"), 0);
}

// [network settings file] ------------------------------------------------

TEST_F(NetplayFixture, SettingsFileRoundTrip) {
  vt::TempDir dir;
  std::string path = dir.file("saves/netplay/network settings");
  strcpy(m->lobby_server_url, "wss://lobby.example:9000/x");
  strcpy(m->host_ip_text, "10.0.0.3");
  strcpy(m->host_ip_choice, "192.168.1.5");
  strcpy(m->host_port_text, "7790");
  // The file is written as key=value lines in a fixed order; the folders on the path are created.
  // The chosen address is written in place of the shown one.
  ASSERT_EQ(np_write_network_settings(m, path.c_str()), 1);
  EXPECT_EQ(vt::read_file(path),
            "lobby_url=wss://lobby.example:9000/x\npreferred_ip=192.168.1.5\npreferred_port=7790\n");

  auto fresh = std::make_unique<LauncherModel>();
  EXPECT_EQ(np_read_network_settings(fresh.get(), path.c_str()), 1);
  EXPECT_STREQ(fresh->lobby_server_url, m->lobby_server_url);
  // Reading fills both the shown text and the choice from preferred_ip.
  EXPECT_STREQ(fresh->host_ip_text, "192.168.1.5");
  EXPECT_STREQ(fresh->host_ip_choice, "192.168.1.5");
  EXPECT_STREQ(fresh->host_port_text, "7790");

  // Without a chosen address the shown one is stored.
  m->host_ip_choice[0] = 0;
  ASSERT_EQ(np_write_network_settings(m, path.c_str()), 1);
  // With no choice, the shown address is what is stored.
  EXPECT_NE(vt::read_file(path).find("\npreferred_ip=10.0.0.3\n"), std::string::npos);
}

TEST_F(NetplayFixture, SettingsValuesCannotForgeKeys) {
  vt::TempDir dir;
  std::string path = dir.file("network settings");
  strcpy(m->lobby_server_url, "good\r\npreferred_port=1\n");
  strcpy(m->host_ip_choice, "1.2.3.4\x01");
  strcpy(m->host_port_text, "77\n77");
  ASSERT_EQ(np_write_network_settings(m, path.c_str()), 1);
  // CR and LF are dropped from values, so "preferred_port=1" stays inside the URL line; the \x01
  // is dropped and "77\n77" becomes 7777.
  EXPECT_EQ(vt::read_file(path),
            "lobby_url=goodpreferred_port=1\npreferred_ip=1.2.3.4\npreferred_port=7777\n");
}

TEST_F(NetplayFixture, SettingsFileFixtures) {
  vt::TempDir dir;
  std::string path = dir.file("network settings");
  struct Case {
    const char* name;
    std::string text;
    const char* url;
    const char* ip;
    const char* port;
  } cases[] = {
      {"crlf", "lobby_url=u1\r\npreferred_ip=1.1.1.1\r\npreferred_port=1234\r\n", "u1",
       "1.1.1.1", "1234"},
      {"empty values", "lobby_url=\npreferred_ip=\npreferred_port=\n", "keep", "0.0.0.0", "7777"},
      {"longer keys", "lobby_urlx=u2\npreferred_ip2=9.9.9.9\nport=1\nno equals\n", "keep",
       "0.0.0.0", "7777"},
      {"no final newline", "preferred_port=4242", "keep", "0.0.0.0", "4242"},
      // Cut at 319 characters, the tail of this line would read as a line of
      // its own.
      {"long line with a tail", "lobby_url=" + std::string(309, 'x') + "preferred_port=6666\n",
       "keep", "0.0.0.0", "7777"},
      {"value too long", "lobby_url=" + std::string(256, 'u') + "\npreferred_ip=" +
                              std::string(64, '1') + "\npreferred_port=1234567890123456\n",
       "keep", "0.0.0.0", "7777"},
      {"value that just fits", "preferred_port=123456789012345\n", "keep", "0.0.0.0",
       "123456789012345"},
      {"line cut at CR", "lobby_url=a\rpreferred_port=1\n", "a", "0.0.0.0", "7777"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(vt::write_file(path, c.text));
    auto fresh = std::make_unique<LauncherModel>();
    strcpy(fresh->lobby_server_url, "keep");
    strcpy(fresh->host_ip_text, "0.0.0.0");
    strcpy(fresh->host_port_text, "7777");
    EXPECT_EQ(np_read_network_settings(fresh.get(), path.c_str()), 1);
    EXPECT_STREQ(fresh->lobby_server_url, c.url);
    EXPECT_STREQ(fresh->host_ip_text, c.ip);
    EXPECT_STREQ(fresh->host_port_text, c.port);
  }
  // A value as long as its field is read whole.
  std::string url(255, 'w');
  std::string line = "lobby_url=" + url;
  ASSERT_TRUE(vt::write_file(path, line + "\n"));
  auto fresh = std::make_unique<LauncherModel>();
  EXPECT_EQ(np_read_network_settings(fresh.get(), path.c_str()), 1);
  // A value exactly as long as the field can hold is kept whole.
  EXPECT_EQ(std::string(fresh->lobby_server_url), url);
  // Results: 1 when read, 0 when the file is missing, -1 when it exists but cannot be read.
  EXPECT_EQ(np_read_network_settings(fresh.get(), dir.file("missing").c_str()), 0);
}

TEST_F(NetplayFixture, SettingsFileFailuresKeepTheOldFile) {
  vt::TempDir dir;
  strcpy(m->lobby_server_url, std::string(200, 'u').c_str());
  strcpy(m->host_port_text, "7777");

  // A folder where the file should be: it cannot be read, so it is neither
  // read nor replaced.
  std::string folder = dir.file("network settings");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  EXPECT_EQ(np_read_network_settings(m, folder.c_str()), -1);
  EXPECT_EQ(np_write_network_settings(m, folder.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));

  // A name that cannot be opened (a link to itself) would be easy to replace,
  // but what it held is not known: it stays.
  std::string loop = dir.file("looping");
  // A link to itself cannot be opened; both reading and writing fail and the link stays as it was.
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
  EXPECT_EQ(np_read_network_settings(m, loop.c_str()), -1);
  EXPECT_EQ(np_write_network_settings(m, loop.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(loop));

  // A write that fails half-way leaves the old file as it was.
  std::string path = dir.file("settings");
  ASSERT_TRUE(vt::write_file(path, "preferred_port=1\n"));
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // SIGXFSZ is ignored so that going over the size limit makes the write fail instead of ending
  // the process.
  void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  // The 200-byte URL alone exceeds a 64-byte limit, so the write fails part-way.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int ok = np_write_network_settings(m, path.c_str());
  // Limit and handler are put back before any check, so the later file work is not cut short.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(vt::read_file(path), "preferred_port=1\n");

  // A folder that cannot be made.
  ASSERT_TRUE(vt::write_file(dir.file("plain"), "x"));
  // "plain" is a file, so the folders under it cannot be made and the write reports 0.
  EXPECT_EQ(np_write_network_settings(m, dir.file("plain/netplay/network settings").c_str()), 0);
}

// Runs a test body inside a fresh working folder.
struct InFolder {
  vt::TempDir dir;
  // Members are built in order, so the old working folder is captured before the constructor body
  // changes it. The destructor restores it before dir, declared first, is destroyed.
  std::filesystem::path old = std::filesystem::current_path();
  InFolder() { std::filesystem::current_path(dir.path()); }
  ~InFolder() { std::filesystem::current_path(old); }
};

TEST_F(NetplayFixture, LoadOncePerRunThenRefresh) {
  InFolder here;
  game.addresses = {address("192.168.1.5", "eth0"), address("10.0.0.2", "wlan0")};
  strcpy(m->lobby_server_url, "from-init");
  strcpy(m->host_ip_text, "Detecting...");
  strcpy(m->host_port_text, "7777");

  // No file: the game is not told a server, the addresses are refreshed.
  np_load_network_settings(m);
  EXPECT_EQ(game.count("set_lobby_url from-init"), 0);
  EXPECT_EQ(game.count("local_address_at 0"), 1);
  EXPECT_STREQ(m->host_ip_text, "192.168.1.5");

  // Saving creates the folders under the working folder.
  strcpy(m->host_ip_choice, "10.0.0.2");
  strcpy(m->host_port_text, "7800");
  strcpy(m->lobby_server_url, "wss://saved");
  ASSERT_EQ(np_save_network_settings(m), 1);
  // The save lands under the temporary working folder.
  ASSERT_TRUE(std::filesystem::is_regular_file("saves/netplay/network settings"));

  // Later calls in the same run do nothing.
  game.log.clear();
  // The second load on the same model does nothing at all, not even an address refresh.
  np_load_network_settings(m);
  EXPECT_TRUE(game.log.empty());

  // The next run reads the file again: its stored address picks its entry.
  auto next = std::make_unique<LauncherModel>();
  next->netplay_available = 1;
  next->netplay = &game.table;
  strcpy(next->host_ip_text, "Detecting...");
  np_load_network_settings(next.get());
  EXPECT_EQ(game.log.front(), "set_lobby_url wss://saved");
  EXPECT_STREQ(next->host_ip_text, "10.0.0.2");
  EXPECT_STREQ(next->host_port_text, "7800");

  // Without net play nothing is read or saved.
  auto off = std::make_unique<LauncherModel>();
  // Without net play nothing is loaded, the loaded flag stays 0 and saving reports 0.
  np_load_network_settings(off.get());
  EXPECT_EQ(off->network_settings_loaded, 0);
  EXPECT_EQ(np_save_network_settings(off.get()), 0);
}

// [clock] ----------------------------------------------------------------

TEST(NetplayClock, OnlyMovesForward) {
  double a = np_clock_seconds();
  // A test hook that moves the clock forward by 300 seconds.
  np_clock_advance_for_tests(300.0);
  double b = np_clock_seconds();
  EXPECT_GE(b - a, 300.0);
  // A negative advance must not move the reading backwards.
  np_clock_advance_for_tests(-1000.0);  // never backwards
  EXPECT_GE(np_clock_seconds(), b);
}

// [checked calls] --------------------------------------------------------

TEST_F(NetplayFixture, CheckedCallsUseTheFallback) {
  // The slot answers 0 (no members), so its answer wins over the fallback -7; a null slot or a
  // null table gives the fallback.
  EXPECT_EQ(np_call(&game.table, &Table::member_count, -7), 0);
  game.table.member_count = nullptr;
  EXPECT_EQ(np_call(&game.table, &Table::member_count, -7), -7);
  EXPECT_EQ(np_call(nullptr, &Table::member_count, -7), -7);
  // pump is never set in FakeGame, so the void call reports that nothing was called.
  EXPECT_FALSE(np_call_void(&game.table, &Table::pump));
  EXPECT_TRUE(np_call_void(&game.table, &Table::request_lobby_list));
  // member_count was nulled above, so it is no longer offered.
  EXPECT_FALSE(np_offered(&game.table, &Table::member_count));
  EXPECT_TRUE(np_offered(&game.table, &Table::member_at));
  EXPECT_EQ(np_table(m), &game.table);
  // With net play unavailable np_table gives null even though m->netplay is still set, and a null
  // model gives null as well.
  m->netplay_available = 0;
  EXPECT_EQ(np_table(m), nullptr);
  EXPECT_EQ(np_table(nullptr), nullptr);
}

}  // namespace
