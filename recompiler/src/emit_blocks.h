// Emitter building blocks: the small tools the code generation driver and the
// per-instruction emitters share. Everything here writes C text into the stream it is
// given (the generated function's temporary stream) and never decides control flow by
// itself; the text uses only the runtime interface of generated code (genesis_runtime.h).
//
// Conventions of the emitted text:
//   * A size is 0 (byte), 1 (word) or 2 (long): type uint8_t/uint16_t/uint32_t, bus
//     functions m68k_read8/16/32 and m68k_write8/16/32, width 8/16/32, step 1/2/4.
//   * An EA is the six-bit field of the opcode (mode * 8 + register).
//   * Every line starts with its indentation (two blanks per block level).
//   * Names formed from an instruction address use six upper-case hex digits:
//     "_t%06X" (source temporary) and "_%06Xr" (result temporary).
//
// Sections of emit_blocks.cpp:
//   [SECTION] Address lists and the final entry list
//   [SECTION] Text chunks
//   [SECTION] Dispatch audit rows
//   [SECTION] Current instruction and run switches
//   [SECTION] Conditions and flag templates
//   [SECTION] Effective addresses
//   [SECTION] Register store, cycle line and tail calls
//   [SECTION] Table probes
//   [SECTION] Data-instruction emitters
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "decoder.h"
#include "game_config.h"
#include "rom_image.h"

// [SECTION] Address lists and the final entry list

/// Growable list of unique addresses in the order they were added (or sorted). Zero it to
/// start; capacity becomes 16 on the first add and doubles. Once the list is longer than a
/// few dozen items, a hash set beside it answers membership, so adding and searching stay
/// constant-time for bodies of any length. Change the list only through these functions.
/// Free with u32_list_free.
struct U32List {
  uint32_t* items;
  int count;
  int capacity;
  uint32_t* slots;      // open-addressed set of the items (null while the list is short)
  uint32_t slot_mask;   // slot count - 1
  bool slots_have_max;  // 0xFFFFFFFF, which marks free slots, is in the set
};

/// Appends the value when absent; returns the new count (the old count when it was
/// present). When memory runs out the value is dropped and -1 is returned.
int u32_list_add(U32List* list, uint32_t value);
/// Removes and returns the last item (the list must not be empty).
uint32_t u32_list_pop(U32List* list);
/// Empties the list, keeping its memory for the items.
void u32_list_clear(U32List* list);
/// Sorts ascending in place.
void u32_list_sort(U32List* list);
/// True when the value is in the list (the list need not be sorted).
bool u32_list_contains(const U32List* list, uint32_t value);
/// Frees the items and zeroes the list.
void u32_list_free(U32List* list);
/// True when `value` is in the ascending array (binary search); false for a null array.
bool u32_sorted_contains(const uint32_t* items, int count, uint32_t value);

/// Publishes the sorted final entry list for is_function_entry (the array is copied);
/// null or 0 clears it.
void codegen_publish_entries(const uint32_t* sorted, int count);
/// True when the address is a final entry, i.e. has a generated func_%06X.
bool is_function_entry(uint32_t addr);

// [SECTION] Text chunks

/// The finished text of one generated function.
struct TextChunk {
  char* text;     // heap bytes (at least one byte allocated)
  size_t length;  // number of bytes of text
};

/// Frees every chunk and the store.
void chunks_clear();
/// Measures the stream (its current position), rewinds it, reads it whole into a new
/// chunk and closes it. False when the chunk could not be stored (no memory, a short read
/// or a stream error): the caller must fail the run, a function would otherwise go missing.
/// The stream is closed in every case.
bool chunks_take_stream(FILE* stream);
/// Number of chunks stored, in emission order.
int chunks_count();
/// Chunk `i` (0..count-1), or nullptr.
const TextChunk* chunks_at(int i);

// [SECTION] Dispatch audit rows

/// How a JMP site was compiled.
enum AuditKind : uint32_t {
  kAuditStaticTarget = 0,     // static target: goto or tail call
  kAuditInFunctionSwitch = 1, // PC-indexed table turned into a switch of gotos
  kAuditFallbackHybrid = 2,   // PC-indexed table left to the interpreter / dispatch
  kAuditDynamicRegister = 3,  // target computed from registers
  kAuditUnsupported = 4,      // a JMP form the emitter does not handle
};

