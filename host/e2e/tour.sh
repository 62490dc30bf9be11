#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A tour of the whole system: a private session bus, the host application with its home in a
# temporary folder, and the extension's terminal front clicking through a temporary folder.
# Prints each menu and each outcome, then one summary line; exit 0 only when every step did
# what it should.
#
#   tour.sh --host PATH --front PATH --data DIR
#     --host   the korvane-host program
#     --front  the korvane-finder-sync program
#     --data   a data directory whose applications/ holds com.velbrook.korvane.desktop
set -uo pipefail

host_program="" front_program="" data_dir=""
while [ $# -gt 0 ]; do
    case "$1" in
        --host) host_program=$2; shift 2 ;;
        --front) front_program=$2; shift 2 ;;
        --data) data_dir=$2; shift 2 ;;
        *) echo "tour: unknown argument $1" >&2; exit 2 ;;
    esac
done
for program in "$host_program" "$front_program"; do
    if [ ! -x "$program" ]; then
        echo "tour: no program at '$program'" >&2
        exit 2
    fi
done
if [ ! -f "$data_dir/applications/com.velbrook.korvane.desktop" ]; then
    echo "tour: no desktop entry under '$data_dir/applications'" >&2
    exit 2
fi

here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d "${TMPDIR:-/tmp}/korvane-tour.XXXXXX")
bus_pid="" host_pid=""

cleanup() {
    stop_host
    # A host that the extension launched belongs to this tour's bus alone.
    local launched
    launched=$(bus_owner_pid)
    [ -n "$launched" ] && kill "$launched" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT

# Everything below lives in the temporary folder: no display, no real home, no real settings.
unset DISPLAY WAYLAND_DISPLAY
export HOME=$root/home
export KORVANE_HOME=$root/korvane
export XDG_DATA_HOME=$root/data-home
export XDG_CONFIG_HOME=$root/config
export XDG_DATA_DIRS=$data_dir
export GSETTINGS_BACKEND=memory GIO_USE_VFS=local GIO_USE_VOLUME_MONITOR=unix
unset LANGUAGE
export LC_ALL=en_US.UTF-8
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
work=$root/work
mkdir -p "$work"
echo "notes" >"$work/notes.txt"
echo "photo" >"$work/photo.jpg"
echo "junk" >"$work/junk.txt"

exec {bus_out}< <(exec dbus-daemon --config-file="$here/bus.conf" --nofork --print-address=1 --print-pid=1 2>/dev/null)
read -r -u "$bus_out" DBUS_SESSION_BUS_ADDRESS
read -r -u "$bus_out" bus_pid
export DBUS_SESSION_BUS_ADDRESS
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
    echo "tour: the private session bus did not start" >&2
    exit 1
fi

shared="$KORVANE_HOME/Library/Containers/com.velbrook.korvane.finder-sync/Data/Library/Application Support/Korvane"
host_log=$root/host.log
front_log=$root/front.log
passed=0 failed=0

bus_owner_pid() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID com.velbrook.korvane 2>/dev/null |
        sed -n 's/^(uint32 \([0-9]*\),)$/\1/p'
}

host_is_running() {
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner com.velbrook.korvane 2>/dev/null |
        grep -q true
}

