// The shared layer of the net-play pages: everything the server list, the
// lobby room, the dialogs, the window frame and the footer ask of the game's
// net-play table. The launcher has no network code; each answer comes from
// the game's RecompLauncherCNetplayCallbacks, reached through the model and
// only while net play is available. Internal to the launcher front end.
//
// [SECTION] Process-wide state shared with the frame
// [SECTION] Calling the game's table
// [SECTION] Records the game fills
// [SECTION] Texts
// [SECTION] Clock
// [SECTION] Lobby snapshot
// [SECTION] Operations
// [SECTION] Network settings file
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "brenmar_launcher.h"
#include "launcher/text_util.h"
#include "model/launcher_model.h"

// [SECTION] Process-wide state shared with the frame

/// The host's copy of the room's match settings was read from the game.
/// Cleared whenever the lobby follow rule switches to or from the lobby view
/// and when the footer opens the settings dialog (kept by the window frame).
extern bool g_lobby_settings_synced;

// [SECTION] Calling the game's table

/// The game's net-play table when the model offers net play; null otherwise
/// (no model, net play not available, or no table).
const RecompLauncherCNetplayCallbacks* np_table(const LauncherModel* model);

/// One checked call of a table slot: a null table or a null slot is an
/// operation the game does not offer, and gives `fallback` without a call.
/// The table's user pointer goes first.
template <typename R, typename... P, typename... A>
inline R np_call(const RecompLauncherCNetplayCallbacks* table,
                 R (*RecompLauncherCNetplayCallbacks::*slot)(void*, P...),
                 std::type_identity_t<R> fallback,
                 A... args) {
  if (!table || !(table->*slot)) return fallback;
  return (table->*slot)(table->user_data, args...);
}
/// The same for slots without a result; false when the slot is not offered.
template <typename... P, typename... A>
inline bool np_call_void(const RecompLauncherCNetplayCallbacks* table,
                         void (*RecompLauncherCNetplayCallbacks::*slot)(void*, P...), A... args) {
  if (!table || !(table->*slot)) return false;
  (table->*slot)(table->user_data, args...);
  return true;
}
/// Caps on the counts the game's table reports. A count beyond them is a
/// broken answer and must not turn into billions of calls in one frame; a
/// negative count reads as 0.
constexpr int kNpRoomRecords = 64;     // members of one room (8 seats and 4 spectators)
constexpr int kNpListRecords = 1024;   // lobbies, players online, the lobby's mod plan
constexpr int kNpChatLines = 4096;     // lines of one chat
constexpr int kNpChoiceRecords = 64;   // automatch queues, connection types

/// A count slot of the table read through launcher_capped_count: 0 when the
/// slot is not offered.
inline int np_count(const RecompLauncherCNetplayCallbacks* table,
                    int (*RecompLauncherCNetplayCallbacks::*slot)(void*), int cap) {
  if (!table || !(table->*slot)) return 0;
  return launcher_capped_count((table->*slot)(table->user_data), cap);
}
/// The slot is offered by a table that exists.
template <typename S>
inline bool np_offered(const RecompLauncherCNetplayCallbacks* table,
                       S RecompLauncherCNetplayCallbacks::*slot) {
  return table && (table->*slot) != nullptr;
}

// [SECTION] Records the game fills

/// Forces a NUL into the last byte of every text field, so that a record the
/// game filled to the brim never reads past its end.
void np_terminate(HostAddress* r);
void np_terminate(LobbyInfo* r);
void np_terminate(LobbyMember* r);
void np_terminate(OnlinePlayer* r);
void np_terminate(ChatLine* r);
void np_terminate(AutomatchQueue* r);
void np_terminate(AutomatchMatch* r);
void np_terminate(ModPlanEntry* r);

/// Entry `index` of the game's list into out: zeroed first, every text field
/// terminated after the call. False (out zeroed) when the slot is missing or
/// the game did not fill the entry.
bool np_fetch_lobby(const RecompLauncherCNetplayCallbacks* table, int index, LobbyInfo* out);
bool np_fetch_member(const RecompLauncherCNetplayCallbacks* table, int index, LobbyMember* out);
bool np_fetch_host_address(const RecompLauncherCNetplayCallbacks* table, int index,
                           HostAddress* out);

// [SECTION] Texts

/// launcher_copy_utf8 (text_util.h) with every control character shown as a
/// space, for texts that end up on one line of a page (names, status lines).
int np_copy_line(char* out, size_t size, const char* text);

// [SECTION] Clock

