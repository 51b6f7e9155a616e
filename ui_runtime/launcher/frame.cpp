// The launcher window's frame: background, header with the brand, the
// title and the view's buttons, the accent rule, the body of the current
// view, the footer, and every dialog the model asks for. It also keeps the
// view on the lobby room while the game has the player in one.
//
// [SECTION] Records the game fills
// [SECTION] Run state and small helpers
// [SECTION] Background
// [SECTION] Lobby follow
// [SECTION] Header
// [SECTION] Views
// [SECTION] Dialogs
// [SECTION] Entry
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "launcher/emoji_text.h"
#include "launcher/file_browser.h"
#include "launcher/launcher_internal.h"
#include "launcher/mods_common.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recomp_moderation.h"
#include "recompui_services.h"

#include "imgui.h"
#include "imgui_internal.h"

// [SECTION] Records the game fills

namespace {

// Ends a text field the game filled, whatever it wrote into it.
template <size_t N>
void terminate(char (&field)[N]) {
  // The reference-to-array parameter binds only to a real char array, never to a decayed pointer,
  // so every call names a whole fixed-size field of a filled record.
  launcher_end_field(field);
}

}  // namespace

// Fills one mod feature record from the provider's get_feature callback. It returns true only when
// the callback reports success, and the record is cleared and ended on every path.
bool mod_feature_fetch(const RecompLauncherCModProvider* provider, int index,
                       RecompLauncherCModFeature* out) {
  // The record is zeroed before any check, so each false return leaves the caller a blank record
  // rather than whatever the caller's buffer held.
  memset(out, 0, sizeof *out);
  // A null provider, a missing callback or a negative index fails here; only after this check is
  // the index safe to cast to unsigned.
  if (!provider || !provider->get_feature || index < 0) return false;
  const bool filled = provider->get_feature(provider->user, static_cast<unsigned>(index), out) != 0;
  // This runs even when the callback reported failure, so any fields it partly wrote are still
  // ended before the caller reads them.
  mod_terminate(out);
  return filled;
}

// Fills one failed-package record the same way as mod_feature_fetch: zeroed first, null and
// negative inputs rejected, and the result taken from the callback's non-zero return.
bool failed_package_fetch(const RecompLauncherCModProvider* provider, int index,
                          FailedPackage* out) {
  memset(out, 0, sizeof *out);
  if (!provider || !provider->failed_package_at || index < 0) return false;
  const bool filled =
      provider->failed_package_at(provider->user, static_cast<unsigned>(index), out) != 0;
  // Name and reason are ended before launcher_blank_controls runs over them, so that call always
  // sees terminated strings. The reason call passes true and the name call uses the default.
  terminate(out->name);
  terminate(out->reason);
  launcher_blank_controls(out->name);
  launcher_blank_controls(out->reason, true);
  return filled;
}

// [SECTION] Run state and small helpers

bool g_lobby_settings_synced = false;

