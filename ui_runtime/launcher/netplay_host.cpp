// Hosting a lobby and starting a settled match: the Host Lobby dialog, the
// Create Lobby operation behind it (port checks before and after asking the
// game), and np_try_launch, which turns the game's settled match into the
// launcher's "play".
//
// [SECTION] Create Lobby
// [SECTION] Match launch
// [SECTION] Host Lobby dialog
#include <float.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "launcher/mods_common.h"
#include "launcher/netplay_ui.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

namespace {

// The dialog's own error line; emptied whenever the dialog is not showing.
char s_host_create_status[160];

// Expects lo no greater than hi; clamp_int(9, 2, 8) gives 8 and clamp_int(1, 2, 8) gives 2.
int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A port text of digits only, 1..65535; 0 otherwise.
int port_value(const char* text) {
  // Same rules as the Join Direct check: "65535" gives 65535, while "65536", "0" or "12a" give 0.
  if (!text || !text[0] || strlen(text) > 5) return 0;
  for (const char* p = text; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  const long v = strtol(text, nullptr, 10);
  return (v >= 1 && v <= 65535) ? (int)v : 0;
}

}  // namespace

// [SECTION] Create Lobby

bool np_host_can_create(const LauncherModel* m) {
  if (!m) return false;
  // The port is copied into a local buffer the same size as the field before it is parsed.
  char port[sizeof m->host_port_text];
  launcher_copy_utf8(port, sizeof port, m->host_port_text);
  if (!port_value(port)) return false;
  // "Unavailable" and "Detecting..." are placeholder texts, treated the same as no address.
  if (!m->host_ip_text[0] || strcmp(m->host_ip_text, "Unavailable") == 0 ||
      strcmp(m->host_ip_text, "Detecting...") == 0)
    return false;
  return np_media_ok(m);
}

// Returns 1 once a lobby exists and the dialog is closed; 0 otherwise, with the reason in status
// or, for a rejected name, in lobby_name_error.
int np_host_create(LauncherModel* m, char* status, size_t status_size) {
  const NpTable* t = np_table(m);
  // Missing table or status buffer returns 0 without writing any message.
  if (!t || !status || status_size == 0) return 0;
  status[0] = 0;
  char name[sizeof m->lobby_name];
  launcher_copy_utf8(name, sizeof name, m->lobby_name);
  // Only a non-empty name is checked; an empty one later becomes "Netplay Lobby". A rejection
  // writes the name error and leaves status empty.
  if (name[0] && np_call(t, &NpTable::name_rejected, 0, (const char*)name) != 0) {
    np_copy_line(m->lobby_name_error, sizeof m->lobby_name_error,
                 "That lobby name can't be used. Please rename the lobby.");
    return 0;
  }
  if (!np_offered(t, &NpTable::create_lobby)) {
    np_format(status, status_size, "%s", "Could not create lobby.");
    return 0;
  }
  const bool lan = m->host_lan != 0;
  if (!lan) np_connect_and_list(m);

  char port_text[sizeof m->host_port_text];
  launcher_copy_utf8(port_text, sizeof port_text, m->host_port_text);
  char endpoint[96];
  snprintf(endpoint, sizeof endpoint, "%.63s:%.15s", m->host_ip_text, port_text);
  const int port = launcher_endpoint_port(endpoint);
  if (!lan) {
    // Online lobbies may move to another free UDP port; when one differs from the typed port, the
    // endpoint is rewritten before the game sees it.
    const int free_port = launcher_udp_find_free_port(port, 32);
    if (free_port < 0 ||
        (free_port != port && launcher_endpoint_set_port(endpoint, sizeof endpoint, free_port) != 0)) {
      np_format(status, status_size, "No free UDP port near %s. Try again.", port_text);
      return 0;
    }
  } else if (!launcher_udp_port_available(port)) {
    np_format(status, status_size,
              "Port %s is already in use. Choose a different port for this LAN lobby.", port_text);
    return 0;
  }

  const char* lobby_name = name[0] ? name : "Netplay Lobby";
  // The room size is the smaller of the kind's player limit and the stored size clamped to 2..8: a
  // stored 10 with a LAN limit of 4 gives 4. The result is written back to the model.
  const int size = std::min(launcher_model_netplay_room_max_players(m, lan ? 1 : 0),
                            clamp_int(m->netplay_room_size, 2, 8));
  m->netplay_room_size = size;
  np_call_void(t, &NpTable::set_rollback, (int)m->can_start_match);
  np_call_void(t, &NpTable::set_prediction, m->input_prediction);
  np_call_void(t, &NpTable::set_input_delay, m->input_delay);

  char password[sizeof m->host_password];
  launcher_copy_utf8(password, sizeof password, m->host_password);
  // The endpoint is passed writable because the game may change it, for instance to the port it
  // really bound.
  const int result = np_call(t, &NpTable::create_lobby, -1, lobby_name, (char*)endpoint,
                             (const char*)password, &m->settings, lan ? 1 : 0, size);
  // The game may have rewritten the endpoint: never read past its buffer.
  launcher_end_field(endpoint);
  // -4 means the port was taken; the message matches the mode, as in the checks above.
  if (result == -4) {
    if (lan)
      np_format(status, status_size,
                "Port %s is already in use. Choose a different port for this LAN lobby.",
                port_text);
    else
      np_format(status, status_size, "No free UDP port near %s. Try again.", port_text);
    return 0;
  }
  if (result != 0) {
    np_format(status, status_size, "%s", "Could not create lobby.");
    return 0;
  }
  // Keep the port the lobby really uses, but only a real port.
  const char* colon = strrchr(endpoint, ':');
  if (colon && port_value(colon + 1))
    launcher_copy_utf8(m->host_port_text, sizeof m->host_port_text, colon + 1);
  // The full endpoint string becomes the lobby address shown in the room.
  np_copy_line(m->lobby_address, sizeof m->lobby_address, endpoint);
  // The chosen address is remembered before saving, so the next dialog can select it again.
  launcher_copy_utf8(m->host_ip_choice, sizeof m->host_ip_choice, m->host_ip_text);
  np_save_network_settings(m);
  m->room_seats = size;
  status[0] = 0;
  if (lan)
    m->lobby_is_lan = 1;
  else
    m->lobby_is_lan = np_call(t, &NpTable::lobby_server_connected, 0) == 0 ? 1 : 0;
  m->host_modal_open = 0;
  return 1;
}

// [SECTION] Match launch

void np_try_launch(LauncherModel* m) {
  const NpTable* t = np_table(m);
  // Without a get_match callback there is nothing to launch and the call returns quietly.
  if (!np_offered(t, &NpTable::get_match)) return;
  NetplayLaunchRecord record;
  memset(&record, 0, sizeof record);
  // The zeroed record must be filled and flagged ready; otherwise the launch waits for a later
  // call.
  if (!np_call(t, &NpTable::get_match, 0, &record) || record.ready == 0) return;

  const RecompLauncherCModProvider* mods = m->mods;
  if (mods && mods->apply_match_mods) {
    // Match mods are applied against the ROM path first; a failure keeps launch_action unset and
    // writes both the mods error and a "Cannot start:" status, with fallback text when the
    // provider gives none.
    if (!mods->apply_match_mods(mods->user, launcher_model_rom_path(m))) {
      char why[256];
      np_copy_line(why, sizeof why, mods->last_error ? mods->last_error(mods->user) : nullptr);
      np_copy_line(m->mods_error, sizeof m->mods_error,
                   why[0] ? why : "The mod operation failed.");
      np_format(m->netplay_status, sizeof m->netplay_status, "Cannot start: %s",
                why[0] ? why : "this lobby's mods could not be applied on this machine.");
      return;
    }
  }
  // Guarantees the settings field is exactly the record's bytes before extra, so the memcpy copies
  // the whole body and extra is stored separately.
  static_assert(sizeof m->settings.netplay_match == offsetof(NetplayLaunchRecord, extra),
                "the settings hold the record's body");
  memcpy(m->settings.netplay_match, &record, sizeof m->settings.netplay_match);
  m->settings.netplay_match_extra = record.extra;
  // The game is told the match started before launch_action asks the launcher to play.
  np_call_void(t, &NpTable::match_started);
  m->launch_action = 1;
}

// [SECTION] Host Lobby dialog

void draw_netplay_host_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  // Whenever the dialog is not showing, its error line is cleared so an old message does not
  // return on the next open.
  if (!m || !dialog_begin("Host Lobby", m->host_modal_open && t, 520.0f)) {
    s_host_create_status[0] = 0;
    return;
  }
  np_text(&th.text_dim, "Lobby name");
  ImGui::SetNextItemWidth(430.0f);
  m->lobby_name[sizeof m->lobby_name - 1] = 0;
  // Typing clears the name error; the error is shown only on frames without an edit.
  if (ImGui::InputText("##host_lobby_name", m->lobby_name, sizeof m->lobby_name))
    m->lobby_name_error[0] = 0;
  else if (m->lobby_name_error[0])
    np_text_wrapped(&th.warn, m->lobby_name_error, 430.0f, sizeof m->lobby_name_error);
  ImGui::Spacing();

