// Colour emoji in launcher text (see emoji_text.h): the display form that
// puts one sprite code point in place of each emoji cluster, its inverse, the
// edit hook that keeps a text field in display form, and the sprite cache the
// main loop turns into atlas glyphs.
//
// [SECTION] Sprite cache
// [SECTION] UTF-8 pieces
// [SECTION] Display form
// [SECTION] Plain text
// [SECTION] Text field edit hook
#include "launcher/emoji_text.h"

#include <string.h>

#include <string>
#include <unordered_map>

#include "imgui.h"
#include "recomp_emoji.h"
#include "recomp_emoji_raster.h"

// [SECTION] Sprite cache

// Entries are only appended, so an index and its code point stay valid for
// the life of the process. Every cluster that ever got an entry is in the
// lookup, also those that failed to render.
static std::vector<EmojiSprite> g_emoji_sprites;
static std::unordered_map<std::string, size_t> g_emoji_lookup;
static int g_emoji_px = 0;
static size_t g_emoji_sprite_bytes = 0;
static bool g_emoji_atlas_dirty = false;

std::vector<EmojiSprite>& emoji_text_sprites() { return g_emoji_sprites; }
int emoji_text_px() { return g_emoji_px; }
bool emoji_text_atlas_dirty() { return g_emoji_atlas_dirty; }
void emoji_text_clear_dirty() { g_emoji_atlas_dirty = false; }
size_t emoji_text_sprite_bytes() { return g_emoji_sprite_bytes; }

// Draws the entry's cluster at the current height, when the byte budget
// still allows a new picture.
static void render_sprite(EmojiSprite& s) {
  s.width = s.height = 0;
  s.rgba.clear();
  s.ready = false;
  s.rect_id = -1;
  if (g_emoji_px <= 0 || g_emoji_sprite_bytes > kEmojiMaxSpriteBytes) return;
  RecompEmojiImage img = {0, 0, nullptr};
  if (!recomp_emoji_render(s.text.data(), s.text.size(), g_emoji_px, &img)) return;
  const size_t bytes = (size_t)img.width * (size_t)img.height * 4;
  s.width = img.width;
  s.height = img.height;
  s.rgba.assign(img.pixels, img.pixels + bytes);
  s.ready = true;
  recomp_emoji_free(&img);
  g_emoji_sprite_bytes += bytes;
  g_emoji_atlas_dirty = true;
}

int emoji_text_set_px(int px) {
  if (px == g_emoji_px) return 0;
  g_emoji_px = px;
  g_emoji_sprite_bytes = 0;
  // Failed entries get another chance at the new height.
  for (EmojiSprite& s : g_emoji_sprites) render_sprite(s);
  return 1;
}

// The entry of a cluster, made (and drawn) on first sight while the limits
// allow; null when there is none.
static const EmojiSprite* sprite_for(const char* text, size_t len) {
  if (g_emoji_px <= 0) return nullptr;
  std::string key(text, len);
  auto it = g_emoji_lookup.find(key);
  if (it != g_emoji_lookup.end()) return &g_emoji_sprites[it->second];
  if (g_emoji_sprites.size() >= kEmojiMaxSprites || g_emoji_sprite_bytes > kEmojiMaxSpriteBytes) return nullptr;
  EmojiSprite s;
  s.text = key;
  s.codepoint = kEmojiFirstCodepoint + (int)g_emoji_sprites.size();
  render_sprite(s);
  g_emoji_lookup.emplace(std::move(key), g_emoji_sprites.size());
  g_emoji_sprites.push_back(std::move(s));
  return &g_emoji_sprites.back();
}

// [SECTION] UTF-8 pieces

// Length of the character at p by its lead byte (continuation bytes are not
// checked); a stray continuation byte, 0xF8..0xFF, or a sequence that would
// run past `avail` counts as one byte.
static size_t char_len(const unsigned char* p, size_t avail) {
  size_t n = 1;
  if (p[0] >= 0xC0 && p[0] <= 0xDF) n = 2;
  else if (p[0] >= 0xE0 && p[0] <= 0xEF) n = 3;
  else if (p[0] >= 0xF0 && p[0] <= 0xF7) n = 4;
  return n <= avail ? n : 1;
}

namespace {

// Output buffer that only ever takes whole characters.
struct Out {
  char* buf;
  size_t size;  // including the terminator
  size_t used = 0;
  size_t room() const { return size - 1 - used; }
  // Appends whole characters of text while they fit; false when one did not.
  bool text(const char* t, size_t n) {
    if (n <= room()) {
      memcpy(buf + used, t, n);
      used += n;
      return true;
    }
    size_t k = 0;
    while (k < n) {
      const size_t c = char_len((const unsigned char*)t + k, n - k);
      if (k + c > room()) break;
      k += c;
    }
    memcpy(buf + used, t, k);
    used += k;
    return false;
  }
  // Appends all n bytes or nothing.
  bool whole(const char* t, size_t n) {
    if (n > room()) return false;
    memcpy(buf + used, t, n);
    used += n;
    return true;
  }
};

}  // namespace

