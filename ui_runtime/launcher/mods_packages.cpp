// The Mods view's "Installed packages" page: install, list, search, enable,
// roll back, remove and configure the game's mod packages. All mod state
// lives in the game's provider; the page keeps the selected index, the
// search text and the message line in the model and asks again each frame.
//
// [SECTION] Run state
// [SECTION] Package list
// [SECTION] Package options
// [SECTION] Detail pane
// [SECTION] Remove dialog
// [SECTION] Page
#include <stdio.h>
#include <string.h>

#include <string>
#include <unordered_set>

#include "imgui.h"
#include "launcher/mods_common.h"
#include "launcher/views.h"
#include "model/launcher_mod_visibility.h"
#include "recompui_services.h"

namespace {

// Every visible string on this page goes through this wrapper to launcher_i18n_text, and each
// result is used at once within the same frame.
const char* tr(const char* text) { return launcher_i18n_text(text); }

// The same text opens the popup in draw_detail and begins it in draw_remove_dialog. ImGui matches
// popups by ID, so both calls must use this constant and run inside the same ID scope, the
// ##mod_detail child.
constexpr const char* kRemoveTitle = "Remove mod package?";

// [SECTION] Run state

// The package the Remove dialog asks about, taken when it opened.
struct PackagesRunState {
  // A copy of the package record taken when Remove was pressed. The dialog reads its name, version
  // and id on later frames, even after the list or the selection has changed.
  RecompLauncherCModPackage removing;
};

// At file scope, so the removal target lasts between frames; only one Remove dialog can be pending
// at a time.
PackagesRunState s_run;

// [SECTION] Package list

// The packages this frame hides: worked out once for the whole page, since
// asking per package walks every feature for each one.
using HiddenPackages = std::unordered_set<std::string>;

// Matches by id alone, so packages that share an id are hidden or shown together.
bool package_hidden(const HiddenPackages& hidden, const RecompLauncherCModPackage& p) {
  return hidden.count(p.id) != 0;
}

// When features is false, each row's caption also carries the package's enabled state.
void draw_package_list(LauncherModel* m, const LauncherTheme& th, bool features,
                       const HiddenPackages& hidden) {
  const RecompLauncherCModProvider* mods = m->mods;
  const int n = mod_bounded_count(mods->package_count(mods->user), "packages");
  // first is the first visible (fetched, not hidden) package; selected_listed records whether the
  // selection is one of them. Both are set before the search filter, so typing a search never
  // moves the selection.
  int first = -1;
  bool selected_listed = false, drew = false;
  RecompLauncherCModPackage p;
  for (int j = 0; j < n; ++j) {
    // Packages that fail to fetch or are hidden are skipped before the tracking below, so neither
    // can become the fallback selection.
    if (!mod_package_fetch(mods, j, &p) || package_hidden(hidden, p)) continue;
    if (first < 0) first = j;
    if (j == m->mod_package_selected) selected_listed = true;
    // Rows hidden by the search still count as listed above, so the selection survives a search
    // that hides it.
    if (!mod_text_matches(m->mod_search, p)) continue;
    std::string caption = std::string(p.name) + "\n" + p.version;
    if (!features) caption += p.enabled ? "  [enabled]" : "  [disabled]";
    // The provider index is the ID, not the row's visible position, so each row's ID stays the
    // same while the search text changes.
    ImGui::PushID(j);
    if (mod_selectable("##package", caption.c_str(), j == m->mod_package_selected,
                       ImVec2(0.0f, 52.0f)))
      m->mod_package_selected = j;
    // Only warning notes are shown, and only when non-empty.
    if (p.note_is_warning && p.note[0]) text_wrapped_coloured(th.warn, p.note);
    ImGui::PopID();
    drew = true;
  }
  // drew stays false both when there are no packages and when the search hides every one.
  if (!drew) text_coloured(th.text_dim, tr("No matching packages."));
  // The first listed package, even when the search hides it.
  if (first >= 0 && !selected_listed) m->mod_package_selected = first;
}

// [SECTION] Package options

struct PackageChoices {
  // Lets package_choice_at reach the provider through the widget's void* user argument. The
  // pointers refer to locals of draw_package_options and are valid only during that widget call.
  const RecompLauncherCModProvider* mods;
  const RecompLauncherCModPackage* package;
  const RecompLauncherCModOption* option;
};

// The index is cast to unsigned for the provider, and its nonzero answer becomes true.
bool package_choice_at(void* user, int index, RecompLauncherCModChoice* out) {
  const PackageChoices* pc = static_cast<const PackageChoices*>(user);
  return pc->mods->package_option_choice_at(pc->mods->user, pc->package, pc->option,
                                            static_cast<unsigned>(index), out) != 0;
}

// The search over an option: the package's texts with the option's label
// for the name and its description and group for the description.
bool option_matches(const char* query, const RecompLauncherCModPackage& p,
                    const RecompLauncherCModOption& o) {
  // A null or empty query matches every option.
  if (!query || !query[0]) return true;
  // Fields are joined with single spaces, so a query that contains a space can match across the
  // end of one field and the start of the next.
  std::string hay =
      std::string(o.label) + " " + p.id + " " + p.authors + " " + o.description + " " + o.group;
  return mod_contains_folded(hay.c_str(), query);
}

void draw_package_options(LauncherModel* m, const LauncherTheme& th,
                          const RecompLauncherCModPackage& p) {
  const RecompLauncherCModProvider* mods = m->mods;
  // Without package_option_at, no options are shown for any package.
  if (!mods->package_option_at) return;
  const int count = mod_bounded_count(p.option_count, "options");
  std::string last_group;
  // Scopes every option's ID under the package id, so widgets of different packages do not
  // collide.
  mod_push_id(p.id);
  RecompLauncherCModOption o;
  // mod_frame_read is checked on each pass, and the loop stops as soon as it returns false.
  for (int i = 0; i < count && mod_frame_read(); ++i) {
    // Zeroing first means any field the provider leaves unfilled reads as empty, and mod_terminate
    // runs before any field is read.
    memset(&o, 0, sizeof o);
    const bool filled = mods->package_option_at(mods->user, &p, static_cast<unsigned>(i), &o) != 0;
    mod_terminate(&o);
    if (!filled || !option_matches(m->mod_search, p, o)) continue;
    // A header is printed whenever the group differs from the previous shown option. Options are
    // grouped only when the provider lists them in a row. Because last_group starts empty, leading
    // options with an empty group get no header.
    if (last_group != o.group) {
      ImGui::Spacing();
      text_coloured(th.accent, o.group[0] ? o.group : tr("General"));
      ImGui::Separator();
      last_group = o.group;
    }
    // Both the index and the key are pushed, so options that share a key still get separate IDs.
    ImGui::PushID(i);
    mod_push_id(o.key);
    // The widget edits this copy; o keeps the old value, and the provider receives o together with
    // the new text.
    char value[kModValueSize];
    memcpy(value, o.value, sizeof value);
    PackageChoices pc{mods, &p, &o};
    const bool locked = o.locked != 0;
    // A locked option is drawn disabled, and its changes are ignored below as well.
    if (locked) ImGui::BeginDisabled();
    const bool changed = draw_mod_option_widget(
        o, value, mods->package_option_choice_at ? package_choice_at : nullptr, &pc);
    if (locked) ImGui::EndDisabled();
    if (changed && !locked) {
      if (!mods->set_package_option)
        mod_note_unoffered(m, kModAskOption);
      else if (!mods->set_package_option(mods->user, &p, &o, value))
        mod_note_error(m);
    }
    ImGui::PopID();
    ImGui::PopID();
  }
  ImGui::PopID();
}

// [SECTION] Detail pane

void draw_version_combo(LauncherModel* m, const RecompLauncherCModPackage& p) {
  const RecompLauncherCModProvider* mods = m->mods;
  // The combo is drawn only when the provider offers all three version callbacks.
  if (!mods->package_version_count || !mods->package_version_at || !mods->select_package_version)
    return;
  const int count = mod_bounded_count(mods->package_version_count(mods->user, &p), "versions");
  // With one version or none there is nothing to roll back to.
  if (count <= 1) return;
  ImGui::SameLine();
  const bool open = mod_combo_begin("##mod_version", p.version, 170.0f);
  // The tooltip is shown only while the combo is closed.
  if (!open) {
    if (ImGui::IsItemHovered())
      ImGui::SetTooltip("%s", tr("Select an installed version (rollback)"));
    return;
  }
  RecompLauncherCModVersion v;
  for (int i = 0; i < count; ++i) {
    memset(&v, 0, sizeof v);
    const bool filled = mods->package_version_at(mods->user, &p, static_cast<unsigned>(i), &v) != 0;
    mod_terminate(&v);
    if (!filled) continue;
    ImGui::PushID(i);
    // Choosing any row, even the current version, calls select_package_version; a failure is
    // reported on the message line.
    if (mod_selectable("##version", v.text, v.current != 0, ImVec2(0.0f, 0.0f)) &&
        !mods->select_package_version(mods->user, &p, &v))
      mod_note_error(m);
    // When the combo opens, keyboard focus starts on the current version.
    if (v.current) ImGui::SetItemDefaultFocus();
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

void draw_detail(LauncherModel* m, const LauncherTheme& th, bool features,
                 const HiddenPackages& hidden) {
  const RecompLauncherCModProvider* mods = m->mods;
  RecompLauncherCModPackage p;
  // The selection may name nothing fetchable or a hidden package, such as an empty list; then only
  // the hint is drawn.
  if (!mod_package_fetch(mods, m->mod_package_selected, &p) || package_hidden(hidden, p)) {
    text_coloured(th.text_dim, tr("Install or select a package to configure it."));
    return;
  }
  text_coloured(th.link, p.name);
  ImGui::SameLine();
  text_coloured(th.text_dim, p.version);
  if (p.authors[0]) draw_linkified_mod_author(p.authors, p.author_links, p.author_link_count, th);
  if (p.description[0]) text_wrapped_coloured(th.text, p.description);
  if (p.source_url[0]) {
    text_coloured(th.text_dim, tr("Source: "));
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::PushID("##source");
    mod_link(p.source_label[0] ? p.source_label : tr("Project page"), p.source_url, th.text);
    ImGui::PopID();
  }
  if (p.license[0]) {
    const std::string license = mod_format(tr("License: %s"), p.license);
    text_coloured(th.text_dim, license.c_str());
  }
  // The check box, the version combo and Remove share one line (the
  // spacing starts it when there is no check box).
  ImGui::Spacing();
  // In features mode the Enabled check box and the option list (below) are left out, while the
  // version combo and Remove still show.
  if (!features) {
    bool enabled = p.enabled != 0;
    // The check box changes a local copy only; the new state appears once the package is fetched
    // again on a later frame.
    if (ImGui::Checkbox(tr("Enabled"), &enabled)) {
      if (!mods->set_package_enabled)
        mod_note_unoffered(m, kModAskSwitch);
      else if (!mods->set_package_enabled(mods->user, &p, enabled ? 1 : 0))
        mod_note_error(m);
    }
  }
  draw_version_combo(m, p);
  if (p.removable) {
    ImGui::SameLine();
    if (ImGui::Button(tr("Remove"))) {
      // The copy must be taken before the popup opens, because the dialog reads s_run and never
      // the selection.
      s_run.removing = p;
      ImGui::OpenPopup(kRemoveTitle);
    }
  }
  ImGui::Separator();
  if (!features) draw_package_options(m, th, p);
}

// [SECTION] Remove dialog

void draw_remove_dialog(LauncherModel* m) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  // The dialog is centred on the main viewport on the frame it first appears.
  ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  if (!ImGui::BeginPopupModal(kRemoveTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // The snapshot from draw_detail, not the current selection.
  const RecompLauncherCModPackage& p = s_run.removing;
  const std::string question =
      mod_format(tr("Remove %s %s from this installation?"), p.name, p.version);
  ImGui::PushTextWrapPos(ImGui::GetFontSize() * 28.0f);
  ImGui::TextUnformatted(question.c_str());
  ImGui::PopTextWrapPos();
  if (ImGui::Button(tr("Cancel"), ImVec2(110.0f, 0.0f))) ImGui::CloseCurrentPopup();
  ImGui::SameLine();
  if (ImGui::Button(tr("Remove"), ImVec2(110.0f, 0.0f))) {
    const RecompLauncherCModProvider* mods = m->mods;
    if (!mods || !mods->remove_package) {
      mod_note_unoffered(m, kModAskRemove);
    } else if (mods->remove_package(mods->user, &p, p.version)) {
      // After a removal the selection steps up one, so removing index 3 selects 2. If that index
      // is hidden or gone, draw_package_list moves the selection to the first visible package on
      // the next frame.
      if (m->mod_package_selected > 0) --m->mod_package_selected;
    } else {
      mod_note_error(m);
    }
    // The dialog closes whatever the outcome.
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}

}  // namespace

// [SECTION] Page

void draw_mod_packages(LauncherModel* m, const LauncherTheme& th) {
  const RecompLauncherCModProvider* mods = m ? m->mods : nullptr;
  // With no model, or a provider lacking package_count or package_at, nothing is drawn, not even
  // the install button.
  if (!mods || !mods->package_count || !mods->package_at) return;
  const bool features = mod_features_mode(mods);
  draw_mod_install_button(m);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(300.0f);
  ImGui::InputTextWithHint("##mod_search", tr("Search mods and options..."), m->mod_search,
                           sizeof m->mod_search);
  // Forces the message buffer to end in a terminator before it is drawn.
  m->mods_error[sizeof m->mods_error - 1] = 0;
  if (m->mods_error[0]) {
    ImGui::SameLine();
    text_coloured(th.warn, m->mods_error);
  }
  // Worked out once per frame and shared by the list and the detail pane, so both agree on what is
  // hidden.
  const HiddenPackages hidden = launcher_mod_hidden_packages(mods);
  // Both panes take the full remaining height: the list is 300 pixels wide and the detail pane
  // takes the rest.
  const float h = ImGui::GetContentRegionAvail().y;
  ImGui::BeginChild("##mod_list", ImVec2(300.0f, h), ImGuiChildFlags_Border);
  // The list runs first, so any selection it corrects is already in use when the detail pane draws
  // in the same frame.
  draw_package_list(m, th, features, hidden);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("##mod_detail", ImVec2(0.0f, h), ImGuiChildFlags_Border);
  draw_detail(m, th, features, hidden);
  // Drawn inside the detail child, the same ID scope where draw_detail opens the popup.
  draw_remove_dialog(m);
  ImGui::EndChild();
}
