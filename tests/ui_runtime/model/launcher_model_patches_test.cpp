// ROM patches prepared by the launcher model, cache and MSU-1 names, and
// the light-gun switches. Digests were computed with Python's hashlib and
// zlib over the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "launcher_binds.h"
#include "model/launcher_model.h"
#include "tempdir.h"

namespace {

// 1 KiB ROM: byte i is (7 i + 3) mod 256.
std::string test_rom() {
  // Starts as 1024 zero bytes so that every byte below is overwritten in place.
  std::string rom(1024, 0);
  // The & 0xFF keeps each value in one byte; for example i = 37 gives 262 & 255 = 6.
  for (int i = 0; i < 1024; ++i) rom[i] = (char)((i * 7 + 3) & 0xFF);
  return rom;
}
// The expected SHA-1 of test_rom(). SetUp marks it as the verified digest, and expected_cache()
// uses it as the first half of the cache file name.
const char* const kRomSha1 = "d48dd3c1eeccad4e67ba2fb337a050a6cb306f44";
// IPS patch writing "ABCD" at offset 16.
const std::string kPatch = std::string("PATCH") + std::string("\0\0\x10\0\x04", 5) + "ABCDEOF";
// The digest of kPatch's bytes. It forms the second half of the cache file name, after the ROM
// digest and a hyphen.
const char* const kPatchSha1 = "03e99fa860745a2ea0a0ec3b709583ea1d420f77";
// The digest of test_rom() with "ABCD" at offset 16. prepare must report it as patched_rom_sha1,
// as settings.rom_patch_sha1, and as the release a build may pin.
const char* const kImageSha1 = "cbcdbab828ba3fc95376984aa691081115bf31c3";
// The CRC-32 of the same patched image, as eight lowercase hex digits, matching how
// settings.rom_patch_crc32 is compared.
const char* const kImageCrc32 = "696146f0";

// Each test gets a fresh temporary folder holding the ROM, the IPS patch and an empty cache
// folder. It also gets a model whose ROM already counts as SHA-1 verified, so each test changes
// only what it is about.
class RomPatch : public testing::Test {
 protected:
  // Declared first because the members below are built from it, and members are initialised in
  // declaration order.
  vt::TempDir dir;
  std::string rom_path = dir.file("game.sfc");
  std::string patch_path = dir.file("fix.ips");
  std::string cache_dir = dir.file("cache");
  // Declared after cache_dir, so it is destroyed first. The model only points at cache_dir's text
  // (see SetUp).
  std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

