#!/usr/bin/env bash
# `make demo`: makes a demo cartridge from the project's own 68000 code, fitted
# to the first catalogue game, builds it with the staged tools folder exactly as
# a user would, then runs the installed game headless for a few frames.
set -euo pipefail
build=${1:-build}
dist="$build/dist"
demo="$build/demo"
id=brenmar-ostel
name=BrenmarOstel
mkdir -p "$demo"

"$build/tools/make_demo_rom" "$demo/demo-code.bin"
"$build/tools/fit_rom" "$demo/demo-code.bin" "$demo/$id.bin" "$id"

echo "== $dist/Vorbel --game $id --rom $demo/$id.bin --no-pause"
"$dist/Vorbel" --game "$id" --rom "$demo/$id.bin" --no-pause

game="$dist/Games/$name"
echo
echo "== $game/$name --frames 120 --ram-dump $demo/ram.bin"
"$game/$name" --frames 120 --ram-dump "$demo/ram.bin"
# The demo's vertical-blank handler counts frames in the word at $FF0000.
count=$(od -A n -t u1 -N 2 "$demo/ram.bin" | awk '{print $1 * 256 + $2}')
echo "== the game ran; its vertical-blank handler counted $count interrupts"
