// The features page's rules without a window: its search, order, selection
// and the bulk switch with its undo.
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_mods.h"
#include "launcher/mods_common.h"

namespace {

using fake_mods::Fake;

// Each test starts from a zeroed model and the features scenario emptied of its features, so every
// test adds exactly the features it uses.
class ModFeaturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.reset(new LauncherModel());
    memset(model_.get(), 0, sizeof *model_);
    fake_.reset(fake_mods::make("features"));
    fake_->features.clear();
    model_->mods = &fake_->table;
  }
  // The enabled flag is set after building, on the stored record that the provider reports.
  fake_mods::Feature& add(const char* package_id, const char* key, const char* name,
                          const char* group, bool enabled = false) {
    fake_->features.push_back(fake_mods::feature(package_id, key, name, group));
    fake_->features.back().rec.enabled = enabled;
    return fake_->features.back();
  }
  // Provider indexes of the list in its order.
  std::vector<int> order() {
    std::vector<int> out;
    // Collects provider indexes, not list positions. Passing nullptr skips the listed count.
    for (const ModFeatureListItem& item : mod_feature_list(model_.get(), nullptr).items)
      out.push_back(item.index);
    return out;
  }

  std::unique_ptr<LauncherModel> model_;
  std::unique_ptr<Fake> fake_;
};

// f is a local copy, so each case only changes its maturity. Maturity 1 adds a word starting "exp"
// and 2 adds "developer", while 7 adds nothing. "visual widefix" failing shows the texts are
// searched in a fixed order, the key before "Visual".
TEST_F(ModFeaturesTest, SearchCoversTheTextsAndTheMaturityWord) {
  fake_mods::Feature f = fake_mods::feature("pkg", "widefix", "Widescreen", "Visual");
  fake_mods::set(f.rec.package_name, "Visual Pack");
  fake_mods::set(f.rec.note, "Needs a 16:9 display");
  struct Case {
    const char* query;
    int maturity;
    bool match;
  } cases[] = {
      {"", 0, true},
      {"WIDE", 0, true},
      {"widefix", 0, true},
      {"visual pack", 0, true},
      {"16:9", 0, true},
      {"pkg", 0, true},
      {"exp", 0, false},
      {"exp", 1, true},
      {"EXPERIMENTAL", 1, true},
      {"developer", 2, true},
      {"developer", 1, false},
      {"exp", 7, false},
      {"widefix visual", 0, true},
      {"visual widefix", 0, false},
  };
  for (const Case& c : cases) {
    f.rec.maturity = c.maturity;
    EXPECT_EQ(mod_feature_text_matches(c.query, f.rec), c.match) << c.query << " " << c.maturity;
  }
}

TEST_F(ModFeaturesTest, SortedByGroupNamePackageAndKeyStably) {
  add("p", "v", "Zoom", "Visual");   // 0
  add("p", "g", "Zoom", "");         // 1
  add("p", "a", "Echo", "Audio");    // 2
  add("b", "k", "Same", "Audio");    // 3
  add("a", "k", "Same", "Audio");    // 4
  add("a", "k", "Same", "Audio");    // 5: equal to 4 in every key
  add("a", "j", "Same", "Audio");    // 6
  add("p", "x", "Alpha", "Visual");  // 7
  // Sorted by group, then name, then package, then key. "" comes first. Audio orders Echo (2),
  // then Same by package: a/j (6), a/k (4, 5 in provider order), b/k (3). Visual orders Alpha (7),
  // then Zoom (0).
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 6, 4, 5, 3, 7, 0}));
  // Bytes, not letters: upper case sorts before lower case.
  SetUp();
  // Bytes compare: 'B' is 0x42 and 'b' is 0x62, so "Beta" (1) comes first.
  add("p", "1", "beta", "");
  add("p", "2", "Beta", "");
  EXPECT_EQ(order(), (std::vector<int>{1, 0}));
}

TEST_F(ModFeaturesTest, SelectionIsCorrected) {
  for (int i = 0; i < 5; ++i) add("p", ("k" + std::to_string(i)).c_str(), "F", "");
  struct Case {
    int selected;
    const char* search;
    int concealed;  // index of a concealed feature that is off, or -1
    int want;
  } cases[] = {
      {7, "", -1, 4},                      // past the end: the last one
      {2, "", -1, 2},                      // listed: stays
      {2, "", 2, 0},                       // hidden: the first item in order
      {2, "k4", -1, 2},                    // searched away but listed: stays
      {2, "k4", 2, 4},                     // hidden and searched away: the first item
      {-3, "", -1, 0},  {2, "zzz", 2, 0},  // no item at all: the first listed
  };
  for (const Case& c : cases) {
    // Only a concealed feature that is off drops out of the list.
    for (fake_mods::Feature& f : fake_->features) f.rec.concealed = 0;
    if (c.concealed >= 0) fake_->features[c.concealed].rec.concealed = 1;
    model_->mod_feature_selected = c.selected;
    strcpy(model_->mod_search, c.search);
    int listed = 0;
    mod_feature_list(model_.get(), &listed);
    EXPECT_EQ(model_->mod_feature_selected, c.want) << c.selected << " " << c.search;
    // The listed count ignores the search: 5 even when "k4" or "zzz" hides items, and 4 only when
    // one feature is concealed.
    EXPECT_EQ(listed, c.concealed >= 0 ? 4 : 5);
  }
  fake_->features.clear();
  model_->mod_feature_selected = 3;
  // With no features, the list is empty and the selection resets to 0.
  EXPECT_TRUE(order().empty());
  EXPECT_EQ(model_->mod_feature_selected, 0);
}