  // Google Test calls this before each test. The table-driven tests also call it again by hand to
  // reset the files and the model between cases.
  void SetUp() override {
    // Zeroes every byte, so each field SetUp does not set starts at zero or null.
    memset(m.get(), 0, sizeof *m);
    vt::write_file(rom_path, test_rom());
    vt::write_file(patch_path, kPatch);
    // Nothing reports an error if the folder already exists, so repeated SetUp calls in the loop
    // tests are harmless.
    std::filesystem::create_directory(cache_dir);
    // A ROM that ROM selection verified against an expected SHA-1.
    m->rom_set = 1;
    // rom_path is copied into the model's own buffer. rom_patch_cache_dir below only keeps the
    // c_str() pointer, so cache_dir must stay unchanged while m is in use.
    strcpy(m->rom_path, rom_path.c_str());
    strcpy(m->rom_sha1_hex, kRomSha1);
    // A nonzero digest count together with rom_sha1_ok is what UnverifiedRomIsRefused treats as
    // "verified". Dropping either makes prepare refuse.
    m->expected_sha1_hex_count = 1;
    m->rom_sha1_ok = 1;
    m->rom_patch_offered = 1;
    m->rom_patch_cache_dir = cache_dir.c_str();
    // Records the patch path. The first assertion of PublishesThePatchedImage shows this also
    // switches patching on.
    launcher_model_set_rom_patch(m.get(), patch_path.c_str());
  }
  // The cache name is "<cache>/<ROM SHA-1>-<patch SHA-1>" plus the ROM's extension, here ".sfc"
  // from game.sfc.
  std::string expected_cache() const {
    return cache_dir + "/" + kRomSha1 + "-" + kPatchSha1 + ".sfc";
  }
  int files_in_cache() const {
    int n = 0;
    // The (void)e only silences the unused-variable warning. Every entry counts, including folders
    // and temporary files.
    for (auto& e : std::filesystem::directory_iterator(cache_dir)) (void)e, ++n;
    return n;
  }
};

TEST_F(RomPatch, PublishesThePatchedImage) {
  EXPECT_EQ(m->settings.rom_patch_enabled, 1);
  // On failure the model's status text is streamed into the message, so a refused preparation says
  // why.
  ASSERT_EQ(launcher_model_prepare_rom_patch(m.get()), 1) << m->rom_patch_status;
  EXPECT_EQ(std::string(m->patched_rom_path), expected_cache());
  std::string image = test_rom();
  // The expected image is the ROM with four bytes replaced at offset 16, the single record the
  // patch carries.
  image.replace(16, 4, "ABCD");
  EXPECT_EQ(vt::read_file(expected_cache()), image);
  EXPECT_STREQ(m->patched_rom_sha1, kImageSha1);
  EXPECT_STREQ(m->settings.rom_patch_sha1, kImageSha1);
  EXPECT_STREQ(m->settings.rom_patch_crc32, kImageCrc32);
  EXPECT_STREQ(m->settings.rom_patch_source_path, rom_path.c_str());
  EXPECT_STREQ(m->rom_patch_status, "Patch prepared and checksum-verified.");
  EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), expected_cache().c_str());
  // A count of exactly one shows the image was published without a leftover temporary file next to
  // it.
  EXPECT_EQ(files_in_cache(), 1) << "no temporary file is left behind";

  // A second run replaces a damaged cache file instead of trusting it.
  vt::write_file(expected_cache(), "stale");
  ASSERT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);
  EXPECT_EQ(vt::read_file(expected_cache()), image);
  EXPECT_EQ(files_in_cache(), 1);
}

TEST_F(RomPatch, MatchingReleaseIsAccepted) {
  // A pinned release equal to the patched image's SHA-1 lets preparation go ahead.
  m->rom_patch_release = kImageSha1;
  EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 1) << m->rom_patch_status;
}

// When the pinned release differs, prepare fails. No cache file, path or checksum is published,
// and the effective path falls back to the unpatched ROM.
TEST_F(RomPatch, ReleaseMismatchPublishesNothing) {
  m->rom_patch_release = "0000000000000000000000000000000000000000";
  EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
  EXPECT_STREQ(m->rom_patch_status, "This executable was built for a different patch release.");
  EXPECT_EQ(files_in_cache(), 0);
  EXPECT_STREQ(m->patched_rom_path, "");
  EXPECT_STREQ(m->settings.rom_patch_crc32, "");
  EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), rom_path.c_str());
}

// Without the cache folder the write fails. The CRC must then be empty too, so a checksum is never
// left for an image that does not exist.
TEST_F(RomPatch, FailedCacheWriteDropsTheChecksum) {
  std::filesystem::remove(cache_dir);  // the cache folder is gone
  EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
  EXPECT_STREQ(m->rom_patch_status, "Could not write the patched-ROM cache.");
  EXPECT_STREQ(m->settings.rom_patch_crc32, "");
  EXPECT_STREQ(m->patched_rom_path, "");
  // The failed preparation does not recreate the missing folder.
  EXPECT_FALSE(std::filesystem::exists(cache_dir));
}

