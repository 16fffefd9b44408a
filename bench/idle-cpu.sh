#!/usr/bin/env bash
# The main window's processor time while nobody uses it: the program is started on a display
# server of its own in an empty folder, and once its main window is up the time the kernel
# counts for it (user and system, /proc/PID/stat) is read over the given seconds: first with
# the focus where the window puts it, in the pattern box, whose text caret blinks until it
# rests ten seconds after the last input; then with the focus moved by Tab to the drive list,
# which has none.
#
#   [IDLE_SETTLE=S] bench/idle-cpu.sh [SECONDS]      (default 30; S, the wait before
#                                                    counting, default 1)
#
# Uses the release build: cmake --preset release && cmake --build --preset release
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
program=$PWD/build/release/app/nomvex
[ -x "$program" ] || { echo "build the release preset first" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-idle-XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" QT_QPA_PLATFORM=xcb
(cd "$work" && exec "$program") 2>/dev/null &
pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^Nomvex Pro v1 By Tarnwick\$" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep "${IDLE_SETTLE:-1}"  # the first paints done (and, with IDLE_SETTLE past 10 s, the caret at rest)
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
measure() {
    local before after used
    before=$(ticks)
    sleep "$seconds"
    after=$(ticks)
    used=$((after - before))
    awk -v u="$used" -v hz="$hz" -v s="$seconds" -v w="$1" \
        'BEGIN { printf "%s: %d clock ticks of %d a second in %d s, a processor share of %.3f %%\n", w, u, hz, s, 100 * u / hz / s }'
}
measure "focus in the pattern box"
xdotool key Tab
sleep 1
measure "focus on the drive list"
