// Function finder: dispatch tables and pointer tables. Recognises the table shapes the walk
// meets (PC-indexed JMP and JSR tables, BRA tables, long-pointer tables reached in two steps,
// constants loaded into address registers), adds their entries as functions, and logs the
// PC-indexed sites it cannot resolve.
//
// Index of sections:
//   [SECTION] Helpers
//   [SECTION] Unresolved sites and their log
//   [SECTION] Table walkers
//   [SECTION] PC-indexed JMP and JSR
//   [SECTION] Two-step long-pointer dispatch
//   [SECTION] Pointer-load tracing
//   [SECTION] Path sanity

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "function_finder_internal.h"
#include "gen_file.h"

namespace {

constexpr uint32_t kAddrMask = 0xFFFFFF;
// A compact in-function table is looked for in the 64 bytes after the JMP.
constexpr uint32_t kCompactTableSpan = 64;
constexpr uint32_t kMaxCaseOffset = 2048;
constexpr int kMaxTableEntries = 256;
// Pointer tables: entries always taken, and the limits of an unbounded table.
constexpr int kPointerEntriesAlways = 64;
constexpr int kPointerEntriesPromoted = 1024;
constexpr int kPointerLeadingSkips = 4;
// Straight-line search windows of the two-step shapes.
constexpr int kShapeMoveaWindow = 6;
constexpr int kShapeLeaWindow = 8;
constexpr int kShapeCallWindow = 4;
// Tracing limits.
constexpr int kTraceMaxDepth = 4;
constexpr size_t kTracePending = 127;
constexpr size_t kTraceProcessed = 256;
constexpr int kTraceTaken = 256;
constexpr int kSaneMaxDepth = 5;
constexpr size_t kSaneList = 256;
// Brief extension word bits: register type, index size, scale, full format.
constexpr uint16_t kBriefDataWordNoScale = 0x8F00;
constexpr uint16_t kBriefDataWord = 0x8800;
constexpr uint16_t kBriefDataWordBrief = 0x8900;

// [SECTION] Helpers

constexpr int32_t areg_direct(int n) { return 0x08 + n; }
constexpr int32_t areg_indirect(int n) { return 0x10 + n; }
constexpr int32_t areg_postinc(int n) { return 0x18 + n; }
constexpr int32_t areg_predec(int n) { return 0x20 + n; }
constexpr int32_t areg_index(int n) { return 0x30 + n; }

// Comparing size - addr instead of addr + n avoids overflow, and the 64-bit parameters let callers
// pass base + i * stride without wrapping; for example, fits(rom, size - 2, 4) is false.
bool fits(const RomImage* rom, uint64_t addr, uint64_t n) {
  return addr < rom->size && rom->size - addr >= n;
}

// JSR (An) or JMP (An).
bool is_indirect_jump(const DecodedInsn* in, int n) {
  // Only the register-indirect form matches; a JSR or JMP that carries a static target is
  // excluded.
  return (in->mnemonic == MN_JSR || in->mnemonic == MN_JMP) && !in->has_target &&
         in->src_ea == areg_indirect(n);
}

// MOVE.W (d8,PC,Xn),Dn of at least `min_words` words.
bool is_pc_index_word_load(const DecodedInsn* in, int min_words) {
  // min_words counts the opcode word plus the brief extension word; the destination must be a data
  // register (mode 0).
  return in->mnemonic == MN_MOVE && in->size == SZ_WORD && in->src_ea == EA_PC_INDEX &&
         ea_mode(in->dst_ea) == 0 && in->word_count >= min_words;
}

// Both the load before a PC-indexed jump and the jump index the same table through Dn:
// prev ends at insn, neither brief word has any of `forbidden` set, both name Dn.
bool same_indexed_table(const DecodedInsn* insn, const DecodedInsn* prev, uint16_t forbidden) {
  // The load must end exactly where the jump begins, so the two are adjacent on the walked path.
  if (!prev || prev->address + prev->length != insn->address) return false;
  const uint16_t ext = insn->words[1], pext = prev->words[1];
  if ((ext & forbidden) || (pext & forbidden)) return false;
  const int dn = ea_reg(prev->dst_ea);
  // The index register of both brief words must be the data register the load wrote, as in MOVE.W
  // (d8,PC,D0),D0; JMP (d8,PC,D0).
  if (ff_brief_reg(ext) != dn || ff_brief_reg(pext) != dn) return false;
  // The +2 of both PC bases cancels, so the table bases match when address + d8 agrees. For
  // example, a load at 0x1000 with d8 = 6 and a jump at 0x1004 with d8 = 2 both give 0x1006, so
  // the table starts at 0x1008.
  return insn->address + static_cast<uint32_t>(ff_brief_disp(ext)) ==
         prev->address + static_cast<uint32_t>(ff_brief_disp(pext));
}

// The first configured row whose start equals base exactly is returned; a table entered part-way
// through matches no row.
const JumpTableSpec* manual_row(const GameConfig* config, uint32_t base) {
  for (int i = 0; i < config->jump_table_count; ++i)
    if (config->jump_tables[i].start == base) return &config->jump_tables[i];
  return nullptr;
}

}  // namespace

