// The first-run setup wizard: the build-tools page and the media page
// (BIOS, game image or disc set, the generate or convert step), the buttons
// that start the model's background jobs, and the hand-over to the job
// progress modal while a job runs.
//
// [SECTION] Links and names
// [SECTION] Console kind and page rules
// [SECTION] Small drawing helpers
// [SECTION] Build-tools page
// [SECTION] Media page
// [SECTION] Frame entry
#include <float.h>
#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <string>
#include <utility>

#include "imgui.h"
#include "launcher/entry.h"
#include "launcher/file_browser.h"
#include "launcher/media_pickers.h"
#include "launcher/opener.h"
#include "launcher/pick_requests.h"
#include "launcher/views.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

// [SECTION] Links and names

namespace {

// Addresses and names the wizard's help texts quote. An empty address is
// drawn as plain text instead of a link.
struct SetupLinks {
  const char* repo_name;        // the toolchain repository, as link text and in the zip hint
  const char* repo_short_name;  // in "Open %s releases"
  const char* repo_url;
  const char* releases_url;
  const char* dump_tool_url;    // the disc-dumping tool's page
  const char* rerelease_name;   // an official re-release that ships .car images
};

// With these empty addresses, link() draws the repository and releases texts as plain text, and
// dump_tool_note returns an empty string.
const SetupLinks kSetupLinks = {
    "cmake-clang-v1 toolchain",
    "cmake-clang-v1",
    "",
    "",
    "",
    "an official digital re-release",
};

// " (address)" after the dumping tool's name, or nothing without an address.
std::string dump_tool_note() {
  // A null or empty address gives an empty string; otherwise the result is " (" + url + ")",
  // appended after the dumping tool's name in the help texts.
  const char* url = kSetupLinks.dump_tool_url;
  return url && url[0] ? std::string(" (") + url + ")" : std::string();
}

}  // namespace

// [SECTION] Console kind and page rules

const char kSetupSelectFirst[] = "Select a %s first";

bool setup_plat_contains_ci(const char* haystack, const char* needle) {
  // A null argument or an empty haystack returns false. An empty needle with a non-empty haystack
  // returns true at the first position.
  if (!haystack || !needle || !haystack[0]) return false;
  // Tries every start offset; only A to Z are folded to lower case, so other bytes must match
  // exactly. Example: "Sony PlayStation" matches "PLAYSTATION" at offset 5.
  for (const char* start = haystack; *start; ++start) {
    const char* h = start;
    const char* n = needle;
    while (*n && *h) {
      char a = *h, b = *n;
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
      if (a != b) break;
      ++h;
      ++n;
    }
    // Reaching the needle's end means every character matched; if the haystack ran out first, *n
    // is still non-zero and the next offset is tried.
    if (!*n) return true;
  }
  return false;
}

// The tests run in order, PlayStation first, then GBA, then SNES, so a name containing both "PS1"
// and "SNES" counts as PlayStation. A null name is other.
int setup_plat(const char* display_name) {
  if (!display_name) return kSetupPlatOther;
  for (const char* n : {"PLAYSTATION", "PSX", "PS1"})
    if (setup_plat_contains_ci(display_name, n)) return kSetupPlatPlayStation;
  for (const char* n : {"GAME BOY ADVANCE", "GBA"})
    if (setup_plat_contains_ci(display_name, n)) return kSetupPlatGba;
  for (const char* n : {"SUPER NINTENDO", "SNES"})
    if (setup_plat_contains_ci(display_name, n)) return kSetupPlatSnes;
  return kSetupPlatOther;
}

SetupMediaLayout setup_media_layout(const LauncherModel* m) {
  // The model is dereferenced without a null check.
  SetupMediaLayout l{};
  const bool confirm_only = launcher_model_setup_media_confirm_only(m) != 0;
  const bool rebuild = launcher_model_setup_needs_bios_regen(m) != 0;
  const bool prepare_cb = m->disc_prepare || m->disc_prepare_progress;
  // A BIOS step, when offered, takes number 1 and pushes the rest down: game 2 and prepare 3 with
  // a BIOS, otherwise 1 and 2.
  l.game_step = m->bios_offered ? 2 : 1;
  l.prepare_step = m->bios_offered ? 3 : 2;
  l.shows_prepare = !confirm_only && prepare_cb;
  // Example: a regen is needed in confirm-only mode, so no prepare step could do it, and the
  // bottom row becomes the BIOS rebuild buttons. With a prepare callback and not confirm-only, the
  // requires-prepare test decides between auto-finish and Continue.
  if (rebuild && (confirm_only || !prepare_cb)) {
    l.bottom = kSetupBottomBiosRebuild;
  } else if (m->setup_requires_prepare) {
    l.bottom = kSetupBottomAutoFinish;
  } else {
    l.bottom = kSetupBottomContinue;
  }
  return l;
}

