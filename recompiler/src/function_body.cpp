// Function bodies, boundary split and entry ownership.
//
// Index:
//   [SECTION] Helpers
//   [SECTION] Jump-table probes of the walk
//   [SECTION] Body walk
//   [SECTION] Entry ownership
//   [SECTION] Boundary-split loop

#include "function_body.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decoder.h"
#include "unsupported.h"

// [SECTION] Helpers

namespace {

// Entries already reported as lying inside an instruction (kept for the whole process).
constexpr int kMidWarnMax = 1024;
// Addresses already warned about as lying mid-instruction; once the array holds kMidWarnMax of
// them, new addresses are not recorded, so mid_warned never finds them and they are reported each
// time they are met.
uint32_t s_mid_warned[kMidWarnMax];
int s_mid_warned_count;

// Copy of the owner array from the last final ownership pass (malloc'd, parallel to that pass's
// entries), released by ownership_snapshot_clear.
uint32_t* s_snapshot;
int s_snapshot_count;

bool mid_warned(uint32_t addr) {
  for (int i = 0; i < s_mid_warned_count; ++i)
    if (s_mid_warned[i] == addr) return true;
  return false;
}

// Greatest span item <= value; false when none.
bool span_floor(AddrSpan span, uint32_t value, uint32_t* out) {
  // Upper-bound binary search over a sorted span: lo ends on the first item greater than value, so
  // items[lo-1] is the floor. With items {0x200,0x400,0x800} and value 0x500, lo ends at 2 and
  // 0x400 is returned; with value 0x100, lo stays 0 and the result is false.
  int lo = 0, hi = span.count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (span.items[mid] <= value) lo = mid + 1;
    else hi = mid;
  }
  if (lo == 0) return false;
  *out = span.items[lo - 1];
  return true;
}

// Smallest span item > value, or 0xFFFFFFFF.
uint32_t span_above(AddrSpan span, uint32_t value) {
  // Same upper-bound search as span_floor, returning items[lo] instead. With items
  // {0x200,0x400,0x800}, value 0x400 gives 0x800 and value 0x800 gives lo == count, so 0xFFFFFFFF.
  int lo = 0, hi = span.count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (span.items[mid] <= value) lo = mid + 1;
    else hi = mid;
  }
  return lo < span.count ? span.items[lo] : 0xFFFFFFFFu;
}

// A null config validates with 68020 branches disallowed.
bool legal(const DecodedInsn* insn, const GameConfig* config) {
  return insn_validate(insn, config && config->allow_68020_branch) == INSN_LEGAL;
}

// True when the address holds a legal instruction other than ILLEGAL.
bool decodes_as_code(const RomImage* rom, uint32_t addr, const GameConfig* config) {
  // Addresses past the image end are refused before decoding.
  if (addr >= rom->size) return false;
  DecodedInsn insn;
  return decode_insn(rom, addr, &insn) && legal(&insn, config) && insn.mnemonic != MN_ILLEGAL;
}

// [SECTION] Jump-table probes of the walk

