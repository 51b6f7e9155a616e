// Optional boot timing marks on standard error, for measuring the launcher's
// start-up. Switched on per process by an environment variable read once.
#include "recompui_services.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

int g_timing_mode = -1;  // -1 undecided, 0 off, 1 on
double g_first_ms = 0.0;
double g_latest_ms = 0.0;

/// The monotonic clock in milliseconds; false when it cannot be read.
bool clock_ms(double* ms) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *ms = static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
  return true;
}

/// Decides the mode on the first mark; `now` becomes the first and latest mark.
int timing_decide_mode(bool clock_ok, double now) {
  const char* v = std::getenv("PSX_LAUNCHER_BOOT_TIMING");
  if (!v || !*v) v = std::getenv("LNG_BOOT_TIMING");
  if (!v || !*v || v[0] == '0' || !clock_ok) return 0;
  g_first_ms = g_latest_ms = now;
  return 1;
}

}  // namespace

void launcher_boot_timing_mark(const char* label) {
  if (g_timing_mode == 0) return;
  double now = 0.0;
  bool clock_ok = clock_ms(&now);
  if (g_timing_mode < 0) g_timing_mode = timing_decide_mode(clock_ok, now);
  if (g_timing_mode == 0 || !clock_ok) return;
  double delta = now - g_latest_ms;
  double total = now - g_first_ms;
  g_latest_ms = now;
  std::fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", delta, total,
               (label && *label) ? label : "?");
  std::fflush(stderr);
}
