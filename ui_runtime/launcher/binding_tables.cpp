// The binding tables of the controller page: the PlayStation pad grid and
// two-slot key grid, the table every other console uses (display texts from
// the binding files, or the settings record itself when the game keeps its
// bindings there), the auto-map walk that arms one capture after another,
// and the assist shortcut table. Pressing a binding arms a capture in the
// model; the main loop takes the next input and stores it.
//
// [SECTION] Helpers
// [SECTION] PlayStation pad grid
// [SECTION] PlayStation key grid
// [SECTION] Generic table and auto-map walk
// [SECTION] Assist shortcut table
#include <SDL.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "imgui_internal.h"
#include "launcher/netplay_state.h"
#include "launcher/views.h"
#include "launcher_platform.h"
#include "recompui_services.h"

// [SECTION] Helpers

namespace {

const char* T(const char* text) { return launcher_i18n_text(text); }

// An out-of-range index or a missing button table gives "?". A null name gives "".
const char* button_name(const LauncherModel* m, int b) {
  const SystemProfile* prof = m->profile;
  if (!prof || !prof->pad_buttons || b < 0 || b >= prof->pad_button_count) return "?";
  const char* n = prof->pad_buttons[b].name;
  return n ? n : "";
}

// Armed for this button: a player (not assist) capture of the given kind.
bool armed_key(const LauncherModel* m, int b, int slot) {
  // A key capture must match both the button and the slot. A pad capture ignores the slot.
  return m->capture_active && !m->capture_assist && !m->capture_pad && m->capture_index == b &&
         m->capture_slot == slot;
}
bool armed_pad(const LauncherModel* m, int b) {
  return m->capture_active && !m->capture_assist && m->capture_pad && m->capture_index == b;
}

}  // namespace

bool bind_button(const char* id, const char* text, float width, bool armed, const LauncherTheme& th,
                 const LauncherColor* text_colour) {
  char label[128];
  char shown[96];
  // The visible text is cut to fit 96 bytes, and the id is formatted into a separate 128-byte
  // label.
  launcher_copy_utf8(shown, sizeof shown, text);
  // "###" keeps the id fixed whatever the text; the text itself is drawn
  // unparsed below the id part.
  snprintf(label, sizeof label, "###%s", id);
  // Colours are pushed button-first, text-second and popped in reverse, so the style stack stays
  // balanced for each combination of armed and text_colour.
  if (armed) ImGui::PushStyleColor(ImGuiCol_Button, th_vec(th.accent));
  if (text_colour) ImGui::PushStyleColor(ImGuiCol_Text, th_vec(*text_colour));
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float h = ImGui::GetFrameHeight();
  // The button itself has an empty visible label. The text is drawn over it afterwards, centred
  // and clipped to the button rectangle.
  const bool pressed = ImGui::Button(label, ImVec2(width, 0.0f));
  const ImVec2 ts = ImGui::CalcTextSize(shown, nullptr, false);
  const ImVec4 clip(pos.x, pos.y, pos.x + width, pos.y + h);
  // For example, width 140 and text width 60 put the text 40 pixels in. Text wider than the button
  // starts at the left edge and is clipped.
  draw_raw_text(ImVec2(pos.x + std::max(0.0f, (width - ts.x) / 2.0f), pos.y + (h - ts.y) / 2.0f),
                shown, &clip);
  if (text_colour) ImGui::PopStyleColor();
  if (armed) ImGui::PopStyleColor();
  return pressed;
}

