// Four small panels: the hotkeys with a capture button each, the input
// switches (multitap, its analog mode, the virtual stylus), the player name
// shown online, and the light level a cartridge's solar sensor reads.
//
// [SECTION] Per-run state
// [SECTION] Hotkeys
// [SECTION] Input
// [SECTION] Identity
// [SECTION] Solar sensor
#include <stdint.h>
#include <string.h>

#include <algorithm>

#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"

namespace {

// Returns what launcher_i18n_text gives for text; the labels and tooltips in this file that skip
// tr are shown exactly as written.
const char* tr(const char* text) { return launcher_i18n_text(text); }

// [SECTION] Per-run state

// A solar value being edited: the text typed so far and whether the field
// is open. Kept across frames and page changes until Save, Enter or Cancel.
struct SolarEdit {
  // Edit buffer for the postal code; edit_row fills it from the stored setting when Edit is
  // pressed, cut to 15 bytes between whole UTF-8 characters.
  char zip[16];
  // True while the postal-code text field is shown; edit_row sets it on Edit and clears it on
  // Save, Enter or Cancel.
  bool zip_editing;
  char country[8];
  bool country_editing;
};
// One instance for the whole file, so an open edit and its typed text survive page changes;
// settings_run_reset clears it.
SolarEdit s_solar;

}  // namespace

void settings_run_reset() {
  // Value-initialising empties both buffers and closes both fields, so an edit left open in one
  // launcher run does not reappear in the next.
  s_solar = SolarEdit{};
  shader_row_run_reset();
}

// [SECTION] Hotkeys

uint32_t settings_hotkey_mask(const LauncherModel* m) {
  if (!m) return 0;
  // Without a profile the first 11 hotkeys (bits 0..10, 0x7FF) are listed.
  uint32_t mask = m->profile ? m->profile->hotkey_mask : 0x7FFu;
  // The three sensor hotkeys 11, 12 and 13 are added only when the solar panel is offered.
  if (m->solar_offered) mask |= (1u << 11) | (1u << 12) | (1u << 13);
  if (m->offers_open_launcher_hotkey) mask |= 1u << 16;
  // Keeps bits 0..17 only, matching the 18-step loops of draw_hotkeys; a profile bit 20, for
  // example, is dropped here.
  return mask & ((1u << 18) - 1u);
}

int settings_hotkey_columns(float width) {
  // Example: width 700 gives 700/280 = 2.5, truncated to 2 columns; 100 gives 0, raised to 1; 1000
  // gives 3.57, kept at 3.
  return std::clamp(static_cast<int>(width / 280.0f), 1, 3);
}

namespace {

void draw_hotkeys(LauncherModel* m, const LauncherTheme& th) {
  eyebrow_tracked(tr("HOTKEYS"));
  const uint32_t mask = settings_hotkey_mask(m);
  // An empty mask draws only the heading; no table is begun, so no EndTable is owed.
  if (!mask) return;
  // The widest listed name is measured first so that every capture button starts at the same
  // offset in its cell.
  float widest = 0.0f;
  for (unsigned i = 0; i < 18; ++i)
    if (mask & (1u << i)) widest = std::max(widest, ImGui::CalcTextSize(tr(launcher_hotkey_name(i))).x);
  // When BeginTable returns false, EndTable must not be called, hence the early return.
  if (!ImGui::BeginTable("hk", settings_hotkey_columns(ImGui::GetContentRegionAvail().x))) return;
  for (int i = 0; i < 18; ++i) {
    if (!(mask & (1u << i))) continue;
    ImGui::TableNextColumn();
    // Each listed hotkey gets its own ID scope, so the shared "##hk" identifier of its button
    // stays distinct.
    ImGui::PushID(i);
    const char* name = tr(launcher_hotkey_name(static_cast<unsigned>(i)));
    ImGui::AlignTextToFramePadding();
    text_coloured(th.text_dim, name);
    // The gap is the widest name plus 16 minus this name's width; e.g. widest 120 and own 80 gives
    // a gap of 56.
    ImGui::SameLine(0.0f, widest + 16.0f - ImGui::CalcTextSize(name).x);
    const bool capturing = m->hotkey_capture_active && m->hotkey_capture_index == i;
    char bound[sizeof m->hotkey_text[0]];
    // The binding text is copied and its last byte zeroed, so an unterminated hotkey_text entry is
    // never read past its size.
    memcpy(bound, m->hotkey_text[i], sizeof bound);
    bound[sizeof bound - 1] = 0;
    // A running capture shows the prompt; otherwise the binding, or "(unbound)" when it is empty.
    const char* caption = capturing ? tr("[ press... ]") : (bound[0] ? bound : tr("(unbound)"));
    if (capturing) ImGui::PushStyleColor(ImGuiCol_Button, th_vec(th.accent));
    // A click only starts the capture in the model; from the next frame capturing is true and the
    // button turns the accent colour.
    if (text_button("##hk", caption, ImVec2(130.0f, 0.0f))) launcher_model_begin_hk_capture(m, i);
    // capturing is const, so this pop always matches the push above.
    if (capturing) ImGui::PopStyleColor();
    ImGui::PopID();
  }
  ImGui::EndTable();
}

}  // namespace

