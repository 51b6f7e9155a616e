// The desktop's own file dialogs through zenity, run as a child process
// without a shell.
//
// [SECTION] Availability
// [SECTION] Running zenity
// [SECTION] Dialogs
// [SECTION] Dialog arguments and the extension check
// [SECTION] Exported dialogs
// [SECTION] Self-test
#include "launcher/native_pickers.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "launcher_pickers.h"

extern char** environ;

namespace {

// Message of the box shown when a chosen file does not pass the filter.
const char kRefusedText[] =
    "That file type is not allowed for this picker.\n"
    "Please choose a file matching the filter (for PlayStation discs, select the .cue sheet).";

// A chosen path longer than this cannot be a path anyway; reading stops there.
constexpr size_t kMaxAnswer = 1 << 20;

// [SECTION] Availability

bool env_set(const char* name) {
  const char* v = getenv(name);
  return v && *v;
}

// The zenity program the dialogs run: the first executable regular file
// named zenity in PATH's folders (an empty entry is the current folder).
// Resolved on every call so that a PATH change is seen at once.
bool find_zenity(std::string* exe) {
  const char* path = getenv("PATH");
  const std::string dirs = path ? path : "/bin:/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate =
        (end > start ? dirs.substr(start, end - start) : std::string(".")) + "/zenity";
    struct stat st;
    if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      *exe = std::move(candidate);
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool native_available(std::string* exe) {
  if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) return false;
  return find_zenity(exe);
}

// [SECTION] Running zenity

// What one zenity run answered.
struct ZenityRun {
  int exit_code = -1;  // -1: did not start, or ended by a signal
  int signal = 0;      // the signal that ended it
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs exe with args (standard input from /dev/null, output through a pipe,
// errors into a temporary file) and waits for it.
ZenityRun zenity_run(const std::string& exe, const std::vector<std::string>& args) {
  ZenityRun run;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    fprintf(stderr, "[launcher] cannot start the file dialog: %s\n", strerror(errno));
    return run;
  }
  FILE* err_file = tmpfile();
  if (err_file) fcntl(fileno(err_file), F_SETFD, FD_CLOEXEC);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  if (err_file)
    posix_spawn_file_actions_adddup2(&actions, fileno(err_file), 2);
  else
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    fprintf(stderr, "[launcher] cannot start %s: %s\n", exe.c_str(), strerror(spawned));
    close(fds[0]);
    if (err_file) fclose(err_file);
    return run;
  }

  char chunk[4096];
  for (;;) {
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (run.out.size() < kMaxAnswer) run.out.append(chunk, (size_t)n);
  }
  close(fds[0]);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      fprintf(stderr, "[launcher] lost the desktop file dialog: %s\n", strerror(errno));
      status = -1;
      break;
    }
  }
  if (status != -1 && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (status != -1 && WIFSIGNALED(status)) run.signal = WTERMSIG(status);

  if (err_file) {
    fflush(err_file);
    rewind(err_file);
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, err_file)) > 0 && run.err.size() < kMaxAnswer)
      run.err.append(chunk, n);
    fclose(err_file);
  }
  return run;
}

// [SECTION] Dialogs

const char* default_title(int kind) {
  return kind == 2 ? "Select folder" : kind == 1 ? "Save file" : "Select file";
}

// The warning box after a refused file; its answer does not matter.
void show_refusal(const std::string& exe, const char* title) {
  const std::string box_title = (title && *title) ? title : "Select file";
  zenity_run(exe, {"--warning", "--no-markup", "--title=" + box_title,
                   std::string("--text=") + kRefusedText});
}

// One dialog of kind 0 (open), 1 (save) or 2 (folder) into out.
int native_pick(int kind, const char* title, const char* const* patterns, int count,
                const char* description, char* out, size_t out_size) {
  if (!out || out_size == 0) return -1;
  out[0] = '\0';
  std::string exe;
  if (!native_available(&exe)) return -1;
  if (!title) title = default_title(kind);
  if (kind == 2) {
    patterns = nullptr;
    count = 0;
  }

  ZenityRun run =
      zenity_run(exe, native_picker_zenity_args(kind, title, patterns, count, description));
  if (run.exit_code == 1) {
    // zenity also ends with 1 when GTK cannot reach the display.
    if (run.err.find("cannot open display") != std::string::npos) {
      fprintf(stderr, "[launcher] the desktop file dialog cannot open the display\n");
      return -1;
    }
    return 0;
  }
  if (run.signal) {
    fprintf(stderr, "[launcher] the desktop file dialog ended by signal %d\n", run.signal);
    return -1;
  }
  if (run.exit_code > 0) {
    fprintf(stderr, "[launcher] the desktop file dialog failed (exit %d)\n", run.exit_code);
    return -1;
  }
  if (run.exit_code < 0) return -1;  // could not start: already reported

  std::string& path = run.out;
  if (!path.empty() && path.back() == '\n') path.pop_back();
  if (path.empty()) return 0;
  if (path.size() >= out_size) {
    fprintf(stderr, "[launcher] the chosen path is %zu bytes long, more than %zu fit; not used\n",
            path.size(), out_size - 1);
    return 0;
  }
  if (kind == 0 && !native_picker_extension_allowed(path.c_str(), patterns, count)) {
    show_refusal(exe, title);
    return 0;
  }
  memcpy(out, path.c_str(), path.size() + 1);
  return 1;
}

}  // namespace

