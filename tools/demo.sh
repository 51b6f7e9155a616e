#!/usr/bin/env bash
# `make demo`: makes a demo cartridge from the project's own 68000 code, fitted
# to the first catalogue game, builds it with the staged tools folder exactly as
# a user would, then runs the installed game for a few frames without its
# launcher window and checks that the game's code counted every one of them.
set -euo pipefail
build=${1:-build}
dist="$build/dist"
demo="$build/demo"
id=brenmar-ostel
name=BrenmarOstel
frames=120
mkdir -p "$demo"

"$build/tools/make_demo_rom" "$demo/demo-code.bin"
"$build/tools/fit_rom" "$demo/demo-code.bin" "$demo/$id.bin" "$id"

echo "== $dist/Vorbel --game $id --rom $demo/$id.bin --no-pause"
"$dist/Vorbel" --game "$id" --rom "$demo/$id.bin" --no-pause

game="$dist/Games/$name"
ram="$demo/ram.bin"
# A dump left by an earlier run must not stand in for this one.
rm -f "$ram"
echo
echo "== $game/$name --no-launcher --frames $frames --ram-dump $ram"
status=0
"$game/$name" --no-launcher --frames "$frames" --ram-dump "$ram" || status=$?
if [ "$status" -ne 0 ]; then
  echo "== the game failed (exit code $status)" >&2
  exit 1
fi
if [ ! -s "$ram" ]; then
  echo "== the game wrote no RAM dump ($ram)" >&2
  exit 1
fi
# The demo's vertical-blank handler counts frames in the word at $FF0000.
count=$(od -A n -t u1 -N 2 "$ram" | awk '{print $1 * 256 + $2}')
if [ "$count" -ne "$frames" ]; then
  echo "== the game's vertical-blank handler counted $count interrupts in $frames frames, not $frames" >&2
  exit 1
fi
echo "== the game ran; its vertical-blank handler counted $count interrupts"
