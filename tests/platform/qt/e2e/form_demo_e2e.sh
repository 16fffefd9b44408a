#!/usr/bin/env bash
# Starts the form demo on a display server of its own and drives it with real mouse and key
# input (xdotool, through XTEST), then checks, from the lines the demo writes, that each
# input reached the handler it should, and that a modal window kept input from its owner.
#
#   form_demo_e2e.sh FORM_DEMO
set -euo pipefail

demo=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-e2e-XXXXXX")
xvfb_pid=
demo_pid=

cleanup() {
    if [ -n "$demo_pid" ] && kill -0 "$demo_pid" 2>/dev/null; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "form_demo_e2e: $*" >&2
    echo "--- what the demo wrote:" >&2
    cat "$work/log" >&2 || true
    echo "--- its errors:" >&2
    tail -n 40 "$work/demo.err" >&2 || true
    exit 1
}

# Waits until a line of the log matches, or fails after the time given in tenths of seconds.
wait_for() {
    local pattern=$1 tenths=${2:-100}
    for _ in $(seq "$tenths"); do
        grep -qx -- "$pattern" "$work/log" 2>/dev/null && return 0
        if [ -n "$demo_pid" ] && ! kill -0 "$demo_pid" 2>/dev/null; then
            grep -qx -- "$pattern" "$work/log" 2>/dev/null && return 0
            fail "the demo ended before writing '$pattern'"
        fi
        sleep 0.1
    done
    fail "no line '$pattern' in time"
}

count_of() {
    grep -c -x -- "$1" "$work/log" || true
}

# Waits until a line stands more often than the given count.
wait_for_more() {
    local pattern=$1 before=$2
    for _ in $(seq 50); do
        [ "$(count_of "$pattern")" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "no further '$pattern' in time"
}

# The screen place the demo gave for a control: "X Y".
place_of() {
    awk -v name="$1" '$1 == "at" && $2 == name { print $3, $4 }' "$work/log" | tail -n 1
}

click() {
    local xy
    xy=$(place_of "$1")
    [ -n "$xy" ] || fail "no place for $1"
    # shellcheck disable=SC2086
    xdotool mousemove --sync $xy click 1
    sleep 0.3
}

# A display server on a display number that is free: Xvfb picks it and tells it on fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
# libxkbcommon-x11 reads the keymap's names with strndup over counted buffers that hold no
# NUL, which ASan's strict string checks take for an overflow; every other check stays on.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"

# The demo's file list starts in its folder, on these files.
touch "$work/a.jpg" "$work/B.JPG" "$work/notes.txt"
"$demo" "$work" >"$work/log" 2>"$work/demo.err" &
demo_pid=$!
wait_for "ready" 200

# Typing into the text box: one Change per character.
click Text1
xdotool type --delay 50 "hol"
wait_for "Text1.Change hol"

# The custom control, by mouse.
click Box1
wait_for "Box1.Click"

# Toolbar buttons give their index from 1.
click Button2
wait_for "Toolbar1.ButtonClick 2"
click Button1
wait_for "Toolbar1.ButtonClick 1"

# A menu shortcut, and a menu item by its access keys: Alt+E opens Edit, R picks the item.
xdotool key ctrl+r
wait_for "mnurename.Click"
renames=$(count_of "mnurename.Click")
xdotool key alt+e
sleep 0.5
xdotool key r
wait_for_more "mnurename.Click" "$renames"

# A file of the list, picked by mouse.
click File1.row1
wait_for "File1.Click B.JPG"

# The about window is modal: while it is open the main window takes neither clicks nor keys.
xdotool key F4
wait_for "about shown" 100
clicks=$(count_of "Box1.Click")
renames=$(count_of "mnurename.Click")
click Box1
xdotool key ctrl+r
sleep 0.5
[ "$(count_of "Box1.Click")" -eq "$clicks" ] ||
    fail "the main window took a click while the modal window was open"
[ "$(count_of "mnurename.Click")" -eq "$renames" ] ||
    fail "the main window took a shortcut while the modal window was open"
grep -qx "about returned" "$work/log" && fail "the modal show returned before its window went"
click Command2
wait_for "about returned"

# The owner takes input again; Ctrl+E unloads it and the program ends.
click Box1
wait_for_more "Box1.Click" "$clicks"
xdotool key ctrl+e
wait_for "frmDemo.Unload"
wait_for "exit 0"
status=0
wait "$demo_pid" || status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status"
echo "form_demo_e2e: every input reached its handler"
