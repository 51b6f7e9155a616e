// The fake mod provider's slots and scenarios (see fake_mods.h).
#include "fake_mods.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <memory>

namespace fake_mods {
namespace {

// [slots]

Fake *of(void *user) { return static_cast<Fake *>(user); }

// A field as the launcher reads it: at most its size less one byte.
template <size_t N>
std::string text(const char (&field)[N]) {
  // strnlen stops at N-1, so a field filled to the brim without a terminator gives N-1 characters
  // and nothing beyond the field is read.
  return std::string(field, strnlen(field, N - 1));
}

// Logs the call and decides its result.
int decide(Fake *f, const std::string &line, bool exists, bool changes) {
  // Every call is logged before its result is chosen, even calls that then fail, so tests can
  // check the order of calls through calls().
  f->log.push_back(line);
  // Only calls that change state are echoed to stdout, each with a "cb:" prefix.
  if (f->echo && changes) printf("cb:%s\n", line.c_str());
  if (f->answer) {
    // The answer hook may override the result; -1 means it leaves the default in place.
    const int r = f->answer(line);
    if (r != -1) return r;
  }
  // By default the call succeeds exactly when its target exists.
  return exists ? 1 : 0;
}

Package *find_package(Fake *f, const RecompLauncherCModPackage *p) {
  // Packages match by id, compared through text so unterminated ids compare bounded; the first
  // match wins and a null record matches nothing.
  for (Package &q : f->packages)
    if (p && text(q.rec.id) == text(p->id)) return &q;
  return nullptr;
}

Feature *find_feature(Fake *f, const char *package_id, const char *key) {
  // Both the package id and the feature key must match; a null id or key matches nothing.
  for (Feature &q : f->features)
    if (package_id && key && text(q.rec.package_id) == std::string(package_id) &&
        text(q.rec.key) == std::string(key))
      return &q;
  return nullptr;
}

Feature *find_feature(Fake *f, const char *package_id, const RecompLauncherCModFeature *r) {
  if (!r) return nullptr;
  // The key is first copied into a terminated string, so an unterminated record key can be passed
  // to the char* overload.
  const std::string key = text(r->key);
  return find_feature(f, package_id, key.c_str());
}

Option *find_option(std::vector<Option> &list, const RecompLauncherCModOption *o) {
  // Options are matched by key only, within the list already narrowed to one package or feature.
  for (Option &q : list)
    if (o && text(q.rec.key) == text(o->key)) return &q;
  return nullptr;
}

int package_count(void *user) {
  Fake *f = of(user);
  f->log.push_back("package_count");
  // A count override of zero or more is reported as is, even when it exceeds the stored entries; a
  // negative override reports the real number.
  return f->package_count >= 0 ? f->package_count : (int)f->packages.size();
}

int package_at(void *user, unsigned index, RecompLauncherCModPackage *out) {
  Fake *f = of(user);
  const bool ok = index < f->packages.size();
  // The hook can force a failure for a valid index, but because of the !ok test it can never make
  // an out-of-range index succeed.
  if (!decide(f, "package_at " + std::to_string(index), ok, false) || !ok) return 0;
  // The whole record is copied byte for byte, including fields left without a terminator.
  memcpy(out, &f->packages[index].rec, sizeof *out);
  return 1;
}

int package_option_at(void *user, const RecompLauncherCModPackage *p, unsigned index,
                      RecompLauncherCModOption *out) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  const bool ok = q && index < q->options.size();
  if (!decide(f, "package_option_at " + text(p->id) + " " + std::to_string(index), ok, false) ||
      !ok)
    return 0;
  memcpy(out, &q->options[index].rec, sizeof *out);
  return 1;
}

int package_option_choice_at(void *user, const RecompLauncherCModPackage *p,
                             const RecompLauncherCModOption *o, unsigned index,
                             RecompLauncherCModChoice *out) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  // The option is looked up only inside the package that was found.
  Option *opt = q ? find_option(q->options, o) : nullptr;
  const bool ok = opt && index < opt->choices.size();
  if (!decide(f,
              "package_option_choice_at " + text(p->id) + " " + text(o->key) + " " +
                  std::to_string(index),
              ok, false) ||
      !ok)
    return 0;
  memcpy(out, &opt->choices[index], sizeof *out);
  return 1;
}

