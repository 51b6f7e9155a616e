// The lobby room page: seat tables with drag-and-drop seat moves, kick
// buttons and the second player's memory-card switch, the notes about
// spectators, firmware and seat swaps, and the room chat beside them.
//
// [SECTION] Seat drops
// [SECTION] Seat row
// [SECTION] Room page
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "launcher/emoji_text.h"
#include "launcher/netplay_ui.h"
#include "recompui_services.h"

using NpTable = RecompLauncherCNetplayCallbacks;

namespace {

// Payload type shared by the drag source and the drop target in draw_lobby_seat_row. Its data is
// one 32-bit global slot.
constexpr const char* kSlotPayload = "NETPLAY_MEMBER_SLOT";
// Each seat row is 42 pixels tall; cells centre their text within it.
constexpr float kSeatRowH = 42.0f;

// The table holding global slot, and the row within it; null when none.
// 64-bit: the game chooses the bases.
const LobbySeatView* find_slot(const LobbySeatView* views, int count, int64_t slot, int* row) {
  // Returns the first view whose range holds the slot. For example, views at base 0 with 4 rows
  // and base 100 with 2 rows map slot 101 to the second view, row 1, and slot 5 to null.
  for (int i = 0; i < count; ++i) {
    // The subtraction is done in 64 bits so bases far from the slot do not overflow.
    const int64_t r = slot - (int64_t)views[i].base;
    if (r >= 0 && r < views[i].count) {
      if (row) *row = (int)r;
      return &views[i];
    }
  }
  return nullptr;
}

// The local card of the psx profile can be brought to a match: slot 1 is on
// and its card, when one was looked at, is formatted.
bool local_card_usable(const LauncherModel* m) {
  if (m->settings.memcard_enabled[0] != 1) return false;
  // Counts as usable when no path is set, when the card was not inspected, or when it was
  // inspected and found formatted.
  return !m->settings.memcard_path[0][0] || !m->memcard_inspected[0] || m->memcard_formatted[0];
}

}  // namespace

// [SECTION] Seat drops

bool np_read_slot_payload(const void* data, int size, int32_t* slot) {
  // Only a payload of exactly one 32-bit slot is ours.
  if (!data || !slot || size != (int)sizeof(int32_t)) return false;
  // Copying avoids relying on the alignment of the payload buffer.
  memcpy(slot, data, sizeof *slot);
  return true;
}

