// Game configuration: loading game.toml, its discovery files and address lists, the
// queries the finder and code generator ask, and the layout file.
//
// Index of sections:
//   [SECTION] Lists
//   [SECTION] Address-list files
//   [SECTION] Reading the document
//   [SECTION] Loading
//   [SECTION] Queries
//   [SECTION] Layout file

#include "game_config.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gen_file.h"
#include "hex_text.h"
#include "input_file.h"
#include "toml_adapter.h"

// [SECTION] Lists

namespace {

// Appends one entry, growing the list to 64 and then by doubling; running out of memory
// here ends the program (a configuration silently missing entries would build a wrong game).
template <typename T>
void list_push(T** items, int* count, int* capacity, const T& value) {
  int n = *count;
  if (n >= *capacity) {
    long cap = *capacity == 0 ? 64 : 2L * *capacity;
    while (cap <= n) cap *= 2;
    void* grown = cap > 0x7FFFFFFF ? nullptr : std::realloc(*items, sizeof(T) * static_cast<size_t>(cap));
    if (!grown) {
      std::fprintf(stderr, "game_config: out of memory growing to %ld entries\n", cap);
      std::abort();
    }
    *items = static_cast<T*>(grown);
    *capacity = static_cast<int>(cap);
  }
  (*items)[n] = value;
  *count = n + 1;
}

template <typename T>
void list_free(T** items, int* count, int* capacity) {
  std::free(*items);
  *items = nullptr;
  *count = 0;
  *capacity = 0;
}

}  // namespace

void game_config_init(GameConfig* config) {
  if (config) std::memset(config, 0, sizeof *config);
}

void game_config_free(GameConfig* config) {
  if (!config) return;
  list_free(&config->jump_tables, &config->jump_table_count, &config->jump_table_capacity);
  list_free(&config->extra, &config->extra_count, &config->extra_capacity);
  list_free(&config->late_extra, &config->late_extra_count, &config->late_extra_capacity);
  list_free(&config->function_pointer_helpers, &config->function_pointer_helper_count,
            &config->function_pointer_helper_capacity);
  list_free(&config->extra_seeds, &config->extra_seed_count, &config->extra_seed_capacity);
  list_free(&config->blacklist, &config->blacklist_count, &config->blacklist_capacity);
  list_free(&config->code_addrs, &config->code_addr_count, &config->code_addr_capacity);
  list_free(&config->runtime_pcs, &config->runtime_pc_count, &config->runtime_pc_capacity);
  list_free(&config->protected_ranges, &config->protected_range_count,
            &config->protected_range_capacity);
  list_free(&config->ws_sites, &config->ws_site_count, &config->ws_site_capacity);
  game_config_init(config);
}

// [SECTION] Address-list files

std::string game_config_resolve_path(const char* config_path, const char* name) {
  std::string base = config_path ? config_path : "";
  size_t cut = base.find_last_of("/\\");
  if (cut == std::string::npos) return name ? name : "";
  return base.substr(0, cut + 1) + (name ? name : "");
}

namespace {

// Reads one hex address a line into the list and sorts it. A file that cannot be read (or
// fails half-way) contributes nothing. Returns the number of entries added.
// Only a regular file of at most 64 MiB is read (a device or FIFO would never end).
int read_address_list(const std::string& path, uint32_t** items, int* count, int* capacity) {
  FILE* f = nullptr;
  if (input_file_open(path.c_str(), kInputFileMax, &f) != kInputOpened) return 0;
  int before = *count;
  char piece[64];
  bool at_line_start = true;
  uint64_t total = 0;
  bool too_long = false;
  while (std::fgets(piece, sizeof piece, f)) {
    size_t len = std::strlen(piece);
    total += len ? len : 1;
    if (total > kInputFileMax) {  // grew while being read
      too_long = true;
      break;
    }
    bool starts_line = at_line_start;
    at_line_start = len > 0 && piece[len - 1] == '\n';
    if (!starts_line) continue;  // the tail of an over-long (comment) line
    const char* p = piece;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '\0' || *p == '\n' || *p == '\r' || *p == '#') continue;
    list_push(items, count, capacity, hex_read_u32(p, 0));
  }
  if (std::ferror(f) || too_long) *count = before;
  std::fclose(f);
  std::sort(*items, *items + *count);
  return *count - before;
}

