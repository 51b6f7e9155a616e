// Runs a program as a child process for tests: argument vector, no shell,
// standard input from /dev/null, standard output and error captured.
#pragma once

#include <string>
#include <vector>

namespace vt {

/// What a finished child left behind.
struct ChildResult {
  int exit_code = -1;  ///< exit status, or -1 when it could not start or was killed
  std::string out;     ///< everything it wrote to standard output
  std::string err;     ///< everything it wrote to standard error
};

/// Runs argv[0] (searched in PATH when it holds no '/') with `argv`. The child
/// inherits the environment with `env` applied: "NAME=value" sets a variable,
/// a bare "NAME" removes it. Output is captured through files in `scratch_dir`.
ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& scratch_dir);

}  // namespace vt
