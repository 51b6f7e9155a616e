// Standard overlay items: the display, graphics, audio and system settings
// most games offer, built from a bit mask, followed by the game's own items.
// The items only describe the settings; the game's callbacks read and write
// them, telling them apart by key.

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "recomp_runtime_ui.h"

// Each label's position equals its value minus the item's min of 0, which is how the menu picks
// the label for a stored value when an item has no value list.
static const char* const kFullscreenChoices[] = {"Windowed", "Borderless", "Exclusive"};
static const char* const kTextureFilterChoices[] = {"Nearest", "Linear"};
static const char* const kFmvFilterChoices[] = {"Nearest", "Bilinear", "Sharp", "Bicubic"};

// Which limit a standard range takes from the descriptor.
enum StdRangeTop { kTopFixed, kTopWindowScale, kTopResolutionScale };

// One standard item and the mask bit that asks for it.
struct StdItem {
  // Bit position in the descriptor mask, tested as a 64-bit shift.
  int bit;
  const char* key;
  const char* section;
  const char* label;
  const char* help;
  int type;
  int min, max, step;
  const char* const* choices;
  size_t choice_count;
  // kTopWindowScale and kTopResolutionScale replace max with the descriptor's limit when the item
  // is placed.
  StdRangeTop top;
};

// Fills the fields after type: a 0..1 range stepped by 1, no choices and a fixed top; ACTION
// zeroes the range.
#define TOGGLE RECOMP_RUNTIME_UI_TOGGLE, 0, 1, 1, nullptr, 0, kTopFixed
#define ACTION RECOMP_RUNTIME_UI_ACTION, 0, 0, 0, nullptr, 0, kTopFixed

// In array (and display) order; bit 16 sits between bits 6 and 7.
static const StdItem kStandardItems[] = {
    {0, "display.fullscreen", "Display", "Fullscreen", "Choose windowed or fullscreen output.",
     RECOMP_RUNTIME_UI_CHOICE, 0, 2, 1, kFullscreenChoices, 3, kTopFixed},
    {1, "display.window_scale", "Display", "Window scale", "Resize the window in native-size steps.",
     RECOMP_RUNTIME_UI_RANGE, 1, 8, 1, nullptr, 0, kTopWindowScale},
    {2, "display.view_mode", "Display", "View mode", "Native, fixed widescreen, or live window aspect.",
     RECOMP_RUNTIME_UI_CHOICE, 0, 2, 1, nullptr, 0, kTopFixed},
    {3, "display.widescreen_hud", "Display", "Edge HUD", "Anchor status groups to widescreen edges.", TOGGLE},
    {4, "graphics.integer_scale", "Graphics", "Integer scaling", "Snap output to whole native-pixel multiples.",
     TOGGLE},
    {5, "graphics.linear_filter", "Graphics", "Linear filter", "Smooth the final game image.", TOGGLE},
    {6, "graphics.texture_filter", "Graphics", "Texture filtering", "Choose nearest or linear sampling.",
     RECOMP_RUNTIME_UI_CHOICE, 0, 1, 1, kTextureFilterChoices, 2, kTopFixed},
    {16, "graphics.fmv_filter", "Graphics", "FMV filtering", "Choose how full-motion video is scaled up.",
     RECOMP_RUNTIME_UI_CHOICE, 0, 3, 1, kFmvFilterChoices, 4, kTopFixed},
    {7, "graphics.resolution_scale", "Graphics", "Resolution scale", "Set the internal rendering resolution.",
     RECOMP_RUNTIME_UI_RANGE, 1, 8, 1, nullptr, 0, kTopResolutionScale},
    {8, "graphics.color_correction", "Graphics", "Color correction", "Use display-aware handheld color correction.",
     TOGGLE},
    {9, "graphics.lcd_ghosting", "Graphics", "LCD ghosting", "Simulate the original LCD response.", TOGGLE},
    {10, "audio.enabled", "Audio", "Audio", "Enable or mute game audio output.", TOGGLE},
    {11, "audio.volume", "Audio", "Volume", "Set the in-game mixer volume.", RECOMP_RUNTIME_UI_RANGE, 0, 100, 5,
     nullptr, 0, kTopFixed},
    {12, "system.resume", "System", "Resume game", "Close settings and return to the game.", ACTION},
    {13, "system.save_state", "System", "Save state", "Save the current state.", ACTION},
    {14, "system.load_state", "System", "Load state", "Load the current state slot.", ACTION},
    {15, "system.reset", "System", "Reset game", "Reset the emulated machine.", ACTION},
};

#undef TOGGLE
#undef ACTION

