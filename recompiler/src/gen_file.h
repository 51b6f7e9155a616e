// Generated output files: written through a temporary beside the target and renamed into
// place only when every write and the close succeeded, so a failed run never leaves a
// half-written file under the final name.
#pragma once

#include <cstdio>
#include <string>

/// One generated file being written; `fp` is the stream to write to.
struct GenFile {
  FILE* fp;
  std::string path;       // final name
  std::string temp_path;  // temporary in the same folder
};

/// Creates the temporary for `path`; false (errno kept, nothing created) when it cannot.
bool gen_file_open(GenFile* file, const char* path);
/// Checks the stream for write errors, closes it and renames the temporary onto the final
/// name; false (temporary removed, final name untouched) when any step failed.
bool gen_file_commit(GenFile* file);
/// Closes and removes the temporary without touching the final name.
void gen_file_discard(GenFile* file);
