// The footer under every launcher view: PLAY or RESUME, QUIT GAME or the
// way into net play, the skip switch of the dashboard and Restore Defaults
// of the settings page; and the rules by which the lobby host's PLAY picks
// the input delay and the prediction window. The server list and the lobby
// room draw their own footers.
//
// [SECTION] Lobby match rules
// [SECTION] Separator and focus shortcut
// [SECTION] PLAY
// [SECTION] Entry
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/netplay_state.h"
#include "launcher/views.h"
#include "recompui_services.h"

// Sizes of the footer's button row.
static constexpr float kRowH = 46.0f;
static constexpr float kPlayW = 210.0f;
static constexpr float kSecondW = 170.0f;
static constexpr float kSecondGap = 12.0f;

// [SECTION] Lobby match rules

int lobby_auto_input_delay(bool rollback, int highest_latency_ms) {
  const int64_t latency = highest_latency_ms;
  if (rollback) {
    if (latency < 50) return 4;
    if (latency < 80) return 5;
    if (latency < 120) return 7;
    if (latency < 160) return 8;
    if (latency < 200) return 9;
    return 10;
  }
  // One frame per started 33 ms; 64-bit so that a huge latency cannot wrap.
  const int64_t frames = latency <= 0 ? 1 : (latency + 32) / 33;
  return static_cast<int>(std::min<int64_t>(20, frames + 3));
}

int lobby_auto_prediction(int input_delay) {
  // Clamped before adding, so that no delay can overflow the sum.
  return std::min(std::max(input_delay, 2), 12) + 4;
}

int lobby_highest_peer_latency(const RecompLauncherCNetplayCallbacks* table) {
  if (!table || !table->member_count || !table->member_at) return 0;
  const int count = np_count(table, &RecompLauncherCNetplayCallbacks::member_count, kNpRoomRecords);
  int highest = 0;
  bool any = false;
  for (int i = 0; i < count; ++i) {
    LobbyMember member;
    memset(&member, 0, sizeof member);
    if (!table->member_at(table->user_data, i, &member) || member.is_self) continue;
    if (!any || member.latency_ms > highest) highest = member.latency_ms;
    any = true;
  }
  return highest;
}

namespace {

// [SECTION] Separator and focus shortcut

void draw_separator(const LauncherTheme& th, float x, float y, float w) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 left = th_u32(th.border, 0.2f);
  const ImU32 right = th_u32(th.link, 0.7f);
  dl->AddRectFilledMultiColor(ImVec2(x, y), ImVec2(x + w, y + 1.5f), left, right, right, left);
}

// A press of the pad's right face button, its Start button or Backspace
// moves the focus onto the footer's next button, unless the user is typing,
// holding an item or looking at a popup.
bool focus_shortcut_pressed() {
  if (ImGui::GetIO().WantTextInput || ImGui::IsAnyItemActive()) return false;
  if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
    return false;
  return ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight, false) ||
         ImGui::IsKeyPressed(ImGuiKey_GamepadStart, false) ||
         ImGui::IsKeyPressed(ImGuiKey_Backspace, false);
}

}  // namespace

// [SECTION] PLAY

void footer_play_disabled_reason(const LauncherModel* m, char* out, size_t size) {
  const char* noun = m->medium_noun && m->medium_noun[0] ? m->medium_noun : "ROM";
  if (m->bios_name && launcher_model_bios_missing(m)) {
    snprintf(out, size, "Select the %s first", m->bios_name);
  } else if (m->bios_offered && !m->bios_ok) {
    snprintf(out, size, "%s", "Select a valid BIOS first (or Use OpenBIOS when this build allows it).");
  } else if (!m->rom_set || strcmp(m->rom_size_label, "--") == 0) {
    snprintf(out, size, "Select a valid %s first", noun);
  } else if (m->profile && m->profile->disc_console &&
             (m->disc_identity.verdict == 0 || m->disc_identity.verdict == 3)) {
    snprintf(out, size, "Select a verified %s first", noun);
  } else if (m->job_running) {
    snprintf(out, size, "%s", "Wait for the current setup job to finish");
  } else {
    snprintf(out, size, "Select a valid %s first", noun);
  }
}

