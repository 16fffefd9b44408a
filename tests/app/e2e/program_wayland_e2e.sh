#!/usr/bin/env bash
# The installed program once on a Wayland compositor: weston's headless back end, with the
# pixman renderer (the one that can take screenshots), on a socket and in a runtime folder of
# the test's own, and no X display at all. It checks that the program starts there, that its
# main window is painted with the "Open File" button's face, and that SIGTERM ends it.
#
#   program_wayland_e2e.sh BUILD-FOLDER SCREEN-PROBE [SHOTS-FOLDER]
#
# With SHOTS-FOLDER, the screenshots taken are kept there.
set -euo pipefail

build=$1 probe=$2 shots=${3:-}
name=program_wayland_e2e
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)
# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"

eval "e2e_$(declare -f fail)"
fail() {
    if [ -n "$shots" ]; then
        mkdir -p "$shots"
        cp "$work"/shots/shot-*.png "$shots/" 2>/dev/null || true
    fi
    echo "--- weston's log:" >&2
    tail -n 20 "$work/weston.log" >&2 || true
    e2e_fail "$@"
}

install_program "$build"
: >"$work/log" >"$work/demo.err"

# ---- the compositor ----------------------------------------------------------------------

unset DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR" "$work/home" "$work/shots"
export HOME=$work/home XDG_STATE_HOME=$work/state
export WAYLAND_DISPLAY=nomvex-e2e QT_QPA_PLATFORM=wayland
# --debug lets weston-screenshooter take the screen; --idle-time=0 keeps the screen from
# locking while the test waits.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug --log="$work/weston.log" \
    >/dev/null 2>&1 &
servers+=($!)
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston did not start"

# A screenshot of the whole output, into $shot. The screenshooter names its file by the
# second, so each is moved to a name of its own.
shot_count=0 shot=
take_shot() {
    local file
    rm -f "$work/shots"/wayland-screenshot-*.png
    (cd "$work/shots" && weston-screenshooter) >>"$work/shooter.log" 2>&1 ||
        fail "weston-screenshooter failed: $(tail -n 5 "$work/shooter.log")"
    file=$(ls "$work/shots"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
    [ -n "$file" ] || fail "weston-screenshooter saved nothing"
    shot_count=$((shot_count + 1))
    shot=$work/shots/shot-$shot_count.png
    mv "$file" "$shot"
}

# The probe on a screenshot, which needs no display.
look_at() {
    QT_QPA_PLATFORM=offscreen "$probe" --shot "$@"
}

# The centre of the main window's toolbar picture for renaming, "X Y", in a screenshot.
rename_picture_in() {
    look_at "$1" find "$source_dir/assets/toolbar/rename.png" 0 0 1024 768 || true
}

# ---- the program starts, and its main window shows the button's face -----------------

folder=$work/photos
mkdir -p "$folder"
touch "$folder/IMG_0001.JPG" "$folder/b.jpg"
(cd "$folder" && PATH="$prefix/bin:$PATH" exec nomvex) >>"$work/log" 2>>"$work/demo.err" &
demo_pid=$!

found=
for _ in $(seq 60); do
    kill -0 "$demo_pid" 2>/dev/null || fail "the program ended on its own"
    take_shot
    found=$(rename_picture_in "$shot")
    [ -n "$found" ] && break
    sleep 0.5
done
[ -n "$found" ] || fail "no main window with its toolbar on the screen"
read -r rx ry <<<"$found"
# The window may still be drawing its controls: one more screenshot after a moment.
sleep 1
take_shot
[ "$(rename_picture_in "$shot")" = "$found" ] || fail "the main window moved or went"

# The colours of the disabled style-3 face, from the desktop's button colour c: base is c
# lightened by 48, the inside base darkened by 24, the outline base darkened by 84. Shading
# moves red and green by the amount, and blue by blue * amount / 192 (truncated).
shade() {
    local c=$1 v=$2 r g b
    r=$((0x${c:0:2} + v)) g=$((0x${c:2:2} + v)) b=$((0x${c:4:2}))
    b=$((b + b * v / 192))
    clamp() { local x=$1; ((x < 0)) && x=0; ((x > 255)) && x=255; echo "$x"; }
    printf '%02X%02X%02X' "$(clamp "$r")" "$(clamp "$g")" "$(clamp "$b")"
}
button=$("$probe" palette button)
base=$(shade "$button" 48)
inside=$(shade "$base" -24)
outline=$(shade "$base" -84)

# The button, 81 x 25 pixels at (168, 328) of the window's inside below its menu bar; the
# toolbar's first picture has its centre within (0, 0)-(120, 38) of that inside. So the
# button lies within this box beside the picture, with only the window's plain background
# around it.
box="$((rx + 48)) $((ry + 290)) 201 63"
# shellcheck disable=SC2086
inside_pixels=$(look_at "$shot" count $box "$inside" 2)
# shellcheck disable=SC2086
outline_pixels=$(look_at "$shot" count $box "$outline" 2)
# The outline is the face's edge less the three pixels the window region cuts from each
# corner: 2 * (81 + 25) - 4 - 12 = 196. The inside is 79 x 23 pixels less the four corner
# pixels and the caption, which takes far fewer than a third of them.
[ "$outline_pixels" -ge 196 ] ||
    fail "the button's outline ($outline) has $outline_pixels pixels, not 196"
[ "$inside_pixels" -ge 1200 ] ||
    fail "the button's face ($inside) has $inside_pixels pixels, fewer than 1200"

# ---- SIGTERM ends it -------------------------------------------------------------------

kill -TERM "$demo_pid"
demo_ended_with 0
sleep 0.5
take_shot
[ -z "$(rename_picture_in "$shot")" ] || fail "the main window stayed after the program"

if [ -n "$shots" ]; then
    mkdir -p "$shots"
    cp "$work"/shots/shot-*.png "$shots/"
fi
echo "$name: the program started, painted and ended on a Wayland compositor"