// Turns a drag from global slot src to dst into a move_member, request_seat or request_seat_swap
// call. The choice depends on who was dragged, whether the local user hosts, whether
// host_may_spectate holds, and whether either end is the spectator table. Failures and refusals
// are written into netplay_status.
void np_seat_drop(LauncherModel* m, const NpTable* t, const LobbySeatView* views, int view_count,
                  int src, int dst) {
  // A drop onto the row it came from does nothing.
  if (!m || !t || !views || view_count <= 0 || src == dst) return;
  int src_row = 0, dst_row = 0;
  const LobbySeatView* sv = find_slot(views, view_count, src, &src_row);
  const LobbySeatView* dv = find_slot(views, view_count, dst, &dst_row);
  // Slots outside every view are ignored.
  if (!sv || !dv) return;
  const LobbyMember& who = sv->members[src_row];
  const bool dst_taken = dv->occupied[dst_row] != 0;
  const LobbyMember& there = dv->members[dst_row];
  const char* prefix = dv->prefix ? dv->prefix : "";
  // Labels are 1-based: a drop onto row 0 of the "P" table reads "P1".
  const int label_n = dst_row + 1;
  const bool may_spectate = np_call(t, &NpTable::host_may_spectate, 0) != 0;

  // The local user counts as host when their own occupied row is flagged host in any view, or when
  // the game says so.
  bool is_host = false;
  for (int i = 0; i < view_count && !is_host; ++i)
    for (int r = 0; r < views[i].count; ++r)
      if (views[i].occupied[r] && views[i].members[r].is_self && views[i].members[r].is_host)
        is_host = true;
  is_host = is_host || np_call(t, &NpTable::is_lobby_host, 0) != 0;

  // A nonzero return from move_member is treated as failure and reported with both the member's
  // name and the target label.
  auto move = [&]() {
    if (np_call(t, &NpTable::move_member, -1, src, dst) != 0)
      np_format(m->netplay_status, sizeof m->netplay_status, "Could not move %s to %s%d.", who.name,
                prefix, label_n);
  };
  // A swap request onto an occupied row; quiet_if_missing: nothing happens
  // when the game cannot ask.
  auto swap = [&](bool quiet_if_missing) {
    // Without the swap callback, the quiet form says nothing; the other form reports the target as
    // taken.
    if (!np_offered(t, &NpTable::request_seat_swap)) {
      if (!quiet_if_missing)
        np_format(m->netplay_status, sizeof m->netplay_status, "%s%d is taken.", prefix, label_n);
      return;
    }
    if (np_call(t, &NpTable::request_seat_swap, -1, dst) != 0)
      np_format(m->netplay_status, sizeof m->netplay_status, "Could not ask %s to swap seats.",
                there.name);
  };
  // A nonzero return from request_seat is reported as the host refusing the seat.
  auto seat = [&]() {
    if (np_call(t, &NpTable::request_seat, -1, dst) != 0)
      np_format(m->netplay_status, sizeof m->netplay_status,
                "Could not move to %s%d (seat refused by the host).", prefix, label_n);
  };
  // Swap onto a taken row, ask for an empty one.
  auto swap_or_seat = [&](bool quiet_if_missing) {
    if (dst_taken)
      swap(quiet_if_missing);
    else
      seat();
  };
  const char* kHostStays = "This room cannot run the match with the host in the spectator table.";

  // Another member can only be moved by move_member. When that callback is missing, the drop is
  // silently dropped.
  if (!who.is_self) {
    if (np_offered(t, &NpTable::move_member)) move();
    return;
  }
  const bool from_seats = !sv->spectator_table;
  const bool onto_seats = !dv->spectator_table;
  // A non-host asks for empty rows and asks to swap for taken ones. A swap within the seats is
  // quiet when unsupported. Taking the host's seat from the spectator table is refused with
  // kHostStays unless the host may spectate.
  if (!is_host) {
    if (!dst_taken) {
      seat();
    } else if (from_seats && onto_seats) {
      swap(true);
    } else if (!from_seats && there.is_host) {
      if (may_spectate)
        swap(false);
      else
        np_copy_line(m->netplay_status, sizeof m->netplay_status, kHostStays);
    } else {
      swap(false);
    }
    return;
  }
  // A host moving within the seat table swaps or asks, quietly when swaps are unsupported.
  if (from_seats && onto_seats) {
    swap_or_seat(true);
    return;
  }
  // When the host may spectate, a drop that involves the spectator table uses a direct move when
  // offered, otherwise a swap or seat request.
  if (may_spectate) {
    if (np_offered(t, &NpTable::move_member))
      move();
    else
      swap_or_seat(false);
    return;
  }
  // Otherwise the host may not land in the spectator table, including a move within it.
  if (!onto_seats) {
    np_copy_line(m->netplay_status, sizeof m->netplay_status, kHostStays);
    return;
  }
  // What remains is the host moving from the spectator table onto the seats.
  swap_or_seat(false);
}

// [SECTION] Seat row

namespace {

// Three 14-pixel horizontal lines, 4 pixels apart, centred on the given point.
void draw_grip(ImVec2 centre, ImU32 colour) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  for (int i = -1; i <= 1; ++i) {
    const float y = centre.y + 4.0f * (float)i;
    dl->AddLine(ImVec2(centre.x - 7.0f, y), ImVec2(centre.x + 7.0f, y), colour, 1.5f);
  }
}

void draw_memcard_icon(ImVec2 p, ImVec2 size, ImU32 fill, ImU32 outline) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 a(p.x + 6.0f, p.y + 1.0f), b(p.x + size.x - 6.0f, p.y + size.y - 1.0f);
  if (fill) dl->AddRectFilled(a, b, fill, 2.0f);
  dl->AddRect(a, b, outline, 2.0f);
  dl->AddLine(ImVec2(a.x + 3.0f, a.y + 4.0f), ImVec2(b.x - 3.0f, a.y + 4.0f), outline);
}

