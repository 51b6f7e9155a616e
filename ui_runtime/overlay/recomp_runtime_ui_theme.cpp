// Console themes: the look of the launcher and the in-game overlay, one
// palette family per console family, chosen from the short console name.
//
// Index:
//   [SECTION] Palettes
//   [SECTION] Family choice
//   [SECTION] Filling a theme

#include "launcher_theme.h"

#include <string.h>

// [SECTION] Palettes

// Red, green, blue of the thirteen colours that differ per family, in the
// order of the LauncherTheme fields bg .. text_dim (alpha is 1 everywhere).
static const float kFamilyColors[LAUNCHER_THEME_FAMILY_COUNT][13][3] = {
    {  // default
        {0.039f, 0.051f, 0.086f},  // bg
        {0.071f, 0.090f, 0.145f},  // bg_low
        {0.078f, 0.102f, 0.157f},  // panel
        {0.125f, 0.165f, 0.243f},  // panel_hover
        {0.106f, 0.137f, 0.208f},  // control
        {0.145f, 0.188f, 0.278f},  // control_hover
        {0.169f, 0.208f, 0.314f},  // border
        {0.604f, 0.361f, 1.000f},  // accent
        {0.431f, 0.247f, 0.812f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.604f, 0.361f, 1.000f},  // link
        {0.925f, 0.933f, 0.965f},  // text
        {0.529f, 0.565f, 0.659f},  // text_dim
    },
    {  // PS
        {0.039f, 0.047f, 0.078f},  // bg
        {0.063f, 0.078f, 0.122f},  // bg_low
        {0.071f, 0.094f, 0.149f},  // panel
        {0.110f, 0.153f, 0.251f},  // panel_hover
        {0.086f, 0.114f, 0.180f},  // control
        {0.129f, 0.176f, 0.271f},  // control_hover
        {0.157f, 0.196f, 0.282f},  // border
        {0.180f, 0.490f, 1.000f},  // accent
        {0.102f, 0.353f, 0.839f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.180f, 0.490f, 1.000f},  // link
        {0.910f, 0.925f, 0.961f},  // text
        {0.494f, 0.541f, 0.639f},  // text_dim
    },
    {  // GB
        {0.043f, 0.055f, 0.031f},  // bg
        {0.071f, 0.090f, 0.051f},  // bg_low
        {0.082f, 0.102f, 0.059f},  // panel
        {0.122f, 0.153f, 0.086f},  // panel_hover
        {0.098f, 0.125f, 0.071f},  // control
        {0.141f, 0.176f, 0.098f},  // control_hover
        {0.180f, 0.220f, 0.125f},  // border
        {0.545f, 0.675f, 0.059f},  // accent
        {0.376f, 0.510f, 0.098f},  // accent_dim
        {0.043f, 0.055f, 0.031f},  // on_accent
        {0.604f, 0.361f, 1.000f},  // link
        {0.914f, 0.929f, 0.878f},  // text
        {0.545f, 0.573f, 0.475f},  // text_dim
    },
    {  // GBC
        {0.055f, 0.039f, 0.063f},  // bg
        {0.090f, 0.063f, 0.102f},  // bg_low
        {0.102f, 0.071f, 0.114f},  // panel
        {0.157f, 0.106f, 0.176f},  // panel_hover
        {0.129f, 0.090f, 0.145f},  // control
        {0.180f, 0.125f, 0.204f},  // control_hover
        {0.235f, 0.161f, 0.263f},  // border
        {0.859f, 0.239f, 0.616f},  // accent
        {0.643f, 0.157f, 0.451f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.604f, 0.361f, 1.000f},  // link
        {0.937f, 0.918f, 0.945f},  // text
        {0.596f, 0.541f, 0.620f},  // text_dim
    },
    {  // GBA
        {0.047f, 0.043f, 0.090f},  // bg
        {0.082f, 0.075f, 0.145f},  // bg_low
        {0.094f, 0.086f, 0.165f},  // panel
        {0.145f, 0.133f, 0.247f},  // panel_hover
        {0.118f, 0.110f, 0.200f},  // control
        {0.161f, 0.149f, 0.271f},  // control_hover
        {0.204f, 0.188f, 0.325f},  // border
        {0.463f, 0.427f, 0.945f},  // accent
        {0.325f, 0.290f, 0.741f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.463f, 0.427f, 0.945f},  // link
        {0.922f, 0.918f, 0.957f},  // text
        {0.525f, 0.510f, 0.647f},  // text_dim
    },
    {  // NES
        {0.051f, 0.055f, 0.063f},  // bg
        {0.086f, 0.094f, 0.106f},  // bg_low
        {0.098f, 0.106f, 0.118f},  // panel
        {0.149f, 0.161f, 0.180f},  // panel_hover
        {0.125f, 0.137f, 0.153f},  // control
        {0.173f, 0.188f, 0.212f},  // control_hover
        {0.200f, 0.216f, 0.239f},  // border
        {0.898f, 0.196f, 0.153f},  // accent
        {0.659f, 0.118f, 0.090f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.898f, 0.196f, 0.153f},  // link
        {0.925f, 0.925f, 0.933f},  // text
        {0.541f, 0.557f, 0.588f},  // text_dim
    },
    {  // N64
        {0.075f, 0.078f, 0.086f},  // bg
        {0.106f, 0.110f, 0.122f},  // bg_low
        {0.098f, 0.102f, 0.114f},  // panel
        {0.145f, 0.153f, 0.169f},  // panel_hover
        {0.125f, 0.129f, 0.145f},  // control
        {0.176f, 0.184f, 0.204f},  // control_hover
        {0.204f, 0.212f, 0.235f},  // border
        {0.878f, 0.227f, 0.184f},  // accent
        {0.686f, 0.145f, 0.114f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.204f, 0.451f, 0.878f},  // link
        {0.929f, 0.933f, 0.945f},  // text
        {0.541f, 0.557f, 0.596f},  // text_dim
    },
    {  // NDS
        {0.035f, 0.043f, 0.055f},  // bg
        {0.059f, 0.071f, 0.086f},  // bg_low
        {0.075f, 0.086f, 0.102f},  // panel
        {0.114f, 0.133f, 0.157f},  // panel_hover
        {0.094f, 0.110f, 0.129f},  // control
        {0.133f, 0.165f, 0.192f},  // control_hover
        {0.204f, 0.235f, 0.267f},  // border
        {0.078f, 0.788f, 0.886f},  // accent
        {0.047f, 0.553f, 0.667f},  // accent_dim
        {0.020f, 0.043f, 0.055f},  // on_accent
        {0.329f, 0.573f, 0.929f},  // link
        {0.925f, 0.941f, 0.957f},  // text
        {0.557f, 0.596f, 0.639f},  // text_dim
    },
    {  // GE
        {0.035f, 0.047f, 0.075f},  // bg
        {0.059f, 0.082f, 0.129f},  // bg_low
        {0.067f, 0.094f, 0.149f},  // panel
        {0.106f, 0.153f, 0.235f},  // panel_hover
        {0.082f, 0.114f, 0.176f},  // control
        {0.122f, 0.173f, 0.263f},  // control_hover
        {0.149f, 0.204f, 0.298f},  // border
        {0.090f, 0.635f, 0.902f},  // accent
        {0.055f, 0.451f, 0.702f},  // accent_dim
        {1.000f, 1.000f, 1.000f},  // on_accent
        {0.090f, 0.635f, 0.902f},  // link
        {0.914f, 0.929f, 0.961f},  // text
        {0.498f, 0.545f, 0.643f},  // text_dim
    },
};

