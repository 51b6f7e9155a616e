/*
 * Finds what tests need to build C: the runtime_abi header folder under $VORBEL_SOURCE (the
 * current directory when unset or empty), and the compiler from $VORBEL_CC or else the first
 * executable gcc on PATH. compile_c and syntax_check_c run that compiler through run_gcc, which
 * gives an empty string on success and, on failure, a message with the exit code and the
 * compiler's output. capture_text turns whatever a callback writes to a FILE* into a string.
 */
#include "c_harness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "run_program.h"

namespace vt {

std::string runtime_abi_dir() {
  const char* src = std::getenv("VORBEL_SOURCE");
  return (std::filesystem::path(src && src[0] ? src : ".") / "runtime_abi").string();
}

// Tries each ':'-separated PATH entry in order; with "/a:/b" it tests /a/gcc, then /b/gcc. The <=
// bound also checks the last entry, and an empty entry gives "/gcc". With no match, the bare name
// "gcc" is returned.
std::string gcc_path() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/gcc";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "gcc";
}

std::string c_compiler() {
  const char* cc = std::getenv("VORBEL_CC");
  return cc && cc[0] ? cc : gcc_path();
}

namespace {
std::string run_gcc(std::vector<std::string> args) {
  RunResult r = run_program(c_compiler(), args);
  if (r.exit_code == 0) return "";
  return "gcc failed (" + std::to_string(r.exit_code) + "):\n" + r.out + r.err;
}
}  // namespace

std::string compile_c(const std::vector<std::string>& sources, const std::string& exe,
                      const std::vector<std::string>& extra) {
  // The later "-x none" makes arguments after the sources be typed by their extension again
  // instead of as C; -w silences all warnings.
  std::vector<std::string> args = {"-x", "c", "-std=gnu11", "-O1", "-w", "-I", runtime_abi_dir()};
  args.insert(args.end(), sources.begin(), sources.end());
  args.push_back("-x");
  args.push_back("none");
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("-o");
  args.push_back(exe);
  return run_gcc(args);
}

std::string syntax_check_c(const std::vector<std::string>& sources,
                           const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"-x", "c", "-std=gnu11", "-fsyntax-only", "-w", "-I",
                                   runtime_abi_dir()};
  args.insert(args.end(), extra.begin(), extra.end());
  // Here the extra arguments come before the sources.
  args.insert(args.end(), sources.begin(), sources.end());
  return run_gcc(args);
}

// The buffer and length from open_memstream are only final after fclose; if the stream cannot be
// opened the callback is not run and "" is returned.
std::string capture_text(const std::function<void(FILE*)>& write) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  if (!f) return "";
  write(f);
  std::fclose(f);
  std::string text(buf, len);
  std::free(buf);
  return text;
}

}  // namespace vt
