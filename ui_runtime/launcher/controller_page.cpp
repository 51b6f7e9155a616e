// The controller page (view 2): one player's input source and pad profile,
// deadzone, controller pak, mouse, gyro, the 3D-camera keys of a mod, the
// binding tables, the light gun and the assist shortcuts, each in its own
// bordered section. Captures are only armed here; the main loop stores them.
//
// [SECTION] Page state
// [SECTION] Page player
// [SECTION] Helpers
// [SECTION] Source section
// [SECTION] Pak, mouse and motion sections
// [SECTION] Camera and light gun sections
// [SECTION] Page
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "imgui_internal.h"
#include "launcher/mods_common.h"
#include "launcher/netplay_state.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Page state

ControllerPageState g_controller_page;

// Puts every field of the page state back to its defaults and also stops the auto-map walk. While
// the walk runs it keeps arming one capture after another, so leaving it running after a reset
// would keep listening for input.
void controller_pages_reset() {
  g_controller_page = ControllerPageState{};
  automap_stop();
}

// Shows the save note for 2.5 seconds on ImGui's clock. For example, a save at time 10.0 shows the
// note until 12.5. A result of 1 counts as success; any other value shows the failure text.
void controller_note_save(double* until, bool* ok, int result) {
  *until = ImGui::GetTime() + 2.5;
  *ok = result == 1;
}

// Draws nothing once the deadline has passed, so the note vanishes without further calls. Success
// uses the link colour and failure the warn colour.
void controller_save_note(double until, bool ok, const LauncherTheme& th) {
  if (ImGui::GetTime() >= until) return;
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(ok ? th.link : th.warn));
  ImGui::TextUnformatted(
      launcher_i18n_text(ok ? "Input Profile Saved!" : "Could not save the input profile."));
  ImGui::PopStyleColor();
}

// [SECTION] Page player

int controller_page_player(const LauncherModel* m) { return std::clamp(m->selected_player, 0, 7); }

// [SECTION] Helpers

