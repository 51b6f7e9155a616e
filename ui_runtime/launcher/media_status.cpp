// What the media pages share: the run they belong to, the check on picked
// paths, the disc verdict and the progress of background jobs.
//
// [SECTION] Run state
// [SECTION] Picked paths
// [SECTION] Disc verdict
// [SECTION] Job progress
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "imgui.h"
#include "imgui_internal.h"
#include "launcher/entry.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Run state

namespace {

// Number of launcher runs seen so far; it stays 0 until media_run_id first meets a context.
unsigned s_media_run = 0;

// Does nothing: the hook it is attached to serves only as a marker on the context.
void media_hook_noop(ImGuiContext*, ImGuiContextHook*) {}

}  // namespace

// Each launcher run creates its own Dear ImGui context. A hook marked as
// ours tells whether the current context was seen before; a context without
// it starts a new run.
unsigned media_run_id() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx) return s_media_run;
  const ImGuiID owner = ImHashStr("launcher_media_run");
  for (const ImGuiContextHook& hook : ctx->Hooks) {
    if (hook.Owner == owner) return s_media_run;
  }
  // On the first call for this context, attach the marker and take a new run number. A second
  // launcher run, with its fresh context, gets 2 after the first got 1; later calls on the same
  // context find the marker and return the same number.
  ImGuiContextHook hook;
  hook.Type = ImGuiContextHookType_Shutdown;
  hook.Owner = owner;
  hook.Callback = media_hook_noop;
  ImGui::AddContextHook(ctx, &hook);
  return ++s_media_run;
}

// [SECTION] Picked paths

int media_format(char* out, size_t size, const char* format, ...) {
  if (!out || size == 0) return 0;
  va_list args;
  va_start(args, format);
  va_list again;
  // A va_list cannot be reused once vsnprintf has consumed it, so the measuring pass uses one copy
  // and the writing pass the other.
  va_copy(again, args);
  const int n = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // On a format error out becomes an empty string and the result is 0.
  if (n < 0) {
    va_end(again);
    out[0] = 0;
    return 0;
  }
  std::string text(static_cast<size_t>(n) + 1, '\0');
  vsnprintf(&text[0], text.size(), format, again);
  va_end(again);
  // The whole text is built at its full length first; launcher_copy_utf8 then fits it into out,
  // and its return value is passed through.
  return launcher_copy_utf8(out, size, text.c_str());
}

bool media_path_fits(const char* path, char* warn, size_t warn_size) {
  // A null path is refused just like an over-long one; a path of exactly kMediaPathMax bytes still
  // fits.
  if (path && strlen(path) <= kMediaPathMax) return true;
  if (warn && warn_size) {
    media_format(warn, warn_size, "%s", launcher_i18n_text("That path is too long (512 bytes or more); nothing was changed."));
  }
  return false;
}

// [SECTION] Disc verdict

namespace {

const char* tr(const char* text) { return launcher_i18n_text(text); }

constexpr char kDash[] = "\xE2\x80\x94";  // U+2014

void dim_text(const char* text, const LauncherTheme& th) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

void gap(float h) { ImGui::Dummy(ImVec2(0.0f, h)); }

}  // namespace

