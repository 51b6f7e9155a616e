// The built-in file and folder browser.
//
// [SECTION] State and small helpers
// [SECTION] Opening and finishing
// [SECTION] Filter and listing
// [SECTION] Drawing the contents
// [SECTION] Modal host
#include "launcher/file_browser.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "imgui.h"
#include "model/launcher_model.h"
#include "overlay/launcher_theme.h"
#include "recompui_services.h"
#include "launcher/text_util.h"

namespace fs = std::filesystem;

// [SECTION] State and small helpers

BuiltinPickerState g_picker;

namespace {

// The listing of the folder shown, kept between frames: it is read again
// when the folder text changes and after a button or row press; once a
// second the folder itself is looked at, and read again when it changed on
// disk (or could not be read before). A large folder then costs nothing on
// idle frames.
struct ListingCache {
  std::string folder;
  std::vector<PickerEntry> entries;
  bool ok = true;
  bool stale = true;
  double checked_at = 0.0;
  struct timespec mtime = {0, 0};
  dev_t dev = 0;
  ino_t ino = 0;
  bool racy = true;  // the stamp was fresh when read: later changes may share it
};
ListingCache s_listing;

std::vector<BuiltinPickerHit> s_hits;

// Copies text into a fixed buffer whole; false (buffer untouched) when it
// does not fit.
template <size_t N>
bool put_whole(char (&dst)[N], const std::string& text) {
  if (text.size() >= N) return false;
  memcpy(dst, text.c_str(), text.size() + 1);
  return true;
}

// Copies text into a fixed buffer, cut at a character boundary when too long.
template <size_t N>
void put_cut(char (&dst)[N], const std::string& text) {
  launcher_copy_utf8_n(dst, N, text.data(), text.size());
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return s;
}

bool is_dir(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

bool is_regular(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

std::string current_folder() {
  std::error_code ec;
  fs::path p = fs::current_path(ec);
  return ec ? std::string() : p.string();
}

void reset_state() {
  g_picker = BuiltinPickerState{};
  s_listing = ListingCache{};
}

// Any change of folder or name withdraws a pending overwrite confirmation.
void disarm() { g_picker.overwrite_armed = false; }

void hit(const std::string& name) {
  s_hits.push_back({name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax()});
}

ImVec4 to_vec(const LauncherColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

void text_in(const LauncherColor& c, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, to_vec(c));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

}  // namespace

// [SECTION] Opening and finishing

void builtin_picker_reset() { reset_state(); }

void open_builtin_picker(const LauncherModel* model, PickRequest request) {
  reset_state();
  BuiltinPickerState& g = g_picker;
  g.open = true;
  g.mode = request.mode;
  g.embed_in_wizard = request.embed_in_wizard;
  g.patterns = std::move(request.patterns);
  g.filter_description = std::move(request.filter_description);
  g.completion = std::move(request.completion);
  if (!request.title.empty())
    put_cut(g.title, request.title);
  else
    put_cut(g.title, g.mode == pick_folder      ? "Select folder"
                     : g.mode == pick_save_file ? "Save file"
                                                : "Select file");

  // Start folder: the first usable of the request's start path, the current
  // ROM, the folder of the AppImage, HOME, the working folder. A path too
  // long for the fields is skipped rather than shown cut.
  std::string folder, selection;
  auto take_file = [&](const std::string& p) {
    std::error_code ec;
    const fs::path full = fs::absolute(p, ec);
    if (ec) return false;
    const std::string parent = full.parent_path().string();
    const std::string sel = g.mode == pick_folder ? std::string() : full.string();
    if (parent.size() >= sizeof g.folder || sel.size() >= sizeof g.selection) return false;
    folder = parent;
    selection = sel;
    return true;
  };
  // A named folder that is missing gives the working folder.
  auto take_folder = [&](const std::string& p) {
    if (p.size() >= sizeof g.folder) return false;
    folder = is_dir(p) ? p : current_folder();
    return true;
  };
  bool chosen = false;
  const std::string& start = request.start_path;
  if (is_regular(start))
    chosen = take_file(start);
  else if (is_dir(start))
    chosen = take_folder(start);
  if (!chosen && model) {
    const std::string rom(model->rom_path, strnlen(model->rom_path, sizeof model->rom_path));
    if (is_regular(rom)) chosen = take_file(rom);
  }
  if (!chosen) {
    const char* app = getenv("RECOMP_APPIMAGE_PATH");
    if (app && *app) {
      std::error_code ec;
      const fs::path parent = fs::path(app).parent_path();
      if (!parent.empty() && fs::exists(parent, ec) && !ec) chosen = take_folder(parent.string());
    }
  }
  if (!chosen) {
    const char* home = getenv("HOME");
    if (home && *home) chosen = take_folder(home);
  }
  if (!chosen) folder = current_folder();
  put_whole(g.folder, folder);
  put_whole(g.selection, selection);
  g.focus_name = true;
}

void builtin_picker_finish(const char* path) {
  PickCompletion done = std::move(g_picker.completion);
  // The path may point into the state that the reset clears.
  const std::string chosen = path ? path : "";
  reset_state();
  if (done) done(path ? chosen.c_str() : nullptr);
}

// [SECTION] Filter and listing

bool builtin_picker_matches(const char* path) {
  if (g_picker.patterns.empty()) return true;
  const char* slash = path ? strrchr(path, '/') : nullptr;
  const std::string name = lower(slash ? slash + 1 : (path ? path : ""));
  for (const std::string& raw : g_picker.patterns) {
    const std::string pat = lower(raw);
    if (pat.empty() || pat == "*" || pat == "*.*") return true;
    if (pat[0] == '*') {
      const size_t n = pat.size() - 1;
      if (name.size() >= n && name.compare(name.size() - n, n, pat, 1, n) == 0) return true;
    } else if (name == pat) {
      return true;
    }
  }
  return false;
}

bool builtin_picker_list(const char* folder, int mode, std::vector<PickerEntry>* out) {
  out->clear();
  const fs::path dir(folder ? folder : "");
  std::error_code ec;
  fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return false;
  // Full paths, so that a clicked file names the same file whatever the
  // working folder.
  fs::path base = fs::absolute(dir, ec);
  if (ec) base = dir;

  struct Row {
    PickerEntry entry;
    std::string key;
  };
  std::vector<Row> rows;
  for (const fs::directory_iterator end; it != end;) {
    const fs::directory_entry& de = *it;
    std::error_code st_ec;
    fs::file_status st = de.symlink_status(st_ec);
    if (st_ec || fs::is_symlink(st) || st.type() == fs::file_type::unknown ||
        st.type() == fs::file_type::none) {
      st_ec.clear();
      st = de.status(st_ec);
    }
    if (!st_ec) {
      const bool folder_entry = fs::is_directory(st);
      const std::string name = de.path().filename().string();
      const std::string full = (base / name).string();
      if (folder_entry || (mode != pick_folder && builtin_picker_matches(full.c_str())))
        rows.push_back({{full, folder_entry}, lower(name)});
    }
    it.increment(ec);
    if (ec) break;
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.entry.is_dir != b.entry.is_dir) return a.entry.is_dir;
    return a.key < b.key;
  });
  out->reserve(rows.size());
  for (Row& r : rows) out->push_back(std::move(r.entry));
  return true;
}

namespace {

// Whether the folder's entry on disk differs from the one last listed.
bool folder_changed_on_disk(const char* folder) {
  struct stat st;
  if (stat(folder, &st) != 0) return true;
  return st.st_mtim.tv_sec != s_listing.mtime.tv_sec ||
         st.st_mtim.tv_nsec != s_listing.mtime.tv_nsec || st.st_dev != s_listing.dev ||
         st.st_ino != s_listing.ino;
}

void refresh_listing() {
  const double now = ImGui::GetTime();
  bool read = s_listing.stale || s_listing.folder != g_picker.folder;
  if (!read && (now - s_listing.checked_at >= 1.0 || now < s_listing.checked_at)) {
    s_listing.checked_at = now;
    read = !s_listing.ok || s_listing.racy || folder_changed_on_disk(g_picker.folder);
  }
  if (!read) return;
  // The folder's stamp is taken before the listing, so that a change made
  // while it is read shows at the next check.
  struct stat st;
  const bool stamped = stat(g_picker.folder, &st) == 0;
  s_listing.mtime = stamped ? st.st_mtim : timespec{0, 0};
  s_listing.dev = stamped ? st.st_dev : 0;
  s_listing.ino = stamped ? st.st_ino : 0;
  // File systems stamp with a coarse clock; a stamp from the last two
  // seconds may also cover a change made just after this read.
  struct timespec wall;
  clock_gettime(CLOCK_REALTIME, &wall);
  s_listing.racy = !stamped || st.st_mtim.tv_sec + 2 >= wall.tv_sec;
  s_listing.ok = builtin_picker_list(g_picker.folder, g_picker.mode, &s_listing.entries);
  s_listing.folder = g_picker.folder;
  s_listing.checked_at = now;
  s_listing.stale = false;
}

// Shows folder p (selection and message emptied); false when it does not fit.
bool go_to_folder(const std::string& p) {
  if (!put_whole(g_picker.folder, p)) return false;
  g_picker.selection[0] = '\0';
  g_picker.message[0] = '\0';
  disarm();
  s_listing.stale = true;
  return true;
}

void finish_with(bool in_popup, const std::string& path) {
  if (in_popup) ImGui::CloseCurrentPopup();
  builtin_picker_finish(path.c_str());
}

// The main button: checks what the fields name and finishes when it fits
// the mode, else says why on the message line.
void press_main(bool in_popup) {
  BuiltinPickerState& g = g_picker;
  const std::string folder = g.folder;
  const std::string sel = g.selection;
  if (g.mode == pick_folder) {
    if (is_dir(folder))
      finish_with(in_popup, folder);
    else
      put_cut(g.message, "Open an existing folder first.");
    return;
  }
  if (g.mode == pick_save_file) {
    const fs::path typed(sel);
    if (sel.empty() || !typed.has_filename()) {
      put_cut(g.message, "Type a file name to save as.");
      return;
    }
    const fs::path target = typed.is_absolute() ? typed : fs::path(folder) / typed;
    const fs::path target_dir = target.has_parent_path() ? target.parent_path() : fs::path(folder);
    if (!is_dir(target_dir.string())) {
      put_cut(g.message, "That folder does not exist.");
      return;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(target, ec);
    if (ec || !fs::exists(st) || g.overwrite_armed) {
      finish_with(in_popup, target.string());
      return;
    }
    g.overwrite_armed = true;
    put_cut(g.message, "That file already exists. Press Overwrite to replace it.");
    return;
  }
  // Open: a typed name is taken in the folder shown, like a clicked one.
  const fs::path typed(sel);
  const std::string target =
      (sel.empty() || typed.is_absolute()) ? sel : (fs::path(folder) / typed).string();
  if (is_regular(target) && builtin_picker_matches(target.c_str())) {
    finish_with(in_popup, target);
    return;
  }
  if (!g.filter_description.empty())
    put_cut(g.message, "Select an existing file matching: " + g.filter_description);
  else
    put_cut(g.message, "Select an existing file of the right type.");
}

}  // namespace

// [SECTION] Drawing the contents

void draw_builtin_rom_picker_contents(LauncherModel* model, const LauncherTheme& theme,
                                      bool in_popup) {
  (void)model;
  s_hits.clear();
  BuiltinPickerState& g = g_picker;

  text_in(theme.accent, g.title);
  text_in(theme.text_dim, "Built-in browser (no desktop file-picker service required)");
  if (!g.filter_description.empty()) {
    ImGui::PushStyleColor(ImGuiCol_Text, to_vec(theme.text_dim));
    ImGui::Text("Showing: %s", g.filter_description.c_str());
    ImGui::PopStyleColor();
  }
  ImGui::Dummy(ImVec2(0.0f, 6.0f));

  // Folder row; the listing follows the text as it is typed.
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(launcher_i18n_text("Folder"));
  ImGui::SameLine();
  ImGui::SetNextItemWidth(500.0f);
  const bool entered = ImGui::InputText("##builtin_picker_directory", g.folder, sizeof g.folder,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
  hit("folder");
  if (ImGui::IsItemEdited()) disarm();
  if (entered) {
    disarm();
    s_listing.stale = true;
    if (is_dir(g.folder))
      g.message[0] = '\0';
    else
      put_cut(g.message, "That folder does not exist or cannot be opened.");
  }

  if (ImGui::Button("Up", ImVec2(82.0f, 30.0f))) {
    std::string f = g.folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    const std::string parent = fs::path(f).parent_path().string();
    if (!parent.empty()) go_to_folder(parent);
  }
  hit("up");
  ImGui::SameLine();
  if (ImGui::Button("Home", ImVec2(82.0f, 30.0f))) {
    const char* home = getenv("HOME");
    if (home && *home) go_to_folder(home);
  }
  hit("home");

  refresh_listing();
  if (!s_listing.ok && !g.message[0]) put_cut(g.message, "Unable to open this folder.");

  ImGui::BeginChild("##builtin_picker_entries", ImVec2(0.0f, 300.0f), ImGuiChildFlags_Border);
  // Pressing a row changes the state, not this list, so it stays valid for the frame.
  const std::vector<PickerEntry>& entries = s_listing.entries;
  int pressed = -1;
  ImGuiListClipper clipper;
  clipper.Begin((int)entries.size());
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const PickerEntry& e = entries[(size_t)i];
      const size_t slash = e.path.rfind('/');
      const std::string name = slash == std::string::npos ? e.path : e.path.substr(slash + 1);
      const std::string shown = e.is_dir ? "[Folder] " + name : name;
      // The path is the row's identity and the name is only drawn, so "##"
      // or "###" in a file name cannot change which row is which. The path
      // is hashed here: Dear ImGui's own string ids restart at "###".
      const size_t h = std::hash<std::string>{}(e.path);
      ImGui::PushID((int)(uint32_t)(h ^ (h >> 32)));
      const ImVec2 at = ImGui::GetCursorScreenPos();
      const bool selected = !e.is_dir && e.path == g.selection;
      if (ImGui::Selectable("##row", selected, ImGuiSelectableFlags_AllowDoubleClick,
                            ImVec2(0.0f, ImGui::GetTextLineHeight())))
        pressed = i;
      hit("row:" + name);
      ImGui::GetWindowDrawList()->AddText(at, ImGui::GetColorU32(ImGuiCol_Text), shown.c_str(),
                                          shown.c_str() + shown.size());
      ImGui::PopID();
    }
  }
  ImGui::EndChild();
  if (pressed >= 0) {
    const PickerEntry e = entries[(size_t)pressed];
    if (e.is_dir) {
      go_to_folder(e.path);
    } else if (put_whole(g.selection, e.path)) {
      g.message[0] = '\0';
      disarm();
      s_listing.stale = true;
    }
  }

