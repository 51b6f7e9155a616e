// The Mods view's "Features" page: the features of every installed package,
// grouped and sorted, switched on and off one by one or all at once (with
// the switches undone when one fails), given the files they need, with
// their validation results and options. The list is read from the game's
// provider again every frame.
//
// [SECTION] Maturity
// [SECTION] Search, order and list
// [SECTION] Bulk switch
// [SECTION] Feature list
// [SECTION] File slots
// [SECTION] Detail pane
// [SECTION] Page
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "imgui.h"
#include "launcher/mods_common.h"
#include "launcher/pick_requests.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"

namespace {

// Every caption, tooltip and message on this page goes through launcher_i18n_text here at the
// moment it is drawn; the maturity records below keep their untranslated text.
const char* tr(const char* text) { return launcher_i18n_text(text); }

// [SECTION] Maturity

struct Maturity {
  // Short label drawn before the name in a list row.
  const char* tag;
  // Word shown in the detail heading and in the tag's tooltip, also joined to the search text.
  const char* word;
  // Longer text for the tag's tooltip and the detail pane.
  const char* explanation;
};

// Maturity 1 (experimental) and 2 (developer); null for any other value.
const Maturity* maturity_of(int32_t maturity) {
  // Function-local statics, so the pointers maturity_of returns stay valid for the whole run.
  static const Maturity kExperimental = {
      "EXP", "EXPERIMENTAL",
      "Works, but has not been validated on this game. Expect rough edges, and turn it off if "
      "something looks wrong."};
  static const Maturity kDeveloper = {
      "DEV", "DEVELOPER",
      "A work-in-progress instrument rather than a player feature. Released builds do not include "
      "it -- you are seeing it because this is a local build."};
  if (maturity == 1) return &kExperimental;
  if (maturity == 2) return &kDeveloper;
  return nullptr;
}

// Developer features take the theme's link colour and experimental ones its warning colour;
// callers pass only 1 or 2 here, after maturity_of has matched.
const LauncherColor& maturity_color(int32_t maturity, const LauncherTheme& th) {
  return maturity == 2 ? th.link : th.warn;
}

}  // namespace

// [SECTION] Search, order and list

bool mod_feature_text_matches(const char* query, const RecompLauncherCModFeature& f) {
  // A null or empty search matches every feature, so an empty box lists everything.
  if (!query || !query[0]) return true;
  // Each field is cut at its array size with strnlen, so a field the game left without a zero byte
  // cannot run past its record.
  auto field = [](const char* text, size_t size) { return std::string(text, strnlen(text, size)); };
  std::string hay = field(f.name, sizeof f.name) + " " + field(f.key, sizeof f.key) + " " +
                    field(f.group, sizeof f.group) + " " + field(f.authors, sizeof f.authors) +
                    " " + field(f.description, sizeof f.description) + " " +
                    field(f.package_name, sizeof f.package_name) + " " +
                    field(f.package_id, sizeof f.package_id) + " " + field(f.note, sizeof f.note);
  // The translated word is added, so the search finds what the user sees: a query of "exp" matches
  // an experimental feature through "EXPERIMENTAL" once the case is folded.
  if (const Maturity* mt = maturity_of(f.maturity)) hay += std::string(" ") + tr(mt->word);
  return mod_contains_folded(hay.c_str(), query);
}

namespace {

// Appends the feature's sort key to keys: group, name, package id and key,
// each with its zero byte. Compared as bytes, two keys order as their fields
// do one after the other: a zero byte sorts before any other.
void append_key(std::string* keys, const RecompLauncherCModFeature& f) {
  // strlen + 1 keeps each zero byte. Because a zero sorts before any other byte, an empty group
  // (key starting with 0) comes ahead of "Audio" (key starting with 'A'), and "Map" comes before
  // "Maps".
  keys->append(f.group, strlen(f.group) + 1);
  keys->append(f.name, strlen(f.name) + 1);
  keys->append(f.package_id, strlen(f.package_id) + 1);
  keys->append(f.key, strlen(f.key) + 1);
}

}  // namespace

