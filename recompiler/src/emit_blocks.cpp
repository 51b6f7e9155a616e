// Emitter building blocks (see emit_blocks.h for the conventions of the emitted text).
//
// Index:
//   [SECTION] Address lists and the final entry list
//   [SECTION] Text chunks
//   [SECTION] Dispatch audit rows
//   [SECTION] Current instruction and run switches
//   [SECTION] Conditions and flag templates
//   [SECTION] Effective addresses
//   [SECTION] Register store, cycle line and tail calls
//   [SECTION] Table probes
//   [SECTION] Data-instruction emitters

#include "emit_blocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "unsupported.h"

// [SECTION] Address lists and the final entry list

namespace {

// Lists up to this long are searched item by item; longer ones get the hash set.
constexpr int kLinearSearchMax = 32;
// Marks an empty hash slot. Because this value cannot also be stored as a member, the set records
// it in slots_have_max instead of in a slot.
constexpr uint32_t kFreeSlot = 0xFFFFFFFFu;

// Multiplies the value by a fixed 64-bit constant in 64-bit unsigned arithmetic, keeps bits 32 and
// up, and masks the result to the table size. The mask is always the slot count minus one, and the
// slot count is a power of two.
uint32_t slot_of(uint32_t value, uint32_t mask) {
  return static_cast<uint32_t>((value * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// Looks up a value in the open-addressing table by linear probing. The search starts at the
// value's home slot and stops at a match or at the first free slot. The loop always ends because
// u32_list_add keeps the table at most half full, so a free slot always exists.
bool set_has(const U32List* list, uint32_t value) {
  // The free-slot marker never sits in a slot as a member, so the flag alone answers for it.
  if (value == kFreeSlot) return list->slots_have_max;
  for (uint32_t i = slot_of(value, list->slot_mask);; i = (i + 1) & list->slot_mask) {
    if (list->slots[i] == value) return true;
    if (list->slots[i] == kFreeSlot) return false;
  }
}

// Inserts by linear probing. The value lands in the first slot that is free or already holds it,
// so inserting a member twice does not duplicate it.
void set_put(U32List* list, uint32_t value) {
  if (value == kFreeSlot) {
    list->slots_have_max = true;
    return;
  }
  uint32_t i = slot_of(value, list->slot_mask);
  while (list->slots[i] != kFreeSlot && list->slots[i] != value) i = (i + 1) & list->slot_mask;
  list->slots[i] = value;
}

// Linear probing removal: later members of the same run move back into the gap.
void set_remove(U32List* list, uint32_t value) {
  // Mirrors set_put: the free-slot marker lives only in the flag.
  if (value == kFreeSlot) {
    list->slots_have_max = false;
    return;
  }
  const uint32_t mask = list->slot_mask;
  uint32_t i = slot_of(value, mask);
  // Finds the value's slot. Reaching a free slot first means the value is not in the set, and
  // nothing changes.
  while (list->slots[i] != value) {
    if (list->slots[i] == kFreeSlot) return;
    i = (i + 1) & mask;
  }
  // Backward-shift deletion keeps every later member of the probe run reachable from its home
  // without tombstones. Example with mask 63: a gap at 10 and a member at 12 with home 11 stays,
  // since 11 lies in (10, 12]. A member at 12 with home 9 moves into slot 10, and slot 12 becomes
  // the new gap.
  for (uint32_t j = (i + 1) & mask; list->slots[j] != kFreeSlot; j = (j + 1) & mask) {
    const uint32_t home = slot_of(list->slots[j], mask);
    // The member at j may fill the gap at i when its home is not in (i, j].
    const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
    if (stays) continue;
    list->slots[i] = list->slots[j];
    i = j;
  }
  // The last gap left open becomes free, which ends the probe run there.
  list->slots[i] = kFreeSlot;
}

// (Re)builds the set with room for twice the item capacity; false when out of memory.
bool set_rebuild(U32List* list) {
  // Example: capacity 64 gives 128 slots and capacity 32 gives 64 slots. Since count never exceeds
  // capacity, the rebuilt table is at most half full.
  uint32_t want = 64;
  while (want < 2u * static_cast<uint32_t>(list->capacity)) want *= 2;
  uint32_t* slots = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * want));
  if (!slots) return false;
  // Filling with 0xFF bytes makes every 32-bit slot equal kFreeSlot.
  std::memset(slots, 0xFF, sizeof(uint32_t) * want);
  std::free(list->slots);
  list->slots = slots;
  list->slot_mask = want - 1;
  list->slots_have_max = false;
  // The flag was reset above, so a stored free-slot marker is re-flagged through set_put while the
  // items are reinserted.
  for (int i = 0; i < list->count; ++i) set_put(list, list->items[i]);
  return true;
}

}  // namespace

// Appends a value unless it is already there, and returns the new count. It returns the unchanged
// count for a duplicate and -1 when memory runs out. The items array keeps insertion order. The
// hash set is only an index over it: it is built once the count passes kLinearSearchMax and
// rebuilt whenever it would become more than half full.
int u32_list_add(U32List* list, uint32_t value) {
  // Duplicates are rejected here, so items never holds the same value twice.
  if (u32_list_contains(list, value)) return list->count;
  if (list->count == list->capacity) {
    int cap = list->capacity ? list->capacity * 2 : 16;
    void* grown = std::realloc(list->items, sizeof(uint32_t) * static_cast<size_t>(cap));
    // When realloc fails, the old array and count stay as they were.
    if (!grown) return -1;
    list->items = static_cast<uint32_t*>(grown);
    list->capacity = cap;
  }
  list->items[list->count++] = value;
  // Growth trace: capacity goes 16, 32, 64. The 33rd item finds no set, and because 33 > 32 it
  // builds one with 128 slots. Later items go straight into the set until the 65th, where 2*65 >
  // 128. Capacity has by then become 128, so the rebuild makes 256 slots.
  if (list->slots && 2u * static_cast<uint32_t>(list->count) <= list->slot_mask + 1) {
    set_put(list, value);
  } else if (list->count > kLinearSearchMax && !set_rebuild(list)) {
    // On a failed rebuild the appended item is taken back. The old slots are still untouched, so
    // the items array and the set stay consistent.
    --list->count;
    return -1;
  }
  return list->count;
}

// Removes and returns the most recently added item, and keeps the set in step with it. The list
// must not be empty. The set is kept even when the count falls back under kLinearSearchMax.
uint32_t u32_list_pop(U32List* list) {
  const uint32_t value = list->items[--list->count];
  if (list->slots) set_remove(list, value);
  return value;
}

// Empties the list but keeps the items buffer and its capacity. The set is dropped, so lookups go
// back to the linear scan until the count again passes kLinearSearchMax.
void u32_list_clear(U32List* list) {
  list->count = 0;
  std::free(list->slots);
  list->slots = nullptr;
  list->slot_mask = 0;
  list->slots_have_max = false;
}

// Sorting reorders only the items array. The hash set is keyed by value, so it stays valid.
void u32_list_sort(U32List* list) {
  if (list->count > 1) std::sort(list->items, list->items + list->count);
}

// A null list contains nothing. With a set present the lookup goes by hash; otherwise every item
// is scanned.
bool u32_list_contains(const U32List* list, uint32_t value) {
  if (!list) return false;
  if (list->slots) return set_has(list, value);
  for (int i = 0; i < list->count; ++i)
    if (list->items[i] == value) return true;
  return false;
}

// Releases both buffers and zeroes every field, so the list can be reused as if new.
void u32_list_free(U32List* list) {
  std::free(list->items);
  std::free(list->slots);
  *list = U32List{};
}

// A lower-bound binary search, so the items must be in ascending order. Null items or a count of 0
// give false.
bool u32_sorted_contains(const uint32_t* items, int count, uint32_t value) {
  if (!items) return false;
  int lo = 0, hi = count;
  while (lo < hi) {
    int mid = lo + (hi - lo) / 2;
    if (items[mid] < value) lo = mid + 1;
    else hi = mid;
  }
  // lo is the first index whose item is not below the value. The value is present only if that
  // item equals it.
  return lo < count && items[lo] == value;
}

namespace {
// Private copy of the sorted entry addresses that is read by is_function_entry.
uint32_t* s_entries;
int s_entry_count;
}  // namespace

// Replaces any previously published list with a copy of `sorted`, which must be in ascending
// order. With null, an empty input or a failed allocation, the list stays empty, and every address
// then reads as not an entry.
void codegen_publish_entries(const uint32_t* sorted, int count) {
  std::free(s_entries);
  s_entries = nullptr;
  s_entry_count = 0;
  if (!sorted || count <= 0) return;
  s_entries = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * static_cast<size_t>(count)));
  if (!s_entries) return;
  std::memcpy(s_entries, sorted, sizeof(uint32_t) * static_cast<size_t>(count));
  s_entry_count = count;
}

