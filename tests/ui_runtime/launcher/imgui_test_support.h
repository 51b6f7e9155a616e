// The windowless Dear ImGui pieces the launcher's page tests share: a
// context whose font atlas is built on the CPU (no GPU, no window), the
// fixed window a page is drawn into, the text a frame showed (read through
// Dear ImGui's log), stack balance checks, mouse clicks, and child windows
// found by name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "imgui.h"
#include "imgui_internal.h"

namespace imgui_test {

/// A new current context: no ini file, display of the given size, 60 frames
/// a second, the font atlas built at once. With ranges, the default font
/// covers those glyph ranges; without, the atlas takes its own default font.
inline ImGuiContext* create_context(ImVec2 display, const ImWchar* ranges = nullptr) {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = display;
  io.DeltaTime = 1.0f / 60.0f;
  if (ranges) {
    ImFontConfig cfg;
    cfg.GlyphRanges = ranges;
    io.Fonts->AddFontDefault(&cfg);
  }
  unsigned char* px = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  return ctx;
}

/// Begins a window at the top left of the given size, without title bar,
/// scroll bar or saved settings, that cannot be moved or resized.
inline void begin_fixed_window(const char* name, ImVec2 size) {
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(size);
  ImGui::Begin(name, nullptr,
               ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar);
}

/// Starts logging what is drawn. Logged through the clipboard: a tooltip or
/// popup that ends the log early leaves what was logged up to then there.
inline void log_begin() {
  ImGui::SetClipboardText("");
  ImGui::LogToClipboard();
}
/// What was drawn since log_begin; the log ends.
inline std::string log_end() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  std::string text;
  if (g.LogEnabled)
    text = g.LogBuffer.c_str() ? g.LogBuffer.c_str() : "";
  else
    text = ImGui::GetClipboardText() ? ImGui::GetClipboardText() : "";
  ImGui::LogFinish();
  return text;
}

/// Every colour, style and disabled push of the frame was popped.
inline void expect_stacks_balanced() {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  EXPECT_EQ(g.ColorStack.Size, 0);
  EXPECT_EQ(g.StyleVarStack.Size, 0);
  EXPECT_EQ(g.DisabledStackSize, 0);
}

/// Moves the mouse to p and clicks button, one frame (drawn by frame) for
/// each of the three steps.
template <typename Frame>
void click_at(ImVec2 p, int button, Frame&& frame) {
  ImGuiIO& io = ImGui::GetIO();
  io.AddMousePosEvent(p.x, p.y);
  frame();
  io.AddMouseButtonEvent(button, true);
  frame();
  io.AddMouseButtonEvent(button, false);
  frame();
}

/// A child window drawn in the last frame whose name has "/<name>_"; null
/// when there is none.
inline ImGuiWindow* child_window(const std::string& name) {
  ImGuiContext& g = *ImGui::GetCurrentContext();
  for (ImGuiWindow* w : g.Windows) {
    const std::string n = w->Name;
    if (n.find("/" + name + "_") != std::string::npos && w->LastFrameActive == g.FrameCount)
      return w;
  }
  return nullptr;
}

}  // namespace imgui_test