namespace {

// Header buttons share one size. Four of them span 4*110 + 3*6 = 458 pixels from the right edge.
constexpr float kHeaderButtonW = 110.0f;
constexpr float kHeaderButtonH = 34.0f;
constexpr float kHeaderButtonGap = 6.0f;
constexpr float kDialogButtonH = 32.0f;
// Wrap width of the dialogs that name none.
constexpr float kPlainDialogWrap = 460.0f;

// A new run has a new Dear ImGui context: its window storage starts empty,
// so what the frame keeps between frames starts over with it.
void begin_run_state_once() {
  // The flag lives in the state storage of the window that is current when this runs. draw_ui
  // calls it inside "##launcher", so the key is the same on every frame of a context.
  ImGuiStorage* storage = ImGui::GetStateStorage();
  // GetID hashes within the current ID stack, so calling this from another window would read a
  // different key and reset the globals again.
  const ImGuiID key = ImGui::GetID("##frame_run_started");
  if (storage->GetBool(key, false)) return;
  storage->SetBool(key, true);
  g_lobby_settings_synced = false;
  // These two globals are cleared along with the lobby flag, once per context.
  g_game_fill_h = false;
  g_save_fill_h = false;
}

// Text wrapped at `wrap` pixels from the cursor, optionally coloured.
void wrapped(const char* text, float wrap, const LauncherColor* color = nullptr) {
  if (color) ImGui::PushStyleColor(ImGuiCol_Text, th_vec(*color));
  // GetCursorPosX is window-local, and so is the wrap position. The wrap is therefore counted from
  // where the text starts: a cursor at 20 with wrap 460 breaks lines at x = 480.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  if (color) ImGui::PopStyleColor();
}

// [SECTION] Background

void draw_background(const LauncherTheme& th) {
  // The background draw list sits behind every window. The launcher window is created with
  // NoBackground, so this gradient shows through it.
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const float x = vp->Pos.x, y = vp->Pos.y, w = vp->Size.x, h = vp->Size.y;
  ImDrawList* back = ImGui::GetBackgroundDrawList();
  const ImU32 bg = ImGui::GetColorU32(th_vec(th.bg));
  const ImU32 low = ImGui::GetColorU32(th_vec(th.bg_low));
  const float mid = y + h * 0.42f;
  // Two vertical gradients meet at 42% of the height: bg at the top fades to bg_low at that line,
  // then back to bg at the bottom. The corner colours run upper-left, upper-right, lower-right,
  // lower-left.
  back->AddRectFilledMultiColor(ImVec2(x, y), ImVec2(x + w, mid), bg, bg, low, low);
  back->AddRectFilledMultiColor(ImVec2(x, mid), ImVec2(x + w, y + h), low, low, bg, bg);
  const ImU32 glow = ImGui::GetColorU32(th_vec(th.accent, 0.10f));
  const ImU32 clear = ImGui::GetColorU32(th_vec(th.accent, 0.0f));
  // A 90-pixel band under the top edge fades the accent from 10% alpha to fully clear.
  back->AddRectFilledMultiColor(ImVec2(x, y), ImVec2(x + w, y + 90.0f), glow, glow, clear, clear);
  if (!th.scanlines) return;
  // Over everything: one line every three pixels, each wholly inside.
  ImDrawList* front = ImGui::GetForegroundDrawList();
  const ImU32 line = ImGui::GetColorU32(th_vec(th.scanline));
  // The test row + 1 <= h keeps the last line whole. With h = 10 the rows are 0, 3, 6 and 9; with
  // h = 9 they are 0, 3 and 6.
  for (float row = 0.0f; row + 1.0f <= h; row += 3.0f)
    front->AddRectFilled(ImVec2(x, y + row), ImVec2(x + w, y + row + 1.0f), line);
}

// [SECTION] Lobby follow

// While the game has the player in a lobby room the room is shown; when the
// room ends the server list comes back.
void follow_lobby(LauncherModel* m) {
  // Without netplay the view is never switched here, whatever the lobby fields hold.
  if (!m->netplay_available) return;
  const RecompLauncherCNetplayCallbacks* np = m->netplay;
  bool in_lobby = false;
  // A null callbacks table counts as not in a lobby. When the table has no in_lobby callback, the
  // model's LAN flag decides instead.
  if (np) in_lobby = np->in_lobby ? np->in_lobby(np->user_data) != 0 : m->lobby_is_lan != 0;
  // Entering a lobby switches to the body drawn by draw_lobby. The sync flag is cleared so the
  // lobby settings are taken up afresh for this room.
  if (in_lobby && m->view != 7) {
    launcher_model_set_view(m, 7);
    g_lobby_settings_synced = false;
  } else if (!in_lobby && m->view == 7) {
    m->lobby_is_lan = 0;
    m->lobby_settings_open = 0;
    m->lobby_mods_open = 0;
    launcher_model_set_view(m, 3);
    m->netplay_online = 0;  // the server list is asked for again
    g_lobby_settings_synced = false;
  }
}

// [SECTION] Header

}  // namespace

// Builds the header line shown in the lobby view. Without a mod provider it is the translated
// "LOBBY". Otherwise it counts features that are fetched, enabled and listed, and names the first:
// three such features give "Mods: <first> +2 more". snprintf truncates to size.
void lobby_status_text(const LauncherModel* m, char* out, size_t size) {
  const RecompLauncherCModProvider* mods = m->mods;
  if (!mods) {
    snprintf(out, size, "%s", launcher_i18n_text("LOBBY"));
    return;
  }
  int enabled = 0;
  RecompLauncherCModFeature first;
  memset(&first, 0, sizeof first);
  // Both the count and the get_feature callbacks must exist; otherwise enabled stays 0 and the
  // text reads "vanilla match".
  if (mods->feature_count && mods->get_feature) {
    const int count = mod_feature_count(mods);
    RecompLauncherCModFeature f;
    for (int i = 0; i < count; ++i) {
      if (!mod_feature_fetch(mods, i, &f) || !f.enabled || !launcher_mod_feature_listed(mods, &f))
        continue;
      // Only the first qualifying feature is copied, because the post-increment is still 0 for it
      // alone.
      if (enabled++ == 0) first = f;
    }
  }
  if (enabled == 0)
    snprintf(out, size, "%s", "Mods: vanilla match");
  else if (enabled == 1)
    snprintf(out, size, "Mods: %s", first.name);
  else
    snprintf(out, size, "Mods: %s +%d more", first.name, enabled - 1);
}

