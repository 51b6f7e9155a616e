// The net-play share of the window frame and the footer: the player-name
// button of the header, the account sign-in page (view 9), the Network
// Settings, Join Lobby and Join Direct dialogs, and the footers of the server
// list (view 3) and the lobby room (view 7) with the lobby's PLAY.
//
// [SECTION] Header name button
// [SECTION] Sign-in page
// [SECTION] Network Settings
// [SECTION] Join Lobby and Join Direct
// [SECTION] Server list footer
// [SECTION] Lobby room footer
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "launcher/emoji_text.h"
#include "launcher/netplay_ui.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

namespace {

// When the sign-in wait began (np_clock_seconds), 0 when not waiting.
double s_signin_waiting_since = 0.0;

// Height shared by every footer button; it also places the "waiting" count just below the
// automatch button and vertically centres the guest's waiting text in the lobby footer.
constexpr float kFooterRowH = 46.0f;

// A port text of digits only, 1..65535; 0 otherwise.
int port_value(const char* text) {
  // Capping the length at five characters keeps strtol far from overflow; the range test then
  // catches values like "70000". Leading zeros pass, so "080" gives 80, while "0", "" and "12a"
  // give 0.
  if (!text || !text[0] || strlen(text) > 5) return 0;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  const long v = strtol(text, nullptr, 10);
  return (v >= 1 && v <= 65535) ? (int)v : 0;
}

// Bounded by the size of the model's status field, so over-long text is cut rather than overrun.
void set_status(LauncherModel* m, const char* text) {
  np_copy_line(m->netplay_status, sizeof m->netplay_status, text);
}

}  // namespace

// [SECTION] Header name button

void draw_netplay_name_button(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  // Draws nothing unless the model exists and net play is available; the theme is not used here.
  if (!m || !m->netplay_available) return;
  (void)th;
  char shown[96];
  const char* name = np_effective_name(m);
  // An empty effective name shows the translated "Set player name" prompt instead of a blank
  // button.
  if (name[0]) {
    char line[96];
    np_copy_line(line, sizeof line, name);
    emoji_display(line, shown, sizeof shown);
  } else {
    np_copy_line(shown, sizeof shown, launcher_i18n_text("Set player name"));
  }
  // A click seeds the name editor and opens the name dialog. A signed-in account name (sign-in
  // state 2) takes precedence; when no account name comes back, the empty check falls back to
  // settings.player_name.
  if (text_button("##np_name", shown, ImVec2(170.0f, 34.0f))) {
    const NpTable* t = np_table(m);
    const char* account = nullptr;
    if (t && np_call(t, &NpTable::signin_state, 0) == 2)
      account = np_call(t, &NpTable::signed_in_name, nullptr);
    char account_text[64];
    np_copy_line(account_text, sizeof account_text, account);
    if (account_text[0])
      launcher_copy_utf8(m->netplay_name_edit, sizeof m->netplay_name_edit, account_text);
    else
      launcher_copy_utf8(m->netplay_name_edit, sizeof m->netplay_name_edit, m->settings.player_name);
    // Clears any error left from an earlier attempt so the dialog opens clean.
    m->name_error[0] = 0;
    m->name_modal_open = 1;
  }
}

// [SECTION] Sign-in page