// Draws P2's memory-card switch after the name. It shows whether P2's card is in, who may click
// it, and a tooltip explaining the current state.
void draw_p2_memcard(LauncherModel* m, const LauncherTheme& th, const NpTable* t,
                     const LobbyMember& who, bool is_host) {
  const bool mine = who.is_self != 0;
  // When the game has no guest_memcards_allowed callback, guest cards count as allowed.
  const bool allowed = !np_offered(t, &NpTable::guest_memcards_allowed) ||
                       np_call(t, &NpTable::guest_memcards_allowed, 0) != 0;
  const bool capable = who.memcard_capable != 0, has_card = who.has_memcard != 0;
  const bool offered = who.memcard_offered != 0;
  // The card is in only when P2's launcher can bring one, has one, offers it, and guest cards are
  // allowed.
  const bool card_in = capable && has_card && allowed && offered;
  bool clickable;
  // With a card, P2 can toggle their own offer, and the host can click while guest cards are off
  // or P2 is offering. Without one, only the host can click, and only to allow guest cards.
  if (capable && has_card)
    clickable = mine || (is_host && (!allowed || offered));
  else
    clickable = is_host && !allowed;

  ImGui::SameLine(0.0f, 10.0f);
  const float line_h = ImGui::GetTextLineHeight();
  // Centres the 18-pixel icon on a text line. For example, a 16-pixel line moves it up 1 pixel.
  ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (line_h - 18.0f) * 0.5f);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const bool clicked = ImGui::InvisibleButton("##p2_memcard", ImVec2(26.0f, 18.0f));
  const bool hovered = ImGui::IsItemHovered();
  // A card that is in is filled with the accent colour, stronger on hover. A card that exists, or
  // a capable launcher blocked by the host, gets a text-coloured outline. Anything else gets a
  // border-coloured outline.
  if (card_in) {
    draw_memcard_icon(p, ImVec2(26.0f, 18.0f), th_u32(th.accent, hovered ? 0.55f : 0.35f),
                      th_u32(th.accent));
  } else if (has_card || (capable && !allowed)) {
    draw_memcard_icon(p, ImVec2(26.0f, 18.0f), 0,
                      th_u32(hovered && clickable ? th.text : th.text_dim));
  } else {
    draw_memcard_icon(p, ImVec2(26.0f, 18.0f), 0, th_u32(th.border));
  }
  if (hovered && clickable) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
  if (clicked && clickable) {
    // P2 sends the local card's usability and the inverted offer. The host sends the inverse of
    // card_in, so a click while the card is in turns guest cards off.
    if (mine)
      np_call_void(t, &NpTable::set_memcard_offer, local_card_usable(m) ? 1 : 0, offered ? 0 : 1);
    else if (is_host)
      np_call_void(t, &NpTable::set_guest_memcards_allowed, card_in ? 0 : 1);
  }
  if (!hovered) return;
  char name[64];
  // Copied into a fixed buffer so the tooltip formatting works on a bounded name.
  np_copy_line(name, sizeof name, who.name);
  char tip[512];
  const char* older = "%s's launcher cannot bring a memory card (older build).";
  if (card_in) {
    snprintf(tip, sizeof tip,
             "P2's memory card is in: %s brings their slot-1 card and it becomes\nslot 2 for "
             "everyone this match. The host's slot-2 card is not used.%s",
             name, clickable ? "\nClick to turn it off." : "");
  } else if (allowed && !capable) {
    snprintf(tip, sizeof tip, older, name);
  } else if (allowed && has_card) {
    if (mine)
      snprintf(tip, sizeof tip, "%s",
               "Bring your memory card: your slot-1 card becomes slot 2 for\neveryone this match "
               "(needed for games like Vossiker! where each\nplayer duels from their own card). "
               "Click to turn it on.");
    else
      snprintf(tip, sizeof tip,
               "%s has a memory card but has not offered it. Only %s can turn\nthat on.", name,
               name);
  } else if (allowed) {
    if (mine)
      snprintf(tip, sizeof tip, "%s",
               "No memory card enabled in your slot 1. Enable one on the\ndashboard to bring it "
               "to the match.");
    else
      snprintf(tip, sizeof tip, "%s has no slot-1 memory card to bring.", name);
  } else if (capable) {
    snprintf(tip, sizeof tip,
             "Guest memory cards are turned off by the host — the match uses the\nhost's slot "
             "choices only.%s",
             is_host ? "\nClick to allow P2's card." : "");
  } else {
    snprintf(tip, sizeof tip, older, name);
  }
  ImGui::SetTooltip("%s", tip);
}