namespace {

// One header button: the untranslated label key and the view it switches to.
struct HeaderButton {
  const char* label;
  int view;
};

// right and top are window-local, matching SetCursorPos. Each view gets its own control set, all
// right-aligned in a row 6 pixels below top.
void draw_header_buttons(LauncherModel* m, const LauncherTheme& th, float right, float top,
                         int logical_width) {
  const float y = top + 6.0f;
  if (m->view == 0) {
    // Four slots suffice. Outside genesis at most Settings and Mods are added, inside genesis at
    // most Settings, and Assist Tools and Credits add two more.
    HeaderButton buttons[4];
    int count = 0;
    if (!console_is(m, "genesis")) {
      buttons[count++] = {"Settings", 1};
      if (m->mods) buttons[count++] = {"Mods", 4};
    } else if (!dashboard_genesis_layout(m, logical_width)) {
      // Too narrow for the Mega Drive dashboard's own settings column: the
      // settings stay reachable through their view.
      buttons[count++] = {"Settings", 1};
    }
    if (m->assist_controls_mode) buttons[count++] = {"Assist Tools", 5};
    if (m->credits_text && m->credits_text[0]) buttons[count++] = {"Credits", 6};
    // The row is placed by its total width. Three buttons take 3*110 + 2*6 = 342 pixels, so the
    // first starts at right - 342. With no buttons the loop draws nothing.
    float x = right - (count * kHeaderButtonW + (count - 1) * kHeaderButtonGap);
    for (int i = 0; i < count; ++i) {
      ImGui::SetCursorPos(ImVec2(x, y));
      if (ImGui::Button(launcher_i18n_text(buttons[i].label), ImVec2(kHeaderButtonW, kHeaderButtonH)))
        launcher_model_set_view(m, buttons[i].view);
      x += kHeaderButtonW + kHeaderButtonGap;
    }
    return;
  }
  // The lobby view shows the mod status text, centred on the button height, and has no Back
  // button. Leaving it depends on follow_lobby.
  if (m->view == 7) {
    char status[192];
    lobby_status_text(m, status, sizeof status);
    const ImVec2 size = ImGui::CalcTextSize(status);
    ImGui::SetCursorPos(ImVec2(right - size.x, y + (kHeaderButtonH - size.y) * 0.5f));
    text_coloured(th.link, status);
    return;
  }
  // The name button sits 286 pixels in from the right, ahead of the Back button that fills the
  // last 110.
  if ((m->view == 3 || m->view == 8) && m->netplay_available) {
    ImGui::SetCursorPos(ImVec2(right - 286.0f, y));
    draw_netplay_name_button(m, th);
  }
  ImGui::SetCursorPos(ImVec2(right - kHeaderButtonW, y));
  // Back from the netplay list or the sign-in page goes to the netplay mode page; from every other
  // view, including the mode page, it goes to the dashboard.
  if (ImGui::Button(launcher_i18n_text("< Back"), ImVec2(kHeaderButtonW, kHeaderButtonH)))
    launcher_model_set_view(m, (m->view == 3 || m->view == 9) ? 8 : 0);
}

// Brand, title and console name on the left, the view's buttons on the
// right. Returns the header's bottom edge in screen pixels.
float draw_header(LauncherModel* m, const LauncherTheme& th, int logical_width) {
  // top is window-local for SetCursorPos, while top_screen is in screen pixels for the returned
  // edge. Both come from the same cursor.
  const ImVec2 top = ImGui::GetCursorPos();
  const float top_screen = ImGui::GetCursorScreenPos().y;
  const float title_h = ImGui::GetFontSize() * 1.55f;
  // The text block is a 1.55-scaled title line, item spacing, then one normal line. With a
  // 16-pixel font and 4 pixels of spacing that is 24.8 + 4 + 16.
  const float block_h = title_h + ImGui::GetStyle().ItemSpacing.y + ImGui::GetTextLineHeight();
  float bottom = top_screen + block_h;

  if (g_brand.id && g_brand.width > 0 && g_brand.height > 0) {
    const SystemProfile* p = m->profile;
    float box_w = 44.0f, box_h = 33.0f;  // the default brand mark
    // A profile brand image is fitted to 32 pixels high, with width by aspect capped at 130. A
    // 400x100 image gets a 128-wide box; a 600x100 one is held to 130.
    if (p && p->brand_image && p->brand_image[0]) {
      box_h = 32.0f;
      box_w = std::min(130.0f, static_cast<float>(g_brand.width) * 32.0f /
                                   static_cast<float>(g_brand.height));
    }
    // s is the scale that keeps the image inside its box. The image's scaled height is then
    // centred within the text block's height.
    const float s = std::min(box_w / static_cast<float>(g_brand.width),
                             box_h / static_cast<float>(g_brand.height));
    ImGui::SetCursorPosY(top.y + (block_h - static_cast<float>(g_brand.height) * s) * 0.5f);
    image_fit(g_brand, box_w, box_h);
    bottom = std::max(bottom, ImGui::GetItemRectMax().y);
    // After the image the cursor moves 12 pixels right and back up to the header top, so the title
    // is not shifted by the image's centring offset.
    ImGui::SameLine(0.0f, 12.0f);
    ImGui::SetCursorPosY(top.y);
  }
  ImGui::BeginGroup();
  // The same 1.55 scale as title_h, reset right after so the line below uses the normal size.
  ImGui::SetWindowFontScale(1.55f);
  ImGui::TextUnformatted(m->title ? m->title : "(null)");
  ImGui::SetWindowFontScale(1.0f);
  if (g_wordmark.id) {
    // The wordmark is raised by the item spacing minus 2 pixels to sit close under the title. When
    // present, it takes the place of the console name.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y + 2.0f);
    image_fit(g_wordmark, 240.0f, 20.0f);
  } else if (m->system_display_name && m->system_display_name[0]) {
    text_coloured(th.text_dim, m->system_display_name);
  }
  ImGui::EndGroup();
  // After EndGroup the item rect is the whole title group, in screen pixels like bottom.
  bottom = std::max(bottom, ImGui::GetItemRectMax().y);

  const float right = ImGui::GetWindowContentRegionMax().x;
  draw_header_buttons(m, th, right, top.y, logical_width);
  // The button row always ends 6 + 34 pixels below the top, so the header is at least that tall
  // even when the text is shorter.
  bottom = std::max(bottom, top_screen + 6.0f + kHeaderButtonH);
  return bottom;
}

// A thin accent strip under the header, brightest at the left, with a soft
// glow around its left half.
void draw_accent_rule(const LauncherTheme& th, float header_bottom) {
  // x and w are in screen pixels, as the window draw list needs. The rule spans the content
  // region's width.
  const float x = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMin().x;
  const float w = ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x;
  const float y = header_bottom + 8.0f;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  static const struct {
    float grow, alpha;
  } kGlow[] = {{6.0f, 1.0f / 60.0f}, {4.0f, 1.0f / 30.0f}, {2.0f, 1.0f / 20.0f}};
  for (const auto& g : kGlow) {
    dl->AddRectFilled(ImVec2(x - g.grow, y - g.grow), ImVec2(x + w * 0.5f + g.grow, y + 2.0f + g.grow),
                      th_u32(th.link, g.alpha), g.grow);
  }
  const ImU32 left = th_u32(th.link, 0.9f);
  const ImU32 right = th_u32(th.link, 0.15f);
  // Left corners at 0.9 alpha and right corners at 0.15 give a horizontal fade along the 2-pixel
  // strip.
  dl->AddRectFilledMultiColor(ImVec2(x, y), ImVec2(x + w, y + 2.0f), left, right, right, left);
  // The body starts 12 pixels below the strip. draw_ui measures the remaining height from this
  // cursor.
  ImGui::SetCursorScreenPos(ImVec2(x, y + 2.0f + 12.0f));
}

// [SECTION] Views

void draw_failed_packages(LauncherModel* m, const LauncherTheme& th) {
  const RecompLauncherCModProvider* mods = m->mods;
  // The caller has already checked mods, so only the two callbacks are tested here. When either is
  // missing, nothing is drawn, not even the separator.
  if (!mods->failed_package_count || !mods->failed_package_at) return;
  const int count = mod_bounded_count(mods->failed_package_count(mods->user), "failed packages");
  if (count <= 0) return;
  char heading[160];
  snprintf(heading, sizeof heading,
           launcher_i18n_text(count == 1 ? "%d mod package could not be loaded"
                                         : "%d mod packages could not be loaded"),
           count);
  // The count is part of the text; the id stays the same when it changes.
  ImGui::PushID("failed_packages");
  // The header opens by default, and its open state follows the fixed part of the label.
  if (ImGui::CollapsingHeader((std::string(heading) + "###failed").c_str(),
                              ImGuiTreeNodeFlags_DefaultOpen)) {
    wrapped(launcher_i18n_text(
                "These are not installed. Fix the manifest and restart, or run: lunmod validate <path>"),
            ImGui::GetContentRegionAvail().x, &th.text_dim);
    FailedPackage failed;
    for (int i = 0; i < count; ++i) {
      // Rows the provider declines are skipped. The loop index is still used as the ID, so each
      // row's ID stays tied to its index.
      if (!failed_package_fetch(mods, i, &failed)) continue;
      ImGui::PushID(i);
      text_coloured(th.warn, failed.name);
      // A fetched record starts zeroed, so an empty reason draws no line at all.
      if (failed.reason[0]) wrapped(failed.reason, ImGui::GetContentRegionAvail().x);
      ImGui::PopID();
    }
  }
  ImGui::PopID();
  // The separator is drawn even when the header is collapsed, as long as there is at least one
  // failed package.
  ImGui::Separator();
}

void draw_mods_view(LauncherModel* m, const LauncherTheme& th) {
  const RecompLauncherCModProvider* mods = m->mods;
  // Without a mod provider, only the ROM patch panel can appear, and only when it is offered.
  if (!mods) {
    if (m->rom_patch_offered) draw_rom_patch(m, th);
    return;
  }
  if (m->rom_patch_offered) {
    draw_rom_patch(m, th);
    ImGui::Dummy(ImVec2(0.0f, 8.0f));
  }
  draw_failed_packages(m, th);
  if (!mod_features_mode(mods)) {
    // When features are not offered, the tab is forced to installed packages. If features mode
    // comes back later, that tab is still the one selected.
    m->mods_tab = 1;
    draw_mod_packages(m, th);
    return;
  }
  if (ImGui::RadioButton(launcher_i18n_text("Features"), m->mods_tab == 0)) m->mods_tab = 0;
  ImGui::SameLine();
  if (ImGui::RadioButton(launcher_i18n_text("Installed packages"), m->mods_tab == 1)) m->mods_tab = 1;
  if (m->mods_tab == 0)
    draw_mod_features(m, th);
  else
    draw_mod_packages(m, th);
}

void draw_credits(const LauncherModel* m, const LauncherTheme& th) {
  // A zero height with AutoResizeY lets the bordered child grow to fit its text.
  ImGui::BeginChild("credits_page", ImVec2(0.0f, 0.0f),
                    ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY);
  eyebrow_tracked(launcher_i18n_text("CREDITS"));
  // The view also handles empty credits with a fallback line, even though the header offers the
  // Credits button only when credits text exists.
  const bool has = m->credits_text && m->credits_text[0];
  wrapped(has ? m->credits_text : "Credits have not been supplied for this title.",
          ImGui::GetContentRegionAvail().x, &th.text);
  ImGui::EndChild();
}

void draw_view_body(LauncherModel* m, const LauncherTheme& th, int logical_width) {
  // Each view number maps to one body. Views 3, 8 and 9 are the netplay list, mode page and
  // sign-in page that the Back button moves between.
  switch (m->view) {
    case 0: draw_dashboard(m, th, logical_width); break;
    case 1: draw_settings(m, th); break;
    case 2: {
      // The controller panel is looked up by name among the profile's composed panels. With no
      // profile, no panel, or no draw callback, the body stays empty.
      const char* const* list = m->profile ? m->profile->panels_controller : nullptr;
      const LauncherPanel* panel = find_composed(list, "controller_config", m);
      if (panel && panel->draw) panel->draw(m, &th);
      break;
    }
    case 3: draw_netplay(m, th); break;
    case 4: draw_mods_view(m, th); break;
    case 5: draw_assist_tools(m, th); break;
    case 6: draw_credits(m, th); break;
    case 7: draw_lobby(m, th); break;
    case 8: draw_netplay_mode_page(m, th); break;
    case 9:
      // The sign-in page needs both netplay availability and a callbacks table; otherwise the body
      // is empty.
      if (m->netplay_available && m->netplay) draw_signin_page(m, th);
      break;
    default: break;  // an unknown view has an empty body
  }
}

// [SECTION] Dialogs

}  // namespace

