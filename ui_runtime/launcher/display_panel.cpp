// The video panel of the Settings page: the display options the game's host
// offers, in a short layout for hosts with only the basic options and a
// full layout for hosts with renderers, filters, rewind and the like.
//
// [SECTION] Row helpers
// [SECTION] Short layout
// [SECTION] Full layout
// [SECTION] Panel
#include <string.h>

#include <algorithm>

#include "launcher/pick_requests.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Row helpers

namespace {

// Height shared by every button in this panel, including the HD pack Browse button in the short
// layout.
constexpr float kButtonH = 30.0f;
// Width kept free at the right of the short layout's HD pack row, so the Browse button can sit
// flush with the right edge.
constexpr float kBrowseW = 78.0f;

const char* tr(const char* text) { return launcher_i18n_text(text); }

// Push and pop must stay paired, or every later text in the frame would keep the dim colour.
void dim_text(const LauncherTheme& th, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

// A check box at the row's right edge; true when clicked.
bool check_row(const LauncherTheme& th, const char* label, const char* id, bool on) {
  // The checkbox flips only the local copy of `on`, which is then dropped, so the model changes
  // only when the caller acts on the true result with its own toggle call.
  row_label_right(label, th, ImGui::GetFrameHeight());
  return ImGui::Checkbox(id, &on);
}

// A width x 30 button at the row's right edge, captioned with a model label
// (translated), under the identifier scope `scope`; true when clicked.
bool button_row(const LauncherTheme& th, const char* scope, const char* label, float width,
                const char* caption) {
  // The label is laid out with the button's own width reserved, so label and button fit on one
  // row.
  row_label_right(label, th, width);
  // Every button here is named "##b"; the scope makes each row's ID unique, and without it clicks
  // on one row would be taken by another.
  ImGui::PushID(scope);
  // A null caption is drawn as an empty, translated string rather than passed on as null.
  const bool clicked = text_button("##b", tr(caption ? caption : ""), ImVec2(width, kButtonH));
  ImGui::PopID();
  return clicked;
}

void frame_blend_row(LauncherModel* m, const LauncherTheme& th) {
  // Hosts that do not offer frame blending get no row and no tooltip.
  if (!m->frame_blend_offered) return;
  if (check_row(th, "Frame blending", "##frame_blend", m->settings.frame_blend != 0))
    launcher_model_toggle_frame_blend(m);
  item_tooltip(tr("Average each frame with the previous one.\n"
                  "Steadies alternate-frame flicker transparency\n"
                  "(thrusters, explosions) as a CRT would; costs a\n"
                  "little motion ghosting."),
               ImGuiHoveredFlags_DelayNormal);
}

// The && short-circuits, so nothing is drawn at all when the host does not offer the filter.
void affine_row(LauncherModel* m, const LauncherTheme& th) {
  if (m->affine_filter_offered &&
      check_row(th, "Affine background smoothing", "##affine_filter", m->settings.affine_filter != 0))
    launcher_model_toggle_affine_filter(m);
}

void integer_scale_row(LauncherModel* m, const LauncherTheme& th) {
  if (m->integer_scale_offered &&
      check_row(th, "Integer scaling", "##intscale", m->settings.integer_scale != 0))
    launcher_model_toggle_integer_scale(m);
}

// The row appears only when the host lists at least one layout; each click moves to the next
// layout label.
void screen_layout_row(LauncherModel* m, const LauncherTheme& th) {
  if (m->display_layout_count > 0 &&
      button_row(th, "screen_layout", "Screen layout", 180.0f,
                 launcher_model_display_layout_label(m)))
    launcher_model_cycle_display_layout(m);
}

// Scaling filter, or the plain linear filter switch.
void linear_or_scaling_row(LauncherModel* m, const LauncherTheme& th, float width) {
  // A host with a scaling filter gets a cycling button in place of the plain linear check box; the
  // two never show together.
  if (m->scaling_filter_offered) {
    if (button_row(th, "scaling_filter", "Scaling filter", width,
                   launcher_model_scaling_filter_label(m)))
      launcher_model_cycle_scaling_filter(m);
  } else if (check_row(th, "Linear filtering", "##filter", m->settings.linear_filter != 0)) {
    launcher_model_toggle_filter(m);
  }
}

// The text after the last '/' or '\' that has something after it; the
// whole text when there is none.
const char* last_component(const char* path) {
  // Example: "a/b" gives "b", "a/b/" gives "b/" (the final slash has nothing after it), and "abc"
  // with no separator gives "abc".
  const char* last = path;
  for (const char* p = path; *p; ++p)
    if ((*p == '/' || *p == '\\') && p[1]) last = p + 1;
  return last;
}

void hd_pack_folder_done(LauncherModel* m, const char* path) {
  // A null path leaves the stored HD pack folder as it was.
  if (path) launcher_model_set_hdpack_dir(m, path);
}

// [SECTION] Short layout

void short_layout(LauncherModel* m, const LauncherTheme& th) {
  row_window_scale(m, th);
  row_fullscreen(m, th);
  screen_layout_row(m, th);
  draw_aspect_row(m, th);
  integer_scale_row(m, th);
  linear_or_scaling_row(m, th, 180.0f);
  affine_row(m, th);
  frame_blend_row(m, th);
  // Run-ahead has no flag check inside its row helper here, so the offer is tested before calling
  // it.
  if (m->run_ahead_offered) row_run_ahead(m, th);
  if (m->vsync_offered) {
    // Any value other than 2 shows as checked, so both 1 and 3 count as on in this two-state view.
    if (check_row(th, "VSync", "##vsync", m->settings.vsync != 2)) launcher_model_toggle_vsync(m);
    item_tooltip(tr("On: the swap waits for the panel \xE2\x80\x94 no tearing.\n"
                    "Off: swap immediately \xE2\x80\x94 lowest display latency, may tear.\n\n"
                    "The runtime still paces frames to the console's own rate either way, so "
                    "Off does not run the game fast."),
                 ImGuiHoveredFlags_DelayNormal);
  }
  draw_shader_row(m, th);
  if (m->hd_pack_offered) {
    // Scopes the checkbox and "##browse" IDs; the full layout reuses "hdpack", but only one layout
    // is drawn per frame.
    ImGui::PushID("hdpack");
    bool on = m->settings.hd_pack != 0;
    if (ImGui::Checkbox(tr("HD texture pack"), &on)) launcher_model_toggle_hdpack(m);
    ImGui::SameLine(0.0f, 14.0f);
    // An empty folder setting shows a translated placeholder instead of a blank.
    const char* dir = m->settings.hd_pack_dir[0] ? m->settings.hd_pack_dir : tr("(not set)");
    char shown[600];
    // Text width is the space left after Browse and padding, but at least 50: with 300 available
    // and pad_y 8 it gets 214; with 100 available it gets 50.
    elide_left(dir, std::max(50.0f, ImGui::GetContentRegionAvail().x - kBrowseW - th.pad_y), shown,
               sizeof shown);
    ImGui::AlignTextToFramePadding();
    dim_text(th, shown);
    ImGui::SameLine();
    // Skips the remaining space minus the button width so Browse ends at the right edge; the clamp
    // to 0 stops a backward move when the text already fills the row.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         std::max(0.0f, ImGui::GetContentRegionAvail().x - kBrowseW));
    // The callback keeps the model pointer and stores the chosen folder through
    // hd_pack_folder_done when the pick reports back.
    if (text_button("##browse", tr("Browse"), ImVec2(kBrowseW, kButtonH)))
      ui_pick_folder(m, tr("Select HD pack folder (contains hires.txt)"),
                     [m](const char* path) { hd_pack_folder_done(m, path); });
    ImGui::PopID();
  }
}

// [SECTION] Full layout

void renderer_row(LauncherModel* m, const LauncherTheme& th) {
  // The whole row, note included, is skipped when the host offers no renderer choice.
  if (!launcher_model_renderer_offered(m)) return;
  row_label_right("Renderer", th, 150.0f);
  const char* current = launcher_model_renderer_label(m);
  // Entries with empty labels are skipped but keep their index, so `i` is always the index passed
  // to launcher_model_set_renderer.
  if (text_combo_begin("##renderer", current, 150.0f)) {
    const int n = launcher_model_renderer_count(m);
    for (int i = 0; i < n; ++i) {
      const char* label = launcher_model_renderer_label_at(m, i);
      if (!label || !label[0]) continue;
      if (combo_entry(i, label, i == m->settings.renderer_index)) launcher_model_set_renderer(m, i);
    }
    ImGui::EndCombo();
  }
  // Hovering the combo repeats the current renderer's label.
  item_tooltip(current, ImGuiHoveredFlags_DelayNormal);
  const char* note = launcher_model_renderer_note(m);
  if (note && note[0]) dim_text(th, note);
}

void resolution_row(LauncherModel* m, const LauncherTheme& th) {
  // The function-based offer wins; only when it says no does the plain flag fall back to a
  // supersampling button, so at most one of the two rows shows.
  if (launcher_model_internal_resolution_offered(m)) {
    row_label_right("Internal resolution", th, 150.0f);
    if (text_combo_begin("##internal_resolution", launcher_model_internal_resolution_label(m), 150.0f)) {
      const int n = launcher_model_internal_resolution_count(m);
      // The current index is read once, before the loop, so a pick made inside the loop does not
      // move the highlight this frame.
      const int current = launcher_model_internal_resolution_index(m);
      for (int i = 0; i < n; ++i) {
        const char* label = launcher_model_internal_resolution_label_at(m, i);
        if (!label || !label[0]) continue;
        if (combo_entry(i, label, i == current)) launcher_model_set_internal_resolution(m, i);
      }
      ImGui::EndCombo();
    }
    item_tooltip(tr("Renders the game at this height, not an upscale.\n"
                    "Cost grows with the square of the scale.\n"
                    "Match display uses your monitor's full resolution.\n"
                    "Applies when the game starts.\n"
                    "Netplay: your view only; other players are unaffected."),
                 ImGuiHoveredFlags_DelayNormal);
    const char* note = launcher_model_internal_resolution_note(m);
    if (note && note[0]) {
      // A wrap position of 0 wraps the note at the window's right edge instead of letting it run
      // off.
      ImGui::PushTextWrapPos(0.0f);
      dim_text(th, note);
      ImGui::PopTextWrapPos();
    }
  } else if (m->internal_resolution_offered) {
    if (button_row(th, "supersampling", "Supersampling", 150.0f,
                   launcher_model_supersampling_label(m)))
      launcher_model_cycle_supersampling(m);
    item_tooltip(tr("Internal-resolution SSAA.\n"
                    "Offline: full software/GL supersampling.\n"
                    "Netplay (OpenGL): present quality via GPU FBO;\n"
                    "CPU VRAM authority stays at 1x for snaps/digests."),
                 ImGuiHoveredFlags_DelayNormal);
  }
}

void fmv_filter_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m->fmv_filter_offered) return;
  row_label_right("FMV filtering", th, 150.0f);
  ImGui::PushID("fmv_filter");
  // The button is live when antialiasing is not offered at all or is set to something other than
  // 0; only an offered and zero setting disables it.
  if (!m->antialiasing_offered || m->settings.antialiasing != 0) {
    if (text_button("##b", tr(launcher_model_fmv_filter_label(m)), ImVec2(150.0f, kButtonH)))
      launcher_model_cycle_fmv_filter(m);
  } else {
    // Without antialiasing the video is shown with hard pixels whatever
    // the filter says; the button says so and cannot be used.
    ImGui::BeginDisabled();
    text_button("##b", tr("Nearest"), ImVec2(150.0f, kButtonH));
    ImGui::EndDisabled();
    // Without this flag ImGui would not show a tooltip over a disabled item.
    item_tooltip(tr("Antialiasing is off, so video is presented with hard pixels."),
                 ImGuiHoveredFlags_AllowWhenDisabled);
  }
  ImGui::PopID();
}

