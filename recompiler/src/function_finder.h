// Function finder: decides which ROM addresses become generated functions, starting from
// the vectors and the configured entries and walking the code by static control flow.
#pragma once

#include <cstdint>

#include "game_config.h"
#include "rom_image.h"

/// How an entry was found; ORed when an address is added again.
enum FunctionFlags : uint32_t {
  kFunctionVector = 1,       // reset entry or exception vector
  kFunctionConfigured = 2,   // configured `extra`
  kFunctionDiscovered = 4,   // found by the walk or by table discovery
  kFunctionLate = 8,         // with kFunctionConfigured: configured `late_extra` (value 10)
};

/// One entry of the table.
struct FunctionEntry {
  uint32_t address;  // entry address in the ROM (below 0x400000, inside the data gate)
  uint32_t flags;    // FunctionFlags
};

/// The finder's result: rows sorted by address, each address once, after a run. Capacity
/// starts at 256 rows and doubles. Free with function_table_free.
struct FunctionTable {
  FunctionEntry* entries;
  int count;
  int capacity;
};

/// Fills the table from the ROM and the configuration (may be empty or null), prints the
/// statistics and writes the unresolved jump-table log into the output directory. The table
/// must be zeroed or come from an earlier run; its rows are replaced. All finder state is reset
/// at the start, so runs may follow each other in one process.
void function_finder_run(const RomImage* rom, FunctionTable* table, const GameConfig* config,
                         const char* output_dir);
/// Frees the rows and sets count and capacity to 0.
void function_table_free(FunctionTable* table);

/// Writes the --dump-functions list: the final entries (ascending), then the alias candidates
/// (entries whose candidate owner differs, only when `candidate_owners` has `candidate_count`
/// == `count` rows) and the aliases (entries whose owner in `owners` differs; none when
/// `owners` is null). The file is replaced whole or not at all; prints "[Codegen] " lines and
/// returns false when it could not be written.
bool function_list_write(const char* path, const uint32_t* entries, int count,
                         const uint32_t* candidate_owners, int candidate_count,
                         const uint32_t* owners);
