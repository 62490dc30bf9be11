#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The manual pages render without a warning, have the sections a reader looks for, and name
# every command and option that the programs' own --help lists.
#   man_pages_test.sh DIR KORVANE-HOST KORVANE-FINDER-SYNC FINDER-MENU-KIT [KORVANE-SETTINGS]
# (the settings window is an optional part of the build: its page is checked when it is built)
set -uo pipefail
dir=$1 host=$2 front=$3 tool=$4 settings=${5:-}
export LC_ALL=C.UTF-8 MANWIDTH=1000
failed=0 passed=0

check() {
    if [ "$1" = 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $2"
    fi
}

rendered() {
    man -l "$dir/$1.1" 2>/dev/null
}

# Every word of `words` appears in the page as a word of its own.
names_all() {
    local page=$1 words=$2 text word missing=""
    text=$(rendered "$page")
    for word in $words; do
        grep -qF -- "$word" <<<"$text" || missing="$missing $word"
    done
    [ -z "$missing" ] || echo "   $page lacks:$missing"
    [ -z "$missing" ]
}

pages=(korvane-host korvane-finder-sync finder-menu-kit)
[ -z "$settings" ] || pages+=(korvane-settings)
for page in "${pages[@]}"; do
    warnings=$(man -l --warnings "$dir/$page.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || echo "$warnings"
    check "$([ -z "$warnings" ]; echo $?)" "$page.1 renders without warnings"
    names_all "$page" "NAME SYNOPSIS DESCRIPTION EXIT STATUS FILES --version --help"
    check $? "$page.1 has its sections"
done

for page in korvane-host finder-menu-kit; do
    names_all "$page" "{file} {name} {dir} {folder}"
    check $? "$page.1 explains the four placeholders"
done

# What the programs say they take. The host's subcommands and actions from `config --help`:
host_words=$("$host" config --help | sed -n 's/^ *\(usage: \)\{0,1\}korvane-host config \([a-z-]*\).*/\2/p;s/^ACTION: //p')
host_words="$host_words $("$host" config --help | grep -o -- '--[a-z-]*' | sort -u)"
names_all korvane-host "serve $host_words"
check $? "korvane-host.1 names every subcommand, option and action of the program"

front_words=$("$front" --help | grep -o -- '--[a-z-]*\|menu\|click\|items\|container\|sidebar\|toolbar' | sort -u)
names_all korvane-finder-sync "$front_words"
check $? "korvane-finder-sync.1 names every command and option of the program"

tool_words=$("$tool" --help | sed -n 's/^  \([a-z-]*\) .*/\1/p')
for command in $tool_words; do
    tool_words="$tool_words $("$tool" "$command" --help | grep -o -- '--[a-z-]*' | sort -u)"
done
names_all finder-menu-kit "$tool_words"
check $? "finder-menu-kit.1 names every command and option of the program"

if [ -n "$settings" ]; then
    # The options and the names of the pages that --page takes.
    settings_words=$("$settings" --help | grep -o -- '--[a-z-]*\|[a-z-]*|[a-z|-]*' | tr '|' ' ')
    names_all korvane-settings "$settings_words"
    check $? "korvane-settings.1 names every option and page of the program"
fi

echo "man pages: $passed passed, $failed failed"
[ "$failed" = 0 ]