/// Seconds of a clock that only moves forward and does not restart with a
/// launcher run (timers that must outlast one run use it).
double np_clock_seconds(void);
/// Moves np_clock_seconds forward (tests only).
void np_clock_advance_for_tests(double seconds);

// [SECTION] Lobby snapshot

/// The launcher's picture of the room for one frame, rebuilt from zero by
/// each np_lobby_snapshot.
struct LobbySnapshot {
  LobbyMember seats[8];            // indexed by seat
  uint8_t seat_occupied[8];        // 1 when the seat's record has a name
  LobbyMember spectators[4];       // indexed by spectator seat (slot - base)
  uint8_t spectator_occupied[4];
  int seat_count;                  // 2..8
  int spectator_capacity;          // 0..4
  int spectator_base;              // global slot of the first spectator seat
  int occupied_count;              // occupied seats among the first seat_count
  int not_ready_count;             // of those, neither ready nor host
  char not_ready_names[160];       // their names joined with ", ", one line
  uint8_t is_host;                 // the local player hosts the room
  uint8_t link_mode;               // shown as a two-console link room
};

/// One table of the lobby room page, built from a snapshot.
struct LobbySeatView {
  const LobbyMember* members;
  const uint8_t* occupied;
  int count;
  int base;                        // global slot of the first row
  bool spectator_table;
  const char* prefix;              // "P" for seats, "S" for spectator seats
};

/// Fills snapshot from the game's room answers (zeroed first; left zeroed
/// when net play or the table is missing).
void np_lobby_snapshot(LauncherModel* model, const RecompLauncherCNetplayCallbacks* table,
                       LobbySnapshot* snapshot);

// [SECTION] Operations

/// Whether the medium allows hosting and joining: on a disc console the
/// mounted disc's identity must be verified (launcher_model_netplay_disc_ok);
/// a cartridge console needs nothing beyond net play itself.
bool np_media_ok(const LauncherModel* model);
/// Why np_media_ok is false: the disc identity's note, or fallback.
const char* np_media_note(const LauncherModel* model, const char* fallback);
/// The signed-in account's name when the game reports a sign-in, else the
/// settings' player name (possibly empty). Never null; valid until the next
/// call.
const char* np_effective_name(LauncherModel* model);
/// Rebuilds host_addresses from the game's local addresses and picks the
/// address shown for hosting ("Unavailable" without any).
void np_refresh_host_ip(LauncherModel* model);
/// Makes sure the lobby server is contacted and a fresh lobby list asked for.
void np_connect_and_list(LauncherModel* model);
/// Reads the game's last error code once, turns it into a message and
/// clears it.
void np_ingest_last_error(LauncherModel* model, const RecompLauncherCNetplayCallbacks* table);
/// Joins the automatch queue whose id leads the record (null: the default
/// queue).
void np_automatch_queue(LauncherModel* model, const AutomatchQueue* queue);
/// Sends the moderation block list to the game once per lobby-server
/// connection and again whenever it changes.
void np_push_blocks(LauncherModel* model);
/// Joins the lobby selected in the server list, or opens the password prompt
/// for a locked one.
void np_join_selected(LauncherModel* model);
/// Prepares the local address a joining guest binds to into bind (zeroed
/// first); false, with the status line saying why, when there is none.
bool np_guest_bind(LauncherModel* model, char* bind, size_t size);
/// After the game accepted a join of lobby: records whether it is a LAN
/// lobby and its address, the room's seat count, and clears the status line.
void np_enter_joined_lobby(LauncherModel* model, const LobbyInfo* lobby);

/// Forgets what np_push_blocks last sent (tests only).
void np_reset_block_push_for_tests(void);

// [SECTION] Network settings file

/// Where the network settings live, relative to the working folder.
extern const char* const kNetworkSettingsPath;

/// Writes the network settings file (lobby server, chosen address, port).
/// 1 when written; 0 when not (reported, an old file kept).
int np_save_network_settings(LauncherModel* model);
/// Reads the network settings file once per launcher run, hands a stored
/// lobby server to the game and then refreshes the host addresses (also when
/// there is no file), so that a stored address picks its entry. Later calls
/// in the same run do nothing.
void np_load_network_settings(LauncherModel* model);

/// The file operations at any path. Writing: 1 written, 0 not (reported).
/// Reading: 1 read, 0 no file, -1 the file exists but could not be read
/// (reported; nothing changed).
int np_write_network_settings(const LauncherModel* model, const char* path);
int np_read_network_settings(LauncherModel* model, const char* path);
