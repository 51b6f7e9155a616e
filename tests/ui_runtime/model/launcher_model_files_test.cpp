// Launcher model record: disc and ROM accessors, commit, the shared file and
// text helpers, the game password record and the console profiles.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "media_fixture.h"
#include "model/launcher_model.h"
#include "tempdir.h"

namespace {

// Gives every test a fully cleared record, so each case sets only the fields it checks and relies
// on the rest being empty strings, null pointers and zero counts.
std::unique_ptr<LauncherModel> make_model() {
  auto m = std::make_unique<LauncherModel>();
  // Zeroes the whole object byte by byte, so the fixed char arrays read as empty strings and the
  // pointers as null, whatever the type's own initialisation does.
  memset(m.get(), 0, sizeof *m);
  return m;
}

using media_test::InDir;

TEST(LauncherModelRecord, SettingsSizeMatchesTheGameRecord) {
  // Pins the settings size so that any change to the settings layout fails here first.
  EXPECT_EQ(brenmar_gui_settings_size(), 11156);
}

TEST(LauncherModelRecord, DiscAccessors) {
  vt::TempDir dir;
  std::string disc2 = dir.file("Game (Disc 2).cue");
  ASSERT_TRUE(vt::write_file(disc2, "FILE"));
  // The label comes from the entry or, when it is null or empty, as "Disc N"; the number comes
  // from the entry or, when it is 0, as index + 1. The suggested name is the text after the last
  // '/' or '\\', so the mixed separators of the first path give "Game (Disc 1).cue" and a null
  // path gives "".
  LauncherDiscEntry discs[3] = {{1, "Beginning", "C:\\games/set\\Game (Disc 1).cue"},
                                {0, nullptr, disc2.c_str()},
                                {0, "", nullptr}};
  auto m = make_model();
  m->discs = discs;
  m->disc_count = 3;
  // Slot 7 is past the three entries, and the selected index is expected to clamp to the last one,
  // 7 → 2.
  m->disc_slot_selected = 7;
  EXPECT_EQ(launcher_model_disc_count(m.get()), 3);
  EXPECT_EQ(launcher_model_disc_selected(m.get()), 2);
  struct Case {
    int index;
    int number;
    const char* label;
    const char* suggested;
  } cases[] = {
      {0, 1, "Beginning", "Game (Disc 1).cue"},
      {1, 2, "Disc 2", "Game (Disc 2).cue"},
      {2, 3, "Disc 3", ""},
      {3, 0, "", ""},
      {-1, 0, "", ""},
  };
  // Indexes 3 and -1 lie outside the list and must give 0 and empty strings, never a read past
  // either end.
  for (const Case& c : cases) {
    EXPECT_EQ(launcher_model_disc_number(m.get(), c.index), c.number) << c.index;
    EXPECT_STREQ(launcher_model_disc_label(m.get(), c.index), c.label) << c.index;
    EXPECT_STREQ(launcher_model_disc_suggested_name(m.get(), c.index), c.suggested) << c.index;
  }
  // A null path in the list reads as "", not as a null pointer.
  EXPECT_STREQ(launcher_model_disc_path(m.get(), 2), "");
  // Readiness follows the file on disk: disc 0's path does not exist, while disc 1's file was
  // written above.
  EXPECT_EQ(launcher_model_disc_ready(m.get(), 0), 0);
  EXPECT_EQ(launcher_model_disc_ready(m.get(), 1), 1);
  EXPECT_EQ(launcher_model_discs_ready_count(m.get()), 1);
  std::string mine = dir.file("mine.cue");
  ASSERT_TRUE(vt::write_file(mine, "x"));
  // A path in disc_slot_path takes precedence over the list's path for that slot, and readiness
  // counts it, so the ready count rises from 1 to 2.
  strcpy(m->disc_slot_path[0], mine.c_str());
  EXPECT_STREQ(launcher_model_disc_path(m.get(), 0), mine.c_str());
  EXPECT_EQ(launcher_model_discs_ready_count(m.get()), 2);

  // No list, null model.
  auto empty = make_model();
  // The accessors must check the list pointer itself, not only the count, or index 0 here would
  // read through a null list.
  empty->disc_count = 2;  // a count without its list
  EXPECT_EQ(launcher_model_disc_selected(empty.get()), -1);
  EXPECT_STREQ(launcher_model_disc_label(empty.get(), 0), "");
  EXPECT_EQ(launcher_model_discs_ready_count(empty.get()), 0);
  EXPECT_EQ(launcher_model_disc_count(nullptr), 0);
  EXPECT_EQ(launcher_model_disc_selected(nullptr), -1);
  EXPECT_STREQ(launcher_model_disc_path(nullptr, 0), "");
  EXPECT_EQ(launcher_model_disc_ready(nullptr, 0), 0);
}

TEST(LauncherModelRecord, RomPathsAndVerification) {
  auto m = make_model();
  strcpy(m->rom_path, "/roms/game.sfc");
  // The effective path is rom_path until patched_rom_path is non-empty; after that, the patched
  // copy wins.
  EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), "/roms/game.sfc");
  strcpy(m->patched_rom_path, "/cache/game-patched.sfc");
  EXPECT_STREQ(launcher_model_effective_rom_path(m.get()), "/cache/game-patched.sfc");
  EXPECT_STREQ(launcher_model_effective_rom_path(nullptr), "");

  static const char* const kSha1[] = {"0123456789abcdef0123456789abcdef01234567"};
  // A ROM counts as verified only when it is set, at least one check is expected and every
  // expected check passes; with nothing expected the answer is 0, not 1.
  struct Case {
    const char* name;
    bool rom_set, want_crc, crc_ok, want_sha1, sha1_ok;
    int expected;
  } cases[] = {
      {"nothing expected", true, false, false, false, false, 0},
      {"crc matches", true, true, true, false, false, 1},
      {"crc fails", true, true, false, false, false, 0},
      {"crc matches, sha1 list fails", true, true, true, true, false, 0},
      {"sha1 matches", true, false, false, true, true, 1},
      {"no rom", false, true, true, false, false, 0},
  };
  for (const Case& c : cases) {
    auto v = make_model();
    v->rom_set = c.rom_set;
    v->has_expected_crc32 = c.want_crc;
    v->rom_crc_ok = c.crc_ok;
    // The comma operator sets the list and its count of one together; only membership in the list
    // matters, not the hash's value.
    if (c.want_sha1) v->expected_sha1_hex = kSha1, v->expected_sha1_hex_count = 1;
    v->rom_sha1_ok = c.sha1_ok;
    EXPECT_EQ(launcher_model_rom_verified(v.get()), c.expected) << c.name;
  }
}

