#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first process of a desktop test's private namespace (run.sh starts it). Mounts made here
# are seen by this namespace only and vanish with it: the test's own extension folder over the
# system one, its catalogues over the system's, its host in place of an installed one. Then the
# display (Xvfb, or for a Wayland session nothing yet: wayland.sh starts the compositor on the
# session bus), the environment, and the session script on a private session bus.
set -euo pipefail
work=$1 output=$2 name=$3 screen=$4 session=$5 against=$6 host=$7 module=$8 extension_dir=$9
catalogues=${10} locale_dir=${11} session_timeout=${12} display=${13}
shift 13
here=$(cd "$(dirname "$0")" && pwd)

fail() {
    echo "$name desktop test: FAILED: $*" >&2
    exit 1
}

# What the namespace lays over system folders is kept in memory, where device nodes (the
# overlay's marks for hidden files) can always be made.
layers="$work/layers"
mkdir -p "$layers"
mount -t tmpfs kv-desktop "$layers"
layer_count=0
new_layer() {
    layer_count=$((layer_count + 1))
    layer="$layers/$layer_count"
    mkdir -p "$layer"
}

# Lays the files of $2 over the folder $1, read-only; a character device 0/0 in $2 hides the
# file of its name.
shadow() {
    mount -t overlay kv-desktop -o "lowerdir=$2:$1" "$1"
}

# Makes the folder $1 exist in the namespace: a folder the system lacks is laid over its nearest
# existing parent, which stays as it is otherwise.
ensure_folder() {
    local parent=$1
    [ -d "$parent" ] && return
    while [ ! -e "$parent" ]; do
        parent=$(dirname "$parent")
    done
    new_layer
    mkdir -p "$layer/${1#"$parent"/}"
    shadow "$parent" "$layer"
}