namespace {

// PLAY pressed while enabled: the BIOS prompt, the mods, or the patch panel.
void play_pressed(LauncherModel* m) {
  if (launcher_model_bios_blocks_play(m)) {
    launcher_model_bios_play_prompt(m);
    return;
  }
  if (launcher_model_prepare_rom_patch(m)) {
    const RecompLauncherCModProvider* mods = m->mods;
    if (mods && mods->apply_mods) {
      if (mods->apply_mods(mods->user, launcher_model_effective_rom_path(m)))
        m->launch_action = 1;
      else
        mod_note_error(m);  // the launcher stays; the mods page shows why
      return;
    }
    m->launch_action = 1;
    return;
  }
  // The patch could not be prepared: show the patch panel and its message.
  if (m->rom_patch_offered && m->settings.rom_patch_enabled) launcher_model_set_view(m, 4);
}

void draw_play(LauncherModel* m, const FooterRow& row, bool focus_here) {
  const bool enabled = launcher_model_can_launch(m) || launcher_model_bios_blocks_play(m);
  ImGui::SetCursorScreenPos(ImVec2(row.x + row.w - kPlayW, row.t));
  if (focus_here) ImGui::SetKeyboardFocusHere();
  const char* label = launcher_i18n_text(m->opened_in_game ? "RESUME" : "PLAY");
  const bool pressed = neon_cta("##play", label, ImVec2(kPlayW, kRowH), enabled, true);
  ImGui::SetItemDefaultFocus();
  if (pressed) {
    play_pressed(m);
    return;
  }
  if (enabled || !ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  char reason[256];
  footer_play_disabled_reason(m, reason, sizeof reason);
  ImGui::SetTooltip("%s", reason);
  // A click on the disabled button leads into the setup wizard when offered.
  if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && m->setup_wizard_offered)
    m->setup_wizard_open = 1;
}

}  // namespace

// [SECTION] Entry

void draw_footer(LauncherModel* model, const LauncherTheme& theme) {
  if (!model) return;
  LauncherModel* m = model;
  const ImVec2 top = ImGui::GetCursorScreenPos();
  FooterRow row{top.x, top.y, ImGui::GetContentRegionAvail().x, 0.0f};
  row.t = row.y + 1.5f + 22.25f;
  draw_separator(theme, row.x, row.y, row.w);

  if (m->view == 3) {
    draw_footer_server_list(m, theme, row);
    return;
  }
  if (m->view == 7) {
    draw_footer_lobby(m, theme, row);
    return;
  }

  if (m->view == 0 && !console_is(m, "genesis")) {
    const float frame_h = ImGui::GetFrameHeight();
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.t + (kRowH - frame_h) * 0.5f));
    bool skip = m->settings.skip_launcher != 0;
    if (ImGui::Checkbox(launcher_i18n_text("Skip launcher on boot"), &skip))
      launcher_model_request_skip_toggle(m);
  }
  if (m->view == 1 && launcher_model_can_restore_defaults(m)) {
    ImGui::SetCursorScreenPos(ImVec2(row.x, row.t + 6.0f));
    if (ImGui::Button(launcher_i18n_text("Restore Defaults"), ImVec2(150.0f, 34.0f)))
      launcher_model_request_restore_defaults(m);
  }

  bool focus_next = focus_shortcut_pressed();
  const ImVec2 second_pos(row.x + row.w - kPlayW - kSecondGap - kSecondW, row.t);
  if (m->opened_in_game) {
    ImGui::SetCursorScreenPos(second_pos);
    if (focus_next) ImGui::SetKeyboardFocusHere();
    focus_next = false;
    if (ImGui::Button(launcher_i18n_text("QUIT GAME"), ImVec2(kSecondW, kRowH)))
      m->launch_action = 2;
  } else if (m->netplay_available && m->view >= 0 && m->view <= 2) {
    ImGui::SetCursorScreenPos(second_pos);
    if (focus_next) ImGui::SetKeyboardFocusHere();
    focus_next = false;
    if (ImGui::Button(launcher_i18n_text("NETPLAY"), ImVec2(kSecondW, kRowH)))
      launcher_model_set_view(m, 8);
  }
  // The net-play mode page has no PLAY.
  if (m->view == 8) return;
  draw_play(m, row, focus_next);
}
