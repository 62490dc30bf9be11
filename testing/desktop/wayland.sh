#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A desktop test's session under a Wayland compositor instead of X: mutter as a headless
# compositor on the private session bus, with PipeWire for its screen casts (the screenshots),
# then the session script with every toolkit told to be a Wayland client. Mutter runs without
# Xwayland, so a program that fell back to X would find no display and fail.
#   wayland.sh WIDTHxHEIGHT SESSION-SCRIPT [SESSION-ARGUMENTS...]
set -euo pipefail
size=$1 session=$2
shift 2
# shellcheck source=testing/desktop/session.sh
source "$(cd "$(dirname "$0")" && pwd)/session.sh"

unset DISPLAY
export WAYLAND_DISPLAY=kv-wayland
mutter --headless --wayland --no-x11 --virtual-monitor "$size" --wayland-display "$WAYLAND_DISPLAY" \
    >"$output/mutter.log" 2>&1 &
mutter_pid=$!
started "$mutter_pid"
# The deadline only guards against a hang: the compositor is up once its socket is there and
# its remote-desktop interface is on the bus.
ready() {
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && gdbus call --session --dest org.freedesktop.DBus \
        --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.NameHasOwner \
        org.gnome.Mutter.RemoteDesktop 2>/dev/null | grep -q true
}
for _ in $(seq 600); do
    ready && break
    kill -0 "$mutter_pid" 2>/dev/null || break
    sleep 0.1
done
ready || kv_fail "mutter did not come up as a Wayland compositor: $(cat "$output/mutter.log")"

# PipeWire with its session manager, which links a screen cast's stream to its reader.
pipewire >"$output/pipewire.log" 2>&1 &
started $!
wireplumber >"$output/wireplumber.log" 2>&1 &
started $!

export GDK_BACKEND=wayland QT_QPA_PLATFORM=wayland KV_DESKTOP_DISPLAY=wayland
# The same for what the bus starts on demand (KDE's helpers), whose environment is the bus's.
gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.UpdateActivationEnvironment \
    "{'DISPLAY': '', 'WAYLAND_DISPLAY': '$WAYLAND_DISPLAY', 'GDK_BACKEND': 'wayland',
      'QT_QPA_PLATFORM': 'wayland'}" >/dev/null
set +e
bash "$session" "$@"
status=$?
set -e
exit $status
