// The shared net-play layer: checked calls into the game's table, the records
// it fills, the effective player name, host addresses, the lobby-server
// connection, error codes, automatch, the block list, the room snapshot, the
// network settings file and joining a listed lobby.
//
// Everything the game hands back is untrusted: records are terminated after
// every fill, texts are read only up to the buffer they go into and cut on a
// UTF-8 boundary, counts and slot numbers are range-checked in 64 bits.
//
// [SECTION] Process-wide state
// [SECTION] Table, records and texts
// [SECTION] Clock
// [SECTION] Effective name and host addresses
// [SECTION] Lobby server, error codes and automatch
// [SECTION] Block list
// [SECTION] Lobby snapshot
// [SECTION] Joining a listed lobby
// [SECTION] Network settings file
#include "launcher/netplay_state.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "model/launcher_ini.h"
#include "recomp_moderation.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

// [SECTION] Process-wide state

const char* const kNetworkSettingsPath = "saves/netplay/network settings";

namespace {

// What np_push_blocks last sent, and whether that was on the current
// connection. They outlive a launcher run: the game keeps its connection.
bool s_was_connected = false;
std::string s_last_blocks;
std::string s_block_buffer;  // reused every frame

double s_clock_offset = 0.0;

// Longest line of the network settings file; a longer one is skipped whole.
constexpr size_t kSettingsLineMax = 319;

}  // namespace

// [SECTION] Table, records and texts

const RecompLauncherCNetplayCallbacks* np_table(const LauncherModel* model) {
  if (!model || !model->netplay_available) return nullptr;
  return model->netplay;
}

#define NP_END(field) launcher_end_field(r->field)

void np_terminate(HostAddress* r) {
  if (!r) return;
  NP_END(ip);
  NP_END(label);
}
void np_terminate(LobbyInfo* r) {
  if (!r) return;
  NP_END(id);
  NP_END(name);
  NP_END(country);
}
void np_terminate(LobbyMember* r) {
  if (!r) return;
  NP_END(name);
  NP_END(id);
  NP_END(country);
}
void np_terminate(OnlinePlayer* r) {
  if (!r) return;
  NP_END(name);
  NP_END(id);
  NP_END(country);
  NP_END(lobby_name);
}
void np_terminate(ChatLine* r) {
  if (!r) return;
  NP_END(sender);
  NP_END(message_id);
  NP_END(sender_id);
  NP_END(text);
}
void np_terminate(AutomatchQueue* r) {
  if (!r) return;
  NP_END(id);
  NP_END(label);
  NP_END(description);
  NP_END(release);
}
void np_terminate(AutomatchMatch* r) {
  if (!r) return;
  NP_END(name);
  NP_END(handle);
  NP_END(country);
  NP_END(queue);
}
void np_terminate(ModPlanEntry* r) {
  if (!r) return;
  NP_END(version);
  NP_END(name);
  NP_END(status);
  NP_END(host_runs);
}

#undef NP_END

bool np_fetch_lobby(const NpTable* table, int index, LobbyInfo* out) {
  if (!out) return false;
  memset(out, 0, sizeof *out);
  int filled = np_call(table, &NpTable::lobby_at, 0, index, out);
  np_terminate(out);
  if (!filled) memset(out, 0, sizeof *out);
  return filled != 0;
}

bool np_fetch_member(const NpTable* table, int index, LobbyMember* out) {
  if (!out) return false;
  memset(out, 0, sizeof *out);
  int filled = np_call(table, &NpTable::member_at, 0, index, out);
  np_terminate(out);
  if (!filled) memset(out, 0, sizeof *out);
  return filled != 0;
}

bool np_fetch_host_address(const NpTable* table, int index, HostAddress* out) {
  if (!out) return false;
  memset(out, 0, sizeof *out);
  int filled = np_call(table, &NpTable::local_address_at, 0, index, out);
  np_terminate(out);
  if (!filled) memset(out, 0, sizeof *out);
  return filled != 0;
}