// Binary search over the list last published by codegen_publish_entries.
bool is_function_entry(uint32_t addr) {
  return u32_sorted_contains(s_entries, s_entry_count, addr);
}

// [SECTION] Text chunks

namespace {
// Owned text chunks kept in the order they were taken. Each one is freed by chunks_clear.
TextChunk* s_chunks;
int s_chunk_count;
int s_chunk_capacity;
}  // namespace

// Frees every chunk's text and the array itself, so chunks_at returns nullptr for every index
// afterwards.
void chunks_clear() {
  for (int i = 0; i < s_chunk_count; ++i) std::free(s_chunks[i].text);
  std::free(s_chunks);
  s_chunks = nullptr;
  s_chunk_count = 0;
  s_chunk_capacity = 0;
}

// Takes ownership of `stream` and always closes it. The stream's current position is used as its
// length, so the text must have been written up to that point. The stream is then rewound and read
// back whole into a NUL-terminated buffer, which is appended as a new chunk. Returns false,
// storing nothing, if any step fails.
bool chunks_take_stream(FILE* stream) {
  if (!stream) return false;
  // The text size is the write position, read before rewinding.
  long size = std::ftell(stream);
  bool ok = size >= 0 && !std::ferror(stream);
  char* text = nullptr;
  size_t got = 0;
  if (ok) {
    // Rewinding before reading is required, because the position is at the end after writing.
    std::rewind(stream);
    text = static_cast<char*>(std::malloc(static_cast<size_t>(size) + 1));
    ok = text != nullptr;
  }
  if (ok && size > 0) {
    got = std::fread(text, 1, static_cast<size_t>(size), stream);
    ok = got == static_cast<size_t>(size);
  }
  // A failed close also fails the take, even when every byte was read.
  if (std::fclose(stream) != 0) ok = false;
  if (ok && s_chunk_count == s_chunk_capacity) {
    int cap = s_chunk_capacity ? s_chunk_capacity * 2 : 256;
    void* grown = std::realloc(s_chunks, sizeof(TextChunk) * static_cast<size_t>(cap));
    if (grown) {
      s_chunks = static_cast<TextChunk*>(grown);
      s_chunk_capacity = cap;
    } else {
      ok = false;
    }
  }
  // On any failure the buffer is freed, so a failed take leaves no partial chunk.
  if (!ok) {
    std::free(text);
    return false;
  }
  // `got` equals the size on success and is 0 for an empty stream, so the terminator always stays
  // inside the size + 1 bytes allocated.
  text[got] = '\0';
  s_chunks[s_chunk_count++] = TextChunk{text, got};
  return true;
}

int chunks_count() { return s_chunk_count; }

const TextChunk* chunks_at(int i) {
  return i >= 0 && i < s_chunk_count ? &s_chunks[i] : nullptr;
}

// [SECTION] Dispatch audit rows

namespace {
// Growable array of dispatch audit rows, in the order they were added.
AuditSite* s_audit;
int s_audit_count;
int s_audit_capacity;
}  // namespace

void audit_reset() {
  std::free(s_audit);
  s_audit = nullptr;
  s_audit_count = 0;
  s_audit_capacity = 0;
}