// Rebuilt on every frame from the provider. It reads each feature once, keeps the listed ones that
// match the search, sorts them, and repairs the selection. A null model gives an empty list.
ModFeatureList mod_feature_list(LauncherModel* m, int* listed_out) {
  ModFeatureList list;
  int listed = 0;
  const RecompLauncherCModProvider* mods = m ? m->mods : nullptr;
  const int n = mod_feature_count(mods);
  // A count of at least 1 means the provider is non-null, so get_feature can be tested here.
  if (n < 1 || !mods->get_feature) {
    if (m) m->mod_feature_selected = 0;
    if (listed_out) *listed_out = 0;
    return list;
  }
  // Pulls a selection beyond the end back to the last index when the game now reports fewer
  // features.
  if (m->mod_feature_selected >= n) m->mod_feature_selected = n - 1;
  int first_listed = -1;
  bool selected_listed = false;
  // Every record is read into this one and left there: the list keeps only
  // its short key, so a long list is not copied record by record.
  RecompLauncherCModFeature f;
  for (int i = 0; i < n; ++i) {
    // Records that cannot be read or that are not listed are skipped entirely: they count neither
    // as listed nor as matching.
    if (!mod_feature_fetch(mods, i, &f) || !launcher_mod_feature_listed(mods, &f)) continue;
    ++listed;
    if (first_listed < 0) first_listed = i;
    if (i == m->mod_feature_selected) selected_listed = true;
    // The selection is judged against listed features before the search filter, so a selected
    // feature hidden by the search stays selected and keeps its detail pane.
    if (!mod_feature_text_matches(m->mod_search, f)) continue;
    const size_t at = list.keys.size();
    append_key(&list.keys, f);
    // The offset and length are taken before and after the append. For example, a key of 20 bytes
    // appended to 60 bytes of keys gives key 60 and key_length 20.
    list.items.push_back(ModFeatureListItem{i, static_cast<uint32_t>(at),
                                            static_cast<uint32_t>(list.keys.size() - at)});
  }
  const char* keys = list.keys.data();
  // stable_sort keeps the game's order for equal keys; the lambda captures keys.data() only after
  // every append, because appending may move the buffer.
  std::stable_sort(list.items.begin(), list.items.end(),
                   [keys](const ModFeatureListItem& a, const ModFeatureListItem& b) {
                     const int c = memcmp(keys + a.key, keys + b.key,
                                          std::min(a.key_length, b.key_length));
                     // Compares the common prefix as bytes, then the shorter key first. Keys with
                     // equal bytes and equal lengths compare as neither less, so they keep their
                     // order.
                     return c != 0 ? c < 0 : a.key_length < b.key_length;
                   });
  // When the selection is no longer listed, it moves to the first row in sorted order, or to the
  // first listed feature if the search hides every row.
  if (listed > 0 && !selected_listed)
    m->mod_feature_selected = list.items.empty() ? first_listed : list.items.front().index;
  if (listed_out) *listed_out = listed;
  return list;
}

// [SECTION] Bulk switch

void set_all_mod_features(LauncherModel* m, bool enable) {
  const RecompLauncherCModProvider* mods = m ? m->mods : nullptr;
  // Each slot the bulk switch calls is checked here, because it goes to the provider directly
  // rather than through the guarded helpers.
  if (!mods || !mods->feature_count || !mods->get_feature || !mods->set_feature_enabled) return;
  const int n = mod_feature_count(mods);
  // Every record is read before anything is switched. The copy supplies each feature's old state
  // for the undo and keeps the run unchanged if any read fails.
  std::vector<RecompLauncherCModFeature> snapshot(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    if (!mod_feature_fetch(mods, i, &snapshot[i])) {
      mod_note_error(m);
      return;
    }
  }
  std::vector<int> changed;
  for (int i = 0; i < n; ++i) {
    const RecompLauncherCModFeature& f = snapshot[i];
    // Concealed features and features already in the wanted state are left alone. Only the indices
    // that were actually switched are recorded, so the undo touches nothing else.
    if (launcher_mod_feature_concealed(mods, &f) || (f.enabled != 0) == enable) continue;
    if (mods->set_feature_enabled(mods->user, f.package_id, &f, enable ? 1 : 0)) {
      changed.push_back(i);
      continue;
    }
    // The reason first: undoing the switches may replace it.
    // Read no further than the message line holds: the text is the game's.
    char reason[sizeof m->mods_error] = "";
    // The buffer has the same size as mods_error and starts empty, so a provider without
    // last_error, or one that returns an empty reason, falls through to mod_note_error below.
    if (mods->last_error) launcher_copy_utf8(reason, sizeof reason, mods->last_error(mods->user));
    // The switches are undone newest first, each put back to its snapshot state. Results of the
    // undo calls are not checked.
    for (auto k = changed.rbegin(); k != changed.rend(); ++k) {
      const RecompLauncherCModFeature& back = snapshot[*k];
      mods->set_feature_enabled(mods->user, back.package_id, &back, back.enabled != 0 ? 1 : 0);
    }
    if (!reason[0])
      mod_note_error(m);
    else
      mod_set_message(m, reason);
    return;
  }
  // Also reached when no feature needed a change, including when there are no features at all.
  mod_set_message(m, enable ? tr("All mod features enabled. Changes apply on PLAY.")
                            : tr("All mod features disabled. Changes apply on PLAY."));
}