// [SECTION] Reading the document

uint32_t int_or_zero(const TomlTable* t, const char* key) {
  int64_t v = 0;
  return toml_int_in(t, key, &v) ? static_cast<uint32_t>(v) : 0;
}

bool bool_or_false(const TomlTable* t, const char* key) {
  bool v = false;
  return toml_bool_in(t, key, &v) && v;
}

// A string value cut to `keep` characters; empty when missing or not a string.
std::string string_cut(const TomlTable* t, const char* key, size_t keep) {
  std::string s;
  if (!toml_string_in(t, key, &s)) return {};
  s = s.c_str();  // text stops at an embedded NUL, as it would in a C buffer
  if (s.size() > keep) s.resize(keep);
  return s;
}

void append_ints(const TomlTable* t, const char* key, uint32_t** items, int* count, int* capacity) {
  const TomlArray* a = toml_array_in(t, key);
  for (int i = 0; i < toml_array_size(a); ++i) {
    int64_t v;
    if (toml_int_at(a, i, &v)) list_push(items, count, capacity, static_cast<uint32_t>(v));
  }
}

// The first 16 entries of a mode array; integer entries are kept as bytes.
int read_modes(const TomlTable* t, const char* key, uint8_t modes[16]) {
  const TomlArray* a = toml_array_in(t, key);
  int n = 0;
  for (int i = 0; i < toml_array_size(a) && i < 16; ++i) {
    int64_t v;
    if (toml_int_at(a, i, &v)) modes[n++] = static_cast<uint8_t>(v);
  }
  return n;
}

uint32_t jump_table_format(const std::string& text) {
  if (text == "pcrel16" || text == "pcrel_w") return kJumpTablePcrel16;
  if (text == "bra_w") return kJumpTableBraW;
  if (text == "bra_s") return kJumpTableBraS;
  return kJumpTableLong;
}

// The lists a main or discovery file contributes: functions, jump tables, protected ranges.
void read_lists(GameConfig* c, const TomlTable* root, const char* source) {
  if (const TomlTable* fn = toml_table_in(root, "functions")) {
    append_ints(fn, "extra", &c->extra, &c->extra_count, &c->extra_capacity);
    append_ints(fn, "extra_seeds", &c->extra_seeds, &c->extra_seed_count, &c->extra_seed_capacity);
    append_ints(fn, "late_extra", &c->late_extra, &c->late_extra_count, &c->late_extra_capacity);
    append_ints(fn, "function_pointer_helpers", &c->function_pointer_helpers,
                &c->function_pointer_helper_count, &c->function_pointer_helper_capacity);
    append_ints(fn, "blacklist", &c->blacklist, &c->blacklist_count, &c->blacklist_capacity);
  }
  const TomlArray* tables = toml_array_in(root, "jump_table");
  for (int i = 0; i < toml_array_size(tables); ++i) {
    const TomlTable* t = toml_table_at(tables, i);
    if (!t) continue;
    JumpTableSpec spec;
    spec.start = int_or_zero(t, "start");
    spec.end = int_or_zero(t, "end");
    spec.stride = int_or_zero(t, "stride");
    if (spec.stride == 0) spec.stride = 4;
    spec.format = jump_table_format(string_cut(t, "format", 31));
    list_push(&c->jump_tables, &c->jump_table_count, &c->jump_table_capacity, spec);
  }
  const TomlArray* ranges = toml_array_in(root, "protected_range");
  for (int i = 0; i < toml_array_size(ranges); ++i) {
    const TomlTable* t = toml_table_at(ranges, i);
    if (!t) continue;
    ProtectedRange r{int_or_zero(t, "lo"), int_or_zero(t, "hi")};
    list_push(&c->protected_ranges, &c->protected_range_count, &c->protected_range_capacity, r);
    std::printf("[GameConfig] Protected range: $%06X-$%06X (from %s)\n", r.lo, r.hi, source);
  }
}

