#!/usr/bin/env bash
# What `cmake --build --target nomvex` (./scripts/run) builds: the program and what it loads
# at run time beside it (the sound module, the face rules, the help book), and nothing of the
# tests, the benchmarks or the tools.
# Usage: run_target_test.sh BUILD-FOLDER SOURCE-FOLDER
set -euo pipefail
build=$1 source=$2
fail() {
    echo "run_target_test: $*" >&2
    exit 1
}
[ -f "$build/build.ninja" ] || {
    echo "run_target_test: skipped: $build is no Ninja build"
    exit 77
}
inputs=$(ninja -C "$build" -t inputs nomvex) || fail "ninja cannot list the inputs of nomvex"
# Built files are named relative to the build folder, sources by their full path.
for needed in app/nomvex-sound.so "$source/assets/NOMVEX.HLP" "$source/assets/fonts/nomvex-fonts.conf"; do
    grep -qxF "$needed" <<<"$inputs" || fail "building nomvex does not bring $needed"
done
extra=$(grep -E "^((tests|bench|tools)/|$source/(tests|bench|tools)/)" <<<"$inputs" || true)
[ -z "$extra" ] || fail "building nomvex builds more than the program: $(head -n 5 <<<"$extra")"
echo "run_target_test: passed"
