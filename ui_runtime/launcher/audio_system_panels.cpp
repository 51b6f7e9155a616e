// The audio and system panels of the Settings page: sample rate, volume,
// output device, high-quality SPU, MSU-1 music and language; the BIOS
// choice (a BIOS the game names, or any BIOS file with OpenBIOS as the
// fallback) and the PlayStation's "Optimize FMV Playback" job.
//
// [SECTION] Helpers
// [SECTION] Audio
// [SECTION] System
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "launcher/media_pickers.h"
#include "launcher/pick_requests.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Helpers

namespace {

const char* tr(const char* text) { return launcher_i18n_text(text); }

// A path (or the placeholder) left-elided to max_width, in colour.
void elided(const LauncherColor& color, const char* text, float max_width) {
  // The 600-byte buffer takes the elided copy. elide_left cuts from the front, so the end of a
  // long path stays visible within max_width.
  char shown[600];
  elide_left(text, max_width, shown, sizeof shown);
  ImGui::AlignTextToFramePadding();
  text_coloured(color, shown);
}

// Moves the cursor on the current line so that an item of width w ends at
// the region's right edge.
void msu1_folder_done(LauncherModel* m, const char* path) {
  // A null path leaves the stored folder unchanged. Any other path goes to the model as the MSU-1
  // directory.
  if (path) launcher_model_set_msu1_dir(m, path);
}

}  // namespace

// [SECTION] Audio

void draw_audio_controls(LauncherModel* m, const LauncherTheme& th) {
  // A null model draws nothing.
  if (!m) return;
  eyebrow_tracked(tr("AUDIO"));
  // The sample rate row appears only when there is no profile or the profile's audio_trait is
  // unset.
  if (!(m->profile && m->profile->audio_trait)) {
    row_label_right("Sample rate", th, 150.0f);
    if (text_button("##freq", tr(launcher_model_freq_label(m)), ImVec2(150.0f, 30.0f)))
      launcher_model_cycle_freq(m);
  }

  row_label_right("Volume", th, 150.0f);
  ImGui::PushID("vol");
  ImGui::BeginGroup();
  // The minus press is kept and acted on only after both buttons are drawn and the group is
  // closed. If both report a press in one frame, plus wins.
  const bool minus = ImGui::Button("-", ImVec2(32.0f, 30.0f));
  ImGui::SameLine(0.0f, 6.0f);
  const float slot_x = ImGui::GetCursorPosX();
  char volume[24];
  // The percent sign is passed as an argument rather than written in the format string. For
  // example, volume 75 gives "75%".
  snprintf(volume, sizeof volume, "%d%s", static_cast<int>(m->settings.volume), "%");
  // This centres the text in a 74-pixel slot between the buttons. A 30-pixel-wide "75%" starts (74
  // - 30) / 2 = 22 pixels in. Text wider than 74 is clamped to offset 0 instead of going negative.
  ImGui::SetCursorPosX(slot_x + std::max(0.0f, (74.0f - ImGui::CalcTextSize(volume).x) * 0.5f));
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(volume);
  ImGui::SameLine(0.0f, 0.0f);
  // The plus button sits at a fixed x, the slot start plus 74 plus 6, so it stays put as the
  // number's width changes.
  ImGui::SetCursorPosX(slot_x + 74.0f + 6.0f);
  const bool plus = ImGui::Button("+", ImVec2(32.0f, 30.0f));
  ImGui::EndGroup();
  ImGui::PopID();
  if (plus)
    launcher_model_volume_delta(m, 5);
  else if (minus)
    launcher_model_volume_delta(m, -5);

  // The device list needs both a positive count and a names array.
  if (m->audio_device_count > 0 && m->audio_device_names) {
    row_label("Output device", th);
    if (text_combo_begin("##audiodev", tr(launcher_model_audio_device_label(m)),
                         ImGui::GetContentRegionAvail().x)) {
      // Id 0 is the system default. It shows as selected when the stored device string is empty,
      // and picking it stores "". Real devices use i + 1 so their ids never collide with it.
      if (combo_entry(0, tr("(system default)"), m->settings.audio_device[0] == 0))
        launcher_model_set_audio_device(m, "");
      for (int i = 0; i < m->audio_device_count; ++i) {
        const char* name = m->audio_device_names[i];
        // Null or empty names are skipped, but the loop index still advances, so each entry's id
        // stays tied to its device index.
        if (!name || !name[0]) continue;
        if (combo_entry(i + 1, name, strcmp(name, m->settings.audio_device) == 0))
          launcher_model_set_audio_device(m, name);
      }
      ImGui::EndCombo();
    }
  }

  if (m->spu_hq_offered) {
    row_label_right("High-quality SPU", th, ImGui::GetFrameHeight());
    // The checkbox edits a local copy. The model is asked to toggle instead of having the setting
    // written here.
    bool on = m->settings.spu_hq != 0;
    if (ImGui::Checkbox("##spuhq", &on)) launcher_model_toggle_spu_hq(m);
  }

  if (m->msu1_offered) {
    ImGui::PushID("msu1");
    bool on = m->settings.msu1_enabled != 0;
    if (ImGui::Checkbox(tr("Enable MSU-1 music"), &on)) launcher_model_toggle_msu1(m);
    // The "(?)" marker and its tooltip appear only for a non-empty note.
    if (m->msu1_note && m->msu1_note[0]) {
      ImGui::SameLine(0.0f, 6.0f);
      text_coloured(th.accent, "(?)");
      item_tooltip(m->msu1_note, 0, 360.0f);
    }
    ImGui::SameLine(0.0f, 14.0f);
    const char* dir = m->settings.msu1_dir[0] ? m->settings.msu1_dir : tr("(not set)");
    // The path width leaves room for the 78-pixel Browse button plus pad_y, with a floor of 50.
    // For example, 400 available and pad_y 8 gives 314.
    elided(th.text_dim, dir, std::max(50.0f, ImGui::GetContentRegionAvail().x - 78.0f - th.pad_y));
    ImGui::SameLine();
    align_right(78.0f);
    if (text_button("##browse", tr("Browse"), ImVec2(78.0f, 30.0f)))
      ui_pick_folder(m, tr("Select MSU-1 music folder"),
                     [m](const char* path) { msu1_folder_done(m, path); });
    ImGui::PopID();
  }

  if (m->language_count >= 1) {
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    eyebrow_tracked(tr("LOCALIZATION"));
    row_label_right("Language", th, 150.0f);
    if (text_button("##language", tr(launcher_model_language_label(m)), ImVec2(150.0f, 30.0f)))
      launcher_model_cycle_language(m);
  }
}