int np_copy_line(char* out, size_t size, const char* text) {
  int whole = launcher_copy_utf8(out, size, text);
  if (out && size > 0) launcher_blank_controls(out);
  return whole;
}

namespace {

// Appends text to the terminated buffer out (cut like np_copy_line).
void append_line(char* out, size_t size, const char* text) {
  size_t used = strnlen(out, size);
  if (used + 1 >= size) return;
  np_copy_line(out + used, size - used, text);
}

void set_status(LauncherModel* m, const char* text) {
  np_copy_line(m->netplay_status, sizeof m->netplay_status, text);
}

}  // namespace

// [SECTION] Clock

double np_clock_seconds(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9 + s_clock_offset;
}

void np_clock_advance_for_tests(double seconds) {
  if (seconds > 0) s_clock_offset += seconds;
}

// [SECTION] Effective name and host addresses

bool np_media_ok(const LauncherModel* model) {
  if (!model || !model->netplay_available) return false;
  // The model's check asks for a verified disc on every console, which no
  // cartridge can give; only disc consoles need it.
  if (model->profile && model->profile->disc_console) return launcher_model_netplay_disc_ok(model) != 0;
  return true;
}

const char* np_media_note(const LauncherModel* model, const char* fallback) {
  if (model && model->disc_identity.note[0]) return model->disc_identity.note;
  return fallback;
}

const char* np_effective_name(LauncherModel* model) {
  static char s_name[128];
  s_name[0] = 0;
  if (!model) return s_name;
  const NpTable* t = np_table(model);
  if (t && np_call(t, &NpTable::signin_state, 0) == 2) {
    const char* account = np_call(t, &NpTable::signed_in_name, nullptr);
    if (account && account[0]) {
      launcher_copy_utf8(s_name, sizeof s_name, account);
      return s_name;
    }
  }
  // The settings record is the game's too: read no further than its field.
  launcher_copy_utf8(s_name, sizeof model->settings.player_name, model->settings.player_name);
  return s_name;
}

void np_refresh_host_ip(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!t) return;
  m->host_address_count = 0;
  memset(m->host_addresses, 0, sizeof m->host_addresses);
  const int capacity = (int)(sizeof m->host_addresses / sizeof m->host_addresses[0]);
  if (np_offered(t, &NpTable::local_address_at)) {
    for (int i = 0; i < capacity; ++i) {
      HostAddress a;
      if (!np_fetch_host_address(t, i, &a)) break;
      if (!a.ip[0]) continue;
      bool seen = false;
      for (int j = 0; j < m->host_address_count && !seen; ++j)
        seen = strcmp(m->host_addresses[j].ip, a.ip) == 0;
      if (!seen) m->host_addresses[m->host_address_count++] = a;
    }
  }
  if (m->host_address_count == 0 && np_offered(t, &NpTable::local_address)) {
    char ip[64];
    memset(ip, 0, sizeof ip);
    int filled = np_call(t, &NpTable::local_address, 0, (char*)ip, sizeof ip);
    launcher_end_field(ip);
    if (filled && ip[0]) {
      HostAddress& a = m->host_addresses[m->host_address_count++];
      launcher_copy_utf8(a.ip, sizeof a.ip, ip);
      launcher_copy_utf8(a.label, sizeof a.label, "Local network");
    }
  }
  if (m->host_address_count == 0) {
    launcher_copy_utf8(m->host_ip_text, sizeof m->host_ip_text, "Unavailable");
    return;
  }
  char key[64];
  launcher_copy_utf8(key, sizeof key, m->host_ip_choice[0] ? m->host_ip_choice : m->host_ip_text);
  int chosen = 0;
  for (int i = 0; i < m->host_address_count; ++i)
    if (strcmp(m->host_addresses[i].ip, key) == 0) {
      chosen = i;
      break;
    }
  launcher_copy_utf8(m->host_ip_text, sizeof m->host_ip_text, m->host_addresses[chosen].ip);
  launcher_copy_utf8(m->host_ip_choice, sizeof m->host_ip_choice, m->host_addresses[chosen].ip);
}

