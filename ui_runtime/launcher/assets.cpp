// Paths of the files shipped beside the game (being filled in).
#include "launcher/launcher_internal.h"

std::string asset(const char* name) { return name ? std::string(name) : std::string(); }
