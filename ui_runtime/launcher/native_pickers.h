// Internals of the desktop file dialogs (launcher_pickers.h) that the
// launcher's own code and the tests reach directly.
#pragma once

#include <string>
#include <vector>

/// Whether a file passes the desktop dialog's own filter: with no patterns
/// (count 0 or less, or a null list) every file; otherwise a pattern "*" or
/// "*.*" passes anything, and a pattern "*.ext" passes a file whose file
/// name ends in that extension after its last dot, in any letter case.
/// Patterns without a leading '*' pass nothing.
bool native_picker_extension_allowed(const char* path, const char* const* patterns, int count);

/// The zenity arguments (after the program name) of one file dialog:
/// kind 0 open, 1 save, 2 folder. The title is passed as it is; the filter
/// is built only for kinds 0 and 1 from the non-empty patterns.
std::vector<std::string> native_picker_zenity_args(int kind, const char* title,
                                                   const char* const* patterns, int count,
                                                   const char* filter_description);
