#!/usr/bin/env bash
# Measures runs over many inputs with `vornbook-cli capture --mode merge`:
#  - a folder of COUNT logs of SIZE_MB megabytes in all, next to the same bytes in one file;
#  - an LZH archive of LZH_MB megabytes of logs (made with `lha a`), next to `lha p` writing
#    its members out, and next to the same logs as plain files;
# each as the median wall time of RUNS runs and the largest peak resident size.
#   bench/archive_bench.sh BUILD_DIR [SIZE_MB] [COUNT] [LZH_MB] [RUNS]
set -euo pipefail

build=${1:?usage: archive_bench.sh BUILD_DIR [SIZE_MB] [COUNT] [LZH_MB] [RUNS]}
size=${2:-1000}
count=${3:-1000}
lzh_mb=${4:-100}
runs=${5:-5}
cli="$build/vornbook-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/measure.sh"
label_width=24

# The same log in one file and cut at line ends into `count` files of a folder.
"$build/bench/capture_gen" "$work" "$size"
mkdir "$work/logs"
split -n "l/$count" -a 4 --additional-suffix=.log "$work/bench.log" "$work/logs/part"
cat "$work/bench.log" "$work/logs"/* >/dev/null  # into the page cache
echo "folder: $(find "$work/logs" -type f | wc -l) files, $(du -sb "$work/logs" | cut -f1) bytes"
measure "one file" "$cli" --dir "$work" capture --mode merge "$work/bench.log"
measure "folder of $count" "$cli" --dir "$work" capture --mode merge "$work/logs"

# An LZH archive of the first LZH_MB megabytes of the folder's logs.
mkdir "$work/lzh"
budget=$((lzh_mb * 1000000))
for f in "$work/logs"/*; do
  ((budget > 0)) || break
  cp "$f" "$work/lzh/"
  budget=$((budget - $(stat -c %s "$f")))
done
(cd "$work/lzh" && lha aq "$work/logs.lzh" ./*.log)
cat "$work/logs.lzh" >/dev/null
echo "lzh: $(ls "$work/lzh" | wc -l) members, $(du -sb "$work/lzh" | cut -f1) bytes, $(stat -c %s "$work/logs.lzh") packed"
measure "lha p" sh -c "lha pq '$work/logs.lzh' >/dev/null"
measure "capture of the lzh" "$cli" --dir "$work" capture --mode merge "$work/logs.lzh"
measure "capture of its logs" "$cli" --dir "$work" capture --mode merge "$work/lzh"
