// The drawing side of net play: the small widgets every net-play page shares
// (flags, the player menu, the chat panel, read-only fields, texts from the
// game shown safely), and the operations behind the pages' buttons that tests
// drive without a window (creating a lobby, starting a match, seat drops,
// saving the player name, the seat-swap pause). Internal to the launcher.
//
// [SECTION] Texts from the game
// [SECTION] Widgets
// [SECTION] Chat
// [SECTION] Pages and dialogs
// [SECTION] Operations behind the buttons
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "imgui.h"
#include "launcher/netplay_state.h"
#include "launcher/views.h"

// [SECTION] Texts from the game

/// Formats into out (always terminated, cut between whole UTF-8 characters,
/// control characters shown as spaces). The format is always the launcher's
/// own; game texts go in as "%s" arguments.
void np_format(char* out, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
/// Draws a game text on one line: read no further than field_size bytes,
/// line breaks shown as spaces, emoji shown as pictures, never a format
/// string. A null colour draws in the current text colour.
void np_text(const LauncherColor* color, const char* text, size_t field_size = 4096);
/// The same wrapped at the window edge or at wrap (> 0) from the cursor.
void np_text_wrapped(const LauncherColor* color, const char* text, float wrap = 0.0f,
                     size_t field_size = 4096);

// [SECTION] Widgets

/// A two-letter country code as a flag (or "[DE]"), then SameLine; nothing
/// for a code that is not two ASCII letters.
void np_draw_country_flag(const LauncherTheme& theme, const char* code);
/// Right-click menu on the last item: ignore, block, report, moderation list.
/// Only on the online pages. message_id may be null.
void np_player_menu(LauncherModel* model, const LauncherTheme& theme, const char* player_id,
                    const char* player_name, const char* message_id);
/// A read-only field whose text can still be selected and copied.
void np_copyable_readonly_input(const char* label, char* text, size_t size,
                                const LauncherTheme& theme);
/// The "Your display" combo of the net-play pages, when the game names view
/// sizes.
void np_view_size_selector(LauncherModel* model);
/// One clickable card of the mode page; true on the frame it is clicked.
bool np_mode_card(const LauncherTheme& theme, const char* id, const char* title, const char* body,
                  float width, bool online, bool enabled = true);

// [SECTION] Chat

/// One of the two chats as the game offers it.
struct ChatPanelIo {
  void* user_data;
  int (*send)(void* user, const char* text);
  int (*count)(void* user);
  int (*line_at)(void* user, int index, ChatLine* out);
};

/// The whole chat box: log, input and Send. input holds 256 bytes.
void draw_chat_panel(LauncherModel* model, const LauncherTheme& theme, const ChatPanelIo& io,
                     const char* panel_id, const char* title, const char* empty_text,
                     const char* hint, const char* failure_text, char* input,
                     uint32_t* last_sequence, uint8_t* refocus);
/// Sends the input through io: spaces around it dropped, nothing sent when
/// nothing is left. 1 sent (input emptied); 0 nothing to send; -1 refused
/// (input kept, failure_text in the status line).
int np_chat_send(LauncherModel* model, const ChatPanelIo& io, char* input, size_t size,
                 const char* failure_text);
/// Whether a chat line is shown: own lines always, others unless ignored.
bool np_chat_line_visible(const ChatLine& line);

// [SECTION] Pages and dialogs

/// The three dialogs of the lobby room, drawn at the end of its page.
void draw_lobby_dialogs(LauncherModel* model, const LauncherTheme& theme);
/// One row of a seat table of the lobby room.
void draw_lobby_seat_row(LauncherModel* model, const LauncherTheme& theme,
                         const RecompLauncherCNetplayCallbacks* table, const LobbySeatView& view,
                         int row, const LobbySeatView* views, int view_count, bool is_host,
                         float line_height);

// [SECTION] Operations behind the buttons

/// Create Lobby of the Host Lobby dialog. 1 when the lobby was created (the
/// dialog closes); 0 when not, with the reason in status (160 bytes) or in
/// the lobby-name error line.
int np_host_create(LauncherModel* model, char* status, size_t status_size);
/// Whether Create Lobby may be pressed: a port 1..65535 in digits only, a
/// usable host address and a disc fit for net play.
bool np_host_can_create(const LauncherModel* model);
/// Join Direct may be pressed: a host text and a port 1..65535.
bool np_join_direct_ready(const LauncherModel* model);
/// The host's enabled PLAY of the lobby room: automatic input delay and
/// prediction, the mods state, then the match start.
void np_lobby_play(LauncherModel* model);
/// A match the game reports as settled becomes the launcher's "play".
void np_try_launch(LauncherModel* model);
/// The dragged row's global slot from a drop payload: exactly 4 bytes.
bool np_read_slot_payload(const void* data, int size, int32_t* slot);
/// Drop of the member at global slot src onto the row at global slot dst.
/// The page's tables are views (1 or 2).
void np_seat_drop(LauncherModel* model, const RecompLauncherCNetplayCallbacks* table,
                  const LobbySeatView* views, int view_count, int src, int dst);
/// Save of the Player Name dialog. 1 saved (dialog closes); 0 refused with
/// the reason in name_error.
int np_save_player_name(LauncherModel* model, const char* text);
/// Incoming seat-swap requests are declined by themselves until this time
/// (np_clock_seconds). Kept for the process: a new launcher run does not
/// lift the pause.
double np_swap_decline_until(void);
void np_set_swap_decline_until(double seconds);
/// Report reasons as sent to the server, by index (0..6); out of range: 0.
const char* np_report_reason_code(int index);
