// The game's saves: memory cards (one card per slot with its 15 save
// blocks) on consoles that keep them, else the SAVES card with the save row
// (game password and battery save), which the game panel draws too.
//
// [SECTION] Kept state
// [SECTION] Layout rules
// [SECTION] Memory cards
// [SECTION] Save row
// [SECTION] SAVES card and registry entry
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "imgui.h"
#include "launcher/entry.h"
#include "launcher/pick_requests.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Kept state

namespace {

// One password edit state for every place that draws the save row, and the
// warnings left by the last failed action, kept for one launcher run.
struct SaveState {
  // Pick callbacks compare this stamp and drop results from an earlier run.
  unsigned run = 0;
  // One flag shared by every caller of draw_save_row. The game panel and the SAVES card therefore
  // edit the same password together.
  bool pw_editing = false;
  char pw_buf[128] = "";
  char row_warn[160] = "";
  // One warning per memory card slot, 0 and 1.
  char card_warn[2][160] = {};
};
SaveState s_save;

SaveState& state() {
  // When media_run_reset reports true, the fill layout is also turned off for the new run.
  if (media_run_reset(s_save)) g_save_fill_h = false;
  return s_save;
}

const char* tr(const char* text) { return launcher_i18n_text(text); }


}  // namespace

// The accessors go through state(), so the run check happens on every use.
bool& save_pw_editing() { return state().pw_editing; }
char* save_pw_buf() { return state().pw_buf; }
const char* save_row_warning() { return state().row_warn; }
// Out-of-range slots get an empty string, never null.
const char* memcard_warning(int slot) {
  return slot >= 0 && slot < 2 ? state().card_warn[slot] : "";
}

// [SECTION] Layout rules

void memcard_grid(float w, float g, int count, int* columns, float* card_width) {
  // Two cards at most. Columns are how many 300-wide cards plus gaps fit, from 1 to n. Example:
  // w=640, g=8 gives 648/308 → 2 columns of 300 each. w=500 gives 1 column.
  const int n = count == 1 ? 1 : 2;
  int c = static_cast<int>((w + g) / (300.0f + g));
  c = std::max(1, std::min(c, n));
  if (columns) *columns = c;
  // A single column is 300 wide, or narrower when w is smaller.
  if (card_width) *card_width = c == 1 ? std::min(300.0f, w) : 300.0f;
}

int memcard_used_count(int mask) {
  int n = 0;
  // Counts set bits among the low 15 only. Example: mask 0b1011 gives 3; higher bits are ignored.
  for (int k = 0; k < 15; ++k) n += (mask >> k) & 1;
  return n;
}

