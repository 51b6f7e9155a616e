// Shared INI line editor and whole-file helpers of the UI runtime: the
// settings writer and the binding stores edit their files through these.
// Shared by model/ (its home), binds/ and services/ (memory card,
// moderation list).
#pragma once

#include <stddef.h>

// Reads a whole file as raw bytes into a new buffer with a zero byte after
// the data (the caller frees it) and stores the byte count in *out_len.
// Returns null when the file cannot be opened or read; *out_len is then 0
// (left untouched when only the allocation failed) and errno tells why:
// ENOENT means there is no such file, anything else is a real failure that
// callers must not treat as a missing file.
char* read_whole(const char* path, int* out_len);

// Replaces the file at path with len bytes of data: a temporary file in the
// same folder as the file, every write, the flush and the close checked, then a rename.
// A path that is a symbolic link (or a chain of them) is followed to the file
// it names, which is replaced (or created, for a link to nothing yet) while
// the links stay as they are. An existing file keeps its permission bits. On
// failure the old file is untouched, the temporary is removed, a
// "[launcher] " message goes to standard error and 0 is returned; 1 on success.
int launcher_write_file_atomic(const char* path, const void* data, size_t len);

// The INI line editor, launcher_ini_kv_write, is exported to the games;
// its rules are described in its public header.
#include "launcher_ini_edit.h"
