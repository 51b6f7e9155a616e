// Runs a program as a child process for tests: argument vector, no shell,
// standard input from /dev/null, standard output and error captured.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace vt {

/// What a finished child left behind.
struct ChildResult {
  int exit_code = -1;  ///< exit status, or -1 when it could not start or was killed
  std::string out;     ///< everything it wrote to standard output
  std::string err;     ///< everything it wrote to standard error
};

/// A child started by start_child and not yet waited for.
struct StartedChild {
  pid_t pid = -1;     ///< -1 when it could not start
  std::string out;    ///< the file its standard output goes to
  std::string err;    ///< the file its standard error goes to
  std::string error;  ///< why it could not start
};

/// Starts argv as run_child does, without waiting: its output goes to
/// `<stem>.stdout` and `<stem>.stderr`. With `own_group` it leads a process
/// group of its own, so that it can be ended with all it started.
StartedChild start_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& stem, bool own_group = false);

/// Waits for a started child: its exit code and output; `usage` (when given)
/// receives what it used.
ChildResult wait_child(const StartedChild& child, rusage* usage = nullptr);

/// Runs argv[0] (searched in PATH when it holds no '/') with `argv`. The child
/// inherits the environment with `env` applied: "NAME=value" sets a variable,
/// a bare "NAME" removes it. Output is captured through files in `scratch_dir`.
ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& scratch_dir);

}  // namespace vt
