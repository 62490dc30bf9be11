#!/usr/bin/env bash
# Inside the private session bus: the accessibility bus, the host with a known configuration,
# the file manager on a fresh folder, and the driver. Everything started here is stopped here.
set -euo pipefail
work=$1 host=$2 output=$3 name=$4 program=$5 app=$6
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

folder="$work/文件夹"
mkdir -p "$folder" "$work/常用"
printf 'a\n' >"$folder/a.txt"
printf 'b\n' >"$folder/b.txt"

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
if [ "$program" = dolphin ]; then
    # Qt 5.15's bridge does not get onto the accessibility bus that the session bus names here;
    # it does onto the one named on the display's root window, which the launcher leaves unset.
    a11y=""
    for _ in $(seq 50); do
        a11y=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.a11y.Bus.GetAddress 2>/dev/null | sed -n "s/^('\(.*\)',)$/\1/p")
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y"
    # Qt asks the registry once at start-up without starting it, so it is started first.
    gdbus call --address "$a11y" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/accessible/root --method org.freedesktop.DBus.Peer.Ping \
        >/dev/null
    # Accessibility switched on, as a screen reader does.
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
fi

{
    "$host" config reset
    "$host" config enable openWith
    "$host" config enable commonDirectories
    "$host" config add-app --name 终端 --bundle-id kv-terminal \
        --path "$XDG_DATA_HOME/applications/kv-terminal.desktop" --passes-directory
    "$host" config add-dir "$work/常用" --name 常用
} >"$output/host-config.log" 2>&1 || {
    echo "$name desktop test: FAILED: the host refused the configuration:" >&2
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
$owned || { echo "$name desktop test: FAILED: the host did not come up" >&2; cat "$output/host.log" >&2; exit 1; }

case "$program" in
    caja) "$program" --no-desktop "$folder" >"$output/$program.log" 2>&1 & ;;
    dolphin) "$program" --new-window "$folder" >"$output/$program.log" 2>&1 & ;;
    *) "$program" "$folder" >"$output/$program.log" 2>&1 & ;;
esac
started $!

driver=gtk3_driver.py
[ "$program" = dolphin ] && driver=dolphin_driver.py
/usr/bin/python3 "$here/$driver" --name "$name" --app "$app" \
    --window-title "^$(basename "$folder")( - .*)?\$" --folder "$folder" --output "$output" \
    --host-pid "$host_pid"
