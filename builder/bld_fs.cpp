/*
 * Wraps POSIX calls for folders, file copies, tree copy and removal, suffix listings, the
 * program's own location, the processor count and child processes. bld_copy_tree recurses and
 * hands each regular file to bld_copy_file, while bld_remove_tree recurses with lstat, so links
 * are deleted rather than entered. bld_run_process echoes the command through bld_command_text
 * into the log, starts it with bld_spawn and collects its exit code with bld_wait_pid; callers
 * running several children at once pair bld_spawn and bld_wait_pid themselves. Failures come back
 * as false, -1 or 1 rather than as errno.
 */
#include "bld_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "bld_print.h"

extern char** environ;

// [SECTION] Folders and trees

void bld_make_dirs(const std::string& path) {
  // Starting at 1 keeps a leading '/' from producing mkdir(""); "a/b/c" makes "a", then "a/b",
  // then the whole path.
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0777);
  ::mkdir(path.c_str(), 0777);
}

bool bld_exists(const std::string& path) {
  struct stat st;
  // lstat, so a dangling link still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

bool bld_copy_file(const std::string& src, const std::string& dst) {
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  // Only regular files are copied; a folder or device that opened for reading is refused here.
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  ::unlink(dst.c_str());  // a link or read-only file in the way is replaced, not written through
  // O_NOFOLLOW makes the open fail if a link reappears at dst after the unlink. The new file takes
  // the source's permission bits, still subject to the umask.
  int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                   st.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write may take fewer bytes than asked, so the loop resumes from `done` until the whole chunk
    // is out.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      // The continue re-tests done < n, so the same remainder is written again after a signal.
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // A deferred write error can surface only at close, so it fails the copy too.
  if (::close(out) != 0) ok = false;
  return ok;
}

bool bld_copy_tree(const std::string& src, const std::string& dst) {
  bld_make_dirs(dst);
  DIR* dir = ::opendir(src.c_str());
  if (!dir) return false;
  bool ok = true;
  while (struct dirent* e = ::readdir(dir)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    std::string from = src + "/" + e->d_name;
    std::string to = dst + "/" + e->d_name;
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) {
      ok = false;
    } else if (S_ISDIR(st.st_mode)) {
      // The call comes before "&& ok", so one failed entry never stops the rest of the tree from
      // being copied.
      ok = bld_copy_tree(from, to) && ok;
    } else if (S_ISLNK(st.st_mode)) {
      char target[4096];
      // One byte is kept for the terminator, because readlink does not write one; n is the length
      // without it.
      ssize_t n = ::readlink(from.c_str(), target, sizeof target - 1);
      ::unlink(to.c_str());
      // The comma expression writes the terminator only when n >= 0, then makes the link.
      ok = n >= 0 && (target[n] = '\0', ::symlink(target, to.c_str()) == 0) && ok;
    } else {
      ok = bld_copy_file(from, to) && ok;
    }
  }
  ::closedir(dir);
  return ok;
}

void bld_remove_tree(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    ::unlink(path.c_str());
    return;
  }
  ::chmod(path.c_str(), (st.st_mode & 07777) | S_IRWXU);  // a read-only folder must not stop us
  if (DIR* dir = ::opendir(path.c_str())) {
    while (struct dirent* e = ::readdir(dir)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      bld_remove_tree(path + "/" + e->d_name);
    }
    ::closedir(dir);
  }
  ::rmdir(path.c_str());
}

bool bld_write_file(const std::string& path, const void* bytes, size_t count) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes, 1, count, f) == count;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

bool bld_list_suffix(const std::string& dir, const char* suffix, std::vector<std::string>* names) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  const size_t sl = std::strlen(suffix);
  while (struct dirent* e = ::readdir(d)) {
    size_t n = std::strlen(e->d_name);
    // n > sl rejects a name that is only the suffix, e.g. ".c" for suffix ".c". Names are appended
    // to whatever the vector already holds.
    if (n > sl && std::strcmp(e->d_name + n - sl, suffix) == 0) names->push_back(e->d_name);
  }
  ::closedir(d);
  // readdir order is unspecified, so sorting gives a stable order.
  std::sort(names->begin(), names->end());
  return true;
}

// [SECTION] The program itself

std::string bld_self_dir() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return ".";
    // readlink truncates without saying so: n equal to the buffer size may be cut off, so the
    // buffer doubles and the read repeats.
    if (static_cast<size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<size_t>(n));
      size_t slash = path.rfind('/');
      // "/usr/bin/tool" gives "/usr/bin"; "/tool" gives "/".
      return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    }
    buf.resize(buf.size() * 2);
  }
}

int bld_processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // The affinity mask counts only the processors this process may use; the online count and then 1
  // are fallbacks.
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

// [SECTION] Child processes

std::string bld_command_text(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& a : argv) {
    if (!line.empty()) line += ' ';
    // An empty argument is quoted so that it stays visible as ''.
    bool plain = !a.empty() && a.find_first_of(" \t\"'\\$`;&|<>()*?[]#~\n") == std::string::npos;
    if (plain) {
      line += a;
      continue;
    }
    line += '\'';
    for (char c : a) {
      // A quote cannot be escaped inside single quotes, so it closes, adds \' and reopens: it's
      // becomes 'it'\''s'.
      if (c == '\'')
        line += "'\\''";
      else
        line += c;
    }
    line += '\'';
  }
  return line;
}

pid_t bld_spawn(const std::vector<std::string>& argv, const std::string& workdir, int log_fd) {
  if (argv.empty()) return -1;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  if (posix_spawn_file_actions_init(&fa) != 0) return -1;
  // Standard input from /dev/null keeps the child from waiting on the terminal.
  bool ok = posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0) == 0;
  if (ok && log_fd >= 0)
    ok = posix_spawn_file_actions_adddup2(&fa, log_fd, 1) == 0 &&
         posix_spawn_file_actions_adddup2(&fa, log_fd, 2) == 0;
  if (ok && !workdir.empty())
    ok = posix_spawn_file_actions_addchdir_np(&fa, workdir.c_str()) == 0;
  pid_t pid = -1;
  // All stdio streams are flushed so builder text buffered for the same log lands before the
  // child's output.
  std::fflush(nullptr);
  // posix_spawn does no PATH search: argv[0] must be a path.
  if (ok && posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return ok ? pid : -1;
}

int bld_wait_pid(pid_t pid) {
  int status = 0;
  pid_t r;
  do r = ::waitpid(pid, &status, 0);
  while (r < 0 && errno == EINTR);
  // A child killed by a signal, or a failed wait, gives 1.
  if (r < 0 || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

int bld_run_process(const std::vector<std::string>& argv, const std::string& workdir, int log_fd) {
  bld_log("> %s\n", bld_command_text(argv).c_str());
  pid_t pid = bld_spawn(argv, workdir, log_fd);
  // -1 keeps "never started" apart from any exit code.
  if (pid < 0) return -1;
  return bld_wait_pid(pid);
}
