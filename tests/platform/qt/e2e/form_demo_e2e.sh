#!/usr/bin/env bash
# Starts the form demo on a display server of its own and drives it with real mouse and key
# input (xdotool, through XTEST), then checks, from the lines the demo writes, that each
# input reached the handler it should, and that a modal window kept input from its owner.
#
#   form_demo_e2e.sh FORM_DEMO
set -euo pipefail

demo=$1
name=form_demo_e2e
# shellcheck source=../../../support/e2e.sh
source "$(dirname "$0")/../../../support/e2e.sh"
start_display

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
