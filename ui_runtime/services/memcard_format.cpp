// A new, empty PlayStation memory card image (raw 128 KiB frame layout),
// written so that an existing card is replaced only by a complete image.
#include "recompui_services.h"

#include <cstdlib>
#include <cstring>

#include "model/launcher_ini.h"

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

}  // namespace

int recompui_memcard_format_file(const char* path) {
  if (!path || !*path) return -1;
  uint8_t* img = static_cast<uint8_t*>(std::malloc(RECOMPUI_MEMCARD_SIZE));
  if (!img) return -1;
  memcard_build(img);
  // The launcher's one atomic writer: the old card stays until the new one
  // is complete, and an existing card keeps its permission bits.
  bool ok = launcher_write_file_atomic(path, img, RECOMPUI_MEMCARD_SIZE) != 0;
  std::free(img);
  return ok ? 0 : -1;
}
