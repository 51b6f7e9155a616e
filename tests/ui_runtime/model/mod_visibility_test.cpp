// Which mod features and packages are listed, against a small fake provider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "brenmar_launcher.h"
#include "model/launcher_mod_visibility.h"
#include "recompui_services.h"

namespace {

struct FakeFeature {
  std::string package;
  bool concealed;
  bool enabled;
  bool fills = true;  // false: get_feature answers "not filled"
};

struct FakeMods {
  std::vector<FakeFeature> features;
  int count_override = -100;  // when not -100, feature_count answers this
};

int fake_count(void* user) {
  auto* m = static_cast<FakeMods*>(user);
  return m->count_override != -100 ? m->count_override : static_cast<int>(m->features.size());
}

int fake_get(void* user, unsigned index, RecompLauncherCModFeature* out) {
  auto* m = static_cast<FakeMods*>(user);
  if (index >= m->features.size()) return 0;
  const FakeFeature& f = m->features[index];
  // A field filled to the brim carries no terminator.
  std::memcpy(out->package_id, f.package.data(), std::min(f.package.size(), sizeof out->package_id));
  out->concealed = f.concealed;
  out->enabled = f.enabled;
  return f.fills ? 1 : 0;
}

RecompLauncherCModProvider provider_for(FakeMods* mods, int conceal) {
  RecompLauncherCModProvider p;
  std::memset(&p, 0, sizeof p);
  p.user = mods;
  p.feature_count = fake_count;
  p.get_feature = fake_get;
  p.conceal_features = conceal;
  return p;
}

TEST(ModVisibility, SingleFeature) {
  struct Case {
    int concealed, enabled;
    int provider;  // -1 no provider, else its conceal switch
    bool concealed_result, listed;
  } cases[] = {
      {0, 0, 1, false, true},  {0, 1, 1, false, true},  {1, 1, 1, true, false},
      {1, 0, 1, true, false},  {1, 1, 0, false, true},  {1, 0, 0, false, false},
      {1, 1, -1, false, true}, {1, 0, -1, false, false}, {0, 0, -1, false, true},
  };
  FakeMods none;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "concealed " << c.concealed << " enabled " << c.enabled
                                    << " provider " << c.provider);
    RecompLauncherCModFeature f;
    std::memset(&f, 0, sizeof f);
    f.concealed = c.concealed;
    f.enabled = c.enabled;
    RecompLauncherCModProvider p = provider_for(&none, c.provider);
    const RecompLauncherCModProvider* pp = c.provider < 0 ? nullptr : &p;
    EXPECT_EQ(launcher_mod_feature_concealed(pp, &f), c.concealed_result);
    EXPECT_EQ(launcher_mod_feature_listed(pp, &f), c.listed);
  }
  RecompLauncherCModProvider p = provider_for(&none, 1);
  EXPECT_FALSE(launcher_mod_feature_concealed(&p, nullptr));
  EXPECT_FALSE(launcher_mod_feature_listed(&p, nullptr));
}

TEST(ModVisibility, PackagesAndCounts) {
  const std::string full(sizeof(RecompLauncherCModFeature{}.package_id), 'x');
  FakeMods mods;
  mods.features = {
      {"alpha", false, false},
      {"beta", true, true},
      {"beta", true, false},
      {"gamma", true, true},
      {"gamma", false, true},
      {"delta", true, true, /*fills=*/false},
      {full, true, true},
  };
  struct Case {
    const char* package;
    bool listed_hiding, listed_showing;
  } cases[] = {
      {"alpha", true, true},
      {"beta", false, true},  // only concealed features: gone while hidden
      {"gamma", true, true},  // one visible feature keeps it
      {"delta", true, true},  // its one feature was never filled: no features
      {"bet", true, true},    // ids compare exactly
      {"unknown", true, true},
  };
  RecompLauncherCModProvider hiding = provider_for(&mods, 1);
  RecompLauncherCModProvider showing = provider_for(&mods, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    EXPECT_EQ(launcher_mod_package_listed(&hiding, c.package), c.listed_hiding);
    EXPECT_EQ(launcher_mod_package_listed(&showing, c.package), c.listed_showing);
  }
  // An id that fills its whole field matches without a terminator, and only
  // the id of exactly that length does.
  EXPECT_FALSE(launcher_mod_package_listed(&hiding, full.c_str()));
  EXPECT_TRUE(launcher_mod_package_listed(&hiding, (full + "x").c_str()));

  // The pages' one walk hides exactly the packages the rule above rejects.
  const std::unordered_set<std::string> hidden = launcher_mod_hidden_packages(&hiding);
  EXPECT_EQ(hidden, (std::unordered_set<std::string>{"beta", full}));
  EXPECT_TRUE(launcher_mod_hidden_packages(&showing).empty());

  // Hiding: alpha and gamma's visible one. Showing: also the enabled
  // concealed ones (beta, gamma, the full-length one), not the disabled beta.
  EXPECT_EQ(launcher_mod_listed_feature_count(&hiding), 2);
  EXPECT_EQ(launcher_mod_listed_feature_count(&showing), 5);
}

TEST(ModVisibility, MissingProviderOrCallbacks) {
  FakeMods mods;
  mods.features = {{"beta", true, true}};
  RecompLauncherCModProvider p = provider_for(&mods, 1);
  EXPECT_FALSE(launcher_mod_package_listed(&p, "beta"));
  EXPECT_EQ(launcher_mod_listed_feature_count(&p), 0);

  EXPECT_TRUE(launcher_mod_package_listed(nullptr, "beta"));
  EXPECT_EQ(launcher_mod_listed_feature_count(nullptr), 0);
  EXPECT_TRUE(launcher_mod_package_listed(&p, nullptr));

  RecompLauncherCModProvider no_get = p;
  no_get.get_feature = nullptr;
  EXPECT_TRUE(launcher_mod_package_listed(&no_get, "beta"));
  EXPECT_EQ(launcher_mod_listed_feature_count(&no_get), 0);

  RecompLauncherCModProvider no_count = p;
  no_count.feature_count = nullptr;
  EXPECT_TRUE(launcher_mod_package_listed(&no_count, "beta"));

  EXPECT_TRUE(launcher_mod_hidden_packages(nullptr).empty());
  EXPECT_TRUE(launcher_mod_hidden_packages(&no_get).empty());
  EXPECT_TRUE(launcher_mod_hidden_packages(&no_count).empty());

  mods.count_override = -3;
  EXPECT_TRUE(launcher_mod_package_listed(&p, "beta"));
  EXPECT_TRUE(launcher_mod_hidden_packages(&p).empty());
  EXPECT_EQ(launcher_mod_listed_feature_count(&p), 0);
}

}  // namespace