namespace {

// [SECTION] Feature list

// Height of a row of the list (its two-line selectable).
constexpr float kRowHeight = 44.0f;

// One row of the list: the feature read again from the game, as only its
// key was kept. A feature the game no longer fills leaves an empty row.
void draw_list_item(LauncherModel* m, const LauncherTheme& th, const ModFeatureListItem& item) {
  const RecompLauncherCModProvider* mods = m->mods;
  RecompLauncherCModFeature f;
  // The Dummy keeps the row at the same height as a drawn row, because the clipper in
  // draw_group_rows spaces rows by measuring them.
  if (!mod_feature_fetch(mods, item.index, &f)) {
    ImGui::Dummy(ImVec2(0.0f, kRowHeight));
    return;
  }
  // Two ids, package id then key, so features sharing a key in different packages still get
  // separate widget ids; both are popped at the end of the row.
  mod_push_id(f.package_id);
  mod_push_id(f.key);
  bool enabled = f.enabled != 0;
  // Kept from before the Checkbox call, so on the frame of a click the tooltip still names the
  // action for the state that was drawn.
  const bool was_on = enabled;
  if (ImGui::Checkbox("##enabled", &enabled) &&
      !mods->set_feature_enabled(mods->user, f.package_id, &f, enabled ? 1 : 0))
    mod_note_error(m);
  if (ImGui::IsItemHovered()) {
    const std::string tip = std::string(tr(was_on ? "Disable" : "Enable")) + " " + f.name;
    ImGui::SetTooltip("%s", tip.c_str());
  }
  ImGui::SameLine();
  // The mark is drawn for a warning note even when the note is empty; the tooltip appears only
  // when there is note text.
  if (f.note_is_warning) {
    text_coloured(th.warn, "!");
    if (f.note[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.note);
    ImGui::SameLine();
  }
  if (const Maturity* mt = maturity_of(f.maturity)) {
    text_coloured(maturity_color(f.maturity, th), tr(mt->tag));
    if (ImGui::IsItemHovered()) {
      const std::string tip = std::string(tr(mt->word)) + "\n" + tr(mt->explanation);
      ImGui::SetTooltip("%s", tip.c_str());
    }
    ImGui::SameLine();
  }
  // Caption in two lines: the feature name, then the package name (or its id when there is no
  // name) followed by the version, if any.
  std::string caption =
      std::string(f.name) + "\n" + (f.package_name[0] ? f.package_name : f.package_id);
  if (f.package_version[0]) caption += std::string("  ") + f.package_version;
  if (mod_selectable("##feature", caption.c_str(), item.index == m->mod_feature_selected,
                     ImVec2(0.0f, kRowHeight)))
    m->mod_feature_selected = item.index;
  ImGui::PopID();
  ImGui::PopID();
}

// The rows of one group, items [begin, end) of the list. Only the rows that
// show are drawn (and read from the game again); the others keep their
// place in the scrolled list.
void draw_group_rows(LauncherModel* m, const LauncherTheme& th, const ModFeatureList& list,
                     size_t begin, size_t end) {
  // Only visible rows call draw_list_item, so the game is asked for just those records each frame,
  // however long the group is.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(end - begin));
  while (clipper.Step())
    for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r)
      draw_list_item(m, th, list.items[begin + static_cast<size_t>(r)]);
  clipper.End();
}

void draw_feature_list(LauncherModel* m, const LauncherTheme& th, const ModFeatureList& list,
                       int listed) {
  if (list.items.empty()) {
    text_coloured(th.text_dim,
                     tr(listed > 0 ? "No matching features." : "No mod features installed."));
    return;
  }
  // While a search is active, every group header is forced open so that matching rows are never
  // hidden inside a collapsed group.
  const bool searching = m->mod_search[0] != 0;
  size_t k = 0;
  // Groups form contiguous runs because the sort compares the group first. Each pass finds the end
  // of one run by comparing the group text at each item's key.
  while (k < list.items.size()) {
    const char* group = list.group(k);
    size_t end = k + 1;
    while (end < list.items.size() && strcmp(list.group(end), group) == 0) ++end;
    // An unnamed group shows the translated "General" but keeps the fixed id "##general", so its
    // open state does not change with the language.
    const bool open = mod_section_header(group[0] ? group : tr("General"),
                                         group[0] ? group : "##general", searching);
    if (open) draw_group_rows(m, th, list, k, end);
    k = end;
  }
}

// [SECTION] File slots

bool is_folder_kind(const char* kind) {
  // Both words are accepted for a folder slot; any other kind opens a file picker.
  return strcmp(kind, "directory") == 0 || strcmp(kind, "folder") == 0;
}

// Splits a comma-separated list and drops empty pieces without trimming spaces: "a,,b" gives {"a",
// "b"}, and "" gives nothing.
std::vector<std::string> split_patterns(const char* patterns) {
  std::vector<std::string> out;
  std::string piece;
  for (const char* s = patterns;; ++s) {
    // The zero byte ends the final piece as well, so a trailing piece without a comma is still
    // kept.
    if (*s == ',' || *s == 0) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
      if (*s == 0) break;
    } else {
      piece += *s;
    }
  }
  return out;
}

