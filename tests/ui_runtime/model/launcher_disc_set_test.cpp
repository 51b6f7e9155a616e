// Disc sets: locating sibling discs by name, matching the current image to
// a slot, per-disc paths, and the disc identity record.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "model/launcher_model.h"
#include "media_fixture.h"
#include "tempdir.h"

using media_test::make_model;

namespace {

// One slot of a disc set as a case gives it: the host's disc number and up to two relative paths,
// which DiscSet turns into absolute paths inside the test folder.
struct DiscSpec {
  int number;
  const char* suggested;  // relative to the test folder; "" = none
  const char* user;       // the user's path, relative; "" = none
};

// Holds the host's disc list for one model.
struct DiscSet {
  // Absolute suggested paths are kept here because each entry holds a pointer into one of these
  // strings, so the set must stay alive as long as the model reads its discs.
  std::vector<std::string> suggested;
  std::vector<LauncherDiscEntry> entries;
  DiscSet(const vt::TempDir& dir, const std::vector<DiscSpec>& specs, LauncherModel* m) {
    // All suggested paths are stored before any entry takes a c_str(), since a later push_back
    // could move the strings and leave earlier pointers dangling; an empty spec stays "" and
    // becomes a null path below.
    for (const DiscSpec& s : specs) suggested.push_back(*s.suggested ? dir.file(s.suggested) : "");
    for (size_t i = 0; i < specs.size(); ++i) {
      // Each entry gets the host number and the suggested path, or nullptr when the spec has none.
      entries.push_back({specs[i].number, nullptr, suggested[i].empty() ? nullptr : suggested[i].c_str()});
      // A user path goes into the model's own buffer for slot i, so slot index and spec index stay
      // aligned.
      if (*specs[i].user) strcpy(m->disc_slot_path[i], dir.file(specs[i].user).c_str());
    }
    // The model borrows the entries' storage rather than copying it.
    m->discs = entries.data();
    m->disc_count = (int)entries.size();
    m->disc_slot_selected = 0;
  }
};

// Each case builds a set in which some slots already have paths, creates the listed files, then
// checks how many empty slots the autofill fills and which path each slot reports. In the first
// case slot 0 holds "Game (Disc 1).cue" as disc 1; putting 2 in place of its number gives "Game
// (Disc 2).cue", which exists, so one slot is filled.
TEST(LauncherDiscSet, AutofillSiblingDiscs) {
  // In the case whose host numbers are all 0, slot 0's suggestion does not exist, so slot 1's
  // "Game CD2.iso" is the reference, and slots 0 and 2 end with CD1 and CD3, the missing
  // suggestion included. "Saga disc 12" fills nothing although "Saga disc 22" exists.
  struct Case {
    const char* name;
    std::vector<DiscSpec> discs;
    std::vector<const char*> files;      // created before the call
    // Expected return value: how many slots were given a path.
    int filled;
    std::vector<const char*> paths;      // expected disc paths afterwards ("" = none)
  } cases[] = {
      {"word and blank keep their case",
       {{1, "", "Game (Disc 1).cue"}, {2, "", ""}},
       {"Game (Disc 1).cue", "Game (Disc 2).cue"}, 1,
       {"Game (Disc 1).cue", "Game (Disc 2).cue"}},
      {"sibling file missing",
       {{1, "", "Game (Disc 1).cue"}, {2, "", ""}}, {"Game (Disc 1).cue"}, 0,
       {"Game (Disc 1).cue", ""}},
      {"no blank between word and number",
       {{1, "game_cd1.bin", ""}, {2, "", ""}}, {"game_cd1.bin", "game_cd2.bin"}, 1,
       {"game_cd1.bin", "game_cd2.bin"}},
      {"disc 12 is not disc 1",
       {{1, "", "Saga disc 12.bin"}, {2, "", ""}}, {"Saga disc 12.bin", "Saga disc 22.bin"}, 0,
       {"Saga disc 12.bin", ""}},
      {"same disc number is never filled from itself",
       {{1, "", "Twin Disc 1.iso"}, {1, "", ""}}, {"Twin Disc 1.iso"}, 0,
       {"Twin Disc 1.iso", ""}},
      {"every match in the path is replaced",
       {{1, "", "DISC 1/Game DISC 1.cue"}, {2, "", ""}},
       {"DISC 1/Game DISC 1.cue", "DISC 2/Game DISC 2.cue"}, 1,
       {"DISC 1/Game DISC 1.cue", "DISC 2/Game DISC 2.cue"}},
      {"reference is the first located slot; numbers from the host",
       {{0, "missing1.iso", ""}, {0, "", "Game CD2.iso"}, {0, "", ""}},
       {"Game CD1.iso", "Game CD2.iso", "Game CD3.iso"}, 2,
       {"Game CD1.iso", "Game CD2.iso", "Game CD3.iso"}},
      {"two-digit disc number",
       {{1, "", "Epic Disc 1.chd"}, {10, "", ""}}, {"Epic Disc 1.chd", "Epic Disc 10.chd"}, 1,
       {"Epic Disc 1.chd", "Epic Disc 10.chd"}},
      {"a located slot is left alone",
       {{1, "", "A Disc 1.cue"}, {2, "", "mine.cue"}}, {"A Disc 1.cue", "A Disc 2.cue", "mine.cue"},
       0, {"A Disc 1.cue", "mine.cue"}},
      {"a directory is not a disc",
       {{1, "", "Dir Disc 1"}, {2, "", ""}}, {}, 0, {"Dir Disc 1", ""}},
  };
  for (const Case& c : cases) {
    vt::TempDir dir;
    for (const char* f : c.files) {
      std::string path = dir.file(f);
      // For flat names the folder is the test folder itself and mkdir fails on it harmlessly; only
      // the "DISC 1/" case needs a new folder.
      std::string folder = path.substr(0, path.rfind('/'));
      mkdir(folder.c_str(), 0755);
      ASSERT_TRUE(vt::write_file(path, "image")) << c.name;
    }
    // Folders named like discs 1 and 2 exist in every case; only the last case points at one, and
    // its expected result shows a folder never counts as a sibling disc.
    mkdir(dir.file("Dir Disc 1").c_str(), 0755);
    mkdir(dir.file("Dir Disc 2").c_str(), 0755);
    auto m = make_model(&kSystemProfilePsx);
    DiscSet set(dir, c.discs, m.get());
    // Index 5 is past the last slot of every set here, which has at most three.
    m->disc_slot_selected = 5;  // no slot selected: filling never changes the image
    EXPECT_EQ(launcher_model_autofill_sibling_discs(m.get()), c.filled) << c.name;
    for (size_t i = 0; i < c.paths.size(); ++i) {
      // Expected paths are absolute in the test folder; "" means the slot reports no path.
      std::string want = *c.paths[i] ? dir.file(c.paths[i]) : "";
      EXPECT_EQ(launcher_model_disc_path(m.get(), (int)i), want) << c.name << " slot " << i;
    }
    // The image stays empty, so filling slots never loaded one as the current image.
    EXPECT_STREQ(m->rom_path, "") << c.name;
  }
  // A folder named like a disc is not a ready disc.
  vt::TempDir dir;
  // A folder whose name ends in .cue, used as slot 0's path.
  mkdir(dir.file("Folder.cue").c_str(), 0755);
  auto f = make_model(&kSystemProfilePsx);
  // Slot 1 has no path at all, so neither slot can be ready and the count stays 0.
  LauncherDiscEntry folder_entry[2] = {{1, nullptr, nullptr}, {2, nullptr, nullptr}};
  // Kept in a local string because the entry stores only its c_str().
  std::string folder = dir.file("Folder.cue");
  folder_entry[0].path = folder.c_str();
  f->discs = folder_entry;
  f->disc_count = 2;
  // Slot 0's path exists, yet it is not ready because it is a folder.
  EXPECT_EQ(launcher_model_disc_ready(f.get(), 0), 0);
  EXPECT_EQ(launcher_model_discs_ready_count(f.get()), 0);

  // A model with no disc list and a null model both fill nothing and return 0.
  auto single = make_model(&kSystemProfilePsx);
  EXPECT_EQ(launcher_model_autofill_sibling_discs(single.get()), 0);
  EXPECT_EQ(launcher_model_autofill_sibling_discs(nullptr), 0);
}

// Each case starts from a two-slot set (host numbers 0 and 7, files never created) and sets an
// image, which picks the slot whose path it matches, exactly or by file-name stem regardless of
// folder, extension and letter case. "/elsewhere/QUEST (DISC 2).BIN" shares the stem "Quest (Disc
// 2)" with s2, so slot 1 is selected, selected_disc becomes 7 and the slot still reports s2.
TEST(LauncherDiscSet, ImageSelectsItsSlot) {
  vt::TempDir dir;
  std::string s1 = dir.file("a/Quest (Disc 1).cue"), s2 = dir.file("b/Quest (Disc 2).cue");
  // When nothing matches, the selected slot keeps its index and takes the image as its path; an
  // out-of-range selection (9 of 2 slots) first falls back to slot 0. For slot 0, whose host
  // number is 0, selected_disc reads 1.
  struct Case {
    const char* name;
    int selected_before;
    std::string image;
    int selected;           // slot afterwards
    int disc_number;        // settings.selected_disc
    std::string slot_path;  // path of the selected slot afterwards
  } cases[] = {
      {"exact path", 1, s1, 0, 1, s1},
      {"same stem in another folder and case", 0, "/elsewhere/QUEST (DISC 2).BIN", 1, 7, s2},
      {"no slot matches", 1, "/x/unrelated.cue", 1, 7, "/x/unrelated.cue"},
      {"selected slot out of range becomes 0", 9, "/x/unrelated.cue", 0, 1, "/x/unrelated.cue"},
  };
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    LauncherDiscEntry entries[2] = {{0, nullptr, s1.c_str()}, {7, nullptr, s2.c_str()}};
    m->discs = entries;
    m->disc_count = 2;
    m->disc_slot_selected = c.selected_before;
    launcher_model_set_rom(m.get(), c.image.c_str());
    EXPECT_EQ(m->disc_slot_selected, c.selected) << c.name;
    EXPECT_EQ(m->settings.selected_disc, c.disc_number) << c.name;
    EXPECT_EQ(launcher_model_disc_path(m.get(), c.selected), c.slot_path) << c.name;
  }
  // Without a disc list there is no slot to select, so the selection becomes -1 whatever it was
  // before.
  auto none = make_model(&kSystemProfilePsx);
  none->disc_slot_selected = 3;
  launcher_model_set_rom(none.get(), "/x/game.cue");
  EXPECT_EQ(none->disc_slot_selected, -1);
}