// Appends one audit row. If growing the array fails, the row is dropped without any report.
void audit_add_site(uint32_t jmp_addr, uint32_t func_entry, uint32_t base, uint32_t kind,
                    uint32_t target_count) {
  if (s_audit_count == s_audit_capacity) {
    int cap = s_audit_capacity ? s_audit_capacity * 2 : 64;
    void* grown = std::realloc(s_audit, sizeof(AuditSite) * static_cast<size_t>(cap));
    if (!grown) return;
    s_audit = static_cast<AuditSite*>(grown);
    s_audit_capacity = cap;
  }
  s_audit[s_audit_count++] = AuditSite{jmp_addr, func_entry, base, kind, target_count};
}

int audit_count() { return s_audit_count; }

const AuditSite* audit_at(int i) { return i >= 0 && i < s_audit_count ? &s_audit[i] : nullptr; }

// [SECTION] Current instruction and run switches

namespace {
// The instruction being emitted, together with its function's name and entry. emit_note_current
// reads these to attribute unsupported cases.
bool s_has_current;
DecodedInsn s_current;
const char* s_current_name;
uint32_t s_current_entry;
CodegenSwitches s_switches;
bool s_poll_pending;
}  // namespace

// Stores a copy of the instruction, so the caller's DecodedInsn need not outlive the call. A null
// instruction clears the name and entry as well.
void emit_set_current(const DecodedInsn* insn, const char* func_name, uint32_t func_entry) {
  s_has_current = insn != nullptr;
  if (insn) s_current = *insn;
  s_current_name = insn ? func_name : nullptr;
  s_current_entry = insn ? func_entry : 0;
}

// Reports an unsupported case. It attaches the current instruction's address, first word, mnemonic
// and function when one is set, and zeros and a null name otherwise.
void emit_note_current(uint32_t kind) {
  if (!s_has_current) {
    unsupported_note(kind, 0, 0, 0, nullptr, 0);
    return;
  }
  unsupported_note(kind, s_current.address, s_current.words[0], s_current.mnemonic,
                   s_current_name, s_current_entry);
}

const CodegenSwitches* codegen_switches() { return &s_switches; }

// A null argument resets every switch to its value-initialized default.
void codegen_set_switches(const CodegenSwitches* switches) {
  s_switches = switches ? *switches : CodegenSwitches{};
}

void codegen_set_poll_pending(bool pending) { s_poll_pending = pending; }

// Returns the pending flag and clears it, so each setting is consumed by exactly one caller.
bool codegen_take_poll_pending() {
  bool was = s_poll_pending;
  s_poll_pending = false;
  return was;
}

// [SECTION] Conditions and flag templates

const char* size_type(int size) {
  // Size codes: 0 is byte and 1 is word. Every other value, 2 included, is treated as long.
  return size == 0 ? "uint8_t" : size == 1 ? "uint16_t" : "uint32_t";
}

int size_width(int size) { return size == 0 ? 8 : size == 1 ? 16 : 32; }

namespace {

const char* read_fn(int size) {
  return size == 0 ? "m68k_read8" : size == 1 ? "m68k_read16" : "m68k_read32";
}
const char* write_fn(int size) {
  return size == 0 ? "m68k_write8" : size == 1 ? "m68k_write16" : "m68k_write32";
}
// Sign bit and full-width mask for each size code, with the same fallback to long as size_type.
unsigned sign_mask(int size) { return size == 0 ? 0x80u : size == 1 ? 0x8000u : 0x80000000u; }
unsigned all_mask(int size) { return size == 0 ? 0xFFu : size == 1 ? 0xFFFFu : 0xFFFFFFFFu; }

// Status-register bit masks written into the generated text: C is bit 0, V bit 1, Z bit 2, N bit 3
// and X bit 4.
const char* const kZ = "(1u<<2)";
const char* const kN = "(1u<<3)";
const char* const kC = "(1u<<0)";
const char* const kX = "(1u<<4)";
const char* const kV = "(1u<<1)";

}  // namespace

// Maps a 4-bit condition code to a C expression over g_cpu.SR. The order runs always, never, then
// the unsigned, carry, zero, overflow, sign and signed comparisons, in pairs of a test and its
// negation.
const char* cond_expr(int cc) {
  static const char* const kCond[16] = {
      "1",
      "0",
      "!(g_cpu.SR & ((1u<<0)|(1u<<2)))",
      "(g_cpu.SR & ((1u<<0)|(1u<<2)))",
      "!(g_cpu.SR & (1u<<0))",
      "(g_cpu.SR & (1u<<0))",
      "!(g_cpu.SR & (1u<<2))",
      "(g_cpu.SR & (1u<<2))",
      "!(g_cpu.SR & (1u<<1))",
      "(g_cpu.SR & (1u<<1))",
      "!(g_cpu.SR & (1u<<3))",
      "(g_cpu.SR & (1u<<3))",
      "(!!(g_cpu.SR&(1u<<3)) == !!(g_cpu.SR&(1u<<1)))",
      "(!!(g_cpu.SR&(1u<<3)) != !!(g_cpu.SR&(1u<<1)))",
      "!(g_cpu.SR&(1u<<2)) && (!!(g_cpu.SR&(1u<<3))==!!(g_cpu.SR&(1u<<1)))",
      "(g_cpu.SR&(1u<<2)) || (!!(g_cpu.SR&(1u<<3))!=!!(g_cpu.SR&(1u<<1)))",
  };
  // An out-of-range code falls back to the always-true expression.
  return cc >= 0 && cc < 16 ? kCond[cc] : "1";
}

