// The ROM PATCH panel (a patch file applied to a copy of the game image) and
// the Transfer Pak panel (a Game Boy cartridge and its battery save per
// controller port), with the controller-pak kinds the controller page shares.
//
// [SECTION] Pak kinds and card grid
// [SECTION] Kept state
// [SECTION] ROM PATCH panel
// [SECTION] Transfer Pak card body
// [SECTION] Transfer Pak grid
#include <float.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/entry.h"
#include "launcher/pick_requests.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Pak kinds and card grid

const char* const kCartFiles[5] = {"cart_empty.tga", "cart_red.tga", "cart_blue.tga",
                                   "cart_yellow.tga", "cart_green.tga"};

// Each entry's kind matches its index, so pak_kind_find can index directly. "None" has no body, so
// panel_tpak_draw skips ports that map to it.
const PakKind kPakKinds[2] = {
    {0, "None", nullptr},
    {1, "Transfer Pak", pak_body_transfer},
};

const PakKind* pak_kind_find(int kind) {
  // n is 2 here, so only kinds 0 and 1 are found. Anything else yields null.
  const int n = static_cast<int>(sizeof kPakKinds / sizeof kPakKinds[0]);
  return kind >= 0 && kind < n ? &kPakKinds[kind] : nullptr;
}

void card_grid(float w, float g, float min_width, int count, int* columns, float* card_width) {
  // Columns are how many min_width cards plus gaps fit, capped at count and at least 1. Example:
  // w=700, g=12, min 300 gives 712/312 → 2 columns of (700-12)/2 = 344.
  int c = static_cast<int>((w + g) / (min_width + g));
  if (c > count) c = count;
  if (c < 1) c = 1;
  float cw = (w - static_cast<float>(c - 1) * g) / static_cast<float>(c);
  // A width under 1 can come from a very narrow or negative w; the whole width is used then.
  if (cw < 1.0f) cw = w;
  if (columns) *columns = c;
  if (card_width) *card_width = cw;
}

// [SECTION] Kept state

namespace {

// What the panels keep between frames of one run: the warning under the
// control whose last pick was refused.
struct PatchTpakState {
  // Pick callbacks capture this stamp and drop their result when it has changed.
  unsigned run = 0;
  char patch_warn[160];
  // One warning per controller port, 0..3.
  char tpak_warn[4][160];
};
PatchTpakState s_pt;

PatchTpakState& state() {
  // Every access first passes the state through media_run_reset, so callers always see it checked
  // against the current run.
  media_run_reset(s_pt);
  return s_pt;
}

const char* tr(const char* text) { return launcher_i18n_text(text); }


bool texture_present(const LauncherTexture& t) { return t.id != 0 && t.width > 0 && t.height > 0; }

}  // namespace

// Out-of-range ports get an empty string, never null.
const char* tpak_warning(int port) { return port >= 0 && port < 4 ? state().tpak_warn[port] : ""; }

// [SECTION] ROM PATCH panel

