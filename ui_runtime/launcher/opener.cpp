// One opener for folders and links: xdg-open started through posix_spawn with
// an argument vector (no shell ever sees the text), standard input from
// /dev/null, reaped in the background so the launcher never waits on it.
#include "launcher/opener.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>

#include <string>
#include <thread>

extern char** environ;

namespace {

int spawn_opener(const std::string& target) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 0;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  char prog[] = "xdg-open";
  std::string arg = target;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    fprintf(stderr, "[launcher] cannot start xdg-open: %s\n", strerror(rc));
    return 0;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 1;
}

bool has_control(const char* s) {
  for (; *s; ++s)
    if ((unsigned char)*s < 0x20 || *s == 0x7F) return true;
  return false;
}

}  // namespace

int launcher_open_folder(const char* path) {
  if (!path || !*path) return 0;
  std::string target = path;
  // A leading '-' would read as an option of the opener.
  if (target[0] == '-') target = "./" + target;
  return spawn_opener(target);
}

int launcher_url_openable(const char* url) {
  bool web = url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
  return web && !has_control(url) && !strchr(url, ' ');
}

int launcher_open_url(const char* url) {
  if (!launcher_url_openable(url)) {
    fprintf(stderr, "[launcher] not opening a link that is not a plain http or https address\n");
    return 0;
  }
  return spawn_opener(url);
}
