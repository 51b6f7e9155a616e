// The three dialogs of the lobby room: Lobby Settings (room addresses and
// the match settings the host chooses), Swap seats? (another player asks for
// this player's seat) and Lobby Mods (the host's pick of mod features; a
// guest's view of the host's plan with downloads).
//
// [SECTION] Seat-swap pause
// [SECTION] Lobby Settings
// [SECTION] Swap seats?
// [SECTION] Lobby Mods: host
// [SECTION] Lobby Mods: guest
// [SECTION] Entry
#include <float.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

#include "imgui_internal.h"
#include "launcher/mods_common.h"
#include "launcher/netplay_ui.h"
#include "model/launcher_mod_visibility.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

// [SECTION] Seat-swap pause

namespace {
// On np_clock_seconds, which does not restart with a launcher run: a new
// run neither lifts nor lengthens a pause the player chose.
double s_swap_decline_until = 0.0;
}  // namespace

// The pause is shared through this getter and setter. While np_clock_seconds is below the stored
// value, draw_swap_request declines each incoming request at once and shows no dialog.
double np_swap_decline_until(void) { return s_swap_decline_until; }
void np_set_swap_decline_until(double seconds) { s_swap_decline_until = seconds; }

namespace {

// Expects lo <= hi. For example, clamp_int(25, 2, 20) gives 20 and clamp_int(0, 2, 20) gives 2.
int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A square "?" button whose tooltip is a help text.
void help_button(const char* id, const char* text) {
  // The square is sized to the frame height so it lines up with the input beside it. The click
  // result is ignored, because only hovering shows the help.
  const float h = ImGui::GetFrameHeight();
  ImGui::Button(id, ImVec2(h, h));
  // AllowWhenDisabled keeps the help readable inside BeginDisabled blocks, such as the host-only
  // settings that a guest sees greyed out.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::BeginTooltip();
    // Wraps at 32 font sizes so a long help text stays a readable column and does not become one
    // wide line.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
  }
}

// A modal with a close box bound to a request flag, width fixed (0: sized
// to its content). True while it shows; end with end_flag_modal.
bool begin_flag_modal(const char* name, uint8_t* flag, float width) {
  // If another modal is topmost, this returns false and leaves the flag set. The open is then
  // retried on later frames until that dialog closes.
  if (*flag && !ImGui::IsPopupOpen(name)) {
    if (ImGui::GetTopMostPopupModal()) return false;  // one dialog at a time
    ImGui::OpenPopup(name);
  }
  const ImGuiWindowFlags flags = dialog_place(width);
  bool open = true;
  // Not showing. If the close box ended it, the request flag is cleared so the dialog does not
  // reopen next frame.
  if (!ImGui::BeginPopupModal(name, &open, flags)) {
    if (!open) *flag = 0;
    return false;
  }
  // This covers the close box clicked this frame or the flag cleared elsewhere. The popup is
  // closed and ended here, so the caller must skip end_flag_modal when false is returned.
  if (!open || !*flag) {
    *flag = 0;
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return false;
  }
  return true;
}