void draw_signin_page(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  if (!t) return;
  // Pumped before the state is read so that a sign-in finished in the browser is seen this frame.
  np_call_void(t, &NpTable::pump);
  const int state = np_call(t, &NpTable::signin_state, 0);
  // State 2 counts as signed in: the page switches to online mode, goes to the server list (view
  // 3) and resets the wait clock so a later visit starts fresh.
  if (state == 2) {
    m->netplay_mode = 2;
    m->netplay_online = 0;
    set_status(m, "Connecting to lobby server…");
    s_signin_waiting_since = 0.0;
    launcher_model_set_view(m, 3);
    return;
  }
  np_text(&th.link, "SIGN IN");
  np_text_wrapped(&th.text,
                  "Signing in with Discord gives you a name that is yours across sessions and "
                  "devices, on this server and any other that uses it.",
                  640.0f);
  np_text_wrapped(&th.text_dim,
                  "Online play on this server needs an account. LAN and Direct IP do not — go back "
                  "and pick those to play without signing in.",
                  640.0f);
  ImGui::Dummy(ImVec2(0.0f, 16.0f));
  const double now = np_clock_seconds();
  // State 1 is the wait for the browser. The first waiting frame stamps the start time, which
  // stays fixed while the state remains 1.
  if (state == 1) {
    if (s_signin_waiting_since <= 0.0) s_signin_waiting_since = now;
    np_text(&th.link, "Waiting for Discord…");
    np_text(&th.text_dim,
            "Finish signing in on the page that opened in your browser. This screen will move on "
            "by itself.");
    // The retry offer appears only after ten seconds. With a start of 100.0 it shows from about
    // 110.0; pressing it restamps the clock, hiding it for another ten seconds.
    if (now - s_signin_waiting_since > 10.0) {
      np_text(&th.text_dim,
              "Still waiting. If the browser never opened, or you closed the page, start again:");
      if (ImGui::Button("Retry Discord Sign In", ImVec2(240.0f, 36.0f))) {
        np_call(t, &NpTable::begin_signin, 0);
        s_signin_waiting_since = now;
      }
    }
  } else {
    // Any state other than 1 clears the wait clock, so the ten-second timer restarts on the next
    // wait.
    s_signin_waiting_since = 0.0;
    if (ImGui::Button("Sign in with Discord", ImVec2(240.0f, 40.0f)))
      np_call(t, &NpTable::begin_signin, 0);
    // State 3 carries an error; its text is shown only when non-empty, wrapped to the same
    // 640-pixel width as the paragraphs above.
    if (state == 3) {
      char why[256];
      np_copy_line(why, sizeof why, np_call(t, &NpTable::signin_error, nullptr));
      if (why[0]) {
        ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640.0f);
        ImGui::TextWrapped("%s", why);
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
      }
    }
  }
  ImGui::Dummy(ImVec2(0.0f, 20.0f));
  // Back leaves for view 8 whatever the sign-in state is.
  if (ImGui::Button("Back", ImVec2(120.0f, 34.0f))) launcher_model_set_view(m, 8);
}

// [SECTION] Network Settings

void draw_network_settings_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  // dialog_begin returns false while the dialog is not shown, so nothing below runs then.
  if (!m || !dialog_begin("Network Settings", m->network_settings_open != 0, 520.0f)) return;
  const NpTable* t = np_table(m);
  np_text(&th.text_dim, "Lobby server URL");
  ImGui::SetNextItemWidth(440.0f);
  // Forcing the last byte to zero keeps the buffer terminated before InputText reads it.
  m->lobby_server_url[sizeof m->lobby_server_url - 1] = 0;
  const bool enter = ImGui::InputText("##lobby_server_url", m->lobby_server_url,
                                      sizeof m->lobby_server_url,
                                      ImGuiInputTextFlags_EnterReturnsTrue);
  bool open = true;
  // Cancel discards edits by reloading the URL the game currently uses.
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    np_copy_line(m->lobby_server_url, sizeof m->lobby_server_url,
                 np_call(t, &NpTable::lobby_server_url, nullptr));
    m->network_settings_open = 0;
    open = false;
  }
  ImGui::SameLine();
  // An empty URL disables Save and also blocks the Enter path through the check below.
  const bool have = m->lobby_server_url[0] != 0;
  ImGui::BeginDisabled(!have);
  const bool save = ImGui::Button("Save", ImVec2(120.0f, 0.0f));
  ImGui::EndDisabled();
  // The open test stops a Cancel and a Save in the same frame from both acting. The order matters:
  // the game gets the URL first, then it is persisted, then the list is reconnected with it.
  if (open && have && (save || enter)) {
    np_call_void(t, &NpTable::set_lobby_url, (const char*)m->lobby_server_url);
    np_save_network_settings(m);
    np_connect_and_list(m);
    m->network_settings_open = 0;
    open = false;
  }
  dialog_end(open);
}

