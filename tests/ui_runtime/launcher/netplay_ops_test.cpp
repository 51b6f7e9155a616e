// The operations behind the net-play pages' buttons, against the fake game:
// starting a settled match, creating a lobby (port checks before and after
// the game), seat drops, chat sends, saving the player name.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fake_netplay.h"
#include "launcher/netplay_ui.h"
#include "recomp_moderation.h"
#include "recompui_services.h"
#include "tempdir.h"

namespace {

using fake_np::FakeNetplay;
using fake_np::Scenario;

// Binds a UDP port for the test's lifetime; fd -1 when it is taken.
struct HeldPort {
  // Stays -1 when either socket() or bind() fails, and the destructor closes only a descriptor
  // that is 0 or above, so a failed hold never closes someone else's descriptor.
  int fd = -1;
  // Binds on INADDR_ANY, so the port is held on every interface for as long as the object lives;
  // HeldPort(46100) keeps 46100 busy until the end of the test's scope.
  explicit HeldPort(int port) {
    fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    // bind fails when another socket already owns the port; the fresh descriptor is then closed
    // and fd reset, which is what the tests' ASSERT_GE(held.fd, 0) checks for.
    if (fd >= 0 && bind(fd, (sockaddr*)&a, sizeof a) != 0) {
      close(fd);
      fd = -1;
    }
  }
  ~HeldPort() {
    if (fd >= 0) close(fd);
  }
};

// A port p where p and p + 1 are free right now, away from the ports the
// launcher uses by default.
int free_pair() {
  // Steps by two through 46100..46898 and wants both p and p + 1 free, because the online lobby
  // test holds p and expects the launcher to land on p + 1; if 46101 were taken the search moves
  // on to 46102. After 400 candidates it gives -1 and callers skip.
  for (int p = 46100; p < 46900; p += 2)
    if (launcher_udp_port_available(p) && launcher_udp_port_available(p + 1)) return p;
  return -1;
}

// Each test gets a fresh fake game in the online scenario, a host config whose net-play table is
// that game's, and a temporary working folder.
struct NetplayOps : ::testing::Test {
  FakeNetplay game{Scenario::kOnline};
  LauncherHostConfig host{};
  // The model lives on the heap and m is only a borrowed alias; the unique_ptr frees it when the
  // fixture goes.
  std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
  LauncherModel* m = model.get();
  vt::TempDir dir;
  std::filesystem::path old_cwd;