// The first failing check wins: no ROM, a running job, a BIOS that needs a rebuild, a BIOS that
// failed its check, then netplay identity on disc consoles. nullptr means no reason. The
// missing-ROM case returns kSetupSelectFirst itself, a "%s" format that the caller recognises by
// address and fills with the medium noun.
const char* setup_continue_reason(const LauncherModel* m, bool disc_based) {
  if (!m->rom_set || !m->rom_path[0]) return kSetupSelectFirst;
  if (m->job_running) return "Wait for the current job to finish";
  if (m->bios_offered && m->bios_needs_rebuild)
    return launcher_model_bios_prepare_available(m)
               ? "Prepare this BIOS first, or switch to OpenBIOS"
               : "Generate & rebuild with this BIOS first, or switch to OpenBIOS";
  if (m->bios_offered && !m->bios_ok) return "BIOS check required";
  if (m->netplay_available && disc_based && !m->disc_identity.netplay_identity_ok)
    return "Disc mount / track layout not accepted";
  return nullptr;
}

namespace {

// [SECTION] Small drawing helpers

const char* tr(const char* text) { return launcher_i18n_text(text); }

// Vertical space made from an invisible item of height h.
void gap(float h) { ImGui::Dummy(ImVec2(0.0f, h)); }

// "OK" or "Needed" at the start of a picker row.
void need_mark(bool ok, const LauncherTheme& th) {
  // Aligns the mark with the framed button later on the same row; SameLine keeps the path on this
  // row.
  ImGui::AlignTextToFramePadding();
  text_coloured(ok ? th.good : th.warn, tr(ok ? "OK" : "Needed"));
  ImGui::SameLine();
}

// A path or its placeholder, left-elided to width.
void path_text(const char* path, const char* placeholder, float width, bool set,
               const LauncherTheme& th) {
  char shown[512];
  // Set paths are drawn in the normal colour; the placeholder is dim.
  elide_left(set ? path : placeholder, width, shown, sizeof shown);
  text_coloured(set ? th.text : th.text_dim, shown);
}

// A web link; with no address, the label as plain text.
void link(const char* label, const char* url) {
  if (!url || !url[0]) {
    ImGui::TextUnformatted(label);
    return;
  }
  // TextLink is true on the click frame; hovering shows the address.
  if (ImGui::TextLink(label)) launcher_open_url(url);
  item_tooltip(url, 0);
}

// The wizard's kept state: nothing of the model's, only the refusal of a
// pick the model could not hold, shown on the error line.
struct WizardState {
  // Captured by each pick completion and compared with media_run_id() when the pick returns, so a
  // completion from an earlier run does nothing.
  unsigned run = 0;
};
WizardState s_wizard;

// Called at the top of every frame's wizard entry.
void reset_for_run() { media_run_reset(s_wizard); }

// A refused pick changes nothing and says why on the error line.
bool pick_fits(LauncherModel* m, const char* path) {
  // Sized like the model's job_error, so a refusal message copies over whole; on refusal nothing
  // but the error line changes.
  char warn[sizeof m->job_error];
  if (media_path_fits(path, warn, sizeof warn)) return true;
  launcher_copy_utf8(m->job_error, sizeof m->job_error, warn);
  return false;
}

constexpr char kWizardName[] = "First-run setup";

// After a button that may have started a job: with a job running, the
// wizard's popup closes and the progress modal takes over in this frame.
bool leave_for_job(LauncherModel* m, const LauncherTheme& th) {
  // CloseCurrentPopup and EndPopup finish the wizard's modal for this frame before the progress
  // modal is drawn, so that modal is not nested inside it. A true return tells the callers to skip
  // their own EndPopup.
  if (!m->job_running) return false;
  ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
  draw_setup_progress_modal(m, th);
  return true;
}

void status_lines(const LauncherModel* m, const LauncherTheme& th, float wrap_x) {
  // Status uses the good colour and the error uses the warn colour; each shows only when
  // non-empty, and the 14-pixel gap always precedes the button row.
  if (m->job_status[0]) {
    gap(8.0f);
    text_wrapped_coloured(th.good, m->job_status, wrap_x);
  }
  if (m->job_error[0]) {
    gap(6.0f);
    text_wrapped_coloured(th.warn, m->job_error, wrap_x);
  }
  gap(14.0f);
}

// Quit ends the launcher (the main loop stops after this frame).
void quit_button(LauncherModel* m) {
  // Value 2 is the quit request; the auto-finish path in draw_media_page separately holds back
  // when launch_action is 3.
  if (ImGui::Button(tr("Quit"), ImVec2(100.0f, 34.0f))) m->launch_action = 2;
}

const char* game_title(const LauncherModel* m) {
  // A null or empty title falls back to the generic phrase.
  return m->title && m->title[0] ? m->title : "this game";
}
const char* noun_of(const LauncherModel* m) {
  return m->medium_noun && m->medium_noun[0] ? m->medium_noun : "ROM";
}

// [SECTION] Build-tools page

// Returns true when the popup was ended here (a job took over).
bool draw_toolchain_page(LauncherModel* m, const LauncherTheme& th, float wrap_x) {
  // True only with a toolchain installed, a newer one available, and no skip this session. It
  // chooses the headline, wording, checkbox text and button label.
  const bool update = m->toolchain_installed && m->toolchain_update_available &&
                      !m->toolchain_update_skipped;
  char text[512];
  text_coloured(th.accent, tr(update ? "Toolchain update" : "Build tools"));
  if (update) {
    media_format(text, sizeof text,
             "%s found a newer portable cmake/clang pack. Update now (recommended), keep your "
             "current install for this session, or install from an offline zip.",
             game_title(m));
  } else {
    media_format(text, sizeof text,
             "%s builds game sources on your machine. Install the portable cmake/clang pack "
             "(cmake-clang-v1), or provide a matching zip for offline setup.",
             game_title(m));
  }
  text_wrapped_coloured(th.text_dim, text, wrap_x);
  gap(12.0f);
  ImGui::TextUnformatted(tr("1. Portable toolchain"));
  text_wrapped_coloured(
      th.text_dim,
      tr("Automatic download pulls the latest cmake-clang-v1 release and caches it for reuse "
         "across titles (no per-game version pin). Uncheck to browse a local zip instead (for "
         "offline machines, grab a release asset from the repo below)."),
      wrap_x);
  // Shown while updating or once either version is known; an unknown side shows a placeholder mark
  // instead.
  if (update || m->toolchain_installed_version[0] || m->toolchain_latest_version[0]) {
    gap(4.0f);
    char big[512];
    media_format(big, sizeof big, "Installed: %s   Latest: %s",
             m->toolchain_installed_version[0] ? m->toolchain_installed_version : "\xE2\x80\x94",
             m->toolchain_latest_version[0] ? m->toolchain_latest_version : "\xE2\x80\x94");
    // The combined line is cut to 160 bytes in the shared text buffer.
    launcher_copy_utf8(text, 160, big);
    text_coloured(update ? th.warn : th.good, text);
  }
  gap(4.0f);
  text_coloured(th.text_dim, tr("Source / manual download:"));
  ImGui::SameLine();
  link(kSetupLinks.repo_name, kSetupLinks.repo_url);
  gap(6.0f);
  // The model stores an int, so the checkbox edits a local bool. Turning download on clears the
  // error line, since a zip-pick refusal no longer applies.
  bool auto_download = m->toolchain_auto_download != 0;
  if (ImGui::Checkbox(update ? "Download toolchain update##tc"
                             : "Download latest portable toolchain##tc",
                      &auto_download)) {
    m->toolchain_auto_download = auto_download ? 1 : 0;
    if (auto_download) m->job_error[0] = 0;
  }
  // The zip picker appears only when automatic download is off.
  if (!m->toolchain_auto_download) {
    gap(8.0f);
    ImGui::TextUnformatted(tr("Toolchain zip"));
    media_format(text, sizeof text, "Select a cmake-clang-v1-*.zip from %s releases.",
             kSetupLinks.repo_name);
    text_wrapped_coloured(th.text_dim, text, wrap_x);
    media_format(text, sizeof text, "Open %s releases", kSetupLinks.repo_short_name);
    link(text, kSetupLinks.releases_url);
    gap(4.0f);
    const bool set = m->toolchain_zip_path[0] != 0;
    need_mark(set, th);
    path_text(m->toolchain_zip_path, tr("(none selected)"), 320.0f, set, th);
    ImGui::SameLine();
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12.0f, 6.0f));
    const bool browse = ImGui::Button("Browse zip\xE2\x80\xA6##tc", ImVec2(128.0f, 32.0f));
    ImGui::PopStyleVar();
    if (browse) {
      PickRequest r;
      r.mode = pick_open_file;
      r.title = "Select cmake-clang-v1 toolchain zip";
      r.patterns = {"*.zip"};
      r.filter_description = "Toolchain zip archives";
      r.start_path = m->toolchain_zip_path;
      r.embed_in_wizard = true;
      // The run id is captured at the click. The completion returns nothing for a null path (a
      // cancelled pick), for a stale run, or for a refused path. The model pointer is captured, so
      // it must stay valid until the pick completes.
      const unsigned run = s_wizard.run;
      r.completion = [m, run](const char* path) {
        if (!path || media_run_id() != run) return;
        if (!pick_fits(m, path)) return;
        launcher_copy_utf8(m->toolchain_zip_path, sizeof m->toolchain_zip_path, path);
        m->job_error[0] = 0;
      };
      ui_pick(m, std::move(r));
    }
  }
  status_lines(m, th, wrap_x);
  // The tooltip explains a disabled Next; AllowWhenDisabled lets it show over the disabled button.
  const bool can_next = launcher_model_can_advance_toolchain(m) != 0;
  ImGui::BeginDisabled(!can_next);
  const bool next = ImGui::Button(update ? "Update##tc_next" : "Next##tc_next", ImVec2(140.0f, 34.0f));
  ImGui::EndDisabled();
  if (!can_next)
    item_tooltip("Enable automatic download or select a toolchain zip", ImGuiHoveredFlags_AllowWhenDisabled);
  if (next) {
    // If this started a job, leave_for_job ends the popup here and the page reports it to the
    // frame entry.
    launcher_model_start_ensure_toolchain(m);
    if (leave_for_job(m, th)) return true;
  }
  if (update) {
    ImGui::SameLine();
    // The media page's Back button clears the skip flag again, so the update prompt can return.
    if (ImGui::Button("Skip for now##tc_skip", ImVec2(140.0f, 34.0f)))
      launcher_model_skip_toolchain_update(m);
    item_tooltip("Keep the installed toolchain for this session.", 0);
  }
  ImGui::SameLine();
  quit_button(m);
  return false;
}

