// The launcher's state for one launcher call (LauncherModel), the constant
// per-console profiles (SystemProfile) and the model operations shared by the
// launcher modules. Private to the library; the game sees only the records
// of brenmar_launcher.h. Shared by model/ (its home), binds/ (the facade)
// and the launcher front end in launcher/.
//
// Index
//   [SECTION] System profiles
//   [SECTION] Launcher model record
//   [SECTION] Record size, commit, ROM and disc accessors
//   [SECTION] Media: ROM selection, discs, sidecars
//   [SECTION] Background jobs and setup gates
//   [SECTION] Firmware status, selection and preparation
//   [SECTION] Game password
//   [SECTION] Option operations
//   [SECTION] Small file and text helpers
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "brenmar_launcher.h"

// [SECTION] System profiles

// One pad button of a console: its name and binding index.
struct SystemButton {
  const char* name;
  int index;
  int reserved;
};

// One entry of a console's own pad-mode list (the Genesis 3- and 6-button pads).
struct SystemPadMode {
  int id;               // stored in LauncherSettings.pad_mode
  const char* label;
  int active_buttons;   // how many of the pad's buttons the mode uses
};

// Constant description of one console; the model points at one of these.
struct SystemProfile {
  const char* id;                 // "psx", "snes", ...
  const char* display_name;
  const char* id2;                // same as id; null for "snes", "smsgg", "vb"
  const char* medium_noun;        // "ROM" or "Disc"
  const SystemButton* pad_buttons;
  int pad_button_count;
  const char* pad_image;
  const char* pad_image_analog;   // PlayStation only
  const char* pad_image_digital;  // PlayStation only
  int max_players;
  int console_traits[3];          // read by the launcher pages
  const SystemPadMode* pad_modes;
  int pad_mode_count;
  int pad_trait;                  // 1: binding table shows gamepad bindings
  const int* gamepad_bind_order;
  int bind_order_traits[2];       // columns and rows of gamepad_bind_order
  int tpak_capable;
  int save_slot_count;            // 2 memory cards, 1 battery save, 0 none
  int save_slot_count2;           // repeats save_slot_count
  bool (*memcard_hook)(const LauncherModel* model, int slot);
  int panel_traits[16];           // page feature switches of the launcher pages
  int ws_cells_offered;
  int psx_trait;                  // 1 for "psx"
  int disc_console;
  bool (*identify_hook)(LauncherModel* model, DiscIdentity* out);
  uint32_t hotkey_mask;           // bit i: hotkey i offered on the hotkey panel
  const char* const* panels_dashboard;   // null-terminated panel ids
  const char* const* panels_settings;
  const char* const* panels_controller;
  const char* const* screen_kinds;
  int screen_kind_count;
  const char* const* rom_patterns;
  int rom_pattern_count;
  const char* rom_pattern_label;
  const char* const* renderer_labels;  // two labels, or null
  int audio_trait;                // 1: fixed audio rate
  const char* brand_image;
  const char* wordmark_image;
};

extern const SystemProfile kSystemProfilePsx, kSystemProfileSnes, kSystemProfileN64,
    kSystemProfileNes, kSystemProfileGenesis, kSystemProfileGb, kSystemProfileGbc,
    kSystemProfileGba, kSystemProfileNds, kSystemProfile_smsgg, kSystemProfile_vb;

// Profile chosen by a display name (whole name, A..Z folded) and the
// console's player limit; null when no name matches.
const SystemProfile* launcher_profile_by_display_name(const char* name, int* max_players);

// [SECTION] Launcher model record