// [SECTION] Dialog arguments and the extension check

bool native_picker_extension_allowed(const char* path, const char* const* patterns, int count) {
  if (count <= 0 || !patterns) return true;
  if (!path) path = "";
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  const char* ext = strrchr(name, '.');
  for (int i = 0; i < count; ++i) {
    const char* pat = patterns[i];
    if (!pat || !*pat) continue;
    if (strcmp(pat, "*") == 0 || strcmp(pat, "*.*") == 0) return true;
    if (pat[0] != '*' || pat[1] != '.' || pat[2] == '\0' || !ext) continue;
    const char* want = pat + 1;
    if (strlen(want) != strlen(ext)) continue;
    bool same = true;
    for (size_t k = 0; want[k]; ++k)
      if (tolower((unsigned char)want[k]) != tolower((unsigned char)ext[k])) same = false;
    if (same) return true;
  }
  return false;
}

std::vector<std::string> native_picker_zenity_args(int kind, const char* title,
                                                   const char* const* patterns, int count,
                                                   const char* filter_description) {
  // Every option is one element ("--title=T"), so a title that starts with
  // '-' stays a title.
  std::vector<std::string> args = {"--file-selection",
                                   std::string("--title=") + (title ? title : "")};
  if (kind == 1) {
    args.push_back("--save");
    args.push_back("--confirm-overwrite");
  } else if (kind == 2) {
    args.push_back("--directory");
  }
  if (kind == 2 || !patterns || count <= 0) return args;

  std::vector<std::string> list;
  auto add = [&list](const std::string& p) {
    for (const std::string& have : list)
      if (have == p) return;
    list.push_back(p);
  };
  std::string plain;
  for (int i = 0; i < count; ++i) {
    const char* pat = patterns[i];
    if (!pat || !*pat) continue;
    std::string upper = pat;
    for (char& c : upper) c = (char)toupper((unsigned char)c);
    add(pat);
    add(upper);
    if (!plain.empty()) plain += ' ';
    plain += pat;
  }
  if (list.empty()) return args;
  // zenity splits the filter at its first '|': name, then the patterns.
  std::string name = (filter_description && *filter_description) ? filter_description : plain;
  for (char& c : name)
    if (c == '|') c = '/';
  std::string filter = "--file-filter=" + name + " |";
  for (const std::string& p : list) filter += " " + p;
  args.push_back(filter);
  return args;
}

// [SECTION] Exported dialogs

bool launcher_native_file_picker_available(void) {
  std::string exe;
  return native_available(&exe);
}

bool launcher_pick_rom(char* out, size_t out_size) {
  return native_pick(0, "Select game file", nullptr, 0, nullptr, out, out_size) == 1;
}

int launcher_try_pick_folder(const char* title, char* out, size_t out_size) {
  return native_pick(2, title, nullptr, 0, nullptr, out, out_size);
}

bool launcher_pick_folder(const char* title, char* out, size_t out_size) {
  return launcher_try_pick_folder(title, out, out_size) == 1;
}

int launcher_try_pick_file(const char* title, const char* const* patterns, int pattern_count,
                           const char* filter_description, char* out, size_t out_size) {
  return native_pick(0, title, patterns, pattern_count, filter_description, out, out_size);
}

bool launcher_pick_file(const char* title, const char* const* patterns, int pattern_count,
                        const char* filter_description, char* out, size_t out_size) {
  return launcher_try_pick_file(title, patterns, pattern_count, filter_description, out,
                                out_size) == 1;
}

int launcher_try_pick_save_file(const char* title, const char* const* patterns, int pattern_count,
                                const char* filter_description, char* out, size_t out_size) {
  return native_pick(1, title, patterns, pattern_count, filter_description, out, out_size);
}

bool launcher_pick_save_file(const char* title, const char* const* patterns, int pattern_count,
                             const char* filter_description, char* out, size_t out_size) {
  return launcher_try_pick_save_file(title, patterns, pattern_count, filter_description, out,
                                     out_size) == 1;
}

// [SECTION] Self-test

bool launcher_file_picker_selftest(void) {
  const char* v = getenv("RECOMP_UI_PICKER_SELFTEST");
  if (!v || !*v || strcmp(v, "0") == 0 || strcmp(v, "false") == 0) return false;
  const bool available = launcher_native_file_picker_available();
  printf("[picker-selftest] native_available=%d\n", available ? 1 : 0);
  int result = -1;
  static char path[4096];
  path[0] = '\0';
  if (available)
    result = native_pick(0, "Select game file", nullptr, 0, nullptr, path, sizeof path);
  const bool chosen = result == 1 && path[0];
  printf("[picker-selftest] result=%d path=[%s]\n", chosen ? 1 : 0, chosen ? path : "");
  printf("[picker-selftest] builtin_fallback=%s\n", result == -1 ? "yes" : "no");
  fflush(stdout);
  return true;
}
