// In-game overlay menu: the menu record's state machine. Creation from the
// game's descriptor, section grouping, navigation by seven input codes, the
// change rules per item type, text editing, the status line and the toast.
// The renderers (software and Dear ImGui) read the record; the game's
// callbacks hold the settings themselves.
//
// Index:
//   [SECTION] Small helpers
//   [SECTION] Create and destroy
//   [SECTION] Sections and items
//   [SECTION] Values and texts
//   [SECTION] Adjusting the current item
//   [SECTION] Navigation
//   [SECTION] Status, toast and backdrop
//   [SECTION] Value text for the renderers

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recomp_runtime_ui.h"
#include "recomp_runtime_ui_internal.h"

// [SECTION] Small helpers

static const char kDefaultSection[] = "Settings";

// Frames the status line shows after a store or an action, and after the
// game sets it.
static const int kStatusFramesShort = 90;
static const int kStatusFramesLong = 180;

// Copies text into a fixed buffer, cut to fit and always terminated.
static void copy_cut(char* dst, size_t size, const char* src) {
  if (!dst || size == 0) return;
  snprintf(dst, size, "%s", src ? src : "");
}

static const char* item_section(const RecompRuntimeUiItem* item) {
  return (item->section && item->section[0]) ? item->section : kDefaultSection;
}

static void set_status_frames(RecompRuntimeUi* ui, const char* text, int frames) {
  copy_cut(ui->status_text, sizeof ui->status_text, text);
  ui->status_frames = ui->status_text[0] ? frames : 0;
}

static void tell_opened(RecompRuntimeUi* ui, int open) {
  if (ui->desc.opened) ui->desc.opened(ui->desc.user, open);
}

// [SECTION] Create and destroy

RecompRuntimeUi* recomp_runtime_ui_create(const RecompRuntimeUiDesc* desc) {
  if (!desc || !desc->items || desc->item_count == 0) return nullptr;
  RecompRuntimeUi* ui = (RecompRuntimeUi*)calloc(1, sizeof(RecompRuntimeUi));
  if (!ui) return nullptr;
  ui->desc = *desc;
  // calloc refuses a count whose byte size would overflow.
  ui->sections = (const char**)calloc(desc->item_count, sizeof(const char*));
  if (!ui->sections) {
    fprintf(stderr, "[rui] overlay menu: out of memory for %zu items\n", desc->item_count);
    free(ui);
    return nullptr;
  }
  for (size_t i = 0; i < desc->item_count; ++i) {
    const char* name = item_section(&desc->items[i]);
    size_t s = 0;
    while (s < ui->section_count && strcmp(ui->sections[s], name) != 0) ++s;
    if (s == ui->section_count) ui->sections[ui->section_count++] = name;
  }
  ui->backdrop = 150.0f / 255.0f;
  ui->window_alpha = 1.0f;
  return ui;
}

void recomp_runtime_ui_destroy(RecompRuntimeUi* ui) {
  if (!ui) return;
  if (ui->open) {
    ui->open = 0;
    tell_opened(ui, 0);
  }
  free(ui->sections);
  free(ui->std_items);
  free((void*)ui->std_view_labels);
  free(ui->std_view_values);
  free(ui);
}

// [SECTION] Sections and items

size_t recomp_runtime_ui_section_item_count(const RecompRuntimeUi* ui, size_t section) {
  if (!ui || section >= ui->section_count || !ui->desc.items) return 0;
  const char* name = ui->sections[section];
  size_t count = 0;
  for (size_t i = 0; i < ui->desc.item_count; ++i)
    if (strcmp(item_section(&ui->desc.items[i]), name) == 0) ++count;
  return count;
}

