// Unsupported-event tracker: counts the places the code generator could only approximate,
// keeps the first ones for the report, and gives the driver the total.
#pragma once

#include <cstdint>
#include <cstdio>

/// Event kinds; names come from unsupported_kind_name.
enum UnsupportedKind : uint32_t {
  kUnsupportedOther = 0,
  kUnsupportedAddxMemPredec = 1,
  kUnsupportedSubxMemPredec = 2,
  kUnsupportedDynamicJsr = 3,
  kUnsupportedDynamicJmp = 4,
  kUnsupportedBranchWithoutTarget = 5,
  kUnsupportedInvalidStoreEa = 6,
  kUnsupportedMoveCcrDirection = 7,
  kUnsupportedEaFallback = 8,
  kUnsupportedMisalignedFuncEntry = 9,
};

/// Number of event kinds (0..9).
constexpr int kUnsupportedKindCount = 10;
/// Most events kept with their location; later ones are only counted.
constexpr int kUnsupportedMaxKept = 4096;

/// One kept event. The function name is copied in, so it stays valid whatever the caller
/// does with its own text afterwards.
struct UnsupportedEvent {
  uint32_t kind;
  uint32_t address;        // instruction (or function entry) concerned
  uint32_t opcode;         // its opcode word
  uint32_t mnemonic;       // its mnemonic id
  bool has_func_name;      // false: the enclosing function has no name
  char func_name[128];     // copy of the enclosing function's name (cut to 127)
  uint32_t func_address;   // entry address of the enclosing generated function
};

/// Zeroes the counters and forgets the kept events.
void unsupported_reset();
/// Counts one event (kinds above 9 are ignored) and keeps it while fewer than 4,096 are kept.
void unsupported_note(uint32_t kind, uint32_t address, uint32_t opcode, uint32_t mnemonic,
                      const char* func_name, uint32_t func_address);
/// Sum of all counters, kept events or not.
int unsupported_total();
/// Counter of one kind; 0 above 9.
int unsupported_count(uint32_t kind);
/// Number of kept events.
int unsupported_event_count();
/// Kept event number `index`, or nullptr outside 0..count-1.
const UnsupportedEvent* unsupported_event_at(int index);
/// Report name of a kind; "?" above 9.
const char* unsupported_kind_name(uint32_t kind);
/// Writes the report (counters, total, first 16 events) to `out`; nothing when `out` is null.
void unsupported_print_summary(FILE* out);