// Everything the launcher knows during one launcher call: copies of the
// host record, the media state, the live and default settings, and the state
// of the views, jobs, net-play pages and input capture. Zeroed before it is
// filled; nothing outside the call holds a pointer into it.
struct LauncherModel {
  // --- Host description (copies of LauncherHostConfig; *_offered as flags) ---
  const char* title;
  const char* region;
  uint32_t expected_crc32;
  uint8_t has_expected_crc32;
  const unsigned char (*expected_sha256)[32];
  uint64_t expected_sha256_count;
  const char* const* expected_sha1_hex;
  uint64_t expected_sha1_hex_count;
  uint8_t widescreen_offered;
  int player_count;
  uint8_t msu1_offered;
  const char* msu1_note;
  const char* msu1_patch_path;
  uint8_t msu1_patch_offer;
  uint8_t msu1_patch_dismissed;
  const char* sram_path;
  uint8_t has_sram;
  const char* system_display_name;
  const char* theme_name;
  const char* settings_path;
  const char* keybinds_path;
  uint8_t pad_modes_offered;
  uint8_t profile_pad_modes;
  int default_pad_mode;
  uint8_t controller_panel_offered;
  int aspect_mask;
  uint8_t window_size_offered;
  uint8_t renderer_offered;
  uint8_t internal_resolution_offered;
  uint8_t antialiasing_offered;
  uint8_t texture_filter_offered;
  uint8_t screen_model_offered;
  uint8_t frame_interp_offered;
  uint8_t spu_hq_offered;
  uint8_t skip_fmv_offered;
  uint8_t flag_b8;
  uint8_t bios_offered;
  uint8_t deadzone_offered;
  const char* medium_noun;
  const char* const* language_names;
  int language_count;
  LauncherDiscIdentifyFn disc_identify;
  LauncherMemcardInspectFn memcard_inspect;
  const char* boxart_path;
  const char* const* aspect_labels;
  int aspect_label_count;
  uint8_t aspect_experimental;
  const char* const* audio_device_names;
  int audio_device_count;
  const char* const* renderer_labels;
  int renderer_count;
  const char* const* renderer_ids;
  const char* renderer_note;
  int pak_port_count;
  LauncherTpakInspectFn tpak_inspect;
  uint8_t controller_binds_offered;
  uint8_t mouse_offered;
  uint8_t integer_scale_offered;
  uint8_t hd_pack_offered;
  const char* password_text_path;
  const char* password_label;      // second choice of the row label
  const char* password_save_path;
  const char* password_row_label;  // first choice of the row label
  int password_save_min_size;
  int password_offset;
  char password_text[128];         // the password as shown, "" when none
  uint8_t zapper_offered;
  uint8_t zapper_mouse_aim;
  uint8_t zapper_crosshair;
  uint8_t solar_offered;
  uint8_t adaptive_view_offered;
  uint8_t netplay_offered;
  uint16_t memcard_used_mask[2];
  uint8_t memcard_created[2];
  uint8_t memcard_formatted[2];
  uint8_t memcard_inspected[2];
  uint8_t netplay_resume_lobby;
  const char* netplay_resume_text;
  uint8_t setup_wizard_force;
  LauncherBiosVerifyFn bios_verify;
  LauncherDiscPrepareFn disc_prepare;
  const char* setup_action_label;
  const char* setup_disc_step_note;
  const char* rom_cache_name;
  LauncherPersistMediaFn persist_media;
  void* persist_user;
  const RecompLauncherCModProvider* mods;
  // mod pages of the launcher front end
  uint8_t mods_tab;               // 0 features, 1 installed packages
  char mod_search[96];
  char mods_error[256];
  int mod_feature_selected;
  int mod_package_selected;
  uint8_t gyro_offered;
  uint8_t scaling_filter_offered;
  uint8_t affine_filter_offered;
  const char* const* display_layout_names;
  int display_layout_count;
  uint8_t setup_generate_offered;
  const char* setup_disc_step_text;
  const char* disc_prepare_text;
  const char* disc_ready_text;
  LauncherJobFn disc_prepare_progress;
  LauncherJobFn rebuild;
  uint8_t rebuild_after_prepare;
  uint8_t relaunch_after_rebuild;
  const char* rebuild_text;
  const char* rebuild_done_text;
  LauncherJobFn pgo_optimize;
  const char* pgo_text;
  const char* pgo_done_text;
  LauncherJobFn fmv_timing_optimize;
  const char* fmv_timing_text;
  const char* fmv_timing_done_text;
  uint8_t setup_requires_prepare;
  uint8_t toolchain_offered;
  LauncherToolchainCheckFn toolchain_check;
  LauncherToolchainEnsureFn toolchain_ensure;
  LauncherToolchainVersionsFn toolchain_versions;
  LauncherToolchainMissingTextFn toolchain_missing_text;
  uint8_t media_prepared;
  char build_output_path[512];
  char relaunch_exe[512];         // started after the launcher returns 3 (a rebuild asked for it)
  uint8_t perspective_offered;
  uint8_t rewind_offered;
  uint8_t vsync_offered;
  uint8_t setup_wizard_offered;
  const char* aspect_row_label;
  const char* aspect_row_tooltip;
  uint8_t assist_offered;
  const char* assist_text;
  const char* credits_text;
  uint8_t assist_binds_offered;
  const char* const* assist_bind_names;
  int assist_bind_count;
  int assist_default_keys[8];
  int assist_default_pads[8];
  uint8_t identity_offered;
  const char* identity_default_name;
  uint8_t shader_offered;
  uint8_t fmv_filter_offered;
  int fast_forward_min;
  int fast_forward_max;
  uint8_t rom_patch_offered;
  const char* rom_patch_note;
  const char* rom_patch_cache_dir;
  const char* rom_patch_release;
  char rom_patch_status[256];
  char patched_rom_path[512];
  char patched_rom_sha1[41];
  const char* icon_path;
  LauncherPersistDiscsFn persist_discs;
  uint8_t virtual_stylus_offered;
  LauncherSbiFn sbi_callback;
  uint8_t frame_blend_offered;
  uint8_t run_ahead_offered;
  uint8_t display_aspect_offered;
  uint8_t opened_in_game;
  uint8_t hotkeys_offered;
  uint8_t scanlines_offered;
  const RecompLauncherCNetplayCallbacks* netplay;
  uint8_t netplay_available;      // netplay_offered and a table
  uint8_t netplay_view_active;    // the game was told a net-play view is open
  LauncherNetplayViewChangedFn netplay_view_changed;
  const char* const* netplay_view_names;
  int netplay_view_count;
  const char* const* disc_patterns;
  int disc_pattern_count;
  const char* disc_pattern_label;
  const char* bios_name;
  const char* const* bios_patterns;
  int bios_pattern_count;
  const char* bios_pattern_label;
  LauncherBiosVerifyWithRomFn bios_verify_with_rom;
  void* bios_user;
  uint8_t host_persists_media;
  const char* const* internal_resolution_labels;
  const int32_t* internal_resolution_values;
  int internal_resolution_count;
  const char* internal_resolution_note;
  LauncherBiosPrepareFn bios_prepare;
  const char* bios_prepare_title;
  const char* bios_prepare_note;
  const char* bios_prepare_button;
  const char* bios_prepare_text;
  const char* bios_ready_text;
  TpakInfo tpak_info[4];
  uint8_t tpak_inspected[4];
  // host switches the host record has no field for (off unless derived)
  uint8_t players_hidden;
  uint8_t bindings_hidden;
  uint8_t assist_controls_mode;
  uint8_t offers_open_launcher_hotkey;
  const char* identity_note;
  const SystemProfile* profile;

