// Lookup over the embedded header texts (the table itself is generated at
// build time by embed_texts.cmake from the .h files beside this file).
#include "runtime_abi.h"

#include <cstring>

extern const RuntimeAbiText k_runtime_abi_texts[];
extern const int k_runtime_abi_text_count;

int runtime_abi_count(void) { return k_runtime_abi_text_count; }

const RuntimeAbiText* runtime_abi_text(int i) {
  if (i < 0 || i >= k_runtime_abi_text_count) return nullptr;
  return &k_runtime_abi_texts[i];
}

const RuntimeAbiText* runtime_abi_find(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < k_runtime_abi_text_count; ++i)
    if (std::strcmp(k_runtime_abi_texts[i].name, name) == 0) return &k_runtime_abi_texts[i];
  return nullptr;
}
