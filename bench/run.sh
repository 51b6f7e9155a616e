#!/usr/bin/env bash
# `make bench`: measures the speed of recompiled code, of the recompiler and of
# the builder's compile step, prints one table and writes it to
# <build>/bench/results.tsv (columns: benchmark, measure, value, unit).
#
#   bash bench/run.sh [BUILD_DIR]
#
# 1. code/<program>: each bench/programs/*.c is built for the 68000 and
#    recompiled by tools/m68k-diff (which also checks that the recompiled
#    program prints what qemu's does), and built natively with -O2. The work
#    size is raised until the native run takes BENCH_TARGET seconds; each
#    program then runs BENCH_RUNS times under qemu-m68k -cpu m68000,
#    recompiled under the game runtime and natively, and the medians are
#    compared. A program whose recompiled output differs is reported as wrong
#    and its recompiled time is not given.
# 2. recompile: vorbel-recompiler on an image of BENCH_IMAGE_KIB KiB filled
#    with real 68000 code (compiler output of generated C, repeated): wall
#    time, peak memory and the size of the C it writes. Then the same size as
#    one function without a branch from $200 to the end (the worst case for
#    the per-function address lists): wall time against a goal of 30 s. Then a
#    64 KiB image of five routines, each BENCH_NESTED_CALLS (150) calls of the
#    next, below a constant loaded into A0 (the worst case for the pointer-load
#    trace and its path check): median wall time of BENCH_RUNS runs.
# 3. build: the builder's compile step (its gcc command for each generated
#    file) for a BENCH_BUILD_KIB KiB image, with 1 job and with the builder's
#    job count (one per processor, at most 16), and the speed-up.
# 4. fonts: the launcher's font atlas from the staged fonts (build/dist/assets)
#    at UI scale 1 and 2: its size and the median time to build it and to turn
#    it into the RGBA texture the first frame uploads.
# 5. mods: one frame of the launcher's Mods Features page (drawn windowless)
#    over a stand-in game with 10 and 4,096 features, and one claiming
#    INT_MAX features while holding 10: the median frame time.
#
# Environment: BENCH_QUICK=1 (small sizes, 3 runs: for trying the suite out),
# BENCH_RUNS, BENCH_TARGET, BENCH_IMAGE_KIB, BENCH_BUILD_KIB, BENCH_JOBS,
# BENCH_NESTED_CALLS, BENCH_ONLY (comma list of code, recompile, build, fonts, mods).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
out=$build/bench
work=$out/work
support=$root/tests/programs/support

if [ "${BENCH_QUICK:-0}" = 1 ]; then
    runs=${BENCH_RUNS:-3}; target=${BENCH_TARGET:-0.05}
    image_kib=${BENCH_IMAGE_KIB:-1024}; build_kib=${BENCH_BUILD_KIB:-64}
    mod_frames=30
else
    runs=${BENCH_RUNS:-5}; target=${BENCH_TARGET:-0.5}
    image_kib=${BENCH_IMAGE_KIB:-4096}; build_kib=${BENCH_BUILD_KIB:-256}
    mod_frames=200
fi
nested_calls=${BENCH_NESTED_CALLS:-150}
processors=$(nproc 2>/dev/null || echo 1)
jobs=${BENCH_JOBS:-$(( processors > 16 ? 16 : processors ))}
only=${BENCH_ONLY:-code,recompile,build,fonts,mods}

for tool in m68k-linux-gnu-gcc m68k-linux-gnu-objcopy m68k-linux-gnu-nm qemu-m68k gcc /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 2; }
done
for f in "$build/bin/vorbel-recompiler" "$build/tools/code_image" "$build/lib/libgame_runtime.a"; do
    [ -e "$f" ] || { echo "bench: $f is missing (build the project first)" >&2; exit 2; }
done
cc=$build/dist/toolchain/bin/gcc
[ -x "$cc" ] || cc=gcc

rm -rf "$work"
mkdir -p "$work"
rows=()

# [SECTION] Helpers

