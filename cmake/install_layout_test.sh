#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build tree into temporary folders, as a user would under a prefix of their own
# and as the packages do under /usr, and checks that every installed path follows the prefix
# installed to, that the entries validate, that the installed programs find their catalogues,
# that another project builds against the installed kit, and that the uninstall removes it all.
#   install_layout_test.sh --build DIR --source DIR [--module FILE-NAME --module-system-dir DIR]
#                          [--sanitize LIST] [--compiler CXX]
set -uo pipefail

build="" source="" module="" module_system_dir="" sanitize="" compiler=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2 ;;
        --source) source=$2 ;;
        --module) module=$2 ;;
        --module-system-dir) module_system_dir=$2 ;;
        --sanitize) sanitize=$2 ;;
        --compiler) compiler=$2 ;;
        *) echo "install_layout_test.sh: unknown argument $1" >&2; exit 2 ;;
    esac
    shift 2
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kv-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

check() {
    if [ "$1" = 0 ]; then
        passed=$((passed + 1))
        echo "ok: $2"
    else
        failed=$((failed + 1))
        echo "FAILED: $2"
    fi
}

install_component() {
    local component=$1
    shift
    cmake --install "$build" --component "$component" "$@" >"$work/install-$component.log" 2>&1 ||
        { cat "$work/install-$component.log"; return 1; }
}

line_of() {
    sed -n "s/^$2=//p" "$1"
}

# --- a per-user install ---------------------------------------------------------------------
prefix=$work/home/.local
install_component programs --prefix "$prefix"
check $? "the programs install under a prefix of the user's"

# A copy: the installs below write the build tree's manifest of the component again.
manifest=$work/install_manifest_programs.txt
cp "$build/install_manifest_programs.txt" "$manifest"
outside=$(grep -v "^$prefix/" "$manifest")
[ -s "$manifest" ] && [ -z "$outside" ]
check $? "every installed path is under the prefix installed to${outside:+ (not: $outside)}"

missing=""
for path in bin/korvane-host bin/korvane-finder-sync bin/finder-menu-kit \
    share/applications/com.velbrook.korvane.desktop \
    etc/xdg/autostart/com.velbrook.korvane.desktop \
    lib/systemd/user/korvane-host.service \
    share/icons/hicolor/scalable/apps/com.velbrook.korvane.svg \
    share/locale/en/LC_MESSAGES/korvane-finder-sync.mo \
    share/locale/en/LC_MESSAGES/korvane-host.mo \
    share/locale/de/LC_MESSAGES/korvane-finder-sync.mo \
    share/locale/pt_BR/LC_MESSAGES/korvane-host.mo \
    share/man/man1/korvane-host.1.gz share/man/man1/korvane-finder-sync.1.gz \
    share/man/man1/finder-menu-kit.1.gz \
    share/bash-completion/completions/korvane-host \
    share/bash-completion/completions/korvane-finder-sync \
    share/bash-completion/completions/finder-menu-kit \
    share/doc/korvane/copyright share/doc/korvane/changelog.Debian.gz; do
    [ -e "$prefix/$path" ] || missing="$missing $path"
done
# The settings window is an optional part; where it is built, its page and completion come too.
if [ -e "$prefix/bin/korvane-settings" ]; then
    for path in share/man/man1/korvane-settings.1.gz \
        share/bash-completion/completions/korvane-settings; do
        [ -e "$prefix/$path" ] || missing="$missing $path"
    done
fi
[ -z "$missing" ]
check $? "the programs, entries, unit, icon, catalogues, manual pages, completions and package documents are there${missing:+ (missing:$missing)}"

# The copyright file holds the licence word for word, as the machine-readable format writes a
# text: each line indented by a space, an empty line as a lone dot.
copyright=$prefix/share/doc/korvane/copyright
shipped=$(sed '1,/^License: /d; s/^ //; s/^\.$//' "$copyright" 2>/dev/null)
licence=$(sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '/./,$!d')
holders=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
[ -n "$licence" ] && [ "$shipped" = "$licence" ] && grep -qxF "Copyright: $holders" "$copyright"
check $? "the copyright file carries LICENSE's holders and text unchanged"

entry=$prefix/share/applications/com.velbrook.korvane.desktop
autostart=$prefix/etc/xdg/autostart/com.velbrook.korvane.desktop
unit=$prefix/lib/systemd/user/korvane-host.service
[ "$(line_of "$entry" Exec)" = "$prefix/bin/korvane-host serve" ] &&
    [ "$(line_of "$entry" TryExec)" = "$prefix/bin/korvane-host" ] &&
    [ "$(line_of "$entry" Icon)" = "com.velbrook.korvane" ]
check $? "the desktop entry starts the program installed, with the host's own icon"
[ "$(line_of "$autostart" Exec)" = "env KV_FINDER_LAUNCH=1 $prefix/bin/korvane-host serve" ] &&
    [ "$(line_of "$autostart" X-GNOME-Autostart-enabled)" = true ]
check $? "the autostart entry starts the program installed, quietly"
[ "$(line_of "$unit" ExecStart)" = "$prefix/bin/korvane-host serve" ] &&
    [ "$(line_of "$unit" Environment)" = "KV_FINDER_LAUNCH=1" ]
check $? "the user unit starts the program installed, quietly"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" "$autostart"
    check $? "both entries validate"
