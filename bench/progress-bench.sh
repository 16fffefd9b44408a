#!/usr/bin/env bash
# Times the progress bar's full redraw and its Value steps in alternating rounds (each
# benchmark repeated, the repetitions interleaved at random) and prints each median, its share
# of the splash timer's 25 ms tick and its ratio to the full redraw.
#
#   bench/progress-bench.sh [ROUNDS]      (default: 15)
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-15}
bench=build/release/bench/progress_bench
[ -x "$bench" ] || { echo "build the release preset first" >&2; exit 1; }
"$bench" --benchmark_repetitions="$rounds" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_median"?$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      us = $3                             # real time, in microseconds
      if (name == "SplashRunPerStep") us /= 100
      t[name] = us
    }
    END {
      base = t["FullRedraw"]
      n = split("FullRedraw FillStepWithChunk FillStepWithoutChunk SplashRunPerStep BlockStep", order, " ")
      printf "%-22s %12s %14s %12s\n", "median of '"$rounds"' rounds", "us", "of 25 ms", "/ redraw"
      for (i = 1; i <= n; i++) {
        name = order[i]
        printf "%-22s %12.3f %13.4f%% %12.3f\n", name, t[name], t[name] / 250, t[name] / base
      }
    }'
