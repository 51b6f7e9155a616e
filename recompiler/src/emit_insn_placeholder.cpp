// Stand-in for the per-instruction emitters until they are built: every instruction is
// written as an "unimplemented opcode" comment and raises one unsupported event, so the
// generated files still compile and the report counts what is missing.
#include "emit_insn.h"

#include "unsupported.h"

void emit_insn(FILE* out, const RomImage* rom, const DecodedInsn* insn, const U32List* labels,
               uint8_t* flow_ended, int stack_tracking, const char* func_name,
               uint32_t func_entry) {
  (void)rom;
  (void)labels;
  (void)flow_ended;
  (void)stack_tracking;
  emit_set_current(insn, func_name, func_entry);
  std::fprintf(out, "  /* unimplemented opcode $%04X @ $%06X */\n", insn->words[0],
               insn->address);
  emit_note_current(kUnsupportedOther);
}
