// Shared widgets of the launcher's views: the call-to-action button, row
// labels, state marks, tracked headings, left-elided texts, fitted pictures
// and the texts of gamepad bindings. Stateless; nothing is allocated.
//
// [SECTION] Binding labels
// [SECTION] Theme and text helpers
// [SECTION] Call-to-action button
// [SECTION] Rows, marks and headings
// [SECTION] Elided text and fitted pictures
// [SECTION] Text drawn as given: buttons, combo boxes, tooltips
// [SECTION] Coloured, warning and raw text; right alignment
#include "launcher/launcher_internal.h"

#include <SDL.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "imgui_internal.h"
#include "launcher/text_util.h"
#include "launcher/views.h"
#include "recompui_services.h"
#include "rui_imgui_compat.h"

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

void settings_pad_label(int code, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  char text[96];
  text[0] = 0;
  if (code <= 0) {
    snprintf(text, sizeof text, "%s", "(unbound)");
  } else if (code < 100) {
    snprintf(text, sizeof text, "%s", settings_pad_button_label(code - 1));
  } else if (code < 1000) {
    const char* axis = SDL_GameControllerGetStringForAxis((SDL_GameControllerAxis)((code - 100) / 2));
    if (!axis || !axis[0]) axis = "axis";
    snprintf(text, sizeof text, "%s%c", axis, (code & 1) ? '+' : '-');
  } else {
    // A chord: one bit per button, named from bit 0 upwards; names that
    // would run past 95 characters are left out.
    const uint32_t mask = static_cast<uint32_t>(code - 1000);
    size_t len = 0;
    for (int bit = 0; bit < 32; ++bit) {
      if (!(mask & (1u << bit))) continue;
      const char* sep = len ? " + " : "";
      const char* name = settings_pad_button_label(bit);
      if (len + strlen(sep) + strlen(name) > sizeof text - 1) break;
      len += static_cast<size_t>(snprintf(text + len, sizeof text - len, "%s%s", sep, name));
    }
    if (!len) snprintf(text, sizeof text, "%s", "(unbound)");
  }
  snprintf(out, out_size, "%s", text);  // binding names are plain ASCII
}

// [SECTION] Theme and text helpers

namespace {

// The theme of the run, or the default look when none is set yet.
const LauncherTheme& current_theme() {
  if (g_th) return *g_th;
  static LauncherTheme fallback;
  static bool built = false;
  if (!built) {
    launcher_theme_by_name(&fallback, nullptr);
    built = true;
  }
  return fallback;
}

bool utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the UTF-8 character that starts at s (1 for a stray byte).
size_t utf8_char_len(const char* s) {
  size_t n = 1;
  while (s[n] && utf8_continuation(s[n])) ++n;
  return n;
}

}  // namespace

// [SECTION] Call-to-action button

bool neon_cta(const char* id, const char* label, ImVec2 size, bool enabled, bool arrow) {
  const LauncherTheme& th = current_theme();
  if (!label) label = "";
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  if (!enabled) ImGui::BeginDisabled();
  const bool clicked = ImGui::InvisibleButton(id, size, ImGuiButtonFlags_EnableNav);
  const bool hovered = enabled && ImGui::IsItemHovered();
  const bool focused = ImGui::IsItemFocused();

  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float r = th.rounding;
  // Glow: six layers from the outermost in, the innermost the strongest.
  const float strength = hovered ? 0.16f : 0.10f;
  for (int n = 6; n >= 1; --n) {
    const float grow = 2.0f * static_cast<float>(n);
    dl->AddRectFilled(ImVec2(p.x - grow, p.y - grow), ImVec2(q.x + grow, q.y + grow),
                      th_u32(th.accent, static_cast<float>(7 - n) * strength / 6.0f), r + grow);
  }
  // Body with its top-lit gradient, then the outline.
  dl->AddRectFilled(p, q, th_u32(th.accent_dim), r);
  const ImU32 top = th_u32(th.accent);
  const ImU32 bottom = th_u32(th.accent_dim);
  dl->PushClipRect(p, q, true);
  dl->AddRectFilledMultiColor(p, q, top, top, bottom, bottom);
  dl->PopClipRect();
  dl->AddRect(p, q, th_u32(th.accent, hovered ? 0.9f : 0.5f), r, 0, 1.0f);
  if (focused) {
    dl->AddRect(ImVec2(p.x - 2.0f, p.y - 2.0f), ImVec2(q.x + 2.0f, q.y + 2.0f), th_u32(th.focus),
                r + 2.0f, 0, th.focus_width);
  }
  // Label (and arrow) centred as one block.
  const ImU32 ink = th_u32(th.on_accent);
  const float text_w = ImGui::CalcTextSize(label).x;
  const float x0 = p.x + (size.x - (text_w + (arrow ? 21.0f : 0.0f))) * 0.5f;
  const float cy = p.y + size.y * 0.5f;
  if (arrow) {
    dl->AddTriangleFilled(ImVec2(x0, cy - 6.05f), ImVec2(x0, cy + 6.05f), ImVec2(x0 + 11.0f, cy),
                          ink);
  }
  dl->AddText(ImVec2(arrow ? x0 + 21.0f : x0, cy - ImGui::GetTextLineHeight() * 0.5f), ink, label);
  if (!enabled) ImGui::EndDisabled();
  return clicked && enabled;
}

