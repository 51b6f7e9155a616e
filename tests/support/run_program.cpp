/*
 * Runs a program by its exact path with posix_spawn, so PATH is not searched. The child's output
 * goes to two mkstemp files under /tmp, which are read back and deleted after the child ends.
 * program_path builds the program paths the tests hand to it, from $VORBEL_BIN.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "tempdir.h"

extern char** environ;

namespace vt {

RunResult run_program(const std::string& program, const std::vector<std::string>& args,
                      const std::string& cwd) {
  RunResult result{-1, {}, {}};
  char out_name[] = "/tmp/vorbel-run-out-XXXXXX";
  char err_name[] = "/tmp/vorbel-run-err-XXXXXX";
  int out_fd = mkstemp(out_name);
  int err_fd = mkstemp(err_name);
  if (out_fd < 0 || err_fd < 0) return result;

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The temporary files' descriptors are copied onto 1 and 2 inside the child, so the parent can
  // close its own copies right after spawning.
  posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
  // The folder change is a file action, so it happens only in the child and the parent's folder
  // stays as it was.
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out_fd);
  close(err_fd);
  if (rc == 0) {
    int status = 0;
    pid_t waited;
    // The wait is retried only on EINTR; after any other failure, or when a signal kills the
    // child, exit_code stays -1.
    while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (waited == pid && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  }
  // Both files are read even when the spawn failed; then they are empty.
  result.out = read_file(out_name);
  result.err = read_file(err_name);
  unlink(out_name);
  unlink(err_name);
  return result;
}

std::string program_path(const std::string& name) {
  const char* bin = std::getenv("VORBEL_BIN");
  // An empty VORBEL_BIN counts as unset, so the path falls back to build/bin.
  return (std::filesystem::path(bin && bin[0] ? bin : "build/bin") / name).string();
}

}  // namespace vt
