#!/usr/bin/env bash
# The installed program on a display server of its own with a window manager (openbox, so
# that windows have title bars and close boxes), driven with real key and mouse input
# (xdotool, through XTEST), with a stand-in for xdg-open on the PATH that writes down what it
# is asked to open and ends at once, and a state folder of its own for the journal. It checks
# what a user would see and get: the splash and then the main window, a rename by its shortcut
# with its change list, "Open File", help, the web item, the modal about window, every toolbar
# button and menu item, the undo of a rename by Ctrl+Z and by the menu, the program's messages
# and a run's report, a double press that renames once, and the three ways out.
#
#   program_e2e.sh BUILD-FOLDER SCREEN-PROBE [SHOTS-FOLDER]
#
# With SHOTS-FOLDER, screenshots of the splash, the main window after a run and the about
# window are saved there.
set -euo pipefail

build=$1 probe=$2 shots=${3:-}
name=program_e2e
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../../.." && pwd)
# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"

# What the screen showed when a check failed, beside the screenshots.
eval "e2e_$(declare -f fail)"
fail() {
    [ -n "$shots" ] && [ -n "${DISPLAY:-}" ] && "$probe" grab "$shots/failure.png" 2>/dev/null
    e2e_fail "$@"
}

install_program "$build"

mkdir -p "$work/home"
make_stand_in_opener
: >"$work/log"

start_display
export HOME=$work/home
export XDG_STATE_HOME=$work/state
start_window_manager

highlight=$("$probe" palette highlight)

# ---- helpers ---------------------------------------------------------------------------

# The main window's controls, by their place in the window's description (twips), from the
# top-left corner of the window's inside below its menu bar.
main_inside() {
    read -r mx my mw mh < <(geometry_of "$main")
    # The window is 5385 twips (359 pixels) high below its menu bar.
    my=$((my + mh - 359))
}
click_at() {
    xdotool mousemove --sync "$1" "$2" click 1
    sleep 0.3
}
# A click at a place in a window's inside; its close box, at the right end of its title bar.
click_in() {
    local x y
    read -r x y _ _ < <(geometry_of "$1")
    click_at $((x + $2)) $((y + $3))
}
click_close_box() {
    local x y w
    read -r x y w _ < <(geometry_of "$1")
    click_at $((x + w - 10)) $((y - 10))
}
click_main() {
    main_inside
    click_at $((mx + $1)) $((my + $2))
}

# The pixels of the prompt in the program's highlight colour, inside the label's border: in
# its hue, since the program draws it in the shade that reads on the window.
prompt_pixels() {
    main_inside
    "$probe" count-hue $((mx + 10)) $((my + 298)) 405 21 "$highlight"
}

# Waits until the prompt shows (more than a few pixels of its colour) or is gone (none).
wait_prompt() {
    local want=$1 pixels
    for _ in $(seq 50); do
        pixels=$(prompt_pixels)
        if { [ "$want" = shown ] && [ "$pixels" -gt 40 ]; } ||
            { [ "$want" = gone ] && [ "$pixels" -eq 0 ]; }; then
            return 0
        fi
        sleep 0.1
    done
    fail "the prompt is not $want ($pixels pixels of the hue of $highlight)"
}

opened_count() {
    wc -l <"$work/opened"
}

wait_opened() {
    local before=$1
    for _ in $(seq 50); do
        [ "$(opened_count)" -gt "$before" ] && return 0
        sleep 0.1
    done
    fail "nothing was opened"
}

start_program() {
    (cd "$folder" && PATH="$work/bin:$prefix/bin:$PATH" exec nomvex) \
        >>"$work/log" 2>"$work/demo.err" &
    demo_pid=$!
}

program_ended() {
    demo_ended_with 0
}

# ---- the splash window, then the main window ---------------------------------------------

folder=$work/photos
mkdir -p "$folder/zz-gone"
touch "$folder/IMG_0002.JPG" "$folder/IMG_0001.JPG" "$folder/b.jpg" "$folder/notes.txt"
start_program

splash=
for _ in $(seq 200); do
    splash=$(program_windows | awk '$2 == 402 && $3 == 200 { print $1 }' | head -n 1)
    [ -n "$splash" ] && break
    sleep 0.05
done
[ -n "$splash" ] || fail "no splash window"
[ -z "$(window_of "Nomvex Pro v1 By Tarnwick")" ] || fail "the main window came before the splash"
# No title bar, no frame: nothing to move or close it by.
frame=$(xprop -id "$splash" _NET_FRAME_EXTENTS 2>/dev/null | sed 's/.*= //')
case "$frame" in *"not found"* | "0, 0, 0, 0") ;; *) fail "the splash window has a frame: $frame" ;; esac
sleep 0.5
shot splash "$splash"