// Call this only after begin_flag_modal returned true. If a button inside the dialog cleared the
// flag this frame, the popup closes before it is ended.
void end_flag_modal(uint8_t* flag) {
  if (!*flag) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

// Tooltip texts for the "?" buttons. They are shown as written, and nothing in this file computes
// with their contents.
constexpr const char* kInputDelayHelp =
    "Committed input delay D (send lead / buffer).\n\nWith rollback (Disable Rollback off), auto "
    "D from max peer RTT (§59/§60 WAN-aware):\n  0–50 ms → 4, 50–80 → 5, 80–120 → 7,\n  "
    "120–160 → 8, 160–200 → 9, 200+ → 10.\nForced TURN floors at 6 (lobby RTT underestimates "
    "the relay path).\n\nWith delay-sync (Disable Rollback on), auto D covers one-way RTT at 60 "
    "Hz plus a 3-frame jitter pad:\n  D = ceil(RTT_ms / 33.3) + 3  (min 3, max 20)\n\nToo low "
    "stalls when packets arrive late. Too high adds input lag for everyone.";
constexpr const char* kPredictionHelp =
    "How far ahead of the remote tip a peer may invent hold-last inputs before stalling "
    "(phase_lock).\n\nTip: prediction should be 4 + delay.\n\nAuto (checkbox off): P = 4 + D "
    "(clamped 6..16).\nManual: keep the same relationship unless you are deliberately "
    "tuning.\n\nOutside this window the fast peer freezes until the buffer refills; sustained "
    "freezes raise delay.";
constexpr const char* kPortForwardHelp =
    "Direct IP over the internet needs UDP port forwarding on your router.\n\n1. On your "
    "router, forward the Port shown above (UDP) from the Public IP Address to this PC's LAN IP "
    "Address.\n2. Remote friends Join Direct with your Public IP and that Port.\n3. Players on "
    "your local network can keep using the LAN IP Address.\n\nRouter menus differ (Port "
    "Forwarding, Virtual Server, or NAT). Leave the lobby open while they connect.";

// [SECTION] Lobby Settings

void draw_room_addresses(LauncherModel* m, const LauncherTheme& th, const NpTable* t) {
  // Two layouts. An online lobby shows its server and match relay. A LAN lobby shows the address,
  // the port and the public IP, then returns without reaching the relay part.
  if (!m->lobby_is_lan) {
    char server[256];
    // The server text is the URL reported by the table if it is non-empty, then the model's stored
    // URL, then the placeholder "lobby server".
    const char* label = np_call(t, &NpTable::lobby_server_url, nullptr);
    char label_text[256];
    np_copy_line(label_text, sizeof label_text, label);
    if (label_text[0])
      np_copy_line(server, sizeof server, label_text);
    else if (m->lobby_server_url[0])
      np_copy_line(server, sizeof server, m->lobby_server_url);
    else
      np_copy_line(server, sizeof server, "lobby server");
    np_text(&th.text_dim, "Lobby Server");
    ImGui::SetNextItemWidth(-FLT_MIN);
    np_copyable_readonly_input("##lobby_server", server, sizeof server, th);
    // The game fills exactly this many bytes, maybe without a NUL.
    memset(m->relay_info, 0, sizeof m->relay_info);
    static_assert(sizeof m->relay_info == 200, "the relay text is 200 bytes");
    const int filled = np_call(t, &NpTable::match_relay_info, 0, (char*)m->relay_info);
    launcher_end_field(m->relay_info);
    // The relay row shows only when the call reports success and the text is non-empty.
    if (filled && m->relay_info[0]) {
      ImGui::Spacing();
      np_text(&th.text_dim, "Match Relay");
      char relay[200];
      np_copy_line(relay, sizeof relay, m->relay_info);
      ImGui::TextWrapped("%s", relay);
    }
    return;
  }
  char address[64], port[16];
  // The last byte is forced to zero before strrchr, so the search stops inside the buffer.
  m->lobby_address[sizeof m->lobby_address - 1] = 0;
  const char* colon = strrchr(m->lobby_address, ':');
  if (!m->lobby_address[0] || !colon) {
    np_copy_line(address, sizeof address, m->lobby_address);
    np_copy_line(port, sizeof port, "7777");
  } else {
    std::string host(m->lobby_address, (size_t)(colon - m->lobby_address));
    np_copy_line(address, sizeof address, host.c_str());
    np_copy_line(port, sizeof port, colon + 1);
  }
  // The public IP is fetched once per model. The flag is set before the call, so a failing call is
  // not repeated every frame. A failure or an empty result stores "Unavailable".
  if (!m->public_ip_fetched) {
    m->public_ip_fetched = 1;
    memset(m->public_ip, 0, sizeof m->public_ip);
    const int ok = np_call(t, &NpTable::public_address, 0, (char*)m->public_ip, sizeof m->public_ip);
    launcher_end_field(m->public_ip);
    if (!ok || !m->public_ip[0]) np_copy_line(m->public_ip, sizeof m->public_ip, "Unavailable");
  }
  m->public_ip[sizeof m->public_ip - 1] = 0;
  // The port column is a fixed 96 px at the right edge, and the address input fills the rest less
  // an 8 px gap. With 520 px available, the "Port" label sits at x0 + 424 and the address input is
  // 416 px wide.
  const float a = ImGui::GetContentRegionAvail().x;
  const float x0 = ImGui::GetCursorPosX();
  np_text(&th.text_dim, "LAN IP Address");
  ImGui::SameLine(x0 + a - 96.0f);
  np_text(&th.text_dim, "Port");
  ImGui::SetNextItemWidth(a - 96.0f - 8.0f);
  np_copyable_readonly_input("##lobby_ip", address, sizeof address, th);
  ImGui::SameLine(0.0f, 8.0f);
  ImGui::SetNextItemWidth(96.0f);
  np_copyable_readonly_input("##lobby_port", port, sizeof port, th);
  ImGui::Spacing();
  np_text(&th.text_dim, "Public IP Address");
  // The public IP field is narrowed by one frame height plus the gap, so the square help button
  // fits on the same line.
  const float fh = ImGui::GetFrameHeight();
  ImGui::SetNextItemWidth(a - fh - 8.0f);
  char public_ip[64];
  np_copy_line(public_ip, sizeof public_ip, m->public_ip);
  np_copyable_readonly_input("##lobby_public_ip", public_ip, sizeof public_ip, th);
  ImGui::SameLine(0.0f, 8.0f);
  help_button("?", kPortForwardHelp);
}

// Each value comes from the table when the table offers it; otherwise the model's value is kept.
// Both are clamped either way, to the same ranges the inputs below enforce.
void read_match_settings(LauncherModel* m, const NpTable* t) {
  if (np_offered(t, &NpTable::input_delay)) m->input_delay = np_call(t, &NpTable::input_delay, 0);
  m->input_delay = clamp_int(m->input_delay, 2, 20);
  if (np_offered(t, &NpTable::prediction)) m->input_prediction = np_call(t, &NpTable::prediction, 0);
  m->input_prediction = clamp_int(m->input_prediction, 2, 16);
  // can_start_match follows rollback_enabled. It later gates the prediction row, so with rollback
  // reported off, prediction is locked.
  if (np_offered(t, &NpTable::rollback_enabled))
    m->can_start_match = np_call(t, &NpTable::rollback_enabled, 0) != 0;
  // Marks the model as read. The host path reads again only after something clears this global.
  g_lobby_settings_synced = true;
}

void draw_lobby_settings(LauncherModel* m, const LauncherTheme& th, const NpTable* t) {
  // A fixed 520 px wide modal, tied to lobby_settings_open.
  if (!begin_flag_modal("Lobby Settings", &m->lobby_settings_open, 520.0f)) return;
  np_text(&th.link, "ROOM");
  ImGui::Spacing();
  draw_room_addresses(m, th, t);

  ImGui::Dummy(ImVec2(0.0f, 14.0f));
  np_text(&th.link, "MATCH SETTINGS");
  // Guests re-read every frame so their view follows the host. The host reads only until synced,
  // so per-frame reads do not overwrite the host's own edits.
  const bool host = np_call(t, &NpTable::is_lobby_host, 0) != 0;
  if (!host) {
    ImGui::SameLine();
    np_text(&th.text_dim, " (set by the host)");
    read_match_settings(m, t);
  } else {
    ImGui::Spacing();
    if (!g_lobby_settings_synced) read_match_settings(m, t);
  }

  // For guests, everything from here up to the last EndDisabled before Close is disabled.
  ImGui::BeginDisabled(!host);
  // The combo shows only with a positive count and both getters offered. The count is capped at
  // kNpChoiceRecords, and the preview stays "Unsupported connection type" when no listed id equals
  // the current one.
  const int type_count = np_call(t, &NpTable::connection_type_count, 0);
  if (type_count > 0 && np_offered(t, &NpTable::connection_type_at) &&
      np_offered(t, &NpTable::connection_type)) {
    const int current = np_call(t, &NpTable::connection_type, 0);
    const int shown = launcher_capped_count(type_count, kNpChoiceRecords);
    char preview[128];
    np_copy_line(preview, sizeof preview, "Unsupported connection type");
    for (int i = 0; i < shown; ++i) {
      int id = 0;
      // The labels are fetched from the table again on each frame the combo is open.
      const char* label = np_call(t, &NpTable::connection_type_at, nullptr, i, &id);
      if (label && id == current) {
        np_copy_line(preview, sizeof preview, label);
        break;
      }
    }
    // Labels come from the game: drawn as given, never as a label.
    if (mod_combo_begin("Connection type", preview, ImGui::CalcItemWidth())) {
      for (int i = 0; i < shown; ++i) {
        int id = 0;
        const char* label = np_call(t, &NpTable::connection_type_at, nullptr, i, &id);
        if (!label) continue;
        char item[128];
        np_copy_line(item, sizeof item, label);
        // PushID(i) keeps the identical "##type" ids distinct. The label is drawn afterwards with
        // TextUnformatted, so '%' or '##' in it is shown literally and never read as a format or
        // an id.
        ImGui::PushID(i);
        if (ImGui::Selectable("##type", id == current))
          np_call_void(t, &NpTable::set_connection_type, id);
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(item);
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
  }

  np_text(nullptr, "Manual Input Delay");
  ImGui::SameLine();
  np_text(&th.text_dim, "(frames)");
  // The manual flag lives only in the model; no table call is made when it changes. The value
  // input beside it is disabled while the flag is off.
  bool manual = m->input_delay_manual != 0;
  if (ImGui::Checkbox("##manual_input_delay", &manual)) m->input_delay_manual = manual;
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s",
                      "Off (default): at match start the host sets input delay from the highest "
                      "peer latency in the lobby.\n\nOn: use the frame value to the right for "
                      "every player.");
  ImGui::SameLine();
  ImGui::BeginDisabled(!m->input_delay_manual);
  ImGui::SetNextItemWidth(140.0f);
  int delay = m->input_delay;
  const bool delay_changed = ImGui::InputInt("##lobby_input_delay", &delay, 1);
  // Commits on a step or typed change and when editing ends. The value is clamped before it is
  // sent, so typing 25 sends 20 and typing 0 sends 2.
  if (delay_changed || ImGui::IsItemDeactivatedAfterEdit()) {
    m->input_delay = clamp_int(delay, 2, 20);
    np_call_void(t, &NpTable::set_input_delay, m->input_delay);
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  help_button("?##input_delay_help", kInputDelayHelp);

  ImGui::Spacing();
  np_text(nullptr, "Manual Input Prediction");
  ImGui::SameLine();
  np_text(&th.text_dim, "(frames)");
  // Disabled while can_start_match is false. This nests inside the host-only block, so a guest
  // sees it disabled in any case.
  ImGui::BeginDisabled(!m->can_start_match);
  bool manual_p = m->input_prediction_manual != 0;
  if (ImGui::Checkbox("##manual_input_prediction", &manual_p))
    m->input_prediction_manual = manual_p;
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s",
                      "Rollback invent runway P. Off (default): host sets P from peer RTT at match "
                      "start. On: use the frame value to the right.\n\nLocked when Disable "
                      "Rollback is on (delay-sync).");
  ImGui::SameLine();
  ImGui::BeginDisabled(!m->input_prediction_manual);
  ImGui::SetNextItemWidth(140.0f);
  int prediction = m->input_prediction;
  const bool p_changed = ImGui::InputInt("##lobby_input_prediction", &prediction, 1);
  if (p_changed || ImGui::IsItemDeactivatedAfterEdit()) {
    // Prediction is clamped to 2..16 before sending, so 40 sends 16.
    m->input_prediction = clamp_int(prediction, 2, 16);
    np_call_void(t, &NpTable::set_prediction, m->input_prediction);
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  help_button("?##input_prediction_help", kPredictionHelp);
  // Ends the can_start_match block that wraps the prediction row.
  ImGui::EndDisabled();

  // The checkbox shows the table's value when offered, else the saved setting. Toggling writes
  // both, so the setting and the lobby stay in step.
  if (launcher_model_multitap_analog_available(m)) {
    bool on = np_offered(t, &NpTable::multitap_analog)
                  ? np_call(t, &NpTable::multitap_analog, 0) != 0
                  : m->settings.multitap_analog != 0;
    if (ImGui::Checkbox("Multitap analog (hack)", &on)) {
      m->settings.multitap_analog = on ? 1 : 0;
      np_call_void(t, &NpTable::set_multitap_analog, on ? 1 : 0);
    }
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
      ImGui::SetTooltip("%s",
                        "Host-enforced DualShock sticks on multitap tap seats for this match "
                        "(match_caps.multitap_analog). Off = faithful digital taps. Peers apply "
                        "the host setting at launch.");
  }
  // Ends the host-only disabled block.
  ImGui::EndDisabled();

  ImGui::Spacing();
  // Clearing the flag lets end_flag_modal close the popup in this same frame.
  if (ImGui::Button(launcher_i18n_text("Close"), ImVec2(120.0f, 0.0f))) m->lobby_settings_open = 0;
  end_flag_modal(&m->lobby_settings_open);
}

// [SECTION] Swap seats?

void draw_swap_request(const LauncherTheme& th, const NpTable* t) {
  // Runs every frame whether or not the popup is open. The pending request is polled anew each
  // time.
  if (!np_offered(t, &NpTable::incoming_swap_request)) return;
  char name[64];
  memset(name, 0, sizeof name);
  int from = -1;
  // from stays -1 if the call does not set it, and the seat text is then skipped. The name is
  // zeroed and terminated so a short or unterminated fill is bounded.
  const int pending = np_call(t, &NpTable::incoming_swap_request, 0, (char*)name, sizeof name, &from);
  launcher_end_field(name);
  if (pending) {
    // While the decline pause lasts, a pending request is answered 0 (decline) right away and no
    // popup is drawn. Otherwise the popup opens only when no other modal is topmost, so a request
    // that arrives behind another dialog waits.
    if (np_clock_seconds() >= s_swap_decline_until) {
      if (!ImGui::IsPopupOpen("Swap seats?") && !ImGui::GetTopMostPopupModal())
        ImGui::OpenPopup("Swap seats?");
    } else {
      np_call_void(t, &NpTable::answer_swap_request, 0);
      return;
    }
  }
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal("Swap seats?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // The request went away while the popup was open, so the popup closes without an answer.
  if (!pending) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return;
  }
  char line[160];
  np_format(line, sizeof line, "%s wants to swap seats with you.", name[0] ? name : "Another player");
  np_text(nullptr, line);
  if (from >= 0) {
    // Seats at or above spectator_base are read as spectator slots. With base 4, from 5 reads "S2"
    // and from 1 reads "P2". A base of 0 or below treats every seat as a player seat.
    const int base = np_call(t, &NpTable::spectator_base, 0, 0);
    // Sums of game ints: 64-bit so that none can wrap.
    if (base > 0 && from >= base)
      np_format(line, sizeof line,
                "They are watching from S%lld; you would move there and they would take your "
                "seat.",
                (long long)from - (long long)base + 1);
    else
      np_format(line, sizeof line, "They are in P%lld; you would move there.", (long long)from + 1);
    np_text(&th.text_dim, line);
  }
  ImGui::Spacing();
  // Accepting sets no pause. Later requests still show.
  if (ImGui::Button("Swap", ImVec2(120.0f, 0.0f))) {
    np_call_void(t, &NpTable::answer_swap_request, 1);
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  // Declining answers 0 and starts a 30-second pause, during which new requests are declined
  // without asking.
  if (ImGui::Button("Keep my seat", ImVec2(140.0f, 0.0f))) {
    np_call_void(t, &NpTable::answer_swap_request, 0);
    s_swap_decline_until = np_clock_seconds() + 30.0;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

// [SECTION] Lobby Mods: host

// The lobby's list shows at most this many options of one feature (its
// whole set is on the features page), so that a feature claiming endless
// options cannot use up the frame's reads before the features after it.
constexpr int kLobbyFeatureOptions = 64;

// Every feature is read each frame. Any feature that fails to fetch or is not listed is skipped,
// and drawn counts the rows shown.
void draw_host_mods(LauncherModel* m, const LauncherTheme& th, const NpTable* t,
                    const RecompLauncherCModProvider* mods, float wrap) {
  np_text_wrapped(&th.text_dim, "Everyone in this lobby runs the mods you pick here.", wrap);
  ImGui::BeginChild("##lobby_mod_list", ImVec2(520.0f, 300.0f), ImGuiChildFlags_Border);
  const int count = mod_feature_count(mods);
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    RecompLauncherCModFeature f;
    if (!mod_feature_fetch(mods, i, &f) || !launcher_mod_feature_listed(mods, &f)) continue;
    ++drawn;
    // The ids are pushed by package and key, so features with the same key in different packages
    // do not collide. Both are popped at the end of the row.
    mod_push_id(f.package_id);
    mod_push_id(f.key);
    bool on = f.enabled != 0;
    if (ImGui::Checkbox("##en", &on)) {
      // There are three outcomes. With no setter, the unoffered action is noted. A refused call
      // records an error. On success, the local copy is updated so its options show this frame,
      // and the table is told the mod set changed.
      if (!mods->set_feature_enabled) {
        mod_note_unoffered(m, kModAskSwitch);
      } else if (!mods->set_feature_enabled(mods->user, f.package_id, &f, on ? 1 : 0)) {
        mod_note_error(m);
      } else {
        f.enabled = on ? 1 : 0;
        np_call_void(t, &NpTable::lobby_mods_changed);
      }
    }
    ImGui::SameLine();
    // Warning notes show as a "!" marker, with the note as a tooltip when it is non-empty.
    if (f.note_is_warning) {
      np_text(&th.warn, "!");
      if (f.note[0] && ImGui::IsItemHovered()) {
        char note[256];
        launcher_copy_utf8(note, sizeof note, f.note);
        ImGui::SetTooltip("%s", note);
      }
      ImGui::SameLine();
    }
    // The size is passed along with the name, so the text is bounded by the field.
    np_text(nullptr, f.name, sizeof f.name);
    if (f.package_name[0] || f.package_version[0]) {
      ImGui::SameLine();
      char pkg[256];
      // The package id stands in when the package name is empty, giving for example "(pkg 1.2)".
      np_format(pkg, sizeof pkg, "(%s %s)", f.package_name[0] ? f.package_name : f.package_id,
                f.package_version);
      np_text(&th.text_dim, pkg);
    }
    if (f.enabled && f.option_count > 0 && mods->feature_option_at) {
      ImGui::Indent();
      // The loop stops at the capped count, or earlier as soon as mod_frame_read returns false. An
      // option that fails to fetch is skipped while its index is still used.
      const int options = mod_bounded_count(f.option_count, "options", kLobbyFeatureOptions);
      for (int o = 0; o < options && mod_frame_read(); ++o) {
        RecompLauncherCModOption opt;
        if (!mod_feature_option_fetch(mods, f, o, &opt)) continue;
        ImGui::PushID(o);
        draw_mod_feature_option(m, f, opt);
        ImGui::PopID();
      }
      ImGui::Unindent();
    }
    ImGui::PopID();
    ImGui::PopID();
    ImGui::Separator();
  }
  // No row was shown. The message depends on whether any listed features exist at all.
  if (drawn == 0)
    np_text(&th.text_dim, launcher_mod_listed_feature_count(mods) > 0
                              ? "No mods enabled — vanilla match."
                              : "No mod features installed.");
  ImGui::EndChild();
}

// [SECTION] Lobby Mods: guest

// The download arrow: a shaft and a head, sized from the square.
void draw_arrow(ImVec2 p, float size, ImU32 colour) {
  // Proportions for a square of size s: the shaft runs from 0.2s to 0.6s down, the head from 0.5s
  // to 0.75s, and a base bar at 0.85s spans 0.2s to 0.8s across. For s = 20, the shaft runs from y
  // + 4 to y + 12.
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float cx = p.x + size * 0.5f;
  dl->AddLine(ImVec2(cx, p.y + size * 0.2f), ImVec2(cx, p.y + size * 0.6f), colour, 2.0f);
  dl->AddTriangleFilled(ImVec2(cx - size * 0.25f, p.y + size * 0.5f),
                        ImVec2(cx + size * 0.25f, p.y + size * 0.5f),
                        ImVec2(cx, p.y + size * 0.75f), colour);
  dl->AddLine(ImVec2(p.x + size * 0.2f, p.y + size * 0.85f),
              ImVec2(p.x + size * 0.8f, p.y + size * 0.85f), colour, 2.0f);
}

void draw_plan_row(LauncherModel* m, const LauncherTheme& th, const NpTable* t, int i,
                   const ModPlanEntry& e, bool can_download) {
  // States 0..99 are download percent and -2 is a failed download. -1 is used when the query is
  // not offered; it and any other value fall through to the arrow.
  const int state = np_offered(t, &NpTable::mod_plan_status)
                        ? np_call(t, &NpTable::mod_plan_status, 0, i)
                        : -1;
  ImGui::PushID(i);
  if (e.installed)
    np_text(&th.good, "OK");
  else
    np_text(&th.warn, "--");
  ImGui::SameLine();
  np_text(nullptr, e.name, sizeof e.name);
  ImGui::SameLine();
  // The strings are bounded by strnlen because the record fields may lack a NUL. The status suffix
  // takes "download failed" first, then the host's status, then "not installed".
  std::string tail(e.version, strnlen(e.version, sizeof e.version));
  if (state == -2)
    tail += "  — download failed";
  else if (e.status[0])
    tail += std::string("  — ") + std::string(e.status, strnlen(e.status, sizeof e.status));
  else if (!e.installed)
    tail += "  — not installed";
  if (e.built_in) tail += "  [built-in]";
  np_text(&th.text_dim, tail.c_str(), 512);

  const float sq = ImGui::GetTextLineHeight() + 4.0f;
  // Right-aligns the square, but never left of the cursor, so a long row pushes it right instead
  // of overlapping the text.
  ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - sq));
  // Terminated copies for the tooltip and message format strings.
  char name[64], version[32];
  np_copy_line(name, sizeof name, e.name);
  np_copy_line(version, sizeof version, e.version);
  // A percent in 0..99 shows a small progress bar in place of the arrow; 100 or more does not.
  if (state >= 0 && state <= 99) {
    ImGui::ProgressBar((float)state / 100.0f, ImVec2(sq, sq), "");
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Downloading… %d%%", state);
  } else if (!can_download) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(sq, sq));
    draw_arrow(p, sq, th_u32(th.text_dim, 0.45f));
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("%s %s cannot be downloaded from the host in this build", name, version);
  } else {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    // The invisible button supplies the hit area and hover. The highlight and the arrow are
    // painted over its rectangle.
    const bool clicked = ImGui::InvisibleButton("##get", ImVec2(sq, sq));
    const bool hovered = ImGui::IsItemHovered();
    if (hovered)
      ImGui::GetWindowDrawList()->AddRectFilled(p, ImVec2(p.x + sq, p.y + sq),
                                                th_u32(th.accent, 0.15f), 3.0f);
    draw_arrow(p, sq, th_u32(hovered ? th.accent : th.text));
    if (hovered) {
      // Fetching a mod runs the host's code here: say so where the click is.
      if (e.installed)
        ImGui::SetTooltip(
            "Get %s %s from the host again (replaces your copy — use this if the mod is not "
            "working)\nDownloading runs the host's code on your machine — only accept mods from "
            "a host you trust.",
            name, version);
      else
        ImGui::SetTooltip(
            "Download %s %s from the host\nDownloading runs the host's code on your machine — "
            "only accept mods from a host you trust.",
            name, version);
    }
    if (clicked) {
      // 0 clears any old error, and -2 means another download is running. Anything else, including
      // the -1 used when the call is not offered, reports a failed start.
      const int r = np_call(t, &NpTable::download_mod, -1, i);
      if (r == 0)
        m->mods_error[0] = 0;
      else if (r == -2)
        np_format(m->mods_error, sizeof m->mods_error,
                  "Already downloading — let it finish, then get %s.", name);
      else
        np_format(m->mods_error, sizeof m->mods_error, "Could not start the download for %s.",
                  name);
    }
  }

  // host_runs is split on newlines, and each piece gets its own "host runs:" line. "a\nbc" gives
  // "a" and "bc". A trailing newline adds no empty line, because s then equals end.
  if (e.host_runs[0]) {
    ImGui::Indent();
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460.0f);
    const char* s = e.host_runs;
    const char* end = e.host_runs + strnlen(e.host_runs, sizeof e.host_runs);
    while (s < end) {
      const char* nl = (const char*)memchr(s, '\n', (size_t)(end - s));
      const size_t len = nl ? (size_t)(nl - s) : (size_t)(end - s);
      char part[200];
      // Copies len characters plus the terminator, capped by the 200-byte buffer, so a longer
      // piece is cut short.
      np_copy_line(part, std::min(sizeof part, len + 1), s);
      ImGui::TextWrapped("host runs: %s", part);
      s += len + (nl ? 1 : 0);
    }
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Unindent();
  }
  ImGui::PopID();
  ImGui::Separator();
}