// [SECTION] Media page

void media_header(const LauncherModel* m, int plat, bool confirm_only, bool rebuild,
                  const LauncherTheme& th, float wrap_x) {
  // The heading depends first on a BIOS rebuild, then on confirm-only mode, then falls back to
  // setup required.
  const char* noun = noun_of(m);
  const char* title = game_title(m);
  char heading[192];
  char text[768];
  if (rebuild) {
    // When the model offers a BIOS prepare action, its own title and note replace the generic
    // rebuild wording.
    if (launcher_model_bios_prepare_available(m)) {
      launcher_copy_utf8(heading, sizeof heading, launcher_model_bios_prepare_title(m));
      launcher_copy_utf8(text, sizeof text, launcher_model_bios_prepare_note(m));
    } else {
      media_format(heading, sizeof heading, "%s", tr("Rebuild required for this BIOS"));
      media_format(text, sizeof text,
               "%s was built against a different BIOS. Keep your selection below and choose "
               "Generate & rebuild to compile this one in (you need a disc image for that), or "
               "switch back to OpenBIOS to play now.",
               title);
    }
  } else if (confirm_only) {
    if (m->bios_offered)
      media_format(heading, sizeof heading, "Confirm BIOS and %s", noun);
    else
      media_format(heading, sizeof heading, "Confirm %s", noun);
    if (plat == kSetupPlatPlayStation && m->bios_offered) {
      media_format(text, sizeof text,
               "This build is already generated. Select a PlayStation BIOS (or keep OpenBIOS) and "
               "a Redump-style .cue with sibling .bin tracks so %s can launch. Your previous "
               "disc/BIOS picks were cleared from settings.",
               title);
    } else if (m->bios_offered) {
      media_format(text, sizeof text,
               "This build is already ready. Confirm a BIOS image and a playable %s below "
               "\xE2\x80\x94 previous picks were cleared from settings.",
               noun);
    } else {
      media_format(text, sizeof text,
               "This build is already ready. Confirm a playable %s below \xE2\x80\x94 the previous "
               "pick was cleared from settings.",
               noun);
    }
  } else {
    media_format(heading, sizeof heading, "%s", tr("Setup required"));
    // The body is chosen by platform and by whether a BIOS is offered; the SNES text is used
    // whether or not a BIOS is offered.
    if (plat == kSetupPlatPlayStation && m->bios_offered) {
      media_format(text, sizeof text, "%s needs a %s to launch. You must legally own the dumps.",
               title, noun);
    } else if (plat == kSetupPlatGba && m->bios_offered) {
      media_format(text, sizeof text,
               "%s needs a Game Boy Advance BIOS dump and a playable %s before you can launch. "
               "Pick both below (you must legally own these dumps).",
               title, noun);
    } else if (plat == kSetupPlatSnes) {
      media_format(text, sizeof text,
               "%s needs a playable Super Nintendo %s before you can launch. Pick your file below "
               "(you must legally own this dump).",
               title, noun);
    } else if (plat == kSetupPlatOther && m->bios_offered) {
      media_format(text, sizeof text,
               "%s needs a BIOS image and a playable %s before you can launch. Pick both below "
               "(you must legally own these dumps).",
               title, noun);
    } else {
      media_format(text, sizeof text,
               "%s needs a playable %s before you can launch. Pick your file below (you must "
               "legally own this dump).",
               title, noun);
    }
  }
  text_coloured(th.accent, heading);
  text_wrapped_coloured(th.text_dim, text, wrap_x);
  gap(10.0f);
}