  // Lobby kind, for games that can link two consoles.
  const bool kind_shown = np_call(t, &NpTable::link_mode_supported, 0) != 0;
  int kind = 0;
  if (kind_shown) {
    kind = np_call(t, &NpTable::lobby_kind, 0);
    static const char* const kKinds[2] = {"Standard — 1 console, 2 players",
                                          "PSX-Link — 2 consoles, 4 players"};
    np_text(&th.text_dim, "Lobby Type");
    ImGui::SetNextItemWidth(220.0f);
    // Any kind other than 1 is shown as Standard; after a pick, the kind is read back from the
    // game.
    if (ImGui::BeginCombo("##host_lobby_kind", kKinds[kind == 1 ? 1 : 0])) {
      for (int k = 0; k < 2; ++k)
        if (ImGui::Selectable(kKinds[k], (kind == 1 ? 1 : 0) == k))
          np_call_void(t, &NpTable::set_lobby_kind, k);
      ImGui::EndCombo();
      kind = np_call(t, &NpTable::lobby_kind, 0);
    }
    // The lobby kind fixes the room size each frame: 4 for PSX-Link, 2 otherwise.
    if (kind == 1) {
      ImGui::SameLine();
      np_text(&th.text_dim, "P1/P2 on console A, P3/P4 on console B");
      m->netplay_room_size = 4;
    } else {
      m->netplay_room_size = 2;
    }
    ImGui::Spacing();
  }