  // The working folder is switched before anything else, so files the launcher writes with
  // relative paths land in the temporary folder, not the real one.
  void SetUp() override {
    // The network settings file lives in the working folder.
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Moderation lists are read from the temporary folder, so ignore and block marks start from
    // that folder's contents.
    recomp_moderation_load(dir.path().c_str());
    host.system_display_name = "PLAYSTATION";
    host.netplay_offered = 1;
    host.netplay = &game.table;
    // Zeroed first so launcher_model_init starts from a known state on every field it does not set
    // itself.
    memset(m, 0, sizeof *m);
    launcher_model_init(m, nullptr, &host, nullptr);
    // The later tests call net-play operations directly, so they stop here if init did not make
    // net play available from this host config.
    ASSERT_TRUE(m->netplay_available);
    // A verified disc, so that hosting and joining are allowed.
    m->rom_set = 1;
    strcpy(m->rom_path, "game.cue");
    m->disc_identity.verdict = 1;
    m->disc_identity.netplay_identity_ok = 1;
    strcpy(m->disc_identity.identity_digest, "ab");
    // An address and port that pass np_host_can_create, as its first case shows.
    strcpy(m->host_ip_text, "192.168.1.10");
    strcpy(m->host_port_text, "7777");
  }
  // Goes back to the old folder, so later tests do not keep writing into this one's temporary
  // folder.
  void TearDown() override { std::filesystem::current_path(old_cwd); }
};

// [match launch] ---------------------------------------------------------

struct FakeMods {
  // Only apply_match_mods and last_error are filled; every other slot of the provider stays zero.
  RecompLauncherCModProvider provider{};
  // Points at the fake game, so apply_match_mods is noted in the same log as the game's calls and
  // index_of can compare their order.
  FakeNetplay* log = nullptr;
  // What apply_match_mods returns: 1 lets the launch go on and 0 stops it, as the failing cases
  // show.
  int result = 1;
  std::string error;
  FakeMods() {
    // The captureless lambdas get this pointer back through user, so a FakeMods must outlive every
    // call made through its provider.
    provider.user = this;
    provider.apply_match_mods = [](void* u, const char* rom) {
      auto* f = static_cast<FakeMods*>(u);
      f->log->note(std::string("apply_match_mods ") + rom);
      return f->result;
    };
    // Hands out error's c_str, which holds only until error is assigned again.
    provider.last_error = [](void* u) { return static_cast<FakeMods*>(u)->error.c_str(); };
  }
};

TEST_F(NetplayOps, SettledMatchIsCopiedAndStartsPlay) {
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&game.match);
  // Fills every byte with i * 7 + 1 (byte 0 is 1, byte 1 is 8, byte 36 is 253), so a short or
  // shifted copy fails the 240-byte memcmp below.
  for (size_t i = 0; i < sizeof game.match; ++i) bytes[i] = (unsigned char)(i * 7 + 1);
  // These two writes overwrite parts of the pattern after the fill, so the copy must bring them
  // over as well.
  game.match.ready = 1;
  game.match.extra = 0xA1B2C3D4u;
  FakeMods mods;
  mods.log = &game;
  m->mods = &mods.provider;
  np_try_launch(m);
  EXPECT_EQ(m->launch_action, 1);
  EXPECT_EQ(memcmp(m->settings.netplay_match, &game.match, 240), 0);
  EXPECT_EQ(m->settings.netplay_match_extra, 0xA1B2C3D4u);
  // index_of gives -1 when the line is absent, so the assert first proves the mods were applied,
  // then match_started must come later in the log.
  const int applied = game.index_of("apply_match_mods game.cue");
  ASSERT_GE(applied, 0);
  EXPECT_GT(game.index_of("match_started"), applied);
}

TEST_F(NetplayOps, MatchIsNotStartedWhenNotSettledOrModsFail) {
  struct Case {
    // filled is what the fake's get_match returns, ready the match's ready flag, and mods_result
    // what apply_match_mods answers.
    int filled, ready, mods_result;
    const char* mods_error;
    const char* want_status;
    const char* want_mods_error;
  } cases[] = {
      {0, 1, 1, "", "", ""},
      {1, 0, 1, "", "", ""},
      {1, 1, 0, "disk full\nforged", "Cannot start: disk full forged", "disk full forged"},
      {1, 1, 0, "", "Cannot start: this lobby's mods could not be applied on this machine.",
       "The mod operation failed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want_status);
    // A fresh fake per case, so no log or match carries over from the last case; m->netplay is
    // repointed at it.
    FakeNetplay g;
    m->netplay = &g.table;
    m->launch_action = 0;
    // Both texts are cleared, so an expected "" means nothing wrote to them.
    m->netplay_status[0] = m->mods_error[0] = 0;
    // The settings' match is zeroed, so the memcmp against 240 zero bytes at the end shows nothing
    // was copied.
    memset(m->settings.netplay_match, 0, sizeof m->settings.netplay_match);
    g.get_match_result = c.filled;
    g.match.ready = (uint32_t)c.ready;
    // A nonzero field in the match, so any copy into the zeroed settings would show in that
    // memcmp.
    g.match.seat = 5;
    FakeMods mods;
    mods.log = &g;
    mods.result = c.mods_result;
    // The newline in this reason comes back as a space in both the status line and mods_error.
    mods.error = c.mods_error;
    m->mods = &mods.provider;
    np_try_launch(m);
    EXPECT_EQ(m->launch_action, 0);
    EXPECT_FALSE(g.logged("match_started"));
    EXPECT_STREQ(m->netplay_status, c.want_status);
    EXPECT_STREQ(m->mods_error, c.want_mods_error);
    const unsigned char zero[240] = {};
    EXPECT_EQ(memcmp(m->settings.netplay_match, zero, 240), 0);
  }
  // A game without get_match is never asked.
  game.offer_nothing();
  // The model is pointed back at the fixture's game after the loop left it on a case's fake.
  m->netplay = &game.table;
  np_try_launch(m);
  EXPECT_EQ(m->launch_action, 0);
}

// [hosting] --------------------------------------------------------------

TEST_F(NetplayOps, CreateLobbyNeedsAPortAndAnAddress) {
  // A port counts only as whole decimal text in 1..65535; the address may not be empty or one of
  // the "Unavailable" and "Detecting..." placeholders.
  struct Case {
    const char* port;
    const char* ip;
    bool want;
  } cases[] = {
      {"7777", "192.168.1.10", true},  {"65535", "192.168.1.10", true},
      {"1", "192.168.1.10", true},     {"0", "192.168.1.10", false},
      {"65536", "192.168.1.10", false}, {"80a", "192.168.1.10", false},
      {"", "192.168.1.10", false},     {"-1", "192.168.1.10", false},
      {"7777", "Unavailable", false},  {"7777", "Detecting...", false},
      {"7777", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.port) + " " + c.ip);
    strcpy(m->host_port_text, c.port);
    strcpy(m->host_ip_text, c.ip);
    EXPECT_EQ(np_host_can_create(m), c.want);
  }
  strcpy(m->host_port_text, "7777");
  strcpy(m->host_ip_text, "192.168.1.10");
  // With a valid port and address, verdict 3 alone makes creation refused.
  m->disc_identity.verdict = 3;
  EXPECT_FALSE(np_host_can_create(m));
}

