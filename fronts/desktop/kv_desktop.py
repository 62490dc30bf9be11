"""What the desktop tests of the file managers' fronts share: finding things in the
accessibility tree, bounded waits, the mouse, the clipboard and screenshots.

Every wait is bounded, so a missing entry fails with a message instead of hanging.
"""

import os
import subprocess
import time

import pyatspi

STEP_TIMEOUT = 20.0


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under us while menus open and close
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.2)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def descendants(root, predicate, depth=0):
    found = []
    if root is None or depth > 60:
        return found
    try:
        if predicate(root):
            found.append(root)
        for index in range(root.childCount):
            found.extend(descendants(root.getChildAtIndex(index), predicate, depth + 1))
    except Exception:
        pass
    return found


def screen_extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def activate(accessible):
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    # GTK names the action "click", Qt "Press".
    for wanted in ("click", "activate", "press", "Press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise Failure("%r offers no click, only %r" % (accessible.name, names))


def window_id(pattern):
    out = subprocess.run(["xdotool", "search", "--name", pattern],
                         capture_output=True, text=True, timeout=10).stdout.split()
    if not out:
        raise Failure("no window titled like " + pattern)
    return out[0]


def click_at(x, y, button):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], check=True,
                   timeout=10)


def key(window, *keys):
    subprocess.run(["xdotool", "windowfocus", window], timeout=10)
    subprocess.run(["xdotool", "key", "--window", window] + list(keys), timeout=10)
    time.sleep(0.3)


def screenshot(output, name):
    subprocess.run(["import", "-window", "root", os.path.join(output, name)], check=True,
                   timeout=30)


def clipboard(target=None):
    command = ["xclip", "-o", "-selection", "clipboard"]
    if target:
        command += ["-t", target]
    result = subprocess.run(command, capture_output=True, timeout=10)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def host_is_running():
    result = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
         "com.velbrook.korvane"], capture_output=True, text=True, timeout=10)
    return "true" in result.stdout


def copy_and_read(close_menus, open_menu, expected_text, expected_urls):
    """Activates the "拷贝路径" entry that open_menu() returns until the clipboard holds
    expected_text, then checks the URLs as text/uri-list and as copied files."""
    for attempt in range(1, 4):
        activate(open_menu())
        try:
            wait_for("%r on the clipboard" % expected_text,
                     lambda: clipboard() == expected_text, timeout=7)
            break
        except Failure:
            if attempt == 3:
                raise
            # Under Xvfb without a window manager taking the selection now and then does not
            # stick; a user would copy again, and so does the test, a bounded number of times.
            print("note: the clipboard did not change after attempt %d; copying again" % attempt)
            close_menus()
    uris = clipboard("text/uri-list")
    if uris != "".join(url + "\r\n" for url in expected_urls):
        raise Failure("text/uri-list holds %r" % uris)
    copied = clipboard("x-special/gnome-copied-files")
    if copied != "copy\n" + "\n".join(expected_urls):
        raise Failure("x-special/gnome-copied-files holds %r" % copied)


def alerts_on_screen(app):
    return descendants(app, lambda a: a.getRoleName() in ("alert", "dialog") and showing(a))


def text_of(accessible):
    """Every label below an accessible, for reading an alert."""
    return " ".join(a.name for a in descendants(accessible, lambda a: a.getRoleName() == "label"))


def button_labelled(root, title):
    buttons = descendants(root, lambda a: a.getRoleName() == "push button" and a.name == title)
    return buttons[0] if buttons else None
