#!/usr/bin/env bash
# The installed program as a screen reader meets it: on a display server of its own, with a
# D-Bus session bus and the AT-SPI bus of the test's own, where the test says a screen reader
# is on as Orca would (org.a11y.Status), so that Qt turns its bridge on by itself. A pyatspi
# script (accessibility_e2e.py) then reads the windows' tree, checks roles, names and
# states, and works the program through the actions a screen reader offers: a rename by the
# toolbar button, "Open File", a failing opener's message, the about window and its "Exit".
# The stand-in xdg-open on the PATH writes down what it is asked to open.
#
#   accessibility_e2e.sh BUILD-FOLDER
#
# Skipped (status 77) with the reason where the machine lacks what the test needs.
set -euo pipefail

build=$1
name=accessibility_e2e
here=$(cd "$(dirname "$0")" && pwd)
# pyatspi is Debian's, for the system's Python, whatever python3 the PATH finds first.
python=/usr/bin/python3

skip() {
    echo "$name: skipped: $*"
    exit 77
}
for tool in Xvfb openbox dbus-daemon; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# shellcheck source=../../support/e2e.sh
source "$here/../../support/e2e.sh"
install_program "$build"

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
make_stand_in_opener
: >"$work/log"

start_display
export HOME=$work/home
export XDG_STATE_HOME=$work/state
export XDG_RUNTIME_DIR=$work/runtime
# The bridge is Qt's decision from the bus alone: nothing forces it on.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_window_manager

address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid") ||
    fail "dbus-daemon did not start"
# The bus's own children (the AT-SPI bus and registry) end with it.
servers+=("$(cat "$work/bus.pid")")
export DBUS_SESSION_BUS_ADDRESS=$address
# What Orca sets as it starts; the bus launcher starts the AT-SPI bus on this call.
"$python" - <<'STATUS' || fail "the AT-SPI bus took no screen-reader status"
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION)
for flag in ("IsEnabled", "ScreenReaderEnabled"):
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", flag, GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, 5000, None)
STATUS

folder=$work/photos
mkdir -p "$folder"
touch "$folder/IMG_0001.JPG" "$folder/b.jpg"
(cd "$folder" && PATH="$work/bin:$prefix/bin:$PATH" exec nomvex) \
    >>"$work/log" 2>"$work/demo.err" &
demo_pid=$!

"$python" "$here/accessibility_e2e.py" "$work/opened" "$folder" "$work/opener-fails" ||
    fail "the screen reader's view failed"

demo_ended_with 0
echo "$name: a screen reader read and worked every control it was given"
