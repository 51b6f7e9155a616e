// Player moderation list: a hand-edited file loaded, queried, changed and
// saved; forged entries through labels and bad ids; failed saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "recomp_moderation.h"
#include "tempdir.h"

namespace {

// The comment block every saved file opens with.
const char kHeader[] =
    "# Players you have chosen not to hear from, or not to meet.\n"
    "#\n"
    "# The key on the left is an opaque account id from the lobby server.\n"
    "# The name on the right is only a LABEL, so this file is readable --\n"
    "# it is never matched on, and it is whatever the player was last\n"
    "# called. Renaming does not escape this list, and nobody inherits an\n"
    "# entry by taking a name.\n"
    "#\n"
    "#   [ignored]  their chat is hidden\n"
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to\n"
    "#              pair you\n"
    "#\n"
    "# Written by the launcher; safe to edit by hand while it is closed.\n";

using Entry = std::tuple<std::string, std::string, int>;

// Snapshots the list in index order through recomp_moderation_count and recomp_moderation_get;
// level starts at -1, so a get that fails to write it shows up in the comparison.
std::vector<Entry> entries() {
  std::vector<Entry> out;
  for (int i = 0; i < recomp_moderation_count(); ++i) {
    char id[64], label[80];
    int level = -1;
    EXPECT_EQ(recomp_moderation_get(i, id, sizeof id, label, sizeof label, &level), 1);
    out.emplace_back(id, label, level);
  }
  return out;
}

// Lists a folder unsorted, and the tests compare it only with zero or one name, where order cannot
// matter.
std::vector<std::string> files_in(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// Runs first in this program: nothing has been loaded yet.
TEST(Moderation, SaveBeforeLoadWritesNothing) {
  // The working folder is moved into a fresh temporary one so that a file written to a relative
  // path would be seen, and it is restored at the end.
  vt::TempDir dir;
  std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(recomp_moderation_save(), -1);
  // A change made before any load must not create a file in the working folder.
  recomp_moderation_set("someone", "Someone", 2);
  EXPECT_TRUE(files_in(dir.path()).empty());
  std::filesystem::current_path(cwd);
}

TEST(Moderation, HandEditedFileLoadedQueriedSaved) {
  vt::TempDir dir;
  const std::string path = dir.file("moderation.ini");
  // The file covers the loader's rules: lines before a section, comment lines, blank lines and
  // unknown or wrongly cased sections are skipped; CR and surrounding spaces are trimmed; a line
  // with no id is dropped, one with no '=' gets an empty label, and only the first '=' splits a
  // line. The forty-character id does not appear after loading.
  ASSERT_TRUE(vt::write_file(path,
                             "zed = Before any section\n"
                             "# my list\n"
                             "; old note\n"
                             "\n"
                             "[ignored]\r\n"
                             "  alice01 = Alice  \r\n"
                             "bob02=Bob\n"
                             "abc=\n"
                             "=Nobody\n"
                             "[Ignored]\n"
                             "skipped1 = Wrong case section\n"
                             "[blocked]\n"
                             "carol03 = Carol = the Great\n"
                             "a123456789012345678901234567890123456789 = Forty characters\n"
                             "dave04\n"
                             "alice01 = Alice again\n"
                             "[friends]\n"
                             "eve05 = Eve\n"));
  // The argument is the folder, and the list is read from moderation.ini inside it, which later
  // saves rewrite.
  recomp_moderation_load(dir.path().c_str());
  // alice01 listed twice: one entry, where and as it first came.
  EXPECT_EQ(entries(), (std::vector<Entry>{{"alice01", "Alice", 1},
                                           {"bob02", "Bob", 1},
                                           {"abc", "", 1},
                                           {"carol03", "Carol = the Great", 2},
                                           {"dave04", "", 2}}));
  // Levels are 0 for unlisted, 1 for ignored and 2 for blocked; ids match exactly and with case,
  // so "ALICE01" is unlisted.
  struct Query {
    const char* id;
    int level, ignored, blocked;
  } queries[] = {
      {"alice01", 1, 1, 0},  // the first line wins
      {"carol03", 2, 1, 1},  // blocked counts as ignored
      {"abc", 1, 1, 0},      {"zed", 0, 0, 0},   {"skipped1", 0, 0, 0}, {"eve05", 0, 0, 0},
      {"", 0, 0, 0},         {"ALICE01", 0, 0, 0},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(q.id);
    EXPECT_EQ(recomp_moderation_level(q.id), q.level);
    EXPECT_EQ(recomp_moderation_is_ignored(q.id), q.ignored);
    EXPECT_EQ(recomp_moderation_is_blocked(q.id), q.blocked);
  }
  EXPECT_EQ(recomp_moderation_level(nullptr), 0);
  // An index outside 0 to count-1 returns 0, even with every output null.
  EXPECT_EQ(recomp_moderation_get(5, nullptr, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(recomp_moderation_get(-1, nullptr, 0, nullptr, 0, nullptr), 0);

  // Blocked ids joined: "carol03;dave04" is 14 bytes; whole ids only.
  struct Joined {
    size_t size;
    const char* text;
  } joined[] = {{64, "carol03;dave04"}, {15, "carol03;dave04"}, {14, "carol03"}, {8, "carol03"}, {7, ""}, {1, ""}};
  // The return is always the full length, 14, whatever the buffer, and only whole ids separated by
  // ';' are copied. Size 15 fits all 14 characters and the terminator; size 14 does not, so dave04
  // is dropped and "carol03" remains; below 8 nothing fits and the text is empty.
  for (const Joined& j : joined) {
    SCOPED_TRACE(j.size);
    char buf[64];
    // The 'x' fill makes a missing terminator fail the string comparison.
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(recomp_moderation_blocked_list(buf, j.size), 14u);
    EXPECT_STREQ(buf, j.text);
  }
  // With no buffer the call still reports the length, so a caller can size one first.
  EXPECT_EQ(recomp_moderation_blocked_list(nullptr, 0), 14u);

  // Saving writes the header, then [ignored] before [blocked], each entry as "id = label" with
  // uniform spacing, and an empty label is still followed by " = ".
  ASSERT_EQ(recomp_moderation_save(), 0);
  EXPECT_EQ(vt::read_file(path), std::string(kHeader) +
                                     "\n[ignored]\n"
                                     "alice01 = Alice\n"
                                     "bob02 = Bob\n"
                                     "abc = \n"
                                     "\n[blocked]\n"
                                     "carol03 = Carol = the Great\n"
                                     "dave04 = \n");

  // Removing the first entry moves the last entry into its place; one
  // removal clears the id that was listed twice.
  recomp_moderation_set("alice01", nullptr, 0);
  EXPECT_EQ(recomp_moderation_level("alice01"), 0);
  recomp_moderation_set("bob02", "", 2);          // empty label keeps "Bob"
  recomp_moderation_set("frank06", "Frank", 1);   // appended
  recomp_moderation_set("ghost", "Ghost", 0);     // not listed: nothing
  // Changing bob02's level keeps its slot, and new ids go to the end.
  EXPECT_EQ(entries(), (std::vector<Entry>{{"dave04", "", 2},
                                           {"bob02", "Bob", 2},
                                           {"abc", "", 1},
                                           {"carol03", "Carol = the Great", 2},
                                           {"frank06", "Frank", 1}}));
  // Each set also saves: the reloaded order is the file's, with ignored entries first and blocked
  // ones after, each group in the in-memory order shown above.
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(entries(), (std::vector<Entry>{{"abc", "", 1},
                                           {"frank06", "Frank", 1},
                                           {"dave04", "", 2},
                                           {"bob02", "Bob", 2},
                                           {"carol03", "Carol = the Great", 2}}));
  // No temporary file is left next to the list after those saves.
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"moderation.ini"});
}

TEST(Moderation, LabelsCannotForgeEntriesAndBadIdsAreRefused) {
  vt::TempDir dir;
  recomp_moderation_load(dir.path().c_str());
  // This label tries to open a [blocked] section on a line of its own, and after reloading it must
  // still be one label.
  recomp_moderation_set("mallory", "Mal\n[blocked]\nvictim = x", 1);
  recomp_moderation_set("tabby", "Tab\tby\r", 2);
  // The file as saved by the two sets above; the refused ids below must leave it byte for byte the
  // same.
  const std::string before = vt::read_file(dir.file("moderation.ini"));
  // Each id here has '=' or ';', surrounding space, a leading '#', ';' or '[', or a control or DEL
  // byte, so none of them can be stored.
  for (const char* bad : {"a=b", "a;b", " a", "a ", "#a", ";a", "[a", "a\nb", "a\tb", "a\x7f"}) {
    SCOPED_TRACE(bad);
    recomp_moderation_set(bad, "X", 2);
    EXPECT_EQ(recomp_moderation_level(bad), 0);
  }
  EXPECT_EQ(recomp_moderation_count(), 2);
  EXPECT_EQ(vt::read_file(dir.file("moderation.ini")), before);

  recomp_moderation_load(dir.path().c_str());
  // On saving, line breaks, tabs and CRs in labels became '?', so no label reaches a second line.
  EXPECT_EQ(entries(), (std::vector<Entry>{{"mallory", "Mal?[blocked]?victim = x", 1}, {"tabby", "Tab?by?", 2}}));
  EXPECT_EQ(recomp_moderation_level("victim"), 0);
}

// Ids are cut to 39 characters and labels to 63, and the table holds at most 512 entries.
TEST(Moderation, LongIdsAndFullTable) {
  vt::TempDir dir;
  recomp_moderation_load(dir.path().c_str());
  std::string forty(40, 'q');
  recomp_moderation_set(forty.c_str(), "Long", 1);
  recomp_moderation_set(forty.c_str(), "Long", 2);  // the same cut id: still one entry
  EXPECT_EQ(entries(), (std::vector<Entry>{{std::string(39, 'q'), "Long", 2}}));
  std::string long_label(100, 'L');
  recomp_moderation_set("x", long_label.c_str(), 1);
  // entries()[1] is the "x" entry, appended after the cut id.
  EXPECT_EQ(std::get<1>(entries()[1]), std::string(63, 'L'));

  std::string text = "[blocked]\n";
  // The lines run from id0 to id512, so the last one finds the table full and is dropped on load.
  for (int i = 0; i < 513; ++i) text += "id" + std::to_string(i) + " = n\n";
  ASSERT_TRUE(vt::write_file(dir.file("moderation.ini"), text));
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(recomp_moderation_count(), 512);
  EXPECT_EQ(recomp_moderation_level("id511"), 2);
  EXPECT_EQ(recomp_moderation_level("id512"), 0);
  recomp_moderation_set("newcomer", "N", 1);
  EXPECT_EQ(recomp_moderation_count(), 512);
  EXPECT_EQ(recomp_moderation_level("newcomer"), 0);
}

// An id listed many times takes one slot (the first line's), so a full file
// of repeats leaves room for others, and a single unblock clears it.
TEST(Moderation, RepeatedIdsTakeOneEntry) {
  // Only the first spam line counts: the other 599 and the later [ignored] line neither add
  // entries nor change its level or label.
  vt::TempDir dir;
  std::string text = "[blocked]\n";
  for (int i = 0; i < 600; ++i) text += "spam = Spam " + std::to_string(i) + "\n";
  text += "[ignored]\nspam = Last\nother = Other\n";
  ASSERT_TRUE(vt::write_file(dir.file("moderation.ini"), text));
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(entries(), (std::vector<Entry>{{"spam", "Spam 0", 2}, {"other", "Other", 1}}));
  // Removal saves, so every spam line is gone from the file and reloading leaves only "other".
  recomp_moderation_set("spam", nullptr, 0);
  EXPECT_EQ(recomp_moderation_level("spam"), 0);
  recomp_moderation_load(dir.path().c_str());
  EXPECT_EQ(recomp_moderation_level("spam"), 0);
  EXPECT_EQ(recomp_moderation_count(), 1);
}

TEST(Moderation, FailedReadsAndWritesLoseNothing) {
  vt::TempDir dir;
  // The list's path is taken by a folder: reading fails, so nothing may be saved.
  std::filesystem::create_directory(dir.path() / "moderation.ini");
  recomp_moderation_load(dir.path().c_str());
  // Save refuses because the last load failed, so it cannot overwrite a list it never read.
  EXPECT_EQ(recomp_moderation_save(), -1);
  std::filesystem::remove(dir.path() / "moderation.ini");

  // A write that cannot replace the file reports -1 and leaves no temporary.
  recomp_moderation_load(dir.path().c_str());
  recomp_moderation_set("kept", "Kept", 1);
  ASSERT_EQ(files_in(dir.path()), std::vector<std::string>{"moderation.ini"});
  std::filesystem::remove(dir.path() / "moderation.ini");
  // A non-empty folder now sits at the list's path, so the file cannot be replaced.
  std::filesystem::create_directory(dir.path() / "moderation.ini");
  std::filesystem::create_directory(dir.path() / "moderation.ini" / "inside");
  EXPECT_EQ(recomp_moderation_save(), -1);
  EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"moderation.ini"});
  // The folder and its contents survive the failed save.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "moderation.ini" / "inside"));

  // A folder path that does not fit is refused, not cut.
  std::string deep = dir.path().string() + "/" + std::string(1010, 'd');
  recomp_moderation_load(deep.c_str());
  EXPECT_EQ(recomp_moderation_count(), 0);
  EXPECT_EQ(recomp_moderation_save(), -1);
}

}  // namespace
