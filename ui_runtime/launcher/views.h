// The launcher's pages, panels and dialogs as the window frame calls them,
// the shared widgets every page draws with, and the state the frame shares
// with the pages. Internal to the launcher front end.
//
// [SECTION] Theme colours
// [SECTION] Shared widgets
// [SECTION] Window frame, dashboard and footer
// [SECTION] Records the game fills
// [SECTION] Lobby match rules
// [SECTION] Controller side
// [SECTION] Settings side
// [SECTION] Media pages
// [SECTION] Net play
// [SECTION] Mods pages
#pragma once

#include <stddef.h>

#include "imgui.h"
#include "launcher/launcher_internal.h"
#include "launcher_panels.h"

// [SECTION] Theme colours

/// A theme colour with its alpha scaled.
inline ImVec4 th_vec(const LauncherColor& c, float alpha_scale = 1.0f) {
  return ImVec4(c.r, c.g, c.b, c.a * alpha_scale);
}
/// The same packed for the draw list, dimmed like every widget inside a
/// disabled block.
inline ImU32 th_u32(const LauncherColor& c, float alpha_scale = 1.0f) {
  return ImGui::GetColorU32(th_vec(c, alpha_scale));
}

// [SECTION] Shared widgets

/// The glowing call-to-action button. `id` is the hidden identifier
/// ("##play"); `label` is drawn as given. True on the frame it is clicked
/// while enabled. The button stays reachable by keyboard and gamepad.
bool neon_cta(const char* id, const char* label, ImVec2 size, bool enabled, bool arrow);
/// A dimmed label at the start of a row; the next widget follows on the line.
void row_label(const char* text, const LauncherTheme& theme);
/// A row label, then the cursor moved so that a control of control_width
/// ends at the right edge of the available region.
void row_label_right(const char* text, const LauncherTheme& theme, float control_width);
/// A check mark (ok) or a cross one text line high.
void state_mark(bool ok, const LauncherTheme& theme);
/// The small tracked heading over a panel (plain ASCII text).
void eyebrow_tracked(const char* text);
/// Writes text, or "…" and as much of its end as fits max_width, into out
/// (always terminated, cut only between whole UTF-8 characters).
void elide_left(const char* text, float max_width, char* out, size_t out_size);
/// The texture scaled to fit the box, at the cursor; an empty box when the
/// texture is missing.
void image_fit(const LauncherTexture& texture, float max_width, float max_height);
/// Display text of a gamepad binding code (buttons, axes, chords).
void settings_pad_label(int code, char* out, size_t out_size);

// [SECTION] Window frame, dashboard and footer

/// Cleared whenever the lobby follow rule switches to or from the lobby
/// view; the lobby page sets it once it has read the room's settings.
extern bool g_lobby_settings_synced;
/// Dashboard layout hints: the game panel fills its column's height; the
/// save panel fills the height left under the controller area.
extern bool g_game_fill_h;
extern bool g_save_fill_h;

/// True when the model's console profile has this id.
bool console_is(const LauncherModel* model, const char* id);
/// The registry row of id when the null-terminated list names it and its
/// test passes; null otherwise (also for a null list or id).
const LauncherPanel* find_composed(const char* const* list, const char* id,
                                   const LauncherModel* model);
/// View 0: the panels of the console's dashboard in one or two columns.
void draw_dashboard(LauncherModel* model, const LauncherTheme& theme, int logical_width);
/// The strip under the body: PLAY or RESUME, QUIT GAME or NETPLAY, and the
/// view's own actions.
void draw_footer(LauncherModel* model, const LauncherTheme& theme);

/// The header status of the lobby room: "LOBBY" without a mod provider,
/// else which enabled and listed mod features the room runs.
void lobby_status_text(const LauncherModel* model, char* out, size_t size);

/// Shows the modal `name` while `wanted` holds, centred when it appears,
/// `width` wide (0: sized to its content). One dialog shows at a time: one
/// asked for while another is showing opens once that one has closed.
/// True while it shows this frame; end it with dialog_end.
bool dialog_begin(const char* name, bool wanted, float width);
/// Closes the dialog when its request was withdrawn, then ends it.
void dialog_end(bool still_wanted);

