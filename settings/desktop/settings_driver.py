#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Drives the settings window through its accessibility tree, as a user would.

Each step changes one thing, waits for the window's save, and checks three things: the file,
read back through the kit tool, holds the configuration before the step with exactly that change;
the window announced one more configChanged event on the bus; and the terminal front, run against
the serving host, shows the changed menu. Every wait is bounded.
"""

import argparse
import copy
import json
import os
import subprocess
import time
import sys

import pyatspi

import kv_desktop
from kv_desktop import Failure, activate, applications, descendants, on_screen, wait_for


def settings_app():
    for app in applications():
        if app is not None and "korvane" in (app.name or "").lower():
            return app
    return None


# Roles are compared as values, not by their names: at-spi2-core 2.56 renamed several (a push
# button is a "button" there).
ROLES = {
    "push button": pyatspi.ROLE_PUSH_BUTTON,
    "toggle button": pyatspi.ROLE_TOGGLE_BUTTON,
    "page tab": pyatspi.ROLE_PAGE_TAB,
    "menu item": pyatspi.ROLE_MENU_ITEM,
    "check box": pyatspi.ROLE_CHECK_BOX,
    "label": pyatspi.ROLE_LABEL,
    # Older at-spi2-core has no switch role; GTK then gives a switch another of these.
    "switch": getattr(pyatspi, "ROLE_SWITCH", pyatspi.ROLE_TOGGLE_BUTTON),
}


def widget(name, roles):
    wanted = {ROLES[role] for role in roles}

    def probe():
        found = descendants(settings_app(),
                            lambda a: a.name == name and a.getRole() in wanted)
        found = [a for a in found if on_screen(a)]
        return found[0] if found else None
    return wait_for("%s %r" % ("/".join(roles), name), probe)


def click(name):
    activate(widget(name, ("push button", "toggle button", "page tab", "menu item")))


def toggle(name):
    activate(widget(name, ("toggle button", "switch", "check box")))


def read_config(options):
    result = subprocess.run([options.kit_tool, "config", "read", options.config],
                            capture_output=True, text=True, timeout=10)
    if result.returncode != 0:
        raise Failure("finder-menu-kit config read failed: " + result.stderr)
    return json.loads(result.stdout)


def events(options):
    with open(options.events, encoding="utf-8", errors="replace") as log:
        return log.read().count("configChanged")


def front_menu(options, *paths):
    result = subprocess.run([options.front, "menu"] + list(paths), capture_output=True,
                            text=True, timeout=30)
    if result.returncode != 0:
        raise Failure("the front printed no menu: " + result.stderr)
    return result.stdout


def screenshot(options, name, title="^Korvane"):
    # A picture for the documentation, not a check: a moment for the page to draw what it shows.
    time.sleep(1.5)
    try:
        window = kv_desktop.window_id(title, visible_only=True)
    except Failure:
        return  # a picture for the documentation, not a check
    kv_desktop.screenshot(options.output, "settings-%s.png" % name, window)


def step(options, title, act, change, menu_check):
    before = read_config(options)
    announced = events(options)
    act()
    # The window saves once per change; wait until the file is no longer the old one.
    after = wait_for("the save of: " + title,
                     lambda: (lambda c: c if c != before else None)(read_config(options)))
    # A new record's id is the window's to choose; `change` may take it from `after`.
    expected = copy.deepcopy(before)
    change(expected, after)
    if after != expected:
        raise Failure("%s: the file holds\n%s\nnot\n%s" % (
            title, json.dumps(after, ensure_ascii=False, indent=1),
            json.dumps(expected, ensure_ascii=False, indent=1)))
    wait_for("the configChanged event of: " + title, lambda: events(options) > announced)
    menu = front_menu(options, os.path.join(options.documents, "a.txt"))
    if not menu_check(menu):
        raise Failure("%s: the front's menu does not show it:\n%s" % (title, menu))
    print("settings desktop test: %s: saved, announced, in the menu" % title)


def is_on(switch):
    states = switch.getState()
    return states.contains(pyatspi.STATE_CHECKED) or states.contains(pyatspi.STATE_PRESSED)


def follows_the_command_line(options):
    """The command line turns Delete Directly on while the window is open: the window shows it
    without being asked, and its next save keeps it (see the step after this one)."""
    if is_on(widget("Delete Directly", ("toggle button", "switch", "check box"))):
        raise Failure("Delete Directly is on before the command line turns it on")
    result = subprocess.run([options.host, "config", "enable", "directDelete"],
                            capture_output=True, text=True, timeout=30)
    if result.returncode != 0:
        raise Failure("korvane-host config enable directDelete failed: " + result.stderr)
    wait_for("the window to show Delete Directly on", lambda: is_on(
        widget("Delete Directly", ("toggle button", "switch", "check box"))) or None)
    print("settings desktop test: the window shows what the command line changed")


def terminal_opens_in(options, folder):
    """The terminal just added, chosen on a folder, starts there: the host runs it in the folder
    and tells it the folder too."""
    result = subprocess.run(
        [options.front, "click", "--path", "Open Here With/" + options.preset_name, folder],
        capture_output=True, text=True, timeout=30)
    if result.returncode != 0 or "acknowledged" not in result.stdout.split():
        raise Failure("the click on %s was not acknowledged: %s%s"
                      % (options.preset_name, result.stdout, result.stderr))
    wait_for("the terminal to start", lambda: os.path.exists(options.terminal_record))
    with open(options.terminal_record, encoding="utf-8") as record:
        started_in, *arguments = record.read().splitlines()
    expected = os.path.realpath(folder)
    if started_in != expected or arguments != ["--working-directory=" + folder]:
        raise Failure("the terminal started in %r with %r, not in %r with its folder"
                      % (started_in, arguments, expected))
    print("settings desktop test: %s opened in %s" % (options.preset_name, started_in))


def main():
    parser = argparse.ArgumentParser()
    for option in ("config", "kit-tool", "front", "events", "documents", "preset-name",
                   "preset-entry", "preset-program", "terminal-record", "template", "output",
                   "host"):
        parser.add_argument("--" + option, required=True)
    options = parser.parse_args()
    return kv_desktop.run_driver("settings", options.output, lambda: run(options))


def run(options):
    wait_for("the settings window", settings_app)
    widget("Copy Path", ("toggle button", "switch", "check box"))
    screenshot(options, "actions")
    if "Copy Path" not in front_menu(options, os.path.join(options.documents, "a.txt")):
        raise Failure("the menu before the test has no Copy Path")

    follows_the_command_line(options)

    def copy_path_off(config, after):
        config["disabledActions"].append("copyPath")
    step(options, "turn copyPath off", lambda: toggle("Copy Path"), copy_path_off,
         lambda menu: "Copy Path" not in menu and "Copy File Name" in menu)

    click("Open Here With")
    def add_preset():
        click("Add Known Application…")
        click("Add “%s”" % options.preset_name)
    # The terminal is stored as the host's own preset gives it: its program, told the folder.
    def preset_change(config, after):
        config["apps"].append({"id": after["apps"][-1]["id"]} if after["apps"] else {})
        config["apps"][-1].update({
            "name": options.preset_name,
            "bundleID": os.path.basename(options.preset_entry)[:-len(".desktop")],
            "path": options.preset_program, "arguments": ["--working-directory={dir}"],
            "environment": {}, "passesDirectory": True, "opensNewInstance": False,
            "showsInMenu": True, "showsOnToolbar": True})
    step(options, "add the preset terminal " + options.preset_name, add_preset, preset_change,
         lambda menu: options.preset_name in menu)
    screenshot(options, "apps")
    terminal_opens_in(options, options.documents)

    click("New File")
    def add_template():
        # The list has rows, so the ways to add are in the group header's menu.
        click("Add File Type")
        click("Add from Templates…")
        click("Add “报告”")
    def template_change(config, after):
        config["newFileTypes"].append({
            "id": after["newFileTypes"][-1]["id"], "name": "报告", "fileExtension": "odt",
            "templatePath": options.template, "baseName": "报告", "isEnabled": True})
    step(options, "add the template type 报告", add_template, template_change,
         lambda menu: "报告" in menu)
    screenshot(options, "new-file")

    click("Common Folders")
    def folders_change(config, after):
        names = [d["name"] for d in config["directories"]]
        if names[:2] != ["Desktop", "Documents"]:
            raise Failure("the standard folders are %r" % names)
        config["directories"][0], config["directories"][1] = (
            config["directories"][1], config["directories"][0])
    def folders_in_menu(menu):
        return 0 <= menu.find("Documents") < menu.find("Desktop")
    step(options, "move Desktop below Documents", lambda: click("Move “Desktop” down"),
         folders_change, folders_in_menu)
    screenshot(options, "folders")

    # A refusal is shown in place and nothing reaches the file.
    click("Open Here With")
    before = read_config(options)
    click("Add Application")
    click("Add Custom Program…")
    save = widget("Save", ("push button",))
    activate(save)
    widget("The name cannot be empty", ("label",))
    screenshot(options, "refused", "^Add a Custom Program$")
    click("Cancel")
    if read_config(options) != before:
        raise Failure("a refused application changed the file")
    print("settings desktop test: an empty name is refused in place; the file is unchanged")


if __name__ == "__main__":
    sys.exit(main())
