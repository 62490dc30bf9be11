#!/usr/bin/python3
# SPDX-License-Identifier: MIT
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
import urllib.parse

from kv_desktop import (DOT_FILE, HIDE_ME, Failure, activate, alerts_on_screen, application,
                        button_labelled, check_transient_for, check_unchanged, click_at, clipboard,
                        descendants, gsetting, held, hidden_list,
                        host_is_running, is_button, make_hidden_items_fixture, maximize, on_screen,
                        outcome_after, press, run_driver, screenshot, text_of, title_of, until,
                        wait_for, window_extents, window_id)


def nautilus():
    return application("org.gnome.Nautilus")


def extents(accessible):
    return window_extents(accessible)


def visible_menu_items(title):
    items = descendants(nautilus(), lambda a: a.getRoleName() == "menu item"
                        and title_of(a) == title)
    return [item for item in items if on_screen(item)]


def visible_menu_item(title):
    return wait_for("the menu entry " + repr(title),
                    lambda: next(iter(visible_menu_items(title)), None))


def main_window_id(title):
    return window_id("^%s$" % title)


def right_click(window, x, y):
    click_at(x, y, 3, window)


def right_click_until(window, accessible, title):
    """Right-clicks the middle of accessible until its menu shows the entry title: a window
    busy drawing may drop the click, and a user would click again."""
    def click():
        x, y, width, height = extents(accessible)
        right_click(window, x + width // 2, y + height // 2)
    until("the menu entry " + repr(title), click,
          lambda: next(iter(visible_menu_items(title)), None))
    return visible_menu_item(title)


def close_menus():
    subprocess.run(["xdotool", "key", "Escape"], timeout=30)
    time.sleep(0.3)


# A read that the clipboard's owner leaves waiting this long is a clipboard nobody can read.
CLIPBOARD_READ_TIMEOUT = 5
COPIES_IN_A_ROW = 20


def copy_once(entry, expected):
    """Takes a copy entry once: another program must then read expected from the clipboard, with
    no second copy to make it stick."""
    activate(entry)
    wait_for("%r on the clipboard, read by another program" % expected,
             lambda: clipboard(timeout=CLIPBOARD_READ_TIMEOUT) == expected, timeout=20)


def alternating_copies(open_menu, path, close):
    """Copy Path and Copy File Name by turns, twenty in a row, each read from the clipboard by
    another program before the next: every copy must be readable, and each one changes what the
    clipboard holds, so that a copy that did not take shows as the previous one's text."""
    name = os.path.basename(path)
    for copy in range(1, COPIES_IN_A_ROW + 1):
        title, expected = ("Copy Path", path) if copy % 2 else ("Copy File Name", name)
        open_menu()
        try:
            copy_once(visible_menu_item(title), expected)
        except Failure as failure:
            raise Failure("copy %d of %d (%s): %s" % (copy, COPIES_IN_A_ROW, title, failure))
        if visible_menu_items("Copy Path"):
            close()
    print("ok: %d copies in a row, Copy Path and Copy File Name by turns, each read from the "
          "clipboard by another program at the first copy" % COPIES_IN_A_ROW)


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


def alerts():
    return alerts_on_screen(nautilus(), showing_only=False)


# GNOME Files 43's own setting for hidden items is GTK 4's file chooser key; GTK 3's must stay.
OWN_SETTING = ("org.gtk.gtk4.Settings.FileChooser", "show-hidden")
OTHER_SETTING = ("org.gtk.Settings.FileChooser", "show-hidden")


def cell_now(name):
    return next(iter(descendants(nautilus(), lambda a: a.getRoleName() == "table cell"
                                 and a.name == name and on_screen(a))), None)


def hidden_items(window, folder, output):
    """Hide and Unhide show in the view with no reload by the user, and Show Hidden Items turns on
    GNOME Files' own setting, and no other program's.

    Unhide is seen with hidden items shown, then hidden again with GNOME Files' own key: the
    unhidden file must stay while the file hidden by its name goes."""
    def shows_hidden():
        return gsetting(*OWN_SETTING) == "true"

    def click_alone(name):
        # A click first, so that the menu is of that file alone.
        cell = wait_for("the item " + name, lambda: cell_now(name))
        x, y, width, height = extents(cell)
        click_at(x + width // 2, y + height // 2, 1, window)
        time.sleep(0.3)
        return cell

    make_hidden_items_fixture(folder)
    wait_for(HIDE_ME + " in the view", lambda: cell_now(HIDE_ME))
    if shows_hidden() or cell_now(DOT_FILE):
        raise Failure("hidden items show before Show Hidden Items")
    other = gsetting(*OTHER_SETTING)

    hide = "Hide “%s”" % HIDE_ME
    activate(right_click_until(window, click_alone(HIDE_ME), hide))
    took = outcome_after(HIDE_ME + " to leave the view", lambda: cell_now(HIDE_ME) is None)
    if HIDE_ME not in hidden_list(folder):
        raise Failure(".hidden holds %r" % hidden_list(folder))
    close_menus()
    time.sleep(0.5)
    screenshot(output, "after-hide.png")
    print("ok: Hide took %s out of the view by itself (after %.1f s)" % (HIDE_ME, took))

    view = wait_for("the file view", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table" and on_screen(a))), None))
    x, y, width, height = extents(view)
    click_at(x + width - 20, y + height - 20, 1, window)
    until("the background's menu", lambda: right_click(window, x + width - 20, y + height - 20),
          lambda: visible_menu_items("Show Hidden Items"))
    activate(visible_menu_item("Show Hidden Items"))
    wait_for("GNOME Files' own setting to show hidden items", shows_hidden)
    took = outcome_after("%s and %s in the view" % (DOT_FILE, HIDE_ME),
                         lambda: cell_now(DOT_FILE) and cell_now(HIDE_ME))
    check_unchanged(other, gsetting(*OTHER_SETTING), "GTK 3's file chooser setting")
    print("ok: Show Hidden Items turned on %s %s and the view shows hidden items (after %.1f s); "
          "%s %s stays %s" % (OWN_SETTING + (took,) + OTHER_SETTING + (other,)))

    activate(right_click_until(window, click_alone(HIDE_ME), "Unhide “%s”" % HIDE_ME))
    wait_for(HIDE_ME + " out of .hidden", lambda: HIDE_ME not in hidden_list(folder))
    close_menus()

    def hide_hidden_items():
        subprocess.run(["xdotool", "windowfocus", window], timeout=10)
        subprocess.run(["xdotool", "key", "ctrl+h"], timeout=10)
    until("GNOME Files' own setting to hide hidden items", hide_hidden_items,
          lambda: not shows_hidden())
    took = outcome_after("%s to leave the view and %s to stay" % (DOT_FILE, HIDE_ME),
                         lambda: cell_now(DOT_FILE) is None and cell_now(HIDE_ME))
    print("ok: after Unhide, %s stays in the view with hidden items hidden again (after %.1f s)"
          % (HIDE_ME, took))


def run(folder, other_folder, output, nautilus_log, host_pid):
    started = time.time()
    title = os.path.basename(folder)
    cell = wait_for("the file a.txt in the view", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == "a.txt")), None))
    window = wait_for("the Nautilus window", lambda: main_window_id(title))

    def open_file_menu():
        return right_click_until(window, cell, "Copy Path")

    # A file's menu with each of its submenus, one picture each: GTK slides a submenu in over
    # its parent, so they cannot be seen together.
    for parent, picture in (("Open Here With", "menu-file-open-with.png"),
                            ("New File", "menu-file-new-file.png"),
                            ("Common Folders", "menu-file-directories.png")):
        open_file_menu()
        activate(visible_menu_item(parent))
        wait_for("the page of " + parent, lambda: [
            item for item in descendants(nautilus(), lambda a: a.getRoleName() == "menu item")
            if title_of(item) == parent and on_screen(item) and item.getIndexInParent() == 0])
        time.sleep(0.5)  # let the page finish sliding in before the picture
        screenshot(output, picture)
        close_menus()
        close_menus()

    # "Copy Path" puts the file's path on the clipboard.
    copy_path = open_file_menu()
    time.sleep(0.5)
    screenshot(output, "menu-file.png")
    expected = os.path.join(folder, "a.txt")
    copy_once(copy_path, expected)
    uris = wait_for("the file URL on the clipboard", lambda: clipboard("text/uri-list"))
    if not uris.startswith("file:///") or not uris.rstrip().endswith("/a.txt"):
        raise Failure("text/uri-list holds %r" % uris)
    print("ok: Copy Path put %s on the clipboard" % expected)
    close_menus()
    alternating_copies(open_file_menu, expected, close_menus)

    # The folder background: "New File" ▸ "Text File" has the host create the file.
    before = set(os.listdir(folder))
    view = wait_for("the file view", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "table" and on_screen(a))), None))
    x, y, width, height = extents(view)
    until("the background's menu", lambda: right_click(window, x + width - 20, y + height - 20),
          lambda: visible_menu_items("New File"))
    new_file = visible_menu_item("New File")
    time.sleep(0.5)
    screenshot(output, "menu-background.png")
    activate(new_file)
    text_file = visible_menu_item("Text File")
    time.sleep(0.5)
    screenshot(output, "menu-background-new-file.png")
    activate(text_file)
    created = wait_for("the host to create a text file", lambda: [
        name for name in set(os.listdir(folder)) - before if name.endswith(".txt")])
    if len(created) != 1 or os.path.getsize(os.path.join(folder, created[0])) != 0:
        raise Failure("expected one new empty text file, found %r" % created)
    print("ok: New File ▸ Text File made the host create %s" % created[0])

    # The extension handles an acknowledgement without a word in its log, so what shows that it
    # came in time is the "no answer" alert that does not come: the wait for it is the
    # protocol's three seconds from the click, and the check runs once they are over.
    time.sleep(3.5)
    came_up = alerts()
    if came_up:
        raise Failure("an alert came up after the click: %r" % [a.name for a in came_up])
    print("ok: the host acknowledged the request")

    hidden_items(window, folder, output)
    # Hide and Unhide have GNOME Files load the folder again, which makes its cells anew.
    cell = wait_for("the file a.txt in the view", lambda: cell_now("a.txt"))

    two_windows(folder, other_folder, output, nautilus_log, started, window, cell)

    # Nautilus keeps a selection's menus until the selection changes; when the host goes, the
    # module has it ask again, so the same selection's next menu offers to start the host.
    open_file_menu()
    visible_menu_item("Open Here With")
    close_menus()
    asked = len(menu_request_lines(nautilus_log, started))
    os.kill(host_pid, signal.SIGTERM)
    wait_for("the host to stop", lambda: not host_is_running())
    wait_for("Nautilus to ask for the menus again",
             lambda: len(menu_request_lines(nautilus_log, started)) > asked)
    launch = right_click_until(window, cell, "Launch Korvane")
    print("ok: with the host gone, the same selection's menu offers Launch Korvane")

    # Without the host the menu offers to start it; this machine has no host installed, so the
    # click ends in a modal alert, and the file manager keeps drawing while it is up.
    activate(launch)
    alert = wait_for("an alert", lambda: next(iter(alerts()), None))
    if "Korvane Cannot Be Found" not in text_of(alert):
        raise Failure("the alert says %r" % text_of(alert))
    time.sleep(0.5)
    screenshot(output, "alert-host-missing.png")
    activate(wait_for("the alert's button", lambda: button_labelled(alert, "OK")))
    wait_for("the alert to go away", lambda: not alerts())
    print("ok: Launch Korvane without a host showed Korvane Cannot Be Found until dismissed")

    # Each request was logged: the file's menu with its one item, the background's with none.
    lines = wait_for("the menu-request log lines", lambda: (
        lambda found: found if any("kind=0 选中 1 项" in l for l in found)
        and any("kind=1 选中 0 项" in l for l in found) else None)(
            menu_request_lines(nautilus_log, started)))
    print("ok: %d menu requests logged, e.g. %s" % (len(lines), lines[-1].strip()))


