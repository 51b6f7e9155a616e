// Widgets the net-play pages share: texts from the game shown safely, country
// flags, the right-click player menu, read-only fields, the view-size combo,
// the mode cards and the chat panel of the room and the lobby server.
//
// Every text here comes from the game or from other players: it is copied
// no further than its field, its control characters become spaces so that
// it cannot forge lines, and it is drawn with TextUnformatted or "%s".
//
// [SECTION] Texts from the game
// [SECTION] Country flags
// [SECTION] Player menu
// [SECTION] Fields, combos and cards
// [SECTION] Chat
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "launcher/emoji_text.h"
#include "launcher/mods_common.h"
#include "launcher/netplay_ui.h"
#include "recomp_emoji_raster.h"
#include "recomp_moderation.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

// [SECTION] Texts from the game

void np_format(char* out, size_t size, const char* fmt, ...) {
  if (!out || size == 0) return;
  char big[2048];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(big, sizeof big, fmt, ap);
  va_end(ap);
  np_copy_line(out, size, big);
}

namespace {

// The display form of a game text: one line, emoji as pictures.
std::string display_line(const char* text, size_t field_size) {
  // Never a byte past the field: a field filled to the brim ends there, and
  // a character its end cuts goes whole.
  const size_t len = text ? strnlen(text, std::min<size_t>(field_size, 4096)) : 0;
  std::string line(len + 1, '\0');
  if (len) memcpy(line.data(), text, len);
  launcher_end_field(line.data(), line.size());
  launcher_blank_controls(line.data());
  std::string shown(line.size() * 2 + 8, '\0');
  emoji_display(line.c_str(), shown.data(), shown.size());
  shown.resize(strlen(shown.c_str()));
  return shown;
}

// The text cut between whole characters, with "..." after it, so that it
// is at most max_w wide (the whole text when it fits).
std::string fit_width(const std::string& text, float max_w) {
  if (ImGui::CalcTextSize(text.c_str(), text.c_str() + text.size()).x <= max_w) return text;
  const float room = max_w - ImGui::CalcTextSize("...").x;
  size_t keep = 0;
  for (size_t end = 0; end < text.size();) {
    size_t next = end + 1;
    while (next < text.size() && ((unsigned char)text[next] & 0xC0) == 0x80) ++next;
    if (ImGui::CalcTextSize(text.c_str(), text.c_str() + next).x > room) break;
    keep = end = next;
  }
  return text.substr(0, keep) + "...";
}

}  // namespace

void np_text(const LauncherColor* color, const char* text, size_t field_size) {
  const std::string shown = display_line(text, field_size);
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, th_vec(*color));
  ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
  if (color) ImGui::PopStyleColor();
}

void np_text_wrapped(const LauncherColor* color, const char* text, float wrap,
                     size_t field_size) {
  // For the launcher's own texts, whose line breaks are meant; a game text
  // goes through np_text (one line) instead.
  std::string own(text ? text : "", text ? strnlen(text, field_size) : 0);
  std::string shown(own.size() * 2 + 8, '\0');
  emoji_display(own.c_str(), shown.data(), shown.size());
  shown.resize(strlen(shown.c_str()));
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, th_vec(*color));
  ImGui::PushTextWrapPos(wrap > 0.0f ? ImGui::GetCursorPosX() + wrap : 0.0f);
  ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
  ImGui::PopTextWrapPos();
  if (color) ImGui::PopStyleColor();
}

// [SECTION] Country flags

void np_draw_country_flag(const LauncherTheme& th, const char* code) {
  if (!code || !code[0] || !code[1]) return;
  char a = code[0], b = code[1];
  if (a >= 'a' && a <= 'z') a = (char)(a - 'a' + 'A');
  if (b >= 'a' && b <= 'z') b = (char)(b - 'a' + 'A');
  if (a < 'A' || a > 'Z' || b < 'A' || b > 'Z') return;
  // A backend that draws colour emoji draws flags too; the DirectWrite one
  // does not, so it and the no-backend case ask the flag sheet.
  const char* backend = recomp_emoji_backend_name();
  const bool backend_flags =
      recomp_emoji_backend_available() && !(backend && strcmp(backend, "directwrite") == 0);
  if (!backend_flags && !recomp_emoji_flags_has(a, b)) {
    char letters[8];
    snprintf(letters, sizeof letters, "[%c%c]", a, b);
    np_text(&th.text_dim, letters);
    ImGui::SameLine(0.0f, 6.0f);
    return;
  }
  const unsigned char flag[9] = {0xF0, 0x9F, 0x87, (unsigned char)(0xA6 + (a - 'A')),
                                 0xF0, 0x9F, 0x87, (unsigned char)(0xA6 + (b - 'A')), 0};
  char shown[32];
  emoji_display(reinterpret_cast<const char*>(flag), shown, sizeof shown);
  ImGui::TextUnformatted(shown);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%c%c", a, b);
  ImGui::SameLine(0.0f, 6.0f);
}

