// Small fixtures of the launcher media tests: a zeroed model, a test body
// run inside its own folder, and reproducible file contents.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "model/launcher_model.h"
#include "tempdir.h"

namespace media_test {

// A zeroed model for console profile p (no disc list: selected slot -1).
inline std::unique_ptr<LauncherModel> make_model(const SystemProfile* p = &kSystemProfileSnes) {
  auto m = std::make_unique<LauncherModel>();
  memset(m.get(), 0, sizeof *m);
  m->profile = p;
  m->disc_slot_selected = -1;
  return m;
}

// Runs the test body in a folder of its own (sidecars go to the current
// folder) with the program's folder pointed at its subfolder "program".
struct InDir {
  std::string old;
  std::string exe_dir;
  explicit InDir(const vt::TempDir& dir) : exe_dir(dir.file("program")) {
    char buf[4096];
    old = getcwd(buf, sizeof buf) ? buf : ".";
    EXPECT_EQ(mkdir(exe_dir.c_str(), 0755), 0);
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
    lm_set_exe_dir_override(exe_dir.c_str());
  }
  ~InDir() {
    lm_set_exe_dir_override(nullptr);
    (void)!chdir(old.c_str());
  }
  std::string beside_exe(const std::string& name) const { return exe_dir + "/" + name; }
};

// n bytes of a linear congruential sequence (x = x * 1103515245 + 12345,
// byte = bits 16..23); the expected digests in the tests were computed from
// the same bytes with Python's hashlib and zlib.
inline std::string pattern(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  uint32_t x = seed;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    out[i] = (char)((x >> 16) & 0xFF);
  }
  return out;
}

// 32 bytes from 64 hexadecimal digits.
inline void hex_to_bytes(const char* hex, unsigned char* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    unsigned v = 0;
    sscanf(hex + 2 * i, "%2x", &v);
    out[i] = (unsigned char)v;
  }
}

}  // namespace media_test
