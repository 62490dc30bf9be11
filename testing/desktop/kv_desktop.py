# SPDX-License-Identifier: MIT
"""What every desktop test's driver shares: finding things in the accessibility tree, waits on
outcomes, the mouse and the keyboard, the clipboard, screenshots, and how a driver ends; under
X11 (xdotool, import, xclip) or, in a Wayland session, through the compositor (kv_wayland) and
wl-paste.

A wait's deadline only guards against a hang: it is long, and a slow machine takes what it takes.
What a test proves is the outcome it waits for, never the time it took.
"""

import contextlib
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

STEP_TIMEOUT = 60.0

# Under Wayland (wayland.sh) keys and screenshots go through the compositor, and the clipboard
# is the Wayland one; xdotool, import and xclip have no X display to talk to there.
WAYLAND = os.environ.get("KV_DESKTOP_DISPLAY") == "wayland"
_compositor = None


def compositor():
    global _compositor
    if _compositor is None:
        import kv_wayland
        _compositor = kv_wayland.Mutter()
    return _compositor

# What the driver is waiting for, for the message when the session's time-out stops it.
_waiting_for = None


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=STEP_TIMEOUT):
    global _waiting_for
    _waiting_for = what
    deadline = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # the tree changes under us while menus open and close
            value = None
        if value:
            _waiting_for = None
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.2)


def until(what, act, probe, attempts=3, timeout=STEP_TIMEOUT):
    """Does act() until probe() holds: for a click or a key that a window may miss while it is
    busy (a user would click again). Each attempt waits its share of the deadline."""
    for attempt in range(1, attempts + 1):
        act()
        try:
            return wait_for(what, probe, timeout=timeout / attempts)
        except Failure:
            if attempt == attempts:
                raise
            print("note: no %s after attempt %d; again" % (what, attempt))


def applications():
    desktop = pyatspi.Registry.getDesktop(0)
    return [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]


def application(name):
    for app in applications():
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


def title_of(accessible):
    """The accessible's name, or where the toolkit leaves that empty but names the labels that
    label it, their text: GTK 4.18 gives a popover menu's items no name of their own, only the
    relation to a label whose name is empty too and whose text is the title."""
    if accessible.name:
        return accessible.name
    for relation in accessible.getRelationSet():
        if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
            continue
        texts = []
        for index in range(relation.getNTargets()):
            label = relation.getTarget(index)
            text = label.name
            if not text:
                try:
                    text = label.queryText().getText(0, -1)
                except NotImplementedError:
                    text = ""
            if text:
                texts.append(text)
        return " ".join(texts)
    return ""


def first(root, predicate):
    found = descendants(root, predicate)
    return found[0] if found else None


def extents(accessible, coords=pyatspi.DESKTOP_COORDS):
    return accessible.queryComponent().getExtents(coords)


def screen_extents(accessible):
    return extents(accessible, pyatspi.DESKTOP_COORDS)


def window_extents(accessible):
    return extents(accessible, pyatspi.WINDOW_COORDS)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def on_screen(accessible):
    # GTK 4.8 does not set "showing"; what a page that is not shown holds has no size.
    _, _, width, height = window_extents(accessible)
    return width > 0 and height > 0


def activate(accessible):
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    # GTK names the action "click" (a switch's "toggle"), Qt "Press".
    for wanted in ("click", "activate", "toggle", "press", "Press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise Failure("%r offers no click, only %r" % (accessible.name, names))


def window_id(pattern, visible_only=False):
    command = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else [])
    out = subprocess.run(command + ["--name", pattern], capture_output=True, text=True,
                         timeout=30).stdout.split()
    if not out:
        raise Failure("no window titled like " + pattern)
    return out[0]


def transient_for(window):
    """The window that `window` (an X11 id, decimal or "0x" hexadecimal) is transient for, as
    an int, or None when it names none."""
    out = subprocess.run(["xprop", "-id", str(window), "WM_TRANSIENT_FOR"], capture_output=True,
                         text=True, timeout=30).stdout
    found = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
    return int(found.group(1), 16) if found else None