void save_name_shorten(const char* name, float room, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  char text[128];
  // The name is copied into 128 bytes first, so longer names are already cut before being
  // measured.
  launcher_copy_utf8(text, sizeof text, name ? name : "");
  // A non-positive room means no limit, so the name is kept whole.
  if (room <= 0.0f || ImGui::CalcTextSize(text).x <= room) {
    launcher_copy_utf8(out, out_size, text);
    return;
  }
  static const char kEllipsis[] = "\xE2\x80\xA6";
  // Large enough for the whole copied name plus the ellipsis.
  char candidate[sizeof text + sizeof kEllipsis];
  // Tries ever shorter prefixes plus an ellipsis until one fits. Positions inside a multi-byte
  // character are skipped, so a cut falls between characters. The first try, at the terminator, is
  // the whole name plus an ellipsis.
  for (size_t n = strlen(text); n > 0; --n) {
    if ((static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) continue;  // inside a character
    snprintf(candidate, sizeof candidate, "%.*s%s", static_cast<int>(n), text, kEllipsis);
    if (ImGui::CalcTextSize(candidate).x <= room) {
      launcher_copy_utf8(out, out_size, candidate);
      return;
    }
  }
  // When no prefix fits, the ellipsis alone is shown.
  launcher_copy_utf8(out, out_size, kEllipsis);
}

bool battery_save_present(const char* path, long long* size) {
  // size is zeroed first, so it is 0 on every false return.
  if (size) *size = 0;
  if (!path || !path[0]) return false;
  struct stat st;
  // Only a regular file counts; a missing path or a directory reads as no save.
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (size) *size = static_cast<long long>(st.st_size);
  return true;
}

// [SECTION] Memory cards

void draw_memcard_slot(LauncherModel* m, const LauncherTheme& th, int slot) {
  if (!m || slot < 0 || slot > 1) return;
  SaveState& st = state();
  ImGui::PushID(slot);
  const bool enabled = m->settings.memcard_enabled[slot] != 0;
  const int used = launcher_model_memcard_blocks_used(m, slot);
  const ImVec2 origin = ImGui::GetCursorPos();
  const float w = ImGui::GetContentRegionAvail().x;
  // Default card height 108. The placeholder keeps the 37:41 ratio: 108 × 37/41 ≈ 97.46.
  float h = 108.0f, placeholder = 97.46f;
  if (g_save_fill_h) {
    // Fill mode fits half the width at 41/37, or the height left minus 110, then clamps to
    // 92..200. Example: w=300 and 400 high gives min(166.2, 290) → h≈166.2 and placeholder 150.
    const float fit = std::min(w * 0.5f * 41.0f / 37.0f, ImGui::GetContentRegionAvail().y - 110.0f);
    h = std::max(92.0f, std::min(200.0f, fit));
    placeholder = h * 37.0f / 41.0f;
  }
  float picture_w = placeholder;
  if (g_memcard.id != 0 && g_memcard.width >= 1 && g_memcard.height >= 1) {
    // Picture width follows the texture's aspect at height h.
    picture_w = h * static_cast<float>(g_memcard.width) / static_cast<float>(g_memcard.height);
    ImGui::Image((ImTextureID)(uintptr_t)g_memcard.id, ImVec2(picture_w, h));
  } else {
    ImGui::Dummy(ImVec2(placeholder, h));
  }

  const float tx = origin.x + picture_w + 14.0f;
  ImGui::SetCursorPos(ImVec2(tx, origin.y));
  bool on = enabled;
  // The checkbox edits a local copy. The model toggles its own setting.
  if (ImGui::Checkbox(tr("Enabled"), &on)) {
    st.card_warn[slot][0] = 0;
    launcher_model_toggle_memcard(m, slot);
  }
  const float name_y = origin.y + ImGui::GetFrameHeight() + 10.0f;
  ImGui::SetCursorPos(ImVec2(tx, name_y));
  // Shows the card file name, or "Memory Card N" when no path is set. Either is cut to 40 bytes.
  const char* part = launcher_file_part(m->settings.memcard_path[slot]);
  char name[40];
  if (part[0]) {
    launcher_copy_utf8(name, sizeof name, part);
  } else {
    char big[128];
    media_format(big, sizeof big, "%s %d", tr("Memory Card"), slot + 1);
    launcher_copy_utf8(name, sizeof name, big);
  }
  text_coloured(enabled ? th.accent : th.text_dim, name);
  ImGui::SetCursorPos(ImVec2(tx, name_y + ImGui::GetTextLineHeight() + 6.0f));
  char count[24];
  media_format(count, sizeof count, "%d / 15", memcard_used_count(used));
  text_coloured(th.text_dim, count);

  ImGui::SetCursorPos(ImVec2(origin.x, origin.y + h + 14.0f));
  // Everything from the block strip down, warning included, is dimmed to 40% when the card is off.
  // It is popped at the end.
  ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * (enabled ? 1.0f : 0.4f));
  // Blocks are at most 18 wide, shrinking so 15 blocks and 14 gaps of 4 (56) fit the width. The
  // Dummy reserves exactly 15b + 56.
  const float b = std::min(18.0f, (ImGui::GetContentRegionAvail().x - 56.0f) / 15.0f);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (int k = 0; k < 15; ++k) {
    const ImVec2 a(p.x + static_cast<float>(k) * (b + 4.0f), p.y);
    const ImVec2 z(a.x + b, a.y + b);
    // A set bit k in the used mask fills block k with the accent colour.
    dl->AddRectFilled(a, z, th_u32((used >> k) & 1 ? th.accent : th.control), 3.0f);
    dl->AddRect(a, z, th_u32(th.border), 3.0f, 0, 1.0f);
  }
  ImGui::Dummy(ImVec2(15.0f * b + 56.0f, b));
  // In fill mode the spacer pushes the buttons toward the card bottom, leaving 32 for them, and is
  // never less than 16.
  if (g_save_fill_h)
    ImGui::Dummy(ImVec2(0.0f, std::max(16.0f, ImGui::GetContentRegionAvail().y - 32.0f)));
  else
    ImGui::Dummy(ImVec2(0.0f, 16.0f));

  const float pad_y = th.pad_y;
  const float bw = (ImGui::GetContentRegionAvail().x - pad_y) / 2.0f;
  // Captured once; both buttons' callbacks drop results from a later run.
  const unsigned run = st.run;
  if (ImGui::Button(tr("Browse"), ImVec2(bw, 32.0f))) {
    st.card_warn[slot][0] = 0;
    ui_pick_file(m, "Select memory card image", {"*.mcd", "*.mcr", "*.mc"},
                 "PS1 memory card (.mcd .mcr .mc)", [m, slot, run](const char* path) {
                   if (!path) return;
                   SaveState& now = state();
                   if (now.run != run) return;
                   if (!media_path_fits(path, now.card_warn[slot], sizeof now.card_warn[slot]))
                     return;
                   launcher_model_set_memcard_path(m, slot, path);
                 });
  }
  ImGui::SameLine(0.0f, pad_y);
  if (ImGui::Button(tr("New"), ImVec2(bw, 32.0f))) {
    st.card_warn[slot][0] = 0;
    PickRequest r;
    r.mode = pick_save_file;
    r.title = "Create new memory card";
    r.patterns = {"*.mcd", "*.mcr", "*.mc"};
    r.filter_description = "PS1 memory card (.mcd)";
    // A failed creation leaves a note and does not change the slot.
    r.completion = [m, slot, run](const char* path) {
      if (!path) return;
      SaveState& now = state();
      if (now.run != run) return;
      if (!media_path_fits(path, now.card_warn[slot], sizeof now.card_warn[slot])) return;
      if (!launcher_model_new_memcard(m, slot, path))
        media_format(now.card_warn[slot], sizeof now.card_warn[slot], "%s",
                 tr("The memory card could not be created there; nothing was changed."));
    };
    ui_pick(m, std::move(r));
  }
  warning_line(st.card_warn[slot], th);
  ImGui::PopStyleVar();
  ImGui::PopID();
}