const RecompRuntimeUiItem* recomp_runtime_ui_section_item(const RecompRuntimeUi* ui, size_t section,
                                                         size_t index) {
  if (!ui || section >= ui->section_count || !ui->desc.items) return nullptr;
  const char* name = ui->sections[section];
  for (size_t i = 0; i < ui->desc.item_count; ++i) {
    const RecompRuntimeUiItem* item = &ui->desc.items[i];
    if (strcmp(item_section(item), name) != 0) continue;
    if (index == 0) return item;
    --index;
  }
  return nullptr;
}

int recomp_runtime_ui_item_enabled(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item) {
  if (!ui || !item) return 0;
  if (!ui->desc.enabled) return 1;
  return ui->desc.enabled(ui->desc.user, item) != 0;
}

void recomp_runtime_ui_enter_section(RecompRuntimeUi* ui, size_t section) {
  if (!ui || section >= ui->section_count) return;
  ui->section = section;
  ui->item = 0;
  ui->in_section = 1;
}

void recomp_runtime_ui_leave_section(RecompRuntimeUi* ui) {
  if (!ui) return;
  ui->in_section = 0;
  ui->item = 0;
}

// [SECTION] Values and texts

int recomp_runtime_ui_current_value(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int* value) {
  if (!ui || !item || !value || !ui->desc.get_value) return 0;
  return ui->desc.get_value(ui->desc.user, item, value) != 0;
}

// Reads a text item into buffer; empty when there is no callback or it fails.
static void read_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buffer, size_t size) {
  buffer[0] = 0;
  if (ui && item && ui->desc.get_text) {
    if (!ui->desc.get_text(ui->desc.user, item, buffer, size)) buffer[0] = 0;
    buffer[size - 1] = 0;
  }
}

void recomp_runtime_ui_current_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, char* buffer,
                                    size_t size) {
  if (!buffer || size == 0) return;
  read_text(ui, item, buffer, size);
}

int recomp_runtime_ui_commit_text(RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, const char* text) {
  if (!ui || !item || !text || !ui->desc.commit_text) return 0;
  if (!ui->desc.commit_text(ui->desc.user, item, text)) return 0;
  set_status_frames(ui, "Saved", kStatusFramesShort);
  if (ui->desc.changed) ui->desc.changed(ui->desc.user);
  return 1;
}

int recomp_runtime_ui_wants_text_input(const RecompRuntimeUi* ui) {
  return (ui && ui->open && ui->editing) ? 1 : 0;
}

// [SECTION] Adjusting the current item

// The value a choice moves to from `value`; 0 when the choice has no entries
// or the result does not fit an int.
static int choice_next(const RecompRuntimeUiItem* item, int value, int direction, int* out) {
  int64_t n = item->choice_count ? (int64_t)item->choice_count : (int64_t)item->max - item->min + 1;
  if (n < 1) return 0;
  int64_t next;
  if (item->choice_values) {
    int64_t index = 0;
    for (int64_t i = 0; i < n; ++i)
      if (item->choice_values[i] == value) {
        index = i;
        break;
      }
    int64_t step = direction < 0 ? -1 : 1;
    next = item->choice_values[(index + step + n) % n];
  } else {
    // Truncating remainder: a value far below min stays below it, as a
    // stored value outside the choice is the game's to fix.
    int64_t d = (int64_t)value - item->min;
    next = item->min + (direction < 0 ? (n + d - 1) % n : (n + d + 1) % n);
  }
  if (next < INT32_MIN || next > INT32_MAX) return 0;
  *out = (int)next;
  return 1;
}

// The value a range (or an item of an unknown type) moves to: one step,
// kept within min..max.
static int range_next(const RecompRuntimeUiItem* item, int value, int direction) {
  int64_t step = item->step < 1 ? 1 : item->step;
  int64_t next = (int64_t)value + (direction < 0 ? -step : step);
  if (next < item->min) next = item->min;
  if (next > item->max) next = item->max;
  return (int)next;  // now between the two int bounds
}

