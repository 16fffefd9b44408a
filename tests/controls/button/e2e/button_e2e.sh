#!/usr/bin/env bash
# Starts two real buttons on a display server of their own and drives them with real mouse
# and key input, then checks from the lines the demo writes that the buttons saw it as they
# should: hover and the leave watch, clicks, a press dragged out, the cut corners, the space
# key and the access key.
#
#   button_e2e.sh BUTTON_DEMO
set -euo pipefail

demo=$1
name=button_e2e
# shellcheck source=../../../support/e2e.sh
source "$(dirname "$0")/../../../support/e2e.sh"
start_display

"$demo" >"$work/log" 2>"$work/demo.err" &
demo_pid=$!
wait_for "ready" 200

# The pointer comes in; going away, the leave watch tells within a few of its 10 ms ticks.
move_to Open
wait_for "Open.MouseIn"
move_to Away
wait_for "Open.MouseOut" 10

# A click.
click Open
wait_for "Open.Click"
clicks=$(count_of "Open.Click")

# Pressed, dragged out and released outside: the leave watch sees it go, and no click.
move_to Open
xdotool mousedown 1
wait_for_more "Open.MouseDown 1" 0
outs=$(count_of "Open.MouseOut")
move_to Away
wait_for_more "Open.MouseOut" "$outs"
xdotool mouseup 1
wait_for_more "Open.MouseUp 1" 1
sleep 0.3
[ "$(count_of "Open.Click")" -eq "$clicks" ] || fail "a release outside the button clicked it"

# The corners are cut away: a press there does not reach the button.
downs=$(count_of "Open.MouseDown 1")
click Open.corner
[ "$(count_of "Open.MouseDown 1")" -eq "$downs" ] || fail "a cut corner took a press"

# With the focus on the button, the space key clicks it.
click Open
clicks=$(count_of "Open.Click")
xdotool key space
wait_for_more "Open.Click" "$clicks"

# Alt and the access key click the other button, which ends the demo.
xdotool key alt+x
wait_for "Exit.Click"
wait_for "exit 0"
status=0
wait "$demo_pid" || status=$?
demo_pid=
[ "$status" -eq 0 ] || fail "the demo ended with status $status"
echo "$name: every input reached the buttons as it should"
