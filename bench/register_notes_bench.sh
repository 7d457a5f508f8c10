#!/bin/sh
# The bulk registration with and without detail notes: a 20 000-record ledger and a log of
# 20 000 lines of known IDs with new handles, registered once with the old handles moved to
# the detail files (one note per line) and once with the handles simply overwritten. The
# run with notes must stay within 20x of the run without. Prints each run's registration
# time and the ratio of the medians.
#   bench/register_notes_bench.sh BUILD_DIR
set -eu
build=${1:?usage: register_notes_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/register_gen" "$work/base" 20000 20000 0
log="$work/base/log_20000.log"

# Prints the median registration time (ms) of five runs with LogListHanOpt=$1.
median_ms() {
  for run in 1 2 3 4 5; do
    rm -rf "$work/run" && cp -r "$work/base" "$work/run"
    printf 'LogListHanOpt=%s\r\n' "$1" >>"$work/run/VORN_E.INI"
    "$build/bench/register_time" "$work/run" "$log" >"$work/out.txt"
    notes=$(find "$work/run/vorn" -type f | wc -l)
    echo "  $(cat "$work/out.txt")  detail files $notes" >&2
    sed 's/.*registration \([0-9.]*\) ms.*/\1/' "$work/out.txt"
  done | sort -n | sed -n 3p
}

echo "without notes (handles overwritten):" >&2
plain=$(median_ms -1)
echo "with notes (old handles moved to the detail files):" >&2
notes=$(median_ms 0)
awk -v p="$plain" -v n="$notes" 'BEGIN {
  printf "median without notes %.1f ms, with notes %.1f ms: %.1fx (target at most 20x)\n", p, n, n / p }'
