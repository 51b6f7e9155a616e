// The dashboard's player cards: one card per visible player with its title,
// pad picture, pad mode, input source, Configure button, connection status
// and controller-pak kind. The source list and the pak kind picker are also
// drawn by the controller page. Cards keep no state; everything is read from
// the model, the pad table and the game's net-play table every frame.
//
// [SECTION] Helpers
// [SECTION] Row of cards
// [SECTION] Local net-play seat
// [SECTION] Card
// [SECTION] Source list
// [SECTION] Pak kind picker
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "imgui_internal.h"
#include "launcher/netplay_state.h"
#include "launcher/views.h"
#include "recompui_services.h"

// [SECTION] Helpers

namespace {

// Every visible string goes through launcher_i18n_text, including labels built at run time.
const char* T(const char* text) { return launcher_i18n_text(text); }

// Player indexes are kept within the eight card slots; out-of-range values go to the nearest end,
// so 9 becomes 7 and -1 becomes 0.
int clamp_player(int player) { return std::clamp(player, 0, 7); }

// A selectable whose text is drawn as it is: pad names may hold "##" or
// "%", so they are never a label or a format. The caller pushes an id.
bool plain_selectable(const char* text, bool selected) {
  // The position is read before the selectable is submitted so that the raw text is drawn over the
  // same row. The hidden "##item" label is unique only under the id the caller pushed.
  const ImVec2 pos = ImGui::GetCursorScreenPos();
  const float h = ImGui::GetTextLineHeight();
  const bool pressed = ImGui::Selectable("##item", selected, 0, ImVec2(0.0f, h));
  draw_raw_text(pos, text);
  return pressed;
}

// Searches the first eight connected pads, comparing at most the size of the GUID field. A null or
// empty GUID matches nothing.
const LauncherGamepadInfo* pad_with_guid(const char* guid) {
  if (!guid || !guid[0]) return nullptr;
  for (int i = 0; i < g_pad_count && i < 8; ++i)
    if (strncmp(g_pads[i].guid, guid, sizeof g_pads[i].guid) == 0) return &g_pads[i];
  return nullptr;
}

// Expects a non-null name. An empty name and the literal "Gamepad" are both shown as "Controller"
// in source lists.
bool empty_or_generic(const char* name) { return !name[0] || strcmp(name, "Gamepad") == 0; }

}  // namespace

// [SECTION] Row of cards

CardRow controller_card_row(int visible, float gap, float available) {
  // Fits as many columns of 300-unit cards as the gaps allow, capped at the number of players. For
  // example, available 940 and gap 20 give (20 + 940) / 320 = 3 columns, each (940 - 40) / 3 = 300
  // wide. With 2 players the count is capped to 2, so each card is 460 wide.
  const int n = std::clamp(visible, 1, 8);
  int c = static_cast<int>((gap + available) / (300.0f + gap));
  c = std::clamp(c, 1, n);
  float w = (available - static_cast<float>(c - 1) * gap) / static_cast<float>(c);
  // When the width is tiny or negative, each card takes the whole available width instead.
  if (w < 1.0f) w = available;
  return CardRow{c, w};
}

// The outer child has a transparent background, so only the bordered child inside
// draw_player_panel shows.
void draw_controllers_row(LauncherModel* m, const LauncherTheme& th) {
  if (!m) return;
  const int n = std::clamp(launcher_model_visible_player_count(m), 1, 8);
  const float g = th.pad_x;
  const CardRow row = controller_card_row(n, g, ImGui::GetContentRegionAvail().x);
  for (int i = 0; i < n; ++i) {
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    char id[16];
    snprintf(id, sizeof id, "pc%d", i);
    ImGui::BeginChild(id, ImVec2(row.card_width, 0.0f), ImGuiChildFlags_AutoResizeY);
    draw_player_panel(m, th, i, row.card_width);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    // No spacing follows the last card. After every `columns` cards a gap-high dummy starts a new
    // row; otherwise the next card stays on the same line.
    if (i + 1 == n) break;
    if ((i + 1) % row.columns == 0)
      ImGui::Dummy(ImVec2(0.0f, g));
    else
      ImGui::SameLine(0.0f, g);
  }
}

