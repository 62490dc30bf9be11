#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completions of the four programs: each case is a command line whose last word is
# being completed, and the words offered for it.
#   completion_test.sh DIR   (DIR holds the four completion files)
set -uo pipefail
dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kv-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/data"
: >"$work/dump.json"

for program in korvane-host korvane-finder-sync finder-menu-kit korvane-settings; do
    # shellcheck source=/dev/null
    source "$dir/$program" || { echo "FAILED: $program does not source"; exit 1; }
done

failed=0 passed=0
offers() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    local function
    function=$(complete -p "$1" 2>/dev/null | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    COMPREPLY=()
    [ -n "$function" ] && "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" = "$expected" ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: '$*' offers '$got', not '$expected'"
    fi
}

cd "$work" || exit 1
offers "config" korvane-host c
offers "--help --version" korvane-host --
offers "add-app add-dir" korvane-host config add-
offers "directDelete" korvane-host config enable dir
offers "--passes-directory --path --preset" korvane-host config add-app --p
offers "--passes-directory --path" korvane-host config add-app --name X --pa
offers "docs" korvane-host config add-app --path "do"
offers "data docs" korvane-host config add-dir d
offers "" korvane-host serve ""

offers "click" korvane-finder-sync cl
offers "container" korvane-finder-sync menu --kind con
offers "--tag --target --title" korvane-finder-sync click --t
offers "--target" korvane-finder-sync menu --t
offers "data docs" korvane-finder-sync menu --target d
offers "data docs dump.json" korvane-finder-sync menu d
offers "docs" korvane-finder-sync click --title "Copy Path" -- "do"
offers "" korvane-finder-sync frobnicate ""

offers "new-name" finder-menu-kit new
offers "default disable" finder-menu-kit config d
offers "copyFileName copyPath" finder-menu-kit config disable copy
offers "dump.json" finder-menu-kit plan --config du
offers "seal" finder-menu-kit message s
offers "--key" finder-menu-kit message verify --k
offers "docx" finder-menu-kit template "do"
offers "data docs" finder-menu-kit expand --selected /tmp/a --target d
offers "--in" finder-menu-kit new-name --base notes --i

offers "--page" korvane-settings --p
offers "--help --page --version" korvane-settings ""
offers "new-file" korvane-settings --page n
offers "actions apps" korvane-settings --page a
offers "" korvane-settings --page apps ""
offers "" korvane-settings --help ""

echo "completion: $passed passed, $failed failed"
[ "$failed" = 0 ]