  // --- Media state ---
  uint8_t rom_set;
  char rom_path[512];
  char rom_sha1_hex[41];
  char rom_file_name[128];
  char rom_size_label[48];
  uint8_t rom_crc_ok;
  uint8_t rom_sha256_ok;
  uint8_t rom_sha1_ok;
  const LauncherDiscEntry* discs;
  int disc_count;                 // 0..8; discs is null when 0
  int disc_slot_selected;         // -1 exactly when there is no disc list
  char disc_slot_path[8][512];    // the user's choice per disc, "" = suggested path
  char disc_label_text[8][32];    // storage of generated "Disc %d" labels
  DiscIdentity disc_identity;
  char disc_netplay_message[160];

  // --- Settings ---
  LauncherSettings settings;      // live settings the user edits
  LauncherSettings defaults;      // the game's defaults (has_defaults)

  // --- View and setup state ---
  uint8_t has_defaults;
  uint8_t is_snes_profile;        // set by the launcher entry
  int view;                       // 0..9
  int launch_action;              // 0 none, 1 play, 2 quit, 3 relaunch
  int selected_player;            // 0..7
  uint8_t skip_confirm_open;
  uint8_t pgo_confirm_open;
  uint8_t fmv_timing_confirm_open;
  uint8_t setup_wizard_open;
  int setup_wizard_page;          // 0 toolchain, 1 firmware and disc
  uint8_t toolchain_auto_download;
  uint8_t toolchain_installed;
  uint8_t toolchain_update_available;
  uint8_t toolchain_update_skipped;
  char toolchain_installed_version[64];
  char toolchain_latest_version[64];
  char toolchain_zip_path[512];
  uint8_t bios_ok;
  uint8_t bios_result_flag;
  uint8_t bios_needs_rebuild;
  char bios_message[256];
  uint8_t bios_is_openbios;
  uint8_t bios_rejected;
  uint8_t bios_confirm_open;
  char bios_pending_path[512];
  uint8_t setup_reopen_after_job;
  uint8_t bios_swap_pending;
  char bios_previous_path[512];
  uint8_t bios_play_prompt_open;
  uint8_t job_running;
  float job_anim_phase;
  float job_progress;             // -1 indeterminate
  char job_title[128];
  char job_status[256];
  char job_error[256];

