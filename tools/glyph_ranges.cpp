// Prints Dear ImGui's Japanese glyph ranges, one inclusive range a line as
// "XXXX-YYYY" (hexadecimal code points): the set the launcher's Japanese font
// is cut to at staging (tools/stage_font.py).
#include <stdio.h>

#include "imgui.h"

int main() {
  ImFontAtlas atlas;
  const ImWchar* r = atlas.GetGlyphRangesJapanese();
  for (; r[0] && r[1]; r += 2) printf("%04X-%04X\n", (unsigned)r[0], (unsigned)r[1]);
  return 0;
}