void recomp_runtime_ui_adjust_current(RecompRuntimeUi* ui, int direction, int activate, int repeat) {
  if (!ui) return;
  const RecompRuntimeUiItem* item = recomp_runtime_ui_section_item(ui, ui->section, ui->item);
  if (!item || !recomp_runtime_ui_item_enabled(ui, item)) return;
  const RecompRuntimeUiDesc* d = &ui->desc;
  if (item->type == RECOMP_RUNTIME_UI_ACTION) {
    if (!activate || repeat || !d->action) return;
    if (d->action(d->user, item)) set_status_frames(ui, "Done", kStatusFramesShort);
    return;
  }
  if (item->type == RECOMP_RUNTIME_UI_TEXT) {
    if (!activate || repeat) return;
    read_text(ui, item, ui->edit_text, sizeof ui->edit_text);
    ui->editing = 1;
    return;
  }
  if (!d->set_value || !d->get_value) return;
  int value = 0;
  if (!d->get_value(d->user, item, &value)) return;
  int next;
  if (item->type == RECOMP_RUNTIME_UI_TOGGLE) {
    if (repeat) return;
    next = value == 0 ? 1 : 0;
  } else if (item->type == RECOMP_RUNTIME_UI_CHOICE) {
    if (!choice_next(item, value, direction, &next)) return;
  } else {
    next = range_next(item, value, direction);
  }
  if (next == value) return;
  if (!d->set_value(d->user, item, next)) return;
  set_status_frames(ui, "Saved", kStatusFramesShort);
  if (d->changed) d->changed(d->user);
}

// [SECTION] Navigation

int recomp_runtime_ui_is_open(const RecompRuntimeUi* ui) { return (ui && ui->open) ? 1 : 0; }

void recomp_runtime_ui_open(RecompRuntimeUi* ui) {
  if (!ui) return;
  ui->in_section = 0;
  ui->item = 0;
  if (!ui->open) {
    ui->open = 1;
    tell_opened(ui, 1);
  }
}

void recomp_runtime_ui_close(RecompRuntimeUi* ui) {
  if (!ui) return;
  ui->editing = 0;
  if (ui->open) {
    ui->open = 0;
    ui->in_section = 0;
    tell_opened(ui, 0);
  }
}

// Moves a list position one up (delta -1) or down (+1), wrapping at both
// ends; 0 for an empty list and for a position past the end.
static size_t wrap_move(size_t pos, size_t count, int delta) {
  if (pos >= count) return 0;
  if (delta < 0) return pos == 0 ? count - 1 : pos - 1;
  return pos + 1 >= count ? 0 : pos + 1;
}

int recomp_runtime_ui_handle_input(RecompRuntimeUi* ui, int code, int pressed, int repeat) {
  if (!ui) return 0;
  if (!ui->open) {
    if (code != RECOMP_RUNTIME_UI_INPUT_MENU || !pressed || repeat) return 0;
    recomp_runtime_ui_open(ui);
    return 1;
  }
  if (!pressed || code < 0 || code > RECOMP_RUNTIME_UI_INPUT_ACCEPT) return 1;
  switch (code) {
    case RECOMP_RUNTIME_UI_INPUT_MENU:
      if (!repeat) recomp_runtime_ui_close(ui);
      break;
    case RECOMP_RUNTIME_UI_INPUT_BACK:
      if (repeat) break;
      if (ui->in_section)
        recomp_runtime_ui_leave_section(ui);
      else
        recomp_runtime_ui_close(ui);
      break;
    case RECOMP_RUNTIME_UI_INPUT_UP:
    case RECOMP_RUNTIME_UI_INPUT_DOWN: {
      int delta = code == RECOMP_RUNTIME_UI_INPUT_UP ? -1 : 1;
      if (ui->in_section)
        ui->item = wrap_move(ui->item, recomp_runtime_ui_section_item_count(ui, ui->section), delta);
      else
        ui->section = wrap_move(ui->section, ui->section_count, delta);
      break;
    }
    case RECOMP_RUNTIME_UI_INPUT_LEFT:
    case RECOMP_RUNTIME_UI_INPUT_RIGHT:
      if (ui->in_section) recomp_runtime_ui_adjust_current(ui, code == RECOMP_RUNTIME_UI_INPUT_LEFT ? -1 : 1, 0, repeat);
      break;
    case RECOMP_RUNTIME_UI_INPUT_ACCEPT:
      if (ui->in_section)
        recomp_runtime_ui_adjust_current(ui, 1, 1, repeat);
      else if (!repeat)
        recomp_runtime_ui_enter_section(ui, ui->section);
      break;
  }
  return 1;
}