def two_windows(folder, other_folder, output, nautilus_log, started, first_window, first_cell):
    """An entry of a menu built before a second one runs its own menu's action.

    Every Nautilus window keeps menus of its own, built when its selection or folder changes,
    not each time a menu pops up. So: the menu of a.txt in this window, then the menu of c.txt in
    a second window (its "Copy Path" puts c.txt's path on the clipboard), then back to the first
    menu, which no request has built again since: its "Copy Path" must copy a.txt's path.
    """
    def items_menus_built():
        return sum("构建菜单 kind=0" in line for line in menu_request_lines(nautilus_log, started))

    def copy_entries_on_screen():
        return [item for item in descendants(nautilus(), lambda a: a.getRoleName() == "menu item")
                if title_of(item) == "Copy Path" and on_screen(item)]

    def close_menu_in(window):
        # Escape goes to the window with the keyboard focus, which is not necessarily the one
        # whose menu is open.
        for _ in range(3):
            subprocess.run(["xdotool", "windowfocus", window], timeout=10)
            close_menus()
            try:
                wait_for("the menu to close", lambda: not copy_entries_on_screen(), timeout=10)
                return
            except Failure:
                pass
        raise Failure("the menu stays open")

    def open_menu(window, cell):
        # Without a window manager the first click into another window may only focus it; a
        # click on the item that is selected already changes nothing.
        x, y, width, height = extents(cell)
        click_at(x + width // 2, y + height // 2, 1, window)
        time.sleep(0.5)
        return right_click_until(window, cell, "Copy Path")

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
             lambda: items_menus_built() > first_built)
    second_built = items_menus_built()
    time.sleep(0.5)
    screenshot(output, "menu-second-window.png")
    copy_once(copy_path, os.path.join(other_folder, "c.txt"))
    close_menu_in(second_window)

    copy_path = open_menu(first_window, first_cell)
    time.sleep(0.5)
    screenshot(output, "menu-first-window-again.png")
    expected = os.path.join(folder, "a.txt")
    copy_once(copy_path, expected)
    if items_menus_built() != second_built:
        raise Failure("the menu of a.txt was built again after the one of c.txt, so the click "
                      "was not on the older menu")
    close_menu_in(first_window)
    print("ok: Copy Path in the menu of a.txt, built before the menu of c.txt, put %s on the "
          "clipboard" % expected)


