// Shader presets: the scan of a fixture tree (what is listed, names, byte
// order), the path stored for a chosen preset per console and current
// folder, matching a configured shader, the list's entries and "Custom",
// the Folder button, and when the folder is read again.
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rui_imgui_compat.h"
#include "settings_test_support.h"
#include "tempdir.h"

namespace fs = std::filesystem;

namespace {

using settings_test::SettingsTest;

void touch(const fs::path& p) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(vt::write_file(p.string(), "// shader\n"));
}

class ShaderPresetsTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    old_cwd_ = cwd;
    root_ = dir_.path() / "assets" / "shaders";
    lm_set_exe_dir_override(dir_.path().c_str());
    shader_presets_forget_root();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    width(700.0f);
    draw([this] { draw_shader_row(m(), theme_); });
    init("GAME BOY", [](LauncherHostConfig& h) { h.shader_offered = 1; });
  }
  void TearDown() override {
    EXPECT_EQ(chdir(old_cwd_.c_str()), 0);
    lm_set_exe_dir_override(nullptr);
    shader_presets_forget_root();
    g_shader_presets.clear();
    SettingsTest::TearDown();
  }

  void fixture_tree() {
    touch(root_ / "crt" / "crt-lottes.glslp");
    touch(root_ / "CRT.GLSLP");
    touch(root_ / "_work" / "hidden.glsl");
    touch(root_ / ".git" / "hidden.glsl");
    touch(root_ / "_test.glsl");
    touch(root_ / "\xC3\xA9" "bloui.glsl");
    touch(root_ / "x##y.glsl");
    touch(root_ / "a" / "b-c.glsl");
    touch(root_ / "a-b" / "c.glsl");
    touch(root_ / "notes.txt");
    touch(root_ / "old.glsl.bak");
    touch(dir_.path() / "elsewhere" / "target.glsl");
    touch(dir_.path() / "elsewhere" / "deep" / "inside.glsl");
    fs::create_symlink(dir_.path() / "elsewhere" / "target.glsl", root_ / "linked.glsl");
    fs::create_symlink(dir_.path() / "elsewhere" / "deep", root_ / "folderlink");
  }
  std::string preset(const char* rel) const { return (root_ / rel).generic_string(); }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const ShaderPresetEntry& e : g_shader_presets) out.push_back(e.name);
    return out;
  }

  static ImGuiWindow* popup() {
    for (ImGuiWindow* w : GImGui->Windows)
      if ((w->Flags & ImGuiWindowFlags_Popup) && w->Active && w->WasActive) return w;
    return nullptr;
  }
  static ImGuiID entry(ImGuiWindow* list, int index) {
    return ImHashStr("##entry", 0, ImHashData(&index, sizeof index, list->ID));
  }
  // Opens the preset list; its window, or null.
  ImGuiWindow* open_list() {
    frame();
    if (!click_item(id("##shader_preset", {"shader"}))) return nullptr;
    frame();
    return popup();
  }

  vt::TempDir dir_;
  fs::path root_;
  std::string old_cwd_;
};

TEST_F(ShaderPresetsTest, ScanListsNamesAndSortsByBytes) {
  fixture_tree();
  refresh_shader_presets();
  EXPECT_EQ(names(), (std::vector<std::string>{"A B C", "A B C", "CRT", "Crt Crt Lottes", "Linked",
                                               "X##y", "\xC3\xA9" "bloui"}));
  // Paths are the full paths the walk found.
  bool found = false;
  for (const ShaderPresetEntry& e : g_shader_presets)
    if (e.name == "Crt Crt Lottes") found = e.path == preset("crt/crt-lottes.glslp");
  EXPECT_TRUE(found);
  // The two "A B C" are the two different files.
  ASSERT_GE(g_shader_presets.size(), 2u);
  EXPECT_NE(g_shader_presets[0].path, g_shader_presets[1].path);
}