ImGuiWindowFlags dialog_place(float width) {
  // The dialog is centred on the viewport only when it appears, so a user who moves it keeps it
  // where it was put.
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
  // A positive width fixes the width, and height 0 lets it fit the content. Otherwise the window
  // resizes to fit on both axes.
  if (width > 0.0f)
    ImGui::SetNextWindowSize(ImVec2(width, 0.0f));
  else
    flags |= ImGuiWindowFlags_AlwaysAutoResize;
  return flags;
}

bool dialog_begin(const char* name, bool wanted, float width) {
  // The ID is hashed in the current window's stack, the same one BeginPopupModal uses for this
  // name.
  const ImGuiID id = ImGui::GetID(name);
  const bool open = ImGui::IsPopupOpen(id, ImGuiPopupFlags_None);
  if (!open) {
    // While any modal is open, a newly wanted dialog is not opened. It opens on the first frame
    // that finds no modal, so two dialogs never open together.
    if (!wanted || ImGui::GetTopMostPopupModal()) return false;
    ImGui::OpenPopup(id);
  }
  const ImGuiWindowFlags flags = dialog_place(width);
  // When this returns false the modal is not showing, and no EndPopup may follow.
  if (!ImGui::BeginPopupModal(name, nullptr, flags)) return false;
  // The modal is open but no longer wanted, so it is closed and ended here. Callers must call
  // dialog_end only after a true return.
  if (!wanted) {
    ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    return false;
  }
  return true;
}

