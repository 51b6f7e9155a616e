// The NETPLAY mode page (LAN / Direct IP or online, with the account's
// sign-in state) and the server list page (lobbies, players online, server
// chat).
//
// [SECTION] Mode page
// [SECTION] Server list: lobbies
// [SECTION] Server list: players online
// [SECTION] Server list page
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/emoji_text.h"
#include "launcher/netplay_ui.h"
#include "recomp_moderation.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

// [SECTION] Mode page

namespace {

// When the saved sign-in started to be checked (np_clock_seconds), 0 when
// not checking. The clock does not restart with a launcher run.
double s_quiet_signin_since = 0.0;

// Body text for the online card once sign-in is offered and the saved sign-in is no longer being
// quietly checked.
constexpr const char* kDiscordBody =
    "Find players on the lobby server. Sign in with Discord so your name is yours across "
    "sessions.";

// Clearing netplay_online makes the next draw_netplay frame call np_connect_and_list. The
// "Connecting…" text is what draw_netplay matches by its "Connecting" prefix: it clears it once
// connected, or replaces it with "Could not reach lobby server."
void go_online(LauncherModel* m) {
  m->netplay_mode = 2;
  m->netplay_online = 0;
  np_copy_line(m->netplay_status, sizeof m->netplay_status, "Connecting to lobby server…");
  launcher_model_set_view(m, 3);
}

}  // namespace