def check_transient_for(dialog, window, what):
    """That the dialog, an X11 window id, stands over `window`, the file manager's."""
    parent = transient_for(dialog)
    if parent != int(str(window), 0):
        raise Failure("%s is transient for %s, not for the file manager's window %s" % (
            what, hex(parent) if parent is not None else "no window", hex(int(str(window), 0))))


def window_rectangle(window):
    """An X11 window's place and size on the screen, as (x, y, width, height)."""
    shown = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)],
                           capture_output=True, text=True, timeout=10, check=True).stdout
    values = dict(line.split("=", 1) for line in shown.split() if "=" in line)
    return tuple(int(values[key]) for key in ("X", "Y", "WIDTH", "HEIGHT"))


def check_placed_over(dialog, window, what):
    """Under a window manager, that the dialog's middle lies on the file manager's window: a
    window manager puts a dialog there only when it is typed as one and names its parent."""
    if not os.environ.get("KV_DESKTOP_WINDOW_MANAGER"):
        return
    x, y, width, height = window_rectangle(window)
    dx, dy, dwidth, dheight = window_rectangle(dialog)
    middle = (dx + dwidth // 2, dy + dheight // 2)
    if not (x <= middle[0] < x + width and y <= middle[1] < y + height):
        raise Failure("%s stands at %s, off the file manager's window at %s" % (
            what, (dx, dy, dwidth, dheight), (x, y, width, height)))
    print("ok: under %s %s stands over the file manager's window" % (
        os.environ["KV_DESKTOP_WINDOW_MANAGER"], what))


def host_dialog_with(text):
    """The host's dialog whose labels hold `text`, or None."""
    for node in descendants(application("korvane-host"), lambda a: a.getRoleName() in (
            "dialog", "alert", "frame", "window")):
        if text in text_of(node):
            return node
    return None


def cancel_delete_question(path, window, output, host_log):
    """The host's question about deleting `path`, asked after a click in the file manager's
    `window` (an X11 id): it stands over that window, Return takes its default, Cancel, and the
    file stays."""
    name = os.path.basename(path)
    wait_for("the host's question about " + name, lambda: host_dialog_with(name))
    dialog_window = wait_for("the question's window", lambda: window_id("^Korvane$"))
    check_transient_for(dialog_window, window, "the delete question")
    time.sleep(0.5)
    check_placed_over(dialog_window, window, "the delete question")
    screenshot(output, "dialog-over-window.png")
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog_window], timeout=10)
    subprocess.run(["xdotool", "key", "--window", dialog_window, "Return"], check=True, timeout=10)
    wait_for("the question to close", lambda: host_dialog_with(name) is None)
    wait_for("the host to log the cancel", lambda: "Deletion cancelled." in open(
        host_log, encoding="utf-8", errors="replace").read())
    if not os.path.exists(path):
        raise Failure("%s was deleted although the question was cancelled" % name)


def click_at(x, y, button, window=None):
    """A click at screen coordinates, or at coordinates in a window: without a window manager a
    toplevel sits where GTK put it. Under Wayland a client knows no more than its window's own
    coordinates, so the window must fill the screen (maximized: see maximize)."""
    if WAYLAND:
        compositor().click(x, y, button)
        time.sleep(0.3)
        return
    move = ["mousemove"] + (["--window", window] if window else []) + [str(x), str(y)]
    subprocess.run(["xdotool"] + move + ["click", str(button)], check=True, timeout=30)


def key(window, *keys):
    if WAYLAND:
        # The compositor sends keys to the window with the keyboard focus; there is no other.
        press(*keys)
        return
    subprocess.run(["xdotool", "windowfocus", window], timeout=30)
    subprocess.run(["xdotool", "key", "--window", window] + list(keys), timeout=30)
    time.sleep(0.3)


