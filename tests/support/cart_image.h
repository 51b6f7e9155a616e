// Small cartridge images built in memory for tests and tools:
//
//   vt::CartImage cart;                       // 32 KiB, "SEGA" at $100, reset PC $200
//   cart.words(0x200, {0x4EB9, 0x0000, 0x0300, 0x60FE})   // JSR $300; BRA.S *
//       .words(0x300, {0x4E75})                           // RTS
//       .vector(30, 0x300);                               // level-6 interrupt
//   cart.write(dir.file("game.bin"));
//
// Everything is big-endian as on the cartridge. Writing past the end grows the image.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vt {

class CartImage {
 public:
  /// Zero-filled image of `size` bytes (at least $200 for the header) with the console name
  /// "SEGA MEGA DRIVE " at $100, blank game names, region "JUE", reset SSP $00FFFE00 and
  /// reset PC $200; vectors 2..63 are 0.
  explicit CartImage(uint32_t size = 0x8000);

  /// Reset stack pointer (long at $000) and reset entry (long at $004).
  CartImage& reset(uint32_t ssp, uint32_t pc);
  /// Exception vector `n` (0..63), the long at n*4.
  CartImage& vector(int n, uint32_t target);
  /// Domestic ($120) and overseas ($150) names, padded with blanks to 48 characters.
  CartImage& names(const std::string& domestic, const std::string& overseas);
  /// Region text at $1F0 (padded with blanks to 3 characters).
  CartImage& region(const std::string& text);
  /// Header checksum word at $18E.
  CartImage& header_checksum(uint16_t value);

  /// Raw writes at an address.
  CartImage& byte(uint32_t addr, uint8_t value);
  CartImage& word(uint32_t addr, uint16_t value);
  CartImage& lng(uint32_t addr, uint32_t value);
  CartImage& words(uint32_t addr, std::initializer_list<uint16_t> values);
  CartImage& longs(uint32_t addr, std::initializer_list<uint32_t> values);
  CartImage& bytes(uint32_t addr, const std::string& text);

  /// Cuts or zero-extends the image to exactly `size` bytes.
  CartImage& resize(uint32_t size);

  uint32_t size() const { return static_cast<uint32_t>(data_.size()); }
  const std::vector<uint8_t>& data() const { return data_; }
  /// Whole image as a byte string.
  std::string str() const { return std::string(data_.begin(), data_.end()); }
  /// Writes the image to a file; false on failure.
  bool write(const std::string& path) const;

 private:
  void need(uint32_t end);
  std::vector<uint8_t> data_;
};

}  // namespace vt