  // --- Net-play page state ---
  uint8_t netplay_in_room;
  int netplay_selected_lobby;     // -1 none
  char netplay_name_edit[64];
  char lobby_server_url[256];
  char lobby_name[96];
  char host_port_text[16];
  char host_ip_text[64];
  char host_ip_choice[64];
  int host_ip_choice_index;
  char netplay_join_text[96];
  uint8_t netplay_online;
  char join_address_text[64];
  char join_port_text[16];
  uint8_t room_panel_state;
  int input_delay;
  uint8_t input_delay_manual;
  int input_prediction;
  uint8_t input_prediction_manual;
  int lobby_server_index;
  uint8_t match_relay;
  uint8_t can_start_match;
  int netplay_room_size;          // 2..8
  int netplay_room_state;
  // view-only state of the net-play pages
  uint8_t name_modal_open;
  uint8_t name_prompted;
  char name_error[128];
  char lobby_name_error[128];
  uint8_t host_modal_open;
  uint8_t network_settings_open;
  uint8_t password_prompt_open;
  uint8_t moderation_list_open;
  uint8_t report_modal_open;
  char report_message_id[40];
  char report_player[64];
  int report_reason;
  char report_note[512];
  char report_error[160];
  uint8_t lobby_is_lan;
  int netplay_mode;               // 1 LAN / direct, 2 online
  char host_password[64];
  int host_address_count;         // 0..8 entries of host_addresses
  HostAddress host_addresses[8];  // local addresses offered for hosting
  char lobby_address[96];
  uint8_t host_lan;
  uint8_t join_direct_open;
  uint8_t match_found_shown;
  uint8_t automatch_open;
  char join_password[64];
  char netplay_status[160];
  uint8_t lobby_settings_open;
  uint8_t lobby_mods_open;
  char public_ip[64];
  uint8_t public_ip_fetched;
  char relay_info[200];
  int room_seats;
  char lobby_chat_draft[256];
  uint32_t lobby_chat_seen;
  uint8_t lobby_chat_refocus;
  char server_chat_draft[256];
  uint32_t server_chat_seen;
  uint8_t server_chat_refocus;
  // The network settings file was read for this launcher run (the model is
  // built anew each run, so each run reads it once).
  uint8_t network_settings_loaded;

  // --- Confirmations ---
  uint8_t restore_confirm_open;

  // --- Pads and capture ---
  int pad_instance_id[8];
  char pad_name[8][64];
  uint8_t capture_active;
  int capture_index;
  int capture_slot;               // 0 primary, 1 alternate key
  uint8_t capture_pad;
  uint8_t map_all_active;
  uint8_t capture_wait_release;
  int map_all_step;
  uint8_t capture_mouse_ok;
  uint8_t camera_capture_active;
  int camera_capture_index;
  uint8_t capture_assist;
  uint8_t hotkey_capture_active;
  int hotkey_capture_index;
  char key_text[8][24][32];
  char alt_key_text[8][24][32];
  char pad_text[8][24][32];
  char camera_text[12][32];
  char hotkey_text[18][32];
};

// [SECTION] Record size, commit, ROM and disc accessors

// Size of LauncherSettings (11156); the game checks that both sides agree.
RUI_API int brenmar_gui_settings_size(void);
// Copies the live settings into out (when given), then stores the ROM cache file.
RUI_API void launcher_model_commit(LauncherModel* model, LauncherSettings* out);
// Number of discs of the set; 0 for a null model.
RUI_API int launcher_model_disc_count(const LauncherModel* model);
// Selected disc slot clamped to the set; -1 without a model or discs.
RUI_API int launcher_model_disc_selected(const LauncherModel* model);
// Shown number of disc index (position + 1 when the host gives none); 0 out of range.
RUI_API int launcher_model_disc_number(const LauncherModel* model, int index);
// Label of disc index, "Disc %d" when the host gives none; "" out of range.
RUI_API const char* launcher_model_disc_label(LauncherModel* model, int index);
// Path of disc index: the user's choice, else the host's suggestion; "" out of range.
RUI_API const char* launcher_model_disc_path(const LauncherModel* model, int index);
// File-name part of the host's suggested path of disc index; "" out of range.
RUI_API const char* launcher_model_disc_suggested_name(const LauncherModel* model, int index);
// 1 when disc index has a path that names an existing regular file.
RUI_API int launcher_model_disc_ready(const LauncherModel* model, int index);
// How many discs of the set are ready.
RUI_API int launcher_model_discs_ready_count(const LauncherModel* model);
// The current ROM or disc image path ("" for a null model).
RUI_API const char* launcher_model_rom_path(const LauncherModel* model);
// The patched ROM when one is prepared, else the current ROM; "" for a null model.
RUI_API const char* launcher_model_effective_rom_path(const LauncherModel* model);
// 1 when a ROM is set and matches every digest the host expects (and some digest is expected).
RUI_API int launcher_model_rom_verified(const LauncherModel* model);
// Stores the verified cartridge ROM's full path in the ROM cache file (at commit).
void lm_persist_cart_rom(const LauncherModel* model);