int package_version_count(void *user, const RecompLauncherCModPackage *p) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  // Counts are logged but do not go through decide, so the answer hook cannot change them.
  f->log.push_back("package_version_count " + text(p->id));
  return q ? (int)q->versions.size() : 0;
}

int package_version_at(void *user, const RecompLauncherCModPackage *p, unsigned index,
                       RecompLauncherCModVersion *out) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  const bool ok = q && index < q->versions.size();
  if (!decide(f, "package_version_at " + text(p->id) + " " + std::to_string(index), ok, false) ||
      !ok)
    return 0;
  memcpy(out, &q->versions[index], sizeof *out);
  return 1;
}

int install_package(void *user, const char *path) {
  Fake *f = of(user);
  // Installing always counts as having a target; on success a package with id "installed", the
  // path as its name and version 1.0 is appended.
  if (!decide(f, std::string("install_package ") + path, true, true)) return 0;
  f->packages.push_back(package("installed", path, "1.0"));
  return 1;
}

int remove_package(void *user, const RecompLauncherCModPackage *p, const char *version) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  // The version is only logged; removal goes by package id alone.
  if (!decide(f, "remove_package " + text(p->id) + " " + version, q != nullptr, true) || !q)
    return 0;
  // The pointer difference turns the found package back into an index for erase; q is no longer
  // valid afterwards.
  f->packages.erase(f->packages.begin() + (q - f->packages.data()));
  return 1;
}

int set_package_enabled(void *user, const RecompLauncherCModPackage *p, int enabled) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  if (!decide(f, "set_package_enabled " + text(p->id) + " " + std::to_string(enabled), q != nullptr,
              true) ||
      !q)
    return 0;
  // The enabled value is stored exactly as given, with no change to 0 or 1.
  q->rec.enabled = enabled;
  return 1;
}

int select_package_version(void *user, const RecompLauncherCModPackage *p,
                           const RecompLauncherCModVersion *v) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  if (!decide(f, "select_package_version " + text(p->id) + " " + text(v->text), q != nullptr,
              true) ||
      !q)
    return 0;
  // Only versions whose text matches are marked current and all others are cleared; the package's
  // version text is then set even if none matched.
  for (RecompLauncherCModVersion &w : q->versions) w.current = text(w.text) == text(v->text);
  set(q->rec.version, text(v->text).c_str());
  return 1;
}

int set_package_option(void *user, const RecompLauncherCModPackage *p,
                       const RecompLauncherCModOption *o, const char *value) {
  Fake *f = of(user);
  Package *q = find_package(f, p);
  Option *opt = q ? find_option(q->options, o) : nullptr;
  if (!decide(f, "set_package_option " + text(p->id) + " " + text(o->key) + " " + value,
              opt != nullptr, true) ||
      !opt)
    return 0;
  set(opt->rec.value, value);
  return 1;
}

const char *last_error(void *user) {
  // The returned pointer refers to the Fake's own string, so it stays valid as long as the Fake is
  // alive.
  Fake *f = of(user);
  f->log.push_back("last_error");
  return f->last_error.c_str();
}

int feature_count(void *user) {
  Fake *f = of(user);
  f->log.push_back("feature_count");
  // Same override rule as package_count, applied to features.
  return f->feature_count >= 0 ? f->feature_count : (int)f->features.size();
}

int get_feature(void *user, unsigned index, RecompLauncherCModFeature *out) {
  Fake *f = of(user);
  const bool ok = index < f->features.size();
  if (!decide(f, "get_feature " + std::to_string(index), ok, false) || !ok) return 0;
  memcpy(out, &f->features[index].rec, sizeof *out);
  return 1;
}