void media_bios_step(LauncherModel* m, int plat, const LauncherTheme& th, float wrap_x) {
  const char* heading;
  const char* text;
  const char* picker_title;
  // PlayStation treats the BIOS as optional, with OpenBIOS standing in for an empty path; the
  // others require a dump.
  if (plat == kSetupPlatPlayStation) {
    heading = "1. PlayStation BIOS (optional)";
    text = "Optional \xE2\x80\x94 OpenBIOS is used unless you browse for a retail dump (exactly "
           "512 KB).";
    picker_title = "Select PlayStation BIOS (SCPH1001.BIN)";
  } else if (plat == kSetupPlatGba) {
    heading = "1. GBA BIOS (required)";
    text = "Browse for your gba_bios.bin dump (16 KB, SHA-1 300c20df\xE2\x80\xA6 \xE2\x80\x94 "
           "dumped from a Game Boy Advance). Setup packages do not ship a redistributable GBA "
           "BIOS.";
    picker_title = "Select GBA BIOS (gba_bios.bin)";
  } else {
    heading = "1. BIOS";
    text = "Browse for a BIOS image required by this console.";
    picker_title = "Select BIOS file";
  }
  ImGui::TextUnformatted(tr(heading));
  text_wrapped_coloured(th.text_dim, tr(text), wrap_x);
  const char* path = m->settings.bios_path;
  // The mark follows the model's BIOS check, not whether a path is set.
  need_mark(m->bios_ok != 0, th);
  path_text(path, plat == kSetupPlatPlayStation ? "OpenBIOS" : tr("(none selected)"), 300.0f,
            path[0] != 0, th);
  ImGui::SameLine();
  // One frame-padding push covers both buttons and is popped after the optional OpenBIOS button.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12.0f, 6.0f));
  if (ImGui::Button("Browse BIOS##setup", ImVec2(120.0f, 32.0f))) {
    m->job_error[0] = 0;
    // Clears the error line first, so a new refusal is not mixed with an old one.
    request_bios_picker(m, picker_title, true);
  }
  if (plat == kSetupPlatPlayStation) {
    ImGui::SameLine();
    const bool has_bios = path[0] != 0;
    // An empty path already means OpenBIOS, so the button is disabled then; requesting an empty
    // path is how OpenBIOS is selected.
    ImGui::BeginDisabled(!has_bios);
    if (ImGui::Button("Use OpenBIOS##setup", ImVec2(128.0f, 32.0f)))
      launcher_model_request_bios_path(m, "");
    ImGui::EndDisabled();
    item_tooltip(has_bios ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.",
        ImGuiHoveredFlags_AllowWhenDisabled);
  }
  ImGui::PopStyleVar();
  if (m->bios_message[0]) {
    // Shown in warn colour when the check flagged, rejected or demanded a rebuild; otherwise dim.
    const bool bad = m->bios_result_flag || m->bios_rejected || m->bios_needs_rebuild;
    text_wrapped_coloured(bad ? th.warn : th.text_dim, m->bios_message, wrap_x);
  }
  gap(12.0f);
}