// [SECTION] Rows, marks and headings

void row_label(const char* text, const LauncherTheme& theme) {
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(theme.text_dim));
  ImGui::TextUnformatted(launcher_i18n_text(text));
  ImGui::PopStyleColor();
  ImGui::SameLine(0.0f, theme.pad_x);
}

void row_label_right(const char* text, const LauncherTheme& theme, float control_width) {
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(theme.text_dim));
  ImGui::TextUnformatted(launcher_i18n_text(text));
  ImGui::PopStyleColor();
  ImGui::SameLine(0.0f, 0.0f);
  const float avail = ImGui::GetContentRegionAvail().x;
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(theme.pad_x, avail - control_width));
}

void state_mark(bool ok, const LauncherTheme& theme) {
  const float h = ImGui::GetTextLineHeight();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  auto at = [&](float fx, float fy) { return ImVec2(p.x + fx * h, p.y + fy * h); };
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (ok) {
    const ImU32 c = th_u32(theme.good);
    dl->AddLine(at(0.16f, 0.50f), at(0.40f, 0.76f), c, 2.0f);
    dl->AddLine(at(0.40f, 0.76f), at(0.84f, 0.24f), c, 2.0f);
  } else {
    const ImU32 c = th_u32(theme.warn);
    dl->AddLine(at(0.22f, 0.26f), at(0.78f, 0.74f), c, 2.0f);
    dl->AddLine(at(0.78f, 0.26f), at(0.22f, 0.74f), c, 2.0f);
  }
  ImGui::Dummy(ImVec2(h, h));
}

void eyebrow_tracked(const char* text) {
  const LauncherTheme& th = current_theme();
  if (!text) text = "";
  const float h = ImGui::GetTextLineHeight();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImU32 c = th_u32(th.link);
  dl->AddRectFilled(ImVec2(p.x, p.y + 0.12f * h), ImVec2(p.x + 3.0f, p.y + 0.9f * h), c, 1.5f);
  // Letter tracking: one character at a time with 2.2 pixels between.
  float x = p.x + 10.0f;
  for (const char* s = text; *s;) {
    const size_t n = utf8_char_len(s);
    dl->AddText(ImVec2(x, p.y), c, s, s + n);
    x += ImGui::CalcTextSize(s, s + n).x + 2.2f;
    s += n;
  }
  ImGui::Dummy(ImVec2(x - p.x, h));
  ImGui::Spacing();
}

// [SECTION] Elided text and fitted pictures

void elide_left(const char* text, float max_width, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  out[0] = 0;
  if (!text) return;
  const size_t len = strlen(text);
  if (ImGui::CalcTextSize(text, text + len).x <= max_width) {
    launcher_copy_utf8(out, out_size, text);
    return;
  }
  static const char kEllipsis[] = "\xE2\x80\xA6";  // U+2026
  const size_t ell_len = sizeof kEllipsis - 1;
  const float ell_w = ImGui::CalcTextSize(kEllipsis).x;
  // The longest tail, starting on a whole character, that fits the width
  // behind the ellipsis and fits the buffer whole.
  for (size_t k = 1; k < len; ++k) {
    if (utf8_continuation(text[k])) continue;
    const size_t tail = len - k;
    if (ell_len + tail >= out_size) continue;
    if (ell_w + ImGui::CalcTextSize(text + k, text + len).x > max_width) continue;
    memcpy(out, kEllipsis, ell_len);
    memcpy(out + ell_len, text + k, tail + 1);
    return;
  }
  if (out_size > ell_len) memcpy(out, kEllipsis, ell_len + 1);
}

