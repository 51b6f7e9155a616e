// Font atlas and style (being filled in).
#include "launcher/launcher_internal.h"

LauncherFontPaths fonts_resolve_paths() { return LauncherFontPaths{}; }
void apply_scale(const LauncherTheme*, float, const LauncherFontPaths&) {}
int fonts_refresh(const LauncherTheme*, float, const LauncherFontPaths&) { return 0; }
void fonts_upload() {}
void fonts_forget_scale() {}