int feature_option_at(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                      unsigned index, RecompLauncherCModOption *out) {
  Fake *f = of(user);
  // The feature is found by the given package id together with the record's key.
  Feature *q = find_feature(f, package_id, r);
  const bool ok = q && index < q->options.size();
  if (!decide(f,
              std::string("feature_option_at ") + package_id + " " + text(r->key) + " " +
                  std::to_string(index),
              ok, false) ||
      !ok)
    return 0;
  memcpy(out, &q->options[index].rec, sizeof *out);
  return 1;
}

int feature_option_choice_at(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                             const RecompLauncherCModOption *o, unsigned index,
                             RecompLauncherCModChoice *out) {
  Fake *f = of(user);
  // The choice list comes from the option found inside that feature.
  Feature *q = find_feature(f, package_id, r);
  Option *opt = q ? find_option(q->options, o) : nullptr;
  const bool ok = opt && index < opt->choices.size();
  if (!decide(f,
              std::string("feature_option_choice_at ") + package_id + " " + text(r->key) + " " +
                  text(o->key) + " " + std::to_string(index),
              ok, false) ||
      !ok)
    return 0;
  memcpy(out, &opt->choices[index], sizeof *out);
  return 1;
}

int set_feature_enabled(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                        int enabled) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  if (!decide(f,
              std::string("set_feature_enabled ") + package_id + " " + text(r->key) + " " +
                  std::to_string(enabled),
              q != nullptr, true) ||
      !q)
    return 0;
  // As with packages, the enabled value is stored unchanged.
  q->rec.enabled = enabled;
  return 1;
}

int set_feature_option(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                       const RecompLauncherCModOption *o, const char *value) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  Option *opt = q ? find_option(q->options, o) : nullptr;
  if (!decide(f,
              std::string("set_feature_option ") + package_id + " " + text(r->key) + " " +
                  text(o->key) + " " + value,
              opt != nullptr, true) ||
      !opt)
    return 0;
  set(opt->rec.value, value);
  return 1;
}

// Check counts are logged without going through decide, like the other counts.
int feature_check_count(void *user, const char *package_id, const RecompLauncherCModFeature *r) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  f->log.push_back(std::string("feature_check_count ") + package_id + " " + text(r->key));
  return q ? (int)q->checks.size() : 0;
}

int feature_check_at(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                     unsigned index, RecompLauncherCModCheck *out) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  const bool ok = q && index < q->checks.size();
  if (!decide(f,
              std::string("feature_check_at ") + package_id + " " + text(r->key) + " " +
                  std::to_string(index),
              ok, false) ||
      !ok)
    return 0;
  memcpy(out, &q->checks[index], sizeof *out);
  return 1;
}

int feature_file_count(void *user, const char *package_id, const RecompLauncherCModFeature *r) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  // File counts are also logged only, never decided.
  f->log.push_back(std::string("feature_file_count ") + package_id + " " + text(r->key));
  return q ? (int)q->files.size() : 0;
}

int feature_file_at(void *user, const char *package_id, const RecompLauncherCModFeature *r,
                    unsigned index, RecompLauncherCModFile *out) {
  Fake *f = of(user);
  Feature *q = find_feature(f, package_id, r);
  const bool ok = q && index < q->files.size();
  if (!decide(f,
              std::string("feature_file_at ") + package_id + " " + text(r->key) + " " +
                  std::to_string(index),
              ok, false) ||
      !ok)
    return 0;
  memcpy(out, &q->files[index], sizeof *out);
  return 1;
}

int set_feature_file(void *user, const char *package_id, const char *feature_key,
                     const char *file_key, const char *path) {
  Fake *f = of(user);
  // Unlike the other setters, this one receives plain key strings rather than records.
  Feature *q = find_feature(f, package_id, feature_key);
  RecompLauncherCModFile *slot = nullptr;
  // The loop does not stop at the first match, so when keys repeat the last matching slot is used.
  if (q)
    for (RecompLauncherCModFile &x : q->files)
      if (text(x.key) == std::string(file_key)) slot = &x;
  if (!decide(f,
              std::string("set_feature_file ") + package_id + " " + feature_key + " " + file_key +
                  " [" + path + "]",
              slot != nullptr, true) ||
      !slot)
    return 0;
  set(slot->path, path);
  // An empty path clears the verified flag, and any non-empty path sets it.
  slot->verified = path[0] != 0;
  return 1;
}