// Duff's device: MOVE.W (d8,PC,Dm),Dm; JMP (d8,PC,Dm) with the offset table right after the
// JMP. Pushes the targets and returns true when the table checks out.
bool probe_duff_table(const RomImage* rom, const DecodedInsn* prev, const DecodedInsn* jmp,
                      const GameConfig* config, U32List* work) {
  // The MOVE must sit directly before the JMP, so the caller passes the previous instruction of
  // the same straight-line path, or null at a path start.
  if (!prev || jmp->src_ea != EA_PC_INDEX || jmp->word_count != 2) return false;
  if (prev->address + prev->length != jmp->address || prev->mnemonic != MN_MOVE ||
      prev->size != SZ_WORD || prev->src_ea != EA_PC_INDEX || ea_mode(prev->dst_ea) != 0 ||
      prev->word_count != 2)
    return false;
  const uint16_t em = prev->words[1], ej = jmp->words[1];
  // Per the 68000 brief extension word, bit 15 clear means a data-register index, bit 11 clear a
  // word-sized index, and bits 10..8 clear rule out scale or full-format extensions; either word
  // failing this is not the pattern.
  if ((em & 0x8F00) || (ej & 0x8F00)) return false;
  // Both extension words must index by the same register, and it must be the one the MOVE loads,
  // so the JMP indexes by the offset just fetched.
  const int xm = (em >> 12) & 7, xj = (ej >> 12) & 7;
  if (xm != xj || xm != ea_reg(prev->dst_ea)) return false;
  // The 8-bit displacement is sign-extended and counted from the extension word (instruction
  // address + 2). Both must name the same table, and it must start right after the JMP: a JMP at
  // 0x1000 of length 4 with displacement 0x02 gives 0x1004.
  const uint32_t table_m = prev->address + 2 + static_cast<uint32_t>(static_cast<int8_t>(em & 0xFF));
  const uint32_t start = jmp->address + 2 + static_cast<uint32_t>(static_cast<int8_t>(ej & 0xFF));
  if (table_m != start || start != jmp->address + jmp->length || (start & 1) ||
      !(start < rom->size && rom->size - start >= 4))
    return false;
  // The table may hold at most 32 words; limit shrinks to the lowest target found, because the
  // first code slot ends the table.
  uint32_t limit = start + 64;
  uint32_t targets[32];
  int n = 0;
  uint32_t at = start;
  for (; n < 32 && at < limit; at += 2) {
    uint32_t w = rom_read16(rom, at);
    // Offsets are even, from 4 to 2048, relative to the table start; anything else means this is
    // not an offset table.
    if (w == kRomOutside || w < 4 || w > 2048 || (w & 1)) return false;
    uint32_t target = start + w;
    if (target >= rom->size || target <= at) return false;
    if (game_config_is_blacklisted(config, target) || !game_config_is_code_addr(config, target) ||
        !decodes_as_code(rom, target, config))
      return false;
    targets[n++] = target;
    // Example: table at 0x1004 holding 0x0008, 0x000C, 0x0010, 0x0014 gives targets
    // 0x100C..0x1018; limit drops to 0x100C after the first word, the loop reads four words and
    // stops with at == 0x100C.
    if (target < limit) limit = target;
  }
  // The table must end exactly where the lowest target begins and give at least two targets; in
  // the example above at == limit == 0x100C and n == 4.
  if (at != limit || n < 2) return false;
  uint32_t lowest = targets[0];
  for (int i = 1; i < n; ++i)
    if (targets[i] < lowest) lowest = targets[i];
  // This rejects a full 32-word table whose lowest target lies beyond start + 64, where at reached
  // the cap rather than a target.
  if (lowest != limit) return false;
  // Targets are pushed only after every word has passed, so a table failing late adds nothing.
  for (int i = 0; i < n; ++i) u32_list_add(work, targets[i]);
  return true;
}

// Other PC-indexed tables: a run of equal words (slots of code), else 16-bit offsets
// inside the function's range.
void probe_pc_tables(const RomImage* rom, uint32_t entry, const DecodedInsn* jmp,
                     const BodyWalk* how, U32List* work) {
  if (jmp->src_ea != EA_PC_INDEX || jmp->word_count < 2) return;
  // Table base: the sign-extended 8-bit displacement counted from the extension word.
  const uint32_t base =
      jmp->address + 2 + static_cast<uint32_t>(static_cast<int8_t>(jmp->words[1] & 0xFF));
  const uint32_t first = rom_read16(rom, base);
  if (first == kRomOutside) return;
  // Counts how many words from the base equal the first one, up to 32.
  int run = 1;
  while (run < 32) {
    uint32_t w = rom_read16(rom, base + 2u * static_cast<uint32_t>(run));
    if (w != first) break;
    ++run;
  }
  // More than seven equal words are taken as a run of code slots: the address of each word is
  // pushed as an instruction start, not as an offset.
  if (run > 7) {
    for (int i = 0; i < run; ++i) u32_list_add(work, base + 2u * static_cast<uint32_t>(i));
    return;
  }
  // Offset targets must stay within 4096 bytes of the entry and before the next delimiting entry,
  // whichever is nearer.
  uint32_t end = entry + 4096;
  if (how->walk.items) {
    uint32_t next = span_above(how->walk, entry);
    if (next < end) end = next;
  }
  // The table itself must lie inside that window too.
  if (base < entry || base >= end) return;
  for (int i = 0; i < 32; ++i) {
    uint32_t w = rom_read16(rom, base + 2u * static_cast<uint32_t>(i));
    if (w == kRomOutside) break;
    // Offsets are signed and relative to the table base: base 0x2000 with word 0xFFF0 gives
    // 0x1FF0, which still needs to be at or after the entry.
    uint32_t target = base + static_cast<uint32_t>(static_cast<int16_t>(w));
    // Odd or undecodable targets are data: the table ends there.
    if (target < entry || target >= end || (target & 1) ||
        !decodes_as_code(rom, target, how->config))
      break;
    u32_list_add(work, target);
  }
}

}  // namespace

