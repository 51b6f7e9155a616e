// Stand-in for the code generator until it is built: succeeds and writes nothing.
#include "codegen.h"
#include "unsupported.h"

namespace {
const char* s_dump_path;
}

void codegen_set_dump_path(const char* path) { s_dump_path = path; }

bool codegen_run(const RomImage* rom, const FunctionTable* table, const char* output_dir,
                 const char* prefix, const char* dispatch_path, const AnnotationList* annotations,
                 const GameConfig* config, bool reverse_debug) {
  (void)rom;
  (void)table;
  (void)output_dir;
  (void)prefix;
  (void)dispatch_path;
  (void)annotations;
  (void)config;
  (void)reverse_debug;
  unsupported_reset();
  return true;
}

void codegen_write_cycles(FILE* out) { (void)out; }
