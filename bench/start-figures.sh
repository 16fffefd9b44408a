#!/usr/bin/env bash
# The start-up figures: the time from starting the program to the first paint of its splash
# window, and the process's peak memory (the program runs on to its main window's first
# paint, then ends), each against a minimal Qt Widgets program that shows one window of the
# splash window's size; in alternating runs on a display server of its own, printing the
# medians and their ratios.
#
#   bench/start-figures.sh [ROUNDS]      (default 21)
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-21}
program=build/release/app/nomvex-marked
baseline=build/release/bench/minimal-window
timer=build/release/bench/start-timer
for f in "$program" "$baseline" "$timer"; do
    [ -x "$f" ] || { echo "build the release preset first ($f is missing)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-start-XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
mkdir "$work/folder"
cd "$work/folder"

declare -a pt pm bt bm
for ((r = 0; r < rounds; r++)); do
    read -r t m < <("$OLDPWD/$timer" splash-painted "$OLDPWD/$program")
    pt+=("$t") pm+=("$m")
    read -r t m < <("$OLDPWD/$timer" window-painted "$OLDPWD/$baseline")
    bt+=("$t") bm+=("$m")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
mpt=$(median "${pt[@]}") mbt=$(median "${bt[@]}") mpm=$(median "${pm[@]}") mbm=$(median "${bm[@]}")
echo "rounds: $rounds"
echo "to the first paint: program $mpt us, minimal window $mbt us"
echo "peak memory:        program $mpm KiB, minimal window $mbm KiB"
awk -v a="$mpt" -v b="$mbt" -v c="$mpm" -v d="$mbm" \
    'BEGIN { printf "ratios: time %.3f, memory %.3f\n", a / b, c / d }'
