// What the mods pages share (being filled in).
#include "launcher/launcher_internal.h"

void mod_note_error(LauncherModel*) {}
