// The Assist Tools page (view 5): the host-mode switch, its note, the
// fast-forward speed and the game's global shortcuts with their key and
// controller bindings. Also whether a controller column can be offered and
// the PlayStation chord hint, which the controller page's shortcut table
// shares. The page keeps no state of its own.
//
// [SECTION] Controller column and chord hint
// [SECTION] Page
#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include "launcher/netplay_state.h"
#include "launcher/views.h"
#include "recompui_services.h"

namespace {

// Routes every visible text through the translation hook, so each label on the page passes through
// launcher_i18n_text before drawing.
const char* T(const char* text) { return launcher_i18n_text(text); }

// False when the model, its profile or the profile id is null; only the id "psx" counts as
// PlayStation.
bool is_psx(const LauncherModel* m) {
  return m && m->profile && m->profile->id && strcmp(m->profile->id, "psx") == 0;
}

void dim_text(const LauncherTheme& th, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

}  // namespace

// [SECTION] Controller column and chord hint

bool assist_pad_column_available(const LauncherModel* m) {
  // Any profile other than PlayStation always offers the controller column; only PlayStation needs
  // Player 1's pad to be present.
  if (!m || !m->profile || !m->profile->id || !is_psx(m)) return true;
  // Source 2 is the gamepad source, as the hidden-column message below shows; any other source
  // hides the column.
  if (m->settings.player_source[0] != 2) return false;
  const int id = m->pad_instance_id[0];
  const char* guid = m->settings.pad_guid[0];
  // A pad matches by its live instance id or, failing that, by a non-empty GUID, so a pad still
  // counts after reconnecting under a new instance id. At most 8 pads are scanned.
  for (int i = 0; i < g_pad_count && i < 8; ++i) {
    if (id != kNoPad && g_pads[i].instance_id == id) return true;
    // The compare is bounded by the size of the pad's GUID field, so it never reads past that
    // field.
    if (guid[0] && g_pads[i].guid[0] && strncmp(g_pads[i].guid, guid, sizeof g_pads[i].guid) == 0)
      return true;
  }
  return false;
}

void draw_assist_pad_chord_hint(const LauncherModel* m, const LauncherTheme& th) {
  // Only PlayStation shows the hint, and only when at least one binding exists.
  if (!m || m->assist_bind_count <= 0 || !m->profile || !is_psx(m)) return;
  const int n = m->assist_bind_count < 8 ? m->assist_bind_count : 8;
  for (int i = 0; i < n; ++i) {
    const int code = m->settings.assist_pads[i];
    // Codes 1..999 are single buttons, which the table shows as "select + <button>". For example,
    // codes {0, 5} show the hint because 5 is in range, while all-zero codes show nothing. The
    // hint is printed once, at the first match.
    if (code >= 1 && code <= 999) {
      dim_text(th, T("Single-button shortcuts fire with Select held; capture two buttons together "
                     "for a chord without Select."));
      return;
    }
  }
}

// [SECTION] Page

namespace {

void shortcut_table(LauncherModel* m, const LauncherTheme& th) {
  const bool pad_col = assist_pad_column_available(m);
  // Only the first 8 bindings are listed, the same cap the chord hint uses.
  const int n = m->assist_bind_count < 8 ? m->assist_bind_count : 8;
  if (ImGui::BeginTable("assist_binds", pad_col ? 3 : 2,
                        ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn(T("Action"), ImGuiTableColumnFlags_WidthFixed, 150.0f);
    ImGui::TableSetupColumn(T("Keyboard"), ImGuiTableColumnFlags_WidthFixed, 180.0f);
    if (pad_col) ImGui::TableSetupColumn(T("Controller"), ImGuiTableColumnFlags_WidthFixed, 180.0f);
    ImGui::TableHeadersRow();
    for (int i = 0; i < n; ++i) {
      ImGui::PushID(i);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      const char* label = m->assist_bind_names[i];
      ImGui::TextUnformatted(label ? label : "");
      ImGui::TableNextColumn();
      // A row is armed while an assist capture targets it; capture_pad then decides which of its
      // two cells shows the prompt.
      const bool armed = m->capture_active && m->capture_assist && m->capture_index == i;
      // Key names are shown whole ("Keypad #" is not cut at "##").
      char text[128];
      if (armed && !m->capture_pad) {
        snprintf(text, sizeof text, "%s", T("[ press a key... ]"));
      } else {
        const int code = m->settings.assist_keys[i];
        // Codes of 0 or below are unbound. A scancode SDL has no name for gives an empty name,
        // which also reads as "(unbound)".
        const char* name = code > 0 ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : "";
        snprintf(text, sizeof text, "%s", name && name[0] ? name : T("(unbound)"));
      }
      // The last argument picks the capture column: 0 for the keyboard, 1 for the controller.
      if (bind_button("key", text, 170.0f, false, th)) launcher_model_begin_assist_capture(m, i, 0);
      if (pad_col) {
        ImGui::TableNextColumn();
        if (armed && m->capture_pad) {
          snprintf(text, sizeof text, "%s", T("[ press a button... ]"));
        } else {
          const int code = m->settings.assist_pads[i];
          char pad[96];
          settings_pad_label(code, pad, sizeof pad);
          // This matches the chord hint: on PlayStation a single-button code fires only with
          // Select held, so its label says so.
          if (is_psx(m) && code >= 1 && code <= 999)
            snprintf(text, sizeof text, "select + %s", pad);
          else
            snprintf(text, sizeof text, "%s", pad);
        }
        if (bind_button("pad", text, 170.0f, false, th)) launcher_model_begin_assist_capture(m, i, 1);
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  // When the column is hidden, the note tells apart a gamepad source whose pad is missing from a
  // source that is not a gamepad.
  if (pad_col)
    draw_assist_pad_chord_hint(m, th);
  else
    dim_text(th, T(m->settings.player_source[0] == 2
                       ? "Controller shortcuts hidden: Player 1's gamepad is not connected."
                       : "Controller shortcuts hidden: set Player 1's input source to a gamepad."));
}

}  // namespace

void draw_assist_tools(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  // A zero size with AutoResizeY lets the bordered child grow to fit its content.
  if (ImGui::BeginChild("assist_tools_page", ImVec2(0, 0),
                        ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY)) {
    eyebrow_tracked(T("ASSIST TOOLS / CHEATS"));
    // Checkbox needs a bool, but the setting is an int, so it is copied out and written back as 0
    // or 1.
    bool on = m->settings.assist_enabled != 0;
    if (ImGui::Checkbox(T("Enable Assist Tools / Cheats"), &on)) m->settings.assist_enabled = on ? 1 : 0;
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
    ImGui::PushTextWrapPos(0.0f);
    if (m->assist_text && m->assist_text[0])
      ImGui::TextUnformatted(m->assist_text);
    else
      ImGui::TextUnformatted(T("This optional host mode enables game-specific convenience features. "
                               "The game window should disclose when it is active."));
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();

    // An empty range (min equal to or above max) hides the speed slider entirely.
    if (m->fast_forward_min < m->fast_forward_max) {
      ImGui::Dummy(ImVec2(0.0f, 8.0f));
      ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.link));
      ImGui::TextUnformatted(T("FAST-FORWARD SPEED"));
      ImGui::PopStyleColor();
      dim_text(th, T("Target emulation speed while Fast-forward is held or latched."));
      int speed = m->settings.fast_forward_speed;
      ImGui::SetNextItemWidth(360.0f);
      // AlwaysClamp keeps typed values within min..max, and the setting changes only when the
      // slider reports an edit.
      if (ImGui::SliderInt("##assist_fast_forward_speed", &speed, m->fast_forward_min,
                           m->fast_forward_max, "%dx", ImGuiSliderFlags_AlwaysClamp))
        m->settings.fast_forward_speed = speed;
    }

    if (m->assist_binds_offered) {
      ImGui::Dummy(ImVec2(0.0f, 8.0f));
      // The table reads assist_bind_names[i], so a null names array skips the whole section.
      if (m->assist_bind_count > 0 && m->assist_bind_names) {
        const bool controls = m->assist_controls_mode != 0;
        ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.link));
        ImGui::TextUnformatted(T(controls ? "ASSIST CONTROLS" : "HOST SHORTCUTS"));
        ImGui::PopStyleColor();
        dim_text(th, T(controls ? "Global controls; they only operate while Assist Tools is enabled."
                                : "Press a controller button or chord."));
        shortcut_table(m, th);
        if (ImGui::Button(T(controls ? "Reset Assist Controls" : "Reset Host Shortcuts")))
          launcher_model_reset_assist_bindings(m);
        if (m->capture_active && m->capture_assist) {
          ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
          ImGui::TextUnformatted(T("Listening... (Esc cancels, Backspace unbinds)"));
          ImGui::PopStyleColor();
        }
      }
    }
  }
  // Dear ImGui requires EndChild even when BeginChild returned false, so it sits outside the if.
  ImGui::EndChild();
}
