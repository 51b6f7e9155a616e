// Compiling generated C in tests: the text the code generator writes is compiled as C with
// the build's C compiler (c_compiler()) in a child process (the runtime headers on the include path) and, for harnesses,
// run to compare what it computes with values worked out by hand.
//
//   std::string log = vt::compile_c({dir.file("h.c")}, dir.file("h"));
//   ASSERT_EQ(log, "");
//   vt::RunResult r = vt::run_program(dir.file("h"), {});
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vt {

/// Folder of the six runtime headers: $VORBEL_SOURCE/runtime_abi (runtime_abi when unset).
std::string runtime_abi_dir();
/// Full path of gcc (searched in PATH); "gcc" when not found.
std::string gcc_path();
/// The C compiler for generated C: $VORBEL_CC (the build's choice, set by ctest; a
/// sanitizer build's wrapper there) or else gcc_path().
std::string c_compiler();
/// Compiles C sources as C (gnu11, -w, runtime headers on the include path, plus `extra`)
/// into the program `exe`. Returns "" on success, otherwise the compiler's output.
std::string compile_c(const std::vector<std::string>& sources, const std::string& exe,
                      const std::vector<std::string>& extra = {});
/// Syntax-checks C files as the builder would compile them (as C, -w); "" when they compile.
std::string syntax_check_c(const std::vector<std::string>& sources,
                           const std::vector<std::string>& extra = {});
/// Everything `write` prints into a stream, as a string.
std::string capture_text(const std::function<void(FILE*)>& write);

}  // namespace vt
