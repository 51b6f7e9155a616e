// Function bodies: which instructions make up the generated function of an entry, the
// boundary split that turns branch targets in other functions' ranges into entries of their
// own, and entry ownership (an entry that is only a second way into a larger routine
// becomes an alias sharing that routine's body).
#pragma once

#include <cstdint>

#include "emit_blocks.h"
#include "game_config.h"
#include "rom_image.h"

/// A sorted address array with its count (may be null / 0).
struct AddrSpan {
  const uint32_t* items;
  int count;
};

/// What one body walk is told.
struct BodyWalk {
  AddrSpan walk;         // entries that delimit functions (the walk stops at any but its own)
  AddrSpan all_entries;  // final entries, for the mid-instruction check only
  U32List* split;        // collects boundary-split candidates; null disables splitting
  const uint32_t* seeds; // extra seeds (any order) and their count
  int seed_count;
  const GameConfig* config;  // may be null
};

/// Collects the body of the function at `entry`: every instruction address (discovery
/// order; callers sort) into `body`, and the body addresses that a branch of the body
/// targets into `labels`. Returns false when the walk met an instruction the validator
/// rejects (the body is then "not clean").
bool collect_function_body(const RomImage* rom, uint32_t entry, U32List* body, U32List* labels,
                           const BodyWalk* how);

/// Decides hosts and aliases over the sorted entries. Returns the owner array (parallel to
/// `entries`, malloc'd, the caller frees it) and fills `hosts` (sorted), or null when memory
/// runs out. With `final_pass` it replaces the alias snapshot and prints its summary line.
uint32_t* resolve_entry_ownership(const RomImage* rom, const uint32_t* entries, int count,
                                  const GameConfig* config, U32List* hosts, bool final_pass);

/// The owner array of the last final ownership pass (branch-proven candidates, even when
/// aliases are switched off) and its row count; null when there is none.
const uint32_t* ownership_snapshot(int* count);
/// Frees the snapshot.
void ownership_snapshot_clear();

/// Runs the boundary-split loop on `entries` (sorted, unique; it grows) and the final
/// ownership pass. On success `*owners` (parallel to the final entries, malloc'd) and
/// `hosts` are filled; false when memory ran out.
bool function_bodies_settle(const RomImage* rom, U32List* entries, const GameConfig* config,
                            uint32_t** owners, U32List* hosts);
