/* Input binding stores of libBrenmarUiRuntime: the keyboard binding files of
   each console and the per-controller gamepad profiles. Every operation loads
   its store on first use and writes its file after every change; indexes out
   of range read as 0 (or none) and change nothing. Key codes are SDL
   scancodes (0 unbound), 513..517 mouse buttons 1..5 where a store allows
   them. Files are replaced atomically; a file that cannot be read is never
   rewritten. */
#ifndef RECOMPUI_BINDS_H
#define RECOMPUI_BINDS_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

/* ---- Gamepad profile stores (input.ini) --------------------------------- */

/* Places file_name in the folder of path (last '/' or '\'); empty when out
   cannot hold the whole result. */
RUI_API void rui_pad_binds_sibling_path(const char* path, const char* file_name, char* out,
                                        int out_size);

/* PlayStation pad profiles: 24 keys (up .. rs_right), default deadzone 10. */
RUI_API void rui_psx_pad_binds_init(const char* path);
RUI_API void rui_psx_pad_binds_label(const char* path, const char* guid, int key, char* out,
                                     int out_size);
RUI_API void rui_psx_pad_binds_set(const char* path, const char* guid, int key, int type,
                                   int code, int sign);
RUI_API void rui_psx_pad_binds_reset(const char* path, const char* guid);
RUI_API void rui_psx_pad_binds_remember(const char* path, const char* guid, const char* name,
                                        int deadzone);
RUI_API void rui_psx_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                            int custom, int deadzone);
RUI_API void rui_psx_pad_binds_rename(const char* path, const char* guid, const char* name);
RUI_API void rui_psx_pad_binds_delete(const char* path, const char* guid);
RUI_API int rui_psx_pad_binds_known_count(const char* path);
RUI_API int rui_psx_pad_binds_known_at(const char* path, int index, char* guid_out, int guid_size,
                                       char* name_out, int name_size);
RUI_API void rui_psx_pad_binds_name(const char* path, const char* guid, char* out, int out_size);
RUI_API int rui_psx_pad_binds_name_is_custom(const char* path, const char* guid);
RUI_API int rui_psx_pad_binds_deadzone(const char* path, const char* guid);

/* SNES pad profiles: 12 keys (up, down, left, right, select, start, a, b, x, y,
   l, r), default deadzone 10. */
RUI_API void rui_snes_pad_binds_init(const char* path);
RUI_API void rui_snes_pad_binds_label(const char* path, const char* guid, int key, char* out,
                                      int out_size);
RUI_API void rui_snes_pad_binds_set(const char* path, const char* guid, int key, int type,
                                    int code, int sign);
RUI_API void rui_snes_pad_binds_reset(const char* path, const char* guid);
RUI_API void rui_snes_pad_binds_remember(const char* path, const char* guid, const char* name,
                                         int deadzone);
RUI_API void rui_snes_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                             int custom, int deadzone);
RUI_API void rui_snes_pad_binds_rename(const char* path, const char* guid, const char* name);
RUI_API void rui_snes_pad_binds_delete(const char* path, const char* guid);
RUI_API int rui_snes_pad_binds_known_count(const char* path);
RUI_API int rui_snes_pad_binds_known_at(const char* path, int index, char* guid_out,
                                        int guid_size, char* name_out, int name_size);
RUI_API void rui_snes_pad_binds_name(const char* path, const char* guid, char* out, int out_size);
RUI_API int rui_snes_pad_binds_name_is_custom(const char* path, const char* guid);
RUI_API int rui_snes_pad_binds_deadzone(const char* path, const char* guid);
/* Source an older SNES button token stands for ("DPadUp" -> "dpup"), or null. */
RUI_API const char* rui_snes_pad_binds_legacy_token(const char* token);
/* Stored key index of launcher row 0..11 (Up, Down, Left, Right, A, B, X, Y,
   L, R, Start, Select); -1 outside. */
RUI_API int rui_snes_pad_binds_index_from_ui(int row);

/* N64 pad profiles: 18 keys (a .. stick_right), default deadzone 15. */
RUI_API void rui_n64_pad_binds_init(const char* path);
RUI_API void rui_n64_pad_binds_source(const char* path, const char* guid, int key, char* out,
                                      int out_size);
RUI_API void rui_n64_pad_binds_set(const char* path, const char* guid, int key, int type,
                                   int code, int sign);
RUI_API void rui_n64_pad_binds_reset(const char* path, const char* guid);
RUI_API void rui_n64_pad_binds_remember(const char* path, const char* guid, const char* name,
                                        int deadzone);
RUI_API void rui_n64_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                            int custom, int deadzone);
RUI_API void rui_n64_pad_binds_rename(const char* path, const char* guid, const char* name);
RUI_API void rui_n64_pad_binds_delete(const char* path, const char* guid);
RUI_API int rui_n64_pad_binds_known_count(const char* path);
RUI_API int rui_n64_pad_binds_known_at(const char* path, int index, char* guid_out, int guid_size,
                                       char* name_out, int name_size);