// Only a disc console asks for a verified disc; a cartridge game hosts and
// joins with net play alone, and the line shown is the disc's own note.
TEST_F(NetplayOps, OnlyDiscConsolesNeedAVerifiedDisc) {
  struct Case {
    const char* system;
    bool rom_set;
    int verdict;
    bool want;
  } cases[] = {
      {"PLAYSTATION", true, 1, true},   {"PLAYSTATION", true, 3, false},
      {"PLAYSTATION", false, 1, false}, {"SEGA GENESIS", false, 0, true},
      {"SEGA GENESIS", true, 3, true},  {"SUPER NINTENDO", false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.system) + " verdict " + std::to_string(c.verdict));
    host.system_display_name = c.system;
    // The model is rebuilt for each case, because launcher_model_init reads system_display_name
    // from the host config.
    memset(m, 0, sizeof *m);
    launcher_model_init(m, nullptr, &host, nullptr);
    m->rom_set = c.rom_set;
    strcpy(m->rom_path, c.rom_set ? "game.bin" : "");
    m->disc_identity.verdict = c.verdict;
    m->disc_identity.netplay_identity_ok = 1;
    strcpy(m->disc_identity.identity_digest, "ab");
    strcpy(m->host_ip_text, "192.168.1.10");
    strcpy(m->host_port_text, "7777");
    // The media check and the create check must agree in every case.
    EXPECT_EQ(np_media_ok(m), c.want);
    EXPECT_EQ(np_host_can_create(m), c.want);
  }
  // With net play off the media check fails whatever the disc.
  m->netplay_available = 0;
  EXPECT_FALSE(np_media_ok(m));
  // The note is empty after the memset in the last case, so the fallback comes back; once the disc
  // has a note, that note is returned instead.
  EXPECT_STREQ(np_media_note(m, "fallback"), "fallback");
  strcpy(m->disc_identity.note, "Redump the disc");
  EXPECT_STREQ(np_media_note(m, "fallback"), "Redump the disc");
}

