/*
 * Builds a cartridge image as a byte vector that grows on demand. Every typed write goes through
 * byte(), which first calls need() to zero-extend the vector, so writing past the end never fails.
 * word() and lng() split their values high half first, which makes the stored data big-endian. The
 * constructor fills in the header with the same chaining setters, each of which returns *this.
 * write() puts the vector into a file exactly as it is.
 */
#include "cart_image.h"

#include <cstdio>

namespace vt {

// The size is raised to at least $200 so the header fields set below, the last being the region at
// $1F0..$1F2, fit without growing; CartImage(0x100) still gives 512 bytes.
CartImage::CartImage(uint32_t size) : data_(size < 0x200 ? 0x200 : size, 0) {
  bytes(0x100, "SEGA MEGA DRIVE ");
  names("", "");
  region("JUE");
  reset(0x00FFFE00, 0x200);
}

void CartImage::need(uint32_t end) {
  if (end > data_.size()) data_.resize(end, 0);
}

CartImage& CartImage::reset(uint32_t ssp, uint32_t pc) { return lng(0, ssp).lng(4, pc); }

CartImage& CartImage::vector(int n, uint32_t target) {
  return lng(static_cast<uint32_t>(n) * 4, target);
}

CartImage& CartImage::names(const std::string& domestic, const std::string& overseas) {
  // Adding 48 blanks and then cutting to 48 both pads a short name and shortens a long one; "ABC"
  // becomes "ABC" followed by 45 blanks.
  return bytes(0x120, (domestic + std::string(48, ' ')).substr(0, 48))
      .bytes(0x150, (overseas + std::string(48, ' ')).substr(0, 48));
}

CartImage& CartImage::region(const std::string& text) {
  return bytes(0x1F0, (text + "   ").substr(0, 3));
}

CartImage& CartImage::header_checksum(uint16_t value) { return word(0x18E, value); }

CartImage& CartImage::byte(uint32_t addr, uint8_t value) {
  need(addr + 1);
  data_[addr] = value;
  return *this;
}

CartImage& CartImage::word(uint32_t addr, uint16_t value) {
  // The high byte goes to addr and the low byte to addr+1, so word(0x18E, 0x1234) stores 0x12 and
  // then 0x34.
  return byte(addr, static_cast<uint8_t>(value >> 8)).byte(addr + 1, static_cast<uint8_t>(value));
}

CartImage& CartImage::lng(uint32_t addr, uint32_t value) {
  return word(addr, static_cast<uint16_t>(value >> 16)).word(addr + 2, static_cast<uint16_t>(value));
}

CartImage& CartImage::words(uint32_t addr, std::initializer_list<uint16_t> values) {
  for (uint16_t v : values) {
    word(addr, v);
    addr += 2;
  }
  return *this;
}

CartImage& CartImage::longs(uint32_t addr, std::initializer_list<uint32_t> values) {
  for (uint32_t v : values) {
    lng(addr, v);
    addr += 4;
  }
  return *this;
}

CartImage& CartImage::bytes(uint32_t addr, const std::string& text) {
  for (char c : text) byte(addr++, static_cast<uint8_t>(c));
  return *this;
}

CartImage& CartImage::resize(uint32_t size) {
  // Unlike need(), this can also shrink the image, and it drops the bytes past `size`.
  data_.resize(size, 0);
  return *this;
}

bool CartImage::write(const std::string& path) const {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data_.data(), 1, data_.size(), f) == data_.size();
  // A failing close also counts as failure, because buffered bytes are written out only at close.
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace vt
