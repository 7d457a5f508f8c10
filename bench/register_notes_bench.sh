#!/bin/sh
# The bulk registration with and without detail notes: a 20 000-record ledger and a log of
# 20 000 lines of known IDs with new handles, registered once with the old handles moved to
# the detail files (one note per line) and once with the handles simply overwritten. The
# run with notes must stay within 20x of the run without. The two runs alternate, so that
# each pair sees the machine alike; prints each pair's registration times and their ratio,
# then the minimum, median and maximum of the ratios.
#   bench/register_notes_bench.sh BUILD_DIR [PAIRS]
set -eu
build=${1:?usage: register_notes_bench.sh BUILD_DIR [PAIRS]}
pairs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/register_gen" "$work/base" 20000 20000 0
log="$work/base/log_20000.log"

# The registration time (ms) of one run with LogListHanOpt=$1, in a folder of its own ($2):
# removing the last run's thousands of detail files just before would make the file system
# pass over their recently freed inodes while this run makes its own, which a user's run
# does not meet. The folders go at the end.
run_ms() {
  cp -r "$work/base" "$work/$2"
  printf 'LogListHanOpt=%s\r\n' "$1" >>"$work/$2/VORN_E.INI"
  "$build/bench/register_time" "$work/$2" "$log" |
    sed 's/.*registration \([0-9.]*\) ms.*/\1/'
}

i=0
while [ "$i" -lt "$pairs" ]; do
  plain=$(run_ms -1 "plain.$i")  # handles overwritten
  notes=$(run_ms 0 "notes.$i")   # old handles moved to the detail files
  awk -v p="$plain" -v n="$notes" 'BEGIN { printf "%.1f %.1f %.2f\n", p, n, n / p }'
  i=$((i + 1))
done >"$work/pairs.txt"

awk '{ printf "  without notes %7.1f ms  with notes %7.1f ms  %6.2fx\n", $1, $2, $3 }' \
  "$work/pairs.txt" >&2
sort -n -k3 "$work/pairs.txt" | awk '
  { ratio[NR] = $3 }
  END {
    printf "ratio of %d pairs: min %.2fx, median %.2fx, max %.2fx (target at most 20x)\n",
           NR, ratio[1], ratio[int((NR + 1) / 2)], ratio[NR] }'
