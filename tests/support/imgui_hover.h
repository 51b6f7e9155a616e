// Finding Dear ImGui widgets in windowless tests by hovering them: the mouse
// is moved step by step along a line, one frame is drawn at each point, and
// the hovered item is read back. Needs a current Dear ImGui context.
#pragma once

#include <functional>
#include <vector>

#include "imgui.h"
#include "imgui_internal.h"

namespace imgui_hover {

// Middle of the span on the vertical line x, between y0 and y1, where the
// item `id` is hovered; -1 when it never is. frame draws one frame.
inline float find_y(ImGuiID id, float x, float y0, float y1, float step,
                    const std::function<void()>& frame) {
  float first = -1.0f, last = -1.0f;
  for (float y = y0; y < y1; y += step) {
    ImGui::GetIO().AddMousePosEvent(x, y);
    frame();
    if (GImGui->HoveredId == id) {
      if (first < 0.0f) first = y;
      last = y;
    }
  }
  return first < 0.0f ? -1.0f : (first + last) * 0.5f;
}

// The items hovered along the line from a to b, in order, each listed once.
inline std::vector<ImGuiID> ids_along(ImVec2 a, ImVec2 b, float step,
                                      const std::function<void()>& frame) {
  std::vector<ImGuiID> ids;
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = ImMax(ImFabs(dx), ImFabs(dy));
  const int n = static_cast<int>(len / step);
  for (int i = 0; i <= n; ++i) {
    const float t = n ? static_cast<float>(i) / static_cast<float>(n) : 0.0f;
    ImGui::GetIO().AddMousePosEvent(a.x + dx * t, a.y + dy * t);
    frame();
    const ImGuiID id = GImGui->HoveredId;
    if (id == 0) continue;
    bool seen = false;
    for (ImGuiID known : ids) seen = seen || known == id;
    if (!seen) ids.push_back(id);
  }
  return ids;
}

}  // namespace imgui_hover