// Each case breaks one condition of the verified state that SetUp builds, and every case must get
// the same refusal with no cache file written.
TEST_F(RomPatch, UnverifiedRomIsRefused) {
  struct Case {
    const char* name;
    void (*spoil)(LauncherModel*);
  } cases[] = {
      {"SHA-1 did not match", [](LauncherModel* x) { x->rom_sha1_ok = 0; }},
      {"no ROM", [](LauncherModel* x) { x->rom_set = 0; }},
      {"no digest configured", [](LauncherModel* x) {
         // Both fields are cleared together, so this case only removes the configured digest and
         // does not also mark a mismatch.
         x->expected_sha1_hex_count = 0;
         x->rom_sha1_ok = 0;
       }},
      {"CRC-32 configured and failed", [](LauncherModel* x) { x->has_expected_crc32 = 1; }},
      {"SHA-256 configured and failed", [](LauncherModel* x) { x->expected_sha256_count = 2; }},
      {"no SHA-1 text", [](LauncherModel* x) { x->rom_sha1_hex[0] = 0; }},
  };
  // Cases run in sequence on the same fixture, so SetUp runs again before each one. Otherwise one
  // case's damage would carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.spoil(m.get());
    // Each refusal returns 0 before anything is written, as the empty cache below shows.
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
    EXPECT_STREQ(m->rom_patch_status, "The source ROM must verify before applying a patch.");
    EXPECT_EQ(files_in_cache(), 0);
  }
}

// Each case reaches a different refusal, told apart only by the status text.
TEST_F(RomPatch, OtherRefusals) {
  struct Case {
    const char* name;
    void (*spoil)(LauncherModel*, const std::string&);
    const char* status;
  } cases[] = {
      {"no cache folder", [](LauncherModel* x, const std::string&) { x->rom_patch_cache_dir = ""; },
       "Patch file or cache directory is unavailable."},
      {"patch file missing",
       [](LauncherModel* x, const std::string& d) {
         // Points the patch at a file name that does not exist in the temporary folder.
         snprintf(x->settings.rom_patch_path, 512, "%s/none.ips", d.c_str());
       },
       "Could not read the source ROM or patch file."},
      {"not a patch",
       [](LauncherModel* x, const std::string&) {
         // Uses the ROM itself as the patch file. It can be read but is not a valid patch.
         snprintf(x->settings.rom_patch_path, 512, "%s", x->rom_path);
       },
       "Patch rejected: wrong source, invalid data, or checksum failure."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The folder is passed as an argument because the case lambdas capture nothing, which is what
    // lets them convert to plain function pointers.
    c.spoil(m.get(), dir.path().string());
    EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 0);
    EXPECT_STREQ(m->rom_patch_status, c.status);
  }
}

// With patching switched off, prepare succeeds without writing a cache file. It records the plain
// ROM as the source and clears any old patched CRC.
TEST_F(RomPatch, PatchingOffPlaysTheRom) {
  launcher_model_toggle_rom_patch(m.get());
  EXPECT_EQ(m->settings.rom_patch_enabled, 0);
  // A stale CRC is planted so the test can see the disabled path clear it.
  strcpy(m->settings.rom_patch_crc32, "12345678");
  EXPECT_EQ(launcher_model_prepare_rom_patch(m.get()), 1);
  EXPECT_STREQ(m->settings.rom_patch_source_path, rom_path.c_str());
  EXPECT_STREQ(m->settings.rom_patch_crc32, "");
  EXPECT_EQ(files_in_cache(), 0);

  // After clearing the patch path, trying to turn patching back on is refused with a hint, and the
  // switch stays off.
  launcher_model_clear_rom_patch(m.get());
  EXPECT_STREQ(m->settings.rom_patch_path, "");
  launcher_model_toggle_rom_patch(m.get());
  EXPECT_STREQ(m->rom_patch_status, "Select a patch file first.");
  EXPECT_EQ(m->settings.rom_patch_enabled, 0);
  // A null model counts as success, not failure.
  EXPECT_EQ(launcher_model_prepare_rom_patch(nullptr), 1);
}

