#!/usr/bin/env bash
# A file manager's front in the real file manager: an Xvfb display, a private session bus, the
# reference host, and the module copied into the file manager's extension folder for the run
# (none of Nemo, Caja and Thunar 4.18 reads modules from a folder named in the environment), or,
# with --qt-plugin-dir, into a private folder on QT_PLUGIN_PATH (Dolphin).
# Exits 77 (skipped) with a line saying why when the machine cannot run it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
name="" program="" app="" module="" host="" extension_dir="" qt_plugin_dir="" output="" sanitize=""
while [ $# -gt 0 ]; do
    case "$1" in
        --name) name=$2 ;;
        --program) program=$2 ;;
        --app) app=$2 ;;
        --module) module=$2 ;;
        --host) host=$2 ;;
        --extension-dir) extension_dir=$2 ;;
        --qt-plugin-dir) qt_plugin_dir=$2 ;;
        --output) output=$2 ;;
        --sanitize) sanitize=$2 ;;
        *) echo "run_desktop_test.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done

skip() {
    echo "$name desktop test: SKIPPED: $*"
    exit 77
}

if [ -n "$sanitize" ]; then
    skip "the module is built with -fsanitize=$sanitize, which cannot load into an uninstrumented $name"
fi
for tool in Xvfb "$program" dbus-run-session gdbus xdotool xclip xprop import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/install-deps)"
done
# Debian's interpreter, whatever python3 comes first on PATH: the bindings live there.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    skip "python3-pyatspi is not installed for /usr/bin/python3 (bash scripts/install-deps)"
fi
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
# Caja ships no extension of its own, so its folder may not be there yet; one made for the run is
# removed afterwards.
made_extension_dir=""
if [ -z "$qt_plugin_dir" ] && [ ! -e "$extension_dir" ]; then
    made_extension_dir=$extension_dir
    while [ ! -e "$(dirname "$made_extension_dir")" ]; do
        made_extension_dir=$(dirname "$made_extension_dir")
    done
    mkdir -p "$extension_dir" 2>/dev/null || made_extension_dir=""
fi
if [ -z "$qt_plugin_dir" ] && { [ ! -d "$extension_dir" ] || [ ! -w "$extension_dir" ]; }; then
    skip "$name's extension folder $extension_dir is not writable (CI runs this as root)"
fi

mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-$program-desktop.XXXXXX")
if [ -n "$qt_plugin_dir" ]; then
    extension_dir="$work/plugins/$qt_plugin_dir"
    mkdir -p "$extension_dir"
    export QT_PLUGIN_PATH="$work/plugins"
fi
installed="$extension_dir/$(basename "$module")"
had_installed=false
xvfb_pid=""
session_running=false

cleanup() {
    local pid
    # Only a session that was cut short leaves its processes behind.
    if $session_running && [ -f "$work/pids" ]; then
        while read -r pid; do
            kill -9 "$pid" 2>/dev/null || true
        done <"$work/pids"
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -f "$installed"
    if $had_installed; then
        mv "$work/installed-module.so" "$installed"
    fi
    # From the extension folder up to the first folder the run made, each only if empty.
    if [ -n "$made_extension_dir" ]; then
        local dir=$extension_dir
        while rmdir "$dir" 2>/dev/null && [ "$dir" != "$made_extension_dir" ]; do
            dir=$(dirname "$dir")
        done
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display and writes its number once it accepts clients.
: >"$work/display"
# -noreset: the accessibility bus set on the root window must outlive the client that set it.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$output/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb could not start (see $output/xvfb.log)"
display=":$(tr -d '[:space:]' <"$work/display")"

# Another copy of the module (an installed one) would be loaded beside this one.
if [ -e "$installed" ]; then
    mv "$installed" "$work/installed-module.so"
    had_installed=true
fi
cp "$module" "$installed"

# The session's environment is set before the bus starts, so that the services it activates
# (the file manager's helpers) live in the run's folder too. No dconf and no translations:
# settings stay in memory, titles show their Chinese keys.
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache"
export KORVANE_HOME="$work/korvane"
export GSETTINGS_BACKEND=memory LANG=C.UTF-8 LANGUAGE="" LC_ALL=C.UTF-8 GTK_USE_PORTAL=0
unset NO_AT_BRIDGE GTK_MODULES
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# Icons in menus, as a user who wants them sets it: Nemo and Thunar draw them only then.
mkdir -p "$XDG_CONFIG_HOME/gtk-3.0"
printf '[Settings]\ngtk-menu-images=true\n' >"$XDG_CONFIG_HOME/gtk-3.0/settings.ini"

rm -f "$output"/menu-*.png
set +e
session_running=true
DISPLAY="$display" timeout -k 5 150 dbus-run-session -- \
    bash "$here/desktop_session.sh" "$work" "$host" "$output" "$name" "$program" "$app"
status=$?
[ $status -eq 124 ] || [ $status -eq 137 ] || session_running=false
set -e
if $session_running; then
    echo "$name desktop test: FAILED: timed out (logs in $output)" >&2
    exit 1
fi
exit $status
