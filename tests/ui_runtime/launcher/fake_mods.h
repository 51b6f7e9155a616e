/* A stand-in for a game's mod provider: packages, features, options,
   choices, versions, checks and files come from a scenario; each call is
   logged and answered as the scenario (or the test) chooses.

   Scenarios: "packages" (packages only, no features interface), "features"
   (the features interface too), "null" (a table whose every slot is null),
   "hostile" (texts that fill their fields without a terminator, format
   directives, "##" and "###", line feeds, odd kinds, counts and steps,
   links that are not web addresses). */
#ifndef FAKE_MODS_H
#define FAKE_MODS_H

#include "brenmar_launcher.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A provider table for the scenario (one per process and scenario, kept
   alive to the end), or NULL for an unknown name. With echo set, every call
   that changes something is also printed as "cb:<call>" on standard output. */
const RecompLauncherCModProvider *fake_mods_provider(const char *scenario, int echo);

#ifdef __cplusplus
}

#include <functional>
#include <string>
#include <vector>

namespace fake_mods {

struct Option {
  RecompLauncherCModOption rec;
  std::vector<RecompLauncherCModChoice> choices;
};

struct Package {
  RecompLauncherCModPackage rec;
  std::vector<Option> options;
  std::vector<RecompLauncherCModVersion> versions;
};

struct Feature {
  RecompLauncherCModFeature rec;
  std::vector<Option> options;
  std::vector<RecompLauncherCModCheck> checks;
  std::vector<RecompLauncherCModFile> files;
};

struct Fake {
  RecompLauncherCModProvider table;  // user points at this record
  std::vector<Package> packages;
  std::vector<Feature> features;
  int package_count = -1;  // reported counts; -1: the vector's size
  int feature_count = -1;
  std::string last_error = "fake says no";
  // Every call, as "<slot> <arguments separated by spaces>".
  std::vector<std::string> log;
  // Decides the result of a call (given its log line); unset or -1: 1 when
  // the record exists, as a real game would.
  std::function<int(const std::string &call)> answer;
  bool echo = false;

  // The calls whose line starts with prefix.
  std::vector<std::string> calls(const std::string &prefix) const;
};

/// A fresh fake for the scenario (its table filled); null for an unknown name.
Fake *make(const char *scenario);

/// Zeroed records with their texts set (cut to the field, terminated).
Option option(const char *key, const char *label, int kind, const char *value);
RecompLauncherCModChoice choice(const char *value, const char *label);
RecompLauncherCModVersion version(const char *text, bool current);
Package package(const char *id, const char *name, const char *version);
Feature feature(const char *package_id, const char *key, const char *name, const char *group);
RecompLauncherCModFile file(const char *key, const char *label, const char *kind, bool required,
                            const char *path);
RecompLauncherCModCheck check(int severity, const char *message);

/// Sets a text field (cut to fit, always terminated).
template <size_t N>
void set(char (&field)[N], const char *text) {
  size_t i = 0;
  for (; text && text[i] && i + 1 < N; ++i) field[i] = text[i];
  for (; i < N; ++i) field[i] = 0;
}

}  // namespace fake_mods

#endif
#endif