// Checks the cache file name: folder, separator, ROM digest text, a hyphen, the given SHA-1, then
// the ROM's extension.
TEST(RomPatchNames, CacheFileName) {
  const char* sha = "0123456789abcdef0123456789abcdef01234567";
  struct Case {
    const char* dir;
    const char* rom;
    const char* expected;  // after the folder; nullptr: refused
  } cases[] = {
      {"C:\\cache\\", "game.smc", "C:\\cache\\SRC-0123456789abcdef0123456789abcdef01234567.smc"},
      {"cache", "roms/game.smc", "cache/SRC-0123456789abcdef0123456789abcdef01234567.smc"},
      {"cache/", "roms.v2/game", "cache/SRC-0123456789abcdef0123456789abcdef01234567.rom"},
      {"cache", "game.abcdefghijkl", "cache/SRC-0123456789abcdef0123456789abcdef01234567.rom"},
      {"cache", "game.abcdefghijk", "cache/SRC-0123456789abcdef0123456789abcdef01234567.abcdefghijk"},
      {"", "game.sfc", nullptr},
  };
  // Row by row: a trailing separator on the folder is not doubled, and "/" is added when missing.
  // A dot in a folder name is not an extension, and a name without one gets ".rom". A 12-character
  // extension also becomes ".rom", while 11 characters are kept. An empty cache folder is refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rom);
    auto m = std::make_unique<LauncherModel>();
    memset(m.get(), 0, sizeof *m);
    m->rom_patch_cache_dir = c.dir;
    strcpy(m->rom_path, c.rom);
    strcpy(m->rom_sha1_hex, "SRC");
    char buf[512];
    // Returns 1 exactly when a name was built. The buffer is compared only in that case.
    EXPECT_EQ(lm_rom_patch_cache_name(m.get(), sha, buf, sizeof buf), c.expected ? 1 : 0);
    if (c.expected) {
      EXPECT_STREQ(buf, c.expected);
    }
  }
  // A name of 512 characters or more is refused, not cut.
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  std::string dir(460, 'd');
  m->rom_patch_cache_dir = dir.c_str();
  strcpy(m->rom_path, "g.sfc");
  char buf[512];
  EXPECT_EQ(lm_rom_patch_cache_name(m.get(), sha, buf, sizeof buf), 1);  // 509 characters
  // Appending changes dir's buffer, so the pointer is taken again on the next line instead of
  // reusing the old one.
  dir += "dddddd";
  m->rom_patch_cache_dir = dir.c_str();
  // Six more characters push the name past what the 512-byte buffer can hold with its terminator,
  // so the call fails rather than cutting the name.
  EXPECT_EQ(lm_rom_patch_cache_name(m.get(), sha, buf, sizeof buf), 0);  // 515 characters
}

