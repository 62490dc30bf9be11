#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A GTK 3 or KDE file manager's desktop test inside the private session bus: the accessibility
# bus, the host with a known configuration, the file manager on a fresh folder, and the driver.
#   session.sh PROGRAM ACCESSIBLE-NAME
set -euo pipefail
program=$1 app=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=testing/desktop/session.sh
source "$here/../../testing/desktop/session.sh"
kv_settings_on_disk

folder="$work/文件夹"
mkdir -p "$folder"
printf 'a\n' >"$folder/a.txt"
printf 'b\n' >"$folder/b.txt"

# Icons in menus, as a user who wants them sets it: Nemo and Thunar draw them only then.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-menu-images=true\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"

kv_start_accessibility
if [ "$program" = dolphin ]; then
    # Qt 5.15's bridge does not get onto the accessibility bus that the session bus names here;
    # it does onto the one named on the display's root window, which the launcher leaves unset.
    a11y=""
    for _ in $(seq 300); do
        a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p")
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    [ -n "$a11y" ] || kv_fail "the accessibility bus did not come up"
    # (Under Wayland it asks the session bus, there being no root window.)
    if [ "${KV_DESKTOP_DISPLAY:-}" != wayland ]; then
        xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y"
    fi
    # Qt asks the registry once at start-up without starting it, so it is started first.
    gdbus call --address "$a11y" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/accessible/root --method org.freedesktop.DBus.Peer.Ping \
        >/dev/null
    # Accessibility switched on, as a screen reader does.
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
fi

kv_start_menu_host directDelete

case "$program" in
    caja) "$program" --no-desktop "$folder" >"$output/$program.log" 2>&1 & ;;
    dolphin) "$program" --new-window "$folder" >"$output/$program.log" 2>&1 & ;;
    *) "$program" "$folder" >"$output/$program.log" 2>&1 & ;;
esac
started $!

driver=(gtk3_driver.py)
[ "$program" = dolphin ] && driver=(dolphin_driver.py --host-log "$output/host.log")
kv_driver "$here/${driver[0]}" "${driver[@]:1}" --name "$KV_DESKTOP_NAME" --app "$app" \
    --window-title "^$(basename "$folder")( - .*)?\$" --folder "$folder" --output "$output" \
    --host-pid "$host_pid"