void panel_hotkeys_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  if (settings_panel_begin("hotkeys", true)) draw_hotkeys(m, *th);
  // EndChild runs whatever settings_panel_begin returned, as that function requires.
  ImGui::EndChild();
}

// [SECTION] Input

namespace {

// A check box showing on; true when the user flipped it.
bool switch_box(const char* label, bool on) {
  // The checkbox writes into a local copy, so the model changes only through the caller's toggle
  // function.
  bool shown = on;
  ImGui::Checkbox(label, &shown);
  return shown != on;
}

void draw_input(LauncherModel* m, const LauncherTheme& th) {
  eyebrow_tracked(tr("INPUT"));
  // Set once a switch is drawn, so the spacer goes only between switches and never above the
  // first.
  bool above = false;
  if (launcher_model_multitap_available(m)) {
    if (switch_box("Multitap", launcher_model_multitap_enabled(m))) launcher_model_toggle_multitap(m);
    item_tooltip("Enable SCPH-1070 multitap for 3+ player seats. Off limits Play Local to two "
                 "native controller ports. Netplay lobbies with 3 or more players always use "
                 "multitap.",
                 ImGuiHoveredFlags_DelayNormal, 320.0f);
    above = true;
  }
  if (launcher_model_multitap_analog_available(m)) {
    if (above) ImGui::Dummy(ImVec2(0.0f, th.pad_y));
    if (switch_box("Multitap analog (hack)", launcher_model_multitap_analog_enabled(m)))
      launcher_model_toggle_multitap_analog(m);
    item_tooltip("Allow DualShock sticks on multitap tap seats (not faithful \xE2\x80\x94 many "
                 "titles expect digital taps). Saved to game.toml / settings. Netplay hosts can "
                 "enforce this for the lobby.",
                 ImGuiHoveredFlags_DelayNormal, 320.0f);
    above = true;
  }
  if (launcher_model_virtual_stylus_available(m)) {
    if (above) ImGui::Dummy(ImVec2(0.0f, th.pad_y));
    if (switch_box("Virtual Stylus", launcher_model_virtual_stylus_enabled(m)))
      launcher_model_toggle_virtual_stylus(m);
  }
}

}  // namespace

void panel_input_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  if (settings_panel_begin("input", true)) draw_input(m, *th);
  ImGui::EndChild();
}

// [SECTION] Identity

void panel_identity_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  if (settings_panel_begin("identity", true)) {
    eyebrow_tracked(tr("ONLINE"));
    ImGui::TextUnformatted(tr("Player name"));
    char* name = m->settings.identity_name;
    // The last byte of the name is zeroed before InputText reads it, so a field with no terminator
    // is still read within its size.
    name[sizeof m->settings.identity_name - 1] = 0;
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The text is edited in the settings field itself; there is no separate save step for it.
    ImGui::InputTextWithHint("##identity_name", tr("console default"), name,
                             sizeof m->settings.identity_name);
    item_tooltip("The name other players see online (the console nickname). Leave empty for the "
                 "default.",
                 0);
    // The note is drawn only when it is non-null and non-empty.
    if (m->identity_note && m->identity_note[0]) {
      ImGui::Dummy(ImVec2(0.0f, 4.0f));
      ImGui::PushTextWrapPos(0.0f);
      text_coloured(th->text_dim, m->identity_note);
      ImGui::PopTextWrapPos();
    }
  }
  ImGui::EndChild();
}

// [SECTION] Solar sensor