// ".msu1" goes before the last extension of the file name only. A dot inside a folder name does
// not count. A name with no extension, or one that is only ".sfc", gets ".msu1" added at the end.
TEST(RomPatchNames, Msu1Name) {
  struct Case {
    const char* rom;
    const char* expected;
  } cases[] = {
      {"roms/game.sfc", "roms/game.msu1.sfc"},
      {"game", "game.msu1"},
      {"my.roms/game", "my.roms/game.msu1"},
      {"C:\\my.roms\\game.v1.smc", "C:\\my.roms\\game.v1.msu1.smc"},
      {"roms/.sfc", "roms/.sfc.msu1"},
  };
  for (const Case& c : cases) {
    char buf[600];
    EXPECT_EQ(lm_msu1_rom_name(c.rom, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, c.expected) << c.rom;
  }
  // "roms/game.msu1.sfc" is 18 characters and cannot fit in 12 bytes, so the function reports
  // failure.
  char small[12];
  EXPECT_EQ(lm_msu1_rom_name("roms/game.sfc", small, sizeof small), 0);
}

// The MSU-1 patch writes a patched copy next to the ROM under its ".msu1" name, never the ROM
// itself. It does so only while an offer is pending.
TEST_F(RomPatch, Msu1PatchWritesThePatchedCopy) {
  std::string msu_patch = dir.file("msu1.ips");
  vt::write_file(msu_patch, std::string("PATCH") + std::string("\0\0\0\0\x02", 5) + "MSEOF");
  m->msu1_patch_path = msu_patch.c_str();
  // Skipping with no offer pending does not set the dismissed flag.
  launcher_model_skip_msu1_patch(m.get());  // no offer pending: nothing
  EXPECT_FALSE(m->msu1_patch_dismissed);
  launcher_model_apply_msu1_patch(m.get());  // no offer: nothing written
  EXPECT_FALSE(std::filesystem::exists(dir.file("game.msu1.sfc")));

  m->msu1_patch_offer = 1;
  launcher_model_apply_msu1_patch(m.get());
  std::string expected = test_rom();
  expected.replace(0, 2, "MS");
  // The expected copy has its first two bytes replaced with "MS", the data of the single record
  // written at 241.
  EXPECT_EQ(vt::read_file(dir.file("game.msu1.sfc")), expected);
  EXPECT_TRUE(m->msu1_patch_dismissed);
  EXPECT_EQ(vt::read_file(rom_path), test_rom()) << "the original ROM is untouched";
  // After applying, the model switches to the copy, both the full path and the file name shown.
  EXPECT_EQ(std::string(m->rom_path), dir.file("game.msu1.sfc")) << "the copy is selected";
  EXPECT_STREQ(m->rom_file_name, "game.msu1.sfc");

  // A separate zeroed model checks that skipping a pending offer clears the offer and marks it
  // dismissed.
  auto skip = std::make_unique<LauncherModel>();
  memset(skip.get(), 0, sizeof *skip);
  skip->msu1_patch_offer = 1;
  launcher_model_skip_msu1_patch(skip.get());
  EXPECT_FALSE(skip->msu1_patch_offer);
  EXPECT_TRUE(skip->msu1_patch_dismissed);
}

// The light-gun switches only work while a light gun is offered. Each change rewrites the keybinds
// file with both the "mouse" and "crosshair" values.
TEST(RomPatchZapper, TogglesWriteTheNesBindings) {
  vt::TempDir dir;
  std::string keybinds = dir.file("keybinds.ini");
  // The keybinds path is global, so the test points it into its own folder and resets it to null
  // at the end. Later tests would otherwise write into a deleted folder.
  g_launcher_keybinds_path = keybinds.c_str();
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  launcher_model_toggle_zapper_mouse(m.get());
  launcher_model_toggle_zapper_crosshair(m.get());
  EXPECT_EQ(m->zapper_mouse_aim + m->zapper_crosshair, 0) << "no light gun offered";
  EXPECT_FALSE(std::filesystem::exists(keybinds));
  // A null model must be ignored.
  launcher_model_toggle_zapper_mouse(nullptr);

  m->zapper_offered = 1;
  launcher_model_toggle_zapper_mouse(m.get());
  EXPECT_EQ(m->zapper_mouse_aim, 1);
  std::string text = vt::read_file(keybinds);
  EXPECT_NE(text.find("mouse = true"), std::string::npos) << text;
  EXPECT_NE(text.find("crosshair = false"), std::string::npos) << text;
  launcher_model_toggle_zapper_crosshair(m.get());
  // The crosshair is turned on and the mouse back off. Both lines of the rewritten file must show
  // the newest values.
  launcher_model_toggle_zapper_mouse(m.get());
  text = vt::read_file(keybinds);
  EXPECT_NE(text.find("mouse = false"), std::string::npos) << text;
  EXPECT_NE(text.find("crosshair = true"), std::string::npos) << text;
  g_launcher_keybinds_path = nullptr;
}

}  // namespace
