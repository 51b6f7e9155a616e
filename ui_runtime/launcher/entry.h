// Pieces of the launcher entry that the windowless tests reach directly: the
// window-size file, the hand-off status line, the mapping of the main loop's
// launch action onto the entry's result, and the UTF-8-safe text copy the
// launcher uses for every fixed buffer.
#pragma once

#include <stddef.h>

#include <string>

#include "brenmar_launcher.h"

struct LauncherModel;

// Window size used when the window-size file gives none.
constexpr int kLauncherDefaultWidth = 1100;
constexpr int kLauncherDefaultHeight = 880;

// One window-size value: a decimal number in 200..16384 followed only by
// blanks (spaces, tabs, CR, LF); 0 for anything else.
int launcher_window_dimension(const char* text);

// Path of the window-size file beside the settings file: the settings path up
// to its last '/' or '\\', then "launcher-window.ini". Empty (no file) for a
// null or empty settings path.
std::string launcher_window_size_path(const char* settings_path);

// Reads the size from the window-size file; both values fall back to
// 1100 x 880 together when the file is missing or either value is missing or
// out of bounds.
void launcher_window_size_read(const std::string& path, int* width, int* height);

// Replaces the window-size file atomically; 1 when written. Sizes out of
// bounds or an empty path write nothing (0). A failure prints one line.
int launcher_window_size_write(const std::string& path, int width, int height);

// The hand-off status line: {"ok":true} or {"ok":false,"why":"..."}, ended by
// a line feed. The reason is escaped for JSON; control characters become
// spaces and bytes that are not UTF-8 become \ufffd, so the line is always
// valid JSON.
std::string launcher_status_json(bool ok, const char* why);

// Maps the main loop's launch action onto the entry's result and does what
// the result needs: for action 1 (result 0) and 3 (result 3) it fills the
// game's ROM buffer, and for 3 it records the relaunch target; any other
// action returns 1 and clears the settings' net-play match area.
int launcher_entry_finish(const LauncherModel* model, LauncherSettings* settings, int action,
                          const char* rom_path, char* out_rom_path, size_t out_size);

// launcher_copy_utf8 and the other cuts into fixed buffers.
#include "launcher/text_util.h"
