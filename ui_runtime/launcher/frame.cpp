// Placeholder frame: the full-window "##launcher" window with the title. The
// "Launcher frame, dashboard, footer, file pickers and browser, widgets,
// emoji text" item replaces it with the real window frame and views.
#include "launcher/launcher_internal.h"

#include "imgui.h"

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