TEST(LauncherDiscSet, SelectAndSetDiscPaths) {
  vt::TempDir dir;
  std::string d1 = dir.file("One.cue"), d2 = dir.file("Two.cue");
  ASSERT_TRUE(vt::write_file(d1, "1111"));
  ASSERT_TRUE(vt::write_file(d2, "22222222"));
  LauncherDiscEntry entries[2] = {{1, nullptr, d1.c_str()}, {2, nullptr, d2.c_str()}};
  auto m = make_model(&kSystemProfilePsx);
  m->discs = entries;
  m->disc_count = 2;
  m->disc_slot_selected = 0;
  // The image is slot 0's own path, so slot 0 stays selected and selected_disc becomes its host
  // number 1.
  launcher_model_set_rom(m.get(), d1.c_str());
  EXPECT_EQ(m->settings.selected_disc, 1);

  // Selecting the current slot does not touch the image (job_error survives).
  strcpy(m->job_error, "marker");
  launcher_model_select_disc(m.get(), 0);
  EXPECT_STREQ(m->job_error, "marker");
  // Index 2 is past the two slots; the call changes nothing.
  launcher_model_select_disc(m.get(), 2);  // out of range
  EXPECT_STREQ(m->rom_path, d1.c_str());

  // Selecting another slot loads its path as the image and its host number as selected_disc.
  launcher_model_select_disc(m.get(), 1);
  EXPECT_STREQ(m->rom_path, d2.c_str());
  EXPECT_EQ(m->settings.selected_disc, 2);

  // A new path for another slot leaves the image; for the selected one it follows.
  std::string other = dir.file("Other.cue");
  ASSERT_TRUE(vt::write_file(other, "o"));
  // Slot 1 is the selected one, so only slot 0's path changes.
  launcher_model_set_disc_path(m.get(), 0, other.c_str());
  EXPECT_STREQ(launcher_model_disc_path(m.get(), 0), other.c_str());
  EXPECT_STREQ(m->rom_path, d2.c_str());
  std::string mine = dir.file("Mine.cue");
  ASSERT_TRUE(vt::write_file(mine, "m"));
  // Slot 1 is selected, so its new path also becomes the image.
  launcher_model_set_disc_path(m.get(), 1, mine.c_str());
  EXPECT_STREQ(m->rom_path, mine.c_str());
  // The empty text returns slot 1 to the host's suggestion.
  launcher_model_set_disc_path(m.get(), 1, nullptr);
  EXPECT_STREQ(m->rom_path, d2.c_str());
}

