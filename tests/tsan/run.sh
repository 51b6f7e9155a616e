#!/usr/bin/env bash
# Builds the job tests with ThreadSanitizer and runs them once.
# Usage: run.sh BUILD_DIR
# Exit 77 (skipped) when this compiler cannot build ThreadSanitizer programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run.sh BUILD_DIR}
cxx=${CXX:-c++}

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'int main() { return 0; }' >"$probe/p.cpp"
if ! "$cxx" -fsanitize=thread "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "tsan: $cxx cannot build ThreadSanitizer programs (libtsan missing?), skipped"
  exit 77
fi

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j3 >/dev/null

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
log="$build/launcher_jobs_tsan.log"
status=0
"$build/launcher_jobs_tsan" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] && grep -q "unexpected memory mapping" "$log"; then
  # ThreadSanitizer cannot map its shadow memory with this kernel's address
  # layout; run again without address-space randomisation.
  echo "tsan: retrying with address-space randomisation off"
  status=0
  setarch "$(uname -m)" -R "$build/launcher_jobs_tsan" >"$log" 2>&1 || status=$?
fi
if [ "$status" -ne 0 ]; then
  tail -n 80 "$log"
  echo "tsan: FAILED (exit $status)"
  exit 1
fi
grep -E '^\[  PASSED  \]' "$log"
echo "tsan: job tests ran clean under ThreadSanitizer"
