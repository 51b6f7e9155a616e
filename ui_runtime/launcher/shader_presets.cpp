// Shader presets: the GLSL presets found under "assets/shaders", how they
// are named and ordered, how a configured shader is recognised as one of
// them, which path is stored for a chosen one, and the shader row of the
// display panel (preset list, Browse, Folder, Clear).
//
// [SECTION] Preset list
// [SECTION] Matching and stored paths
// [SECTION] Shader row
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "launcher/pick_requests.h"
#include "launcher/views.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

namespace fs = std::filesystem;

// [SECTION] Preset list

std::vector<ShaderPresetEntry> g_shader_presets;

namespace {

// The shader folder, fixed by the first scan.
bool s_root_fixed = false;
std::string s_root;

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Hidden and private files and folders start with '.' or '_'.
bool hidden_name(const fs::path& component) {
  const std::string s = component.string();
  return !s.empty() && (s[0] == '.' || s[0] == '_');
}

bool shader_extension(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), ascii_lower);
  return ext == ".glsl" || ext == ".glslp";
}

// A regular file, or a link to one.
bool regular_entry(const fs::directory_entry& entry) {
  std::error_code ec;
  const fs::file_status own = entry.symlink_status(ec);
  if (!ec && own.type() != fs::file_type::none && own.type() != fs::file_type::unknown &&
      !fs::is_symlink(own))
    return fs::is_regular_file(own);
  ec.clear();
  const fs::file_status target = fs::status(entry.path(), ec);
  return !ec && fs::is_regular_file(target);
}

// "crt/crt-lottes" -> "Crt Crt Lottes": separators become spaces and each
// word's first letter is raised (ASCII only; other bytes stay as they are).
std::string preset_name(const fs::path& relative) {
  std::string name = fs::path(relative).replace_extension().generic_string();
  for (char& c : name)
    if (c == '-' || c == '/' || c == '_') c = ' ';
  for (size_t i = 0; i < name.size(); ++i)
    if (i == 0 || ascii_space(name[i - 1])) name[i] = ascii_upper(name[i]);
  return name;
}

}  // namespace

void shader_presets_forget_root() {
  s_root_fixed = false;
  s_root.clear();
}

void refresh_shader_presets() {
  g_shader_presets.clear();
  if (!s_root_fixed) {
    s_root = asset("assets/shaders");
    s_root_fixed = true;
  }
  const fs::path root(s_root);
  std::error_code ec;
  const fs::file_status st = fs::status(root, ec);
  if (ec || !fs::exists(st)) return;
  fs::recursive_directory_iterator it(root, fs::directory_options::none, ec);
  const fs::recursive_directory_iterator end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    const fs::path relative = entry.path().lexically_relative(root);
    if (relative.empty()) continue;
    bool hidden = false;
    for (const fs::path& part : relative) hidden = hidden || hidden_name(part);
    if (hidden) {
      // Nothing below a hidden folder is listed, so it is not walked.
      std::error_code dir_ec;
      if (it.recursion_pending() && entry.is_directory(dir_ec)) it.disable_recursion_pending();
      continue;
    }
    if (!shader_extension(entry.path()) || !regular_entry(entry)) continue;
    g_shader_presets.push_back({preset_name(relative), entry.path().generic_string()});
  }
  std::sort(g_shader_presets.begin(), g_shader_presets.end(),
            [](const ShaderPresetEntry& a, const ShaderPresetEntry& b) { return a.name < b.name; });
}

// [SECTION] Matching and stored paths

bool shader_path_matches(const char* preset_path, const char* configured) {
  if (!preset_path || !configured || !configured[0]) return false;
  std::error_code ec;
  if (fs::equivalent(preset_path, configured, ec) && !ec) return true;
  ec.clear();
  const bool same = fs::equivalent(preset_path, asset(configured), ec);
  return same && !ec;
}

std::string shader_preset_stored_path(const LauncherModel* m, const std::string& preset_path) {
  const bool snes = m && m->system_display_name && strcmp(m->system_display_name, "SUPER NINTENDO") == 0;
  std::error_code ec;
  const fs::path base = snes ? fs::path(asset("assets/shaders")) : fs::current_path(ec);
  if (ec) return preset_path;
  const fs::path full = fs::absolute(preset_path, ec).lexically_normal();
  if (ec) return preset_path;
  const fs::path from = fs::absolute(base, ec).lexically_normal();
  if (ec) return preset_path;
  const fs::path relative = full.lexically_relative(from);
  // A path that cannot be written below the base is stored whole.
  if (relative.empty() || *relative.begin() == "..") return preset_path;
  const std::string rel = relative.generic_string();
  return snes ? "assets/shaders/" + rel : rel;
}

// [SECTION] Shader row

