// Overlay menu drawn with Dear ImGui, for games that run a Dear ImGui frame
// on their own window. Called once per frame in the game's current context,
// between its new-frame and render calls; creates no context, font or
// texture. Colours and metrics come from the console theme of the menu's
// system name; the touch layout scales them for fingers. The mouse or a
// finger acts directly on rows, and text items are edited inline.
//
// [SECTION] Helpers
// [SECTION] Rows
// [SECTION] Toast
// [SECTION] Menu window
#include "launcher_theme.h"
#include "recomp_runtime_ui.h"
#include "recomp_runtime_ui_internal.h"

#include "imgui.h"

#include <string.h>

// [SECTION] Helpers

static ImVec4 col(const LauncherColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Multiplies the colour's own alpha instead of replacing it, so a theme colour that is already
// translucent stays proportionally so.
static ImVec4 col_alpha(const LauncherColor& c, float alpha_scale) {
  return ImVec4(c.r, c.g, c.b, c.a * alpha_scale);
}

// Draw-list calls take packed 32-bit colours, not the float vectors that style pushes use.
static ImU32 col_u32(const ImVec4& c) { return ImGui::ColorConvertFloat4ToU32(c); }

// Expects lo <= hi. Example: clampf(68, 92, 124) gives 92.
static float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

static float maxf(float a, float b) { return a > b ? a : b; }

// Hover selects only when the mouse moved this frame: a pointer resting over
// the menu must not undo the game's D-pad navigation every frame.
static bool hovered_by_moving_mouse() {
  // MouseDelta is zero on any frame the pointer did not move.
  const ImVec2 d = ImGui::GetIO().MouseDelta;
  return ImGui::IsItemHovered() && (d.x != 0.0f || d.y != 0.0f);
}

// Makes the row current inside the current section.
static void select_row(RecompRuntimeUi* ui, size_t index) {
  // Also sets in_section. In the two-pane layout rows show while in_section is still 0, so
  // clicking or hovering a row enters the section.
  ui->item = index;
  ui->in_section = 1;
}

// Makes a section current without entering it; the row restarts at the top
// when the section changes.
static void select_section(RecompRuntimeUi* ui, size_t section) {
  // Choosing the section that is already current keeps its row; only a change resets the row to 0.
  if (ui->section == section) return;
  ui->section = section;
  ui->item = 0;
}

// [SECTION] Rows

// Draws the rows of the current section.
static void draw_items(RecompRuntimeUi* ui, const LauncherTheme* th, bool touch) {
  const size_t count = recomp_runtime_ui_section_item_count(ui, ui->section);
  // Gap between the "-" and "+" step buttons; it is wider for touch.
  const float G = touch ? 12.0f : 6.0f;
  for (size_t idx = 0; idx < count; idx++) {
    const RecompRuntimeUiItem* item = recomp_runtime_ui_section_item(ui, ui->section, idx);
    if (!item) continue;
    char value[128];
    recomp_runtime_ui_value_text(ui, item, RECOMP_RUNTIME_UI_VALUE_IMGUI, value, sizeof value);
    const bool enabled = recomp_runtime_ui_item_enabled(ui, item) != 0;
    const char* help = recomp_runtime_ui_str(item->help);
    const bool is_range = item->type == RECOMP_RUNTIME_UI_RANGE;
    const bool is_text = item->type == RECOMP_RUNTIME_UI_TEXT;
    // A row with help text grows by pad_y to fit the second line.
    const float R = th->row_height + (help[0] ? th->pad_y : 0.0f);
    // Example, touch with row_height scaled to 92 and no help: R = 92, so p = max(82.8, 76) =
    // 82.8.
    const float p = touch ? maxf(0.9f * R, 76.0f) : 38.0f;  // step-button width

    // Paired with EndDisabled at the loop's end. Don't add a continue or break between them.
    if (!enabled) ImGui::BeginDisabled();
    // The ID scope keeps the "##setting", "##edit" and button IDs unique per row.
    ImGui::PushID((int)idx);
    const ImVec2 row = ImGui::GetCursorScreenPos();
    const float row_w = ImGui::GetContentRegionAvail().x;
    const bool current = ui->in_section && ui->item == idx;
    // AllowOverlap lets the step buttons or the input field drawn over the selectable get the
    // clicks.
    const ImGuiSelectableFlags sflags = (is_range || is_text) ? ImGuiSelectableFlags_AllowOverlap : 0;
    // Range items change only through their buttons, so a click on the row body only selects them.
    // Other types also get adjust_current(ui, 1, 1, 0).
    if (ImGui::Selectable("##setting", current, sflags, ImVec2(0.0f, R))) {
      select_row(ui, idx);
      if (!is_range) recomp_runtime_ui_adjust_current(ui, 1, 1, 0);
    } else if (hovered_by_moving_mouse()) {
      select_row(ui, idx);
    }
    // Saved so the cursor can go back here at 684 after the text and buttons have moved it.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    // Checked again because the click or hover above may have changed the row this frame;
    // `current` only set the highlight.
    const bool now_current = ui->in_section && ui->item == idx;

    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float line_h = ImGui::GetTextLineHeight();
    const ImVec4 label_col = enabled ? col(th->text) : col_alpha(th->text_dim, 0.65f);
    dl->AddText(ImVec2(row.x + th->pad_x, row.y + th->pad_y), col_u32(label_col),
                recomp_runtime_ui_str(item->label));

    const float frame_h = ImGui::GetFrameHeight();
    const float control_h = touch ? maxf(0.72f * R, frame_h) : frame_h;
    // Inline editing shows only on the current, enabled text row while ui->editing is set.
    const bool editing = ui->editing && now_current && enabled && is_text;
    if (editing) {
      // Example, touch with row_w 1000: 0.42 * 1000 = 420, which lies inside 240..520.
      const float ew = touch ? clampf(0.42f * row_w, 240.0f, 520.0f) : 200.0f;
      ImGui::SetCursorScreenPos(ImVec2(row.x + row_w - th->pad_x - ew, row.y + (R - control_h) * 0.5f));
      ImGui::SetNextItemWidth(ew);
      // When the control is taller than a frame, vertical frame padding grows by half the
      // difference so the field fills control_h.
      const bool taller = control_h > frame_h;
      if (taller) {
        const ImVec2 fp = ImGui::GetStyle().FramePadding;
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(fp.x, fp.y + (control_h - frame_h) * 0.5f));
      }
      // Focuses the field only while nothing else is active. Focus is taken when editing starts,
      // not pulled back every frame.
      if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
      const ImGuiInputTextFlags flags = ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue;
      // With EnterReturnsTrue this returns true only on Enter. The text is committed and editing
      // ends.
      if (ImGui::InputText("##edit", ui->edit_text, sizeof ui->edit_text, flags)) {
        recomp_runtime_ui_commit_text(ui, item, ui->edit_text);
        ui->editing = 0;
      } else if (ImGui::IsKeyPressed(ImGuiKey_Escape, false) ||
                 (ImGui::IsAnyItemActive() && !ImGui::IsItemActive())) {
        ui->editing = 0;
      }
      if (taller) ImGui::PopStyleVar();
    } else {
      // For range rows the value text ends pad_x to the left of the "-" button, whose left edge is
      // computed at 673.
      const float right = row.x + row_w - th->pad_x - (is_range ? 2.0f * p + G + th->pad_y : 0.0f);
      const float vw = ImGui::CalcTextSize(value).x;
      // The value is highlighted only on the current row when it is enabled.
      const ImVec4 value_col = (now_current && enabled) ? col(th->link) : col(th->text_dim);
      dl->AddText(ImVec2(right - vw, row.y + th->pad_y), col_u32(value_col), value);
    }

    if (help[0]) {
      // Help goes on a second line, one text line plus 2 px below the label.
      dl->AddText(ImVec2(row.x + th->pad_x, row.y + th->pad_y + line_h + 2.0f), col_u32(col(th->text_dim)), help);
    }

    if (is_range && enabled) {
      // Left edge of the "-" button: both buttons and the gap sit pad_y in from the row's right
      // edge.
      const float x0 = row.x + row_w - th->pad_y - 2.0f * p - G;
      const float y0 = row.y + (R - control_h) * 0.5f;
      static const char* const kLabels[2] = {"-", "+"};
      for (int b = 0; b < 2; b++) {
        // b = 0 draws "-" at x0; b = 1 draws "+" at x0 + p + G.
        ImGui::SetCursorScreenPos(ImVec2(x0 + (float)b * (p + G), y0));
        if (ImGui::Button(kLabels[b], ImVec2(p, control_h))) {
          select_row(ui, idx);
          recomp_runtime_ui_adjust_current(ui, b == 0 ? -1 : 1, 1, 0);
        }
      }
    }
    // Puts the cursor back below the row so the next row's Selectable starts there.
    ImGui::SetCursorScreenPos(after);
    ImGui::PopID();
    if (!enabled) ImGui::EndDisabled();
  }
}