  // Room size.
  const int room = launcher_model_netplay_room_max_players(m, m->host_lan ? 1 : 0);
  const int list_max = std::min(room, 8);
  const int online_max = std::min(launcher_model_netplay_room_max_players(m, 0), 8);
  // The size combo is locked when the room cannot exceed two players or when the lobby kind
  // decides it.
  const bool size_locked = room <= 2 || kind_shown;
  // The stored size is clamped to 2..8 and then to the mode's limit, so a 4 that suited online
  // drops to 2 in a 2-player LAN room.
  m->netplay_room_size = std::min(room, clamp_int(m->netplay_room_size, 2, 8));
  np_text(&th.text_dim, "Max Players");
  ImGui::SetNextItemWidth(140.0f);
  ImGui::BeginDisabled(size_locked);
  char preview[16];
  snprintf(preview, sizeof preview, "%d", m->netplay_room_size);
  if (ImGui::BeginCombo("##host_max_players", preview)) {
    for (int n = 2; n <= list_max; ++n) {
      char item[16];
      snprintf(item, sizeof item, "%d", n);
      if (ImGui::Selectable(item, n == m->netplay_room_size)) {
        m->netplay_room_size = n;
        // A non-negative answer from set_max_players updates can_start_match (non-zero means
        // true); a negative one leaves it unchanged.
        const int r = np_call(t, &NpTable::set_max_players, -1, n);
        if (r >= 0) m->can_start_match = r != 0;
      }
    }
    ImGui::EndCombo();
  }
  ImGui::EndDisabled();
  // The LAN note only appears when online rooms allow more players and no lobby kind is in charge.
  if (m->host_lan && list_max < online_max && !kind_shown) {
    char note[96];
    ImGui::SameLine();
    snprintf(note, sizeof note, "(LAN / Direct IP rooms are %d-player)", list_max);
    np_text(&th.text_dim, note);
    snprintf(note, sizeof note, "Host online for up to %d players.", online_max);
    np_text(&th.text_dim, note);
  } else if (size_locked) {
    ImGui::SameLine();
    np_text(&th.text_dim, kind_shown ? (kind == 1 ? "(set by lobby type)" : "(one console seats 2)")
                                     : "(this game is 2-player)");
  }

  // Spectators, online rooms only.
  if (!m->host_lan && np_offered(t, &NpTable::allow_spectators) &&
      np_offered(t, &NpTable::set_allow_spectators)) {
    ImGui::Spacing();
    // The checkbox mirrors the game's current answer each frame, so the game holds the setting.
    bool allow = np_call(t, &NpTable::allow_spectators, 0) != 0;
    if (ImGui::Checkbox("Allow Spectators", &allow))
      np_call_void(t, &NpTable::set_allow_spectators, allow ? 1 : 0);
    ImGui::SameLine();
    np_text(&th.text_dim, "up to 4, on top of the players");
  }