VerdictView verdict_view(const LauncherModel* m) {
  // colour and icon are codes that draw_verdict_block reads: colour 0 is dim, 1 good, 2 warn and 3
  // red, while icon indexes ok, warn, bad and none in that order.
  VerdictView v{};
  const DiscIdentity& d = m->disc_identity;
  if (!m->rom_set) {
    v.headline = "No disc selected";
    v.colour = 0;
    v.icon = 3;
  } else if (d.verdict == 1) {
    v.headline = "Disc verified";
    v.colour = 1;
    v.icon = 0;
  } else if (d.verdict == 2) {
    v.headline = "Disc verified (warnings)";
    v.colour = 2;
    v.icon = 1;
  } else if (d.verdict == 3) {
    v.headline = "Disc verification failed";
    v.colour = 3;
    v.icon = 2;
  } else {
    v.headline = "Disc not recognized";
    v.colour = 2;
    v.icon = 3;
  }
  // A row's mark of 1 passes true to state_mark, 0 passes false, and -1 draws no mark at all.
  int n = 0;
  auto row = [&](const char* label, const char* value, int mark) {
    v.rows[n].label = label;
    media_format(v.rows[n].value, sizeof v.rows[n].value, "%s", value);
    v.rows[n].mark = mark;
    ++n;
  };
  if (!m->rom_set) {
    row("Serial", kDash, -1);
    row("Region", kDash, -1);
    row("ISO header", kDash, -1);
    row("SBI File", kDash, -1);
  } else {
    // The game's disc record: the texts are cut at their last byte.
    char serial[sizeof d.serial + 1];
    char region[sizeof d.region + 1];
    // serial and region may fill their arrays with no terminator, so each is copied into a buffer
    // one byte longer and ended by hand.
    memcpy(serial, d.serial, sizeof d.serial);
    serial[sizeof d.serial] = 0;
    memcpy(region, d.region, sizeof d.region);
    region[sizeof d.region] = 0;
    row("Serial", serial[0] ? serial : kDash, serial[0] ? 1 : 0);
    row("Region", region[0] ? region : kDash, region[0] ? 1 : 0);
    row("ISO header", d.iso_header_ok ? "OK" : "Mismatch", d.iso_header_ok ? 1 : 0);
    // sbi_state 2 shows OK and 1 shows Missing; any other value shows N/A, with no mark for 0 and
    // a failing mark otherwise.
    if (d.sbi_state == 2) {
      row("SBI File", "OK", 1);
    } else if (d.sbi_state == 1) {
      row("SBI File", "Missing", 0);
    } else {
      row("SBI File", "N/A", d.sbi_state != 0 ? 0 : -1);
    }
    // The note counts only when it is non-empty and has a terminator inside its array, so an
    // unterminated note is never drawn.
    const bool note = d.note[0] != 0 && memchr(d.note, 0, sizeof d.note) != nullptr;
    // The Tracks row and the note below the table exist only when netplay is available; with a
    // zero track count the row shows a dash, and only when a note exists.
    if (m->netplay_available) {
      if (d.track_count > 0) {
        char count[16];
        media_format(count, sizeof count, "%d", d.track_count);
        row("Tracks", count, d.netplay_identity_ok ? 1 : 0);
      } else if (note) {
        row("Tracks", kDash, d.netplay_identity_ok ? 1 : 0);
      }
      v.layout_message = note && !d.netplay_identity_ok;
    }
  }
  v.row_count = n;
  return v;
}