void panel_controller_draw(LauncherModel* m, const LauncherTheme* th) {
  // When players_hidden is set, the whole row is skipped.
  if (!m || !th || m->players_hidden) return;
  draw_controllers_row(m, *th);
}

// [SECTION] Local net-play seat

long long controller_local_seat(const LauncherModel* m) {
  // Returns a 1-based seat number. It is 1 whenever there is no net-play table or no context in
  // it.
  const RecompLauncherCNetplayCallbacks* t = m ? m->netplay : nullptr;
  if (!t || !t->user_data) return 1;
  // Asked every frame, in a room or not: a match settled without one (an
  // automatch) has a seat too. The member walk below stays within the
  // room's cap whatever count the game reports.
  if (t->get_match) {
    NetplayLaunchRecord rec;
    memset(&rec, 0, sizeof rec);
    // The record's seat is 0-based, so seat 0 shows as 1. A record that is not ready, or has a
    // negative seat, falls through to the name search.
    if (t->get_match(t->user_data, &rec) && rec.ready && rec.seat >= 0)
      return static_cast<long long>(rec.seat) + 1;
  }
  // The player's own name, else the game's default name (which may be null).
  char name[64];
  launcher_copy_utf8(name, sizeof name, m->settings.player_name);
  // The game's default name is used only when the player set no name of their own.
  if (!name[0] && t->local_player_name) launcher_copy_utf8(name, sizeof name, t->local_player_name(t->user_data));
  if (!name[0] || !t->member_count || !t->member_at) return 1;
  // The member count is clamped to the room record cap, whatever count the game reports.
  const int count = np_count(t, &RecompLauncherCNetplayCallbacks::member_count, kNpRoomRecords);
  for (int i = 0; i < count; ++i) {
    LobbyMember member;
    if (!np_fetch_member(t, i, &member) || !member.name[0]) continue;
    if (strcmp(member.name, name) != 0) continue;
    // A member's own slot is preferred. Without one, its position in the member list is used; both
    // are 0-based.
    return (member.slot >= 0 ? static_cast<long long>(member.slot) : i) + 1;
  }
  return 1;
}

// [SECTION] Card

void controller_card_title(const LauncherModel* m, int player, char* out, size_t size) {
  char raw[96];
  // Player 0 shows the local net-play seat instead of its index, for example "PLAYER 3 / NETPLAY".
  // Every other card shows its own 1-based number.
  if (player == 0 && m->netplay_available)
    snprintf(raw, sizeof raw, "%s %lld / %s", T("PLAYER"), controller_local_seat(m), T("NETPLAY"));
  else
    snprintf(raw, sizeof raw, "%s %d", T("PLAYER"), player + 1);
  // The joined title is passed through the translator again, then copied with a bound on the
  // output size.
  launcher_copy_utf8(out, size, T(raw));
}

namespace {

// Falls back to the generic pad picture when the profile has no analog picture. The digital
// picture is chosen for pad mode 2, or for a keyboard player when the profile lists no modes.
const LauncherTexture& card_picture(const LauncherModel* m, int player) {
  const SystemProfile* prof = m->profile;
  if (!prof || !prof->pad_image_analog) return g_pad;
  const bool no_mode_list = !prof->pad_modes || prof->pad_mode_count <= 0;
  const bool digital = m->settings.pad_mode[player] == 2 ||
                       (m->settings.player_source[player] == 1 && no_mode_list);
  return digital ? g_pad_digital : g_pad_analog;
}

// Scales the texture to fit a 120 x 78 box, keeping its aspect, and centres it in the available
// width. For example, a 240 x 120 texture gives k = min(0.5, 0.65) = 0.5, so it is drawn at 120 x
// 60.
void draw_picture(const LauncherTexture& tex, float avail) {
  constexpr float kBoxW = 120.0f, kBoxH = 78.0f;
  if (tex.id == 0 || tex.width <= 0 || tex.height <= 0) {
    if (avail > kBoxW) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - kBoxW) / 2.0f);
    // A texture that is missing or empty still takes up the box, so cards keep the same height.
    ImGui::Dummy(ImVec2(kBoxW, kBoxH));
    return;
  }
  const float pw = static_cast<float>(tex.width), ph = static_cast<float>(tex.height);
  const float k = std::min(kBoxW / pw, kBoxH / ph);
  if (avail - pw * k > 0.0f) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - pw * k) / 2.0f);
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(tex.id)), ImVec2(pw * k, ph * k),
               ImVec2(0, 0), ImVec2(1, 1));
}