namespace {

void draw_memcard_grid(LauncherModel* m, const LauncherTheme& th) {
  // The profile's card count repeats its save kind; anything but 1 is two cards.
  const int n = m->profile->save_slot_count2 == 1 ? 1 : 2;
  const float g = th.pad_y;
  int columns = 1;
  float card_w = 300.0f;
  memcard_grid(ImGui::GetContentRegionAvail().x, g, n, &columns, &card_w);
  // Fill is given up when 180 or less height is left.
  if (g_save_fill_h && ImGui::GetContentRegionAvail().y <= 180.0f) g_save_fill_h = false;
  const bool fill = g_save_fill_h;
  // Read once before the loop, so both cards get the same height.
  const float fill_h = ImGui::GetContentRegionAvail().y;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
  for (int i = 0; i < n; ++i) {
    char id[16];
    media_format(id, sizeof id, "mcc%d", i);
    ImGui::BeginChild(id, ImVec2(card_w, fill ? fill_h : 0.0f),
                      fill ? ImGuiChildFlags_None : ImGuiChildFlags_AutoResizeY);
    media_format(id, sizeof id, "mcp%d", i);
    // Fixed-height cards in fill mode do not scroll.
    const ImGuiWindowFlags inner_flags =
        fill ? ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse : 0;
    if (ImGui::BeginChild(id, ImVec2(card_w, 0.0f),
                          ImGuiChildFlags_Border | (fill ? 0 : ImGuiChildFlags_AutoResizeY),
                          inner_flags)) {
      draw_memcard_slot(m, th, i);
    }
    ImGui::EndChild();
    ImGui::EndChild();
    // The next card goes on the same row until the row holds `columns` cards. Then a g-high spacer
    // starts a new row.
    if (i + 1 < n) {
      if ((i + 1) % columns != 0)
        ImGui::SameLine(0.0f, g);
      else
        ImGui::Dummy(ImVec2(0.0f, g));
    }
  }
  ImGui::PopStyleColor();
  // Cleared after drawing, so the fill layout must be asked for again before each call that wants
  // it.
  g_save_fill_h = false;
}

}  // namespace

// [SECTION] Save row

