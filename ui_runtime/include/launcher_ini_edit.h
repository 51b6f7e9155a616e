/* The library's INI line editor, exported so a game that keeps its own
   settings record (every console but the Super Nintendo) writes its settings
   file with the same rules as the launcher's binding stores: only the one
   line changes, every other line and section stays as it was. */
#ifndef LAUNCHER_INI_EDIT_H
#define LAUNCHER_INI_EDIT_H

#include "rui_api.h"

/* Sets "key = value" in [section] of the INI file at path, creating the file,
   the section or the line as needed; a null value is written empty.
   Sections and keys match without regard to case; every active line of the
   key in every section of that name is replaced, else the first commented
   "# key =" line of the first such section is activated, else the line is
   inserted after the last non-blank line of that section's body, else the
   section is appended (after an empty line). Lines are written with LF and
   the file is replaced atomically. Refuses (0, message on standard error,
   file untouched) a null path, section or key, an empty key, a line break in
   any text, '=' in the key or ']' in the section, and a file that exists but
   cannot be read. Returns 1 when the file was written. */
RUI_API int launcher_ini_kv_write(const char* path, const char* section, const char* key,
                                  const char* value);

#endif