void media_disc_set(LauncherModel* m, int step, const LauncherTheme& th) {
  const int count = launcher_model_disc_count(m);
  char text[256];
  media_format(text, sizeof text, "%d. Disc images (%d)", step, count);
  ImGui::TextUnformatted(text);
  const int ready = launcher_model_discs_ready_count(m);
  media_format(text, sizeof text, "%d of %d located", ready, count);
  // Drawn in warn colour until every disc is located.
  text_coloured(ready < count ? th.warn : th.good, text);
  ImGui::SameLine();
  text_coloured(th.text_dim, tr("- all discs are required."));
  ImGui::SameLine();
  text_coloured(th.text_dim, "(?)");
  if (ImGui::IsItemHovered()) {
    char help[1024];
    media_format(help, sizeof help,
             "lunari games require a .cue + .bin dump of the disc, a .chd compressed dump, or an "
             "official re-release image (.car, e.g. from %s).\n\nA single-track .bin or .iso "
             "cannot be converted to multitrack. Redump-style dumps are the usual source; you can "
             "make your own from the original disc with redumper%s.\n\nAlways point Generate "
             "at the .cue when one exists.",
             kSetupLinks.rerelease_name, dump_tool_note().c_str());
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(32.0f * ImGui::GetFontSize());
    ImGui::TextUnformatted(help);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
  }
  const ImGuiStyle& style = ImGui::GetStyle();
  // The height fits every row without scrolling. Example: vertical padding 8 and rows of 26 with
  // spacing, with 3 discs: 16 + 78 = 94.
  const float h = 2.0f * style.WindowPadding.y +
                  static_cast<float>(count) * ImGui::GetFrameHeightWithSpacing();
  if (ImGui::BeginChild("##setup_discs", ImVec2(0.0f, h), ImGuiChildFlags_Border,
                        ImGuiWindowFlags_NoScrollbar)) {
    for (int i = 0; i < count; ++i) {
      // Per-row id scope, so each row's Browse button is distinct.
      ImGui::PushID(i);
      ImGui::AlignTextToFramePadding();
      ImGui::TextUnformatted(launcher_model_disc_label(m, i));
      ImGui::SameLine(72.0f);
      // The path column leaves room for the 88-wide Browse button plus a 12-pixel gap; the button
      // is placed from the right edge below.
      const float col = ImGui::GetContentRegionAvail().x - 88.0f - 12.0f;
      char shown[512];
      if (launcher_model_disc_ready(m, i)) {
        const char* path = launcher_model_disc_path(m, i);
        elide_left(path, col, shown, sizeof shown);
        text_coloured(th.text, shown);
        item_tooltip(path, 0);
      } else {
        // Without a located file, the suggested name is shown dim, with a tooltip to look for it,
        // or "(not selected)" when there is none.
        const char* suggested = launcher_model_disc_suggested_name(m, i);
        if (suggested && suggested[0]) {
          elide_left(suggested, col, shown, sizeof shown);
          text_coloured(th.text_dim, shown);
          char look[600];
          media_format(look, sizeof look, "Look for a file named:\n%s", suggested);
          item_tooltip(look, 0);
        } else {
          text_coloured(th.text_dim, tr("(not selected)"));
        }
      }
      ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 88.0f);
      if (ImGui::Button(tr("Browse"), ImVec2(88.0f, 0.0f))) {
        char title[512];
        media_format(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)",
                 launcher_model_disc_label(m, i));
        char cut[96];
        // The picker title is cut to 96 bytes.
        launcher_copy_utf8(cut, sizeof cut, title);
        m->job_error[0] = 0;
        request_disc_slot_picker(m, i, cut, kDiscPatterns, 6, kDiscPatternsDescription, true);
      }
      ImGui::PopID();
    }
  }
  // Outside the if, as ImGui expects EndChild whatever BeginChild returned.
  ImGui::EndChild();
  // Offered only when at least one disc is located and some are still missing.
  const bool can_find = ready >= 1 && ready < count;
  ImGui::BeginDisabled(!can_find);
  const bool find = ImGui::Button(tr("Find other discs"), ImVec2(150.0f, 28.0f));
  ImGui::EndDisabled();
  if (ready == 0) item_tooltip("Pick one disc first, then this looks for the rest.",
                      ImGuiHoveredFlags_AllowWhenDisabled);
  if (find) {
    // The result goes to the status line below the page: the count located, or a prompt to browse.
    const int n = launcher_model_autofill_sibling_discs(m);
    if (n > 0) {
      media_format(m->job_status, sizeof m->job_status, "Located %d more disc image(s).", n);
    } else {
      media_format(m->job_status, sizeof m->job_status, "%s",
               "No sibling disc images found next to the one you picked -- browse for them.");
    }
  }
}

