#!/usr/bin/env bash
# `make demo`: builds a small cartridge image with the project's own tool, writes a
# game.toml for it and runs the recompiler on it, showing what it prints and writes.
set -euo pipefail
build=${1:-build}
demo="$build/demo"
mkdir -p "$demo"

"$build/tools/make_demo_rom" "$demo/demo.bin"
cat > "$demo/game.toml" <<'TOML'
[game]
output_prefix = "demo"

[functions]
extra = [0x220]

[ram_layout]
game_mode = 0xFFF600
initial_ssp = 0xFFFE00
level_modes = [0x0C]
TOML

echo "== vorbel-recompiler $demo/demo.bin --game $demo/game.toml --output-dir $build/demo-out"
status=0
"$build/bin/vorbel-recompiler" "$demo/demo.bin" --game "$demo/game.toml" \
  --output-dir "$build/demo-out" 2>&1 || status=$?
echo "== exit code $status; files written:"
ls -l "$build/demo-out"
echo "== $build/demo-out/demo_layout.c"
cat "$build/demo-out/demo_layout.c"
exit "$status"
