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

#include "frame_test_support.h"
#include "launcher/netplay_state.h"

namespace {

using frame_test::LauncherFrameTest;

constexpr long kRunaway = 1000000;

struct Counted {
  int count = 0;
  long record_calls = 0;
  void note(const char* slot) {
    if (++record_calls > kRunaway) {
      fprintf(stderr, "%s was called %ld times: the count %d is not capped\n", slot,
              record_calls, count);
      abort();
    }
  }
};

int member_count(void* u) { return static_cast<Counted*>(u)->count; }
int member_at(void* u, int index, LobbyMember* out) {
  auto* c = static_cast<Counted*>(u);
  c->note("member_at");
  snprintf(out->name, sizeof out->name, "Guest %d", index);
  out->slot = index;
  return 1;
}

int package_count(void* u) { return static_cast<Counted*>(u)->count; }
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

const int kCounts[] = {INT_MAX, 100000, -1, INT_MIN};

class GameCountsTest : public LauncherFrameTest {
 protected:
  // Net play offered outside a lobby (the table has no in_lobby slot), with
  // a local name that no member has: every seat lookup walks the whole list.
  void with_members(Counted* c) {
    table_ = RecompLauncherCNetplayCallbacks{};
    table_.user_data = c;
    table_.member_count = member_count;
    table_.member_at = member_at;
    init("PLAYSTATION", [&](LauncherHostConfig& h) {
      h.netplay_offered = 1;
      h.netplay = &table_;
    });
    ASSERT_TRUE(model_->netplay_available);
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
      frame();
      frame();
      EXPECT_EQ(model_->view, view);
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
  snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Guest 5");
  char title[96];
  controller_card_title(model_.get(), 0, title, sizeof title);
  EXPECT_STREQ(title, "PLAYER 6 / NETPLAY");
}

TEST_F(GameCountsTest, OutsideARoomTheSeatLookupAsksTheMatchAndWalksAtMostTheCap) {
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
  EXPECT_EQ(controller_local_seat(model_.get()), 1);
  EXPECT_EQ(net.matches, 1);
  EXPECT_EQ(net.members.record_calls, kNpRoomRecords);
  snprintf(model_->settings.player_name, sizeof model_->settings.player_name, "%s", "Guest 2");
  EXPECT_EQ(controller_local_seat(model_.get()), 3);
  EXPECT_EQ(net.matches, 2);
  net.in_lobby = 1;
  EXPECT_EQ(controller_local_seat(model_.get()), 3);
  EXPECT_EQ(net.matches, 3);
}

// The controller page asks for the features (the camera section); the Mods
// view for packages, failed packages and features.
TEST_F(GameCountsTest, ModCountsOnTheControllerPageAndModsViewAreCapped) {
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
        EXPECT_LE(c.record_calls, 4096);
        if (count > 0) {
          EXPECT_GT(c.record_calls, 0);
        }
      } else if (count < 0) {
        EXPECT_LE(c.record_calls, 1) << "only the detail pane's selected package";
      } else {
        EXPECT_GT(c.record_calls, 4096);
        EXPECT_LE(c.record_calls, 8L * 4096) << "each list read at most 4,096 entries";
      }
      model_->mods = nullptr;
    }
  }
}

}  // namespace
