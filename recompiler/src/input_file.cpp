#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int input_file_open(const char* path, uint64_t max_bytes, FILE** out) {
  *out = nullptr;
  if (!path) return kInputCannotOpen;
  // Non-blocking, so a FIFO cannot hold the open; the flag means nothing for a regular file.
  int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return kInputCannotOpen;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return kInputCannotOpen;
  }
  if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
    ::close(fd);
    return kInputTooLarge;
  }
  FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    return kInputCannotOpen;
  }
  *out = f;
  return kInputOpened;
}