def run_german(folder, output, host_log, terminal_record, host):
    """GNOME Files under de_DE.UTF-8: the menu and the host speak German from their catalogues;
    a terminal preset starts in the chosen folder; Hide takes the item out of the view at once;
    the delete question names the file and cancels by default."""
    title = os.path.basename(folder)

    def cell_named(name):
        found = descendants(nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == name)
        return found[0] if found else None

    wait_for("the file notes.txt in the view", lambda: cell_named("notes.txt"))
    window = wait_for("the Nautilus window", lambda: main_window_id(title))

    def open_menu_on(name, first_entry):
        cell = wait_for("the item " + name, lambda: cell_named(name))
        x, y, width, height = extents(cell)
        click_at(x + width // 2, y + height // 2, 1, window)
        time.sleep(0.3)
        return right_click_until(window, cell, first_entry)

    # The menu in German.
    open_menu_on("notes.txt", "Pfad kopieren")
    for entry in ("Dateinamen kopieren", "„notes.txt“ ausblenden", "Hier öffnen mit",
                  "Neue Datei", "Direkt löschen …"):
        visible_menu_item(entry)
    time.sleep(0.5)
    screenshot(output, "german-menu.png")
    close_menus()
    print("ok: under de_DE.UTF-8 the menu is German")

    # The xterm preset, opened on a folder, starts in that folder.
    open_menu_on("projekt", "Pfad kopieren")
    activate(visible_menu_item("Hier öffnen mit"))
    xterm = visible_menu_item("xterm")
    time.sleep(0.5)
    screenshot(output, "german-open-here-with.png")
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
    open_menu_on("hide-me.txt", "Pfad kopieren")
    activate(visible_menu_item("„hide-me.txt“ ausblenden"))
    wait_for("hide-me.txt to leave the view", lambda: cell_named("hide-me.txt") is None)
    close_menus()
    time.sleep(0.5)
    screenshot(output, "german-after-hide.png")
    print("ok: Hide took hide-me.txt out of the view without a reload")

    # The delete question: the host's own dialog, naming the file, with Cancel as its default.
    open_menu_on("keep.txt", "Pfad kopieren")
    activate(visible_menu_item("Direkt löschen …"))

    def question():
        for window_node in descendants(application("korvane-host"), lambda a: a.getRoleName() in (
                "dialog", "alert", "frame", "window")):
            if "keep.txt" in text_of(window_node):
                return window_node
        return None

    dialog = wait_for("the host's delete question", question)
    for button in ("Abbrechen", "Löschen"):
        if button_labelled(dialog, button) is None and not descendants(
                dialog, lambda a: is_button(a) and a.name == button):
            raise Failure("the question has no %s button: %r" % (button, text_of(dialog)))
    time.sleep(0.5)
    screenshot(output, "german-delete-question.png")
    dialog_window = wait_for("the question's window", lambda: main_window_id("Korvane"))
    check_transient_for(dialog_window, window, "the delete question")
    screenshot(output, "dialog-over-window.png")
    print("ok: the delete question is transient for the GNOME Files window")
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog_window], timeout=10)
    subprocess.run(["xdotool", "key", "--window", dialog_window, "Return"], check=True, timeout=10)
    wait_for("the question to close", lambda: question() is None)
    wait_for("the host to log the cancel", lambda: "Löschen abgebrochen." in open(
        host_log, encoding="utf-8", errors="replace").read())
    if not os.path.exists(os.path.join(folder, "keep.txt")):
        raise Failure("keep.txt was deleted although the question was cancelled")
    print("ok: the delete question named keep.txt; Return cancelled it and nothing was deleted")

    menu_fits_screen(open_menu_on, host, output)


