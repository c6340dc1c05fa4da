#!/bin/sh
# Times a headless run of the program over 200 frames of 512 x 512 (I1 and I0): load both
# stacks, normalise the spectrum at the cursor, save it and quit. Prints the time; asserts
# nothing. Usage: bench/run_offscreen_200.sh [build-folder]
set -eu
build=${1:-build}
[ -x "$build/quorvex" ] && [ -x "$build/bench/bench_offscreenstack" ] || {
    echo "build first: cmake --build $build" >&2; exit 2; }
data=$(mktemp -d /tmp/quorvex-bench.XXXXXX)
trap 'rm -rf "$data"' EXIT
"$build/bench/bench_offscreenstack" "$data" 200 512
start=$(date +%s.%N)
QT_QPA_PLATFORM=offscreen "$build/quorvex" -e -d "$data" -b "$data/run.bat" -x >"$data/log.txt" 2>&1 || {
    echo "run failed, see the log:" >&2; tail -20 "$data/log.txt" >&2; exit 1; }
end=$(date +%s.%N)
spectrum=$(ls "$data"/bench-*-T.dat 2>/dev/null | head -n 1)
[ -n "$spectrum" ] || { echo "no spectrum written" >&2; tail -20 "$data/log.txt" >&2; exit 1; }
echo "offscreen run, 200 frames 512 x 512: $(awk "BEGIN { printf \"%.2f\", $end - $start }") s;" \
     "edge found at $(sed -n 's/^# midx *: //p' "$spectrum") eV"