void draw_rom_patch(LauncherModel* model, const LauncherTheme& th) {
  if (!model || !model->rom_patch_offered) return;
  PatchTpakState& st = state();
  const LauncherSettings& s = model->settings;
  // The panel has a fixed height of 170 with a border.
  if (ImGui::BeginChild("##rom_patch", ImVec2(0.0f, 170.0f), ImGuiChildFlags_Border)) {
    eyebrow_tracked(tr("ROM PATCH"));
    const float row_x = ImGui::GetCursorPosX();
    const float avail = ImGui::GetContentRegionAvail().x;
    // The checkbox edits a local copy. The model flips its own setting through the toggle call.
    bool enabled = s.rom_patch_enabled != 0;
    if (ImGui::Checkbox(tr("Enable ROM patch"), &enabled)) {
      st.patch_warn[0] = 0;
      launcher_model_toggle_rom_patch(model);
    }
    // Right-aligns Browse (95) and Clear (70) with their 8-pixel gap. With avail 500, Browse
    // starts 327 past row_x.
    ImGui::SameLine(row_x + avail - 95.0f - 70.0f - 8.0f);
    if (ImGui::Button(tr("Browse..."), ImVec2(95.0f, 28.0f))) {
      st.patch_warn[0] = 0;
      // The stamp is captured so a pick that finishes in a later run is ignored.
      const unsigned run = st.run;
      ui_pick_file(model, "Select ROM patch", {"*.ips", "*.ips32", "*.bps"}, "ROM patches",
                   [model, run](const char* path) {
                     if (!path) return;
                     // The callback fetches the state again rather than holding st, since it may
                     // run after this frame.
                     PatchTpakState& now = state();
                     if (now.run != run) return;
                     // A path that does not fit leaves its note in patch_warn, and the model is
                     // not changed.
                     if (!media_path_fits(path, now.patch_warn, sizeof now.patch_warn)) return;
                     launcher_model_set_rom_patch(model, path);
                   });
    }
    ImGui::SameLine(0.0f, 8.0f);
    // Clear is disabled while no patch path is set.
    ImGui::BeginDisabled(s.rom_patch_path[0] == 0);
    if (ImGui::Button(tr("Clear"), ImVec2(70.0f, 28.0f))) {
      st.patch_warn[0] = 0;
      launcher_model_clear_rom_patch(model);
    }
    ImGui::EndDisabled();

    char shown[384];
    const bool has_path = s.rom_patch_path[0] != 0;
    // The shown path is cut to the current width. The tooltip gives the full path, and only for a
    // real path.
    elide_left(has_path ? s.rom_patch_path : tr("No patch selected"),
               ImGui::GetContentRegionAvail().x, shown, sizeof shown);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
    ImGui::TextUnformatted(shown);
    ImGui::PopStyleColor();
    if (has_path && ImGui::IsItemHovered()) {
      ImGui::SetTooltip("%s", s.rom_patch_path);
    }
    warning_line(st.patch_warn, th);
    if (model->rom_patch_note && model->rom_patch_note[0]) {
      // A wrap position of 0 wraps at the window's right edge.
      ImGui::PushTextWrapPos(0.0f);
      ImGui::TextUnformatted(model->rom_patch_note);
      ImGui::PopTextWrapPos();
    }
    if (model->rom_patch_status[0]) {
      ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.accent));
      ImGui::PushTextWrapPos(0.0f);
      ImGui::TextUnformatted(model->rom_patch_status);
      ImGui::PopTextWrapPos();
      ImGui::PopStyleColor();
    }
  }
  ImGui::EndChild();
}

// [SECTION] Transfer Pak card body