row() { rows+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"); }
say() { echo "bench: $*" >&2; }
wants() { [[ ",$only," == *",$1,"* ]]; }

# Wall time of one run of a command in seconds; its output is dropped.
wall() {
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || return 1
    awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f\n", b - a }'
}

# Median wall time of $runs runs of a command; "failed" when a run fails.
median() {
    local times=() t
    for _ in $(seq "$runs"); do
        t=$(wall "$@") || { echo failed; return; }
        times+=("$t")
    done
    printf '%s\n' "${times[@]}" | sort -g | awk '{ v[NR] = $1 }
        END { printf "%.3f\n", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Shortest wall time of $runs runs (for sizing: noise only ever adds time).
fastest() {
    local best= t
    for _ in $(seq "$runs"); do
        t=$(wall "$@") || return 1
        best=$(awk -v a="$t" -v b="${best:-$t}" 'BEGIN { print a < b ? a : b }')
    done
    echo "$best"
}

ratio() {
    case "$1$2" in *[!0-9.]*) echo "-" ;; *) awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }' ;; esac
}

# A benchmark program with its work size set: a one-line wrapper source.
wrap() {
    local name=$1 scale=$2 dir=$3
    mkdir -p "$dir"
    printf '#define BENCH_SCALE %s\n#include "%s/bench/programs/%s.c"\n' "$scale" "$root" "$name" >"$dir/$name.c"
}

native_build() {
    gcc -O2 -w -I"$support" -o "$2" "$1" "$root/bench/native_io.c"
}

# [SECTION] 1. Recompiled code against qemu and native code

bench_program() {
    local name=$1 scale=1 t
    local dir=$work/code/$name
    say "code/$name: sizing the work for $target s natively"
    while :; do
        wrap "$name" "$scale" "$dir/src"
        native_build "$dir/src/$name.c" "$dir/native" || { row "code/$name" status "native build failed" -; return; }
        t=$(runs=3 fastest "$dir/native") || { row "code/$name" status "native run failed" -; return; }
        # A tenth to spare: the timed runs come later and may be a little faster.
        awk -v t="$t" -v g="$target" 'BEGIN { exit !(t >= g * 1.1) }' && break
        scale=$(awk -v s="$scale" -v t="$t" -v g="$target" \
            'BEGIN { f = t < g / 20 ? 10 : g * 1.25 / t; n = int(s * f) + 1; print n }')
    done
    row "code/$name" "work units" "$scale" -

    say "code/$name: 68000 build, recompiling and checking the output (tools/m68k-diff)"
    local k=$dir/diff status=ok
    M68K_DIFF_TIMEOUT=${BENCH_TIMEOUT:-900} "$root/tools/m68k-diff" --build "$build" --keep "$k" \
        "$dir/src/$name.c" >"$dir/diff.log" 2>&1 || status=$?
    case "$status" in
        ok) ;;
        1) status="wrong output (recompiled differs from qemu)" ;;
        *) status="failed: $(grep -m1 'm68k-diff:' "$dir/diff.log" | sed 's/^m68k-diff: [^:]*: //')" ;;
    esac
    if [ -f "$k/qemu.out" ] && ! "$dir/native" | cmp -s - "$k/qemu.out"; then
        status="native output differs from qemu's"
    fi

    local q=- r=- n
    [ -f "$k/$name.elf" ] && { say "code/$name: $runs runs under qemu"; q=$(median qemu-m68k -cpu m68000 "$k/$name.elf"); }
    if [ "$status" = ok ]; then
        say "code/$name: $runs runs recompiled"
        r=$(median "$k/$name.game" "$k/$name.bin")
    fi
    say "code/$name: $runs runs native"
    n=$(median "$dir/native")
    row "code/$name" "qemu" "$q" s
    row "code/$name" "recompiled" "$r" s
    row "code/$name" "native" "$n" s
    row "code/$name" "recompiled/native" "$(ratio "$r" "$n")" x
    row "code/$name" "qemu/recompiled" "$(ratio "$q" "$r")" x
    row "code/$name" "status" "$status" -
    [ "$status" = ok ] || say "code/$name: $status (see $dir/diff.log)"
}

# [SECTION] Code-filled images for the recompiler and the builder

