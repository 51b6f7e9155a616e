// Runs a program as a child process (no shell) and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace vt {

/// What a child process did.
struct RunResult {
  int exit_code;    // -1 when it could not be started or did not exit normally
  std::string out;  // everything written to standard output
  std::string err;  // everything written to standard error
};

/// Runs `program` with `args` (argv[1..]) in the folder `cwd` (empty: the current one),
/// standard input from /dev/null, and waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd = "");

/// Path of one of the project's programs: $VORBEL_BIN/<name> (build/bin when unset).
std::string program_path(const std::string& name);

}  // namespace vt