RUI_API void rui_n64_pad_binds_name(const char* path, const char* guid, char* out, int out_size);
RUI_API int rui_n64_pad_binds_name_is_custom(const char* path, const char* guid);
RUI_API int rui_n64_pad_binds_deadzone(const char* path, const char* guid);
/* input.ini beside the settings file `path`. */
RUI_API void rui_n64_pad_binds_path(const char* path, char* out, int out_size);

/* ---- PlayStation keyboard bindings (keybinds.ini) ----------------------- */
/* Players 0..4, inputs 0..23; slot 1 is the alternate key. */
RUI_API void rui_psx_binds_init(const char* path);
RUI_API int rui_psx_binds_get(const char* path, int player, int input);
RUI_API void rui_psx_binds_set(const char* path, int player, int input, int code);
RUI_API int rui_psx_binds_get_slot(const char* path, int player, int input, int slot);
RUI_API void rui_psx_binds_set_slot(const char* path, int player, int input, int slot, int code);
RUI_API void rui_psx_binds_save(const char* path);
RUI_API void rui_psx_binds_reset(const char* path, int player);

/* ---- N64 input file (input.cfg) ----------------------------------------- */
/* Device 0 keyboard, 1 pad; inputs 0..17; slots 0..1; kinds 0..7. */
RUI_API void rui_n64_binds_init(const char* path);
RUI_API void rui_n64_binds_get(const char* path, int device, int input, int slot, int32_t* kind,
                               int32_t* value);
RUI_API void rui_n64_binds_set(const char* path, int device, int input, int slot, int kind,
                               int value);
RUI_API void rui_n64_binds_reset_device(const char* path, int device);
/* Display text of a binding, cut to out_size - 1. */
RUI_API void rui_n64_binds_label(int kind, int value, char* out, uint64_t out_size);

/* ---- Genesis bindings ([input.pN] sections of settings.ini) ------------- */
/* Players 0..3, buttons 0..11; pad kind 0 none, 1 button, 2 axis. */
RUI_API void rui_genesis_binds_init(const char* path);
RUI_API int rui_genesis_binds_get_key(const char* path, int player, int button);
RUI_API void rui_genesis_binds_get_pad(const char* path, int player, int button, int32_t* kind,
                                       int32_t* index, int32_t* direction);
RUI_API void rui_genesis_binds_set_key(const char* path, int player, int button, int scancode);
RUI_API void rui_genesis_binds_set_pad(const char* path, int player, int button, int kind,
                                       int index, int direction);
RUI_API void rui_genesis_binds_reset(const char* path, int player);

/* ---- NES bindings (keybinds.ini with zapper and camera sections) ------- */
/* Players 0..3, buttons 0..7 (up, down, left, right, a, b, start, select),
   camera actions 0..11. A missing file is created from the template. */
RUI_API void rui_nes_binds_init(const char* path);
RUI_API int rui_nes_binds_get(const char* path, int player, int button);
RUI_API void rui_nes_binds_set(const char* path, int player, int button, int code);
RUI_API void rui_nes_binds_reset(const char* path, int player);
RUI_API void rui_nes_zapper_get(const char* path, int* mouse, int* crosshair);
RUI_API void rui_nes_zapper_set(const char* path, int mouse, int crosshair);
RUI_API int rui_nes_camera_bind_get(const char* path, int action);
RUI_API void rui_nes_camera_bind_set(const char* path, int action, int code);
RUI_API void rui_nes_camera_bind_reset(const char* path);

/* ---- Game Boy bindings (runtime_prefs.ini lines) ------------------------ */
/* Actions 0..7 (up, down, left, right, a, b, start, select), slots 0..1. */
RUI_API void rui_gb_binds_init(const char* path);
RUI_API int rui_gb_binds_get_slot(const char* path, int action, int slot);
RUI_API int rui_gb_binds_get(const char* path, int action);
RUI_API void rui_gb_binds_set_slot(const char* path, int action, int slot, int code);
RUI_API void rui_gb_binds_set(const char* path, int action, int code);
RUI_API void rui_gb_binds_reset(const char* path);

/* ---- Generic keyboard bindings (keybinds.ini, two players) -------------- */
RUI_API void recompui_keybinds_init(const char* base_path);
/* Two consecutive records of 16 scancodes, player 1 then player 2. */
RUI_API const int32_t* recompui_keybinds_get(void);
RUI_API int recompui_keybinds_button_count(void);
RUI_API const char* recompui_keybinds_button_name(int index);
RUI_API int recompui_keybinds_get_button(int player, int index);
RUI_API void recompui_keybinds_set_button(int player, int index, int scancode);
RUI_API void recompui_keybinds_reset_player(int player);
RUI_API void recompui_keybinds_save(void);
/* 12-bit SNES pad word of a player from a keyboard state indexed by scancode
   (at least 512 entries). */
RUI_API int recompui_keybinds_read_player(const uint8_t* keyboard_state, int player);

#endif
