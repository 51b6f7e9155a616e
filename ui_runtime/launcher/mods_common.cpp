// What the mods pages share.
//
// [SECTION] Message line
#include "launcher/launcher_internal.h"

#include <string.h>

// [SECTION] Message line

// Copies text into the mods message line, cut between whole UTF-8 characters.
static void set_mods_error(LauncherModel* m, const char* text) {
  const size_t cap = sizeof m->mods_error - 1;
  size_t n = strlen(text);
  if (n > cap) {
    n = cap;
    while (n > 0 && ((unsigned char)text[n] & 0xC0) == 0x80) --n;
  }
  memcpy(m->mods_error, text, n);
  m->mods_error[n] = 0;
}

void mod_note_error(LauncherModel* model) {
  if (!model) return;
  const RecompLauncherCModProvider* mods = model->mods;
  const char* text = nullptr;
  if (mods && mods->last_error) text = mods->last_error(mods->user);
  set_mods_error(model, text && text[0] ? text : "The mod operation failed.");
}