// [SECTION] Media: ROM selection, discs, sidecars

// Makes path the current ROM or disc image (null or "" = none): stores it,
// shows its name and size, checks it against the expected digests, matches
// the disc slot, identifies the disc and refreshes what depends on the image.
// A subchannel file (".sbi") is handed to the game to pair with the image.
RUI_API void launcher_model_set_rom(LauncherModel* model, const char* path);
// launcher_model_set_rom that, when it takes path as the image itself (not
// refused, not a subchannel file), first makes disc slot `slot` the selected
// one (a negative slot leaves the selection to the slot match). 1 when the
// image was taken, 0 when it was not (the model's selection is then as it was).
int lm_set_rom_in_slot(LauncherModel* model, const char* path, int slot);
// Selects disc slot i and makes its path the current image.
RUI_API void launcher_model_select_disc(LauncherModel* model, int i);
// Sets the user's path of disc i (a ".sbi" goes through the game first).
RUI_API void launcher_model_set_disc_path(LauncherModel* model, int i, const char* path);
// Locates the other discs of a set from the first located one by their file
// names ("Disc 1" -> "Disc 2", "cd1" -> "cd2"); returns how many it stored.
RUI_API int launcher_model_autofill_sibling_discs(LauncherModel* model);
// 1 when the current disc may be used for net play (verified with a digest).
RUI_API int launcher_model_netplay_disc_ok(const LauncherModel* model);
// 1 when path names a subchannel file: more than 3 characters ending in ".sbi" (any case).
int lm_is_sbi_path(const char* path);
// 1 when path names an existing regular file.
int lm_regular_file(const char* path);
// 1 when path (null reads as empty) fits the model's path fields. Otherwise
// 0, after one "[launcher] " line and the refusal in job_error: a cut path
// would name another file, so the caller changes nothing.
int lm_path_fits(LauncherModel* model, const char* path);
// Absolute form of path ("" stays ""), "." and ".." folded, into out (at
// most size - 1 characters). 1 when it fits; 0 when the path or its absolute
// form does not (out is then empty, and nothing is cut).
int lm_full_path(const char* path, char* out, size_t size);
// Writes one sidecar value: like lm_write_sidecar_in_dir, except that a text
// holding a line break removes the file (it could not be read back as one line).
int lm_store_sidecar(const char* dir, const char* name, const char* text);
// Stores the setup media (rom.cfg, disc.cfg, bios.cfg) in the current
// folder, beside the program and beside the last build, then tells the game
// through its persist callbacks. A null model removes the files.
void lm_persist_setup_sidecars(const LauncherModel* model);
// First line of the cache file name (current folder, then beside the
// program) when it names an existing file; 1 with the path in out (1,024 bytes).
int lm_try_cached_rom_name(const char* name, char* out);
// Tests only: makes lm_exe_dir answer dir (null restores /proc/self/exe).
void lm_set_exe_dir_override(const char* dir);

// [SECTION] Background jobs and setup gates

// Progress function handed to the game's job callbacks; ignores any job
// pointer other than the current job's and reports after the job ended.
void prep_progress_cb(void* job, float value, const char* text);
// 1 while a job's worker thread has not finished (whichever model started it).
int lm_job_worker_busy(void);
// Tests only: the next job start fails as if no thread could be created.
void lm_job_fail_next_thread_for_test(void);