// Pumps the callback table, then draws the LAN and online cards side by side and, when sign-in is
// offered, a sign-in note under them. Both cards switch to view 3 on the direct path; the online
// card goes to view 9 while the user is not signed in.
void draw_netplay_mode_page(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  if (!m) return;
  const NpTable* t = np_table(m);
  np_view_size_selector(m);
  // Pumping before reading signin_state below lets the card text reflect this frame's state.
  np_call_void(t, &NpTable::pump);

  const float avail = ImGui::GetContentRegionAvail().x;
  // Two cards plus a 24-pixel gap must fit. For example, avail 700 gives (700 - 30) / 2 = 335 per
  // card, and anything over 900 gives a fixed 420.
  const float card_w = avail > 900.0f ? 420.0f : (avail - 30.0f) / 2.0f;
  const float wrap = avail > 900.0f ? 760.0f : std::min(avail, 760.0f);
  np_text(&th.link, "NETPLAY");
  ImGui::Spacing();
  np_text_wrapped(&th.text_dim,
                  "How do you want to play? You can change this any time by coming back here.",
                  wrap);
  ImGui::Dummy(ImVec2(0.0f, 18.0f));

  // Saved so the second card and the sign-in note are placed relative to the first card's top-left
  // corner.
  const ImVec2 c = ImGui::GetCursorPos();
  if (np_mode_card(th, "lan", "LAN / Direct IP",
                   "Play with someone on your network, or connect straight to an address they "
                   "give you. No account, no lobby server.",
                   card_w, false)) {
    // Choosing LAN clears the online flag and any old status so the list page starts fresh in mode
    // 1.
    m->netplay_online = 0;
    m->netplay_mode = 1;
    m->netplay_status[0] = 0;
    launcher_model_set_view(m, 3);
  }

  // Sign-in counts as offered only when both callbacks exist and the game also says it offers
  // sign-in.
  const bool offered = np_offered(t, &NpTable::signin_state) &&
                       np_offered(t, &NpTable::begin_signin) &&
                       np_call(t, &NpTable::signin_offered, 0) != 0;
  // State is 0 when sign-in is not offered. The note below shows 1 as checking, 2 as signed in and
  // 3 as an error.
  const int state = offered ? np_call(t, &NpTable::signin_state, 0) : 0;
  const double now = np_clock_seconds();
  // The timer starts on the first frame that reports state 1 and resets on any other state, so
  // every new check gets its own 5-second window.
  if (offered && state == 1) {
    if (s_quiet_signin_since <= 0.0) s_quiet_signin_since = now;
  } else {
    s_quiet_signin_since = 0.0;
  }
  // For example, a check that began at 100.0 is quiet until 105.0. After that, the card body
  // switches to kDiscordBody and the note to "Still checking…".
  const bool quiet = offered && state == 1 && now - s_quiet_signin_since < 5.0;
  const char* body = !offered ? "Find players on the lobby server. This server does not offer "
                                "sign-in, so you will play as a guest."
                     : quiet  ? "Checking your saved sign-in…"
                              : kDiscordBody;
  ImGui::SetCursorPos(ImVec2(c.x + card_w + 24.0f, c.y));
  if (np_mode_card(th, "online", "Online Netplay", body, card_w, true, !quiet)) {
    // Re-reads the state at click time rather than using the per-frame value. Without sign-in, or
    // when already signed in, it goes straight online; otherwise it opens view 9.
    if (!offered || np_call(t, &NpTable::signin_state, 0) == 2)
      go_online(m);
    else
      launcher_model_set_view(m, 9);
  }

  // The note sits 190 pixels below the card row. Without sign-in the function returns with the
  // cursor left there.
  ImGui::SetCursorPos(ImVec2(c.x, c.y + 190.0f));
  if (!offered) return;
  if (state == 1) {
    np_text(&th.text_dim, quiet ? "Checking your saved sign-in…"
                                : "Still checking your saved sign-in — you can continue as a "
                                  "guest.");
  } else if (state == 2) {
    np_text(&th.text_dim, "Signed in as");
    ImGui::SameLine(0.0f, 6.0f);
    np_text(&th.good, np_call(t, &NpTable::signed_in_name, nullptr), 128);
  } else if (state == 3) {
    char why[256];
    // The error is copied into a local buffer first. An empty error gives plain "Not signed in";
    // otherwise the reason follows after a dash.
    np_copy_line(why, sizeof why, np_call(t, &NpTable::signin_error, nullptr));
    char line[320];
    np_format(line, sizeof line, "Not signed in%s%s", why[0] ? " — " : "", why);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    // Wraps at 760 pixels from the current x, the same width as the intro text above.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 760.0f);
    ImGui::TextWrapped("%s", line);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
}

// [SECTION] Server list: lobbies

namespace {

// Moves the cursor down so that one text line sits centred in a row.
void centre_in_row(float row_h) {
  // For example, a 32-pixel row with a 16-pixel line moves down 8. Text taller than the row is not
  // moved up.
  const float dy = (row_h - ImGui::GetTextLineHeight()) * 0.5f;
  if (dy > 0.0f) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + dy);
}

// Falls back to "Unnamed lobby" for an empty name. It appends a PSX-Link tag when link_mode is 1
// and a locked tag when locked is set.
void lobby_cell_text(const LobbyInfo& l, char* out, size_t size) {
  const char* suffix = l.link_mode == 1 ? (l.locked ? "  [PSX-Link] [locked]" : "  [PSX-Link]")
                                        : (l.locked ? "  [locked]" : "");
  np_format(out, size, "%s%s", l.name[0] ? l.name : "Unnamed lobby", suffix);
}

void draw_lobby_rows(LauncherModel* m, const LauncherTheme& th, const NpTable* t, int n) {
  constexpr float kRowH = 32.0f;
  // With no lobbies, a single message row is drawn. The loop then advances through the other four
  // columns so the row matches the table's five.
  if (n <= 0) {
    ImGui::TableNextRow(0, kRowH);
    ImGui::TableNextColumn();
    centre_in_row(kRowH);
    np_text(nullptr, "No lobbies yet - host one.");
    for (int c = 1; c < 5; ++c) ImGui::TableNextColumn();
    return;
  }
  // Read once so every Join button in this frame shares the same enabled state.
  const bool disc_ok = np_media_ok(m);
  const int shown = launcher_capped_count(n, kNpListRecords);
  for (int i = 0; i < shown; ++i) {
    LobbyInfo l;
    // A failed fetch skips the row. The index i is still used for the ID and the selection, so the
    // selection keeps the server's numbering.
    if (!np_fetch_lobby(t, i, &l)) continue;
    ImGui::PushID(i);
    ImGui::TableNextRow(0, kRowH);
    ImGui::TableNextColumn();
    // Saved because the Selectable moves the cursor. Every later cell of the row is positioned
    // from this y.
    const float row_y = ImGui::GetCursorPosY();
    // The row spans all columns. AllowOverlap lets the Join button drawn later in the same row
    // still take clicks over it.
    if (ImGui::Selectable("##lobby_row", i == m->netplay_selected_lobby,
                          ImGuiSelectableFlags_SpanAllColumns |
                              ImGuiSelectableFlags_AllowDoubleClick |
                              ImGuiSelectableFlags_AllowOverlap,
                          ImVec2(0.0f, kRowH))) {
      m->netplay_selected_lobby = i;
      m->netplay_status[0] = 0;
      // A double click joins even while Join is disabled: the join itself
      // reports why it cannot go ahead.
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) np_join_selected(m);
    }
    ImGui::SetCursorPosY(row_y);
    centre_in_row(kRowH);
    np_draw_country_flag(th, l.country);
    char cell[96];
    lobby_cell_text(l, cell, sizeof cell);
    np_text(nullptr, cell, sizeof cell);

    char num[48];
    ImGui::TableNextColumn();
    centre_in_row(kRowH);
    snprintf(num, sizeof num, "%d/%d", l.players, l.max_players);
    np_text(nullptr, num);
    ImGui::TableNextColumn();
    centre_in_row(kRowH);
    // Shows spectators as count/capacity only when the lobby allows them and has room for at least
    // one; otherwise it shows "No".
    if (l.spectators_allowed && l.spectator_capacity > 0) {
      snprintf(num, sizeof num, "%d/%d", l.spectators, l.spectator_capacity);
      np_text(nullptr, num);
    } else {
      np_text(&th.text_dim, "No");
    }
    ImGui::TableNextColumn();
    centre_in_row(kRowH);
    // A negative latency means none is known, shown as a dash.
    if (l.latency_ms < 0) {
      np_text(&th.text_dim, "—");
    } else {
      snprintf(num, sizeof num, "%d ms", l.latency_ms);
      np_text(nullptr, num);
    }
    ImGui::TableNextColumn();
    const float cell_w = ImGui::GetContentRegionAvail().x;
    // Centres the 64-pixel button. For example, a 100-pixel cell gives an offset of 18; a cell
    // narrower than the button gives 0.
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + std::max(0.0f, (cell_w - 64.0f) * 0.5f),
                               row_y + 4.0f));
    // Vertical padding is set so a text line fits a 24-pixel button. For example, a 16-pixel line
    // gives 4.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x,
                               std::max(0.0f, (24.0f - ImGui::GetTextLineHeight()) * 0.5f)));
    ImGui::BeginDisabled(!disc_ok);
    const bool join = ImGui::Button("Join", ImVec2(64.0f, 24.0f));
    ImGui::EndDisabled();
    ImGui::PopStyleVar();
    if (join) {
      if (disc_ok) {
        m->netplay_selected_lobby = i;
        m->netplay_status[0] = 0;
        np_join_selected(m);
      } else {
        np_copy_line(m->netplay_status, sizeof m->netplay_status,
                     np_media_note(m, "Mount the supported .cue dump before joining."));
      }
    }
    ImGui::PopID();
  }
}

