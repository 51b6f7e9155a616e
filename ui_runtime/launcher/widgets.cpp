// Shared widgets of the launcher's views.
//
// [SECTION] Binding labels
#include "launcher/launcher_internal.h"

#include <SDL.h>
#include <string.h>

// [SECTION] Binding labels

const char* settings_pad_button_label(int button) {
  const char* name = SDL_GameControllerGetStringForButton((SDL_GameControllerButton)button);
  if (!name || !name[0]) return "button";
  // The launcher names buttons the way console players know them.
  static const struct {
    const char* sdl;
    const char* shown;
  } kRenames[] = {{"back", "select"},      {"leftstick", "l3"},     {"rightstick", "r3"},
                  {"leftshoulder", "l1"},  {"rightshoulder", "r1"}};
  for (const auto& r : kRenames)
    if (strcmp(name, r.sdl) == 0) return r.shown;
  return name;
}
