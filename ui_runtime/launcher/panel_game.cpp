// The game panel, first card of the dashboard: box art (or a drawn
// cartridge), whether the chosen image was recognised, a few facts, the
// button that chooses the game file, the BIOS note, the MSU-1 patch offer
// and the save row.
//
// [SECTION] Layout rules
// [SECTION] Box art
// [SECTION] Verdict and facts
// [SECTION] Game file buttons
// [SECTION] Panel
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include "imgui.h"
#include "launcher/entry.h"
#include "launcher/file_browser.h"
#include "launcher/media_pickers.h"
#include "launcher/pick_requests.h"
#include "launcher/views.h"
#include "launcher_pickers.h"
#include "recompui_services.h"

// [SECTION] Layout rules

float game_kept_space(const LauncherModel* m) {
  // Adds up fixed heights for everything drawn below the box art so the art gets what is left.
  // Disc consoles start at 318 instead of 198 because they draw the verdict block. For example, a
  // cartridge game with SRAM and an MSU-1 offer keeps 198 + 96 + 198 = 492.
  const bool disc_based = m->profile && m->profile->disc_console == 1;
  float kept = disc_based ? 318.0f : 198.0f;
  // The extra 62 is counted only when the model reports more than one disc.
  if (launcher_model_disc_count(m) > 1) kept += 62.0f;
  if (m->has_sram) kept += 96.0f;
  if (m->password_text_path) kept += 96.0f;
  // Same test as the BIOS note in draw_game_panel, so space is kept exactly when that note is
  // drawn.
  if (m->bios_name && launcher_model_bios_missing(m)) kept += 110.0f;
  if (m->msu1_patch_offer) kept += 198.0f;
  return kept;
}

// Clamps the space left for the art to 248..368. With 700 available and 492 kept, 208 becomes 248.
// With 900 and 198, 702 becomes 368. The art never drops below 248, even when that leaves less
// than the kept space.
float game_box_height(float available, float kept) {
  return std::max(248.0f, std::min(368.0f, available - kept));
}

namespace {

const char* tr(const char* text) { return launcher_i18n_text(text); }

// A zero-width Dummy moves the layout cursor down by h without drawing anything.
void gap(float h) { ImGui::Dummy(ImVec2(0.0f, h)); }

// Falls back to "ROM" when the noun is null or empty. The result is not translated: button labels
// pass it through tr, while picker titles use it as is.
const char* noun_of(const LauncherModel* m) {
  return m->medium_noun && m->medium_noun[0] ? m->medium_noun : "ROM";
}

// [SECTION] Box art

void draw_box_art(const LauncherTheme& th, float w, float b) {
  // A texture with a zero id or a non-positive size counts as absent, and a drawn cartridge
  // placeholder is used instead.
  const LauncherTexture& art = g_boxart;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (art.id != 0 && art.width > 0 && art.height > 0) {
    // Scales the art to height b at its own aspect, then fits it to the width if too wide.
    // Example: 600x400 art with b=300 gives bw=450; with w=380 that becomes bw=380, b≈253.
    float bw = b * static_cast<float>(art.width) / static_cast<float>(art.height);
    if (bw > w) {
      bw = w;
      b = w * static_cast<float>(art.height) / static_cast<float>(art.width);
    }
    // Centres the art horizontally inside the panel width.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w - bw) * 0.5f);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 q(p.x + bw, p.y + b);
    dl->AddImageRounded((ImTextureID)(uintptr_t)art.id, p, q, ImVec2(0.0f, 0.0f),
                        ImVec2(1.0f, 1.0f), IM_COL32_WHITE, 4.0f);
    dl->AddRect(p, q, th_u32(th.border), 4.0f, 0, 1.0f);
    // Draw-list calls do not move the cursor, so the Dummy reserves the drawn area for layout.
    ImGui::Dummy(ImVec2(bw, b));
    return;
  }
  // The placeholder box is 0.72 of the height wide, capped at the panel width. Example: b=300
  // gives d=216.
  const float d = std::min(w, 0.72f * b);
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w - d) * 0.5f);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  dl->AddRectFilled(p, ImVec2(p.x + d, p.y + b), th_u32(th.panel_hover), 6.0f);
  dl->AddRect(p, ImVec2(p.x + d, p.y + b), th_u32(th.border), 6.0f, 0, 1.0f);
  // A cartridge drawn in the middle of the box.
  const float j = 0.52f * d;
  // The cartridge is 0.52 of the box width and slightly taller than wide. For d=216, j≈112 and
  // k≈117. It is centred both ways.
  const float k = 1.04f * j;
  const float left = p.x + (d - j) * 0.5f;
  const float top = p.y + (b - k) * 0.5f;
  const float right = left + j, bottom = top + k;
  dl->AddRectFilled(ImVec2(left, top), ImVec2(right, bottom), th_u32(th.accent_dim), 0.1f * j);
  // Three contacts along the top edge, starting at 0.2j and stepping by 0.24j, each 0.12j wide.
  // They stand 0.05k above the cartridge top.
  for (int i = 0; i < 3; ++i) {
    const float x = left + (0.2f + 0.24f * static_cast<float>(i)) * j;
    dl->AddRectFilled(ImVec2(x, top - 0.05f * k), ImVec2(x + 0.12f * j, top + 0.1f * k),
                      th_u32(th.accent), 0.03f * j);
  }
  // Label area inset 0.16j from both sides, from 0.3k below the top down to 0.16k above the
  // bottom.
  dl->AddRectFilled(ImVec2(left + 0.16f * j, top + 0.3f * k),
                    ImVec2(right - 0.16f * j, bottom - 0.16f * k), th_u32(th.panel), 0.04f * j);
  ImGui::Dummy(ImVec2(d, b));
}

