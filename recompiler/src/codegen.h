// Code generator: turns the finder's table into C source (declarations header, 32 part
// files, dispatch file and audit log, optional function list) and the cycles file.
#pragma once

#include <cstdio>

#include "function_finder.h"
#include "game_config.h"
#include "rom_image.h"

/// Remembers the --dump-functions path for the next run (not copied: keep it alive).
void codegen_set_dump_path(const char* path);
/// Writes every generated file of one run; false when the run failed (reason printed).
bool codegen_run(const RomImage* rom, const FunctionTable* table, const char* output_dir,
                 const char* prefix, const char* dispatch_path, const AnnotationList* annotations,
                 const GameConfig* config, bool reverse_debug);
/// Writes the per-instruction cycle-cost table to an open text stream; the caller checks the
/// stream for write errors and closes it.
void codegen_write_cycles(FILE* out);