void scanline_rows(LauncherModel* m, const LauncherTheme& th) {
  // The strength row below is skipped as well when scanlines are not offered.
  if (!m->scanlines_offered) return;
  row_label("Scanlines", th);
  bool on = m->settings.scanlines != 0;
  if (ImGui::Checkbox("##scanlines", &on)) launcher_model_toggle_scanlines(m);
  item_tooltip(tr("Darkens the gaps between display lines for a CRT look.\n"
                  "Applied at the console's own scanline pitch; cleanest when the\n"
                  "window is at least twice the console's line count tall."),
               ImGuiHoveredFlags_DelayNormal);
  // Read from the settings after any toggle above, so the strength row follows the setting the
  // model now holds.
  if (!m->settings.scanlines) return;
  row_label("Scanline strength", th);
  ImGui::PushID("scanline_strength");
  // The model reports strength as a whole percent; the slider keeps it within 1 to 100 and shows
  // it as, for example, "40%".
  int pct = launcher_model_scanline_strength_pct(m);
  ImGui::SetNextItemWidth(150.0f);
  if (ImGui::SliderInt("##scanline_strength", &pct, 1, 100, "%d%%"))
    launcher_model_set_scanline_strength_pct(m, pct);
  ImGui::PopID();
}

// Pairs a stored vsync setting value with its caption; kVsync is in menu order (Off, On,
// Adaptive), not value order.
struct VsyncChoice {
  int value;
  const char* label;
};
const VsyncChoice kVsync[] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}};