// [SECTION] Unresolved sites and their log

void ff_write_unresolved_log(const char* output_dir, const char* prefix) {
  // When either the directory or the prefix is null or empty, nothing is written and nothing is
  // printed.
  if (!output_dir || !output_dir[0] || !prefix || !prefix[0]) return;
  char path[1024];
  int n = std::snprintf(path, sizeof path, "%s/%s.unresolved_jumptables.log", output_dir, prefix);
  // A negative result or one at least the buffer size means the path was not formatted whole, so
  // no file is opened.
  if (n < 0 || n >= static_cast<int>(sizeof path)) {
    std::fprintf(stderr, "[FunctionFinder] Diagnostic output path is too long\n");
    return;
  }
  GenFile file;
  if (!gen_file_open(&file, path)) {
    std::fprintf(stderr, "[FunctionFinder] could not open %s for writing\n", path);
    return;
  }
  const int count = static_cast<int>(g_finder.sites.size());
  std::fprintf(file.fp, "# %d PC-indexed JMP dispatch sites with no static table coverage.\n", count);
  std::fputs("# Format: <jmp_pc> <table_base> <ext_word> <reason>\n", file.fp);
  std::fputs(
      "# Reason: 0=no manual jump_table directive, 1=auto-walk yielded too few entries, "
      "2=non-PC-indexed JMP variant\n",
      file.fp);
  std::fputs(
      "# Each line is one runtime dynamic dispatch \xE2\x80\x94 add a\n"
      "# matching game.toml [[jump_table]] entry (or update the\n"
      "# disasm_jumptables discovery file) after validation\n"
      "# to convert it to static enumeration.\n",
      file.fp);
  // Each site is written in recording order as six hex digits for the JMP and the table, four for
  // the extension word, and the reason in decimal.
  for (const UnresolvedSite& s : g_finder.sites)
    std::fprintf(file.fp, "%06X %06X %04X %u\n", s.jmp_pc, s.table_base, s.ext_word,
                 static_cast<unsigned>(s.reason));
  // A failed commit reports errno and skips the summary line.
  if (!gen_file_commit(&file)) {
    std::fprintf(stderr, "[FunctionFinder] could not write %s: %s\n", path, std::strerror(errno));
    return;
  }
  std::printf("[FunctionFinder] Wrote %d unresolved sites to %s\n", count, path);
}

// [SECTION] Table walkers

int ff_walk_bra_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                      uint32_t base, bool allow_68020) {
  DecodedInsn in;
  // The first slot must be a legal BRA with a static target; its length fixes the slot size for
  // the whole table.
  if (!ff_decode_legal(rom, base, allow_68020, &in) || in.mnemonic != MN_BRA || !in.has_target)
    return 0;
  const uint32_t slot_len = in.length;
  // A slot is 2 bytes (BRA.S) or 4 bytes (BRA.W); any other length means no table.
  if (slot_len != 2 && slot_len != 4) return 0;
  int slots = 0;
  // Slots are counted while each is a BRA of the same length with an even, in-image target; the
  // first slot that breaks this ends the table, with at most 256 slots.
  for (int i = 0; i < kMaxTableEntries; ++i) {
    const uint64_t slot = base + static_cast<uint64_t>(i) * slot_len;
    if (!fits(rom, slot, slot_len)) break;
    if (!ff_decode_legal(rom, static_cast<uint32_t>(slot), allow_68020, &in) ||
        in.mnemonic != MN_BRA || !in.has_target || in.length != slot_len || (in.target & 1) ||
        !ff_in_image(rom, in.target))
      break;
    ++slots;
  }
  // A single BRA is not taken as a table.
  if (slots < 2) return 0;
  // The slot addresses themselves become functions, not their branch targets. Blacklisted slots
  // are skipped but still counted in the returned value.
  for (int i = 0; i < slots; ++i) {
    const uint32_t slot = base + static_cast<uint32_t>(i) * slot_len;
    if (game_config_is_blacklisted(config, slot)) continue;
    ff_add_function(table, slot, true, kFunctionDiscovered);
    ++g_finder.counters.table_targets;
  }
  return slots;
}