TEST_F(ShaderPresetsTest, MissingFolderGivesAnEmptyList) {
  refresh_shader_presets();
  EXPECT_TRUE(g_shader_presets.empty());
  // A file where the folder should be is no folder to walk either.
  touch(dir_.path() / "assets" / "shaders");
  refresh_shader_presets();
  EXPECT_TRUE(g_shader_presets.empty());
}

TEST_F(ShaderPresetsTest, StoredPathPerConsoleAndCurrentFolder) {
  fixture_tree();
  fs::create_directories(dir_.path() / "run");
  struct Case {
    const char* console;
    fs::path cwd;
    std::string stored;
  } cases[] = {
      {"SUPER NINTENDO", dir_.path(), "assets/shaders/crt/crt-lottes.glslp"},
      {"SUPER NINTENDO", dir_.path() / "run", "assets/shaders/crt/crt-lottes.glslp"},
      {"GAME BOY", dir_.path(), "assets/shaders/crt/crt-lottes.glslp"},
      {"GAME BOY", dir_.path() / "assets", "shaders/crt/crt-lottes.glslp"},
      // Not below the current folder: the full path.
      {"GAME BOY", dir_.path() / "run", preset("crt/crt-lottes.glslp")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.console) + " in " + c.cwd.string());
    init(c.console, [](LauncherHostConfig& h) { h.shader_offered = 1; });
    ASSERT_EQ(chdir(c.cwd.c_str()), 0);
    const std::string stored = shader_preset_stored_path(m(), preset("crt/crt-lottes.glslp"));
    EXPECT_EQ(stored, c.stored);
    // Whatever was stored names the preset again.
    EXPECT_TRUE(shader_path_matches(preset("crt/crt-lottes.glslp").c_str(), stored.c_str()));
  }
}

TEST_F(ShaderPresetsTest, MatchingByFileNotByText) {
  fixture_tree();
  const std::string p = preset("crt/crt-lottes.glslp");
  EXPECT_TRUE(shader_path_matches(p.c_str(), p.c_str()));  // Browse stores the absolute pick
  EXPECT_TRUE(shader_path_matches(p.c_str(), "assets/shaders/crt/../crt/crt-lottes.glslp"));
  EXPECT_TRUE(shader_path_matches(preset("linked.glsl").c_str(),
                                  (dir_.path() / "elsewhere" / "target.glsl").c_str()));
  EXPECT_FALSE(shader_path_matches(p.c_str(), ""));
  EXPECT_FALSE(shader_path_matches(p.c_str(), nullptr));
  EXPECT_FALSE(shader_path_matches(p.c_str(), preset("CRT.GLSLP").c_str()));
  EXPECT_FALSE(shader_path_matches(p.c_str(), "/no/such/file.glsl"));
}

TEST_F(ShaderPresetsTest, ListEntriesChooseEachPresetAndShowCustom) {
  fixture_tree();
  ImGuiWindow* list = open_list();
  ASSERT_NE(list, nullptr);
  // Entry 0 is "None"; the two "A B C" entries are 1 and 2 and store
  // their own files.
  ASSERT_TRUE(click_item(entry(list, 1)));
  const std::string first = m()->settings.shader_path;
  list = open_list();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(click_item(entry(list, 2)));
  const std::string second = m()->settings.shader_path;
  EXPECT_NE(first, second);
  EXPECT_TRUE(first == "assets/shaders/a/b-c.glsl" || first == "assets/shaders/a-b/c.glsl") << first;
  EXPECT_TRUE(second == "assets/shaders/a/b-c.glsl" || second == "assets/shaders/a-b/c.glsl")
      << second;
  // "x##y" is an entry of its own that can be chosen.
  list = open_list();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(click_item(entry(list, 6)));
  EXPECT_STREQ(m()->settings.shader_path, "assets/shaders/x##y.glsl");

  // A shader outside the folder: a disabled "Custom" closes the list.
  const std::string outside = (dir_.path() / "elsewhere" / "deep" / "inside.glsl").string();
  snprintf(m()->settings.shader_path, sizeof m()->settings.shader_path, "%s", outside.c_str());
  list = open_list();
  ASSERT_NE(list, nullptr);
  const int custom = static_cast<int>(g_shader_presets.size()) + 1;
  ASSERT_NE(item(entry(list, custom)), nullptr);
  EXPECT_TRUE(item(entry(list, custom))->disabled);
  // A configured preset has no "Custom" entry (one near the top, so that
  // the list keeps "None" in view).
  snprintf(m()->settings.shader_path, sizeof m()->settings.shader_path, "%s",
           preset("a/b-c.glsl").c_str());
  click(ImVec2(5.0f, 600.0f));  // outside the list: it closes
  list = open_list();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(item(entry(list, custom)), nullptr);
  // "None" clears the choice.
  ASSERT_TRUE(click_item(entry(list, 0)));
  EXPECT_STREQ(m()->settings.shader_path, "");
}

