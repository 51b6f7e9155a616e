// The Dear ImGui the library is built with, and the 1.91 names the
// compatibility header adds: text links, the shell hook, the nav cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"
#include "rui_imgui_compat.h"

namespace {

static_assert(sizeof(ImWchar) == 4, "emoji glyphs need 32-bit characters");

// Paths passed to the shell hook by record_open; cleared in SetUp and before each case.
std::vector<std::string> g_opened;

// Returning true reports the open as done, so the link code sees success.
bool record_open(ImGuiContext*, const char* path) {
  g_opened.push_back(path);
  return true;
}

class ImguiCompat : public ::testing::Test {
 protected:
  // Building the font atlas before the first frame is needed because NewFrame requires fonts. A
  // null IniFilename keeps ImGui from writing a settings file.
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(400, 300);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    g_opened.clear();
  }
  // The hook and the nav-cursor flag are global and outlive the context, so both are restored for
  // the next test.
  void TearDown() override {
    rui_imgui_set_open_in_shell(saved_);
    rui_imgui_set_nav_cursor_always(false);
    ImGui::DestroyContext(ctx_);
  }
  // One frame with a window holding two links; returns what TextLink said.
  bool frame() {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::Begin("links", nullptr, ImGuiWindowFlags_NoTitleBar);
    const bool clicked = ImGui::TextLink("Plain link");
    ImGui::TextLinkOpenURL("Project page", "https://example.invalid/project");
    ImGui::End();
    ImGui::Render();
    return clicked;
  }
  ImGuiContext* ctx_ = nullptr;
  // Captured when the fixture is constructed, before any test replaces the hook.
  RuiImguiOpenInShellFn saved_ = rui_imgui_open_in_shell_fn();
};

// Each click takes three frames: move, press, release. TextLink returns true only on the release
// frame. The second line's link returns nothing and instead passes its URL to the hook.
TEST_F(ImguiCompat, TextLinksClickAndOpenThroughTheHook) {
  rui_imgui_set_open_in_shell(record_open);
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("links");
  ASSERT_NE(w, nullptr);
  // 4 pixels inside the first line, so the pointer lands on the link text.
  const float x = w->DC.CursorStartPos.x + 4.0f;
  const float line = ImGui::GetTextLineHeightWithSpacing();
  struct Case {
    float y;
    bool first_clicked;
    std::vector<std::string> opened;
  } cases[] = {
      {w->DC.CursorStartPos.y + 4.0f, true, {}},
      {w->DC.CursorStartPos.y + line + 4.0f, false, {"https://example.invalid/project"}},
  };
  ImGuiIO& io = ImGui::GetIO();
  for (const Case& c : cases) {
    g_opened.clear();
    io.AddMousePosEvent(x, c.y);
    EXPECT_FALSE(frame());
    io.AddMouseButtonEvent(0, true);
    EXPECT_FALSE(frame());
    io.AddMouseButtonEvent(0, false);
    EXPECT_EQ(frame(), c.first_clicked);
    EXPECT_EQ(g_opened, c.opened);
  }
}

// With no hook set, opening fails. With the restored hook, option-like, empty or null paths are
// refused before reaching it.
TEST_F(ImguiCompat, ShellHookRefusals) {
  rui_imgui_set_open_in_shell(nullptr);
  EXPECT_FALSE(rui_imgui_open_in_shell("/tmp"));
  rui_imgui_set_open_in_shell(saved_);
  ASSERT_NE(rui_imgui_open_in_shell_fn(), nullptr);
  // The desktop opener never passes something that reads as an option.
  EXPECT_FALSE(rui_imgui_open_in_shell("--help"));
  EXPECT_FALSE(rui_imgui_open_in_shell(""));
  EXPECT_FALSE(rui_imgui_open_in_shell(nullptr));
}

#if IMGUI_VERSION_NUM < 19140  // later versions keep this flag themselves
// With the always flag set, rui_imgui_compat_new_frame, called after NewFrame, clears the
// NavDisableHighlight that mouse use and SetNavCursorVisible(false) set.
TEST_F(ImguiCompat, NavCursorCanStayVisible) {
  ImGuiIO& io = ImGui::GetIO();
  io.AddMousePosEvent(10, 10);  // mouse use hides the nav cursor
  frame();
  ImGui::SetNavCursorVisible(false);
  EXPECT_TRUE(GImGui->NavDisableHighlight);
  rui_imgui_set_nav_cursor_always(true);
  ImGui::NewFrame();
  rui_imgui_compat_new_frame();
  EXPECT_FALSE(GImGui->NavDisableHighlight);
  ImGui::Render();
}
#endif

}  // namespace
