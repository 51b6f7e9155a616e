// The mods pages' rules without a window: search, integer values, the
// author line, which links open, the message line and records the game
// fills badly.
#include "launcher/mods_common.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>

#include "fake_mods.h"
#include "launcher/opener.h"
#include "recompui_services.h"

namespace {

using fake_mods::Fake;

// The cases expect the query to match as one substring of the record's texts, not word by word:
// "texture pack" matches and "pack texture" does not. The hits "pack hdpack" and "hdpack ann" span
// the name, id and authors, so those texts are searched joined by single spaces in that order.
TEST(ModSearch, OneSubstringWithAsciiCaseFolded) {
  fake_mods::Package p = fake_mods::package("tp", "Tex", "1");
  fake_mods::set(p.rec.name, "HD Pack");
  fake_mods::set(p.rec.id, "hdpack");
  fake_mods::set(p.rec.authors, "Ann");
  // The description holds UTF-8 letters, so the cases can show that only ASCII letters fold:
  // lower-case "\xC3\xA9t\xC3\xA9" misses the capital in the text.
  fake_mods::set(p.rec.description, "A texture pack for \xC3\x89t\xC3\xA9");
  struct Case {
    const char* query;
    bool match;
  } cases[] = {
      {"", true},
      {"tex", true},
      {"TEX", true},
      {"texture pack", true},
      {"pack texture", false},
      {"hdpack ann", true},
      {"pack hdpack", true},
      {"\xC3\xA9t\xC3\xA9", false /* only ASCII folds */},
      {"\xC3\x89t\xC3\xA9", true},
      {"zzz", false},
  };
  // Each query goes into the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(mod_text_matches(c.query, p.rec), c.match) << c.query;
  // A null query matches like the empty one.
  EXPECT_TRUE(mod_text_matches(nullptr, p.rec));
}

TEST(ModSearch, UnterminatedFieldsAreReadToTheirEnd) {
  RecompLauncherCModPackage p;
  // Every byte is 'x', so no field ends in a zero. A match must stop at each field's size. "xxx
  // xxx" still matching shows that a space separates fields that run to their end.
  memset(&p, 'x', sizeof p);
  EXPECT_TRUE(mod_text_matches("xxx xxx", p));
  EXPECT_FALSE(mod_text_matches("y", p));
}

// Value-initialised, so every field other than kind and the range starts zeroed.
RecompLauncherCModOption int_option(int64_t min, int64_t max, int64_t step) {
  RecompLauncherCModOption o{};
  o.kind = 2;
  o.min = min;
  o.max = max;
  o.step = step;
  return o;
}

// The cases fit one rule: text that does not read wholly as an integer counts as zero, and the
// result is clamped into min..max. The empty text gives 0 in -5..5 rather than -5, while "abc",
// "42x" and " 42" give 10 in 10..100. When max is below min, min wins.
TEST(ModIntegerOption, ValueTextIsReadIntoTheRange) {
  struct Case {
    int64_t min, max;
    const char* text;
    int64_t want;
  } cases[] = {
      {10, 100, "abc", 10},
      {10, 100, "42", 42},
      {10, 100, "1000", 100},
      {10, 100, "", 10},
      {-5, 5, "", 0},
      {10, 100, "42x", 10},
      {10, 100, " 42", 10},
      {-5, 5, "-3", -3},
      {0, INT64_MAX, "99999999999999999999", 0},  // 20 digits overflow: min
      {INT64_MIN, INT64_MAX, "-9223372036854775808", INT64_MIN},
      {INT64_MIN, INT64_MAX, "9223372036854775807", INT64_MAX},
      {50, 10, "30", 50},  // max below min reads as min
  };
  for (const Case& c : cases) {
    // Step 1 leaves every clamped value on the grid, so only reading and clamping are checked
    // here.
    const RecompLauncherCModOption o = int_option(c.min, c.max, 1);
    EXPECT_EQ(mod_integer_parse(o, c.text), c.want) << c.text << " in " << c.min << ".." << c.max;
  }
}

TEST(ModIntegerOption, StoredValueIsClampedThenSnappedFromMin) {
  struct Case {
    int64_t min, max, step, value, want;
  } cases[] = {
      {10, 100, 5, 42, 40},
      {10, 100, 5, 1000, 100},
      {1, 100, 4, 8, 5},
      {1, 100, 0, 8, 8},   // no step: 1
      {1, 100, -4, 8, 8},  // negative step: 1
      {0, 10, 3, -7, 0},
      {50, 10, 3, 70, 50},                              // max below min
      {INT64_MIN, INT64_MAX, 3, INT64_MAX, INT64_MAX},  // 2^64 - 1 is a multiple of 3
      {INT64_MIN, INT64_MAX, 3, INT64_MIN, INT64_MIN},
      {INT64_MIN, INT64_MAX, 3, 0, -2},  // 2^63 is 2 more than a multiple of 3
      {INT64_MIN, INT64_MAX, INT64_MAX, 5, -1},
      {-10, 10, 7, 10, 4},
  };
  for (const Case& c : cases) {
    const RecompLauncherCModOption o = int_option(c.min, c.max, c.step);
    EXPECT_EQ(mod_integer_settle(o, c.value), c.want)
        << c.value << " in " << c.min << ".." << c.max << " step " << c.step;
  }
}

// Renders each piece as plain text in [] or as a link in <> followed by its link index. begin and
// end are byte offsets into text, and the output holds at most 64 pieces.
std::string pieces_of(const char* text, const RecompLauncherCModAuthorLink* links, int count) {
  ModAuthorPiece p[64];
  const int n = mod_author_pieces(text, links, count, p, 64);
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += p[i].link < 0 ? "[" : "<";
    out.append(text + p[i].begin, text + p[i].end);
    out += p[i].link < 0 ? "]" : ">" + std::to_string(p[i].link);
  }
  return out;
}

