// Launcher model operations for peripherals and saves, ROM patches and the
// MSU-1 patch, input sources and input capture, and model initialisation.
// Included by launcher_model.h; private to the library except where RUI_API
// exports a function for the built game.
//
// Index
//   [SECTION] Memory cards, multitap, stylus, Transfer Pak
//   [SECTION] Audio device, battery saves, MSU-1, solar sensor, display extras
//   [SECTION] ROM patches, MSU-1 patch, light gun
//   [SECTION] Input sources, pad modes, deadzone, mouse and gyro
//   [SECTION] Capture state and binding tables
//   [SECTION] Labels and name tables
//   [SECTION] Initialisation
#pragma once

// [SECTION] Memory cards, multitap, stylus, Transfer Pak

// Used-block mask of memory card slot 0 or 1 (bit i: block i holds data); 0 otherwise.
RUI_API int launcher_model_memcard_blocks_used(const LauncherModel* model, int slot);
// Stores the card path of slot 0/1 and inspects the card; a path of 512 or
// more characters is refused (reported) and the slot keeps its old path.
RUI_API void launcher_model_set_memcard_path(LauncherModel* model, int slot, const char* path);
// Switches memory card slot 0/1 on or off.
RUI_API void launcher_model_toggle_memcard(LauncherModel* model, int slot);
// Creates a formatted card at path for slot 0/1 and selects it; nothing
// changes when the card cannot be created. 1 when created.
RUI_API int launcher_model_new_memcard(LauncherModel* model, int slot, const char* path);
// The multitap can be used: more than 2 players on the PlayStation profile.
RUI_API bool launcher_model_multitap_available(const LauncherModel* model);
// The multitap is available and switched on.
RUI_API bool launcher_model_multitap_enabled(const LauncherModel* model);
// Flips the multitap and keeps the selected player among the visible ones.
RUI_API void launcher_model_toggle_multitap(LauncherModel* model);
// Players shown: 2 on a PlayStation without the multitap, else the player count.
RUI_API int launcher_model_visible_player_count(const LauncherModel* model);
RUI_API bool launcher_model_multitap_analog_available(const LauncherModel* model);
RUI_API bool launcher_model_multitap_analog_enabled(const LauncherModel* model);
RUI_API void launcher_model_toggle_multitap_analog(LauncherModel* model);
// Room size of a net-play match: the game's room limit (2..8) when it
// answers one, else the player count (at least 2, at most 8).
RUI_API int launcher_model_netplay_room_max_players(const LauncherModel* model, int flag);
RUI_API bool launcher_model_virtual_stylus_available(const LauncherModel* model);
RUI_API bool launcher_model_virtual_stylus_enabled(const LauncherModel* model);
RUI_API void launcher_model_toggle_virtual_stylus(LauncherModel* model);
// Number of controller pak ports shown, 0..4.
RUI_API int launcher_model_pak_ports(const LauncherModel* model);
// Transfer Pak of a shown port: cartridge, save, clear, state and toggle.
// Paths of 512 or more characters are refused (reported).
RUI_API void launcher_model_set_tpak_rom(LauncherModel* model, int port, const char* path);
RUI_API void launcher_model_set_tpak_save(LauncherModel* model, int port, const char* path);
RUI_API void launcher_model_clear_tpak(LauncherModel* model, int port);
RUI_API bool launcher_model_tpak_enabled(const LauncherModel* model, int port);
RUI_API void launcher_model_toggle_tpak(LauncherModel* model, int port);
// Re-reads the used blocks of memory card slot 0/1 through the host.
void lm_inspect_memcard(LauncherModel* model, int slot);
// Re-reads the Transfer Pak description of port 0..3 through the host.
void lm_inspect_tpak(LauncherModel* model, int port);
// Copies path (null = "") into a path field of size bytes; a path that does
// not fit is refused (reported) and the field keeps its value. 1 when stored.
int lm_store_path(char* dst, size_t size, const char* path);