// Emits flag code for result = first + second. It clears all five flags, sets Z on a zero result
// and N from the top bit, and sets C and X when the 64-bit sum exceeds the size mask. V is set
// when both operands share a sign that the result lacks. Byte example: 0x80 + 0x80 gives result 0,
// so Z, C, X and V are set.
void emit_flags_add(FILE* out, const char* first, const char* second, const char* result,
                    int size) {
  int w = size_width(size);
  unsigned s = sign_mask(size), m = all_mask(size);
  std::fprintf(out,
               "  { uint%d_t _fa = (uint%d_t)(%s), _fb = (uint%d_t)(%s), _fr = (uint%d_t)(%s);\n"
               "    g_cpu.SR &= ~(0x1Fu);\n"
               "    if (!_fr)                        g_cpu.SR |= %s;\n"
               "    if (_fr >> %d)                   g_cpu.SR |= %s;\n"
               "    if ((uint64_t)_fa + (uint64_t)_fb > 0x%08Xu) { g_cpu.SR |= %s; g_cpu.SR |= %s; }\n"
               "    if (!((_fa^_fb) & 0x%08Xu) && ((_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s; }\n",
               w, w, first, w, second, w, result, kZ, w - 1, kN, m, kC, kX, s, s, kV);
}

// Emits flag code for result = first - second. C and X are set when second is greater than first
// as unsigned values. V is set when the operand signs differ and the result's sign differs from
// first's. Word example: 0x0000 - 0x0001 gives 0xFFFF, which sets N, C and X.
void emit_flags_sub(FILE* out, const char* first, const char* second, const char* result,
                    int size) {
  int w = size_width(size);
  unsigned s = sign_mask(size);
  std::fprintf(out,
               "  { uint%d_t _fa = (uint%d_t)(%s), _fb = (uint%d_t)(%s), _fr = (uint%d_t)(%s);\n"
               "    g_cpu.SR &= ~(0x1Fu);\n"
               "    if (!_fr)                   g_cpu.SR |= %s;\n"
               "    if (_fr >> %d)              g_cpu.SR |= %s;\n"
               "    if ((uint32_t)_fb > (uint32_t)_fa) { g_cpu.SR |= %s; g_cpu.SR |= %s; }\n"
               "    if (((_fa^_fb) & 0x%08Xu) && ((_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s; }\n",
               w, w, first, w, second, w, result, kZ, w - 1, kN, kC, kX, s, s, kV);
}

// The same tests as emit_flags_sub, except that only bits 0-3 are cleared and X is never set, so a
// compare leaves X as it was.
void emit_flags_cmp(FILE* out, const char* first, const char* second, const char* result,
                    int size) {
  int w = size_width(size);
  unsigned s = sign_mask(size);
  std::fprintf(out,
               "  { uint%d_t _fa = (uint%d_t)(%s), _fb = (uint%d_t)(%s), _fr = (uint%d_t)(%s);\n"
               "    g_cpu.SR &= ~(0x0Fu);\n"
               "    if (!_fr)                   g_cpu.SR |= %s;\n"
               "    if (_fr >> %d)              g_cpu.SR |= %s;\n"
               "    if ((uint32_t)_fb > (uint32_t)_fa) { g_cpu.SR |= %s; }\n"
               "    if (((_fa^_fb) & 0x%08Xu) && ((_fa^_fr) & 0x%08Xu)) g_cpu.SR |= %s; }\n",
               w, w, first, w, second, w, result, kZ, w - 1, kN, kC, s, s, kV);
}

// The surrounding generated code must already define `_c` (the last bit shifted out), `_v` when
// with_overflow is set, and `_cnt` when the count is dynamic. `width` is the operand width in
// bits; for example, 16 tests bit 15 for N.
void emit_flags_shift(FILE* out, const char* result, int width, bool dynamic_count,
                      bool with_overflow) {
  int k = width - 1;
  // A fixed count is never zero here, so all five flags are rewritten.
  if (!dynamic_count) {
    std::fputs("    g_cpu.SR &= ~(0x1Fu);\n", out);
    std::fprintf(out, "    if (!%s) g_cpu.SR |= (1u<<2);\n", result);
    std::fprintf(out, "    if ((uint32_t)%s >> %d) g_cpu.SR |= (1u<<3);\n", result, k);
    std::fputs("    if (_c) { g_cpu.SR |= (1u<<0); g_cpu.SR |= (1u<<4); }\n", out);
    if (with_overflow) std::fputs("    if (_v) g_cpu.SR |= (1u<<1);\n", out);
    return;
  }
  // A runtime count of 0 leaves X untouched and clears C and V. Only Z and N then follow the
  // result.
  std::fputs("    if (_cnt == 0) {\n", out);
  std::fputs("      g_cpu.SR &= ~(0x0Fu);  /* preserve X */\n", out);
  std::fprintf(out, "      if (!%s) g_cpu.SR |= (1u<<2);\n", result);
  std::fprintf(out, "      if ((uint32_t)%s >> %d) g_cpu.SR |= (1u<<3);\n", result, k);
  std::fputs("    } else {\n", out);
  std::fputs("      g_cpu.SR &= ~(0x1Fu);\n", out);
  std::fprintf(out, "      if (!%s) g_cpu.SR |= (1u<<2);\n", result);
  std::fprintf(out, "      if ((uint32_t)%s >> %d) g_cpu.SR |= (1u<<3);\n", result, k);
  std::fputs("      if (_c) { g_cpu.SR |= (1u<<0); g_cpu.SR |= (1u<<4); }\n", out);
  if (with_overflow) std::fputs("      if (_v) g_cpu.SR |= (1u<<1);\n", out);
  std::fputs("    }\n", out);
}

// [SECTION] Effective addresses

EaCursor ea_cursor(const DecodedInsn* insn) { return EaCursor{insn, 1, 2}; }

// Places the cursor at a given word of the instruction. The PC offset is twice the word index,
// matching that word's byte offset from the opcode.
EaCursor ea_cursor_at(const DecodedInsn* insn, int word) {
  return EaCursor{insn, word, static_cast<uint32_t>(word) * 2};
}

