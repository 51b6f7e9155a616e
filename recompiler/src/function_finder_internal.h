// Function finder internals shared by the walk (function_finder.cpp) and the table and
// pointer discovery (function_finder_tables.cpp). Everything here is process-wide state of
// one finder run; function_finder_run resets it at its start.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "decoder.h"
#include "function_finder.h"

/// Addresses the finder handles: the 68000 bus below 4 MiB.
constexpr uint32_t kFinderAddrLimit = 0x400000;
/// Most addresses the work stack holds at once.
constexpr int kFinderStackMax = 65536;

/// Why a PC-indexed dispatch site stayed unresolved.
enum UnresolvedReason : uint8_t {
  kUnresolvedNoManualRow = 0,   // no manual `jump_table` row covers the table
  kUnresolvedAutoTooFew = 1,    // the automatic walk found fewer than two entries
  kUnresolvedNotPcIndexed = 2,  // a JMP form that is not PC-indexed
};

/// One dynamic dispatch site the finder could not enumerate.
struct UnresolvedSite {
  uint32_t jmp_pc;      // address of the JMP
  uint32_t table_base;  // address + 2 + brief displacement; 0 for reason 2
  uint16_t ext_word;    // the JMP's brief extension word; 0 for reason 2
  uint8_t reason;       // UnresolvedReason
};

/// What one run counted; all zero at the start of a run.
struct FinderCounters {
  int validator_stops;     // paths ended by an instruction that is not legal
  int pc_indexed;          // JMP (d8,PC,Xn) sites met
  int auto_tables;         // tables found from their shape alone
  int manual_tables;       // tables walked from a configured row
  int table_targets;       // functions added from tables
  int rejected;            // table entries refused (illegal code or blacklisted)
  int unresolved;          // sites recorded as unresolved
  int two_step_sites;      // long-pointer dispatch shapes found
  int two_step_tables;     // pointer tables of those shapes that added a function
  int bounded_promotions;  // entries from 64 on of a configured pointer table
  int runtime_promotions;  // entries added because they were observed at run time
  int word_offset_tables;  // JSR (d8,PC,Xn) word-offset call tables
  int helper_edges;        // pointers handed to configured function-pointer helpers
  int64_t trace_decodes;   // instructions decoded by the pointer-load trace and the path check
};

/// What one pointer-load trace added to the counters (through the pointer tables it walked,
/// its own and those of the traces it started).
struct TraceCounts {
  int table_targets;
  int bounded_promotions;
  int runtime_promotions;
};

/// A pointer-load trace: start address, value held in An, n, depth.
using TraceKey = std::tuple<uint32_t, uint32_t, int, int>;

/// The process-wide state of a finder run.
struct FinderState {
  const GameConfig* config;        // never null during a run (an empty one stands in)
  bool allow_68020;                // branch permission for every validation of the run
  std::vector<uint8_t> visited;    // one byte per address below kFinderAddrLimit
  std::vector<uint8_t> row_bits;   // one bit per address: already a table row
  std::vector<uint32_t> stack;     // kFinderStackMax slots
  int stack_count;
  FinderCounters counters;
  std::vector<UnresolvedSite> sites;  // in the order recorded
  // Answers kept for the run, so each is worked out once: the path check by address, An and
  // depth; the pointer-load trace by TraceKey (its functions are in the table already, so a
  // repeat only adds its counts again).
  std::unordered_map<uint64_t, bool> sane_answers;
  std::map<TraceKey, TraceCounts> traced;
};

/// The state of the current (or last) run.
extern FinderState g_finder;

/// Clears the visited map, the stack, the counters, the unresolved list and the kept answers
/// and remembers the configuration (null: the empty configuration) for the run about to start.
void ff_reset(const GameConfig* config);

/// Marks and pushes an address to walk; ignores addresses at or above 0x400000 and visited
/// ones; a full stack prints the overflow message and drops the address (left unvisited).
void ff_push(uint32_t addr);
/// Adds a row (or ORs the flags into an existing one without pushing); addresses at or above
/// 0x400000 and addresses outside the data gate are ignored. Pushes a new row when asked.
void ff_add_function(FunctionTable* table, uint32_t addr, bool push, uint32_t flags);
/// Appends an unresolved site and counts it.
void ff_record_unresolved(uint32_t jmp_pc, uint32_t table_base, uint16_t ext_word, uint8_t reason);

/// Counts the BRA.S or BRA.W slots at base (all of the first slot's length) and adds each slot
/// as a function when there are two or more; returns that count or 0.
int ff_walk_bra_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                      uint32_t base, bool allow_68020);
/// Adds up to `count` entries of a table of the given stride and format as functions; returns
/// the number added.
int ff_walk_jump_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                       uint32_t base, uint32_t stride, uint32_t format, uint32_t count,
                       bool allow_68020);
/// Adds the code pointers of a long-pointer table as functions; returns the number added.
int ff_walk_pointer_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                          uint32_t base, bool allow_68020);
/// Follows a constant loaded into An from `start` to the calls and tables that use it. A trace
/// met again in the same run (same start, n, value and depth) is not walked again.
void ff_trace_pointer_loads(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                            bool allow_68020, uint32_t start, int n, uint32_t value, int depth);
/// True when every path from addr reaches RTS without anything that could change An or A7.
/// The answer is kept for the run by addr, n and depth.
bool ff_path_is_sane(const RomImage* rom, bool allow_68020, uint32_t addr, int n, int depth);

/// The dispatch handling of a JMP (d8,PC,Xn) at insn (pass A); prev is the instruction before
/// it on the path, or null.
void ff_pc_indexed_jmp(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn,
                       const DecodedInsn* prev);
/// The table handling of a JSR (d8,PC,Xn) at insn (pass A).
void ff_pc_indexed_jsr(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn,
                       const DecodedInsn* prev);
/// The two-step long-pointer dispatch shapes that start at insn (pass A).
void ff_two_step_dispatch(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn);

/// Decodes at addr and answers whether the instruction is legal on the MC68000.
bool ff_decode_legal(const RomImage* rom, uint32_t addr, bool allow_68020, DecodedInsn* insn);
/// The long made of the first two extension words (an abs.L or #imm32 operand).
inline uint32_t ff_long_operand(const DecodedInsn* insn) {
  return (static_cast<uint32_t>(insn->words[1]) << 16) | insn->words[2];
}
/// Signed displacement d8 of a brief extension word.
inline int32_t ff_brief_disp(uint16_t ext) { return static_cast<int8_t>(ext & 0xFF); }
/// Index register field (bits 14..12) of a brief extension word.
inline int ff_brief_reg(uint16_t ext) { return (ext >> 12) & 7; }
/// True when addr lies inside the image.
inline bool ff_in_image(const RomImage* rom, uint32_t addr) { return addr < rom->size; }

/// Writes "<dir>/<prefix>.unresolved_jumptables.log" when both are given and not empty.
void ff_write_unresolved_log(const char* output_dir, const char* prefix);