void panel_audio_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  // Any optional row (SPU, languages, devices) or a single-column layout sets the second argument
  // of settings_panel_begin.
  const bool grow = m->spu_hq_offered || m->language_count > 0 || m->audio_device_count > 0 ||
                    !g_settings_two_col;
  if (settings_panel_begin("audio", grow)) draw_audio_controls(m, *th);
  // EndChild is called whether or not the begin call returned true, which keeps ImGui's child
  // stack balanced.
  ImGui::EndChild();
}

// [SECTION] System

namespace {

constexpr float kSysButtonH = 34.0f;

// What the page keeps between frames of one run: the warning under the BIOS
// row when the last file picked there was refused.
struct SystemState {
  unsigned run = 0;
  char bios_warn[160] = {};
};
// This is the one file-level instance shared by the pick request, its callback and both BIOS rows.
SystemState s_system;

SystemState& system_state() {
  // Every access passes the state through media_run_reset before returning it.
  media_run_reset(s_system);
  return s_system;
}

// Asks for a BIOS file; a refused one is reported under the BIOS row.
void pick_bios(LauncherModel* m, const char* title) {
  SystemState& st = system_state();
  // Starting a new pick clears any warning from an earlier refusal.
  st.bios_warn[0] = 0;
  // The run number is captured now. The callback does nothing if the run has changed by the time
  // it fires, so an old refusal never shows on a later run.
  const unsigned run = st.run;
  request_bios_picker(m, title, false, [run]() {
    SystemState& now = system_state();
    if (now.run != run) return;
    launcher_copy_utf8(now.bios_warn, sizeof now.bios_warn,
                       tr("That path is too long (512 bytes or more); nothing was changed."));
  });
}

// The BIOS row: label, the value left-elided before a right-aligned button
// of width button_w; true when the button was clicked.
bool bios_row(LauncherModel* m, const LauncherTheme& th, const char* placeholder,
              const char* button_id, const char* caption, float button_w) {
  row_label("BIOS", th);
  // The value text gets whatever width remains after the button and pad_y, never less than 50.
  const float room = std::max(50.0f, ImGui::GetContentRegionAvail().x - button_w - th.pad_y);
  if (m->settings.bios_path[0])
    elided(th.text, m->settings.bios_path, room);
  else
    elided(th.text_dim, placeholder, room);
  ImGui::SameLine();
  align_right(button_w);
  return text_button(button_id, caption, ImVec2(button_w, kSysButtonH));
}

void named_bios(LauncherModel* m, const LauncherTheme& th) {
  // The placeholder is shown only when no path is stored. It reflects whether the model's bios_ok
  // flag is set.
  const char* placeholder = tr(m->bios_ok ? "Found automatically" : "Not selected");
  if (bios_row(m, th, placeholder, "##select_bios", tr("Select BIOS..."), 120.0f))
    pick_bios(m, named_bios_picker_title(m));
  warning_line(system_state().bios_warn, th);

  // A non-empty bios_message replaces the built status. Otherwise the status is the name plus "OK"
  // or "required", for example "bios.bin required".
  std::string status;
  if (m->bios_message[0])
    status = m->bios_message;
  else
    status = std::string(m->bios_name) + " " + tr(m->bios_ok ? "OK" : "required");
  ImGui::PushTextWrapPos(0.0f);
  // The good colour needs bios_ok and no rejection. Any other combination uses the warn colour.
  text_coloured(m->bios_ok && !m->bios_rejected ? th.good : th.warn, status.c_str());
  ImGui::PopTextWrapPos();

  // Clear appears only while a path is set. Requesting an empty path removes the selection.
  if (m->settings.bios_path[0]) {
    if (ImGui::Button(tr("Clear"), ImVec2(0.0f, kSysButtonH)))
      launcher_model_request_bios_path(m, "");
    const std::string tip = std::string("Forget this file and look for ") + m->bios_name +
                            " automatically (beside the game, then in bios/).";
    item_tooltip(tip.c_str(), 0);
  }
}

void optimize_fmv(LauncherModel* m, const LauncherTheme& th) {
  ImGui::Dummy(ImVec2(0.0f, 14.0f));
  ImGui::PushTextWrapPos(0.0f);
  text_coloured(th.text_dim,
          tr("Train this PC on the intro FMV, then rebuild with profile-guided optimization. "
             "Safe for rollback netplay \xE2\x80\x94 each peer may optimize independently."));
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0.0f, 8.0f));
  // The button is enabled only with a ROM set, a non-empty ROM path, a size label other than "--",
  // and no job running.
  const bool enabled = m->rom_set && m->rom_path[0] && strcmp(m->rom_size_label, "--") != 0 &&
                       !m->job_running;
  ImGui::BeginDisabled(!enabled);
  const bool clicked = ImGui::Button(tr("Optimize FMV Playback"), ImVec2(0.0f, kSysButtonH));
  ImGui::EndDisabled();
  // When disabled, the tooltip explains why and the function returns before any click handling.
  // AllowWhenDisabled lets the tooltip show over the greyed button.
  if (!enabled) {
    item_tooltip(m->job_running ? "A build job is already running." : "Select a disc image first.",
                 ImGuiHoveredFlags_AllowWhenDisabled);
    return;
  }
  if (clicked) launcher_model_request_pgo_optimize(m);
  item_tooltip("Instrument \xE2\x86\x92 play intro (~3 min) \xE2\x86\x92 rebuild with PGO. Uses "
               "existing generated C (no setup wizard).",
               0);
}

