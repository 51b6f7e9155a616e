// Media sidecars: what the setup writer stores in its three places, what the
// game's persist callbacks receive, the cartridge ROM cache round trip and
// paths that cannot be stored as one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "model/launcher_model.h"
#include "media_fixture.h"
#include "tempdir.h"

using media_test::InDir;
using media_test::make_model;

namespace {

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

struct Persisted {
  int media_calls = 0, disc_calls = 0;
  void* user = nullptr;
  std::string rom, bios;
  std::vector<std::string> discs;
};
Persisted g_persisted;

void persist_media(void* user, const char* rom, const char* bios) {
  ++g_persisted.media_calls;
  g_persisted.user = user;
  g_persisted.rom = rom;
  g_persisted.bios = bios;
}

void persist_discs(void* user, const char* const* paths, int count, const char* bios) {
  ++g_persisted.disc_calls;
  g_persisted.user = user;
  g_persisted.discs.assign(paths, paths + count);
  g_persisted.bios = bios;
}

TEST(LauncherSidecars, SetupMediaInThreePlaces) {
  vt::TempDir dir;
  InDir in(dir);
  ASSERT_EQ(mkdir(dir.file("build").c_str(), 0755), 0);
  std::string disc1 = dir.file("Game (Disc 1).cue");
  ASSERT_TRUE(vt::write_file(disc1, "CUE"));
  LauncherDiscEntry entries[2] = {{1, nullptr, disc1.c_str()}, {2, nullptr, nullptr}};
  auto m = make_model(&kSystemProfilePsx);
  m->discs = entries;
  m->disc_count = 2;
  m->disc_slot_selected = 0;
  launcher_model_set_rom(m.get(), disc1.c_str());
  m->bios_offered = 1;
  strcpy(m->settings.bios_path, "/bios/scph.bin");
  strcpy(m->build_output_path, dir.file("build/game").c_str());
  int user = 0;
  m->persist_user = &user;
  m->persist_media = persist_media;
  g_persisted = Persisted();
  lm_persist_setup_sidecars(m.get());

  for (const std::string& folder : {dir.path().string(), in.exe_dir,
                                    dir.file("build")}) {
    EXPECT_EQ(vt::read_file(folder + "/rom.cfg"), disc1 + "\n") << folder;
    // The second disc has no path: an empty line, then the final line feed.
    EXPECT_EQ(vt::read_file(folder + "/disc.cfg"), disc1 + "\n\n") << folder;
    EXPECT_EQ(vt::read_file(folder + "/bios.cfg"), "/bios/scph.bin\n") << folder;
  }
  // Without a disc callback the game hears of the ROM and the firmware.
  EXPECT_EQ(g_persisted.media_calls, 1);
  EXPECT_EQ(g_persisted.user, &user);
  EXPECT_EQ(g_persisted.rom, disc1);
  EXPECT_EQ(g_persisted.bios, "/bios/scph.bin");

  // Clearing the firmware removes bios.cfg everywhere; the disc callback wins.
  m->settings.bios_path[0] = 0;
  m->persist_discs = persist_discs;
  lm_persist_setup_sidecars(m.get());
  for (const std::string& folder : {dir.path().string(), in.exe_dir,
                                    dir.file("build")})
    EXPECT_FALSE(exists(folder + "/bios.cfg")) << folder;
  EXPECT_EQ(g_persisted.media_calls, 1);
  EXPECT_EQ(g_persisted.disc_calls, 1);
  EXPECT_EQ(g_persisted.discs, (std::vector<std::string>{disc1, ""}));
  EXPECT_EQ(g_persisted.bios, "");

  // The game stores the media itself: no file is touched, the callback still runs.
  m->host_persists_media = 1;
  std::string other = dir.file("other.cue");
  launcher_model_set_rom(m.get(), other.c_str());
  lm_persist_setup_sidecars(m.get());
  EXPECT_EQ(vt::read_file(dir.file("rom.cfg")), disc1 + "\n");
  EXPECT_EQ(g_persisted.disc_calls, 2);

  // No model: the files here and beside the program go away.
  lm_persist_setup_sidecars(nullptr);
  for (const std::string& folder : {dir.path().string(), in.exe_dir}) {
    EXPECT_FALSE(exists(folder + "/rom.cfg")) << folder;
    EXPECT_FALSE(exists(folder + "/disc.cfg")) << folder;
  }
  EXPECT_TRUE(exists(dir.file("build/rom.cfg")));
}

TEST(LauncherSidecars, DiscListOnlyWhenADiscIsLocated) {
  vt::TempDir dir;
  InDir in(dir);
  LauncherDiscEntry entries[3] = {{1, nullptr, "/nowhere/d1.cue"},
                                  {2, nullptr, "/nowhere/d2.cue"},
                                  {3, nullptr, nullptr}};
  auto m = make_model(&kSystemProfilePsx);
  m->discs = entries;
  m->disc_count = 3;
  m->disc_slot_selected = 0;
  strcpy(m->rom_path, "/picked/image.cue");
  lm_persist_setup_sidecars(m.get());
  EXPECT_EQ(vt::read_file(dir.file("disc.cfg")), "/picked/image.cue\n");
  std::string located = dir.file("d3.cue");
  ASSERT_TRUE(vt::write_file(located, "CUE"));
  strcpy(m->disc_slot_path[2], located.c_str());
  lm_persist_setup_sidecars(m.get());
  EXPECT_EQ(vt::read_file(dir.file("disc.cfg")),
            "/nowhere/d1.cue\n/nowhere/d2.cue\n" + located + "\n");
  EXPECT_FALSE(exists(dir.file("bios.cfg"))) << "no firmware offered";
}

TEST(LauncherSidecars, PathsWithALineBreakAreNotStored) {
  vt::TempDir dir;
  InDir in(dir);
  ASSERT_TRUE(vt::write_file(dir.file("rom.cfg"), "/old/game.sfc\n"));
  ASSERT_TRUE(vt::write_file(dir.file("disc.cfg"), "/old/game.sfc\n"));
  auto m = make_model();
  strcpy(m->rom_path, "/roms/evil\n/etc/passwd");
  lm_persist_setup_sidecars(m.get());
  EXPECT_FALSE(exists(dir.file("rom.cfg")));
  EXPECT_FALSE(exists(dir.file("disc.cfg")));
  char found[1024];
  EXPECT_EQ(lm_try_cached_rom_name("rom.cfg", found), 0);

  // A disc list with such a path is not stored either.
  std::string d1 = dir.file("d1.cue");
  ASSERT_TRUE(vt::write_file(d1, "CUE"));
  LauncherDiscEntry entries[2] = {{1, nullptr, d1.c_str()}, {2, nullptr, "/x/two\r.cue"}};
  auto d = make_model(&kSystemProfilePsx);
  d->discs = entries;
  d->disc_count = 2;
  strcpy(d->rom_path, d1.c_str());
  lm_persist_setup_sidecars(d.get());
  EXPECT_EQ(vt::read_file(dir.file("rom.cfg")), d1 + "\n");
  EXPECT_FALSE(exists(dir.file("disc.cfg")));
}

TEST(LauncherSidecars, CartRomRoundTrip) {
  vt::TempDir dir;
  InDir in(dir);
  std::string rom = dir.file("game.sfc");
  ASSERT_TRUE(vt::write_file(rom, "CARTRIDGE"));
  auto m = make_model();
  m->rom_cache_name = "last-rom.cfg";
  launcher_model_set_rom(m.get(), "game.sfc");  // relative: the cache gets the full path
  launcher_model_commit(m.get(), nullptr);
  EXPECT_EQ(vt::read_file(dir.file("last-rom.cfg")), rom + "\n");
  EXPECT_EQ(vt::read_file(in.beside_exe("last-rom.cfg")), rom + "\n");

  char found[1024];
  ASSERT_EQ(lm_try_cached_rom_name("last-rom.cfg", found), 1);
  EXPECT_STREQ(found, rom.c_str());
  // Gone from the current folder: found beside the program.
  ASSERT_EQ(unlink(dir.file("last-rom.cfg").c_str()), 0);
  ASSERT_EQ(lm_try_cached_rom_name("last-rom.cfg", found), 1);
  EXPECT_STREQ(found, rom.c_str());
  // A cache naming a file that is gone, or a directory, finds nothing.
  ASSERT_TRUE(vt::write_file(in.beside_exe("last-rom.cfg"), dir.path().string() + "\n"));
  EXPECT_EQ(lm_try_cached_rom_name("last-rom.cfg", found), 0);
  ASSERT_EQ(unlink(rom.c_str()), 0);
  launcher_model_commit(m.get(), nullptr);
  EXPECT_FALSE(exists(dir.file("last-rom.cfg")));
  EXPECT_EQ(lm_try_cached_rom_name("", found), 0);
  EXPECT_EQ(lm_try_cached_rom_name(nullptr, found), 0);

  // The first line of a disc list is the first disc.
  std::string d1 = dir.file("d1.cue");
  ASSERT_TRUE(vt::write_file(d1, "CUE"));
  ASSERT_TRUE(vt::write_file(dir.file("disc.cfg"), d1 + "\n/x/d2.cue\n"));
  ASSERT_EQ(lm_try_cached_rom_name("disc.cfg", found), 1);
  EXPECT_STREQ(found, d1.c_str());
}

TEST(LauncherSidecars, SetupRomFoundAgain) {
  // What the setup flow stored is what the next start finds.
  vt::TempDir dir;
  InDir in(dir);
  std::string rom = dir.file("game.sfc");
  ASSERT_TRUE(vt::write_file(rom, "CARTRIDGE"));
  auto m = make_model();
  m->setup_wizard_offered = 1;
  launcher_model_set_rom(m.get(), rom.c_str());
  launcher_model_finish_setup(m.get());
  EXPECT_EQ(m->setup_wizard_open, 0);
  ASSERT_EQ(unlink(dir.file("rom.cfg").c_str()), 0);  // only the copy beside the program left
  char found[1024];
  ASSERT_EQ(lm_try_cached_rom_name("rom.cfg", found), 1);
  auto next = make_model();
  launcher_model_set_rom(next.get(), found);
  EXPECT_STREQ(next->rom_path, rom.c_str());
  EXPECT_STREQ(next->rom_size_label, "0.00 MB (0 Mbit)");
}

}  // namespace
