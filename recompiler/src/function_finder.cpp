// Function finder: seeds the work stack from the vectors and the configured entries, walks
// the code path by path, adds call targets and table entries to the function table and
// reports what it found.
//
// Index of sections:
//   [SECTION] State, stack and table rows
//   [SECTION] Walking one path
//   [SECTION] Statistics
//   [SECTION] Run

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "function_finder_internal.h"

// The one finder state: ff_reset fills it, the walkers and ff_ helpers share it during a run, and
// function_finder_run frees its walk buffers at the end.
FinderState g_finder;

namespace {

// Vectors 2..63 hold exception handlers.
constexpr int kFirstVector = 2;
// Vectors 0 and 1 hold the initial stack pointer and the reset PC; the reset PC is added
// separately in function_finder_run.
constexpr int kLastVector = 63;
// Straight-line instructions the return-pop probe looks at.
constexpr int kReturnPopProbe = 12;
// The 68000 drives 24 address lines, so the top byte of a vector or absolute address is dropped.
constexpr uint32_t kAddrMask = 0xFFFFFF;

}  // namespace

// [SECTION] State, stack and table rows

void ff_reset(const GameConfig* config) {
  g_finder.config = config;
  g_finder.allow_68020 = config && config->allow_68020_branch;
  // One visited byte per address and one row bit per address below kFinderAddrLimit, plus a
  // fixed-size work stack.
  g_finder.visited.assign(kFinderAddrLimit, 0);
  g_finder.row_bits.assign(kFinderAddrLimit / 8, 0);
  g_finder.stack.assign(kFinderStackMax, 0);
  g_finder.stack_count = 0;
  g_finder.counters = FinderCounters{};
  g_finder.sites.clear();
  g_finder.sane_answers.clear();
  g_finder.traced.clear();
}

// A size mismatch means the buffers were released after a run, and the call does nothing then.
void ff_push(uint32_t addr) {
  if (addr >= kFinderAddrLimit || g_finder.visited.size() != kFinderAddrLimit) return;
  if (g_finder.visited[addr]) return;
  // On overflow the address is dropped but stays unvisited, so a later push can still take it.
  if (g_finder.stack_count >= kFinderStackMax) {
    std::fprintf(stderr, "function_finder: work stack overflow at $%06X\n", addr);
    return;
  }
  // Marked visited when pushed, so each address is walked at most once per run, in whichever pass
  // first pushes it.
  g_finder.visited[addr] = 1;
  g_finder.stack[g_finder.stack_count++] = addr;
}

// Addresses outside the configured code ranges get no row.
void ff_add_function(FunctionTable* table, uint32_t addr, bool push, uint32_t flags) {
  if (!table || addr >= kFinderAddrLimit) return;
  if (!game_config_is_code_addr(g_finder.config, addr)) return;
  const bool have_bits = g_finder.row_bits.size() == kFinderAddrLimit / 8;
  const uint8_t bit = static_cast<uint8_t>(1u << (addr & 7));
  // The bit map says "maybe a row" cheaply; the scan finds it.
  if (!have_bits || (g_finder.row_bits[addr >> 3] & bit)) {
    for (int i = 0; i < table->count; ++i) {
      if (table->entries[i].address == addr) {
        // An existing row only gains flags; it is not pushed again here.
        table->entries[i].flags |= flags;
        return;
      }
    }
  }
  // Capacity doubles from 256; if realloc fails the address is dropped and the old table kept.
  if (table->count >= table->capacity) {
    int capacity = table->capacity > 0 ? table->capacity * 2 : 256;
    void* grown = std::realloc(table->entries, sizeof(FunctionEntry) * static_cast<size_t>(capacity));
    if (!grown) return;
    table->entries = static_cast<FunctionEntry*>(grown);
    table->capacity = capacity;
  }
  table->entries[table->count++] = FunctionEntry{addr, flags};
  if (have_bits) g_finder.row_bits[addr >> 3] |= bit;
  if (push) ff_push(addr);
}