// Loads one file, printing the open or parse failure; nullptr on failure.
TomlDoc* load_document(const char* path) {
  TomlDoc* doc = nullptr;
  std::string error;
  int r = toml_doc_load(path, &doc, &error);
  if (r == kTomlCannotOpen) std::fprintf(stderr, "[GameConfig] cannot open '%s'\n", path);
  if (r == kTomlParseError)
    std::fprintf(stderr, "[GameConfig] TOML parse error in '%s': %s\n", path, error.c_str());
  return r == kTomlLoaded ? doc : nullptr;
}

void read_discovery_files(GameConfig* c, const TomlArray* files, const char* config_path) {
  for (int i = 0; i < toml_array_size(files); ++i) {
    std::string name;
    if (!toml_string_at(files, i, &name)) continue;
    std::string path = game_config_resolve_path(config_path, name.c_str());
    TomlDoc* doc = load_document(path.c_str());
    if (!doc) continue;
    int extra_before = c->extra_count;
    int tables_before = c->jump_table_count;
    read_lists(c, toml_doc_root(doc), path.c_str());
    toml_doc_free(doc);
    std::fprintf(stderr, "[GameConfig] merged '%s': +%d extra_funcs, +%d jump_tables\n",
                 path.c_str(), c->extra_count - extra_before, c->jump_table_count - tables_before);
  }
}

int widescreen_kind(const std::string& text) {
  static const char* const kKinds[] = {"mask10",    "addreg",     "subreg",
                                       "cull_left", "addimm",     "subimm",
                                       "call_widen", "cull_window_left", "addmem",
                                       "game_hook"};
  for (int k = 0; k < 10; ++k)
    if (text == kKinds[k]) return k;
  return -1;
}

void read_widescreen_sites(GameConfig* c, const TomlArray* sites) {
  for (int i = 0; i < toml_array_size(sites); ++i) {
    const TomlTable* t = toml_table_at(sites, i);
    if (!t) continue;
    std::string kind_text = string_cut(t, "kind", 31);
    int kind = widescreen_kind(kind_text);
    if (kind < 0) {
      std::fprintf(stderr,
                   "[GameConfig] [[widescreen_site]] #%d: unknown kind '%s' (expected "
                   "mask10|addreg|subreg|cull_left|addimm|subimm|call_widen|cull_window_left|"
                   "addmem|game_hook) \xE2\x80\x94 skipped\n",
                   i, kind_text.c_str());
      continue;
    }
    WidescreenSite s;
    s.address = int_or_zero(t, "addr");
    s.kind = kind;
    s.gate = int_or_zero(t, "gate");
    s.target = int_or_zero(t, "target");
    s.base = static_cast<int16_t>(static_cast<uint16_t>(int_or_zero(t, "base")));
    s.scale = static_cast<uint8_t>(int_or_zero(t, "scale"));
    if (s.scale == 0) s.scale = 1;
    s.shift = static_cast<uint8_t>(int_or_zero(t, "shift"));
    s.reg = static_cast<uint8_t>(int_or_zero(t, "reg"));
    list_push(&c->ws_sites, &c->ws_site_count, &c->ws_site_capacity, s);
  }
  if (c->ws_site_count > 0)
    std::printf("[GameConfig] [[widescreen_site]] loaded: %d injection sites\n", c->ws_site_count);
}