bool media_rom_ok(const LauncherModel* m, bool disc_based) {
  // A ROM counts only when set and its size label is not "--"; disc consoles also need a disc
  // verdict other than 0 or 3.
  if (!m->rom_set || strcmp(m->rom_size_label, "--") == 0) return false;
  if (!disc_based) return true;
  return m->disc_identity.verdict != 0 && m->disc_identity.verdict != 3;
}

void media_single_image(LauncherModel* m, int plat, int step, bool disc_based,
                        const LauncherTheme& th, float wrap_x) {
  const char* noun = noun_of(m);
  char text[1024];
  media_format(text, sizeof text, "%d. %s image", step, noun);
  ImGui::TextUnformatted(text);
  if (plat == kSetupPlatPlayStation) {
    media_format(text, sizeof text,
             "NOTE: lunari games require a .cue + .bin dump of the disc, a .chd compressed dump, "
             "or an official re-release image (.car, e.g. from %s). Note the number of tracks "
             "required by this project; multitrack discs are often Redump-formatted dumps. You "
             "can generate your own from the original disc with redumper%s. You cannot convert "
             "a single-track .bin or .iso to multitrack.",
             kSetupLinks.rerelease_name, dump_tool_note().c_str());
    text_wrapped_coloured(th.text_dim, text, wrap_x);
    link(tr("Open redumper"), kSetupLinks.dump_tool_url);
  } else {
    const char* hint = plat == kSetupPlatGba    ? "Select your verified Game Boy Advance ROM (.gba)."
                       : plat == kSetupPlatSnes ? "Select your Super Nintendo ROM (.sfc / .smc)."
                                                : "Select your game ROM file.";
    text_wrapped_coloured(th.text_dim, tr(hint), wrap_x);
  }
  need_mark(media_rom_ok(m, disc_based), th);
  path_text(m->rom_path, tr("(none selected)"), 360.0f, m->rom_path[0] != 0, th);
  ImGui::SameLine();
  // The noun is the game's: a caption drawn over a button of our own id.
  char label[160];
  media_format(label, sizeof label, "Browse %s", noun);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12.0f, 6.0f));
  // A fixed hidden id with the noun as a separate caption, so the noun never affects the id.
  const bool browse = text_button("##browse_media", label, ImVec2(128.0f, 32.0f));
  ImGui::PopStyleVar();
  if (browse) {
    char title[160];
    if (plat == kSetupPlatPlayStation)
      media_format(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)", noun);
    else
      media_format(title, sizeof title, "Select %s", noun);
    const char* const* patterns;
    int count;
    const char* description;
    // The model supplies the file patterns and description for its ROM picker.
    rom_picker_filter(m, &patterns, &count, &description);
    m->job_error[0] = 0;
    request_rom_picker(m, title, patterns, count, description, true);
  }
  // Disc consoles get the verdict block at the full available width.
  if (disc_based) draw_verdict_block(m, th, ImGui::GetContentRegionAvail().x);
  if (plat == kSetupPlatPlayStation && m->rom_path[0]) {
    // The extension is taken from the last dot, compared without case. Example: "game.BIN" warns
    // and "game.cue" does not; a path without a dot never warns.
    const char* dot = strrchr(m->rom_path, '.');
    if (dot && (strcasecmp(dot, ".bin") == 0 || strcasecmp(dot, ".img") == 0)) {
      media_format(text, sizeof text,
               "You picked a track image (%s). Prefer the matching .cue in the same folder so "
               "multitrack discs are handled correctly.",
               dot);
      text_wrapped_coloured(th.warn, text, wrap_x);
    }
  }
}

