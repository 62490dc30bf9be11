#!/usr/bin/env bash
# Inside the private session bus: the accessibility bus, the host serving a known configuration,
# a watch on the host's events, the settings window and the driver. Everything started here is
# stopped here.
set -euo pipefail
work=$1 settings=$2 host=$3 front=$4 kit_tool=$5 output=$6
here=$(cd "$(dirname "$0")" && pwd)

pids=()
started() {
    pids+=("$1")
    echo "$1" >>"$work/pids"
}
stop_all() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_all EXIT

export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export KORVANE_HOME="$work/korvane"
# Settings in memory, no portal, and the Chinese texts themselves.
export GSETTINGS_BACKEND=memory ADW_DISABLE_PORTAL=1 GTK_USE_PORTAL=0
export LANG=C.UTF-8 LANGUAGE="" LC_ALL=C.UTF-8
export GTK_A11Y=atspi
unset NO_AT_BRIDGE
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# The standard folders the reset configuration lists, and a Templates folder with one file.
mkdir -p "$HOME/Desktop" "$HOME/Documents" "$HOME/模板"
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

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$output/at-spi.log" 2>&1 &
started $!

{
    "$host" config reset
    "$host" config enable openWith
    "$host" config enable commonDirectories
} >"$output/host-config.log" 2>&1 || {
    echo "settings desktop test: FAILED: the host refused the configuration:" >&2
    cat "$output/host-config.log" >&2
    exit 1
}

"$host" serve >"$output/host.log" 2>&1 &
started $!
owned=false
for _ in $(seq 100); do
    if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner com.velbrook.korvane 2>/dev/null | grep -q true; then
        owned=true
        break
    fi
    sleep 0.1
done
$owned || { echo "settings desktop test: FAILED: the host did not come up" >&2; cat "$output/host.log" >&2; exit 1; }

# Every signal on the bus, so the driver can count the configChanged events the window posts.
dbus-monitor --session "type='signal'" >"$work/events.log" 2>&1 &
started $!

"$settings" >"$output/settings.log" 2>&1 &
started $!

config="$KORVANE_HOME/Library/Containers/com.velbrook.korvane.finder-sync/Data/Library/Application Support/Korvane/finder-menu.json"
/usr/bin/python3 "$here/settings_driver.py" --config "$config" --kit-tool "$kit_tool" \
    --front "$front" --events "$work/events.log" --documents "$HOME/Documents" \
    --preset-name "$preset_name" --preset-entry "$XDG_DATA_HOME/applications/$preset_id.desktop" \
    --template "$HOME/模板/报告.odt" --output "$output"