// [SECTION] Toast

// Draws the toast window at the top centre of the display.
static void draw_toast(const RecompRuntimeUi* ui, const LauncherTheme* th) {
  const ImVec2 ds = ImGui::GetIO().DisplaySize;
  // A zero display size, for example before the backend has set it, skips the toast.
  if (ds.x <= 0.0f || ds.y <= 0.0f) return;
  // Pivot (0.5, 0) centres the window horizontally, window_pad below the top edge.
  ImGui::SetNextWindowPos(ImVec2(ds.x * 0.5f, th->window_pad), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  // Overrides the alpha of the pushed WindowBg colour for this window, so the toast fades with
  // window_alpha.
  ImGui::SetNextWindowBgAlpha(0.92f * ui->window_alpha);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, th->panel_rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(th->window_pad, th->pad_x));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, col(th->panel));
  ImGui::PushStyleColor(ImGuiCol_Border, col_alpha(th->link, 0.85f));
  ImGui::PushStyleColor(ImGuiCol_Text, col(th->text));
  // NoMouseInputs, NoFocusOnAppearing and NoNav keep the toast from taking clicks or focus from
  // the menu or the game.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMouseInputs |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
  // End is called whatever Begin returns, as ImGui requires.
  if (ImGui::Begin("##recomp-runtime-ui-toast", nullptr, flags)) {
    if (ui->toast_title[0]) ImGui::TextColored(col(th->link), "%s", ui->toast_title);
    if (ui->toast_body[0]) {
      if (ui->toast_title[0]) ImGui::Separator();
      // TextUnformatted prints the body as-is, with no % formatting; line feeds break lines.
      ImGui::TextUnformatted(ui->toast_body);
    }
  }
  ImGui::End();
  // Counts match the pushes above: three colours and three style vars.
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(3);
}

