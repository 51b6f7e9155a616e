/*
 * Tests for bld_check_rom and its helpers. make_image builds a random image whose size and CRC-32
 * match a catalogue row. with_header, swapped, smd and concat then reshape it the way dumps are
 * found in the wild. Each case checks the printed verdict and the recovered bytes. Other tests
 * cover refusal of the wrong game, known unsupported dumps and impossible files, plus odd-length
 * byte swapping and the CRC-32 routine itself.
 */
#include "rom_check.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "catalogue.h"
#include "crc_fix.h"
#include "tempdir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A cartridge-shaped image whose CRC-32 and size match catalogue row `row`.
Bytes make_image(int row) {
  const CatalogueEntry& e = kCatalogue[row];
  Bytes img(e.expected_size);
  // The seed differs per row, so two rows never share image content. crc_fix must succeed, working
  // from offset 0x200 after the header text, so that the whole image's CRC-32 equals the row's
  // expected value.
  std::mt19937 rng(1234 + row);
  for (auto& b : img) b = static_cast<uint8_t>(rng());
  std::memcpy(img.data() + 0x100, "SEGA MEGA DRIVE ", 16);
  EXPECT_TRUE(crc_fix(img.data(), img.size(), 0x200, e.expected_crc32));
  return img;
}

Bytes with_header(Bytes b) {
  // Prepends 512 bytes of 0xAA, so a 524288-byte image becomes 524800 bytes with the original
  // starting at offset 512.
  Bytes h(512 + b.size(), 0xAA);
  std::copy(b.begin(), b.end(), h.begin() + 512);
  return h;
}

Bytes swapped(Bytes b) {
  // Swaps each byte pair; the loop stops while i + 1 < size, so with 5 bytes pairs (0,1) and (2,3)
  // swap and byte 4 stays.
  for (size_t i = 0; i + 1 < b.size(); i += 2) std::swap(b[i], b[i + 1]);
  return b;
}

// Interleaves a plain image the way a copier stores it.
Bytes smd(const Bytes& b) {
  // The size must be a multiple of 16384. In each block, odd source bytes fill the first 8192 and
  // even bytes the second, e.g. b[0] lands at out[8192] and b[1] at out[0].
  Bytes out(b.size());
  for (size_t base = 0; base < b.size(); base += 16384)
    for (size_t k = 0; k < 8192; ++k) {
      out[base + 8192 + k] = b[base + 2 * k];
      out[base + k] = b[base + 2 * k + 1];
    }
  return out;
}

Bytes concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct CheckRun {
  int result;
  std::string out;
  BldRomImage image;
};

// Writes the bytes to a fresh temporary game.bin and captures everything bld_check_rom prints
// while it runs.
CheckRun check(int index, const Bytes& file) {
  vt::TempDir dir;
  std::string path = dir.file("game.bin");
  EXPECT_TRUE(vt::write_file(path, std::string(file.begin(), file.end())));
  CheckRun r;
  testing::internal::CaptureStdout();
  r.result = bld_check_rom(index, path, &r.image);
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

TEST(RomCheck, TransformationsOfOneImage) {
  const Bytes img = make_image(0);
  const size_t k = img.size();
  // Trailing data of half 0x00 then half 0xFF is neither a mirror nor a single padding value; its
  // case expects a refusal.
  Bytes mixed = concat(img, Bytes(k / 2, 0x00));
  mixed = concat(mixed, Bytes(k / 2, 0xFF));

  struct Case {
    const char* what;
    Bytes file;
    const char* description;  // nullptr: refused
  } cases[] = {
      {"raw", img, "raw dump, used as is"},
      {"copier header", with_header(img), "raw, 512-byte header, converted"},
      {"byte-swapped", swapped(img), "raw, byte-swapped, converted"},
      {"SMD", smd(img), "SMD interleaved, converted"},
      {"SMD with header", with_header(smd(img)), "SMD interleaved, 512-byte header, converted"},
      {"SMD of swapped", smd(swapped(img)), "SMD interleaved, byte-swapped, converted"},
      {"mirrored", concat(img, img), "raw, trimmed from 1024 KiB (mirrored copy), converted"},
      {"0xFF padding", concat(img, Bytes(k, 0xFF)),
       "raw, trimmed from 1024 KiB (0xFF padding), converted"},
      {"0x00 padding", concat(img, Bytes(k, 0x00)),
       "raw, trimmed from 1024 KiB (0x00 padding), converted"},
      {"mirror and padding", concat(concat(img, img), Bytes(k, 0xFF)),
       "raw, trimmed from 1536 KiB (mirror + padding), converted"},
      {"short last chunk", concat(img, Bytes(img.begin(), img.begin() + 65536)),
       "raw, trimmed from 576 KiB (mirrored copy), converted"},
      {"header and mirror", with_header(concat(img, img)),
       "raw, 512-byte header, trimmed from 1024 KiB (mirrored copy), converted"},
      {"mixed padding", mixed, nullptr},
  };
  // Every accepted variant must come back as exactly the original image. Only the untouched "raw"
  // case may report no conversion. The "first 512 KiB" note must appear exactly when a trimmed
  // length was recorded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckRun r = check(0, c.file);
    if (!c.description) {
      EXPECT_EQ(r.result, 2);
      EXPECT_NE(r.out.find("it is not a supported ROM"), std::string::npos) << r.out;
      continue;
    }
    ASSERT_EQ(r.result, 0) << r.out;
    EXPECT_EQ(r.image.description, c.description);
    EXPECT_NE(r.out.find(std::string("Detected: ") + c.description + ", 524288 bytes, CRC32 5B2C17A1"),
              std::string::npos)
        << r.out;
    ASSERT_EQ(r.image.length, img.size());
    EXPECT_TRUE(std::equal(img.begin(), img.end(), r.image.bytes.begin()));
    EXPECT_EQ(r.image.converted(), std::strcmp(c.what, "raw") != 0);
    bool trimmed = r.image.untrimmed_length != 0;
    EXPECT_EQ(r.out.find("only the first 512 KiB are used") != std::string::npos, trimmed);
  }
}

