#!/bin/sh
# Runs the 68000 single-instruction vectors through m68k-conformance, or
# reports the test as skipped (exit 77) when the vectors are not there.
# Usage: m68k_vectors.sh PROGRAM DIR
program=$1
dir=$2
if ! ls "$dir"/*.json.gz >/dev/null 2>&1; then
    echo "skipped: no 68000 test vectors (*.json.gz) in $dir"
    echo "Put the 68000 files of the SingleStepTests 680x0 set (68000, v1) there to run them."
    exit 77
fi
exec "$program" "$dir" --jobs 2
