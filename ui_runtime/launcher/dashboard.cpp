// The dashboard (view 0): the game, controller, Transfer Pak, identity and
// save panels of the console's dashboard list in one column on a narrow
// window and two columns above 819 logical pixels, and a layout of its own
// for the Mega Drive build (mods, settings, player cards).
//
// [SECTION] Layout helpers
// [SECTION] Regular layout
// [SECTION] Genesis layout
// [SECTION] Entry
#include <math.h>
#include <string.h>

#include <algorithm>

#include "imgui_internal.h"
#include "launcher/mods_common.h"
#include "launcher/views.h"
#include "recompui_services.h"

bool g_game_fill_h = false;
bool g_save_fill_h = false;

// Widest logical window that still gets the single column.
static constexpr int kSingleColumnMaxWidth = 819;

// [SECTION] Layout helpers

namespace {

constexpr ImGuiWindowFlags kClear = ImGuiWindowFlags_NoBackground;

void draw_panel(const LauncherPanel* panel, LauncherModel* m, const LauncherTheme& th) {
  if (panel && panel->draw) panel->draw(m, &th);
}

// A vertical gap of pad_x between two stacked panels.
void panel_gap(const LauncherTheme& th) {
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  ImGui::Dummy(ImVec2(0.0f, std::max(0.0f, th.pad_x - spacing)));
}

struct DashboardPanels {
  const LauncherPanel* game;
  const LauncherPanel* controller;
  const LauncherPanel* save;
  const LauncherPanel* tpak;
  const LauncherPanel* identity;
};

DashboardPanels find_dashboard_panels(const LauncherModel* m) {
  const char* const* list = m->profile ? m->profile->panels_dashboard : nullptr;
  return DashboardPanels{find_composed(list, "game", m), find_composed(list, "controller", m),
                         find_composed(list, "save", m), find_composed(list, "tpak", m),
                         find_composed(list, "identity", m)};
}

// [SECTION] Regular layout

void draw_single_column(LauncherModel* m, const LauncherTheme& th, const DashboardPanels& p) {
  g_game_fill_h = false;
  draw_panel(p.game, m, th);
  draw_panel(p.controller, m, th);
  draw_panel(p.tpak, m, th);
  draw_panel(p.identity, m, th);
  draw_panel(p.save, m, th);
}

// Each panel after a gap; absent ones take no room.
void draw_stacked(LauncherModel* m, const LauncherTheme& th,
                  std::initializer_list<const LauncherPanel*> panels) {
  bool first = true;
  for (const LauncherPanel* panel : panels) {
    if (!panel) continue;
    if (!first) panel_gap(th);
    draw_panel(panel, m, th);
    first = false;
  }
}

void draw_two_columns_with_save(LauncherModel* m, const LauncherTheme& th,
                                const DashboardPanels& p) {
  if (p.game) {
    g_game_fill_h = false;
    ImGui::BeginChild("dash_l", ImVec2(400.0f, 0.0f), ImGuiChildFlags_AutoResizeY, kClear);
    draw_panel(p.game, m, th);
    ImGui::EndChild();
    ImGui::SameLine(0.0f, th.pad_x);
  }
  if (!p.controller) return;
  if (launcher_model_visible_player_count(m) < 3) {
    ImGui::BeginChild("dash_r", ImVec2(0.0f, 0.0f), ImGuiChildFlags_AutoResizeY, kClear);
    draw_stacked(m, th, {p.controller, p.tpak, p.identity, p.save});
    ImGui::EndChild();
    return;
  }
  // Three or more player cards: the controller area takes what the save
  // panel (about 300 pixels) leaves, and the save panel fills the rest.
  const float avail_h = std::max(80.0f, ImGui::GetContentRegionAvail().y);
  ImGui::BeginChild("dash_r", ImVec2(0.0f, avail_h), ImGuiChildFlags_None,
                    kClear | ImGuiWindowFlags_NoScrollbar);
  const float ctrl_h = std::max(100.0f, ImGui::GetContentRegionAvail().y - 300.0f - th.pad_x);
  ImGui::BeginChild("dash_ctrl", ImVec2(0.0f, ctrl_h), ImGuiChildFlags_None, kClear);
  draw_panel(p.controller, m, th);
  ImGui::EndChild();
  draw_stacked(m, th, {p.tpak, p.identity});
  if (p.save) {
    panel_gap(th);
    g_save_fill_h = true;
    draw_panel(p.save, m, th);
    g_save_fill_h = false;
  }
  ImGui::EndChild();
}

void draw_two_columns_without_save(LauncherModel* m, const LauncherTheme& th,
                                   const DashboardPanels& p) {
  ImGui::BeginChild("dash_l", ImVec2(400.0f, 0.0f), ImGuiChildFlags_None, kClear);
  g_game_fill_h = true;
  draw_panel(p.game, m, th);
  g_game_fill_h = false;
  ImGui::EndChild();
  if (!p.controller) return;
  ImGui::SameLine(0.0f, th.pad_x);
  ImGui::BeginChild("dash_r", ImVec2(0.0f, 0.0f), ImGuiChildFlags_None, kClear);
  draw_stacked(m, th, {p.controller, p.tpak, p.identity});
  ImGui::EndChild();
}

// [SECTION] Genesis layout

// The texts of the left column wrap at its edge, so none is cut off.
void wrapped_dim(const LauncherTheme& th, const char* text) {
  text_wrapped_coloured(th.text_dim, text);
}

void draw_genesis_mods(LauncherModel* m, const LauncherTheme& th) {
  eyebrow_tracked(launcher_i18n_text("MODS"));
  const RecompLauncherCModProvider* mods = m->mods;
  if (!mods || !mods->feature_count || !mods->get_feature || !mods->set_feature_enabled) {
    wrapped_dim(th, "No mods available for this game.");
    return;
  }
  const int count = mod_feature_count(mods);
  RecompLauncherCModFeature feature;
  for (int i = 0; i < count; ++i) {
    if (!mod_feature_fetch(mods, i, &feature)) continue;
    const char* label = strcmp(feature.key, "terrain-widescreen") == 0
                            ? "Brenmar terrain widescreen"
                            : feature.name;
    ImGui::PushID(i);
    bool on = feature.enabled != 0;
    if (ImGui::Checkbox("##feature", &on)) {
      if (!mods->set_feature_enabled(mods->user, feature.package_id, &feature, on ? 1 : 0))
        mod_note_error(m);
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(label);
    ImGui::PopTextWrapPos();
    ImGui::PopID();
  }
  wrapped_dim(th, "Changes save on PLAY. Widescreen is experimental.");
}

// How far the current child's content reached past its right edge this
// frame (0 when it fits). The settings rows put their controls at the right
// edge, so a row that fits ends exactly there.
float content_overflow() {
  const ImGuiWindow* w = ImGui::GetCurrentWindow();
  const float ideal = std::max(w->DC.CursorMaxPos.x, w->DC.IdealMaxPos.x) - w->DC.CursorStartPos.x;
  return std::max(0.0f, ideal - w->ContentRegionRect.GetWidth());
}

// Narrowest players column beside a widened left column: one card.
constexpr float kPlayersMinWidth = 300.0f;

// The left column takes 38% of the width, or what its widest row needs when
// that is more. The need is measured while the column is drawn and kept in
// the body's state, so a column too narrow for its rows is widened from the
// next frame on.
void draw_genesis(LauncherModel* m, const LauncherTheme& th) {
  const float avail = ImGui::GetContentRegionAvail().x;
  ImGuiStorage* state = ImGui::GetStateStorage();
  const ImGuiID need_key = ImGui::GetID("genesis_left_need");
  const float share = avail * 0.38f;
  const float most = std::max(share, avail - th.pad_x - kPlayersMinWidth);
  const float left_w = std::clamp(state->GetFloat(need_key, 0.0f), share, most);

  float overflow = 0.0f;
  ImGui::BeginChild("brenmar_launcher_left", ImVec2(left_w, 0.0f), ImGuiChildFlags_None, kClear);
  ImGui::BeginChild("genesis_mods", ImVec2(0.0f, 0.0f),
                    ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY);
  draw_genesis_mods(m, th);
  overflow = std::max(overflow, content_overflow());
  ImGui::EndChild();
  panel_gap(th);
  ImGui::BeginChild("genesis_settings", ImVec2(0.0f, 0.0f),
                    ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY);
  eyebrow_tracked(launcher_i18n_text("SETTINGS"));
  draw_display_controls(m, th);
  panel_gap(th);
  draw_audio_controls(m, th);
  overflow = std::max(overflow, content_overflow());
  ImGui::EndChild();
  if (!m->rom_set)
    text_wrapped_coloured(th.warn, "Owned ROM unavailable. Rebuild this game in Vorbel.");
  overflow = std::max(overflow, content_overflow());
  ImGui::EndChild();
  if (overflow > 0.5f) state->SetFloat(need_key, std::ceil(left_w + overflow));

  ImGui::SameLine(0.0f, th.pad_x);
  ImGui::BeginChild("brenmar_launcher_players", ImVec2(0.0f, 0.0f), ImGuiChildFlags_None, kClear);
  if (!m->players_hidden) draw_controllers_row(m, th);
  ImGui::EndChild();
}

}  // namespace

// [SECTION] Entry

bool dashboard_genesis_layout(const LauncherModel* model, int logical_width) {
  return logical_width > kSingleColumnMaxWidth && console_is(model, "genesis");
}

void draw_dashboard(LauncherModel* model, const LauncherTheme& theme, int logical_width) {
  if (!model) return;
  const bool wide = logical_width > kSingleColumnMaxWidth;
  if (dashboard_genesis_layout(model, logical_width)) {
    draw_genesis(model, theme);
    return;
  }
  const DashboardPanels panels = find_dashboard_panels(model);
  if (!wide)
    draw_single_column(model, theme, panels);
  else if (panels.save)
    draw_two_columns_with_save(model, theme, panels);
  else
    draw_two_columns_without_save(model, theme, panels);
}
