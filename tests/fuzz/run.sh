#!/usr/bin/env bash
# Builds the patch fuzz targets with clang and runs each for a bounded time.
# Usage: run.sh BUILD_DIR [SECONDS_PER_TARGET]
# Exit 77 (skipped) when clang cannot build fuzz targets on this machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run.sh BUILD_DIR [SECONDS]}
seconds=${2:-10}

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found, skipped"
  exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: clang++ cannot build fuzz targets (libclang-rt missing?), skipped"
  exit 77
fi

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j3 >/dev/null

for target in ips_fuzz bps_fuzz; do
  corpus="$build/corpus-$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  # Crash files go into the build folder, never the source tree.
  "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -artifact_prefix="$build/$target-" -print_final_stats=0 "$corpus" 2>"$build/$target.log" ||
    { tail -n 60 "$build/$target.log"; echo "fuzz: $target FAILED"; exit 1; }
  grep -E '^#[0-9]+ *DONE' "$build/$target.log" || tail -n 1 "$build/$target.log"
done
echo "fuzz: both targets ran clean"
