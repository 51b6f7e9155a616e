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
#include <stdint.h>

#include <string>
#include <vector>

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
/// A button whose caption (a name from the game, the disk or a binding) is
/// drawn as given, centred and clipped; id is its identifier ("##hk").
bool text_button(const char* id, const char* caption, ImVec2 size);
/// BeginCombo of the given width whose preview text is drawn as given.
/// True while the list is open (end it with ImGui::EndCombo).
bool text_combo_begin(const char* id, const char* preview, float width);
/// One entry of an open combo list under the identifier scope index, its
/// text drawn as given (two entries with one text stay apart). True when
/// clicked while enabled.
bool combo_entry(int index, const char* text, bool selected, bool enabled = true);
/// The last item's tooltip, text shown as given: hover is 0 (immediate),
/// ImGuiHoveredFlags_DelayNormal (delayed) or ImGuiHoveredFlags_AllowWhenDisabled
/// (also when disabled); wrapped at wrap_width when positive.
void item_tooltip(const char* text, ImGuiHoveredFlags hover, float wrap_width = 0.0f);
/// Text in one of the theme's colours, drawn as given.
void text_coloured(const LauncherColor& colour, const char* text);
/// Text in one of the theme's colours, wrapped at wrap_x (0: the right edge
/// of the available region), drawn as given.
void text_wrapped_coloured(const LauncherColor& colour, const char* text, float wrap_x = 0.0f);
/// A refusal or warning under a control, wrapped, in the theme's warning
/// colour; nothing when text is empty.
void warning_line(const char* text, const LauncherTheme& theme);
/// Moves the cursor so that an item of width w ends at the right edge of the
/// available region (never to the left of where it is).
void align_right(float w);
/// Text drawn straight into the window's draw list at pos (clipped to clip
/// when given): never parsed for "##" or "%", and still part of a logged or
/// copied page.
void draw_raw_text(ImVec2 pos, const char* text, const ImVec4* clip = nullptr);
/// A button of the given width (its height the frame height) whose text is
/// drawn as it is, centred: a key name such as "Keypad #" is never cut at
/// "##". Its id is `id` alone, whatever the text; `armed` draws it in the
/// accent colour, `text_colour` (when given) colours the text.
bool bind_button(const char* id, const char* text, float width, bool armed,
                 const LauncherTheme& theme, const LauncherColor* text_colour = nullptr);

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
/// True when view 0 shows the Mega Drive layout with its own settings and
/// mods column (wide enough); narrower, the regular layout is shown and the
/// header offers the Settings view.
bool dashboard_genesis_layout(const LauncherModel* model, int logical_width);
/// View 0: the panels of the console's dashboard in one or two columns.
void draw_dashboard(LauncherModel* model, const LauncherTheme& theme, int logical_width);
/// The strip under the body: PLAY or RESUME, QUIT GAME or NETPLAY, and the
/// view's own actions.
void draw_footer(LauncherModel* model, const LauncherTheme& theme);

/// The text of the "Skip the launcher on boot?" dialog: how to bring the
/// launcher back, naming the game's own settings file.
std::string skip_confirm_text(const LauncherModel* model);

/// The header status of the lobby room: "LOBBY" without a mod provider,
/// else which enabled and listed mod features the room runs.
void lobby_status_text(const LauncherModel* model, char* out, size_t size);

/// Places the next modal: centred when it appears, `width` wide (0: sized
/// to its content). The window flags to open it with.
ImGuiWindowFlags dialog_place(float width);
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

/// One player card of the given width (player from 0).
void draw_player_panel(LauncherModel* model, const LauncherTheme& theme, int player, float width);
/// Columns and card width of the dashboard's card row.
struct CardRow {
  int columns;
  float card_width;
};
/// For `visible` players (held within 1..8), the gap g and available width.
CardRow controller_card_row(int visible, float gap, float available);
/// The player the controller page shows (the model's selection, held within 0..7).
int controller_page_player(const LauncherModel* model);
/// Seat number (from 1) the card title shows for the local net-play player.
long long controller_local_seat(const LauncherModel* model);
/// The card's title: "PLAYER 2", or for the first card with net play
/// "PLAYER <seat> / NETPLAY".
void controller_card_title(const LauncherModel* model, int player, char* out, size_t size);

/// One input source offered in a player's source list.
struct SourceEntry {
  char guid[40];
  char name[64];
  int instance_id;
  uint8_t connected;
};
constexpr int kMaxSourceEntries = 32;
/// The gamepad entries of a player's source list (every console but "nes"),
/// in list order; returns how many (at most `capacity`, at most 32).
int controller_source_entries(const LauncherModel* model, int player, SourceEntry* out,
                              int capacity);
/// The items of an open source combo.
void draw_source_selectables(LauncherModel* model, int player);
/// The controller-pak kind combo of a player.
void pak_kind_picker(LauncherModel* model, int player, float width);