// [SECTION] Body walk

bool collect_function_body(const RomImage* rom, uint32_t entry, U32List* body, U32List* labels,
                           const BodyWalk* how) {
  // Defaults: no delimiters, no split collection, no seeds, null config, so the walk follows flow
  // freely.
  static const BodyWalk kNone = {};
  if (!how) how = &kNone;
  const GameConfig* config = how->config;
  bool clean = true;
  U32List work = {};
  u32_list_add(&work, entry);

  // Only seeds strictly after the entry and before the next delimiting entry are walked, i.e.
  // seeds inside this function's range.
  if (how->seeds && how->seed_count > 0) {
    uint32_t bound = how->walk.items ? span_above(how->walk, entry) : 0xFFFFFFFFu;
    for (int i = 0; i < how->seed_count; ++i)
      if (how->seeds[i] > entry && how->seeds[i] < bound) u32_list_add(&work, how->seeds[i]);
  }

  // work is used as a stack; body keeps discovery order.
  while (work.count > 0) {
    const uint32_t g = u32_list_pop(&work);
    // Code outside the cartridge never becomes part of a body nor a split candidate.
    if (g >= rom->size) continue;
    // A target whose nearest delimiter at or below it is another entry lies in that function's
    // range: it becomes a split candidate and is not walked. With delimiters {0x200,0x400} and
    // entry 0x200, a branch to 0x450 is handed to splitting; a target below every delimiter is
    // walked.
    if (g != entry && how->walk.items) {
      uint32_t owner;
      if (span_floor(how->walk, g, &owner) && owner != entry) {
        if (how->split) u32_list_add(how->split, g);
        continue;
      }
    }
    DecodedInsn prev = {};
    bool have_prev = false;
    uint32_t a = g;
    for (;;) {
      // Already collected addresses end the path, so loops and rejoining branches are walked once.
      if (u32_list_contains(body, a)) break;
      // Falling through into another delimiting entry ends the body there.
      if (a != entry && u32_sorted_contains(how->walk.items, how->walk.count, a)) break;
      DecodedInsn insn;
      // An undecodable address ends the path without marking the body unclean.
      if (!decode_insn(rom, a, &insn)) break;
      // Only a validator rejection makes the body not clean.
      if (!legal(&insn, config)) {
        clean = false;
        break;
      }
      if (how->all_entries.items) {
        // Checks every even address strictly inside the instruction against all entries: at 0x1000
        // with length 6 that is 0x1002 and 0x1004.
        for (uint32_t m = (a + 2) & ~1u; m < a + insn.length; m += 2) {
          if (!u32_sorted_contains(how->all_entries.items, how->all_entries.count, m) ||
              mid_warned(m))
            continue;
          // Recording the address keeps the note and warning to one per address while the array
          // has room.
          if (s_mid_warned_count < kMidWarnMax) s_mid_warned[s_mid_warned_count++] = m;
          unsupported_note(kUnsupportedMisalignedFuncEntry, m, insn.words[0], insn.mnemonic,
                           nullptr, entry);
          std::fprintf(stderr,
                       "[Codegen] WARN: function entry $%06X lands mid-instruction (inside "
                       "$%06X..$%06X of func $%06X) \xE2\x80\x94 data-shadowed entry; stream "
                       "decodes through it\n",
                       m, a, a + insn.length - 2, entry);
        }
      }
      // The address joins the body before its flow is followed, so a branch back to it stops at
      // the contains test.
      u32_list_add(body, a);

      bool stop = false;
      switch (insn.mnemonic) {
        case MN_JSR:
        case MN_BSR:
          if (insn.has_target) {
            const uint32_t ret = a + insn.length;
            // When the callee rewrites its return, execution resumes at cont instead of ret: the
            // bytes after the call are not followed and cont becomes a split candidate.
            const uint32_t cont = resolve_return_rewrite(rom, insn.target, ret);
            if (cont != ret) {
              if (how->split && cont < rom->size) u32_list_add(how->split, cont);
              stop = true;
            } else if (how->split) {
              // An ordinary call target becomes a split candidate only if it is a configured seed,
              // or if both the call site and the target were observed at run time.
              bool seeded = false;
              for (int i = 0; i < how->seed_count && how->seeds; ++i)
                if (how->seeds[i] == insn.target) seeded = true;
              if (seeded || (game_config_has_runtime_pcs(config) &&
                             game_config_runtime_observed(config, a) &&
                             game_config_runtime_observed(config, insn.target)))
                if (insn.target < rom->size) u32_list_add(how->split, insn.target);
            }
          }
          break;
        case MN_JMP:
          if (insn.has_target) {
            // A direct jump to itself is not pushed again; either way the path ends.
            if (insn.target != a) u32_list_add(&work, insn.target);
          } else if (!probe_duff_table(rom, have_prev ? &prev : nullptr, &insn, config, &work)) {
            probe_pc_tables(rom, entry, &insn, how, &work);
          }
          stop = true;
          break;
        case MN_BRA:
          if (insn.has_target && insn.target != a) u32_list_add(&work, insn.target);
          stop = true;
          break;
        case MN_BCC:
        case MN_DBCC:
          // Conditional branches and DBcc push their target and also fall through.
          if (insn.has_target) u32_list_add(&work, insn.target);
          break;
        case MN_RTS:
        case MN_RTE:
        case MN_RTR:
        case MN_ILLEGAL:
          stop = true;
          break;
        default:
          break;
      }
      if (stop) break;
      // prev feeds probe_duff_table; it is reset for each work item, so it only ever holds the
      // preceding instruction of the same straight-line path.
      prev = insn;
      have_prev = true;
      a += insn.length;
      // A path running off the image end stops here.
      if (a >= rom->size) break;
    }
  }
  u32_list_free(&work);

  // Labels come from a second decode of every body address: targets of JMP, BRA, Bcc and DBcc that
  // lie inside the body. Call targets are never labels.
  if (labels) {
    for (int i = 0; i < body->count; ++i) {
      DecodedInsn insn;
      if (!decode_insn(rom, body->items[i], &insn) || !insn.has_target) continue;
      uint32_t mn = insn.mnemonic;
      if ((mn == MN_JMP || mn == MN_BRA || mn == MN_BCC || mn == MN_DBCC) &&
          u32_list_contains(body, insn.target))
        u32_list_add(labels, insn.target);
    }
  }
  // true unless some path met an instruction the validator rejected.
  return clean;
}