void fill_table(Fake *f, bool features) {
  RecompLauncherCModProvider &t = f->table;
  // Zeroing first leaves every slot this function does not assign as null, including the feature
  // slots when features is false.
  memset(&t, 0, sizeof t);
  // user points back at the Fake so each callback can recover it through of().
  t.user = f;
  t.package_count = package_count;
  t.package_at = package_at;
  t.package_option_at = package_option_at;
  t.package_option_choice_at = package_option_choice_at;
  t.package_version_count = package_version_count;
  t.package_version_at = package_version_at;
  t.install_package = install_package;
  t.remove_package = remove_package;
  t.set_package_enabled = set_package_enabled;
  t.select_package_version = select_package_version;
  t.set_package_option = set_package_option;
  t.last_error = last_error;
  // The packages scenario stops here, leaving its feature entry points null.
  if (!features) return;
  t.feature_count = feature_count;
  t.get_feature = get_feature;
  t.feature_option_at = feature_option_at;
  t.feature_option_choice_at = feature_option_choice_at;
  t.set_feature_enabled = set_feature_enabled;
  t.set_feature_option = set_feature_option;
  t.feature_check_count = feature_check_count;
  t.feature_check_at = feature_check_at;
  t.feature_file_count = feature_file_count;
  t.feature_file_at = feature_file_at;
  t.set_feature_file = set_feature_file;
}

// [scenarios]

Option integer(const char *key, const char *label, int64_t min, int64_t max, int64_t step,
               const char *value) {
  // Integer options use kind 2 and carry their range and step in the record.
  Option o = option(key, label, 2, value);
  o.rec.min = min;
  o.rec.max = max;
  o.rec.step = step;
  return o;
}

Option choices(const char *key, const char *label, const char *value) {
  Option o = option(key, label, 1, value);
  // The third choice has an empty label, and choice_count is set by hand to match the three
  // entries.
  o.choices = {choice("low", "Low"), choice("high", "High"), choice("raw", "")};
  o.rec.choice_count = 3;
  return o;
}

void packages_scenario(Fake *f) {
  // texpack is the fully filled package: author links listed in the opposite order to the authors
  // text, a grouped option, four options of different kinds and three versions with 2.1 current.
  Package a = package("texpack", "HD Textures", "2.1");
  set(a.rec.authors, "Ann and Bob");
  // The first link is value-initialized before its strings are set.
  a.rec.author_links[0] = RecompLauncherCModAuthorLink{};
  set(a.rec.author_links[0].name, "Bob");
  set(a.rec.author_links[0].url, "https://bob.example/");
  set(a.rec.author_links[1].name, "Ann");
  set(a.rec.author_links[1].url, "https://ann.example/");
  a.rec.author_link_count = 2;
  set(a.rec.description, "A texture pack for every level.");
  set(a.rec.license, "CC-BY");
  set(a.rec.source_url, "https://example.org/texpack");
  a.rec.enabled = 1;
  a.rec.removable = 1;
  a.options = {option("sharp", "Sharpen", 0, "true"), choices("detail", "Detail", "high"),
               option("title", "Title", 3, "Hello"), integer("scale", "Scale", 10, 100, 5, "50")};
  set(a.options[1].rec.group, "Look");
  // The option count is derived from the vector, so it matches the entries.
  a.rec.option_count = (int)a.options.size();
  a.versions = {version("2.1", true), version("2.0", false), version("1.0", false)};
  f->packages.push_back(a);
  Package b = package("music", "Music Remix", "1.0");
  set(b.rec.description, "New music.");
  b.rec.removable = 1;
  f->packages.push_back(b);
  Package c = package("fonts", "Font Swap", "0.3");
  set(c.rec.note, "Needs a restart.");
  c.rec.note_is_warning = 1;
  c.rec.removable = 1;
  f->packages.push_back(c);
  Package d = package("speed", "Speed Fix", "1.2");
  d.rec.removable = 1;
  f->packages.push_back(d);
  // "locked" is the only one of the five packages left not removable.
  Package e = package("locked", "Built In", "1.0");
  f->packages.push_back(e);
}