void image_fit(const LauncherTexture& texture, float max_width, float max_height) {
  if (texture.id == 0 || texture.width <= 0 || texture.height <= 0) {
    ImGui::Dummy(ImVec2(max_width, max_height));
    return;
  }
  const float s = std::min(max_width / static_cast<float>(texture.width),
                           max_height / static_cast<float>(texture.height));
  ImGui::Image((ImTextureID)(uintptr_t)texture.id,
               ImVec2(static_cast<float>(texture.width) * s, static_cast<float>(texture.height) * s),
               ImVec2(0.0f, 0.0f), ImVec2(1.0f, 1.0f));
}

// [SECTION] Text drawn as given: buttons, combo boxes, tooltips

bool text_button(const char* id, const char* caption, ImVec2 size) {
  if (!caption) caption = "";
  const bool pressed = ImGui::Button(id, size);
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  const char* end = caption + strlen(caption);
  const ImVec2 text = ImGui::CalcTextSize(caption, end);
  const ImVec2 pos(std::max(min.x, min.x + (max.x - min.x - text.x) * 0.5f),
                   min.y + (max.y - min.y - text.y) * 0.5f);
  const ImVec4 clip(min.x, min.y, max.x, max.y);
  ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), pos,
                                      ImGui::GetColorU32(ImGuiCol_Text), caption, end, 0.0f, &clip);
  // Into the text log too (copy-to-clipboard, tests), whole: no "##" cut.
  if (ImGui::GetCurrentContext()->LogEnabled) ImGui::LogRenderedText(&pos, caption, end);
  return pressed;
}

bool text_combo_begin(const char* id, const char* preview, float width) {
  if (!preview) preview = "";
  ImDrawList* dl = ImGui::GetWindowDrawList();  // the combo's own window
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  ImGui::SetNextItemWidth(width);
  const bool open = ImGui::BeginCombo(id, "");
  // Drawn over the frame the combo left empty, up to its arrow button.
  const float h = ImGui::GetFrameHeight();
  const ImVec2 pad = ImGui::GetStyle().FramePadding;
  const ImVec4 clip(pos.x, pos.y, pos.x + std::max(0.0f, width - h), pos.y + h);
  dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(pos.x + pad.x, pos.y + pad.y),
              ImGui::GetColorU32(ImGuiCol_Text), preview, preview + strlen(preview), 0.0f, &clip);
  return open;
}

bool combo_entry(int index, const char* text, bool selected, bool enabled) {
  if (!text) text = "";
  const char* end = text + strlen(text);
  ImGui::PushID(index);
  if (!enabled) ImGui::BeginDisabled();
  ImVec2 pos = ImGui::GetCursorScreenPos();
  pos.y += ImGui::GetCurrentWindow()->DC.CurrLineTextBaseOffset;
  const ImVec2 size(ImGui::CalcTextSize(text, end).x, 0.0f);
  const bool clicked = ImGui::Selectable(
      "##entry", selected, static_cast<ImGuiSelectableFlags>(ImGuiSelectableFlags_SpanAvailWidth), size);
  ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), text, end);
  if (selected) ImGui::SetItemDefaultFocus();
  if (!enabled) ImGui::EndDisabled();
  ImGui::PopID();
  return clicked && enabled;
}

void item_tooltip(const char* text, ImGuiHoveredFlags hover, float wrap_width) {
  if (!text || !text[0] || !ImGui::IsItemHovered(hover)) return;
  if (wrap_width <= 0.0f) {
    ImGui::SetTooltip("%s", text);
    return;
  }
  ImGui::BeginTooltip();
  ImGui::PushTextWrapPos(wrap_width);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::EndTooltip();
}

// [SECTION] Coloured, warning and raw text; right alignment

void text_coloured(const LauncherColor& colour, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(colour));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

void text_wrapped_coloured(const LauncherColor& colour, const char* text, float wrap_x) {
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(colour));
  ImGui::PushTextWrapPos(wrap_x);
  ImGui::TextUnformatted(text);
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
}

void warning_line(const char* text, const LauncherTheme& theme) {
  if (text && text[0]) text_wrapped_coloured(theme.warn, text);
}

void align_right(float w) {
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, ImGui::GetContentRegionAvail().x - w));
}

void draw_raw_text(ImVec2 pos, const char* text, const ImVec4* clip) {
  ImGui::GetWindowDrawList()->AddText(nullptr, 0.0f, pos, ImGui::GetColorU32(ImGuiCol_Text), text,
                                      nullptr, 0.0f, clip);
  if (GImGui->LogEnabled) ImGui::LogRenderedText(&pos, text, text + strlen(text));
}
