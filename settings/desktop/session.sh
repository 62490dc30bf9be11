#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The settings window's desktop test inside the private session bus: the accessibility bus, the
# host serving a known configuration, a watch on the host's events, the settings window and the
# driver.
#   session.sh SETTINGS-WINDOW TERMINAL-FRONT KIT-TOOL
set -euo pipefail
settings=$1 front=$2 kit_tool=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/desktop/session.sh
source "$here/../../testing/desktop/session.sh"
if [ "$KV_DESKTOP_AGAINST" = installed ]; then
    settings=/usr/bin/korvane-settings front=/usr/bin/korvane-finder-sync
    kit_tool=/usr/bin/finder-menu-kit
fi

# The standard folders the reset configuration lists, and a Templates folder with one file.
mkdir -p "$HOME/Desktop" "$HOME/Documents" "$HOME/模板"
# shellcheck disable=SC2016 # $HOME is the file's own word for the home folder
printf 'XDG_DESKTOP_DIR="$HOME/Desktop"\nXDG_DOCUMENTS_DIR="$HOME/Documents"\nXDG_TEMPLATES_DIR="$HOME/模板"\n' \
    >"$XDG_CONFIG_HOME/user-dirs.dirs"
printf 'template\n' >"$HOME/模板/报告.odt"
printf 'a\n' >"$HOME/Documents/a.txt"

# The first terminal of the Linux preset table, installed under its desktop-entry id.
preset_id=org.gnome.Console
preset_name="GNOME Console"
cat >"$XDG_DATA_HOME/applications/$preset_id.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=$preset_name
Exec=true
Icon=utilities-terminal
Categories=System;TerminalEmulator;
ENTRY
# Its program, on PATH as the preset names it: it writes down where it was started, and with
# what.
preset_program="$work/bin/kgx"
cat >"$preset_program" <<SCRIPT
#!/bin/sh
{ pwd -P; printf '%s\\n' "\$@"; } >"$work/terminal.tmp" && mv "$work/terminal.tmp" "$work/terminal"
SCRIPT
chmod 755 "$preset_program"

kv_start_accessibility
kv_host config reset
kv_host config enable openWith
kv_host config enable commonDirectories
kv_start_host "$output/host.log"

# Every signal on the bus, so the driver can count the configChanged events the window posts.
dbus-monitor --session "type='signal'" >"$work/events.log" 2>&1 &
started $!

"$settings" >"$output/settings.log" 2>&1 &
started $!

config="$KORVANE_HOME/Library/Containers/com.velbrook.korvane.finder-sync/Data/Library/Application Support/Korvane/finder-menu.json"
kv_driver "$here/settings_driver.py" --config "$config" --kit-tool "$kit_tool" \
    --front "$front" --events "$work/events.log" --documents "$HOME/Documents" \
    --preset-name "$preset_name" --preset-entry "$XDG_DATA_HOME/applications/$preset_id.desktop" \
    --preset-program "$preset_program" --terminal-record "$work/terminal" \
    --template "$HOME/模板/报告.odt" --output "$output" --host "$host"