TEST(ModAuthorLine, LinkNamesInTheTextBecomeLinks) {
  RecompLauncherCModAuthorLink links[12] = {};
  auto link = [&](int i, const char* name, const char* url) {
    fake_mods::set(links[i].name, name);
    fake_mods::set(links[i].url, url);
  };
  link(0, "Bob", "https://bob.example/");
  link(1, "Ann", "https://ann.example/");
  // Bob is link 0 and Ann is link 1, so the number after a link is its index in the table, not its
  // order in the text.
  EXPECT_EQ(pieces_of("Ann and Bob", links, 2), "<Ann>1[ and ]<Bob>0");
  EXPECT_EQ(pieces_of("Ann and Bob", links, 0), "[Ann and Bob]");
  // A zero or negative count reads no links at all.
  EXPECT_EQ(pieces_of("Ann and Bob", links, -3), "[Ann and Bob]");
  EXPECT_EQ(pieces_of("ann", links, 2), "[ann]") << "names match with case";
  // On equal positions the earlier link wins; a name without address is no link.
  link(2, "An", "https://an.example/");
  link(3, "Cy", "");
  // Ann (link 1) and An (link 2) both start at 0, and the lower index wins. Cy has an empty
  // address and stays text.
  EXPECT_EQ(pieces_of("Anna Cy", links, 4), "<Ann>1[a Cy]");
  EXPECT_EQ(pieces_of("An Cy", links, 4), "<An>2[ Cy]");
  link(0, "Annabel", "https://a.example/");
  // Links 0, 1 and 2 all match at 0 here, and link 0 wins by its index.
  EXPECT_EQ(pieces_of("Annabel", links, 3), "<Annabel>0");
  // Only the eight links a record holds are ever read.
  for (int i = 0; i < 12; ++i) link(i, ("N" + std::to_string(i)).c_str(), "https://x.example/");
  // The count of 12 is read as 8, so N9 stays text while N7 links.
  EXPECT_EQ(pieces_of("N9 N7", links, 12), "[N9 ]<N7>7");
}

