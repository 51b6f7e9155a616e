// Counts the game's tables report are read through the caps: a count of
// INT_MAX (or a negative one) on the dashboard, the controller page and the
// Mods view ends the frame at once. The fake tables count every record call;
// past a limit far beyond any cap they stop the program, which is how a
// missing cap shows instead of a frame that takes minutes.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "frame_test_support.h"
#include "launcher/netplay_state.h"

namespace {

using frame_test::LauncherFrameTest;

// Record calls one fake table may take before the run aborts. A million is far above the
// 4,096-entry bounds these tests expect, yet far below the billions of calls an uncapped INT_MAX
// count would make.
constexpr long kRunaway = 1000000;

// State of one fake table. Every count slot reports count as is, including INT_MAX and negative
// values. record_calls totals the fetches across all frames of one case, and by_slot tallies them
// per slot name so a test can check that an inner list was reached.
struct Counted {
  int count = 0;
  long record_calls = 0;
  std::map<std::string, long> by_slot;
  void note(const char* slot) {
    ++by_slot[slot];
    // The slot is tallied before the total is checked. The process aborts instead of failing an
    // expectation because the frame that made the call would otherwise keep looping.
    if (++record_calls > kRunaway) {
      fprintf(stderr, "%s was called %ld times: the count %d is not capped\n", slot,
              record_calls, count);
      abort();
    }
  }
};

int member_count(void* u) { return static_cast<Counted*>(u)->count; }
// Member index i is named "Guest i" and sits in slot i. A local player named "Guest 5" therefore
// matches index 5, and any name not of this form matches none.
int member_at(void* u, int index, LobbyMember* out) {
  auto* c = static_cast<Counted*>(u);
  c->note("member_at");
  snprintf(out->name, sizeof out->name, "Guest %d", index);
  out->slot = index;
  return 1;
}

int package_count(void* u) { return static_cast<Counted*>(u)->count; }
// Each fetch succeeds and gives the record an id and name built from its index, so every entry of
// a list is distinct.
int package_at(void* u, unsigned index, RecompLauncherCModPackage* out) {
  static_cast<Counted*>(u)->note("package_at");
  snprintf(out->id, sizeof out->id, "p%u", index);
  snprintf(out->name, sizeof out->name, "Package %u", index);
  return 1;
}
int failed_package_count(void* u) { return static_cast<Counted*>(u)->count; }
int failed_package_at(void* u, unsigned index, FailedPackage* out) {
  static_cast<Counted*>(u)->note("failed_package_at");
  snprintf(out->name, sizeof out->name, "broken %u", index);
  return 1;
}
int feature_count(void* u) { return static_cast<Counted*>(u)->count; }
int get_feature(void* u, unsigned index, RecompLauncherCModFeature* out) {
  static_cast<Counted*>(u)->note("get_feature");
  snprintf(out->key, sizeof out->key, "f%u", index);
  return 1;
}

// Two counts above any cap and two negative ones, INT_MIN being the most negative int.
const int kCounts[] = {INT_MAX, 100000, -1, INT_MIN};

// Lists nested in lists: every package and enabled feature claims `count`
// options, each a choice among `count`; a guest's mod plan holds `count`
// installed mods.
struct Nested {
  // One tally shared by every slot of both the mod provider and the lobby table, so the nested
  // limit covers their calls together.
  Counted c;
  // Returned by is_lobby_host: 1 draws the lobby as host, 0 as guest.
  int host = 0;
};

// Every nested slot gets a Nested* as its user pointer. The plain fetchers above cast theirs to
// Counted*, so they must be handed this member and not the Nested itself.
Counted* counted(void* u) { return &static_cast<Nested*>(u)->c; }

void fill_choice_option(Counted* c, unsigned index, RecompLauncherCModOption* out) {
  snprintf(out->key, sizeof out->key, "o%u", index);
  snprintf(out->label, sizeof out->label, "Option %u", index);
  out->kind = 1;
  // Each option claims as many choices as the outer list has entries. With count 100000, 100000
  // packages of 100000 options of 100000 choices would mean 10^15 calls without a cap.
  out->choice_count = c->count;
}

// Both list pairs, packages and features, are filled. Each record reports count options, and
// conceal is passed through as conceal_features.
RecompLauncherCModProvider nested_provider(Nested* n, bool features_mode, int conceal) {
  RecompLauncherCModProvider mods{};
  mods.user = n;
  mods.conceal_features = conceal;
  mods.package_count = [](void* u) { return counted(u)->count; };
  mods.package_at = [](void* u, unsigned index, RecompLauncherCModPackage* out) {
    package_at(counted(u), index, out);
    out->option_count = counted(u)->count;
    return 1;
  };
  mods.package_option_at = [](void* u, const RecompLauncherCModPackage*, unsigned index,
                              RecompLauncherCModOption* out) {
    counted(u)->note("package_option_at");
    fill_choice_option(counted(u), index, out);
    return 1;
  };
  mods.package_option_choice_at = [](void* u, const RecompLauncherCModPackage*,
                                     const RecompLauncherCModOption*, unsigned index,
                                     RecompLauncherCModChoice* out) {
    counted(u)->note("package_option_choice_at");
    snprintf(out->value, sizeof out->value, "c%u", index);
    return 1;
  };
  mods.feature_count = [](void* u) { return counted(u)->count; };
  mods.get_feature = [](void* u, unsigned index, RecompLauncherCModFeature* out) {
    get_feature(counted(u), index, out);
    // The "p<index>" ids given by package_at never equal this package id.
    snprintf(out->package_id, sizeof out->package_id, "elsewhere");
    out->enabled = 1;
    out->option_count = counted(u)->count;
    return 1;
  };
  mods.feature_option_at = [](void* u, const char*, const RecompLauncherCModFeature*,
                              unsigned index, RecompLauncherCModOption* out) {
    counted(u)->note("feature_option_at");
    fill_choice_option(counted(u), index, out);
    return 1;
  };
  mods.feature_option_choice_at = [](void* u, const char*, const RecompLauncherCModFeature*,
                                     const RecompLauncherCModOption*, unsigned index,
                                     RecompLauncherCModChoice* out) {
    counted(u)->note("feature_option_choice_at");
    snprintf(out->value, sizeof out->value, "c%u", index);
    return 1;
  };
  // The write slots are set only in the cases that draw the features page or the lobby as host;
  // every other case leaves them null.
  if (features_mode) {
    mods.set_feature_enabled = [](void*, const char*, const RecompLauncherCModFeature*, int) {
      return 1;
    };
    mods.set_feature_option = [](void*, const char*, const RecompLauncherCModFeature*,
                                 const RecompLauncherCModOption*, const char*) { return 1; };
  }
  return mods;
}

// A lobby that is always joined, whose mod plan holds count installed entries. Their "p<index>"
// names have the same form as the provider's package ids.
RecompLauncherCNetplayCallbacks nested_lobby(Nested* n) {
  RecompLauncherCNetplayCallbacks t{};
  t.user_data = n;
  t.in_lobby = [](void*) { return 1; };
  t.is_lobby_host = [](void* u) { return static_cast<Nested*>(u)->host; };
  t.mod_plan_count = [](void* u) { return counted(u)->count; };
  t.mod_plan_at = [](void* u, int index, ModPlanEntry* out) {
    counted(u)->note("mod_plan_at");
    snprintf(out->reserved_0, sizeof out->reserved_0, "p%d", index);
    snprintf(out->name, sizeof out->name, "Mod %d", index);
    out->installed = 1;
    return 1;
  };
  return t;
}

// Feeds the member list through a net play table that has no in_lobby slot.
class GameCountsTest : public LauncherFrameTest {
 protected:
  // Net play offered outside a lobby (the table has no in_lobby slot), with
  // a local name that no member has: every seat lookup walks the whole list.
  void with_members(Counted* c) {
    // Reset on each call so that no slot from an earlier case stays set.
    table_ = RecompLauncherCNetplayCallbacks{};
    table_.user_data = c;
    table_.member_count = member_count;
    table_.member_at = member_at;
    init("PLAYSTATION", [&](LauncherHostConfig& h) {
      h.netplay_offered = 1;
      h.netplay = &table_;
    });
    ASSERT_TRUE(model_->netplay_available);
    // "Me" is not of the "Guest i" form, so every seat lookup walks the member list as far as its
    // cap.
    snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Me");
  }