// Slot 1's host path is refused when selected: one case gives it a path of over 600 characters,
// the other an SBI file with no disc to pair it with. Each time the refusal sets job_error, while
// the selection, the disc number and the image stay on slot 0.
TEST(LauncherDiscSet, RefusedImageKeepsTheSelectedDisc) {
  struct Case {
    const char* name;
    std::string second;  // the host's path of disc 2
  } cases[] = {
      {"path too long", "/" + std::string(600, 'd') + ".cue"},
      {"subchannel file with nothing to pair it", "/discs/Two.sbi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt::TempDir dir;
    std::string d1 = dir.file("One.cue");
    ASSERT_TRUE(vt::write_file(d1, "1111"));
    LauncherDiscEntry entries[2] = {{1, nullptr, d1.c_str()}, {2, nullptr, c.second.c_str()}};
    auto m = make_model(&kSystemProfilePsx);
    m->discs = entries;
    m->disc_count = 2;
    m->disc_slot_selected = 0;
    launcher_model_set_rom(m.get(), d1.c_str());
    // No error before the selection, so any text afterwards comes from the refusal.
    ASSERT_STREQ(m->job_error, "");

    launcher_model_select_disc(m.get(), 1);
    EXPECT_STRNE(m->job_error, "") << "the refusal is shown";
    EXPECT_EQ(m->disc_slot_selected, 0);
    EXPECT_EQ(launcher_model_disc_selected(m.get()), 0);
    EXPECT_EQ(m->settings.selected_disc, 1);
    EXPECT_STREQ(m->rom_path, d1.c_str());
  }
}

int g_pair_calls;
std::string g_pair_image;
// Pairing callback: counts its calls, records the image it was handed, writes "<image>.paired.cue"
// as the result and reports success with 1.
int pair_sbi(const char* image, const char* sbi, char* out, size_t out_size, char* err,
             size_t err_size) {
  ++g_pair_calls;
  g_pair_image = image;
  snprintf(out, out_size, "%s.paired.cue", image);
  return 1;
}

TEST(LauncherDiscSet, SubchannelFileForADisc) {
  auto m = make_model(&kSystemProfilePsx);
  LauncherDiscEntry entries[2] = {{1, nullptr, "/d/one.cue"}, {2, nullptr, nullptr}};
  m->discs = entries;
  m->disc_count = 2;
  m->disc_slot_selected = 0;
  g_pair_calls = 0;
  // With no sbi_callback set, the SBI is refused with a message and nothing is paired.
  launcher_model_set_disc_path(m.get(), 0, "/d/one.sbi");
  EXPECT_STREQ(m->job_error, "Select a supported disc first, then select its matching SBI file.");
  EXPECT_EQ(g_pair_calls, 0);

  m->sbi_callback = pair_sbi;
  // Slot 1 has neither host nor user path, so there is nothing to pair with. Its path stays "", so
  // the upper-case .SBI was still handled as a subchannel file rather than stored as a disc path.
  launcher_model_set_disc_path(m.get(), 1, "/d/two.SBI");  // disc 2 has no path yet
  EXPECT_EQ(g_pair_calls, 0);
  EXPECT_STREQ(launcher_model_disc_path(m.get(), 1), "");

  // Now the callback gets slot 0's image, not the SBI, and its output replaces the slot's path;
  // slot 0 is selected, so the image follows.
  launcher_model_set_disc_path(m.get(), 0, "/d/one.sbi");
  EXPECT_EQ(g_pair_calls, 1);
  EXPECT_EQ(g_pair_image, "/d/one.cue");
  EXPECT_STREQ(launcher_model_disc_path(m.get(), 0), "/d/one.cue.paired.cue");
  EXPECT_STREQ(m->rom_path, "/d/one.cue.paired.cue");
}

// [SECTION] Disc identity

DiscIdentity g_identity;
// Answer returned by fake_identify; 0 is the case where the game cannot identify the disc.
int g_identify_answer;
// Hands back the whole g_identity record and the preset answer, whatever the path.
int fake_identify(const char* path, DiscIdentity* out) {
  *out = g_identity;
  return g_identify_answer;
}

// Profile hook that always succeeds with a fixed serial and verdict 2.
bool hook_identify(LauncherModel*, DiscIdentity* out) {
  strcpy(out->serial, "HOOK-00002");
  out->verdict = 2;
  return true;
}

// Nothing here sets disc_identify, so the identity is the fallback. Region is cut to 7 characters
// ("NTSC-JAPAN" becomes "NTSC-JA"); a null or empty region becomes "NTSC-U"; without an image
// every field is empty and the verdict is 0. iso_header_ok equals the verdict in each row, and
// netplay_identity_ok stays 0, so net play refuses the disc even with netplay_available set.
TEST(LauncherDiscSet, IdentityFallbackAndNetplay) {
  struct Case {
    const char* name;
    const char* region;
    bool have_image;
    const char* serial_shape;  // "fallback" or an exact serial
    const char* region_out;
    int verdict;
  } cases[] = {
      {"host region", "PAL", true, "fallback", "PAL", 1},
      {"region cut to 7 characters", "NTSC-JAPAN", true, "fallback", "NTSC-JA", 1},
      {"no region", nullptr, true, "fallback", "NTSC-U", 1},
      {"empty region", "", true, "fallback", "NTSC-U", 1},
      {"no image", "PAL", false, "", "", 0},
  };
  for (const Case& c : cases) {
    auto m = make_model(&kSystemProfilePsx);
    m->region = c.region;
    m->netplay_available = 1;
    // An empty path means no image.
    launcher_model_set_rom(m.get(), c.have_image ? "/d/game.cue" : "");
    const DiscIdentity& id = m->disc_identity;
    if (std::string(c.serial_shape) == "fallback") {
      ASSERT_EQ(strlen(id.serial), 10u) << c.name;
      for (int i = 0; i < 10; ++i) {
        char ch = id.serial[i];
        // Positions 0 to 3 must be capital letters, 4 a dash and 5 to 9 digits.
        bool ok = i < 4 ? (ch >= 'A' && ch <= 'Z') : i == 4 ? ch == '-' : (ch >= '0' && ch <= '9');
        EXPECT_TRUE(ok) << c.name << " serial " << id.serial;
      }
    } else {
      EXPECT_STREQ(id.serial, c.serial_shape) << c.name;
    }
    EXPECT_STREQ(id.region, c.region_out) << c.name;
    EXPECT_EQ(id.verdict, c.verdict) << c.name;
    EXPECT_EQ(id.iso_header_ok, c.verdict) << c.name;
    EXPECT_EQ(id.netplay_identity_ok, 0) << c.name;
    EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 0) << c.name;
  }
}