void draw_verdict_block(LauncherModel* m, const LauncherTheme& th, float width) {
  if (!m) return;
  const VerdictView v = verdict_view(m);
  static const ImVec4 kFixedRed(0.945f, 0.322f, 0.322f, 1.0f);
  ImVec4 colour;
  switch (v.colour) {
    case 0: colour = th_vec(th.text_dim); break;
    case 1: colour = th_vec(th.good); break;
    case 2: colour = th_vec(th.warn); break;
    default: colour = kFixedRed; break;
  }
  const LauncherTexture* icons[4] = {&g_verdict_ok, &g_verdict_warn, &g_verdict_bad,
                                     &g_verdict_none};
  const LauncherTexture& icon = *icons[v.icon];
  const bool has_icon = icon.id != 0 && icon.height > 0;
  // The icon is drawn at 1.35 line heights with its width kept in proportion: a 16-pixel line
  // gives h = 21.6, and a 64 by 32 picture then gives iw = 43.2.
  const float h = ImGui::GetTextLineHeight() * 1.35f;
  const float iw = has_icon ? h * static_cast<float>(icon.width) / static_cast<float>(icon.height)
                            : h;
  const char* headline = tr(v.headline);
  const float text_w = ImGui::CalcTextSize(headline).x;
  // Centres the icon, the 6-pixel gap and the headline within width: width 300, iw 24 and text 150
  // give shift 60, while a negative shift leaves the cursor where it is.
  const float shift = (width - (iw + 6.0f + text_w)) * 0.5f;
  if (shift > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + shift);
  if (has_icon) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::GetWindowDrawList()->AddImage((ImTextureID)(uintptr_t)icon.id, p,
                                         ImVec2(p.x + iw, p.y + h));
    ImGui::Dummy(ImVec2(iw, h));
  } else if (m->rom_set) {
    state_mark(m->disc_identity.verdict == 1, th);
  } else {
    ImGui::Dummy(ImVec2(iw, h));
  }
  ImGui::SameLine(0.0f, 6.0f);
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(headline);
  ImGui::PopStyleColor();
  gap(8.0f);

  const int discs = launcher_model_disc_count(m);
  if (discs > 1) {
    dim_text(tr("Disc Selection"), th);
    gap(4.0f);
    const int selected = launcher_model_disc_selected(m);
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##disc_selection",
                          selected >= 0 ? launcher_model_disc_label(m, selected) : "")) {
      for (int i = 0; i < discs; ++i) {
        ImGui::PushID(i);
        const bool is_current = i == selected;
        // The selectable has a hidden label and the disc name is drawn after it on the same line;
        // PushID(i) keeps the identical "##disc" ids apart.
        if (ImGui::Selectable("##disc", is_current)) launcher_model_select_disc(m, i);
        if (is_current) ImGui::SetItemDefaultFocus();
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::TextUnformatted(launcher_model_disc_label(m, i));
        ImGui::PopID();
      }
      ImGui::EndCombo();
    }
    gap(10.0f);
  }

  if (ImGui::BeginTable("verdict_checklist", 3, ImGuiTableFlags_SizingStretchProp)) {
    // The label column is wide enough for the translated "ISO header" plus 18 pixels and never
    // narrower than 96; the mark column is a fixed 28.
    ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed,
                            std::max(96.0f, ImGui::CalcTextSize(tr("ISO header")).x + 18.0f));
    ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthFixed, 28.0f);
    for (int r = 0; r < v.row_count; ++r) {
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      dim_text(tr(v.rows[r].label), th);
      ImGui::TableSetColumnIndex(1);
      ImGui::TextUnformatted(v.rows[r].value);
      ImGui::TableSetColumnIndex(2);
      if (v.rows[r].mark >= 0) state_mark(v.rows[r].mark == 1, th);
    }
    ImGui::EndTable();
  }
  if (v.layout_message) {
    gap(4.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(m->disc_identity.note);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
}

// [SECTION] Job progress

bool progress_status_warning(const char* status) {
  if (!status) status = "";
  // True when the status starts with WARNING, or contains "Do not close" or "DO NOT"; a null
  // status is treated as empty.
  if (status[0] && (strncmp(status, "WARNING", 7) == 0 || strstr(status, "Do not close")))
    return true;
  const char* shown = status[0] ? status : "Working\xE2\x80\xA6";
  return strstr(shown, "DO NOT") != nullptr;
}

void progress_status_fit(const char* status, float wrap_width, float limit, char* out,
                         size_t out_size) {
  if (!out || out_size == 0) return;
  char text[260];
  launcher_copy_utf8(text, sizeof text, status ? status : "");
  const auto height = [wrap_width](const char* s) {
    return ImGui::CalcTextSize(s, nullptr, false, wrap_width).y;
  };
  if (height(text) <= limit) {
    launcher_copy_utf8(out, out_size, text);
    return;
  }
  const int len = static_cast<int>(strlen(text));
  char candidate[272];
  // Binary search on byte length for the longest prefix that still wraps within limit once the
  // three-byte suffix is appended; lo always holds a length known to fit, starting at 0.
  int lo = 0, hi = len;
  while (lo < hi) {
    // mid rounds up so the search still moves when hi = lo + 1. It then steps back over UTF-8
    // continuation bytes (10xxxxxx) so that no character is split; landing on lo or below means no
    // longer prefix remains to try.
    int mid = lo + (hi - lo + 1) / 2;
    while (mid > 0 && mid < len && (static_cast<unsigned char>(text[mid]) & 0xC0) == 0x80) --mid;
    if (mid <= lo) break;
    snprintf(candidate, sizeof candidate, "%.*s\xE2\x80\xA6", mid, text);
    if (height(candidate) <= limit) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  snprintf(candidate, sizeof candidate, "%.*s\xE2\x80\xA6", lo, text);
  launcher_copy_utf8(out, out_size, candidate);
}

void draw_setup_progress_modal(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  const char* name = "Setup progress";
  // The modal is reopened in each frame it is drawn, so it stays up for as long as callers keep
  // drawing it.
  if (!ImGui::IsPopupOpen(name)) ImGui::OpenPopup(name);
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(480.0f, 0.0f), ImGuiCond_Always);
  if (!ImGui::BeginPopupModal(name, nullptr,
                              ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                  ImGuiWindowFlags_NoCollapse |
                                  ImGuiWindowFlags_AlwaysAutoResize)) {
    return;
  }
  // The title is the job's own title, else the setup action's label, else the translated "Setup".
  const char* title = m->job_title[0]                                   ? m->job_title
                      : (m->setup_action_label && m->setup_action_label[0]) ? m->setup_action_label
                                                                            : tr("Setup");
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.accent));
  ImGui::TextUnformatted(title);
  ImGui::PopStyleColor();

  const float wrap = ImGui::GetContentRegionAvail().x;
  char line[512];
  media_format(line, sizeof line, "Please wait \xE2\x80\x94 %s is working. Do not close this window.",
           m->title && m->title[0] ? m->title : tr("this game"));
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
  ImGui::TextUnformatted(line);
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  gap(14.0f);

  const char* status = m->job_status[0] ? m->job_status : tr("Working\xE2\x80\xA6");
  // The warning colour is chosen from the raw job status, not from the translated fallback or the
  // shortened text.
  const bool warning = progress_status_warning(m->job_status);
  // The status gets a fixed area two lines high, and the cursor is set past that area afterwards,
  // so the bar below does not move as the status changes length.
  const float limit = 2.0f * ImGui::GetTextLineHeight() + 1.0f;
  char shown[272];
  progress_status_fit(status, wrap, limit, shown, sizeof shown);
  const ImVec2 area = ImGui::GetCursorPos();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(warning ? th.warn : th.accent));
  ImGui::PushTextWrapPos(area.x + wrap);
  ImGui::TextUnformatted(shown);
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::SetCursorPos(ImVec2(area.x, area.y + limit));
  gap(8.0f);

  // A negative job_progress means there is no known fraction, so the animation phase drives the
  // bar instead.
  const float fraction = m->job_progress >= 0.0f ? m->job_progress : m->job_anim_phase;
  ImGui::ProgressBar(fraction, ImVec2(ImGui::GetContentRegionAvail().x - 1.0f, 14.0f), "");
  if (m->job_error[0]) {
    gap(8.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(m->job_error);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
  }
  ImGui::EndPopup();
}

void media_close_popup(const char* name) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  // GetID hashes the name against the current ID stack, so this must run in the same window scope
  // the popup was opened from; a popup not on the open stack is left alone.
  const ImGuiID id = ImGui::GetID(name);
  for (int i = 0; i < g.OpenPopupStack.Size; ++i) {
    if (g.OpenPopupStack[i].PopupId == id) {
      // Closing at level i also closes every popup opened above it.
      ImGui::ClosePopupToLevel(i, true);
      return;
    }
  }
}
