/* Binding facade of libBrenmarUiRuntime: the one door through which the
   launcher reads and changes the input bindings of every console, the SNES
   gamepad and hotkey sections of config.ini, and the PlayStation and N64
   gamepad-profile glue.

   Players are numbered from 1 in every operation here except
   launcher_binds_apply_psx_pad_profile (0-based, like the model's arrays).
   Operations act on the console the model's system profile names; calls for
   a console an operation does not serve, and out-of-range players, inputs
   and slots, change nothing. */
#ifndef LAUNCHER_BINDS_H
#define LAUNCHER_BINDS_H

#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct LauncherModel LauncherModel;

/* One connected game controller as the platform layer reports it. */
typedef struct LauncherGamepadInfo {
  int32_t instance_id; /* SDL joystick instance id, 0 or more */
  char name[64];       /* SDL controller name; "Gamepad" when SDL has none */
  char guid[40];       /* SDL joystick GUID text; empty when SDL gives none */
  int32_t has_gyro;    /* 1 when a gyroscope reading was taken in this poll */
  float gyro;          /* that reading (radians per second), else 0 */
} LauncherGamepadInfo;

/* The host's keybinds path and settings path as launcher_binds_load got
   them (the caller's pointers, not copies); null at start. */
extern __attribute__((visibility("default"))) const char* g_launcher_keybinds_path;
extern __attribute__((visibility("default"))) const char* g_launcher_config_path;

/* ---- Loading and display texts ------------------------------------------ */

/* Remembers both paths, opens the console's binding store and fills the
   key, pad, camera and hotkey texts of the model. Either path may be null. */
RUI_API void launcher_binds_load(LauncherModel* model, const char* config_path,
                                 const char* keybinds_path);
/* Refills the key and pad texts of players 1..8. */
RUI_API void launcher_binds_refresh(LauncherModel* model);

/* ---- Keyboard and gamepad bindings --------------------------------------- */

/* Binds key code (scancode, 513..517 mouse button, 0 none) to a button, slot 0. */
RUI_API void launcher_binds_set_button(LauncherModel* model, int player, int button, int code);
/* Binds a key to slot 0 or 1 (PlayStation and Game Boy). */
RUI_API void launcher_binds_set_button_slot(LauncherModel* model, int player, int key, int slot,
                                            int code);
/* N64 only: stores one binding field of any kind. */
RUI_API void launcher_binds_set_field(LauncherModel* model, int player, int input, int slot,
                                      int type, int value);
/* Binds a gamepad input: type 0 none, 1 button, 2 axis (sign < 0: minus side). */
RUI_API void launcher_binds_set_pad_button(LauncherModel* model, int player, int button,
                                           int type, int code, int sign);
/* Restores the player's default bindings in the console's store. */
RUI_API void launcher_binds_reset_player(LauncherModel* model, int player);

/* ---- NES camera keys and Zapper ------------------------------------------ */

RUI_API void launcher_binds_refresh_camera(LauncherModel* model);
RUI_API void launcher_binds_set_camera(LauncherModel* model, int action, int code);
RUI_API void launcher_binds_reset_camera(LauncherModel* model);
/* Writes the NES Zapper options into the keybinds file. */
RUI_API void launcher_binds_set_zapper(int mouse_aim, int crosshair);

/* ---- SNES gamepad profiles and hotkeys ------------------------------------ */

/* 1 when the player's gamepad has a profile with controls or a name. */
RUI_API int launcher_binds_snes_profile_exists(LauncherModel* model, int player);
/* Saves the player's controls, deadzone and pad name as the gamepad's
   profile; 1 when every line was written, else 0. */
RUI_API int launcher_binds_save_snes_gamepad(LauncherModel* model, int player);
RUI_API void launcher_binds_rename_snes_gamepad(LauncherModel* model, int player,
                                                const char* name);
RUI_API void launcher_binds_delete_snes_gamepad(LauncherModel* model, int player);
RUI_API void launcher_binds_apply_snes_pad_profile(LauncherModel* model, int player);
/* Every frame: gives SNES gamepad players a connected pad and a name. */
RUI_API void launcher_binds_hydrate_snes_pad_names(LauncherModel* model,
                                                   const LauncherGamepadInfo* pads, int count);
/* Hotkey 0..17 as an SDL keycode with an SDL modifier mask; keycode 0 clears. */
RUI_API void launcher_binds_set_hotkey(LauncherModel* model, int hotkey, int keycode,
                                       int modifiers);

/* ---- PlayStation and N64 gamepad profiles --------------------------------- */

RUI_API void launcher_binds_sync_psx_pad_sources(LauncherModel* model,
                                                 const LauncherGamepadInfo* pads, int count);
RUI_API void launcher_binds_hydrate_psx_pad_names(LauncherModel* model);
/* Player numbered from 0. */
RUI_API void launcher_binds_apply_psx_pad_profile(LauncherModel* model, int player);
/* The save operations return 1 when the file was written, else 0. */
RUI_API int launcher_binds_save_psx_gamepad(LauncherModel* model, int player);
RUI_API void launcher_binds_rename_psx_gamepad(LauncherModel* model, int player,
                                               const char* name);
RUI_API void launcher_binds_delete_psx_gamepad(LauncherModel* model, int player);
RUI_API int launcher_binds_save_psx_keyboard(LauncherModel* model, int player);
/* Gives every gamepad player a saved profile before a PlayStation game starts. */
RUI_API void launcher_binds_prepare_psx_launch(LauncherModel* model,
                                               const LauncherGamepadInfo* pads, int count);
RUI_API int launcher_binds_psx_known_count(void);
RUI_API int launcher_binds_psx_known_at(int index, char* guid, int guid_size, char* name,
                                        int name_size);
RUI_API int launcher_binds_psx_name_is_custom(const char* guid);

RUI_API int launcher_binds_save_n64_gamepad(LauncherModel* model, int player);
RUI_API void launcher_binds_rename_n64_gamepad(LauncherModel* model, int player,
                                               const char* name);
RUI_API void launcher_binds_delete_n64_gamepad(LauncherModel* model, int player);

#ifdef __cplusplus
}
#endif

#endif