void dialog_end(bool still_wanted) {
  // Callers pass their open flag after their buttons have run, so a button that clears it closes
  // the dialog in the same frame.
  if (!still_wanted) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

namespace {

// The accept button of the two BIOS dialogs: the game's own preparation
// when it has one, else a generate-and-rebuild that needs a chosen image
// and the game's disc preparation.
bool bios_accept_button(const LauncherModel* m) {
  // When the game has its own preparation step, its label is used and the button is always
  // enabled.
  if (launcher_model_bios_prepare_available(m))
    return text_button("##bios_accept", launcher_model_bios_prepare_button(m),
                          ImVec2(200.0f, kDialogButtonH));
  const bool can_prepare = m->disc_prepare || m->disc_prepare_progress;
  // Generate needs a chosen ROM with a non-empty path, plus either a disc preparation or its
  // progress hook.
  const bool enabled = m->rom_set && m->rom_path[0] && can_prepare;
  ImGui::BeginDisabled(!enabled);
  const bool pressed =
      text_button("##bios_accept", "Generate & rebuild\xE2\x80\xA6", ImVec2(200.0f, kDialogButtonH));
  ImGui::EndDisabled();
  // Disabled items do not report hover unless AllowWhenDisabled is given, so the tooltip needs
  // this flag to explain what is missing.
  if (!enabled && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::SetTooltip("%s", can_prepare
                                ? "Select a disc image first"
                                : "Generate is unavailable (project/SDK not found).\n"
                                  "Launch from Tessfold Launcher, or run the game from its source "
                                  "tree (src/current).");
  }
  // Requiring enabled as well means a press never counts while the button is disabled.
  return pressed && enabled;
}

void bios_selection_lines(const LauncherModel* m, const LauncherTheme& th, const char* caption,
                          const char* path, float wrap) {
  // A null or empty path shows the caption followed by "OpenBIOS" in a 64-byte line, which
  // snprintf truncates if the caption is long.
  if (path && path[0]) {
    text_coloured(th.text_dim, caption);
    wrapped(path, wrap);
  } else {
    char line[64];
    snprintf(line, sizeof line, "%s OpenBIOS", caption);
    text_coloured(th.text_dim, line);
  }
  if (m->bios_message[0]) wrapped(m->bios_message, wrap, &th.warn);
}

// Shown while bios_confirm_open is set. The pending path is shown, not the saved one, so the user
// sees what the switch would choose.
void draw_bios_confirm(LauncherModel* m, const LauncherTheme& th) {
  if (!dialog_begin("Switch BIOS?", m->bios_confirm_open, 0.0f)) return;
  const float wrap = 420.0f;
  if (launcher_model_bios_prepare_available(m))
    wrapped(launcher_model_bios_prepare_note(m), wrap);
  else
    wrapped("This retail BIOS is not compiled into the current build yet. Generate & rebuild will "
            "emit its BIOS C and rebuild the game binary with your current disc and toolchain. "
            "OpenBIOS switches never need this \xE2\x80\x94 use Use OpenBIOS instead.",
            wrap);
  ImGui::Dummy(ImVec2(0.0f, 8.0f));
  bios_selection_lines(m, th, "Selected:", m->bios_pending_path, wrap);
  if (bios_accept_button(m)) launcher_model_bios_confirm_accept(m);
  ImGui::SameLine();
  // The confirmation is cancelled before the new path is requested, in that order.
  if (ImGui::Button("Use OpenBIOS", ImVec2(130.0f, kDialogButtonH))) {
    launcher_model_bios_confirm_cancel(m);
    launcher_model_request_bios_path(m, "");
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(100.0f, kDialogButtonH))) launcher_model_bios_confirm_cancel(m);
  dialog_end(m->bios_confirm_open);
}

// Shown while bios_play_prompt_open is set. It lists the saved BIOS path and offers the
// play-specific model actions.
void draw_bios_play_prompt(LauncherModel* m, const LauncherTheme& th) {
  if (!dialog_begin("BIOS not ready to Play", m->bios_play_prompt_open, 0.0f)) return;
  const float wrap = 440.0f;
  if (launcher_model_bios_prepare_available(m))
    wrapped(launcher_model_bios_prepare_note(m), wrap);
  else
    wrapped("The selected retail BIOS is not compiled into this build. Generate & rebuild with it "
            "(same disc and toolchain), switch to OpenBIOS to Play without rebuilding, or cancel "
            "and keep the current selection.",
            wrap);
  bios_selection_lines(m, th, "Current selection:", m->settings.bios_path, wrap);
  if (bios_accept_button(m)) launcher_model_bios_play_generate(m);
  ImGui::SameLine();
  if (ImGui::Button("Use OpenBIOS", ImVec2(130.0f, kDialogButtonH)))
    launcher_model_bios_play_use_openbios(m);
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(100.0f, kDialogButtonH))) launcher_model_bios_play_cancel(m);
  dialog_end(m->bios_play_prompt_open);
}