namespace {

constexpr float kSolarButtonH = 28.0f;
constexpr float kSolarEditW = 78.0f;

// One editable text setting: stored is read no further than stored_size bytes, and save receives
// the edit buffer when Save or Enter is used.
struct EditRow {
  const char* id;           // identifier suffix of the row's widgets
  const char* stored;       // the settings field
  size_t stored_size;
  const char* empty_text;   // shown dimmed when nothing is stored
  float min_width;          // of the text field
  void (*save)(LauncherModel*, const char*);
};

// Shows the stored value with an Edit button, or the text field with Save
// and Cancel. Enter saves exactly as Save does.
void edit_row(LauncherModel* m, const LauncherTheme& th, const EditRow& row, char* buf, size_t size,
              bool* editing) {
  ImGui::PushID(row.id);
  if (!*editing) {
    char shown[64];
    // The stored value is cut to 63 bytes between whole characters before it is shown.
    launcher_copy_utf8_n(shown, sizeof shown, row.stored, strnlen(row.stored, row.stored_size));
    ImGui::AlignTextToFramePadding();
    if (shown[0])
      text_coloured(th.text, shown);
    else
      text_coloured(th.text_dim, row.empty_text);
    ImGui::SameLine();
    align_right(kSolarEditW);
    if (text_button("##edit", tr("Edit"), ImVec2(kSolarEditW, kSolarButtonH))) {
      // Editing starts from the stored value; text typed in an earlier, cancelled edit is
      // overwritten here.
      launcher_copy_utf8_n(buf, size, row.stored, strnlen(row.stored, row.stored_size));
      *editing = true;
    }
    ImGui::PopID();
    return;
  }
  ImGui::SetNextItemWidth(
      std::max(row.min_width, ImGui::GetContentRegionAvail().x - 156.0f - 2.0f * th.pad_y));
  const bool entered =
      ImGui::InputText("##field", buf, size, ImGuiInputTextFlags_EnterReturnsTrue);
  bool save = entered;
  // On the frame Enter is pressed the Save button is not drawn, since saving is already decided.
  if (!entered) {
    ImGui::SameLine(0.0f, th.pad_y);
    save = text_button("##save", tr("Save"), ImVec2(kSolarEditW, kSolarButtonH));
  }
  if (save) {
    row.save(m, buf);
    *editing = false;
  }
  ImGui::SameLine(0.0f, th.pad_y);
  // Cancel only closes the field; the stored setting is left as it was.
  if (text_button("##cancel", tr("Cancel"), ImVec2(kSolarEditW, kSolarButtonH))) *editing = false;
  ImGui::PopID();
}

// A 200-wide slider at the row's right edge; true when moved.
bool right_slider(const char* id, int* value, int lo, int hi, const char* format) {
  // The slider ends at the right edge of the available region.
  align_right(200.0f);
  ImGui::SetNextItemWidth(200.0f);
  return ImGui::SliderInt(id, value, lo, hi, format);
}

void draw_solar(LauncherModel* m, const LauncherTheme& th) {
  LauncherSettings& s = m->settings;
  eyebrow_tracked(tr("SOLAR SENSOR"));
  row_label("Light source", th);
  // Room for the two 96-wide source buttons and the gap between them.
  align_right(96.0f * 2.0f + th.pad_y);
  // Only source 0 counts as Live; any other value is shown as Fixed.
  const bool live = s.solar_source == 0;
  if (text_button("##live", live ? "Live \xE2\x9C\x93" : "Live", ImVec2(96.0f, kSolarButtonH)))
    launcher_model_set_solar_source(m, 0);
  item_tooltip("Read the current sunlight where you are.", 0);
  ImGui::SameLine(0.0f, th.pad_y);
  if (text_button("##fixed", live ? "Fixed" : "Fixed \xE2\x9C\x93", ImVec2(96.0f, kSolarButtonH)))
    launcher_model_set_solar_source(m, 1);
  item_tooltip("Hold a chosen level. Makes no network request.", 0);

  // A fixed source shows just the level slider; the postal code, country and full-sun rows are
  // skipped.
  if (s.solar_source != 0) {
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    row_label("Level", th);
    // The slider moves a local copy, and the model is set only on a frame where it moved.
    int step = s.solar_manual_step;
    if (right_slider("##solarlevel", &step, 0, 8, "%d / 8"))
      launcher_model_set_solar_manual_step(m, step);
    return;
  }

  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  row_label("Postal code", th);
  edit_row(m, th,
           {"zip", s.solar_zip, sizeof s.solar_zip,
            "(not set \xE2\x80\x94 sensor stays dark)", 80.0f, launcher_model_set_solar_zip},
           s_solar.zip, sizeof s_solar.zip, &s_solar.zip_editing);
  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  row_label("Country", th);
  edit_row(m, th,
           {"cc", s.solar_country, sizeof s.solar_country, "us", 60.0f,
            launcher_model_set_solar_country},
           s_solar.country, sizeof s_solar.country, &s_solar.country_editing);
  ImGui::Dummy(ImVec2(0.0f, 4.0f));
  row_label("Full sun", th);
  // A stored value of 0 or less is shown as 900, but 900 is not written back until the user moves
  // the slider.
  int full = s.solar_full_sun > 0 ? s.solar_full_sun : 900;
  if (right_slider("##solarfullsun", &full, 300, 1200, "%d W/m\xC2\xB2"))
    launcher_model_set_solar_full_sun(m, full);
  item_tooltip("Irradiance that reads as a full gauge. Lower it in winter or at high latitude.", 0);
}

}  // namespace

void panel_solar_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  if (settings_panel_begin("solar", true)) draw_solar(m, *th);
  ImGui::EndChild();
}
