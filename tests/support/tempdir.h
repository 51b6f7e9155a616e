// A fresh temporary folder per test, removed when the test ends (and cleared
// first, so a crashed earlier run cannot poison the next one).
#pragma once

#include <filesystem>
#include <string>

namespace vt {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Path of a file inside the folder, as a string.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

/// Whole file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);
/// Writes bytes to a file, replacing it; false on failure.
bool write_file(const std::string& path, const std::string& bytes);

}  // namespace vt
