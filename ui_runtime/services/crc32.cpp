// CRC-32 of IEEE 802.3 over whole buffers, computed by zlib.
#include "recompui_services.h"

#include <zlib.h>

uint32_t recompui_crc32_compute(const void* data, uint64_t size) {
  if (!data || size == 0) return 0;
  static_assert(sizeof(size_t) >= sizeof(uint64_t), "64-bit host expected");
  uLong crc = crc32_z(0L, Z_NULL, 0);
  crc = crc32_z(crc, static_cast<const Bytef*>(data), static_cast<z_size_t>(size));
  return static_cast<uint32_t>(crc);
}