else
    check 1 "desktop-file-validate is not installed (bash scripts/install-deps)"
fi
if command -v systemd-analyze >/dev/null; then
    # The unit's documentation is the manual page installed with it.
    MANPATH=$prefix/share/man systemd-analyze verify "$unit"
    check $? "the user unit verifies"
fi

[ "$("$prefix/bin/korvane-host" --version)" = "$("$build/host/korvane-host" --version)" ]
check $? "the installed host runs"

# The installed menu finds the catalogues installed with it, in the language of the locale.
mkdir -p "$work/folder"
for expected in "en_US.UTF-8=[1] Launch Korvane" "de_DE.UTF-8=[1] Korvane starten"; do
    locale=${expected%%=*}
    menu=$(env -u LANGUAGE LC_ALL="$locale" KORVANE_HOME="$work/korvane" \
        XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/none" GIO_USE_VFS=local \
        GIO_USE_VOLUME_MONITOR=unix GSETTINGS_BACKEND=memory \
        dbus-run-session --config-file="$source/host/e2e/bus.conf" -- \
        "$prefix/bin/korvane-finder-sync" menu --kind container --target "$work/folder" \
        2>/dev/null)
    [ "$menu" = "${expected#*=}" ]
    check $? "the installed menu speaks the language of $locale (it said: $menu)"
done

# --- the GNOME Files module -----------------------------------------------------------------
if [ -n "$module" ]; then
    install_component nautilus_module --prefix "$prefix" &&
        grep -q "Not installed: the GNOME Files module" "$work/install-nautilus_module.log" &&
        [ -z "$(find "$prefix" -name "$module")" ]
    check $? "a per-user install leaves the module out and says why"
fi
if [ -n "$module" ] && [ -n "$module_system_dir" ]; then
    system_prefix=$(pkg-config --variable=prefix libnautilus-extension-4)
    stage=$work/stage
    DESTDIR=$stage install_component nautilus_module --prefix "$system_prefix" &&
        DESTDIR=$stage install_component programs --prefix "$system_prefix"
    check $? "the module and the programs install under the system's prefix"
    [ -f "$stage$module_system_dir/$module" ]
    check $? "the module goes where GNOME Files loads modules"
    [ -f "$stage/etc/xdg/autostart/com.velbrook.korvane.desktop" ] &&
        [ "$(line_of "$stage$system_prefix/share/applications/com.velbrook.korvane.desktop" Exec)" = \
            "$system_prefix/bin/korvane-host serve" ]
    check $? "under the system's prefix the autostart entry is in /etc and the entries name the prefix"
fi

# --- the kit for other hosts ----------------------------------------------------------------
kit=$work/kit
install_component kit_dev --prefix "$kit"
check $? "the kit installs"
[ -f "$kit/include/finder-menu-kit/menu_kit/config/finder_menu_config.h" ] &&
    [ -z "$(find "$kit/include" -path '*testing*' -o -name '*.cpp')" ] &&
    [ -n "$(find "$kit" -name libfinder_menu_kit.a)" ]
check $? "its headers (without the test support) and its library are there"

pc_dir=$(dirname "$(find "$kit" -name finder-menu-kit.pc)")
cflags=$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags finder-menu-kit)
libs=$(PKG_CONFIG_PATH=$pc_dir pkg-config --libs finder-menu-kit)
[[ " $cflags " == *" -I$kit/include/finder-menu-kit "* ]] &&
    [[ " $libs " == *" -lfinder_menu_kit "* ]] && [[ " $libs " == *" -lcrypto "* ]] &&
    [[ " $libs " == *" -lutf8proc "* ]]
check $? "pkg-config finds the kit under the prefix installed to ($cflags $libs)"

consumer_flags=()
[ -n "$compiler" ] && consumer_flags+=(-DCMAKE_CXX_COMPILER="$compiler")
[ -n "$sanitize" ] && consumer_flags+=(-DCMAKE_CXX_FLAGS="-fsanitize=$sanitize"
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitize")
for way in cmake pkg-config; do
    out=$work/consumer-$way
    way_flags=(-DCMAKE_PREFIX_PATH="$kit")
    [ "$way" = pkg-config ] && way_flags=(-DKV_THROUGH_PKG_CONFIG=ON)
    PKG_CONFIG_PATH=$pc_dir cmake -S "$source/cmake/testing/kit_consumer" -B "$out" -G Ninja \
        "${consumer_flags[@]}" "${way_flags[@]}" >"$out.log" 2>&1 &&
        cmake --build "$out" >>"$out.log" 2>&1 &&
        [ "$("$out/kit_consumer" 2>>"$out.log")" = "kit ok" ]
    status=$?
    [ $status = 0 ] || tail -n 30 "$out.log"
    check $status "another project builds against the installed kit through $way"
done

# --- and away again ---------------------------------------------------------------------------
cmake -DKV_MANIFEST="$manifest" -P "$source/cmake/uninstall.cmake" >"$work/uninstall.log" 2>&1
status=$?
left=$(find "$prefix" ! -type d)
{ [ $status = 0 ] && [ -z "$left" ]; } || cat "$work/uninstall.log"
[ $status = 0 ] && [ -z "$left" ]
check $? "the uninstall removes every installed file${left:+ (left: $left)}"

echo "install layout: $passed passed, $failed failed"
[ "$failed" = 0 ]
