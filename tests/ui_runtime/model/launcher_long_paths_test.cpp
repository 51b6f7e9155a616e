// The model keeps its paths in 512-byte fields. A longer path reaches its
// operations from the game's ROM path, the rom.cfg/disc.cfg cache, the MSU-1
// copy's name and the exported functions: it is refused whole (nothing
// changes, the model's error line says so), never stored cut, since a cut
// path names another file.
#include <gtest/gtest.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "media_fixture.h"

namespace {

using media_test::InDir;
using media_test::make_model;

const char kRefused[] = "That path is too long (512 bytes or more); nothing was changed.";

// An absolute path of exactly n bytes (already in its full form).
std::string path_of(size_t n, char fill) { return "/" + std::string(n - 1, fill); }

int quick_prepare(const char*, char* out, size_t size, char* err, size_t err_size) {
  if (size) out[0] = 0;
  snprintf(err, err_size, "%s", "not now");
  return 0;
}

struct Operation {
  const char* name;
  std::function<void(LauncherModel*, const char*)> apply;
  std::function<std::string(const LauncherModel*)> stored;
};

TEST(LauncherLongPaths, PathsThatDoNotFitAreRefusedWhole) {
  const Operation ops[] = {
      {"set_rom", [](LauncherModel* m, const char* p) { launcher_model_set_rom(m, p); },
       [](const LauncherModel* m) { return std::string(m->rom_path); }},
      {"set_disc_path (selected disc)",
       [](LauncherModel* m, const char* p) { launcher_model_set_disc_path(m, 1, p); },
       [](const LauncherModel* m) {
         return std::string(launcher_model_disc_path(m, 1)) + "|" + m->rom_path;
       }},
      {"set_bios_path", [](LauncherModel* m, const char* p) { launcher_model_set_bios_path(m, p); },
       [](const LauncherModel* m) { return std::string(m->settings.bios_path); }},
      {"request_bios_path",
       [](LauncherModel* m, const char* p) { launcher_model_request_bios_path(m, p); },
       [](const LauncherModel* m) { return std::string(m->settings.bios_path); }},
      {"start_prepare_disc",
       [](LauncherModel* m, const char* p) {
         launcher_model_start_prepare_disc(m, p);
         // Let a job that started end before the next case.
         for (int i = 0; i < 200000 && lm_job_worker_busy(); ++i)
           std::this_thread::sleep_for(std::chrono::microseconds(50));
         launcher_model_poll_prepare_disc(m);
       },
       [](const LauncherModel* m) { return std::string(m->rom_path); }},
  };
  const struct {
    size_t length;
    bool fits;
  } lengths[] = {{511, true}, {512, false}, {1000, false}};

  vt::TempDir dir;
  InDir in(dir);
  for (const Operation& op : ops) {
    for (const auto& len : lengths) {
      SCOPED_TRACE(std::string(op.name) + ", " + std::to_string(len.length) + " bytes");
      LauncherDiscEntry entries[2] = {{1, nullptr, "/first.cue"}, {2, nullptr, "/second.cue"}};
      auto m = make_model(&kSystemProfilePsx);
      m->discs = entries;
      m->disc_count = 2;
      m->disc_slot_selected = 1;
      m->disc_prepare = quick_prepare;
      launcher_model_set_rom(m.get(), "/second.cue");
      launcher_model_set_bios_path(m.get(), "/bios/old.bin");
      const std::string before = op.stored(m.get());
      m->job_error[0] = 0;

      const std::string path = path_of(len.length, 'p');
      ASSERT_EQ(path.size(), len.length);
      testing::internal::CaptureStderr();
      op.apply(m.get(), path.c_str());
      const std::string printed = testing::internal::GetCapturedStderr();
      size_t lines = 0;
      for (size_t at = printed.find("[launcher] a path of"); at != std::string::npos;
           at = printed.find("[launcher] a path of", at + 1))
        ++lines;
      EXPECT_EQ(lines, len.fits ? 0u : 1u) << printed;
      const std::string after = op.stored(m.get());
      if (len.fits) {
        EXPECT_NE(after.find(path), std::string::npos) << "a path of 511 bytes is taken";
        EXPECT_STRNE(m->job_error, kRefused);
      } else {
        EXPECT_EQ(after, before) << "nothing changed";
        EXPECT_STREQ(m->job_error, kRefused);
        EXPECT_EQ(after.find(path.substr(0, 300)), std::string::npos) << "no cut path stored";
      }
    }
  }
}

// A relative path that fits whose full form does not is refused the same way.
TEST(LauncherLongPaths, FullFormOfARelativeBiosPathMustFitToo) {
  vt::TempDir dir;
  InDir in(dir);
  auto m = make_model(&kSystemProfilePsx);
  launcher_model_set_bios_path(m.get(), "/bios/old.bin");
  const std::string relative(500, 'r');
  launcher_model_request_bios_path(m.get(), relative.c_str());
  EXPECT_STREQ(m->settings.bios_path, "/bios/old.bin");
  EXPECT_STREQ(m->job_error, kRefused);
}

// The MSU-1 copy is named after the ROM with ".msu1" added: for a ROM path
// that fits but leaves no room for the five bytes, the copy is refused before
// anything is written, so the error line tells the truth.
TEST(LauncherLongPaths, Msu1CopyWhoseNameDoesNotFitIsNotWritten) {
  const struct {
    size_t rom_length;
    bool fits;
  } cases[] = {{506, true}, {507, false}, {511, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rom_length) + " bytes");
    vt::TempDir dir;
    InDir in(dir);
    const std::string folder = std::string(200, 'a') + "/" + std::string(200, 'b') + "/";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string stem(c.rom_length - folder.size() - 4, 'g');
    const std::string rom = folder + stem + ".sfc";
    ASSERT_EQ(rom.size(), c.rom_length);
    ASSERT_TRUE(vt::write_file(rom, "ROM IMAGE"));
    ASSERT_TRUE(vt::write_file("msu1.ips", std::string("PATCH") + std::string("\0\0\0\0\x02", 5) + "MSEOF"));
    auto m = make_model();
    m->msu1_patch_path = "msu1.ips";
    launcher_model_set_rom(m.get(), rom.c_str());
    m->msu1_patch_offer = 1;
    m->job_error[0] = 0;

    launcher_model_apply_msu1_patch(m.get());
    const std::string copy = folder + stem + ".msu1.sfc";
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) (void)e, ++files;
    if (c.fits) {
      EXPECT_EQ(vt::read_file(copy), "MSM IMAGE");
      EXPECT_EQ(files, 2u);
      EXPECT_TRUE(m->msu1_patch_dismissed);
      EXPECT_EQ(std::string(m->rom_path), copy);
      EXPECT_STREQ(m->job_error, "");
    } else {
      EXPECT_EQ(files, 1u) << "no copy and no temporary";
      EXPECT_FALSE(m->msu1_patch_dismissed);
      EXPECT_TRUE(m->msu1_patch_offer) << "the offer stays open";
      EXPECT_EQ(std::string(m->rom_path), rom);
      EXPECT_STREQ(m->job_error, kRefused);
    }
  }
}

}  // namespace