def maximize(frame):
    """Under Wayland: maximizes the window with the keyboard focus (the compositor's own key),
    after which its coordinates are the screen's, and waits until the frame fills the screen's
    width."""
    width = int(os.environ["KV_DESKTOP_SCREEN"].split("x")[0])
    until("the window maximized", lambda: press("super+Up"),
          lambda: window_extents(frame)[2] >= width)


def press(*keys):
    """Keys (as "shift+F10") to the window with the keyboard focus."""
    if WAYLAND:
        for combination in keys:
            compositor().key(combination)
    else:
        subprocess.run(["xdotool", "key"] + list(keys), timeout=30)
    time.sleep(0.3)


@contextlib.contextmanager
def held(name):
    """A modifier key held down for the block, as "alt"."""
    if WAYLAND:
        compositor().press(name)
    else:
        subprocess.run(["xdotool", "keydown", name], check=True, timeout=30)
    try:
        yield
    finally:
        if WAYLAND:
            compositor().release(name)
        else:
            subprocess.run(["xdotool", "keyup", name], timeout=30)


def screenshot(output, name, window="root"):
    """A picture for the documentation and for reading a failure, never a check of the program
    under test: under Wayland it comes from the compositor's screen cast, whose PipeWire stream
    on Debian 13 now and then ends before its first frame, and a picture missing for that is said
    and passed over."""
    if WAYLAND:
        try:
            compositor().screenshot(os.path.join(output, name))
        except RuntimeError as problem:
            print("note: no picture %s: %s" % (name, problem))
        return
    subprocess.run(["import", "-window", window, os.path.join(output, name)], check=True,
                   timeout=60)


def clipboard(target=None, timeout=30):
    """The clipboard as another program reads it (xclip, wl-paste); None when it cannot, or when
    the owner leaves it waiting longer than timeout seconds."""
    if WAYLAND:
        command = ["wl-paste", "--no-newline"] + (["--type", target] if target else [])
    else:
        command = ["xclip", "-o", "-selection", "clipboard"] + (["-t", target] if target else [])
    try:
        result = subprocess.run(command, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def host_is_running():
    result = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
         "com.velbrook.korvane"], capture_output=True, text=True, timeout=30)
    return "true" in result.stdout


def copy_until_it_sticks(open_entry, expected, close_menus, attempts=3, choose=activate):
    """Takes the "Copy Path" entry until the clipboard holds expected: choose() takes it from what
    open_entry() returns, by default the entry itself, with its accessible action.

    Under Xvfb without a window manager, taking the X selection now and then does not stick (the
    click is carried out and logged, but the clipboard stays empty); a user would simply copy
    again, and so does the test, a bounded number of times."""
    for attempt in range(1, attempts + 1):
        choose(open_entry())
        try:
            wait_for("%r on the clipboard" % expected, lambda: clipboard() == expected,
                     timeout=STEP_TIMEOUT / attempts)
            return
        except Failure:
            if attempt == attempts:
                raise
            print("note: the clipboard did not change after attempt %d; copying again" % attempt)
            close_menus()


def check_copied_urls(expected_urls):
    """The URLs of what Copy Path copied, as text/uri-list and as copied files."""
    uris = clipboard("text/uri-list")
    if uris != "".join(url + "\r\n" for url in expected_urls):
        raise Failure("text/uri-list holds %r" % uris)
    copied = clipboard("x-special/gnome-copied-files")
    if copied != "copy\n" + "\n".join(expected_urls):
        raise Failure("x-special/gnome-copied-files holds %r" % copied)


def alerts_on_screen(app, showing_only=True):
    return descendants(app, lambda a: a.getRoleName() in ("alert", "dialog")
                       and (not showing_only or showing(a)))


def text_of(accessible):
    """Every label below an accessible, for reading an alert."""
    return " ".join(a.name for a in descendants(accessible, lambda a: a.getRoleName() == "label"))


def is_button(accessible):
    # By the role itself, not its name: at-spi2-core 2.56 names a push button "button".
    return accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON


def button_labelled(root, title):
    """The push button with that title, or the one holding a label with it (GTK 4)."""
    for node in descendants(root, lambda a: a.name == title):
        while node is not None and not is_button(node):
            node = node.parent
        if node is not None:
            return node
    return None