  RecompLauncherCNetplayCallbacks table_{};
};

TEST_F(GameCountsTest, MemberCountsOnTheDashboardAreCapped) {
  for (int view : {0}) {
    for (int count : kCounts) {
      SCOPED_TRACE(testing::Message() << "view " << view << ", count " << count);
      Counted c;
      c.count = count;
      with_members(&c);
      model_->view = view;
      // Calls accumulate over both frames. The upper bound below, 2 × 4 × kNpRoomRecords, allows
      // up to four capped lookups in each of the two frames.
      frame();
      frame();
      EXPECT_EQ(model_->view, view);
      // A negative count must read no member at all.
      if (count < 0) {
        EXPECT_EQ(c.record_calls, 0);
      } else {
        EXPECT_GE(c.record_calls, kNpRoomRecords) << "the first card looks the seat up";
        EXPECT_LE(c.record_calls, 2L * 4 * kNpRoomRecords) << "at most the room's cap a lookup";
      }
    }
  }
  // The first card still finds the seat among the first members.
  Counted c;
  c.count = INT_MAX;
  with_members(&c);
  // Index 5 among INT_MAX members is found within the cap. Seats number from 1, so the card reads
  // PLAYER 6.
  snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Guest 5");
  char title[96];
  controller_card_title(model_.get(), 0, title, sizeof title);
  EXPECT_STREQ(title, "PLAYER 6 / NETPLAY");
}

TEST_F(GameCountsTest, OutsideARoomTheSeatLookupAsksTheMatchAndWalksAtMostTheCap) {
  // in_lobby starts at 0 and can be turned on mid-test; matches counts the get_match calls, which
  // all report no match.
  struct Net {
    int in_lobby = 0;
    int matches = 0;
    Counted members;
  } net;
  net.members.count = INT_MAX;
  RecompLauncherCNetplayCallbacks t{};
  t.user_data = &net;
  t.member_count = [](void* u) { return static_cast<Net*>(u)->members.count; };
  t.member_at = [](void* u, int i, LobbyMember* out) { return member_at(&static_cast<Net*>(u)->members, i, out); };
  t.in_lobby = [](void* u) { return static_cast<Net*>(u)->in_lobby; };
  t.get_match = [](void* u, NetplayLaunchRecord*) {
    ++static_cast<Net*>(u)->matches;
    return 0;
  };
  model_->netplay = &t;
  model_->netplay_available = 1;
  snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Nobody");
  // With no match and no member named "Nobody", seat 1 is the result. Exactly kNpRoomRecords
  // members are read, which shows the walk stops at the cap.
  EXPECT_EQ(controller_local_seat(model_.get()), 1);
  EXPECT_EQ(net.matches, 1);
  EXPECT_EQ(net.members.record_calls, kNpRoomRecords);
  snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Guest 2");
  // "Guest 2" sits in slot 2, so the seat is 3. Each lookup asks for the match once, and inside a
  // lobby as well as outside it.
  EXPECT_EQ(controller_local_seat(model_.get()), 3);
  EXPECT_EQ(net.matches, 2);
  net.in_lobby = 1;
  EXPECT_EQ(controller_local_seat(model_.get()), 3);
  EXPECT_EQ(net.matches, 3);
}

// The controller page asks for the features (the camera section); the Mods
// view for packages, failed packages and features.
TEST_F(GameCountsTest, ModCountsOnTheControllerPageAndModsViewAreCapped) {
  // View 2 is the controller page and view 4 the Mods view.
  for (int view : {2, 4}) {
    for (int count : kCounts) {
      SCOPED_TRACE(testing::Message() << "view " << view << ", count " << count);
      Counted c;
      c.count = count;
      RecompLauncherCModProvider mods{};
      mods.user = &c;
      mods.package_count = package_count;
      mods.package_at = package_at;
      mods.failed_package_count = failed_package_count;
      mods.failed_package_at = failed_package_at;
      mods.feature_count = feature_count;
      mods.get_feature = get_feature;
      init("PLAYSTATION", [&](LauncherHostConfig& h) { h.mods = &mods; });
      model_->view = view;
      frame();
      EXPECT_EQ(model_->view, view);
      if (view == 2) {
        // The controller page reads only the features list, so it stays within one cap.
        EXPECT_LE(c.record_calls, 4096);
        if (count > 0) {
          EXPECT_GT(c.record_calls, 0);
        }
      } else if (count < 0) {
        // A negative count lists nothing, yet the detail pane may still fetch one selected
        // package.
        EXPECT_LE(c.record_calls, 1) << "only the detail pane's selected package";
      } else {
        // More than 4,096 calls shows that more than one list was read to its cap. Eight caps is
        // the upper limit across packages, failed packages and features.
        EXPECT_GT(c.record_calls, 4096);
        EXPECT_LE(c.record_calls, 8L * 4096) << "each list read at most 4,096 entries";
      }
      // Cleared before mods goes out of scope at the end of the iteration.
      model_->mods = nullptr;
    }
  }
}

// Where one list's entries each hold another list (packages or features and
// their options, options and their choices, a guest's plan and the packages
// the concealed features hide) the calls do not multiply.
TEST_F(GameCountsTest, NestedModListsEndTheFrameAtOnce) {
  struct Case {
    const char* name;
    int view;      // 4 Mods, 7 lobby
    int mods_tab;  // 0 features, 1 packages
    bool features_mode;
    int conceal;
    int host;           // lobby: 1 host, 0 guest
    // Slot name looked up in by_slot; reaching it shows the nested level was drawn.
    const char* inner;  // a slot of the inner list, called when count > 0
  } cases[] = {
      {"packages page", 4, 1, false, 0, 0, "package_option_choice_at"},
      {"packages page hiding concealed features", 4, 1, false, 1, 0, "get_feature"},
      {"features page", 4, 0, true, 0, 0, "feature_option_choice_at"},
      {"lobby host", 7, 0, true, 0, 1, "feature_option_choice_at"},
      {"lobby guest hiding concealed features", 7, 0, true, 1, 0, "mod_plan_at"},
  };
  for (const Case& k : cases) {
    for (int count : kCounts) {
      SCOPED_TRACE(testing::Message() << k.name << ", count " << count);
      Nested n;
      n.c.count = count;
      n.host = k.host;
      RecompLauncherCModProvider mods = nested_provider(&n, k.features_mode, k.conceal);
      RecompLauncherCNetplayCallbacks lobby = nested_lobby(&n);
      init("PLAYSTATION", [&](LauncherHostConfig& h) {
        h.mods = &mods;
        if (k.view != 7) return;
        h.netplay_offered = 1;
        h.netplay = &lobby;
      });
      model_->view = k.view;
      model_->mods_tab = k.mods_tab;
      // Set in every case, the Mods-view ones included.
      model_->lobby_mods_open = 1;
      frame();
      EXPECT_EQ(model_->view, k.view);
      // Only positive counts give lists to read; for negative ones only the overall bound below is
      // checked.
      if (count > 0) {
        EXPECT_GT(n.c.record_calls, 4096) << "the outer list was read";
        EXPECT_GT(n.c.by_slot[k.inner], 0) << k.inner;
      }
      // 16 × 4096 = 65,536 calls, so the levels' caps add up rather than multiply.
      EXPECT_LE(n.c.record_calls, 16L * 4096) << "tens of thousands of calls at most";
      // Both pointers are cleared before mods and lobby go out of scope.
      model_->mods = nullptr;
      model_->netplay = nullptr;
    }
  }
}

}  // namespace