void ff_record_unresolved(uint32_t jmp_pc, uint32_t table_base, uint16_t ext_word, uint8_t reason) {
  // The counter grows even when the site cannot be stored.
  ++g_finder.counters.unresolved;
  try {
    g_finder.sites.push_back(UnresolvedSite{jmp_pc, table_base, ext_word, reason});
  } catch (...) {
    // A site that cannot be stored is dropped; the walk goes on.
  }
}

bool ff_decode_legal(const RomImage* rom, uint32_t addr, bool allow_68020, DecodedInsn* insn) {
  // decode_insn's result is not checked; the validator's verdict on the decoded instruction
  // decides.
  decode_insn(rom, addr, insn);
  return insn_validate(insn, allow_68020) == INSN_LEGAL;
}

void function_table_free(FunctionTable* table) {
  if (!table) return;
  std::free(table->entries);
  table->entries = nullptr;
  table->count = 0;
  table->capacity = 0;
}

// [SECTION] Walking one path

namespace {

bool blacklisted(uint32_t addr) { return game_config_is_blacklisted(g_finder.config, addr); }

// Adds a discovered function (flag 4, pushed) unless the address is blacklisted.
void add_discovered(FunctionTable* table, uint32_t addr) {
  // Discovered functions are always pushed, so their code is walked too.
  if (!blacklisted(addr)) ff_add_function(table, addr, true, kFunctionDiscovered);
}

// Step 2: a constant code or table address loaded into an address register.
void note_pointer_load(const RomImage* rom, FunctionTable* table, const DecodedInsn* in) {
  // Four constant forms: MOVEA.L #imm and LEA abs.L take the long operand; LEA abs.W is
  // sign-extended and masked (0x8000 gives 0xFF8000); LEA d16(PC) counts from the extension word.
  uint32_t value = 0;
  if (in->mnemonic == MN_MOVEA && in->size == SZ_LONG && in->src_ea == EA_IMMEDIATE &&
      in->word_count == 3) {
    value = ff_long_operand(in);
  } else if (in->mnemonic == MN_LEA && in->src_ea == EA_ABS_L && in->word_count == 3) {
    value = ff_long_operand(in);
  } else if (in->mnemonic == MN_LEA && in->src_ea == EA_ABS_W) {
    value = static_cast<uint32_t>(static_cast<int16_t>(in->words[1])) & kAddrMask;
  } else if (in->mnemonic == MN_LEA && in->src_ea == EA_PC_DISP) {
    value = in->address + 2 + static_cast<uint32_t>(static_cast<int16_t>(in->words[1]));
  } else {
    return;
  }
  // Only addresses inside the image are traced, starting at the next instruction with the loaded
  // register.
  if (!ff_in_image(rom, value)) return;
  ff_trace_pointer_loads(rom, g_finder.config, table, g_finder.allow_68020,
                         in->address + in->length, in->reg, value, 0);
}

// Step 3: MOVE.L #imm,Dn then MOVE.L Dn,-(A7) pushes a continuation address.
void note_pushed_continuation(const RomImage* rom, FunctionTable* table, const DecodedInsn* in) {
  if (in->mnemonic != MN_MOVE || in->size != SZ_LONG || in->src_ea != EA_IMMEDIATE ||
      ea_mode(in->dst_ea) != 0 || in->word_count != 3)
    return;
  uint32_t imm = ff_long_operand(in);
  // The pushed value must be even and inside the image to count as a code address.
  if ((imm & 1) || !ff_in_image(rom, imm)) return;
  DecodedInsn next;
  decode_insn(rom, in->address + in->length, &next);
  // The next instruction must be MOVE.L of that same data register onto -(A7), which puts the
  // value on the stack.
  if (next.mnemonic != MN_MOVE || next.size != SZ_LONG || next.src_ea != in->dst_ea ||
      next.dst_ea != EA_PREDEC_A7)
    return;
  add_discovered(table, imm);
}

// Return-pop probe: a callee that starts by popping the return address makes the return
// address an entry of its own.
void probe_return_pop(const RomImage* rom, FunctionTable* table, uint32_t target, uint32_t ret) {
  if (!ff_in_image(rom, target + 1)) return;
  uint32_t addr = target;
  // Looks at up to 12 straight-line instructions from the callee's start.
  for (int i = 0; i < kReturnPopProbe && ff_in_image(rom, addr); ++i) {
    DecodedInsn in;
    decode_insn(rom, addr, &in);
    // A long pop from (A7)+ before anything else touches the stack takes the return address off,
    // so the code at ret is reached some other way and becomes an entry.
    if ((in.mnemonic == MN_MOVE || in.mnemonic == MN_MOVEA) && in.size == SZ_LONG &&
        in.src_ea == EA_POSTINC_A7) {
      ff_add_function(table, ret, true, kFunctionDiscovered);
      return;
    }
    const bool moves = in.mnemonic == MN_MOVE || in.mnemonic == MN_MOVEA;
    // A single-EA instruction keeps its (destination) operand in src_ea.
    if (in.dst_ea == EA_PREDEC_A7 || (!moves && in.src_ea == EA_PREDEC_A7)) return;
    if (in.mnemonic == MN_MOVEM || in.mnemonic == MN_PEA || in.mnemonic == MN_LINK) return;
    if (insn_is_call(&in) || insn_ends_flow(&in)) return;
    addr += in.length;
  }
}

// LEA abs.L,A1 or MOVEA.L #imm32,A1: the operand a function-pointer helper receives.
bool loads_a1_constant(const DecodedInsn* in) {
  // reg names the destination register, so 1 here means A1.
  if (in->word_count != 3 || in->reg != 1) return false;
  if (in->mnemonic == MN_LEA) return in->src_ea == EA_ABS_L;
  return in->mnemonic == MN_MOVEA && in->size == SZ_LONG && in->src_ea == EA_IMMEDIATE;
}

bool is_helper(uint32_t addr) {
  const GameConfig* c = g_finder.config;
  // c is never null during a run, since function_finder_run substitutes an empty config.
  for (int i = 0; i < c->function_pointer_helper_count; ++i)
    if (c->function_pointer_helpers[i] == addr) return true;
  return false;
}

// Step 4: a call with a static target. False when the path ends here (data follows the call).
bool handle_call(const RomImage* rom, FunctionTable* table, const DecodedInsn* in,
                 const DecodedInsn* prev) {
  const uint32_t target = in->target;
  const uint32_t ret = in->address + in->length;
  const uint32_t resumed = resolve_return_rewrite(rom, target, ret);
  // A rewritten return ends the path: the callee and the resume address both become entries, and
  // the bytes after the call are not walked.
  if (resumed != ret) {
    add_discovered(table, target);
    add_discovered(table, resumed);
    return false;
  }
  // A blacklisted target gets no row, but the path continues after the call.
  if (blacklisted(target)) return true;
  ff_add_function(table, target, true, kFunctionDiscovered);
  // A call to a configured helper right after A1 is loaded with a constant makes that constant, if
  // even, inside the image and not blacklisted, a function as well.
  if (prev && is_helper(target) && loads_a1_constant(prev)) {
    uint32_t pointer = ff_long_operand(prev);
    if (!(pointer & 1) && ff_in_image(rom, pointer) && !blacklisted(pointer)) {
      ff_add_function(table, pointer, true, kFunctionDiscovered);
      ++g_finder.counters.helper_edges;
    }
  }
  probe_return_pop(rom, table, target, ret);
  return true;
}

// pass_a turns on pointer-load tracing, PC-indexed JSR tables, two-step dispatch and indirect-JMP
// tables; the late pass follows only direct flow, calls and pushed continuations.
void walk_path(const RomImage* rom, FunctionTable* table, uint32_t addr, bool pass_a) {
  DecodedInsn insn, prev;
  bool have_prev = false;
  while (ff_in_image(rom, addr)) {
    decode_insn(rom, addr, &insn);
    // An instruction the validator rejects ends the path and is counted.
    if (insn_validate(&insn, g_finder.allow_68020) != INSN_LEGAL) {
      ++g_finder.counters.validator_stops;
      return;
    }
    const DecodedInsn* before = have_prev ? &prev : nullptr;
    if (pass_a) note_pointer_load(rom, table, &insn);
    note_pushed_continuation(rom, table, &insn);
    if (insn_is_call(&insn) && insn.has_target && !handle_call(rom, table, &insn, before)) return;
    if (pass_a) {
      if (insn.mnemonic == MN_JSR && !insn.has_target && insn.src_ea == EA_PC_INDEX)
        ff_pc_indexed_jsr(rom, table, &insn, before);
      ff_two_step_dispatch(rom, table, &insn);
    }
    switch (insn.mnemonic) {
      case MN_BCC:
      case MN_DBCC:
        // Conditional branches push their target and fall through.
        if (insn.has_target) ff_push(insn.target);
        break;
      case MN_BRA:
        // BRA pushes its target and ends the path.
        if (insn.has_target) ff_push(insn.target);
        return;
      case MN_JMP:
        if (insn.has_target) {
          ff_push(insn.target);
        } else if (pass_a) {
          // Only a PC-indexed JMP with one extension word goes to the table probe; other indirect
          // JMPs are logged as unresolved.
          if (insn.src_ea == EA_PC_INDEX && insn.word_count == 2)
            ff_pc_indexed_jmp(rom, table, &insn, before);
          else
            ff_record_unresolved(insn.address, 0, 0, kUnresolvedNotPcIndexed);
        }
        return;
      default:
        break;
    }
    if (insn_ends_flow(&insn)) return;
    prev = insn;
    have_prev = true;
    addr += insn.length;
  }
}

// Pops in LIFO order, so paths run depth-first; ff_push ignores already visited addresses, so each
// is walked once.
void drain(const RomImage* rom, FunctionTable* table, bool pass_a) {
  while (g_finder.stack_count > 0) {
    uint32_t addr = g_finder.stack[--g_finder.stack_count];
    walk_path(rom, table, addr, pass_a);
  }
}

// [SECTION] Statistics

bool has_row(const FunctionTable* table, uint32_t addr, uint32_t* flags) {
  // Binary search that relies on the table being sorted by address, as function_finder_run does
  // before printing.
  const FunctionEntry* begin = table->entries;
  const FunctionEntry* end = begin + table->count;
  const FunctionEntry* row = std::lower_bound(
      begin, end, addr,
      [](const FunctionEntry& e, uint32_t a) { return e.address < a; });
  if (row == end || row->address != addr) return false;
  *flags = row->flags;
  return true;
}

void print_statistics(const FunctionTable* table, const GameConfig* c) {
  const FinderCounters& k = g_finder.counters;
  std::printf("[FunctionFinder] %d functions found\n", table->count);

  // The configured entries of both lists, sorted and deduplicated, so each is counted once.
  std::vector<uint32_t> configured(c->extra, c->extra + c->extra_count);
  configured.insert(configured.end(), c->late_extra, c->late_extra + c->late_extra_count);
  std::sort(configured.begin(), configured.end());
  configured.erase(std::unique(configured.begin(), configured.end()), configured.end());
  int emitted = 0, independent = 0;
  for (uint32_t addr : configured) {
    uint32_t flags = 0;
    if (!has_row(table, addr, &flags)) continue;
    ++emitted;
    // Independent means the row also carries a vector or discovery flag, not only the configured
    // one.
    if (flags & (kFunctionVector | kFunctionDiscovered)) ++independent;
  }
  const int distinct = static_cast<int>(configured.size());
  // Configured addresses without a row are reported as rejected by the blacklist or code gate.
  std::printf(
      "[FunctionFinder] Config coverage: emitted %d/%d unique TOML entries; %d independently "
      "discovered; %d rejected by blacklist/code gate\n",
      emitted, distinct, independent, distinct - emitted);
  std::printf("[FunctionFinder] %d speculative paths terminated by validator\n", k.validator_stops);
  std::printf(
      "[FunctionFinder] Jump-table discovery: pc_indexed=%d auto=%d manual=%d targets=%d "
      "rejected=%d unresolved=%d\n",
      k.pc_indexed, k.auto_tables, k.manual_tables, k.table_targets, k.rejected, k.unresolved);
  std::printf(
      "[FunctionFinder] Two-step long-pointer dispatch: sites=%d tables_enumerated=%d "
      "bounded_promotions=%d\n",
      k.two_step_sites, k.two_step_tables, k.bounded_promotions);
  std::printf("[FunctionFinder] Configured function-pointer helper edges: %d\n", k.helper_edges);
  std::printf(
      "[FunctionFinder] JSR (d8,PC,Xn) word-offset call tables: %d; runtime-oracle additive "
      "promotions: %d\n",
      k.word_offset_tables, k.runtime_promotions);
}

}  // namespace