/// One audited JMP site.
struct AuditSite {
  uint32_t jmp_addr;      // address of the JMP
  uint32_t func_entry;    // entry of the generated function that holds it
  uint32_t base;          // table base (0 when none)
  uint32_t kind;          // AuditKind
  uint32_t target_count;  // targets of an in-function switch
};

/// Forgets every row (start of a run).
void audit_reset();
/// Appends one row; dropped when memory runs out.
void audit_add_site(uint32_t jmp_addr, uint32_t func_entry, uint32_t base, uint32_t kind,
                    uint32_t target_count);
/// Rows appended so far, in order.
int audit_count();
const AuditSite* audit_at(int i);

// [SECTION] Current instruction and run switches

/// Records the instruction being emitted and the generated function it belongs to, so
/// the EA functions can raise unsupported events against it. `insn` is copied; the name is
/// only referenced (it must outlive the instruction's emission). Null clears the record.
void emit_set_current(const DecodedInsn* insn, const char* func_name, uint32_t func_entry);
/// Raises one unsupported event of `kind` against the current instruction (zeros and no
/// name without one).
void emit_note_current(uint32_t kind);

/// Per-run switches of the code generator that the emitters read.
struct CodegenSwitches {
  bool reverse_debug;                // --reverse-debug: rdb_ hooks in the output
  const WidescreenSite* ws_sites;    // configured widescreen injection sites
  int ws_site_count;
};
/// The switches of the current run (set by codegen_run).
const CodegenSwitches* codegen_switches();
void codegen_set_switches(const CodegenSwitches* switches);

/// Poll-pending flag: set by the driver when a TST is followed by a Bcc back to it; the
/// Bcc emitter reads it with codegen_take_poll_pending, which also clears it.
void codegen_set_poll_pending(bool pending);
bool codegen_take_poll_pending();

// [SECTION] Conditions and flag templates

/// C text over g_cpu.SR of a 68000 condition code (0 T .. 15 LE); codes above 15 give "1".
const char* cond_expr(int cc);

/// Flag template: writes one braced block that sets the condition codes of
/// result = first (op) second at `size` (0, 1, 2). The texts are C expressions.
typedef void (*FlagTemplate)(FILE* out, const char* first, const char* second,
                             const char* result, int size);
/// ADD: X N Z V C.
void emit_flags_add(FILE* out, const char* first, const char* second, const char* result,
                    int size);
/// SUB (result = first - second): X N Z V C.
void emit_flags_sub(FILE* out, const char* first, const char* second, const char* result,
                    int size);
/// CMP: N Z V C; X is kept.
void emit_flags_cmp(FILE* out, const char* first, const char* second, const char* result,
                    int size);
/// Shift/rotate flags. The caller has declared `_c` (last bit out) and, with overflow,
/// `_v`; with a dynamic count also `_cnt` (a zero count keeps X and clears C and V).
void emit_flags_shift(FILE* out, const char* result, int width, bool dynamic_count,
                      bool with_overflow);

// [SECTION] Effective addresses

/// Extension-word cursor: where the next EA's extension words start. `word` indexes
/// insn->words (the opcode is word 0); `pc_offset` is that word's offset from the
/// instruction address, which is the PC value PC-relative modes fold in. Reading or
/// writing an EA advances it by one word (index + 1, offset + 2) per extension word.
struct EaCursor {
  const DecodedInsn* insn;
  int word;
  uint32_t pc_offset;
};
/// Cursor for an EA whose extension words follow the opcode directly: {insn, 1, 2}.
EaCursor ea_cursor(const DecodedInsn* insn);
/// Cursor at an explicit word index (offset = 2 * word).
EaCursor ea_cursor_at(const DecodedInsn* insn, int word);

/// Size of the expression buffers of the EA functions.
constexpr size_t kEaTextMax = 256;