TEST(LauncherModelRecord, CommitCopiesSettingsAndStoresTheRomCache) {
  vt::TempDir dir;
  InDir in(dir);
  ASSERT_TRUE(vt::write_file(dir.file("game.sfc"), "ROM"));
  auto m = make_model();
  m->profile = &kSystemProfileSnes;
  m->rom_set = 1;
  // The relative name is stored in the cache in its full form, joined to the folder the test runs
  // in, as the expected file text shows.
  strcpy(m->rom_path, "game.sfc");
  m->settings.volume = 66;
  m->rom_cache_name = "cache.cfg";
  // A null output pointer skips the settings copy, but the cache is still written.
  launcher_model_commit(m.get(), nullptr);  // null output still stores the cache
  EXPECT_EQ(vt::read_file(dir.file("cache.cfg")), dir.path().string() + "/game.sfc\n");
  // The cache is also stored beside the program (here: the test's own folder).
  EXPECT_EQ(vt::read_file(in.beside_exe("cache.cfg")), dir.path().string() + "/game.sfc\n");
  auto out = std::make_unique<LauncherSettings>();
  // Commit copies the model's settings into the caller's record, so volume 66 appears in out.
  launcher_model_commit(m.get(), out.get());
  EXPECT_EQ(out->volume, 66);

  // A disc console never gets a cache file; neither does an unverified ROM.
  unlink(dir.file("cache.cfg").c_str());
  // Both cache copies are removed so the access checks below prove that neither of the next two
  // commits wrote one again.
  unlink(in.beside_exe("cache.cfg").c_str());
  m->profile = &kSystemProfilePsx;
  launcher_model_commit(m.get(), nullptr);
  m->profile = &kSystemProfileSnes;
  // An expected CRC32 with rom_crc_ok still zero leaves the ROM unverified, which blocks the cache
  // file.
  m->has_expected_crc32 = 1;
  launcher_model_commit(m.get(), nullptr);
  EXPECT_EQ(access(dir.file("cache.cfg").c_str(), F_OK), -1);
  EXPECT_EQ(access(in.beside_exe("cache.cfg").c_str(), F_OK), -1);
}

