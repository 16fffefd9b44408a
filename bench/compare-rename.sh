#!/usr/bin/env bash
# Times the nomvex-rename harness against the plain C baseline on fresh folders of the same
# files, in alternating runs pinned to one processor, and prints the medians of the time
# and of the peak memory (maximum resident set) and their ratios. Both must leave the same
# names and the same change list behind, or the comparison is void.
#
#   bench/compare-rename.sh [FILES] [ROUNDS] [EVERY] [CPU]
#
# FILES names (default 32767) of which every EVERY-th (default 1: all) is a .JPG that the
# pattern *.jpg lists and the others are .png; 11 rounds by default; pinned to processor CPU
# (default 2). HARNESS and BASELINE name other binaries to compare, such as a build of an
# earlier commit kept outside the tree. AGAINST=no-journal compares the harness with itself
# run with --no-journal instead of with the C program, which is what the journal costs; and
# HARNESS_ARGS gives the harness options of its own (such as --no-journal). The journal goes
# to a state folder beside the test folders, made anew for every run.
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-32767}
rounds=${2:-11}
every=${3:-1}
cpu=${4:-2}
harness=${HARNESS:-build/release/tools/nomvex-rename}
baseline=${BASELINE:-build/release/bench/rename-baseline}
against=${AGAINST:-c}
read -r -a harness_args <<<"${HARNESS_ARGS:-}"
[ "$against" = no-journal ] && baseline=$harness
[ -x "$harness" ] && [ -x "$baseline" ] || { echo "build the release preset first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time, package time) measures the memory" >&2; exit 1; }
base=/tmp
[ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/nomvex-compare-XXXXXX")
trap 'rm -rf "$work"' EXIT

fresh() {  # a new folder of $files names in a shuffled creation order, and no journal yet
  rm -rf "$work/f" "$work/state" && mkdir "$work/f" "$work/state"
  (cd "$work/f" && seq 0 $((files - 1)) |
    awk -v every="$every" '{ printf "IMG_%06d.%s\n", $1, ($1 % every == 0) ? "JPG" : "png" }' |
    shuf --random-source=<(yes) | xargs touch)
}
now() { date +%s%N; }

declare -a th tb mh mb
for ((r = 0; r < rounds; r++)); do
  for tool in harness baseline; do
    fresh
    sync
    if [ $tool = harness ]; then
      cmd=("$harness" "${harness_args[@]}" "$work/f" '*.jpg' holiday)
    elif [ "$against" = no-journal ]; then
      cmd=("$harness" --no-journal "$work/f" '*.jpg' holiday)
    else
      cmd=("$baseline" "$work/f" holiday)
    fi
    t0=$(now)
    XDG_STATE_HOME=$work/state taskset -c "$cpu" /usr/bin/time -f %M -o "$work/rss" "${cmd[@]}" >/dev/null
    t1=$(now)
    elapsed=$(( (t1 - t0) / 1000 ))
    rss=$(tail -1 "$work/rss")
    cp "$work/f/files.txt" "$work/$tool.txt"
    ls "$work/f" >"$work/$tool.ls"
    if [ $tool = harness ]; then th+=("$elapsed"); mh+=("$rss"); else tb+=("$elapsed"); mb+=("$rss"); fi
  done
  cmp -s "$work/harness.txt" "$work/baseline.txt" && cmp -s "$work/harness.ls" "$work/baseline.ls" ||
    { echo "the two tools left different results" >&2; exit 1; }
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
th_m=$(median "${th[@]}"); tb_m=$(median "${tb[@]}")
mh_m=$(median "${mh[@]}"); mb_m=$(median "${mb[@]}")
echo "files: $files, one in $every listed, rounds: $rounds, cpu $cpu, folder on $(df --output=fstype "$work" | tail -1), against: $against ${harness_args[*]}"
echo "harness  median: $th_m us, $mh_m KiB   (runs: ${th[*]})"
echo "baseline median: $tb_m us, $mb_m KiB   (runs: ${tb[*]})"
awk -v h="$th_m" -v b="$tb_m" -v hm="$mh_m" -v bm="$mb_m" \
  'BEGIN {printf "ratio harness/baseline: time %.3f, peak memory %.3f\n", h / b, hm / bm}'