TEST_F(ModFeaturesTest, HugeCountsReadAtMostTheBound) {
  add("p", "a", "A", "");
  // One real feature behind a count of INT_MAX. The list holds only it, yet exactly kModMaxListed
  // reads are made.
  fake_->feature_count = INT_MAX;
  model_->mod_feature_selected = INT_MAX - 1;
  EXPECT_EQ(order(), std::vector<int>{0});
  EXPECT_EQ(model_->mod_feature_selected, 0);
  EXPECT_EQ(fake_->calls("get_feature").size(), static_cast<size_t>(kModMaxListed));
}

TEST_F(ModFeaturesTest, BulkSwitchUndoesNewestFirstAndKeepsTheReason) {
  add("p", "one", "One", "", true);
  add("p", "two", "Two", "", true).rec.concealed = 1;
  add("p", "three", "Three", "", true);
  fake_->table.conceal_features = 1;
  fake_->last_error = "three is stuck";
  // Only the change to three is refused, and it sets the reason. Every set call also overwrites
  // the reason, so the kept message shows it is read before the undo runs.
  fake_->answer = [this](const std::string& call) {
    if (call == "set_feature_enabled p three 0") {
      fake_->last_error = "three is stuck";
      return 0;
    }
    if (call.rfind("set_feature_enabled", 0) == 0) fake_->last_error = "undo overwrote it";
    return -1;
  };
  set_all_mod_features(model_.get(), false);
  // two is concealed and skipped. one was changed first, so it is switched back after three fails.
  EXPECT_EQ(
      fake_->calls("set_feature_enabled"),
      (std::vector<std::string>{"set_feature_enabled p one 0", "set_feature_enabled p three 0",
                                "set_feature_enabled p one 1"}));
  EXPECT_STREQ(model_->mods_error, "three is stuck");
  EXPECT_EQ(fake_->features[0].rec.enabled, 1);
  EXPECT_EQ(fake_->features[1].rec.enabled, 1);
}

TEST_F(ModFeaturesTest, BulkSwitchMessagesAndSkips) {
  add("p", "one", "One", "", true);
  add("p", "two", "Two", "", false);
  set_all_mod_features(model_.get(), true);
  // A feature already in the wanted state is not set again.
  EXPECT_EQ(fake_->calls("set_feature_enabled"),
            std::vector<std::string>{"set_feature_enabled p two 1"});
  EXPECT_STREQ(model_->mods_error, "All mod features enabled. Changes apply on PLAY.");
  fake_->log.clear();
  set_all_mod_features(model_.get(), false);
  EXPECT_EQ(fake_->calls("set_feature_enabled").size(), 2u);
  EXPECT_STREQ(model_->mods_error, "All mod features disabled. Changes apply on PLAY.");
  fake_->features.clear();
  strcpy(model_->mods_error, "x");
  set_all_mod_features(model_.get(), true);
  // An empty list still reports success.
  EXPECT_STREQ(model_->mods_error, "All mod features enabled. Changes apply on PLAY.");
  // Without the reading slots nothing happens at all.
  fake_->table.get_feature = nullptr;
  strcpy(model_->mods_error, "x");
  set_all_mod_features(model_.get(), true);
  // Without the read slot, not even the message changes.
  EXPECT_STREQ(model_->mods_error, "x");
  set_all_mod_features(nullptr, true);
}

TEST_F(ModFeaturesTest, BulkSwitchChangesNothingWhenASnapshotFails) {
  add("p", "one", "One", "", false);
  add("p", "two", "Two", "", false);
  add("p", "three", "Three", "", false);
  // Reading feature 1 fails. All features are read before any change, so nothing is set.
  fake_->answer = [](const std::string& call) { return call == "get_feature 1" ? 0 : -1; };
  fake_->last_error = "";
  set_all_mod_features(model_.get(), true);
  EXPECT_TRUE(fake_->calls("set_feature_enabled").empty());
  EXPECT_STREQ(model_->mods_error, "The mod operation failed.");
  // A count far above what the game holds stays bounded and changes nothing.
  fake_->answer = nullptr;
  fake_->feature_count = INT_MAX;
  fake_->log.clear();
  set_all_mod_features(model_.get(), true);
  EXPECT_TRUE(fake_->calls("set_feature_enabled").empty());
  // The reads stay within kModMaxListed.
  EXPECT_LE(fake_->calls("get_feature").size(), static_cast<size_t>(kModMaxListed));
}

TEST_F(ModFeaturesTest, BulkSwitchFailureWithoutReasonUsesTheGeneralText) {
  add("p", "one", "One", "", false);
  fake_->answer = [](const std::string& call) {
    // Each set call is refused while the reason stays empty, so the general text shows.
    return call.rfind("set_feature_enabled", 0) == 0 ? 0 : -1;
  };
  fake_->last_error = "";
  set_all_mod_features(model_.get(), true);
  EXPECT_STREQ(model_->mods_error, "The mod operation failed.");
}

}  // namespace