TEST(LauncherModelHelpers, TextAndPathHelpers) {
  char out[200];
  struct Stem {
    const char* path;
    const char* stem;
  } stems[] = {{"/games/Track.01.BIN", "track.01"}, {"C:\\x\\.hidden", ".hidden"},
               {"plain", "plain"}, {"dir.d/noext", "noext"}};
  // A stem is the last path part, lowercased, with only its final extension removed. A leading dot
  // is no extension (".hidden"), and a dot in a folder name is ignored ("dir.d/noext" gives
  // "noext").
  for (const Stem& s : stems) {
    EXPECT_EQ(lm_path_stem(s.path, out), strlen(s.stem)) << s.path;
    EXPECT_STREQ(out, s.stem) << s.path;
  }
  std::string long_name(300, 'A');
  // The stem is capped at 127 characters, and the stored length is returned.
  EXPECT_EQ(lm_path_stem(long_name.c_str(), out), 127u);

  struct Cand {
    const char* dir;
    const char* name;
    int ok;
    const char* path;
  } cands[] = {{"C:\\games", "rom.cfg", 1, "C:\\games/rom.cfg"},
               {"/opt/game", "D:\\rom.cfg", 1, "D:\\rom.cfg"},
               {"/opt/game", "sub/rom.cfg", 1, "sub/rom.cfg"},
               {"", "rom.cfg", 1, "rom.cfg"},
               {"/opt", "", 0, ""}};
  // A bare name is joined to the folder with '/'. A name with a separator or a drive letter is
  // used as it stands. An empty folder gives the bare name, and an empty name fails and leaves the
  // buffer empty.
  for (const Cand& c : cands) {
    char buf[64];
    EXPECT_EQ(lm_cache_candidate_path(c.dir, c.name, buf, sizeof buf), c.ok) << c.name;
    EXPECT_STREQ(buf, c.path) << c.name;
  }
  char tiny[8];
  // "/opt/game/rom.cfg" needs 18 bytes and tiny has 8, so the call fails rather than store a cut
  // path.
  EXPECT_EQ(lm_cache_candidate_path("/opt/game", "rom.cfg", tiny, sizeof tiny), 0);

  // Only the last path part is compared, and without regard to case; an empty name never matches.
  EXPECT_EQ(lm_same_cache_name("a/b\\ROM.CFG", "rom.cfg"), 1);
  EXPECT_EQ(lm_same_cache_name("rom.cfg", ""), 0);
  EXPECT_EQ(lps_streq_ci(nullptr, "x"), 0);
  EXPECT_EQ(lps_streq_ci("GeNeSiS", "genesis"), 1);
  // The strings must have the same length, so a longer string whose start matches still differs.
  EXPECT_EQ(lps_streq_ci("GENESIS2", "genesis"), 0);
  char small[4];
  // The copy stops at size - 1 and is terminated: "abcdef" into 4 bytes gives "abc".
  safe_copy(small, sizeof small, "abcdef");
  EXPECT_STREQ(small, "abc");
}

TEST(LauncherModelHelpers, SidecarsAndFirstLines) {
  vt::TempDir dir;
  std::string folder = dir.path().string();
  // The text is written with a trailing newline, and the call returns 1.
  EXPECT_EQ(lm_write_sidecar_in_dir(folder.c_str(), "rom.cfg", "/roms/a.sfc"), 1);
  EXPECT_EQ(vt::read_file(dir.file("rom.cfg")), "/roms/a.sfc\n");
  char line[1024];
  EXPECT_EQ(lm_read_first_line(dir.file("rom.cfg").c_str(), line), 1);
  EXPECT_STREQ(line, "/roms/a.sfc");
  // A folder with a trailing slash is accepted, but text with a line break is refused and the file
  // on disk is left untouched.
  EXPECT_EQ(lm_write_sidecar_in_dir((folder + "/").c_str(), "rom.cfg", "a\nb"), 0);
  EXPECT_EQ(vt::read_file(dir.file("rom.cfg")), "/roms/a.sfc\n") << "line break refused";
  // Empty text deletes the file yet still counts as success.
  EXPECT_EQ(lm_write_sidecar_in_dir(folder.c_str(), "rom.cfg", ""), 1);
  EXPECT_EQ(access(dir.file("rom.cfg").c_str(), F_OK), -1) << "empty text removes the file";
  EXPECT_EQ(lm_write_sidecar_in_dir("/nonexistent-folder-x", "rom.cfg", "p"), 0);

  ASSERT_TRUE(vt::write_file(dir.file("crlf.cfg"), "/path/one\r\n/path/two\n"));
  // The "\r\n" ending is stripped along with the rest of the file after the first line.
  EXPECT_EQ(lm_read_first_line(dir.file("crlf.cfg").c_str(), line), 1);
  EXPECT_STREQ(line, "/path/one");
  ASSERT_TRUE(vt::write_file(dir.file("long.cfg"), std::string(1500, 'p') + "\n"));
  // A 1500-byte line cannot fit the 1024-byte buffer, so the call fails with an empty result
  // instead of a cut path.
  EXPECT_EQ(lm_read_first_line(dir.file("long.cfg").c_str(), line), 0) << "never cut a path";
  EXPECT_STREQ(line, "");
  EXPECT_EQ(lm_read_first_line(dir.file("none.cfg").c_str(), line), 0);
  EXPECT_EQ(lm_read_first_line("", line), 0);
}

