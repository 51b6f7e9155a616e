// The window frame's Mods view draws the features page or the installed
// packages page, as the game's provider allows.
#include <gtest/gtest.h>

#include <memory>

#include "fake_mods.h"
#include "frame_test_support.h"

namespace {

using frame_test::LauncherFrameTest;

TEST_F(LauncherFrameTest, ModsViewDrawsThePageTheProviderAllows) {
  std::unique_ptr<fake_mods::Fake> features(fake_mods::make("features"));
  std::unique_ptr<fake_mods::Fake> packages(fake_mods::make("packages"));
  struct Case {
    fake_mods::Fake* fake;
    int tab;
    bool feature_page;
    int tab_after;
  } cases[] = {
      {features.get(), 0, true, 0},
      {features.get(), 1, false, 1},
      {packages.get(), 0, false, 1},  // without the features interface: packages only
  };
  for (const Case& c : cases) {
    model_->mods = &c.fake->table;
    model_->view = 4;
    model_->mods_tab = static_cast<uint8_t>(c.tab);
    frame();
    frame();
    EXPECT_EQ(drawn("##mod_feature_list"), c.feature_page) << c.tab;
    EXPECT_EQ(drawn("##mod_list"), !c.feature_page) << c.tab;
    EXPECT_EQ(model_->mods_tab, c.tab_after);
  }
  model_->view = 0;
  frame();
  EXPECT_FALSE(drawn("##mod_list"));
  EXPECT_FALSE(drawn("##mod_feature_list"));
}

}  // namespace
