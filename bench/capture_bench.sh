#!/usr/bin/env bash
# Measures `vornbook-cli capture` on a generated 100 MB log in merge and all modes, and on
# an 80 MB text without headers, each next to `wc -l` on the same file: median wall time of
# RUNS runs, the peak memory of each, and the size of the printed list; then the same pinned
# to one, two and all the processors the shell may use (`taskset`), each run paired with a
# run of `wc -l` pinned alike (min / median / max of the ratios); then the window's file
# command on the log.
#   bench/capture_bench.sh BUILD_DIR [SIZE_MB] [RUNS]
set -euo pipefail

build=${1:?usage: capture_bench.sh BUILD_DIR [SIZE_MB] [RUNS]}
size=${2:-100}
runs=${3:-5}
cli="$build/vornbook-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/capture_gen" "$work" "$size"
log="$work/bench.log"
cat "$log" >/dev/null  # into the page cache before the first timed run

source "$(dirname "$0")/measure.sh"

plain="$work/plain.log"
cat "$plain" >/dev/null

echo "log: $(stat -c %s "$log") bytes, $(wc -l <"$log") lines; ledger: $(($(stat -c %s "$work/vorn.dat") / 74)) records"
measure "wc -l" wc -l "$log"
for mode in merge all; do
  measure "$mode" "$cli" --dir "$work" capture --mode "$mode" "$log"
  echo "         list: $("$cli" --dir "$work" capture --mode "$mode" "$log" | wc -c) bytes printed"
done
echo "text without headers: $(stat -c %s "$plain") bytes, $(wc -l <"$plain") lines"
measure "wc -l" wc -l "$plain"
measure "merge" "$cli" --dir "$work" capture --mode merge "$plain"

# Wall milliseconds of one run, output discarded into the work folder. The last run's output
# is cut before the clock starts: freeing a printed list's 123 MB was counted to the next run.
wall_ms() {
  local start end
  : >"$work/out.txt"
  start=$(date +%s%N)
  "$@" >>"$work/out.txt" 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# min / median / max of numbers, one a line.
spread() {
  sort -g | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}

# `runs` pairs on processors `cpus`: the command, then `wc -l` on the same file.
paired() {
  local cpus=$1 label=$2 file=$3
  shift 3
  local ratios=() walls=()
  for ((i = 0; i < runs; i++)); do
    local a b
    a=$(wall_ms taskset -c "$cpus" "$@")
    b=$(wall_ms taskset -c "$cpus" wc -l "$file")
    walls+=("$a")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }')")
  done
  printf '%-10s %-8s wall ms %s   x wc -l %s\n' "$cpus" "$label" \
    "$(printf '%s\n' "${walls[@]}" | spread)" "$(printf '%s\n' "${ratios[@]}" | spread)"
}

allowed=$(taskset -pc $$ | sed 's/.*: //')
first=$(echo "$allowed" | tr ',' '\n' | head -1 | cut -d- -f1)
second=$(echo "$allowed" | tr ',-' '\n\n' | sed -n 2p)
echo "pinned (processors, mode, wall ms min / median / max, ratio to wc -l min / median / max):"
for cpus in "$first" "$first,${second:-$first}" "$allowed"; do
  for mode in merge all; do
    paired "$cpus" "$mode" "$log" "$cli" --dir "$work" capture --mode "$mode" "$log"
  done
  paired "$cpus" "plain" "$plain" "$cli" --dir "$work" capture --mode merge "$plain"
done

# The main window's file command on the same log, with the capture list window and meter
# drawn offscreen: its own time and the longest wait for events, for each mode.
window_bench="$build/bench/qt_capture_window_bench"
if [ -x "$window_bench" ]; then
  for mode in merge all; do
    QT_QPA_PLATFORM=offscreen "$window_bench" "$work" "$log" "$mode" 2>/dev/null
  done
fi