// Starters: each refuses while any job runs (for any model) and needs its callback.
// Prepares the disc image at path (selected first) on the job thread.
RUI_API void launcher_model_start_prepare_disc(LauncherModel* model, const char* path);
// Rebuilds the game from the current image (for the built game to call).
RUI_API void launcher_model_start_rebuild(LauncherModel* model);
// Compiles the selected firmware file into the build.
RUI_API void launcher_model_begin_bios_prepare(LauncherModel* model);
// The "Optimize FMV Playback?" confirmation: open, cancel, accept (starts the job).
RUI_API void launcher_model_request_pgo_optimize(LauncherModel* model);
RUI_API void launcher_model_pgo_confirm_cancel(LauncherModel* model);
RUI_API void launcher_model_pgo_confirm_accept(LauncherModel* model);
// The "Apply FMV Timing Opt?" confirmation: open, cancel, accept (starts the job).
RUI_API void launcher_model_request_fmv_timing_optimize(LauncherModel* model);
RUI_API void launcher_model_fmv_timing_confirm_cancel(LauncherModel* model);
RUI_API void launcher_model_fmv_timing_confirm_accept(LauncherModel* model);
// The toolchain page's Next/Update: keeps a usable toolchain or installs one.
RUI_API void launcher_model_start_ensure_toolchain(LauncherModel* model);
// Keeps the installed toolchain although an update exists, and moves on.
RUI_API void launcher_model_skip_toolchain_update(LauncherModel* model);
// Applies a finished job's result and moves the progress display; cheap,
// never blocks, safe to call every frame whether or not a job runs.
RUI_API void launcher_model_poll_prepare_disc(LauncherModel* model);
// 1 when the toolchain page may be left (or an install can start).
RUI_API int launcher_model_can_advance_toolchain(const LauncherModel* model);
// 1 when the wizard only asks to confirm the media instead of preparing them.
RUI_API int launcher_model_setup_media_confirm_only(const LauncherModel* model);
// 1 when the wizard may close: media set, located, prepared and accepted, firmware OK.
RUI_API int launcher_model_can_finish_setup(const LauncherModel* model);
// Stores the media and closes the wizard when launcher_model_can_finish_setup holds.
RUI_API void launcher_model_finish_setup(LauncherModel* model);
// 1 when PLAY may start the game: media readable and verified, firmware OK, no job.
RUI_API int launcher_model_can_launch(const LauncherModel* model);

// [SECTION] Firmware status, selection and preparation

// Recomputes the firmware status (ok, warning, needs rebuild, OpenBIOS, message).
RUI_API void launcher_model_refresh_bios_status(LauncherModel* model);
// Sets the firmware path directly (full path; "" = OpenBIOS) and stores it.
RUI_API void launcher_model_set_bios_path(LauncherModel* model, const char* path);
// The user picked a firmware file (null or "" = OpenBIOS): adopted, refused,
// waiting for confirmation, or taken on trial inside the wizard.
RUI_API void launcher_model_request_bios_path(LauncherModel* model, const char* file);
// The "Switch BIOS?" confirmation: cancel drops the pick; accept takes it on
// trial and starts the generate-and-rebuild sequence.
RUI_API void launcher_model_bios_confirm_cancel(LauncherModel* model);
RUI_API void launcher_model_bios_confirm_accept(LauncherModel* model);
// Firmware offered and not OpenBIOS / and not usable / and PLAY must resolve it first.
RUI_API int launcher_model_bios_applies(const LauncherModel* model);
RUI_API int launcher_model_bios_missing(const LauncherModel* model);
RUI_API int launcher_model_bios_blocks_play(const LauncherModel* model);
// The "BIOS not ready to Play" dialog: open, switch to OpenBIOS, close, generate.
RUI_API void launcher_model_bios_play_prompt(LauncherModel* model);
RUI_API void launcher_model_bios_play_use_openbios(LauncherModel* model);
RUI_API void launcher_model_bios_play_cancel(LauncherModel* model);
RUI_API void launcher_model_bios_play_generate(LauncherModel* model);
// A retail firmware needs a rebuild / can be prepared alone / the rebuild may start.
RUI_API int launcher_model_setup_needs_bios_regen(const LauncherModel* model);
RUI_API int launcher_model_bios_prepare_available(const LauncherModel* model);
RUI_API int launcher_model_can_start_bios_regen(const LauncherModel* model);
// Texts of the firmware preparation step: the game's, else the defaults; never null.
RUI_API const char* launcher_model_bios_prepare_title(const LauncherModel* model);
RUI_API const char* launcher_model_bios_prepare_note(const LauncherModel* model);
RUI_API const char* launcher_model_bios_prepare_button(const LauncherModel* model);
// Why "Generate & rebuild" cannot start now, or null.
RUI_API const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* model);
// The wizard's "Generate & rebuild".
RUI_API void launcher_model_setup_start_bios_regen(LauncherModel* model);

// [SECTION] Game password

// Refills password_text from the password save record or the password text file.
RUI_API void launcher_model_password_reload(LauncherModel* model);
// Stores a typed password (12 digits 1..8 for the save record), then reloads.
// Returns 1 when stored, 0 when refused or the file could not be written.
RUI_API int launcher_model_password_commit(LauncherModel* model, const char* text);
// Check byte of 12 password digits.
uint8_t lm_password_check(const uint8_t digits[12]);

// [SECTION] Option operations

RUI_API void launcher_model_set_view(LauncherModel* model, int view);
RUI_API void launcher_model_open_config(LauncherModel* model, int player);
RUI_API int launcher_model_can_restore_defaults(const LauncherModel* model);
RUI_API void launcher_model_request_restore_defaults(LauncherModel* model);
RUI_API void launcher_model_restore_defaults(LauncherModel* model);
RUI_API void launcher_model_cancel_restore_defaults(LauncherModel* model);

