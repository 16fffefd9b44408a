#!/usr/bin/env bash
# The installed program under a window manager (openbox, which puts frames round windows and
# closes the focused one on Alt+F4): the splash window stays through the window manager's
# close request and hands over to the main window as ever; the main and about windows sit
# centred on the screen with their frames, as the window manager says how wide they are
# (_NET_FRAME_EXTENTS).
#
#   window_manager_e2e.sh BUILD-FOLDER
set -euo pipefail

build=$1
name=window_manager_e2e
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"

install_program "$build"
mkdir -p "$work/home" "$work/photos"
: >"$work/log"

start_display  # 1024 x 768: its centre is 512, 384
export HOME=$work/home
export XDG_STATE_HOME=$work/state
start_window_manager

# The splash window: the program's visible window of 402 x 200 pixels.
splash_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$demo_pid" 2>/dev/null || true); do
        xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 }
            END { exit !(w == 402 && h == 200) }' && { echo "$id"; return 0; }
    done
    return 0
}
# A window with its frame, "X Y W H" on the screen: its inside, grown by the frame's widths.
framed_geometry() {
    local left right top bottom
    read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' |
        tr -d ',')
    [ -n "$bottom" ] || fail "window $1 has no frame extents"
    [ $((left + right + top + bottom)) -gt 0 ] || fail "window $1 has no frame"
    xwininfo -id "$1" | awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x - l, y - t, w + l + r, h + t + b }'
}
# Centred: the framed window's middle within a pixel of the screen's, each way (an odd
# leftover pixel goes to one side).
check_centred() {
    local x y w h
    read -r x y w h < <(framed_geometry "$2")
    local dx=$((2 * x + w - 1024)) dy=$((2 * y + h - 768))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
        fail "the $1 is not centred with its frame: $w x $h at $x, $y (off by $dx, $dy half-pixels)"
}

(cd "$work/photos" && PATH="$prefix/bin:$PATH" exec nomvex) >>"$work/log" 2>"$work/demo.err" &
demo_pid=$!

# ---- the splash window through Alt+F4 ---------------------------------------------------

splash=
for _ in $(seq 200); do
    splash=$(splash_window)
    [ -n "$splash" ] && break
    sleep 0.05
done
[ -n "$splash" ] || fail "no splash window"
xdotool windowactivate --sync "$splash" 2>/dev/null || xdotool windowfocus --sync "$splash"
[ "$(xdotool getwindowfocus)" = "$splash" ] || fail "the splash window did not take the focus"
xdotool key alt+F4
sleep 0.3
[ -n "$(splash_window)" ] || fail "Alt+F4 closed the splash window"
main=$(wait_window "Nomvex Pro v1 By Tarnwick" 100)
kill -0 "$demo_pid" 2>/dev/null || fail "the program ended"

# ---- windows centred with their frames --------------------------------------------------

sleep 0.3
check_centred "main window" "$main"
xdotool windowactivate --sync "$main"
xdotool key F4
about=$(wait_window " About Nomvex Pro")
sleep 0.3
check_centred "about window" "$about"
xdotool key alt+F4  # the about window has a close box: it goes
for _ in $(seq 50); do
    [ -z "$(window_of " About Nomvex Pro")" ] && break
    sleep 0.1
done
[ -z "$(window_of " About Nomvex Pro")" ] || fail "Alt+F4 left the about window"

xdotool windowactivate --sync "$main"
xdotool key ctrl+e
demo_ended_with 0
echo "$name: the splash stayed through Alt+F4 and every window sat centred with its frame"
