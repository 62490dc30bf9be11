#!/usr/bin/env bash
# Inside the private session bus: the accessibility bus, the host with a known configuration,
# Nautilus on a fresh folder, and the driver. Everything started here is stopped here.
set -euo pipefail
work=$1 host=$2 output=$3
here=$(cd "$(dirname "$0")" && pwd)

# Also written to a file, so that the outer script can stop them if this shell is killed.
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
# No dconf and no translations: settings stay in memory, titles show their Chinese keys.
export GSETTINGS_BACKEND=memory LANG=C.UTF-8 LANGUAGE="" LC_ALL=C.UTF-8
# GTK 4 talks AT-SPI by itself; NO_AT_BRIDGE would only switch GTK 3's bridge off.
export GTK_A11Y=atspi
unset NO_AT_BRIDGE
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

folder="$work/文件夹"
other="$work/另一个文件夹"
mkdir -p "$folder" "$other" "$work/常用"
printf 'a\n' >"$folder/a.txt"
printf 'b\n' >"$folder/b.txt"
printf 'c\n' >"$other/c.txt"

# A terminal for "在此打开", with an icon of the theme.
cat >"$XDG_DATA_HOME/applications/kv-terminal.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=终端
Exec=true
Icon=utilities-terminal
ENTRY

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$output/at-spi.log" 2>&1 &
started $!

{
    "$host" config reset
    "$host" config enable openWith
    "$host" config enable commonDirectories
    "$host" config add-app --name 终端 --bundle-id kv-terminal \
        --path "$XDG_DATA_HOME/applications/kv-terminal.desktop" --passes-directory
    "$host" config add-dir "$work/常用" --name 常用
} >"$output/host-config.log" 2>&1 || {
    echo "nautilus desktop test: FAILED: the host refused the configuration:" >&2
    cat "$output/host-config.log" >&2
    exit 1
}

"$host" serve >"$output/host.log" 2>&1 &
host_pid=$!
started $host_pid
owned=false
for _ in $(seq 100); do
    if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner com.velbrook.korvane 2>/dev/null | grep -q true; then
        owned=true
        break
    fi
    sleep 0.1
done
$owned || { echo "nautilus desktop test: FAILED: the host did not come up" >&2; cat "$output/host.log" >&2; exit 1; }

wait_for_host() {
    local _
    for _ in $(seq 100); do
        if gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.NameHasOwner com.velbrook.korvane 2>/dev/null | grep -q true; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

nautilus --new-window "$folder" >"$output/nautilus.log" 2>&1 &
nautilus_pid=$!
started $nautilus_pid

/usr/bin/python3 "$here/desktop_driver.py" --folder "$folder" --other-folder "$other" --output "$output" \
    --nautilus-log "$output/nautilus.log" --host-pid "$host_pid"

# The same desktop for a German user: GNOME Files in German, and the menu, the host's dialog and
# its texts in English, as there is no German catalogue. The locale is made in the test's own
# folder; GNOME Files and the host start again under it.
nautilus -q >/dev/null 2>&1 || true
wait "$nautilus_pid" 2>/dev/null || true
export LOCPATH="$work/locale"
mkdir -p "$LOCPATH"
localedef -c -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" >"$output/localedef.log" 2>&1 || true
if [ ! -d "$LOCPATH/de_DE.UTF-8" ]; then
    echo "nautilus desktop test: FAILED: cannot make the de_DE.UTF-8 locale (the locales package):" >&2
    cat "$output/localedef.log" >&2
    exit 1
fi
unset LANGUAGE LC_ALL
export LANG=de_DE.UTF-8

german="$work/Ordner"
mkdir -p "$german/projekt"
printf 'notes\n' >"$german/notes.txt"
printf 'hide\n' >"$german/hide-me.txt"
printf 'keep\n' >"$german/keep.txt"
# A terminal under the name of one the host knows: it writes down where it was started, and with
# what.
mkdir -p "$work/bin"
cat >"$work/bin/xterm" <<SCRIPT
#!/bin/sh
{ pwd -P; printf '%s\\n' "\$@"; } >"$work/terminal.tmp" && mv "$work/terminal.tmp" "$work/terminal"
SCRIPT
chmod 755 "$work/bin/xterm"
{
    PATH="$work/bin:$PATH" "$host" config add-app --preset xterm
    "$host" config enable directDelete
} >>"$output/host-config.log" 2>&1 || {
    echo "nautilus desktop test: FAILED: the host refused the configuration:" >&2
    cat "$output/host-config.log" >&2
    exit 1
}
"$host" serve >"$output/host-english.log" 2>&1 &
host_pid=$!
started $host_pid
wait_for_host || { echo "nautilus desktop test: FAILED: the host did not come up again" >&2; cat "$output/host-english.log" >&2; exit 1; }

nautilus --new-window "$german" >"$output/nautilus-english.log" 2>&1 &
started $!

/usr/bin/python3 "$here/desktop_driver.py" --phase english --folder "$german" --output "$output" \
    --host-log "$output/host-english.log" --terminal-record "$work/terminal"