// [SECTION] Lobby server, error codes and automatch

void np_connect_and_list(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!t) return;
  if (m->settings.player_name[0]) {
    char name[sizeof m->settings.player_name];
    launcher_copy_utf8(name, sizeof name, m->settings.player_name);
    np_call_void(t, &NpTable::set_player_name, (const char*)name);
  }
  bool connected = np_call(t, &NpTable::lobby_server_connected, 0) != 0;
  bool connecting = np_call(t, &NpTable::lobby_server_connecting, 0) != 0;
  if (!connecting && !connected) np_call_void(t, &NpTable::connect_lobby_server);
  np_call_void(t, &NpTable::request_lobby_list);
  m->netplay_online = 1;
  if (!connected) set_status(m, "Connecting to lobby server…");
}

namespace {

enum ErrorTarget { kToStatus, kToNameDialog, kToLobbyNameDialog, kCooldown };

struct LobbyErrorText {
  const char* code;
  const char* message;
  ErrorTarget target;
};

const LobbyErrorText kLobbyErrors[] = {
    {"name_rejected", "That name can't be used. Please pick another one.", kToNameDialog},
    {"lobby_name_rejected", "That lobby name can't be used. Please rename the lobby.",
     kToLobbyNameDialog},
    {"password_invalid",
     "That password can't be used. Use a shorter one without control characters.", kToStatus},
    {"need_players", "Need two players before starting.", kToStatus},
    {"missing_endpoints", "Peer connection info missing — have guests rejoin, then retry Play.",
     kToStatus},
    {"relay_unavailable",
     "Couldn't start through the host. A guest can't reach your port, or no public endpoint "
     "was found. Remove any spectators and retry.",
     kToStatus},
    {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats.",
     kToStatus},
    {"not_host", "Only the host can start the match.", kToStatus},
    {"not_all_ready",
     "Lobby server is outdated (ready gate). Retry Play, or redeploy quarnel main.", kToStatus},
    {"connect_timeout_ice",
     "Online connection timed out. Allow the game through your firewall, then rejoin and retry.",
     kToStatus},
    {"connect_timeout_lan",
     "LAN connection timed out. Check the address, firewall, and that both players are still "
     "in the lobby.",
     kToStatus},
    {"peer_disconnected", "The other player stopped responding. Rejoin to retry.", kToStatus},
    {"transport_unavailable",
     "Online transport could not start. This build must include ICE/NAT traversal.", kToStatus},
    {"netplay_start_failed", "Netplay could not start. Check the log and retry.", kToStatus},
    {"disc_mismatch",
     "Disc dump does not match the host (TOC / tracks). Mount the same supported .cue dump.",
     kToStatus},
    {"version_mismatch", "Game version does not match the lobby.", kToStatus},
    {"game_mismatch", "This lobby is for a different game.", kToStatus},
    {"peer_needs_mods",
     "Cannot start yet: a player is missing mods this lobby uses. Open Mods to see who, or turn "
     "the mod off.",
     kToStatus},
    {"need_mods",
     "This lobby needs mods you do not have. Open Mods to see which, install them, then join "
     "again.",
     kToStatus},
    {"mod_offer_too_large",
     "Too many mods installed to announce to the lobby. Remove some and try again.", kToStatus},
    {"cooldown", nullptr, kCooldown},
};

// The game's matchmaking text, read no further than out.
void matchmaking_text(const NpTable* t, char* out, size_t size) {
  launcher_copy_utf8(out, size, np_call(t, &NpTable::matchmaking_status, nullptr));
}

}  // namespace