namespace {

// Short name for the translation lookup that is used for nearly every label on this page.
const char* T(const char* text) { return launcher_i18n_text(text); }

// A bordered child whose height follows its content; with a size of (0, 0) it fills the row's
// width.
constexpr ImGuiChildFlags kSection = ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY;

// The push is paired with a pop so the dim colour does not leak into the widgets that follow.
void dim_text(const LauncherTheme& th, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

// Applies to the item drawn just before it. The text goes through "%s", so a translated string
// that contains % is never read as a format.
void enabled_tooltip(const char* text) {
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", T(text));
}

// A button width that still shows the whole label in a wider font.
float fit(const char* label, float width) {
  // Keeps the given minimum width unless the label needs more. For example, a 140-pixel label with
  // 4-pixel frame padding needs 148, which beats 130; a 100-pixel label keeps 130.
  return std::max(width, ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x);
}

// The delete button starts at the content region's right edge minus its
// width when that lies right of the cursor; else it follows at the default
// spacing.
void right_aligned(float width) {
  // SameLine first keeps the button on the row of the previous item; the position check means it
  // is never pulled left over that item.
  ImGui::SameLine();
  const float x = ImGui::GetWindowContentRegionMax().x - width;
  if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
}

// One rename dialog: opened by its flag on the next frame, Enter or OK with
// a non-empty name renames, Cancel or the close button drops it.
void rename_dialog(LauncherModel* m, const char* title, const char* prompt, const char* field_id,
                   bool* open, char* buf, size_t buf_size,
                   void (*rename)(LauncherModel*, int, const char*)) {
  // The flag is set by a Rename button on some frame; the popup is opened only while it is not
  // already open, so OpenPopup is not repeated every frame.
  if (*open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
  // The dialog is centred on the main viewport only when it appears, so the user can move it
  // afterwards.
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  bool keep = true;
  if (!ImGui::BeginPopupModal(title, &keep, ImGuiWindowFlags_AlwaysAutoResize)) {
    *open = false;
    return;
  }
  ImGui::TextUnformatted(T(prompt));
  ImGui::SetNextItemWidth(320.0f);
  // With EnterReturnsTrue, enter is true only on the frame Enter is pressed, not on every edit.
  const bool enter =
      ImGui::InputText(field_id, buf, buf_size, ImGuiInputTextFlags_EnterReturnsTrue);
  // Checked after the edit, so emptying the field disables OK on that same frame.
  const bool empty = buf[0] == 0;
  bool close = !keep;
  if (ImGui::Button(T("Cancel"), ImVec2(120.0f, 0.0f))) close = true;
  ImGui::SameLine();
  ImGui::BeginDisabled(empty);
  const bool ok = ImGui::Button(T("OK"), ImVec2(120.0f, 0.0f));
  ImGui::EndDisabled();
  // Enter on an empty name does nothing, which matches the disabled OK button.
  if ((enter || ok) && !empty) {
    // Renames the pad of the page's player; the rename callbacks take a 1-based player number.
    rename(m, controller_page_player(m) + 1, buf);
    close = true;
  }
  if (close) {
    *open = false;
    // CloseCurrentPopup has to be called between BeginPopupModal and EndPopup, which is why the
    // close is done here.
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace

// [SECTION] Source section

namespace {

// Draws the console's pad-profile buttons beside the source combo. They are enabled only when the
// player's source is 2 and a pad GUID is stored. SNES and N64 get Save, Rename and Delete;
// PlayStation gets only Rename and Delete.
void profile_buttons(LauncherModel* m, const LauncherTheme& th, int player) {
  ControllerPageState& st = g_controller_page;
  const bool enabled = m->settings.player_source[player] == 2 && m->settings.pad_guid[player][0];
  const char* kSaveTip =
      "Store this controller's mapping, name and deadzone so it comes back next time it is "
      "selected";
  // The save notes are drawn after EndDisabled, so they are not greyed out with the buttons.
  bool note_snes = false, note_n64 = false;
  ImGui::BeginDisabled(!enabled);
  if (console_is(m, "snes")) {
    ImGui::SameLine();
    if (ImGui::Button(T("Save Profile")))
      controller_note_save(&st.snes_saved_until, &st.snes_saved_ok,
                           launcher_binds_save_snes_gamepad(m, player + 1));
    // The tooltip is added only while the buttons are enabled.
    if (enabled) enabled_tooltip(kSaveTip);
    ImGui::SameLine();
    if (ImGui::Button(T("Rename"))) {
      // Copies the current display name into the dialog buffer, so the field starts from that
      // name; the dialog itself opens inside source_section.
      launcher_copy_utf8(st.snes_rename_buf, sizeof st.snes_rename_buf, m->pad_name[player]);
      st.snes_rename_open = true;
    }
    // Gives the button at least 130 pixels and right-aligns it on the row.
    const float w = fit(T("Delete Profile"), 130.0f);
    right_aligned(w);
    if (ImGui::Button(T("Delete Profile"), ImVec2(w, 0.0f)))
      launcher_binds_delete_snes_gamepad(m, player + 1);
    if (enabled) enabled_tooltip("Forget this controller's saved profile. The mapping in use is not changed.");
    note_snes = true;
  } else if (console_is(m, "n64")) {
    ImGui::SameLine();
    if (ImGui::Button(T("Save Profile")))
      controller_note_save(&st.n64_saved_until, &st.n64_saved_ok,
                           launcher_binds_save_n64_gamepad(m, player + 1));
    if (enabled) enabled_tooltip(kSaveTip);
    ImGui::SameLine();
    if (ImGui::Button(T("Rename Gamepad"))) {
      launcher_copy_utf8(st.n64_rename_buf, sizeof st.n64_rename_buf, m->pad_name[player]);
      st.n64_rename_open = true;
    }
    const float w = fit(T("Delete Gamepad"), 130.0f);
    right_aligned(w);
    if (ImGui::Button(T("Delete Gamepad"), ImVec2(w, 0.0f)))
      launcher_binds_delete_n64_gamepad(m, player + 1);
    if (enabled) enabled_tooltip("Forget this controller's saved mapping, name and deadzone.");
    note_n64 = true;
  } else if (console_is(m, "psx")) {
    ImGui::SameLine();
    if (ImGui::Button(T("Rename Gamepad"))) {
      launcher_copy_utf8(st.psx_rename_buf, sizeof st.psx_rename_buf, m->pad_name[player]);
      st.psx_rename_open = true;
    }
    const float w = fit(T("Delete Gamepad"), 130.0f);
    right_aligned(w);
    if (ImGui::Button(T("Delete Gamepad"), ImVec2(w, 0.0f)))
      launcher_binds_delete_psx_gamepad(m, player + 1);
  }
  ImGui::EndDisabled();
  if (note_snes) controller_save_note(st.snes_saved_until, st.snes_saved_ok, th);
  if (note_n64) controller_save_note(st.n64_saved_until, st.n64_saved_ok, th);
}

void source_section(LauncherModel* m, const LauncherTheme& th, int player) {
  // When a PlayStation player uses a pad chosen by GUID whose name is still empty, the names are
  // hydrated before drawing, so Rename copies a real name into its buffer.
  if (console_is(m, "psx") && m->settings.player_source[player] == 2 &&
      m->settings.pad_guid[player][0] && !m->pad_name[player][0])
    launcher_binds_hydrate_psx_pad_names(m);
  char heading[96];
  // The heading shows the player as 1-based, so player index 0 reads "PLAYER 1".
  snprintf(heading, sizeof heading, "%s %d", T("CONTROLLER - PLAYER"), player + 1);
  text_coloured(th.link, heading);
  ImGui::Spacing();

  ImGui::AlignTextToFramePadding();
  dim_text(th, T("Input source"));
  ImGui::SameLine(0.0f, th.pad_x);
  ImGui::SetNextItemWidth(200.0f);
  // The combo's preview is the translated label of the current source; the selectable entries come
  // from draw_source_selectables.
  if (ImGui::BeginCombo("##csrc", T(launcher_model_player_src_label(m, player)))) {
    draw_source_selectables(m, player);
    ImGui::EndCombo();
  }
  profile_buttons(m, th, player);

  ControllerPageState& st = g_controller_page;
  // All three dialogs are drawn every frame whatever the console, and only the one whose flag was
  // set opens. The "##n64" suffix gives the N64 dialog its own popup ID while it shows the same
  // title text as the PlayStation one.
  rename_dialog(m, "Rename Controller", "Display name for this controller:", "##snes_rename_pad",
                &st.snes_rename_open, st.snes_rename_buf, sizeof st.snes_rename_buf,
                launcher_binds_rename_snes_gamepad);
  rename_dialog(m, "Rename Gamepad##n64", "Display name for this gamepad:", "##n64_rename_pad",
                &st.n64_rename_open, st.n64_rename_buf, sizeof st.n64_rename_buf,
                launcher_binds_rename_n64_gamepad);
  rename_dialog(m, "Rename Gamepad", "Display name for this gamepad:", "##rename_pad",
                &st.psx_rename_open, st.psx_rename_buf, sizeof st.psx_rename_buf,
                launcher_binds_rename_psx_gamepad);

  ImGui::AlignTextToFramePadding();
  dim_text(th, T("Deadzone"));
  ImGui::SameLine(0.0f, th.pad_x);
  // The slider normally runs from 0 to 50 but widens to 100 when the stored value is above 50, so
  // a large value is shown without being clamped. For example, 70 gives a range of 0 to 100; 30
  // gives 0 to 50; -5 is shown as 0.
  const int stored = m->settings.deadzone[player];
  const int hi = stored > 50 ? 100 : 50;
  int value = std::clamp(stored, 0, hi);
  ImGui::SetNextItemWidth(240.0f);
  // The model is written only when the slider changes, and the value is clamped again before it is
  // stored.
  if (ImGui::SliderInt("##dz", &value, 0, hi, "%d%%", ImGuiSliderFlags_AlwaysClamp))
    launcher_model_set_deadzone(m, player, std::clamp(value, 0, hi));
}

}  // namespace

// [SECTION] Pak, mouse and motion sections

float controller_gyro_output(float sensitivity, float sensor) {
  // Scales the sensor reading by -128 times the sensitivity and clamps the result to ±1536. For
  // example, sensitivity 2 and 3 rad/s give -768, while 10 rad/s would give -2560 and is clamped
  // to -1536.
  return std::clamp(sensitivity * (-128.0f * sensor), -1536.0f, 1536.0f);
}

namespace {

void pak_section(LauncherModel* m, const LauncherTheme& th, int player) {
  eyebrow_tracked(T("CONTROLLER PAK"));
  // The player ID keeps the picker's widget IDs apart from those of other players.
  ImGui::PushID(player);
  pak_kind_picker(m, player, ImGui::GetContentRegionAvail().x);
  // Uses kind 1 when the Transfer Pak is enabled and 0 otherwise. A kind without a body draws only
  // the picker.
  const int kind = launcher_model_tpak_enabled(m, player) ? 1 : 0;
  if (kPakKinds[kind].body) {
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
    kPakKinds[kind].body(m, th, player);
  }
  ImGui::PopID();
}

void mouse_section(LauncherModel* m, const LauncherTheme& th) {
  eyebrow_tracked(T("MOUSE"));
  row_label(T("Sensitivity"), th);
  float sens = m->settings.mouse_sensitivity;
  ImGui::SetNextItemWidth(200.0f);
  if (ImGui::SliderFloat("##msens", &sens, 0.01f, 0.5f, "%.2f"))
    launcher_model_set_mouse_sensitivity(m, sens);
  bool inv_x = m->settings.mouse_invert_x != 0, inv_y = m->settings.mouse_invert_y != 0;
  if (ImGui::Checkbox(T("Invert X"), &inv_x)) launcher_model_toggle_mouse_invert_x(m);
  if (ImGui::Checkbox(T("Invert Y"), &inv_y)) launcher_model_toggle_mouse_invert_y(m);
  static const char* const kMouseRows[3] = {"Left click", "Right click", "Middle click"};
  const SystemProfile* prof = m->profile;
  // The count is 0 when there is no profile or no button table, and a negative count also becomes
  // 0. That way button_name is only ever called with a table and an index below the count.
  const int buttons = prof && prof->pad_buttons ? std::max(prof->pad_button_count, 0) : 0;
  auto button_name = [&](int b) -> const char* {
    const char* n = prof->pad_buttons[b].name;
    return n ? n : "";
  };
  for (int row = 0; row < 3; ++row) {
    ImGui::PushID(row);
    ImGui::AlignTextToFramePadding();
    dim_text(th, T(kMouseRows[row]));
    ImGui::SameLine(0.0f, th.pad_x);
    const int bound = m->settings.mouse_bind[row];
    // An unbound value (negative) or one beyond the table shows "None".
    const char* preview = bound >= 0 && bound < buttons ? button_name(bound) : T("None");
    ImGui::SetNextItemWidth(200.0f);
    if (ImGui::BeginCombo("##mbtn", preview, ImGuiComboFlags_None)) {
      // "None" is marked as selected for the same out-of-range values, and choosing it stores -1.
      if (ImGui::Selectable(T("None"), bound < 0 || bound >= buttons))
        launcher_model_set_mouse_bind(m, row, -1);
      for (int b = 0; b < buttons; ++b) {
        ImGui::PushID(b);
        // The selectable has no visible label and is one text line high. The button name is drawn
        // with draw_raw_text at the position saved before the selectable.
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        if (ImGui::Selectable("##b", bound == b, 0, ImVec2(0.0f, ImGui::GetTextLineHeight())))
          launcher_model_set_mouse_bind(m, row, b);
        draw_raw_text(pos, button_name(b));
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
    ImGui::PopID();
  }
}

void motion_section(LauncherModel* m, const LauncherTheme& th) {
  eyebrow_tracked(T("MOTION"));
  row_label(T("Gyro sensitivity"), th);
  float sens = m->settings.gyro_sensitivity;
  ImGui::SetNextItemWidth(200.0f);
  if (ImGui::SliderFloat("##gyrosens", &sens, 0.25f, 4.0f, "%.2fx"))
    launcher_model_set_gyro_sensitivity(m, sens);
  // Reads the value back from the settings, so the output below uses what the model stored rather
  // than the slider's local copy.
  sens = m->settings.gyro_sensitivity;

  // The first player's pad among the connected ones.
  const LauncherGamepadInfo* pad = nullptr;
  // Only player 1 with source 2 is looked at. A pad matches by its instance ID first, or else by
  // the first 40 characters of its GUID. The loop stops at the first match and checks at most 8
  // pads.
  if (m->settings.player_source[0] == 2) {
    const int id = m->pad_instance_id[0];
    const char* guid = m->settings.pad_guid[0];
    for (int i = 0; i < g_pad_count && i < 8 && !pad; ++i) {
      if (id >= 0 && g_pads[i].instance_id == id) pad = &g_pads[i];
      else if (guid[0] && g_pads[i].guid[0] && strncmp(g_pads[i].guid, guid, 40) == 0) pad = &g_pads[i];
    }
  }
  const bool gyro = pad && pad->has_gyro;
  // Without a gyro the sensor value shown is 0.
  const float d = gyro ? pad->gyro : 0.0f;
  // Without a reading the output is a negative zero, so the readout says -0.
  const float o = gyro ? controller_gyro_output(sens, d) : sens * -0.0f;

  ImGui::Spacing();
  if (gyro) {
    char name[64];
    launcher_copy_utf8(name, sizeof name, pad->name);
    ImGui::TextUnformatted(name);
  } else {
    ImGui::TextUnformatted(T(pad ? "Selected controller has no gyro sensor" : "No gyro controller detected"));
  }

  // The meter is at most 360 pixels wide. The invisible button reserves its space in the layout
  // and is given a width of at least 1.
  const float w = std::min(ImGui::GetContentRegionAvail().x, 360.0f);
  const float h = 26.0f;
  const ImVec2 p0 = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##gyro_meter", ImVec2(std::max(w, 1.0f), h));
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p1(p0.x + w, p0.y + h);
  dl->AddRectFilled(p0, p1, th_u32(th.control), th.rounding);
  dl->AddRect(p0, p1, th_u32(th.border), th.rounding, 0, 1.0f);
  // Tick marks sit at -40%, -20%, 0, 20% and 40% of the width from the centre; the centre tick is
  // dimmer-coloured and twice as thick.
  const float cx = p0.x + w / 2.0f;
  for (int i = -2; i <= 2; ++i) {
    const float x = cx + static_cast<float>(i) * 0.2f * w;
    dl->AddLine(ImVec2(x, p0.y + 7.0f), ImVec2(x, p1.y - 7.0f),
                th_u32(i == 0 ? th.text_dim : th.border), i == 0 ? 2.0f : 1.0f);
  }
  // Maps ±1536 onto half the width on each side of the centre. For example, with a width of 360 an
  // output of -768 puts the marker 90 pixels left of the centre.
  const float x = cx + w * (o / 1536.0f) / 2.0f;
  // The filled bar between the centre and the marker is drawn only for a nonzero output.
  if (o != 0.0f) {
    dl->AddRectFilled(ImVec2(std::min(cx, x), p0.y + 9.0f), ImVec2(std::max(cx, x), p1.y - 9.0f),
                      th_u32(th.accent), 3.0f);
  }
  // The marker uses the good colour when a gyro is read and the warn colour otherwise.
  dl->AddLine(ImVec2(x, p0.y + 3.0f), ImVec2(x, p1.y - 3.0f), th_u32(gyro ? th.good : th.warn), 3.0f);

  // The format string comes from translation. %+ prints the sign, so a negative zero shows as -0.
  ImGui::Text(T("Output %+.0f / 1536   Sensor %+.2f rad/s"), o, d);
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::PushTextWrapPos(0.0f);
  ImGui::TextUnformatted(T("A compatible controller motion sensor is used automatically. Mouse drag "
                           "remains available as a fallback."));
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

// [SECTION] Camera and light gun sections

bool camera_feature_enabled(const LauncherModel* m) {
  // True when any feature that can be fetched is both enabled and has camera controls. Features
  // that fail to fetch are skipped, and a provider without the count or get callbacks yields
  // false.
  const RecompLauncherCModProvider* mods = m->mods;
  if (!mods || !mods->feature_count || !mods->get_feature) return false;
  const int n = mod_feature_count(mods);
  for (int i = 0; i < n; ++i) {
    RecompLauncherCModFeature f;
    if (!mod_feature_fetch(mods, i, &f)) continue;
    if (f.enabled && f.camera_controls) return true;
  }
  return false;
}

void camera_section(LauncherModel* m, const LauncherTheme& th) {
  // Refreshed every frame before the table reads camera_text.
  launcher_binds_refresh_camera(m);
  eyebrow_tracked(T("3D CAMERA"));
  dim_text(th, T("Active while the enabled Voxel mod is running. Right-stick look is the gamepad "
                 "default; keyboard actions use the numpad."));
  ImGui::Spacing();
  static const char* const kActionLabels[12] = {
      "Look up", "Look down", "Look left", "Look right", "Roll left", "Roll right",
      "Zoom in", "Zoom out", "Sprites smaller", "Sprites larger", "Reset view", "Toggle Voxel 3D"};
  static const char* const kPadDefaults[12] = {"Right stick up", "Right stick down",
                                               "Right stick left", "Right stick right",
                                               "-", "-", "-", "-", "-", "-", "-", "-"};
  if (ImGui::BeginTable("camera_binds", 3,
                        ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn(T("Action"), ImGuiTableColumnFlags_WidthStretch, 1.2f);
    ImGui::TableSetupColumn(T("Keyboard"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableSetupColumn(T("Gamepad default"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableHeadersRow();
    for (int j = 0; j < 12; ++j) {
      ImGui::PushID(j);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(T(kActionLabels[j]));
      ImGui::TableNextColumn();
      // Only the row being captured shows the prompt. Clicking a row arms the camera capture for
      // it, and the main loop then stores the next key's scancode for that row.
      const bool armed = m->camera_capture_active && m->camera_capture_index == j;
      // Key names are shown whole ("Keypad #" is not cut at "##").
      char key[32];
      launcher_copy_utf8(key, sizeof key, armed ? T("[ press a key... ]") : m->camera_text[j]);
      if (bind_button("cam", key, ImGui::GetContentRegionAvail().x, armed, th))
        launcher_model_begin_camera_capture(m, j);
      ImGui::TableNextColumn();
      dim_text(th, T(kPadDefaults[j]));
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();
  // The reset goes through the binds module; the table shows the new texts after the next refresh.
  if (ImGui::Button(T("Reset Camera Bindings"))) launcher_binds_reset_camera(m);
  // The hint is shown for any armed camera capture, whichever row is armed.
  if (m->camera_capture_active) text_coloured(th.warn, T("Listening... (Esc cancels, Backspace unbinds)"));
}

void zapper_section(LauncherModel* m, const LauncherTheme& th) {
  text_coloured(th.accent, T("ZAPPER (LIGHT GUN)"));
  ImGui::Spacing();
  dim_text(th, T("The mouse is the Zapper: move to aim, left-click to fire."));
  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  bool aim = m->zapper_mouse_aim != 0, cross = m->zapper_crosshair != 0;
  if (ImGui::Checkbox(T("Mouse acts as the Zapper"), &aim)) launcher_model_toggle_zapper_mouse(m);
  if (ImGui::Checkbox(T("Show crosshair (hides the OS cursor)"), &cross))
    launcher_model_toggle_zapper_crosshair(m);
}

}  // namespace

// [SECTION] Page

void draw_controller_config_view(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  // Clamps the selected player to the range 0 to 7.
  const int player = controller_page_player(m);
  if (ImGui::BeginChild("cfg_src", ImVec2(0, 0), kSection)) source_section(m, th, player);
  ImGui::EndChild();
  // The pak section is shown only for players below the number of pak ports.
  if (player < launcher_model_pak_ports(m)) {
    if (ImGui::BeginChild("cfg_pak", ImVec2(0, 0), kSection)) pak_section(m, th, player);
    ImGui::EndChild();
  }
  // The mouse section is shown only when the game offers mouse input and the player's source is 1.
  if (m->mouse_offered && m->settings.player_source[player] == 1) {
    if (ImGui::BeginChild("cfg_mouse", ImVec2(0, 0), kSection)) mouse_section(m, th);
    ImGui::EndChild();
  }
  // The motion and camera sections are shown only for the first player; motion_section reads
  // player 1's pad in any case.
  if (m->gyro_offered && player == 0) {
    if (ImGui::BeginChild("cfg_motion", ImVec2(0, 0), kSection)) motion_section(m, th);
    ImGui::EndChild();
  }
  if (player == 0 && camera_feature_enabled(m)) {
    if (ImGui::BeginChild("cfg_camera", ImVec2(0, 0), kSection)) camera_section(m, th);
    ImGui::EndChild();
  }
  // When bindings are hidden, the page ends here, before the binding table, the light gun section
  // and the assist shortcuts.
  if (m->bindings_hidden) return;
  if (ImGui::BeginChild("cfg_binds", ImVec2(0, 0), kSection)) draw_binding_table(m, th);
  ImGui::EndChild();
  if (m->zapper_offered) {
    if (ImGui::BeginChild("cfg_zapper", ImVec2(0, 0), kSection)) zapper_section(m, th);
    ImGui::EndChild();
  }
  // The assist table needs both a positive count and a names array.
  if (m->assist_bind_count > 0 && m->assist_bind_names) {
    if (ImGui::BeginChild("cfg_assist_binds", ImVec2(0, 0), kSection))
      draw_assist_binding_table(m, th);
    ImGui::EndChild();
  }
}

// Panel entry point that takes a theme pointer; a null model or null theme draws nothing.
void panel_controller_config_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  draw_controller_config_view(m, *th);
}