def popups_on_screen():
    """The X windows of open popovers (mapped, override-redirect) as (x, y, width, height), and
    the screen's height."""
    root = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True,
                          timeout=30).stdout
    screen = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True,
                            timeout=30).stdout
    height = int(next(line for line in screen.splitlines() if "Height:" in line).split()[-1])
    popups = []
    for line in root.splitlines():
        words = line.split()
        if not words or not words[0].startswith("0x"):
            continue
        info = subprocess.run(["xwininfo", "-id", words[0]], capture_output=True, text=True,
                              timeout=30).stdout
        if "IsViewable" not in info or "Override Redirect State: yes" not in info:
            continue
        fields = {}
        for item in info.splitlines():
            name, _, value = item.strip().partition(":")
            fields[name] = value.strip()
        popups.append(tuple(int(fields[name]) for name in (
            "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))
    return popups, height


def menu_fits_screen(open_menu_on, host, output):
    """With the default configuration the whole menu of a file and of a folder fits the screen:
    every entry lies inside each of its containers (a menu too tall for the screen scrolls, and
    cuts entries off), and the menu's window lies on the screen."""
    result = subprocess.run([host, "config", "reset"], capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure("the host refused config reset: " + result.stdout + result.stderr)
    for name in ("notes.txt", "projekt"):
        # Menus built before the reset are rebuilt once the extension has reread it.
        until("the default configuration's menu of " + name,
              lambda: (close_menus(), open_menu_on(name, "Pfad kopieren")),
              lambda: not visible_menu_items("Hier öffnen mit"), attempts=6)
        time.sleep(0.5)
        items = [item for item in descendants(nautilus(), lambda a: a.getRoleName() == "menu item")
                 if on_screen(item)]
        for item in items:
            ix, iy, iw, ih = extents(item)
            node = item.parent
            while node is not None and node.getRoleName() not in ("frame", "application"):
                try:
                    nx, ny, nw, nh = extents(node)
                except NotImplementedError:
                    # A node with no place on the screen, which can cut nothing off.
                    node = node.parent
                    continue
                if nw > 0 and nh > 0 and not (nx <= ix and ny <= iy and ix + iw <= nx + nw
                                              and iy + ih <= ny + nh):
                    raise Failure("the menu of %s cuts %r off: it lies at %r, its %s at %r"
                                  % (name, item.name, (ix, iy, iw, ih), node.getRoleName(),
                                     (nx, ny, nw, nh)))
                # The popover ends the menu; it lies inside the view it points at, not within.
                node = None if node.getRoleName() == "menu" else node.parent
        top = min(extents(item)[1] for item in items)
        bottom = max(extents(item)[1] + extents(item)[3] for item in items)
        popups, screen_height = popups_on_screen()
        if not popups:
            raise Failure("no window of the menu of %s on the screen" % name)
        for x, y, width, height in popups:
            if y < 0 or y + height > screen_height:
                raise Failure("the menu of %s spans %d to %d on a screen %d high"
                              % (name, y, y + height, screen_height))
        screenshot(output, "default-menu-%s.png" % ("folder" if name == "projekt" else "file"))
        print("ok: with the default configuration the menu of %s has %d entries over %d pixels, "
              "in a window %d pixels high from y=%d, on a screen %d high"
              % (name, len(items), bottom - top, max(p[3] for p in popups),
                 min(p[1] for p in popups), screen_height))
    close_menus()


def run_wayland(folder, output, nautilus_log, host_log):
    """GNOME Files as a Wayland client. A client knows only its own window's coordinates, so the
    window is maximized first and the tree's window coordinates are then the screen's; clicks and
    keys go through the compositor's seat, Alt included."""
    started = time.time() - 1
    frame = wait_for("the Nautilus window", lambda: next(iter(descendants(
        nautilus(), lambda a: a.getRoleName() == "frame"
        and a.name == os.path.basename(folder))), None))
    maximize(frame)

    def cell(name):
        return wait_for("the file %s in the view" % name, lambda: next(iter(descendants(
            nautilus(), lambda a: a.getRoleName() == "table cell" and a.name == name)), None))

    def close():
        press("Escape")
        wait_for("the menu to close", lambda: not visible_menu_items("Copy Path"))

    path = os.path.join(folder, "a.txt")
    copy_path = right_click_until(None, cell("a.txt"), "Copy Path")
    time.sleep(0.5)
    screenshot(output, "wayland-menu.png")
    copy_once(copy_path, path)
    uris = wait_for("the file URL on the Wayland clipboard", lambda: clipboard("text/uri-list"))
    if uris != "file://%s\r\n" % urllib.parse.quote(path):
        raise Failure("text/uri-list holds %r" % uris)
    print("ok: Copy Path put %s on the Wayland clipboard, with its URL as text/uri-list" % path)
    if visible_menu_items("Copy Path"):
        close()
    alternating_copies(lambda: right_click_until(None, cell("a.txt"), "Copy Path"), path, close)

    # Alt pressed after the selection, as a user holds it before opening the menu: the menu
    # planned for the selection without it must be planned again, and the right-click on the
    # item already selected changes no selection.
    plain, alternate = "Delete Directly…", "Delete Directly (No Confirmation)"
    right_click_until(None, cell("b.txt"), plain)
    if visible_menu_items(alternate):
        raise Failure("the menu offers %r without Alt" % alternate)
    close()
    asked = len(menu_request_lines(nautilus_log, started))
    with held("alt"):
        wait_for("GNOME Files to ask for the menus again when Alt went down",
                 lambda: len(menu_request_lines(nautilus_log, started)) > asked)
        right_click_until(None, cell("b.txt"), alternate)
        if visible_menu_items(plain):
            raise Failure("the menu offers %r while Alt is held" % plain)
        time.sleep(0.5)
        screenshot(output, "wayland-menu-alt.png")
    # No Escape while Alt is down: Alt+Escape is the compositor's own key.
    close()
    print("ok: with Alt held on the seat the menu offers %s instead of %s" % (alternate, plain))

    # The host's own question, as a Wayland client of its own.
    activate(right_click_until(None, cell("b.txt"), plain))

    def question():
        for node in descendants(application("korvane-host"), lambda a: a.getRoleName() in (
                "dialog", "alert", "frame", "window")):
            if "b.txt" in text_of(node):
                return node
        return None

    dialog = wait_for("the host's delete question", question)
    time.sleep(0.5)
    screenshot(output, "wayland-delete-question.png")
    activate(wait_for("the question's Cancel button", lambda: button_labelled(dialog, "Cancel")))
    wait_for("the question to close", lambda: question() is None)
    wait_for("the host to log the cancel", lambda: "Deletion cancelled." in open(
        host_log, encoding="utf-8", errors="replace").read())
    if not os.path.exists(os.path.join(folder, "b.txt")):
        raise Failure("b.txt was deleted although the question was cancelled")
    print("ok: the host's delete question came up as a Wayland window; Cancel kept b.txt")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--phase", default="english", choices=("english", "german", "wayland"))
    parser.add_argument("--folder", required=True)
    parser.add_argument("--other-folder")
    parser.add_argument("--output", required=True)
    parser.add_argument("--nautilus-log")
    parser.add_argument("--host-pid", type=int)
    parser.add_argument("--host-log")
    parser.add_argument("--terminal-record")
    parser.add_argument("--host")
    args = parser.parse_args()
    if args.phase == "wayland":
        def body():
            run_wayland(args.folder, args.output, args.nautilus_log, args.host_log)
    elif args.phase == "german":
        def body():
            run_german(args.folder, args.output, args.host_log, args.terminal_record,
                       args.host)
    else:
        def body():
            run(args.folder, args.other_folder, args.output, args.nautilus_log, args.host_pid)
    return run_driver("GNOME Files (%s phase)" % args.phase, args.output, body,
                      "%s-failure.png" % args.phase)


if __name__ == "__main__":
    sys.exit(main())