// [SECTION] Verdict and facts

void draw_rom_verdict_line(const LauncherModel* m, const LauncherTheme& th, float w) {
  const char* noun = noun_of(m);
  // Checks rom_set first, so a missing image reads "No ... loaded" rather than "not recognized".
  const bool ok = launcher_model_rom_verified(m) != 0;
  char big[192];
  if (!m->rom_set)
    media_format(big, sizeof big, "No %s loaded", noun);
  else if (ok)
    media_format(big, sizeof big, "%s verified", noun);
  else
    media_format(big, sizeof big, "%s not recognized", noun);
  // Copying into 64 bytes bounds how long the verdict line can get.
  char text[64];
  launcher_copy_utf8(text, sizeof text, big);
  const float line_h = ImGui::GetTextLineHeight();
  // The width counts the mark as one line height plus the 6-pixel gap. The line is centred only
  // when that total fits in w.
  const float total = line_h + 6.0f + ImGui::CalcTextSize(text).x;
  if (w > total) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w - total) * 0.5f);
  state_mark(ok, th);
  ImGui::SameLine(0.0f, 6.0f);
  text_coloured(ok ? th.good : th.warn, text);
}

void draw_meta(const LauncherModel* m, const LauncherTheme& th, bool disc_based) {
  // ImGui requires EndTable only after a successful BeginTable, hence the early return.
  if (!ImGui::BeginTable("meta", 2, ImGuiTableFlags_SizingStretchProp)) return;
  ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76.0f);
  ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
  auto row = [&](const char* label, const char* value) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    text_coloured(th.text_dim, tr(label));
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(value);
  };
  // Region is left out for disc consoles and whenever the model has no region text.
  if (!disc_based && m->region && m->region[0]) row("Region", m->region);
  row("File", m->rom_file_name);
  ImGui::EndTable();
}

// [SECTION] Game file buttons

// A picked game file: refused with a note on the error line when the model
// could not hold its path, else it becomes the current image.
void set_rom_checked(LauncherModel* m, const char* path) {
  if (!path) return;
  // The warning buffer has the same size as job_error, so copying it over loses nothing.
  char warn[sizeof m->job_error];
  if (!media_path_fits(path, warn, sizeof warn)) {
    launcher_copy_utf8(m->job_error, sizeof m->job_error, warn);
    return;
  }
  launcher_model_set_rom(m, path);
}

void draw_browse_buttons(LauncherModel* m, const LauncherTheme& th, float w) {
  const char* noun = tr(noun_of(m));
  // number stays 0 unless there are several discs and a valid selection. 0 means the labels carry
  // no disc number.
  const int selected = launcher_model_disc_selected(m);
  const int number =
      launcher_model_disc_count(m) > 1 && selected >= 0 ? launcher_model_disc_number(m, selected)
                                                         : 0;
  // A registered SBI callback adds " / SBI" to both the label and the picker title.
  const bool sbi = m->sbi_callback != nullptr;
  char big[256];
  if (number > 0)
    media_format(big, sizeof big, "%s %s %d%s", tr("Browse For"), noun, number, sbi ? " / SBI" : "");
  else
    media_format(big, sizeof big, "%s %s%s", tr("Browse For"), noun, sbi ? " / SBI" : "");
  char label[48];
  launcher_copy_utf8(label, sizeof label, big);
  ImGui::PushID("browse_rom");
  const bool pressed = ImGui::Button(label, ImVec2(w, 34.0f));
  ImGui::PopID();
  const char* const* patterns;
  int count;
  const char* description;
  // The filter is fetched before the press check because both the desktop request and the built-in
  // fallback below use it.
  rom_picker_filter(m, &patterns, &count, &description);
  if (pressed) {
    char title[256];
    if (number > 0)
      media_format(title, sizeof title, "Select %s %d", noun_of(m), number);
    else
      media_format(title, sizeof title, "Select %s%s", noun_of(m), sbi ? " / SBI" : "");
    char cut[160];
    launcher_copy_utf8(cut, sizeof cut, title);
    // Clears an earlier refusal note before asking again.
    m->job_error[0] = 0;
    request_rom_picker(m, cut, patterns, count, description, false);
  }
  const bool failed = g_native_picker_failed;
  // The fallback text and button appear only when the desktop picker failed before or is not
  // available.
  if (!failed && launcher_native_file_picker_available()) return;
  text_coloured(th.text_dim, tr(failed ? "The desktop file picker could not run."
                                       : "No desktop file picker (zenity) found."));
  media_format(big, sizeof big, "%s %s (built-in)", tr("Browse For"), noun);
  ImGui::PushID("browse_builtin");
  const bool builtin = ImGui::Button(big, ImVec2(w, 28.0f));
  ImGui::PopID();
  if (builtin) {
    char title[160];
    char tbig[256];
    media_format(tbig, sizeof tbig, "Select %s", noun_of(m));
    launcher_copy_utf8(title, sizeof title, tbig);
    PickRequest r = rom_pick_request(m, title, patterns, count, description, false);
    // Built-in picks go through set_rom_checked, so they get the same path-length check as other
    // picks.
    r.completion = [m](const char* path) { set_rom_checked(m, path); };
    m->job_error[0] = 0;
    open_builtin_picker(m, std::move(r));
  }
}

