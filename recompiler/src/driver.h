// The recompiler's driver: command line, output prefix and paths, output folder, and the
// ordered run from ROM image to generated files with its exit code.
#pragma once

#include <string>

/// Process-wide switch read by the instruction emitter: 1 (default) ends the fallback arm of
/// an indexed PC-relative JMP table with a tail call, 0 with the interpreter.
extern int g_jmp_table_tail_call;

/// What the command line asked for.
struct DriverOptions {
  const char* rom_path;      // always the first argument
  const char* game_path;     // --game; nullptr when not given
  const char* output_dir;    // --output-dir; "generated" when not given
  bool reverse_debug;        // --reverse-debug
  bool fail_on_unsupported;  // --fail-on-unsupported
  const char* dump_path;     // last --dump-functions; nullptr when not given
};

/// Fills `opts` from argv (the ROM path, then the options left to right; unknown arguments
/// and a value option without its value are skipped). Hands --dump-functions to the code
/// generator at once. False when there is no ROM path.
bool driver_scan_args(int argc, char** argv, DriverOptions* opts);
/// The configured prefix when not empty, else the ROM file name without its extension,
/// cut to 127 characters, blanks turned into '_'.
std::string driver_output_prefix(const char* configured, const char* rom_path);
/// True when the prefix can stand in the generated file names and in their #include lines:
/// no '"', '/', '\\' or control character.
bool driver_prefix_usable(const std::string& prefix);
/// The configured annotations path when not empty, else the ROM path without its
/// extension followed by "_annotations.csv".
std::string driver_annotations_path(const char* configured, const char* rom_path);
/// True when `path` is a directory afterwards (created when missing).
bool ensure_directory(const char* path);
/// Creates the output folder and every missing parent; false when it cannot.
bool driver_make_output_dir(const char* dir);
/// One whole run of the recompiler; returns the exit code 0, 1 or 2.
int calvosk_main(int argc, char** argv);
