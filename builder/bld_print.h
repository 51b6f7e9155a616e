// The builder's print routines: the console, the build log, or both alike.
#pragma once

#include <cstdio>

/// The open build log, or null when no build runs.
extern FILE* g_bld_log;

/// Console only.
void bld_say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Build log only (flushed); nothing when no log is open.
void bld_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
/// Console, then the build log: both carry the same lines.
void bld_say_log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
