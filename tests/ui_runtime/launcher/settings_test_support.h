// Shared pieces of the settings panel tests: a windowless Dear ImGui context
// drawing one panel (or the whole Settings page) into a window whose
// content region has a chosen width, a model from launcher_model_init, and
// probes that find widgets by hovering them.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_hover.h"
#include "imgui/rui_item_hooks.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"

namespace settings_test {

class SettingsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The default font with the check mark, dash and superscript two.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2014, 0x2014, 0x2192, 0x2192,
                                      0x2713, 0x2713, 0};
    ctx_ = imgui_test::create_context(ImVec2(2400.0f, 2000.0f), kRanges);
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    recorder_.user = this;
    recorder_.item_add = [](void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) {
      static_cast<SettingsTest*>(user)->items_.push_back(
          {id, rect, (flags & ImGuiItemFlags_Disabled) != 0});
    };
    rui_item_hooks_set(ctx_, &recorder_);
    g_settings_two_col = true;
    settings_run_reset();
    model_.reset(new LauncherModel);
    init("PLAYSTATION");
  }
  void TearDown() override {
    g_th = nullptr;
    rui_item_hooks_set(ctx_, nullptr);
    ImGui::DestroyContext(ctx_);
  }

  LauncherModel* m() { return model_.get(); }

  // A fresh model for the console, with the host's fields set by edit.
  void init(const char* display_name, const std::function<void(LauncherHostConfig&)>& edit = {}) {
    memset(&host_, 0, sizeof host_);
    host_.system_display_name = display_name;
    if (edit) edit(host_);
    memset(model_.get(), 0, sizeof *model_);
    launcher_model_init(model_.get(), nullptr, &host_, nullptr);
  }

  // The width of the window's content region.
  void width(float w) { width_ = w; }

  // One frame drawing body into window "T" at the top left.
  void frame(const std::function<void()>& body) {
    items_.clear();
    ImGui::NewFrame();
    const ImVec2 pad = ImGui::GetStyle().WindowPadding;
    imgui_test::begin_fixed_window("T", ImVec2(width_ + 2.0f * pad.x, 1900.0f));
    body();
    ImGui::End();
    imgui_test::expect_stacks_balanced();
    ImGui::Render();
  }
  void frame() { frame(body_); }

  // What frame() draws when given no body.
  void draw(const std::function<void()>& body) { body_ = body; }

  static ImGuiWindow* window_t() { return ImGui::FindWindowByName("T"); }
  // Id of label in window T, under the scopes given.
  static ImGuiID id(const char* label, std::initializer_list<const char*> scopes = {}) {
    ImGuiID seed = window_t()->ID;
    for (const char* s : scopes) seed = ImHashStr(s, 0, seed);
    return ImHashStr(label, 0, seed);
  }
  static ImGuiID id_at(const char* label, int scope) {
    return ImHashStr(label, 0, ImHashData(&scope, sizeof scope, window_t()->ID));
  }

  // A child window drawn in the last frame whose name has "/<name>_".
  static ImGuiWindow* child(const std::string& name) { return imgui_test::child_window(name); }

  // Widgets hovered down the line x from y0 to y1, in order, each once.
  std::vector<ImGuiID> ids_down(float x, float y0, float y1, float step = 3.0f) {
    return imgui_hover::ids_along(ImVec2(x, y0), ImVec2(x, y1), step, [&] { frame(); });
  }
  // Where id is hovered on the line x (the middle of its span), or -1.
  float find_y(ImGuiID wanted, float x, float y0, float y1) {
    return imgui_hover::find_y(wanted, x, y0, y1, 2.0f, [&] { frame(); });
  }

  void click(ImVec2 p) {
    imgui_test::click_at(p, 0, [this] { frame(); });
  }
  void key(ImGuiKey k) {
    ImGuiIO& io = ImGui::GetIO();
    io.AddKeyEvent(k, true);
    frame();
    io.AddKeyEvent(k, false);
    frame();
  }
  void type(const std::string& text) {
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    frame();
  }

  // The right edge of window T's content.
  float right() const { return ImGui::GetStyle().WindowPadding.x + width_; }

  // Items added in the last frame, in order.
  struct Item {
    ImGuiID id;
    ImRect rect;
    bool disabled;
  };
  const Item* item(ImGuiID wanted) const {
    for (const Item& i : items_)
      if (i.id == wanted) return &i;
    return nullptr;
  }
  // Clicks the middle of the item drawn in the last frame (false when absent).
  bool click_item(ImGuiID wanted) {
    const Item* i = item(wanted);
    if (!i) return false;
    click(i->rect.GetCenter());
    return true;
  }

  ImGuiContext* ctx_ = nullptr;
  RuiItemRecorder recorder_{};
  std::vector<Item> items_;
  LauncherTheme theme_{};
  LauncherHostConfig host_{};
  std::unique_ptr<LauncherModel> model_;
  float width_ = 600.0f;
  std::function<void()> body_ = [] {};
};

}  // namespace settings_test
