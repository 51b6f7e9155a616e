// Dear ImGui names this library's code uses that the Dear ImGui it is built
// with may lack. With Debian's 1.90.1 this header supplies the text link
// widgets, the navigation cursor names and the open-in-shell hook of 1.91;
// with a newer Dear ImGui it maps the same calls onto the built-in ones.
// The rui_imgui_* calls work with either version.
#pragma once

#include "imgui.h"

// Opens a file, folder or web address with the desktop's handler; true when
// the handler accepted it. Same shape as Dear ImGui 1.91's platform hook.
typedef bool (*RuiImguiOpenInShellFn)(ImGuiContext* ctx, const char* path);

#if IMGUI_VERSION_NUM < 19100
namespace ImGui {
// Text drawn in the link colour, underlined while hovered; true when clicked.
IMGUI_API bool TextLink(const char* label);
// A text link that opens url (label when url is NULL) through the shell hook.
IMGUI_API void TextLinkOpenURL(const char* label, const char* url = NULL);
}  // namespace ImGui
#endif

#if IMGUI_VERSION_NUM < 19140
// The navigation highlight was renamed the navigation cursor.
static constexpr ImGuiCol ImGuiCol_NavCursor = ImGuiCol_NavHighlight;
// Newer versions keep an invisible button out of keyboard and gamepad
// navigation unless asked; before, it was always reachable.
static constexpr ImGuiButtonFlags ImGuiButtonFlags_EnableNav = 0;
namespace ImGui {
// Shows or hides the keyboard/gamepad navigation cursor.
IMGUI_API void SetNavCursorVisible(bool visible);
}  // namespace ImGui
#endif

// The colour of text links in style (ImGuiCol_TextLink where it exists).
IMGUI_API ImVec4* rui_imgui_link_color(ImGuiStyle* style);
// Keeps the navigation cursor visible even after mouse use.
IMGUI_API void rui_imgui_set_nav_cursor_always(bool always);
// Call right after ImGui::NewFrame(): applies what the built version lacks.
IMGUI_API void rui_imgui_compat_new_frame();
// The open-in-shell hook (a desktop opener unless replaced; NULL disables).
IMGUI_API void rui_imgui_set_open_in_shell(RuiImguiOpenInShellFn fn);
IMGUI_API RuiImguiOpenInShellFn rui_imgui_open_in_shell_fn();
// Opens path through the hook; false when there is none or it failed.
IMGUI_API bool rui_imgui_open_in_shell(const char* path);