// Stores a path into a file slot (an empty one clears it); the message line
// says how it went.
void store_file(LauncherModel* m, const std::string& package_id, const std::string& feature_key,
                const std::string& file_key, const std::string& label, const char* path) {
  const RecompLauncherCModProvider* mods = m->mods;
  // The slot is checked again because this also runs from a picker completion, possibly on a later
  // frame.
  if (!mods || !mods->set_feature_file) {
    mod_note_unoffered(m, kModAskFile);
  } else if (mods->set_feature_file(mods->user, package_id.c_str(), feature_key.c_str(),
                                    file_key.c_str(), path)) {
    // The label takes the place of the %s as plain text, so a label containing % cannot act as a
    // format.
    mod_set_message(m, mod_format(path[0] ? tr("%s verified. Changes apply on PLAY.")
                                          : tr("%s selection cleared. Changes apply on PLAY."),
                                  label.c_str())
                           .c_str());
  } else {
    mod_note_error(m);
  }
}

void draw_file_slot(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f,
                    const RecompLauncherCModFile& file) {
  mod_push_id(file.key);
  const std::string label =
      file.required ? std::string(file.label) : std::string(file.label) + " " + tr("(optional)");
  ImGui::TextUnformatted(label.c_str());
  if (file.description[0]) text_wrapped_coloured(th.text, file.description);
  // A verified slot takes the link colour. A required slot, or one with a path that is not
  // verified, takes the warning colour. An optional empty slot is dimmed.
  const LauncherColor& status_color =
      file.verified ? th.link : ((file.required || file.path[0]) ? th.warn : th.text_dim);
  text_coloured(status_color, file.status[0] ? file.status : tr("Not selected"));
  if (file.path[0]) {
    text_coloured(th.text_dim, launcher_file_part(file.path));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", file.path);
  }
  // The button text depends on both the slot kind and whether a path is already set.
  const bool folder = is_folder_kind(file.kind);
  const char* button = folder ? (file.path[0] ? "Change folder" : "Select folder")
                              : (file.path[0] ? "Change file" : "Select file");
  if (ImGui::Button(tr(button))) {
    // The completion may run after this frame: it keeps copies.
    const std::string package_id = f.package_id, feature_key = f.key, file_key = file.key;
    const std::string title = file.label;
    // m is captured as a pointer and the strings by value. A null path, meaning nothing was
    // chosen, stores nothing.
    PickCompletion done = [m, package_id, feature_key, file_key, title](const char* path) {
      if (path) store_file(m, package_id, feature_key, file_key, title, path);
    };
    if (folder)
      ui_pick_folder(m, file.label, done);
    else
      ui_pick_file(m, file.label, split_patterns(file.patterns),
                   file.filter_description[0] ? file.filter_description : nullptr, done);
  }
  // Only an optional slot that has a path can be cleared; storing "" asks the game to clear it.
  if (!file.required && file.path[0]) {
    ImGui::SameLine();
    if (ImGui::Button(tr("Clear selection")))
      store_file(m, f.package_id, f.key, file.key, file.label, "");
  }
  ImGui::PopID();
}