# The generated program as a cartridge, built as tools/m68k-diff builds its
# cartridges, and its function symbols.
make_code_cart() {
    local dir=$work/image
    mkdir -p "$dir"
    say "image: generating and compiling 68000 code"
    "$build/tools/code_image" source "$dir/code.c" "${BENCH_FUNCTIONS:-2000}"
    m68k-linux-gnu-gcc -m68000 -ffreestanding -nostdlib -O2 -fno-pic -fno-tree-loop-distribute-patterns \
        -w -I"$support" -DPROG_CART -T "$support/cart.ld" -Wl,--build-id=none -o "$dir/code.elf" \
        "$dir/code.c" "$support/prog_io.c" "$support/m68k_arith.c" "$support/start.c" "$support/cart_header.S"
    m68k-linux-gnu-objcopy -O binary "$dir/code.elf" "$dir/code.bin"
    m68k-linux-gnu-nm -n "$dir/code.elf" >"$dir/code.syms"
}

# For benchmark $1: tiles the code to $2 KiB into $3.bin / $3.toml and
# recompiles it into $3-gen under /usr/bin/time -v (report in $3.time, log in
# $3.log). A failure is recorded in the table and returns 1.
recompile_image() {
    local name=$1 kib=$2 base=$3
    say "$name: recompiling"
    if "$build/tools/code_image" tile "$work/image/code.bin" "$work/image/code.syms" $((kib * 1024)) \
            "$base.bin" "$base.toml" >"$base.log" 2>&1 &&
        /usr/bin/time -v -o "$base.time" "$build/bin/vorbel-recompiler" "$base.bin" --game "$base.toml" \
            --output-dir "$base-gen" >>"$base.log" 2>&1; then
        return 0
    fi
    row "$name" status "failed: $(tail -n 1 "$base.log")" -
    return 1
}

# Size in MiB of the C files and headers in folder $1.
generated_mib() {
    cat "$1"/*.c "$1"/*.h | wc -c | awk '{ printf "%.1f\n", $1 / 1048576 }'
}

# [SECTION] 2. Recompiler throughput

bench_recompile() {
    local base=$work/recompile name="recompile/${image_kib} KiB image"
    recompile_image "$name" "$image_kib" "$base" || return 0
    local secs kb funcs
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
        for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f\n", s }' "$base.time")
    kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$base.time")
    funcs=$(sed -n 's/.*Final function count after boundary splitting: \([0-9]*\).*/\1/p' "$base.log")
    row "$name" "time" "$secs" s
    row "$name" "peak memory" "$(awk -v k="$kb" 'BEGIN { printf "%.0f\n", k / 1024 }')" MiB
    row "$name" "generated C" "$(generated_mib "$base-gen")" MiB
    row "$name" "functions" "${funcs:--}" -
    row "$name" "input per second" "$(awk -v k="$image_kib" -v s="$secs" 'BEGIN { printf "%.0f\n", (s > 0 ? k / s : 0) }')" KiB/s
    rm -rf "$base-gen"
}

# One function as long as the image: every step that grows with a function's
# length shows here. Goal: under 30 s for 4 MiB.
bench_straight() {
    local base=$work/straight name="recompile/${image_kib} KiB straight-line function"
    say "$name: recompiling"
    if ! "$build/tools/code_image" straight $((image_kib * 1024)) "$base.bin" "$base.toml" >"$base.log" 2>&1 ||
        ! /usr/bin/time -v -o "$base.time" "$build/bin/vorbel-recompiler" "$base.bin" --game "$base.toml" \
            --output-dir "$base-gen" >>"$base.log" 2>&1; then
        row "$name" status "failed: $(tail -n 1 "$base.log")" -
        rm -rf "$base-gen"
        return 0
    fi
    local secs kb insns
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0;
        for (i = 1; i <= n; i++) s = s * 60 + p[i]; printf "%.2f\n", s }' "$base.time")
    kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$base.time")
    insns=$(sed -n 's/.*one function of \([0-9]*\) instructions.*/\1/p' "$base.log")
    row "$name" "instructions" "${insns:--}" -
    row "$name" "time" "$secs" s
    row "$name" "peak memory" "$(awk -v k="$kb" 'BEGIN { printf "%.0f\n", k / 1024 }')" MiB
    row "$name" "generated C" "$(generated_mib "$base-gen")" MiB
    row "$name" "under 30 s" "$(awk -v s="$secs" 'BEGIN { print s < 30 ? "yes" : "no" }')" -
    rm -rf "$base-gen"
}