// Draws a 34 by 34 kick cell centred horizontally, with the emoji drawn over it through the draw
// list. It is a live button only when the local host may kick this member.
void draw_kick_cell(const LauncherTheme& th, const NpTable* t, const LobbySeatView& v,
                    const LobbyMember& who, bool occupied, bool is_host, int slot, float row_top) {
  const float cell_w = ImGui::GetContentRegionAvail().x;
  ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + std::max(0.0f, (cell_w - 34.0f) * 0.5f),
                             row_top + 4.0f));
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 size(34.0f, 34.0f);
  char boot[32];
  emoji_display("\xF0\x9F\xA5\xBE", boot, sizeof boot);
  const ImVec2 ts = ImGui::CalcTextSize(boot);
  const ImVec2 text_at(p.x + (size.x - ts.x) * 0.5f, p.y + (size.y - ts.y) * 0.5f);
  // Kicking needs an occupied row whose member is not the host, a local host, and a kick_member
  // callback.
  const bool can_kick = occupied && !who.is_host && is_host && np_offered(t, &NpTable::kick_member);
  if (can_kick) {
    // The button has a hidden label, so the glyph is drawn onto the draw list after it, centred by
    // text_at.
    if (ImGui::Button("##kick", size)) np_call_void(t, &NpTable::kick_member, slot);
    ImGui::GetWindowDrawList()->AddText(text_at, ImGui::GetColorU32(ImGuiCol_Text), boot);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Kick player");
    return;
  }
  // A dummy keeps the layout of the live button while only a bordered box with the disabled-colour
  // glyph is drawn.
  ImGui::Dummy(size);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRect(p, ImVec2(p.x + size.x, p.y + size.y), th_u32(th.border),
              ImGui::GetStyle().FrameRounding, 0, 1.0f);
  dl->AddText(text_at, ImGui::GetColorU32(ImGuiCol_TextDisabled), boot);
  if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  // The first reason that applies wins: not being host is reported before an open row, and an open
  // row before the host's own row.
  const char* why = !is_host                               ? "Only the host can kick"
                    : !occupied                            ? (v.spectator_table ? "Open seat" : "Open slot")
                    : who.is_host                          ? "Cannot kick the host"
                                                           : "Kick unavailable";
  ImGui::SetTooltip("%s", why);
}

}  // namespace

