#!/usr/bin/python3
"""Drives GNOME Files through its accessibility tree, as a user would with the mouse.

Menu entries are found by their titles in the tree and activated through their AT-SPI action;
only the right-clicks need coordinates, and those come from the tree too (the extents of the
file's cell and of the view). Every wait is bounded, so a missing entry fails with a message
instead of hanging.
"""

import argparse
import os
import signal
import shutil
import subprocess
import sys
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


def nautilus():
    return application("org.gnome.Nautilus")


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


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.WINDOW_COORDS)


def on_screen(accessible):
    # GTK 4.8 does not set "showing"; entries of a page that is not shown have no size.
    _, _, width, height = extents(accessible)
    return width > 0 and height > 0


def visible_menu_item(title):
    def probe():
        items = descendants(
            nautilus(), lambda a: a.getRoleName() == "menu item" and a.name == title)
        items = [item for item in items if on_screen(item)]
        return items[0] if items else None
    return wait_for("the menu entry " + repr(title), probe)


def activate(accessible):
    action = accessible.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    for wanted in ("click", "activate", "press"):
        if wanted in names:
            action.doAction(names.index(wanted))
            return
    raise Failure("%r offers no click, only %r" % (accessible.name, names))


def main_window_id(title):
    # Without a window manager the toplevel sits where GTK put it; xdotool moves relative to it.
    out = subprocess.run(["xdotool", "search", "--name", "^%s$" % title],
                         capture_output=True, text=True, timeout=10).stdout.split()
    if not out:
        raise Failure("no window titled " + title)
    return out[0]


def right_click(window, x, y):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "3"],
                   check=True, timeout=10)


def screenshot(output, name):
    subprocess.run(["import", "-window", "root", os.path.join(output, name)], check=True,
                   timeout=30)


def clipboard(target=None):
    command = ["xclip", "-o", "-selection", "clipboard"]
    if target:
        command += ["-t", target]
    result = subprocess.run(command, capture_output=True, timeout=10)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def close_menus():
    subprocess.run(["xdotool", "key", "Escape"], timeout=10)
    time.sleep(0.3)


def copy_path_until_it_sticks(copy_path, reopen, expected, close=close_menus):
    """Activates a "拷贝路径" entry until the path is on the clipboard.

    Under Xvfb without a window manager, taking the X selection now and then does not stick (the
    click is carried out and logged, but the clipboard stays empty); a user would simply copy
    again, and so does the test, a bounded number of times.
    """
    for attempt in range(1, 4):
        activate(copy_path)
        try:
            wait_for("%s on the clipboard" % expected, lambda: clipboard() == expected, timeout=7)
            return
        except Failure:
            if attempt == 3:
                raise
            print("note: the clipboard did not change after attempt %d; copying again" % attempt)
            close()
            copy_path = reopen()


def extension_lines(log_path, started, category, markers):
    """The extension's lines of a category that hold one of the markers, in order: from stderr,
    or from the journal where there is one."""
    with open(log_path, encoding="utf-8", errors="replace") as log:
        lines = [line for line in log if "[%s]" % category in line
                 and any(marker in line for marker in markers)]
    if not lines and shutil.which("journalctl") and os.path.exists("/run/systemd/journal"):
        result = subprocess.run(
            ["journalctl", "-o", "cat", "--since", "@%d" % int(started),
             "SUBSYSTEM=com.velbrook.korvane.finder-sync", "CATEGORY=" + category],
            capture_output=True, text=True, timeout=20)
        lines = [line for line in result.stdout.splitlines()
                 if any(marker in line for marker in markers)]
    return lines


def menu_request_lines(log_path, started):
    """The extension's menu-request lines."""
    return extension_lines(log_path, started, "menu", ["构建菜单 kind="])


def host_is_running():
    result = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
         "com.velbrook.korvane"], capture_output=True, text=True, timeout=10)
    return "true" in result.stdout


def alerts_on_screen():
    return descendants(nautilus(), lambda a: a.getRoleName() in ("alert", "dialog"))


def text_of(accessible):
    """Every label below an accessible, for reading an alert."""
    return " ".join(a.name for a in descendants(accessible, lambda a: a.getRoleName() == "label"))


def button_labelled(root, title):
    for label in descendants(root, lambda a: a.name == title):
        node = label
        while node is not None and node.getRoleName() != "push button":
            node = node.parent
        if node is not None:
            return node
    return None


