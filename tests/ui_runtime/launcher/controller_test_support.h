// Shared pieces of the controller-side tests: a windowless Dear ImGui
// context drawing one page or card into window "T", the text the frame
// showed (Dear ImGui's log), the pad table filled by the test, and ways to
// press a widget by its id or find it by hovering.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"
#include "tempdir.h"

namespace controller_test {

// One step of an id path: a string label or an integer PushID.
using IdPart = std::variant<const char*, int>;

inline ImGuiID id_from(ImGuiID seed, std::initializer_list<IdPart> parts) {
  for (const IdPart& p : parts) {
    if (const char* const* s = std::get_if<const char*>(&p))
      seed = ImHashStr(*s, 0, seed);
    else {
      const int v = std::get<int>(p);
      seed = ImHashData(&v, sizeof v, seed);
    }
  }
  return seed;
}

inline LauncherGamepadInfo pad(int instance, const char* name, const char* guid) {
  LauncherGamepadInfo p;
  memset(&p, 0, sizeof p);
  p.instance_id = instance;
  snprintf(p.name, sizeof p.name, "%s", name);
  snprintf(p.guid, sizeof p.guid, "%s", guid);
  return p;
}

// A mod provider's feature list, held by the test as the provider's user:
// feature_count and feature_at are the provider's two reading slots.
struct Features {
  std::vector<RecompLauncherCModFeature> list;
};
inline int feature_count(void* u) { return static_cast<int>(static_cast<Features*>(u)->list.size()); }
inline int feature_at(void* u, unsigned i, RecompLauncherCModFeature* out) {
  auto* f = static_cast<Features*>(u);
  if (i >= f->list.size()) return 0;
  *out = f->list[i];
  return 1;
}

class ControllerTest : public ::testing::Test {
 public:
  void SetUp() override {
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2014, 0x2014, 0};
    ctx_ = imgui_test::create_context(ImVec2(1600.0f, 1400.0f), kRanges);
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    g_pad_count = 0;
    memset(g_pads, 0, sizeof g_pads);
    controller_pages_reset();
    model_.reset(new LauncherModel);
    init("PLAYSTATION");
  }
  void TearDown() override {
    // The binding services keep the paths they were given: forget them
    // before the strings go.
    g_launcher_keybinds_path = nullptr;
    g_launcher_config_path = nullptr;
    g_th = nullptr;
    g_pad_count = 0;
    automap_stop();
    ImGui::DestroyContext(ctx_);
  }

  LauncherModel* m() { return model_.get(); }

  void init(const char* display_name, const std::function<void(LauncherHostConfig&)>& edit = {}) {
    memset(&host_, 0, sizeof host_);
    host_.system_display_name = display_name;
    host_.controller_binds_offered = 1;
    if (edit) edit(host_);
    memset(model_.get(), 0, sizeof *model_);
    launcher_model_init(model_.get(), nullptr, &host_, nullptr);
    // Binding files of the test's own folder.
    launcher_binds_load(model_.get(), config_.c_str(), keybinds_.c_str());
  }
  std::string file(const char* name) const { return tmp_.file(name); }

  void pads(std::initializer_list<LauncherGamepadInfo> list) {
    g_pad_count = 0;
    for (const LauncherGamepadInfo& p : list) g_pads[g_pad_count++] = p;
  }

  // One frame drawing body into window "T"; text() is what it showed.
  void frame(const std::function<void()>& body) {
    ImGui::NewFrame();
    imgui_test::begin_fixed_window("T", ImVec2(width_, 1380.0f));
    imgui_test::log_begin();
    body();
    text_ = imgui_test::log_end();
    ImGui::End();
    imgui_test::expect_stacks_balanced();
    ImGui::Render();
  }
  void frame() { frame(body_); }
  void draw(const std::function<void()>& body) { body_ = body; }

  bool shows(const std::string& s) const { return text_.find(s) != std::string::npos; }

  static ImGuiWindow* window_t() { return ImGui::FindWindowByName("T"); }
  // A child window drawn in the last frame whose name has "/<name>_".
  static ImGuiWindow* child(const std::string& name) { return imgui_test::child_window(name); }
  static bool drawn(const std::string& name) { return child(name) != nullptr; }

  // Presses the widget with this id (activated like the keyboard would).
  void press(ImGuiID id) {
    ImGui::ActivateItemByID(id);
    frame();
    frame();
  }

  // Hovers the rectangle point by point until id is hovered; (-1,-1) if not.
  ImVec2 find(ImGuiID id, ImVec2 from, ImVec2 to, float step = 4.0f) {
    ImGuiIO& io = ImGui::GetIO();
    for (float y = from.y; y <= to.y; y += step)
      for (float x = from.x; x <= to.x; x += step) {
        io.AddMousePosEvent(x, y);
        frame();
        if (GImGui->HoveredId == id) return ImVec2(x, y);
      }
    return ImVec2(-1.0f, -1.0f);
  }
  void mouse_click(ImVec2 p, int button) {
    imgui_test::click_at(p, button, [this] { frame(); });
  }

  vt::TempDir tmp_;
  std::string config_ = tmp_.file("config.ini");
  std::string keybinds_ = tmp_.file("keybinds.ini");
  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
  LauncherHostConfig host_{};
  std::unique_ptr<LauncherModel> model_;
  float width_ = 1400.0f;
  std::string text_;
  std::function<void()> body_ = [] {};
};

}  // namespace controller_test