/// Why PLAY is disabled: the first reason that applies, as its tooltip shows it.
void footer_play_disabled_reason(const LauncherModel* model, char* out, size_t size);

/// Where the footer's button row lies (screen pixels): left edge x, content
/// width w, footer top y, button row top t.
struct FooterRow {
  float x, y, w, t;
};

// [SECTION] Records the game fills

/// Feature `index` of the provider into out, zeroed first and every text
/// field terminated after the call; false when the game did not fill it.
bool mod_feature_fetch(const RecompLauncherCModProvider* provider, int index,
                       RecompLauncherCModFeature* out);
/// Failed package `index` into out, zeroed first and terminated after.
bool failed_package_fetch(const RecompLauncherCModProvider* provider, int index,
                          FailedPackage* out);

// [SECTION] Lobby match rules

/// Input delay in frames the host's PLAY chooses for the highest peer
/// latency (ms): 4..10 with rollback, 4..20 without.
int lobby_auto_input_delay(bool rollback, int highest_latency_ms);
/// Prediction window in frames for an input delay: 6..16.
int lobby_auto_prediction(int input_delay);
/// Largest latency among the room's other members; 0 without any (or
/// without the member slots).
int lobby_highest_peer_latency(const RecompLauncherCNetplayCallbacks* table);

// [SECTION] Controller side

void panel_controller_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_controller_config_draw(LauncherModel* model, const LauncherTheme* theme);
void draw_controllers_row(LauncherModel* model, const LauncherTheme& theme);
void draw_assist_tools(LauncherModel* model, const LauncherTheme& theme);

// [SECTION] Settings side

void draw_settings(LauncherModel* model, const LauncherTheme& theme);
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_audio_controls(LauncherModel* model, const LauncherTheme& theme);
void panel_video_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_audio_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_input_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_system_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_solar_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_hotkeys_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_identity_draw(LauncherModel* model, const LauncherTheme* theme);

// [SECTION] Media pages

void draw_setup_wizard_modal(LauncherModel* model, const LauncherTheme& theme);
void panel_game_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_save_draw(LauncherModel* model, const LauncherTheme* theme);
void panel_tpak_draw(LauncherModel* model, const LauncherTheme* theme);
void draw_rom_patch(LauncherModel* model, const LauncherTheme& theme);

/// One controller-pak kind: its number, its name and the body its card
/// draws under the kind picker (null: the kind has none).
struct PakKind {
  int kind;
  const char* name;
  void (*body)(LauncherModel* model, const LauncherTheme& theme, int port);
};
/// Indexed by kind: 0 none, 1 Transfer Pak.
extern const PakKind kPakKinds[2];
/// Body of a Transfer Pak card for one port.
void pak_body_transfer(LauncherModel* model, const LauncherTheme& theme, int port);

// [SECTION] Net play

/// Views 3, 8 and 7.
void draw_netplay(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_mode_page(LauncherModel* model, const LauncherTheme& theme);
void draw_lobby(LauncherModel* model, const LauncherTheme& theme);
/// View 9 (the frame calls it when net play is available and the game has a
/// net-play table).
void draw_signin_page(LauncherModel* model, const LauncherTheme& theme);
/// The player-name button of the header of views 3 and 8, at the cursor.
void draw_netplay_name_button(LauncherModel* model, const LauncherTheme& theme);
/// Footers of the server list (view 3) and the lobby room (view 7).
void draw_footer_server_list(LauncherModel* model, const LauncherTheme& theme,
                             const FooterRow& row);
void draw_footer_lobby(LauncherModel* model, const LauncherTheme& theme, const FooterRow& row);
/// Dialogs, in the order the frame draws them.
void draw_netplay_player_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_network_settings_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_host_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_join_lobby_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_join_direct_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_automatch_modal(LauncherModel* model, const LauncherTheme& theme);
void draw_netplay_report_modal(LauncherModel* model, const LauncherTheme& theme);

// [SECTION] Mods pages

void draw_mod_packages(LauncherModel* model, const LauncherTheme& theme);
void draw_mod_features(LauncherModel* model, const LauncherTheme& theme);