TEST(LauncherDiscSet, IdentityFromTheGame) {
  // A record filled to the brim without terminators is copied with bounds.
  memset(&g_identity, 'A', sizeof g_identity);
  g_identity.iso_header_ok = 5;
  g_identity.verdict = 1;
  g_identity.track_count = 3;
  g_identity.netplay_identity_ok = 1;
  g_identity.sbi_state = 2;
  g_identify_answer = 1;
  auto m = make_model(&kSystemProfilePsx);
  m->disc_identify = fake_identify;
  launcher_model_set_rom(m.get(), "/d/game.cue");
  const DiscIdentity& id = m->disc_identity;
  // Each string ends up cut short of its field so that it ends in a terminator: 15, 7, 64 and 159
  // characters.
  EXPECT_EQ(strlen(id.serial), 15u);
  EXPECT_EQ(strlen(id.region), 7u);
  EXPECT_EQ(strlen(id.identity_digest), 64u);
  EXPECT_EQ(strlen(id.note), 159u);
  // The game's iso_header_ok of 5 is stored as 1.
  EXPECT_EQ(id.iso_header_ok, 1);
  EXPECT_EQ(id.track_count, 3);
  EXPECT_EQ(id.sbi_state, 2);
  EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 0);  // net play not available
  m->netplay_available = 1;
  // With net play available, verdict 1 together with the game's netplay_identity_ok of 1 is
  // enough.
  EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 1);
  m->disc_identity.verdict = 2;  // verified with warnings is not enough for net play
  EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 0);

  // The game cannot identify: the profile's hook is asked, then the fallback.
  g_identify_answer = 0;
  // A copy of the profile, so the shared kSystemProfilePsx never gets the hook.
  SystemProfile hooked = kSystemProfilePsx;
  hooked.identify_hook = hook_identify;
  m->profile = &hooked;
  launcher_model_set_rom(m.get(), "/d/game.cue");
  EXPECT_STREQ(m->disc_identity.serial, "HOOK-00002");
  EXPECT_EQ(m->disc_identity.verdict, 2);
  // Back on the plain profile, with the game still unable to answer, the fallback runs: verdict 1
  // and region NTSC-U, as m->region is not set in this test.
  m->profile = &kSystemProfilePsx;
  launcher_model_set_rom(m.get(), "/d/game.cue");
  EXPECT_EQ(m->disc_identity.verdict, 1);
  EXPECT_STREQ(m->disc_identity.region, "NTSC-U");
}

}  // namespace
