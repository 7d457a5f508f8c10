#!/bin/sh
# The bulk registration over a 20 000-record ledger with logs of 10 000 and 100 000 lines
# (95 % known IDs, 5 % new): the registration time must grow linearly (at most 12x for 10x
# the lines). Prints the in-process registration time and the whole `vornbook-cli register`
# run of each size.
#   bench/register_bench.sh BUILD_DIR
set -eu
build=${1:?usage: register_bench.sh BUILD_DIR}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for lines in 10000 100000; do
  "$build/bench/register_gen" "$work/base" 20000 "$lines" 5
done
for lines in 10000 100000; do
  for run in 1 2 3; do
    rm -rf "$work/run" && cp -r "$work/base" "$work/run"
    "$build/bench/register_time" "$work/run" "$work/base/log_$lines.log"
  done
  rm -rf "$work/run" && cp -r "$work/base" "$work/run"
  /usr/bin/time -o "$work/time.txt" -f "vornbook-cli register, $lines lines: %e s wall, %M KiB peak" \
    "$build/vornbook-cli" --dir "$work/run" register --mode all "$work/base/log_$lines.log" >/dev/null 2>&1
  cat "$work/time.txt"
done
