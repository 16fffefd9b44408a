#!/usr/bin/env bash
# The bash completion of nomvex-rename, called as bash calls it: the options where an option
# may stand, only those --undo allows after it, folders for FOLDER, nothing for PATTERN and
# BASENAME, and nothing more once -- has ended the options.
# Usage: completion_test.sh COMPLETION-FILE
set -euo pipefail
completion=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-completion-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir photos pictures
touch plan.txt photo.jpg

# shellcheck source=/dev/null
source "$completion"
complete -p nomvex-rename | grep -q -- '-F _nomvex_rename' || {
    echo "completion_test: nomvex-rename has no completion function" >&2
    exit 1
}

failures=0
# Each case: the words typed, the last being the one completed, then the words offered.
check() {
    local line=$1 expected=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    # bash runs completion functions without errexit, where compgen finding nothing is no error.
    set +e
    _nomvex_rename
    set -e
    local actual
    actual=$(printf '%s\n' "${COMPREPLY[@]}" | { grep -v '^$' || true; } | LC_ALL=C sort | tr '\n' ' ')
    if [ "$actual" != "$expected" ]; then
        echo "completion_test: '$line' offered '$actual', not '$expected'" >&2
        failures=$((failures + 1))
    fi
}
check "nomvex-rename --d" "--dry-run "
check "nomvex-rename --u" "--undo --unsafe-share "
check "nomvex-rename --v" "--version "
check "nomvex-rename --undo --" "-- --skip-pending "
check "nomvex-rename --undo --s" "--skip-pending "
check "nomvex-rename p" "photos pictures "
check "nomvex-rename --dry-run pi" "pictures "
check "nomvex-rename --undo ph" "photos "
check "nomvex-rename photos p" ""
check "nomvex-rename photos *.jpg h" ""
check "nomvex-rename photos --" ""
check "nomvex-rename -- --d" ""
check "nomvex-rename -- p" "photos pictures "
[ "$failures" -eq 0 ] || exit 1
echo "completion_test: passed"
