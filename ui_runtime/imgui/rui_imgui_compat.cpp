// Dear ImGui compatibility layer: the 1.91 names of rui_imgui_compat.h for a
// Dear ImGui that lacks them. See the header for what each call promises.
#include "rui_imgui_compat.h"

#include "imgui_internal.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The desktop opener: runs xdg-open with the path as its only argument (no
// shell) and waits for it; xdg-open hands the path on and returns at once.
static bool open_with_desktop(ImGuiContext*, const char* path) {
  // A null or empty path also returns false without starting anything.
  if (!path || !path[0] || path[0] == '-') return false;  // never an option
  posix_spawn_file_actions_t fa;
  if (posix_spawn_file_actions_init(&fa) != 0) return false;
  // The child's standard input is /dev/null, so xdg-open cannot read from the launcher's input.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  char prog[] = "xdg-open";
  char* argv[] = {prog, const_cast<char*>(path), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, prog, &fa, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  // A wait cut short by a signal (EINTR) is retried; any other error reports failure.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // True only when xdg-open exited normally with status 0; a child killed by a signal gives false.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#if IMGUI_VERSION_NUM < 19110
// Without Platform_OpenInShellFn, the opener lives in this static. Setting it to null switches
// opening off, because rui_imgui_open_in_shell then returns false.
static RuiImguiOpenInShellFn s_open_in_shell = open_with_desktop;
void rui_imgui_set_open_in_shell(RuiImguiOpenInShellFn fn) { s_open_in_shell = fn; }
RuiImguiOpenInShellFn rui_imgui_open_in_shell_fn() { return s_open_in_shell; }
#else
// Here the opener is stored in the current context's platform IO, so each context keeps its own.
void rui_imgui_set_open_in_shell(RuiImguiOpenInShellFn fn) { ImGui::GetPlatformIO().Platform_OpenInShellFn = fn; }
RuiImguiOpenInShellFn rui_imgui_open_in_shell_fn() { return ImGui::GetPlatformIO().Platform_OpenInShellFn; }
#endif

bool rui_imgui_open_in_shell(const char* path) {
  RuiImguiOpenInShellFn fn = rui_imgui_open_in_shell_fn();
  return fn && path && fn(ImGui::GetCurrentContext(), path);
}

#if IMGUI_VERSION_NUM < 19100
// Default as in 1.91's dark preset (the active header colour).
static ImVec4 s_link_color(0.26f, 0.59f, 0.98f, 1.00f);
// The style argument is ignored: every style shares this one colour.
ImVec4* rui_imgui_link_color(ImGuiStyle*) { return &s_link_color; }

bool ImGui::TextLink(const char* label) {
  ImGuiWindow* window = GetCurrentWindow();
  if (window->SkipItems) return false;
  const ImGuiID id = window->GetID(label);
  // The label is drawn and measured only up to "##", while the ID uses the whole string. For
  // example, "Docs##2" shows "Docs".
  const char* label_end = FindRenderedTextEnd(label);
  ImVec2 pos = window->DC.CursorPos;
  // The baseline offset lines the link up with text on the same line.
  pos.y += window->DC.CurrLineTextBaseOffset;
  const ImVec2 size = CalcTextSize(label, label_end, true);
  const ImRect bb(pos, ImVec2(pos.x + size.x, pos.y + size.y));
  // The cursor advances even when ItemAdd then clips the item and the call returns false.
  ItemSize(size, 0.0f);
  if (!ItemAdd(bb, id)) return false;
  bool hovered = false, held = false;
  const bool pressed = ButtonBehavior(bb, id, &hovered, &held);
  RenderNavHighlight(bb, id, ImGuiNavHighlightFlags_None);
  if (hovered) SetMouseCursor(ImGuiMouseCursor_Hand);
  const ImU32 col = GetColorU32(*rui_imgui_link_color(&GetStyle()));
  if (hovered || held) {
    // The underline sits one pixel above the bottom edge, so it stays inside the item's rectangle.
    const float y = bb.Max.y - 1.0f;
    window->DrawList->AddLine(ImVec2(bb.Min.x, y), ImVec2(bb.Max.x, y), col);
  }
  PushStyleColor(ImGuiCol_Text, col);
  RenderText(bb.Min, label, label_end);
  PopStyleColor();
  return pressed;
}

void ImGui::TextLinkOpenURL(const char* label, const char* url) {
  // A null url opens the label text itself.
  if (!url) url = label;
  if (TextLink(label)) rui_imgui_open_in_shell(url);
}
#else
ImVec4* rui_imgui_link_color(ImGuiStyle* style) { return &style->Colors[ImGuiCol_TextLink]; }
#endif

#if IMGUI_VERSION_NUM < 19140
// Set by rui_imgui_set_nav_cursor_always and read by rui_imgui_compat_new_frame, which must run
// every frame for it to keep the cursor visible.
static bool s_nav_cursor_always = false;

void ImGui::SetNavCursorVisible(bool visible) {
  ImGuiContext* g = GetCurrentContext();
  // Does nothing when there is no current context.
  if (g) g->NavDisableHighlight = !visible;
}

void rui_imgui_set_nav_cursor_always(bool always) { s_nav_cursor_always = always; }

void rui_imgui_compat_new_frame() {
  if (s_nav_cursor_always) ImGui::SetNavCursorVisible(true);
}
#else
void rui_imgui_set_nav_cursor_always(bool always) { ImGui::GetIO().ConfigNavCursorVisibleAlways = always; }
// Empty here because ConfigNavCursorVisibleAlways does the work.
void rui_imgui_compat_new_frame() {}
#endif
