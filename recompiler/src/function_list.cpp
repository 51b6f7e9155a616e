// The function list written for --dump-functions: one hex address per final entry, then the
// alias candidates and the aliases as comment lines.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "function_finder.h"
#include "gen_file.h"

// Each owner array is compared with entries by index, and a comment line is written only where
// owners[i] differs from entries[i], so an entry equal to its owner counts as its own host.
bool function_list_write(const char* path, const uint32_t* entries, int count,
                         const uint32_t* candidate_owners, int candidate_count,
                         const uint32_t* owners) {
  GenFile file;
  // A null path is never passed to the open call; the message then names an empty string.
  if (!path || !gen_file_open(&file, path)) {
    std::fprintf(stderr, "[Codegen] could not open %s for --dump-functions\n", path ? path : "");
    return false;
  }
  std::fprintf(file.fp,
               "# Final function-entry set (post-boundary-split). %d entries. One hex address per "
               "line.\n",
               count);
  // Addresses print as at least six uppercase hex digits: 0x1A2B becomes 001A2B.
  for (int i = 0; i < count; ++i) std::fprintf(file.fp, "%06X\n", entries[i]);
  std::fputs("# Branch-proven alias candidates (entry -> host).\n", file.fp);
  // Candidates are matched by index, so a list whose length differs from count is skipped whole,
  // leaving only its heading.
  if (candidate_owners && candidate_count == count) {
    for (int i = 0; i < count; ++i)
      if (candidate_owners[i] != entries[i])
        std::fprintf(file.fp, "# candidate %06X -> %06X\n", entries[i], candidate_owners[i]);
  }
  std::fputs("# Overlapping entry aliases (entry -> canonical host).\n", file.fp);
  if (owners) {
    for (int i = 0; i < count; ++i)
      if (owners[i] != entries[i])
        std::fprintf(file.fp, "# alias %06X -> %06X\n", entries[i], owners[i]);
  }
  // Failures are reported only at commit, with errno's text as the reason.
  if (!gen_file_commit(&file)) {
    std::fprintf(stderr, "[Codegen] could not write %s for --dump-functions: %s\n", path,
                 std::strerror(errno));
    return false;
  }
  std::printf("[Codegen] Dumped %d function addresses to %s\n", count, path);
  return true;
}