// [SECTION] Join Lobby and Join Direct

void draw_join_lobby_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  if (!m || !dialog_begin("Join Lobby", m->password_prompt_open != 0, 0.0f)) return;
  ImGui::SetNextItemWidth(320.0f);
  m->join_password[sizeof m->join_password - 1] = 0;
  ImGui::InputText("Password", m->join_password, sizeof m->join_password,
                   ImGuiInputTextFlags_Password);
  // Shows the outcome of the previous join attempt, which set_status left in the model.
  if (m->netplay_status[0]) np_text(&th.warn, m->netplay_status, sizeof m->netplay_status);
  bool open = true;
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    m->password_prompt_open = 0;
    open = false;
  }
  ImGui::SameLine();
  const NpTable* t = np_table(m);
  // The button comes first in the condition so it is drawn every frame; the join only runs when
  // the game offers join_lobby.
  if (ImGui::Button("Join", ImVec2(120.0f, 0.0f)) && open &&
      np_offered(t, &NpTable::join_lobby)) {
    LobbyInfo lobby;
    char bind[64];
    // When the selected lobby cannot be fetched or no guest bind address is available, the click
    // does nothing and sets no status.
    if (np_fetch_lobby(t, m->netplay_selected_lobby, &lobby) &&
        np_guest_bind(m, bind, sizeof bind)) {
      char password[sizeof m->join_password];
      launcher_copy_utf8(password, sizeof password, m->join_password);
      const int r = np_call(t, &NpTable::join_lobby, -1, (const LobbyInfo*)&lobby,
                            (const char*)password, (const char*)bind);
      // Result codes: 0 joined, -2 wrong password, -3 no LAN/Direct IP lobby at the address,
      // anything else a generic failure. Only success closes the dialog.
      if (r == 0) {
        np_enter_joined_lobby(m, &lobby);
        m->password_prompt_open = 0;
        open = false;
      } else if (r == -2) {
        set_status(m, "Incorrect password.");
      } else if (r == -3) {
        set_status(m, "No LAN/Direct IP lobby at that address.");
      } else {
        set_status(m, "Could not join lobby.");
      }
    }
  }
  dialog_end(open);
}

bool np_join_direct_ready(const LauncherModel* m) {
  // Checks the address only for being non-empty; the port must pass port_value, so "0" or "65536"
  // keeps Join Direct disabled.
  return m && m->join_address_text[0] && port_value(m->join_port_text) != 0;
}