void vsync_combo_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m->vsync_offered) return;
  row_label_right("VSync", th, 150.0f);
  if (text_combo_begin("##vsync_mode", tr(launcher_model_vsync_label(m)), 150.0f)) {
    // The bound of 3 must match the entries in kVsync.
    for (int i = 0; i < 3; ++i) {
      // An entry is marked only when its value equals the stored setting; a value missing from
      // kVsync marks none.
      if (combo_entry(i, tr(kVsync[i].label), kVsync[i].value == m->settings.vsync))
        launcher_model_set_vsync(m, kVsync[i].value);
    }
    ImGui::EndCombo();
  }
  item_tooltip(tr("On: the swap waits for the panel \xE2\x80\x94 no tearing.\n"
                  "Off: swap immediately \xE2\x80\x94 lowest display latency, may tear.\n"
                  "Adaptive: vsync while the game keeps up, immediate when it drops below the "
                  "refresh rate.\n\n"
                  "The runtime still paces frames to the console's own rate either way, so Off "
                  "does not run the game fast."),
               ImGuiHoveredFlags_DelayNormal);
}

void rewind_rows(LauncherModel* m, const LauncherTheme& th) {
  if (!m->rewind_offered) return;
  // The box state is tracked locally so the rows below can be enabled or disabled in this same
  // frame.
  bool on = m->settings.rewind_enabled != 0;
  if (check_row(th, "Rewind", "##rewind_enabled", on)) {
    launcher_model_toggle_rewind_enabled(m);
    // Mirrors the toggle just requested, so BeginDisabled below uses the new state at once rather
    // than one frame later.
    on = !on;  // the state the box shows from this frame on
  }
  item_tooltip(tr("Rewind the last few seconds of play (F8, or Select+R3).\n"
                  "Off by default: it keeps whole-machine snapshots in memory,\n"
                  "which costs hundreds of MB and a capture every few frames.\n"
                  "Turning it off frees that immediately."),
               ImGuiHoveredFlags_DelayNormal);
  // Depth and interval stay visible but greyed while rewind is off; the EndDisabled below must
  // stay paired with this.
  ImGui::BeginDisabled(!on);
  if (button_row(th, "rewind_depth", "Rewind buffer", 150.0f, launcher_model_rewind_depth_label(m)))
    launcher_model_cycle_rewind_depth(m);
  item_tooltip(tr("How many local rewind snapshots to keep (50 / 100 / 150 / 200).\n"
                  "Each one is a few MB of machine state.\n"
                  "Takes effect on the next launch."),
               ImGuiHoveredFlags_DelayNormal);
  if (button_row(th, "rewind_interval", "Rewind interval", 150.0f,
                 launcher_model_rewind_interval_label(m)))
    launcher_model_cycle_rewind_interval(m);
  item_tooltip(tr("Frames between rewind snapshots (1 / 4 / 8 / 12 / 15).\n"
                  "FMV still densifies toward 4 when this is sparser.\n"
                  "Takes effect on the next launch."),
               ImGuiHoveredFlags_DelayNormal);
  ImGui::EndDisabled();
}

