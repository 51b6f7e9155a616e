#!/usr/bin/env bash
# Builds launcher tests (by default the mods pages') with AddressSanitizer and UndefinedBehaviorSanitizer
# in a tree of their own and runs them once: the pages read records a game
# fills, so every overread or overflow there must show.
# Usage: run.sh BUILD_DIR IMGUI_DIR [TEST...]   (default: the mods pages' tests)
# Exit 77 (skipped) when this compiler cannot build sanitized programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run.sh BUILD_DIR IMGUI_DIR}
imgui=${2:?usage: run.sh BUILD_DIR IMGUI_DIR}
cxx=${CXX:-c++}
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main() { return 0; }' >"$probe/p.cpp"
if ! "$cxx" $flags "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "asan: $cxx cannot build sanitized programs, skipped"
  exit 77
fi

tests=(mods_common_test mods_features_test mods_pages_test)
if [ $# -gt 2 ]; then tests=("${@:3}"); fi
cmake -S "$here/../.." -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
  -DVORBEL_IMGUI_DIR="$imgui" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j3 --target "${tests[@]}" >/dev/null

export ASAN_OPTIONS="detect_leaks=1 abort_on_error=0 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 halt_on_error=1 ${UBSAN_OPTIONS:-}"
status=0
for t in "${tests[@]}"; do
  log="$build/$t.log"
  if ! "$build/tests/$t" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "asan: $t FAILED"
    status=1
  else
    echo "asan: $t $(grep -E '^\[  PASSED  \]' "$log")"
  fi
done
exit $status