RUI_API void launcher_model_cycle_scale(LauncherModel* model);
RUI_API void launcher_model_set_scale(LauncherModel* model, int scale);
RUI_API void launcher_model_cycle_fullscreen(LauncherModel* model);
RUI_API const char* launcher_model_fullscreen_label(const LauncherModel* model);
RUI_API void launcher_model_set_fullscreen(LauncherModel* model, int mode);
RUI_API void launcher_model_toggle_fullscreen(LauncherModel* model);
RUI_API void launcher_model_cycle_window_size(LauncherModel* model);
RUI_API const char* launcher_model_window_size_label(const LauncherModel* model);
RUI_API void launcher_model_toggle_filter(LauncherModel* model);
RUI_API void launcher_model_cycle_scaling_filter(LauncherModel* model);
RUI_API const char* launcher_model_scaling_filter_label(const LauncherModel* model);
RUI_API void launcher_model_toggle_affine_filter(LauncherModel* model);
RUI_API void launcher_model_toggle_frame_blend(LauncherModel* model);
RUI_API void launcher_model_set_run_ahead(LauncherModel* model, int frames);
RUI_API void launcher_model_toggle_widescreen(LauncherModel* model);
RUI_API void launcher_model_toggle_adaptive_view(LauncherModel* model);
RUI_API void launcher_model_cycle_view_mode(LauncherModel* model);
RUI_API const char* launcher_model_view_mode_label(const LauncherModel* model);
RUI_API void launcher_model_cycle_display_layout(LauncherModel* model);
RUI_API const char* launcher_model_display_layout_label(const LauncherModel* model);
RUI_API void launcher_model_ws_cells_delta(LauncherModel* model, int delta);
RUI_API const char* launcher_model_ws_cells_label(const LauncherModel* model);
RUI_API int launcher_model_aspect_offered(const LauncherModel* model, int type);
RUI_API void launcher_model_cycle_aspect(LauncherModel* model);
RUI_API const char* launcher_model_aspect_label(const LauncherModel* model);

RUI_API void launcher_model_cycle_freq(LauncherModel* model);
RUI_API int launcher_model_volume_delta(LauncherModel* model, int delta);
RUI_API int launcher_model_toggle_spu_hq(LauncherModel* model);
RUI_API void launcher_model_cycle_language(LauncherModel* model);
RUI_API const char* launcher_model_language_label(const LauncherModel* model);

RUI_API int launcher_model_renderer_offered(const LauncherModel* model);
RUI_API int launcher_model_renderer_count(const LauncherModel* model);
RUI_API const char* launcher_model_renderer_id(const LauncherModel* model);
RUI_API const char* launcher_model_renderer_label_at(const LauncherModel* model, int index);
RUI_API const char* launcher_model_renderer_label(const LauncherModel* model);
RUI_API const char* launcher_model_renderer_note(const LauncherModel* model);
RUI_API void launcher_model_toggle_renderer(LauncherModel* model);
RUI_API void launcher_model_set_renderer(LauncherModel* model, int index);
RUI_API void launcher_model_set_renderer_id(LauncherModel* model, const char* id);
RUI_API void launcher_model_apply_renderer_settings(LauncherModel* model);
RUI_API void launcher_model_set_vsync(LauncherModel* model, int value);
RUI_API void launcher_model_cycle_vsync(LauncherModel* model);
RUI_API void launcher_model_toggle_vsync(LauncherModel* model);
RUI_API const char* launcher_model_vsync_label(const LauncherModel* model);
RUI_API void launcher_model_cycle_supersampling(LauncherModel* model);
RUI_API const char* launcher_model_supersampling_label(const LauncherModel* model);
RUI_API int launcher_model_internal_resolution_offered(const LauncherModel* model);
RUI_API int launcher_model_internal_resolution_count(const LauncherModel* model);
RUI_API const char* launcher_model_internal_resolution_label_at(const LauncherModel* model, int index);
RUI_API int launcher_model_internal_resolution_index(const LauncherModel* model);
RUI_API const char* launcher_model_internal_resolution_label(const LauncherModel* model);
RUI_API void launcher_model_set_internal_resolution(LauncherModel* model, int index);
RUI_API const char* launcher_model_internal_resolution_note(const LauncherModel* model);
RUI_API void launcher_model_apply_internal_resolution_settings(LauncherModel* model);
RUI_API void launcher_model_cycle_aa(LauncherModel* model);
RUI_API const char* launcher_model_aa_label(const LauncherModel* model);
RUI_API int launcher_model_toggle_texture_filter(LauncherModel* model);
RUI_API const char* launcher_model_texture_filter_label(const LauncherModel* model);
RUI_API void launcher_model_cycle_fmv_filter(LauncherModel* model);
RUI_API const char* launcher_model_fmv_filter_label(const LauncherModel* model);
RUI_API void launcher_model_set_shader_path(LauncherModel* model, const char* path);
RUI_API void launcher_model_clear_shader_path(LauncherModel* model);
RUI_API int launcher_model_toggle_geometry_correction(LauncherModel* model);
RUI_API int launcher_model_toggle_perspective_texturing(LauncherModel* model);
RUI_API int launcher_model_geometry_correction_inert(const LauncherModel* model);
RUI_API void launcher_model_cycle_screen_kind(LauncherModel* model);
RUI_API const char* launcher_model_screen_kind_label(const LauncherModel* model);
RUI_API void launcher_model_toggle_scanlines(LauncherModel* model);
RUI_API void launcher_model_set_scanline_strength_pct(LauncherModel* model, int pct);
RUI_API int launcher_model_scanline_strength_pct(const LauncherModel* model);
RUI_API int launcher_model_toggle_frame_interp(LauncherModel* model);
RUI_API void launcher_model_cycle_interp_fps(LauncherModel* model);
RUI_API const char* launcher_model_interp_fps_label(const LauncherModel* model);
RUI_API int launcher_model_toggle_skip_fmv(LauncherModel* model);
RUI_API int launcher_model_toggle_turbo_loads(LauncherModel* model);