// Draws one row of a seat table. The whole row is a drop target, the left handle is a drag source,
// and the remaining cells are the label, name, status, latency and kick button.
void draw_lobby_seat_row(LauncherModel* m, const LauncherTheme& th, const NpTable* t,
                         const LobbySeatView& v, int row, const LobbySeatView* views,
                         int view_count, bool is_host, float line_height) {
  // Slots are computed in 64 bits from the view's base; a row whose slot does not fit in 32 bits
  // is not drawn.
  const int64_t wide_slot = (int64_t)v.base + row;
  if (wide_slot < INT32_MIN || wide_slot > INT32_MAX) return;  // no slot the game could name
  const int slot = (int)wide_slot;
  const LobbyMember& who = v.members[row];
  const bool occupied = v.occupied[row] != 0;
  const char* prefix = v.prefix ? v.prefix : "";
  char label[16];
  snprintf(label, sizeof label, "%s%d", prefix, row + 1);
  char name[64];
  np_copy_line(name, sizeof name, who.name);

  // Slots are global across both tables, so using the slot as the ID keeps the widgets of the two
  // tables apart.
  ImGui::PushID(slot);
  ImGui::TableNextRow(0, kSeatRowH);
  ImGui::TableNextColumn();
  const float row_top = ImGui::GetCursorPosY();
  const float centre_dy = std::max(0.0f, (kSeatRowH - line_height) * 0.5f);
  // An unselectable row-wide item whose only use is to carry the drop target below.
  ImGui::Selectable("##member_row_drop", false,
                    ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap,
                    ImVec2(0.0f, kSeatRowH));
  if (ImGui::BeginDragDropTarget()) {
    if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kSlotPayload)) {
      int32_t src = 0;
      // A payload that is not exactly one 32-bit slot is ignored.
      if (np_read_slot_payload(p->Data, p->DataSize, &src))
        np_seat_drop(m, t, views, view_count, src, slot);
    }
    ImGui::EndDragDropTarget();
  }
  // The host can drag any occupied row when move_member exists. A non-host can drag only their own
  // row, and only when they can ask for a seat or a swap.
  const bool draggable =
      occupied && ((is_host && np_offered(t, &NpTable::move_member)) ||
                   (who.is_self && (np_offered(t, &NpTable::request_seat) ||
                                    np_offered(t, &NpTable::request_seat_swap))));
  // Back to the row top so the 28-pixel handle covers the first column; the drag source below is
  // attached to this handle.
  ImGui::SetCursorPosY(row_top);
  const ImVec2 handle = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##member_drag_handle", ImVec2(28.0f, kSeatRowH));
  draw_grip(ImVec2(handle.x + 14.0f, handle.y + kSeatRowH * 0.5f),
            th_u32(draggable ? th.text_dim : th.border));
  if (draggable) {
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_None)) {
      const int32_t payload = slot;
      ImGui::SetDragDropPayload(kSlotPayload, &payload, sizeof payload);
      // The drag preview repeats the row's label, name and status.
      ImGui::TextUnformatted(label);
      ImGui::SameLine(0.0f, 28.0f);
      np_text(nullptr, name);
      ImGui::SameLine(0.0f, 28.0f);
      np_text(&th.good, who.is_host ? "Host" : v.spectator_table ? "Watching" : "Connected");
      ImGui::EndDragDropSource();
    }
  }

  ImGui::TableNextColumn();
  ImGui::SetCursorPosY(row_top + centre_dy);
  ImGui::TextUnformatted(label);

  ImGui::TableNextColumn();
  ImGui::SetCursorPosY(row_top + centre_dy);
  if (occupied) {
    np_draw_country_flag(th, who.country);
    np_text(nullptr, name);
    if (!who.is_self) np_player_menu(m, th, who.id, who.name, nullptr);
    // The memory-card switch appears only on seat slot 1 of the seat table, in a psx game, when
    // the game takes memory-card offers.
    if (!v.spectator_table && slot == 1 && console_is(m, "psx") &&
        np_offered(t, &NpTable::set_memcard_offer))
      draw_p2_memcard(m, th, t, who, is_host);
  } else {
    np_text(&th.text_dim, v.spectator_table ? "Open seat" : "Open slot");
  }

  ImGui::TableNextColumn();
  ImGui::SetCursorPosY(row_top + centre_dy);
  if (!occupied)
    np_text(&th.text_dim, "Waiting");
  else if (who.is_host)
    np_text(&th.good, "Host");
  else if (v.spectator_table)
    np_text(&th.text_dim, "Watching");
  else
    np_text(&th.good, "Connected");
  // The spectator tooltip takes precedence; seated members get a BIOS tooltip only when their BIOS
  // is known.
  if (occupied && ImGui::IsItemHovered()) {
    if (v.spectator_table)
      ImGui::SetTooltip("%s", "Runs the match in sync. Its controllers do not reach the game.");
    else if (who.bios_known)
      ImGui::SetTooltip("BIOS: %s%s", who.uses_openbios ? "OpenBIOS" : "SCPH-1001",
                        who.has_scph_dump ? "" : " (no SCPH dump)");
  }

  ImGui::TableNextColumn();
  ImGui::SetCursorPosY(row_top + centre_dy);
  // Empty rows, the local user and unknown latencies show a dash.
  if (!occupied || who.is_self || who.latency_ms < 0) {
    np_text(&th.text_dim, "—");
  } else {
    char ms[32];
    snprintf(ms, sizeof ms, "%d ms", who.latency_ms);
    np_text(nullptr, ms);
  }

  ImGui::TableNextColumn();
  draw_kick_cell(th, t, v, who, occupied, is_host, slot, row_top);
  ImGui::PopID();
}

// [SECTION] Room page

