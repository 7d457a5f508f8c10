# Sourced by the benchmark scripts. `measure LABEL COMMAND...` prints the median wall
# milliseconds and the largest peak resident size (KiB) of $runs runs of COMMAND, its output
# discarded; uses $work for its scratch file and pads the label to $label_width (8).
measure() {
  local label=$1
  shift
  local walls=() peak=0
  for ((i = 0; i < runs; i++)); do
    local start end kb
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    walls+=($(((end - start) / 1000000)))
    kb=$(tail -1 "$work/time.txt")
    ((kb > peak)) && peak=$kb
  done
  local median
  median=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  printf "%-${label_width:-8}s median %7d ms   peak %8d KiB\n" "$label" "$median" "$peak"
}