// [SECTION] Entry ownership

namespace {

// Lower-bound binary search over the sorted entries; returns the index of an exact match or -1.
int index_of(const uint32_t* entries, int count, uint32_t value) {
  int lo = 0, hi = count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (entries[mid] < value) lo = mid + 1;
    else hi = mid;
  }
  return lo < count && entries[lo] == value ? lo : -1;
}

// Resets every owner to its own entry and the hosts to all entries.
void identity_owners(const uint32_t* entries, int count, uint32_t* owner, U32List* hosts) {
  // Used when aliases are not applied: every entry owns itself and all are hosts.
  u32_list_clear(hosts);
  for (int i = 0; i < count; ++i) {
    owner[i] = entries[i];
    u32_list_add(hosts, entries[i]);
  }
}

}  // namespace

// count may be null; the pointer stays owned by this file.
const uint32_t* ownership_snapshot(int* count) {
  if (count) *count = s_snapshot_count;
  return s_snapshot;
}

// Safe to call with no snapshot: free(nullptr) does nothing.
void ownership_snapshot_clear() {
  std::free(s_snapshot);
  s_snapshot = nullptr;
  s_snapshot_count = 0;
}

// Each array gets n + 1 slots, so a zero count still asks malloc for a nonzero size; if any
// allocation fails, all are freed and null is returned.
uint32_t* resolve_entry_ownership(const RomImage* rom, const uint32_t* entries, int count,
                                  const GameConfig* config, U32List* hosts, bool final_pass) {
  const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
  uint32_t* owner = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (n + 1)));
  int* size = static_cast<int*>(std::malloc(sizeof(int) * (n + 1)));
  int* best = static_cast<int*>(std::malloc(sizeof(int) * (n + 1)));
  bool* clean = static_cast<bool*>(std::malloc(sizeof(bool) * (n + 1)));
  if (!owner || !size || !best || !clean) {
    std::free(owner);
    std::free(size);
    std::free(best);
    std::free(clean);
    return nullptr;
  }
  // No delimiters: each entry's body is walked freely through other entries, which is what lets
  // one body contain another entry.
  BodyWalk free_walk = {};
  free_walk.config = config;

  // First pass: body size and cleanliness of every entry walked on its own.
  for (int i = 0; i < count; ++i) {
    U32List body = {};
    clean[i] = collect_function_body(rom, entries[i], &body, nullptr, &free_walk);
    size[i] = best[i] = body.count;
    owner[i] = entries[i];
    u32_list_free(&body);
  }

  // Only clean bodies claim others. Entry k is claimed by j when k lies in j's body and is a
  // branch label there, not merely fallen into or called, and j's body is larger (ties go to the
  // lower address).
  for (int j = 0; j < count; ++j) {
    if (!clean[j]) continue;
    U32List body = {}, labels = {};
    collect_function_body(rom, entries[j], &body, &labels, &free_walk);
    for (int b = 0; b < body.count; ++b) {
      int k = index_of(entries, count, body.items[b]);
      if (k < 0 || k == j || !u32_list_contains(&labels, entries[k])) continue;
      bool larger = size[j] > size[k] || (size[j] == size[k] && entries[j] < entries[k]);
      if (!larger) continue;
      // best[k] is the largest claimant so far. Example: claimants of sizes 30 then 40 leave
      // owner[k] on the 40 one; a second size-40 claimant replaces it only if its address is
      // lower.
      if (size[j] > best[k]) {
        owner[k] = entries[j];
        best[k] = size[j];
      } else if (size[j] == best[k] && entries[j] < owner[k]) {
        owner[k] = entries[j];
      }
    }
    u32_list_free(&body);
    u32_list_free(&labels);
  }

  // Collapses chains so every alias points at a final owner: if A owns B and B owns C, C is moved
  // to A. At most count rounds, stopping early once nothing changes.
  for (int step = 0; step < count; ++step) {
    bool changed = false;
    for (int i = 0; i < count; ++i) {
      int o = index_of(entries, count, owner[i]);
      if (o >= 0 && owner[o] != owner[i]) {
        owner[i] = owner[o];
        changed = true;
      }
    }
    if (!changed) break;
  }

  // Hosts are the entries that still own themselves.
  u32_list_clear(hosts);
  for (int i = 0; i < count; ++i)
    if (owner[i] == entries[i]) u32_list_add(hosts, entries[i]);
  u32_list_sort(hosts);

  // Re-walks each host with the hosts as delimiters; an alias no longer reached inside its host's
  // delimited body becomes a host of its own. New hosts change the delimiters, so rounds repeat
  // until nothing changes, and the list is re-sorted after each changing round.
  for (bool changed = true; changed;) {
    changed = false;
    for (int h = 0; h < hosts->count; ++h) {
      const uint32_t host = hosts->items[h];
      BodyWalk walk = {};
      walk.walk = AddrSpan{hosts->items, hosts->count};
      walk.config = config;
      U32List body = {};
      collect_function_body(rom, host, &body, nullptr, &walk);
      for (int i = 0; i < count; ++i) {
        if (owner[i] != host || entries[i] == host || u32_list_contains(&body, entries[i]))
          continue;
        owner[i] = entries[i];
        u32_list_add(hosts, entries[i]);
        changed = true;
      }
      u32_list_free(&body);
    }
    if (changed) u32_list_sort(hosts);
  }

  // Aliases: entries that ended up owned by another entry.
  const int aliases = count - hosts->count;
  const bool aliases_on = config && config->function_aliases;
  // The snapshot is taken before any identity reset, so it keeps the branch-proven owners even
  // when aliases are off.
  if (final_pass) {
    ownership_snapshot_clear();
    s_snapshot = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * (n + 1)));
    if (s_snapshot) {
      if (n) std::memcpy(s_snapshot, owner, sizeof(uint32_t) * n);
      s_snapshot_count = count;
    }
    if (aliases_on) {
      std::printf("[Codegen] Entry ownership: %d canonical functions, %d overlapping aliases "
                  "(aliases do not split hosts)\n",
                  hosts->count, aliases);
    } else {
      // With aliases off the final result is the identity: each entry is its own host, and the
      // count printed is only an audit.
      identity_owners(entries, count, owner, hosts);
      std::printf("[Codegen] Entry ownership audit: %d branch-proven alias candidates "
                  "(disabled; established boundaries retained)\n",
                  aliases);
    }
  } else if (!aliases_on) {
    // Intermediate passes without aliases also return the identity mapping.
    identity_owners(entries, count, owner, hosts);
  }
  // The owner array is returned to the caller, who frees it.
  std::free(size);
  std::free(best);
  std::free(clean);
  return owner;
}

