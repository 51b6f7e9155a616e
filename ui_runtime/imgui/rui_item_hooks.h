// Dear ImGui's item hooks, handed to a recorder: every item a window adds
// (its id, rectangle and item flags) and the label a widget gives it. Only
// tests install a recorder; without one the hooks are switched off and cost
// one flag test per item. Internal to the library and its tests.
#pragma once

#include "imgui.h"
#include "imgui_internal.h"

/// What the hooks report to; user comes first in every call.
struct RuiItemRecorder {
  void* user;
  void (*item_add)(void* user, ImGuiID id, const ImRect& rect, ImGuiItemFlags item_flags);
  void (*item_info)(void* user, ImGuiID id, const char* label, ImGuiItemStatusFlags status);
};

/// Installs recorder for the context (null: hooks off). The recorder must
/// outlive its installation.
void rui_item_hooks_set(ImGuiContext* ctx, const RuiItemRecorder* recorder);