// Shown while pgo_confirm_open is set. Only the two buttons act, through the model's accept and
// cancel calls.
void draw_pgo_confirm(LauncherModel* m, const LauncherTheme& th) {
  if (!dialog_begin("Optimize FMV Playback?", m->pgo_confirm_open, 0.0f)) return;
  const float wrap = 460.0f;
  wrapped("This will rebuild an instrumented binary, run the intro FMV in PGO training mode (video "
          "window open \xE2\x80\x94 do not close or interact with it), then rebuild the game with "
          "those profiles. Existing generated C is reused; the setup wizard is not run.",
          wrap);
  wrapped("Expect several minutes. Keep this launcher open until training finishes, then the "
          "optimized binary relaunches.",
          wrap, &th.warn);
  wrapped("Each peer may run this independently for rollback netplay. Digests must still match.",
          wrap, &th.text_dim);
  if (ImGui::Button("Start training", ImVec2(160.0f, kDialogButtonH)))
    launcher_model_pgo_confirm_accept(m);
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(100.0f, kDialogButtonH))) launcher_model_pgo_confirm_cancel(m);
  dialog_end(m->pgo_confirm_open);
}

// Shown while fmv_timing_confirm_open is set, with the same two-button shape as the optimisation
// dialog.
void draw_fmv_timing_confirm(LauncherModel* m, const LauncherTheme& th) {
  if (!dialog_begin("Apply FMV Timing Opt?", m->fmv_timing_confirm_open, 0.0f)) return;
  const float wrap = 460.0f;
  wrapped("This regenerates game C from game.toml (including load_charge_batch for VLC leaves), "
          "then rebuilds. It does not disable load-delay and does not run PGO training.",
          wrap);
  wrapped("Expect a few minutes for generate + rebuild. The launcher will relaunch the new binary "
          "when done.",
          wrap, &th.warn);
  wrapped("Both peers need the same load_charge_batch setting for matching rollback digests.", wrap,
          &th.text_dim);
  if (ImGui::Button("Generate & rebuild", ImVec2(180.0f, kDialogButtonH)))
    launcher_model_fmv_timing_confirm_accept(m);
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(100.0f, kDialogButtonH)))
    launcher_model_fmv_timing_confirm_cancel(m);
  dialog_end(m->fmv_timing_confirm_open);
}

}  // namespace

