#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives Dolphin through Qt's accessibility bridge.

Qt 5 leaves popup menus out of the application's children, so a context menu is reached the way
a screen reader reaches it: after the right-click the test presses Down, and the menu entry that
takes the focus is announced with its menu as parent. Submenus are children of their entries.
Files are cells or items of the view, with screen extents, which is where the right-clicks go.
"""

import argparse
import os
import signal
import subprocess
import sys
import time
import urllib.parse

import pyatspi
from gi.repository import GLib

from kv_desktop import (DOT_FILE, HIDE_ME, STEP_TIMEOUT, WAYLAND, Failure, activate,
                        alerts_on_screen, application, button_labelled, cancel_delete_question,
                        check_copied_urls, check_unchanged, click_at, copy_until_it_sticks,
                        descendants, file_chooser_settings, held, hidden_list, host_is_running,
                        make_hidden_items_fixture, outcome_after, press, run_driver,
                        screen_extents, screenshot, text_of, until, wait_for, window_id)


class Dolphin:
    def __init__(self, folder, output):
        self.folder = folder
        self.output = output
        self.focused = []
        pyatspi.Registry.registerEventListener(self._on_focus, "object:state-changed:focused")

    def _on_focus(self, event):
        if event.detail1 and event.source is not None:
            self.focused.append(event.source)

    def app(self):
        return application("dolphin")

    def cell(self, name):
        def probe():
            cells = descendants(self.app(), lambda a: a.getRoleName() in ITEM_ROLES
                                and a.name == name)
            cells = [c for c in cells if screen_extents(c)[2] > 0]
            return cells[0] if cells else None
        return wait_for("the file " + name + " in the view", probe)

    def _drain(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def _menu_after(self, action, timeout=STEP_TIMEOUT):
        """The context menu that action() opens, reached with the Down key.

        Dolphin's own entries are actions it shares with its menu bar, and Qt names the first
        menu that showed an action as its parent; the extension has its entries described anew
        for each menu that shows them, so the menu is taken from the first of them that takes
        the focus.
        """
        self._drain()
        action()
        time.sleep(0.7)
        self._drain()
        self.focused.clear()
        # Down until an entry of the extension takes the focus; Qt's menus wrap around, and a
        # busy machine takes its time to open one.
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            press("Down")
            self._drain()
            for item in self.focused:
                try:
                    if item.getRoleName() == "menu item" and item.name in OWN_TITLES:
                        return item.parent
                except Exception:  # the tree changes under us while menus open and close
                    pass
        raise Failure("no menu with the extension's entries took the focus")

    def menu_on(self, accessible):
        # On the name, below the icon: a click on an empty icon is one on the background.
        x, y, width, height = screen_extents(accessible)
        return self._menu_after(lambda: click_at(x + width // 2, y + height - 12, 3))

    def menu_at(self, x, y):
        return self._menu_after(lambda: click_at(x, y, 3))

    def cell_now(self, name):
        cells = descendants(self.app(), lambda a: a.getRoleName() in ITEM_ROLES
                            and a.name == name)
        return next(iter(c for c in cells if screen_extents(c)[2] > 0), None)


    def select_by_keys(self, name):
        """Selects the file name as a user does without a pointer: by typing its name."""
        cell = self.cell(name)
        until(name + " selected", lambda: press(*name),
              lambda: cell.getState().contains(pyatspi.STATE_SELECTED))

    def menu_of_selection(self, timeout=STEP_TIMEOUT):
        """The menu that the Menu key opens for the selection."""
        return self._menu_after(lambda: press("Menu"), timeout)

    def check_menu_with_alt(self, name, check, attempts=3):
        """Selects the file name, opens its menu with Alt held on the seat and hands the menu to
        check() while Alt is still down.

        Dolphin asks for the menu when it pops up, so Alt goes down before the Menu key, after
        the name is typed (Alt with a letter is a menu bar's key); no Escape while Alt is down:
        Alt+Escape is the compositor's own key. Dolphin 25.04 was seen to close such a menu as it
        opened it, before any event from the compositor, when the Menu key came right after Alt:
        the keys come a moment apart, as a user's do, and a menu that closed is asked for again,
        as a user would."""
        for attempt in range(1, attempts + 1):
            self.select_by_keys(name)
            with held("alt"):
                time.sleep(1)
                try:
                    menu = self.menu_of_selection(STEP_TIMEOUT / attempts)
                except Failure:
                    if attempt == attempts:
                        raise
                    print("note: no menu with Alt held after attempt %d; again" % attempt)
                    continue
                check(menu)
                return

    def menu_by_keys(self, name):
        self.select_by_keys(name)
        return self.menu_of_selection()

    def focused_entry(self):
        """The name of the menu entry that took the focus last, or None."""
        for item in reversed(self.focused):
            try:
                if item.getRoleName() == "menu item":
                    return item.name
            except Exception:  # an entry of a menu that has closed since
                pass
        return None

    def choose(self, menu, title):
        """Takes the entry title of the open menu as a user without a pointer does: Down until
        it has the focus, then Return.

        Under Wayland the entry's accessible action is no such choice: Qt 6 carries it out but
        leaves the menu open, and while the menu holds its grab no other client gets the keyboard
        focus, so wl-paste waits in vain to read the clipboard that the entry filled."""
        entry(menu, title)
        # Qt's menus wrap around; twice round is room for a focus event that comes late.
        for _ in range(2 * menu.childCount + 2):
            self._drain()
            if self.focused_entry() == title:
                press("Return")
                return
            press("Down")
        raise Failure("%r did not take the focus" % title)

    def close_menus(self):
        for _ in range(3):
            press("Escape")


def entries(menu):
    children = (menu.getChildAtIndex(i) for i in range(menu.childCount))
    return {child.name: child for child in children if child is not None}


def entry(menu, title):
    found = entries(menu).get(title)
    if found is None:
        raise Failure("the menu has no %r, only %r" % (title, sorted(entries(menu))))
    return found


def submenu_of(item):
    for i in range(item.childCount):
        child = item.getChildAtIndex(i)
        if child.getRoleName() in ("popup menu", "menu"):
            return child
    raise Failure("%r has no submenu" % item.name)


# What the view's files are: Dolphin 22 shows them as the cells of a table, Dolphin 24 and later
# as the items of a list.
ITEM_ROLES = ("table cell", "list item")
SUBMENUS = (("Open Here With", "Terminal"), ("New File", "Text File"),
            ("Common Folders", "常用"))
# Any of these taking the focus tells the extension's menu from Dolphin's own.
OWN_TITLES = {"Copy Path", "Copy File Name", "Open Here With", "New File", "Common Folders",
              "Delete Directly…", "Show Hidden Items", "Launch Korvane"}


def check_dialog_over_window(dolphin):
    """A host dialog about a click stands over the window the menu came from: Delete Directly's
    question, on a file made for it, which Cancel leaves in place."""
    window = window_id("^%s" % os.path.basename(dolphin.folder))
    path = os.path.join(dolphin.folder, "keep.txt")
    with open(path, "w", encoding="utf-8") as out:
        out.write("keep\n")
    activate(entry(dolphin.menu_on(dolphin.cell("keep.txt")), "Delete Directly…"))
    cancel_delete_question(path, window, dolphin.output,
                           os.path.join(dolphin.output, "host.log"))
    print("ok: the delete question was transient for the Dolphin window; Cancel kept keep.txt")


def view_properties(folder):
    """What Dolphin stored of the folder's view: its view properties, in the folder's attributes
    or in a .directory file (in the folder, among Dolphin's data, or the one for all folders)."""
    data = os.environ.get("XDG_DATA_HOME", os.path.expanduser("~/.local/share"))
    found = []
    try:
        found.append(os.getxattr(folder, "user.kde.fm.viewproperties#1").decode("utf-8", "replace"))
    except OSError:
        pass
    paths = [os.path.join(folder, ".directory")]
    # Dolphin's own copies, where the folder's attributes cannot hold them (tmpfs before Linux
    # 6.6): below view_properties, by the folder's path (22.12) or otherwise (25.04).
    for top, _, files in os.walk(os.path.join(data, "dolphin", "view_properties")):
        paths += [os.path.join(top, name) for name in files if name == ".directory"]
    for path in paths:
        try:
            with open(path, encoding="utf-8", errors="replace") as stored:
                found.append(stored.read())
        except OSError:
            pass
    return "\n".join(found)


def dolphin_version():
    words = subprocess.run(["dolphin", "--version"], capture_output=True, text=True, timeout=30,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.split()
    return words[-1] if words else "?"


def stores_view_properties_at_once():
    """Dolphin 22.12 writes a folder's view properties as they change; 25.04 was not seen to
    write them while the folder is shown, so there only what the view shows can be checked."""
    try:
        return int(dolphin_version().split(".")[0]) < 24
    except ValueError:
        return True


def shows_hidden(folder):
    return "HiddenFilesShown=true" in view_properties(folder)


def hidden_items(dolphin):
    """Hide and Unhide show in the view with no reload by the user, and Show Hidden Items turns on
    Dolphin's own view setting, and no other program's.

    Unhide is seen with hidden items shown, then hidden again with Dolphin's own key: the
    unhidden file must stay while the file hidden by its name goes."""
    folder = dolphin.folder
    make_hidden_items_fixture(folder)
    dolphin.cell(HIDE_ME)
    if shows_hidden(folder) or dolphin.cell_now(DOT_FILE):
        raise Failure("hidden items show before Show Hidden Items")
    choosers = file_chooser_settings()

    def menu_on_alone(name):
        # A click first, so that the menu is of that file alone and not of what was selected.
        x, y, width, height = screen_extents(dolphin.cell(name))
        click_at(x + width // 2, y + height - 12, 1)
        time.sleep(0.5)
        return dolphin.menu_on(dolphin.cell(name))

    activate(entry(menu_on_alone(HIDE_ME), "Hide “%s”" % HIDE_ME))
    took = outcome_after(HIDE_ME + " to leave the view", lambda: dolphin.cell_now(HIDE_ME) is None)
    if HIDE_ME not in hidden_list(folder):
        raise Failure(".hidden holds %r" % hidden_list(folder))
    time.sleep(0.5)
    screenshot(dolphin.output, "after-hide.png")
    print("ok: Hide took %s out of the view by itself (after %.1f s)" % (HIDE_ME, took))

    x, y, width, height = screen_extents(dolphin.cell("a.txt"))
    click_at(x + width // 2, y + height * 3, 1)
    time.sleep(0.5)
    menu = dolphin.menu_at(x + width // 2, y + height * 3)
    activate(entry(menu, "Show Hidden Items"))
    if stores_view_properties_at_once():
        wait_for("Dolphin's view properties to show hidden items", lambda: shows_hidden(folder))
    else:
        print("note: Dolphin %s keeps the folder's view properties to itself while it shows the "
              "folder; only the view is checked" % dolphin_version())
    took = outcome_after("%s and %s in the view" % (DOT_FILE, HIDE_ME),
                         lambda: dolphin.cell_now(DOT_FILE) and dolphin.cell_now(HIDE_ME))
    check_unchanged(choosers, file_chooser_settings(), "GTK's file chooser setting")
    print("ok: Show Hidden Items turned on Dolphin's own view setting and the view shows hidden "
          "items (after %.1f s); GTK's file chooser settings stay %r" % (took, choosers))
    dolphin.close_menus()

    activate(entry(menu_on_alone(HIDE_ME), "Unhide “%s”" % HIDE_ME))
    wait_for(HIDE_ME + " out of .hidden", lambda: HIDE_ME not in hidden_list(folder))
    dolphin.close_menus()
    if stores_view_properties_at_once():
        until("Dolphin's view properties to hide hidden items",
              lambda: subprocess.run(["xdotool", "key", "ctrl+h"], timeout=10),
              lambda: not shows_hidden(folder))
    else:
        until("Dolphin's view to hide hidden items",
              lambda: subprocess.run(["xdotool", "key", "ctrl+h"], timeout=10),
              lambda: dolphin.cell_now(DOT_FILE) is None)
    took = outcome_after("%s to leave the view and %s to stay" % (DOT_FILE, HIDE_ME),
                         lambda: dolphin.cell_now(DOT_FILE) is None and dolphin.cell_now(HIDE_ME))
    print("ok: after Unhide, %s stays in the view with hidden items hidden again (after %.1f s)"
          % (HIDE_ME, took))


def run(dolphin, host_pid):
    wait_for("the Dolphin window", lambda: window_id("^%s" % os.path.basename(dolphin.folder)))
    a_txt, b_txt = (os.path.join(dolphin.folder, name) for name in ("a.txt", "b.txt"))
    a_url, b_url = ("file://" + urllib.parse.quote(path) for path in (a_txt, b_txt))

    menu = dolphin.menu_on(dolphin.cell("a.txt"))
    for parent, child in SUBMENUS:
        entry(submenu_of(entry(menu, parent)), child)
    time.sleep(0.5)
    screenshot(dolphin.output, "menu-file.png")
    print("ok: the menu offers the submenus " + ", ".join(parent for parent, _ in SUBMENUS))
    dolphin.close_menus()

    copy_until_it_sticks(lambda: entry(dolphin.menu_on(dolphin.cell("a.txt")), "Copy Path"),
                         a_txt, dolphin.close_menus)
    check_copied_urls([a_url])
    print("ok: Copy Path put %s on the clipboard, with its URL as copied files" % a_txt)
    dolphin.close_menus()

    subprocess.run(["xdotool", "key", "ctrl+a"], timeout=10)
    time.sleep(0.5)
    copy_until_it_sticks(lambda: entry(dolphin.menu_on(dolphin.cell("b.txt")), "Copy Path"),
                         a_txt + "\n" + b_txt, dolphin.close_menus)
    check_copied_urls([a_url, b_url])
    print("ok: Copy Path on two selected files put both paths on the clipboard")
    dolphin.close_menus()

    # The background: below the files, where nothing is.
    before = set(os.listdir(dolphin.folder))
    x, y, width, height = screen_extents(dolphin.cell("a.txt"))
    click_at(x + width // 2, y + height * 3, 1)
    time.sleep(0.5)
    menu = dolphin.menu_at(x + width // 2, y + height * 3)
    if "Copy Path" in entries(menu):
        raise Failure("the background's menu offers Copy Path, as if the folder were selected")
    text_file = entry(submenu_of(entry(menu, "New File")), "Text File")
    time.sleep(0.5)
    screenshot(dolphin.output, "menu-background.png")
    activate(text_file)
    created = wait_for("the host to create a text file", lambda: [
        name for name in set(os.listdir(dolphin.folder)) - before if name.endswith(".txt")])
    if len(created) != 1 or os.path.getsize(os.path.join(dolphin.folder, created[0])) != 0:
        raise Failure("expected one new empty text file, found %r" % created)
    print("ok: New File ▸ Text File on the background made the host create %s" % created[0])
    dolphin.close_menus()

    time.sleep(4)
    if alerts_on_screen(dolphin.app()):
        raise Failure("an alert came up after the click")
    print("ok: the host acknowledged the request")
    check_dialog_over_window(dolphin)

    # A folder, and files with a folder: KIO offers a plugin only for the MIME types its metadata
    # names, and a selection of files and folders has no common type, so both are shown here.
    os.mkdir(os.path.join(dolphin.folder, "sub"))
    menu = dolphin.menu_on(dolphin.cell("sub"))
    entry(menu, "Copy Path")
    time.sleep(0.5)
    screenshot(dolphin.output, "menu-folder.png")
    print("ok: a folder's menu offers Copy Path")
    dolphin.close_menus()
    subprocess.run(["xdotool", "key", "ctrl+a"], timeout=10)
    time.sleep(0.5)
    menu = dolphin.menu_on(dolphin.cell("sub"))
    entry(menu, "Copy Path")
    time.sleep(0.5)
    screenshot(dolphin.output, "menu-files-and-folder.png")
    print("ok: the menu of files and a folder selected together offers Copy Path")
    dolphin.close_menus()

    hidden_items(dolphin)

    os.kill(host_pid, signal.SIGTERM)
    wait_for("the host to stop", lambda: not host_is_running())
    launch = entry(dolphin.menu_on(dolphin.cell("a.txt")), "Launch Korvane")
    activate(launch)
    alert = wait_for("an alert", lambda: next(iter(alerts_on_screen(dolphin.app())), None))
    if "Korvane Cannot Be Found" not in text_of(alert) + " " + alert.name:
        raise Failure("the alert says %r" % (text_of(alert) or alert.name))
    time.sleep(0.5)
    screenshot(dolphin.output, "alert-host-missing.png")
    activate(wait_for("the alert's button", lambda: button_labelled(alert, "OK")))
    wait_for("the alert to go away", lambda: not alerts_on_screen(dolphin.app()))
    print("ok: Launch Korvane without a host showed Korvane Cannot Be Found until dismissed")


def run_wayland(dolphin, host_log):
    """Dolphin as a Wayland client: no pointer, and no screen coordinates in the accessibility
    tree, so files are chosen by typing their names and menus opened with the Menu key, which the
    compositor sends to the window with the keyboard focus; Alt is held on the compositor's
    seat. Entries are taken with Down and Return (see Dolphin.choose)."""
    wait_for("the Dolphin window", lambda: descendants(dolphin.app(), lambda a: a.getRoleName(
    ) == "frame" and a.name.startswith(os.path.basename(dolphin.folder))))
    a_txt = os.path.join(dolphin.folder, "a.txt")
    copy_until_it_sticks(lambda: dolphin.menu_by_keys("a.txt"), a_txt, dolphin.close_menus,
                         choose=lambda menu: dolphin.choose(menu, "Copy Path"))
    check_copied_urls(["file://" + urllib.parse.quote(a_txt)])
    print("ok: Copy Path put %s on the Wayland clipboard, with its URL as text/uri-list" % a_txt)
    dolphin.close_menus()

    plain, alternate = "Delete Directly…", "Delete Directly (No Confirmation)"
    menu = dolphin.menu_by_keys("b.txt")
    entry(menu, plain)
    if alternate in entries(menu):
        raise Failure("the menu offers %r without Alt" % alternate)
    dolphin.close_menus()

    def with_alt(menu):
        entry(menu, alternate)
        if plain in entries(menu):
            raise Failure("the menu offers %r while Alt is held" % plain)
        time.sleep(0.5)
        screenshot(dolphin.output, "wayland-menu-alt.png")

    dolphin.check_menu_with_alt("b.txt", with_alt)
    dolphin.close_menus()
    print("ok: with Alt held on the seat the menu offers %s instead of %s" % (alternate, plain))

    # The host's own question, as a Wayland client of its own.
    menu = dolphin.menu_by_keys("b.txt")
    time.sleep(0.5)
    screenshot(dolphin.output, "wayland-menu.png")
    dolphin.choose(menu, plain)

    def question():
        for node in descendants(application("korvane-host"), lambda a: a.getRoleName() in (
                "dialog", "alert", "frame", "window")):
            if "b.txt" in text_of(node):
                return node
        return None

    dialog = wait_for("the host's delete question", question)
    time.sleep(0.5)
    screenshot(dolphin.output, "wayland-delete-question.png")
    activate(wait_for("the question's Cancel button", lambda: button_labelled(dialog, "Cancel")))
    wait_for("the question to close", lambda: question() is None)
    wait_for("the host to log the cancel", lambda: "Deletion cancelled." in open(
        host_log, encoding="utf-8", errors="replace").read())
    if not os.path.exists(os.path.join(dolphin.folder, "b.txt")):
        raise Failure("b.txt was deleted although the question was cancelled")
    print("ok: the host's delete question came up as a Wayland window; Cancel kept b.txt")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--host-pid", required=True, type=int)
    parser.add_argument("--host-log")
    args, _ = parser.parse_known_args()
    if WAYLAND:
        return run_driver("Dolphin on Wayland", args.output, lambda: run_wayland(
            Dolphin(args.folder, args.output), args.host_log), "wayland-failure.png")
    return run_driver("Dolphin", args.output, lambda: run(Dolphin(args.folder, args.output),
                                                          args.host_pid), "menu-failure.png")


if __name__ == "__main__":
    sys.exit(main())
