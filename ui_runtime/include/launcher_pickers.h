/* The desktop's own file dialogs, for the launcher and for the built game.
 *
 * The dialogs are zenity's: they exist when a display is named (DISPLAY or
 * WAYLAND_DISPLAY) and a zenity program is on PATH, checked anew on every
 * call. Every function that writes a path first empties the buffer; a chosen
 * path that does not fit the buffer whole is refused (the buffer stays empty
 * and one "[launcher] " line says why), never cut.
 *
 * The three-way functions answer 1 (chosen), 0 (cancelled, or refused by the
 * filter) or -1 (the dialog could not run at all: unusable buffer, no display,
 * no zenity, or zenity failed); the yes-or-no functions answer 1 only when a
 * path was written.
 */
#ifndef LAUNCHER_PICKERS_H
#define LAUNCHER_PICKERS_H

#include <stdbool.h>
#include <stddef.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when a desktop dialog can be shown right now. */
RUI_API bool launcher_native_file_picker_available(void);

/* Open-file dialog titled "Select game file", no filter. */
RUI_API bool launcher_pick_rom(char* out, size_t out_size);

/* Select-folder dialog; a null title gives "Select folder". */
RUI_API int launcher_try_pick_folder(const char* title, char* out, size_t out_size);
RUI_API bool launcher_pick_folder(const char* title, char* out, size_t out_size);

/* Open-file dialog; a null title gives "Select file". With patterns (count
 * above 0) a chosen file whose extension no pattern allows is refused with a
 * warning box and answered like a cancel. */
RUI_API int launcher_try_pick_file(const char* title, const char* const* patterns,
                                   int pattern_count, const char* filter_description, char* out,
                                   size_t out_size);
RUI_API bool launcher_pick_file(const char* title, const char* const* patterns, int pattern_count,
                                const char* filter_description, char* out, size_t out_size);

/* Save-file dialog (asks before replacing a file); a null title gives
 * "Save file". The patterns only filter what the dialog lists. */
RUI_API int launcher_try_pick_save_file(const char* title, const char* const* patterns,
                                        int pattern_count, const char* filter_description,
                                        char* out, size_t out_size);
RUI_API bool launcher_pick_save_file(const char* title, const char* const* patterns,
                                     int pattern_count, const char* filter_description, char* out,
                                     size_t out_size);

/* When RECOMP_UI_PICKER_SELFTEST asks for it (set, and neither empty, "0" nor
 * "false"): reports the dialog availability, opens one open-file dialog when
 * it can and prints the outcome as "[picker-selftest] " lines; returns 1 (the
 * caller then stops). Otherwise returns 0 and prints nothing. */
RUI_API bool launcher_file_picker_selftest(void);

#ifdef __cplusplus
}
#endif

#endif