int ff_walk_jump_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                       uint32_t base, uint32_t stride, uint32_t format, uint32_t count,
                       bool allow_68020) {
  int added = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = base + static_cast<uint64_t>(i) * stride;
    // A zero stride is bounds-checked as one byte.
    if (!fits(rom, at, stride ? stride : 1)) break;
    const uint32_t entry = static_cast<uint32_t>(at);
    uint32_t target;
    // pcrel16 entries are signed words relative to the table base, not to the entry; for example,
    // base 0x2000 with the word 0xFFF0 gives 0x1FF0. BRA formats use the slot itself as the
    // target, and all other formats read a 24-bit long pointer.
    switch (format) {
      case kJumpTablePcrel16:
        target = base + static_cast<uint32_t>(static_cast<int16_t>(rom_read16(rom, entry)));
        break;
      case kJumpTableBraW:
      case kJumpTableBraS:
        target = entry;
        break;
      default:
        target = rom_read32(rom, entry) & kAddrMask;
        break;
    }
    // An odd or out-of-image target ends the walk rather than skipping the entry.
    if ((target & 1) || !ff_in_image(rom, target)) break;
    DecodedInsn in;
    // Illegal code at the target is counted as rejected and ends the table, while a blacklisted
    // target is counted as rejected and the walk continues.
    if (!ff_decode_legal(rom, target, allow_68020, &in)) {
      ++g_finder.counters.rejected;
      break;
    }
    if (game_config_is_blacklisted(config, target)) {
      ++g_finder.counters.rejected;
      continue;
    }
    ff_add_function(table, target, true, kFunctionDiscovered);
    ++g_finder.counters.table_targets;
    ++added;
  }
  return added;
}

int ff_walk_pointer_table(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                          uint32_t base, bool allow_68020) {
  // 1024 entries are walked when runtime promotions are configured and 64 otherwise; entries from
  // 64 on are added only under the rules below.
  int entries = game_config_runtime_promotions(config) ? kPointerEntriesPromoted
                                                       : kPointerEntriesAlways;
  bool bounded = false;
  // A configured long-format row with stride 4 and an end a multiple of 4 bytes above the base
  // bounds the table; for example, 0x3000..0x3200 gives 128 entries, capped at 0x400000.
  if (const JumpTableSpec* row = manual_row(config, base)) {
    if (row->format == kJumpTableLong && row->stride == 4 && row->end > base &&
        (row->end - base) % 4 == 0) {
      entries = static_cast<int>(std::min<uint32_t>((row->end - base) / 4, 0x400000));
      bounded = true;
    }
  }
  int added = 0;
  bool seen_valid = false;
  for (int j = 0; j < entries; ++j) {
    const uint64_t at = base + static_cast<uint64_t>(j) * 4;
    if (!fits(rom, at, 4)) break;
    const uint32_t value = rom_read32(rom, static_cast<uint32_t>(at));
    DecodedInsn in;
    // An entry is valid only when it is nonzero, even, inside the image and decodes to a legal
    // instruction.
    const bool valid = value != 0 && !(value & 1) && ff_in_image(rom, value) &&
                       ff_decode_legal(rom, value, allow_68020, &in);
    if (!valid) {
      // Up to four invalid leading entries are skipped, so two zero words before the first pointer
      // are tolerated; after any valid entry, or from index 4 on, an invalid entry ends the table.
      if (seen_valid || j >= kPointerLeadingSkips) break;
      continue;
    }
    seen_valid = true;
    if (game_config_is_blacklisted(config, value)) continue;
    // The first 64 entries are also pushed for walking. Later entries are only added, either
    // because the row bounds the table or because the address was observed at run time. Otherwise
    // they are neither added nor counted.
    if (j < kPointerEntriesAlways) {
      ff_add_function(table, value, true, kFunctionDiscovered);
    } else if (bounded) {
      ff_add_function(table, value, false, kFunctionDiscovered);
      ++g_finder.counters.bounded_promotions;
    } else if (game_config_runtime_observed(config, value)) {
      ff_add_function(table, value, false, kFunctionDiscovered);
      ++g_finder.counters.runtime_promotions;
    } else {
      continue;
    }
    ++g_finder.counters.table_targets;
    ++added;
  }
  return added;
}

// [SECTION] PC-indexed JMP and JSR