void draw_save_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  SaveState& st = state();
  // The password part shows when either password path is set.
  const bool password = m->password_text_path || m->password_save_path;
  if (password) {
    const float row_x = ImGui::GetCursorPosX();
    const float avail = ImGui::GetContentRegionAvail().x;
    // The row's own label first, then the game's second choice.
    const char* label = m->password_row_label && m->password_row_label[0] ? m->password_row_label
                        : m->password_label && m->password_label[0]       ? m->password_label
                                                                          : tr("Password");
    ImGui::AlignTextToFramePadding();
    text_coloured(th.text_dim, label);
    ImGui::SameLine(0.0f, th.window_pad);
    if (st.pw_editing) {
      // Leaves 168 for the two 84-wide buttons plus two pad_y gaps. The field is never narrower
      // than 80.
      const float field =
          std::max(80.0f, ImGui::GetContentRegionAvail().x - 168.0f - 2.0f * th.pad_y);
      ImGui::SetNextItemWidth(field);
      ImGui::InputText("##pwedit", st.pw_buf, sizeof st.pw_buf);
      ImGui::SameLine(0.0f, th.pad_y);
      if (ImGui::Button(tr("Save"), ImVec2(84.0f, 30.0f))) {
        // A rejected password keeps the editor open with a warning, so the typed text is not lost.
        if (launcher_model_password_commit(m, st.pw_buf)) {
          st.pw_editing = false;
          st.row_warn[0] = 0;
        } else {
          media_format(st.row_warn, sizeof st.row_warn, "%s",
                   tr("That password was not accepted; nothing was saved."));
        }
      }
      ImGui::SameLine(0.0f, th.pad_y);
      // Cancel leaves edit mode without committing. The next Edit reloads the buffer from the
      // model.
      if (ImGui::Button(tr("Cancel"), ImVec2(84.0f, 30.0f))) {
        st.pw_editing = false;
        st.row_warn[0] = 0;
      }
    } else {
      if (m->password_text[0])
        ImGui::TextUnformatted(m->password_text);
      else
        text_coloured(th.text_dim, tr("(Not set)"));
      ImGui::SameLine(row_x + avail - 84.0f);
      if (ImGui::Button(tr("Edit"), ImVec2(84.0f, 30.0f))) {
        // Editing starts from the current password text.
        launcher_copy_utf8(st.pw_buf, sizeof st.pw_buf, m->password_text);
        st.pw_editing = true;
        st.row_warn[0] = 0;
      }
    }
    // Without SRAM the battery part below is skipped, so the row warning is drawn here instead.
    if (!m->has_sram) {
      warning_line(st.row_warn, th);
      return;
    }
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
  }
  if (!m->has_sram) return;

  const float row_x = ImGui::GetCursorPosX();
  const float avail = ImGui::GetContentRegionAvail().x;
  // Checked on disk with stat on every frame, so the row follows files changed outside the
  // launcher.
  const bool present = battery_save_present(m->sram_path, nullptr);
  ImGui::AlignTextToFramePadding();
  text_coloured(th.text_dim, tr("Save"));
  // 76 is the same as the label column width in draw_meta.
  ImGui::SameLine(76.0f);
  if (!present) {
    text_coloured(th.text_dim, tr("no save yet"));
  } else {
    char name[160];
    // The name gets the row width minus the 168 + pad_y button block and a pad_x margin.
    save_name_shorten(launcher_file_part(m->sram_path), avail - (th.pad_y + 168.0f) - th.pad_x, name,
                      sizeof name);
    ImGui::TextUnformatted(name);
  }
  // Right-aligns the two 84-wide buttons and their pad_y gap.
  ImGui::SameLine(row_x + avail - 168.0f - th.pad_y);
  if (ImGui::Button("Import", ImVec2(84.0f, 30.0f))) {
    st.row_warn[0] = 0;
    const unsigned run = st.run;
    ui_pick_file(m, "Import SRAM save", {"*.srm", "*.sav"}, "Battery save (.srm .sav)",
                 [m, run](const char* path) {
                   if (!path) return;
                   SaveState& now = state();
                   if (now.run != run) return;
                   if (!media_path_fits(path, now.row_warn, sizeof now.row_warn)) return;
                   // A failed import leaves a note; the current save is kept.
                   if (!launcher_model_import_sram(m, path))
                     media_format(now.row_warn, sizeof now.row_warn, "%s",
                              tr("The save could not be imported; the current save is unchanged."));
                 });
  }
  ImGui::SameLine(0.0f, th.pad_y);
  // Clear is disabled while no save file exists.
  ImGui::BeginDisabled(!present);
  if (ImGui::Button(tr("Clear"), ImVec2(84.0f, 30.0f))) {
    st.row_warn[0] = 0;
    if (!launcher_model_clear_sram(m))
      media_format(st.row_warn, sizeof st.row_warn, "%s",
               tr("The save could not be cleared; it is unchanged."));
  }
  ImGui::EndDisabled();
  warning_line(st.row_warn, th);
}

// [SECTION] SAVES card and registry entry

void panel_save_draw(LauncherModel* m, const LauncherTheme* theme) {
  if (!m || !theme || !m->profile) return;
  // Called for the run check, which may turn off the fill flag before the grid reads it.
  state();
  // A save_slot_count of 2 means memory cards, drawn as a bare grid without the SAVES card.
  if (m->profile->save_slot_count == 2) {
    draw_memcard_grid(m, *theme);
    return;
  }
  if (ImGui::BeginChild("save", ImVec2(0.0f, 0.0f),
                        ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY)) {
    eyebrow_tracked(tr("SAVES"));
    draw_save_row(m, *theme);
  }
  ImGui::EndChild();
}