void draw_pad_modes(LauncherModel* m, const LauncherTheme& th, int player, float avail) {
  struct Option {
    int mode;
    const char* label;
  };
  // Takes at most eight modes from the profile. Without a profile list, the fixed pair Analog (1)
  // and D-Pad (2) is used.
  Option options[8];
  int count = 0;
  const SystemProfile* prof = m->profile;
  const bool own_list = prof && prof->pad_modes && prof->pad_mode_count > 0;
  if (own_list) {
    for (int i = 0; i < prof->pad_mode_count && i < 8; ++i)
      options[count++] = {prof->pad_modes[i].id, prof->pad_modes[i].label ? prof->pad_modes[i].label : ""};
  } else {
    options[count++] = {1, "Analog"};
    options[count++] = {2, "D-Pad"};
  }
  const bool keyboard = m->settings.player_source[player] == 1;
  // Buttons share the width minus 4-unit gaps. For example, 280 with two options gives (280 - 4) /
  // 2 = 138 each.
  const float w = (avail - static_cast<float>(count - 1) * 4.0f) / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    if (i > 0) ImGui::SameLine(0.0f, 4.0f);
    // With the fixed pair, Analog is locked for a keyboard player. A profile's own list is never
    // locked.
    const bool locked = !own_list && keyboard && options[i].mode == 1;
    const bool current = options[i].mode == m->settings.pad_mode[player];
    ImGui::PushID(i);
    if (locked) {
      ImGui::PushStyleColor(ImGuiCol_Button, th_vec(th.control));
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, th_vec(th.control));
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, th_vec(th.control));
      ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text_dim));
    } else if (current) {
      ImGui::PushStyleColor(ImGuiCol_Button, th_vec(th.accent));
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, th_vec(th.accent));
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, th_vec(th.accent));
      ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.on_accent));
    } else {
      ImGui::PushStyleColor(ImGuiCol_Button, th_vec(th.control));
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, th_vec(th.control_hover));
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, th_vec(th.accent));
      ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.text));
    }
    ImGui::BeginDisabled(locked);
    // The label is the game's: drawn as text, never parsed for "##".
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const bool pressed = ImGui::Button("##mode", ImVec2(w, 28.0f));
    const ImVec2 ts = ImGui::CalcTextSize(options[i].label, nullptr, false);
    draw_raw_text(ImVec2(pos.x + std::max(0.0f, (w - ts.x) / 2.0f), pos.y + (28.0f - ts.y) / 2.0f),
                  options[i].label);
    ImGui::EndDisabled();
    // Each of the three branches pushes exactly four colours.
    ImGui::PopStyleColor(4);
    ImGui::PopID();
    // Pressing a locked button is ignored even if the disabled state let the press through.
    if (pressed && !locked) launcher_model_set_pad_mode(m, player, options[i].mode);
  }
  ImGui::Dummy(ImVec2(0.0f, 6.0f));
}