namespace {

// MOVE.W (d8,PC,Dn),Dn; JMP (2,PC,Dn) followed by word offsets that run exactly up to the
// first case body: the case bodies are paths of the function being walked. True when the
// site was settled that way.
bool compact_case_table(const RomImage* rom, const DecodedInsn* insn, const DecodedInsn* prev,
                        uint32_t base) {
  const GameConfig* config = g_finder.config;
  // Both the load and the jump must be exactly two words long: the opcode plus the brief word,
  // with no full-format extension.
  if (!prev || !is_pc_index_word_load(prev, 2) || prev->word_count != 2 || insn->word_count != 2)
    return false;
  if (!same_indexed_table(insn, prev, kBriefDataWordNoScale)) return false;
  // The table must start right after the 4-byte JMP, so d8 is 2; the base must be even, with two
  // entries in the image.
  if (base != insn->address + 4 || (base & 1) || !ff_in_image(rom, base + 3)) return false;
  // end starts 64 bytes on and shrinks to the lowest case body seen, because the table cannot run
  // into its own first body.
  uint32_t end = base + kCompactTableSpan;
  uint32_t entry = base;
  std::vector<uint32_t> targets;
  for (; entry < end; entry += 2) {
    const uint32_t offset = rom_read16(rom, entry);
    // The word is read unsigned, so negative offsets appear large and fail the 2048 limit; an odd
    // offset or one below 4 fails as well.
    if ((offset & 1) || offset < 4 || offset > kMaxCaseOffset) return false;
    const uint32_t target = base + offset;
    if (!ff_in_image(rom, target) || target <= entry) return false;
    if (game_config_is_blacklisted(config, target) || !game_config_is_code_addr(config, target))
      return false;
    DecodedInsn body;
    if (!ff_decode_legal(rom, target, g_finder.allow_68020, &body) || body.mnemonic == MN_ILLEGAL)
      return false;
    targets.push_back(target);
    end = std::min(end, target);
  }
  const uint32_t lowest = targets.empty() ? 0 : *std::min_element(targets.begin(), targets.end());
  // The table must run exactly into its lowest body. For example, base 0x1008 with offsets 6, 8
  // and 12 gives targets 0x100E, 0x1010 and 0x1014; end shrinks to 0x100E, and the loop stops
  // there after three entries.
  if (targets.size() < 2 || lowest != end || entry != end) return false;
  // The bodies are pushed as paths of the current function, not added as table rows.
  for (uint32_t target : targets) ff_push(target);
  return true;
}

// The table count of a manual row: (end - start) / stride clamped to 1..256, or 256 when the
// end does not lie above the start.
uint32_t manual_count(const JumpTableSpec* row) {
  // A zero stride counts as 4; for example, 0x4000..0x4010 with stride 2 gives 8 entries.
  if (row->end <= row->start) return kMaxTableEntries;
  const uint32_t stride = row->stride ? row->stride : 4;
  return std::clamp<uint32_t>((row->end - row->start) / stride, 1, kMaxTableEntries);
}

}  // namespace

void ff_pc_indexed_jmp(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn,
                       const DecodedInsn* prev) {
  const GameConfig* config = g_finder.config;
  const bool allow = g_finder.allow_68020;
  // Every site is counted here, including those settled as compact case tables.
  ++g_finder.counters.pc_indexed;
  const uint16_t ext = insn->words[1];
  // For example, a JMP at 0x1004 with d8 = 0x02 gives 0x1008, and with d8 = 0xFE gives 0x1004.
  const uint32_t base = insn->address + 2 + static_cast<uint32_t>(ff_brief_disp(ext));
  // The shapes are tried in a fixed order, and the first that succeeds settles the site: the
  // compact case table, a configured row, a BRA table, then the automatic word-offset walk.
  if (compact_case_table(rom, insn, prev, base)) return;
  if (const JumpTableSpec* row = manual_row(config, base)) {
    // A configured row counts as a manual table however many entries it added.
    ff_walk_jump_table(rom, config, table, base, row->stride ? row->stride : 4, row->format,
                       manual_count(row), allow);
    ++g_finder.counters.manual_tables;
    return;
  }
  if (ff_walk_bra_table(rom, config, table, base, allow) >= 2) {
    ++g_finder.counters.auto_tables;
    return;
  }
  // Without autodiscovery, the site is logged with reason 0 even though the BRA walk was already
  // tried.
  if (!config->jump_table_autodiscovery) {
    ff_record_unresolved(insn->address, base, ext, kUnresolvedNoManualRow);
    return;
  }
  // The automatic walk reads signed words of stride 2 relative to the base, up to 256 of them, and
  // needs two added entries to count.
  if (ff_walk_jump_table(rom, config, table, base, 2, kJumpTablePcrel16, kMaxTableEntries, allow) >= 2)
    ++g_finder.counters.auto_tables;
  else
    ff_record_unresolved(insn->address, base, ext, kUnresolvedAutoTooFew);
}

