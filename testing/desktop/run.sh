#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One desktop test: a private mount and process namespace (namespace.sh) holding an Xvfb display,
# a private session bus and the test's own session script. Nothing installed on the machine takes
# part, and nothing outside the test's folders changes: the file manager's extension folder, the
# locale folder and any installed host are shadowed by the test's own inside the namespace only.
# Exits 77 (skipped) with a line saying why when the machine cannot run it.
#
# With KV_DESKTOP_AGAINST=installed the test runs against what the packages installed instead:
# the module in the file manager's extension folder (every other file there hidden), the
# installed catalogues, /usr/bin/korvane-host, and the session script's installed programs.
# What is missing then fails the test rather than skipping it.
#
#   run.sh --name=NAME --output=DIR --session=SCRIPT [--timeout=SECONDS] [--screen=WxHxD]
#          [--sanitize=LIST] [--host=PROGRAM] [--programs="PROGRAM ..."]
#          [--module=FILE --extension-dir=DIR] [--catalogues=DIR --locale-dir=DIR]
#          [--display=x11|wayland] [-- SESSION-ARGUMENTS...]
#
# --display=wayland runs the session under a headless Wayland compositor (wayland.sh) instead of
# Xvfb.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
name="" output="" session="" timeout=150 screen=1280x800x24 sanitize="" host="" programs=""
module="" extension_dir="" catalogues="" locale_dir="" display=x11
while [ $# -gt 0 ]; do
    value=${1#*=}
    case "$1" in
        --) shift; break ;;
        --name=*) name=$value ;;
        --output=*) output=$value ;;
        --session=*) session=$value ;;
        --timeout=*) timeout=$value ;;
        --screen=*) screen=$value ;;
        --sanitize=*) sanitize=$value ;;
        --host=*) host=$value ;;
        --programs=*) programs=$value ;;
        --module=*) module=$value ;;
        --extension-dir=*) extension_dir=$value ;;
        --catalogues=*) catalogues=$value ;;
        --locale-dir=*) locale_dir=$value ;;
        --display=*) display=$value ;;
        *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift
done

skip() {
    echo "$name desktop test: SKIPPED: $*"
    exit 77
}

# A module built with sanitizers cannot load into an uninstrumented file manager, and the
# sanitizers' reports of GTK's own allocations would drown a window's test: the dev preset runs
# these.
if [ -n "$sanitize" ]; then
    skip "built with -fsanitize=$sanitize; the desktop tests run in the dev preset"
fi
case $display in
    x11) display_tools="Xvfb xdotool import" ;;
    wayland) display_tools="mutter pipewire wireplumber wl-paste" ;;
    *) echo "run.sh: --display is x11 or wayland, not $display" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086 # lists of program names
for tool in $display_tools dbus-run-session gdbus unshare mount timeout $programs; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/install-deps)"
done
# Debian's interpreter, whatever python3 comes first on PATH: the bindings live there.
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    skip "python3-pyatspi is not installed for /usr/bin/python3 (bash scripts/install-deps)"
fi
# The screenshots under Wayland: a frame of mutter's screen cast, read from PipeWire.
if [ "$display" = wayland ] && ! /usr/bin/python3 -c 'import gi; gi.require_version("Gst", "1.0")
from gi.repository import Gst; Gst.init(None); assert Gst.ElementFactory.find("pipewiresrc")' \
    2>/dev/null; then
    skip "GStreamer's PipeWire source is not installed (bash scripts/install-deps)"
fi
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
if ! unshare --mount --propagation private true 2>/dev/null; then
    skip "a private mount namespace needs root (CI runs this as root)"
fi

against=${KV_DESKTOP_AGAINST:-build}
case $against in
    build) ;;
    installed)
        host=/usr/bin/korvane-host
        [ -x "$host" ] || { echo "$name desktop test: FAILED: $host is not installed" >&2; exit 1; }
        if [ -n "$module" ]; then
            module="$extension_dir/$(basename "$module")"
            [ -f "$module" ] ||
                { echo "$name desktop test: FAILED: no installed module $module" >&2; exit 1; }
        fi
        catalogues="" ;;
    *) echo "run.sh: KV_DESKTOP_AGAINST is build or installed, not $against" >&2; exit 2 ;;
esac

mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-desktop.XXXXXX")
# Every mount and every process of the run lives in the namespace, which is gone by now, so only
# plain files are left; a leftover that cannot go is said, never taken for the test's outcome.
cleanup() {
    rm -rf "$work" 2>/dev/null || echo "$name desktop test: note: could not remove all of $work" >&2
}
trap cleanup EXIT

rm -f "$output"/*.png
set +e
# The namespace's first process stops every process of the namespace when it ends; --kill-child
# ends it when this script's time-out kills unshare. (A process namespace of its own would do
# that by itself, but GNOME Files never finishes loading a folder in one.)
timeout -k 10 "$timeout" unshare --mount --propagation private --fork --kill-child \
    bash "$here/namespace.sh" "$work" "$output" "$name" "$screen" "$session" "$against" "$host" \
    "$module" "$extension_dir" "$catalogues" "$locale_dir" $((timeout - 15)) "$display" "$@"
status=$?
set -e
case $status in
    124 | 137) echo "$name desktop test: FAILED: the namespace itself timed out (logs in $output)" >&2
        exit 1 ;;
esac
exit $status
