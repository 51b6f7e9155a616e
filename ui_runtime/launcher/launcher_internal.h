// The launcher front end's internal header: what the frame loop, the binding
// capture, the fonts, the asset paths and the shared widgets offer the rest
// of the launcher's code. Nothing here is exported from the library.
//
// [SECTION] Main loop and process-wide launcher state
// [SECTION] Binding capture and the auto-map walk
// [SECTION] Fonts
// [SECTION] Asset paths
// [SECTION] Views and shared widgets
// [SECTION] Mods
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "launcher_binds.h"
#include "launcher_panels.h"
#include "model/launcher_model.h"
#include "overlay/launcher_theme.h"

#if __has_include("launcher_platform.h")
#include "launcher_platform.h"
#else
typedef struct LauncherPlatform LauncherPlatform;
typedef struct LauncherTexture LauncherTexture;
#endif

union SDL_Event;

// [SECTION] Main loop and process-wide launcher state

// launcher_backend_run, the frame loop, is exported: launcher_panels.h.

/// Waits up to 16 ms for input, then routes every pending event, the close
/// event that other code may push (type 0x7FFFFFF0) included.
void launcher_pump_events(LauncherPlatform* platform, LauncherModel* model);

/// Routes one SDL event: mouse coordinates to logical units, the quit flag,
/// then either Dear ImGui or the armed binding capture.
void launcher_route_event(LauncherPlatform* platform, LauncherModel* model, SDL_Event* ev);

/// The theme of the current run, for widgets that are not handed one.
extern const LauncherTheme* g_th;

/// Pictures loaded at the start of a run and released at its end; a picture
/// that did not load has texture id 0.
extern LauncherTexture g_boxart, g_pad, g_pad_analog, g_pad_digital, g_brand, g_wordmark;
extern LauncherTexture g_cart[5], g_tpak;
/// The cartridge pictures' files in g_cart order: unknown type, then the
/// four coloured cartridges (Transfer Pak panel).
extern const char* const kCartFiles[5];
extern LauncherTexture g_verdict_ok, g_verdict_warn, g_verdict_bad, g_verdict_none;
extern LauncherTexture g_memcard;

/// The pads seen by the latest poll.
extern LauncherGamepadInfo g_pads[8];
extern int g_pad_count;

/// Set by the first gamepad button press of a run; gamepad navigation stays
/// off until then so that a drifting pad does not move the focus.
extern bool s_pad_nav_armed;

// [SECTION] Binding capture and the auto-map walk

/// Pad instance id that means "no pad" (SDL numbers pads from 0).
constexpr int kNoPad = -1;

/// True while a player, hotkey or camera capture is armed.
bool capture_any_armed(const LauncherModel* model);

/// Hands one event to the armed capture (call only while one is armed).
void capture_handle_event(LauncherModel* model, const SDL_Event* ev);

/// Once per frame while a pad capture is armed: the release wait, and the
/// D-pad presses of the PlayStation pad that arrive without a button event.
void capture_poll_pads(LauncherModel* model);

/// Auto-map walk of the controller page: next step (-1 idle) and the player
/// (0-based, -1 none) it belongs to.
extern int s_automap_i;
extern int s_automap_player;

/// True while the auto-map walk runs for some player.
bool automap_running();
/// Ends the walk (both states back to -1); the main loop also calls it when
/// a run starts so that no walk carries over into the next run.
void automap_stop();

/// Clears what the controller pages keep between frames (rename dialogs,
/// save notes) and stops the walk; the main loop calls it when a run starts.
void controller_pages_reset();

// [SECTION] Fonts

/// Resolved paths of the four font files, taken once at the start of a run.
struct LauncherFontPaths {
  std::string base;    // Latin text
  std::string jp;      // Japanese, merged
  std::string symbol;  // symbols, merged
  std::string emoji;   // monochrome emoji, merged
};

/// The four font paths resolved beside the executable.
LauncherFontPaths fonts_resolve_paths();

/// Rebuilds the font atlas on the CPU (fonts, colour emoji glyphs) and the
/// style for the theme at the UI scale. Needs a Dear ImGui context; makes no
/// GL call (fonts_upload does).
void apply_scale(const LauncherTheme* theme, float ui_scale, const LauncherFontPaths& paths);

/// apply_scale when the scale differs from the last build's or a new emoji
/// sprite is waiting; 1 when it rebuilt, else 0.
int fonts_refresh(const LauncherTheme* theme, float ui_scale, const LauncherFontPaths& paths);

/// Recreates the GL font texture from the built atlas (needs the OpenGL 3
/// backend).
void fonts_upload();

/// Forgets the last build's scale so that the next refresh rebuilds (a new
/// run has a new Dear ImGui context).
void fonts_forget_scale();

// [SECTION] Asset paths

/// Path of a file shipped with the game: names starting with '/' are kept,
/// others are taken relative to the executable's folder; '\\' becomes '/'.
/// An empty or null name gives the folder itself.
std::string asset(const char* name);

// [SECTION] Views and shared widgets

/// Draws one whole launcher frame inside a Dear ImGui frame.
void draw_ui(LauncherModel* model, const LauncherTheme* theme, int logical_width);

/// Name of a game-controller button ("select" for the back button, "l1",
/// "r1", "l3", "r3" for shoulders and stick clicks); "button" when unknown.
const char* settings_pad_button_label(int button);

// [SECTION] Mods

/// Records a failed mod operation on the mods message line: the provider's
/// own error text, else a general one.
void mod_note_error(LauncherModel* model);