void ff_pc_indexed_jsr(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn,
                       const DecodedInsn* prev) {
  const GameConfig* config = g_finder.config;
  const bool allow = g_finder.allow_68020;
  const uint16_t ext = insn->words[1];
  const uint32_t base = insn->address + 2 + static_cast<uint32_t>(ff_brief_disp(ext));
  // BRA tables are also tried at base + 2 and base + 4; the first with two or more slots settles
  // the site.
  for (uint32_t skip = 0; skip <= 4; skip += 2)
    if (ff_walk_bra_table(rom, config, table, base + skip, allow) >= 2) return;

  // A word-offset call table: only taken on the evidence of recorded runtime PCs.
  if (!prev || !is_pc_index_word_load(prev, 2) || insn->word_count < 2) return;
  // Unlike the JMP case, any brief bit of the kBriefDataWord mask on either word refuses the
  // table.
  if (!same_indexed_table(insn, prev, kBriefDataWord)) return;
  if (!game_config_runtime_promotions(config)) return;
  std::vector<uint32_t> targets;
  // end tracks the lowest case body above the base and bounds both the scan and the entries taken.
  uint32_t end = UINT32_MAX;
  bool any_observed = false;
  for (int k = 0; k < kMaxTableEntries; ++k) {
    const uint32_t entry = base + static_cast<uint32_t>(k) * 2;
    if (!fits(rom, entry, 2) || entry >= end) break;
    const int32_t offset = static_cast<int16_t>(rom_read16(rom, entry));
    // Offsets are signed words within ±2048 of the base; the first one out of range ends the scan.
    if (offset > static_cast<int32_t>(kMaxCaseOffset) || offset < -static_cast<int32_t>(kMaxCaseOffset))
      break;
    const uint32_t target = base + static_cast<uint32_t>(offset);
    DecodedInsn body;
    if ((target & 1) || !ff_in_image(rom, target) || !ff_decode_legal(rom, target, allow, &body))
      break;
    targets.push_back(target);
    if (game_config_runtime_observed(config, target)) any_observed = true;
    if (target > base && target < end) end = target;
  }
  // Without at least one runtime-observed target, the whole table is ignored.
  if (!any_observed) return;
  size_t take = targets.size();
  // For example, with base 0x5000 and lowest body 0x5006, at most three entries are taken.
  if (end != UINT32_MAX && end > base) take = std::min<size_t>(take, (end - base) / 2);
  int added = 0;
  for (size_t i = 0; i < take; ++i) {
    const uint32_t target = targets[i];
    if (game_config_is_blacklisted(config, target)) continue;
    // Entries are added without pushing. Observed ones count as runtime promotions, and the rest
    // are reported as proven by their siblings.
    ff_add_function(table, target, false, kFunctionDiscovered);
    ++g_finder.counters.table_targets;
    ++added;
    if (game_config_runtime_observed(config, target))
      ++g_finder.counters.runtime_promotions;
    else
      std::fprintf(stderr,
                   "[FunctionFinder] jsr-table $%06X: sibling-proven case body $%06X (live table, "
                   "entry not yet runtime-observed)\n",
                   base, target);
  }
  // The table is counted only when more than one entry was added.
  if (added > 1) ++g_finder.counters.word_offset_tables;
}

// [SECTION] Two-step long-pointer dispatch

namespace {

// Looks at up to `window` instructions in straight line from addr for one that `match`
// accepts (its address is returned in *found), giving up at an illegal instruction, the end
// of the image, a write to An, a call, a flow end, Bcc or DBcc.
template <typename Match>
bool scan_straight(const RomImage* rom, uint32_t addr, int window, int n, Match match,
                   DecodedInsn* found) {
  for (int i = 0; i < window; ++i) {
    if (!ff_in_image(rom, addr)) return false;
    DecodedInsn in;
    if (!ff_decode_legal(rom, addr, g_finder.allow_68020, &in)) return false;
    // The match is tested before the stop rules, so the sought JSR or JMP itself, a call and flow
    // end, can be found.
    if (match(in)) {
      *found = in;
      return true;
    }
    if (insn_writes_areg(&in, n) || insn_is_call(&in) || insn_ends_flow(&in) ||
        in.mnemonic == MN_BCC || in.mnemonic == MN_DBCC)
      return false;
    addr += in.length;
  }
  return false;
}

// The table base of a two-step dispatch shape starting at insn, when insn starts one.
bool two_step_base(const RomImage* rom, const DecodedInsn* insn, uint32_t* base) {
  const bool allow = g_finder.allow_68020;
  const uint32_t next = insn->address + insn->length;
  DecodedInsn found;
  // MOVE.L (d8,PC,Xn),Dn; MOVEA.L Dn,An; JSR/JMP (An)
  if (insn->mnemonic == MN_MOVE && insn->size == SZ_LONG && insn->src_ea == EA_PC_INDEX &&
      ea_mode(insn->dst_ea) == 0 && insn->word_count >= 2) {
    DecodedInsn movea, jump;
    // Shape one needs three adjacent instructions: the MOVEA must read the same data register the
    // indexed MOVE.L wrote, and the jump must follow it at once.
    if (!ff_decode_legal(rom, next, allow, &movea) || movea.mnemonic != MN_MOVEA ||
        movea.size != SZ_LONG || movea.src_ea != insn->dst_ea)
      return false;
    if (!ff_decode_legal(rom, next + movea.length, allow, &jump) || !is_indirect_jump(&jump, movea.reg))
      return false;
    *base = insn->address + 2 + static_cast<uint32_t>(ff_brief_disp(insn->words[1]));
    return true;
  }
  // MOVEA.L (d8,PC,Xn),An; ... JSR/JMP (An)
  if (insn->mnemonic == MN_MOVEA && insn->size == SZ_LONG && insn->src_ea == EA_PC_INDEX &&
      insn->word_count >= 2) {
    // Shape two allows up to six straight-line instructions between the indexed MOVEA.L and the
    // jump, none of them writing An.
    const int an = insn->reg;
    if (!scan_straight(rom, next, kShapeMoveaWindow, an,
                       [an](const DecodedInsn& in) { return is_indirect_jump(&in, an); }, &found))
      return false;
    *base = insn->address + 2 + static_cast<uint32_t>(ff_brief_disp(insn->words[1]));
    return true;
  }
  // LEA table,An; ... MOVEA.L (d8,An,Xn),Am; ... JSR/JMP (Am)
  if (insn->mnemonic == MN_LEA) {
    uint32_t table_addr;
    if (insn->src_ea == EA_ABS_L && insn->word_count == 3)
      table_addr = ff_long_operand(insn);
    else if (insn->src_ea == EA_PC_DISP && insn->word_count == 2)
      table_addr = insn->address + 2 + static_cast<uint32_t>(static_cast<int16_t>(insn->words[1]));
    else
      return false;
    if (!ff_in_image(rom, table_addr)) return false;
    const int an = insn->reg;
    DecodedInsn load;
    auto is_load = [an](const DecodedInsn& in) {
      return in.mnemonic == MN_MOVEA && in.size == SZ_LONG && in.src_ea == areg_index(an) &&
             in.word_count >= 2;
    };
    // The load through An must come within eight instructions, and the jump through Am within four
    // after it.
    if (!scan_straight(rom, next, kShapeLeaWindow, an, is_load, &load)) return false;
    const int am = load.reg;
    if (!scan_straight(rom, load.address + load.length, kShapeCallWindow, am,
                       [am](const DecodedInsn& in) { return is_indirect_jump(&in, am); }, &found))
      return false;
    *base = table_addr + static_cast<uint32_t>(ff_brief_disp(load.words[1]));
    return true;
  }
  return false;
}

}  // namespace

