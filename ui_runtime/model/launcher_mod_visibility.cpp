// Which mod features and packages the mods pages list, given the game's
// provider table and its switch that hides features marked concealed.
#include <cstring>

#include "brenmar_launcher.h"
#include "recompui_services.h"

namespace {

bool provider_lists_features(const RecompLauncherCModProvider* p) {
  return p && p->feature_count && p->get_feature;
}

/// Fills feature number i into a zeroed record; false when the game did not.
bool feature_at(const RecompLauncherCModProvider* p, int i, RecompLauncherCModFeature* f) {
  std::memset(f, 0, sizeof *f);
  return p->get_feature(p->user, static_cast<unsigned>(i), f) != 0;
}

/// The feature's package id equals id exactly (the field need not be terminated).
bool feature_in_package(const RecompLauncherCModFeature& f, const char* id) {
  size_t n = strnlen(f.package_id, sizeof f.package_id);
  return std::strlen(id) == n && std::memcmp(f.package_id, id, n) == 0;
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
  if (!provider_lists_features(provider) || !package_id || !provider->conceal_features)
    return true;
  int count = provider->feature_count(provider->user);
  bool any_concealed = false;
  RecompLauncherCModFeature f;
  for (int i = 0; i < count; ++i) {
    if (!feature_at(provider, i, &f) || !feature_in_package(f, package_id)) continue;
    if (!f.concealed) return true;
    any_concealed = true;
  }
  // Hidden only when it has features and all of them are concealed.
  return !any_concealed;
}

int launcher_mod_listed_feature_count(const RecompLauncherCModProvider* provider) {
  if (!provider_lists_features(provider)) return 0;
  int count = provider->feature_count(provider->user);
  int listed = 0;
  RecompLauncherCModFeature f;
  for (int i = 0; i < count; ++i) {
    if (feature_at(provider, i, &f) && launcher_mod_feature_listed(provider, &f)) ++listed;
  }
  return listed;
}