# Five routines, each $nested_calls calls of the next, reached from a constant
# loaded into A0: the trace of the constant and its path check meet every
# routine at every depth they follow, many times over.
bench_nested() {
    local base=$work/nested name="recompile/nested calls, 5 levels of ${nested_calls}"
    say "$name: recompiling"
    if ! "$build/tools/code_image" nested "$nested_calls" "$base.bin" "$base.toml" >"$base.log" 2>&1 ||
        ! "$build/bin/vorbel-recompiler" "$base.bin" --game "$base.toml" --output-dir "$base-gen" \
            >>"$base.log" 2>&1; then
        row "$name" status "failed: $(tail -n 1 "$base.log")" -
        rm -rf "$base-gen"
        return 0
    fi
    local funcs secs
    funcs=$(sed -n 's/.*Final function count after boundary splitting: \([0-9]*\).*/\1/p' "$base.log")
    secs=$(median "$build/bin/vorbel-recompiler" "$base.bin" --game "$base.toml" --output-dir "$base-gen")
    row "$name" "functions" "${funcs:--}" -
    row "$name" "time" "$secs" s
    rm -rf "$base-gen"
}

# [SECTION] 3. Build throughput

# The builder's compile step: its gcc command for every generated file, run
# from the generated folder, $1 at a time.
compile_all() {
    local jobs_now=$1 gen=$work/build-gen obj=$work/build-obj
    rm -rf "$obj"
    mkdir -p "$obj"
    (cd "$gen" && ls ./*.c | sed 's|^\./||' | xargs -P "$jobs_now" -I{} \
        "$cc" -w -c -O2 -I"$root/runtime_abi" -I"$gen" -DGENESIS_GAME_VERSION=0.1.0 \
        -DDEFAULT_DEBUG_PORT=4380 -DINCLUDE_GENERATED_CODE=1 -DENABLE_RECOMPILED_CODE=1 \
        -DOWN_BACKEND=1 -o "$obj/{}.o" "$gen/{}")
}

bench_build() {
    local base=$work/build name="build/${build_kib} KiB image"
    recompile_image "$name" "$build_kib" "$base" || return 0
    local files one all
    files=$(ls "$base-gen"/*.c | wc -l)
    row "$name" "generated files" "$files" -
    row "$name" "generated C" "$(generated_mib "$base-gen")" MiB
    say "$name: compiling $files files with 1 job"
    one=$(wall compile_all 1) || one=failed
    say "$name: compiling $files files with $jobs jobs"
    all=$(wall compile_all "$jobs") || all=failed
    row "$name" "compile, 1 job" "$one" s
    row "$name" "compile, $jobs jobs" "$all" s
    row "$name" "speed-up" "$(ratio "$one" "$all")" x
    rm -rf "$base-gen" "$work/build-obj"
}

# [SECTION] Run and report

row machine processors "$processors" -
row machine cpu "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)" -
if wants code; then
    for src in "$root"/bench/programs/*.c; do
        bench_program "$(basename "$src" .c)"
    done
fi
if wants recompile || wants build; then
    make_code_cart
    wants recompile && bench_recompile
    wants recompile && bench_straight
    wants recompile && bench_nested
    wants build && bench_build
fi
if wants fonts; then
    say "fonts: building the launcher's font atlas at scale 1 and 2"
    if atlas=$("$build/tools/font_atlas" "$build/dist/assets/fonts" "$runs"); then
        while IFS=$'\t' read -r b m v u; do row "$b" "$m" "$v" "$u"; done <<<"$atlas"
    else
        row fonts atlas failed -
    fi
fi
if wants mods; then
    say "mods: drawing the Features page over 10 and 4096 features"
    if page=$("$build/tools/mods_features" "$mod_frames"); then
        while IFS=$'\t' read -r b m v u; do row "$b" "$m" "$v" "$u"; done <<<"$page"
    else
        row "mods/features page" status failed -
    fi
fi

{
    printf 'benchmark\tmeasure\tvalue\tunit\n'
    printf '%s\n' "${rows[@]}"
} >"$out/results.tsv"
echo
awk -F'\t' '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END { for (r = 1; r <= NR; r++) { line = "";
            for (i = 1; i <= 4; i++) line = line sprintf(i < 4 ? "%-" w[i] "s  " : "%s", cell[r, i]);
            print line } }' "$out/results.tsv"
echo
echo "bench: table written to $out/results.tsv ($((SECONDS / 60)) min $((SECONDS % 60)) s)"
