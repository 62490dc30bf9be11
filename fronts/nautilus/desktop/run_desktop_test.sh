#!/usr/bin/env bash
# The GNOME Files module in a real Nautilus: an Xvfb display, a private session bus, the
# reference host, and the module copied into Nautilus's extension directory for the run, with its
# catalogues where the module looks for them from there.
# Exits 77 (skipped) with a line saying why when the machine cannot run it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
module="" host="" extension_dir="" output="" sanitize="" catalogues="" module_locale_dir=""
while [ $# -gt 0 ]; do
    case "$1" in
        --module) module=$2 ;;
        --host) host=$2 ;;
        --extension-dir) extension_dir=$2 ;;
        --catalogues) catalogues=$2 ;;
        --module-locale-dir) module_locale_dir=$2 ;;
        --output) output=$2 ;;
        --sanitize) sanitize=$2 ;;
        *) echo "run_desktop_test.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done

skip() {
    echo "nautilus desktop test: SKIPPED: $*"
    exit 77
}

if [ -n "$sanitize" ]; then
    skip "the module is built with -fsanitize=$sanitize, which cannot load into an uninstrumented Nautilus"
fi
for tool in Xvfb nautilus dbus-run-session gdbus xdotool xclip import localedef; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/install-deps)"
done
# Debian's interpreter, whatever python3 comes first on PATH: the bindings live there.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    skip "python3-pyatspi is not installed for /usr/bin/python3 (bash scripts/install-deps)"
fi
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
if [ ! -d "$extension_dir" ] || [ ! -w "$extension_dir" ]; then
    skip "Nautilus's extension directory $extension_dir is not writable (CI runs this as root)"
fi

mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-nautilus-desktop.XXXXXX")
installed="$extension_dir/$(basename "$module")"
had_installed=false
placed_catalogues=()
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
    local placed
    for placed in "${placed_catalogues[@]}"; do
        rm -f "$placed"
        if [ -e "$work/saved-catalogues/$placed" ]; then
            mv "$work/saved-catalogues/$placed" "$placed"
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb chooses a free display and writes its number once it accepts clients.
: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$output/xvfb.log" 2>&1 &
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
# The module's catalogues, each in its language's folder, an installed one kept aside.
for catalogue in "$catalogues"/*/LC_MESSAGES/korvane-finder-sync.mo; do
    [ -f "$catalogue" ] || continue
    language=$(basename "$(dirname "$(dirname "$catalogue")")")
    placed="$module_locale_dir/$language/LC_MESSAGES/korvane-finder-sync.mo"
    if [ -e "$placed" ]; then
        mkdir -p "$work/saved-catalogues/$(dirname "$placed")"
        mv "$placed" "$work/saved-catalogues/$placed"
    fi
    mkdir -p "$(dirname "$placed")"
    cp "$catalogue" "$placed"
    placed_catalogues+=("$placed")
done

rm -f "$output"/menu-*.png "$output"/english-*.png
set +e
session_running=true
DISPLAY="$display" timeout -k 5 330 dbus-run-session -- \
    bash "$here/desktop_session.sh" "$work" "$host" "$output"
status=$?
[ $status -eq 124 ] || [ $status -eq 137 ] || session_running=false
set -e
if $session_running; then
    echo "nautilus desktop test: FAILED: timed out (logs in $output)" >&2
    exit 1
fi
exit $status
