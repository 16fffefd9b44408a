#!/usr/bin/env bash
# The start-up figures: the time from starting the program to the moment its splash window's
# pixels reach the display (the X server executes the first request that puts pixels into
# the window), on the wall clock and as the CPU time the program had used by then, and the
# program's peak memory up to the moment its main window's pixels reach the display, where it
# is ended. Each against two baselines, a minimal Qt Widgets program (one window of the
# splash window's size with one line of text) and the same window empty, measured the same
# way; in alternating rounds on a display server of its own, printing the medians with the
# lowest and highest round, the ratios of the medians and the medians of each round's ratios.
#
#   bench/start-figures.sh [ROUNDS] [CPU]      (default 21 rounds, the programs on CPU 15)
#
# The programs run pinned to CPU; the display server and the timer on the two CPUs below it.
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-21}
cpu=${2:-15}
program=${PROGRAM:-$PWD/build/release/app/nomvex}  # PROGRAM: another build to measure
# OTHER: a second build of the program, such as an earlier commit's, measured in the same
# rounds, so that the two are compared under the same load of the machine.
other=${OTHER:-}
baseline=$PWD/build/release/bench/minimal-window
timer=$PWD/build/release/bench/start-timer
for f in "$program" "$baseline" "$timer"; do
    [ -x "$f" ] || { echo "build the release preset first ($f is missing)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-start-XXXXXX")
taskset -c $((cpu - 1)) Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp +extension RECORD \
    3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
export XDG_STATE_HOME="$work/state" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/folder" "$work/state" "$work/runtime"
cd "$work/folder"

# One start: "WALL_US CPU_US KIB" into the named arrays.
measure() {
    local -n wall=$1 cputime=$2 memory=$3
    local windows=$4
    shift 4
    local w c m
    read -r w c m < <(taskset -c $((cpu - 2)) "$timer" "$windows" taskset -c "$cpu" "$@")
    wall+=("$w") cputime+=("$c") memory+=("$m")
}

declare -a pw pc pm mw mc mm ew ec em ow oc om
starts="p m e"
[ -n "$other" ] && starts="p m e o"
for ((r = 0; r < rounds; r++)); do
    # The order turns with every round, so that none always follows another.
    read -ra turn <<<"$starts"
    n=${#turn[@]}
    for ((k = 0; k < n; k++)); do
        case ${turn[(k + r) % n]} in
        p) measure pw pc pm 2 "$program" ;;  # ended when its main window reaches the display
        o) measure ow oc om 2 "$other" ;;
        m) measure mw mc mm 1 "$baseline" ;;
        e) measure ew ec em 1 "$baseline" empty ;;
        esac
    done
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
spread() { printf '%s\n' "$@" | sort -n | awk 'NR == 1 {lo=$1} {hi=$1} END {print lo "-" hi}'; }
row() {
    local name=$1 unit=$2 p m e
    shift 2
    local -n a=$1 b=$2 c=$3
    p=$(median "${a[@]}") m=$(median "${b[@]}") e=$(median "${c[@]}")
    printf '%-24s program %s %s (%s), minimal %s (%s), empty %s (%s)\n' "$name" "$p" "$unit" \
        "$(spread "${a[@]}")" "$m" "$(spread "${b[@]}")" "$e" "$(spread "${c[@]}")"
    # Also the median of each round's own ratio: the three of a round ran within a few
    # seconds, so a ratio of one round is not moved by what the machine did in another.
    local -a rm re
    local i
    for i in "${!a[@]}"; do
        rm+=("$(awk -v x="${a[i]}" -v y="${b[i]}" 'BEGIN { print x / y }')")
        re+=("$(awk -v x="${a[i]}" -v y="${c[i]}" 'BEGIN { print x / y }')")
    done
    awk -v p="$p" -v m="$m" -v e="$e" -v n="$name" -v rm="$(median "${rm[@]}")" \
        -v re="$(median "${re[@]}")" 'BEGIN { printf "%-24s ratio to minimal %.3f, to empty \
%.3f; median of the rounds ratios %.3f and %.3f\n", n, p / m, p / e, rm, re }'
}
echo "rounds: $rounds, programs on CPU $cpu"
row "to the first pixels" us pw mw ew
row "CPU to the first pixels" us pc mc ec
row "peak memory" KiB pm mm em
if [ -n "$other" ]; then
    echo "the other build ($other):"
    row "to the first pixels" us ow mw ew
    row "CPU to the first pixels" us oc mc ec
    row "peak memory" KiB om mm em
fi