// [SECTION] Menu window

// Lists the sections as rows; clicking enters one when `enter` is set.
static void draw_section_list(RecompRuntimeUi* ui, const LauncherTheme* th, bool enter) {
  for (size_t i = 0; i < ui->section_count; i++) {
    ImGui::PushID((int)i);
    const char* name = recomp_runtime_ui_str(ui->sections[i]);
    // The highlight follows ui->section even when no section is entered.
    const bool clicked = ImGui::Selectable(name, ui->section == i, 0, ImVec2(0.0f, th->row_height));
    if (clicked) {
      // Only the single-pane list enters a section on click. In two panes a click only selects it,
      // and the right pane shows its rows.
      if (enter) recomp_runtime_ui_enter_section(ui, i);
      else select_section(ui, i);
    } else if (hovered_by_moving_mouse()) {
      select_section(ui, i);
    }
    ImGui::PopID();
  }
}

void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui) {
  // Without a current ImGui context nothing is drawn.
  if (!ui || !ImGui::GetCurrentContext()) return;
  LauncherTheme th;
  // A local copy, so the touch scaling below changes only this frame's metrics.
  launcher_theme_by_name(&th, ui->desc.system_name);
  if (!recomp_runtime_ui_is_open(ui)) {
    if (recomp_runtime_ui_toast_visible(ui)) draw_toast(ui, &th);
    return;
  }
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 ds = io.DisplaySize;
  if (ds.x <= 0.0f || ds.y <= 0.0f) return;

  // Maps backdrop 0..1 to 0..255 rounded: 150/255 gives 150. The background draw list puts it
  // behind every window.
  const int backdrop = (int)(255.0f * ui->backdrop + 0.5f);
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0.0f, 0.0f), ds, IM_COL32(0, 0, 0, backdrop), 0.0f);

  const bool touch = (ui->desc.flags & RECOMP_RUNTIME_UI_FLAG_TOUCH) != 0;
  const float shorter = ds.x < ds.y ? ds.x : ds.y;
  float margin = 48.0f, max_w = 780.0f, max_h = 680.0f;
  if (touch) {
    // Scales metrics so a row is 92..124 px. Example: shorter side 1080 gives 91.8, clamped to 92,
    // so k = 92 / 44 ≈ 2.09 and pad_x 16 becomes about 33.5.
    const float k = clampf(0.085f * shorter, 92.0f, 124.0f) / th.row_height;
    th.pad_y *= k;
    th.pad_x *= k;
    th.window_pad *= k;
    th.rounding *= k;
    th.panel_rounding *= k;
    th.row_height *= k;
    // Displays whose shorter side is over 800 get a 5% margin (1080 gives 54); smaller ones get
    // 40.
    margin = 0.025f * shorter > 20.0f ? 0.05f * shorter : 40.0f;
    max_w = ds.x;
    max_h = ds.y;
  }
  // Example, non-touch on 1920x1080: W = min(1872, 780) = 780 and H = min(1032, 680) = 680.
  const float W = (ds.x - margin) < max_w ? ds.x - margin : max_w;
  const float H = (ds.y - margin) < max_h ? ds.y - margin : max_h;
  ImGui::SetNextWindowPos(ImVec2(ds.x * 0.5f, ds.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(W, H), ImGuiCond_Always);

  const ImGuiStyle& style = ImGui::GetStyle();
  // Touch makes scrollbars and grabs at least 30 px, or 1.5 times the scaled window padding.
  const float bar = touch ? maxf(1.5f * th.window_pad, 30.0f) : style.ScrollbarSize;
  const float grab = touch ? maxf(1.5f * th.window_pad, 30.0f) : style.GrabMinSize;
  // These 7 style vars and the 11 colours below are popped at 882 and 883; keep the counts in
  // step.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, th.panel_rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, th.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, th.rounding);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(th.window_pad, th.window_pad));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(th.pad_y, th.pad_y));
  ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, bar);
  ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, grab);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, col_alpha(th.bg, 0.98f * ui->window_alpha));
  ImGui::PushStyleColor(ImGuiCol_ChildBg, col_alpha(th.panel, 0.96f * ui->window_alpha));
  ImGui::PushStyleColor(ImGuiCol_Border, col(th.border));
  ImGui::PushStyleColor(ImGuiCol_Text, col(th.text));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, col(th.text_dim));
  ImGui::PushStyleColor(ImGuiCol_Header, col(th.control_hover));
  ImGui::PushStyleColor(ImGuiCol_HeaderHovered, col(th.panel_hover));
  ImGui::PushStyleColor(ImGuiCol_HeaderActive, col(th.accent_dim));
  ImGui::PushStyleColor(ImGuiCol_Button, col(th.control));
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, col(th.control_hover));
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, col(th.accent_dim));

  ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                           ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
                           ImGuiWindowFlags_NoSavedSettings;
  // ImGui's own nav inputs are on only while a text item is edited. Otherwise the menu's own
  // selection state alone moves the highlight.
  if (!ui->editing) flags |= ImGuiWindowFlags_NoNavInputs;
  if (ImGui::Begin("##recomp-runtime-ui", nullptr, flags)) {
    if (touch) {
      const ImFont* font = ImGui::GetFont();
      // Pixel size of the current font. Touch scales it toward 34..48 px, capped at 1x..4x.
      // Example: shorter side 1080 wants 38.9, and a 13 px base gives about 2.99x.
      const float base = io.FontGlobalScale * font->FontSize * font->Scale;
      const float want = clampf(0.036f * shorter, 34.0f, 48.0f);
      ImGui::SetWindowFontScale(base > 0.0f ? clampf(want / base, 1.0f, 4.0f) : 1.0f);
    }

    // Header.
    const char* title = ui->desc.title && ui->desc.title[0] ? ui->desc.title : "Settings";
    ImGui::TextColored(col(th.link), "%s", title);
    const char* subtitle = recomp_runtime_ui_str(ui->desc.subtitle);
    if (subtitle[0]) {
      ImGui::SameLine();
      // Right-aligns the subtitle only if that lands past the title; otherwise it follows the
      // title directly.
      const float x = ImGui::GetWindowContentRegionMax().x - ImGui::CalcTextSize(subtitle).x;
      if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
      ImGui::TextDisabled("%s", subtitle);
    }
    ImGui::Separator();

    // Footer height and what is left for the panes.
    const float avail = ImGui::GetContentRegionAvail().y;
    // h stays 0 outside touch, so the Resume button takes ImGui's default height.
    float h = 0.0f, content_h;
    if (touch) {
      h = maxf(0.82f * th.row_height, ImGui::GetFrameHeight());
      content_h = avail - (2.0f * th.pad_y + h);
    } else {
      content_h = avail - (ImGui::GetTextLineHeightWithSpacing() + th.window_pad + 2.0f);
    }

    // Example: the non-touch W of 780 gives two panes; touch needs a width of 900.
    const bool two_panes = W >= (touch ? 900.0f : 640.0f);
    if (two_panes) {
      const float sw = touch ? clampf(0.2f * W, 280.0f, 520.0f) : 190.0f;
      ImGui::BeginChild("##sections", ImVec2(sw, content_h), true);
      draw_section_list(ui, &th, false);
      ImGui::EndChild();
      ImGui::SameLine();
      ImGui::BeginChild("##items", ImVec2(0.0f, content_h), true);
      // Checks the index before reading sections, since the list may be empty.
      if (ui->section < ui->section_count) {
        ImGui::TextColored(col(th.link), "%s", recomp_runtime_ui_str(ui->sections[ui->section]));
      }
      ImGui::Separator();
      draw_items(ui, &th, touch);
      ImGui::EndChild();
    } else {
      ImGui::BeginChild("##content", ImVec2(0.0f, content_h), true);
      if (ui->in_section) {
        if (ImGui::SmallButton("< Back")) recomp_runtime_ui_leave_section(ui);
        // Checked again because the Back click may have left the section this frame.
        if (ui->in_section && ui->section < ui->section_count) {
          ImGui::SameLine();
          ImGui::TextColored(col(th.link), "%s", recomp_runtime_ui_str(ui->sections[ui->section]));
        }
        ImGui::Separator();
        if (ui->in_section) draw_items(ui, &th, touch);
      } else {
        draw_section_list(ui, &th, true);
      }
      ImGui::EndChild();
    }

    // Footer.
    ImGui::Separator();
    if (touch) {
      ImGui::TextDisabled("Tap a section or setting");
    } else {
      // Empty or missing labels fall back to "Select" and "Back".
      const char* sel = ui->desc.select_label && ui->desc.select_label[0] ? ui->desc.select_label : "Select";
      const char* back = ui->desc.back_label && ui->desc.back_label[0] ? ui->desc.back_label : "Back";
      ImGui::TextDisabled("%s  Select    %s  Back    D-pad / Arrows  Navigate", sel, back);
    }
    // Counts down one per frame drawn with the menu open; the text shows until it reaches 0.
    if (ui->status_frames > 0) {
      ImGui::SameLine();
      ImGui::TextColored(col(th.link), "%s", ui->status_text);
      ui->status_frames--;
    }
    float bw = 2.0f * th.window_pad + ImGui::CalcTextSize("Resume").x;
    if (touch) bw = maxf(bw, 320.0f);
    ImGui::SameLine();
    // Right-aligns Resume when there is room; otherwise it follows the footer text.
    const float bx = ImGui::GetWindowContentRegionMax().x - bw;
    if (bx > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(bx);
    if (ImGui::Button("Resume", ImVec2(bw, h))) recomp_runtime_ui_close(ui);
  }
  // End is called whatever Begin returns, and the pops follow it.
  ImGui::End();
  ImGui::PopStyleColor(11);
  ImGui::PopStyleVar(7);

  // Drawn after the menu window so the toast is submitted last and shows above it.
  if (recomp_runtime_ui_toast_visible(ui)) draw_toast(ui, &th);
}