main=$(wait_window "Nomvex Pro v1 By Tarnwick" 200)
for _ in $(seq 50); do
    [ -z "$(program_windows | awk '$2 == 402 && $3 == 200')" ] && break
    sleep 0.1
done
[ -z "$(program_windows | awk '$2 == 402 && $3 == 200')" ] || fail "the splash window stayed"
sleep 0.3
xprop -id "$main" _NET_FRAME_EXTENTS | grep -q "= [1-9]" || fail "the main window has no frame"
[ "$(prompt_pixels)" -eq 0 ] || fail "a prompt shows before any run"

# The toolbar's buttons, by their pictures, in the band the toolbar leaves them.
main_inside
button_at() {
    "$probe" find "$source_dir/assets/toolbar/$1.png" "$mx" "$my" 120 38 ||
        fail "no toolbar button with the $1 picture"
}
read -r rx ry < <(button_at rename)
read -r hx hy < <(button_at help)
read -r ex ey < <(button_at exit)
[ "$rx" -lt "$hx" ] && [ "$hx" -lt "$ex" ] || fail "the toolbar's buttons are out of order"

# ---- a rename by the shortcut ------------------------------------------------------------

click_main 268 24  # Text1, in Frame1
xdotool type --delay 40 holiday
xdotool key ctrl+r
printf '%s\r\n' \
    "b.jpg    <<.. Changed From   To ..>>   holiday0.jpg" \
    "IMG_0001.JPG    <<.. Changed From   To ..>>   holiday1.JPG" \
    "IMG_0002.JPG    <<.. Changed From   To ..>>   holiday2.JPG" >"$work/expected.txt"
for _ in $(seq 50); do cmp -s "$folder/files.txt" "$work/expected.txt" && break; sleep 0.1; done
cmp -s "$folder/files.txt" "$work/expected.txt" ||
    fail "files.txt is not the change list: $(od -c "$folder/files.txt" | head)"
