// Cutting text into the launcher's fixed buffers. Every cut ends between two
// whole UTF-8 characters, and a text that came from the game or the disk is
// never read past the buffer's size, so an unterminated field is safe too.
#pragma once

#include <stddef.h>

/// How many bytes of text (len bytes long) to keep so that at most max bytes
/// remain and no character is split. Text that is not UTF-8 at the cut (more
/// than three continuation bytes in a row) is cut at max.
size_t launcher_utf8_fit(const char* text, size_t len, size_t max);

/// Copies text (null reads as empty) into out of size bytes, always
/// terminated, cut between whole characters; reads at most size bytes of
/// text. 1 when it fit whole, 0 when it was cut (or out is unusable).
int launcher_copy_utf8(char* out, size_t size, const char* text);

/// The same for a text of known length (which may hold no terminator).
int launcher_copy_utf8_n(char* out, size_t size, const char* text, size_t len);

/// The last component of a path: what follows its last '/' or '\' (the
/// whole text when there is none; empty after a trailing separator).
const char* launcher_file_part(const char* path);