void draw_guest_mods(LauncherModel* m, const LauncherTheme& th, const NpTable* t,
                     const RecompLauncherCModProvider* mods, float wrap) {
  np_text_wrapped(&th.text_dim,
                  "The host picks this lobby's mods. You will run this set when the match starts.",
                  wrap);
  // The plan count is capped at kNpListRecords. Download support is assumed when the support query
  // is not offered.
  const int plan = np_count(t, &NpTable::mod_plan_count, kNpListRecords);
  const int missing = np_call(t, &NpTable::mod_plan_missing_count, 0);
  const int progress = np_offered(t, &NpTable::mod_download_progress)
                           ? np_call(t, &NpTable::mod_download_progress, -1)
                           : -1;
  const bool can_download = !np_offered(t, &NpTable::mod_download_supported) ||
                            np_call(t, &NpTable::mod_download_supported, 0) != 0;
  bool wrong_image = false;
  // Which packages are hidden, worked out at the first installed entry
  // that needs it and kept for the rest of the list.
  std::optional<std::unordered_set<std::string>> hidden;
  ImGui::BeginChild("##lobby_plan_list", ImVec2(520.0f, 260.0f), ImGuiChildFlags_Border);
  if (plan <= 0)
    np_text(&th.text_dim, "The host has not enabled any mods — vanilla match.");
  for (int i = 0; i < plan; ++i) {
    ModPlanEntry e;
    // Each record is zeroed before the fetch. A record that fails to fetch is skipped, and
    // np_terminate bounds its strings.
    memset(&e, 0, sizeof e);
    if (!np_call(t, &NpTable::mod_plan_at, 0, i, &e)) continue;
    np_terminate(&e);
    // The package id is the record's first field; it is ours to terminate.
    char package_id[96];
    memcpy(package_id, e.reserved_0, sizeof package_id);
    launcher_end_field(package_id);
    // The hidden set is fetched at most once per frame. Only installed entries are filtered;
    // missing ones always show, so the guest sees what blocks the match.
    if (e.installed) {
      if (!hidden) hidden = launcher_mod_hidden_packages(mods);
      if (hidden->count(package_id)) continue;
    }
    // A missing mod whose status mentions "image" adds the wrong-dump warning below.
    if (!e.installed && strstr(e.status, "image")) wrong_image = true;
    draw_plan_row(m, th, t, i, e, can_download);
  }
  ImGui::EndChild();

  // This whole block appears only while at least one mod is missing, including the transfer error
  // at its end.
  if (missing >= 1) {
    ImGui::Spacing();
    char line[512];
    np_format(line, sizeof line, "%d mod(s) unavailable. The match cannot start until they are.",
              missing);
    np_text_wrapped(&th.warn, line, wrap);
    if (wrong_image)
      np_text_wrapped(&th.warn,
                      "One or more mods target a different dump of this game than yours. "
                      "Downloading will not help — the host and you need the same disc image.",
                      wrap);
    if (!can_download) {
      np_text_wrapped(&th.text_dim,
                      "This build cannot download mods from the host yet. Install them yourself "
                      "to play. You can stay in the lobby — the match simply will not start until "
                      "every player has them.",
                      wrap);
    } else {
      np_format(line, sizeof line,
                "Download All fetches the %d missing mod(s) one after another; the arrow beside a "
                "row fetches just that one. Downloading runs the host's code on your machine — "
                "only accept mods from a host you trust.",
                missing);
      np_text_wrapped(&th.text_dim, line, wrap);
      // A running download (0..99) shows progress and Cancel in place of the download button.
      if (progress >= 0 && progress <= 99) {
        ImGui::ProgressBar((float)progress / 100.0f, ImVec2(320.0f, 0.0f));
        ImGui::SameLine();
        if (ImGui::Button("Cancel", ImVec2(100.0f, 0.0f)))
          np_call_void(t, &NpTable::cancel_mod_download);
      } else if (ImGui::Button(missing == 1 ? "Download" : "Download All", ImVec2(200.0f, 0.0f))) {
        // A return other than 0, including the -1 used when the call is not offered, stores the
        // not-started message.
        if (np_call(t, &NpTable::download_all_mods, -1) == 0)
          m->mods_error[0] = 0;
        else
          np_copy_line(m->mods_error, sizeof m->mods_error,
                       "The download did not start. Leave and re-join to be offered these mods, "
                       "or install them yourself.");
      }
    }
    char transfer[256];
    memset(transfer, 0, sizeof transfer);
    // The transfer buffer is zeroed, filled, then terminated. It is shown only when the call
    // succeeds and the text is non-empty.
    const int got = np_call(t, &NpTable::mod_transfer_error, 0, (char*)transfer, sizeof transfer);
    launcher_end_field(transfer);
    if (got && transfer[0]) {
      np_format(line, sizeof line, "Transfer failed: %s", transfer);
      np_text_wrapped(&th.warn, line, wrap);
    }
  }
  // The all-set line needs a non-empty plan. A vanilla plan shows only the message inside the
  // list.
  if (missing < 1 && plan > 0) {
    ImGui::Spacing();
    np_text(&th.good, "You have every mod this lobby needs.");
  }
}

