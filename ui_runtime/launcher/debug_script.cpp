// Scripted launcher runs (LNG_SCRIPT).
#include "launcher/debug_script.h"

void launcher_debug_init(void) {}
void launcher_debug_step(struct LauncherPlatform*, struct LauncherModel*) {}
int launcher_debug_active(void) { return 0; }
int launcher_capture_png(const char*, int, int) { return 0; }