void draw_status(const LauncherModel* m, const LauncherTheme& th, int player, float half) {
  const bool connected = m->settings.player_source[player] != 0;
  const char* text = T(connected ? "connected" : "not assigned");
  const float line = ImGui::GetTextLineHeight();
  const float tw = ImGui::CalcTextSize(text).x;
  // Centres the dot, an 8-unit gap and the text within half the card; the 18 added to the text
  // width is the 10-unit dot box plus that gap. Text wider than the half gives a negative offset
  // and shifts the status left.
  const float dx = (half - (tw + 18.0f)) / 2.0f;
  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + dx);
  // Centres the line vertically in the 32-unit row that matches the Configure button.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (32.0f - line) / 2.0f);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 centre(p.x + 5.0f, p.y + line / 2.0f);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const LauncherColor& col = connected ? th.good : th.text_dim;
  if (connected)
    dl->AddCircleFilled(centre, 5.0f, th_u32(col));
  else
    dl->AddCircle(centre, 5.0f, th_u32(col), 0, 1.5f);
  ImGui::Dummy(ImVec2(10.0f, line));
  ImGui::SameLine(0.0f, 8.0f);
  ImGui::PushStyleColor(ImGuiCol_Text, th_vec(col));
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

}  // namespace

void draw_player_panel(LauncherModel* m, const LauncherTheme& th, int player, float width) {
  if (!m) return;
  player = clamp_player(player);
  char title[96];
  controller_card_title(m, player, title, sizeof title);
  char id[16];
  snprintf(id, sizeof id, "player%d", player);
  if (ImGui::BeginChild(id, ImVec2(width, 0.0f), ImGuiChildFlags_Border | ImGuiChildFlags_AutoResizeY)) {
    eyebrow_tracked(title);
    const float w = ImGui::GetContentRegionAvail().x;
    draw_picture(card_picture(m, player), w);
    ImGui::Dummy(ImVec2(0.0f, 6.0f));
    // The model keeps a pad mode for the first two players only, so later
    // cards would change the second player's mode: they show no line.
    if (m->pad_modes_offered && m->profile_pad_modes && player < 2) draw_pad_modes(m, th, player, w);
    ImGui::SetNextItemWidth(w);
    if (ImGui::BeginCombo("##src", T(launcher_model_player_src_label(m, player)))) {
      draw_source_selectables(m, player);
      ImGui::EndCombo();
    }
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    // The card width is split between the Configure button and the status, with a pad_y gap
    // between them.
    const float half = (w - th.pad_y) / 2.0f;
    if (ImGui::Button(T("Configure"), ImVec2(half, 32.0f))) launcher_model_open_config(m, player);
    ImGui::SameLine(0.0f, th.pad_y);
    draw_status(m, th, player, half);
    // Only players below the model's pak port count get a pak kind picker.
    if (player < launcher_model_pak_ports(m)) {
      ImGui::Dummy(ImVec2(0.0f, 6.0f));
      pak_kind_picker(m, player, w);
    }
  }
  ImGui::EndChild();
}

// [SECTION] Source list