// [SECTION] Boundary-split loop

bool function_bodies_settle(const RomImage* rom, U32List* entries, const GameConfig* config,
                            uint32_t** owners, U32List* hosts) {
  *owners = nullptr;
  // Configured extra seeds are handed to every walk; collect_function_body keeps only those inside
  // each function's range.
  const uint32_t* seeds = config ? config->extra_seeds : nullptr;
  const int seed_count = config ? config->extra_seed_count : 0;
  for (;;) {
    U32List walk_hosts = {};
    AddrSpan walk = {entries->items, entries->count};
    // With aliases on, only hosts delimit the walks, so alias entries are walked through rather
    // than cutting their host short; the owner array itself is not needed here.
    if (config && config->function_aliases) {
      uint32_t* owner =
          resolve_entry_ownership(rom, entries->items, entries->count, config, &walk_hosts, false);
      if (!owner) {
        u32_list_free(&walk_hosts);
        return false;
      }
      std::free(owner);
      walk = AddrSpan{walk_hosts.items, walk_hosts.count};
    }
    U32List split = {};
    // Each delimiting entry is walked only to gather split candidates; the bodies are discarded.
    for (int i = 0; i < walk.count; ++i) {
      BodyWalk how = {};
      how.walk = walk;
      how.all_entries = AddrSpan{entries->items, entries->count};
      how.split = &split;
      how.seeds = seeds;
      how.seed_count = seed_count;
      how.config = config;
      U32List body = {};
      collect_function_body(rom, walk.items[i], &body, nullptr, &how);
      u32_list_free(&body);
    }
    // Read before walk_hosts is freed, since walk may point into its items.
    const bool empty_walk = walk.count == 0;
    u32_list_free(&walk_hosts);
    if (empty_walk || split.count == 0) {
      u32_list_free(&split);
      break;
    }
    int added = 0, skipped = 0, gated = 0;
    const int before = entries->count;
    for (int i = 0; i < split.count; ++i) {
      const uint32_t c = split.items[i];
      // Known entries are skipped: a binary search over the sorted prefix, then a linear scan that
      // also catches candidates added earlier in this round.
      if (u32_sorted_contains(entries->items, before, c) || u32_list_contains(entries, c))
        continue;
      // Blacklisted candidates are counted as skipped; those outside the configured code ranges as
      // gated; neither is added.
      if (game_config_is_blacklisted(config, c)) {
        ++skipped;
      } else if (game_config_is_code_addr(config, c)) {
        // A negative return from u32_list_add means the list could not grow, and the whole settle
        // fails.
        if (u32_list_add(entries, c) < 0) {
          u32_list_free(&split);
          return false;
        }
        ++added;
      } else {
        ++gated;
      }
    }
    u32_list_free(&split);
    if (skipped) std::printf("[Codegen] Skipped %d blacklisted boundary-split entries\n", skipped);
    if (gated)
      std::printf("[Codegen] Data-gate: skipped %d boundary-split entries that land on disasm "
                  "data (not code)\n",
                  gated);
    // The loop ends once a round adds no entry, even if candidates were skipped or gated.
    if (!added) break;
    std::printf("[Codegen] Function boundary split: added %d new function entries, "
                "re-scanning...\n",
                added);
    // Re-sorted so the next round's spans and sorted lookups stay valid.
    u32_list_sort(entries);
  }
  std::printf("[Codegen] Final function count after boundary splitting: %d\n", entries->count);
  *owners = resolve_entry_ownership(rom, entries->items, entries->count, config, hosts, true);
  // Success means the final ownership pass got its memory.
  return *owners != nullptr;
}