void read_ram_layout(GameConfig* c, const TomlTable* layout) {
  c->has_ram_layout = true;
  c->game_mode = int_or_zero(layout, "game_mode");
  c->vint_runcount = int_or_zero(layout, "vint_runcount");
  c->vint_routine = int_or_zero(layout, "vint_routine");
  c->plc_pending = int_or_zero(layout, "plc_pending");
  c->initial_ssp = int_or_zero(layout, "initial_ssp");
  c->vbla_stack = int_or_zero(layout, "vbla_stack");
  c->intr_stack = int_or_zero(layout, "intr_stack");
  c->player_object = int_or_zero(layout, "player_object");
  c->level_mode_count = read_modes(layout, "level_modes", c->level_modes);
  std::printf(
      "[GameConfig] [ram_layout] loaded: game_mode=$%06X vint_runcount=$%06X vint_routine=$%06X "
      "plc=$%06X initial_ssp=$%06X vbla_stack=$%06X intr_stack=$%06X player=$%06X "
      "level_modes=%d\n",
      c->game_mode, c->vint_runcount, c->vint_routine, c->plc_pending, c->initial_ssp,
      c->vbla_stack, c->intr_stack, c->player_object, c->level_mode_count);
}

void read_widescreen(GameConfig* c, const TomlTable* ws) {
  c->ws_capable = bool_or_false(ws, "capable");
  c->ws_extra_ram_addr = int_or_zero(ws, "extra_ram_addr");
  c->ws_max_extra_cells = static_cast<int32_t>(int_or_zero(ws, "max_extra_cells"));
  c->ws_level_started_addr = int_or_zero(ws, "level_started_addr");
  c->ws_two_player_addr = int_or_zero(ws, "two_player_addr");
  c->ws_redraw_flag_addr = int_or_zero(ws, "redraw_flag_addr");
  c->ws_eligible_mode_count = read_modes(ws, "eligible_modes", c->ws_eligible_modes);
  std::printf(
      "[GameConfig] [widescreen] loaded: capable=%d extra_ram=$%06X max_extra_cells=%d "
      "eligible_modes=%d\n",
      c->ws_capable ? 1 : 0, c->ws_extra_ram_addr, c->ws_max_extra_cells,
      c->ws_eligible_mode_count);
}

// The [game] table.
void read_game_table(GameConfig* c, const TomlTable* game, const char* path) {
  std::string prefix = string_cut(game, "output_prefix", sizeof c->output_prefix - 1);
  std::snprintf(c->output_prefix, sizeof c->output_prefix, "%s", prefix.c_str());
  std::string annotations = string_cut(game, "annotations", std::string::npos);
  if (annotations.size() >= sizeof c->annotations) {
    // A path is never cut to fit: a shortened one would name another file.
    // Only this value is dropped; the rest of the file still counts.
    std::fprintf(stderr,
                 "[GameConfig] WARNING: '%s': annotations path is longer than %d characters and "
                 "is not used\n",
                 path, static_cast<int>(sizeof c->annotations - 1));
  } else {
    std::snprintf(c->annotations, sizeof c->annotations, "%s", annotations.c_str());
  }
  c->vblank_yield_addr = int_or_zero(game, "vblank_yield_addr");
  c->allow_68020_branch = bool_or_false(game, "allow_68020_branch");
  c->jump_table_autodiscovery = bool_or_false(game, "jump_table_autodiscovery");
  c->function_aliases = bool_or_false(game, "function_aliases");
  c->runtime_table_promotions = bool_or_false(game, "runtime_table_promotions");

  std::string code_file = string_cut(game, "code_addrs_file", std::string::npos);
  if (!code_file.empty()) {
    std::string resolved = game_config_resolve_path(path, code_file.c_str());
    int n = read_address_list(resolved, &c->code_addrs, &c->code_addr_count, &c->code_addr_capacity);
    if (n > 0)
      std::fprintf(stderr,
                   "[GameConfig] code_addrs_file '%s': %d code addresses (boundary-split data-gate ON)\n",
                   resolved.c_str(), n);
    else
      std::fprintf(stderr, "[GameConfig] WARNING: code_addrs_file '%s' empty/unreadable; data-gate OFF\n",
                   resolved.c_str());
  }
  std::string runtime_file = string_cut(game, "runtime_exec_file", std::string::npos);
  if (!runtime_file.empty()) {
    std::string resolved = game_config_resolve_path(path, runtime_file.c_str());
    int n = read_address_list(resolved, &c->runtime_pcs, &c->runtime_pc_count, &c->runtime_pc_capacity);
    if (n > 0)
      std::fprintf(stderr, "[GameConfig] runtime_exec_file '%s': %d observed PCs (table promotions %s)\n",
                   resolved.c_str(), n, c->runtime_table_promotions ? "ON" : "OFF");
    else
      std::fprintf(stderr,
                   "[GameConfig] WARNING: runtime_exec_file '%s' empty/unreadable; runtime gate OFF\n",
                   resolved.c_str());
  }
  read_discovery_files(c, toml_array_in(game, "discovery_files"), path);
}

}  // namespace