/// The controller page (view 2) for the model's selected player.
void draw_controller_config_view(LauncherModel* model, const LauncherTheme& theme);
/// Gyro readout: output for a sensor value in rad/s at a sensitivity, held
/// within -1536..1536.
float controller_gyro_output(float sensitivity, float sensor);

/// The bindings section and the assist shortcut section of the controller
/// page (their contents; the page opens the child windows).
void draw_binding_table(LauncherModel* model, const LauncherTheme& theme);
void draw_assist_binding_table(LauncherModel* model, const LauncherTheme& theme);
/// Whether the shortcut tables offer a controller column.
bool assist_pad_column_available(const LauncherModel* model);
/// The line about single-button PlayStation shortcuts (may draw nothing).
void draw_assist_pad_chord_hint(const LauncherModel* model, const LauncherTheme& theme);

/// What the controller pages keep between frames. Reset at the start of
/// every launcher run (times are on Dear ImGui's clock, which restarts).
struct ControllerPageState {
  bool snes_rename_open, n64_rename_open, psx_rename_open;
  char snes_rename_buf[64], n64_rename_buf[64], psx_rename_buf[64];
  // Until when a save note shows, and whether that save worked.
  double snes_saved_until, n64_saved_until, pad_saved_until, kb_saved_until;
  bool snes_saved_ok, n64_saved_ok, pad_saved_ok, kb_saved_ok;
};
extern ControllerPageState g_controller_page;
/// The note under a profile save: "Input Profile Saved!" or the failure, in
/// its colour, while its time has not passed.
void controller_save_note(double until, bool ok, const LauncherTheme& theme);
/// Records a save's result for the note (2.5 s from now).
void controller_note_save(double* until, bool* ok, int result);

// [SECTION] Settings side

/// Whether the last Settings page used two columns (true before the first).
extern bool g_settings_two_col;
/// Opens a settings panel's bordered child: growing with its content, or
/// (grow false) filling the column's height without scrolling. End it with
/// ImGui::EndChild whatever it returns.
bool settings_panel_begin(const char* id, bool grow);
/// The video panel has more than its basic rows / the audio panel has
/// SPU, language or device rows: their columns then grow with the content.
bool settings_tall_left(const LauncherModel* model);
bool settings_tall_right(const LauncherModel* model);
/// Forgets what the settings panels kept from the previous launcher run.
void settings_run_reset();
/// Hotkeys the hotkeys panel lists (bit i = hotkey i): the profile's, or
/// 0..10 without one; 11..13 with a light sensor; 16 when the game offers it.
uint32_t settings_hotkey_mask(const LauncherModel* model);
/// Hotkey columns for an available width: one per 280 pixels, 1..3.
int settings_hotkey_columns(float width);

void draw_settings(LauncherModel* model, const LauncherTheme& theme);
void row_window_scale(LauncherModel* model, const LauncherTheme& theme);
void row_fullscreen(LauncherModel* model, const LauncherTheme& theme);
void row_run_ahead(LauncherModel* model, const LauncherTheme& theme);
void draw_aspect_row(LauncherModel* model, const LauncherTheme& theme);
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_audio_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_system_controls(LauncherModel* model, const LauncherTheme& theme);
void draw_shader_row(LauncherModel* model, const LauncherTheme& theme);

/// One preset of the shader folder: display name and full path ('/').
struct ShaderPresetEntry {
  std::string name;
  std::string path;
};
/// The presets of the last scan, sorted by name (bytes).
extern std::vector<ShaderPresetEntry> g_shader_presets;
/// Scans the shader folder again (the folder is fixed by the first scan).
void refresh_shader_presets();
/// True when both name the same existing file (configured is also tried
/// beside the executable); an empty configured path never matches.
bool shader_path_matches(const char* preset_path, const char* configured);
/// The text stored for a chosen preset: relative to the shader folder's
/// parent for SUPER NINTENDO ("assets/shaders/..."), else relative to the
/// current folder; the full path when it cannot be made relative.
std::string shader_preset_stored_path(const LauncherModel* model, const std::string& preset_path);
/// Tests only: the next scan fixes the shader folder again.
void shader_presets_forget_root();
/// The shader row reads the folder afresh in a new launcher run.
void shader_row_run_reset();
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

/// A controller-pak kind: its number, display name and the card body drawn
/// for a port holding it (null: the kind has no card).
struct PakKind {
  int kind;
  const char* name;
  void (*body)(LauncherModel* model, const LauncherTheme& theme, int port);
};
/// Indexed by the kind number: 0 "None", 1 "Transfer Pak".
extern const PakKind kPakKinds[2];
/// The row of a kind number, or null when the number is out of range.
const PakKind* pak_kind_find(int kind);
/// The Transfer Pak card body of a port: cartridge, battery save, buttons.
void pak_body_transfer(LauncherModel* model, const LauncherTheme& theme, int port);