void draw_files(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
  const RecompLauncherCModProvider* mods = m->mods;
  // Requires set_feature_file as well, so slots are not shown when a chosen path could not be
  // stored.
  if (!mods->feature_file_count || !mods->feature_file_at || !mods->set_feature_file) return;
  const int count =
      mod_bounded_count(mods->feature_file_count(mods->user, f.package_id, &f), "files");
  if (count <= 0) return;
  ImGui::Spacing();
  ImGui::Separator();
  ImGui::Spacing();
  text_coloured(th.accent, tr("Files"));
  RecompLauncherCModFile file;
  for (int i = 0; i < count; ++i) {
    // Each record is zeroed before the call and terminated even when the game reports failure, so
    // nothing from the previous slot carries over.
    memset(&file, 0, sizeof file);
    const bool filled =
        mods->feature_file_at(mods->user, f.package_id, &f, static_cast<unsigned>(i), &file) != 0;
    mod_terminate(&file);
    if (!filled) continue;
    // Pushes the index under the slot's own key id, so two slots with the same key still get
    // separate widgets.
    ImGui::PushID(i);
    draw_file_slot(m, th, f, file);
    ImGui::PopID();
  }
}

// [SECTION] Detail pane

void draw_checks(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
  const RecompLauncherCModProvider* mods = m->mods;
  if (!mods->feature_check_count || !mods->feature_check_at) return;
  const int count =
      mod_bounded_count(mods->feature_check_count(mods->user, f.package_id, &f), "checks");
  if (count <= 0) return;
  ImGui::Spacing();
  text_coloured(th.accent, tr("Validation"));
  ImGui::Separator();
  RecompLauncherCModCheck c;
  for (int i = 0; i < count; ++i) {
    memset(&c, 0, sizeof c);
    const bool filled =
        mods->feature_check_at(mods->user, f.package_id, &f, static_cast<unsigned>(i), &c) != 0;
    mod_terminate(&c);
    if (!filled) continue;
    ImGui::PushID(i);
    // Severity 2 is drawn in the warning colour; every other value is dimmed.
    text_wrapped_coloured(c.severity == 2 ? th.warn : th.text_dim, c.message);
    if (c.resource[0])
      text_wrapped_coloured(th.text_dim, mod_format(tr("Resource: %s"), c.resource).c_str());
    // The involved pair is shown only when involved_other is set, with " / " added only when the
    // first part is non-empty.
    if (c.involved_other[0]) {
      const std::string involved =
          std::string(c.involved) + (c.involved[0] ? " / " : "") + c.involved_other;
      text_wrapped_coloured(th.text_dim, mod_format(tr("Also involved: %s"), involved.c_str()).c_str());
    }
    ImGui::PopID();
  }
}

void draw_options(LauncherModel* m, const LauncherTheme& th, const RecompLauncherCModFeature& f) {
  // The count comes from the record already fetched; no extra call to the provider is needed to
  // size the loop.
  const int count = mod_bounded_count(f.option_count, "options");
  if (count <= 0) return;
  ImGui::Spacing();
  ImGui::Separator();
  std::string last_group;
  RecompLauncherCModOption o;
  // Each option uses up one nested read from the frame's allowance before it is fetched. Once the
  // allowance is spent, the remaining options are simply not drawn on this frame.
  for (int i = 0; i < count && mod_frame_read(); ++i) {
    if (!mod_feature_option_fetch(m->mods, f, i, &o)) continue;
    // A header is drawn whenever the group differs from the previous row's. A group that comes
    // back after another group gets a second header, and options with an empty group at the start
    // get none, because last_group starts empty.
    if (last_group != o.group) {
      ImGui::Spacing();
      text_coloured(th.accent, o.group[0] ? o.group : tr("Configuration"));
      ImGui::Separator();
      last_group = o.group;
    }
    ImGui::PushID(i);
    draw_mod_feature_option(m, f, o);
    ImGui::PopID();
  }
}