namespace {

// Sets up six columns whose order must match the cells of draw_lobby_seat_row: handle, slot label,
// name, status, latency, kick.
bool begin_seat_table(const char* id, bool spectators) {
  if (!ImGui::BeginTable(id, 6,
                         ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH |
                             ImGuiTableFlags_SizingStretchProp))
    return false;
  ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32.0f);
  ImGui::TableSetupColumn("Slot", ImGuiTableColumnFlags_WidthFixed, 40.0f);
  ImGui::TableSetupColumn(spectators ? "Spectator" : "Player", ImGuiTableColumnFlags_WidthStretch,
                          1.0f);
  ImGui::TableSetupColumn("Status", ImGuiTableColumnFlags_WidthFixed, 100.0f);
  ImGui::TableSetupColumn("Latency", ImGuiTableColumnFlags_WidthFixed, 72.0f);
  ImGui::TableSetupColumn("Kick", ImGuiTableColumnFlags_WidthFixed, 56.0f);
  ImGui::TableHeadersRow();
  return true;
}

// Draws rows first up to end, exclusive. When end is not above first, only the header is drawn.
void seat_table(LauncherModel* m, const LauncherTheme& th, const NpTable* t, const char* id,
                const LobbySeatView& v, int first, int end, const LobbySeatView* views,
                int view_count, bool is_host) {
  if (!begin_seat_table(id, v.spectator_table)) return;
  const float line_h = ImGui::GetTextLineHeight();
  for (int r = first; r < end; ++r)
    draw_lobby_seat_row(m, th, t, v, r, views, view_count, is_host, line_h);
  ImGui::EndTable();
}

// Looks only at occupied seats: every seated member must have a known BIOS and an SCPH dump, and
// the first seated host decides whether OpenBIOS is in use.
void draw_firmware_note(const LauncherTheme& th, const LobbySnapshot& s) {
  int count = 0;
  bool all_dump = true, host_found = false, host_openbios = false;
  for (int i = 0; i < s.seat_count; ++i) {
    if (!s.seat_occupied[i]) continue;
    const LobbyMember& w = s.seats[i];
    ++count;
    if (!(w.bios_known && w.has_scph_dump)) all_dump = false;
    if (w.is_host && !host_found) {
      host_found = true;
      // A host with an unknown BIOS is treated as using OpenBIOS.
      host_openbios = w.bios_known ? w.uses_openbios != 0 : true;
    }
  }
  // No note when no seat is occupied, or when no seated member is the host, such as a host in the
  // spectator table.
  if (count <= 0 || !host_found) return;
  ImGui::Spacing();
  const char* kNote = "\nNote: Save states are not cross compatible with SCPH1001 and OpenBIOS sessions";
  char line[256];
  const LauncherColor* c = &th.good;
  // The host choosing OpenBIOS wins; after that, any seated member without a dump gives the
  // warning; otherwise everyone agrees on the dump.
  if (host_openbios) {
    snprintf(line, sizeof line, "Host has selected OpenBIOS for this session.%s", kNote);
  } else if (!all_dump) {
    snprintf(line, sizeof line,
             "1 or more users lacks proprietary BIOS, using OpenBIOS for this session instead.%s",
             kNote);
    c = &th.warn;
  } else {
    snprintf(line, sizeof line,
             "All users agree on proprietary BIOS SCPH1001.bin for this session.%s", kNote);
  }
  np_text_wrapped(c, line);
}

