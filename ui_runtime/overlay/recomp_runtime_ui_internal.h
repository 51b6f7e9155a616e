// Helpers the two overlay renderers (software and Dear ImGui) share inside
// the library; not exported.
#pragma once

#include <stddef.h>

#include "recomp_runtime_ui.h"

// Which texts a renderer shows where the two renderers differ.
enum RecompRuntimeUiValueStyle {
  // Software renderer: action ">", failure "?", text items as numbers.
  RECOMP_RUNTIME_UI_VALUE_SOFTWARE = 0,
  // Dear ImGui renderer: action "OPEN", failure "Unavailable", text items
  // show their text ("(not set)" when empty), "input.gyro_sensitivity" as
  // value / 100 with "%.2fx".
  RECOMP_RUNTIME_UI_VALUE_IMGUI = 1,
};

/// Writes the text of an item's current value into buffer (always
/// terminated, cut to size); returns 1 when a value was read, 0 when the
/// failure text was written. Needs a valid menu and item.
int recomp_runtime_ui_value_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int style,
                                 char* buffer, size_t size);

/// An item field that may be NULL, read as a text ("" for NULL).
static inline const char* recomp_runtime_ui_str(const char* s) { return s ? s : ""; }