namespace {

// Takes the next extension word (0 past the decoded words) and advances the cursor.
uint16_t next_word(EaCursor* c) {
  // Words past the decoded count, or past index 7, read as 0. The cursor still advances, so later
  // words keep their offsets.
  uint16_t w = 0;
  if (c->insn && c->word >= 0 && c->word < c->insn->word_count && c->word < 8)
    w = c->insn->words[c->word];
  c->word += 1;
  c->pc_offset += 2;
  return w;
}

// Address step of (An)+ / -(An): a byte through A7 keeps the stack word aligned.
int ea_step(int size, int reg) {
  // Example: (A7)+ for a byte steps by 2, and (A3)+ for a byte steps by 1.
  if (size == 0) return reg == 7 ? 2 : 1;
  return size == 1 ? 2 : 4;
}

uint32_t insn_addr(const EaCursor* c) { return c->insn ? c->insn->address : 0; }

// Fields of a brief extension word: index register number and sign-extended displacement.
int brief_reg(uint16_t ext) { return (ext >> 12) & 7; }
int brief_disp(uint16_t ext) { return static_cast<int8_t>(ext & 0xFF); }

// Address text of the memory modes 5, 6 and 7/0..7/3 (consumes their extension words);
// false for any other mode. `pc_value` is the PC the PC-relative modes fold in.
bool memory_address(char* buf, int mode, int reg, EaCursor* c, bool unsigned_pc_base,
                    bool unsigned_abs) {
  // The PC-relative base is the address of the extension word about to be read. Example: an
  // instruction at 0x1000 with the cursor at word 1 gives 0x1002, so a displacement of 0x0010
  // yields 0x1012.
  uint32_t pc = insn_addr(c) + c->pc_offset;
  if (mode == 5) {
    // d16(An): the 16-bit displacement is sign-extended.
    int d = static_cast<int16_t>(next_word(c));
    std::snprintf(buf, kEaTextMax, "(uint32_t)(g_cpu.A[%d] + (int32_t)%d)", reg, d);
  } else if (mode == 6) {
    uint16_t ext = next_word(c);
    std::snprintf(buf, kEaTextMax,
                  "(uint32_t)(g_cpu.A[%d] + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], "
                  "g_cpu.A[%d]) + (%d))",
                  reg, ext, brief_reg(ext), brief_reg(ext), brief_disp(ext));
  } else if (mode == 7 && reg == 0) {
    // Absolute short is sign-extended to 32 bits at run time.
    std::snprintf(buf, kEaTextMax, "(uint32_t)(int32_t)(int16_t)0x%04X", next_word(c));
  } else if (mode == 7 && reg == 1) {
    uint32_t hi = next_word(c);
    uint32_t lo = next_word(c);
    // Absolute long is built from two words, high first; `unsigned_abs` only adds the `u` suffix.
    std::snprintf(buf, kEaTextMax, unsigned_abs ? "0x%08Xu" : "0x%08X", (hi << 16) | lo);
  } else if (mode == 7 && reg == 2) {
    // PC-relative with a displacement folds to a constant address at emit time.
    uint32_t d = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(next_word(c))));
    std::snprintf(buf, kEaTextMax, unsigned_abs ? "0x%08Xu" : "0x%08X", pc + d);
  } else if (mode == 7 && reg == 3) {
    uint16_t ext = next_word(c);
    std::snprintf(buf, kEaTextMax,
                  unsigned_pc_base
                      ? "(uint32_t)(0x%08Xu + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], "
                        "g_cpu.A[%d]) + (%d))"
                      : "(uint32_t)(0x%08X + m68k_brief_index_value(0x%04Xu, g_cpu.D[%d], "
                        "g_cpu.A[%d]) + (%d))",
                  pc, ext, brief_reg(ext), brief_reg(ext), brief_disp(ext));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Produces in `expr` the C text of an operand's value. Register modes only build an expression.
// Memory modes print a declaration of `temp` holding the loaded value and set `expr` to `temp`.
// With read_modify_write, (An)+ defers its increment to emit_ea_write, and -(An) decrements here
// only. The address register is then adjusted exactly once across the read and write pair.
void emit_ea_read(FILE* out, int ea, int size, EaCursor* cursor, const char* temp,
                  char expr[kEaTextMax], bool read_modify_write) {
  const int mode = (ea >> 3) & 7, n = ea & 7;
  const char* t = size_type(size);
  const char* f = read_fn(size);
  const int step = ea_step(size, n);
  char addr[kEaTextMax];
  switch (mode) {
    case 0:
      std::snprintf(expr, kEaTextMax, "(%s)g_cpu.D[%d]", t, n);
      return;
    // Address-register direct always yields the full 32-bit register, whatever the size.
    case 1:
      std::snprintf(expr, kEaTextMax, "g_cpu.A[%d]", n);
      return;
    case 2:
      std::fprintf(out, "  %s %s = %s(g_cpu.A[%d]);\n", t, temp, f, n);
      break;
    case 3:
      // In the read-modify-write case the increment comes from the matching emit_ea_write, which
      // always adds the step for mode 3.
      if (read_modify_write)
        std::fprintf(out, "  %s %s = %s(g_cpu.A[%d]);\n", t, temp, f, n);
      else
        std::fprintf(out, "  %s %s = %s(g_cpu.A[%d]); g_cpu.A[%d] += %d;\n", t, temp, f, n, n,
                     step);
      break;
    case 4:
      // Predecrement always happens on the read, so the write in a read-modify-write pair must not
      // repeat it.
      std::fprintf(out, "  g_cpu.A[%d] -= %d; %s %s = %s(g_cpu.A[%d]);\n", n, step, t, temp, f, n);
      break;
    default:
      // Immediate data becomes a literal. A long takes two words, high first; a byte keeps the low
      // 8 bits of one word.
      if (mode == 7 && n == 4) {
        if (size == 2) {
          uint32_t hi = next_word(cursor);
          uint32_t lo = next_word(cursor);
          std::snprintf(expr, kEaTextMax, "0x%08Xu", (hi << 16) | lo);
        } else if (size == 1) {
          std::snprintf(expr, kEaTextMax, "0x%04Xu", next_word(cursor));
        } else {
          std::snprintf(expr, kEaTextMax, "0x%02Xu", next_word(cursor) & 0xFFu);
        }
        return;
      }
      // Any mode memory_address rejects becomes a literal 0 and is reported as unsupported, so no
      // temporary is declared for it.
      if (!memory_address(addr, mode, n, cursor, false, false)) {
        std::snprintf(expr, kEaTextMax, "0 /* unknown EA 7/%d */", n);
        emit_note_current(kUnsupportedEaFallback);
        return;
      }
      std::fprintf(out, "  %s %s = %s(%s);\n", t, temp, f, addr);
      break;
  }
  std::snprintf(expr, kEaTextMax, "%s", temp);
}

// Builds the address text of a control-mode operand for instructions that use the address itself.
// The cursor is reset to word 1, so the operand's extension words must directly follow the opcode.
// Register, postincrement, predecrement and mode 7/4 and above give a literal 0 and are reported.
void ea_address_expr(EaCursor* cursor, int ea, char addr[kEaTextMax], bool unsigned_base) {
  const int mode = (ea >> 3) & 7, n = ea & 7;
  cursor->word = 1;
  cursor->pc_offset = 2;
  if (mode == 2) {
    std::snprintf(addr, kEaTextMax, "g_cpu.A[%d]", n);
    return;
  }
  if (mode == 7 && n >= 4) {
    std::snprintf(addr, kEaTextMax, "0 /* unknown EA addr 7/%d */", n);
    emit_note_current(kUnsupportedEaFallback);
    return;
  }
  if (mode < 5) {
    std::snprintf(addr, kEaTextMax, "0 /* cannot take addr of mode %d */", mode);
    emit_note_current(kUnsupportedEaFallback);
    return;
  }
  memory_address(addr, mode, n, cursor, unsigned_base, true);
}

// Stores `value` to the operand. `cursor` must point at the operand's extension words;
// read-modify-write callers restore the cursor saved before the read so the same words are used
// again. Postincrement always adds its step here, and predecrement subtracts only when this is not
// the second half of a read-modify-write.
void emit_ea_write(FILE* out, int ea, int size, EaCursor* cursor, const char* value,
                   bool read_modify_write) {
  const int mode = (ea >> 3) & 7, n = ea & 7;
  const char* t = size_type(size);
  const char* w = write_fn(size);
  const int step = ea_step(size, n);
  char addr[kEaTextMax];
  switch (mode) {
    case 0:
      // A long store replaces the whole register. Byte and word keep the untouched upper bits: for
      // example, a word store masks with 0xFFFF0000 and ORs in the 16-bit value.
      if (size == 2)
        std::fprintf(out, "  g_cpu.D[%d] = (uint32_t)(%s)(%s);\n", n, "uint32_t", value);
      else
        std::fprintf(out, "  g_cpu.D[%d] = (g_cpu.D[%d] & 0x%08Xu) | (uint32_t)((%s)(%s));\n", n,
                     n, size == 0 ? 0xFFFFFF00u : 0xFFFF0000u, t, value);
      return;
    case 1:
      std::fprintf(out, "  g_cpu.A[%d] = (uint32_t)(%s);\n", n, value);
      return;
    case 2:
      std::fprintf(out, "  %s(g_cpu.A[%d], (%s)(%s));\n", w, n, t, value);
      return;
    case 3:
      std::fprintf(out, "  %s(g_cpu.A[%d], (%s)(%s)); g_cpu.A[%d] += %d;\n", w, n, t, value, n,
                   step);
      return;
    case 4:
      if (read_modify_write)
        std::fprintf(out, "  %s(g_cpu.A[%d], (%s)(%s));\n", w, n, t, value);
      else
        std::fprintf(out, "  g_cpu.A[%d] -= %d; %s(g_cpu.A[%d], (%s)(%s));\n", n, step, w, n, t,
                     value);
      return;
    default:
      break;
  }
  // PC-relative and immediate operands cannot be written, so the store is replaced by a comment
  // and reported.
  if (mode == 7 && n >= 2) {
    std::fprintf(out, "  /* cannot store to EA 7/%d */\n", n);
    emit_note_current(kUnsupportedInvalidStoreEa);
    return;
  }
  // The remaining modes 5, 6, 7/0 and 7/1 always succeed in memory_address.
  memory_address(addr, mode, n, cursor, false, true);
  std::fprintf(out, "  %s(%s, (%s)(%s));\n", w, addr, t, value);
}

// [SECTION] Register store, cycle line and tail calls

void emit_dreg_store(FILE* out, const char* indent, int reg, const char* value, int size) {
  if (size == 2) {
    std::fprintf(out, "%sg_cpu.D[%d] = (uint32_t)%s;\n", indent, reg, value);
    return;
  }
  std::fprintf(out, "%sg_cpu.D[%d] = (g_cpu.D[%d] & 0x%08Xu) | (uint32_t)((%s)%s);\n", indent,
               reg, reg, size == 0 ? 0xFFFFFF00u : 0xFFFF0000u, size == 0 ? "uint8_t" : "uint16_t",
               value);
}

// Emits the per-instruction accounting: the instruction count, the cycle and audio counters, a
// vblank check once the accumulator reaches the threshold, and a co-simulation tick. A negative
// cost emits nothing.
void emit_cycle_line(FILE* out, const char* indent, int cost) {
  if (cost < 0) return;
  std::fprintf(out,
               "%sg_native_insn_count++; g_cycle_accumulator += %d; g_audio_cycle_counter += %d; "
               "if (g_cycle_accumulator >= g_vblank_threshold) glue_check_vblank();\n",
               indent, cost, cost);
  std::fprintf(out, "%sGEN_COSIM_TICK(%d);\n", indent, cost);
}

namespace {
// The cycle line comes first so the instruction's cost is charged before control leaves the
// function.
void emit_tail_call_text(FILE* out, const char* indent, const char* target, bool carry,
                         int cost) {
  emit_cycle_line(out, indent, cost);
  // With `carry`, the function's local `_sp_popped` is added to the global and zeroed before the
  // tail call. The braces keep these statements together as one block.
  if (carry) {
    std::fprintf(out, "%s{ g_split_sp_popped += _sp_popped; _sp_popped = 0;\n", indent);
    std::fprintf(out, "%s  recomp_tail_call(%s);\n", indent, target);
    std::fprintf(out, "%s  return;\n", indent);
    std::fprintf(out, "%s}\n", indent);
  } else {
    std::fprintf(out, "%srecomp_tail_call(%s); return;\n", indent, target);
  }
}
}  // namespace

void emit_tail_call_expr(FILE* out, const char* indent, const char* target_expr, bool carry,
                         int cost) {
  emit_tail_call_text(out, indent, target_expr, carry, cost);
}

// The target is masked to 24 bits and printed as six hex digits, for example 0x00FF1234 becomes
// 0xFF1234u, which fits the 16-byte buffer.
void emit_tail_call_addr(FILE* out, const char* indent, uint32_t target, bool carry, int cost) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06Xu", target & 0xFFFFFFu);
  emit_tail_call_text(out, indent, text, carry, cost);
}