TEST(LauncherModelHelpers, CopyFile) {
  vt::TempDir dir;
  std::string src = dir.file("src.bin"), dst = dir.file("dst.bin");
  std::string bytes(20000, '\0');
  // Multiplying by 7 yields every byte value, zeros among them, so a copy that stops at a NUL byte
  // or alters bytes would not match.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (char)(i * 7);
  ASSERT_TRUE(vt::write_file(src, bytes));
  EXPECT_EQ(lm_copy_file(src.c_str(), dst.c_str()), 1);
  EXPECT_EQ(vt::read_file(dst), bytes);
  ASSERT_TRUE(vt::write_file(dst, "old"));
  EXPECT_EQ(lm_copy_file(dir.file("missing").c_str(), dst.c_str()), 0);
  // A copy that fails because the source is missing leaves the existing destination as it was.
  EXPECT_EQ(vt::read_file(dst), "old");
  EXPECT_EQ(lm_copy_file(src.c_str(), (dir.path().string() + "/no/such/dir/x").c_str()), 0);
}

// ---- Game password ----

std::string record(const unsigned char digits[12], unsigned char check, unsigned char version = 1) {
  // The record is 22 bytes: an 8-byte tag whose last byte is NUL (the explicit length keeps it), a
  // version byte, twelve digit bytes and the check byte.
  std::string r("ZRQPASS\0", 8);
  r += (char)version;
  for (int i = 0; i < 12; ++i) r += (char)digits[i];
  r += (char)check;
  return r;
}

