# Helpers for the end-to-end tests: a display server of the test's own, waiting for the lines
# a demo program writes, and real pointer and key input through xdotool (XTEST).
#
# A test sets `name`, sources this file, starts Xvfb with start_display, starts its demo with
# its output in "$work/log" and its pid in demo_pid, and then drives it.

work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-e2e-XXXXXX")
xvfb_pid=
demo_pid=

e2e_cleanup() {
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
