#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives a GTK 3 file manager (Nemo, Caja, Thunar) through its accessibility tree.

The file manager shows the folder in its list view (Ctrl+2 in all three), whose rows are table
cells with extents on the screen; the right-clicks go there with xdotool. Menu entries are found
by their titles and activated through their AT-SPI action.
"""

import argparse
import os
import signal
import subprocess
import sys
import time
import urllib.parse

import pyatspi

from kv_desktop import (DOT_FILE, HIDE_ME, Failure, activate, alerts_on_screen, application,
                        button_labelled, cancel_delete_question, check_copied_urls,
                        check_unchanged, click_at, copy_until_it_sticks, descendants,
                        file_chooser_settings, gsetting, hidden_list, host_is_running, key,
                        make_hidden_items_fixture, outcome_after, run_driver, screen_extents,
                        screenshot, showing, text_of, until, wait_for, window_id, xfconf_property)

# Each submenu with an entry it must hold, and the picture taken while it is open.
SUBMENUS = (("Open Here With", "Terminal", "menu-file-open-with.png"),
            ("New File", "Text File", "menu-file-new-file.png"),
            ("Common Folders", "常用", "menu-file-directories.png"))


class FileManager:
    def __init__(self, app_name, window_title, folder, output):
        self.app_name = app_name
        self.window_title = window_title
        self.folder = folder
        self.output = output

    def app(self):
        return application(self.app_name)

    def entries(self, title):
        return [entry for entry in descendants(self.app(), lambda a: a.name == title and
                                               a.getRoleName() in ("menu item", "menu"))
                if showing(entry)]

    def entry(self, title):
        return wait_for("the menu entry " + repr(title),
                        lambda: next(iter(self.entries(title)), None))

    def cell_now(self, name):
        return next(iter(
            cell for cell in descendants(self.app(), lambda a: a.getRoleName() == "table cell"
                                         and a.name == name) if showing(cell)), None)

    def cell(self, name):
        return wait_for("the row of " + name, lambda: self.cell_now(name))

    def close_menus(self):
        for _ in range(3):
            key(self.window, "Escape")
            if not self.entries("Copy Path") and not self.entries("New File"):
                return
        raise Failure("the menu stays open")

    def right_click(self, accessible):
        # On the name itself: Nemo takes a click on the empty rest of a row for the background.
        x, y, width, height = screen_extents(accessible)
        click_at(x + min(12, width // 2), y + height // 2, 3)

    def start(self):
        self.window = wait_for("the window of " + self.folder, lambda: window_id(self.window_title))
        # The list view, whose rows the accessibility tree shows as table cells. A window that
        # has just been mapped may not take the key yet, so it is pressed again until it does.
        until("the list view", lambda: key(self.window, "ctrl+2"), lambda: self.cell_now("a.txt"))

    def selected(self, *names):
        cells = [self.cell_now(name) for name in names]
        return all(cell is not None and cell.getState().contains(pyatspi.STATE_SELECTED)
                   for cell in cells)


def check_submenus(fm):
    for parent, child, picture in SUBMENUS:
        activate(fm.entry(parent))
        fm.entry(child)
        time.sleep(0.5)
        screenshot(fm.output, picture)
    print("ok: the menu offers the submenus " + ", ".join(parent for parent, _, _ in SUBMENUS))


def check_dialog_over_window(fm):
    """A host dialog about a click stands over the window the menu came from: Delete Directly's
    question, on a file made for it, which Cancel leaves in place."""
    path = os.path.join(fm.folder, "keep.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write("keep\n")
    fm.close_menus()
    until("the entry Delete Directly…", lambda: fm.right_click(fm.cell("keep.txt")),
          lambda: next(iter(fm.entries("Delete Directly…")), None))
    activate(fm.entry("Delete Directly…"))
    cancel_delete_question(path, fm.window, fm.output, os.path.join(fm.output, "host.log"))
    print("ok: the delete question was transient for the file manager's window; Cancel kept "
          "keep.txt")


# Whether the file manager shows hidden items, as its own store holds it.
SHOWS_HIDDEN = {
    "nemo": lambda: gsetting("org.nemo.preferences", "show-hidden-files") == "true",
    "caja": lambda: gsetting("org.mate.caja.preferences", "show-hidden-files") == "true",
    "thunar": lambda: xfconf_property("thunar", "/last-show-hidden") == "true",
}

# How a user hides hidden items again: Ctrl+H, except in Caja, whose Ctrl+H is the window's alone
# and leaves the preference its windows follow, which its preferences window changes.
HIDE_HIDDEN = {
    "caja": lambda fm: subprocess.run(["gsettings", "set", "org.mate.caja.preferences",
                                       "show-hidden-files", "false"], timeout=30),
}


def hidden_items(fm):
    """Hide and Unhide show in the view with no reload by the user, and Show Hidden Items turns on
    the file manager's own setting, and no other program's.

    Unhide is seen with hidden items shown, then hidden again with the file manager's own key:
    the unhidden file must stay while the file hidden by its name goes, which it does only once
    the view has taken in the changed list."""
    shows_hidden = SHOWS_HIDDEN[fm.app_name]
    make_hidden_items_fixture(fm.folder)
    fm.cell(HIDE_ME)
    if shows_hidden() or fm.cell_now(DOT_FILE):
        raise Failure("hidden items show before Show Hidden Items")
    choosers = file_chooser_settings()

    fm.right_click(fm.cell(HIDE_ME))
    activate(fm.entry("Hide “%s”" % HIDE_ME))
    took = outcome_after(HIDE_ME + " to leave the view", lambda: fm.cell_now(HIDE_ME) is None)
    if HIDE_ME not in hidden_list(fm.folder):
        raise Failure(".hidden holds %r" % hidden_list(fm.folder))
    time.sleep(0.5)
    screenshot(fm.output, "after-hide.png")
    print("ok: Hide took %s out of the view by itself (after %.1f s)" % (HIDE_ME, took))

    rows = [screen_extents(cell) for cell in descendants(
        fm.app(), lambda a: a.getRoleName() == "table cell" and showing(a))]
    x, _, width, height = screen_extents(fm.cell("a.txt"))
    below = max(top + row_height for _, top, _, row_height in rows) + height * 2
    click_at(x + width // 2, below, 1)
    click_at(x + width // 2, below, 3)
    activate(fm.entry("Show Hidden Items"))
    wait_for("the file manager's own setting to show hidden items", shows_hidden)
    took = outcome_after("%s and %s in the view" % (DOT_FILE, HIDE_ME),
                         lambda: fm.cell_now(DOT_FILE) and fm.cell_now(HIDE_ME))
    check_unchanged(choosers, file_chooser_settings(), "GTK's file chooser setting")
    print("ok: Show Hidden Items turned on %s's own setting and the view shows hidden items "
          "(after %.1f s); GTK's file chooser settings stay %r" % (fm.app_name, took, choosers))

    fm.right_click(fm.cell(HIDE_ME))
    activate(fm.entry("Unhide “%s”" % HIDE_ME))
    wait_for(HIDE_ME + " out of .hidden", lambda: HIDE_ME not in hidden_list(fm.folder))
    hide_hidden = HIDE_HIDDEN.get(fm.app_name, lambda fm: key(fm.window, "ctrl+h"))
    until("the file manager's own setting to hide hidden items", lambda: hide_hidden(fm),
          lambda: not shows_hidden())
    took = outcome_after("%s to leave the view and %s to stay" % (DOT_FILE, HIDE_ME),
                         lambda: fm.cell_now(DOT_FILE) is None and fm.cell_now(HIDE_ME))
    print("ok: after Unhide, %s stays in the view with hidden items hidden again (after %.1f s)"
          % (HIDE_ME, took))


def run(fm):
    fm.start()
    a_txt, b_txt = (os.path.join(fm.folder, name) for name in ("a.txt", "b.txt"))
    a_url, b_url = ("file://" + urllib.parse.quote(path) for path in (a_txt, b_txt))

    def open_file_menu():
        fm.right_click(fm.cell("a.txt"))
        return fm.entry("Copy Path")

    # A file's menu, with its submenus.
    open_file_menu()
    time.sleep(0.5)
    screenshot(fm.output, "menu-file.png")
    check_submenus(fm)
    fm.close_menus()

    # "Copy Path" puts the path on the clipboard, as text and as the file manager's own copy does.
    copy_until_it_sticks(open_file_menu, a_txt, fm.close_menus)
    check_copied_urls([a_url])
    print("ok: Copy Path put %s on the clipboard, with its URL as copied files" % a_txt)
    fm.close_menus()

    # Several files: both rows selected, the menu of the selection copies both paths.
    until("both rows selected", lambda: key(fm.window, "ctrl+a"),
          lambda: fm.selected("a.txt", "b.txt"))

    def open_selection_menu():
        fm.right_click(fm.cell("b.txt"))
        return fm.entry("Copy Path")

    copy_until_it_sticks(open_selection_menu, a_txt + "\n" + b_txt, fm.close_menus)
    check_copied_urls([a_url, b_url])
    print("ok: Copy Path on two selected files put both paths on the clipboard")
    fm.close_menus()

    # The folder background: "New File" ▸ "Text File" has the host create the file.
    before = set(os.listdir(fm.folder))
    x, y, width, height = screen_extents(fm.cell("b.txt"))
    click_at(x + width // 2, y + height * 4, 1)  # below the rows: the selection goes
    wait_for("the selection to go", lambda: not any(
        fm.selected(name) for name in ("a.txt", "b.txt")))
    click_at(x + width // 2, y + height * 4, 3)
    activate(fm.entry("New File"))
    text_file = fm.entry("Text File")
    time.sleep(0.5)
    screenshot(fm.output, "menu-background-new-file.png")
    activate(text_file)
    created = wait_for("the host to create a text file", lambda: [
        name for name in set(os.listdir(fm.folder)) - before if name.endswith(".txt")])
    if len(created) != 1 or os.path.getsize(os.path.join(fm.folder, created[0])) != 0:
        raise Failure("expected one new empty text file, found %r" % created)
    print("ok: New File ▸ Text File on the background made the host create %s" % created[0])

    # The host acknowledged the request: no alert once the wait for its answer is over.
    time.sleep(4)
    alerts = alerts_on_screen(fm.app())
    if alerts:
        raise Failure("an alert came up after the click: %r" % [a.name for a in alerts])
    print("ok: the host acknowledged the request")
    check_dialog_over_window(fm)

    hidden_items(fm)

    # Without the host the menu offers to start it; there is no host to start here, so the click
    # ends in the host's alert, modal over the window, until its button dismisses it.
    os.kill(fm.host_pid, signal.SIGTERM)
    wait_for("the host to stop", lambda: not host_is_running())
    fm.close_menus()

    def open_launch_menu():
        fm.right_click(fm.cell("a.txt"))
        return fm.entry("Launch Korvane")

    launch = wait_for("Launch Korvane in the file's menu", lambda: open_launch_menu() or None)
    activate(launch)
    alert = wait_for("an alert", lambda: next(iter(alerts_on_screen(fm.app())), None))
    if "Korvane Cannot Be Found" not in text_of(alert):
        raise Failure("the alert says %r" % text_of(alert))
    time.sleep(0.5)
    screenshot(fm.output, "alert-host-missing.png")
    activate(wait_for("the alert's button", lambda: button_labelled(alert, "OK")))
    wait_for("the alert to go away", lambda: not alerts_on_screen(fm.app()))
    print("ok: Launch Korvane without a host showed Korvane Cannot Be Found until dismissed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--name", required=True, help="the file manager, for messages")
    parser.add_argument("--app", required=True, help="its name in the accessibility tree")
    parser.add_argument("--window-title", required=True, help="xdotool pattern of its window")
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--host-pid", required=True, type=int)
    args = parser.parse_args()
    fm = FileManager(args.app, args.window_title, args.folder, args.output)
    fm.host_pid = args.host_pid
    return run_driver(args.name, args.output, lambda: run(fm), "menu-failure.png")


if __name__ == "__main__":
    sys.exit(main())
