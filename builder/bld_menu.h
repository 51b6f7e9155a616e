// The builder's entry point: command line, tools check, menu and ROM prompt.
#pragma once

#include <string>

/// Program entry: 0 success, quit or help; 1 error; 2 ROM rejected.
int bld_main(int argc, char** argv);
/// Prints the usage text.
void bld_usage();
/// Pauses when the pause flag is on, closes the build log, exits with `code`.
[[noreturn]] void bld_pause_exit(int code);
/// Asks for the ROM of catalogue row `index`: typed, pasted or picked in a
/// file dialog. True with a non-empty path in `out`.
bool bld_ask_rom_path(int index, std::string* out);
/// The path in a typed or pasted answer: surrounding blanks and line ends are
/// cut, shell quoting ('...', "...", backslash escapes) is undone and a
/// leading `~/` is taken from HOME.
std::string bld_trim_typed_path(const std::string& line);
