/*
 * Starts programs with posix_spawnp. Each child gets the caller's environment edited by a list of
 * changes, standard input from /dev/null, and standard output and error sent to files named after
 * a stem. start_child only launches the child and records its pid and the two file names.
 * wait_child later reaps the child and reads both files back, so the output is complete only after
 * that call. run_child joins the two steps with the stem "<scratch_dir>/child".
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tempdir.h"

extern char** environ;

namespace vt {

namespace {

// Gives the name part of "NAME=value", or the whole text when it holds no '=', as a bare "NAME"
// does.
std::string env_name(const std::string& entry) { return entry.substr(0, entry.find('=')); }

}  // namespace

StartedChild start_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& stem, bool own_group) {
  StartedChild child;
  if (argv.empty()) {
    child.error = "no program to start";
    return child;
  }

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // Any change naming the same variable drops the inherited entry, whether the change sets the
    // variable or removes it.
    for (const std::string& change : env)
      if (env_name(change) == env_name(entry)) replaced = true;
    if (!replaced) environment.push_back(entry);
  }
  for (const std::string& change : env)
    if (change.find('=') != std::string::npos) environment.push_back(change);

  std::vector<char*> args, envp;
  // The c_str pointers stay valid during the spawn because `argv` and `environment` outlive the
  // call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  child.out = stem + ".stdout";
  child.err = stem + ".stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (own_group) {
    // Process group 0 makes the child's own pid its group id, so a signal sent to the group
    // reaches the child and everything it starts.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself rather than setting errno, which is why rc is
  // passed to strerror.
  if (rc != 0)
    child.error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
  else
    child.pid = pid;
  return child;
}

ChildResult wait_child(const StartedChild& child, rusage* usage) {
  ChildResult result;
  // A child that never started gives exit_code -1, with the reason it could not start as its
  // standard-error text.
  if (child.pid <= 0) {
    result.err = child.error;
    return result;
  }
  int status = 0;
  rusage spent{};
  // The wait is retried only when a signal interrupts it; any other failure returns exit_code -1
  // with no output read.
  while (wait4(child.pid, &status, 0, &spent) < 0)
    if (errno != EINTR) return result;
  if (usage) *usage = spent;
  // A child ended by a signal is not WIFEXITED, so it keeps exit_code -1.
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  result.out = read_file(child.out);
  result.err = read_file(child.err);
  return result;
}

ChildResult run_child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::string& scratch_dir) {
  return wait_child(start_child(argv, env, scratch_dir + "/child"));
}

}  // namespace vt