def _details(accessible):
    """What tells apart two nodes of one role and name: whether they are shown, where, and what
    they can do."""
    details = []
    try:
        states = accessible.getState()
        details += [name for name, state in (("showing", pyatspi.STATE_SHOWING),
                                             ("visible", pyatspi.STATE_VISIBLE),
                                             ("selected", pyatspi.STATE_SELECTED))
                    if states.contains(state)]
    except Exception:
        pass
    try:
        details.append("at %d,%d %dx%d" % tuple(window_extents(accessible)))
    except Exception:
        pass
    try:
        action = accessible.queryAction()
        details.append("actions " + ",".join(action.getName(i) for i in range(action.nActions)))
    except Exception:
        pass
    return " [" + " ".join(details) + "]" if details else ""


def tree(out, root, depth=0):
    """The accessibility tree below root, for the log of a failure."""
    try:
        out.write("%s%s: %r%s\n" % ("  " * depth, root.getRoleName(), title_of(root),
                                     _details(root)))
        for index in range(root.childCount):
            tree(out, root.getChildAtIndex(index), depth + 1)
    except Exception:
        pass


def run_driver(name, output, body, failure_picture="failure.png"):
    """Runs body() and says how it went: on a failure (or when the session's time-out stops the
    driver) the screen, the accessibility tree and what it was waiting for go beside the logs.
    Returns the exit status."""
    def stopped(signum, frame):
        raise Failure("stopped by the session's time-out"
                      + (" while waiting for " + _waiting_for if _waiting_for else ""))
    signal.signal(signal.SIGTERM, stopped)
    try:
        body()
    except Failure as failure:
        try:
            screenshot(output, failure_picture)
        except Exception:
            pass
        with open(os.path.join(output, "tree.txt"), "w", encoding="utf-8") as out:
            for app in applications():
                tree(out, app)
        print("%s desktop test: FAILED: %s (screen in %s/%s, tree and logs beside it)"
              % (name, failure, output, failure_picture), file=sys.stderr)
        return 1
    print("%s desktop test: passed; screenshots in %s" % (name, output))
    return 0


# Hidden items, as every file manager's test checks them: a file to hide and unhide, and one
# hidden by its name, which shows exactly when the file manager shows hidden items.
HIDE_ME = "hide-me.txt"
DOT_FILE = ".dot-file"


def make_hidden_items_fixture(folder):
    for name in (HIDE_ME, DOT_FILE):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(name + "\n")


def hidden_list(folder):
    try:
        with open(os.path.join(folder, ".hidden"), encoding="utf-8") as listed:
            return [line.rstrip("\r\n") for line in listed]
    except FileNotFoundError:
        return []


def gsetting(schema, key):
    """A key as the file manager stored it: the session keeps settings in a key file (see
    kv_settings_on_disk), so another process reads what the file manager wrote."""
    result = subprocess.run(["gsettings", "get", schema, key], capture_output=True, text=True,
                            timeout=30)
    return result.stdout.strip() if result.returncode == 0 else None


def xfconf_property(channel, prop):
    result = subprocess.run(["xfconf-query", "-c", channel, "-p", prop], capture_output=True,
                            text=True, timeout=30)
    return result.stdout.strip() if result.returncode == 0 else None


def file_chooser_settings():
    """GTK's file chooser settings, which only GNOME Files may change as its own."""
    return {schema: gsetting(schema, "show-hidden")
            for schema in ("org.gtk.Settings.FileChooser", "org.gtk.gtk4.Settings.FileChooser")}


def outcome_after(what, probe, timeout=STEP_TIMEOUT):
    """Waits for the outcome and says how long it took, for the log: the check is the outcome."""
    began = time.monotonic()
    wait_for(what, probe, timeout)
    return time.monotonic() - began


def check_unchanged(before, after, what):
    if before != after:
        raise Failure("%s changed from %r to %r" % (what, before, after))