// Families that draw scanlines over the launcher window.
static const int kFamilyScanlines[LAUNCHER_THEME_FAMILY_COUNT] = {
    1,  // default
    0,  // PS
    0,  // GB
    0,  // GBC
    0,  // GBA
    1,  // NES
    0,  // N64
    0,  // NDS
    1,  // GE
};

// [SECTION] Family choice

// ASCII letter with its case bit cleared, so 'p' and 'P' compare alike.
static char upper_bit(char c) { return (char)(c & ~0x20); }

LauncherThemeFamily launcher_theme_family(const char* name) {
  if (!name || !name[0]) return LAUNCHER_THEME_DEFAULT;
  char a = upper_bit(name[0]);
  // Each later character is read only when the one before it is not the end.
  char b = name[1];
  char c = b ? name[2] : 0;
  if (a == 'P') return upper_bit(b) == 'S' ? LAUNCHER_THEME_PS : LAUNCHER_THEME_DEFAULT;
  if (a == 'G') {
    if (upper_bit(b) == 'B') {
      if (upper_bit(c) == 'A') return LAUNCHER_THEME_GBA;
      if (upper_bit(c) == 'C') return LAUNCHER_THEME_GBC;
      return LAUNCHER_THEME_GB;
    }
    if (upper_bit(b) == 'E') return LAUNCHER_THEME_GE;
    return LAUNCHER_THEME_DEFAULT;
  }
  if (a == 'N') {
    if (upper_bit(b) == 'D') return upper_bit(c) == 'S' ? LAUNCHER_THEME_NDS : LAUNCHER_THEME_DEFAULT;
    if (b == '6') return c == '4' ? LAUNCHER_THEME_N64 : LAUNCHER_THEME_DEFAULT;
    if (upper_bit(b) == 'E') return upper_bit(c) == 'S' ? LAUNCHER_THEME_NES : LAUNCHER_THEME_DEFAULT;
  }
  return LAUNCHER_THEME_DEFAULT;
}

// [SECTION] Filling a theme

static LauncherColor rgba(float r, float g, float b, float a) {
  LauncherColor out = {r, g, b, a};
  return out;
}

LauncherTheme* launcher_theme_by_name(LauncherTheme* theme, const char* name) {
  if (!theme) return theme;
  LauncherThemeFamily family = launcher_theme_family(name);
  memset(theme, 0, sizeof *theme);
  LauncherColor* family_fields[] = {
      &theme->bg,     &theme->bg_low,     &theme->panel,  &theme->panel_hover, &theme->control,
      &theme->control_hover, &theme->border, &theme->accent, &theme->accent_dim, &theme->on_accent,
      &theme->link,   &theme->text,       &theme->text_dim,
  };
  for (size_t i = 0; i < sizeof family_fields / sizeof family_fields[0]; ++i) {
    const float* c = kFamilyColors[family][i];
    *family_fields[i] = rgba(c[0], c[1], c[2], 1.0f);
  }
  theme->good = rgba(0.275f, 0.890f, 0.608f, 1.0f);
  theme->warn = rgba(0.961f, 0.698f, 0.235f, 1.0f);
  theme->focus = rgba(0.220f, 0.882f, 0.902f, 1.0f);
  theme->scanline = rgba(0.0f, 0.0f, 0.0f, 0.18f);
  theme->gap = 4.0f;
  theme->pad_y = 8.0f;
  theme->pad_x = 16.0f;
  theme->window_pad = 24.0f;
  theme->rounding = 6.0f;
  theme->panel_rounding = 14.0f;
  theme->row_height = 44.0f;
  theme->font_size = 18.0f;
  theme->spare_metric_a = 34.0f;
  theme->spare_metric_b = 13.0f;
  theme->focus_width = 2.5f;
  theme->scanlines = kFamilyScanlines[family];
  return theme;
}