RUI_API void launcher_model_toggle_rewind_enabled(LauncherModel* model);
RUI_API void launcher_model_cycle_rewind_depth(LauncherModel* model);
RUI_API const char* launcher_model_rewind_depth_label(const LauncherModel* model);
RUI_API void launcher_model_cycle_rewind_interval(LauncherModel* model);
RUI_API const char* launcher_model_rewind_interval_label(const LauncherModel* model);
RUI_API void launcher_model_cycle_deadzone_pct(LauncherModel* model);
RUI_API const char* launcher_model_deadzone_pct_label(const LauncherModel* model);

// Rewind values the launcher shows: depth 50/100/150/200 (else 50), interval
// 1/4/8/12/15/30 (else 15). Used by initialisation and restore-defaults.
void lm_repair_rewind(LauncherSettings* s);

// [SECTION] Small file and text helpers

// 0 when a is null; else whole-string equality with A..Z folded.
int lps_streq_ci(const char* a, const char* b);
// Start of the last path component (after the last '/' or '\\').
const char* lm_base_name(const char* path);
// v held inside lo..hi (shared by the model's operations).
static inline int lm_clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Compares the last path components of a and b with A..Z folded; 0 when either is empty.
int lm_same_cache_name(const char* a, const char* b);
// Path of a cache file name relative to dir ("%s/%s"), or name alone when it
// has a folder or drive or dir is empty; 1 when non-empty and it fit.
int lm_cache_candidate_path(const char* dir, const char* name, char* buf, size_t size);
// Writes "text\n" (any number of lines) to dir/name atomically, or removes
// the file when text is empty. 1 on success, 0 on failure (reported).
int lm_write_sidecar_text(const char* dir, const char* name, const char* text);
// Writes "text\n" to dir/name atomically, or removes the file when text is
// empty. Refuses text with a line break. 1 on success, 0 on failure (reported).
int lm_write_sidecar_in_dir(const char* dir, const char* name, const char* text);
// Copies at most size - 1 characters and terminates.
void safe_copy(char* buf, size_t size, const char* text);
// Whole file as bytes in a new buffer (one byte for an empty file); 1 on success.
int lm_read_whole_file(const char* path, unsigned char** out_data, size_t* out_len);
// First line of a file without trailing CR/LF into buf (1,024 bytes); 0 when
// the path is empty, there is no file, the line is empty, or it does not fit
// (reported; never cut).
int lm_read_first_line(const char* path, char* buf);
// Last path component without its last extension, lower-cased (A..Z), at
// most 127 characters; returns the length.
size_t lm_path_stem(const char* path, char* out);
// Copies src to dst through a temporary beside dst; 1 on success, 0 on
// failure (reported, nothing partial left behind).
int lm_copy_file(const char* src, const char* dst);
// Folder of the running program (no trailing '/'); 0 when unknown.
int lm_exe_dir(char* buf, size_t size);

// Peripherals, saves, ROM patches, input sources, capture and initialisation.
#include "launcher_model_ops.h"