// [SECTION] Table probes

int probe_pc_idx_targets(const RomImage* rom, const DecodedInsn* jmp, const U32List* body,
                         uint32_t targets[kProbeMaxTargets]) {
  // Finds the slots of a table reached by a PC-relative indexed JMP. The base is the extension
  // word's address plus its signed 8-bit displacement. Returns the number of targets written, 0
  // when the base is odd, outside the ROM, not in `body` or cannot be decoded.
  if (!rom || !jmp || jmp->word_count < 2) return 0;
  // Example: a JMP at 0x2000 with a displacement byte of 0x06 gives a base of 0x2008.
  uint32_t base = jmp->address + 2 + static_cast<uint32_t>(static_cast<int8_t>(jmp->words[1] & 0xFF));
  if ((base & 1) || base >= rom->size || !u32_list_contains(body, base)) return 0;
  DecodedInsn first;
  if (!decode_insn(rom, base, &first)) return 0;
  int count = 0;
  // Walks in 2-byte steps from the base. Each slot must be in `body` and decode to the same first
  // word and length as the instruction at the base, and the walk stops at the first one that does
  // not.
  for (uint32_t slot = base; count < kProbeMaxTargets; slot += 2) {
    if (!u32_list_contains(body, slot)) break;
    DecodedInsn insn;
    if (!decode_insn(rom, slot, &insn) || insn.words[0] != first.words[0] ||
        insn.length != first.length)
      break;
    targets[count++] = slot;
  }
  return count;
}

