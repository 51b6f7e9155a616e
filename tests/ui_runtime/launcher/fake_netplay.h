// A fake game for the net-play pages: its net-play table answers from plain
// fields each test sets, every call that changes something is logged as
// "<slot> <args>", and four scenarios fill it the way a real game might:
// online (a room, lobbies, chat, players online), LAN, all-null (a game that
// offers no slot at all) and hostile (texts filled to the last byte without a
// NUL and followed by recognisable text, format directives, line breaks,
// "##" and "###", extreme ints, unknown codes).
#ifndef FAKE_NETPLAY_H
#define FAKE_NETPLAY_H

#include <limits.h>
#include <string.h>

#include "brenmar_launcher.h"

#ifdef __cplusplus
extern "C" {
#endif
/* For the C test host: the net-play table of a scenario ("online": a room
   opens a few frames after the lobby list was asked for and a match is
   reported settled a little later; "online-modfail": the same with mods that
   cannot be applied), one per process, every call that changes something
   printed as "np: <slot> <args>" on standard output; NULL for an unknown
   name. */
const RecompLauncherCNetplayCallbacks *fake_netplay_table(const char *scenario);
/* The mod provider that goes with it (apply_match_mods only). */
const RecompLauncherCModProvider *fake_netplay_mods(const char *scenario);
#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fake_np {

// The constructor picks one of these. kLan is kOnline's filling with in_lobby already set to 1,
// and kAllNull leaves only user_data in the table.
enum class Scenario { kOnline, kLan, kAllNull, kHostile };

// Text a hostile game puts right after a field it fills to the brim: seen
// on a page, it proves a reader ran past the field.
constexpr const char* kSpill = "SPILL";

// Copies at most N-1 bytes and always writes a NUL in the last byte, so longer text is cut rather
// than spilled. For example, a 4-byte field given "abcdef" holds "abc". When the text is shorter,
// strncpy also zero-pads the rest.
template <size_t N>
void put(char (&field)[N], const char* text) {
  strncpy(field, text, N - 1);
  field[N - 1] = 0;
}
// Fills a field to its last byte with c, no NUL.
template <size_t N>
void brim(char (&field)[N], char c) {
  memset(field, c, N);
}

// Every table slot is a captureless lambda that turns user_data back into this object. A getter
// answers from the plain field of the same purpose, and an action appends a log entry and returns
// a result field. Because table.user_data holds this, a copy of the object would still send its
// calls to the original.
struct FakeNetplay {
  // Value-initialised, so any slot that wire() does not assign stays null.
  RecompLauncherCNetplayCallbacks table{};
  // Actions are logged here, as is get_match. Plain queries such as lobby_count or in_lobby are
  // not logged, so a test can only count and order what changed.
  std::vector<std::string> log;

  // Answers.
  int connected = 1, connecting = 0, signin_offered = 0, signin = 0;
  // Handed out through c_str(). The pointer stays good only until the string is changed or the
  // object goes away.
  std::string signed_name, signed_handle, signin_error, server_label, matchmaking;
  // last_error gives nullptr for an empty string, otherwise this text. clear_last_error logs the
  // call and then empties it.
  std::string error;  // last_error; empty = none
  // Each vector backs a count/at pair. The count is its size, and the at slot copies element i to
  // out and returns 1, or returns 0 for any i outside [0, size).
  std::vector<LobbyInfo> lobbies;
  std::vector<LobbyMember> members;
  std::vector<ChatLine> lobby_chat, server_chat;
  std::vector<OnlinePlayer> online;
  std::vector<AutomatchQueue> queues;
  std::vector<HostAddress> addresses;
  std::vector<ModPlanEntry> plan;
  // Copied out by automatch_match_info, which returns have_found whatever this record holds.
  AutomatchMatch found{};
  int automatch_state = 0, have_found = 1;
  int in_lobby = 0, is_host = 0, seats = 0;
  int spectators = 0, spectator_cap = 0, spectator_base = 0;
  int lobby_kind = 0, link_supported = 0, may_spectate = 0;
  // What the action slots of the same name return. Each of them logs first and never changes its
  // field.
  int join_result = 0, create_result = 0, chat_result = 0, report_result = 0;
  int move_result = 0, seat_result = 0, swap_result = 0;
  int name_rejected = 0, account_name_result = 0, begin_signin_result = 0;
  // If non-empty, create_lobby copies at most 95 bytes of it over the caller's endpoint. With
  // create_endpoint_brim set, it writes 96 '7' bytes with no NUL instead.
  std::string create_endpoint;  // bytes written over the endpoint (up to 96)
  bool create_endpoint_brim = false;
  // get_match copies match out on every call, whatever get_match_result is. match_ready is only
  // what the match_ready slot reports.
  int match_ready = 0, get_match_result = 1;
  NetplayLaunchRecord match{};
  // swap_pending decides whether incoming_swap_request offers anything. answer_swap_request clears
  // it, so a request stays offered until it is answered.
  int swap_pending = 0, swap_from = -1, own_swap = 0;
  std::string swap_name;
  // progress and plan_status are returned exactly as set; -1 is their starting value.
  // download_result answers both download_all_mods and download_mod.
  int plan_missing = 0, progress = -1, download_supported = 1, download_result = 0;
  int plan_status = -1;
  // With public_brim, public_address fills the whole buffer with '9' instead of copying
  // public_addr. With relay_brim, match_relay_info writes 200 'Y' bytes instead of relay. In both
  // cases there is no NUL.
  std::string transfer_error, public_addr, relay;
  bool relay_brim = false, public_brim = false;
  // These feed the getters. Their set_* slots only log and never store, so a getter keeps
  // returning the field's value after a set. set_lobby_kind is the one setter that stores its
  // argument.
  int input_delay = 4, prediction = 8, rollback = 1, max_players = 4;
  // connection_type_at reports the index as the id, so ids are simply positions in this vector.
  std::vector<std::string> connection_types = {"Direct", "Relay"};
  int connection_type = 0;
  int guest_cards = 1;
  int enqueue_result = 0;
  int start_result = 0, automatch_waiting = 0, queue_seconds = 0;

  // Printed as "np: <entry>" as well (the test host's log).
  bool echo = false;
  // Called on every pump with the number of pumps so far.
  void (*on_pump)(FakeNetplay* self, int pumps) = nullptr;
  // pump increments this before calling on_pump, so the first call sees 1.
  int pumps = 0;

  // Valid only while the object whose address wire() stored is alive.
  static FakeNetplay* of(void* u) { return static_cast<FakeNetplay*>(u); }
  // Printed through "%s", so the percent signs in hostile entries are printed as text rather than
  // read as directives.
  void note(const std::string& s) {
    log.push_back(s);
    if (echo) printf("np: %s\n", s.c_str());
  }
  // compare(0, prefix.size(), prefix) is 0 only when the entry begins with prefix; a shorter entry
  // compares unequal. For example, "set_" counts both "set_rollback 1" and "set_input_delay 4".
  int count(const std::string& prefix) const {
    int n = 0;
    for (const auto& e : log) n += e.compare(0, prefix.size(), prefix) == 0;
    return n;
  }
  // True when at least one entry begins with prefix. The runtime script uses this to stay idle
  // until request_lobby_list has been logged.
  bool logged(const std::string& prefix) const { return count(prefix) > 0; }
  // Index of the first entry starting with prefix, -1 when none.
  int index_of(const std::string& prefix) const {
    // A test can compare two of these indexes to check the order of calls.
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].compare(0, prefix.size(), prefix) == 0) return (int)i;
    return -1;
  }

  // wire() runs first so that user_data is set before any filling. offer_nothing depends on this
  // to keep that pointer while it zeroes the rest.
  explicit FakeNetplay(Scenario scenario = Scenario::kOnline) {
    wire();
    switch (scenario) {
      case Scenario::kOnline: fill_online(); break;
      case Scenario::kLan: fill_online(); in_lobby = 1; break;
      case Scenario::kAllNull: offer_nothing(); break;
      case Scenario::kHostile: fill_hostile(); break;
    }
  }

  // Zeroes every slot, then puts user_data back, leaving a table that offers nothing but still
  // knows its owner.
  void offer_nothing() {
    void* user = table.user_data;
    memset(&table, 0, sizeof table);
    table.user_data = user;
  }

  // Builds a member with a fixed latency of 30 and a fixed country. The id is "id-" followed by
  // the name, cut to the field like the name.
  static LobbyMember member(int slot, const char* name, int host = 0, int self = 0) {
    LobbyMember r{};
    r.slot = slot;
    put(r.name, name);
    put(r.id, (std::string("id-") + name).c_str());
    r.is_host = host;
    r.is_self = self;
    r.latency_ms = 30;
    put(r.country, "de");
    return r;
  }
  // message_id is "msg-" plus the sequence number; for example, seq 2 gives "msg-2". sender_id
  // follows the "id-" rule used for members.
  static ChatLine chat(const char* sender, const char* text, uint32_t seq, int own = 0) {
    ChatLine c{};
    put(c.sender, sender);
    put(c.sender_id, (std::string("id-") + sender).c_str());
    put(c.message_id, (std::string("msg-") + std::to_string(seq)).c_str());
    put(c.text, text);
    c.own = own;
    c.sequence = seq;
    return c;
  }

  // A room with the local player as host plus one guest, two lobbies, chat on both channels, one
  // online player, one queue, two host addresses, a found match and one missing mod.
  void fill_online() {
    LobbyInfo l{};
    put(l.id, "lobby-1");
    put(l.name, "Friday Race");
    l.players = 1;
    l.max_players = 2;
    l.latency_ms = 42;
    put(l.country, "fr");
    lobbies.push_back(l);
    // Starts as a copy so that players, max_players and country carry over. Only id, name, the
    // lock, link mode and latency differ.
    LobbyInfo k = l;
    put(k.id, "lan:192.168.1.20:7777");
    put(k.name, "Locked Link");
    k.locked = 1;
    k.link_mode = 1;
    // -1 stands apart from the first lobby's 42.
    k.latency_ms = -1;
    lobbies.push_back(k);
    members = {member(0, "Hosty", 1, 1), member(1, "Guesty")};
    lobby_chat = {chat("Guesty", "hello there", 1), chat("Hosty", "hi", 2, 1)};
    server_chat = {chat("Someone", "anyone up for a race?", 7)};
    OnlinePlayer p{};
    put(p.name, "Wanderer");
    put(p.id, "id-Wanderer");
    put(p.country, "jp");
    put(p.lobby_name, "Friday Race");
    p.in_lobby = 1;
    online.push_back(p);
    AutomatchQueue q{};
    put(q.id, "ranked");
    put(q.label, "Ranked 1v1");
    put(q.description, "Best of three");
    put(q.release, "2026.1");
    queues.push_back(q);
    HostAddress a{};
    put(a.ip, "192.168.1.10");
    put(a.label, "eth0");
    addresses.push_back(a);
    // a is reused. push_back already copied the first address, so overwriting the fields here does
    // not change it.
    put(a.ip, "10.0.0.5");
    put(a.label, "wlan0");
    addresses.push_back(a);
    put(found.name, "Rival");
    put(found.handle, "rival");
    put(found.queue, "Ranked 1v1");
    found.latency_ms = 55;
    found.seconds_left = 9;
    ModPlanEntry e{};
    put(e.name, "Widescreen");
    put(e.version, "1.2");
    e.installed = 0;
    plan.push_back(e);
    // Matches the single plan entry, which has installed set to 0.
    plan_missing = 1;
    public_addr = "203.0.113.9";
    relay = "relay.example:3478";
    signed_name = "AccountName";
    server_label = "Main server";
  }

  // Puts extreme values into every readable field: full fields with no NUL, the nasty text with
  // directives, a line feed and ID markers, and INT_MIN/INT_MAX counts, slots and latencies. A
  // page that reads past a field or formats text as a directive shows it visibly.
  void fill_hostile() {
    const char* nasty = "%n%s\nforged line##hidden###swapped";
    LobbyInfo l{};
    brim(l.id, 'I');
    put(l.name, nasty);
    l.players = INT_MAX;
    l.max_players = INT_MIN;
    l.latency_ms = INT_MIN;
    l.spectators_allowed = 1;
    l.spectator_capacity = INT_MAX;
    l.spectators = INT_MIN;
    brim(l.country, 'z');
    lobbies.push_back(l);
    LobbyInfo full{};
    brim(full.name, 'N');  // followed by the players int: no NUL
    lobbies.push_back(full);
    // member() first fills a normally. The brims below then overwrite name and country, and kSpill
    // goes into id.
    LobbyMember a = member(0, "x", 1, 1);
    brim(a.name, 'M');
    put(a.id, kSpill);
    brim(a.country, 'c');
    // Slots at INT_MAX, 1 and INT_MIN, with nasty names, give a page out-of-range and odd slot
    // numbers to place.
    LobbyMember b = member(INT_MAX, nasty);
    LobbyMember c = member(1, nasty);
    c.latency_ms = INT_MAX;
    c.bios_known = 1;
    LobbyMember d = member(INT_MIN, "ghost");
    d.is_spectator = 1;
    members = {a, b, c, d};
    // 0xFFFFFFFFu is the largest sequence a uint32_t can hold.
    ChatLine line = chat(nasty, nasty, 0xFFFFFFFFu);
    brim(line.text, 'T');
    ChatLine line2 = chat("x", nasty, 3);
    brim(line2.sender, 'S');
    put(line2.message_id, kSpill);
    brim(line2.sender_id, 'E');
    lobby_chat = {line, line2};
    // A copy, so both chat channels carry the same two lines.
    server_chat = lobby_chat;
    OnlinePlayer p{};
    brim(p.name, 'P');
    put(p.id, kSpill);
    brim(p.country, 'R');
    brim(p.lobby_name, 'L');
    p.in_lobby = INT_MIN;
    online.push_back(p);
    AutomatchQueue q{};
    put(q.label, "##hidden###swapped");
    brim(q.id, 'q');
    brim(q.description, 'd');
    brim(q.release, 'r');
    queues.push_back(q);
    HostAddress h{};
    brim(h.ip, '1');
    brim(h.label, 'l');
    addresses.push_back(h);
    put(h.ip, "##x###y");
    put(h.label, nasty);
    addresses.push_back(h);
    brim(found.name, 'F');
    brim(found.handle, 'H');
    brim(found.country, 'C');
    brim(found.queue, 'U');
    found.latency_ms = INT_MIN;
    found.seconds_left = INT_MIN;
    ModPlanEntry e{};
    // Every byte of the entry, including its ints, becomes 'X'. Only installed and built_in are
    // then set again.
    memset(&e, 'X', sizeof e);
    e.installed = 0;
    e.built_in = INT_MIN;
    // Two identical entries, while plan_missing claims INT_MAX.
    plan = {e, e};
    plan_missing = INT_MAX;
    progress = 1000;
    plan_status = INT_MIN;
    // 300 bytes. mod_transfer_error copies as many of them as the caller's size allows and adds no
    // NUL.
    transfer_error = std::string(300, 'W');
    public_brim = relay_brim = true;
    error = "%n%s\n##unknown";
    matchmaking = nasty;
    signed_name = nasty;
    signed_handle = nasty;
    signin_error = nasty;
    server_label = nasty;
    swap_pending = 1;
    // 80 bytes. incoming_swap_request copies min(size, 80) of them with no terminator.
    swap_name = std::string(80, 'W');
    swap_from = INT_MAX;
    own_swap = INT_MIN;
    seats = INT_MAX;
    spectators = 1;
    spectator_cap = INT_MAX;
    spectator_base = INT_MAX;
    input_delay = INT_MIN;
    prediction = INT_MAX;
    max_players = INT_MAX;
    in_lobby = 1;
    is_host = 1;
    automatch_state = 2;
    // The nasty text and an ID-marker label become the names of connection types 0 and 1.
    connection_types = {nasty, "###swapped"};
  }

  // Captureless lambdas convert to the table's plain function pointers. All their state reaches
  // them through user_data.
  void wire() {
    using T = RecompLauncherCNetplayCallbacks;
    T& t = table;
    t.user_data = this;
    t.lobby_server_url = [](void* u) { return of(u)->server_label.c_str(); };
    t.set_lobby_url = [](void* u, const char* s) { of(u)->note(std::string("set_lobby_url ") + s); };
    t.connect_lobby_server = [](void* u) { of(u)->note("connect_lobby_server"); };
    t.lobby_server_connected = [](void* u) { return of(u)->connected; };
    t.lobby_server_connecting = [](void* u) { return of(u)->connecting; };
    // Counts first, then calls the hook with the new total.
    t.pump = [](void* u) {
      auto* g = of(u);
      ++g->pumps;
      if (g->on_pump) g->on_pump(g, g->pumps);
    };
    t.set_player_name = [](void* u, const char* s) { of(u)->note(std::string("set_player_name ") + s); };
    t.request_lobby_list = [](void* u) { of(u)->note("request_lobby_list"); };
    t.lobby_count = [](void* u) { return (int)of(u)->lobbies.size(); };
    // The bounds check keeps out from being written for an unknown index, and the slot returns 0
    // in that case.
    t.lobby_at = [](void* u, int i, LobbyInfo* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->lobbies.size()) return 0;
      *out = g->lobbies[i];
      return 1;
    };
    // Always 0 with out left untouched. Addresses are offered only through local_address_at.
    t.local_address = [](void*, char*, size_t) { return 0; };
    // Copies at most size-1 bytes of public_addr. It returns 1 only when the address is non-empty,
    // or whenever the buffer was brimmed.
    t.public_address = [](void* u, char* out, size_t size) {
      auto* g = of(u);
      if (g->public_brim) {
        memset(out, '9', size);
        return 1;
      }
      strncpy(out, g->public_addr.c_str(), size - 1);
      return g->public_addr.empty() ? 0 : 1;
    };
    // The log line is built before the endpoint is overwritten, so it shows the endpoint as the
    // caller passed it. The password appears between brackets so that an empty one is still
    // visible.
    t.create_lobby = [](void* u, const char* name, char* endpoint, const char* password,
                        LauncherSettings*, int lan, int size) {
      auto* g = of(u);
      g->note(std::string("create_lobby ") + name + " " + endpoint + " [" + password + "] " +
              std::to_string(lan) + " " + std::to_string(size));
      if (g->create_endpoint_brim) memset(endpoint, '7', 96);
      else if (!g->create_endpoint.empty()) strncpy(endpoint, g->create_endpoint.c_str(), 95);
      return g->create_result;
    };
    // strnlen stops at the field's size, so a brimmed id (the hostile 'I' lobby) is logged without
    // reading past it.
    t.join_lobby = [](void* u, const LobbyInfo* l, const char* password, const char* bind) {
      auto* g = of(u);
      g->note(std::string("join_lobby ") + std::string(l->id, strnlen(l->id, sizeof l->id)) +
              " [" + password + "] " + bind);
      return g->join_result;
    };
    t.leave_lobby = [](void* u) { of(u)->note("leave_lobby"); };
    t.in_lobby = [](void* u) { return of(u)->in_lobby; };
    t.is_lobby_host = [](void* u) { return of(u)->is_host; };
    t.member_count = [](void* u) { return (int)of(u)->members.size(); };
    t.member_at = [](void* u, int i, LobbyMember* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->members.size()) return 0;
      *out = g->members[i];
      return 1;
    };
    t.move_member = [](void* u, int a, int b) {
      of(u)->note("move_member " + std::to_string(a) + " " + std::to_string(b));
      return of(u)->move_result;
    };
    t.start_match = [](void* u, LauncherSettings*) {
      of(u)->note("start_match");
      return of(u)->start_result;
    };
    t.set_mods_complete = [](void* u, int v) {
      of(u)->note("set_mods_complete " + std::to_string(v));
    };
    t.match_ready = [](void* u) { return of(u)->match_ready; };
    t.match_started = [](void* u) { of(u)->note("match_started"); };
    // Logged on every call, so a test can count how often the launcher fetched the match.
    t.get_match = [](void* u, NetplayLaunchRecord* out) {
      auto* g = of(u);
      g->note("get_match");
      *out = g->match;
      return g->get_match_result;
    };
    t.local_address_at = [](void* u, int i, HostAddress* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->addresses.size()) return 0;
      *out = g->addresses[i];
      return 1;
    };
    t.kick_member = [](void* u, int slot) { of(u)->note("kick_member " + std::to_string(slot)); };
    // nullptr stands for "no error", so an empty string is never handed out.
    t.last_error = [](void* u) { return of(u)->error.empty() ? nullptr : of(u)->error.c_str(); };
    t.clear_last_error = [](void* u) {
      of(u)->note("clear_last_error");
      of(u)->error.clear();
    };
    t.input_delay = [](void* u) { return of(u)->input_delay; };
    t.set_input_delay = [](void* u, int v) { of(u)->note("set_input_delay " + std::to_string(v)); };
    t.room_seat_count = [](void* u) { return of(u)->seats; };
    t.rollback_enabled = [](void* u) { return of(u)->rollback; };
    t.set_rollback = [](void* u, int v) { of(u)->note("set_rollback " + std::to_string(v)); };
    t.prediction = [](void* u) { return of(u)->prediction; };
    t.set_prediction = [](void* u, int v) { of(u)->note("set_prediction " + std::to_string(v)); };
    t.multitap_analog = [](void*) { return 0; };
    t.set_multitap_analog = [](void* u, int v) {
      of(u)->note("set_multitap_analog " + std::to_string(v));
    };
    t.cancel_mod_download = [](void* u) { of(u)->note("cancel_mod_download"); };
    t.mod_download_progress = [](void* u) { return of(u)->progress; };
    // Returns 0 without touching out when there is no error. Otherwise it copies min(size, length)
    // bytes and adds no NUL.
    t.mod_transfer_error = [](void* u, char* out, size_t size) {
      auto* g = of(u);
      if (g->transfer_error.empty()) return 0;
      memcpy(out, g->transfer_error.data(), std::min(size, g->transfer_error.size()));
      return 1;
    };
    t.link_mode_supported = [](void* u) { return of(u)->link_supported; };
    t.lobby_kind = [](void* u) { return of(u)->lobby_kind; };
    // Stores k as well as logging it, so the next lobby_kind call returns the new kind.
    t.set_lobby_kind = [](void* u, int k) {
      of(u)->note("set_lobby_kind " + std::to_string(k));
      of(u)->lobby_kind = k;
    };
    t.lobby_mods_changed = [](void* u) { of(u)->note("lobby_mods_changed"); };
    t.mod_plan_count = [](void* u) { return (int)of(u)->plan.size(); };
    t.mod_plan_at = [](void* u, int i, ModPlanEntry* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->plan.size()) return 0;
      *out = g->plan[i];
      return 1;
    };
    t.mod_plan_missing_count = [](void* u) { return of(u)->plan_missing; };
    t.download_all_mods = [](void* u) {
      of(u)->note("download_all_mods");
      return of(u)->download_result;
    };
    t.mod_download_supported = [](void* u) { return of(u)->download_supported; };
    t.download_mod = [](void* u, int i) {
      of(u)->note("download_mod " + std::to_string(i));
      return of(u)->download_result;
    };
    // The index is ignored, so every plan entry has the same status.
    t.mod_plan_status = [](void* u, int) { return of(u)->plan_status; };
    t.request_seat = [](void* u, int s) {
      of(u)->note("request_seat " + std::to_string(s));
      return of(u)->seat_result;
    };
    t.request_seat_swap = [](void* u, int s) {
      of(u)->note("request_seat_swap " + std::to_string(s));
      return of(u)->swap_result;
    };
    // Returns 0 and leaves name and from unchanged when nothing is pending. Otherwise it copies
    // min(size, length) bytes of swap_name with no NUL and reports swap_from.
    t.incoming_swap_request = [](void* u, char* name, size_t size, int* from) {
      auto* g = of(u);
      if (!g->swap_pending) return 0;
      memcpy(name, g->swap_name.data(), std::min(size, g->swap_name.size()));
      *from = g->swap_from;
      return 1;
    };
    t.answer_swap_request = [](void* u, int a) {
      of(u)->note("answer_swap_request " + std::to_string(a));
      of(u)->swap_pending = 0;
    };
    t.own_swap_state = [](void* u) { return of(u)->own_swap; };
    t.ack_swap_result = [](void* u) { of(u)->note("ack_swap_result"); };
    // Always 0, independent of every field, while set_allow_spectators only logs.
    t.allow_spectators = [](void*) { return 0; };
    t.set_allow_spectators = [](void* u, int v) {
      of(u)->note("set_allow_spectators " + std::to_string(v));
    };
    t.spectators_enabled = [](void* u) { return of(u)->spectators; };
    t.spectator_capacity = [](void* u) { return of(u)->spectator_cap; };
    // The same base for every argument.
    t.spectator_base = [](void* u, int) { return of(u)->spectator_base; };
    t.set_memcard_offer = [](void*, int, int) {};
    t.guest_memcards_allowed = [](void* u) { return of(u)->guest_cards; };
    t.set_guest_memcards_allowed = [](void* u, int v) {
      of(u)->note("set_guest_memcards_allowed " + std::to_string(v));
    };
    t.lobby_chat_send = [](void* u, const char* s) {
      of(u)->note(std::string("lobby_chat_send ") + s);
      return of(u)->chat_result;
    };
    t.lobby_chat_count = [](void* u) { return (int)of(u)->lobby_chat.size(); };
    t.lobby_chat_line_at = [](void* u, int i, ChatLine* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->lobby_chat.size()) return 0;
      *out = g->lobby_chat[i];
      return 1;
    };
    t.host_may_spectate = [](void* u) { return of(u)->may_spectate; };
    t.online_count = [](void* u) { return (int)of(u)->online.size(); };
    t.online_player_at = [](void* u, int i, OnlinePlayer* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->online.size()) return 0;
      *out = g->online[i];
      return 1;
    };
    t.server_chat_send = [](void* u, const char* s) {
      of(u)->note(std::string("server_chat_send ") + s);
      return of(u)->chat_result;
    };
    t.server_chat_count = [](void* u) { return (int)of(u)->server_chat.size(); };
    t.server_chat_line_at = [](void* u, int i, ChatLine* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->server_chat.size()) return 0;
      *out = g->server_chat[i];
      return 1;
    };
    t.name_rejected = [](void* u, const char*) { return of(u)->name_rejected; };
    t.signin_offered = [](void* u) { return of(u)->signin_offered; };
    t.begin_signin = [](void* u) {
      of(u)->note("begin_signin");
      return of(u)->begin_signin_result;
    };
    t.signin_state = [](void* u) { return of(u)->signin; };
    t.signed_in_name = [](void* u) { return of(u)->signed_name.c_str(); };
    t.signed_in_handle = [](void* u) { return of(u)->signed_handle.c_str(); };
    t.signin_error = [](void* u) { return of(u)->signin_error.c_str(); };
    t.sign_out = [](void* u) { of(u)->note("sign_out"); };
    t.set_account_display_name = [](void* u, const char* s) {
      of(u)->note(std::string("set_account_display_name ") + s);
      return of(u)->account_name_result;
    };
    // Logs only the first id, or nothing when n is 0 or less, then the count, reason and note.
    t.report_messages = [](void* u, const char* const* ids, int n, const char* reason,
                           const char* note) {
      of(u)->note(std::string("report_messages ") + (n > 0 ? ids[0] : "") + " " +
                  std::to_string(n) + " " + reason + " " + note);
      return of(u)->report_result;
    };
    t.push_block_list = [](void* u, const char* list) {
      of(u)->note(std::string("push_block_list ") + list);
    };
    t.set_lobby_list_scope = [](void* u, int s) {
      of(u)->note("set_lobby_list_scope " + std::to_string(s));
    };
    // Always offered, even in the hostile scenario.
    t.automatch_offered = [](void*) { return 1; };
    t.automatch_queue_count = [](void* u) { return (int)of(u)->queues.size(); };
    t.automatch_queue_at = [](void* u, int i, AutomatchQueue* out) {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->queues.size()) return 0;
      *out = g->queues[i];
      return 1;
    };
    // The queue id is bounded by strnlen, so the hostile queue's brimmed id is logged at field
    // length.
    t.automatch_enqueue = [](void* u, const AutomatchQueue* q) {
      of(u)->note(std::string("automatch_enqueue ") + std::string(q->id, strnlen(q->id, sizeof q->id)));
      return of(u)->enqueue_result;
    };
    t.automatch_state = [](void* u) { return of(u)->automatch_state; };
    t.automatch_leave = [](void* u) { of(u)->note("automatch_leave"); };
    t.automatch_waiting = [](void* u) { return of(u)->automatch_waiting; };
    t.automatch_queue_seconds = [](void* u) { return of(u)->queue_seconds; };
    // Copies found on every call; whether the copy counts is up to have_found.
    t.automatch_match_info = [](void* u, AutomatchMatch* out) {
      *out = of(u)->found;
      return of(u)->have_found;
    };
    t.automatch_answer = [](void* u, int a) {
      of(u)->note("automatch_answer " + std::to_string(a));
    };
    t.matchmaking_status = [](void* u) { return of(u)->matchmaking.c_str(); };
    t.connection_type_count = [](void* u) { return (int)of(u)->connection_types.size(); };
    // For an index out of range it returns nullptr and leaves *id unchanged.
    t.connection_type_at = [](void* u, int i, int* id) -> const char* {
      auto* g = of(u);
      if (i < 0 || i >= (int)g->connection_types.size()) return nullptr;
      *id = i;
      return g->connection_types[i].c_str();
    };
    t.connection_type = [](void* u) { return of(u)->connection_type; };
    t.set_connection_type = [](void* u, int id) {
      of(u)->note("set_connection_type " + std::to_string(id));
    };
    // The argument is ignored, so every case reports the same maximum.
    t.max_players = [](void* u, int) { return of(u)->max_players; };
    t.set_max_players = [](void* u, int n) {
      of(u)->note("set_max_players " + std::to_string(n));
      return 1;
    };
    // Writes up to 200 bytes into out: 199 copied bytes of relay, or 200 'Y' bytes when relay_brim
    // is set. It returns 0 for an empty relay.
    t.match_relay_info = [](void* u, char* out) {
      auto* g = of(u);
      if (g->relay_brim) {
        memset(out, 'Y', 200);
        return 1;
      }
      strncpy(out, g->relay.c_str(), 199);
      return g->relay.empty() ? 0 : 1;
    };
  }
};

}  // namespace fake_np
#endif  // __cplusplus
#endif  // FAKE_NETPLAY_H