void draw_seat_area(LauncherModel* m, const LauncherTheme& th, const NpTable* t,
                    const LobbySnapshot& s) {
  const bool psx = console_is(m, "psx");
  char head[64];
  np_text(&th.link, "PLAYERS");
  ImGui::SameLine();
  snprintf(head, sizeof head, "  %d / %d seated", s.occupied_count, s.seat_count);
  np_text(&th.text_dim, head);
  if (m->netplay_status[0]) {
    char status[sizeof m->netplay_status];
    np_copy_line(status, sizeof status, m->netplay_status);
    ImGui::PushStyleColor(ImGuiCol_Text, th_vec(th.warn));
    ImGui::TextWrapped("%s", status);
    ImGui::PopStyleColor();
  }
  ImGui::Spacing();

  // Both tables share one views array so a drag can cross between them. Seats start at slot 0 with
  // prefix "P"; spectators start at spectator_base with prefix "S".
  LobbySeatView views[2];
  int view_count = 1;
  views[0] = LobbySeatView{s.seats, s.seat_occupied, s.seat_count, 0, false, "P"};
  const bool spectator_table = s.spectator_capacity > 0;
  if (spectator_table) {
    views[1] = LobbySeatView{s.spectators, s.spectator_occupied, s.spectator_capacity,
                             s.spectator_base, true, "S"};
    view_count = 2;
  }
  const bool is_host = s.is_host != 0;
  if (s.link_mode) {
    np_text(&th.accent, "PSX-Link lobby");
    ImGui::SameLine();
    np_text(&th.text_dim, " — two linked consoles, 2 players each");
    np_text(&th.text_dim, "Console A — Players 1 & 2");
    // In link mode the seat view is split into rows 0–1 and rows 2 up to the smaller of the seat
    // count and 4. With fewer than 3 seats, the second table has no rows.
    seat_table(m, th, t, "lobby_players_a", views[0], 0, 2, views, view_count, is_host);
    ImGui::Spacing();
    np_text(&th.text_dim, "Console B — Players 3 & 4");
    seat_table(m, th, t, "lobby_players_b", views[0], 2, std::min(s.seat_count, 4), views,
               view_count, is_host);
    // Console B counts as empty when there is no seat 3 at all, or when seat 3 is free and seat 4
    // either does not exist or is free too.
    if (s.seat_count < 3 || (!s.seat_occupied[2] && (s.seat_count == 3 || !s.seat_occupied[3])))
      np_text(&th.text_dim, "Console B is empty — the match will start as a standard 2-player race.");
  } else {
    if (spectator_table) np_text(&th.text_dim, "Players");
    seat_table(m, th, t, "lobby_players", views[0], 0, s.seat_count, views, view_count, is_host);
  }

  // The sentence about P2's card is shown under the same four conditions that mark the card as in,
  // in draw_p2_memcard.
  if (psx && s.seat_count > 1 && s.seat_occupied[1] && np_offered(t, &NpTable::set_memcard_offer)) {
    const LobbyMember& p2 = s.seats[1];
    const bool allowed = !np_offered(t, &NpTable::guest_memcards_allowed) ||
                         np_call(t, &NpTable::guest_memcards_allowed, 0) != 0;
    if (p2.memcard_capable && p2.has_memcard && p2.memcard_offered && allowed) {
      char line[160];
      np_format(line, sizeof line,
                "P2 (%s) brings their memory card — it is slot 2 for everyone this match.",
                p2.name);
      np_text_wrapped(&th.text_dim, line);
    }
  }

  if (spectator_table) {
    ImGui::Spacing();
    np_text(&th.text_dim, "Spectators");
    seat_table(m, th, t, "lobby_spectators", views[1], 0, s.spectator_capacity, views, view_count,
               is_host);
    bool host_watching = false;
    // The host may be sitting in any spectator row, so every row is checked.
    for (int i = 0; i < s.spectator_capacity; ++i)
      host_watching = host_watching || (s.spectator_occupied[i] && s.spectators[i].is_host);
    if (host_watching)
      np_text_wrapped(&th.text_dim,
                      is_host ? "You are hosting from the spectator table: you keep save states "
                                "and the host controls; your controller is not in the game."
                              : "The host is spectating and still runs the match.");
  }

  if (psx && s.seat_count > 0) draw_firmware_note(th, s);

  // 1 is shown as waiting and -1 as a refusal that needs OK before it is acknowledged; 2 is
  // acknowledged at once without a message.
  const int own_swap = np_call(t, &NpTable::own_swap_state, 0);
  if (own_swap == 1) {
    np_text(&th.text_dim, "Waiting for the other player to accept the seat swap…");
  } else if (own_swap == -1) {
    np_text(&th.warn, "That player kept their seat.");
    ImGui::SameLine();
    if (ImGui::SmallButton("OK##swapres")) np_call_void(t, &NpTable::ack_swap_result);
  } else if (own_swap == 2) {
    np_call_void(t, &NpTable::ack_swap_result);
  }

  // Rounds up for display: 2.3 seconds left reads "3 s".
  const double left = np_swap_decline_until() - np_clock_seconds();
  if (left > 0.0) {
    char line[96];
    snprintf(line, sizeof line, "Declining seat requests for another %d s.", (int)left + 1);
    np_text(&th.text_dim, line);
  }

  // The drag hint is shown only to a host who can move or kick. The wording depends on whether a
  // spectator table exists.
  if (is_host && (np_offered(t, &NpTable::move_member) || np_offered(t, &NpTable::kick_member)))
    np_text(&th.text_dim,
            spectator_table
                ? "Drag a row to move a player; drag between the tables to move somebody in or out "
                  "of play."
                : "Drag a row to move a player to another seat.");
}

