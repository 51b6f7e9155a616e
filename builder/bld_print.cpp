/*
 * Prints printf-style text to the console, the open build log, or both, flushing after every
 * write.
 */
#include "bld_print.h"

#include <cstdarg>

FILE* g_bld_log = nullptr;

void bld_say(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stdout, fmt, ap);
  va_end(ap);
  std::fflush(stdout);
}

void bld_log(const char* fmt, ...) {
  if (!g_bld_log) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(g_bld_log, fmt, ap);
  va_end(ap);
  std::fflush(g_bld_log);
}

void bld_say_log(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list copy;
  // vfprintf consumes a va_list, so the log needs a copy made before the console write.
  va_copy(copy, ap);
  std::vfprintf(stdout, fmt, ap);
  std::fflush(stdout);
  if (g_bld_log) {
    std::vfprintf(g_bld_log, fmt, copy);
    std::fflush(g_bld_log);
  }
  va_end(copy);
  va_end(ap);
}