void ff_two_step_dispatch(const RomImage* rom, FunctionTable* table, const DecodedInsn* insn) {
  uint32_t base = 0;
  if (!two_step_base(rom, insn, &base)) return;
  // The site is counted whenever a shape matches; the table is counted only if the pointer walk
  // added at least one entry.
  ++g_finder.counters.two_step_sites;
  if (ff_walk_pointer_table(rom, g_finder.config, table, base, g_finder.allow_68020) > 0)
    ++g_finder.counters.two_step_tables;
}

// [SECTION] Pointer-load tracing

namespace {

// kEnd stops following the current path; kNext continues it with the value as adjusted.
enum class TraceStep { kEnd, kNext };

// Step 8 of a traced item: how the instruction treats An and the value it holds.
TraceStep trace_register_rules(const DecodedInsn& in, int n, uint32_t* value) {
  switch (in.mnemonic) {
    case MN_MOVEM: {
      // Bit 10 of the MOVEM opcode word selects memory-to-register. A save to -(A7) ends only an
      // A7 trace, and a restore from (A7)+ ends the trace when it is A7 or An's bit (8 + n) is in
      // the register mask.
      const bool to_regs = (in.words[0] & 0x0400) != 0;
      if (!to_regs && in.src_ea == EA_PREDEC_A7) return n == 7 ? TraceStep::kEnd : TraceStep::kNext;
      if (to_regs && in.src_ea == EA_POSTINC_A7)
        return n == 7 || (in.words[1] & (1u << (8 + n))) ? TraceStep::kEnd : TraceStep::kNext;
      return TraceStep::kEnd;
    }
    case MN_ADDA:
    case MN_SUBA: {
      if (in.reg != n) return TraceStep::kNext;
      // Only an immediate source keeps the value known; word immediates are sign-extended. For
      // example, 0x10000 with ADDA.W #-4 gives 0xFFFC.
      if (in.src_ea != EA_IMMEDIATE) return TraceStep::kEnd;
      uint32_t imm = in.size == SZ_LONG
                         ? ff_long_operand(&in)
                         : static_cast<uint32_t>(static_cast<int16_t>(in.words[1]));
      *value = (in.mnemonic == MN_ADDA ? *value + imm : *value - imm) & kAddrMask;
      return TraceStep::kNext;
    }
    case MN_MOVEA:
    case MN_LEA:
      // Any other load into An makes the value unknown.
      return in.reg == n ? TraceStep::kEnd : TraceStep::kNext;
    case MN_LINK:
    case MN_UNLK:
    case MN_MOVE_USP:
    case MN_EXG:
    case MN_CMPM:
      return TraceStep::kEnd;
    case MN_ABCD:
    case MN_SBCD:
    case MN_ADDX:
    case MN_SUBX:
      // The memory forms of these instructions step address registers, so they end the trace.
      return in.reg_mem ? TraceStep::kEnd : TraceStep::kNext;
    case MN_ADDQ:
    case MN_SUBQ:
      // When An is the operand, the quick value adjusts the held value, kept to 24 bits.
      if (in.src_ea == areg_direct(n)) {
        const uint32_t q = static_cast<uint32_t>(in.imm);
        *value = (in.mnemonic == MN_ADDQ ? *value + q : *value - q) & kAddrMask;
      }
      return TraceStep::kNext;
    default:
      return TraceStep::kNext;
  }
}

bool uses_postinc_or_predec(const DecodedInsn& in, int n) {
  // A (An)+ or -(An) operand on either side steps An, so the trace stops.
  for (int32_t ea : {in.src_ea, in.dst_ea})
    if (ea == areg_postinc(n) || ea == areg_predec(n)) return true;
  return false;
}

// One trace, walked: the items reachable from start with the value each holds in An.
void trace_walk(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                bool allow_68020, uint32_t start, int n, uint32_t value, int depth) {
  using Item = std::pair<uint32_t, uint32_t>;  // address, value held in An
  // The pending list is worked last-in first-out, so paths are followed depth-first.
  std::vector<Item> pending{{start, value}};
  std::vector<Item> processed;
  auto push = [&pending](uint32_t addr, uint32_t v) {
    // Items beyond 127 pending entries are dropped without notice.
    if (pending.size() < kTracePending) pending.emplace_back(addr, v);
  };
  for (int taken = 0; !pending.empty() && taken < kTraceTaken; ++taken) {
    auto [addr, held] = pending.back();
    pending.pop_back();
    // After 256 processed items, further pops are discarded; at most 256 pops happen per trace.
    if (!ff_in_image(rom, addr) || processed.size() >= kTraceProcessed) continue;
    // An address is walked again only when it holds a different value in An.
    if (std::find(processed.begin(), processed.end(), Item{addr, held}) != processed.end()) continue;
    processed.emplace_back(addr, held);
    DecodedInsn in;
    ++g_finder.counters.trace_decodes;
    if (!ff_decode_legal(rom, addr, allow_68020, &in)) continue;
    const uint32_t next = addr + in.length;

    // A jump through An makes the held value a function when it is even, in the image and not
    // blacklisted; the path ends either way.
    if (is_indirect_jump(&in, n)) {
      if (!(held & 1) && ff_in_image(rom, held) && !game_config_is_blacklisted(config, held))
        ff_add_function(table, held, true, kFunctionDiscovered);
      continue;
    }
    // MOVEA.L (d8,An,Xn),Am directly followed by a jump through Am reads a pointer table at held +
    // d8, as long as the brief word has none of the kBriefDataWordBrief bits.
    if (in.mnemonic == MN_MOVEA && in.size == SZ_LONG && in.src_ea == areg_index(n) &&
        !(in.words[1] & kBriefDataWordBrief)) {
      DecodedInsn jump;
      ++g_finder.counters.trace_decodes;
      decode_insn(rom, next, &jump);
      if (is_indirect_jump(&jump, in.reg)) {
        ff_walk_pointer_table(rom, config, table,
                              held + static_cast<uint32_t>(ff_brief_disp(in.words[1])), allow_68020);
        continue;
      }
    }
    // A call with a static target starts a deeper trace with the same register and value. The path
    // continues past the call only when the callee is proven to return with An and A7 unchanged.
    if (insn_is_call(&in)) {
      if (!in.has_target) continue;
      ff_trace_pointer_loads(rom, config, table, allow_68020, in.target, n, held, depth + 1);
      if (ff_path_is_sane(rom, allow_68020, in.target, n, 0)) push(next, held);
      continue;
    }
    // Flow ends other than BRA, such as RTS, end the path; BRA is followed below.
    if (insn_ends_flow(&in) && in.mnemonic != MN_BRA) continue;
    // The register rules run before the successors are pushed, so they carry the adjusted value.
    if (trace_register_rules(in, n, &held) == TraceStep::kEnd) continue;
    if (uses_postinc_or_predec(in, n)) continue;

    if (in.mnemonic == MN_BRA) {
      push(in.target, held);
    } else if (in.mnemonic == MN_BCC || in.mnemonic == MN_DBCC) {
      if (in.has_target) push(in.target, held);
      push(next, held);
    } else {
      push(next, held);
    }
  }
}

}  // namespace

