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
    for wanted in ("click", "activate", "press"):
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
