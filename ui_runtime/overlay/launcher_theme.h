// Console themes: the colours and metrics of the launcher window and the
// in-game overlay, one palette family per console family. Shared inside the
// library by the overlay renderers (overlay/, its home) and the launcher
// front end (launcher/).
#pragma once

#include <stdint.h>

// One colour: red, green, blue, alpha in 0..1.
struct LauncherColor {
  float r, g, b, a;
};

// The launcher's and the overlay's look: seventeen colours, eleven metrics
// in logical units and the scanline switch. A plain value record.
struct LauncherTheme {
  LauncherColor bg;            // window background, top of the gradient
  LauncherColor bg_low;        // bottom of the background gradient
  LauncherColor panel;         // child, popup and card background
  LauncherColor panel_hover;   // hovered or focused card, hovered overlay row
  LauncherColor control;       // input frames and buttons
  LauncherColor control_hover; // hovered frames and buttons, list headers
  LauncherColor border;        // borders, separators, scrollbar grab
  LauncherColor accent;        // check marks, pressed buttons, selected rows
  LauncherColor accent_dim;    // darker accent
  LauncherColor on_accent;     // text on accent surfaces
  LauncherColor link;          // links, small headings, overlay headings
  LauncherColor text;          // body text
  LauncherColor text_dim;      // secondary and disabled text
  LauncherColor good;          // positive state
  LauncherColor warn;          // negative or warning state
  LauncherColor focus;         // navigation cursor, focus ring
  LauncherColor scanline;      // scanline lines
  float gap;                   // small gap between stacked buttons
  float pad_y;                 // vertical frame padding and item spacing
  float pad_x;                 // horizontal frame padding and item spacing
  float window_pad;            // window padding
  float rounding;              // frame corner radius
  float panel_rounding;        // window and child panel corner radius
  float row_height;            // overlay list row height
  float font_size;             // font build size
  float spare_metric_a;        // unused by the system, kept for the layout
  float spare_metric_b;        // unused by the system, kept for the layout
  float focus_width;           // focus ring thickness
  int32_t scanlines;           // non-zero: scanlines over the launcher window
};

// Palette families, in the order of the family tables.
enum LauncherThemeFamily {
  LAUNCHER_THEME_DEFAULT = 0,
  LAUNCHER_THEME_PS,
  LAUNCHER_THEME_GB,
  LAUNCHER_THEME_GBC,
  LAUNCHER_THEME_GBA,
  LAUNCHER_THEME_NES,
  LAUNCHER_THEME_N64,
  LAUNCHER_THEME_NDS,
  LAUNCHER_THEME_GE,
  LAUNCHER_THEME_FAMILY_COUNT
};

/// The palette family of a short console name (NULL or unknown: default);
/// only the first two or three characters matter.
LauncherThemeFamily launcher_theme_family(const char* name);

/// Fills every field of *theme for the console name's family and returns
/// theme. Allocates nothing, cannot fail.
LauncherTheme* launcher_theme_by_name(LauncherTheme* theme, const char* name);
