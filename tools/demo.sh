#!/usr/bin/env bash
# Runs the main job on the bundled demo.
set -euo pipefail
build=${1:-build}
"$build/bin/vorbel-recompiler" || true
