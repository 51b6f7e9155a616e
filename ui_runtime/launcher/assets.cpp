// Paths of the files shipped beside the game (fonts, pictures, shaders, the
// moderation list): names are taken relative to the executable's folder.
#include "launcher/launcher_internal.h"

#include <limits.h>

#include <algorithm>

std::string asset(const char* name) {
  std::string n = name ? name : "";
  std::replace(n.begin(), n.end(), '\\', '/');
  if (!n.empty() && n[0] == '/') return n;
  char dir[PATH_MAX];
  std::string folder = lm_exe_dir(dir, sizeof dir) ? dir : "";
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (!folder.empty() && !n.empty() && folder.back() != '/') folder += '/';
  return folder + n;
}
