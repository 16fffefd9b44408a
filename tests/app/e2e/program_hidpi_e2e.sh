#!/usr/bin/env bash
# The installed program at twice the density (QT_SCALE_FACTOR=2, the program alone; the probe
# looks at the screen's own pixels), on a display server of its own with a window manager:
# its windows come at twice their size, and the toolbar shows its larger pictures pixel for
# pixel, not its one-size pictures enlarged. It ends by the toolbar's exit button.
#
#   program_hidpi_e2e.sh BUILD-FOLDER SCREEN-PROBE [SHOTS-FOLDER]
#
# With SHOTS-FOLDER, screenshots of the splash, the main window and the about window are saved
# there as splash@2x.png, main-window@2x.png and about@2x.png.
set -euo pipefail

build=$1 probe=$2 shots=${3:-}
name=program_hidpi_e2e
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)
export E2E_SCREEN=2048x1536x24
# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"

install_program "$build"
mkdir -p "$work/home"
: >"$work/log"

start_display
export HOME=$work/home
export XDG_STATE_HOME=$work/state
start_window_manager

folder=$work/photos
mkdir -p "$folder"
touch "$folder/IMG_0001.JPG"
(cd "$folder" && QT_SCALE_FACTOR=2 PATH="$prefix/bin:$PATH" exec nomvex) \
    >>"$work/log" 2>"$work/demo.err" &
demo_pid=$!

# The splash: 402 x 200 pixels at 1x, so 804 x 400 device pixels.
splash=
for _ in $(seq 200); do
    splash=$(program_windows | awk '$2 == 804 && $3 == 400 { print $1 }' | head -n 1)
    [ -n "$splash" ] && break
    sleep 0.05
done
[ -n "$splash" ] || fail "no splash window of 804 x 400: $(program_windows)"
sleep 0.5
shot splash@2x "$splash"

main=$(wait_window "Nomvex Pro v1 By Tarnwick" 200)
sleep 0.5
read -r mx my mw mh < <(geometry_of "$main")
shot main-window@2x "$main"
# The toolbar's larger pictures, each exactly as drawn, in the band below the menu bar that
# the toolbar leaves them (the window is 359 pixels high below its menu bar, 718 at 2x).
top=$((my + mh - 718))
for picture in rename help exit; do
    "$probe" find "$source_dir/assets/toolbar/$picture@2x.png" "$mx" "$top" 240 76 >/dev/null ||
        fail "the toolbar does not show the larger $picture picture"
done
read -r ex ey < <("$probe" find "$source_dir/assets/toolbar/exit@2x.png" "$mx" "$top" 240 76)

xdotool windowactivate --sync "$main"
xdotool key F4
about=$(wait_window " About Nomvex Pro")
sleep 0.5
shot about@2x "$about"
xdotool key Escape
sleep 0.3
if [ -n "$(window_of " About Nomvex Pro")" ]; then
    read -r ax ay _ _ < <(geometry_of "$about")
    xdotool mousemove --sync $((ax + 92)) $((ay + 348)) click 1  # Command2, "Exit", at 2x
fi
wait_gone " About Nomvex Pro"

xdotool mousemove --sync "$ex" "$ey" click 1
demo_ended_with 0
echo "$name: passed"