// Only http or https, in any case, followed by "://" and some host opens. Whitespace, a newline, a
// leading dash, a bare path, another scheme or a single slash all return 0.
TEST(ModLinks, OnlyPlainWebAddressesOpen) {
  struct Case {
    const char* url;
    int opens;
  } cases[] = {
      {"https://example.org/mod", 1},
      {"HTTP://EXAMPLE.ORG", 1},
      {"http://a", 1},
      {"file:///etc/passwd", 0},
      {"javascript:x", 0},
      {"-x", 0},
      {"http://a\nb", 0},
      {"https://a b", 0},
      {"/home/user/mod", 0},
      {"", 0},
      {"ftp://example.org", 0},
      {"http:/x", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(launcher_url_openable(c.url), c.opens) << c.url;
  EXPECT_EQ(launcher_url_openable(nullptr), 0);
}

// mods_error takes the provider's reason, or the general text when the reason is empty. Text is
// cut whole: 254 + 2 bytes and 253 + 3 bytes both lose the letter, while 253 + 2 bytes keeps it,
// so 255 bytes of text fit.
TEST(ModMessageLine, ProviderTextOrTheGeneralOneCutOnACharacter) {
  std::unique_ptr<LauncherModel> m(new LauncherModel());
  std::unique_ptr<Fake> fake(fake_mods::make("packages"));
  // The model borrows the fake's table, so the fake must outlive every call below.
  m->mods = &fake->table;
  struct Case {
    std::string error;
    std::string want;
  } cases[] = {
      {"disk full", "disk full"},
      {"", "The mod operation failed."},
      // 254 ASCII bytes and a two-byte letter: the letter does not fit.
      {std::string(254, 'a') + "\xC3\xA9", std::string(254, 'a')},
      {std::string(253, 'a') + "\xC3\xA9", std::string(253, 'a') + "\xC3\xA9"},
      {std::string(253, 'a') + "\xE2\x82\xAC", std::string(253, 'a')},
  };
  for (const Case& c : cases) {
    fake->last_error = c.error;
    mod_note_error(m.get());
    EXPECT_EQ(std::string(m->mods_error), c.want);
  }
  // With the reason slot cleared, and then with no provider at all, the general text is used.
  fake->table.last_error = nullptr;
  mod_note_error(m.get());
  EXPECT_STREQ(m->mods_error, "The mod operation failed.");
  m->mods = nullptr;
  mod_note_error(m.get());
  EXPECT_STREQ(m->mods_error, "The mod operation failed.");
  // Only checks that a null model is accepted.
  mod_note_error(nullptr);
}

TEST(ModRecords, FilledToTheBrimStillEndInside) {
  std::unique_ptr<Fake> fake(fake_mods::make("hostile"));
  RecompLauncherCModPackage p;
  // The hostile records fill every field to its size. Each string must still end inside its field,
  // one byte short of the size.
  ASSERT_TRUE(mod_package_fetch(&fake->table, 0, &p));
  EXPECT_EQ(strlen(p.name), sizeof p.name - 1);
  EXPECT_EQ(strlen(p.id), sizeof p.id - 1);
  EXPECT_EQ(strlen(p.note), sizeof p.note - 1);
  EXPECT_EQ(strlen(p.author_links[7].url), sizeof p.author_links[7].url - 1);
  // The link count is read as the 8 links a record holds.
  EXPECT_EQ(p.author_link_count, 8);
  RecompLauncherCModFeature f;
  ASSERT_TRUE(mod_feature_fetch(&fake->table, 0, &f));
  EXPECT_EQ(strlen(f.group), sizeof f.group - 1);
  EXPECT_EQ(f.author_link_count, 0);
  RecompLauncherCModOption o;
  ASSERT_TRUE(mod_feature_option_fetch(&fake->table, f, 0, &o));
  EXPECT_EQ(strlen(o.value), sizeof o.value - 1);
  // An index past the end and a null provider both fail.
  EXPECT_FALSE(mod_package_fetch(&fake->table, 99, &p));
  EXPECT_FALSE(mod_package_fetch(nullptr, 0, &p));
  EXPECT_EQ(p.name[0], 0) << "a failed fill leaves a zeroed record";
}

// Negative counts read as 0, and counts above kModMaxListed read as kModMaxListed.
TEST(ModRecords, CountsAreBounded) {
  EXPECT_EQ(mod_bounded_count(-5, "features"), 0);
  EXPECT_EQ(mod_bounded_count(0, "features"), 0);
  EXPECT_EQ(mod_bounded_count(12, "features"), 12);
  EXPECT_EQ(mod_bounded_count(kModMaxListed, "features"), kModMaxListed);
  EXPECT_EQ(mod_bounded_count(INT_MAX, "features"), kModMaxListed);
  std::unique_ptr<Fake> fake(fake_mods::make("hostile"));
  EXPECT_EQ(mod_feature_count(&fake->table), kModMaxListed);
  EXPECT_EQ(mod_feature_count(nullptr), 0);
}

TEST(ModRecords, VisibilityRulesReadABoundedNumberOfFeatures) {
  std::unique_ptr<Fake> fake(fake_mods::make("hostile"));
  // With features concealable, deciding whether a package is listed reads the features. The
  // hostile count is above the bound, so exactly kModMaxListed reads show the walk stays bounded.
  fake->table.conceal_features = 1;  // the package rule then walks the features
  EXPECT_TRUE(launcher_mod_package_listed(&fake->table, "elsewhere"));
  EXPECT_EQ(fake->calls("get_feature").size(), static_cast<size_t>(kModMaxListed));
  // The log is cleared so the listed count's reads are measured alone.
  fake->log.clear();
  EXPECT_EQ(launcher_mod_listed_feature_count(&fake->table), 4);
  EXPECT_EQ(fake->calls("get_feature").size(), static_cast<size_t>(kModMaxListed));
}

TEST(ModFeaturesMode, NeedsAllFiveSlots) {
  std::unique_ptr<Fake> fake(fake_mods::make("features"));
  EXPECT_TRUE(mod_features_mode(&fake->table));
  RecompLauncherCModProvider t = fake->table;
  // Each pass clears a single slot on a copy, so every other slot stays set.
  for (int i = 0; i < 5; ++i) {
    RecompLauncherCModProvider u = t;
    if (i == 0) u.feature_count = nullptr;
    if (i == 1) u.get_feature = nullptr;
    if (i == 2) u.feature_option_at = nullptr;
    if (i == 3) u.set_feature_enabled = nullptr;
    if (i == 4) u.set_feature_option = nullptr;
    EXPECT_FALSE(mod_features_mode(&u)) << i;
  }
  EXPECT_FALSE(mod_features_mode(nullptr));
  std::unique_ptr<Fake> packages(fake_mods::make("packages"));
  EXPECT_FALSE(mod_features_mode(&packages->table));
}

}  // namespace
