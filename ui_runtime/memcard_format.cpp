// A new, empty PlayStation memory card image (raw 128 KiB frame layout),
// written so that an existing card is replaced only by a complete image.
#include "recompui_services.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFrameSize = 128;
constexpr size_t kBlockSize = 64 * kFrameSize;
constexpr int kDirectoryFrames = 15;  // frames 1..15: one per data block
constexpr int kBrokenListFirst = 16;  // frames 16..35: broken-sector list
constexpr int kBrokenListFrames = 20;
constexpr int kWriteTestFrame = 63;  // a copy of the header frame

/// Byte 127 of a frame: the XOR of its bytes 0 to 126.
void frame_seal(uint8_t* frame) {
  uint8_t x = 0;
  for (size_t i = 0; i + 1 < kFrameSize; ++i) x ^= frame[i];
  frame[kFrameSize - 1] = x;
}

/// Fills a whole card image: block 0 formatted, blocks 1..15 erased (0xFF).
void memcard_build(uint8_t* img) {
  std::memset(img, 0xFF, RECOMPUI_MEMCARD_SIZE);
  std::memset(img, 0, kBlockSize);
  img[0] = 'M';
  img[1] = 'C';
  frame_seal(img);
  for (int f = 1; f <= kDirectoryFrames; ++f) {
    uint8_t* fr = img + f * kFrameSize;
    fr[0] = 0xA0;  // block free
    fr[8] = 0xFF;  // no next block
    fr[9] = 0xFF;
    frame_seal(fr);
  }
  for (int f = kBrokenListFirst; f < kBrokenListFirst + kBrokenListFrames; ++f) {
    uint8_t* fr = img + f * kFrameSize;
    std::memset(fr, 0xFF, 4);  // no broken sector
    fr[8] = 0xFF;
    fr[9] = 0xFF;
    frame_seal(fr);
  }
  std::memcpy(img + kWriteTestFrame * kFrameSize, img, kFrameSize);
}

bool write_all(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

/// Replaces path with bytes: a temporary in the same folder, every write,
/// the sync and the close checked, then a rename. On failure the temporary
/// is removed and whatever was at path stays.
bool replace_file_atomically(const char* path, const uint8_t* bytes, size_t n) {
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = std::string(path) + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(attempt);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes, n) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && std::rename(tmp.c_str(), path) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

int recompui_memcard_format_file(const char* path) {
  if (!path || !*path) return -1;
  uint8_t* img = static_cast<uint8_t*>(std::malloc(RECOMPUI_MEMCARD_SIZE));
  if (!img) return -1;
  memcard_build(img);
  bool ok = replace_file_atomically(path, img, RECOMPUI_MEMCARD_SIZE);
  std::free(img);
  return ok ? 0 : -1;
}
