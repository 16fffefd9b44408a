#!/usr/bin/env bash
# The installed program's long runs on the tests' slow file system (tests/support/slowfs), on
# a display server of its own with a window manager, driven with real keys (xdotool): the main
# window paints again within 100 ms, all through a 4-second run, what another window uncovered
# (expose-probe, from outside the program, by the pixels on the display: a repaint is what the
# user sees, and only the interface thread makes it; the window manager's ping would say the
# same of the thread, but this display server hands its answer to the window manager alone);
# the progress window comes up; SIGTERM during the run stops it, writes its list and ends the
# program with status 0; and a rename that never returns is given up after Esc, told, and
# the program can quit with that rename still blocked.
#
#   long_run_e2e.sh BUILD-FOLDER EXPOSE-PROBE SCREEN-PROBE SLOWFS
set -euo pipefail

build=$1 expose=$2 probe=$3 slowfs=$4
name=long_run_e2e
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"
fs_pid= mnt=

if [ "$(id -u)" -ne 0 ] || [ ! -e /dev/fuse ]; then
    echo "$name: skipped: FUSE needs root and /dev/fuse here"
    exit 0
fi

unmount() {
    [ -n "$mnt" ] || return 0
    mkdir -p "$work/control" && touch "$work/control/go"
    fusermount3 -u "$mnt" 2>/dev/null || umount -l "$mnt" 2>/dev/null || true
    if [ -n "$fs_pid" ]; then
        wait "$fs_pid" 2>/dev/null || true
    fi
    rm -f "$work/control/go" "$work/control"/hung-*
    fs_pid= mnt=
}
stop_all() {
    # A hung call is let go first: a process that waits in the kernel for the file system
    # cannot be reaped until the file system answers.
    [ -d "$work/control" ] && touch "$work/control/go"
    if [ -n "$demo_pid" ] && kill -0 "$demo_pid" 2>/dev/null; then
        kill -KILL "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    demo_pid=
    unmount
}
trap 'stop_all; e2e_cleanup' EXIT

install_program "$build"
: >"$work/log"

start_display
export HOME=$work/home XDG_STATE_HOME=$work/state
mkdir -p "$HOME"
start_window_manager

# slowfs over a fresh folder, with count files f000.jpg ...
mount_slowfs() {
    local count=$1
    shift
    mnt=$work/mnt-$RANDOM
    mkdir -p "$mnt" "$work/control"
    local under=$mnt.under
    mkdir -p "$under"
    for i in $(seq 0 $((count - 1))); do
        printf '%d' "$i" >"$under/$(printf 'f%03d.jpg' "$i")"
    done
    "$slowfs" "$@" --control "$work/control" "$under" "$mnt" >"$work/slowfs.log" 2>&1 &
    fs_pid=$!
    for _ in $(seq 100); do
        grep -q " $mnt fuse.nomvex-slowfs " /proc/mounts && return 0
        sleep 0.1
    done
    fail "slowfs did not mount: $(cat "$work/slowfs.log")"
}

renamed_count() {
    find "$mnt.under" -maxdepth 1 -name 'trip*.jpg' | wc -l
}

# Starts the program in the mount, types the base name and starts a run, agreeing to the
# share's question; main is the main window's id.
start_run() {
    (cd "$mnt" && PATH="$prefix/bin:$PATH" exec nomvex) >>"$work/log" 2>"$work/demo.err" &
    demo_pid=$!
    main=$(wait_window "Nomvex Pro v1 By Tarnwick")
    xdotool windowactivate --sync "$main"
    sleep 0.5
    local x y w h
    read -r x y w h < <(geometry_of "$main")
    # The base-name box, in the band of the toolbar.
    xdotool mousemove --sync $((x + 268)) $((y + h - 359 + 24)) click 1
    xdotool type --delay 20 trip
    xdotool key ctrl+r
    wait_window "Nomvex Pro" >/dev/null  # the share's question
    xdotool key Return
}

# The window that is the program's, titled "Nomvex Pro", once it is up.

# ---- the window answers throughout a 4-second run, and SIGTERM ends the run -------------

mount_slowfs 200 --delay-ms 20
start_run
sleep 0.2
# A point of the toolbar's band, which the progress window leaves uncovered.
read -r x y w h < <(geometry_of "$main")
read -r _ exposes _ longest _ median < <("$expose" "$main" 20 $((h - 359 - 20)) 3) ||
    fail "the window did not paint again"
echo "$name: $exposes repaints during the run, median $median ms, the longest $longest ms"
awk -v t="$longest" 'BEGIN { exit !(t <= 100) }' || fail "a repaint took $longest ms"
wait_window "Nomvex Pro" 50 >/dev/null
during=$(renamed_count)
[ "$during" -gt 0 ] && [ "$during" -lt 200 ] || fail "the run was not under way: $during renamed"
kill -TERM "$demo_pid"
demo_ended_with 0
renamed=$(renamed_count)
[ "$renamed" -lt 200 ] || fail "SIGTERM did not stop the run"
lines=$(grep -c -F "<<.. Changed From   To ..>>" "$mnt.under/files.txt" || true)
[ "$lines" -eq "$renamed" ] || fail "the list holds $lines lines for $renamed renames"
grep -q "The run was stopped: renamed $renamed of the 200 files listed" "$work/demo.err" ||
    fail "no report of the stopped run: $(cat "$work/demo.err")"
unmount

# ---- a rename that never returns: Cancel gives it up, and the program can quit ----------

mount_slowfs 6 --hang-rename-at 3
start_run
progress=$(wait_window "Nomvex Pro" 50)
for _ in $(seq 100); do
    [ -e "$work/control/hung-rename" ] && break
    sleep 0.1
done
[ -e "$work/control/hung-rename" ] || fail "the third rename did not block"
xdotool windowactivate --sync "$progress" 2>/dev/null || true
xdotool key Escape
# Given up after its wait, the report comes up.
sleep 5
report=$(wait_window "Nomvex Pro")
xdotool windowactivate --sync "$report" 2>/dev/null || true
xdotool key ctrl+c
sleep 0.3
text=$("$probe" clipboard)
case $text in
    *"The fate of 1 file is unknown: f002.jpg to trip2.jpg: the file system did not answer."*) ;;
    *) fail "the report reads: $text" ;;
esac
xdotool key Return
sleep 0.3
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key ctrl+e
# Ends although the rename is still blocked: the thread is not waited for. The kernel keeps
# the process as a zombie until the blocked call returns, its windows gone; its exit may
# itself wait in the kernel (D) for the file system to answer the close of a file there.
for _ in $(seq 50); do
    state=$(awk '{ print $3 }' "/proc/$demo_pid/stat" 2>/dev/null || echo gone)
    case $state in Z | D | gone) break ;; esac
    sleep 0.1
done
case $state in
    Z | D | gone) ;;
    *) fail "the program did not end: it is in state $state" ;;
esac
[ -z "$(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null || true)" ] ||
    fail "the program's windows stayed"
touch "$work/control/go"
demo_ended_with 0
unmount
echo "$name: passed"
