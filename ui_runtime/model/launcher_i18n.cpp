// Text lookup hook: every launcher text passes through here, so a
// translation can be looked up in one place. Only English exists today.
#include "recompui_services.h"

const char* launcher_i18n_language(void) { return "en"; }

const char* launcher_i18n_text(const char* text) { return text ? text : ""; }