void np_ingest_last_error(LauncherModel* m, const RecompLauncherCNetplayCallbacks* table) {
  if (!m || !m->netplay_available || !table) return;
  const char* raw = np_call(table, &NpTable::last_error, nullptr);
  if (!raw || !raw[0]) return;
  // Read the code only as far as a message can show it; known codes are short.
  char code[256];
  launcher_copy_utf8(code, sizeof code, raw);

  const LobbyErrorText* known = nullptr;
  for (const LobbyErrorText& e : kLobbyErrors)
    if (strcmp(code, e.code) == 0) {
      known = &e;
      break;
    }
  if (!known) {
    std::string text = std::string("Lobby error: ") + code;
    set_status(m, text.c_str());
  } else if (known->target == kToNameDialog) {
    np_copy_line(m->name_error, sizeof m->name_error, known->message);
    m->settings.player_name[0] = 0;
    m->name_modal_open = 1;
    m->name_prompted = 1;
  } else if (known->target == kToLobbyNameDialog) {
    np_copy_line(m->lobby_name_error, sizeof m->lobby_name_error, known->message);
    m->host_modal_open = 1;
  } else if (known->target == kCooldown) {
    char why[256];
    matchmaking_text(table, why, sizeof why);
    std::string text = std::string("Matchmaking: ") + (why[0] ? why : "Cooldown For Declining");
    set_status(m, text.c_str());
  } else {
    set_status(m, known->message);
  }
  np_call_void(table, &NpTable::clear_last_error);
}

void np_automatch_queue(LauncherModel* m, const AutomatchQueue* queue) {
  const NpTable* t = np_table(m);
  if (!np_offered(t, &NpTable::automatch_enqueue)) return;
  AutomatchQueue q;
  memset(&q, 0, sizeof q);
  if (queue) {
    q = *queue;
    np_terminate(&q);
  }
  if (np_call(t, &NpTable::automatch_enqueue, -1, (const AutomatchQueue*)&q) == 0) {
    m->netplay_status[0] = 0;
    return;
  }
  char why[256];
  matchmaking_text(t, why, sizeof why);
  set_status(m, why[0] ? why : "Could not join the automatch queue.");
}

// [SECTION] Block list

void np_push_blocks(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!np_offered(t, &NpTable::push_block_list)) return;
  if (!np_call(t, &NpTable::lobby_server_connected, 0)) {
    s_was_connected = false;
    return;
  }
  // The whole list, however long: a cut list would let a blocked player be
  // matched again. The buffer keeps its capacity from frame to frame.
  size_t length = recomp_moderation_blocked_list(nullptr, 0);
  s_block_buffer.assign(length + 1, '\0');
  recomp_moderation_blocked_list(s_block_buffer.data(), s_block_buffer.size());
  s_block_buffer.resize(strlen(s_block_buffer.c_str()));
  if (s_was_connected && s_block_buffer == s_last_blocks) return;
  s_was_connected = true;
  s_last_blocks = s_block_buffer;
  np_call_void(t, &NpTable::push_block_list, s_last_blocks.c_str());
}

void np_reset_block_push_for_tests(void) {
  s_was_connected = false;
  s_last_blocks.clear();
}

// [SECTION] Lobby snapshot

