// Shared pieces of the window frame, dashboard and footer tests: a windowless
// Dear ImGui context drawing whole launcher frames over a model, mouse
// clicks, and a probe that finds where a widget was drawn by hovering it.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <string>

#include "imgui.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"

namespace frame_test {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// A host record naming a console by its display name.
inline LauncherHostConfig host_for(const char* display_name) {
  LauncherHostConfig host;
  memset(&host, 0, sizeof host);
  host.system_display_name = display_name;
  return host;
}

class LauncherFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = imgui_test::create_context(ImVec2(kWidth, kHeight));
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    model_.reset(new LauncherModel);
    init("PLAYSTATION");
  }
  void TearDown() override {
    g_th = nullptr;
    ImGui::DestroyContext(ctx_);
  }

  // A fresh model for the console, with the host's fields set by edit.
  template <typename Edit>
  void init(const char* display_name, Edit edit) {
    host_ = host_for(display_name);
    edit(host_);
    memset(model_.get(), 0, sizeof *model_);
    launcher_model_init(model_.get(), nullptr, &host_, nullptr);
  }
  void init(const char* display_name) {
    init(display_name, [](LauncherHostConfig&) {});
  }

  // One whole launcher frame at the logical width.
  void frame(int logical_width = static_cast<int>(kWidth)) {
    ImGui::NewFrame();
    draw_ui(model_.get(), &theme_, logical_width);
    ImGui::Render();
  }

  // Moves the mouse to p and clicks the left button (three frames).
  void click(ImVec2 p) {
    imgui_test::click_at(p, 0, [this] { frame(); });
  }

  // Id of a widget label drawn straight into the named window.
  static ImGuiID id_in(const char* window, const char* label) {
    ImGuiWindow* w = ImGui::FindWindowByName(window);
    return w ? w->GetID(label) : 0;
  }

  // Hovers the rectangle [from, to] point by point until the widget with id
  // is hovered; its position, or (-1, -1) when it is not there.
  ImVec2 find(ImGuiID id, ImVec2 from, ImVec2 to, float step = 8.0f) {
    if (id == 0) return ImVec2(-1.0f, -1.0f);
    ImGuiIO& io = ImGui::GetIO();
    for (float y = from.y; y <= to.y; y += step) {
      for (float x = from.x; x <= to.x; x += step) {
        io.AddMousePosEvent(x, y);
        frame();
        if (ImGui::GetCurrentContext()->HoveredId == id) return ImVec2(x, y);
      }
    }
    return ImVec2(-1.0f, -1.0f);
  }
  static bool found(ImVec2 p) { return p.x >= 0.0f; }

  // The header's button row and the footer's PLAY area.
  ImVec2 find_header(const char* label) {
    frame();  // the window exists before its ids are asked for
    return find(id_in("##launcher", label), ImVec2(kWidth - 600.0f, 16.0f),
                ImVec2(kWidth - 10.0f, 44.0f), 6.0f);
  }
  ImVec2 find_play() {
    frame();
    return find(id_in("##launcher", "##play"), ImVec2(kWidth - 240.0f, kHeight - 80.0f),
                ImVec2(kWidth - 10.0f, kHeight - 10.0f), 10.0f);
  }

  // Whether a window whose name ends in "/<name>_..." (a child) or equals
  // name was drawn in the last frame.
  static bool drawn(const std::string& name) {
    if (imgui_test::child_window(name)) return true;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (ImGuiWindow* w : g.Windows)
      if (w->Name == name && w->LastFrameActive == g.FrameCount) return true;
    return false;
  }

  // Whether the popup of that title is open (any level).
  static bool popup_open(const char* title) {
    return ImGui::IsPopupOpen(id_in("##launcher", title), ImGuiPopupFlags_AnyPopupLevel);
  }

  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
  LauncherHostConfig host_{};
  std::unique_ptr<LauncherModel> model_;
};

}  // namespace frame_test
