# SPDX-License-Identifier: MIT
# What every desktop test's session script does inside the private session bus, sourced by it:
# starting things and stopping them again, the accessibility bus, the host with a known
# configuration, and the driver. namespace.sh sets KV_DESKTOP_NAME, KV_DESKTOP_HOST,
# KV_DESKTOP_WORK, KV_DESKTOP_OUTPUT and KV_DESKTOP_AGAINST (build, or installed when the test
# runs against the installed packages: see run.sh); in a Wayland session wayland.sh also sets
# KV_DESKTOP_DISPLAY=wayland.
# shellcheck shell=bash
# shellcheck disable=SC2034 # for the session scripts that source this
work=$KV_DESKTOP_WORK
output=$KV_DESKTOP_OUTPUT
host=$KV_DESKTOP_HOST

# Stopped in order here, so that each can save what it saves on the way out; whatever is still
# running afterwards ends with the namespace.
pids=()
started() {
    pids+=("$1")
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

kv_fail() {
    echo "$KV_DESKTOP_NAME desktop test: FAILED: $*" >&2
    exit 1
}

kv_start_accessibility() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$output/at-spi.log" 2>&1 &
    started $!
}

# One `korvane-host` command that sets up the configuration; a refusal fails the test.
kv_host() {
    "$host" "$@" >>"$output/host-config.log" 2>&1 ||
        kv_fail "the host refused \`$*\`: $(cat "$output/host-config.log")"
}

kv_host_is_up() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner com.velbrook.korvane 2>/dev/null | grep -q true
}

# `korvane-host serve`, logging to $1, and the wait until it owns its bus name. Sets host_pid.
# The deadline only guards against a hang: a slow machine takes what it takes.
kv_start_host() {
    local log=$1 _
    "$host" serve >"$log" 2>&1 &
    host_pid=$!
    started "$host_pid"
    for _ in $(seq 600); do
        kv_host_is_up && return 0
        kill -0 "$host_pid" 2>/dev/null || break
        sleep 0.1
    done
    kv_fail "the host did not come up: $(cat "$log")"
}

# A file manager's settings in a key file in the test's own folder rather than in its process's
# memory: the driver reads there what the file manager's own setting became.
kv_settings_on_disk() {
    export GSETTINGS_BACKEND=keyfile
}

# The host with the configuration every file manager's menu is shown with: Open Here With with a
# terminal that has an icon of the theme, and Common Folders with one folder. Sets host_pid.
# shellcheck disable=SC2120 # the actions besides are for the callers that want them
kv_start_menu_host() {
    mkdir -p "$work/常用"
    cat >"$XDG_DATA_HOME/applications/kv-terminal.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=终端
Exec=true
Icon=utilities-terminal
ENTRY
    kv_host config reset
    kv_host config enable openWith
    kv_host config enable commonDirectories
    kv_host config add-app --name 终端 --bundle-id kv-terminal \
        --path "$XDG_DATA_HOME/applications/kv-terminal.desktop" --passes-directory
    kv_host config add-dir "$work/常用" --name 常用
    # The actions the caller names besides (directDelete, say) are on too.
    local action
    for action in "$@"; do
        kv_host config enable "$action"
    done
    kv_start_host "$output/host.log"
}

# Runs a driver with Debian's interpreter, whatever python3 comes first on PATH: the bindings
# live there.
kv_driver() {
    /usr/bin/python3 "$@"
}