// [SECTION] Audio device, battery saves, MSU-1, solar sensor, display extras

RUI_API void launcher_model_set_audio_device(LauncherModel* model, const char* name);
// The chosen device name, "(system default)" when none.
RUI_API const char* launcher_model_audio_device_label(const LauncherModel* model);
// Copies the chosen file over the game's battery save after backing the old
// save up to "<save>.bak". 1 when imported; 0 (reported, save untouched) when
// the file cannot be read, the backup cannot be made or the save not written.
RUI_API int launcher_model_import_sram(LauncherModel* model, const char* path);
// Moves the battery save to "<save>.bak": the save is deleted only after a
// complete backup. 1 when cleared or when there was no save; 0 on failure.
RUI_API int launcher_model_clear_sram(LauncherModel* model);
RUI_API void launcher_model_toggle_msu1(LauncherModel* model);
RUI_API void launcher_model_set_msu1_dir(LauncherModel* model, const char* dir);
RUI_API void launcher_model_set_solar_zip(LauncherModel* model, const char* zip);
RUI_API void launcher_model_set_solar_country(LauncherModel* model, const char* country);
RUI_API void launcher_model_set_solar_source(LauncherModel* model, int source);
RUI_API void launcher_model_set_solar_manual_step(LauncherModel* model, int step);
RUI_API void launcher_model_set_solar_full_sun(LauncherModel* model, int wm2);
RUI_API void launcher_model_toggle_integer_scale(LauncherModel* model);
RUI_API void launcher_model_toggle_hdpack(LauncherModel* model);
RUI_API void launcher_model_set_hdpack_dir(LauncherModel* model, const char* dir);

// [SECTION] ROM patches, MSU-1 patch, light gun

// Chooses a patch file (null or "" switches patching off) and forgets the prepared image.
RUI_API void launcher_model_set_rom_patch(LauncherModel* model, const char* path);
// Forgets the patch choice and every prepared value.
RUI_API void launcher_model_clear_rom_patch(LauncherModel* model);
// Switches patching on or off; needs a chosen patch file.
RUI_API void launcher_model_toggle_rom_patch(LauncherModel* model);
// Applies the chosen patch to the verified ROM and publishes the result in
// the cache folder. 1 when play may go on (patching off, or published), 0 on
// failure with the reason in rom_patch_status.
RUI_API int launcher_model_prepare_rom_patch(LauncherModel* model);
// Writes the MSU-1 form of the ROM beside it and selects it (reports on stderr).
RUI_API void launcher_model_apply_msu1_patch(LauncherModel* model);
// Declines a pending MSU-1 patch offer.
RUI_API void launcher_model_skip_msu1_patch(LauncherModel* model);
// Light-gun mouse aiming and crosshair switches, written to the NES bindings.
RUI_API void launcher_model_toggle_zapper_mouse(LauncherModel* model);
RUI_API void launcher_model_toggle_zapper_crosshair(LauncherModel* model);
// Name of the patched-ROM cache file for the model's ROM and a patch SHA-1
// (40 hex digits) into buf; 0 when a part is missing or it would not fit.
int lm_rom_patch_cache_name(const LauncherModel* model, const char* patch_sha1, char* buf,
                            size_t size);
// Name of the MSU-1 form of a ROM path ("game.sfc" -> "game.msu1.sfc") into
// buf; 0 when it would not fit.
int lm_msu1_rom_name(const char* rom_path, char* buf, size_t size);

// [SECTION] Input sources, pad modes, deadzone, mouse and gyro

// Input source of a player (0 none, 1 keyboard, 2 gamepad) and, for a
// gamepad, which one.
RUI_API void launcher_model_set_source(LauncherModel* model, int player, int source,
                                       int instance_id, const char* name, const char* guid);
