// IPS, IPS32 and BPS appliers. IPS patches are spelled out byte by byte; BPS
// patches come from the small encoder below, with zlib's CRC-32 in the
// footer, and every expected image is worked out by hand.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "recompui_services.h"

namespace {

using Bytes = std::string;
const std::optional<Bytes> kFails = std::nullopt;

// Runs an applier; the result image, or nullopt when it refused. A refusal
// must leave both out-parameters untouched.
using Applier = bool (*)(const uint8_t*, uint64_t, const uint8_t*, uint64_t, uint8_t**, uint64_t*);

std::optional<Bytes> run(Applier apply, const Bytes& src, const Bytes& patch) {
  uint8_t sentinel = 0;
  uint8_t* out = &sentinel;
  uint64_t out_size = 12345;
  bool ok = apply(reinterpret_cast<const uint8_t*>(src.data()), src.size(),
                  reinterpret_cast<const uint8_t*>(patch.data()), patch.size(), &out, &out_size);
  if (!ok) {
    EXPECT_EQ(out, &sentinel);
    EXPECT_EQ(out_size, 12345u);
    return std::nullopt;
  }
  EXPECT_NE(out, nullptr);
  Bytes image(reinterpret_cast<const char*>(out), out_size);
  std::free(out);
  return image;
}

Bytes be(uint64_t v, int n) {
  Bytes s;
  for (int i = n - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// One IPS record carrying data; field is 3 (IPS) or 4 (IPS32).
Bytes rec(uint64_t offset, const Bytes& data, int field = 3) {
  return be(offset, field) + be(data.size(), 2) + data;
}
// One IPS run record.
Bytes run_rec(uint64_t offset, uint16_t count, uint8_t fill, int field = 3) {
  return be(offset, field) + be(0, 2) + be(count, 2) + static_cast<char>(fill);
}

// [IPS]

struct PatchCase {
  const char* name;
  Bytes src;
  Bytes patch;
  std::optional<Bytes> expect;  // kFails: the applier must refuse
};

// Runs every case through the applier and through the format switch, which
// must pick the same applier and give the same image.
template <size_t N>
void expect_cases(Applier apply, const PatchCase (&cases)[N]) {
  for (const PatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (Applier a : {apply, rom_patch_apply}) {
      std::optional<Bytes> got = run(a, c.src, c.patch);
      ASSERT_EQ(got.has_value(), c.expect.has_value());
      if (got) {  // images can be 16 MiB: compare without printing them
        EXPECT_TRUE(*got == *c.expect) << "got " << got->size() << " bytes";
      }
    }
  }
}

TEST(IpsApply, Table) {
  const Bytes big_src = "ABCD";
  Bytes above_16m = big_src + Bytes(0x01000010 - 4, '\0') + "QR";
  const PatchCase cases[] = {
      {"header and end marker only", "hello", "PATCHEOF", "hello"},
      {"header alone", "hello", "PATCH", kFails},
      {"too short for a marker", "hello", "PATCHEO", kFails},
      {"unknown header", "hello", "PATCXEOF", kFails},
      {"record then end", "hello", "PATCH" + rec(1, "XY") + "EOF", "hXYlo"},
      {"record without end marker", "hello", "PATCH" + rec(1, "XY"), "hXYlo"},
      {"leftover shorter than an offset", "hello", "PATCH" + rec(1, "XY") + "EO", "hXYlo"},
      {"record data cut short", "hello", "PATCH" + be(1, 3) + be(5, 2) + "XY", kFails},
      {"size field cut short", "hello", "PATCH" + be(1, 3) + Bytes(1, '\0'), kFails},
      {"run record cut short", "hello", "PATCH" + be(0, 3) + be(0, 2) + be(4, 2), kFails},
      {"growth fills the gap with zeros", "ab", "PATCH" + rec(5, "Z") + "EOF",
       Bytes("ab\0\0\0Z", 6)},
      {"empty source grows", "", "PATCH" + rec(2, "AB") + "EOF", Bytes("\0\0AB", 4)},
      {"run of 0x1000 bytes of 0xFF", "xy", "PATCH" + run_rec(0, 0x1000, 0xFF) + "EOF",
       Bytes(0x1000, '\xFF')},
      {"run inside the image", "abcdef", "PATCH" + run_rec(2, 3, '-') + "EOF", "ab---f"},
      {"truncation length after the marker is ignored", "hello",
       "PATCH" + rec(1, "XY") + "EOF" + be(2, 3), "hXYlo"},
      {"offset 0x454F46 reads as the end", "hello",
       "PATCH" + rec(1, "XY") + rec(0x454F46, "Z") + "EOF", "hXYlo"},
      {"IPS32 record", "hello", "IPS32" + rec(4, "!?", 4) + "EEOF", "hell!?"},
      {"IPS32 too short", "hello", "IPS32EEO", kFails},
      {"IPS32 offset above 16 MiB", big_src, "IPS32" + rec(0x01000010, "QR", 4) + "EEOF",
       above_16m},
      {"IPS32 offset 'EEOF' reads as the end", "hello",
       "IPS32" + rec(0, "J", 4) + rec(0x45454F46, "Z", 4) + "EEOF", "Jello"},
      // A 15-byte patch must not be able to demand gigabytes.
      {"IPS32 record near 4 GiB", "hello", "IPS32" + rec(0xFFFFFF00, "Z", 4) + "EEOF", kFails},
      {"IPS32 run past the size cap", "hello",
       "IPS32" + run_rec(RECOMPUI_PATCH_MAX_OUTPUT - 1, 2, 0, 4) + "EEOF", kFails},
  };
  expect_cases(ips_apply, cases);
}

TEST(IpsApply, RefusesBadArguments) {
  const Bytes patch = "PATCHEOF";
  const uint8_t* p = reinterpret_cast<const uint8_t*>(patch.data());
  uint8_t* out = nullptr;
  uint64_t size = 0;
  EXPECT_FALSE(ips_apply(nullptr, 4, p, patch.size(), &out, &size));  // missing source
  EXPECT_FALSE(ips_apply(nullptr, 0, nullptr, 0, &out, &size));       // missing patch
  EXPECT_FALSE(ips_apply(nullptr, 0, p, patch.size(), nullptr, &size));
  EXPECT_FALSE(ips_apply(nullptr, 0, p, patch.size(), &out, nullptr));
  EXPECT_TRUE(ips_apply(nullptr, 0, p, patch.size(), &out, &size));  // empty source is fine
  EXPECT_EQ(size, 0u);
  std::free(out);
}

// [BPS]

// A BPS number: seven bits a byte, the last byte marked by its top bit, each
// continuation taking away the one it implies.
Bytes num(uint64_t v) {
  Bytes s;
  for (;;) {
    uint8_t x = v & 0x7F;
    v >>= 7;
    if (v == 0) {
      s += static_cast<char>(0x80 | x);
      return s;
    }
    s += static_cast<char>(x);
    --v;
  }
}
Bytes source_read(uint64_t len) { return num((len - 1) << 2 | 0); }
Bytes target_read(const Bytes& data) { return num((data.size() - 1) << 2 | 1) + data; }
Bytes rel(int64_t d) { return num(static_cast<uint64_t>(d < 0 ? -d : d) << 1 | (d < 0)); }
Bytes source_copy(int64_t d, uint64_t len) { return num((len - 1) << 2 | 2) + rel(d); }
Bytes target_copy(int64_t d, uint64_t len) { return num((len - 1) << 2 | 3) + rel(d); }

uint32_t crc(const Bytes& b) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(b.data()), static_cast<uInt>(b.size())));
}
Bytes le32(uint32_t v) {
  Bytes s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A whole patch: header, sizes, metadata, actions, footer. The footer's
// source and target CRCs are those of `for_src` and `for_tgt`.
Bytes bps(const Bytes& for_src, uint64_t tgt_size, const Bytes& actions, const Bytes& for_tgt,
          const Bytes& meta = "") {
  Bytes p = "BPS1" + num(for_src.size()) + num(tgt_size) + num(meta.size()) + meta + actions;
  p += le32(crc(for_src)) + le32(crc(for_tgt));
  return p + le32(crc(p));
}
// Same, with the declared sizes written raw (for sizes that lie).
Bytes bps_raw(const Bytes& for_src, const Bytes& sizes, const Bytes& actions, const Bytes& for_tgt) {
  Bytes p = "BPS1" + sizes + actions + le32(crc(for_src)) + le32(crc(for_tgt));
  return p + le32(crc(p));
}

TEST(BpsApply, Table) {
  const Bytes src = "Hello, world!";  // 13 bytes
  const Bytes other = "Hellx, world!";
  const Bytes mixed = "Hi world";  // "H", "i", then " world" copied from offset 6
  const Bytes mixed_actions = source_read(1) + target_read("i") + source_copy(6, 6);
  Bytes flipped = bps(src, 8, mixed_actions, mixed);
  flipped[8] ^= 0x01;  // inside the actions; the patch CRC no longer matches
  Bytes ten_without_end(10, '\x01');
  Bytes overflowing(9, '\x7F');
  overflowing += '\xFF';  // tenth byte: 0x7F * 128^9 passes 64 bits

  const PatchCase cases[] = {
      {"source read copies the source", src, bps(src, 13, source_read(13), src), src},
      {"target read and source copy", src, bps(src, 8, mixed_actions, mixed), mixed},
      {"wrong source", other, bps(src, 8, mixed_actions, mixed), kFails},
      {"one flipped byte", src, flipped, kFails},
      {"target copy one below repeats a byte", src,
       bps(src, 7, target_read("ab") + target_copy(1, 5), "abbbbbb"), "abbbbbb"},
      {"target copy repeats a pattern", src,
       bps(src, 8, target_read("xyz") + target_copy(0, 5), "xyzxyzxy"), "xyzxyzxy"},
      {"target copy from unwritten bytes", src,
       bps(src, 4, target_read("ab") + target_copy(2, 2), "abab"), kFails},
      // Offset 7 gives "wo" and leaves the offset at 9; back 5 gives "o,".
      {"source copy moves back", src,
       bps(src, 4, source_copy(7, 2) + source_copy(-5, 2), "woo,"), "woo,"},
      {"source offset below zero", src, bps(src, 2, source_copy(-1, 2), "He"), kFails},
      {"source copy past the source", src, bps(src, 4, source_copy(11, 4), "d!!!"), kFails},
      {"source read past the source", "ab", bps("ab", 3, source_read(3), "ab?"), kFails},
      {"action longer than the target", src, bps(src, 2, source_read(3), "Hel"), kFails},
      {"over-long number", src,
       bps(src, 1, ten_without_end + '\x80' + Bytes("x"), "x"), kFails},
      {"number past 64 bits", src, bps(src, 1, overflowing + target_read("x"), "x"), kFails},
      {"bytes left before the footer", src, bps(src, 2, target_read("ok") + Bytes(1, '\0'), "ok"),
       kFails},
      {"metadata is skipped", src, bps(src, 2, target_read("ok"), "ok", "<meta>data</meta>"),
       "ok"},
      {"metadata past the footer", src,
       bps_raw(src, num(13) + num(2) + num(100), target_read("ok"), "ok"), kFails},
      {"declared source size differs", src,
       bps_raw(src, num(12) + num(2) + num(0), target_read("ok"), "ok"), kFails},
      {"target CRC differs", src, bps(src, 2, target_read("ok"), "no"), kFails},
      {"empty target", src, bps(src, 0, "", ""), Bytes()},
      {"empty source and target", "", bps("", 0, "", ""), Bytes()},
      // A few bytes must not be able to demand a huge allocation.
      {"target above the size cap", src,
       bps_raw(src, num(13) + num(RECOMPUI_PATCH_MAX_OUTPUT + 1) + num(0), source_read(13), src),
       kFails},
      {"too short", "", Bytes("BPS1\x80\x80\x80", 7) + Bytes(11, '\0'), kFails},
  };
  expect_cases(bps_apply, cases);
}

// [Format detection]

TEST(PatchFormat, DetectsByHeader) {
  struct Case {
    Bytes patch;
    int format;
  } cases[] = {
      {"PATCHEOF", 1}, {"PATCH", 1},  {"IPS32EEOF", 2}, {"BPS1", 3},   {"BPS1xxxxxx", 3},
      {"PATC", 0},     {"BPS", 0},    {"IPS3", 0},      {"XPS1abc", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    EXPECT_EQ(ips_detect_format(reinterpret_cast<const uint8_t*>(c.patch.data()), c.patch.size()),
              c.format);
  }
  EXPECT_EQ(ips_detect_format(nullptr, 8), 0);
  EXPECT_EQ(run(rom_patch_apply, "abc", "XPS1abcdefghijklmnopqrstu"), kFails);
}

}  // namespace