// [SECTION] Loading

bool game_config_load(GameConfig* config, const char* path) {
  if (!config || !path) return false;
  size_t len = std::strlen(path);
  if (len >= 4 && std::strcmp(path + len - 4, ".cfg") == 0) {
    std::fprintf(stderr,
                 "[GameConfig] '%s' is the legacy .cfg format which has been retired. Pass the new "
                 "game.toml instead. See tools/migrate_cfg or the migration plan for details.\n",
                 path);
    return false;
  }
  game_config_init(config);
  TomlDoc* doc = load_document(path);
  if (!doc) return false;
  const TomlTable* root = toml_doc_root(doc);
  if (const TomlTable* game = toml_table_in(root, "game")) read_game_table(config, game, path);
  if (const TomlTable* layout = toml_table_in(root, "ram_layout")) {
    read_ram_layout(config, layout);
    if (const TomlTable* ws = toml_table_in(root, "widescreen")) read_widescreen(config, ws);
  }
  read_widescreen_sites(config, toml_array_in(root, "widescreen_site"));
  read_lists(config, root, path);
  toml_doc_free(doc);
  if (config->blacklist_count > 0)
    std::printf("[GameConfig] %d blacklisted addresses loaded\n", config->blacklist_count);
  return true;
}

// [SECTION] Queries

bool game_config_is_blacklisted(const GameConfig* config, uint32_t addr) {
  if (!config) return false;
  for (int i = 0; i < config->blacklist_count; ++i)
    if (config->blacklist[i] == addr) return true;
  return false;
}

bool game_config_is_code_addr(const GameConfig* config, uint32_t addr) {
  if (!config || config->code_addr_count == 0) return true;
  return std::binary_search(config->code_addrs, config->code_addrs + config->code_addr_count, addr);
}

bool game_config_has_runtime_pcs(const GameConfig* config) {
  return config && config->runtime_pc_count > 0;
}

bool game_config_runtime_promotions(const GameConfig* config) {
  return game_config_has_runtime_pcs(config) && config->runtime_table_promotions;
}

bool game_config_runtime_observed(const GameConfig* config, uint32_t addr) {
  if (!game_config_has_runtime_pcs(config)) return false;
  return std::binary_search(config->runtime_pcs, config->runtime_pcs + config->runtime_pc_count, addr);
}

bool game_config_is_protected(const GameConfig* config, uint32_t addr) {
  if (!config) return false;
  for (int i = 0; i < config->protected_range_count; ++i)
    if (config->protected_ranges[i].lo <= addr && addr <= config->protected_ranges[i].hi) return true;
  return false;
}