// [SECTION] Player menu

void np_player_menu(LauncherModel* m, const LauncherTheme& th, const char* player_id,
                    const char* player_name, const char* message_id) {
  // LAN and Direct IP players have no accounts the lists could remember.
  if (!m || m->netplay_mode != 2) return;
  if (!ImGui::BeginPopupContextItem("##player_menu", ImGuiPopupFlags_MouseButtonRight)) return;
  char name[64];
  np_copy_line(name, sizeof name, player_name && player_name[0] ? player_name : "Player");
  np_text(&th.text_dim, name);
  ImGui::Separator();
  char id[40];
  launcher_copy_utf8(id, sizeof id, player_id);
  if (!id[0]) {
    np_text(&th.text_dim, "Signed-out players cannot be ignored:");
    np_text(&th.text_dim, "there is no account to remember.");
    ImGui::EndPopup();
    return;
  }
  const int level = recomp_moderation_level(id);
  if (ImGui::MenuItem("Ignore Player", nullptr, level != 0, level != 2))
    recomp_moderation_set(id, name, level == 0 ? 1 : 0);
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
    ImGui::SetTooltip("%s", level == 2 ? "Already blocked, which includes this"
                                       : "Hide their chat. They can still be in your lobby.");
  if (ImGui::MenuItem("Block Player", nullptr, level == 2))
    recomp_moderation_set(id, name, level == 2 ? 0 : 2);
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("%s",
                      "Hide their chat, hide them from the lists, and ask the matchmaker not to "
                      "pair you.");
  const NpTable* t = np_table(m);
  if (message_id && message_id[0] && np_offered(t, &NpTable::report_messages)) {
    ImGui::Separator();
    if (ImGui::MenuItem("Report Message...")) {
      launcher_copy_utf8(m->report_message_id, sizeof m->report_message_id, message_id);
      np_copy_line(m->report_player, sizeof m->report_player, name);
      m->report_note[0] = 0;
      m->report_error[0] = 0;
      m->report_reason = 0;
      m->report_modal_open = 1;
    }
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("%s",
                        "Send this line to the server's moderation queue. The server records "
                        "what IT relayed, not text from here.");
  }
  ImGui::Separator();
  if (ImGui::MenuItem("Moderation list...")) m->moderation_list_open = 1;
  ImGui::EndPopup();
}

// [SECTION] Fields, combos and cards

void np_copyable_readonly_input(const char* label, char* text, size_t size,
                                const LauncherTheme& th) {
  if (!text || size == 0) return;
  text[size - 1] = 0;
  ImVec4 frame = th_vec(th.control);
  frame.x *= 0.65f;
  frame.y *= 0.65f;
  frame.z *= 0.65f;
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, frame);
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, frame);
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, frame);
  ImGui::InputText(label, text, size, ImGuiInputTextFlags_ReadOnly);
  ImGui::PopStyleColor(4);
}

void np_view_size_selector(LauncherModel* m) {
  if (!m || !m->netplay_view_names || m->netplay_view_count <= 1) return;
  const int count = m->netplay_view_count;
  int& current = m->settings.netplay_view_index;
  auto name_of = [&](int i) -> const char* {
    const char* n = (i >= 0 && i < count) ? m->netplay_view_names[i] : nullptr;
    return n ? n : "";
  };
  char preview[128];
  np_copy_line(preview, sizeof preview, name_of(current));
  // The names are the game's: drawn as given, never as a label.
  if (mod_combo_begin("Your display##netplay_view", preview, 200.0f)) {
    for (int i = 0; i < count; ++i) {
      char item[128];
      np_copy_line(item, sizeof item, name_of(i));
      ImGui::PushID(i);
      if (ImGui::Selectable("##view", i == current)) current = i;
      ImGui::SameLine(0.0f, 0.0f);
      ImGui::TextUnformatted(item);
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  if (ImGui::IsItemHovered())
    ImGui::SetTooltip("%s", "Only changes your view. Other players can use a different size.");
  ImGui::Spacing();
}

bool np_mode_card(const LauncherTheme& th, const char* id, const char* title, const char* body,
                  float width, bool online, bool enabled) {
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float h = 150.0f;
  ImGui::PushID(id);
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::InvisibleButton("##card", ImVec2(width, h));
  ImGui::EndDisabled();
  const bool active = enabled && (ImGui::IsItemHovered() || ImGui::IsItemFocused());
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + width, p.y + h);
  dl->AddRectFilled(p, q, th_u32(active ? th.panel_hover : th.panel), 10.0f);
  const LauncherColor& edge = active ? (online ? th.accent : th.focus) : th.border;
  dl->AddRect(p, q, th_u32(edge), 10.0f, 0, active ? 2.0f : 1.0f);
  ImGui::SetCursorScreenPos(ImVec2(p.x + 20.0f, p.y + 18.0f));
  np_text(online ? &th.link : &th.text, title);
  ImGui::SetCursorScreenPos(ImVec2(p.x + 20.0f, p.y + 50.0f));
  np_text_wrapped(&th.text_dim, body, width - 48.0f);
  ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + 164.0f));
  ImGui::PopID();
  return clicked && enabled;
}

