/*
 * Writes a generated file through a temporary created by mkstemp from the target name plus six
 * random characters, so the final rename stays within one folder. gen_file_open comes first;
 * gen_file_commit or gen_file_discard then closes the stream, clears fp and temp_path, and either
 * renames or removes the temporary.
 */
#include "gen_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

bool gen_file_open(GenFile* file, const char* path) {
  file->fp = nullptr;
  file->path = path ? path : "";
  file->temp_path.clear();
  if (file->path.empty()) {
    errno = ENOENT;
    return false;
  }
  std::string pattern = file->path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) return false;
  // mkstemp creates 0600; give the file the permissions a plain fopen would have.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  FILE* fp = fdopen(fd, "w");
  if (!fp) {
    int saved = errno;
    close(fd);
    unlink(name.data());
    errno = saved;
    return false;
  }
  file->fp = fp;
  file->temp_path = name.data();
  return true;
}

bool gen_file_commit(GenFile* file) {
  if (!file->fp) return false;
  bool ok = std::fflush(file->fp) == 0 && !std::ferror(file->fp);
  // errno from a failed fflush is kept here before fclose can overwrite it.
  int saved = errno;
  if (std::fclose(file->fp) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  file->fp = nullptr;
  if (ok && std::rename(file->temp_path.c_str(), file->path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(file->temp_path.c_str());
    errno = saved;
  }
  file->temp_path.clear();
  return ok;
}

void gen_file_discard(GenFile* file) {
  if (file->fp) std::fclose(file->fp);
  file->fp = nullptr;
  if (!file->temp_path.empty()) unlink(file->temp_path.c_str());
  file->temp_path.clear();
}