TEST_F(NetplayOps, OnlineLobbyMovesToTheNextFreePortAndKeepsIt) {
  const int port = free_pair();
  if (port < 0) GTEST_SKIP() << "no free pair of UDP ports";
  // p is held, while free_pair made sure p + 1 was free, so the launcher must move to p + 1.
  HeldPort held(port);
  ASSERT_GE(held.fd, 0);
  snprintf(m->host_port_text, sizeof m->host_port_text, "%d", port);
  strcpy(m->lobby_name, "Night Run");
  m->netplay_room_size = 2;
  char status[160];
  ASSERT_EQ(np_host_create(m, status, sizeof status), 1) << status;
  const std::string next = std::to_string(port + 1);
  // The game is asked with the moved port in the address; the trailing 2 is the room size set
  // above.
  EXPECT_TRUE(game.logged("create_lobby Night Run 192.168.1.10:" + next + " [] 0 2"));
  EXPECT_STREQ(m->host_port_text, next.c_str());
  EXPECT_EQ(std::string(m->lobby_address), "192.168.1.10:" + next);
  // host_lan is unset and the fake is connected, so the lobby is not a LAN one.
  EXPECT_EQ(m->lobby_is_lan, 0);  // the fake is connected
  EXPECT_EQ(m->host_modal_open, 0);
  // The network settings file is written relative to the working folder, so it lies inside the
  // temporary folder, and it records the port that was moved to.
  EXPECT_NE(vt::read_file("saves/netplay/network settings").find("preferred_port=" + next + "\n"),
            std::string::npos);
  // The match settings went to the game before the lobby was made.
  EXPECT_LT(game.index_of("set_rollback"), game.index_of("create_lobby"));
}

// On a LAN lobby a held port ends the attempt before create_lobby is ever called.
TEST_F(NetplayOps, LanLobbyOnATakenPortIsRefusedWithoutAskingTheGame) {
  const int port = free_pair();
  if (port < 0) GTEST_SKIP() << "no free pair of UDP ports";
  HeldPort held(port);
  ASSERT_GE(held.fd, 0);
  m->host_lan = 1;
  snprintf(m->host_port_text, sizeof m->host_port_text, "%d", port);
  char status[160];
  EXPECT_EQ(np_host_create(m, status, sizeof status), 0);
  EXPECT_EQ(std::string(status), "Port " + std::to_string(port) +
                                     " is already in use. Choose a different port for this LAN "
                                     "lobby.");
  EXPECT_FALSE(game.logged("create_lobby"));
}

TEST_F(NetplayOps, CreateLobbyAnswersOfTheGame) {
  const int port = free_pair();
  if (port < 0) GTEST_SKIP() << "no free pair of UDP ports";
  const std::string port_text = std::to_string(port);
  struct Case {
    int lan, result;
    const char* rewrite;  // endpoint the game writes back; "" none, "*" 96 bytes, no NUL
    const char* want_status;
    const char* want_port;
  } cases[] = {
      {1, -4, "", "Port %s is already in use. Choose a different port for this LAN lobby.", nullptr},
      {0, -4, "", "No free UDP port near %s. Try again.", nullptr},
      {0, 5, "", "Could not create lobby.", nullptr},
      {1, 0, "10.0.0.1:0", "", nullptr},          // a port of 0 is not kept
      {1, 0, "10.0.0.1:70000", "", nullptr},
      {1, 0, "10.0.0.1:4242", "", "4242"},
      {1, 0, "*", "", nullptr},                   // unterminated: read no further
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rewrite) + " " + std::to_string(c.result));
    FakeNetplay g;
    m->netplay = &g.table;
    g.create_result = c.result;
    // create_endpoint_brim makes the fake fill the whole 96-byte endpoint with no terminator;
    // lobby_address must still end inside its field.
    g.create_endpoint_brim = strcmp(c.rewrite, "*") == 0;
    if (!g.create_endpoint_brim) g.create_endpoint = c.rewrite;
    m->host_lan = (uint8_t)c.lan;
    strcpy(m->host_port_text, port_text.c_str());
    // Set before the call, so a success shows by the dialog being closed.
    m->host_modal_open = 1;
    char status[160];
    const int ok = np_host_create(m, status, sizeof status);
    EXPECT_EQ(ok, c.result == 0);
    char want[160];
    // The %s takes the port; expected texts without %s ignore the extra argument.
    snprintf(want, sizeof want, c.want_status, port_text.c_str());
    EXPECT_STREQ(status, want);
    // The port text changes only to a port the game wrote back in 1..65535: 4242 is kept, while 0,
    // 70000 and the unterminated endpoint leave the old text.
    EXPECT_STREQ(m->host_port_text, c.want_port ? c.want_port : port_text.c_str());
    if (ok) {
      // Whatever the game wrote, the address stays terminated inside its buffer.
      EXPECT_LT(strlen(m->lobby_address), sizeof m->lobby_address);
      // Every case that succeeds asks for a LAN lobby, so each success must come back marked as
      // LAN.
      EXPECT_EQ(m->lobby_is_lan, 1);
      EXPECT_EQ(m->host_modal_open, 0);
    }
  }
}