void draw_msu1_offer(LauncherModel* m, const LauncherTheme& th, float w) {
  ImGui::PushStyleColor(ImGuiCol_ChildBg, th_vec(th.panel_hover));
  ImGui::PushStyleColor(ImGuiCol_Border, th_vec(th.warn));
  // Height 0 with AutoResizeY makes the bordered block grow to fit its content.
  if (ImGui::BeginChild("msu1_patch_block", ImVec2(w, 0.0f),
                        ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY,
                        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
    text_coloured(th.warn, tr("MSU-1 patch available"));
    const float cw = ImGui::GetContentRegionAvail().x;
    // The model's own note wins over the built-in question.
    const char* help = m->msu1_note && m->msu1_note[0]
                           ? m->msu1_note
                           : tr("An MSU-1 patch exists for this game. Patch a copy beside your ROM "
                                "(the original is never modified)?");
    text_wrapped_coloured(th.text_dim, help, ImGui::GetCursorPosX() + cw);
    gap(8.0f);
    if (ImGui::Button(tr("Patch ROM"), ImVec2(cw, 32.0f))) launcher_model_apply_msu1_patch(m);
    gap(th.gap);
    if (ImGui::Button(tr("Skip (Play Unpatched)"), ImVec2(cw, 32.0f)))
      launcher_model_skip_msu1_patch(m);
  }
  // EndChild and both style pops run whether or not BeginChild returned true, as ImGui requires
  // for child windows.
  ImGui::EndChild();
  ImGui::PopStyleColor(2);
}

}  // namespace

// [SECTION] Panel

void draw_game_panel(LauncherModel* m, const LauncherTheme& th, bool fill) {
  if (!m) return;
  // In fill mode the child takes all remaining space. Otherwise it grows only to fit its content.
  const ImGuiChildFlags flags = ImGuiChildFlags_Border | (fill ? 0 : ImGuiChildFlags_AutoResizeY);
  if (!ImGui::BeginChild("game", ImVec2(0.0f, 0.0f), flags)) {
    ImGui::EndChild();
    return;
  }
  const bool disc_based = m->profile && m->profile->disc_console == 1;
  const float w = ImGui::GetContentRegionAvail().x;
  // The art height comes from the height still available in the child, after subtracting the space
  // kept for the rows below.
  const float b = game_box_height(ImGui::GetContentRegionAvail().y, game_kept_space(m));
  draw_box_art(th, w, b);
  gap(10.0f);
  if (disc_based) {
    draw_verdict_block(m, th, w);
    gap(10.0f);
  } else {
    draw_rom_verdict_line(m, th, w);
    gap(10.0f);
  }
  draw_meta(m, th, disc_based);
  gap(12.0f);
  draw_browse_buttons(m, th, w);

  // The wrap position is taken after the buttons so the notes below wrap at the panel width.
  const float wrap_x = ImGui::GetCursorPosX() + w;
  if (m->bios_name && launcher_model_bios_missing(m)) {
    gap(10.0f);
    char big[512];
    media_format(big, sizeof big, "%s %s", m->bios_name, tr("required"));
    char note[192];
    launcher_copy_utf8(note, sizeof note, big);
    text_wrapped_coloured(th.warn, note, wrap_x);
    if (m->bios_message[0]) text_wrapped_coloured(th.text_dim, m->bios_message, wrap_x);
    text_wrapped_coloured(th.text_dim, tr("Select it in Settings > System."), wrap_x);
  }
  // Shows the error left by a refused pick in set_rom_checked.
  if (m->job_error[0]) text_wrapped_coloured(th.warn, m->job_error, 0.0f);
  if (m->msu1_patch_offer) {
    gap(10.0f);
    draw_msu1_offer(m, th, w);
  }
  // The save row appears for SRAM or for either password path.
  if (m->has_sram || m->password_text_path || m->password_save_path) {
    gap(8.0f);
    ImGui::PushStyleColor(ImGuiCol_Separator, th_vec(th.border));
    ImGui::Separator();
    ImGui::PopStyleColor();
    gap(6.0f);
    draw_save_row(m, th);
  }
  ImGui::EndChild();
}

void panel_game_draw(LauncherModel* m, const LauncherTheme* theme) {
  if (!m || !theme) return;
  // g_game_fill_h decides whether the card fills its column or sizes to content.
  draw_game_panel(m, *theme, g_game_fill_h);
}
