// Which mod features and packages the mods pages list, given the game's
// provider table and its switch that hides features marked concealed.
#include "model/launcher_mod_visibility.h"

#include <cstring>
#include <string_view>

#include "brenmar_launcher.h"
#include "recompui_services.h"

namespace {

// A game that reports a wild feature count must not stall the launcher:
// the pages read at most this many features.
constexpr int kMostFeatures = 4096;

int bounded_feature_count(const RecompLauncherCModProvider* p) {
  int count = p->feature_count(p->user);
  return count < kMostFeatures ? count : kMostFeatures;
}

bool provider_lists_features(const RecompLauncherCModProvider* p) {
  return p && p->feature_count && p->get_feature;
}

/// Fills feature number i into a zeroed record; false when the game did not.
bool feature_at(const RecompLauncherCModProvider* p, int i, RecompLauncherCModFeature* f) {
  std::memset(f, 0, sizeof *f);
  return p->get_feature(p->user, static_cast<unsigned>(i), f) != 0;
}

/// While the provider hides concealed features: hands visit the package id
/// (as the field holds it, which need not be terminated) and the concealed
/// flag of each feature the game fills, in order, until visit returns false.
template <typename Visit>
void walk_concealing(const RecompLauncherCModProvider* p, Visit visit) {
  if (!provider_lists_features(p) || !p->conceal_features) return;
  int count = bounded_feature_count(p);
  RecompLauncherCModFeature f;
  for (int i = 0; i < count; ++i) {
    if (!feature_at(p, i, &f)) continue;
    const std::string_view id(f.package_id, strnlen(f.package_id, sizeof f.package_id));
    if (!visit(id, f.concealed != 0)) return;
  }
}

}  // namespace

bool launcher_mod_feature_concealed(const RecompLauncherCModProvider* provider,
                                    const RecompLauncherCModFeature* feature) {
  return provider && feature && feature->concealed && provider->conceal_features;
}

bool launcher_mod_feature_listed(const RecompLauncherCModProvider* provider,
                                 const RecompLauncherCModFeature* feature) {
  if (!feature) return false;
  if (!feature->concealed) return true;
  if (provider && provider->conceal_features) return false;
  return feature->enabled != 0;
}

bool launcher_mod_package_listed(const RecompLauncherCModProvider* provider,
                                 const char* package_id) {
  if (!package_id) return true;
  bool shown = false, any_concealed = false;
  walk_concealing(provider, [&](std::string_view id, bool concealed) {
    if (id != package_id) return true;
    if (!concealed) shown = true;
    any_concealed = any_concealed || concealed;
    return !shown;
  });
  // Hidden only when it has features and all of them are concealed.
  return shown || !any_concealed;
}

std::unordered_set<std::string> launcher_mod_hidden_packages(
    const RecompLauncherCModProvider* provider) {
  std::unordered_set<std::string> shown, hidden;
  walk_concealing(provider, [&](std::string_view id, bool concealed) {
    const std::string key(id);
    if (!concealed) {
      shown.insert(key);
      hidden.erase(key);
    } else if (!shown.count(key)) {
      hidden.insert(key);
    }
    return true;
  });
  return hidden;
}

int launcher_mod_listed_feature_count(const RecompLauncherCModProvider* provider) {
  if (!provider_lists_features(provider)) return 0;
  int count = bounded_feature_count(provider);
  int listed = 0;
  RecompLauncherCModFeature f;
  for (int i = 0; i < count; ++i) {
    if (feature_at(provider, i, &f) && launcher_mod_feature_listed(provider, &f)) ++listed;
  }
  return listed;
}
