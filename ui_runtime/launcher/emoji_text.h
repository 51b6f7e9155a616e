// Colour emoji in launcher text. Each emoji cluster of a text is shown as one
// private-use code point (U+F0000 + its index in the sprite cache) whose glyph
// in the font atlas is a picture of the cluster. The cache is process-wide,
// only ever grows, and is turned into atlas glyphs by the main loop.
//
// UI thread only.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;

// One cached cluster.
struct EmojiSprite {
  std::string text;           // the cluster's bytes as they stood in the plain text
  int codepoint = 0;          // 0xF0000 + index in the cache
  int width = 0;              // picture size in pixels
  int height = 0;
  std::vector<uint8_t> rgba;  // straight RGBA rows, top to bottom
  bool ready = false;         // rendered; the glyph may be shown
  int rect_id = -1;           // atlas custom-rectangle id, -1 when none
};

// First code point of the sprites and the most entries the cache takes.
constexpr int kEmojiFirstCodepoint = 0xF0000;
constexpr size_t kEmojiMaxSprites = 1024;
// New pictures are made only while the ready sprites hold at most this many bytes.
constexpr size_t kEmojiMaxSpriteBytes = 0x7FFFFF;
// Size of the plain-text work area of emoji_input_callback.
constexpr size_t kEmojiWorkSize = 1024;

// Writes the display form of `source` (non-null) into out, cut only between
// whole characters and always terminated (out_size > 0). Returns the bytes
// written.
size_t emoji_display(const char* source, char* out, size_t out_size);

// Writes the plain text of a display form into out, cut only between whole
// characters and always terminated (out_size > 0). Returns the bytes written.
size_t emoji_restore(const char* display, char* out, size_t out_size);

// Edit hook of a text field (ImGuiInputTextFlags_CallbackEdit): keeps the field
// in display form while the user types. Returns 0.
int emoji_input_callback(ImGuiInputTextCallbackData* data);

// ---- For the main loop, which owns the font atlas ------------------------

// The cache; entries are only appended. The main loop sets rect_id.
std::vector<EmojiSprite>& emoji_text_sprites();
// Pixel height sprites are rendered at; 0 until the fonts are built.
int emoji_text_px();
// Sets the pixel height. When it differs from the current one, every entry
// (ready or failed) is rendered again at the new height under the byte cap and
// the atlas is marked dirty. Returns 1 when the height changed.
int emoji_text_set_px(int px);
// Set when a sprite became ready and its glyph is not in the atlas yet.
bool emoji_text_atlas_dirty();
// The main loop calls this once the atlas holds every ready sprite.
void emoji_text_clear_dirty();
// Bytes of pixels held by the ready sprites.
size_t emoji_text_sprite_bytes();
