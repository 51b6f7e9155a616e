// Game configuration (game.toml): extra entry points, jump tables, blacklist, recorded
// code and runtime address lists, the RAM layout for the runtime and widescreen sites.
#pragma once

#include <cstdint>
#include <string>

/// One configured jump table.
struct JumpTableSpec {
  uint32_t start;
  uint32_t end;
  uint32_t stride;  // 4 when not given (or 0)
  uint32_t format;  // 0 long code pointers, 1 16-bit PC-relative, 2 BRA.W slots, 3 BRA.S slots
};

/// Jump-table formats.
enum JumpTableFormat : uint32_t {
  kJumpTableLong = 0,
  kJumpTablePcrel16 = 1,
  kJumpTableBraW = 2,
  kJumpTableBraS = 3,
};

/// Addresses lo..hi (inclusive) that the configuration protects.
struct ProtectedRange {
  uint32_t lo;
  uint32_t hi;
};

/// Widescreen site kinds.
enum WidescreenKind : int32_t {
  kWsMask10 = 0,
  kWsAddReg = 1,
  kWsSubReg = 2,
  kWsCullLeft = 3,
  kWsAddImm = 4,
  kWsSubImm = 5,
  kWsCallWiden = 6,
  kWsCullWindowLeft = 7,
  kWsAddMem = 8,
  kWsGameHook = 9,
};

/// One widescreen injection site.
struct WidescreenSite {
  uint32_t address;
  int32_t kind;  // WidescreenKind
  uint8_t reg;
  uint8_t shift;
  uint8_t scale;  // never 0 (a missing or zero low byte becomes 1)
  int16_t base;
  uint32_t target;
  uint32_t gate;
};

/// One run's configuration. Zero it with game_config_init (the empty configuration: no
/// lists, no layout, every flag off) or let game_config_load fill it. Every list is a
/// pointer, a count and a capacity (starting at 64, doubling).
struct GameConfig {
  char output_prefix[64];
  char annotations[256];

  JumpTableSpec* jump_tables;
  int jump_table_count, jump_table_capacity;
  uint32_t* extra;
  int extra_count, extra_capacity;
  uint32_t* late_extra;
  int late_extra_count, late_extra_capacity;
  uint32_t* function_pointer_helpers;
  int function_pointer_helper_count, function_pointer_helper_capacity;
  uint32_t* extra_seeds;
  int extra_seed_count, extra_seed_capacity;
  uint32_t* blacklist;
  int blacklist_count, blacklist_capacity;
  uint32_t* code_addrs;  // sorted ascending
  int code_addr_count, code_addr_capacity;
  uint32_t* runtime_pcs;  // sorted ascending
  int runtime_pc_count, runtime_pc_capacity;

  bool runtime_table_promotions;
  uint32_t vblank_yield_addr;
  ProtectedRange* protected_ranges;
  int protected_range_count, protected_range_capacity;
  bool allow_68020_branch;
  bool jump_table_autodiscovery;
  bool function_aliases;
  WidescreenSite* ws_sites;
  int ws_site_count, ws_site_capacity;

  bool has_ram_layout;
  uint32_t game_mode;
  uint32_t vint_runcount;
  uint32_t vint_routine;
  uint32_t plc_pending;
  uint32_t initial_ssp;
  uint32_t vbla_stack;
  uint32_t intr_stack;
  uint32_t player_object;
  uint8_t level_modes[16];
  int level_mode_count;

  bool ws_capable;
  uint32_t ws_extra_ram_addr;
  int32_t ws_max_extra_cells;
  uint8_t ws_eligible_modes[16];
  int ws_eligible_mode_count;
  uint32_t ws_level_started_addr;
  uint32_t ws_two_player_addr;
  uint32_t ws_redraw_flag_addr;
};

/// Reads game.toml and the discovery and address-list files it names. Prints its own
/// messages. On false the record is zeroed (or untouched for a refused ".cfg" path).
bool game_config_load(GameConfig* config, const char* path);
/// Zeroes the record: the empty configuration.
void game_config_init(GameConfig* config);
/// Frees every list and zeroes the record.
void game_config_free(GameConfig* config);

/// Path of a file the configuration names: `name` taken relative to the folder of
/// `config_path` (even when it looks absolute); `name` alone when the path has no folder.
std::string game_config_resolve_path(const char* config_path, const char* name);

/// True when the address is blacklisted.
bool game_config_is_blacklisted(const GameConfig* config, uint32_t addr);
/// The data gate: true without a configuration or code-address list, else only for listed addresses.
bool game_config_is_code_addr(const GameConfig* config, uint32_t addr);
/// True when runtime PCs were recorded.
bool game_config_has_runtime_pcs(const GameConfig* config);
/// True when runtime PCs exist and table promotions are switched on.
bool game_config_runtime_promotions(const GameConfig* config);
/// True when the address was observed at run time.
bool game_config_runtime_observed(const GameConfig* config, uint32_t addr);
/// True when lo <= addr <= hi for some protected range.
bool game_config_is_protected(const GameConfig* config, uint32_t addr);
/// First widescreen site at the address, or nullptr.
const WidescreenSite* game_config_find_ws_site(const GameConfig* config, uint32_t addr);
/// Writes the g_game_layout definition; refuses (false, nothing written) without [ram_layout].
bool game_config_write_layout(const GameConfig* config, const char* path);
