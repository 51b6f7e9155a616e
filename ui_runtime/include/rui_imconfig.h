/* Dear ImGui build configuration of libBrenmarUiRuntime (IMGUI_USER_CONFIG).
   A game that draws with Dear ImGui compiles with the same configuration so
   that it shares the library's copy and context. */
#ifndef RUI_IMCONFIG_H
#define RUI_IMCONFIG_H

/* Characters are 32 bits wide so colour emoji can be glyphs of the atlas. */
#define IMGUI_USE_WCHAR32
/* Dear ImGui's functions and its backends are exported by the library. */
#define IMGUI_API __attribute__((visibility("default")))

#endif