// [SECTION] Chat

bool np_chat_line_visible(const ChatLine& line) {
  if (line.own || line.system) return true;
  char id[sizeof line.sender_id];
  launcher_copy_utf8(id, sizeof id, line.sender_id);
  return !(id[0] && recomp_moderation_is_ignored(id));
}

int np_chat_send(LauncherModel* m, const ChatPanelIo& io, char* input, size_t size,
                 const char* failure_text) {
  if (!input || size == 0) return 0;
  input[size - 1] = 0;
  size_t len = strlen(input);
  while (len > 0 && input[len - 1] == ' ') input[--len] = 0;
  const char* start = input;
  while (*start == ' ') ++start;
  if (!*start) return 0;
  char plain[1024];
  emoji_restore(start, plain, sizeof plain);
  if (!io.send || io.send(io.user_data, plain) != 0) {
    if (m) np_copy_line(m->netplay_status, sizeof m->netplay_status, failure_text);
    return -1;
  }
  input[0] = 0;
  return 1;
}

void draw_chat_panel(LauncherModel* m, const LauncherTheme& th, const ChatPanelIo& io,
                     const char* panel_id, const char* title, const char* empty_text,
                     const char* hint, const char* failure_text, char* input,
                     uint32_t* last_sequence, uint8_t* refocus) {
  if (!m || !input || !last_sequence || !refocus) return;
  ImGui::PushID(panel_id);
  np_text(&th.link, title);
  ImGui::Spacing();
  const int n = io.count ? io.count(io.user_data) : 0;
  const float log_h = std::max(80.0f, ImGui::GetContentRegionAvail().y -
                                          (10.0f + ImGui::GetFrameHeight()));
  ImGui::BeginChild("##chat_log", ImVec2(0.0f, log_h), ImGuiChildFlags_Border);
  ImGui::PushTextWrapPos(0.0f);
  uint32_t sequence = 0;
  if (n <= 0) {
    np_text(&th.text_dim, empty_text);
  } else {
    const int shown = launcher_capped_count(n, kNpChatLines);
    for (int i = 0; i < shown; ++i) {
      ChatLine line;
      memset(&line, 0, sizeof line);
      if (!io.line_at || !io.line_at(io.user_data, i, &line)) continue;
      np_terminate(&line);
      sequence = line.sequence;
      ImGui::PushID(i);
      if (line.system) {
        const std::string text = display_line(line.text, sizeof line.text);
        ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
        ImGui::TextWrapped("%s", text.c_str());
        ImGui::PopStyleColor();
      } else if (np_chat_line_visible(line)) {
        const char* sender = line.sender[0] ? line.sender : "?";
        // The sender column has a maximum width, so that a long name never
        // squeezes the message to a letter a line.
        const float max_w = std::min(ImGui::GetFontSize() * 12.0f,
                                     ImGui::GetContentRegionAvail().x * 0.4f);
        const std::string name = fit_width(display_line(sender, sizeof line.sender), max_w);
        ImGui::PushStyleColor(ImGuiCol_Text, th_vec(line.own ? th.good : th.accent));
        ImGui::TextUnformatted(name.c_str(), name.c_str() + name.size());
        ImGui::PopStyleColor();
        if (!line.own) np_player_menu(m, th, line.sender_id, line.sender, line.message_id);
        ImGui::SameLine(0.0f, 6.0f);
        const std::string text = display_line(line.text, sizeof line.text);
        ImGui::TextWrapped("%s", text.c_str());
      }
      ImGui::PopID();
    }
  }
  if (sequence != *last_sequence) {
    ImGui::SetScrollHereY(1.0f);
    *last_sequence = sequence;
  }
  ImGui::PopTextWrapPos();
  ImGui::EndChild();

  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 72.0f - 8.0f);
  if (*refocus) {
    ImGui::SetKeyboardFocusHere();
    *refocus = 0;
  }
  const bool enter = ImGui::InputTextWithHint(
      "##chat_edit", hint, input, 256,
      ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackEdit,
      emoji_input_callback);
  if (enter) *refocus = 1;
  ImGui::SameLine(0.0f, 8.0f);
  const bool clicked = ImGui::Button(launcher_i18n_text("Send"), ImVec2(72.0f, 0.0f));
  if (enter || clicked) np_chat_send(m, io, input, 256, failure_text);
  ImGui::PopID();
}
