// Cutting text into the launcher's fixed buffers. Every cut ends between two
// whole UTF-8 characters, and a text that came from the game or the disk is
// never read past the buffer's size, so an unterminated field is safe too.
// Also the one cap every count from a game table goes through.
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

/// Ends a fixed text field that the game (or a player) filled, whatever it
/// wrote: a NUL goes into its last byte, then a character cut by that NUL
/// (an incomplete UTF-8 sequence at the end) is dropped. Bytes that are not
/// UTF-8 at all are left as they are. Returns the length of the text kept.
size_t launcher_end_field(char* field, size_t size);

/// The same for a field whose size the compiler knows.
template <size_t N>
inline size_t launcher_end_field(char (&field)[N]) {
  return launcher_end_field(field, N);
}

/// Shows every control character (below 0x20, and 0x7F) of a terminated
/// text as a space, so that it stays on one line and cannot forge lines.
/// With keep_line_breaks a paragraph keeps its '\n's.
void launcher_blank_controls(char* text, bool keep_line_breaks = false);

/// A game count read as 0..cap: a negative count is 0, one beyond cap is cap.
/// Every loop over a count that a game table returns goes through it, so a
/// broken answer cannot stall a frame.
int launcher_capped_count(int count, int cap);

/// The last component of a path: what follows its last '/' or '\' (the
/// whole text when there is none; empty after a trailing separator).
const char* launcher_file_part(const char* path);
