#!/usr/bin/env bash
# Times a full Refresh of a hot style-2 button with a 32 x 32 bitmap picture against the
# style-3 figures, in alternating runs of the benchmark, and prints the medians and the
# medians of each round's ratios: to the like-sized (120 x 42) hot style-3 button, and to
# the program's own 81 x 25 hot style-3 button. A round's three runs follow each other, so
# its ratios stand even while the machine's load changes between rounds.
#
#   bench/compare-button.sh [ROUNDS]      (default: 11 rounds)
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-11}
bench=build/release/bench/button_bench
[ -x "$bench" ] || { echo "build the release preset first" >&2; exit 1; }

time_of() {  # the real time of one benchmark, in microseconds
  "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.3 --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1\"" '$1 == name {print $3}'
}

declare -a tinted rounded program toRounded toProgram
for ((r = 0; r < rounds; r++)); do
  t=$(time_of 'RefreshHotWithPicture/style:2')
  o=$(time_of 'RefreshHotWithPicture/style:3')
  p=$(time_of 'Refresh/state:1')
  tinted+=("$t") rounded+=("$o") program+=("$p")
  toRounded+=("$(awk -v a="$t" -v b="$o" 'BEGIN {print a / b}')")
  toProgram+=("$(awk -v a="$t" -v b="$p" 'BEGIN {print a / b}')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mt=$(median "${tinted[@]}")
mr=$(median "${rounded[@]}")
mp=$(median "${program[@]}")
echo "rounds: $rounds, load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "style 2, picture, hot, 120 x 42: median $mt us   (runs: ${tinted[*]})"
echo "style 3, hot, 120 x 42:          median $mr us   (runs: ${rounded[*]})"
echo "style 3, hot, 81 x 25:           median $mp us   (runs: ${program[*]})"
printf 'ratio to style 3, 120 x 42: %.2f   (rounds: %s)\n' "$(median "${toRounded[@]}")" "${toRounded[*]}"
printf 'ratio to style 3, 81 x 25:  %.2f   (rounds: %s)\n' "$(median "${toProgram[@]}")" "${toProgram[*]}"