int controller_source_entries(const LauncherModel* m, int player, SourceEntry* out, int capacity) {
  // PSX pads with known bindings come first, connected or not. Next comes the player's own pad if
  // it is not listed yet, then every connected pad. Entries are unique by GUID, the first one
  // wins, and the list holds at most min(capacity, kMaxSourceEntries) entries.
  if (!m || !out) return 0;
  player = clamp_player(player);
  const int cap = std::min(capacity, kMaxSourceEntries);
  int n = 0;
  auto add = [&](const char* guid, const char* name, int instance, bool connected) {
    // Entries with an empty GUID are dropped, and so are entries added once the list is full.
    if (!guid[0] || n >= cap) return;
    for (int i = 0; i < n; ++i)
      if (strcmp(out[i].guid, guid) == 0) return;
    SourceEntry& e = out[n++];
    memset(&e, 0, sizeof e);
    launcher_copy_utf8(e.guid, sizeof e.guid, guid);
    launcher_copy_utf8(e.name, sizeof e.name, empty_or_generic(name) ? "Controller" : name);
    e.instance_id = instance;
    e.connected = connected ? 1 : 0;
  };
  if (console_is(m, "psx")) {
    const int known = launcher_binds_psx_known_count();
    for (int i = 0; i < known; ++i) {
      char guid[40] = {0}, name[64] = {0};
      if (!launcher_binds_psx_known_at(i, guid, sizeof guid, name, sizeof name)) continue;
      // Forces termination in case the callee filled either buffer to the end.
      guid[sizeof guid - 1] = 0;
      name[sizeof name - 1] = 0;
      if (!guid[0]) continue;
      const LauncherGamepadInfo* pad = pad_with_guid(guid);
      if (pad) {
        // A connected pad's live name replaces the stored name, unless the stored name is custom
        // or the live name is generic.
        if (!launcher_binds_psx_name_is_custom(guid) && !empty_or_generic(pad->name))
          launcher_copy_utf8(name, sizeof name, pad->name);
        add(guid, name, pad->instance_id, true);
      } else {
        add(guid, name, 0, false);
      }
    }
    const char* own = m->settings.pad_guid[player];
    if (m->settings.player_source[player] == 2 && own[0]) {
      char guid[40];
      launcher_copy_utf8(guid, sizeof guid, own);
      const LauncherGamepadInfo* pad = pad_with_guid(guid);
      // A connected pad gives its live instance id. A disconnected one uses the id stored in the
      // model and is listed as disconnected.
      add(guid, m->pad_name[player], pad ? pad->instance_id : m->pad_instance_id[player], pad != nullptr);
    }
  }
  for (int i = 0; i < g_pad_count && i < 8; ++i) {
    char guid[40], name[64];
    launcher_copy_utf8(guid, sizeof guid, g_pads[i].guid);
    launcher_copy_utf8(name, sizeof name, g_pads[i].name);
    add(guid, name, g_pads[i].instance_id, true);
  }
  return n;
}

namespace {

// Another visible player already holds the pad with this GUID.
bool held_by_other(const LauncherModel* m, int player, const char* guid) {
  // Only visible players are checked, so a pad held by a hidden player stays selectable.
  const int visible = launcher_model_visible_player_count(m);
  for (int q = 0; q < visible && q < 8; ++q) {
    if (q == player || m->settings.player_source[q] != 2) continue;
    const char* g = m->settings.pad_guid[q];
    if (g[0] && strncmp(g, guid, sizeof m->settings.pad_guid[q]) == 0) return true;
  }
  return false;
}

bool player_pad_is(const LauncherModel* m, int player, const char* guid) {
  const char* g = m->settings.pad_guid[player];
  return m->settings.player_source[player] == 2 && g[0] &&
         strncmp(g, guid, sizeof m->settings.pad_guid[player]) == 0;
}

// Runs the console's follow-up after a gamepad is picked. For SNES the player number passed is
// 1-based; other consoles get no follow-up.
void after_gamepad_choice(LauncherModel* m, int player) {
  if (console_is(m, "psx")) {
    launcher_binds_apply_psx_pad_profile(m, player);
    launcher_binds_refresh(m);
  } else if (console_is(m, "n64")) {
    launcher_binds_refresh(m);
  } else if (console_is(m, "snes")) {
    launcher_binds_apply_snes_pad_profile(m, player + 1);
    launcher_binds_refresh(m);
  }
}

}  // namespace

