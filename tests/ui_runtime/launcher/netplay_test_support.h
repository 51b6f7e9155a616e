// Shared pieces of the net-play page tests: a windowless Dear ImGui context
// whose widgets are found by label through the item hooks, the fake game's
// table in a fresh model, one launcher window a frame with the shown text
// captured through ImGui's log (tooltips and popups included), mouse hovers
// and clicks on found widgets, and the colours a window drew with.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_netplay.h"
#include "imgui.h"
#include "imgui/rui_item_hooks.h"
#include "imgui_internal.h"
#include "imgui_test_support.h"
#include "launcher/netplay_ui.h"
#include "overlay/launcher_theme.h"
#include "recomp_moderation.h"
#include "tempdir.h"

namespace np_test {

// Every window's End ends ImGui's log and hands it to the clipboard, which
// collects it here: text in tooltips and popups counts too.
inline std::string& shown_log() {
  static std::string s;
  return s;
}
inline void collect_log(void*, const char* text) { shown_log() += text; }

// One widget of the last frame.
struct Item {
  ImGuiID id = 0;
  ImRect rect;
  bool disabled = false;
  ImGuiItemStatusFlags status = 0;  // as the widget reported it
  std::string label;
  // A check box or menu item shown checked (the hooks' flag, which the
  // tests' own build of imgui_internal.h does not name).
  bool checked() const { return (status & (1 << 23)) != 0; }
};

// The widgets a context adds, by the item hooks; install once per context.
struct ItemLog {
  RuiItemRecorder recorder{};
  std::vector<Item> items;
  // Labels for widgets that do not report one (combos), by id.
  std::vector<std::pair<ImGuiID, std::string>> names;

  void install(ImGuiContext* ctx) {
    recorder.user = this;
    recorder.item_add = [](void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags flags) {
      Item it;
      it.id = id;
      it.rect = rect;
      it.disabled = (flags & ImGuiItemFlags_Disabled) != 0;
      auto* log = static_cast<ItemLog*>(user);
      for (const auto& n : log->names)
        if (n.first == id) it.label = n.second;
      log->items.push_back(it);
    };
    recorder.item_info = [](void* user, ImGuiID id, const char* label, ImGuiItemStatusFlags status) {
      auto& items = static_cast<ItemLog*>(user)->items;
      for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->id == id) {
          it->label = label;
          it->status = status;
          return;
        }
    };
    rui_item_hooks_set(ctx, &recorder);
  }
  static void remove(ImGuiContext* ctx) { rui_item_hooks_set(ctx, nullptr); }
  // The nth widget labelled label (exact, "##" part included), or null.
  const Item* find(const std::string& label, int nth = 0) const {
    for (const Item& it : items)
      if (it.label == label && nth-- == 0) return &it;
    return nullptr;
  }
  int count(const std::string& label) const {
    int n = 0;
    for (const Item& it : items) n += it.label == label;
    return n;
  }
};

// The vertices a window's draw list holds in exactly this colour.
inline int vertices_in(const ImGuiWindow* w, const LauncherColor& c) {
  if (!w) return 0;
  const ImU32 want = ImGui::ColorConvertFloat4ToU32(th_vec(c));
  int n = 0;
  for (const ImDrawVert& v : w->DrawList->VtxBuffer) n += v.col == want;
  return n;
}

using fake_np::FakeNetplay;
using fake_np::Scenario;

class NetplayUi : public ::testing::Test {
 protected:
  ImGuiContext* ctx = nullptr;
  ItemLog hooks;
  LauncherTheme theme{};
  std::unique_ptr<FakeNetplay> game;
  LauncherHostConfig host{};
  std::unique_ptr<LauncherModel> model = std::make_unique<LauncherModel>();
  LauncherModel* m = model.get();
  vt::TempDir dir;
  std::filesystem::path old_cwd;
  std::string text;  // what the last frame showed
  std::function<void()> draw;  // what every frame draws