void draw_join_direct_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  if (!m || !dialog_begin("Join Direct", m->join_direct_open != 0, 0.0f)) return;
  np_text_wrapped(nullptr,
                  "Join a LAN/Direct IP lobby by IP (or pick a LAN row from the lobby list after "
                  "Refresh — hosts announce via UDP broadcast). The host must create with "
                  "LAN/Direct IP Only checked and keep the waiting room open. Use their LAN IP on "
                  "the same network, or their Public IP with UDP port-forwarded to the host PC. "
                  "Online (Tulm) lobbies: join from the server list instead.",
                  440.0f);
  // All three edit buffers are terminated before use, as the inputs and the id formatting below
  // read them as strings.
  m->join_address_text[sizeof m->join_address_text - 1] = 0;
  m->join_port_text[sizeof m->join_port_text - 1] = 0;
  m->join_password[sizeof m->join_password - 1] = 0;
  ImGui::SetNextItemWidth(280.0f);
  ImGui::InputText("Host IP", m->join_address_text, sizeof m->join_address_text);
  ImGui::SetNextItemWidth(160.0f);
  // CharsDecimal only filters typing; port_value still rejects out-of-range or over-long text.
  ImGui::InputText("Port", m->join_port_text, sizeof m->join_port_text,
                   ImGuiInputTextFlags_CharsDecimal);
  ImGui::SetNextItemWidth(280.0f);
  ImGui::InputText("Password (optional)", m->join_password, sizeof m->join_password,
                   ImGuiInputTextFlags_Password);
  if (m->netplay_status[0]) np_text(&th.warn, m->netplay_status, sizeof m->netplay_status);
  bool open = true;
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    m->join_direct_open = 0;
    open = false;
  }
  ImGui::SameLine();
  const bool ready = np_join_direct_ready(m);
  ImGui::BeginDisabled(!ready);
  const bool join = ImGui::Button("Join Direct", ImVec2(140.0f, 0.0f));
  ImGui::EndDisabled();
  const NpTable* t = np_table(m);
  char bind[64];
  // Needs the click, a valid address and port, the dialog still open, a table and a guest bind
  // address; without a bind address nothing happens.
  if (join && ready && open && t && np_guest_bind(m, bind, sizeof bind)) {
    LobbyInfo lobby;
    memset(&lobby, 0, sizeof lobby);
    np_format(lobby.id, sizeof lobby.id, "lan:%s:%s", m->join_address_text, m->join_port_text);
    char password[sizeof m->join_password];
    launcher_copy_utf8(password, sizeof password, m->join_password);
    const int r = np_call(t, &NpTable::join_lobby, -1, (const LobbyInfo*)&lobby,
                          (const char*)password, (const char*)bind);
    if (r == 0) {
      // A successful direct join marks the lobby as LAN, keeps "address:port" for display and
      // sizes the room with the LAN player limit (argument 1).
      m->lobby_is_lan = 1;
      np_format(m->lobby_address, sizeof m->lobby_address, "%s:%s", m->join_address_text,
                m->join_port_text);
      m->room_seats = launcher_model_netplay_room_max_players(m, 1);
      m->netplay_status[0] = 0;
      m->join_direct_open = 0;
      open = false;
    } else if (r == -2) {
      set_status(m, "Incorrect password.");
    } else if (r == -3) {
      set_status(m,
                 "No response from that IP:port. Check the host is in the LAN waiting room, UDP is "
                 "forwarded, and the firewall allows the game port.");
    } else {
      // Any code other than 0, -2 or -3 lands here.
      set_status(m, "Could not join (lobby full, already started, or game/version mismatch).");
    }
  }
  dialog_end(open);
}

// [SECTION] Server list footer