// Steps the player's source None -> Keyboard -> Gamepad -> None; returns the new source.
RUI_API int launcher_model_cycle_player_src(LauncherModel* model, int player);
// Player 1 plays with keyboard and mouse (on) or keyboard only.
RUI_API void launcher_model_set_mouse_source(LauncherModel* model, int on);
RUI_API void launcher_model_set_pad_mode(LauncherModel* model, int player, int mode);
// Buttons of the player's pad mode, 0..24 (12 without a profile).
RUI_API int launcher_model_active_button_count(const LauncherModel* model, int player);
RUI_API int launcher_model_set_deadzone(LauncherModel* model, int player, int percent);
RUI_API int launcher_model_deadzone_delta(LauncherModel* model, int player, int delta);
RUI_API void launcher_model_set_mouse_sensitivity(LauncherModel* model, float value);
RUI_API int launcher_model_toggle_mouse_invert_x(LauncherModel* model);
RUI_API int launcher_model_toggle_mouse_invert_y(LauncherModel* model);
RUI_API void launcher_model_set_mouse_bind(LauncherModel* model, int button, int value);
RUI_API void launcher_model_set_gyro_sensitivity(LauncherModel* model, float value);
// Skip-launcher switch: turning it on needs a confirmation.
RUI_API int launcher_model_request_skip_toggle(LauncherModel* model);
RUI_API void launcher_model_skip_confirm(LauncherModel* model);
RUI_API void launcher_model_skip_cancel(LauncherModel* model);

// [SECTION] Capture state and binding tables

// The begin operations for a button return 1 when the capture started, else
// the console's button count.
RUI_API int launcher_model_begin_capture(LauncherModel* model, int button);
RUI_API int launcher_model_begin_capture_slot(LauncherModel* model, int button, int slot);
RUI_API int launcher_model_begin_pad_capture(LauncherModel* model, int button);
// Map-all: visits the 24 PlayStation inputs in pad order.
RUI_API void launcher_model_begin_map_all(LauncherModel* model);
RUI_API void launcher_model_map_all_advance(LauncherModel* model);
RUI_API void launcher_model_begin_assist_capture(LauncherModel* model, int index, int pad);
// Stores a captured key or pad code into the selected player's table (or the assist table).
RUI_API void launcher_model_set_captured_key(LauncherModel* model, int code);
RUI_API void launcher_model_set_captured_pad(LauncherModel* model, int code);
RUI_API void launcher_model_cancel_capture(LauncherModel* model);
RUI_API void launcher_model_begin_hk_capture(LauncherModel* model, int hotkey);
RUI_API void launcher_model_cancel_hk_capture(LauncherModel* model);
RUI_API void launcher_model_begin_camera_capture(LauncherModel* model, int action);
RUI_API void launcher_model_cancel_camera_capture(LauncherModel* model);
// Key and pad tables of a player from the defaults; assist bindings from the host's defaults.
RUI_API void launcher_model_reset_player_bindings(LauncherModel* model, int player);
RUI_API void launcher_model_reset_assist_bindings(LauncherModel* model);

// [SECTION] Labels and name tables

RUI_API const char* launcher_model_player_src_label(const LauncherModel* model, int player);
// "%dx" of the window scale; valid until the next call.
RUI_API const char* launcher_model_scale_label(const LauncherModel* model);
// "%d Hz" of the audio rate; valid until the next call.
RUI_API const char* launcher_model_freq_label(const LauncherModel* model);
// Name of pad button 0..11, hotkey 0..17 and view 0..7; "?" beyond.
RUI_API const char* launcher_button_name(unsigned index);
RUI_API const char* launcher_hotkey_name(unsigned index);
RUI_API const char* launcher_view_name(unsigned index);

// [SECTION] Initialisation

// Builds the model for one launcher call from the game's settings record,
// host record and ROM path (each may be null), repairing every value into
// the range the launcher shows. The model must point at writable storage.
RUI_API void launcher_model_init(LauncherModel* model, const LauncherSettings* settings,
                                 const LauncherHostConfig* host, const char* rom_path);