TEST(RomCheck, AnotherGameOrKnownDumpIsRefusedWithItsName) {
  CheckRun other = check(0, make_image(1));
  EXPECT_EQ(other.result, 2);
  EXPECT_NE(other.out.find("Wrong ROM for Brenmar Ostel.\n"
                           "  The file you picked is Pellow the Quillan (USA/Europe, REV00), 512 KiB"),
            std::string::npos)
      << other.out;
  EXPECT_NE(other.out.find("choose \"Pellow the Quillan\" in the menu"), std::string::npos);

  // The other game's dump stored twice over is trimmed first, then named.
  Bytes twice = concat(make_image(1), make_image(1));
  CheckRun trimmed = check(0, twice);
  EXPECT_EQ(trimmed.result, 2);
  EXPECT_NE(trimmed.out.find("Wrong ROM for Brenmar Ostel."), std::string::npos) << trimmed.out;

  // A known other dump of game 2 (any size), chosen as game 1.
  Bytes known(300000);
  std::memcpy(known.data() + 0x100, "SEGA", 4);
  // The 300000-byte file gets its CRC set to a known dump's value at offset 0x400.
  ASSERT_TRUE(crc_fix(known.data(), known.size(), 0x400, kKnownDumps[2].crc32));
  CheckRun k = check(0, known);
  EXPECT_EQ(k.result, 2);
  EXPECT_NE(k.out.find("which Vorbel 1.1.0 does not support."), std::string::npos) << k.out;
  EXPECT_NE(k.out.find("(You chose Brenmar Ostel, which needs:"), std::string::npos) << k.out;
  // Choosing catalogue index 1 instead must leave out the "(You chose" line.
  CheckRun own = check(1, known);
  EXPECT_EQ(own.out.find("(You chose"), std::string::npos) << own.out;
}

TEST(RomCheck, FilesThatCannotBeAGame) {
  struct Case {
    const char* what;
    size_t size;
    const char* expect;
  } cases[] = {
      {"511 bytes", 511, "This file was rejected: file size is not a Genesis ROM\n"},
      {"16 MiB + 1", 16777217, "This file was rejected: file size is not a Genesis ROM\n"},
      {"all header", 512, "Its CRC32 is 00000000 (0 bytes)."},
  };
  // 512 bytes of 0x11 pass the size check but are taken as header alone, leaving 0 bytes whose CRC
  // is printed as 00000000.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckRun r = check(0, Bytes(c.size, 0x11));
    EXPECT_EQ(r.result, 2);
    EXPECT_NE(r.out.find(c.expect), std::string::npos) << r.out;
  }
  BldRomImage image;
  testing::internal::CaptureStdout();
  // An unopenable path is refused with result 2 and exactly this two-line message.
  EXPECT_EQ(bld_check_rom(0, "/nonexistent/rom.bin", &image), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "This file was rejected: cannot open the file\n  /nonexistent/rom.bin\n");
}

TEST(RomCheck, OddLengthKeepsLastByteWhenSwapping) {
  // "ESAG" at 0x100 marks the file as byte-swapped. With 1001 bytes, pair (998,999) swaps so 0x77
  // moves to 998, and byte 1000 has no partner and stays.
  Bytes file(1001, 0);
  std::memcpy(file.data() + 0x100, "ESAG", 4);
  file[999] = 0x77;
  file[1000] = 0x42;
  BldRomImage image;
  bld_normalise(file, &image);
  EXPECT_TRUE(image.byte_swapped);
  EXPECT_EQ(0, std::memcmp(image.bytes.data() + 0x100, "SEGA", 4));
  EXPECT_EQ(image.bytes[998], 0x77);
  EXPECT_EQ(image.bytes[1000], 0x42);
}

TEST(Crc32, StandardCheckValue) {
  const char* text = "123456789";
  // The nine ASCII digits must give 0xCBF43926, and a null pointer with length 0 must give 0.
  EXPECT_EQ(bld_crc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
  EXPECT_EQ(bld_crc32(nullptr, 0), 0u);
}

}  // namespace