namespace {

void host_action(LauncherModel* m) {
  // Media is checked before the name, so an unmounted dump blocks hosting with a status line
  // rather than a name prompt.
  if (!np_media_ok(m)) {
    set_status(m, np_media_note(m, "Mount the supported .cue dump before hosting."));
    return;
  }
  const char* name = np_effective_name(m);
  // With no name yet, the name dialog opens with an empty edit field instead of the host dialog.
  if (!name[0]) {
    launcher_copy_utf8(m->netplay_name_edit, sizeof m->netplay_name_edit, name);
    m->name_error[0] = 0;
    m->name_modal_open = 1;
    return;
  }
  // LAN mode (1) hosts locally; otherwise the server connection and lobby list are refreshed
  // first.
  m->host_lan = m->netplay_mode == 1;
  if (!m->host_lan) np_connect_and_list(m);
  np_refresh_host_ip(m);
  // A default "<name>'s Lobby" is filled in only when the lobby name is empty, so a name typed
  // earlier is kept.
  if (!m->lobby_name[0]) np_format(m->lobby_name, sizeof m->lobby_name, "%s's Lobby", np_effective_name(m));
  // The host password starts empty on each open of the dialog.
  m->host_password[0] = 0;
  m->host_modal_open = 1;
}

void network_settings_action(LauncherModel* m) {
  // Each open reloads the game's current URL, so edits abandoned with Cancel do not reappear.
  np_copy_line(m->lobby_server_url, sizeof m->lobby_server_url,
               np_call(np_table(m), &NpTable::lobby_server_url, nullptr));
  m->network_settings_open = 1;
}

void refresh_action(LauncherModel* m) {
  np_connect_and_list(m);
  // The selection is dropped because the rebuilt list may put a different lobby at the old index.
  m->netplay_selected_lobby = -1;
}

// A per-frame snapshot of the automatch state: has_slot says the game offers the callback at all,
// offered is its answer, pending covers states 2 and 3, queued is state 1, and label is the button
// text.
struct Automatch {
  bool offered, pending, queued, has_slot;
  int waiting;
  char label[80];
};

Automatch automatch_facts(const NpTable* t) {
  Automatch a{};
  a.has_slot = np_offered(t, &NpTable::automatch_offered);
  a.offered = np_call(t, &NpTable::automatch_offered, 0) != 0;
  const int state = np_call(t, &NpTable::automatch_state, -2);
  a.pending = state == 2 || state == 3;
  a.queued = state == 1;
  a.waiting = np_call(t, &NpTable::automatch_waiting, 0);
  char plain[80];
  // While queued, the label shows elapsed time as minutes and two-digit seconds; 125 seconds gives
  // "2:05".
  if (a.queued) {
    // 64-bit: the game's count of seconds may be anything.
    long long secs = np_call(t, &NpTable::automatch_queue_seconds, 0);
    // Negative counts are clamped to zero so the time never prints with minus signs.
    if (secs < 0) secs = 0;
    snprintf(plain, sizeof plain, "\xE2\x9A\xA1 %s %lld:%02lld", launcher_i18n_text("Queued"),
             secs / 60, secs % 60);
  } else {
    snprintf(plain, sizeof plain, "\xE2\x9A\xA1 %s", launcher_i18n_text("Automatch"));
  }
  emoji_display(plain, a.label, sizeof a.label);
  return a;
}

void automatch_action(LauncherModel* m, const NpTable* t, const Automatch& a) {
  if (a.queued) {
    np_call_void(t, &NpTable::automatch_leave);
  } else if (np_call(t, &NpTable::automatch_queue_count, 0) > 1) {
    m->automatch_open = 1;
  } else {
    np_automatch_queue(m, nullptr);
  }
}

const char* automatch_tooltip(const NpTable* t, const Automatch& a) {
  // Checks run from the most basic absence to the current state, so the first missing capability
  // explains a disabled button.
  if (!t || !a.has_slot) return "This build has no automatch support yet";
  if (!a.offered) return "This lobby server does not offer automatch";
  if (a.pending) return "Answer the match offer to continue";
  if (a.queued)
    return a.waiting > 0 ? "Others are waiting in this queue - click to leave"
                         : "Nobody else is waiting yet - click to leave";
  return "Queue for a match against anyone else waiting";
}

constexpr const char* kRefreshTip = "Reload server lobbies and rescan LAN/Direct IP";

}  // namespace