void ff_trace_pointer_loads(const RomImage* rom, const GameConfig* config, FunctionTable* table,
                            bool allow_68020, uint32_t start, int n, uint32_t value, int depth) {
  // Traces at depth 4 or more, or with n outside 0..7, are not walked.
  if (depth >= kTraceMaxDepth || n < 0 || n > 7) return;
  // A trace met before added its functions then; walked again it would find each of them in
  // the table and only count the pointer-table entries again.
  FinderCounters& k = g_finder.counters;
  const TraceKey key{start, value, n, depth};
  if (auto seen = g_finder.traced.find(key); seen != g_finder.traced.end()) {
    k.table_targets += seen->second.table_targets;
    k.bounded_promotions += seen->second.bounded_promotions;
    k.runtime_promotions += seen->second.runtime_promotions;
    return;
  }
  // The counters are global, so the difference taken around the walk also includes every nested
  // trace it started.
  const TraceCounts before{k.table_targets, k.bounded_promotions, k.runtime_promotions};
  trace_walk(rom, config, table, allow_68020, start, n, value, depth);
  g_finder.traced.emplace(key, TraceCounts{k.table_targets - before.table_targets,
                                           k.bounded_promotions - before.bounded_promotions,
                                           k.runtime_promotions - before.runtime_promotions});
}