void features_scenario(Fake *f) {
  // The feature scenario adds four features on top of every package from the packages scenario.
  packages_scenario(f);
  Feature wide = feature("texpack", "wide", "Widescreen", "Visual");
  wide.rec.enabled = 1;
  wide.options = {integer("fov", "Field of view", 60, 120, 10, "90"),
                  option("mode", "Mode", 1, "b")};
  wide.options[1].choices = {choice("a", "Mode A"), choice("b", "Mode B")};
  wide.options[1].rec.choice_count = 2;
  wide.rec.option_count = 2;
  // The checks carry severities 2 and 0.
  wide.checks = {check(2, "Conflicts with Speed Fix"), check(0, "Looks fine")};
  f->features.push_back(wide);
  Feature cam = feature("texpack", "camera", "Free Camera", "");
  cam.rec.camera_controls = 1;
  cam.rec.maturity = 1;
  // One required file slot with no path, and one optional folder slot that already has a path; the
  // pattern list has empty entries between commas.
  cam.files = {file("bios", "Camera data", "file", true, ""),
               file("dir", "Screenshots", "folder", false, "/tmp/shots")};
  set(cam.files[0].patterns, "*.bin,,*.dat,");
  set(cam.files[0].filter_description, "Camera data files");
  f->features.push_back(cam);
  Feature mix = feature("music", "mix", "Remix", "Audio");
  mix.rec.enabled = 1;
  mix.rec.maturity = 2;
  f->features.push_back(mix);
  // "secret" is concealed, unlike the other three features.
  Feature hidden = feature("music", "secret", "Secret", "Audio");
  hidden.rec.concealed = 1;
  f->features.push_back(hidden);
}

// A field filled to the brim with c, no terminator.
template <size_t N>
void brim(char (&field)[N], char c) {
  // All N bytes are written, so no terminator is left anywhere in the field.
  memset(field, c, N);
}