// Draws a transparent child with the LOBBIES heading, the warning-coloured status, and a
// five-column table filled by draw_lobby_rows.
void draw_lobby_list(LauncherModel* m, const LauncherTheme& th, const NpTable* t, float w,
                     float h) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  ImGui::BeginChild("netplay_lobbies", ImVec2(w, h));
  ImGui::PopStyleColor();
  np_text(&th.link, "LOBBIES");
  if (m->netplay_status[0]) np_text(&th.warn, m->netplay_status, sizeof m->netplay_status);
  ImGui::Spacing();
  np_push_blocks(m);
  // Sets the scope every frame before reading the count: 1 for LAN mode, 2 otherwise.
  np_call_void(t, &NpTable::set_lobby_list_scope, m->netplay_mode == 1 ? 1 : 2);
  const int n = np_call(t, &NpTable::lobby_count, 0);
  ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14.0f, 3.0f));
  // The five columns set up here must match the five TableNextColumn steps per row in
  // draw_lobby_rows.
  if (ImGui::BeginTable("netplay_lobby_table", 5,
                        ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                            ImGuiTableFlags_SizingStretchProp)) {
    ImGui::TableSetupColumn("Lobby", ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableSetupColumn("Players", ImGuiTableColumnFlags_WidthFixed, 64.0f);
    ImGui::TableSetupColumn("Spectators", ImGuiTableColumnFlags_WidthFixed, 82.0f);
    ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 64.0f);
    ImGui::TableSetupColumn("Join", ImGuiTableColumnFlags_WidthFixed, 80.0f);
    ImGui::TableHeadersRow();
    draw_lobby_rows(m, th, t, n);
    ImGui::EndTable();
  }
  ImGui::PopStyleVar();
  ImGui::EndChild();
}