// [SECTION] Path sanity

namespace {

// True when the instruction could change An or A7 (or leaves the routine some other way).
bool breaks_sanity(const DecodedInsn& in, int n) {
  switch (in.mnemonic) {
    case MN_MOVEA:
    case MN_LEA:
    case MN_ADDA:
    case MN_SUBA:
      // Writes to An or A7 by these instructions break the proof.
      if (in.reg == n || in.reg == 7) return true;
      break;
    case MN_MOVEM:
    case MN_PEA:
    case MN_LINK:
    case MN_UNLK:
    case MN_MOVE_USP:
    case MN_EXG:
    case MN_CMPM:
    // These move the stack pointer or registers in ways not tracked, or leave the routine other
    // than by RTS.
    case MN_JMP:
    case MN_RTE:
    case MN_RTR:
    case MN_ILLEGAL:
    case MN_TRAP:
    case MN_INVALID:
      return true;
    case MN_ABCD:
    case MN_SBCD:
    case MN_ADDX:
    case MN_SUBX:
      if (in.reg_mem) return true;
      break;
    case MN_ADDQ:
    case MN_SUBQ:
      if (in.src_ea == areg_direct(n) || in.src_ea == areg_direct(7)) return true;
      break;
    case MN_BRA:
    case MN_BCC:
    case MN_DBCC:
      // A branch without a static target cannot be followed, so the proof fails.
      if (!in.has_target) return true;
      break;
    default:
      break;
  }
  // Stepping An or A7 through (An)+ or -(An) also breaks the proof.
  return uses_postinc_or_predec(in, n) || uses_postinc_or_predec(in, 7);
}

// The path check of addr, walked.
bool sane_walk(const RomImage* rom, bool allow_68020, uint32_t addr, int n, int depth) {
  // Every path is walked; the first failing instruction anywhere makes the whole answer false.
  std::vector<uint32_t> pending{addr};
  std::vector<uint32_t> visited;
  bool reached_rts = false;
  auto push = [&pending](uint32_t a) {
    if (pending.size() >= kSaneList) return false;
    pending.push_back(a);
    return true;
  };
  while (!pending.empty()) {
    const uint32_t at = pending.back();
    pending.pop_back();
    // Addresses already walked are skipped, so loops end.
    if (std::find(visited.begin(), visited.end(), at) != visited.end()) continue;
    // Leaving the image, or walking more than 256 distinct addresses, fails the proof.
    if (visited.size() >= kSaneList || !ff_in_image(rom, at)) return false;
    visited.push_back(at);
    DecodedInsn in;
    ++g_finder.counters.trace_decodes;
    if (!ff_decode_legal(rom, at, allow_68020, &in)) return false;
    // RTS ends only this path, and the walk goes on with the others.
    if (in.mnemonic == MN_RTS) {
      reached_rts = true;
      continue;
    }
    if (breaks_sanity(in, n)) return false;
    // A call needs a static target that is itself proven sane one level deeper.
    if (insn_is_call(&in) &&
        (!in.has_target || !ff_path_is_sane(rom, allow_68020, in.target, n, depth + 1)))
      return false;
    const uint32_t next = at + in.length;
    bool ok = true;
    if (in.mnemonic == MN_BRA) {
      ok = push(in.target);
    } else if (in.mnemonic == MN_BCC || in.mnemonic == MN_DBCC) {
      ok = push(in.target) && push(next);
    } else {
      ok = push(next);
    }
    // A path the bounded list cannot hold is not proven.
    if (!ok) return false;
  }
  // Every path must end at RTS or at an address already walked, and at least one RTS is required,
  // so a routine that only loops is not sane.
  return reached_rts;
}

}  // namespace

bool ff_path_is_sane(const RomImage* rom, bool allow_68020, uint32_t addr, int n, int depth) {
  // Call chains reaching depth 5 are not proven.
  if (depth >= kSaneMaxDepth) return false;
  // The depth is part of the key: deeper down, calls run sooner into the depth limit.
  const uint64_t key = static_cast<uint64_t>(addr) << 16 |
                       static_cast<uint64_t>(static_cast<uint8_t>(n)) << 8 |
                       static_cast<uint8_t>(depth);
  // A repeated check returns the kept answer without decoding anything.
  if (auto seen = g_finder.sane_answers.find(key); seen != g_finder.sane_answers.end())
    return seen->second;
  const bool sane = sane_walk(rom, allow_68020, addr, n, depth);
  g_finder.sane_answers.emplace(key, sane);
  return sane;
}