  // Address and port.
  ImGui::Spacing();
  if (ImGui::BeginTable("##host_lan_conn", 2, ImGuiTableFlags_SizingFixedFit)) {
    ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 300.0f);
    ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120.0f);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    np_text(&th.text_dim, "Advertised IP Address");
    ImGui::TableNextColumn();
    np_text(&th.text_dim, "Port");
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-FLT_MIN);
    // At most eight addresses are read; fewer than two show a read-only field that can still be
    // copied.
    const int count = clamp_int(m->host_address_count, 0, 8);
    if (count < 2) {
      np_copyable_readonly_input("##host_ip", m->host_ip_text, sizeof m->host_ip_text, th);
    } else {
      // When the current address matches no entry, the first entry is shown as selected.
      int current = 0;
      for (int i = 0; i < count; ++i)
        if (strcmp(m->host_addresses[i].ip, m->host_ip_text) == 0) {
          current = i;
          break;
        }
      auto entry_text = [&](int i, char* out, size_t size) {
        const HostAddress& a = m->host_addresses[i];
        if (a.label[0])
          np_format(out, size, "%s (%s)", a.label, a.ip);
        else
          np_format(out, size, "%s", a.ip);
      };
      char shown[144];
      entry_text(current, shown, sizeof shown);
      // The label is the game's text: the combo's own label is an ID only.
      if (mod_combo_begin("##host_ip", shown, ImGui::GetContentRegionAvail().x)) {
        for (int i = 0; i < count; ++i) {
          char item[144];
          entry_text(i, item, sizeof item);
          ImGui::PushID(i);
          // PushID(i) keeps every "##addr" selectable distinct; the visible text follows on the
          // same line.
          if (ImGui::Selectable("##addr", i == current)) {
            // Picking an entry sets both the address text and the remembered choice, then saves at
            // once.
            launcher_copy_utf8(m->host_ip_text, sizeof m->host_ip_text, m->host_addresses[i].ip);
            launcher_copy_utf8(m->host_ip_choice, sizeof m->host_ip_choice, m->host_addresses[i].ip);
            np_save_network_settings(m);
          }
          ImGui::SameLine(0.0f, 0.0f);
          ImGui::TextUnformatted(item);
          ImGui::PopID();
        }
        ImGui::EndCombo();
      }
    }
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-FLT_MIN);
    // Terminated before InputText, as with the other edit buffers.
    m->host_port_text[sizeof m->host_port_text - 1] = 0;
    ImGui::InputText("##host_port", m->host_port_text, sizeof m->host_port_text,
                     ImGuiInputTextFlags_CharsDecimal);
    // The port is saved when editing ends rather than on every keystroke.
    if (ImGui::IsItemDeactivatedAfterEdit()) np_save_network_settings(m);
    ImGui::EndTable();
  }

  ImGui::Spacing();
  np_text(&th.text_dim, "Password (optional)");
  ImGui::SetNextItemWidth(430.0f);
  m->host_password[sizeof m->host_password - 1] = 0;
  ImGui::InputText("##host_password", m->host_password, sizeof m->host_password,
                   ImGuiInputTextFlags_Password);
  ImGui::Spacing();

  bool still_open = true;
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    m->host_modal_open = 0;
    s_host_create_status[0] = 0;
    still_open = false;
  }
  ImGui::SameLine();
  // Create Lobby stays disabled until the port, the address and the media all pass.
  const bool can_create = np_host_can_create(m);
  ImGui::BeginDisabled(!can_create);
  const bool create = ImGui::Button("Create Lobby", ImVec2(150.0f, 0.0f));
  ImGui::EndDisabled();
  // The tooltip explains a disabled button only in the media case; other causes show no tooltip.
  if (!np_media_ok(m) &&
      ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    char why[160];
    np_copy_line(why, sizeof why,
                 np_media_note(m, "Mount the supported .cue dump for netplay."));
    ImGui::SetTooltip("%s", why);
  }
  // A successful create closes the dialog; a failed one keeps it open with the reason below.
  if (create && can_create && still_open &&
      np_host_create(m, s_host_create_status, sizeof s_host_create_status))
    still_open = false;
  if (s_host_create_status[0]) np_text(&th.warn, s_host_create_status);
  // host_modal_open is checked too because np_host_create clears it on success.
  dialog_end(still_open && m->host_modal_open);
}