void draw_footer_server_list(LauncherModel* model, const LauncherTheme& th, const FooterRow& row) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  if (!t) return;
  const Automatch am = automatch_facts(t);
  const bool lan = m->netplay_mode == 1;
  // A pending match offer disables automatch; being queued does not, since the same button is used
  // to leave the queue.
  const bool am_enabled = am.offered && !am.pending;
  // At 708 pixels or wider every action gets its own button: Host at the left edge, Network
  // Settings at +200, Refresh at +380 and the mode-specific button right-aligned; narrower rows
  // fold them into an Actions popup.
  if (row.w >= 708.0f) {
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.t));
    if (neon_cta("##np_host", launcher_i18n_text("Host Lobby"), ImVec2(190.0f, kFooterRowH), true,
                 false))
      host_action(m);
    ImGui::SetCursorScreenPos(ImVec2(row.x + 200.0f, row.t));
    if (ImGui::Button(launcher_i18n_text("Network Settings"), ImVec2(170.0f, kFooterRowH)))
      network_settings_action(m);
    ImGui::SetCursorScreenPos(ImVec2(row.x + 380.0f, row.t));
    if (ImGui::Button(launcher_i18n_text("Refresh"), ImVec2(120.0f, kFooterRowH))) refresh_action(m);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kRefreshTip);
    const float ax = row.x + row.w - 190.0f;
    ImGui::SetCursorScreenPos(ImVec2(ax, row.t));
    // LAN mode swaps automatch for Join Direct, which only raises the dialog flag.
    if (lan) {
      if (ImGui::Button(launcher_i18n_text("Join Direct"), ImVec2(190.0f, kFooterRowH)))
        m->join_direct_open = 1;
    } else {
      if (neon_cta("##np_automatch", am.label, ImVec2(190.0f, kFooterRowH), am_enabled, false))
        automatch_action(m, t, am);
      // AllowWhenDisabled lets the tooltip explain why a disabled button cannot be used.
      if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", automatch_tooltip(t, am));
      if (am.queued) {
        char waiting[32];
        snprintf(waiting, sizeof waiting, "%d waiting", am.waiting);
        const float tw = ImGui::CalcTextSize(waiting).x;
        // Centres the count under the 190-pixel button: text 50 pixels wide starts at ax + 70, two
        // pixels below the row.
        ImGui::SetCursorScreenPos(ImVec2(ax + (190.0f - tw) * 0.5f, row.t + kFooterRowH + 2.0f));
        np_text(&th.text_dim, waiting);
      }
    }
    return;
  }
  ImGui::SetCursorScreenPos(ImVec2(row.x, row.t));
  if (ImGui::Button(launcher_i18n_text("Actions##np_footer"), ImVec2(160.0f, kFooterRowH)))
    ImGui::OpenPopup("##netplay_footer_menu");
  // Returns while the popup is closed; EndChild and EndPopup below are reached only after a
  // successful BeginPopup.
  if (!ImGui::BeginPopup("##netplay_footer_menu")) return;
  ImGui::BeginChild("##np_footer_scroll", ImVec2(220.0f, 168.0f), ImGuiChildFlags_None,
                    ImGuiWindowFlags_AlwaysVerticalScrollbar);
  if (ImGui::Selectable(launcher_i18n_text("Host Lobby"))) host_action(m);
  if (ImGui::Selectable(launcher_i18n_text("Network Settings"))) network_settings_action(m);
  if (ImGui::Selectable(launcher_i18n_text("Refresh"))) refresh_action(m);
  // Attaches to the last submitted item, which is the Refresh entry.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", kRefreshTip);
  if (lan) {
    if (ImGui::Selectable(launcher_i18n_text("Join Direct"))) m->join_direct_open = 1;
  } else {
    ImGui::BeginDisabled(!am_enabled);
    // The selectable carries only an ID so its identity stays stable while the label, with its
    // running queue time, changes every second; the label is drawn over it from the left padding.
    if (ImGui::Selectable("##np_automatch_entry")) automatch_action(m, t, am);
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%s", automatch_tooltip(t, am));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::SetCursorPosX(ImGui::GetStyle().WindowPadding.x);
    ImGui::TextUnformatted(am.label);
  }
  ImGui::EndChild();
  ImGui::EndPopup();
}

// [SECTION] Lobby room footer

void np_lobby_play(LauncherModel* m) {
  const NpTable* t = np_table(m);
  if (!t) return;
  // Rollback, input delay, prediction and the mods flag are pushed to the game before start_match
  // so the match begins with them.
  np_call_void(t, &NpTable::set_rollback, (int)m->can_start_match);
  const int highest = lobby_highest_peer_latency(t);
  // The automatic input delay comes from the highest peer latency, unless the user set it manually
  // or the game lacks the setter.
  if (!m->input_delay_manual && np_offered(t, &NpTable::set_input_delay)) {
    m->input_delay = lobby_auto_input_delay(m->can_start_match != 0, highest);
    np_call_void(t, &NpTable::set_input_delay, m->input_delay);
  }
  // Prediction is derived from the input delay and only set when can_start_match is on.
  if (m->can_start_match && !m->input_prediction_manual && np_offered(t, &NpTable::set_prediction)) {
    m->input_prediction = lobby_auto_prediction(m->input_delay);
    np_call_void(t, &NpTable::set_prediction, m->input_prediction);
  }
  // Reports mods as complete only when the mod plan has zero missing entries.
  if (np_offered(t, &NpTable::set_mods_complete))
    np_call_void(t, &NpTable::set_mods_complete,
                 np_call(t, &NpTable::mod_plan_missing_count, 0) == 0 ? 1 : 0);
  // A non-zero result leaves the lobby as it is and explains the failure in the status line.
  if (np_call(t, &NpTable::start_match, -1, &m->settings) != 0) {
    set_status(m, "Could not start lobby (need at least two players, or server rejected start).");
    return;
  }
  m->netplay_status[0] = 0;
  // If the game already has a ready match the launch happens at once; otherwise the status waits
  // for a later frame to pick it up.
  if (np_call(t, &NpTable::match_ready, 0))
    np_try_launch(m);
  else
    set_status(m, "Starting match…");
}

