// Dispatch file (address -> generated function table plus the tail-call runtime that
// every build carries) and the dispatch audit log of the JMP sites the emitter met.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "rom_image.h"

/// Writes the dispatch file for the sorted final entries to an open stream.
void dispatch_file_write(FILE* out, const uint32_t* entries, int count);

/// Name of the audit log beside a dispatch path ("x_dispatch.c" -> "x_dispatch_audit.log",
/// otherwise "<path>.audit.log"). False when the name would not fit the 512-byte limit of
/// the log's name: the log is then skipped, never written under a cut name.
bool dispatch_audit_log_name(const char* dispatch_path, std::string* name);

/// Classifies the audit rows, writes the audit log beside the dispatch path and prints the
/// summary. Best effort: a log that cannot be written is skipped without failing the run.
void dispatch_audit_write(const char* dispatch_path, const RomImage* rom, const uint32_t* entries,
                          int count);