  if (g.mode != pick_folder) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(g.mode == pick_save_file ? "Save as" : "File");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (g.focus_name) {
      ImGui::SetKeyboardFocusHere();
      g.focus_name = false;
    }
    if (ImGui::InputText("##builtin_picker_selected", g.selection, sizeof g.selection)) disarm();
    hit("selection");
  }

  if (g.message[0]) text_in(theme.warn, g.message);
  ImGui::Dummy(ImVec2(0.0f, 6.0f));

  const char* main_label = g.mode == pick_folder ? "Use this folder"
                           : g.mode == pick_save_file
                               ? (g.overwrite_armed ? "Overwrite" : "Save here")
                               : "Use selected file";
  const bool main_pressed = ImGui::Button(main_label, ImVec2(180.0f, 34.0f));
  hit("main");
  ImGui::SameLine();
  const bool cancel_pressed = ImGui::Button(launcher_i18n_text("Cancel"), ImVec2(110.0f, 34.0f));
  hit("cancel");
  if (main_pressed) {
    press_main(in_popup);
  } else if (cancel_pressed) {
    if (in_popup) ImGui::CloseCurrentPopup();
    builtin_picker_finish(nullptr);
  }
}

const std::vector<BuiltinPickerHit>& builtin_picker_hits() { return s_hits; }

// [SECTION] Modal host

void builtin_picker_draw_modal(LauncherModel* model, const LauncherTheme& theme) {
  static const char kId[] = "##builtin_picker_modal";
  s_hits.clear();
  const bool want = g_picker.open && !g_picker.embed_in_wizard;
  if (want && !ImGui::IsPopupOpen(kId)) ImGui::OpenPopup(kId);
  if (!want && !ImGui::IsPopupOpen(kId)) return;
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(720.0f, 0.0f), ImGuiCond_Always);
  if (ImGui::BeginPopupModal(kId, nullptr,
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize)) {
    // A browser closed elsewhere (a newer request, a reset) takes its popup along.
    if (want)
      draw_builtin_rom_picker_contents(model, theme, true);
    else
      ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}
