// Helpers shared by the binding stores: text trimming, saturating numbers,
// key and controller names, file reading and atomic file replacement.
// Each store keeps its own file format; only these small pieces are shared.
#pragma once

#include <stddef.h>

#include <string>
#include <string_view>
#include <vector>

// Message tags of the binding modules.
#define BINDS_TAG_PAD "[pad_binds] "
#define BINDS_TAG_KEYS "[Keybinds] "

// [SECTION] Text

/// True for the white space of the C locale (space, \t, \n, \v, \f, \r).
bool binds_is_space(char c);
/// Text without white space at both ends.
std::string_view binds_trim(std::string_view s);
/// Text without trailing white space.
std::string_view binds_rtrim(std::string_view s);
/// Text without leading white space.
std::string_view binds_ltrim(std::string_view s);
/// Text without leading spaces and tabs only.
std::string_view binds_skip_blanks(std::string_view s);
/// Lower-cased copy (ASCII) of at most `max` characters.
std::string binds_lower(std::string_view s, size_t max);
/// True when `a` equals `b` ignoring ASCII case.
bool binds_equal_nocase(std::string_view a, std::string_view b);
/// Copies `src` into `dst` of `size` bytes, cut to size - 1 and terminated.
void binds_copy(char* dst, size_t size, std::string_view src);
/// Copy of `src` in which every control character (below 0x20, and 0x7f)
/// became '?', so the text cannot break a line of a binding file.
std::string binds_clean(std::string_view src);

// [SECTION] Numbers

/// Decimal number in the manner of atoi (leading white space, optional sign,
/// digits up to the first other character, 0 without digits), saturated to
/// the int range instead of overflowing.
int binds_atoi(std::string_view s);
/// Decimal number that must fill the whole text (optional sign, at least one
/// digit), saturated to the int range. Returns 1 and sets *out, or 0.
int binds_parse_int_strict(std::string_view s, int* out);

// [SECTION] Key and controller names

/// SDL's name of scancode `code`, or null when `code` is outside 1..511 or
/// SDL has no (or an empty) name for it.
const char* binds_scancode_name(int code);
/// Key code of a key name: SDL's name lookup first, then the short aliases
/// the keyboard files accept (enter, return, tab, space, lshift, rshift,
/// lctrl, rctrl, backslash, escape, esc, backspace; compared lower-cased over
/// the first 31 characters). 0 for an empty or unknown name.
int binds_scancode_from_name(std::string_view name);

// [SECTION] Lines

/// Next line of `text` from *pos: up to and including its line feed, or only
/// its first `max` characters when it is longer (the rest of that line is
/// skipped, never read as a line of its own). Returns false at the end of the
/// text.
bool binds_next_piece(std::string_view text, size_t* pos, size_t max, std::string_view* piece);
/// Lines of `text` split at line feeds; text after the last line feed is a
/// last line only when it is not empty.
std::vector<std::string_view> binds_split_lines(std::string_view text);

/// One line of a sectioned INI-style file, white space cut at both ends.
struct BindsIniLine {
  enum Kind { SKIP, HEADER, ASSIGN, OTHER } kind;  // SKIP: empty or '#'/';' comment
  std::string_view name;   // HEADER: text after '[' up to the first ']' (or the end)
  std::string_view key;    // ASSIGN: text before the first '=', trailing white space cut
  std::string_view value;  // ASSIGN: text after it, white space cut at both ends
};
/// Classifies one line (or piece of a line) of a sectioned INI-style file.
BindsIniLine binds_ini_line(std::string_view piece);
/// True when `line`, after leading spaces and tabs, is `key`, optional spaces
/// and tabs, and '='.
bool binds_line_sets_key(std::string_view line, std::string_view key);
/// The lines joined, each followed by a line feed.
std::string binds_join_lines(const std::vector<std::string>& lines);

// [SECTION] Files

/// Reads the whole file. Returns 1 when read, 0 when the file does not exist
/// (ENOENT), -1 on any other failure (reported on stderr with `tag`).
int binds_read_file(const char* path, std::string* out, const char* tag);
/// Reads the file as lines split at line feeds (binds_split_lines), with the
/// carriage return before each line feed dropped, or every trailing carriage
/// return when `all_cr`. Returns as binds_read_file; no lines unless 1.
int binds_read_lines(const char* path, std::vector<std::string>* lines, bool all_cr,
                     const char* tag);
/// Replaces the file at `path` by `data` atomically (temporary file in the
/// same folder, every write and the close checked, then rename). Refuses to
/// replace a file that exists but cannot be read. Returns 0 or -1 (reported
/// on stderr with `tag`); on failure the old file stays as it was.
int binds_write_file(const char* path, const std::string& data, const char* tag);