# Waits up to five seconds for a condition given as a command.
eventually() {
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

start_host() {
    "$host_program" serve 2>>"$host_log" &
    host_pid=$!
    eventually host_is_running && eventually test -s "$shared/finder-menu.key"
}

stop_host() {
    if [ -n "$host_pid" ]; then
        kill "$host_pid" 2>/dev/null
        wait "$host_pid" 2>/dev/null
        host_pid=""
    fi
}

step() {
    echo
    echo "== $*"
}

verdict() {
    if [ "$1" = 0 ]; then
        passed=$((passed + 1))
        echo "   ok: $2"
    else
        failed=$((failed + 1))
        echo "   FAILED: $2"
        [ -f "$host_log" ] && tail -n 5 "$host_log" | sed 's/^/   host: /'
        [ -f "$front_log" ] && tail -n 5 "$front_log" | sed 's/^/   front: /'
    fi
}

# The front's log lines go to its own file; menus and outcomes are shown indented.
show_menu() {
    echo "   \$ korvane-finder-sync menu $*"
    "$front_program" menu "$@" 2>>"$front_log" | sed 's/^/   | /'
}

# Clicks an entry; the front's outcome is in $outcome and its exit status in $click_status.
click() {
    echo "   \$ korvane-finder-sync click $*"
    outcome=$("$front_program" click "$@" 2>>"$front_log")
    click_status=$?
    printf '%s\n' "$outcome" | sed 's/^/   > /'
}

acknowledged() {
    [ "$click_status" = 0 ] && printf '%s\n' "$outcome" | grep -qx "acknowledged"
}

host_said() {
    grep -qF -- "$1" "$host_log"
}

hidden_lists() {
    [ -f "$work/.hidden" ] && grep -qx -- "$1" "$work/.hidden"
}

step "the host starts on a private bus, with its key and configuration"
start_host
[ "$(stat -c %a "$shared")" = 700 ] && [ "$(stat -c %a "$shared/finder-menu.key")" = 600 ] &&
    [ -s "$shared/finder-menu.json" ]
verdict $? "host running; key 0600 in a 0700 folder; configuration written"

step "copy the paths of two items"
show_menu --target "$work" "$work/notes.txt" "$work/photo.jpg"
click --title "Copy Path" --target "$work" "$work/notes.txt" "$work/photo.jpg"
[ "$click_status" = 0 ] && printf '%s\n' "$outcome" | grep -qF "$work/notes.txt" &&
    printf '%s\n' "$outcome" | grep -qF "$work/photo.jpg"
verdict $? "both paths copied"

step "create a text file in the folder"
show_menu --kind container --target "$work"
click --kind container --target "$work" --path "New File/Text File"
acknowledged && eventually test -f "$work/Untitled.txt"
verdict $? "Untitled.txt created"

step "create a Word document, and open it with a real reader"
click --kind container --target "$work" --path "New File/Word Document"
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
acknowledged && eventually test -s "$work/Untitled.docx" &&
    "$python" -c 'import sys, docx; docx.Document(sys.argv[1])' "$work/Untitled.docx" &&
    echo "   python-docx opened Untitled.docx"
verdict $? "Untitled.docx created and readable"

step "hide a file, then unhide it"
show_menu --target "$work" "$work/notes.txt"
# shellcheck disable=SC1111 # the title's own quotation marks
click --title "Hide “notes.txt”" --target "$work" "$work/notes.txt"
acknowledged && eventually hidden_lists notes.txt
hid=$?
show_menu --target "$work" "$work/notes.txt"
# shellcheck disable=SC1111 # the title's own quotation marks
click --title "Unhide “notes.txt”" --target "$work" "$work/notes.txt"
[ "$hid" = 0 ] && acknowledged && eventually eval '! hidden_lists notes.txt'
verdict $? "notes.txt listed in .hidden, then no longer"

step "enable direct delete and remove a file"
echo "   \$ korvane-host config enable directDelete"
"$host_program" config enable directDelete
show_menu --option --target "$work" "$work/junk.txt"
click --option --title "Delete Directly (No Confirmation)" --target "$work" "$work/junk.txt"
# shellcheck disable=SC2016 # expanded by eval, each time it is tried
acknowledged && eventually eval '[ ! -e "$work/junk.txt" ]'
verdict $? "junk.txt removed"

step "a delete that needs confirmation, with no way to ask, removes nothing"
click --title "Delete Directly…" --target "$work" "$work/photo.jpg"
acknowledged && eventually host_said "nothing was deleted" && [ -e "$work/photo.jpg" ]
verdict $? "photo.jpg kept"

step "try to delete the home folder"
click --option --title "Delete Directly (No Confirmation)" --target "$root" "$HOME"
acknowledged &&
    eventually host_said "Your home folder, and the system folders in it, cannot be deleted." &&
    [ -d "$HOME" ] && echo "   host: $(grep -F "cannot be deleted" "$host_log" | tail -n 1)"
verdict $? "refused with its message; the home folder is still there"

step "stop the host and click again: the extension launches it"
stop_host
eventually eval '! host_is_running'
show_menu --target "$work" "$work/notes.txt"
click --title "Launch Korvane" --target "$work" "$work/notes.txt"
[ "$click_status" = 0 ] && printf '%s\n' "$outcome" | grep -qx "launched" && eventually host_is_running
launched=$?
click --kind container --target "$work" --path "New File/Text File"
[ "$launched" = 0 ] && acknowledged && eventually test -f "$work/Untitled 2.txt"
verdict $? "the host is back and answers: Untitled 2.txt created"

echo
total=$((passed + failed))
if [ "$failed" = 0 ]; then
    echo "tour: all $total steps passed"
    exit 0
fi
echo "tour: $failed of $total steps failed"
exit 1
