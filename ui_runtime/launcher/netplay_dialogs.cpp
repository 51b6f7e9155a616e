// Dialogs of the net-play flow the window frame draws every frame: Automatch
// (pick a queue) with Match found, Player Name with the account sign-in, and
// Report Message.
//
// [SECTION] Report reasons
// [SECTION] Automatch and Match found
// [SECTION] Player name
// [SECTION] Report Message
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/netplay_ui.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

// [SECTION] Report reasons

namespace {

// Pairs the code sent with a report to the label shown in the Reason combo.
struct ReportReason {
  const char* code;
  const char* label;
};
// The model stores an index into this table, so reordering entries changes which code a stored
// index sends.
const ReportReason kReasons[] = {
    {"harassment", "Harassment"},         {"hate_speech", "Hate speech"},
    {"threats", "Threats"},               {"sexual_content", "Sexual content"},
    {"spam", "Spam"},                     {"cheating_claim", "Cheating claim"},
    {"other", "Something else"},
};
// Seven entries, so valid indices run from 0 to 6.
constexpr int kReasonCount = (int)(sizeof kReasons / sizeof kReasons[0]);

// Any index out of range falls back to 0: both -1 and 7 become 0, the "harassment" entry.
int reason_index(int index) { return (index >= 0 && index < kReasonCount) ? index : 0; }

}  // namespace

// Always returns one of the table's codes, since the index is clamped first.
const char* np_report_reason_code(int index) { return kReasons[reason_index(index)].code; }

// [SECTION] Automatch and Match found

namespace {

void draw_match_found(LauncherModel* m, const LauncherTheme& th, const NpTable* t) {
  // States 2 and 3 both mean a match exists. State 3 shows a waiting message, and state 2 shows
  // the countdown with Accept and Decline. Any other state closes the dialog.
  const int state = np_call(t, &NpTable::automatch_state, 0);
  const bool found = state == 2 || state == 3;
  if (!found) {
    // Set again on every frame, so the flag follows the automatch state.
    m->match_found_shown = 0;
    // A popup left open from an earlier state must be made current with BeginPopupModal before
    // CloseCurrentPopup can close it.
    if (ImGui::IsPopupOpen("Match found") && ImGui::BeginPopupModal("Match found")) {
      ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    return;
  }
  m->match_found_shown = 1;
  if (!dialog_begin("Match found", true, 0.0f)) return;
  AutomatchMatch info;
  // Zeroed so that fields the callback leaves unset read as empty, and np_terminate runs before
  // any field is read.
  memset(&info, 0, sizeof info);
  const bool have = np_call(t, &NpTable::automatch_match_info, 0, &info) != 0;
  np_terminate(&info);
  char name[64];
  // Copied through np_copy_line into a fixed 64-byte buffer, which is later used as a name in both
  // branches.
  np_copy_line(name, sizeof name, info.name);
  if (have) {
    np_draw_country_flag(th, info.country);
    np_text(nullptr, name[0] ? name : "Opponent");
    char line[160];
    if (info.handle[0]) {
      np_format(line, sizeof line, "@%s", info.handle);
      np_text(&th.text_dim, line);
    }
    ImGui::Spacing();
    if (info.queue[0]) {
      np_format(line, sizeof line, "Queue: %s", info.queue);
      np_text(&th.text_dim, line);
    }
    // A negative latency means the estimate is unknown.
    if (info.latency_ms < 0)
      np_text(&th.text_dim, "Estimated latency: unknown");
    else {
      np_format(line, sizeof line, "Estimated latency: ~%d ms", info.latency_ms);
      np_text(&th.text_dim, line);
    }
    ImGui::Spacing();
  } else {
    np_text(nullptr, "An opponent is ready.");
    ImGui::Spacing();
  }
  if (state == 3) {
    char line[160];
    np_format(line, sizeof line, "Waiting for %s to accept...",
              have && name[0] ? name : "the other player");
    np_text(&th.link, line);
    ImGui::Spacing();
    np_text(&th.text_dim, "If they decline you go back to the front of the queue, not the back.");
  } else {
    if (have) {
      char line[64];
      np_format(line, sizeof line, "Auto-declines in %ds", info.seconds_left);
      // The countdown switches to the warning colour at 5 seconds or less.
      np_text(info.seconds_left > 5 ? &th.text : &th.warn, line);
      ImGui::Spacing();
    }
    // The answer is 1 for accept and 0 for decline. The dialog stays up until automatch_state
    // leaves 2 and 3.
    if (ImGui::Button("Accept", ImVec2(140.0f, 34.0f)))
      np_call_void(t, &NpTable::automatch_answer, 1);
    ImGui::SameLine();
    if (ImGui::Button("Decline", ImVec2(140.0f, 34.0f)))
      np_call_void(t, &NpTable::automatch_answer, 0);
    np_text(&th.text_dim, "Declining or letting this lapse puts you on a short queue cooldown.");
  }
  dialog_end(true);
}

}  // namespace

void draw_netplay_automatch_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  // Without a callback table, neither Automatch nor Match found is drawn.
  if (!t) return;
  if (dialog_begin("Automatch", m->automatch_open != 0, 0.0f)) {
    np_text_wrapped(nullptr,
                    "Pick a queue. The server owns these settings for the whole match -- both "
                    "players agreed to them by queueing here, so neither side can change them "
                    "once a pair is found.",
                    420.0f);
    ImGui::Spacing();
    bool open = true;
    // The queue count comes from automatch_queue_count; zero or a negative value shows the warning
    // instead of the list.
    const int count = np_call(t, &NpTable::automatch_queue_count, 0);
    if (count <= 0) {
      np_text(&th.warn, "This server has no automatch queues.");
    } else if (np_offered(t, &NpTable::automatch_queue_at)) {
      // The listed count is capped at kNpChoiceRecords, however many queues the server reports.
      const int shown = launcher_capped_count(count, kNpChoiceRecords);
      // Once a queue is chosen, open turns false and no further rows are drawn that frame.
      for (int i = 0; i < shown && open; ++i) {
        AutomatchQueue q;
        memset(&q, 0, sizeof q);
        // A queue that fails to fetch is skipped, and the other rows are still listed.
        if (!np_call(t, &NpTable::automatch_queue_at, 0, i, &q)) continue;
        np_terminate(&q);
        ImGui::PushID(i);
        // The label is the server's text: the button's own label is an ID.
        char label[64];
        // Uses the queue's id when the server gives no label.
        np_copy_line(label, sizeof label, q.label[0] ? q.label : q.id);
        if (text_button("##queue", label, ImVec2(280.0f, 34.0f))) {
          np_automatch_queue(m, &q);
          m->automatch_open = 0;
          open = false;
        }
        if (q.description[0]) np_text(&th.text_dim, q.description, sizeof q.description);
        if (q.release[0]) {
          char rel[80];
          np_format(rel, sizeof rel, "Release %s", q.release);
          np_text(&th.text_dim, rel);
        }
        ImGui::Spacing();
        ImGui::PopID();
      }
    }
    if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
      m->automatch_open = 0;
      open = false;
    }
    // Passes false when a queue or Cancel closed the dialog this frame, so it ends closed.
    dialog_end(open && m->automatch_open);
  }
  // Drawn whether or not the Automatch dialog is open, so Match found can appear after the queue
  // dialog has closed.
  draw_match_found(m, th, t);
}