[ "$(cd "$folder" && ls)" = "files.txt
holiday0.jpg
holiday1.JPG
holiday2.JPG
notes.txt
zz-gone" ] || fail "the folder holds: $(ls "$folder")"
wait_prompt shown
shot main-window "$main"
[ -n "$(ls "$XDG_STATE_HOME/nomvex/journal")" ] || fail "the run left no journal"

# "Open File" starts the editor on the change list, then the offer goes.
before=$(opened_count)
click_main 208 340
wait_opened "$before"
[ "$(tail -n 1 "$work/opened")" = "$folder/files.txt" ] ||
    fail "the editor was asked for: $(tail -n 1 "$work/opened")"
wait_prompt gone
click_main 208 340
sleep 0.5
[ "$(opened_count)" -eq $((before + 1)) ] || fail "the disabled Open File button opened again"

# An opener that fails: the main window says so in a message of its own.
xdotool key ctrl+r
wait_prompt shown
touch "$work/opener-fails"
click_main 208 340
box=$(wait_window "Nomvex Pro")
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" ||
    fail "the message is not the main window's"
xdotool key Return
wait_gone "Nomvex Pro"
rm "$work/opener-fails"

# ---- help and the web item ---------------------------------------------------------------

xdotool key F1
help=$(wait_window "Nomvex Pro Help")
xdotool windowactivate --sync "$main"
xdotool key F2
[ "$(wait_window "Nomvex Pro Help")" = "$help" ] || fail "F2 opened another help window"
xdotool windowactivate --sync "$main"
before=$(opened_count)
xdotool key F12
wait_opened "$before"
[ "$(tail -n 1 "$work/opened")" = "https://tarnwick.example" ] ||
    fail "the web item opened: $(tail -n 1 "$work/opened")"

# ---- the about window blocks the main window until it is closed -------------------------

xdotool windowactivate --sync "$main"
xdotool key F4
about=$(wait_window " About Nomvex Pro")
sleep 0.3
shot about "$about"
before=$(opened_count)
xdotool key F12
click_at "$ex" "$ey"  # toolbar button 3 would end the program
sleep 0.5
[ "$(opened_count)" -eq "$before" ] || fail "the main window took a key under the about window"
kill -0 "$demo_pid" 2>/dev/null || fail "the main window took a click under the about window"
[ -n "$(window_of " About Nomvex Pro")" ] || fail "the about window went by a click elsewhere"
click_in "$about" 46 174  # Command2, "Exit"
wait_gone " About Nomvex Pro"
# Again, closed by its close box this time.
xdotool windowactivate --sync "$main"
xdotool key F4
about=$(wait_window " About Nomvex Pro")
click_close_box "$about"
wait_gone " About Nomvex Pro"
xdotool windowactivate --sync "$main"
xdotool key F12
wait_opened "$before"

# ---- the toolbar and the menus -----------------------------------------------------------

# A run renames what the list shows, under the base name of the moment.
new_base_name() {
    click_main 268 24
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
}
# A run's change list is its last write to the folder; keys sent before the run is over are
# dropped by the window (a second press must not start a second run), so the test waits past
# the list for the refresh and the end of the run too.
wait_renamed() {
    for _ in $(seq 300); do
        [ -f "$folder/$1" ] && grep -q -F -- ">>   $1" "$folder/files.txt" 2>/dev/null &&
            sleep 0.5 && return 0
        sleep 0.1
    done
    fail "$2 did not rename: $(ls "$folder")"
}
new_base_name trip
click_at "$rx" "$ry"
wait_renamed trip2.JPG "toolbar button 1"
click_close_box "$help"  # help's own
wait_gone "Nomvex Pro Help"
xdotool windowactivate --sync "$main"
click_at "$hx" "$hy"
wait_window "Nomvex Pro Help" >/dev/null
xdotool windowactivate --sync "$main"

# Help > Search and Help > Contents, by the menu's access key: each opens help.
for items in "" "Down"; do
    help=$(wait_window "Nomvex Pro Help")
    click_close_box "$help"
    wait_gone "Nomvex Pro Help"
    xdotool windowactivate --sync "$main"
    xdotool key alt+h
    sleep 0.4
    # shellcheck disable=SC2086
    xdotool key $items Return
    wait_window "Nomvex Pro Help" >/dev/null
    xdotool windowactivate --sync "$main"
done

# Edit > Rename All Files, by the menu's access key.
new_base_name tour
xdotool key alt+e
sleep 0.4
xdotool key Return
wait_renamed tour2.JPG "Edit > Rename All Files"
# ---- undo ------------------------------------------------------------------------------

# The change list of an undo of the last run: last rename first, from the new name back.
undo_list() {
    printf '%s\r\n' \
        "${1}2.JPG    <<.. Changed From   To ..>>   ${2}2.JPG" \
        "${1}1.JPG    <<.. Changed From   To ..>>   ${2}1.JPG" \
        "${1}0.jpg    <<.. Changed From   To ..>>   ${2}0.jpg"
}
# The undo writes its change list after its last rename: wait for both.
wait_undone() {
    undo_list walk tour >"$work/expected.txt"
    for _ in $(seq 50); do
        [ "$(cd "$folder" && ls)" = "$before_run" ] &&
            cmp -s "$folder/files.txt" "$work/expected.txt" && break
        sleep 0.1
    done
    [ "$(cd "$folder" && ls)" = "$before_run" ] ||
        fail "$1 left the folder as: $(ls "$folder")"
    cmp -s "$folder/files.txt" "$work/expected.txt" ||
        fail "$1 wrote the change list: $(od -c "$folder/files.txt" | head)"
}
before_run=$(cd "$folder" && ls)
new_base_name walk
xdotool key ctrl+r
wait_renamed walk2.JPG "Ctrl+R"
# In the base-name box, Ctrl+Z undoes the typing and leaves the run alone. A move of the
# cursor ends the box's edit before, so that its undo takes back the x alone.
xdotool key Home End
xdotool type --delay 40 x
xdotool key ctrl+z
sleep 0.5
[ -f "$folder/walk2.JPG" ] || fail "Ctrl+Z in the base-name box undid the run: $(ls "$folder")"
xdotool key ctrl+a ctrl+c
sleep 0.3
[ "$("$probe" clipboard)" = walk ] || fail "after Ctrl+Z the base-name box holds: $("$probe" clipboard)"
click_main 208 340  # "Open File": the offer goes, so that the undo's own shows
wait_prompt gone
# With the focus in the file list, Ctrl+Z undoes the run.
click_main 300 120
xdotool key ctrl+z
wait_undone "Ctrl+Z in the file list"
wait_prompt shown
# Again, under the base name the box holds after its own undo, and undone by the menu.
xdotool key ctrl+r
wait_renamed walk2.JPG "Ctrl+R after the undo of the box's typing"
xdotool key alt+e
sleep 0.4
xdotool key u
wait_undone "Edit > Undo Last Rename"

# Help > Tarnwick on the Web, past the separator; Help > About Nomvex Pro.
before=$(opened_count)
xdotool key alt+h
sleep 0.4
xdotool key Down Down Return
wait_opened "$before"
xdotool windowactivate --sync "$main"
xdotool key alt+h
sleep 0.4
xdotool key Up Return
about=$(wait_window " About Nomvex Pro")
click_in "$about" 46 174
wait_gone " About Nomvex Pro"

# A folder that another program removes leaves the folder list by itself: its last row is
# then the folder shown, which opening leaves as it is, with no message.
rmdir "$folder/zz-gone"
sleep 1
xdotool windowactivate --sync "$main"
click_main 100 200  # Dir1
xdotool key End Return
sleep 0.5
[ -z "$(window_of "Nomvex Pro")" ] || fail "the folder list still showed the folder that went"

# File > Exit The Program by the menu, with help open: the program ends, help with it.
xdotool windowactivate --sync "$main"
xdotool key alt+f
sleep 0.4
xdotool key Return
program_ended
[ -z "$(window_of "Nomvex Pro Help")" ] || fail "help stayed after the program"

# ---- a run's report, in a folder where a new name is taken -----------------------------

folder=$work/taken
mkdir -p "$folder/holiday1.jpg"  # a folder holds the second new name
touch "$folder/b.jpg" "$folder/a.jpg"
start_program
main=$(wait_window "Nomvex Pro v1 By Tarnwick" 200)
sleep 0.3
click_main 268 24
xdotool type --delay 40 holiday
xdotool key ctrl+r
box=$(wait_window "Nomvex Pro")
xprop -id "$box" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$main")" ||
    fail "the run's report is not the main window's"
# Ctrl+C copies a message box's words, as on Windows.
xdotool key ctrl+c
sleep 0.3
report=$("$probe" clipboard)
case $report in
    *"
Renamed 1 of the 2 files listed. 1 kept its old name: b.jpg to holiday1.jpg: the name is taken.
"*) ;;
    *) fail "the run's report reads: $report" ;;