// A rejected name is reported on the lobby name field; with no create_lobby slot only the general
// status is set, and the lobby server is never contacted.
TEST_F(NetplayOps, CreateLobbyWithoutTheSlotOrWithARejectedName) {
  strcpy(m->lobby_name, "bad words");
  game.name_rejected = 1;
  char status[160];
  EXPECT_EQ(np_host_create(m, status, sizeof status), 0);
  EXPECT_STREQ(m->lobby_name_error, "That lobby name can't be used. Please rename the lobby.");
  game.name_rejected = 0;
  game.table.create_lobby = nullptr;
  EXPECT_EQ(np_host_create(m, status, sizeof status), 0);
  EXPECT_STREQ(status, "Could not create lobby.");
  EXPECT_FALSE(game.logged("connect_lobby_server"));
}

// [seat drops] -----------------------------------------------------------

struct SeatDrop : NetplayOps {
  // Room for 8 seats and 4 watchers, though the views below use only 4 and 2 of them.
  LobbyMember seats[8]{};
  uint8_t seat_taken[8]{};
  LobbyMember watchers[4]{};
  uint8_t watcher_taken[4]{};
  LobbySeatView views[2];

  void seat(int i, const char* name, int host = 0, int self = 0) {
    // Seat members get ids equal to their index, so a seat's id is its position.
    seats[i] = FakeNetplay::member(i, name, host, self);
    seat_taken[i] = 1;
  }
  void watcher(int i, const char* name, int host = 0, int self = 0) {
    // Watchers get ids 100 + i and are marked as spectators, matching the spectator view's base of
    // 100.
    watchers[i] = FakeNetplay::member(100 + i, name, host, self);
    watchers[i].is_spectator = 1;
    watcher_taken[i] = 1;
  }
  void build() {
    // Labels come from the prefix and the 1-based position, so id 3 reads P4 and id 101 reads S2
    // in the status texts below.
    views[0] = LobbySeatView{seats, seat_taken, 4, 0, false, "P"};
    views[1] = LobbySeatView{watchers, watcher_taken, 2, 100, true, "S"};
  }
  void drop(int src, int dst) {
    // The views are rebuilt on each drop, so seats added since the last one are seen; status and
    // log start empty.
    build();
    m->netplay_status[0] = 0;
    game.log.clear();
    np_seat_drop(m, &game.table, views, 2, src, dst);
  }
};

TEST(SeatPayload, OnlyFourBytesNameASlot) {
  const unsigned char bytes[8] = {5, 0, 0, 0, 9, 9, 9, 9};
  int32_t slot = -7;
  // Any length other than 4, or a null buffer, is refused, and slot keeps its -7.
  EXPECT_FALSE(np_read_slot_payload(bytes, 8, &slot));
  EXPECT_FALSE(np_read_slot_payload(bytes, 2, &slot));
  EXPECT_FALSE(np_read_slot_payload(nullptr, 4, &slot));
  EXPECT_EQ(slot, -7);
  // Exactly four bytes give slot 5; the trailing 9s in the buffer are never read.
  EXPECT_TRUE(np_read_slot_payload(bytes, 4, &slot));
  EXPECT_EQ(slot, 5);
}