void pak_body_transfer(LauncherModel* model, const LauncherTheme& th, int port) {
  if (!model || port < 0 || port > 3) return;
  PatchTpakState& st = state();
  const LauncherSettings& s = model->settings;
  // a is the card content width, capped at 420. b is the right column's width: 320 when capped,
  // else a-100 but at least 80. Examples: a=360 gives b=260; a=150 gives b=80.
  float a = ImGui::GetContentRegionAvail().x;
  float b;
  if (a > 420.0f) {
    a = 420.0f;
    b = 320.0f;
  } else {
    b = std::max(80.0f, a - 100.0f);
  }
  // Rows below are placed with SetCursorPos at fixed offsets from this origin.
  const ImVec2 origin = ImGui::GetCursorPos();
  const float x0 = origin.x, y0 = origin.y;
  // A cartridge is present when a path is set. info tells whether the model has inspected it.
  const bool cartridge = s.tpak_rom_path[port][0] != 0;
  const bool info = model->tpak_inspected[port] != 0;
  const TpakInfo& ti = model->tpak_info[port];

  // Pak picture, then the right column.
  if (texture_present(g_tpak)) {
    // The pak picture, or empty space of the same 88x112 size, so the layout stays the same.
    image_fit(g_tpak, 88.0f, 112.0f);
  } else {
    ImGui::Dummy(ImVec2(88.0f, 112.0f));
  }
  // The right column starts 100 past the origin, 12 to the right of the picture.
  const float m = x0 + 100.0f;
  ImGui::SetCursorPos(ImVec2(m, y0));
  int cart = 0;
  // Picks a g_cart index from 0 to 4. It stays 0 unless an inspected cartridge reports cart_type
  // 1..4.
  if (cartridge && info && ti.cart_type >= 1 && ti.cart_type <= 4) cart = ti.cart_type;
  if (texture_present(g_cart[cart])) {
    image_fit(g_cart[cart], 28.0f, 28.0f);
  } else {
    ImGui::Dummy(ImVec2(28.0f, 28.0f));
  }

  char line[160];
  const char* first;
  const char* second;
  char second_buf[96];
  if (cartridge) {
    // Uses the inspected title when there is one, else the file name of the path.
    first = info && ti.title[0] ? ti.title : launcher_file_part(s.tpak_rom_path[port]);
    if (info && ti.save_text[0]) {
      if (ti.id_text[0]) {
        media_format(second_buf, sizeof second_buf, "%s  \xC2\xB7  ID %s", ti.save_text, ti.id_text);
      } else {
        media_format(second_buf, sizeof second_buf, "%s", ti.save_text);
      }
      second = second_buf;
    } else {
      // Shown both when the cartridge is uninspected and when the inspection found no save text.
      second = tr("No save data");
    }
  } else {
    first = tr("Empty");
    second = tr("No cartridge");
  }
  const float line_h = ImGui::GetTextLineHeight();
  ImGui::SetCursorPos(ImVec2(m + 32.0f, y0 + 2.0f));
  // Both text lines are cut to b - 32, the column width left after the 28-pixel icon and a 4-pixel
  // gap.
  elide_left(first, b - 32.0f, line, sizeof line);
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(cartridge ? th.text : th.text_dim));
  ImGui::TextUnformatted(line);
  ImGui::PopStyleColor();
  ImGui::SetCursorPos(ImVec2(m + 32.0f, y0 + 2.0f + line_h + 4.0f));
  elide_left(second, b - 32.0f, line, sizeof line);
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(line);
  ImGui::PopStyleColor();

  // Buttons sit at fixed offsets 48 and 80 below the origin, under the two text lines.
  ImGui::SetCursorPos(ImVec2(m, y0 + 48.0f));
  if (ImGui::Button(tr(cartridge ? "Change cartridge..." : "Insert cartridge..."),
                    ImVec2(b, 28.0f))) {
    st.tpak_warn[port][0] = 0;
    const unsigned run = st.run;
    ui_pick_file(model, "Select Game Boy cartridge", {"*.gb", "*.gbc"},
                 "Game Boy cartridge (.gb .gbc)", [model, port, run](const char* path) {
                   if (!path) return;
                   PatchTpakState& now = state();
                   if (now.run != run) return;
                   if (!media_path_fits(path, now.tpak_warn[port], sizeof now.tpak_warn[port]))
                     return;
                   launcher_model_set_tpak_rom(model, port, path);
                 });
  }
  // With no cartridge, the card stops after the insert button and shows no Remove or save
  // controls. The Dummy of width a still sets the card width.
  if (!cartridge) {
    ImGui::SetCursorPos(ImVec2(x0, y0 + 122.0f));
    warning_line(st.tpak_warn[port], th);
    ImGui::Dummy(ImVec2(a, 0.0f));
    return;
  }
  ImGui::SetCursorPos(ImVec2(m, y0 + 80.0f));
  // panel_tpak_draw shows only ports the model reports as enabled. Turning the port back on keeps
  // this card listed on the next frame.
  if (ImGui::Button(tr("Remove"), ImVec2(b, 26.0f))) {
    st.tpak_warn[port][0] = 0;
    launcher_model_clear_tpak(model, port);
    // An automatic port without a cartridge reads off; turning it on
    // explicitly keeps the card in place.
    if (!launcher_model_tpak_enabled(model, port)) launcher_model_toggle_tpak(model, port);
  }

  // The save block starts at 122, below the 112-pixel pak picture.
  ImGui::SetCursorPos(ImVec2(x0, y0 + 122.0f));
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(tr("Battery save"));
  ImGui::PopStyleColor();
  const char* save = s.tpak_save_path[port];
  // An empty save path means the runtime's default is used.
  elide_left(save[0] ? launcher_file_part(save) : tr("Default (runtime chooses)"), a, line, sizeof line);
  ImGui::TextUnformatted(line);
  // The two save buttons split a evenly around one pad_y gap.
  const float half = (a - th.pad_y) / 2.0f;
  if (ImGui::Button(tr("Browse save..."), ImVec2(half, 26.0f))) {
    st.tpak_warn[port][0] = 0;
    const unsigned run = st.run;
    ui_pick_file(model, "Select battery save", {"*.srm"}, "Game Boy battery save (.srm)",
                 [model, port, run](const char* path) {
                   if (!path) return;
                   PatchTpakState& now = state();
                   if (now.run != run) return;
                   if (!media_path_fits(path, now.tpak_warn[port], sizeof now.tpak_warn[port]))
                     return;
                   launcher_model_set_tpak_save(model, port, path);
                 });
  }
  ImGui::SameLine(0.0f, th.pad_y);
  if (ImGui::Button(tr("Use default"), ImVec2(half, 26.0f))) {
    st.tpak_warn[port][0] = 0;
    // An empty path puts the save back to the default.
    launcher_model_set_tpak_save(model, port, "");
  }
  // One warning line per port, shared by all of the card's actions.
  warning_line(st.tpak_warn[port], th);
}

