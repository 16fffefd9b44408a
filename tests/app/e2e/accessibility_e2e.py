"""The program's windows as a screen reader reads them over AT-SPI, and worked through the
actions it offers, as accessibility_e2e.sh starts them.

    accessibility_e2e.py OPENED-FILE FOLDER OPENER-FAILS-FILE
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

opened_file, folder, opener_fails = sys.argv[1:4]


def fail(text):
    print("accessibility_e2e.py: " + text, file=sys.stderr)
    sys.exit(1)


def wait(what, find, seconds=20.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object that went while it was read
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("no " + what + " in time")


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def descendants(node):
    for child in children(node):
        yield child
        yield from descendants(child)


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == "Nomvex Pro":
            return app
    return None


def window(role, title):
    app = program()
    if app is None:
        return None
    for w in children(app):
        if w.getRoleName() == role and w.name == title and showing(w):
            return w
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def find(root, role, name=None):
    for node in descendants(root):
        if node.getRoleName() == role and (name is None or node.name == name):
            return node
    return None


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{node.getRoleName()} '{node.name}' has no press action, only {names}")
    action.doAction(names.index("Press"))


def opened():
    with open(opened_file) as f:
        return f.read().splitlines()


def labels_of(node):
    return [target.name
            for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]


# ---- the splash window: its progress bar says how far it is -----------------------------

def splash_bar():
    app = program()
    return app and find(app, "progress bar")


# A screen reader hears the bar's new values as they come, without asking.
heard = []


def on_value(event):
    if event.source is not None and event.source.getRoleName() == "progress bar":
        heard.append(event.source.queryValue().currentValue)


pyatspi.Registry.registerEventListener(on_value, "object:property-change:accessible-value")


def pump():
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


bar = wait("progress bar on the splash window", splash_bar)
value = bar.queryValue()
if not (0 <= value.currentValue <= 100 and value.minimumValue == 0 and value.maximumValue == 100):
    fail(f"the progress bar reads {value.currentValue} of {value.minimumValue} to "
         f"{value.maximumValue}")
first = value.currentValue
wait("rise of the progress bar", lambda: bar.queryValue().currentValue > first, 5)
wait("told new value of the progress bar", lambda: pump() or len(heard) >= 2, 5)
if heard != sorted(heard) or not all(0 < v <= 100 for v in heard):
    fail("the progress bar told the values " + str(heard))
pyatspi.Registry.deregisterEventListener(on_value, "object:property-change:accessible-value")

# ---- the main window: a frame, its controls named as the screen names them -------------

main = wait("main window as a frame", lambda: window("frame", "Nomvex Pro v1 By Tarnwick"))
for tip in ("Rename all files in selected folder", "Open help file", "Exit program"):
    if find(main, "push button", tip) is None:
        fail(f"no toolbar button named '{tip}'")
# Lists and text boxes carry the name; a combo box's name is its text on Linux, as Qt gives
# it, and the frame names it through its labelled-by relation.
for role, name in (("text", "Name:"), ("list", "Folders"), ("list", "Files")):
    node = find(main, role, name)
    if node is None:
        fail(f"no {role} named '{name}'; the main window holds: " +
             ", ".join(f"{n.getRoleName()} '{n.name}'" for n in descendants(main)
                       if n.getRoleName() in ("text", "list", "combo box")))
combos = [n for n in descendants(main) if n.getRoleName() == "combo box"]
for caption in ("Harddrives and CD-drives", "File extention"):
    if not any(caption in labels_of(c) for c in combos):
        fail(f"no combo box labelled by '{caption}': " + str([labels_of(c) for c in combos]))

open_file = find(main, "push button", "Open File")
if open_file is None:
    fail("no push button named 'Open File'")
if enabled(open_file):
    fail("'Open File' is enabled before any run")
if not open_file.getState().contains(pyatspi.STATE_FOCUSABLE):
    fail("'Open File' cannot take the focus")
press(open_file)  # disabled: nothing happens
time.sleep(0.5)
if opened():
    fail("the disabled 'Open File' opened " + str(opened()))

# ---- a rename by the toolbar button, then "Open File" by its action ---------------------

base = find(main, "text", "Name:")
base.queryEditableText().setTextContents("holiday")
wait("base name in the box", lambda: base.queryText().getText(0, -1) == "holiday", 5)
press(find(main, "push button", "Rename all files in selected folder"))
changes = os.path.join(folder, "files.txt")
wait("change list of the run", lambda: os.path.exists(changes), 10)
wait("enabled 'Open File'", lambda: enabled(open_file), 10)
press(open_file)
wait("opened change list", lambda: opened() == [changes], 10)
wait("'Open File' disabled again", lambda: not enabled(open_file), 5)

# ---- a message box: an alert, its button pressed by its action ---------------------------

open(opener_fails, "w").close()
press(find(main, "push button", "Rename all files in selected folder"))
wait("'Open File' enabled by the second run", lambda: enabled(open_file), 10)
press(open_file)


def alert():
    app = program()
    return app and next((w for w in children(app)
                         if w.getRoleName() == "alert" and showing(w)), None)


box = wait("message box as an alert", alert)
ok = next((b for b in descendants(box) if b.getRoleName() == "push button"), None)
if ok is None:
    fail("the message box has no button")
press(ok)
wait("message box gone", lambda: alert() is None, 5)
os.remove(opener_fails)

# ---- the about window: a dialog whose "Exit" closes it ----------------------------------

help_menu = find(main, "menu item", "Help")
about_item = find(help_menu, "menu item", "About Nomvex Pro")
if about_item is None:
    fail("no menu item 'About Nomvex Pro'")
for node in descendants(help_menu):
    if node.getRoleName() == "separator" and node.name:
        fail(f"a separator reads '{node.name}'")
# By its key, as a screen reader's user opens it: the item's own action would wait in the
# menu's handler while the window is modal, and with it the reply to the screen reader.
subprocess.run(["xdotool", "search", "--name", "^Nomvex Pro v1 By Tarnwick$",
                "windowactivate", "--sync", "key", "F4"], check=True)
about = wait("about window as a dialog", lambda: window("dialog", " About Nomvex Pro"))
exit_button = find(about, "push button", "Exit")
if exit_button is None or not enabled(exit_button):
    fail("no enabled push button named 'Exit' in the about window")
press(exit_button)
wait("about window gone", lambda: window("dialog", " About Nomvex Pro") is None, 5)
if window("frame", "Nomvex Pro v1 By Tarnwick") is None:
    fail("the main window went with the about window")

# ---- and out, by the toolbar's Exit button ----------------------------------------------

press(find(main, "push button", "Exit program"))
print("accessibility_e2e.py: every check passed")