def run(folder, other_folder, output, nautilus_log, host_pid):
    started = time.time()
    title = os.path.basename(folder)
    cell = wait_for("the file a.txt in the view", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == "a.txt")), None))
    window = wait_for("the Nautilus window", lambda: main_window_id(title))

    def open_file_menu():
        x, y, width, height = extents(cell)
        right_click(window, x + width // 2, y + height // 2)
        return visible_menu_item("拷贝路径")

    # A file's menu with each of its submenus, one picture each: GTK slides a submenu in over
    # its parent, so they cannot be seen together.
    for parent, picture in (("在此打开", "menu-file-open-with.png"),
                            ("新建文件", "menu-file-new-file.png"),
                            ("常用目录", "menu-file-directories.png")):
        open_file_menu()
        activate(visible_menu_item(parent))
        wait_for("the page of " + parent, lambda: [
            item for item in descendants(nautilus(), lambda a: a.getRoleName() == "menu item")
            if item.name == parent and on_screen(item) and item.getIndexInParent() == 0])
        time.sleep(0.5)  # let the page finish sliding in before the picture
        screenshot(output, picture)
        close_menus()
        close_menus()

    # "拷贝路径" puts the file's path on the clipboard.
    copy_path = open_file_menu()
    time.sleep(0.5)
    screenshot(output, "menu-file.png")
    expected = os.path.join(folder, "a.txt")
    copy_path_until_it_sticks(copy_path, open_file_menu, expected)
    uris = wait_for("the file URL on the clipboard", lambda: clipboard("text/uri-list"))
    if not uris.startswith("file:///") or not uris.rstrip().endswith("/a.txt"):
        raise Failure("text/uri-list holds %r" % uris)
    print("ok: 拷贝路径 put %s on the clipboard" % expected)
    close_menus()

    # The folder background: "新建文件" ▸ "文本文件" has the host create the file.
    before = set(os.listdir(folder))
    view = wait_for("the file view", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table" and on_screen(a))), None))
    x, y, width, height = extents(view)
    right_click(window, x + width - 20, y + height - 20)
    new_file = visible_menu_item("新建文件")
    time.sleep(0.5)
    screenshot(output, "menu-background.png")
    activate(new_file)
    text_file = visible_menu_item("文本文件")
    time.sleep(0.5)
    screenshot(output, "menu-background-new-file.png")
    activate(text_file)
    created = wait_for("the host to create a text file", lambda: [
        name for name in set(os.listdir(folder)) - before if name.endswith(".txt")])
    if len(created) != 1 or os.path.getsize(os.path.join(folder, created[0])) != 0:
        raise Failure("expected one new empty text file, found %r" % created)
    print("ok: 新建文件 ▸ 文本文件 made the host create %s" % created[0])

    # The extension handles an acknowledgement without a word in its log, so what shows that it
    # came in time is the "no answer" alert that does not come: the wait for it is the
    # protocol's three seconds from the click, and the check runs once they are over.
    time.sleep(3.5)
    alerts = alerts_on_screen()
    if alerts:
        screenshot(output, "menu-failure.png")
        raise Failure("an alert came up after the click: %r" % [a.name for a in alerts])
    print("ok: the host acknowledged the request")

    two_windows(folder, other_folder, output, nautilus_log, started, window, cell)

    # Nautilus keeps a selection's menus until the selection changes; when the host goes, the
    # module has it ask again, so the same selection's next menu offers to start the host.
    open_file_menu()
    visible_menu_item("在此打开")
    close_menus()
    asked = len(menu_request_lines(nautilus_log, started))
    os.kill(host_pid, signal.SIGTERM)
    wait_for("the host to stop", lambda: not host_is_running())
    wait_for("Nautilus to ask for the menus again",
             lambda: len(menu_request_lines(nautilus_log, started)) > asked)
    x, y, width, height = extents(cell)
    right_click(window, x + width // 2, y + height // 2)
    launch = visible_menu_item("启动Korvane")
    print("ok: with the host gone, the same selection's menu offers 启动Korvane")

    # Without the host the menu offers to start it; this machine has no host installed, so the
    # click ends in a modal alert, and the file manager keeps drawing while it is up.
    activate(launch)
    alert = wait_for("an alert", lambda: next(iter(alerts_on_screen()), None))
    if "找不到Korvane" not in text_of(alert):
        raise Failure("the alert says %r" % text_of(alert))
    time.sleep(0.5)
    screenshot(output, "alert-host-missing.png")
    activate(wait_for("the alert's button", lambda: button_labelled(alert, "好")))
    wait_for("the alert to go away", lambda: not alerts_on_screen())
    print("ok: 启动Korvane without a host showed 找不到Korvane until dismissed")

    # Each request was logged: the file's menu with its one item, the background's with none.
    lines = wait_for("the menu-request log lines", lambda: (
        lambda found: found if any("kind=0 选中 1 项" in l for l in found)
        and any("kind=1 选中 0 项" in l for l in found) else None)(
            menu_request_lines(nautilus_log, started)), timeout=5)
    print("ok: %d menu requests logged, e.g. %s" % (len(lines), lines[-1].strip()))


def two_windows(folder, other_folder, output, nautilus_log, started, first_window, first_cell):
    """An entry of a menu built before a second one runs its own menu's action.

    Every Nautilus window keeps menus of its own, built when its selection or folder changes,
    not each time a menu pops up. So: the menu of a.txt in this window, then the menu of c.txt in
    a second window (its "拷贝路径" puts c.txt's path on the clipboard), then back to the first
    menu, which no request has built again since: its "拷贝路径" must copy a.txt's path.
    """
    def items_menus_built():
        return sum("构建菜单 kind=0" in line for line in menu_request_lines(nautilus_log, started))

    def copy_entries_on_screen():
        return [item for item in descendants(nautilus(), lambda a: a.getRoleName() == "menu item")
                if item.name == "拷贝路径" and on_screen(item)]

    def close_menu_in(window):
        # Escape goes to the window with the keyboard focus, which is not necessarily the one
        # whose menu is open.
        for _ in range(3):
            subprocess.run(["xdotool", "windowfocus", window], timeout=10)
            close_menus()
            try:
                wait_for("the menu to close", lambda: not copy_entries_on_screen(), timeout=3)
                return
            except Failure:
                pass
        raise Failure("the menu stays open")

    def open_menu(window, cell):
        # Without a window manager the first click into another window may only focus it; a
        # click on the item that is selected already changes nothing.
        x, y, width, height = extents(cell)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x + width // 2),
                        str(y + height // 2), "click", "1"], check=True, timeout=10)
        time.sleep(0.5)
        x, y, width, height = extents(cell)
        right_click(window, x + width // 2, y + height // 2)
        return visible_menu_item("拷贝路径")

    subprocess.run(["nautilus", "--new-window", other_folder], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=20, check=True)
    second_cell = wait_for("the file c.txt in the second window", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == "c.txt")), None))
    second_window = wait_for("the second window",
                             lambda: main_window_id(os.path.basename(other_folder)))
    # Side by side: nothing moves windows apart without a window manager.
    for window, left in ((first_window, 0), (second_window, 640)):
        subprocess.run(["xdotool", "windowsize", window, "640", "780"], check=True, timeout=10)
        subprocess.run(["xdotool", "windowmove", window, str(left), "0"], check=True, timeout=10)
    time.sleep(1)

    open_menu(first_window, first_cell)
    first_built = items_menus_built()
    close_menu_in(first_window)

    copy_path = open_menu(second_window, second_cell)
    wait_for("the menu of c.txt to be built after it",
             lambda: items_menus_built() > first_built, timeout=5)
    second_built = items_menus_built()
    time.sleep(0.5)
    screenshot(output, "menu-second-window.png")
    copy_path_until_it_sticks(copy_path, lambda: open_menu(second_window, second_cell),
                              os.path.join(other_folder, "c.txt"),
                              lambda: close_menu_in(second_window))
    close_menu_in(second_window)

    copy_path = open_menu(first_window, first_cell)
    time.sleep(0.5)
    screenshot(output, "menu-first-window-again.png")
    expected = os.path.join(folder, "a.txt")
    copy_path_until_it_sticks(copy_path, lambda: open_menu(first_window, first_cell), expected,
                              lambda: close_menu_in(first_window))
    if items_menus_built() != second_built:
        raise Failure("the menu of a.txt was built again after the one of c.txt, so the click "
                      "was not on the older menu")
    close_menu_in(first_window)
    print("ok: 拷贝路径 in the menu of a.txt, built before the menu of c.txt, put %s on the "
          "clipboard" % expected)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def run_english(folder, output, host_log, terminal_record):
    """GNOME Files under de_DE.UTF-8: the menu and the host speak English, as there is no German
    catalogue; a terminal preset starts in the chosen folder; Hide takes the item out of the view
    at once; the delete question names the file and cancels by default."""
    title = os.path.basename(folder)

    def cell_named(name):
        found = descendants(nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == name)
        return found[0] if found else None

    wait_for("the file notes.txt in the view", lambda: cell_named("notes.txt"))
    window = wait_for("the Nautilus window", lambda: main_window_id(title))

    def open_menu_on(name, first_entry):
        cell = wait_for("the item " + name, lambda: cell_named(name))
        x, y, width, height = extents(cell)
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x + width // 2),
                        str(y + height // 2), "click", "1"], check=True, timeout=10)
        time.sleep(0.3)
        x, y, width, height = extents(cell)
        right_click(window, x + width // 2, y + height // 2)
        return visible_menu_item(first_entry)

    # The menu in English.
    open_menu_on("notes.txt", "Copy Path")
    for entry in ("Copy File Name", "Hide “notes.txt”", "Open Here With", "New File",
                  "Delete Directly…"):
        visible_menu_item(entry)
    time.sleep(0.5)
    screenshot(output, "english-menu.png")
    close_menus()
    print("ok: under de_DE.UTF-8 the menu is English")

    # The xterm preset, opened on a folder, starts in that folder.
    open_menu_on("projekt", "Copy Path")
    activate(visible_menu_item("Open Here With"))
    xterm = visible_menu_item("xterm")
    time.sleep(0.5)
    screenshot(output, "english-open-here-with.png")
    activate(xterm)
    wait_for("the terminal to start", lambda: os.path.exists(terminal_record))
    with open(terminal_record, encoding="utf-8") as record:
        started_in = record.readline().rstrip("\n")
    expected = os.path.realpath(os.path.join(folder, "projekt"))
    if started_in != expected:
        raise Failure("the terminal started in %r, not in %r" % (started_in, expected))
    close_menus()
    print("ok: the xterm preset started in %s" % started_in)

    # Hide: the item leaves the view without a reload.
    open_menu_on("hide-me.txt", "Copy Path")
    activate(visible_menu_item("Hide “hide-me.txt”"))
    wait_for("hide-me.txt to leave the view", lambda: cell_named("hide-me.txt") is None)
    close_menus()
    time.sleep(0.5)
    screenshot(output, "english-after-hide.png")
    print("ok: Hide took hide-me.txt out of the view without a reload")

    # The delete question: the host's own dialog, naming the file, with Cancel as its default.
    open_menu_on("keep.txt", "Copy Path")
    activate(visible_menu_item("Delete Directly…"))

    def question():
        for window_node in descendants(application("korvane-host"), lambda a: a.getRoleName() in (
                "dialog", "alert", "frame", "window")):
            if "keep.txt" in text_of(window_node):
                return window_node
        return None

    dialog = wait_for("the host's delete question", question)
    for button in ("Cancel", "Delete"):
        if button_labelled(dialog, button) is None and not descendants(
                dialog, lambda a: a.getRoleName() == "push button" and a.name == button):
            raise Failure("the question has no %s button: %r" % (button, text_of(dialog)))
    time.sleep(0.5)
    screenshot(output, "english-delete-question.png")
    dialog_window = wait_for("the question's window", lambda: main_window_id("Korvane"))
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog_window], timeout=10)
    subprocess.run(["xdotool", "key", "--window", dialog_window, "Return"], check=True, timeout=10)
    wait_for("the question to close", lambda: question() is None)
    wait_for("the host to log the cancel", lambda: "Deletion cancelled." in open(
        host_log, encoding="utf-8", errors="replace").read())
    if not os.path.exists(os.path.join(folder, "keep.txt")):
        raise Failure("keep.txt was deleted although the question was cancelled")
    print("ok: the delete question named keep.txt; Return cancelled it and nothing was deleted")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--phase", default="chinese", choices=("chinese", "english"))
    parser.add_argument("--folder", required=True)
    parser.add_argument("--other-folder")
    parser.add_argument("--output", required=True)
    parser.add_argument("--nautilus-log")
    parser.add_argument("--host-pid", type=int)
    parser.add_argument("--host-log")
    parser.add_argument("--terminal-record")
    args = parser.parse_args()
    signal.alarm(150)  # a hard stop below the session's own time-out
    try:
        if args.phase == "english":
            run_english(args.folder, args.output, args.host_log, args.terminal_record)
        else:
            run(args.folder, args.other_folder, args.output, args.nautilus_log, args.host_pid)
    except Failure as failure:
        try:
            screenshot(args.output, "%s-failure.png" % args.phase)
        except Exception:
            pass
        print("nautilus desktop test: FAILED: %s (screen in %s/%s-failure.png, logs beside it)"
              % (failure, args.output, args.phase), file=sys.stderr)
        return 1
    print("nautilus desktop test: %s phase passed; screenshots in %s" % (args.phase, args.output))
    return 0


if __name__ == "__main__":
    sys.exit(main())