// [SECTION] Transfer Pak grid

void panel_tpak_draw(LauncherModel* model, const LauncherTheme* theme) {
  if (!model || !theme) return;
  const LauncherTheme& th = *theme;
  const int ports = launcher_model_pak_ports(model);
  if (ports <= 0) return;
  int listed[4];
  const PakKind* kinds[4];
  int count = 0;
  // At most 4 ports are listed, because the arrays hold 4.
  for (int p = 0; p < ports && count < 4; ++p) {
    // Enabled ports map to kind 1. Others map to kind 0, which has no body and is skipped.
    const PakKind* kind = pak_kind_find(launcher_model_tpak_enabled(model, p) ? 1 : 0);
    if (!kind || !kind->body) continue;
    listed[count] = p;
    kinds[count] = kind;
    ++count;
  }
  if (count == 0) return;

  const float g = th.pad_x;
  const float w_all = ImGui::GetContentRegionAvail().x;
  int columns = 1;
  float w = w_all;
  card_grid(w_all, g, 300.0f, count, &columns, &w);

  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
  for (int j = 0; j < count; ++j) {
    const int p = listed[j];
    // A card joins the current row unless it starts a new one. New rows after the first get a
    // g-high spacer. Example: with 2 columns and 3 cards, card 1 sits beside card 0 and card 2
    // starts a new row.
    if (j % columns != 0) {
      ImGui::SameLine(0.0f, g);
    } else if (j > 0) {
      ImGui::Dummy(ImVec2(0.0f, g));
    }
    char id[16];
    // The outer and inner child ids both include the port, so cards for different ports never
    // share ImGui state.
    media_format(id, sizeof id, "pk%d", p);
    ImGui::BeginChild(id, ImVec2(w, 0.0f), ImGuiChildFlags_AutoResizeY);
    media_format(id, sizeof id, "pak%d", p);
    if (ImGui::BeginChild(id, ImVec2(w, 0.0f),
                          ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY)) {
      // Scopes the card's widgets by port, since each card repeats the same labels.
      ImGui::PushID(p);
      char heading[256];
      media_format(heading, sizeof heading, "%s %d - %s", tr("PLAYER"), p + 1, tr(kinds[j]->name));
      char cut[64];
      // The heading is cut to 64 bytes, then only ASCII a-z are upper-cased. Other bytes are left
      // alone.
      launcher_copy_utf8(cut, sizeof cut, heading);  // a cut never splits a character
      for (char* c = cut; *c; ++c) {
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
      }
      eyebrow_tracked(cut);
      kinds[j]->body(model, th, p);
      ImGui::PopID();
    }
    ImGui::EndChild();
    // One EndChild for each BeginChild, called whatever BeginChild returned.
    ImGui::EndChild();
  }
  ImGui::PopStyleColor();
}