/// Reads an EA: leaves a C expression for the operand's value in `expr`. For memory modes
/// it first writes "  <type> <temp> = <read>(<address>);" and the expression is `temp`.
/// The plain variant applies (An)+ at the read; the read-modify-write variant leaves it to
/// the write. -(An) is applied at the read in both. A byte through (A7)+/-(A7) steps 2.
/// Modes 7/5..7/7 give "0 /* unknown EA 7/%d */" and raise EA_FALLBACK.
void emit_ea_read(FILE* out, int ea, int size, EaCursor* cursor, const char* temp,
                  char expr[kEaTextMax], bool read_modify_write);
/// Address expression of an EA for LEA, PEA, JMP and JSR: always reads the extension words
/// from word 1 (PC value = address + 2) and leaves the cursor after them. Register-direct,
/// (An)+, -(An) and 7/4..7/7 give a comment expression and raise EA_FALLBACK. With
/// `unsigned_base` the (d8,PC,Xn) base constant carries a "u" suffix.
void ea_address_expr(EaCursor* cursor, int ea, char addr[kEaTextMax], bool unsigned_base);
/// Stores `value` to an EA at `size`. Dn byte/word merge into the register; An takes the
/// whole value. The read-modify-write variant does not repeat the -(An) decrement.
/// PC-relative and immediate destinations write a comment and raise INVALID_STORE_EA.
void emit_ea_write(FILE* out, int ea, int size, EaCursor* cursor, const char* value,
                   bool read_modify_write);

// [SECTION] Register store, cycle line and tail calls

/// Sized store of `value` into data register n: long replaces, byte/word merge.
void emit_dreg_store(FILE* out, const char* indent, int reg, const char* value, int size);
/// The two-line cycle accounting of one instruction (skip it for a negative cost).
void emit_cycle_line(FILE* out, const char* indent, int cost);
/// Cycle line (when cost >= 0), then a tail call to a computed address and `return`.
/// With `carry` the function's _sp_popped is moved into g_split_sp_popped first.
void emit_tail_call_expr(FILE* out, const char* indent, const char* target_expr, bool carry,
                         int cost);
/// As emit_tail_call_expr, to a constant 24-bit address.
void emit_tail_call_addr(FILE* out, const char* indent, uint32_t target, bool carry, int cost);

// [SECTION] Table probes

/// Most targets a probe returns.
constexpr int kProbeMaxTargets = 32;
/// A PC-indexed JMP into a run of equal instructions: the slots from the base (JMP + 2 +
/// displacement byte), stepping 2 bytes while each slot is in `body`, decodes and has the
/// first slot's opcode and length. Returns the number of slots (0 when the base fails).
int probe_pc_idx_targets(const RomImage* rom, const DecodedInsn* jmp, const U32List* body,
                         uint32_t targets[kProbeMaxTargets]);
/// A table of signed 16-bit offsets from base = JMP + 2 + displacement: reads words while
/// the target base + offset is an even address in `body`. Returns the entries recorded.
int probe_offset_table(const RomImage* rom, uint32_t jmp_addr, uint8_t displacement,
                       const U32List* body, int32_t offsets[kProbeMaxTargets],
                       uint32_t targets[kProbeMaxTargets]);

// [SECTION] Data-instruction emitters

/// ADD/SUB between Dn (insn->reg) and the EA; opcode bit 8 selects the EA as destination.
void emit_addsub_reg(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor,
                     const char* temp, uint32_t addr, const char* op, FlagTemplate flags);
/// BCHG/BCLR/BSET ("^ ", "& ~", "| "): only Z changes (set when the bit was 0).
void emit_bit_op(FILE* out, const DecodedInsn* insn, EaCursor* cursor, const char* temp,
                 uint32_t addr, const char* op);
/// One-bit shift or rotate of a memory word (mnemonics LSL..ROXR with the memory flag).
void emit_mem_shift(FILE* out, const DecodedInsn* insn, uint32_t addr, EaCursor* cursor);
/// Immediate arithmetic (ADDI, SUBI and the like) with the immediate decoded by the caller.
void emit_arith_imm(FILE* out, const DecodedInsn* insn, int size, EaCursor* cursor,
                    const char* temp, uint32_t addr, uint32_t immediate, const char* op,
                    FlagTemplate flags);

/// Type name, width, step, sign mask of a size (0, 1, 2); anything else counts as long.
const char* size_type(int size);
int size_width(int size);