// Every text field is filled without a terminator, the counts disagree with the entries actually
// stored, and the labels contain printf conversion sequences and runs of '#'.
void hostile_scenario(Fake *f) {
  Package a{};
  brim(a.rec.id, 'I');
  brim(a.rec.version, 'V');
  brim(a.rec.name, 'N');
  brim(a.rec.authors, 'A');
  // Every author link slot is filled, while the count claims INT_MAX links.
  for (RecompLauncherCModAuthorLink &l : a.rec.author_links) {
    brim(l.name, 'L');
    brim(l.url, 'U');
  }
  a.rec.author_link_count = INT_MAX;
  brim(a.rec.description, 'D');
  brim(a.rec.license, 'C');
  brim(a.rec.source_label, 'S');
  brim(a.rec.source_url, 'W');
  brim(a.rec.note, 'T');
  a.rec.note_is_warning = 1;
  a.rec.removable = 1;
  a.rec.option_count = INT_MAX;
  Option full{};
  brim(full.rec.key, 'K');
  brim(full.rec.label, 'B');
  brim(full.rec.description, 'E');
  brim(full.rec.group, 'G');
  brim(full.rec.value, '7');
  full.rec.kind = 3;
  a.options.push_back(full);
  // The full 64-bit range with a negative step and an unknown kind 99.
  Option odd = integer("odd", "Odd %n%s", INT64_MIN, INT64_MAX, -5, "%n%s");
  odd.rec.kind = 99;
  a.options.push_back(odd);
  Option wide = integer("wide", "Wide", INT64_MIN, INT64_MAX, 3, "9223372036854775807");
  a.options.push_back(wide);
  // Minimum above maximum, with a step of INT64_MAX.
  Option back = integer("back", "Backwards", 50, 10, INT64_MAX, "30");
  a.options.push_back(back);
  Option pick = option("pick", "##pick", 1, "x");
  // A negative choice count on a choice option that has no choices.
  pick.rec.choice_count = -3;
  a.options.push_back(pick);
  Option many = option("many", "###many", 1, "x");
  // The count claims INT_MAX, but only two choices exist.
  many.rec.choice_count = INT_MAX;
  many.choices = {choice("x", "%s%s%n"), choice("y", "##y")};
  a.options.push_back(many);
  // The first version is value-initialized and then filled without a terminator; none of its text
  // can be read as a normal string.
  a.versions = {RecompLauncherCModVersion{}, version("##v", false), version("###w", true)};
  brim(a.versions[0].text, 'R');
  f->packages.push_back(a);

  Package b = package("##pid", "%n%s%s%n", "###v");
  set(b.rec.authors, "Ann ##x Bob -x Eve Dan");
  // Link values with schemes other than https, a name and URL starting with a dash, and an
  // embedded newline; only the last entry is ordinary.
  const char *urls[][2] = {{"Ann", "file:///etc/passwd"},
                           {"Bob", "javascript:x"},
                           {"-x", "-x"},
                           {"Eve", "http://a\nb"},
                           {"Dan", "https://dan.example/"}};
  for (int i = 0; i < 5; ++i) {
    set(b.rec.author_links[i].name, urls[i][0]);
    set(b.rec.author_links[i].url, urls[i][1]);
  }
  b.rec.author_link_count = 5;
  set(b.rec.description, "line one\nline two %n");
  set(b.rec.source_url, "file:///etc/passwd");
  set(b.rec.source_label, "##src");
  f->packages.push_back(b);
  // INT_MAX packages are claimed while two are stored, so package_at fails for every index past 1.
  f->package_count = INT_MAX;

  Feature x{};
  brim(x.rec.key, 'k');
  brim(x.rec.package_id, 'p');
  brim(x.rec.package_version, 'v');
  brim(x.rec.package_name, 'n');
  brim(x.rec.name, 'm');
  brim(x.rec.authors, 'a');
  brim(x.rec.description, 'd');
  brim(x.rec.source_label, 's');
  brim(x.rec.source_url, 'u');
  brim(x.rec.group, 'g');
  brim(x.rec.note, 't');
  // A negative link count and a maturity of 77, far outside the 0 to 2 used in the features
  // scenario.
  x.rec.author_link_count = INT_MIN;
  x.rec.maturity = 77;
  x.rec.option_count = INT_MAX;
  x.rec.note_is_warning = 1;
  RecompLauncherCModFile slot{};
  brim(slot.key, 'F');
  brim(slot.label, 'B');
  brim(slot.description, 'E');
  brim(slot.path, 'P');
  brim(slot.status, 'S');
  // The pattern list is nothing but commas.
  brim(slot.patterns, ',');
  brim(slot.filter_description, 'Q');
  brim(slot.kind, 'f');
  x.files.push_back(slot);
  RecompLauncherCModCheck c{};
  // A check severity of -1.
  c.severity = -1;
  brim(c.resource, 'r');
  brim(c.message, 'M');
  brim(c.involved, 'i');
  brim(c.involved_other, 'o');
  x.checks.push_back(c);
  // The feature gets its own copy of package a's six hostile options.
  x.options = a.options;
  f->features.push_back(x);
  // Three features under package id "p", which no package has, with groups that share a prefix
  // before the '#' run.
  Feature g1 = feature("p", "one", "One", "A##x");
  Feature g2 = feature("p", "two", "Two", "A##y");
  Feature g3 = feature("p", "three", "%n%s", "###");
  f->features.push_back(g1);
  f->features.push_back(g2);
  f->features.push_back(g3);
  // As with packages, the feature count far exceeds the four stored.
  f->feature_count = INT_MAX;
}

}  // namespace