// [SECTION] Player name

int np_save_player_name(LauncherModel* m, const char* text) {
  // Returns 1 only when the name is taken, and then closes the modal and clears the error. A null
  // model, a null text or an empty text returns 0 and changes nothing.
  if (!m || !text || !text[0]) return 0;
  // Sized like settings.player_name, so the copied name fits the field it may be stored in.
  char name[sizeof m->settings.player_name];
  np_copy_line(name, sizeof name, text);
  const NpTable* t = np_table(m);
  // The rejection check runs before any state changes, for both signed-in and signed-out players.
  if (t && np_call(t, &NpTable::name_rejected, 0, (const char*)name) != 0) {
    np_copy_line(m->name_error, sizeof m->name_error,
                 "That name can't be used. Please pick another one.");
    return 0;
  }
  // Counts as signed in only when sign-in is offered, signin_state is offered, and the state is 2.
  const bool signed_in = t && np_call(t, &NpTable::signin_offered, 0) != 0 &&
                         np_offered(t, &NpTable::signin_state) &&
                         np_call(t, &NpTable::signin_state, 0) == 2;
  if (signed_in) {
    // The account's name changes; the local name stays for signed-out play.
    if (np_call(t, &NpTable::set_account_display_name, 0, (const char*)name) != 0) {
      np_copy_line(m->name_error, sizeof m->name_error,
                   "That name can't be used. Please pick another one.");
      return 0;
    }
    np_call_void(t, &NpTable::set_player_name, (const char*)name);
  } else {
    char old_default[96];
    // The precision bounds the read to the field's size. For example, with the name "Ann",
    // old_default becomes "Ann's Lobby".
    np_format(old_default, sizeof old_default, "%.*s's Lobby", (int)sizeof m->settings.player_name,
              m->settings.player_name);
    // An empty lobby name counts as not custom. With the name "Ann" and the lobby "Ann's Lobby",
    // renaming to "Bo" gives "Bo's Lobby", while a lobby called "Fun Room" is kept.
    const bool custom = m->lobby_name[0] && strcmp(m->lobby_name, old_default) != 0;
    launcher_copy_utf8(m->settings.player_name, sizeof m->settings.player_name, name);
    if (!custom)
      np_format(m->lobby_name, sizeof m->lobby_name, "%s's Lobby", np_effective_name(m));
    // Passes the stored copy, which is what launcher_copy_utf8 kept, rather than the local buffer.
    np_call_void(t, &NpTable::set_player_name, (const char*)m->settings.player_name);
  }
  m->name_modal_open = 0;
  m->name_error[0] = 0;
  return 1;
}

