#include "crc_fix.h"

namespace {

struct CrcTables {
  uint32_t fwd[256];
  uint8_t top_index[256];  // which table entry has a given top byte
  CrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      fwd[i] = c;
      top_index[c >> 24] = static_cast<uint8_t>(i);
    }
  }
};

const CrcTables& tables() {
  static const CrcTables t;
  return t;
}

uint32_t step_forward(uint32_t reg, uint8_t b) {
  return (reg >> 8) ^ tables().fwd[(reg ^ b) & 0xFF];
}

uint32_t step_back(uint32_t reg_after, uint8_t b) {
  uint8_t i = tables().top_index[reg_after >> 24];
  return ((reg_after ^ tables().fwd[i]) << 8) | static_cast<uint8_t>(i ^ b);
}

}  // namespace

bool crc_fix(uint8_t* bytes, size_t len, size_t at, uint32_t target) {
  if (!(at < len && len - at >= 4)) return false;
  uint32_t reg = 0xFFFFFFFFu;
  for (size_t i = 0; i < at; ++i) reg = step_forward(reg, bytes[i]);
  uint32_t want = ~target;
  for (size_t i = len; i > at + 4; --i) want = step_back(want, bytes[i - 1]);
  // Four zero bytes fed from register R reach `want`; feeding x from `reg`
  // does the same when x == R ^ reg (the CRC register is linear).
  for (int k = 0; k < 4; ++k) want = step_back(want, 0);
  uint32_t x = want ^ reg;
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(x >> (8 * k));
  return true;
}