std::vector<std::string> Fake::calls(const std::string &prefix) const {
  std::vector<std::string> out;
  for (const std::string &line : log)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

Fake *make(const char *scenario) {
  // The unique_ptr frees the Fake on the unknown-scenario path; only a recognised scenario
  // releases it to the caller.
  std::unique_ptr<Fake> f(new Fake);
  // A null scenario becomes an empty name and so returns nullptr.
  const std::string s = scenario ? scenario : "";
  if (s == "packages") {
    fill_table(f.get(), false);
    packages_scenario(f.get());
  } else if (s == "features") {
    fill_table(f.get(), true);
    features_scenario(f.get());
  } else if (s == "null") {
    // The "null" scenario has every entry point null and no data, only the user pointer.
    memset(&f->table, 0, sizeof f->table);
    f->table.user = f.get();
  } else if (s == "hostile") {
    fill_table(f.get(), true);
    hostile_scenario(f.get());
    // String literals keep these table strings valid for the whole process.
    f->table.package_extension = "%n%s";
    f->table.package_filter_description = "##desc";
    // An error text of 302 bytes whose last two bytes form one multi-byte UTF-8 character.
    f->last_error = std::string(300, 'e') + "\xC3\xA9";
  } else {
    return nullptr;
  }
  return f.release();
}

Option option(const char *key, const char *label, int kind, const char *value) {
  // Value-initializing zeroes every field the helper does not set, so their strings are empty.
  Option o{};
  set(o.rec.key, key);
  set(o.rec.label, label);
  set(o.rec.value, value);
  o.rec.kind = kind;
  return o;
}

RecompLauncherCModChoice choice(const char *value, const char *label) {
  RecompLauncherCModChoice c{};
  set(c.value, value);
  set(c.label, label);
  return c;
}

RecompLauncherCModVersion version(const char *text, bool current) {
  RecompLauncherCModVersion v{};
  set(v.text, text);
  v.current = current;
  return v;
}

Package package(const char *id, const char *name, const char *version) {
  Package p{};
  set(p.rec.id, id);
  set(p.rec.name, name);
  set(p.rec.version, version);
  return p;
}

Feature feature(const char *package_id, const char *key, const char *name, const char *group) {
  // Besides the given fields, package_name repeats the package id and package_version is always
  // 1.0.
  Feature f{};
  set(f.rec.package_id, package_id);
  set(f.rec.key, key);
  set(f.rec.name, name);
  set(f.rec.group, group);
  set(f.rec.package_name, package_id);
  set(f.rec.package_version, "1.0");
  return f;
}

RecompLauncherCModFile file(const char *key, const char *label, const char *kind, bool required,
                            const char *path) {
  RecompLauncherCModFile f{};
  set(f.key, key);
  set(f.label, label);
  set(f.kind, kind);
  set(f.path, path);
  // verified stays zero; only set_feature_file changes it.
  f.required = required;
  return f;
}

RecompLauncherCModCheck check(int severity, const char *message) {
  RecompLauncherCModCheck c{};
  c.severity = severity;
  set(c.message, message);
  return c;
}

}  // namespace fake_mods

extern "C" const RecompLauncherCModProvider *fake_mods_provider(const char *scenario, int echo) {
  // Kept to the end of the process on purpose (and reachable, so that a
  // leak checker does not count them): launcher runs may still hold them.
  static std::map<std::string, fake_mods::Fake *> &made =
      *new std::map<std::string, fake_mods::Fake *>;
  // The cache is keyed by scenario name, so repeated calls return the same table and the same log,
  // packages and changes.
  const std::string s = scenario ? scenario : "";
  auto it = made.find(s);
  // A cached Fake keeps the echo setting from its first creation; later echo arguments are
  // ignored.
  if (it != made.end()) return &it->second->table;
  fake_mods::Fake *f = fake_mods::make(scenario);
  // Unknown scenarios are not cached, so each call for one makes a fresh attempt and gets null
  // again.
  if (!f) return nullptr;
  f->echo = echo != 0;
  made[s] = f;
  return &f->table;
}