// The view-mode item gets its labels and values at run time from the descriptor instead of from
// the table.
static const uint64_t kViewModeBit = (uint64_t)1 << 2;

// Each pass clears the lowest set bit, so 0b1011 takes three passes and returns 3.
static int popcount64(uint64_t v) {
  int n = 0;
  for (; v; v &= v - 1) ++n;
  return n;
}

// Capacity counts every set mask bit, including bits with no standard item; those place nothing,
// so item_count is set from placed, which can be smaller than capacity.
RecompRuntimeUi* recomp_runtime_ui_create_standard(const RecompRuntimeUiStandardDesc* desc) {
  if (!desc) return nullptr;
  // extra_count is ignored when extra_items is null.
  size_t extra = desc->extra_items ? desc->extra_count : 0;
  size_t bits = (size_t)popcount64(desc->mask);
  // Rejects a sum that would wrap size_t before it reaches calloc.
  if (extra > SIZE_MAX - bits) {
    fprintf(stderr, "[rui] standard menu: %zu extra items is too many\n", desc->extra_count);
    return nullptr;
  }
  size_t capacity = bits + extra;
  // An empty mask with no extras yields no menu; create would also refuse zero items.
  if (capacity == 0) return nullptr;
  // calloc zeroes the unset fields, leaving choice_values null for every item except view mode.
  RecompRuntimeUiItem* items = (RecompRuntimeUiItem*)calloc(capacity, sizeof(RecompRuntimeUiItem));
  if (!items) return nullptr;

  const char** view_labels = nullptr;
  int* view_values = nullptr;
  size_t view_count = 0;
  // At most three entries: Native (value 0) is always first, then bit 2 of view_modes adds the
  // fixed mode (1) and bit 4 the adaptive mode (2). With view_modes 4 the choices are Native and
  // Adaptive with values 0 and 2, and stepping right goes 0, 2, 0.
  if (desc->mask & kViewModeBit) {
    view_labels = (const char**)calloc(3, sizeof(const char*));
    view_values = (int*)calloc(3, sizeof(int));
    if (!view_labels || !view_values) {
      free(items);
      free((void*)view_labels);
      free(view_values);
      return nullptr;
    }
    view_labels[view_count] = desc->native_label ? desc->native_label : "Native";
    view_values[view_count++] = 0;
    if (desc->view_modes & 2) {
      view_labels[view_count] = desc->fixed_label ? desc->fixed_label : "16:9 fixed";
      view_values[view_count++] = 1;
    }
    if (desc->view_modes & 4) {
      view_labels[view_count] = desc->adaptive_label ? desc->adaptive_label : "Adaptive";
      view_values[view_count++] = 2;
    }
  }

  size_t placed = 0;
  // Placement follows the table order, not bit order, so the FMV item (bit 16) follows texture
  // filtering.
  for (const StdItem& s : kStandardItems) {
    if (!(desc->mask & ((uint64_t)1 << s.bit))) continue;
    RecompRuntimeUiItem* it = &items[placed++];
    it->key = s.key;
    it->section = s.section;
    it->label = s.label;
    it->help = s.help;
    it->type = s.type;
    it->min = s.min;
    it->max = s.max;
    it->step = s.step;
    it->choices = s.choices;
    it->choice_count = s.choice_count;
    // A limit of zero or below falls back to 8.
    if (s.top == kTopWindowScale) it->max = desc->max_window_scale > 0 ? desc->max_window_scale : 8;
    if (s.top == kTopResolutionScale) it->max = desc->max_resolution_scale > 0 ? desc->max_resolution_scale : 8;
    if ((uint64_t)1 << s.bit == kViewModeBit) {
      it->choices = view_labels;
      it->choice_count = view_count;
      it->choice_values = view_values;
    }
  }
  // Extra items are copied as structs after the standard ones; the pointers inside them still
  // refer to the game's data.
  if (extra) {
    memcpy(&items[placed], desc->extra_items, extra * sizeof(RecompRuntimeUiItem));
    placed += extra;
  }

  // Every other field of the game's base descriptor is kept; only the item list is replaced.
  RecompRuntimeUiDesc base = desc->base;
  base.items = items;
  base.item_count = placed;
  RecompRuntimeUi* ui = recomp_runtime_ui_create(&base);
  // create failed, so the arrays built here are still owned here and must be freed.
  if (!ui) {
    free(items);
    free((void*)view_labels);
    free(view_values);
    return nullptr;
  }
  // The menu now owns these arrays, and recomp_runtime_ui_destroy frees them.
  ui->std_items = items;
  ui->std_view_labels = view_labels;
  ui->std_view_values = view_values;
  return ui;
}
