// Dear ImGui's item hooks (built with IMGUI_ENABLE_TEST_ENGINE): they hand
// each item to the recorder a test installed in the context, or do nothing.
#include "imgui/rui_item_hooks.h"

#include <stdarg.h>

void rui_item_hooks_set(ImGuiContext* ctx, const RuiItemRecorder* recorder) {
  if (!ctx) return;
  ctx->TestEngine = const_cast<RuiItemRecorder*>(recorder);
  ctx->TestEngineHookItems = recorder != nullptr;
}

void ImGuiTestEngineHook_ItemAdd(ImGuiContext* ctx, ImGuiID id, const ImRect& bb,
                                 const ImGuiLastItemData* item_data) {
  const RuiItemRecorder* r = ctx ? static_cast<const RuiItemRecorder*>(ctx->TestEngine) : nullptr;
  if (!r || !r->item_add) return;
  // Items added without item data (a button outside ItemAdd) take the
  // window's current item flags.
  ImGuiItemFlags flags = item_data ? item_data->InFlags : ctx->CurrentItemFlags;
  r->item_add(r->user, id, bb, flags);
}

void ImGuiTestEngineHook_ItemInfo(ImGuiContext* ctx, ImGuiID id, const char* label,
                                  ImGuiItemStatusFlags flags) {
  const RuiItemRecorder* r = ctx ? static_cast<const RuiItemRecorder*>(ctx->TestEngine) : nullptr;
  if (!r || !r->item_info) return;
  r->item_info(r->user, id, label ? label : "", flags);
}

void ImGuiTestEngineHook_Log(ImGuiContext*, const char*, ...) {}

const char* ImGuiTestEngine_FindItemDebugLabel(ImGuiContext*, ImGuiID) { return nullptr; }
