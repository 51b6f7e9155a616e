// Stand-in for the function finder until it is built: finds nothing.
#include <cstdlib>

#include "function_finder.h"

void function_finder_run(const RomImage* rom, FunctionTable* table, const GameConfig* config,
                         const char* output_dir) {
  (void)rom;
  (void)config;
  (void)output_dir;
  if (table) table->count = 0;
}

void function_table_free(FunctionTable* table) {
  if (!table) return;
  std::free(table->entries);
  table->entries = nullptr;
  table->count = 0;
  table->capacity = 0;
}