# The file manager's extension folder holds the test's module and nothing else: no installed
# copy of it, no module that something else left there. The installed module stays the file
# the package put there; only the rest of the folder is hidden.
if [ -n "$module" ] && [ "$against" = installed ]; then
    new_layer
    for other in "$extension_dir"/* "$extension_dir"/.[!.]*; do
        [ -e "$other" ] || [ -L "$other" ] || continue
        [ "$other" = "$module" ] || mknod "$layer/$(basename "$other")" c 0 0
    done
    shadow "$extension_dir" "$layer"
elif [ -n "$module" ]; then
    ensure_folder "$extension_dir"
    mkdir -p "$work/extensions"
    cp "$module" "$work/extensions/"
    mount --bind "$work/extensions" "$extension_dir"
fi

# The build's catalogues where the module looks for them, and no installed catalogue of the
# system's own domains beside them.
if [ -n "$catalogues" ]; then
    ensure_folder "$locale_dir"
    new_layer
    for catalogue in "$catalogues"/*/LC_MESSAGES/*.mo; do
        [ -f "$catalogue" ] || continue
        relative=${catalogue#"$catalogues"/}
        mkdir -p "$layer/$(dirname "$relative")"
        cp "$catalogue" "$layer/$relative"
    done
    for installed in "$locale_dir"/*/LC_MESSAGES/korvane*.mo; do
        [ -e "$installed" ] || continue
        relative=${installed#"$locale_dir"/}
        [ -e "$layer/$relative" ] && continue
        mkdir -p "$layer/$(dirname "$relative")"
        mknod "$layer/$relative" c 0 0
    done
    shadow "$locale_dir" "$layer"
fi

# An installed host, started by its path or its name, is the test's host.
mkdir -p "$work/bin"
if [ -n "$host" ] && [ "$against" = build ]; then
    ln -s "$host" "$work/bin/korvane-host"
    for installed in /usr/bin/korvane-host /usr/local/bin/korvane-host; do
        [ -e "$installed" ] && mount --bind "$host" "$installed"
    done
fi

# Every process left in this mount namespace (services the bus started, whatever a cut-short
# session left), then the display, stopped so that it removes its socket and lock in /tmp.
xvfb_pid=""
namespace=$(readlink /proc/self/ns/mnt)
stop_all() {
    local entry pid
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        # unshare, this script's parent, entered the namespace before it forked this script.
        [ "$pid" = $$ ] || [ "$pid" = "$PPID" ] || [ "$pid" = "$xvfb_pid" ] && continue
        [ "$(readlink "$entry/ns/mnt" 2>/dev/null)" = "$namespace" ] && kill -9 "$pid" 2>/dev/null
    done
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap stop_all EXIT
session_command=(bash "$session")
if [ "$display" = x11 ]; then
    # Xvfb chooses a free display and writes its number once it accepts clients. -noreset: what a
    # client sets on the root window (Qt's accessibility bus) outlives that client.
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$work/display" \
        >"$output/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start (see $output/xvfb.log)"
    DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
    # Without a window manager a toplevel sits where its program put it; with one
    # (KV_DESKTOP_WINDOW_MANAGER=openbox, say) the test sees the places a user's desktop chooses.
    if [ -n "${KV_DESKTOP_WINDOW_MANAGER:-}" ]; then
        command -v "$KV_DESKTOP_WINDOW_MANAGER" >/dev/null ||
            fail "the window manager $KV_DESKTOP_WINDOW_MANAGER is not installed"
        DISPLAY=$DISPLAY "$KV_DESKTOP_WINDOW_MANAGER" >"$output/window-manager.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 300); do
            DISPLAY=$DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
                break
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        DISPLAY=$DISPLAY xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
            fail "$KV_DESKTOP_WINDOW_MANAGER did not start (see $output/window-manager.log)"
    fi
else
    # The compositor needs the session bus, so it starts inside it, before the session script.
    DISPLAY=""
    size=${screen%x*}
    session_command=(bash "$here/wayland.sh" "$size" "$session")
fi

# The session's environment is set before the bus starts, so that the services it activates
# (the file manager's helpers) live in the run's folder too. Settings stay in memory, no portal,
# and the C locale, whose texts are English.
export DISPLAY HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export KORVANE_HOME="$work/korvane"
# No FUSE mount of the virtual file system in the run's runtime folder.
export GVFS_DISABLE_FUSE=1
export GSETTINGS_BACKEND=memory GTK_USE_PORTAL=0 ADW_DISABLE_PORTAL=1
export LANG=C.UTF-8 LANGUAGE="" LC_ALL=C.UTF-8
# GTK 4 talks AT-SPI by itself; NO_AT_BRIDGE would switch GTK 3's bridge off.
export GTK_A11Y=atspi
# GTK 4 draws with cairo: its GL renderer on Xvfb is Mesa's software rasteriser, whose frames of
# a spinner took GNOME Files' main loop whole on two cores (80 % of a core, the frames due
# before the last was done), so the folder's loading, which waits for an idle loop, never ended.
export GSK_RENDERER=cairo
unset NO_AT_BRIDGE GTK_MODULES DBUS_SESSION_BUS_ADDRESS
export PATH="$work/bin:$PATH" PYTHONPATH="$here" PYTHONUNBUFFERED=1
export KV_DESKTOP_NAME=$name KV_DESKTOP_HOST=$host KV_DESKTOP_WORK=$work KV_DESKTOP_OUTPUT=$output
export KV_DESKTOP_AGAINST=$against KV_DESKTOP_SCREEN=$screen
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# An installed host's or settings window's desktop entry is shadowed by one that deletes it, as
# a user hides an application: the extension must not find a host to start.
for id in com.velbrook.korvane com.velbrook.korvane-settings; do
    printf '[Desktop Entry]\nType=Application\nName=%s\nHidden=true\n' "$id" \
        >"$XDG_DATA_HOME/applications/$id.desktop"
done

set +e
timeout -k 5 "$session_timeout" dbus-run-session -- "${session_command[@]}" "$@"
status=$?
set -e
case $status in
    124 | 137) fail "timed out (logs in $output)" ;;
esac
exit $status