namespace {

// The list is read again at most once a second while the row shows, and at
// once when the list opens or the folder was just opened: a large preset
// folder must not be walked on every frame.
double s_last_scan = -1.0;
// Which preset the configured path named at the last look, for this scan.
unsigned s_scan_count = 0;
unsigned s_match_scan = 0;
std::string s_match_path;
int s_match = -1;

void scan_now() {
  refresh_shader_presets();
  s_last_scan = ImGui::GetTime();
  ++s_scan_count;
}

}  // namespace

void shader_row_run_reset() {
  s_last_scan = -1.0;
  s_match_scan = 0;
  s_match_path.clear();
  s_match = -1;
}

namespace {

void scan_when_due() {
  const double now = ImGui::GetTime();
  // A new launcher run starts its clock at zero again.
  if (s_last_scan < 0.0 || now < s_last_scan || now - s_last_scan >= 1.0) scan_now();
}

// The first preset naming the configured file, or -1; asked of the file
// system once per scan and configured path.
int matching_preset(const char* configured) {
  if (s_match_scan == s_scan_count && s_match_path == configured) return s_match;
  s_match_scan = s_scan_count;
  s_match_path = configured;
  s_match = -1;
  if (!configured[0]) return s_match;
  for (size_t i = 0; i < g_shader_presets.size(); ++i) {
    if (shader_path_matches(g_shader_presets[i].path.c_str(), configured)) {
      s_match = static_cast<int>(i);
      break;
    }
  }
  return s_match;
}

void shader_file_done(LauncherModel* m, const char* path) {
  if (path) launcher_model_set_shader_path(m, path);
}

}  // namespace

void draw_shader_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m || !m->shader_offered) return;
  ImGui::PushID("shader");
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(launcher_i18n_text("Shader"));
  ImGui::PopStyleColor();
  ImGui::SameLine(0.0f, th.pad_x);
  const float s = th.pad_y;
  const float avail = ImGui::GetContentRegionAvail().x;
  scan_when_due();

  char* configured = m->settings.shader_path;
  configured[sizeof m->settings.shader_path - 1] = 0;
  const int matched = matching_preset(configured);
  const std::string preview =
      matched >= 0 ? g_shader_presets[static_cast<size_t>(matched)].name
                   : launcher_i18n_text(configured[0] ? "Custom" : "None");

  const float combo_w = std::max(120.0f, avail - 78.0f - 72.0f - 64.0f - 3.0f * s);
  const bool open = text_combo_begin("##shader_preset", preview.c_str(), combo_w);
  if (open) {
    if (ImGui::IsWindowAppearing()) scan_now();
    if (combo_entry(0, launcher_i18n_text("None"), configured[0] == 0))
      launcher_model_clear_shader_path(m);
    bool any = false;
    for (size_t i = 0; i < g_shader_presets.size(); ++i) {
      const ShaderPresetEntry& e = g_shader_presets[i];
      const bool selected = shader_path_matches(e.path.c_str(), configured);
      any = any || selected;
      if (combo_entry(static_cast<int>(i) + 1, e.name.c_str(), selected))
        launcher_model_set_shader_path(m, shader_preset_stored_path(m, e.path).c_str());
      item_tooltip(e.path.c_str(), ImGuiHoveredFlags_DelayNormal);
    }
    if (configured[0] && !any)
      combo_entry(static_cast<int>(g_shader_presets.size()) + 1, launcher_i18n_text("Custom"), true,
                  false);
    ImGui::EndCombo();
  } else if (configured[0]) {
    item_tooltip(configured, ImGuiHoveredFlags_DelayNormal);
  }

  ImGui::SameLine(0.0f, s);
  if (text_button("##browse", launcher_i18n_text("Browse"), ImVec2(78.0f, 30.0f)))
    ui_pick_file(m, launcher_i18n_text("Select GLSL shader"), {"*.glsl", "*.glslp"},
                 launcher_i18n_text("GLSL shader (.glsl .glslp)"),
                 [m](const char* path) { shader_file_done(m, path); });

  ImGui::SameLine(0.0f, s);
  if (text_button("##folder", launcher_i18n_text("Folder"), ImVec2(72.0f, 30.0f))) {
    const std::string folder = asset("assets/shaders");
    std::error_code ec;
    fs::create_directories(folder, ec);  // opened anyway: the file manager says what is wrong
    if (rui_imgui_open_in_shell_fn()) rui_imgui_open_in_shell(folder.c_str());
    scan_now();
  }
  item_tooltip("Open assets/shaders to add presets.", ImGuiHoveredFlags_DelayNormal);

  ImGui::SameLine(0.0f, s);
  ImGui::BeginDisabled(configured[0] == 0);
  if (text_button("##clear", launcher_i18n_text("Clear"), ImVec2(64.0f, 30.0f)))
    launcher_model_clear_shader_path(m);
  ImGui::EndDisabled();
  ImGui::PopID();
}
