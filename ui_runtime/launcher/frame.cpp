// Placeholder frame: the full-window "##launcher" window with the title. The
// "Launcher frame, dashboard, footer, file pickers and browser, widgets,
// emoji text" item replaces it with the real window frame and views.
#include <string.h>

#include "launcher/launcher_internal.h"
#include "launcher/views.h"

#include "imgui.h"

// [SECTION] Records the game fills

namespace {

// Ends a text field the game filled, whatever it wrote into it.
template <size_t N>
void terminate(char (&field)[N]) {
  field[N - 1] = 0;
}

}  // namespace

bool mod_feature_fetch(const RecompLauncherCModProvider* provider, int index,
                       RecompLauncherCModFeature* out) {
  memset(out, 0, sizeof *out);
  if (!provider || !provider->get_feature || index < 0) return false;
  const bool filled = provider->get_feature(provider->user, static_cast<unsigned>(index), out) != 0;
  terminate(out->key);
  terminate(out->package_id);
  terminate(out->package_version);
  terminate(out->package_name);
  terminate(out->name);
  terminate(out->authors);
  for (RecompLauncherCModAuthorLink& link : out->author_links) {
    terminate(link.name);
    terminate(link.url);
  }
  terminate(out->description);
  terminate(out->source_label);
  terminate(out->source_url);
  terminate(out->group);
  terminate(out->note);
  return filled;
}

bool failed_package_fetch(const RecompLauncherCModProvider* provider, int index,
                          FailedPackage* out) {
  memset(out, 0, sizeof *out);
  if (!provider || !provider->failed_package_at || index < 0) return false;
  const bool filled =
      provider->failed_package_at(provider->user, static_cast<unsigned>(index), out) != 0;
  terminate(out->name);
  terminate(out->reason);
  return filled;
}

void draw_ui(LauncherModel* model, const LauncherTheme*, int) {
  const ImGuiViewport* vp = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(vp->Pos);
  ImGui::SetNextWindowSize(vp->Size);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (ImGui::Begin("##launcher", nullptr, flags)) {
    const char* title = model && model->title ? model->title : "(null)";
    ImGui::TextUnformatted(title);
  }
  ImGui::End();
}