std::string skip_confirm_text(const LauncherModel* m) {
  static const char kLead[] =
      "The launcher will no longer appear - the game boots straight in. Run with \"--launcher\" ";
  // The Super Nintendo build keeps its switches in config.ini; the other
  // games in the host's own settings file, laid out as the installed game's
  // settings.ini.
  if (console_is(m, "snes"))
    return std::string(kLead) + "or set \"SkipLauncher = 0\" in config.ini to bring it back.";
  // A null model, a null settings path, or a path with an empty file part all fall back to
  // config.ini. A settings_path ending in settings.ini names that file.
  const char* path = m ? m->settings_path : nullptr;
  const char* file = path ? launcher_file_part(path) : "";
  if (!file[0]) file = "config.ini";  // the host's default
  return std::string(kLead) + "or set \"skip_launcher = 0\" in the [general] section of " + file +
         " to bring it back.";
}

namespace {

void draw_skip_confirm(LauncherModel* m) {
  // Shown while skip_confirm_open is set. Cancel is placed before the confirming button.
  if (!dialog_begin("Skip the launcher on boot?", m->skip_confirm_open, 0.0f)) return;
  // Wrapped like the other dialogs, so the window never grows past the screen.
  wrapped(skip_confirm_text(m).c_str(), kPlainDialogWrap);
  if (ImGui::Button("Cancel", ImVec2(120.0f, kDialogButtonH))) launcher_model_skip_cancel(m);
  ImGui::SameLine();
  if (ImGui::Button("Skip on Boot", ImVec2(140.0f, kDialogButtonH))) launcher_model_skip_confirm(m);
  dialog_end(m->skip_confirm_open);
}

void draw_moderation_list(LauncherModel* m, const LauncherTheme& th) {
  // The list dialog has a fixed 520-pixel width; its height fits the table.
  if (!dialog_begin("Ignored & Blocked", m->moderation_list_open, 520.0f)) return;
  const int count = recomp_moderation_count();
  if (count <= 0) {
    ImGui::TextUnformatted("Nobody is ignored or blocked.");
    text_coloured(th.text_dim, "Right-click a player's name to add one.");
  } else {
    // This note appears only when the list has entries; an empty list shows the hint instead.
    wrapped("Names are only labels -- the list follows the account, so renaming does not escape it.",
            ImGui::GetContentRegionAvail().x, &th.text_dim);
    if (ImGui::BeginTable("##mod_list", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
      ImGui::TableSetupColumn("Player", ImGuiTableColumnFlags_WidthStretch);
      ImGui::TableSetupColumn("State", ImGuiTableColumnFlags_WidthFixed, 90.0f);
      ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 90.0f);
      ImGui::TableHeadersRow();
      for (int i = 0; i < count; ++i) {
        char id[64], label[96];
        int level = 0;
        // Entries that cannot be read are skipped. The id and label buffers are bounded by their
        // sizes.
        if (!recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level)) continue;
        ImGui::TableNextRow();
        ImGui::PushID(i);
        ImGui::TableNextColumn();
        char shown[160];
        // shown starts empty, so nothing stale is printed if emoji_display writes nothing. Empty
        // labels display as "(unknown)".
        shown[0] = 0;
        emoji_display(label[0] ? label : "(unknown)", shown, sizeof shown);
        ImGui::TextUnformatted(shown);
        ImGui::TableNextColumn();
        // Only the blocked level is drawn in the warning colour; every other level reads
        // "Ignored".
        if (level == RECOMP_MODERATION_BLOCKED)
          text_coloured(th.warn, "Blocked");
        else
          text_coloured(th.text_dim, "Ignored");
        ImGui::TableNextColumn();
        const bool removed = ImGui::Button("Remove", ImVec2(84.0f, kDialogButtonH));
        // The ID scope is closed before the list is changed, keeping the push and pop balanced
        // when the loop breaks.
        ImGui::PopID();
        if (removed) {
          // The list changed under the loop: stop here, the next frame shows the rest.
          recomp_moderation_set(id, label, RECOMP_MODERATION_NONE);
          break;
        }
      }
      ImGui::EndTable();
    }
  }
  // Clearing the flag before dialog_end closes the dialog on this same frame.
  if (ImGui::Button("Close", ImVec2(120.0f, kDialogButtonH))) m->moderation_list_open = 0;
  dialog_end(m->moderation_list_open);
}