// Reads a table of signed 16-bit offsets that starts at the JMP's extension word plus the
// displacement. Each target is the base plus its offset. Example: base 0x3000 and word 0xFFF0 give
// offset -16 and target 0x2FF0. The table ends at the ROM edge, at an odd target, at a target not
// in `body`, or at kProbeMaxTargets entries.
int probe_offset_table(const RomImage* rom, uint32_t jmp_addr, uint8_t displacement,
                       const U32List* body, int32_t offsets[kProbeMaxTargets],
                       uint32_t targets[kProbeMaxTargets]) {
  if (!rom) return 0;
  uint32_t base = jmp_addr + 2 + static_cast<uint32_t>(static_cast<int8_t>(displacement));
  int count = 0;
  for (uint32_t at = base; count < kProbeMaxTargets; at += 2) {
    uint32_t word = rom_read16(rom, at);
    if (word == kRomOutside) break;
    int32_t offset = static_cast<int16_t>(word);
    uint32_t target = base + static_cast<uint32_t>(offset);
    // An odd target can never be an instruction: the table ends there.
    if ((target & 1) || !u32_list_contains(body, target)) break;
    offsets[count] = offset;
    targets[count] = target;
    ++count;
  }
  return count;
}

// [SECTION] Data-instruction emitters

void emit_addsub_reg(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor,
                     const char* temp, uint32_t addr, const char* op, FlagTemplate flags) {
  // ADD/SUB-style between a data register and an operand. The result variable is named from the
  // instruction address, for example _001234r, and `op` is pasted between the operands.
  const char* t = size_type(size);
  const int n = insn->reg;
  char r[32], e[kEaTextMax], first[kEaTextMax + 32], second[64];
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  // Opcode bit 8 set means the operand is the destination: it is read and written through the same
  // saved cursor, with first as the operand and second as the register.
  if (insn->words[0] & 0x100) {
    EaCursor saved = *cursor;
    emit_ea_read(out, insn->src_ea, size, cursor, temp, e, true);
    std::fprintf(out, "  %s %s = (%s)((%s)(%s) %s (%s)g_cpu.D[%d]);\n", t, r, t, t, e, op, t, n);
    std::snprintf(first, sizeof first, "(%s)(%s)", t, e);
    std::snprintf(second, sizeof second, "(%s)g_cpu.D[%d]", t, n);
    flags(out, first, second, r, size);
    *cursor = saved;
    emit_ea_write(out, insn->src_ea, size, cursor, r, true);
    return;
  }
  // Otherwise the register is the destination: first is the register and second the operand, and
  // only the register is written, keeping its upper bits for byte and word.
  emit_ea_read(out, insn->src_ea, size, cursor, temp, e, false);
  std::fprintf(out, "  %s %s = (%s)((%s)g_cpu.D[%d] %s (%s)(%s));\n", t, r, t, t, n, op, t, e);
  std::snprintf(first, sizeof first, "(%s)((%s)g_cpu.D[%d])", t, t, n);
  std::snprintf(second, sizeof second, "(%s)(%s)", t, e);
  flags(out, first, second, r, size);
  emit_dreg_store(out, "  ", n, r, size);
}

