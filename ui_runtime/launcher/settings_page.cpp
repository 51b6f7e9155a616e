// The Settings view: the console's settings panels composed into one or two
// columns (video left, audio and the other right-column panels right,
// hotkeys last), and the four rows the display panel borrows from the page:
// window scale, fullscreen, run-ahead and aspect ratio.
//
// [SECTION] Column state and height tests
// [SECTION] Choice tables and rows
// [SECTION] Page composition
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Column state and height tests

bool g_settings_two_col = true;

// With grow set, the bordered child's height follows its content; otherwise it fills the remaining
// region and neither shows a scrollbar nor scrolls with the wheel. ImGui expects EndChild after
// BeginChild whatever this returns.
bool settings_panel_begin(const char* id, bool grow) {
  if (grow)
    return ImGui::BeginChild(id, ImVec2(0.0f, 0.0f),
                             ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY);
  return ImGui::BeginChild(id, ImVec2(0.0f, 0.0f), ImGuiChildFlags_Border,
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
}

// A null model counts as short. The aspect clause is the same condition draw_aspect_row uses to
// skip itself, so the height test and that row agree on whether the row exists.
bool settings_tall_left(const LauncherModel* m) {
  if (!m) return false;
  return m->window_size_offered || launcher_model_renderer_offered(m) ||
         m->internal_resolution_offered || m->antialiasing_offered || m->texture_filter_offered ||
         m->screen_model_offered || m->scanlines_offered || m->fmv_filter_offered ||
         m->frame_interp_offered || m->skip_fmv_offered || m->perspective_offered ||
         m->rewind_offered || (m->aspect_labels && m->aspect_label_count > 0) ||
         m->aspect_mask != 0 || m->shader_offered || m->scaling_filter_offered ||
         m->affine_filter_offered || m->frame_blend_offered || m->vsync_offered ||
         m->run_ahead_offered || m->display_layout_count > 0 || m->integer_scale_offered ||
         m->hd_pack_offered;
}

// The right column counts as tall with the SPU quality option, one or more languages, or any audio
// device; a null model is short.
bool settings_tall_right(const LauncherModel* m) {
  return m && (m->spu_hq_offered || m->language_count >= 1 || m->audio_device_count > 0);
}

// [SECTION] Choice tables and rows

namespace {

// A value as the model stores it, paired with the label the combo shows after translation.
struct Choice {
  int32_t value;
  const char* label;
};

const Choice kScaleChoices[] = {{1, "1x"}, {2, "2x"}, {3, "3x"}, {4, "4x"}, {5, "5x"}, {6, "6x"}};
const Choice kFullscreenChoices[] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
const Choice kRunAheadChoices[] = {
    {0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};

// Used both as the combo width and as the width passed to row_label_right, so each label is laid
// out against the control beside it.
constexpr float kRowControlW = 150.0f;

template <size_t N>
const char* choice_label(const Choice (&table)[N], int value) {
  // Linear search; a value missing from the table yields an empty string, not null, so a preview
  // can always be drawn.
  for (const Choice& c : table)
    if (c.value == value) return c.label;
  return "";
}

// A 150-wide combo over a choice table: the picked value, or current when
// nothing was picked this frame.
template <size_t N>
int choice_combo(const char* id, const Choice (&table)[N], int current, const char* preview) {
  // Starting from current means a frame with the popup closed, or with no click, returns the value
  // unchanged; the row functions write the result back every frame.
  int picked = current;
  if (text_combo_begin(id, launcher_i18n_text(preview), kRowControlW)) {
    // Entry ids are table indices, and the entry equal to current is the selected one, so an
    // out-of-table current selects nothing.
    for (size_t i = 0; i < N; ++i) {
      if (combo_entry(static_cast<int>(i), launcher_i18n_text(table[i].label),
                      table[i].value == current))
        picked = table[i].value;
    }
    // EndCombo is called only when text_combo_begin reported the popup open.
    ImGui::EndCombo();
  }
  return picked;
}

}  // namespace

void row_window_scale(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  row_label_right("Window scale", th, kRowControlW);
  const int scale = m->settings.window_scale;
  // scale <= 1 covers zero and negatives, which choice_label would map to an empty preview.
  // Example: window_scale 0 shows "1x", passes 1 as current, and 1 is written back even without a
  // click.
  const char* preview = scale <= 1 ? "1x" : choice_label(kScaleChoices, scale);
  // Written back every frame: a value out of range is brought into it.
  launcher_model_set_scale(m, choice_combo("##window_scale", kScaleChoices, std::max(1, scale), preview));
}

void row_fullscreen(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  row_label_right("Fullscreen", th, kRowControlW);
  // An unknown mode gets an empty preview and no selected entry, and is written back unchanged
  // unless the user picks one.
  const int mode = m->settings.fullscreen;
  launcher_model_set_fullscreen(
      m, choice_combo("##fullscreen", kFullscreenChoices, mode, choice_label(kFullscreenChoices, mode)));
}

void row_run_ahead(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  row_label_right("Run-ahead", th, kRowControlW);
  const int frames = m->settings.run_ahead;
  const int picked =
      choice_combo("##run_ahead", kRunAheadChoices, frames, choice_label(kRunAheadChoices, frames));
  // The tooltip is drawn after the combo, so it attaches to the combo item; the pick is stored
  // only afterwards.
  item_tooltip(launcher_i18n_text(
                   "Emulate ahead and show a frame from the future, so\n"
                   "the game's own input lag is hidden. Each frame of depth\n"
                   "costs one extra emulated frame -- start at 1.\n\n"
                   "Local only: the runtime turns it off during netplay,\n"
                   "where a peer's input cannot be predicted."),
               ImGuiHoveredFlags_DelayNormal);
  launcher_model_set_run_ahead(m, picked);
}

void draw_aspect_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  // The same no-labels-and-no-mask test as settings_tall_left.
  if (!(m->aspect_labels && m->aspect_label_count > 0) && m->aspect_mask == 0) return;
  const char* tag = "EXPERIMENTAL";
  float width = 180.0f;
  // 180 is the button width; with the tag, the laid-out width also covers the tag text and the
  // 8-pixel gap of the SameLine below. Example: a tag 60 wide gives 248.
  if (m->aspect_experimental) width += ImGui::CalcTextSize(tag).x + 8.0f;
  // The model's label is used only when it is non-null and non-empty.
  const bool own_label = m->aspect_row_label && m->aspect_row_label[0];
  row_label_right(own_label ? m->aspect_row_label : "Aspect ratio", th, width);
  // Scopes the "##aspect" id so it cannot collide with other buttons on the page.
  ImGui::PushID("aspect_ratio");
  if (text_button("##aspect", launcher_model_aspect_label(m), ImVec2(180.0f, 30.0f)))
    launcher_model_cycle_aspect(m);
  if (m->aspect_experimental) {
    ImGui::SameLine(0.0f, 8.0f);
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    ImGui::TextUnformatted(tag);
    ImGui::PopStyleColor();
  }
  item_tooltip(m->aspect_row_tooltip, ImGuiHoveredFlags_DelayNormal);
  ImGui::PopID();
}

// [SECTION] Page composition

namespace {

const ImGuiChildFlags kGrow = ImGuiChildFlags_AutoResizeY;

// A transparent column child at the cursor: fixed 240 high, or growing
// with its content. Returns the child's bottom edge. Only the column is
// transparent: the panel inside keeps the theme's panel colour.
float column(const char* name, float width, bool fixed, const LauncherPanel* panel,
             LauncherModel* m, const LauncherTheme& th) {
  // The colour is pushed only around BeginChild, so the column's own background is transparent
  // while the panel drawn inside sees the theme's colour again.
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
  if (fixed)
    ImGui::BeginChild(name, ImVec2(width, 240.0f), ImGuiChildFlags_None);
  else
    ImGui::BeginChild(name, ImVec2(width, 0.0f), kGrow);
  ImGui::PopStyleColor();
  if (panel->draw) panel->draw(m, &th);
  ImGui::EndChild();
  // After EndChild the child is the last item, so its rectangle's bottom is the column's bottom
  // edge in screen space, used to place what follows.
  return ImGui::GetItemRectMax().y;
}

}  // namespace

void draw_settings(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  if (m->is_snes_profile) {
    ImGui::TextDisabled("%s",
                        launcher_i18n_text("Changes are saved when you press Play or close the launcher."));
    ImGui::Spacing();
  }
  const float g = th.pad_x;
  const float avail = ImGui::GetContentRegionAvail().x;
  // Example: 900 available with a gap of 12 gives halves of 444. If the label is 200 wide, min_col
  // is 200 + 150 + 36 = 386, so two columns of 444 are used. At 700 available, the half of 344 is
  // too narrow and one full-width column is used.
  const float half = (avail - g) * 0.5f;
  const float min_col =
      ImGui::CalcTextSize(launcher_i18n_text("Affine background smoothing")).x + 150.0f + 3.0f * g;
  const bool two = half >= min_col;
  // Recorded on every call, so the global always matches the last layout drawn.
  g_settings_two_col = two;
  const float cw = two ? half : avail;

  // Panel order comes from the profile's null-terminated id list; without a profile the list is
  // null and the loop below draws nothing.
  const char* const* list = m->profile ? m->profile->panels_settings : nullptr;
  const LauncherPanel* video = find_composed(list, "video", m);
  const LauncherPanel* audio = find_composed(list, "audio", m);
  const LauncherPanel* hotkeys = find_composed(list, "hotkeys", m);
  const bool psx = console_is(m, "psx");
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float x0 = start.x;

  float left_bottom = start.y;
  // The video column is fixed at 240 only in two-column mode with no tall option; in one column it
  // always grows.
  if (video)
    left_bottom = column("set_l", cw, two && !settings_tall_left(m), video, m, th);

  bool right = false;
  float right_x = x0, right_bottom = start.y;
  if (audio) {
    // Audio goes beside video in two columns, or one gap below it in one column; without video it
    // starts at the page origin.
    if (video) {
      if (two)
        ImGui::SameLine(0.0f, g);
      else
        ImGui::SetCursorScreenPos(ImVec2(x0, left_bottom + g));
    }
    // Remembered so every stacked panel lines up under audio.
    right_x = ImGui::GetCursorScreenPos().x;
    right_bottom = column("set_r", cw, two && !settings_tall_right(m), audio, m, th);
    right = true;
  }

  // The other right-column panels stack under audio, each in its own child.
  bool stacked = false, hotkeys_done = false;
  for (const char* const* p = list; p && *p; ++p) {
    const char* id = *p;
    // Empty ids, and video and audio, which are already drawn, are skipped.
    if (!id[0] || strcmp(id, "video") == 0 || strcmp(id, "audio") == 0) continue;
    const LauncherPanel* row = nullptr;
    if (strcmp(id, "hotkeys") == 0) {
      if (!psx) continue;  // drawn full width below the columns
      row = hotkeys;
    } else {
      row = find_composed(list, id, m);
      // Only panels with slot 1 belong in the right column; any others are skipped here.
      if (row && row->slot != 1) row = nullptr;
    }
    if (!row) continue;
    if (row == hotkeys) hotkeys_done = true;
    // With no audio column there is no right column to stack into, so the panel is drawn inline at
    // the cursor with no child of its own.
    if (!right) {
      if (row->draw) row->draw(m, &th);
      continue;
    }
    char name[48];
    snprintf(name, sizeof name, "set_r_%s", id);  // registry ids are short ASCII
    // Each stacked panel starts one gap below the previous right-column bottom, which column then
    // moves down.
    ImGui::SetCursorScreenPos(ImVec2(right_x, right_bottom + g));
    right_bottom = column(name, cw, false, row, m, th);
    stacked = true;
  }
  // Moves below the taller column, so the hotkeys panel or anything after the page does not
  // overlap either column.
  if (right && stacked)
    ImGui::SetCursorScreenPos(ImVec2(x0, std::max(left_bottom, right_bottom) + g));

  // Hotkeys drawn earlier (PlayStation profiles, right column or inline) are not drawn again;
  // otherwise they go here, after the columns.
  if (hotkeys && !hotkeys_done && hotkeys->draw) hotkeys->draw(m, &th);
}
