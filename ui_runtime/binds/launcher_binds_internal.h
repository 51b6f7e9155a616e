// Pieces the three parts of the binding facade share: the console id, the
// derived file paths, display texts and the SNES config.ini sections.
// Private to launcher_binds*.cpp.
#pragma once

#include <stddef.h>

#include "launcher_binds.h"
#include "model/launcher_model.h"

// [SECTION] Console and paths

/// The model's system id, or "" for a null model or a profile without one.
const char* lb_system_id(const LauncherModel* model);
/// True when the model's system id is `id`.
bool lb_is(const LauncherModel* model, const char* id);
/// The binding file: the host's keybinds path when set and not empty, else
/// the console's default file name.
const char* lb_binding_path(const char* id);
/// The config.ini of the SNES gamepad and hotkey sections.
const char* lb_config_path(void);
/// input.ini beside the PlayStation and the N64 binding file.
const char* lb_psx_pad_path(void);
const char* lb_n64_pad_path(void);

// [SECTION] Display texts

/// Display text of key code `code` into a 32-byte entry.
void lb_key_text(int code, char* out);
/// Copies `text` into a 32-byte display entry (31 characters kept).
void lb_set_text(char* out, const char* text);
/// Refills one player's (1..8) key and pad texts from the stores.
void reload_player_display(LauncherModel* model, int player);
/// Name shown for a pad without a better one: from its GUID.
void lb_fallback_pad_name(const char* guid, char* out, size_t size);
/// Neither empty nor the placeholder "Gamepad".
bool lb_usable_name(const char* name);
/// The player (0..7) plays with a gamepad that has a GUID.
bool lb_uses_pad(const LauncherModel* model, int player);

// [SECTION] SNES gamepad sections and hotkeys

/// Pad texts of SNES player 0 or 1 from its control list.
void lb_snes_display(LauncherModel* model, int player);
/// Binds launcher button 0..11 of SNES player 0 or 1 to a gamepad input.
void lb_snes_bind_pad(LauncherModel* model, int player, int button, int type, int code, int sign);
/// Writes the default control list of SNES player 0 or 1.
void lb_snes_reset_controls(int player);
/// Default texts of the 18 hotkeys, then the "KeyMap" lines of config.ini.
void lb_load_hotkey_texts(LauncherModel* model);
