/*
 * Checks the cartridge loader and the annotation reader from outside. Each case writes bytes to a
 * temporary file, loads them with standard error captured, and compares the RomImage fields, the
 * printed messages or the parsed rows with values worked out by hand. Every loaded image is
 * released with rom_free, and the cases also check that freeing leaves size 0 and that a failed
 * load leaves data null. Annotation cases fill an AnnotationList, then compare its rows or look up
 * names and comments by address before annotations_free.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cart_image.h"
#include "contains.h"
#include "rom_image.h"
#include "tempdir.h"

namespace {

// Outcome of one load: what rom_load returned, the image it filled and everything it printed to
// standard error.
struct Loaded {
  bool ok;
  RomImage rom;
  std::string err;
};

// Always writes rom.bin, so a second call with the same directory replaces the first file; the
// zeroed Loaded lets failing cases compare data with nullptr.
Loaded load_bytes(const vt::TempDir& dir, const std::string& bytes) {
  std::string path = dir.file("rom.bin");
  EXPECT_TRUE(vt::write_file(path, bytes));
  Loaded r{};
  // Capture has to start before rom_load so its messages land in err; successful cases expect err
  // to stay empty.
  testing::internal::CaptureStderr();
  r.ok = rom_load(path.c_str(), &r.rom);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace

TEST(RomLoad, SizeLimitsAndMagic) {
  // A saved error page padded to 2048 bytes, which is past the 512-byte minimum, so the refusal
  // comes from the missing magic and not from the size.
  std::string html = "<!DOCTYPE html><html><body>404 Not Found</body></html>";
  html.resize(2048, ' ');
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
    std::vector<std::string> messages;  // each must appear in standard error
  } cases[] = {
      {"511 bytes", vt::CartImage().resize(511).str(), false,
       {"rom_parser: file too small (511 bytes)\n"}},
      {"512 bytes", vt::CartImage().resize(512).str(), true, {}},
      {"4 MiB", vt::CartImage().resize(4194304).str(), true, {}},
      {"4 MiB + 1", vt::CartImage().resize(4194305).str(), false,
       {"rom_parser: ROM too large (4194305 bytes, max 4194304)\n"}},
      {"HTML page", html, false,
       {"rom_parser: no SEGA magic at $100 - not a Genesis ROM\n",
        "(2048 bytes). If this file was downloaded, verify it is the raw ROM and not an "
        "HTML/error page saved as a .bin file.\n"}},
      {"SEGA one byte late", vt::CartImage().bytes(0x100, " SEGA").str(), false,
       {"no SEGA magic"}},
  };
  // Limits traced by the cases: 511 bytes is refused and 512 accepted, 4194304 accepted and
  // 4194305 refused; writing " SEGA" at $100 moves the magic to $101 and fails the check.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    Loaded r = load_bytes(dir, c.bytes);
    EXPECT_EQ(r.ok, c.ok);
    for (const std::string& m : c.messages) EXPECT_TRUE(vt::contains(r.err, m));
    // A good load keeps every byte and prints nothing; a refused one leaves no buffer behind.
    if (c.ok) {
      EXPECT_EQ(r.rom.size, c.bytes.size());
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.rom.data, nullptr);
    }
    // rom_free also runs after refused loads, so freeing an image without data must work and still
    // leave size 0.
    rom_free(&r.rom);
    EXPECT_EQ(r.rom.size, 0u);
  }
}

TEST(RomLoad, MissingFileAndFolderAreRefused) {
  vt::TempDir dir;
  // The second path is the temporary folder itself; a missing file and a folder both give the same
  // cannot-open line, with the path exactly as passed.
  for (std::string path : {dir.file("nothing.bin"), dir.path().string()}) {
    SCOPED_TRACE(path);
    RomImage rom{};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rom_load(path.c_str(), &rom));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "rom_parser: cannot open " + path + "\n");
    EXPECT_EQ(rom.data, nullptr);
  }
}

TEST(RomLoad, HeaderFields) {
  vt::TempDir dir;
  vt::CartImage cart(0x400);
  cart.reset(0x00FFFE00, 0x00000206)
      .header_checksum(0xA1B2)
      .names("SONIC  THE HEDGEHOG", "")
      .region("JU");
  Loaded r = load_bytes(dir, cart.str());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.rom.reset_ssp, 0x00FFFE00u);
  EXPECT_EQ(r.rom.reset_pc, 0x00000206u);
  EXPECT_EQ(r.rom.header_checksum, 0xA1B2);
  EXPECT_STREQ(r.rom.domestic_name, "SONIC  THE HEDGEHOG");  // inner blanks stay
  EXPECT_STREQ(r.rom.overseas_name, "");                     // 48 blanks
  EXPECT_STREQ(r.rom.region, "JU ");
  rom_free(&r.rom);

  // A name filling all 48 characters comes back whole, and a name with leading blanks keeps them.
  std::string full(48, 'X');
  r = load_bytes(dir, vt::CartImage().names(full, "  A").str());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.rom.domestic_name), full);
  EXPECT_STREQ(r.rom.overseas_name, "  A");  // only trailing blanks go
  rom_free(&r.rom);
}

TEST(RomLoad, ComputedChecksum) {
  // Sums worked out by hand: whole big-endian words from $200 on, wrapping at 16 bits.
  struct Case {
    const char* name;
    vt::CartImage cart;
    uint16_t sum;
  } cases[] = {
      {"512 bytes", vt::CartImage().resize(0x200), 0x0000},
      {"513 bytes", vt::CartImage().resize(0x200).byte(0x200, 0xAB), 0x0000},
      {"wraps", vt::CartImage().resize(0x200).words(0x200, {0xFFFF, 0x0002}), 0x0001},
      {"odd tail left out", vt::CartImage().resize(0x200).words(0x200, {0x1234, 0xF000}).byte(0x204, 0xFF),
       0x0234},
      {"header not summed", vt::CartImage().resize(0x200).header_checksum(0x5555).words(0x1FE, {0x7777, 0x0101}),
       0x0101},
  };
  // Traces: 0xFFFF + 0x0002 = 0x10001, which kept to 16 bits is 0x0001; 0x1234 + 0xF000 = 0x10234
  // gives 0x0234, and the lone byte at $204 is ignored; the word at $1FE lies before $200, so only
  // 0x0101 counts.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    Loaded r = load_bytes(dir, c.cart.str());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.rom.computed_checksum, c.sum);
    rom_free(&r.rom);
  }
}

TEST(RomRead, BigEndianAndBounds) {
  vt::TempDir dir;
  // 0x205 bytes: ... 12 34 F0 00 FF at $200..$204.
  Loaded r = load_bytes(dir, vt::CartImage().resize(0x200).words(0x200, {0x1234, 0xF000}).byte(0x204, 0xFF).str());
  ASSERT_TRUE(r.ok);
  // Value returned whenever any byte a read needs lies at or past the image size.
  const uint32_t kOut = 0xFFFFFFFFu;
  struct Case {
    int width;
    uint32_t addr;
    uint32_t value;
  } cases[] = {
      {8, 0x204, 0xFF},        {8, 0x205, kOut},          {16, 0x201, 0x34F0},
      {16, 0x203, 0x00FF},     {16, 0x204, kOut},         {32, 0x200, 0x1234F000},
      {32, 0x201, 0x34F000FF}, {32, 0x202, kOut},         {32, 0x100, 0x53454741},  // "SEGA"
      {16, 0xFFFFFFFF, kOut},  {32, 0xFFFFFFFE, kOut},    {32, 0xFFFFFFFD, kOut},
  };
  // Traces on the 0x205-byte image: a 16-bit read at $203 takes 00 FF, while one at $204 would
  // need $205 and gives kOut; a 32-bit read at $201 takes 34 F0 00 FF. Reads whose end passes
  // 0xFFFFFFFF also give kOut instead of reading from address 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " @ " << std::hex << c.addr);
    uint32_t got = c.width == 8 ? rom_read8(&r.rom, c.addr)
                   : c.width == 16 ? rom_read16(&r.rom, c.addr)
                                   : rom_read32(&r.rom, c.addr);
    EXPECT_EQ(got, c.value);
  }
  rom_free(&r.rom);
  EXPECT_EQ(rom_read8(&r.rom, 0), kOut);  // a freed image has no bytes
}

TEST(Annotations, CsvLines) {
  struct Row {
    uint32_t address;
    std::string name;
    std::string comment;
  };
  std::string long_name(70, 'n');
  std::string long_line = "10," + std::string(600, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::vector<Row> rows;
  } cases[] = {
      {"header line is a row", "addr,name,comment\n", {{0xADD, "name", "comment"}}},
      {"quoted comment keeps commas", "1234,foo,\"hello, world\"\n", {{0x1234, "foo", "hello, world"}}},
      {"comment and blank lines skipped", "# note\n\n\r\n200,main\n", {{0x200, "main", ""}}},
      {"address alone", "FF0000\n", {{0xFF0000, "", ""}}},
      {"blanks, 0x and CRLF", "  0x10,init,a,b\r\n", {{0x10, "init", "a,b"}}},
      {"only an opening quote dropped", "20,x,\"abc\n", {{0x20, "x", "abc"}}},
      {"quotes kept in names", "30,\"q\",\n", {{0x30, "\"q\"", ""}}},
      {"no digits gives 0", "zz,odd\n-5,neg\n", {{0, "odd", ""}, {0, "neg", ""}}},
      {"address read from 15 characters", "0000000000000001234,x\n", {{0, "x", ""}}},
      {"long name cut to 63", "40," + long_name + "\n", {{0x40, long_name.substr(0, 63), ""}}},
      {"511-character pieces", long_line + "\n",
       {{0x10, std::string(63, 'a'), ""}, {0xAAAAAAAA, "", ""}}},
      {"nothing but comments", "# a\n#b\n", {}},
  };
  // As the cases show, the address is hex and no line counts as a header, so "addr" reads as 0xADD
  // up to the r. The name stops at the next comma, and everything after that, commas included, is
  // the comment. Only 15 characters feed the address. A line is read in 511-character pieces:
  // "10," plus 508 letters makes one row, and the remaining 92 letters make a row of their own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    ASSERT_TRUE(vt::write_file(dir.file("a.csv"), c.text));
    AnnotationList list{};
    // annotations_load returns true only when at least one row was kept, so a file holding nothing
    // but comments gives false.
    EXPECT_EQ(annotations_load(&list, dir.file("a.csv").c_str()), !c.rows.empty());
    ASSERT_EQ(list.count, static_cast<int>(c.rows.size()));
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(list.rows[i].address, c.rows[i].address) << i;
      EXPECT_EQ(std::string(list.rows[i].name), c.rows[i].name) << i;
      EXPECT_EQ(std::string(list.rows[i].comment), c.rows[i].comment) << i;
    }
    annotations_free(&list);
    EXPECT_EQ(list.count, 0);
  }
}

TEST(Annotations, LookupUsesFirstRowOnly) {
  vt::TempDir dir;
  // The first row for $FF0000 has no name, and it hides the later named row, so both lookups give
  // nullptr; $100 likewise answers Start, not Other. The loop adds rows from $200 to $2990.
  std::string text = "FF0000\nFF0000,Later,seen\n100,Start,entry point\n100,Other\n";
  for (int i = 0; i < 100; ++i) text += "2" + std::to_string(i) + "0,f\n";  // past 64 rows
  ASSERT_TRUE(vt::write_file(dir.file("a.csv"), text));
  AnnotationList list{};
  ASSERT_TRUE(annotations_load(&list, dir.file("a.csv").c_str()));
  EXPECT_EQ(list.count, 104);
  EXPECT_EQ(annotations_name_at(&list, 0xFF0000), nullptr);
  EXPECT_EQ(annotations_comment_at(&list, 0xFF0000), nullptr);
  EXPECT_STREQ(annotations_name_at(&list, 0x100), "Start");
  EXPECT_STREQ(annotations_comment_at(&list, 0x100), "entry point");
  EXPECT_STREQ(annotations_name_at(&list, 0x2990), "f");
  EXPECT_EQ(annotations_name_at(&list, 0x999), nullptr);
  annotations_free(&list);

  // A missing annotations file fails without printing anything, unlike rom_load, which reports
  // that it cannot open the file.
  AnnotationList missing{};
  testing::internal::CaptureStderr();
  EXPECT_FALSE(annotations_load(&missing, dir.file("none.csv").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