void np_lobby_snapshot(LauncherModel* m, const RecompLauncherCNetplayCallbacks* t,
                       LobbySnapshot* snap) {
  if (!snap) return;
  memset(snap, 0, sizeof *snap);
  if (!m || !m->netplay_available || !t) return;

  snap->is_host = np_call(t, &NpTable::is_lobby_host, 0) != 0;
  const int n = np_count(t, &NpTable::member_count, kNpRoomRecords);

  int seats = np_call(t, &NpTable::room_seat_count, 0);
  if (seats > 1) {
    m->room_seats = seats;
  } else {
    seats = m->room_seats > 0 ? m->room_seats
                              : launcher_model_netplay_room_max_players(m, m->lobby_is_lan);
  }
  snap->seat_count = seats > 8 ? 8 : (seats > 1 ? seats : 2);

  if (np_call(t, &NpTable::spectators_enabled, 0)) {
    int capacity = np_call(t, &NpTable::spectator_capacity, 0);
    snap->spectator_capacity = capacity < 0 ? 0 : (capacity > 4 ? 4 : capacity);
    snap->spectator_base = np_call(t, &NpTable::spectator_base, 0, 0);
    if (snap->spectator_base <= 0) snap->spectator_capacity = 0;
  }

  if (np_offered(t, &NpTable::member_at)) {
    for (int i = 0; i < n; ++i) {
      LobbyMember rec;
      if (!np_fetch_member(t, i, &rec)) continue;
      if (rec.is_spectator) {
        // Game ints: the difference of two of them does not fit an int.
        int64_t seat = (int64_t)rec.slot - (int64_t)snap->spectator_base;
        if (seat < 0 || seat >= snap->spectator_capacity) continue;
        snap->spectators[seat] = rec;
        snap->spectator_occupied[seat] = rec.name[0] != 0;
      } else {
        if (rec.slot < 0 || rec.slot > 7) continue;
        snap->seats[rec.slot] = rec;
        snap->seat_occupied[rec.slot] = rec.name[0] != 0;
      }
    }
  }

  for (int s = 0; s < snap->seat_count; ++s) {
    if (!snap->seat_occupied[s]) continue;
    ++snap->occupied_count;
    const LobbyMember& who = snap->seats[s];
    if (who.ready || who.is_host) continue;
    if (snap->not_ready_count++ > 0)
      append_line(snap->not_ready_names, sizeof snap->not_ready_names, ", ");
    append_line(snap->not_ready_names, sizeof snap->not_ready_names, who.name);
  }

  if (snap->seat_count > 3) {
    if (np_call(t, &NpTable::lobby_kind, 0) == 1)
      snap->link_mode = 1;
    else
      snap->link_mode = np_call(t, &NpTable::link_mode_supported, 0) != 0;
  }
}

// [SECTION] Joining a listed lobby

bool np_guest_bind(LauncherModel* m, char* bind, size_t size) {
  memset(bind, 0, size);
  if (launcher_udp_prepare_guest_bind(bind, size) == 0) return true;
  // Without a local port of its own the join cannot work.
  set_status(m, "No free UDP port near 7778. Try again.");
  return false;
}

void np_enter_joined_lobby(LauncherModel* m, const LobbyInfo* lobby) {
  if (strncmp(lobby->id, "lan:", 4) == 0) {
    m->lobby_is_lan = 1;
    np_copy_line(m->lobby_address, sizeof m->lobby_address, lobby->id + 4);
  } else {
    m->lobby_is_lan = 0;
    m->lobby_address[0] = 0;
  }
  m->room_seats = lobby->max_players > 1
                      ? lobby->max_players
                      : launcher_model_netplay_room_max_players(m, m->lobby_is_lan);
  // An earlier failure must not stay on screen in the room just joined.
  m->netplay_status[0] = 0;
}

void np_join_selected(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!t) return;
  if (m->netplay_selected_lobby < 0) {
    set_status(m, "Select a lobby from the server list.");
    return;
  }
  LobbyInfo lobby;
  if (!np_fetch_lobby(t, m->netplay_selected_lobby, &lobby)) {
    set_status(m, "Selected lobby is no longer available.");
    return;
  }
  if (lobby.locked) {
    memset(m->join_password, 0, sizeof m->join_password);
    m->password_prompt_open = 1;
    return;
  }
  if (!np_offered(t, &NpTable::join_lobby)) return;
  char bind[64];
  if (!np_guest_bind(m, bind, sizeof bind)) return;
  int result = np_call(t, &NpTable::join_lobby, -1, (const LobbyInfo*)&lobby, "", (const char*)bind);
  if (result == 0) {
    np_enter_joined_lobby(m, &lobby);
  } else if (result == -3) {
    set_status(m,
               "No LAN/Direct IP lobby at that address. If the host is online, join from the "
               "server list.");
  } else {
    set_status(m, "Could not join lobby.");
  }
}

// [SECTION] Network settings file

namespace {

// A field's text for one line of the file: read no further than the field,
// control characters left out so that a value can never start a new line.
std::string settings_value(const char* field, size_t size) {
  std::string out;
  size_t len = strnlen(field, size);
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = (unsigned char)field[i];
    if (c >= 0x20 && c != 0x7F) out += (char)c;
  }
  return out;
}

