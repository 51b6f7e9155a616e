// Stand-in for the code generator until it is built: writes only the function list (the
// finder's rows as the final entries, no aliases) and succeeds.
#include <algorithm>
#include <vector>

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
  if (s_dump_path) {
    std::vector<uint32_t> entries;
    for (int i = 0; table && i < table->count; ++i) entries.push_back(table->entries[i].address);
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    function_list_write(s_dump_path, entries.data(), static_cast<int>(entries.size()), nullptr, 0,
                        nullptr);
  }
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