const WidescreenSite* game_config_find_ws_site(const GameConfig* config, uint32_t addr) {
  if (!config) return nullptr;
  for (int i = 0; i < config->ws_site_count; ++i)
    if (config->ws_sites[i].address == addr) return &config->ws_sites[i];
  return nullptr;
}

// [SECTION] Layout file

namespace {

void write_modes(FILE* f, const uint8_t* modes, int count) {
  for (int i = 0; i < count; ++i) std::fprintf(f, "%s 0x%02Xu", i == 0 ? "" : ",", modes[i]);
}

}  // namespace

bool game_config_write_layout(const GameConfig* config, const char* path) {
  if (!config || !config->has_ram_layout) {
    std::fprintf(stderr,
                 "[GameConfig] %s: refusing to emit layout \xE2\x80\x94 game.toml has no [ram_layout] "
                 "table. Add one before regenerating.\n",
                 path);
    return false;
  }
  GenFile out;
  if (!gen_file_open(&out, path)) {
    std::fprintf(stderr, "[GameConfig] cannot write '%s'\n", path);
    return false;
  }
  FILE* f = out.fp;
  const GameConfig* c = config;
  std::fprintf(f, "/* %s \xE2\x80\x94 AUTO-GENERATED by Calvosk from game.toml. DO NOT EDIT. */\n", path);
  std::fprintf(f, "#include \"game_layout.h\"\n\n");
  std::fprintf(f, "const GameRamLayout g_game_layout = {\n");
  std::fprintf(f, "    .game_mode_addr     = 0x%08Xu,\n", c->game_mode);
  std::fprintf(f, "    .vint_runcount_addr = 0x%08Xu,\n", c->vint_runcount);
  std::fprintf(f, "    .vint_routine_addr  = 0x%08Xu,\n", c->vint_routine);
  std::fprintf(f, "    .plc_pending_addr   = 0x%08Xu,\n", c->plc_pending);
  std::fprintf(f, "    .initial_ssp        = 0x%08Xu,\n", c->initial_ssp);
  std::fprintf(f, "    .vbla_stack         = 0x%08Xu,\n", c->vbla_stack);
  std::fprintf(f, "    .intr_stack         = 0x%08Xu,\n", c->intr_stack);
  std::fprintf(f, "    .player_object_addr = 0x%08Xu,\n", c->player_object);
  std::fprintf(f, "    .level_modes        = {");
  write_modes(f, c->level_modes, c->level_mode_count);
  std::fprintf(f, " },\n");
  std::fprintf(f, "    .level_mode_count   = %d,\n", c->level_mode_count);
  std::fprintf(f, "    .ws_capable         = %d,\n", c->ws_capable ? 1 : 0);
  std::fprintf(f, "    .ws_extra_ram_addr  = 0x%08Xu,\n", c->ws_extra_ram_addr);
  std::fprintf(f, "    .ws_max_extra_cells = %d,\n", c->ws_max_extra_cells);
  std::fprintf(f, "    .ws_eligible_modes  = {");
  if (c->ws_eligible_mode_count == 0)
    std::fprintf(f, " 0");
  else
    write_modes(f, c->ws_eligible_modes, c->ws_eligible_mode_count);
  std::fprintf(f, " },\n");
  std::fprintf(f, "    .ws_eligible_mode_count = %d,\n", c->ws_eligible_mode_count);
  std::fprintf(f, "    .ws_level_started_addr  = 0x%08Xu,\n", c->ws_level_started_addr);
  std::fprintf(f, "    .ws_two_player_addr     = 0x%08Xu,\n", c->ws_two_player_addr);
  std::fprintf(f, "    .ws_redraw_flag_addr    = 0x%08Xu,\n", c->ws_redraw_flag_addr);
  std::fprintf(f, "};\n");
  if (!gen_file_commit(&out)) {
    std::fprintf(stderr, "[GameConfig] cannot write '%s'\n", path);
    return false;
  }
  std::printf("[Calvosk] Emitted %s\n", path);
  return true;
}