// Stores value into a field only when it fits whole: a cut address or port
// would be a different one.
bool store_whole(char* field, size_t size, const char* value) {
  if (strlen(value) >= size) return false;
  launcher_copy_utf8(field, size, value);
  return true;
}

}  // namespace

int np_write_network_settings(const LauncherModel* m, const char* path) {
  if (!m || !path || !*path) return 0;
  // A file that exists but cannot be read may hold settings this run never
  // saw: leave it alone rather than replace it.
  errno = 0;
  int old_len = 0;
  char* old = read_whole(path, &old_len);
  if (old) {
    free(old);
  } else if (errno != ENOENT) {
    int err = errno;
    fprintf(stderr, "[launcher] network settings %s could not be read (%s); not replaced\n", path,
            strerror(err));
    return 0;
  }
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  const char* ip = m->host_ip_choice[0] ? m->host_ip_choice : m->host_ip_text;
  size_t ip_size = m->host_ip_choice[0] ? sizeof m->host_ip_choice : sizeof m->host_ip_text;
  std::string text;
  text += "lobby_url=" + settings_value(m->lobby_server_url, sizeof m->lobby_server_url) + "\n";
  text += "preferred_ip=" + settings_value(ip, ip_size) + "\n";
  text += "preferred_port=" + settings_value(m->host_port_text, sizeof m->host_port_text) + "\n";
  if (!launcher_write_file_atomic(path, text.data(), text.size())) {
    fprintf(stderr, "[launcher] network settings not saved; the old file is kept\n");
    return 0;
  }
  return 1;
}

int np_read_network_settings(LauncherModel* m, const char* path) {
  if (!m || !path || !*path) return 0;
  errno = 0;
  int len = 0;
  char* data = read_whole(path, &len);
  if (!data) {
    if (errno == ENOENT) return 0;
    int err = errno;
    fprintf(stderr, "[launcher] cannot read the network settings %s: %s\n", path, strerror(err));
    return -1;
  }
  size_t pos = 0, total = (size_t)len;
  while (pos < total) {
    const char* start = data + pos;
    const char* nl = (const char*)memchr(start, '\n', total - pos);
    size_t line_len = nl ? (size_t)(nl - start) : total - pos;
    pos += line_len + (nl ? 1 : 0);
    // An over-long line is dropped whole; its tail never reads as a line.
    if (line_len > kSettingsLineMax) continue;
    char line[kSettingsLineMax + 1];
    memcpy(line, start, line_len);
    line[line_len] = 0;
    if (char* cr = strchr(line, '\r')) *cr = 0;
    char* eq = strchr(line, '=');
    if (!eq) continue;
    *eq = 0;
    const char* key = line;
    const char* value = eq + 1;
    if (!value[0]) continue;
    if (strcmp(key, "lobby_url") == 0) {
      store_whole(m->lobby_server_url, sizeof m->lobby_server_url, value);
    } else if (strcmp(key, "preferred_ip") == 0) {
      if (store_whole(m->host_ip_text, sizeof m->host_ip_text, value))
        launcher_copy_utf8(m->host_ip_choice, sizeof m->host_ip_choice, value);
    } else if (strcmp(key, "preferred_port") == 0) {
      store_whole(m->host_port_text, sizeof m->host_port_text, value);
    }
  }
  free(data);
  return 1;
}

int np_save_network_settings(LauncherModel* m) {
  if (!np_table(m)) return 0;
  return np_write_network_settings(m, kNetworkSettingsPath);
}

void np_load_network_settings(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!t || m->network_settings_loaded) return;
  m->network_settings_loaded = 1;
  if (np_read_network_settings(m, kNetworkSettingsPath) == 1 && m->lobby_server_url[0])
    np_call_void(t, &NpTable::set_lobby_url, (const char*)m->lobby_server_url);
  np_refresh_host_ip(m);
}
