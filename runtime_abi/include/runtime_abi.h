// Runtime interface of generated code: the six header texts that generated C
// is compiled against. The texts are the files runtime_abi/*.h, embedded at
// build time, so the recompiler and the builder can write them out byte for
// byte without a second copy in the source tree.
#pragma once

#include <cstddef>

/// One header text: its file name ("genesis_runtime.h") and its exact bytes
/// (`size` bytes, "\n" line ends; a NUL follows for convenience).
struct RuntimeAbiText {
  const char* name;
  const char* text;
  size_t size;
};

/// Number of header texts (always 6).
int runtime_abi_count(void);

/// Text `i` in the builder's order (game_cycles.h, game_layout.h, game_spec.h,
/// game_video.h, genesis_host_mem.h, genesis_runtime.h); null when out of range.
const RuntimeAbiText* runtime_abi_text(int i);

/// Text whose file name equals `name` exactly; null when there is none.
const RuntimeAbiText* runtime_abi_find(const char* name);