void draw_lobby_mods(LauncherModel* m, const LauncherTheme& th, const NpTable* t) {
  const RecompLauncherCModProvider* mods = m->mods;
  // Without a mod provider the dialog is not drawn at all, and lobby_mods_open stays as it is.
  if (!mods) return;
  if (!begin_flag_modal("Lobby Mods", &m->lobby_mods_open, 0.0f)) return;
  const float wrap = 520.0f;
  // Host or guest view is chosen anew each frame, so a change of host switches the view at once.
  if (np_call(t, &NpTable::is_lobby_host, 0))
    draw_host_mods(m, th, t, mods, wrap);
  else
    draw_guest_mods(m, th, t, mods, wrap);
  // Both views write mods_error, and it stays shown until a later successful action clears it.
  if (m->mods_error[0]) {
    char line[256];
    np_copy_line(line, sizeof line, m->mods_error);
    np_text_wrapped(&th.warn, line, wrap);
  }
  ImGui::Spacing();
  if (ImGui::Button("Close", ImVec2(120.0f, 0.0f))) m->lobby_mods_open = 0;
  end_flag_modal(&m->lobby_mods_open);
}

}  // namespace

// [SECTION] Entry

void draw_lobby_dialogs(LauncherModel* model, const LauncherTheme& th) {
  // Without a netplay table nothing is drawn. Each dialog's opener waits while another modal is
  // topmost, so they take turns rather than stacking.
  const NpTable* t = np_table(model);
  if (!t) return;
  draw_lobby_settings(model, th, t);
  draw_swap_request(th, t);
  draw_lobby_mods(model, th, t);
}