esac
xdotool key Return
wait_gone "Nomvex Pro"
[ "$(cd "$folder" && ls)" = "b.jpg
files.txt
holiday0.jpg
holiday1.jpg" ] || fail "the run left: $(ls "$folder")"
# The program goes on: the list is offered and opens.
wait_prompt shown
before=$(opened_count)
click_main 208 340
wait_opened "$before"
[ "$(tail -n 1 "$work/opened")" = "$folder/files.txt" ] ||
    fail "the editor was asked for: $(tail -n 1 "$work/opened")"
xdotool key ctrl+e
program_ended

# ---- a double press renames once ----------------------------------------------------------

# Two Ctrl+R in one burst, the second while the first run renames 3000 files: a second run
# would meet burst0, burst1, burst10, ... and report the names it finds taken.
folder=$work/burst
mkdir -p "$folder"
(cd "$folder" && for i in $(seq -w 0 2999); do : >"p$i.jpg"; done)
start_program
main=$(wait_window "Nomvex Pro v1 By Tarnwick" 200)
sleep 0.3
click_main 268 24
xdotool type --delay 40 burst
xdotool key ctrl+r ctrl+r
wait_renamed burst2999.jpg "Ctrl+R twice"
sleep 1
[ -z "$(window_of "Nomvex Pro")" ] || fail "a second run followed the first and reported"
[ "$(head -n 1 "$folder/files.txt")" = "p0000.jpg    <<.. Changed From   To ..>>   burst0.jpg"$'\r' ] ||
    fail "the second Ctrl+R renamed again: $(head -n 2 "$folder/files.txt")"
[ "$(wc -l <"$folder/files.txt")" -eq 3000 ] || fail "files.txt has $(wc -l <"$folder/files.txt") lines"
xdotool key ctrl+e
program_ended

# ---- the other ways out: Ctrl+E, toolbar button 3, the close box -------------------------

for way in ctrl+e button close; do
    start_program
    main=$(wait_window "Nomvex Pro v1 By Tarnwick" 200)
    sleep 0.3
    xdotool key F2
    wait_window "Nomvex Pro Help" >/dev/null
    xdotool windowactivate --sync "$main"
    case $way in
        ctrl+e) xdotool key ctrl+e ;;
        button) click_at "$ex" "$ey" ;;
        close) click_close_box "$main" ;;
    esac
    program_ended
done

echo "$name: the program did everything a user asked of it"