// Uses the shared chat panel when all three lobby chat callbacks exist; otherwise it draws a
// static CHAT heading and note.
void draw_side_area(LauncherModel* m, const LauncherTheme& th, const NpTable* t) {
  if (np_offered(t, &NpTable::lobby_chat_send) && np_offered(t, &NpTable::lobby_chat_count) &&
      np_offered(t, &NpTable::lobby_chat_line_at)) {
    const ChatPanelIo io{t->user_data, t->lobby_chat_send, t->lobby_chat_count,
                         t->lobby_chat_line_at};
    draw_chat_panel(m, th, io, "lobby_chat", "CHAT", "Say hello — everyone in the room sees this.",
                    "Message the lobby…", "Chat is not available in this room.",
                    m->lobby_chat_draft, &m->lobby_chat_seen, &m->lobby_chat_refocus);
    return;
  }
  np_text(&th.link, "CHAT");
  ImGui::Spacing();
  np_text_wrapped(&th.text_dim, "This build does not have lobby chat.");
}

}  // namespace

// Pumps the table, reports this PC's memory card, launches when a match is ready, and otherwise
// draws the seat area and chat. The layout is side by side when wide and stacked when narrow.
void draw_lobby(LauncherModel* model, const LauncherTheme& th) {
  LauncherModel* m = model;
  const NpTable* t = np_table(m);
  if (!t) return;
  np_view_size_selector(m);
  np_call_void(t, &NpTable::pump);
  np_ingest_last_error(m, t);
  const bool psx = console_is(m, "psx");
  // Reports the local card's usability every frame, passing -1 as the second value where a click
  // in draw_p2_memcard passes 0 or 1.
  if (psx && np_offered(t, &NpTable::set_memcard_offer))
    np_call_void(t, &NpTable::set_memcard_offer, local_card_usable(m) ? 1 : 0, -1);
  if (np_call(t, &NpTable::match_ready, 0)) np_try_launch(m);
  // Without an in_lobby callback, lobby_is_lan stands in for it.
  const bool in_lobby = np_offered(t, &NpTable::in_lobby) ? np_call(t, &NpTable::in_lobby, 0) != 0
                                                          : m->lobby_is_lan != 0;
  if (!in_lobby) {
    np_text(&th.text_dim, "Leaving lobby…");
    return;
  }
  static LobbySnapshot s_snap;  // large; rebuilt every frame
  np_lobby_snapshot(m, t, &s_snap);

  const ImVec2 avail = ImGui::GetContentRegionAvail();
  // Wide layouts need at least 920 pixels: the seats take all but 400, leaving a 380-pixel chat
  // column. Narrow layouts size the seats to their content and put a 320-pixel chat below.
  const bool wide = avail.x >= 920.0f;
  ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
  if (wide)
    ImGui::BeginChild("lobby_seats", ImVec2(avail.x - 400.0f, avail.y));
  else
    ImGui::BeginChild("lobby_seats", ImVec2(avail.x, 0.0f), ImGuiChildFlags_AutoResizeY);
  draw_seat_area(m, th, t, s_snap);
  ImGui::EndChild();
  if (wide) {
    ImGui::SameLine();
    ImGui::BeginChild("lobby_side", ImVec2(380.0f, avail.y));
  } else {
    ImGui::Dummy(ImVec2(0.0f, 12.0f));
    ImGui::BeginChild("lobby_side", ImVec2(avail.x, 320.0f));
  }
  draw_side_area(m, th, t);
  ImGui::EndChild();
  ImGui::PopStyleColor();
  // Lobby dialogs are drawn after both children so they sit above the page.
  draw_lobby_dialogs(m, th);
}
