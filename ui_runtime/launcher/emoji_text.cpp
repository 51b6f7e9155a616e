// Colour emoji in launcher text (see emoji_text.h).
#include "launcher/emoji_text.h"

#include <string.h>

static std::vector<EmojiSprite> g_emoji_sprites;
static int g_emoji_px = 0;
static size_t g_emoji_sprite_bytes = 0;
static bool g_emoji_atlas_dirty = false;

size_t emoji_display(const char* source, char* out, size_t out_size) {
  if (!out || out_size == 0) return 0;
  size_t n = source ? strlen(source) : 0;
  if (n > out_size - 1) n = out_size - 1;
  if (n) memcpy(out, source, n);
  out[n] = 0;
  return n;
}

size_t emoji_restore(const char* display, char* out, size_t out_size) { return emoji_display(display, out, out_size); }

int emoji_input_callback(ImGuiInputTextCallbackData*) { return 0; }

std::vector<EmojiSprite>& emoji_text_sprites() { return g_emoji_sprites; }
int emoji_text_px() { return g_emoji_px; }
int emoji_text_set_px(int px) {
  if (px == g_emoji_px) return 0;
  g_emoji_px = px;
  return 1;
}
bool emoji_text_atlas_dirty() { return g_emoji_atlas_dirty; }
void emoji_text_clear_dirty() { g_emoji_atlas_dirty = false; }
size_t emoji_text_sprite_bytes() { return g_emoji_sprite_bytes; }