void draw_source_selectables(LauncherModel* m, int player) {
  if (!m) return;
  player = clamp_player(player);
  const bool psx = console_is(m, "psx");
  const int source = m->settings.player_source[player];
  int item = 0;
  ImGui::PushID(item++);
  if (plain_selectable(T("None"), source == 0)) {
    launcher_model_set_source(m, player, 0, 0, nullptr, nullptr);
    if (psx) launcher_binds_refresh(m);
  }
  ImGui::PopID();
  // When player 0 is offered a mouse, there are two keyboard entries, told apart by mouse_enabled.
  // Every other player gets one keyboard entry.
  if (player == 0 && m->mouse_offered) {
    ImGui::PushID(item++);
    if (plain_selectable(T("Keyboard + Mouse"), source == 1 && m->settings.mouse_enabled))
      launcher_model_set_mouse_source(m, 1);
    ImGui::PopID();
    ImGui::PushID(item++);
    if (plain_selectable(T("Keyboard"), source == 1 && !m->settings.mouse_enabled))
      launcher_model_set_mouse_source(m, 0);
    ImGui::PopID();
  } else {
    ImGui::PushID(item++);
    if (plain_selectable(T("Keyboard"), source == 1)) {
      launcher_model_set_source(m, player, 1, 0, nullptr, nullptr);
      if (psx) launcher_binds_refresh(m);
    }
    ImGui::PopID();
  }

  bool any = false;
  ImGui::PushID("pads");
  // NES lists connected pads directly. The current one is matched by the stored pad index, which
  // is the instance id plus one with 0 meaning none; when that index is 0, the GUID is compared
  // instead.
  if (console_is(m, "nes")) {
    for (int i = 0; i < g_pad_count && i < 8; ++i) {
      const LauncherGamepadInfo& pad = g_pads[i];
      const int plus1 = m->settings.pad_index[player];
      const char* g = m->settings.pad_guid[player];
      const bool selected =
          source == 2 && (plus1 != 0 ? pad.instance_id + 1 == plus1
                                     : (g[0] && strncmp(g, pad.guid, sizeof pad.guid) == 0));
      char name[64], guid[40];
      launcher_copy_utf8(name, sizeof name, pad.name);
      launcher_copy_utf8(guid, sizeof guid, pad.guid);
      ImGui::PushID(i);
      if (plain_selectable(name, selected))
        launcher_model_set_source(m, player, 2, pad.instance_id, name, guid);
      ImGui::PopID();
      any = true;
    }
  } else {
    // Other consoles use the merged source list; a pad another visible player already holds is
    // shown disabled.
    SourceEntry entries[kMaxSourceEntries];
    const int n = controller_source_entries(m, player, entries, kMaxSourceEntries);
    for (int i = 0; i < n; ++i) {
      const SourceEntry& e = entries[i];
      char joined[192], label[96];
      if (e.connected)
        snprintf(joined, sizeof joined, "%s", e.name);
      else
        snprintf(joined, sizeof joined, "%s %s", e.name, T("(disconnected)"));
      // The label is cut to fit its 96-byte buffer.
      launcher_copy_utf8(label, sizeof label, joined);  // the cut ends on a whole character
      const bool disabled = held_by_other(m, player, e.guid);
      ImGui::PushID(i);
      ImGui::BeginDisabled(disabled);
      const bool chosen = plain_selectable(label, player_pad_is(m, player, e.guid));
      ImGui::EndDisabled();
      ImGui::PopID();
      if (chosen && !disabled) {
        launcher_model_set_source(m, player, 2, e.instance_id, e.name, e.guid);
        after_gamepad_choice(m, player);
      }
      any = true;
    }
  }
  // With no pad to list, a disabled placeholder row is shown instead.
  if (!any) {
    ImGui::BeginDisabled();
    plain_selectable(T("(no gamepad connected)"), false);
    ImGui::EndDisabled();
  }
  ImGui::PopID();
}

// [SECTION] Pak kind picker

void pak_kind_picker(LauncherModel* m, int player, float width) {
  if (!m) return;
  const bool on = launcher_model_tpak_enabled(m, player);
  ImGui::PushID("pak");
  ImGui::SetNextItemWidth(width);
  // The combo shows kPakKinds[1] while the transfer pak is on and kPakKinds[0] otherwise. Picking
  // the other entry toggles it, and picking the current entry does nothing.
  if (ImGui::BeginCombo("##pakkind", T(on ? kPakKinds[1].name : kPakKinds[0].name))) {
    for (int k = 0; k < 2; ++k) {
      const bool selected = (k == 1) == on;
      ImGui::PushID(k);
      if (plain_selectable(T(kPakKinds[k].name), selected) && !selected)
        launcher_model_toggle_tpak(m, player);
      ImGui::PopID();
    }
    ImGui::EndCombo();
  }
  ImGui::PopID();
}