// The selected feature is read again here rather than taken from the list, so the pane still shows
// it when the search hides its row; a feature that is unreadable or no longer listed shows the
// hint instead.
void draw_detail(LauncherModel* m, const LauncherTheme& th, int listed) {
  const RecompLauncherCModProvider* mods = m->mods;
  RecompLauncherCModFeature f;
  if (listed <= 0 || !mod_feature_fetch(mods, m->mod_feature_selected, &f) ||
      !launcher_mod_feature_listed(mods, &f)) {
    text_coloured(th.text_dim, tr("Install or select a feature to configure it."));
    return;
  }
  // The same two ids as its list row, so widget state follows the feature and not its index.
  mod_push_id(f.package_id);
  mod_push_id(f.key);
  const Maturity* mt = maturity_of(f.maturity);
  text_coloured(th.link, f.name);
  if (mt) {
    ImGui::SameLine();
    text_coloured(maturity_color(f.maturity, th), tr(mt->word));
  }
  if (f.group[0]) {
    ImGui::SameLine();
    text_coloured(th.text_dim, f.group);
  }
  std::string from =
      std::string(tr("From")) + " " + (f.package_name[0] ? f.package_name : f.package_id);
  if (f.package_version[0]) from += std::string(" ") + f.package_version;
  text_coloured(th.text_dim, from.c_str());
  // The author line is drawn only when there is author text.
  if (f.authors[0]) draw_linkified_mod_author(f.authors, f.author_links, f.author_link_count, th);
  if (f.source_url[0]) {
    text_coloured(th.text_dim, tr("Source: "));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::PushID("##source");
    mod_link(f.source_label[0] ? f.source_label : tr("Project page"), f.source_url, th.text);
    ImGui::PopID();
  }
  if (mt) {
    text_wrapped_coloured(maturity_color(f.maturity, th), tr(mt->explanation));
    ImGui::Spacing();
  }
  if (f.description[0]) {
    text_wrapped_coloured(th.text, f.description);
    ImGui::Spacing();
  }
  if (f.camera_controls) {
    ImGui::Separator();
    ImGui::Spacing();
    text_coloured(th.accent, tr("3D camera controls"));
    text_wrapped_coloured(
        th.text, tr(f.enabled ? "This mod adds live camera input. Review the current right-stick "
                                "and keyboard bindings before playing."
                              : "Enable this feature to expose its camera bindings on the "
                                "Controller page."));
    if (f.enabled && ImGui::Button(tr("Review Camera Bindings"))) launcher_model_open_config(m, 0);
    ImGui::Spacing();
  }
  // Sections in a fixed order: files, the note, validation checks, then options, which come last
  // because they are cut first when the frame's allowance runs out.
  draw_files(m, th, f);
  if (f.note[0]) {
    ImGui::Spacing();
    text_wrapped_coloured(f.note_is_warning ? th.warn : th.text_dim, f.note);
  }
  draw_checks(m, th, f);
  draw_options(m, th, f);
  ImGui::PopID();
  ImGui::PopID();
}

}  // namespace

// [SECTION] Page

void draw_mod_features(LauncherModel* m, const LauncherTheme& th) {
  // The page draws nothing unless the provider offers the features interface.
  if (!m || !mod_features_mode(m->mods)) return;
  draw_mod_install_button(m);
  ImGui::SameLine();
  if (ImGui::Button(tr("Enable all"))) set_all_mod_features(m, true);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr("Enable every installed mod feature"));
  ImGui::SameLine();
  if (ImGui::Button(tr("Disable all"))) set_all_mod_features(m, false);
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", tr("Disable every installed mod feature"));
  ImGui::SameLine();
  ImGui::SetNextItemWidth(300.0f);
  ImGui::InputTextWithHint("##mod_search", tr("Search features, groups, packages..."),
                           m->mod_search, sizeof m->mod_search);
  // mods_error is terminated on every frame before it is drawn, whatever last wrote into it.
  m->mods_error[sizeof m->mods_error - 1] = 0;
  if (m->mods_error[0]) text_wrapped_coloured(th.warn, m->mods_error);
  ImGui::Spacing();
  int listed = 0;
  // The list is built after the toolbar, so a bulk switch or search edit made this frame already
  // shows in it.
  const ModFeatureList list = mod_feature_list(m, &listed);
  const float h = ImGui::GetContentRegionAvail().y;
  // Both panes take the height that remains: the list is 330 pixels wide and the detail pane fills
  // the rest of the row.
  ImGui::BeginChild("##mod_feature_list", ImVec2(330.0f, h), ImGuiChildFlags_Border);
  draw_feature_list(m, th, list, listed);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("##mod_feature_detail", ImVec2(0.0f, h), ImGuiChildFlags_Border);
  draw_detail(m, th, listed);
  ImGui::EndChild();
}