// [SECTION] Server list: players online

void draw_online_column(LauncherModel* m, const LauncherTheme& th, const NpTable* t, float h) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  // The 300-pixel width matches what draw_netplay subtracts from the lobby list when this column
  // is shown.
  ImGui::BeginChild("netplay_online", ImVec2(300.0f, h));
  ImGui::PopStyleColor();
  // The header shows the server's full count, including any players the rows below hide as
  // blocked.
  const int count = np_call(t, &NpTable::online_count, 0);
  np_text(&th.link, "PLAYERS ONLINE");
  ImGui::SameLine();
  char num[16];
  snprintf(num, sizeof num, "%d", count);
  np_text(&th.text_dim, num);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Players on the lobby server for this game.");
  ImGui::Spacing();
  if (count < 1) {
    np_text(&th.text_dim, "Nobody else is online for this game.");
  } else {
    constexpr float kRowH = 26.0f;
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8.0f, 3.0f));
    if (ImGui::BeginTable("netplay_online_table", 2, ImGuiTableFlags_RowBg)) {
      ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch, 1.0f);
      ImGui::TableSetupColumn("Where", ImGuiTableColumnFlags_WidthFixed, 72.0f);
      const int shown = launcher_capped_count(count, kNpListRecords);
      for (int i = 0; i < shown; ++i) {
        OnlinePlayer p;
        // Zeroing before the fetch leaves every field the callback does not set empty.
        // np_terminate then makes the strings end inside their buffers.
        memset(&p, 0, sizeof p);
        if (!np_call(t, &NpTable::online_player_at, 0, i, &p)) continue;
        np_terminate(&p);
        // Hides blocked players, but never the local player or one with an empty id.
        if (!p.is_you && p.id[0] && recomp_moderation_is_blocked(p.id)) continue;
        ImGui::PushID(i);
        ImGui::TableNextRow(0, kRowH);
        ImGui::TableNextColumn();
        centre_in_row(kRowH);
        np_draw_country_flag(th, p.country);
        const char* name = p.name[0] ? p.name : "Player";
        if (p.is_you) {
          np_text(&th.link, name, 96);
          ImGui::SameLine(0.0f, 4.0f);
          np_text(&th.text_dim, "(you)");
        } else {
          np_text(nullptr, name, 96);
          np_player_menu(m, th, p.id, p.name, nullptr);
          if (p.id[0] && recomp_moderation_is_ignored(p.id)) {
            ImGui::SameLine(0.0f, 4.0f);
            np_text(&th.text_dim, "(ignored)");
          }
        }
        ImGui::TableNextColumn();
        centre_in_row(kRowH);
        if (p.in_lobby) {
          if (p.hosting)
            np_text(&th.good, "Hosting");
          else
            np_text(&th.text, "In lobby");
          // Shows the lobby name as a tooltip only while the status text is hovered, passing it
          // through emoji_display.
          if (p.lobby_name[0] && ImGui::IsItemHovered()) {
            char where[sizeof p.lobby_name];
            np_copy_line(where, sizeof where, p.lobby_name);
            char shown[128];  // emoji as pictures, as in the player cell
            emoji_display(where, shown, sizeof shown);
            ImGui::SetTooltip("%s", shown);
          }
        } else {
          np_text(&th.text_dim, "Browsing");
        }
        ImGui::PopID();
      }
      ImGui::EndTable();
    }
    ImGui::PopStyleVar();
  }
  ImGui::EndChild();
}

}  // namespace

// [SECTION] Server list page

