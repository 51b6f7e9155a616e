/*
 * Keeps one counter per event kind and a fixed array holding the first kUnsupportedMaxKept events,
 * all as file-local statics that unsupported_reset clears. unsupported_note raises the kind's
 * counter before it checks for room, so counts keep growing after the array is full. The query
 * functions and unsupported_print_summary only read this state. The report prints kKindNames in
 * kind order, so that table must stay aligned with the UnsupportedKind numbering.
 */
#include "unsupported.h"

#include <cstdio>

namespace {

// Indexed directly by kind value, so entry order must match the enum: for example, kind 8 prints
// "EA_FALLBACK".
const char* const kKindNames[kUnsupportedKindCount] = {
    "MN_OTHER",
    "TODO_ADDX_MEM_PREDEC",
    "TODO_SUBX_MEM_PREDEC",
    "TODO_DYNAMIC_JSR_UNSUPPORTED",
    "TODO_DYNAMIC_JMP_UNSUPPORTED",
    "BRANCH_WITHOUT_TARGET",
    "INVALID_STORE_EA",
    "MOVE_CCR_DIRECTION_AMBIGUOUS",
    "EA_FALLBACK",
    "MISALIGNED_FUNC_ENTRY",
};

uint32_t s_counts[kUnsupportedKindCount];
UnsupportedEvent s_events[kUnsupportedMaxKept];
int s_event_count;

}  // namespace

void unsupported_reset() {
  for (uint32_t& c : s_counts) c = 0;
  s_event_count = 0;
}

void unsupported_note(uint32_t kind, uint32_t address, uint32_t opcode, uint32_t mnemonic,
                      const char* func_name, uint32_t func_address) {
  if (kind >= kUnsupportedKindCount) return;
  // Counted before the room check, so unsupported_total can exceed unsupported_event_count once
  // 4096 events are kept.
  ++s_counts[kind];
  if (s_event_count >= kUnsupportedMaxKept) return;
  UnsupportedEvent& e = s_events[s_event_count++];
  e.kind = kind;
  e.address = address;
  e.opcode = opcode;
  e.mnemonic = mnemonic;
  e.has_func_name = func_name != nullptr;
  // snprintf cuts the name to the buffer size minus one and always terminates it. A null name is
  // stored as empty text with has_func_name false, and the report then prints "<unnamed>".
  std::snprintf(e.func_name, sizeof e.func_name, "%s", func_name ? func_name : "");
  e.func_address = func_address;
}

int unsupported_total() {
  uint32_t sum = 0;
  for (uint32_t c : s_counts) sum += c;
  return static_cast<int>(sum);
}

int unsupported_count(uint32_t kind) {
  return kind < kUnsupportedKindCount ? static_cast<int>(s_counts[kind]) : 0;
}

int unsupported_event_count() { return s_event_count; }

const UnsupportedEvent* unsupported_event_at(int index) {
  if (index < 0 || index >= s_event_count) return nullptr;
  return &s_events[index];
}

const char* unsupported_kind_name(uint32_t kind) {
  return kind < kUnsupportedKindCount ? kKindNames[kind] : "?";
}

void unsupported_print_summary(FILE* out) {
  if (!out) return;
  std::fprintf(out, "[Codegen] Unsupported summary:\n");
  for (uint32_t k = 0; k < kUnsupportedKindCount; ++k)
    std::fprintf(out, "  %-32s %d\n", kKindNames[k], static_cast<int>(s_counts[k]));
  int total = unsupported_total();
  std::fprintf(out, "  %-32s %d\n", "TOTAL", total);
  // With nothing counted, the report stops after the totals and prints no event section.
  if (total == 0) return;
  std::fprintf(out, "[Codegen] First events (up to 16):\n");
  // Prints at most the first 16 kept events, however many up to 4096 were stored.
  for (int i = 0; i < s_event_count && i < 16; ++i) {
    const UnsupportedEvent& e = s_events[i];
    std::fprintf(out, "    %-32s @ $%06X opcode=$%04X func=%s($%06X)\n", kKindNames[e.kind],
                 e.address, e.opcode, e.has_func_name ? e.func_name : "<unnamed>",
                 e.func_address);
  }
}