// Returns true when the popup was ended here (a job took over).
bool media_prepare_step(LauncherModel* m, int plat, int step, const LauncherTheme& th,
                        float wrap_x) {
  gap(12.0f);
  const char* noun = noun_of(m);
  char heading[160];
  if (m->setup_disc_step_text && m->setup_disc_step_text[0]) {
    char big[512];
    media_format(big, sizeof big, "%d. %s", step, m->setup_disc_step_text);
    // The model's step text is cut to 128 bytes for the heading.
    launcher_copy_utf8(heading, 128, big);
  } else if (plat == kSetupPlatPlayStation) {
    media_format(heading, sizeof heading, "%d. Generate from disc", step);
  } else {
    media_format(heading, sizeof heading, "%d. Convert raw dump (optional)", step);
  }
  text_coloured(th.accent, heading);
  const char* text = m->setup_disc_step_note && m->setup_disc_step_note[0]
                         ? m->setup_disc_step_note
                     : plat == kSetupPlatPlayStation
                         ? "Uses the selected disc image (.cue + track .bin files, or a single-file "
                           ".bin/.car) with the local SDK, then verifies digests against the game "
                           "identity. Always point Generate at the .cue when one exists."
                         : "If your disc image is a raw dump that this game cannot boot directly, "
                           "convert it here. Output is written next to the game.";
  text_wrapped_coloured(th.text_dim, text, wrap_x);
  // The game's wording may hold anything ("##" included): every caption of
  // this button is drawn over our own id.
  const char* label;
  if (m->setup_action_label && m->setup_action_label[0])
    label = m->setup_action_label;
  else if (m->rebuild_after_prepare && m->rebuild)
    label = "Generate & rebuild\xE2\x80\xA6";
  else if (plat == kSetupPlatPlayStation)
    label = "Prepare disc\xE2\x80\xA6";
  else
    label = "Convert raw dump\xE2\x80\xA6";
  ImGui::PushID("prepare");
  // Two modes. When the model offers generate, the button runs prepare on the ROM already picked.
  // Otherwise it opens a file pick whose completion starts prepare on the chosen file.
  if (m->setup_generate_offered) {
    // The same ROM test as media_rom_ok, plus a non-empty path but without the disc verdict.
    const bool ok = m->rom_set && m->rom_path[0] && strcmp(m->rom_size_label, "--") != 0;
    ImGui::BeginDisabled(!ok);
    const bool pressed = text_button("##prepare", label, ImVec2(240.0f, 32.0f));
    ImGui::EndDisabled();
    if (!ok) {
      char why[160];
      media_format(why, sizeof why, "Select a verified %s first", noun);
      item_tooltip(why, ImGuiHoveredFlags_AllowWhenDisabled);
    }
    if (pressed) {
      m->job_error[0] = 0;
      launcher_model_start_prepare_disc(m, m->rom_path);
    }
  } else if (text_button("##prepare", label, ImVec2(240.0f, 32.0f))) {
    PickRequest r;
    r.mode = pick_open_file;
    if (plat == kSetupPlatPlayStation) {
      r.title = "Select disc (.cue/.bin/.car)";
      r.patterns = {"*.cue", "*.bin", "*.car"};
      r.filter_description = "PlayStation disc (.cue/.bin/.car)";
    } else {
      r.title = "Select raw disc dump to convert";
      r.patterns = {"*.cue", "*.iso", "*.bin", "*.img", "*.car", "*.chd", "*.*"};
      r.filter_description = "Disc dump";
    }
    r.embed_in_wizard = true;
    const unsigned run = s_wizard.run;
    // Like the toolchain pick: stale runs, cancels and over-long paths start nothing.
    r.completion = [m, run](const char* path) {
      if (!path || media_run_id() != run) return;
      if (!pick_fits(m, path)) return;
      launcher_model_start_prepare_disc(m, path);
    };
    m->job_error[0] = 0;
    ui_pick(m, std::move(r));
  }
  ImGui::PopID();
  // Checked whether or not a button was pressed this frame, so any job running by now hands over
  // to the progress modal.
  return leave_for_job(m, th);
}

