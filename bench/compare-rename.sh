#!/usr/bin/env bash
# Times the rename-folder harness against the plain C baseline on fresh folders of the same
# files, in alternating runs, and prints the medians and their ratio. Both must leave the
# same names and the same change list behind, or the comparison is void.
#
#   bench/compare-rename.sh [FILES] [ROUNDS]      (defaults: 32767 files, 11 rounds)
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-32767}
rounds=${2:-11}
harness=build/release/tools/rename-folder
baseline=build/release/bench/rename-baseline
[ -x "$harness" ] && [ -x "$baseline" ] || { echo "build the release preset first" >&2; exit 1; }
base=/tmp
[ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/nomvex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

fresh() {  # a new folder of $files JPEG names in a shuffled creation order
  rm -rf "$work/f" && mkdir "$work/f"
  (cd "$work/f" && seq -f 'IMG_%05g.JPG' 0 $((files - 1)) | shuf --random-source=<(yes) | xargs touch)
}
now() { date +%s%N; }

declare -a th tb
for ((r = 0; r < rounds; r++)); do
  for tool in harness baseline; do
    fresh
    sync
    t0=$(now)
    if [ $tool = harness ]; then "$harness" "$work/f" '*.jpg' holiday >/dev/null; else "$baseline" "$work/f" holiday; fi
    t1=$(now)
    elapsed=$(( (t1 - t0) / 1000 ))
    if [ $tool = harness ]; then th+=("$elapsed"); cp "$work/f/files.txt" "$work/harness.txt"; ls "$work/f" >"$work/harness.ls"
    else tb+=("$elapsed"); cp "$work/f/files.txt" "$work/baseline.txt"; ls "$work/f" >"$work/baseline.ls"; fi
  done
  cmp -s "$work/harness.txt" "$work/baseline.txt" && cmp -s "$work/harness.ls" "$work/baseline.ls" ||
    { echo "the two tools left different results" >&2; exit 1; }
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mh=$(median "${th[@]}")
mb=$(median "${tb[@]}")
echo "files: $files, rounds: $rounds, folder on $(df --output=fstype "$work" | tail -1)"
echo "harness  median: $mh us   (runs: ${th[*]})"
echo "baseline median: $mb us   (runs: ${tb[*]})"
awk -v h="$mh" -v b="$mb" 'BEGIN {printf "ratio harness/baseline: %.3f\n", h / b}'