void hd_textures_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m->hd_pack_offered) return;
  ImGui::PushID("hdpack");
  // The box writes to a local copy; the model changes only through the toggle call.
  bool on = m->settings.hd_pack != 0;
  if (ImGui::Checkbox(tr("HD textures"), &on)) launcher_model_toggle_hdpack(m);
  ImGui::SameLine(0.0f, 14.0f);
  const char* dir = m->settings.hd_pack_dir;
  char shown[600];
  // Only the folder's last component is shown, with all remaining width to fit it, e.g.
  // "packs/mine" shows as "mine".
  elide_left(dir[0] ? last_component(dir) : tr("(none selected)"),
             ImGui::GetContentRegionAvail().x, shown, sizeof shown);
  ImGui::AlignTextToFramePadding();
  dim_text(th, shown);
  // The full folder path appears on hover, and only when a folder is set.
  if (dir[0]) item_tooltip(dir, 0);
  ImGui::PopID();
}

void full_layout(LauncherModel* m, const LauncherTheme& th) {
  // Hosts with fixed window sizes get a cycling button; others get the window scale row.
  if (m->window_size_offered) {
    if (button_row(th, "window_size", "Window size", 150.0f, launcher_model_window_size_label(m)))
      launcher_model_cycle_window_size(m);
  } else {
    row_window_scale(m, th);
  }
  integer_scale_row(m, th);
  renderer_row(m, th);
  resolution_row(m, th);
  row_fullscreen(m, th);
  screen_layout_row(m, th);
  draw_aspect_row(m, th);
  // The filter row comes from the first match: scaling filter, then texture filtering, then the
  // linear check box; the texture button advances with a toggle call, not a cycle call.
  if (m->scaling_filter_offered) {
    linear_or_scaling_row(m, th, 150.0f);
  } else if (m->texture_filter_offered) {
    if (button_row(th, "texture_filter", "Texture filtering", 150.0f,
                   launcher_model_texture_filter_label(m)))
      launcher_model_toggle_texture_filter(m);
  } else {
    linear_or_scaling_row(m, th, 150.0f);
  }
  frame_blend_row(m, th);
  if (m->antialiasing_offered &&
      button_row(th, "antialiasing", "Antialiasing", 150.0f, launcher_model_aa_label(m)))
    launcher_model_cycle_aa(m);
  fmv_filter_row(m, th);
  affine_row(m, th);
  draw_shader_row(m, th);
  if (m->perspective_offered) {
    if (check_row(th, "Perspective textures", "##persptex", m->settings.perspective_texturing != 0))
      launcher_model_toggle_perspective_texturing(m);
    item_tooltip(tr("Interpolates textures with perspective, which stops large floors and walls "
                    "from warping as the camera moves.\n\nApplied only to polygons the runtime "
                    "can prove came from the 3D pipeline, so 2D art and menus are left alone."),
                 0);
  }
  if (m->screen_model_offered &&
      button_row(th, "screen_model", "Screen model", 220.0f, launcher_model_screen_kind_label(m)))
    launcher_model_cycle_screen_kind(m);
  scanline_rows(m, th);
  // Interpolation is hidden while renderer index 0 is chosen, and its presentation target shows
  // only while interpolation is on.
  if (m->frame_interp_offered && m->settings.renderer_index != 0) {
    if (check_row(th, "Frame interpolation", "##fi", m->settings.frame_interp != 0))
      launcher_model_toggle_frame_interp(m);
    if (m->settings.frame_interp &&
        button_row(th, "interp_fps", "Presentation target", 150.0f,
                   launcher_model_interp_fps_label(m)))
      launcher_model_cycle_interp_fps(m);
  }
  vsync_combo_row(m, th);
  if (m->skip_fmv_offered && check_row(th, "Skip FMVs", "##skipfmv", m->settings.skip_fmv != 0))
    launcher_model_toggle_skip_fmv(m);
  rewind_rows(m, th);
  if (m->run_ahead_offered) row_run_ahead(m, th);
  hd_textures_row(m, th);
}

}  // namespace

// [SECTION] Panel

void draw_display_controls(LauncherModel* m, const LauncherTheme& th) {
  // A null model draws nothing, not even the heading.
  if (!m) return;
  eyebrow_tracked(tr("DISPLAY"));
  // Any one of these twelve offers selects the full layout; hosts offering none get the short
  // layout, which lacks their rows.
  const bool full = m->window_size_offered || launcher_model_renderer_offered(m) ||
                    m->internal_resolution_offered || m->antialiasing_offered ||
                    m->texture_filter_offered || m->screen_model_offered ||
                    m->scanlines_offered || m->fmv_filter_offered || m->frame_interp_offered ||
                    m->skip_fmv_offered || m->perspective_offered || m->rewind_offered;
  if (full)
    full_layout(m, th);
  else
    short_layout(m, th);
}

void panel_video_draw(LauncherModel* m, const LauncherTheme* th) {
  if (!m || !th) return;
  // The second argument is true when the left column is tall or the page is single-column;
  // EndChild below is called whichever way settings_panel_begin returns.
  if (settings_panel_begin("disp", settings_tall_left(m) || !g_settings_two_col))
    draw_display_controls(m, *th);
  ImGui::EndChild();
}
