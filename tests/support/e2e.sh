# Helpers for the end-to-end tests: a display server of the test's own, waiting for the lines
# a demo program writes, and real pointer and key input through xdotool (XTEST).
#
# A test sets `name`, sources this file, starts Xvfb with start_display, starts its demo with
# its output in "$work/log" and its pid in demo_pid, and then drives it.

work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-e2e-XXXXXX")
xvfb_pid=
demo_pid=
# Servers the test started (a window manager, a compositor, a bus), stopped last first.
servers=()

stop_process() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}

e2e_cleanup() {
    if [ -n "$demo_pid" ] && kill -0 "$demo_pid" 2>/dev/null; then
        stop_process "$demo_pid"
    fi
    local i
    for ((i = ${#servers[@]} - 1; i >= 0; i--)); do
        stop_process "${servers[i]}"
    done
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap e2e_cleanup EXIT

fail() {
    echo "$name: $*" >&2
    echo "--- what the demo wrote:" >&2
    cat "$work/log" >&2 || true
    echo "--- its errors:" >&2
    tail -n 40 "$work/demo.err" >&2 || true
    exit 1
}

# A display server on a display number that is free: Xvfb picks it and tells it on fd 3.
# E2E_SCREEN gives another size than 1024x768x24 (a test at a higher scale needs more room).
start_display() {
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768x24}" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n 1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    # libxkbcommon-x11 reads the keymap's names with strndup over counted buffers that hold
    # no NUL, which ASan's strict string checks take for an overflow; every other check stays.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0"
}

# The program installed from the build folder into $work/prefix.
install_program() {
    prefix=$work/prefix
    cmake --install "$1" --prefix "$prefix" >"$work/install.log" ||
        fail "cmake --install failed: $(cat "$work/install.log")"
}

# openbox on the display, so that windows have frames, title bars and close boxes.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    servers+=($!)
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
        sleep 0.1
    done
    fail "openbox did not start"
}

# A stand-in for xdg-open in $work/bin: one line per call in $work/opened, its arguments; it
# fails with 3 (no program for the file) while $work/opener-fails exists.
make_stand_in_opener() {
    mkdir -p "$work/bin"
    cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/opened"
[ -e "$work/opener-fails" ] && exit 3
exit 0
OPENER
    chmod +x "$work/bin/xdg-open"
    : >"$work/opened"
}

# The visible window of a title, or nothing.
window_of() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true
}

# Waits for a visible window of the title and tells its id, or fails after the time given
# in tenths of seconds.
wait_window() {
    local title=$1 tenths=${2:-100} id
    for _ in $(seq "$tenths"); do
        id=$(window_of "$title")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window '$title' in time"
}

wait_gone() {
    local title=$1
    for _ in $(seq 100); do
        [ -z "$(window_of "$title")" ] && return 0
        sleep 0.1
    done
    fail "the window '$title' stayed"
}

# The demo's visible windows, each as "ID W H".
program_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null || true); do
        echo "$id $(xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')"
    done
}

# A window's inside: "X Y W H" on the screen.
geometry_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }'
}

# With $shots set, a screenshot of a window with its frame: shot NAME WINDOW, taken by
# $probe into $shots/NAME.png.
shot() {
    local left right top bottom x y w h
    [ -n "${shots:-}" ] || return 0
    read -r left right top bottom < <(xprop -id "$2" _NET_FRAME_EXTENTS 2>/dev/null |
        sed -n 's/.*= //p' | tr -d ',' || true)
    read -r x y w h < <(geometry_of "$2")
    "$probe" grab "$shots/$1.png" $((x - ${left:-0})) $((y - ${top:-0})) \
        $((w + ${left:-0} + ${right:-0})) $((h + ${top:-0} + ${bottom:-0}))
}

# Waits up to the tenths of seconds given for the demo to end; false if it has not.
demo_ends_within() {
    for _ in $(seq "$1"); do
        kill -0 "$demo_pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$demo_pid" 2>/dev/null
}

# Waits for the demo to end, as demo_ends_within, and fails unless it ended with the status.
demo_ended_with() {
    local status=0
    demo_ends_within "${2:-100}" || fail "the program did not end"
    wait "$demo_pid" || status=$?
    demo_pid=
    [ "$status" -eq "$1" ] || fail "the program ended with status $status"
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

# The screen place the demo gave for a name: "X Y".
place_of() {
    awk -v name="$1" '$1 == "at" && $2 == name { print $3, $4 }' "$work/log" | tail -n 1
}

move_to() {
    local xy here
    xy=$(place_of "$1")
    [ -n "$xy" ] || fail "no place for $1"
    # --sync waits for the pointer to move, which it never does when it is there already.
    here=$(xdotool getmouselocation | awk '{ sub("x:", "", $1); sub("y:", "", $2); print $1, $2 }')
    [ "$here" = "$xy" ] && return 0
    # shellcheck disable=SC2086
    xdotool mousemove --sync $xy
}

click() {
    move_to "$1"
    xdotool click 1
    sleep 0.3
}