TEST_F(SeatDrop, GuestMovesThemselves) {
  seat(0, "Hosty", 1);
  seat(1, "Me", 0, 1);
  seat(2, "Other");
  watcher(0, "Viewer");
  // Dropping onto one's own seat asks the game nothing.
  drop(1, 1);
  EXPECT_TRUE(game.log.empty());
  // Seat 2 is taken, so the guest asks its occupant for a swap by id.
  drop(1, 2);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat_swap 2"});
  // A nonzero swap answer names the occupant in the failure text.
  game.swap_result = 1;
  drop(1, 2);
  EXPECT_STREQ(m->netplay_status, "Could not ask Other to swap seats.");
  // Seat 3 is free, so the guest asks for the seat itself.
  drop(1, 3);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat 3"});
  game.seat_result = -1;
  // A refused seat request names the target by label: id 101 is S2.
  drop(1, 101);
  EXPECT_STREQ(m->netplay_status, "Could not move to S2 (seat refused by the host).");
  drop(1, 100);  // onto a taken spectator seat
  EXPECT_STREQ(m->netplay_status, "Could not ask Viewer to swap seats.");
  // Without a swap slot, a taken spectator seat is reported as taken.
  game.table.request_seat_swap = nullptr;
  drop(1, 100);
  EXPECT_STREQ(m->netplay_status, "S1 is taken.");
  drop(1, 2);  // within the seats: nothing to say when the game cannot ask
  EXPECT_STREQ(m->netplay_status, "");
  // Without a seat-request slot, even a free seat is reported as refused.
  game.table.request_seat = nullptr;
  drop(1, 3);
  EXPECT_STREQ(m->netplay_status, "Could not move to P4 (seat refused by the host).");
  // Id 9 is in neither view (0..3 or 100..101), so nothing is asked and nothing is said.
  drop(1, 9);  // outside every table
  EXPECT_TRUE(game.log.empty());
  EXPECT_STREQ(m->netplay_status, "");
}

TEST_F(SeatDrop, SpectatingGuestAndTheHostsSeat) {
  seat(0, "Hosty", 1);
  watcher(0, "Me", 0, 1);
  // The spectating guest aiming at the host's seat would send the host to the spectator table,
  // which is refused until the room allows the host to spectate.
  drop(100, 0);
  EXPECT_STREQ(m->netplay_status,
               "This room cannot run the match with the host in the spectator table.");
  EXPECT_TRUE(game.log.empty());
  game.may_spectate = 1;
  drop(100, 0);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat_swap 0"});
}

TEST_F(SeatDrop, HostMovesOthersAndThemselves) {
  game.is_host = 1;
  seat(0, "Me", 1, 1);
  seat(1, "Guesty");
  // As host, moving another member uses move_member with source and target ids.
  drop(1, 2);
  EXPECT_EQ(game.log, std::vector<std::string>{"move_member 1 2"});
  game.move_result = 1;
  // A nonzero move answer names the member and the target label.
  drop(1, 101);
  EXPECT_STREQ(m->netplay_status, "Could not move Guesty to S2.");
  // Within the seats the host asks like a guest.
  drop(0, 1);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat_swap 1"});
  drop(0, 3);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat 3"});
  // Into the spectator table only when the room allows it.
  drop(0, 100);
  EXPECT_STREQ(m->netplay_status,
               "This room cannot run the match with the host in the spectator table.");
  game.may_spectate = 1;
  game.move_result = 0;
  drop(0, 100);
  EXPECT_EQ(game.log, std::vector<std::string>{"move_member 0 100"});
  // Without move_member the host falls back to asking for the spectator seat for itself.
  game.table.move_member = nullptr;
  drop(0, 100);
  EXPECT_EQ(game.log, std::vector<std::string>{"request_seat 100"});
}

// [chat] -----------------------------------------------------------------