namespace {

// Name in the dimmed colour, then the cursor at the label column's end.
void cell_name(const char* name, float g, const LauncherTheme& th) {
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(name);
  ImGui::PopStyleColor();
  // The gap is g minus the name's width, at least 6. With g 110 and a 50-wide name the gap is 60,
  // so buttons line up at g from the cell start.
  ImGui::SameLine(0.0f, std::max(g - ImGui::CalcTextSize(name).x, 6.0f));
}

// A null buttons array means indices 0 to count-1 are measured. The column is the widest name plus
// 20, never below minimum.
float label_column(const LauncherModel* m, const int* buttons, int count, float minimum) {
  float widest = 0.0f;
  for (int i = 0; i < count; ++i)
    widest = std::max(widest, ImGui::CalcTextSize(button_name(m, buttons ? buttons[i] : i)).x);
  return std::max(minimum, widest + 20.0f);
}

// kNoPad counts as not busy, so a player without a pad never waits for a release.
bool pad_busy(int instance) { return instance != kNoPad && !launcher_input_gamepad_at_rest(instance); }

// "Save Profile" at the content region's right edge, 120 wide or as wide as
// a wider font needs; true when pressed.
bool save_button_right() {
  const char* label = T("Save Profile");
  const float width =
      std::max(120.0f, ImGui::CalcTextSize(label).x + 2.0f * ImGui::GetStyle().FramePadding.x);
  ImGui::SameLine();
  const float x = ImGui::GetWindowContentRegionMax().x - width;
  // The cursor only moves right. If the previous item already reaches past the target x, the
  // button follows it instead.
  if (x > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(x);
  return ImGui::Button(label, ImVec2(width, 0.0f));
}

}  // namespace

// [SECTION] PlayStation pad grid

namespace {

void psx_pad_grid(LauncherModel* m, const LauncherTheme& th, int player) {
  char heading[96];
  snprintf(heading, sizeof heading, T("GAMEPAD BINDINGS - PLAYER %d"), player + 1);
  text_coloured(th.link, heading);
  ImGui::Spacing();
  // The 24 entries of kPsxGamepadBindOrder fill 8 rows by 3 columns in column-major order. Cell
  // (r, c) takes index r + 8c, so row 2 of column 1 takes index 10.
  const float g = label_column(m, kPsxGamepadBindOrder, 24, 90.0f);
  const int pad = m->pad_instance_id[player];
  if (ImGui::BeginTable("psx_pad_binds", 3, ImGuiTableFlags_SizingFixedFit)) {
    for (int c = 0; c < 3; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, g + 140.0f + 16.0f);
    for (int r = 0; r < 8; ++r) {
      ImGui::TableNextRow();
      for (int c = 0; c < 3; ++c) {
        ImGui::TableNextColumn();
        const int b = kPsxGamepadBindOrder[r + 8 * c];
        ImGui::PushID(b);
        cell_name(button_name(m, b), g, th);
        const bool armed = armed_pad(m, b);
        const char* text = m->pad_text[player][b][0] ? m->pad_text[player][b] : T("(unbound)");
        if (armed) text = T(m->capture_wait_release ? "[ release button... ]" : "[ press a button... ]");
        // A click ends any Map All and clears the wait flag. If a capture started while the pad is
        // off rest, the capture first waits for release, as the prompt text shows.
        if (bind_button("pad", text, 140.0f, armed, th)) {
          m->map_all_active = 0;
          m->capture_wait_release = 0;
          launcher_model_begin_pad_capture(m, b);
          if (m->capture_active && pad_busy(pad)) m->capture_wait_release = 1;
        }
        ImGui::PopID();
      }
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();
  if (ImGui::Button(T("Map All Bindings"))) {
    launcher_model_begin_map_all(m);
    // Map All applies the same release wait as a single click when the pad is held.
    if (m->capture_active && pad_busy(pad)) m->capture_wait_release = 1;
  }
  ImGui::SameLine();
  // The binding services count players from 1, while the page counts from 0.
  if (ImGui::Button(T("Reset to Defaults"))) launcher_binds_reset_player(m, player + 1);
  ControllerPageState& st = g_controller_page;
  // The save result is stored in the page state so controller_save_note can show it on later
  // frames.
  if (save_button_right())
    controller_note_save(&st.pad_saved_until, &st.pad_saved_ok,
                         launcher_binds_save_psx_gamepad(m, player + 1));
  controller_save_note(st.pad_saved_until, st.pad_saved_ok, th);
  // This status line covers only player pad captures. Key and assist captures are reported
  // elsewhere.
  if (m->capture_active && m->capture_pad && !m->capture_assist) {
    const char* suffix = m->map_all_active ? " \xE2\x80\x94 Map All" : "";
    char line[192];
    if (m->capture_wait_release)
      snprintf(line, sizeof line, T("Release Button (Esc cancels, Backspace unbinds)%s"), suffix);
    else
      snprintf(line, sizeof line, T("Map an input to %s (Esc cancels, Backspace unbinds)%s"),
               m->capture_index > 23 ? "?" : button_name(m, m->capture_index), suffix);
    text_coloured(th.warn, line);
  }
}

// [SECTION] PlayStation key grid

const char* slot_text(const LauncherModel* m, int player, int b, int slot) {
  return slot == 0 ? m->key_text[player][b] : m->alt_key_text[player][b];
}

// The binding services write "(unbound)" for an empty slot.
bool is_bound(const char* text) { return text[0] && strcmp(text, "(unbound)") != 0; }

// How often a bound text occurs among the player's 24 primary and 24
// alternate texts.
int text_uses(const LauncherModel* m, int player, const char* text) {
  // Unbound texts never count as duplicates. Comparison covers at most 32 bytes.
  if (!is_bound(text)) return 0;
  int n = 0;
  for (int b = 0; b < 24; ++b)
    for (int s = 0; s < 2; ++s)
      if (strncmp(slot_text(m, player, b, s), text, 32) == 0) ++n;
  return n;
}

// Names of the other buttons bound to the same text, joined with ", ", at
// most 159 characters; a name that does not fit is cut there and ends it.
void also_bound_to(const LauncherModel* m, int player, int self_b, int self_slot, const char* text,
                   char* out, size_t size) {
  constexpr size_t kMax = 159;
  char list[kMax + 1];
  size_t len = 0;
  list[0] = 0;
  bool full = false;
  for (int b = 0; b < 24 && !full; ++b) {
    bool same = false;
    for (int s = 0; s < 2; ++s)
      if (!(b == self_b && s == self_slot) && strncmp(slot_text(m, player, b, s), text, 32) == 0)
        same = true;
    if (!same) continue;
    char piece[200];
    // The first piece gets no separator. Later pieces start with ", ".
    snprintf(piece, sizeof piece, "%s%s", len ? ", " : "", button_name(m, b));
    const size_t room = kMax - len;
    // A piece that cannot fit in the remaining room marks the list full. It is still copied, cut
    // to room, and the loop then stops. For example, with len 150 and a 10-byte piece, room is 9
    // and the piece is cut.
    full = strlen(piece) >= room;
    // room + 1 includes the terminator, so the list never passes kMax characters.
    launcher_copy_utf8(list + len, room + 1, piece);
    len = strlen(list);
  }
  // The list is copied again at out's size, which may be smaller than the list.
  launcher_copy_utf8(out, size, list);
}

void psx_key_grid(LauncherModel* m, const LauncherTheme& th, int player) {
  char heading[96];
  snprintf(heading, sizeof heading, T("KEYBOARD BINDINGS - PLAYER %d"), player + 1);
  text_coloured(th.link, heading);
  ImGui::SameLine();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(T("  (click to rebind, right-click to clear; yellow = bound more than once)"));
  ImGui::PopStyleColor();
  ImGui::Spacing();
  const float g = label_column(m, kPsxGamepadBindOrder, 24, 90.0f);
  if (ImGui::BeginTable("psx_key_binds", 3, ImGuiTableFlags_SizingFixedFit)) {
    for (int c = 0; c < 3; ++c)
      ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, g + 224.0f + 6.0f + 16.0f);
    for (int r = 0; r < 8; ++r) {
      ImGui::TableNextRow();
      for (int c = 0; c < 3; ++c) {
        ImGui::TableNextColumn();
        const int b = kPsxGamepadBindOrder[r + 8 * c];
        ImGui::PushID(b);
        cell_name(button_name(m, b), g, th);
        for (int slot = 0; slot < 2; ++slot) {
          if (slot) ImGui::SameLine(0.0f, 6.0f);
          ImGui::PushID(slot);
          char text[32];
          // The slot text is cut to 32 bytes, the same length the duplicate checks compare.
          launcher_copy_utf8(text, sizeof text, slot_text(m, player, b, slot));
          const bool armed = armed_key(m, b, slot);
          const bool bound = is_bound(text);
          const bool twice = bound && text_uses(m, player, text) >= 2;
          const LauncherColor* colour = nullptr;
          const char* shown = text;
          if (armed) {
            shown = T("[ press... ]");
          } else if (!bound) {
            // An unbound primary reads "(unbound)". An unbound alternate reads a dimmed "-".
            shown = slot == 0 ? T("(unbound)") : "-";
            if (slot == 1) colour = &th.text_dim;
          } else if (twice) {
            colour = &th.warn;
          }
          if (bind_button("key", shown, 112.0f, armed, th, colour)) {
            m->map_all_active = 0;
            launcher_model_begin_capture_slot(m, b, slot);
          }
          const bool hovered = ImGui::IsItemHovered();
          // Right-click clears only a bound slot while no capture is armed. Setting the slot to 0
          // unbinds it.
          if (hovered && bound && !m->capture_active && ImGui::IsMouseReleased(ImGuiMouseButton_Right))
            launcher_binds_set_button_slot(m, player + 1, b, slot, 0);
          if (hovered && !armed) {
            const char* which = T(slot == 0 ? "Primary" : "Alternate");
            if (twice) {
              char others[160];
              also_bound_to(m, player, b, slot, text, others, sizeof others);
              ImGui::SetTooltip(T("%s bind: %s\nAlso bound to: %s\nClick to rebind (key or mouse "
                                  "button), right-click to clear"),
                                which, text, others);
            } else {
              ImGui::SetTooltip(
                  T("%s bind: %s\nClick to rebind (key or mouse button), right-click to clear"),
                  which, text);
            }
          }
          ImGui::PopID();
        }
        ImGui::PopID();
      }
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();
  // Unlike the pad grid, Map All here sets no release wait.
  if (ImGui::Button(T("Map All Bindings"))) launcher_model_begin_map_all(m);
  ImGui::SameLine();
  if (ImGui::Button(T("Reset to Defaults"))) launcher_binds_reset_player(m, player + 1);
  ControllerPageState& st = g_controller_page;
  if (save_button_right())
    controller_note_save(&st.kb_saved_until, &st.kb_saved_ok,
                         launcher_binds_save_psx_keyboard(m, player + 1));
  controller_save_note(st.kb_saved_until, st.kb_saved_ok, th);
  if (m->capture_active && !m->capture_pad && !m->capture_assist) {
    char line[192];
    snprintf(line, sizeof line, T("Map %s to %s (Esc cancels, Backspace unbinds)%s"),
             T(m->capture_slot == 1 ? "an alternate key / mouse button" : "a key"),
             m->capture_index > 23 ? "?" : button_name(m, m->capture_index),
             m->map_all_active ? " \xE2\x80\x94 Map All" : "");
    text_coloured(th.warn, line);
  }
}

}  // namespace

// [SECTION] Generic table and auto-map walk

namespace {

struct GenericTable {
  bool record;     // the game keeps the bindings in the settings record
  bool pad_col;    // one pad button per cell
  int slots;       // key slots per button (1 or 2)
  int n;           // buttons shown
  const int* layout;  // column-major grid, or null
  int cols, rows;
};

GenericTable generic_table(const LauncherModel* m, int player) {
  GenericTable t{};
  const SystemProfile* prof = m->profile;
  // Record mode follows assist_binds_offered. It reads and writes key_table and pad_table in the
  // settings rather than the binding-file texts.
  t.record = m->assist_binds_offered != 0;
  // An input source of 2 selects the gamepad.
  const bool pad_source = m->settings.player_source[player] == 2;
  if (t.record) {
    t.slots = 1;
    t.pad_col = pad_source;
  } else {
    // The key slot count comes from console_traits[1], clamped to 1 or 2. With no profile there is
    // one slot.
    t.slots = std::clamp(prof ? prof->console_traits[1] : 1, 1, 2);
    t.pad_col = pad_source && prof && prof->pad_trait;
  }
  // Two key slots rule out the pad column, even for a gamepad player.
  if (t.slots == 2) t.pad_col = false;
  t.n = launcher_model_active_button_count(m, player);
  // The profile's grid is used only when both traits are positive and their product equals the
  // button count. For example, 4 by 3 needs 12 buttons; anything else falls back to a flat list.
  if (prof && prof->gamepad_bind_order && prof->bind_order_traits[0] > 0 &&
      prof->bind_order_traits[1] > 0 &&
      prof->bind_order_traits[0] * prof->bind_order_traits[1] == t.n) {
    t.layout = prof->gamepad_bind_order;
    t.cols = prof->bind_order_traits[0];
    t.rows = prof->bind_order_traits[1];
  }
  return t;
}

void key_label(const LauncherModel* m, const GenericTable& t, int player, int b, int slot,
               char* out, size_t size) {
  if (t.record) {
    const int code = m->settings.key_table[player][b];
    // Codes of 0 or below, and codes SDL names as "", show as "(unbound)".
    const char* name = code > 0 ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : "";
    launcher_copy_utf8(out, size, name && name[0] ? name : T("(unbound)"));
    return;
  }
  const char* text = slot == 0 ? m->key_text[player][b] : m->alt_key_text[player][b];
  char tmp[32];
  // The text is cut to 32 bytes before the empty check and the final copy.
  launcher_copy_utf8(tmp, sizeof tmp, text);
  launcher_copy_utf8(out, size, tmp[0] ? tmp : T("(unbound)"));
}

void pad_label(const LauncherModel* m, const GenericTable& t, int player, int b, char* out,
               size_t size) {
  if (t.record) {
    settings_pad_label(m->settings.pad_table[player][b], out, size);
    return;
  }
  char tmp[32];
  launcher_copy_utf8(tmp, sizeof tmp, m->pad_text[player][b]);
  launcher_copy_utf8(out, size, tmp[0] ? tmp : T("(unbound)"));
}

void generic_cell(LauncherModel* m, const LauncherTheme& th, const GenericTable& t, int player,
                  int b, float g) {
  ImGui::PushID(b);
  cell_name(button_name(m, b), g, th);
  char text[96];
  if (t.slots == 2) {
    for (int slot = 0; slot < 2; ++slot) {
      if (slot) ImGui::SameLine(0.0f, 6.0f);
      ImGui::PushID(slot);
      const bool armed = armed_key(m, b, slot);
      key_label(m, t, player, b, slot, text, sizeof text);
      if (bind_button("key", armed ? T("[ press a key... ]") : text, 118.0f, armed, th))
        launcher_model_begin_capture_slot(m, b, slot);
      ImGui::PopID();
    }
  } else if (t.pad_col) {
    const bool armed = armed_pad(m, b);
    pad_label(m, t, player, b, text, sizeof text);
    if (bind_button("pad", armed ? T("[ press a button... ]") : text, 160.0f, armed, th))
      launcher_model_begin_pad_capture(m, b);
  } else {
    const bool armed = armed_key(m, b, 0);
    key_label(m, t, player, b, 0, text, sizeof text);
    if (bind_button("key", armed ? T("[ press a key... ]") : text, 160.0f, armed, th))
      launcher_model_begin_capture(m, b);
  }
  ImGui::PopID();
}

void reset_bindings(LauncherModel* m, const GenericTable& t, int player) {
  // The model reset takes a 0-based player, while the binding service takes a 1-based one.
  if (t.record)
    launcher_model_reset_player_bindings(m, player);
  else
    launcher_binds_reset_player(m, player + 1);
}

// One step of the walk for this player: arms the next button once the
// previous capture has ended (and the pad is at rest), or ends the walk.
void automap_step(LauncherModel* m, const GenericTable& t, int player) {
  // Only the table of the player who started the walk advances it.
  if (!automap_running() || s_automap_player != player) return;
  // Esc stops the walk even while a capture is armed, because it is checked first. Key repeat is
  // off, so one press stops it once.
  if (ImGui::IsKeyPressed(ImGuiKey_Escape, false)) {
    automap_stop();
    return;
  }
  // Waiting while any capture is armed means each button is armed only after the previous one
  // finished.
  if (capture_any_armed(m)) return;
  const int pad = m->pad_instance_id[player];
  // In the pad column the walk waits for the pad to rest, so a still-held button is not taken as
  // the next binding.
  if (t.pad_col && pad_busy(pad)) return;
  const int count = t.layout ? t.rows * t.cols : t.n;
  if (s_automap_i >= count) {
    automap_stop();
    return;
  }
  const int button = t.layout ? t.layout[s_automap_i] : s_automap_i;
  // After this, s_automap_i points one past the button just armed.
  ++s_automap_i;
  if (t.pad_col)
    launcher_model_begin_pad_capture(m, button);
  else
    launcher_model_begin_capture(m, button);
}

void generic_table_draw(LauncherModel* m, const LauncherTheme& th, int player) {
  // Binding texts are refreshed every frame before the table is built from them.
  launcher_binds_refresh(m);
  const GenericTable t = generic_table(m, player);
  const bool keyboard_only = !t.record && !(m->profile && m->profile->pad_trait);
  char heading[96];
  snprintf(heading, sizeof heading,
           T(keyboard_only ? "KEYBOARD BINDINGS - PLAYER %d" : "INPUT BINDINGS - PLAYER %d"), player + 1);
  text_coloured(th.link, heading);
  ImGui::Spacing();

  const float g = label_column(m, nullptr, t.n, 70.0f);
  const float cell = t.slots == 2 ? g + 118.0f + 6.0f + 118.0f + 16.0f : g + 160.0f + 16.0f;
  // Without a grid, the column count is how many cells fit the width, clamped to 1 to 4. For
  // example, 700 pixels at a 250 cell gives 2.
  int cols = t.layout ? t.cols
                      : std::clamp(static_cast<int>(ImGui::GetContentRegionAvail().x / cell), 1, 4);
  // A count of 0 skips the table entirely.
  if (t.n > 0 && ImGui::BeginTable("binds", cols, ImGuiTableFlags_SizingFixedFit)) {
    for (int c = 0; c < cols; ++c) ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, cell);
    if (t.layout) {
      for (int r = 0; r < t.rows; ++r) {
        ImGui::TableNextRow();
        for (int c = 0; c < t.cols; ++c) {
          ImGui::TableNextColumn();
          // The grid is column-major, so row r of column c is index r + rows * c.
          generic_cell(m, th, t, player, t.layout[r + t.rows * c], g);
        }
      }
    } else {
      // In the flat layout TableNextColumn wraps to a new row after the last column.
      for (int b = 0; b < t.n; ++b) {
        ImGui::TableNextColumn();
        generic_cell(m, th, t, player, b, g);
      }
    }
    ImGui::EndTable();
  }
  ImGui::Spacing();

  // The step runs before the buttons are drawn. A walk started by Auto Map All below is first
  // advanced on a later frame.
  automap_step(m, t, player);
  if (!automap_running() || s_automap_player != player) {
    if (ImGui::Button(T("Auto Map All"))) {
      s_automap_i = 0;
      s_automap_player = player;
    }
    ImGui::SameLine();
    if (ImGui::Button(T("Reset to Defaults"))) reset_bindings(m, t, player);
    if (capture_any_armed(m)) text_coloured(th.warn, T("Listening... (Esc cancels, Backspace unbinds)"));
    return;
  }
  if (ImGui::Button(T("Cancel Auto Map"))) automap_stop();
  ImGui::SameLine();
  if (ImGui::Button(T("Reset to Defaults"))) reset_bindings(m, t, player);
  if (!automap_running()) return;
  const int count = t.layout ? t.rows * t.cols : t.n;
  // The armed button is s_automap_i - 1. Out-of-range values fall back to 0 for the prompt only.
  int step = s_automap_i - 1;
  if (step < 0 || step >= count) step = 0;
  const int button = t.layout ? t.layout[step] : step;
  const int pad = m->pad_instance_id[player];
  // The release prompt needs the pad column, an assigned pad, no armed capture and a pad off rest.
  if (t.pad_col && pad != kNoPad && !capture_any_armed(m) && pad_busy(pad)) {
    text_coloured(th.warn, T("Auto Map - release the controller to continue"));
  } else {
    char line[192];
    // s_automap_i reads as the 1-based step number, for example "Auto Map 3/12".
    snprintf(line, sizeof line, T("Auto Map %d/%d - press %s%s"), s_automap_i, count,
             button_name(m, button), t.pad_col ? T(" on the controller") : "");
    text_coloured(th.accent, line);
  }
}

}  // namespace

void draw_binding_table(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  const int player = controller_page_player(m);
  if (console_is(m, "psx")) {
    // The PlayStation pad grid needs a gamepad source and a stored pad GUID. Every other case
    // shows the key grid.
    if (m->settings.player_source[player] == 2 && m->settings.pad_guid[player][0])
      psx_pad_grid(m, th, player);
    else
      psx_key_grid(m, th, player);
    return;
  }
  generic_table_draw(m, th, player);
}

// [SECTION] Assist shortcut table

void draw_assist_binding_table(LauncherModel* m, const LauncherTheme& th) {
  // Nothing is drawn without names or with a count of 0 or less.
  if (!m || m->assist_bind_count <= 0 || !m->assist_bind_names) return;
  const bool controls = m->assist_controls_mode != 0;
  text_coloured(th.link, T(controls ? "ASSIST SHORTCUTS" : "HOST SHORTCUTS"));
  ImGui::SameLine();
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
  ImGui::TextUnformatted(T(controls ? "(global; requires Assist Tools)" : "(keyboard and controller)"));
  ImGui::PopStyleColor();
  const bool pad_col = assist_pad_column_available(m);
  // At most 8 shortcuts are listed, whatever the count.
  const int n = std::min(m->assist_bind_count, 8);
  if (ImGui::BeginTable("controller_assist_binds", pad_col ? 3 : 2,
                        ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn(T("Action"), ImGuiTableColumnFlags_WidthStretch, 1.1f);
    ImGui::TableSetupColumn(T("Keyboard"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
    if (pad_col) ImGui::TableSetupColumn(T("Controller"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
    ImGui::TableHeadersRow();
    for (int j = 0; j < n; ++j) {
      ImGui::PushID(j);
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::AlignTextToFramePadding();
      const char* label = m->assist_bind_names[j];
      ImGui::TextUnformatted(label ? label : "");
      ImGui::TableNextColumn();
      // The armed check ignores capture_pad. That flag picks which column shows the prompt.
      const bool armed = m->capture_active && m->capture_assist && m->capture_index == j;
      char text[128];
      if (armed && !m->capture_pad) {
        launcher_copy_utf8(text, sizeof text, T("[ key... ]"));
      } else {
        const int code = m->settings.assist_keys[j];
        const char* name = code > 0 ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code)) : "";
        launcher_copy_utf8(text, sizeof text, name && name[0] ? name : T("(unbound)"));
      }
      // armed is passed as false, so assist cells get no accent highlight. The button fills the
      // remaining column width.
      if (bind_button("key", text, ImGui::GetContentRegionAvail().x, false, th))
        launcher_model_begin_assist_capture(m, j, 0);
      if (pad_col) {
        ImGui::TableNextColumn();
        if (armed && m->capture_pad) {
          launcher_copy_utf8(text, sizeof text, T("[ button... ]"));
        } else {
          const int code = m->settings.assist_pads[j];
          char pad[96];
          settings_pad_label(code, pad, sizeof pad);
          // On PlayStation, pad codes 1 to 999 are shown as a chord with select, for example
          // "select + " then the pad label.
          if (console_is(m, "psx") && code >= 1 && code <= 999)
            snprintf(text, sizeof text, "select + %s", pad);
          else
            snprintf(text, sizeof text, "%s", pad);
        }
        if (bind_button("pad", text, ImGui::GetContentRegionAvail().x, false, th))
          launcher_model_begin_assist_capture(m, j, 1);
      }
      ImGui::PopID();
    }
    ImGui::EndTable();
  }
  if (pad_col) {
    draw_assist_pad_chord_hint(m, th);
  } else {
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
    // The hint's wording depends on whether player 1's source is already set to a gamepad.
    ImGui::TextUnformatted(T(m->settings.player_source[0] == 2
                                 ? "Controller shortcuts hidden: Player 1's gamepad is not connected."
                                 : "Controller shortcuts hidden: set Player 1's input source to a gamepad."));
    ImGui::PopStyleColor();
  }
  if (m->capture_active && m->capture_assist)
    text_coloured(th.warn, T("Listening... (Esc cancels, Backspace unbinds)"));
}
