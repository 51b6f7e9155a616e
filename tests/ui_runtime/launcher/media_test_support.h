// Shared pieces of the media page tests: a windowless Dear ImGui context with
// a CPU-built font atlas, widgets found by label through the item hooks,
// mouse clicks, popup checks after every frame, and a model built by
// launcher_model_init. No display server is named, so every pick lands in
// the built-in browser, whose pending request a test answers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "imgui.h"
#include "imgui/rui_item_hooks.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/file_browser.h"
#include "launcher/views.h"
#include "overlay/launcher_theme.h"
#include "tempdir.h"

namespace media_test {

constexpr float kWidth = 1280.0f;
constexpr float kHeight = 720.0f;

// One widget of the last frame.
struct Item {
  ImGuiID id = 0;
  ImRect rect;
  bool disabled = false;
  std::string label;
};

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
      const char* v = getenv(name);
      saved_env_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(name);
    }
    create_context();
    launcher_theme_by_name(&theme_, "psx");
    g_th = &theme_;
    model_.reset(new LauncherModel);
    init("PLAYSTATION");
  }

  // A Dear ImGui context as each launcher run makes one, with the item hooks.
  void create_context() {
    ctx_ = imgui_test::create_context(ImVec2(kWidth, kHeight));
    recorder_.user = this;
    recorder_.item_add = [](void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) {
      Item item;
      item.id = id;
      item.rect = rect;
      item.disabled = (flags & ImGuiItemFlags_Disabled) != 0;
      static_cast<MediaTest*>(user)->items_.push_back(item);
    };
    recorder_.item_info = [](void* user, ImGuiID id, const char* label, ImGuiItemStatusFlags) {
      auto& items = static_cast<MediaTest*>(user)->items_;
      for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->id == id) {
          it->label = label;
          return;
        }
      }
    };
    rui_item_hooks_set(ctx_, &recorder_);
  }
  // Ends this run's context and starts the next run's.
  void next_run() {
    rui_item_hooks_set(ctx_, nullptr);
    ImGui::DestroyContext(ctx_);
    create_context();
  }
  void TearDown() override {
    builtin_picker_reset();
    g_th = nullptr;
    rui_item_hooks_set(ctx_, nullptr);
    ImGui::DestroyContext(ctx_);
    for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

  // A fresh model for the console, with the host's fields set by edit.
  template <typename Edit>
  void init(const char* display_name, Edit edit) {
    memset(&host_, 0, sizeof host_);
    host_.system_display_name = display_name;
    edit(host_);
    memset(model_.get(), 0, sizeof *model_);
    launcher_model_init(model_.get(), nullptr, &host_, nullptr);
  }
  void init(const char* display_name) {
    init(display_name, [](LauncherHostConfig&) {});
  }

  // One frame: the job poll the main loop makes, then draw (whole launcher
  // frame by default). Afterwards the stacks are balanced and every open
  // popup was drawn in this frame.
  void frame() {
    frame_with([this] { draw_ui(model_.get(), &theme_, static_cast<int>(kWidth)); });
  }
  template <typename Draw>
  void frame_with(Draw draw) {
    items_.clear();
    ImGui::NewFrame();
    if (model_->job_running) launcher_model_poll_prepare_disc(model_.get());
    draw();
    ImGui::Render();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    EXPECT_EQ(g.BeginPopupStack.Size, 0);
    EXPECT_EQ(g.CurrentWindowStack.Size, 0);
    EXPECT_EQ(g.ColorStack.Size, 0);
    EXPECT_EQ(g.StyleVarStack.Size, 0);
    for (const ImGuiPopupData& popup : g.OpenPopupStack) {
      EXPECT_TRUE(popup.Window && popup.Window->Active)
          << "popup open but not drawn: " << (popup.Window ? popup.Window->Name : "?");
    }
  }
  // A panel drawn alone in a window of the given size, for a few frames so
  // that children fitted to their content have their height (a child is
  // clipped to nothing in its first frame).
  template <typename Draw>
  void panel_frame(Draw draw, ImVec2 size = ImVec2(640.0f, 700.0f), int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      frame_with([&] {
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(size);
        ImGui::Begin("##panel", nullptr, ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
      });
    }
  }

  // The widget labelled label in the last frame (exact label, "##" part included).
  const Item* item(const std::string& label) const {
    for (const Item& it : items_)
      if (it.label == label) return &it;
    return nullptr;
  }
  int count(const std::string& label) const {
    int n = 0;
    for (const Item& it : items_) n += it.label == label;
    return n;
  }

  // Clicks the widget labelled label (found in the last frame) with three
  // more frames drawn by draw; false when it was not there.
  template <typename Draw>
  bool click_with(const std::string& label, Draw draw) {
    // Dialogs re-centre when their content changes: the mouse follows the
    // widget until it stays put under it for a frame.
    ImGuiIO& io = ImGui::GetIO();
    frame_with(draw);
    bool over = false;
    for (int tries = 0; tries < 6 && !over; ++tries) {
      const Item* it = item(label);
      if (!it) return false;
      const ImRect before = it->rect;
      const ImVec2 c = before.GetCenter();
      io.AddMousePosEvent(c.x, c.y);
      frame_with(draw);
      const Item* now = item(label);
      over = now && now->rect.Min.x == before.Min.x && now->rect.Min.y == before.Min.y &&
             now->rect.Max.x == before.Max.x && now->rect.Max.y == before.Max.y;
    }
    io.AddMouseButtonEvent(0, true);
    frame_with(draw);
    io.AddMouseButtonEvent(0, false);
    frame_with(draw);
    return true;
  }
  bool click(const std::string& label) {
    return click_with(label, [this] { draw_ui(model_.get(), &theme_, static_cast<int>(kWidth)); });
  }

  // Whether the popup of that title, opened from the launcher window, is open.
  static bool popup_open(const char* title) {
    ImGuiWindow* w = ImGui::FindWindowByName("##launcher");
    if (!w) return false;
    return ImGui::IsPopupOpen(w->GetID(title), ImGuiPopupFlags_AnyPopupLevel);
  }

  // Whether a child window named name (inside any window) was drawn in the last frame.
  static bool child_drawn(const std::string& name) {
    return imgui_test::child_window(name) != nullptr;
  }

  ImGuiContext* ctx_ = nullptr;
  LauncherTheme theme_{};
  LauncherHostConfig host_{};
  std::unique_ptr<LauncherModel> model_;
  RuiItemRecorder recorder_{};
  std::vector<Item> items_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
};

// A media test whose current folder and program folder are both the test's
// own folder, where the model remembers the media chosen.
class MediaFolderTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    lm_set_exe_dir_override(dir_.path().c_str());
  }
  void TearDown() override {
    MediaTest::TearDown();
    lm_set_exe_dir_override(nullptr);
    std::filesystem::current_path(old_dir_);
  }

  vt::TempDir dir_;
  std::filesystem::path old_dir_;
};

}  // namespace media_test
