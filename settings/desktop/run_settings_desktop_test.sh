#!/usr/bin/env bash
# The settings window on an Xvfb display and a private session bus. Exits 77 (skipped) with a
# line saying why when the machine cannot run it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
settings="" host="" front="" kit_tool="" output="" sanitize=""
while [ $# -gt 0 ]; do
    case "$1" in
        --settings) settings=$2 ;;
        --host) host=$2 ;;
        --front) front=$2 ;;
        --kit-tool) kit_tool=$2 ;;
        --output) output=$2 ;;
        --sanitize) sanitize=$2 ;;
        *) echo "run_settings_desktop_test.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done

skip() {
    echo "settings desktop test: SKIPPED: $*"
    exit 77
}

# GTK's and the accessibility stack's own allocations are not ours to account for, and the
# sanitizers' reports of them would drown the test.
if [ -n "$sanitize" ]; then
    skip "built with -fsanitize=$sanitize; the desktop test runs in the dev preset"
fi
for tool in Xvfb dbus-run-session dbus-monitor gdbus xdotool import; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/install-deps)"
done
if ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    skip "python3-pyatspi is not installed for /usr/bin/python3 (bash scripts/install-deps)"
fi
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"

mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-settings-desktop.XXXXXX")
xvfb_pid=""
session_running=false

cleanup() {
    local pid
    if $session_running && [ -f "$work/pids" ]; then
        while read -r pid; do
            kill -9 "$pid" 2>/dev/null || true
        done <"$work/pids"
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

: >"$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$output/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || skip "Xvfb could not start (see $output/xvfb.log)"
display=":$(tr -d '[:space:]' <"$work/display")"

rm -f "$output"/settings-*.png
set +e
session_running=true
DISPLAY="$display" timeout -k 5 200 dbus-run-session -- \
    bash "$here/settings_session.sh" "$work" "$settings" "$host" "$front" "$kit_tool" "$output"
status=$?
[ $status -eq 124 ] || [ $status -eq 137 ] || session_running=false
set -e
if $session_running; then
    echo "settings desktop test: FAILED: timed out (logs in $output)" >&2
    exit 1
fi
exit $status