TEST_F(NetplayOps, ChatSendsTheTrimmedTextOnly) {
  // Only the user data and the send slot are given; the other two members are null.
  const ChatPanelIo io{game.table.user_data, game.table.lobby_chat_send, nullptr, nullptr};
  struct Case {
    const char* input;
    int result;
    const char* sent;     // nullptr: nothing sent
    const char* left;
    const char* status;
  } cases[] = {
      {"   ", 0, nullptr, "", ""},
      {"", 0, nullptr, "", ""},
      {"  gg wp  ", 1, "lobby_chat_send gg wp", "", ""},
      {"no", -1, "lobby_chat_send no", "no", "Chat is not available in this room."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    game.log.clear();
    // The fake refuses the send only in the case expecting -1.
    game.chat_result = c.result < 0 ? 1 : 0;
    m->netplay_status[0] = 0;
    // A writable copy, because np_chat_send trims and clears the text in place.
    char input[256];
    strcpy(input, c.input);
    // 1 means sent, 0 means nothing to send, and -1 a refusal that keeps the text and shows the
    // given status.
    EXPECT_EQ(np_chat_send(m, io, input, sizeof input, "Chat is not available in this room."),
              c.result);
    if (c.sent)
      EXPECT_EQ(game.log, std::vector<std::string>{c.sent});
    else
      EXPECT_TRUE(game.log.empty());
    EXPECT_STREQ(input, c.left);
    EXPECT_STREQ(m->netplay_status, c.status);
  }
}

TEST_F(NetplayOps, IgnoredAndBlockedSendersAreHiddenButNeverOwnLines) {
  ChatLine other = FakeNetplay::chat("Rude", "text", 1);
  // Same sender name as other, but built with the extra flag; it stays visible once the sender is
  // ignored.
  ChatLine own = FakeNetplay::chat("Rude", "text", 2, 1);
  EXPECT_TRUE(np_chat_line_visible(other));
  // The mark is set under id-Rude, and other is hidden from then on, so its sender id matches that
  // key.
  recomp_moderation_set("id-Rude", "Rude", RECOMP_MODERATION_IGNORED);
  EXPECT_FALSE(np_chat_line_visible(other));
  EXPECT_TRUE(np_chat_line_visible(own));
  recomp_moderation_set("id-Rude", "Rude", RECOMP_MODERATION_BLOCKED);
  EXPECT_FALSE(np_chat_line_visible(other));
  // An id filled to the brim is read no further than its field.
  fake_np::brim(other.sender_id, 'Z');
  EXPECT_TRUE(np_chat_line_visible(other));
  recomp_moderation_load(dir.path().c_str());
}

// [player name] ----------------------------------------------------------

TEST_F(NetplayOps, SavingTheNameRenamesADefaultLobbyOnly) {
  struct Case {
    const char* old_name;
    const char* lobby;
    const char* want_lobby;
  } cases[] = {
      {"Old", "Old's Lobby", "New's Lobby"},
      {"Old", "", "New's Lobby"},
      {"Old", "My Room", "My Room"},
      {"", "'s Lobby", "New's Lobby"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lobby);
    strcpy(m->settings.player_name, c.old_name);
    strcpy(m->lobby_name, c.lobby);
    m->name_modal_open = 1;
    game.log.clear();
    // A success stores the name, closes the dialog and passes the name on to the game.
    ASSERT_EQ(np_save_player_name(m, "New"), 1);
    EXPECT_STREQ(m->settings.player_name, "New");
    EXPECT_STREQ(m->lobby_name, c.want_lobby);
    EXPECT_EQ(m->name_modal_open, 0);
    EXPECT_EQ(game.log, std::vector<std::string>{"set_player_name New"});
  }
}

TEST_F(NetplayOps, SavingTheNameRefusalsAndTheSignedInAccount) {
  strcpy(m->settings.player_name, "Local");
  m->name_modal_open = 1;
  game.name_rejected = 1;
  // A rejected name keeps the dialog open and leaves the stored local name as it was.
  EXPECT_EQ(np_save_player_name(m, "Bad"), 0);
  EXPECT_STREQ(m->name_error, "That name can't be used. Please pick another one.");
  EXPECT_STREQ(m->settings.player_name, "Local");
  EXPECT_EQ(m->name_modal_open, 1);

  game.name_rejected = 0;
  game.signin_offered = 1;
  game.signin = 2;
  // While signed in, the newline is sent as a space to both the account and the game.
  EXPECT_EQ(np_save_player_name(m, "Shown\nName"), 1);
  EXPECT_TRUE(game.logged("set_account_display_name Shown Name"));
  EXPECT_TRUE(game.logged("set_player_name Shown Name"));
  EXPECT_STREQ(m->settings.player_name, "Local");  // only the account's name changes

  m->name_modal_open = 1;
  // A nonzero answer from the account rename is shown as the same refusal.
  game.account_name_result = 1;
  EXPECT_EQ(np_save_player_name(m, "Taken"), 0);
  EXPECT_STREQ(m->name_error, "That name can't be used. Please pick another one.");
  EXPECT_EQ(m->name_modal_open, 1);
}

// [lobby PLAY] -----------------------------------------------------------

TEST_F(NetplayOps, LobbyPlayChoosesDelayAndPredictionThenStarts) {
  game.members = {FakeNetplay::member(0, "Me", 1, 1), FakeNetplay::member(1, "Far")};
  game.members[0].latency_ms = 900;  // one's own latency never counts
  // With the only peer at 130 ms the launcher picks delay 8 and prediction 12.
  game.members[1].latency_ms = 130;
  m->can_start_match = 1;
  // No missing mods is reported as mods complete; two missing, later, as incomplete.
  game.plan_missing = 0;
  np_lobby_play(m);
  EXPECT_EQ(m->input_delay, 8);
  EXPECT_EQ(m->input_prediction, 12);
  EXPECT_TRUE(game.logged("set_rollback 1"));
  EXPECT_TRUE(game.logged("set_input_delay 8"));
  EXPECT_TRUE(game.logged("set_prediction 12"));
  EXPECT_TRUE(game.logged("set_mods_complete 1"));
  EXPECT_LT(game.index_of("set_mods_complete"), game.index_of("start_match"));
  EXPECT_STREQ(m->netplay_status, "Starting match…");

  // Hand-set delay, rollback off: only the match start; a refusal says so.
  game.log.clear();
  // With the delay set by hand, neither delay nor prediction is sent.
  m->input_delay_manual = 1;
  m->input_delay = 6;
  m->can_start_match = 0;
  game.plan_missing = 2;
  // A nonzero start answer gives the failure status.
  game.start_result = 1;
  np_lobby_play(m);
  EXPECT_FALSE(game.logged("set_input_delay"));
  EXPECT_FALSE(game.logged("set_prediction"));
  EXPECT_TRUE(game.logged("set_mods_complete 0"));
  EXPECT_STREQ(m->netplay_status,
               "Could not start lobby (need at least two players, or server rejected start).");

  // A match the game has ready at once starts play.
  game.start_result = 0;
  // A match already ready when the start succeeds leads straight to launch_action 1.
  game.match_ready = 1;
  game.match.ready = 1;
  np_lobby_play(m);
  EXPECT_EQ(m->launch_action, 1);
}

// [joining by address] ---------------------------------------------------

TEST_F(NetplayOps, JoinDirectNeedsAHostAndAPort) {
  // Joining needs a non-empty host and a decimal port in 1..65535.
  struct Case {
    const char* host;
    const char* port;
    bool want;
  } cases[] = {{"10.0.0.2", "7777", true}, {"10.0.0.2", "0", false},
               {"10.0.0.2", "65536", false}, {"10.0.0.2", "80a", false},
               {"10.0.0.2", "", false},     {"", "7777", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + ":" + c.port);
    strcpy(m->join_address_text, c.host);
    strcpy(m->join_port_text, c.port);
    EXPECT_EQ(np_join_direct_ready(m), c.want);
  }
}

TEST(NetplayReport, ReasonOutOfRangeIsHarassment) {
  // Codes 9 and -1 are out of range and map to harassment, while 6 names other.
  EXPECT_STREQ(np_report_reason_code(9), "harassment");
  EXPECT_STREQ(np_report_reason_code(-1), "harassment");
  EXPECT_STREQ(np_report_reason_code(6), "other");
}

}  // namespace