void draw_netplay_player_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  if (!m || !dialog_begin("Player Name", m->name_modal_open != 0, 0.0f)) return;
  const NpTable* t = np_table(m);
  // Both signin_state and signin_offered must be present for the account panel to show.
  const bool offered = np_offered(t, &NpTable::signin_state) &&
                       np_call(t, &NpTable::signin_offered, 0) != 0;
  const char* label = "Player name";
  if (offered) {
    // State 2 shows the signed-in account, and state 1 shows the waiting message. Any other state
    // shows the sign-in button, and state 3 also shows the sign-in error.
    const int state = np_call(t, &NpTable::signin_state, 0);
    if (state == 2) {
      char who[128];
      np_copy_line(who, sizeof who, np_call(t, &NpTable::signed_in_name, nullptr));
      np_text(&th.text_dim, "Signed in as");
      ImGui::SameLine(0.0f, 6.0f);
      np_text(&th.good, who[0] ? who : "Signed in");
      char handle[64];
      np_copy_line(handle, sizeof handle, np_call(t, &NpTable::signed_in_handle, nullptr));
      if (handle[0]) {
        char at[80];
        np_format(at, sizeof at, "@%s", handle);
        ImGui::SameLine(0.0f, 6.0f);
        np_text(&th.text_dim, at);
      }
      // Sign out only calls the provider; the panel changes on a later frame, once signin_state
      // reports the new state.
      if (ImGui::Button("Sign out", ImVec2(120.0f, 0.0f))) {
        np_call_void(t, &NpTable::sign_out);
        m->name_error[0] = 0;
      }
      label = "Display name (other players see this)";
    } else if (state == 1) {
      np_text(&th.link, "Waiting for Discord…");
      np_text_wrapped(&th.text_dim,
                      "Finish signing in on the page that opened in your browser, then come back "
                      "here.",
                      360.0f);
    } else {
      np_text_wrapped(&th.text_dim,
                      "Sign in with Discord so your name is yours across sessions. Optional — "
                      "you can play as a guest.",
                      360.0f);
      // The button is always drawn, but a press does nothing unless begin_signin is offered.
      if (ImGui::Button("Sign in with Discord", ImVec2(200.0f, 0.0f)) &&
          np_offered(t, &NpTable::begin_signin)) {
        // A nonzero answer means the sign-in did not start; signin_error's text is shown, or a
        // fixed message when it is empty.
        if (np_call(t, &NpTable::begin_signin, 0) != 0) {
          char why[128];
          np_copy_line(why, sizeof why, np_call(t, &NpTable::signin_error, nullptr));
          np_copy_line(m->name_error, sizeof m->name_error,
                       why[0] ? why : "Could not start the sign-in.");
        } else {
          m->name_error[0] = 0;
        }
      }
      if (state == 3) {
        char why[256];
        np_copy_line(why, sizeof why, np_call(t, &NpTable::signin_error, nullptr));
        if (why[0]) {
          ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 360.0f);
          ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
          ImGui::TextWrapped("%s", why);
          ImGui::PopStyleColor();
          ImGui::PopTextWrapPos();
        }
      }
    }
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
  }
  np_text(&th.text_dim, label);
  ImGui::SetNextItemWidth(320.0f);
  // Forces the edit buffer to end in a terminator before InputText reads it.
  m->netplay_name_edit[sizeof m->netplay_name_edit - 1] = 0;
  const bool enter = ImGui::InputText("##player_name", m->netplay_name_edit,
                                      sizeof m->netplay_name_edit,
                                      ImGuiInputTextFlags_EnterReturnsTrue);
  // Any edit clears the error, so an error is shown only on frames where the field was not edited.
  if (ImGui::IsItemEdited()) {
    m->name_error[0] = 0;
  } else if (m->name_error[0]) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 320.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    char line[128];
    np_copy_line(line, sizeof line, m->name_error);
    ImGui::TextWrapped("%s", line);
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
  }
  ImGui::Spacing();
  bool open = true;
  // Cancel restores the field to the current effective name. If that is empty, the prompt flag is
  // reset and the launcher switches to view 0.
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    const char* name = np_effective_name(m);
    launcher_copy_utf8(m->netplay_name_edit, sizeof m->netplay_name_edit, name);
    m->name_modal_open = 0;
    m->name_error[0] = 0;
    if (!m->netplay_name_edit[0]) {
      m->name_prompted = 0;
      launcher_model_set_view(m, 0);
    }
    open = false;
  }
  ImGui::SameLine();
  const bool have_text = m->netplay_name_edit[0] != 0;
  // Save is disabled while the field is empty, and Enter is ignored then as well.
  ImGui::BeginDisabled(!have_text);
  const bool save = ImGui::Button("Save", ImVec2(120.0f, 0.0f));
  ImGui::EndDisabled();
  // open is already false after Cancel, so a Cancel and a Save in the same frame end as a Cancel.
  if (open && have_text && (save || enter) && np_save_player_name(m, m->netplay_name_edit))
    open = false;
  dialog_end(open && m->name_modal_open);
}