void draw_netplay(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  // Without a callback table, nothing is drawn.
  if (!t) return;
  np_view_size_selector(m);
  np_load_network_settings(m);

  // Opens the name modal the first time the effective name is empty. name_prompted keeps it from
  // reopening after the user closes it.
  if (!np_effective_name(m)[0] && !m->name_modal_open && !m->name_prompted) {
    m->name_prompted = 1;
    launcher_copy_utf8(m->netplay_name_edit, sizeof m->netplay_name_edit, np_effective_name(m));
    m->name_error[0] = 0;
    m->name_modal_open = 1;
  }
  // Runs on every frame that netplay_online is 0, which both mode-page cards set before switching
  // here, and clears the selection with it.
  if (!m->netplay_online) {
    np_connect_and_list(m);
    m->netplay_selected_lobby = -1;
  }
  np_call_void(t, &NpTable::pump);
  // Errors are taken after the pump so that any raised while pumping show this frame.
  np_ingest_last_error(m, t);
  if (np_call(t, &NpTable::match_ready, 0)) np_try_launch(m);

  const bool connected = np_call(t, &NpTable::lobby_server_connected, 0) != 0;
  if (connected) {
    // 10 is the length of "Connecting", so only that status is cleared on connect; any other
    // message stays.
    if (strncmp(m->netplay_status, "Connecting", 10) == 0) m->netplay_status[0] = 0;
  } else if (!np_call(t, &NpTable::lobby_server_connecting, 0) && m->netplay_online &&
             strncmp(m->netplay_status, "Connecting", 10) == 0) {
    np_copy_line(m->netplay_status, sizeof m->netplay_status, "Could not reach lobby server.");
  }

  const ImVec2 avail = ImGui::GetContentRegionAvail();
  const bool online = m->netplay_mode != 1;
  // The players column also needs at least 880 pixels, so a narrow window shows only the lobby
  // list.
  const bool online_column = online && np_offered(t, &NpTable::online_count) &&
                             np_offered(t, &NpTable::online_player_at) && avail.x >= 880.0f;
  const bool chat = online && np_offered(t, &NpTable::server_chat_send) &&
                    np_offered(t, &NpTable::server_chat_count) &&
                    np_offered(t, &NpTable::server_chat_line_at) &&
                    np_offered(t, &NpTable::lobby_server_connected) && connected;
  const float spacing_y = ImGui::GetStyle().ItemSpacing.y;
  // For example, an item spacing of 8 gives g = 16; a spacing of 3 gives the 10 minimum.
  const float g = std::max(10.0f, 2.0f * spacing_y);
  // For example, avail.y 700 with g 16 gives 700 - 230 - 16 - 2 = 452. Otherwise 0 lets the child
  // take the remaining height, as ImGui does for a zero size.
  const float list_h = chat && avail.y > 430.0f ? avail.y - 230.0f - g - 2.0f : 0.0f;
  // For example, 1000 pixels with the players column gives 1000 - 300 - 20 = 680.
  const float list_w = online_column ? avail.x - 300.0f - 20.0f : avail.x;

  draw_lobby_list(m, th, t, list_w, list_h);
  if (online_column) {
    ImGui::SameLine(0.0f, 20.0f);
    draw_online_column(m, th, t, list_h);
  }
  if (chat) {
    // Tops up the vertical space to g. With spacing 3, g 10 adds 4 pixels; with spacing 8 or more
    // nothing is added.
    const float gap = g - 2.0f * spacing_y;
    if (gap > 0.0f) ImGui::Dummy(ImVec2(0.0f, gap));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild("netplay_server_chat", ImVec2(avail.x, 230.0f));
    ImGui::PopStyleColor();
    // The server chat callbacks are bundled so the panel shared with the lobby room can drive this
    // chat.
    const ChatPanelIo io{t->user_data, t->server_chat_send, t->server_chat_count,
                         t->server_chat_line_at};
    // The draft, seen counter and refocus flag live in the model so they survive between frames.
    draw_chat_panel(m, th, io, "server_chat", "SERVER CHAT",
                    "Everyone online for this game sees this — no history, only what is said "
                    "while you are here.",
                    "Message everyone playing this game…", "Server chat is not available right now.",
                    m->server_chat_draft, &m->server_chat_seen, &m->server_chat_refocus);
    ImGui::EndChild();
  }
}