void draw_footer_lobby(LauncherModel* model, const LauncherTheme& th, const FooterRow& row) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  if (!t) return;
  // Static so the large snapshot is not placed on the stack; one instance is overwritten every
  // frame.
  static LobbySnapshot s_snap;  // large; rebuilt every frame
  np_lobby_snapshot(m, t, &s_snap);
  const bool host = s_snap.is_host != 0;

  ImGui::SetCursorScreenPos(ImVec2(row.x, row.t));
  // Four colours are pushed for the red Leave button and popped together right after it; the
  // counts must stay equal.
  ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.72f, 0.20f, 0.24f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.84f, 0.28f, 0.32f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.58f, 0.14f, 0.18f, 1.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
  const bool leave = ImGui::Button(launcher_i18n_text("Leave Lobby"), ImVec2(150.0f, kFooterRowH));
  ImGui::PopStyleColor(4);
  // Local lobby flags are cleared before the game is told to leave, then the view returns to the
  // server list.
  if (leave) {
    m->lobby_is_lan = 0;
    m->lobby_settings_open = 0;
    m->lobby_mods_open = 0;
    m->room_seats = 0;
    np_call_void(t, &NpTable::leave_lobby);
    launcher_model_set_view(m, 3);
    m->netplay_online = 0;
    return;
  }
  ImGui::SetCursorScreenPos(ImVec2(row.x + 160.0f, row.t));
  if (ImGui::Button(launcher_i18n_text(host ? "Settings" : "Room Info"), ImVec2(130.0f, kFooterRowH))) {
    g_lobby_settings_synced = false;
    m->lobby_settings_open = 1;
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
    ImGui::SetTooltip("%s", host ? "Room address, match settings, and the mod plan"
                                 : "Room address and the settings the host chose");
  // The Mods button exists only when a mod provider is attached.
  if (m->mods) {
    ImGui::SetCursorScreenPos(ImVec2(row.x + 300.0f, row.t));
    if (ImGui::Button(launcher_i18n_text(host ? "Mods" : "View Mods"), ImVec2(130.0f, kFooterRowH)))
      m->lobby_mods_open = 1;
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
      ImGui::SetTooltip("%s", host ? "Pick the mods everyone in this lobby will run"
                                   : "See the mods the host has enabled for this lobby");
  }
  // The PLAY button, or the guest's waiting text, is right-aligned in a 210-pixel slot.
  const float px = row.x + row.w - 210.0f;
  if (!host) {
    const float h = ImGui::GetTextLineHeight();
    // Centres one text line in the row: with a 16-pixel line the text sits 15 pixels below the row
    // top.
    ImGui::SetCursorScreenPos(ImVec2(px, row.t + (kFooterRowH - h) * 0.5f));
    np_text(&th.text_dim, "Waiting for the host to start…");
    return;
  }
  // PLAY needs at least two occupied seats and no player still not ready.
  const bool enough = s_snap.occupied_count >= 2;
  const bool ready = s_snap.not_ready_count < 1;
  ImGui::SetCursorScreenPos(ImVec2(px, row.t));
  if (neon_cta("##lobby_play", launcher_i18n_text("PLAY"), ImVec2(210.0f, kFooterRowH),
               enough && ready, true))
    np_lobby_play(m);
  // When both conditions fail, the missing second player is reported first.
  if (!(enough && ready) && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s", !enough ? "Waiting for another player to join"
                                    : "Waiting for every player to install this lobby's mods");
}