void draw_restore_confirm(LauncherModel* m) {
  // Shown while restore_confirm_open is set. Each button only calls the matching model action.
  if (!dialog_begin("Restore default settings?", m->restore_confirm_open, 0.0f)) return;
  wrapped("This resets display, audio, controller, and launcher choices. Your selected ROM, SRAM, "
          "and save states are not changed.",
          kPlainDialogWrap);
  if (ImGui::Button("Cancel", ImVec2(120.0f, kDialogButtonH)))
    launcher_model_cancel_restore_defaults(m);
  ImGui::SameLine();
  if (ImGui::Button("Restore Defaults", ImVec2(150.0f, kDialogButtonH)))
    launcher_model_restore_defaults(m);
  dialog_end(m->restore_confirm_open);
}

// Dialogs draw in a fixed order. Among those using dialog_begin, when several become wanted on one
// frame, the one earlier in this list opens first and the rest wait until it closes.
void draw_dialogs(LauncherModel* m, const LauncherTheme& th) {
  draw_setup_wizard_modal(m, th);
  draw_bios_confirm(m, th);
  draw_bios_play_prompt(m, th);
  draw_pgo_confirm(m, th);
  draw_fmv_timing_confirm(m, th);
  builtin_picker_draw_modal(m, th);
  draw_skip_confirm(m);
  draw_netplay_player_modal(m, th);
  draw_network_settings_modal(m, th);
  draw_netplay_host_modal(m, th);
  draw_join_lobby_modal(m, th);
  draw_join_direct_modal(m, th);
  draw_netplay_automatch_modal(m, th);
  draw_moderation_list(m, th);
  draw_netplay_report_modal(m, th);
  draw_restore_confirm(m);
}

}  // namespace

// [SECTION] Entry

void draw_ui(LauncherModel* model, const LauncherTheme* theme, int logical_width) {
  // A null model or theme draws nothing, not even the background.
  if (!model || !theme) return;
  const LauncherTheme& th = *theme;
  // The background is drawn first, outside any window, on the viewport's background and foreground
  // lists.
  draw_background(th);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // Position and size are reset each frame, so the frame always fills the main viewport.
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  // NoBringToFrontOnFocus keeps this full-screen window behind dialogs when it is clicked.
  // NoBackground lets the drawn gradient show.
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoBackground;
  // End is called whether or not Begin returned true, as Dear ImGui requires.
  if (ImGui::Begin("##launcher", nullptr, flags)) {
    begin_run_state_once();
    // The lobby check runs before the header and body, so a view switch is drawn on the same
    // frame.
    follow_lobby(model);
    const float header_bottom = draw_header(model, th, logical_width);
    draw_accent_rule(th, header_bottom);
    // The body leaves 92 pixels for the footer, but never drops below 80. With 600 pixels left it
    // gets 508; with 150 left it gets 80.
    const float body_h = std::max(80.0f, ImGui::GetContentRegionAvail().y - 92.0f);
    ImGui::BeginChild("body", ImVec2(ImGui::GetContentRegionAvail().x, body_h), ImGuiChildFlags_None,
                      ImGuiWindowFlags_NoBackground);
    draw_view_body(model, th, logical_width);
    ImGui::EndChild();
    draw_footer(model, th);
    // Dialogs come last, after the footer, so their modals are begun once the whole frame
    // underneath has been laid out.
    draw_dialogs(model, th);
  }
  ImGui::End();
}