/// Cards of at least min_width in a grid of width w with gap g: columns
/// (1..count) and card width.
void card_grid(float w, float g, float min_width, int count, int* columns, float* card_width);

/// Number of the current launcher run (a new Dear ImGui context is a new
/// run); the media pages reset their kept state when it changes.
unsigned media_run_id();
/// Empties a page's kept state (a record with an `unsigned run` field) at
/// its first use in a new launcher run; true when it did.
template <typename State>
bool media_run_reset(State& state) {
  const unsigned run = media_run_id();
  if (state.run == run) return false;
  state = State{};
  state.run = run;
  return true;
}
/// Formats into out, cut between whole UTF-8 characters when it does not
/// fit (always terminated); 1 when the whole text fit.
int media_format(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
/// Path lengths a picked file may have (the model's path fields hold 511).
constexpr size_t kMediaPathMax = 511;
/// True when a picked path fits the model's path fields; otherwise writes
/// the warning shown under the control into warn (may be null).
bool media_path_fits(const char* path, char* warn, size_t warn_size);

/// What the disc verdict block shows: headline, its colour (0 text_dim,
/// 1 good, 2 warn, 3 fixed red), icon (0 ok, 1 warn, 2 bad, 3 none), the
/// checklist rows (mark -1 none, 0 cross, 1 check) and whether the layout
/// message follows.
struct VerdictRow {
  const char* label;
  char value[32];
  int mark;
};
struct VerdictView {
  const char* headline;
  int colour;
  int icon;
  VerdictRow rows[5];
  int row_count;
  bool layout_message;
};
VerdictView verdict_view(const LauncherModel* model);
/// The disc verdict, disc choice and checklist at the cursor, width wide.
void draw_verdict_block(LauncherModel* model, const LauncherTheme& theme, float width);
/// The "Setup progress" modal of a running job, for one frame.
void draw_setup_progress_modal(LauncherModel* model, const LauncherTheme& theme);
/// Whether a job's status line is drawn as a warning.
bool progress_status_warning(const char* status);
/// The status text as the progress modal shows it: whole when it fits limit
/// in height wrapped at wrap_width, else its longest fitting start (cut on
/// a character boundary) followed by "…".
void progress_status_fit(const char* status, float wrap_width, float limit, char* out,
                         size_t out_size);
/// Closes the popup of that name (under the current ID scope) if it is open.
void media_close_popup(const char* name);

/// Substring test with ASCII letters folded; an empty needle matches any
/// non-empty haystack, an empty or null haystack matches nothing.
bool setup_plat_contains_ci(const char* haystack, const char* needle);
/// Console kind of the wizard's texts, from the display name.
enum { kSetupPlatOther = 0, kSetupPlatPlayStation = 1, kSetupPlatGba = 2, kSetupPlatSnes = 3 };
int setup_plat(const char* display_name);
/// How the wizard's media page is laid out: step numbers, whether the
/// generate step shows, and what the bottom row offers.
enum { kSetupBottomContinue = 0, kSetupBottomBiosRebuild = 1, kSetupBottomAutoFinish = 2 };
struct SetupMediaLayout {
  int game_step;
  int prepare_step;
  bool shows_prepare;
  int bottom;
};
SetupMediaLayout setup_media_layout(const LauncherModel* model);
/// Why the continue button is disabled: the first reason that applies, or
/// null. kSetupSelectFirst takes the medium's noun for its "%s".
extern const char kSetupSelectFirst[];
const char* setup_continue_reason(const LauncherModel* model, bool disc_based);

/// One memory card of the saves grid (slot 0 or 1).
void draw_memcard_slot(LauncherModel* model, const LauncherTheme& theme, int slot);
/// The password and battery save rows (SAVES card and game panel).
void draw_save_row(LauncherModel* model, const LauncherTheme& theme);
/// The one password edit state every save row shares.
bool& save_pw_editing();
char* save_pw_buf();
/// Memory-card grid: columns (1..count, count 1 or 2) and card width.
void memcard_grid(float w, float g, int count, int* columns, float* card_width);
/// Occupied blocks of a 15-block mask.
int memcard_used_count(int mask);
/// A battery save name (at most 127 bytes) shortened to room with "…" at
/// its end; a room of 0 or less leaves it whole.
void save_name_shorten(const char* name, float room, char* out, size_t out_size);
/// True when path names a regular file (its size into size).
bool battery_save_present(const char* path, long long* size);
/// The warnings under the save row, a memory card and a Transfer Pak card
/// ("" when the last action there worked).
const char* save_row_warning();
const char* memcard_warning(int slot);
const char* tpak_warning(int port);

/// The game panel; fill: it fills its slot's height.
void draw_game_panel(LauncherModel* model, const LauncherTheme& theme, bool fill);
/// Height the game panel keeps for what follows its box art, and the box
/// height for an available height (248..368).
float game_kept_space(const LauncherModel* model);
float game_box_height(float available, float kept);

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