TEST(LauncherPassword, CheckByteByHand) {
  // Seed 0x5A and multiplier 0x1F, worked through by hand for these digits.
  const uint8_t a[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
  const uint8_t b[12] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  EXPECT_EQ(lm_password_check(a), 0x6A);
  EXPECT_EQ(lm_password_check(b), 0x66);
}

TEST(LauncherPassword, TypedFormsStoreTheSameRecord) {
  const unsigned char digits[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
  // Dashes, spaces, no separators, or stray tabs, newlines and outer blanks all give the same
  // twelve digits, and the shown text is always rebuilt as dashed groups of four.
  const char* forms[] = {"1234-5678-1234", "1234 5678 1234", "123456781234", " 12-34\t5678\n1234 "};
  for (const char* form : forms) {
    vt::TempDir dir;
    std::string save = dir.file("game.sav");
    auto m = make_model();
    m->password_save_path = save.c_str();
    // With no save present and no minimum size set, the file is created 2048 bytes long: zeros,
    // plus the record at offset 16.
    m->password_offset = 16;
    EXPECT_EQ(launcher_model_password_commit(m.get(), form), 1) << form;
    std::string bytes = vt::read_file(save);
    ASSERT_EQ(bytes.size(), 2048u) << form;
    EXPECT_EQ(bytes.substr(16, 22), record(digits, 0x6A)) << form;
    EXPECT_EQ(bytes.substr(0, 16), std::string(16, '\0'));
    EXPECT_STREQ(m->password_text, "1234-5678-1234") << form;
  }
}

TEST(LauncherPassword, RejectedTextsChangeNothing) {
  // Refused here: a 0 or a 9 as a digit, 11 or 13 digits, a stray letter, empty text and a null
  // pointer.
  const char* bad[] = {"1234-5678-1230", "1234-5678-1239", "1234-5678-123", "1234-5678-12341",
                       "1234x5678-1234", "", nullptr};
  for (const char* text : bad) {
    vt::TempDir dir;
    std::string save = dir.file("game.sav");
    // Each rejection must leave both the save bytes and the shown text exactly as they were.
    ASSERT_TRUE(vt::write_file(save, "keep"));
    auto m = make_model();
    m->password_save_path = save.c_str();
    strcpy(m->password_text, "shown");
    EXPECT_EQ(launcher_model_password_commit(m.get(), text), 0) << (text ? text : "(null)");
    EXPECT_EQ(vt::read_file(save), "keep");
    EXPECT_STREQ(m->password_text, "shown");
  }
}

TEST(LauncherPassword, SaveGrowsAndIsNeverTruncated) {
  vt::TempDir dir;
  std::string save = dir.file("game.sav");
  std::string original(100, 'S');
  ASSERT_TRUE(vt::write_file(save, original));
  auto m = make_model();
  m->password_save_path = save.c_str();
  // The offset lies past the 100-byte file, so the file grows to 4096 + 22 = 4118 bytes. The
  // original bytes stay, the gap 100..4095 (3996 bytes) is zero-filled, and the 2048 minimum has
  // no effect.
  m->password_offset = 4096;
  m->password_save_min_size = 2048;
  ASSERT_EQ(launcher_model_password_commit(m.get(), "8888-8888-8888"), 1);
  std::string bytes = vt::read_file(save);
  ASSERT_EQ(bytes.size(), 4118u);
  EXPECT_EQ(bytes.substr(0, 100), original);
  EXPECT_EQ(bytes.substr(100, 3996), std::string(3996, '\0'));
  const unsigned char eights[12] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  EXPECT_EQ(bytes.substr(4096), record(eights, 0x66));

  // A longer file keeps its length and its other bytes.
  std::string big(6000, 'B');
  ASSERT_TRUE(vt::write_file(save, big));
  // Both a 6000-byte file and a negative offset are handled: the file keeps its length, and only
  // bytes 0..21 are replaced.
  m->password_offset = -5;  // counts as 0
  ASSERT_EQ(launcher_model_password_commit(m.get(), "8888 8888 8888"), 1);
  bytes = vt::read_file(save);
  ASSERT_EQ(bytes.size(), 6000u);
  EXPECT_EQ(bytes.substr(0, 22), record(eights, 0x66));
  EXPECT_EQ(bytes.substr(22), big.substr(22));
}

TEST(LauncherPassword, ReloadAcceptsOnlyValidRecords) {
  const unsigned char digits[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
  const unsigned char zero_digit[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 0};
  // Each bad case (check byte off by one, version 2, a 0 digit, a file one byte short of 22)
  // clears the shown text instead of keeping "old".
  struct Case {
    const char* name;
    std::string file;
    const char* shown;
  } cases[] = {
      {"valid", record(digits, 0x6A), "1234-5678-1234"},
      {"bad check byte", record(digits, 0x6B), ""},
      {"version 2", record(digits, 0x6A, 2), ""},
      {"digit 0", record(zero_digit, 0x6A), ""},
      {"short file", record(digits, 0x6A).substr(0, 21), ""},
  };
  for (const Case& c : cases) {
    vt::TempDir dir;
    std::string save = dir.file("game.sav");
    ASSERT_TRUE(vt::write_file(save, c.file));
    auto m = make_model();
    m->password_save_path = save.c_str();
    strcpy(m->password_text, "old");
    launcher_model_password_reload(m.get());
    EXPECT_STREQ(m->password_text, c.shown) << c.name;
  }
}

TEST(LauncherPassword, TextFileForm) {
  vt::TempDir dir;
  std::string path = dir.file("password.txt");
  auto m = make_model();
  m->password_text_path = path.c_str();
  // With a text path set, any single line is accepted as it stands and written with a trailing
  // newline.
  EXPECT_EQ(launcher_model_password_commit(m.get(), "any text 09"), 1);
  EXPECT_EQ(vt::read_file(path), "any text 09\n");
  EXPECT_STREQ(m->password_text, "any text 09");
  EXPECT_EQ(launcher_model_password_commit(m.get(), "two\nlines"), 0);
  EXPECT_EQ(vt::read_file(path), "any text 09\n");
  ASSERT_TRUE(vt::write_file(path, "first\r\nsecond\n"));
  // Reload shows only the first line, with its "\r\n" stripped.
  launcher_model_password_reload(m.get());
  EXPECT_STREQ(m->password_text, "first");
  // A null model is refused by commit, and reload simply returns.
  EXPECT_EQ(launcher_model_password_commit(nullptr, "1"), 0);
  launcher_model_password_reload(nullptr);
}

// ---- Console profiles ----

TEST(SystemProfiles, LookupAndConsoleFacts) {
  struct Case {
    const char* name;
    const char* id;
    int max_players;
    int buttons;
  } cases[] = {
      {"PLAYSTATION", "psx", 8, 24},        {"super nintendo", "snes", 2, 12},
      {"Genesis", "genesis", 4, 12},         {"FAMICOM DISK SYSTEM", "nes", 4, 8},
      {"GAME BOY COLOR", "gbc", 1, 8},       {"GAME BOY", "gb", 1, 8},
      {"GAME BOY ADVANCE", "gba", 1, 10},    {"NINTENDO 64", "n64", 4, 18},
      {"MASTER SYSTEM", "smsgg", 2, 12},     {"VIRTUAL BOY", "vb", 2, 12},
      {"NINTENDO DS", "nds", 1, 12},
  };
  // Lookup ignores case ("super nintendo"), and the limit passed out equals the profile's
  // max_players. Each button's index must match its place in the table.
  for (const Case& c : cases) {
    int limit = 0;
    const SystemProfile* p = launcher_profile_by_display_name(c.name, &limit);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_STREQ(p->id, c.id) << c.name;
    EXPECT_EQ(limit, c.max_players) << c.name;
    EXPECT_EQ(p->max_players, c.max_players) << c.name;
    EXPECT_EQ(p->pad_button_count, c.buttons) << c.name;
    for (int i = 0; i < p->pad_button_count; ++i) EXPECT_EQ(p->pad_buttons[i].index, i) << c.name;
  }
  // An unknown or null name gives null, and a null limit pointer is accepted.
  EXPECT_EQ(launcher_profile_by_display_name("SEGA SATURN", nullptr), nullptr);
  EXPECT_EQ(launcher_profile_by_display_name(nullptr, nullptr), nullptr);

  const SystemProfile& g = kSystemProfileGenesis;
  ASSERT_EQ(g.pad_mode_count, 2);
  EXPECT_STREQ(g.pad_modes[0].label, "3-Button");
  // Of the twelve buttons, the 3-Button mode activates the first 8 and the other mode all 12; the
  // last button, at index 11, is "Mode".
  EXPECT_EQ(g.pad_modes[0].active_buttons, 8);
  EXPECT_EQ(g.pad_modes[1].active_buttons, 12);
  EXPECT_STREQ(g.pad_buttons[11].name, "Mode");
  EXPECT_EQ(g.ws_cells_offered, 1);
  // Game Boy Color shares the Game Boy's buttons and screens, not its label.
  EXPECT_EQ(kSystemProfileGbc.pad_buttons, kSystemProfileGb.pad_buttons);
  EXPECT_EQ(kSystemProfileGbc.screen_kinds, kSystemProfileGb.screen_kinds);
  EXPECT_STRNE(kSystemProfileGbc.rom_pattern_label, kSystemProfileGb.rom_pattern_label);
  EXPECT_STREQ(kSystemProfileGb.screen_kinds[6], "Super Game Boy (No Border)");
  EXPECT_EQ(kSystemProfilePsx.disc_console, 1);
  EXPECT_EQ(kSystemProfilePsx.save_slot_count, 2);
  EXPECT_STREQ(kSystemProfilePsx.panels_settings[4], "hotkeys");
  // The panel list ends at a null entry, here right after "hotkeys".
  EXPECT_EQ(kSystemProfilePsx.panels_settings[5], nullptr);
  EXPECT_EQ(kSystemProfileN64.gamepad_bind_order[8], 14);
  EXPECT_EQ(kSystemProfileN64.tpak_capable, 1);
  EXPECT_EQ(kSystemProfile_smsgg.rom_pattern_count, 0);
  EXPECT_EQ(kSystemProfileSnes.id2, nullptr);
  // Hotkey masks as bit sets: SNES offers hotkeys 0-10, 14 and 15 (no solar keys).
  EXPECT_EQ(kSystemProfileSnes.hotkey_mask, 0x7FFu | (1u << 14) | (1u << 15));
  // (1u << 11) - 1 is 0x7FF, bits 0-10 only; unlike SNES, this mask has neither bit 14 nor bit 15.
  EXPECT_EQ(kSystemProfile_vb.hotkey_mask, (1u << 11) - 1);
}

}  // namespace