// Returns true when the popup was ended here.
bool draw_media_page(LauncherModel* m, const LauncherTheme& th, float wrap_x) {
  const int plat = setup_plat(m->system_display_name);
  const bool disc_based = m->profile && m->profile->disc_console == 1;
  const bool confirm_only = launcher_model_setup_media_confirm_only(m) != 0;
  const bool rebuild = launcher_model_setup_needs_bios_regen(m) != 0;
  const SetupMediaLayout layout = setup_media_layout(m);
  media_header(m, plat, confirm_only, rebuild, th, wrap_x);
  if (m->bios_offered) media_bios_step(m, plat, th, wrap_x);
  // More than one disc uses the per-disc list; one or none uses the single image picker.
  if (launcher_model_disc_count(m) > 1) {
    media_disc_set(m, layout.game_step, th);
  } else {
    media_single_image(m, plat, layout.game_step, disc_based, th, wrap_x);
  }
  // A true result means the popup was already ended, so this page must not end it again.
  if (layout.shows_prepare && media_prepare_step(m, plat, layout.prepare_step, th, wrap_x))
    return true;

  status_lines(m, th, wrap_x);
  bool row_started = false;
  if (m->toolchain_offered) {
    // Back returns to the toolchain page and clears the skip flag and both status lines.
    if (ImGui::Button(tr("Back"), ImVec2(100.0f, 34.0f))) {
      m->setup_wizard_page = 0;
      m->toolchain_update_skipped = 0;
      m->job_status[0] = 0;
      m->job_error[0] = 0;
    }
    row_started = true;
  }
  const char* noun = noun_of(m);
  if (layout.bottom == kSetupBottomBiosRebuild) {
    if (row_started) ImGui::SameLine();
    const char* label = launcher_model_bios_prepare_available(m)
                            ? launcher_model_bios_prepare_button(m)
                            : "Generate & rebuild";
    // A non-null blocker disables the button and is shown as its tooltip.
    const char* blocker = launcher_model_setup_bios_regen_blocker(m);
    ImGui::PushID("bios_regen");
    ImGui::BeginDisabled(blocker != nullptr);
    const bool pressed = text_button("##bios_regen", label, ImVec2(220.0f, 34.0f));
    ImGui::EndDisabled();
    ImGui::PopID();
    item_tooltip(blocker, ImGuiHoveredFlags_AllowWhenDisabled);
    if (pressed) {
      launcher_model_setup_start_bios_regen(m);
      if (leave_for_job(m, th)) return true;
      // Closes the popup when the model closed the wizard without starting a job.
      if (!m->setup_wizard_open) ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button(tr("Use OpenBIOS"), ImVec2(130.0f, 34.0f)))
      launcher_model_request_bios_path(m, "");
    item_tooltip("Play now with the bundled OpenBIOS (no rebuild).", 0);
    row_started = true;
  } else if (layout.bottom == kSetupBottomAutoFinish) {
    // There is no button: setup finishes on the first frame the model allows it, unless
    // launch_action is 3.
    if (launcher_model_can_finish_setup(m) && m->launch_action != 3) {
      launcher_model_finish_setup(m);
      if (!m->setup_wizard_open) ImGui::CloseCurrentPopup();
    }
  } else {
    if (row_started) ImGui::SameLine();
    char label[192];
    if (!confirm_only) {
      media_format(label, sizeof label, "%s", tr("Continue to launcher"));
    } else {
      char big[192];
      if (m->bios_offered)
        media_format(big, sizeof big, "Confirm BIOS and %s", noun);
      else
        media_format(big, sizeof big, "Confirm %s", noun);
      // The confirm label is cut to 64 bytes.
      launcher_copy_utf8(label, 64, big);
    }
    const bool can_finish = launcher_model_can_finish_setup(m) != 0;
    ImGui::PushID("continue");
    ImGui::BeginDisabled(!can_finish);
    const bool pressed = text_button("##continue", label, ImVec2(220.0f, 34.0f));
    ImGui::EndDisabled();
    ImGui::PopID();
    if (!can_finish) {
      const char* why = setup_continue_reason(m, disc_based);
      char text[192];
      // Matched by address, so only the model's missing-ROM reason gets the noun filled in.
      if (why == kSetupSelectFirst) {
        media_format(text, sizeof text, "Select a %s first", noun);
        why = text;
      }
      item_tooltip(why, ImGuiHoveredFlags_AllowWhenDisabled);
    }
    if (pressed) {
      launcher_model_finish_setup(m);
      if (!m->setup_wizard_open) ImGui::CloseCurrentPopup();
    }
    row_started = true;
  }
  // row_started decides whether Quit joins the buttons already on this row.
  if (row_started) ImGui::SameLine();
  quit_button(m);
  return false;
}

}  // namespace

// [SECTION] Frame entry

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  // Runs before any early return, so every frame resets the wizard's run state.
  reset_for_run();
  // Jobs are polled by the main loop once per frame; any running job shows
  // its progress here, whoever started it.
  if (m->job_running) {
    draw_setup_progress_modal(m, th);
    return;
  }
  // No job is running, so any leftover progress popup is closed before the wizard is shown.
  media_close_popup("Setup progress");
  if (!m->setup_wizard_offered || !m->setup_wizard_open) {
    media_close_popup(kWizardName);
    return;
  }
  // Opened once; later frames find it open and only draw it.
  if (!ImGui::IsPopupOpen(kWizardName)) ImGui::OpenPopup(kWizardName);
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  const bool embedded = g_picker.open && g_picker.embed_in_wizard;
  ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  // Wider while the file picker is embedded. Height follows content, capped at 92% of the work
  // area, with a minimum width of 520.
  ImGui::SetNextWindowSize(ImVec2(embedded ? 720.0f : 640.0f, 0.0f), ImGuiCond_Always);
  ImGui::SetNextWindowSizeConstraints(ImVec2(520.0f, 0.0f),
                                      ImVec2(FLT_MAX, 0.92f * vp->WorkSize.y));
  // When BeginPopupModal returns false there is no EndPopup, as ImGui requires.
  if (!ImGui::BeginPopupModal(kWizardName, nullptr,
                              ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize))
    return;
  // The content's right edge in window coordinates, used as the wrap position for every wrapped
  // text.
  const float wrap_x = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
  if (embedded) {
    // While a pick is embedded, the picker replaces the page inside the same modal.
    draw_builtin_rom_picker_contents(m, th, false);
    ImGui::EndPopup();
    return;
  }
  bool ended;
  // The toolchain page shows only when offered and on page 0; every other case draws the media
  // page.
  if (m->toolchain_offered && m->setup_wizard_page == 0)
    ended = draw_toolchain_page(m, th, wrap_x);
  else
    ended = draw_media_page(m, th, wrap_x);
  // A page that returned true already ended the popup through leave_for_job.
  if (ended) return;
  ImGui::EndPopup();
}
