/* In-game overlay menu: the menu record a running game creates from its
   descriptor, drives with input codes once per frame and draws with one of
   the two renderers (software into an ARGB8888 frame, or Dear ImGui).
   The game owns its settings; the menu reads and writes them only through
   the descriptor's callbacks. Plain C so the games' C code can include it. */
#ifndef RECOMP_RUNTIME_UI_H
#define RECOMP_RUNTIME_UI_H

#include <stddef.h>
#include <stdint.h>

#include "rui_api.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Item types. */
enum {
  RECOMP_RUNTIME_UI_TOGGLE = 0,
  RECOMP_RUNTIME_UI_RANGE = 1,
  RECOMP_RUNTIME_UI_CHOICE = 2,
  RECOMP_RUNTIME_UI_ACTION = 3,
  RECOMP_RUNTIME_UI_TEXT = 4
};

/* Input codes of recomp_runtime_ui_handle_input. */
enum {
  RECOMP_RUNTIME_UI_INPUT_MENU = 0,
  RECOMP_RUNTIME_UI_INPUT_BACK = 1,
  RECOMP_RUNTIME_UI_INPUT_UP = 2,
  RECOMP_RUNTIME_UI_INPUT_DOWN = 3,
  RECOMP_RUNTIME_UI_INPUT_LEFT = 4,
  RECOMP_RUNTIME_UI_INPUT_RIGHT = 5,
  RECOMP_RUNTIME_UI_INPUT_ACCEPT = 6
};

/* Descriptor flag: touch layout (Dear ImGui renderer). */
#define RECOMP_RUNTIME_UI_FLAG_TOUCH ((uint64_t)1)

/* One menu item as the game describes it. The menu keeps a pointer to the
   game's array and never copies it: the array and every string it points to
   must outlive the menu. */
typedef struct RecompRuntimeUiItem {
  const char* key;     /* the game's identifier of the setting */
  const char* section; /* missing or empty: "Settings" */
  const char* label;
  const char* help;    /* one-line help text */
  int32_t type;        /* RECOMP_RUNTIME_UI_TOGGLE .. RECOMP_RUNTIME_UI_TEXT */
  int32_t min;
  int32_t max;
  int32_t step;        /* change per press of a range; below 1 counts as 1 */
  const char* const* choices; /* labels of a choice, or none */
  size_t choice_count;        /* 0: max - min + 1 */
  const int* choice_values;   /* value of each choice, or none (min + i) */
} RecompRuntimeUiItem;

/* What the game passes to recomp_runtime_ui_create; copied whole into the
   menu, so the descriptor itself may be discarded after the call. Every
   callback receives `user` first; callbacks returning int give non-zero on
   success. */
typedef struct RecompRuntimeUiDesc {
  const char* title;    /* missing: "Settings" */
  const char* subtitle; /* may be missing */
  const RecompRuntimeUiItem* items;
  size_t item_count;
  void* user;
  int (*get_value)(void* user, const RecompRuntimeUiItem* item, int* value);
  int (*set_value)(void* user, const RecompRuntimeUiItem* item, int value);
  int (*action)(void* user, const RecompRuntimeUiItem* item);
  int (*enabled)(void* user, const RecompRuntimeUiItem* item); /* missing: all enabled */
  void (*changed)(void* user);            /* after a value or text was stored */
  void (*opened)(void* user, int open);   /* 1 on open, 0 on close */
  int (*get_text)(void* user, const RecompRuntimeUiItem* item, char* buffer, size_t size);
  int (*commit_text)(void* user, const RecompRuntimeUiItem* item, const char* text);
  const char* system_name;  /* short console name choosing the colours */
  const char* select_label; /* missing: "Select" */
  const char* back_label;   /* missing: "Back" */
  uint64_t flags;           /* RECOMP_RUNTIME_UI_FLAG_TOUCH; other bits ignored */
} RecompRuntimeUiDesc;

/* The menu: one heap record made by recomp_runtime_ui_create and freed by
   recomp_runtime_ui_destroy. Renderers read it and write only the
   navigation, editing and status fields. */