void generic_bios(LauncherModel* m, const LauncherTheme& th) {
  const bool gba = console_is(m, "gba");
  const bool psx = console_is(m, "psx");
  const bool chosen = m->settings.bios_path[0] != 0;
  // The GBA placeholder is translated. Every other console shows the literal "OpenBIOS".
  if (bios_row(m, th, gba ? tr("Retail GBA BIOS required") : "OpenBIOS", "##browse_bios",
               tr("Browse"), 96.0f))
    pick_bios(m, tr(gba ? "Select Game Boy Advance BIOS (gba_bios.bin)" : "Select BIOS file"));
  warning_line(system_state().bios_warn, th);
  // A non-PlayStation console with no chosen file stops after the row and shows no Clear button.
  if (!psx && !chosen) return;
  // This shifts the cursor right by the width of the translated "BIOS" label plus pad_x.
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::CalcTextSize(tr("BIOS")).x + th.pad_x);
  if (psx) {
    // "Use OpenBIOS" is greyed out when no file is chosen. The click is still checked against
    // chosen before clearing the path.
    ImGui::BeginDisabled(!chosen);
    const bool clicked = ImGui::Button(tr("Use OpenBIOS"), ImVec2(0.0f, kSysButtonH));
    ImGui::EndDisabled();
    if (clicked && chosen) launcher_model_request_bios_path(m, "");
    item_tooltip(chosen ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.",
                 ImGuiHoveredFlags_AllowWhenDisabled);
    // The FMV optimisation block is drawn only when the model's pgo_optimize flag is set.
    if (m->pgo_optimize) optimize_fmv(m, th);
    return;
  }
  if (ImGui::Button(tr("Clear"), ImVec2(0.0f, kSysButtonH))) launcher_model_request_bios_path(m, "");
  item_tooltip(gba ? "Remove this selection. A retail GBA BIOS is required before the game can launch."
                   : "Stop using this BIOS and go back to the one included with this build.",
               0);
}

}  // namespace

void draw_system_controls(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  eyebrow_tracked(tr("SYSTEM"));
  // The frame padding covers both BIOS layouts and is popped once after whichever branch ran.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14.0f, 8.0f));
  if (m->bios_name && m->bios_name[0])
    named_bios(m, th);
  else
    generic_bios(m, th);
  ImGui::PopStyleVar();
}

void panel_system_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  // The system panel always passes true as the second argument.
  if (settings_panel_begin("system", true)) draw_system_controls(m, *th);
  ImGui::EndChild();
}
