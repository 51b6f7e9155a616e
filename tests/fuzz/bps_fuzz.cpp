// Fuzz target: BPS patches. Random bytes almost never carry a right patch
// CRC, so the body is wrapped in a footer with correct source and patch
// CRC-32s; the decoder and every action then see the fuzzer's bytes. The
// target CRC comes from the input, and the raw input is tried as well.
#include <zlib.h>

#include "patch_fuzz_common.h"

namespace {

uint32_t crc_of(const std::string& b) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
}

void put_le32(std::string* s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  uint32_t target_crc = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
  FuzzSplit s = fuzz_split(data + 4, size - 4);
  std::string patch = "BPS1" + s.body;
  put_le32(&patch, crc_of(s.src));
  put_le32(&patch, target_crc);
  put_le32(&patch, crc_of(patch));

  std::string image;
  if (fuzz_apply(bps_apply, s.src, patch, &image) && crc_of(image) != target_crc) std::abort();
  fuzz_apply(rom_patch_apply, s.src, patch, &image);
  fuzz_apply(bps_apply, s.src, s.body, &image);
  return 0;
}