// [SECTION] Status, toast and backdrop

// 0..1; NaN reads as 0.
static float clamp_unit(float v) {
  if (!(v > 0.0f)) return 0.0f;
  return v > 1.0f ? 1.0f : v;
}

void recomp_runtime_ui_set_backdrop(RecompRuntimeUi* ui, float backdrop, float window_alpha) {
  if (!ui) return;
  ui->backdrop = clamp_unit(backdrop);
  ui->window_alpha = clamp_unit(window_alpha);
}

void recomp_runtime_ui_set_status(RecompRuntimeUi* ui, const char* text) {
  if (!ui) return;
  set_status_frames(ui, text, kStatusFramesLong);
}

void recomp_runtime_ui_set_toast(RecompRuntimeUi* ui, const char* title, const char* body) {
  if (!ui) return;
  copy_cut(ui->toast_title, sizeof ui->toast_title, title);
  copy_cut(ui->toast_body, sizeof ui->toast_body, body);
}

int recomp_runtime_ui_toast_visible(const RecompRuntimeUi* ui) {
  return (ui && (ui->toast_title[0] || ui->toast_body[0])) ? 1 : 0;
}

// [SECTION] Value text for the renderers

// The label of a choice for value, or NULL when no label matches.
static const char* choice_label(const RecompRuntimeUiItem* item, int value) {
  if (!item->choices) return nullptr;
  if (item->choice_values) {
    for (size_t i = 0; i < item->choice_count; ++i)
      if (item->choice_values[i] == value) return item->choices[i];
    return nullptr;
  }
  // A value below min has no label (its index would be negative).
  int64_t index = (int64_t)value - item->min;
  if (index < 0 || (uint64_t)index >= item->choice_count) return nullptr;
  return item->choices[index];
}

int recomp_runtime_ui_value_text(const RecompRuntimeUi* ui, const RecompRuntimeUiItem* item, int style,
                                 char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  int imgui = style == RECOMP_RUNTIME_UI_VALUE_IMGUI;
  const char* failed = imgui ? "Unavailable" : "?";
  if (!ui || !item) {
    copy_cut(buffer, size, failed);
    return 0;
  }
  if (item->type == RECOMP_RUNTIME_UI_ACTION) {
    copy_cut(buffer, size, imgui ? "OPEN" : ">");
    return 1;
  }
  if (imgui && item->type == RECOMP_RUNTIME_UI_TEXT) {
    char text[128];
    read_text(ui, item, text, sizeof text);
    copy_cut(buffer, size, text[0] ? text : "(not set)");
    return 1;
  }
  int value = 0;
  if (!recomp_runtime_ui_current_value(ui, item, &value)) {
    copy_cut(buffer, size, failed);
    return 0;
  }
  if (item->type == RECOMP_RUNTIME_UI_TOGGLE) {
    copy_cut(buffer, size, value ? "On" : "Off");
  } else if (item->type == RECOMP_RUNTIME_UI_CHOICE && item->choices) {
    const char* label = choice_label(item, value);
    copy_cut(buffer, size, label ? label : failed);
  } else if (imgui && item->key && strcmp(item->key, "input.gyro_sensitivity") == 0) {
    snprintf(buffer, size, "%.2fx", (double)((float)value / 100.0f));
  } else {
    snprintf(buffer, size, "%d", value);
  }
  return 1;
}
