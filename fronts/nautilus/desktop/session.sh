#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# GNOME Files' desktop test inside the private session bus: the accessibility bus, the host with
# a known configuration, Nautilus on a fresh folder, and the driver, in English (the session's
# C.UTF-8); then the same for a German user. With the argument "wayland" (under wayland.sh):
# GNOME Files as a Wayland client, its clipboard, the Alt key on the compositor's seat and the
# host's dialog.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/desktop/session.sh
source "$here/../../../testing/desktop/session.sh"
kv_settings_on_disk

folder="$work/文件夹"
other="$work/另一个文件夹"
mkdir -p "$folder" "$other"
printf 'a\n' >"$folder/a.txt"
printf 'b\n' >"$folder/b.txt"
printf 'c\n' >"$other/c.txt"

kv_start_accessibility

if [ "${1:-}" = wayland ]; then
    kv_host config reset
    kv_host config enable directDelete
    kv_start_host "$output/host.log"
    nautilus --new-window "$folder" >"$output/nautilus.log" 2>&1 &
    started $!
    kv_driver "$here/desktop_driver.py" --phase wayland --folder "$folder" --output "$output" \
        --nautilus-log "$output/nautilus.log" --host-log "$output/host.log"
    exit
fi

kv_start_menu_host

nautilus --new-window "$folder" >"$output/nautilus.log" 2>&1 &
nautilus_pid=$!
started $nautilus_pid

kv_driver "$here/desktop_driver.py" --folder "$folder" --other-folder "$other" \
    --output "$output" --nautilus-log "$output/nautilus.log" --host-pid "$host_pid"

# The same desktop for a German user: GNOME Files, the menu, the host's dialog and its texts in
# German, from the catalogues. The locale is made in the test's own folder; GNOME Files and the
# host start again under it.
nautilus -q >/dev/null 2>&1 || true
wait "$nautilus_pid" 2>/dev/null || true
export LOCPATH="$work/locale"
mkdir -p "$LOCPATH"
localedef -c -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" >"$output/localedef.log" 2>&1 || true
[ -d "$LOCPATH/de_DE.UTF-8" ] ||
    kv_fail "cannot make the de_DE.UTF-8 locale (the locales package): $(cat "$output/localedef.log")"
unset LANGUAGE LC_ALL
export LANG=de_DE.UTF-8

german="$work/Ordner"
mkdir -p "$german/projekt"
printf 'notes\n' >"$german/notes.txt"
printf 'hide\n' >"$german/hide-me.txt"
printf 'keep\n' >"$german/keep.txt"
# A terminal under the name of one the host knows: it writes down where it was started, and with
# what.
cat >"$work/bin/xterm" <<SCRIPT
#!/bin/sh
{ pwd -P; printf '%s\\n' "\$@"; } >"$work/terminal.tmp" && mv "$work/terminal.tmp" "$work/terminal"
SCRIPT
chmod 755 "$work/bin/xterm"
kv_host config add-app --preset xterm
kv_host config enable directDelete
kv_start_host "$output/host-german.log"

nautilus --new-window "$german" >"$output/nautilus-german.log" 2>&1 &
started $!

kv_driver "$here/desktop_driver.py" --phase german --folder "$german" --output "$output" \
    --host-log "$output/host-german.log" --terminal-record "$work/terminal" --host "$host"
