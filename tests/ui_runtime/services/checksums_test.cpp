// Digests of known messages; every expected value was produced by sha1sum,
// sha256sum and Python's zlib.crc32 over the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "recompui_services.h"

namespace {

// Writes each byte as two lower-case digits, high nibble first, so 0xDA gives "da".
std::string hex(const uint8_t* p, size_t n) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

struct DigestCase {
  const char* name;
  std::string message;
  // Null where a case has no CRC-32 value, and the test then skips the CRC check.
  const char* crc32;
  const char* sha1;
  const char* sha256;
};

// SHA-1 and SHA-256 pad with one 0x80 byte and an 8-byte length in 64-byte blocks: 55 bytes plus 9
// fill exactly one block, while 56, 64 and 65 bytes each need a second.
const DigestCase kCases[] = {
    {"empty", "", "00000000", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "352441c2", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"56 bytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "171a3f5f",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"check string", "123456789", "cbf43926", "f7c3bc1d808e04732adf679965ccc34ca7ae3441",
     "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225"},
    {"a million a", std::string(1000000, 'a'), "dc25bfbc",
     "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // Padding edges: one block, and the lengths that spill into a second one.
    {"55 a", std::string(55, 'a'), nullptr, "c1c8bbdc22796e28c0e15163d20899b65621d65a",
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"56 a", std::string(56, 'a'), nullptr, "c2db330f6083854c99d4b5bfb6e8f29f201be699",
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"64 a", std::string(64, 'a'), nullptr, "0098ba824b5c16427bd7a1122a5a442a25ec644d",
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"65 a", std::string(65, 'a'), nullptr, "11655326c708d70319be2610e8a57d9a5b959d3b",
     "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
};

TEST(Checksums, KnownDigests) {
  for (const DigestCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const void* data = c.message.data();
    uint64_t size = c.message.size();
    if (c.crc32) {
      char crc[9];
      // "%08x" keeps leading zeros, so the empty message's CRC of 0 reads "00000000"; nine bytes
      // hold the eight digits and the terminator.
      std::snprintf(crc, sizeof crc, "%08x", recompui_crc32_compute(data, size));
      EXPECT_STREQ(crc, c.crc32);
    }
    uint8_t sha1[20], sha256[32];
    recompui_sha1_compute(data, size, sha1);
    recompui_sha256_compute(data, size, sha256);
    EXPECT_EQ(hex(sha1, 20), c.sha1);
    EXPECT_EQ(hex(sha256, 32), c.sha256);

    // The hex text: lower case, 40 digits, terminated at position 40.
    char text[42];
    // Pre-filling with 'X' shows how far recompui_sha1_hex writes: byte 40 must become the
    // terminator and byte 41 must stay 'X', so exactly 41 bytes are written.
    std::memset(text, 'X', sizeof text);
    recompui_sha1_hex(sha1, text);
    EXPECT_STREQ(text, c.sha1);
    EXPECT_EQ(text[41], 'X');
  }
}

// A null pointer with size 0 must give the same results as the empty message, CRC 0 and the empty
// SHA-1 digest, and any read through the pointer would crash the test.
TEST(Checksums, EmptyBufferIsNeverRead) {
  EXPECT_EQ(recompui_crc32_compute(nullptr, 0), 0u);
  uint8_t sha1[20];
  recompui_sha1_compute(nullptr, 0, sha1);
  EXPECT_EQ(hex(sha1, 20), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

}  // namespace
