// Shared widgets of the launcher's views (being filled in).
#include "launcher/launcher_internal.h"

const char* settings_pad_button_label(int) { return "button"; }
