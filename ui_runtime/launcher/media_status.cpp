// What the media pages share: the run they belong to, the check on picked
// paths, the disc verdict and the progress of background jobs.
//
// [SECTION] Run state
// [SECTION] Picked paths
#include <stdio.h>
#include <string.h>

#include "imgui.h"
#include "imgui_internal.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Run state

namespace {

unsigned s_media_run = 0;

void media_hook_noop(ImGuiContext*, ImGuiContextHook*) {}

}  // namespace

// Each launcher run creates its own Dear ImGui context. A hook marked as
// ours tells whether the current context was seen before; a context without
// it starts a new run.
unsigned media_run_id() {
  ImGuiContext* ctx = ImGui::GetCurrentContext();
  if (!ctx) return s_media_run;
  const ImGuiID owner = ImHashStr("launcher_media_run");
  for (const ImGuiContextHook& hook : ctx->Hooks) {
    if (hook.Owner == owner) return s_media_run;
  }
  ImGuiContextHook hook;
  hook.Type = ImGuiContextHookType_Shutdown;
  hook.Owner = owner;
  hook.Callback = media_hook_noop;
  ImGui::AddContextHook(ctx, &hook);
  return ++s_media_run;
}

// [SECTION] Picked paths

bool media_path_fits(const char* path, char* warn, size_t warn_size) {
  if (path && strlen(path) <= kMediaPathMax) return true;
  if (warn && warn_size) {
    snprintf(warn, warn_size, "%s", launcher_i18n_text("That path is too long (512 bytes or more); nothing was changed."));
  }
  return false;
}