TEST_F(ShaderPresetsTest, ClosedListIsNotReadEveryFrame) {
  fixture_tree();
  frame();
  const size_t before = g_shader_presets.size();
  touch(root_ / "new.glsl");
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(g_shader_presets.size(), before) << "read again within the second";
  ASSERT_NE(open_list(), nullptr);
  EXPECT_EQ(g_shader_presets.size(), before + 1) << "read when the list opens";
  // Once a second while the row shows.
  click(ImVec2(5.0f, 600.0f));  // outside the list: it closes
  ASSERT_EQ(popup(), nullptr);
  touch(root_ / "later.glsl");
  ImGui::GetIO().DeltaTime = 1.1f;
  frame();
  ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
  frame();
  EXPECT_EQ(g_shader_presets.size(), before + 2);
}

std::string* g_opened = nullptr;
bool record_open(ImGuiContext*, const char* path) {
  if (g_opened) *g_opened = path;
  return true;
}

TEST_F(ShaderPresetsTest, FolderCreatesAndOpensTheShaderFolder) {
  std::string opened;
  g_opened = &opened;
  const RuiImguiOpenInShellFn saved = rui_imgui_open_in_shell_fn();
  rui_imgui_set_open_in_shell(record_open);
  frame();
  ASSERT_FALSE(fs::exists(root_));
  const bool clicked = click_item(id("##folder", {"shader"}));
  rui_imgui_set_open_in_shell(saved);
  g_opened = nullptr;
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(fs::is_directory(root_));
  EXPECT_EQ(opened, root_.string());
  EXPECT_EQ(opened.front(), '/');
}

TEST_F(ShaderPresetsTest, PathTooLongForTheRecordIsNotStoredCut) {
  launcher_model_set_shader_path(m(), "/shaders/crt.glslp");
  const std::string long_path = "/" + std::string(600, 'd') + "/crt.glslp";
  launcher_model_set_shader_path(m(), long_path.c_str());
  EXPECT_STREQ(m()->settings.shader_path, "/shaders/crt.glslp");
  // One that just fits is stored whole.
  const std::string fits = "/" + std::string(sizeof m()->settings.shader_path - 2, 'e');
  launcher_model_set_shader_path(m(), fits.c_str());
  EXPECT_EQ(std::string(m()->settings.shader_path), fits);
}

TEST_F(ShaderPresetsTest, BrowseAndClear) {
  frame();
  // Clear is disabled without a shader.
  ASSERT_NE(item(id("##clear", {"shader"})), nullptr);
  EXPECT_TRUE(item(id("##clear", {"shader"}))->disabled);
  snprintf(m()->settings.shader_path, sizeof m()->settings.shader_path, "%s", "/x/y.glsl");
  frame();
  ASSERT_TRUE(click_item(id("##clear", {"shader"})));
  EXPECT_STREQ(m()->settings.shader_path, "");
  // Without the offer there is no row.
  init("GAME BOY");
  frame();
  EXPECT_EQ(item(id("##shader_preset", {"shader"})), nullptr);
}

}  // namespace
