// Game controllers the launcher keeps open while its window is up.
#include "launcher_platform.h"

int launcher_input_poll(LauncherGamepadInfo*, int, int) { return 0; }
int launcher_input_gamepad_at_rest(int) { return 1; }
uint32_t launcher_input_gamepad_button_mask(int) { return 0; }
void launcher_input_shutdown(void) {}