  void SetUp() override {
    old_cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    recomp_moderation_load(dir.path().c_str());
    new_context();
    launcher_theme_by_name(&theme, "psx");
    g_th = &theme;
    use(Scenario::kOnline);
  }
  void TearDown() override {
    g_th = nullptr;
    ItemLog::remove(ctx);
    ImGui::DestroyContext(ctx);
    std::filesystem::current_path(old_cwd);
  }
  // A fresh Dear ImGui context (the old one dropped, with what it kept
  // between frames), its log collected and its widgets recorded.
  void new_context() {
    if (ctx) ImGui::DestroyContext(ctx);
    ctx = imgui_test::create_context(ImVec2(1280, 720));
    ImGui::GetIO().SetClipboardTextFn = collect_log;
    hooks.install(ctx);
  }
  // A fresh model over a fresh fake game of the scenario, online mode.
  void use(Scenario s, const char* console = "PLAYSTATION") {
    game = std::make_unique<FakeNetplay>(s);
    host = LauncherHostConfig{};
    host.system_display_name = console;
    host.netplay_offered = 1;
    host.netplay = &game->table;
    memset(m, 0, sizeof *m);
    launcher_model_init(m, nullptr, &host, nullptr);
    m->netplay_mode = 2;
  }
  // The disc in the model is the verified net-play dump.
  void disc_fit_for_netplay() {
    m->rom_set = 1;
    strcpy(m->rom_path, "game.cue");
    m->disc_identity.verdict = 1;
    m->disc_identity.netplay_identity_ok = 1;
    strcpy(m->disc_identity.identity_digest, "d1g35t");
  }
  // Starts logging again after a popup's End ended it.
  static void arm() {
    if (!ImGui::GetCurrentContext()->LogEnabled) ImGui::LogToClipboard();
  }
  // One frame of draw inside the launcher window of the given width; the
  // shown text captured, the stacks checked.
  void frame(float width = 1200.0f) { frame(draw, width); }
  // The same with what to draw given for this frame only.
  void frame(const std::function<void()>& drawn, float width = 1200.0f) {
    hooks.items.clear();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(width, 700.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar(2);
    shown_log().clear();
    ImGui::LogToClipboard();
    if (drawn) drawn();
    ImGui::LogFinish();
    text = shown_log();
    ImGui::End();
    imgui_test::expect_stacks_balanced();
    EXPECT_EQ(ImGui::GetCurrentContext()->BeginPopupStack.Size, 0);
    ImGui::Render();
  }
  void frames(int n = 3, float width = 1200.0f) {
    for (int i = 0; i < n; ++i) frame(width);
  }
  void frames(const std::function<void()>& drawn, int n = 3, float width = 1200.0f) {
    for (int i = 0; i < n; ++i) frame(drawn, width);
  }
  bool shows(const std::string& s) const { return text.find(s) != std::string::npos; }
  // A tooltip ends the frame's log (its window's End ends logging): the
  // text shown last is the tooltip's (followed at most by the "]" the log
  // puts after an unlabelled button's text).
  bool tooltip_ends_with(const std::string& s) const {
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ' || t.back() == ']')) t.pop_back();
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0 &&
           tooltip_open();
  }
  static bool tooltip_open() {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
      if ((w->Flags & ImGuiWindowFlags_Tooltip) && w->Active) return true;
    return false;
  }

  // Moves the mouse onto the nth widget labelled label and draws until it
  // stays put under the mouse (dialogs re-centre as they grow); false when
  // the widget is not there.
  bool hover(const std::string& label, int nth = 0) {
    ImGuiIO& io = ImGui::GetIO();
    for (int tries = 0; tries < 6; ++tries) {
      const Item* it = hooks.find(label, nth);
      if (!it) return false;
      const ImRect before = it->rect;
      io.AddMousePosEvent(before.GetCenter().x, before.GetCenter().y);
      frame();
      const Item* now = hooks.find(label, nth);
      if (now && now->rect.Min.x == before.Min.x && now->rect.Min.y == before.Min.y &&
          now->rect.Max.x == before.Max.x && now->rect.Max.y == before.Max.y) {
        frame();  // tooltips show from the frame after the hover
        return true;
      }
    }
    return false;
  }
  // Clicks the nth widget labelled label (clicks times in a row, 2: a double
  // click); false when it is not there.
  bool click(const std::string& label, int nth = 0, int clicks = 1) {
    if (!hover(label, nth)) return false;
    ImGuiIO& io = ImGui::GetIO();
    for (int c = 0; c < clicks; ++c) {
      io.AddMouseButtonEvent(0, true);
      frame();
      io.AddMouseButtonEvent(0, false);
      frame();
    }
    return true;
  }
  // Moves the mouse away from every widget.
  void mouse_away() {
    ImGui::GetIO().AddMousePosEvent(-100.0f, -100.0f);
    frames(2);
  }
};

}  // namespace np_test
