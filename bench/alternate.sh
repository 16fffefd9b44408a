#!/usr/bin/env bash
# Runs two builds of one Google Benchmark program in alternating rounds, pinned to one
# processor, and prints for every benchmark the median real time of each and their ratio
# (second / first). Alternating spreads the machine's drift over both sides alike.
#
#   bench/alternate.sh FIRST SECOND [ROUNDS [CPU]] [-- BENCHMARK-ARGS...]
#
# FIRST and SECOND are the two programs (an older build and the current one, or the same
# program twice with different arguments after --). Defaults: 7 rounds on processor 2.
set -euo pipefail
first=$1 second=$2
shift 2
rounds=7 cpu=2
if [ $# -gt 0 ] && [ "$1" != -- ]; then rounds=$1; shift; fi
if [ $# -gt 0 ] && [ "$1" != -- ]; then cpu=$1; shift; fi
[ "${1:-}" = -- ] && shift
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-alternate-XXXXXX")
trap 'rm -rf "$work"' EXIT

for ((r = 0; r < rounds; r++)); do
  for side in first second; do
    program=${!side}
    taskset -c "$cpu" "$program" --benchmark_format=csv "$@" 2>/dev/null |
      awk -F, -v side="$side" 'NR > 1 && $1 !~ /^"?name/ { gsub(/"/, "", $1); print side, $1, $3, $5 }' \
        >>"$work/times"
  done
done

# name, unit and the median of each side
awk '
  { key = $2; t[key, $1, ++n[key, $1]] = $3; unit[key] = $4; if (!(key in seen)) { seen[key] = 1; order[++k] = key } }
  function median(key, side,   m, i, j, v, tmp) {
    m = n[key, side]
    for (i = 1; i <= m; i++) v[i] = t[key, side, i]
    for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (v[j] < v[i]) { tmp = v[i]; v[i] = v[j]; v[j] = tmp }
    return (m % 2) ? v[(m + 1) / 2] : (v[m / 2] + v[m / 2 + 1]) / 2
  }
  END {
    printf "%-44s %14s %14s %7s\n", "benchmark (median real time)", "first", "second", "ratio"
    for (i = 1; i <= k; i++) {
      key = order[i]; a = median(key, "first"); b = median(key, "second")
      printf "%-44s %11.1f %-2s %11.1f %-2s %7.3f\n", key, a, unit[key], b, unit[key], (a > 0 ? b / a : 0)
    }
  }' "$work/times"