static void put_codepoint(char* o, int cp) {
  o[0] = (char)(0xF0 | (cp >> 18));
  o[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
  o[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
  o[3] = (char)(0x80 | (cp & 0x3F));
}

// [SECTION] Display form

// *whole: the whole source went into out.
static size_t display_impl(const char* source, char* out, size_t out_size, bool* whole) {
  Out o{out, out_size};
  bool done = true;
  const size_t len = strlen(source);
  size_t pos = 0;
  while (pos < len) {
    size_t off = 0, clen = 0;
    if (!recomp_emoji_scan(source, len, pos, &off, &clen)) {
      done = o.text(source + pos, len - pos);
      break;
    }
    if (!o.text(source + pos, off - pos)) {
      done = false;
      break;
    }
    const EmojiSprite* s = sprite_for(source + off, clen);
    if (s && s->ready) {
      char cp[4];
      put_codepoint(cp, s->codepoint);
      if (!o.whole(cp, 4)) {
        done = false;
        break;
      }
    } else if (!o.text(source + off, clen)) {
      done = false;
      break;
    }
    pos = off + clen;
  }
  out[o.used] = 0;
  if (whole) *whole = done;
  return o.used;
}

size_t emoji_display(const char* source, char* out, size_t out_size) {
  if (!out || out_size == 0) return 0;
  out[0] = 0;
  if (!source) return 0;
  return display_impl(source, out, out_size, nullptr);
}

// [SECTION] Plain text

static size_t restore_impl(const char* display, char* out, size_t out_size, bool* whole) {
  Out o{out, out_size};
  bool done = true;
  const size_t len = strlen(display);
  const unsigned char* u = (const unsigned char*)display;
  for (size_t pos = 0; pos < len;) {
    const size_t c = char_len(u + pos, len - pos);
    const char* piece = display + pos;
    size_t piece_len = c;
    if (c == 4) {
      const int v = ((u[pos] & 0x07) << 18) | ((u[pos + 1] & 0x3F) << 12) | ((u[pos + 2] & 0x3F) << 6) |
                    (u[pos + 3] & 0x3F);
      const size_t index = (size_t)(v - kEmojiFirstCodepoint);
      if (v >= kEmojiFirstCodepoint && index < g_emoji_sprites.size()) {
        piece = g_emoji_sprites[index].text.data();
        piece_len = g_emoji_sprites[index].text.size();
      }
    }
    if (!o.whole(piece, piece_len)) {
      done = false;
      break;
    }
    pos += c;
  }
  out[o.used] = 0;
  if (whole) *whole = done;
  return o.used;
}

size_t emoji_restore(const char* display, char* out, size_t out_size) {
  if (!out || out_size == 0) return 0;
  out[0] = 0;
  if (!display) return 0;
  return restore_impl(display, out, out_size, nullptr);
}

// [SECTION] Text field edit hook

int emoji_input_callback(ImGuiInputTextCallbackData* data) {
  if (!data || data->EventFlag != ImGuiInputTextFlags_CallbackEdit || !data->Buf) return 0;
  // A field whose text does not fit the work area whole is left as typed:
  // rewriting it from a cut copy would lose the end of the text.
  if (data->BufTextLen < 0 || (size_t)data->BufTextLen >= kEmojiWorkSize) return 0;
  char plain[kEmojiWorkSize];
  char shown[kEmojiWorkSize];
  bool plain_whole = false, shown_whole = false;
  restore_impl(data->Buf, plain, sizeof plain, &plain_whole);
  const size_t shown_len = display_impl(plain, shown, sizeof shown, &shown_whole);
  if (!plain_whole || !shown_whole) return 0;
  if (strcmp(shown, data->Buf) == 0) return 0;
  if (shown_len >= (size_t)data->BufSize) return 0;

  int k = data->CursorPos < 0 ? 0 : data->CursorPos;
  if (k > data->BufTextLen) k = data->BufTextLen;
  char prefix[kEmojiWorkSize];
  memcpy(prefix, data->Buf, (size_t)k);
  prefix[k] = 0;
  char prefix_plain[kEmojiWorkSize];
  char prefix_shown[kEmojiWorkSize];
  restore_impl(prefix, prefix_plain, sizeof prefix_plain, nullptr);
  const int cursor = (int)display_impl(prefix_plain, prefix_shown, sizeof prefix_shown, nullptr);

  data->DeleteChars(0, data->BufTextLen);
  data->InsertChars(0, shown);
  data->CursorPos = data->SelectionStart = data->SelectionEnd = cursor;
  return 0;
}