typedef struct RecompRuntimeUi {
  RecompRuntimeUiDesc desc;
  const char** sections;  /* names in order of first appearance, owned array */
  size_t section_count;
  size_t section;         /* current section */
  size_t item;            /* current item within the current section */
  int32_t open;
  int32_t in_section;     /* 1: item list shown, 0: section list shown */
  int32_t status_frames;  /* drawn frames the status line stays */
  char status_text[48];
  RecompRuntimeUiItem* std_items;  /* owned item array of the standard set */
  const char** std_view_labels;    /* owned view-mode labels */
  int* std_view_values;            /* owned view-mode values */
  int32_t editing;                 /* 1 while a text item is edited */
  char edit_text[128];
  float backdrop;      /* dimming behind the menu, 0..1 */
  float window_alpha;  /* opacity of the menu panel, 0..1 */
  char toast_title[96];
  char toast_body[320];
} RecompRuntimeUi;

/* What the game passes to recomp_runtime_ui_create_standard: the menu
   descriptor (its items ignored), which standard items to build and the
   game's own extra items appended after them. */
typedef struct RecompRuntimeUiStandardDesc {
  RecompRuntimeUiDesc base;
  uint64_t mask;            /* bit per standard item */
  int32_t view_modes;       /* bit 1: fixed 16:9, bit 2: adaptive */
  const char* native_label;   /* missing: "Native" */
  const char* fixed_label;    /* missing: "16:9 fixed" */
  const char* adaptive_label; /* missing: "Adaptive" */
  int32_t max_window_scale;     /* 0 or less: 8 */
  int32_t max_resolution_scale; /* 0 or less: 8 */
  const RecompRuntimeUiItem* extra_items;
  size_t extra_count;
} RecompRuntimeUiStandardDesc;

/* New closed menu on section 0, item 0; NULL for no descriptor, no items or
   no memory. Items with a NULL key, label or help read as empty texts. */
RUI_API RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiDesc* desc);
/* Tells `opened` 0 when open, then frees the menu and what it owns. */
RUI_API void recomp_runtime_ui_destroy(RecompRuntimeUi* ui);
/* Menu built from the standard item set plus the game's extra items. */
RUI_API RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardDesc* desc);

RUI_API int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui);
/* Shows the section list (current section kept), telling `opened` 1 when it was closed. */
RUI_API void recomp_runtime_ui_open(RecompRuntimeUi* ui);
/* Ends editing and closes, telling `opened` 0 when it was open. */
RUI_API void recomp_runtime_ui_close(RecompRuntimeUi* ui);
/* Feeds one input code; 1 when the menu consumed it (always while open). */
RUI_API int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, int code, int pressed, int repeat);
RUI_API size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section);
RUI_API const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui,
                                                                 size_t section, size_t index);
/* 1 when the item is enabled (no `enabled` callback, or it says so). */
RUI_API int recomp_runtime_ui_item_enabled(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item);
/* 1 with *value filled when `get_value` succeeds; 0 otherwise. */
RUI_API int recomp_runtime_ui_current_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item,
                                            int* value);
/* Changes (direction -1/+1) or runs (activate) the current item. */
RUI_API void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int direction, int activate, int repeat);
/* Fills buffer with a text item's text; empty when unavailable. */
RUI_API void recomp_runtime_ui_current_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item,
                                            char* buffer, size_t size);
/* Stores a text item's text; 1 on success (status "Saved", `changed` told). */
RUI_API int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item,
                                          const char* text);
RUI_API int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui);
/* Both clamped to 0..1. */
RUI_API void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float backdrop, float window_alpha);
/* Status line for 180 frames (hidden at once when empty). */
RUI_API void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text);
/* Toast texts; it shows until both are set empty. */
RUI_API void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body);
RUI_API int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui);
RUI_API void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t section);
RUI_API void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui);

/* Draws the menu and the toast into an ARGB8888 frame (pitch in bytes). */
RUI_API void recomp_runtime_ui_render_argb8888(RecompRuntimeUi* ui, uint32_t* pixels, int width,
                                              int height, int pitch);
/* Draws the menu and the toast in the current Dear ImGui frame. */
RUI_API void recomp_runtime_ui_render_imgui(RecompRuntimeUi* ui);

#ifdef __cplusplus
}
#endif

#endif