// Bit operations on one bit of a data register (long, bit number mod 32) or a memory byte (mod 8).
// Z is set from the tested bit before the change, then the operand is combined with the bit mask
// through `op` and written back. Example: immediate bit 9 on memory uses bit 1.
void emit_bit_op(FILE* out, const DecodedInsn* insn, EaCursor* cursor, const char* temp,
                 uint32_t addr, const char* op) {
  const int ea = insn->src_ea;
  const bool memory = ((ea >> 3) & 7) != 0;
  const int size = memory ? 0 : 2;
  const unsigned mask = memory ? 7u : 31u;
  const char* t = size_type(size);
  char bit[64], r[32], e[kEaTextMax];
  // A negative register field means an immediate bit number, held in word 1, so the operand's
  // extension words start at word 2.
  if (insn->reg < 0) {
    std::snprintf(bit, sizeof bit, "%uu", static_cast<unsigned>(insn->imm) & mask);
    *cursor = ea_cursor_at(insn, 2);
  } else {
    std::snprintf(bit, sizeof bit, "(uint32_t)g_cpu.D[%d] & %uu", insn->reg, mask);
  }
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  // The cursor is saved so the write goes to the same address the read used.
  EaCursor saved = *cursor;
  emit_ea_read(out, ea, size, cursor, temp, e, true);
  std::fprintf(out, "  %s %s = 0;\n", t, r);
  std::fprintf(out,
               "  { uint32_t _bn = %s;\n"
               "    g_cpu.SR = (g_cpu.SR & ~(1u<<2)) | (!((uint32_t)(%s) & (1u<<_bn)) ? (1u<<2) : 0u);\n"
               "    %s = (%s)((%s)(%s) %s(%s)(1u<<_bn)); }\n",
               bit, e, r, t, t, e, op, t);
  *cursor = saved;
  emit_ea_write(out, ea, size, cursor, r, true);
}

// Word-size memory shift or rotate by one bit, read and written through the same saved cursor.
// `_c` holds the bit shifted out. For ROXL/ROXR the old X bit is shifted in; for example, ROXR of
// 0x0001 with X set gives 0x8000 with `_c` = 1.
void emit_mem_shift(FILE* out, const DecodedInsn* insn, uint32_t addr, EaCursor* cursor) {
  char temp[32], r[32], e[kEaTextMax];
  std::snprintf(temp, sizeof temp, "_t%06X", addr);
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  EaCursor saved = *cursor;
  emit_ea_read(out, insn->src_ea, 1, cursor, temp, e, true);
  std::fprintf(out, "  { uint16_t _sv = (uint16_t)(%s);\n", e);
  std::fprintf(out, "    uint16_t %s; uint32_t _c;\n", r);
  const uint32_t mn = insn->mnemonic;
  switch (mn) {
    case MN_LSL:
    case MN_ASL:
      std::fprintf(out, "    %s = (uint16_t)(_sv << 1);\n    _c = (_sv >> 15) & 1u;\n", r);
      break;
    case MN_LSR:
      std::fprintf(out, "    %s = (uint16_t)(_sv >> 1);\n    _c = _sv & 1u;\n", r);
      break;
    case MN_ASR:
      std::fprintf(out, "    %s = (uint16_t)((int16_t)_sv >> 1);\n    _c = _sv & 1u;\n", r);
      break;
    case MN_ROL:
      std::fprintf(out, "    %s = (uint16_t)((_sv << 1) | (_sv >> 15));\n    _c = (_sv >> 15) & 1u;\n", r);
      break;
    case MN_ROR:
      std::fprintf(out, "    %s = (uint16_t)((_sv >> 1) | (_sv << 15));\n    _c = _sv & 1u;\n", r);
      break;
    case MN_ROXL:
      std::fprintf(out,
                   "    uint32_t _x = (g_cpu.SR >> 4) & 1u;\n"
                   "    %s = (uint16_t)((_sv << 1) | _x);\n    _c = (_sv >> 15) & 1u;\n",
                   r);
      break;
    default:  // ROXR
      std::fprintf(out,
                   "    uint32_t _x = (g_cpu.SR >> 4) & 1u;\n"
                   "    %s = (uint16_t)((_sv >> 1) | (_x << 15));\n    _c = _sv & 1u;\n",
                   r);
      break;
  }
  // ROL and ROR clear only bits 0-3, so X is kept. All other forms rewrite all five flags and copy
  // the carry into X.
  if (mn == MN_ROL || mn == MN_ROR) {
    std::fputs("    g_cpu.SR &= ~(0x0Fu);\n", out);
    std::fprintf(out, "    if (!%s) g_cpu.SR |= (1u<<2);\n", r);
    std::fprintf(out, "    if (%s >> 15) g_cpu.SR |= (1u<<3);\n", r);
    std::fputs("    if (_c) g_cpu.SR |= (1u<<0);\n", out);
  } else {
    std::fputs("    g_cpu.SR &= ~(0x1Fu);\n", out);
    std::fprintf(out, "    if (!%s) g_cpu.SR |= (1u<<2);\n", r);
    std::fprintf(out, "    if (%s >> 15) g_cpu.SR |= (1u<<3);\n", r);
    // ASL alone sets V, when the top bit changed in the shift.
    if (mn == MN_ASL) std::fprintf(out, "    if ((uint16_t)(_sv ^ %s) >> 15) g_cpu.SR |= (1u<<1);\n", r);
    std::fputs("    if (_c) { g_cpu.SR |= (1u<<0); g_cpu.SR |= (1u<<4); }\n", out);
  }
  *cursor = saved;
  emit_ea_write(out, insn->src_ea, 1, cursor, r, true);
  std::fputs("  }\n", out);
}

// Immediate-to-operand arithmetic, with the operand both read and written. The write uses a fresh
// cursor past the immediate words: a long immediate takes words 1-2, so the operand's words start
// at 3, otherwise at 2.
void emit_arith_imm(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor,
                    const char* temp, uint32_t addr, uint32_t immediate, const char* op,
                    FlagTemplate flags) {
  const char* t = size_type(size);
  char r[32], e[kEaTextMax], first[kEaTextMax + 32], second[64];
  std::snprintf(r, sizeof r, "_%06Xr", addr);
  emit_ea_read(out, insn->src_ea, size, cursor, temp, e, true);
  std::fprintf(out, "  %s %s = (%s)((%s)(%s) %s (%s)0x%Xu);\n", t, r, t, t, e, op, t, immediate);
  std::snprintf(first, sizeof first, "(%s)(%s)", t, e);
  std::snprintf(second, sizeof second, "(%s)0x%Xu", t, immediate);
  flags(out, first, second, r, size);
  EaCursor fresh = ea_cursor_at(insn, size == 2 ? 3 : 2);
  emit_ea_write(out, insn->src_ea, size, &fresh, r, true);
}