// [SECTION] Report Message

void draw_netplay_report_modal(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  if (!m || !dialog_begin("Report Message", m->report_modal_open != 0, 520.0f)) return;
  np_text(&th.text_dim, "Reporting a message from");
  ImGui::SameLine(0.0f, 5.0f);
  np_text(nullptr, m->report_player, sizeof m->report_player);
  ImGui::Spacing();
  // The stored reason is clamped before it indexes kReasons below.
  m->report_reason = reason_index(m->report_reason);
  np_text(&th.text_dim, "Reason");
  ImGui::SetNextItemWidth(260.0f);
  if (ImGui::BeginCombo("##report_reason", kReasons[m->report_reason].label)) {
    for (int i = 0; i < kReasonCount; ++i)
      if (ImGui::Selectable(kReasons[i].label, i == m->report_reason)) m->report_reason = i;
    ImGui::EndCombo();
  }
  ImGui::Spacing();
  np_text(&th.text_dim, "Anything to add (optional)");
  ImGui::SetNextItemWidth(460.0f);
  // Forces the note buffer to end in a terminator before InputText reads it.
  m->report_note[sizeof m->report_note - 1] = 0;
  ImGui::InputTextWithHint("##report_note", "What happened, in a sentence", m->report_note,
                           sizeof m->report_note);
  ImGui::Spacing();
  np_text_wrapped(&th.text_dim,
                  "The server already has the message and records its own copy, along with a "
                  "little of the conversation around it. Nothing is sent from here except the "
                  "reason and your note.",
                  460.0f);
  if (m->report_error[0]) {
    ImGui::Spacing();
    np_text(&th.warn, m->report_error, sizeof m->report_error);
  }
  ImGui::Spacing();
  bool open = true;
  if (ImGui::Button("Cancel", ImVec2(120.0f, 0.0f))) {
    m->report_modal_open = 0;
    open = false;
  }
  ImGui::SameLine();
  const NpTable* t = np_table(m);
  // Forces the id to end in a terminator. Sending needs both the report_messages callback and a
  // non-empty message id.
  m->report_message_id[sizeof m->report_message_id - 1] = 0;
  const bool can_send = np_offered(t, &NpTable::report_messages) && m->report_message_id[0];
  ImGui::BeginDisabled(!can_send);
  const bool send = ImGui::Button("Send Report", ImVec2(150.0f, 0.0f));
  ImGui::EndDisabled();
  if (open && send && can_send) {
    const char* ids[1] = {m->report_message_id};
    // Sends one message id with the reason's code and the note, and only a result of 0 counts as
    // sent.
    const int r = np_call(t, &NpTable::report_messages, -1, (const char* const*)ids, 1,
                          np_report_reason_code(m->report_reason), (const char*)m->report_note);
    if (r == 0) {
      m->report_modal_open = 0;
      open = false;
      // On success the modal closes and the confirmation goes to the net-play status line; on
      // failure the modal stays open and shows the error.
      np_copy_line(m->netplay_status, sizeof m->netplay_status,
                   "Report sent to the moderation queue.");
    } else {
      np_copy_line(m->report_error, sizeof m->report_error,
                   "Could not send the report. Are you still connected?");
    }
  }
  dialog_end(open);
}
