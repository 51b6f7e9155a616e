// Which mod packages the mods pages hide, found for every package at once.
#pragma once

#include <string>
#include <unordered_set>

#include "brenmar_launcher.h"

/// The ids of the packages that launcher_mod_package_listed rejects, found
/// with one walk over the provider's features: a page that lists many
/// packages asks this once a frame instead of walking the features for each
/// package. Empty when the provider does not hide concealed features.
std::unordered_set<std::string> launcher_mod_hidden_packages(
    const RecompLauncherCModProvider* provider);