// [SECTION] Run

void function_finder_run(const RomImage* rom, FunctionTable* table, const GameConfig* config,
                         const char* output_dir) {
  if (!table) return;
  // Rows are cleared but the entries buffer is kept and reused.
  table->count = 0;
  GameConfig empty;
  if (!config) {
    game_config_init(&empty);
    config = &empty;
  }
  // Reset before the image check, so an empty image still leaves fresh, empty state.
  ff_reset(config);
  if (!rom || !rom->data) return;

  // The 68000 reset PC is the long at offset 4; it is added without the zero and range checks the
  // other vectors get.
  ff_add_function(table, rom_read32(rom, 4) & kAddrMask, true, kFunctionVector);
  for (int v = kFirstVector; v <= kLastVector; ++v) {
    uint32_t addr = rom_read32(rom, static_cast<uint32_t>(v) * 4) & kAddrMask;
    // Vectors that are zero, all ones after masking, or past the image end are skipped.
    if (addr == 0 || addr == kAddrMask || addr >= rom->size) continue;
    ff_add_function(table, addr, true, kFunctionVector);
  }
  for (int i = 0; i < config->extra_count; ++i)
    if (!game_config_is_blacklisted(config, config->extra[i]))
      ff_add_function(table, config->extra[i], true, kFunctionConfigured);
  // Pass a: vectors and configured entries are walked with every probe enabled.
  drain(rom, table, true);

  // Late entries are walked in a second pass with the probes off; addresses already visited in
  // pass a are not walked again.
  if (config->late_extra_count > 0) {
    for (int i = 0; i < config->late_extra_count; ++i)
      if (!game_config_is_blacklisted(config, config->late_extra[i]))
        ff_add_function(table, config->late_extra[i], true, kFunctionConfigured | kFunctionLate);
    drain(rom, table, false);
  }

  // Sorted by address so has_row can binary-search and later stages see an ordered table.
  std::sort(table->entries, table->entries + table->count,
            [](const FunctionEntry& a, const FunctionEntry& b) { return a.address < b.address; });
  print_statistics(table, config);
  ff_write_unresolved_log(output_dir, config->output_prefix);
  // The walk state is only needed while walking; counters and sites stay for inspection.
  g_finder.config = nullptr;
  // Swapping with empty containers releases their storage; ff_push and ff_add_function detect the
  // changed sizes and fall back. The config is cleared because it may point at the local empty
  // config.
  std::vector<uint8_t>().swap(g_finder.visited);
  std::vector<uint8_t>().swap(g_finder.row_bits);
  std::vector<uint32_t>().swap(g_finder.stack);
  g_finder.stack_count = 0;
  std::unordered_map<uint64_t, bool>().swap(g_finder.sane_answers);
  std::map<TraceKey, TraceCounts>().swap(g_finder.traced);
}
