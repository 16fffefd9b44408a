#!/usr/bin/env bash
# Installs the program into a prefix of its own and checks it as a desktop finds it: the
# program's folder with its files, the link on the PATH, the desktop entry and the icons; that
# only the sound module links Qt Multimedia; that a program in that folder, started through a
# link from another folder, takes the folder of its real executable for its own and keeps the
# folder it was started in; that the installed program starts; the command line, the man pages,
# the metainfo and the completion beside it; a DESTDIR install; and that an install writes
# nothing into the build folder.
# Usage: install_test.sh BUILD-FOLDER SOURCE-FOLDER PROBE
set -euo pipefail
build=$1 source=$2 probe=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-install-XXXXXX")
program_pid=
cleanup() {
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "install_test: $*" >&2
    exit 1
}

prefix=$work/prefix
# Nothing of an install is written into the build folder but CMake's own list of the files.
stamp=$work/stamp
touch "$stamp"
sleep 1
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
folder=$prefix/lib/nomvex

for f in nomvex nomvex-sound.so nomvex-fonts.conf; do
    [ -f "$folder/$f" ] || fail "no $f in the program's folder"
done
[ -x "$folder/nomvex" ] || fail "the program is not executable"
if [ -f "$source/assets/NOMVEX.HLP" ]; then
    [ -f "$folder/NOMVEX.HLP" ] || fail "the help book is not beside the program"
fi

link=$prefix/bin/nomvex
[ -L "$link" ] || fail "bin/nomvex is no link"
case "$(readlink "$link")" in
    /*) fail "bin/nomvex is an absolute link: $(readlink "$link")" ;;
esac
[ "$(readlink -f "$link")" = "$(readlink -f "$folder/nomvex")" ] ||
    fail "bin/nomvex leads to $(readlink -f "$link")"

entry=$prefix/share/applications/nomvex.desktop
[ -f "$entry" ] || fail "no desktop entry"
[ "$(head -n 1 "$entry")" = "[Desktop Entry]" ] || fail "the desktop entry has no group header"
for line in "Type=Application" "Name=Nomvex Pro" "Icon=nomvex" "Exec=$prefix/bin/nomvex %f" \
    "Terminal=false"; do
    grep -qxF -- "$line" "$entry" || fail "the desktop entry has no line '$line'"
done

# A prefix with characters that the Exec key reserves: the path is one quoted argument, `$`
# escaped inside the quotes and that backslash again as the value's string escape; `%` is
# doubled. (GLib's launcher looks the program up before it undoes the `%%`, so a prefix with
# a `%` still fails there; one with spaces and `$` starts.)
odd="$work/my apps\$HOME 100%"
cmake --install "$build" --prefix "$odd" >"$work/install-odd.log" || {
    cat "$work/install-odd.log" >&2
    fail "cmake --install into '$odd' failed"
}
expected="Exec=\"$work/my apps\\\\\$HOME 100%%/bin/nomvex\" %f"
grep -qxF -- "$expected" "$odd/share/applications/nomvex.desktop" ||
    fail "the entry of '$odd' has no line '$expected'"

# (Only the folders the install rules are made in, and the build folder's own files: other
# tests may write into folders of their own meanwhile.)
written=$(find "$build" -maxdepth 1 -type f -newer "$stamp" ! -name install_manifest.txt
    find "$build/app" "$build/tools" -newer "$stamp")
[ -z "$written" ] || fail "the install wrote into the build folder: $written"

# From a read-only build folder (a mount namespace of its own, as root): every file is
# installed; what fails is CMake's own list of them, install_manifest.txt, which it writes into
# the build folder last and which no install rule can move.
if [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
    readonly_prefix=$work/read-only
    status=0
    unshare --mount sh -c 'mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" &&
        exec cmake --install "$1" --prefix "$2"' sh "$build" "$readonly_prefix" \
        >"$work/install-ro.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || grep -q "install_manifest.txt" "$work/install-ro.log" ||
        fail "the install from a read-only build folder failed: $(cat "$work/install-ro.log")"
    (cd "$prefix" && find . ! -type d | sort) >"$work/files"
    (cd "$readonly_prefix" && find . ! -type d | sort) >"$work/files-ro"
    cmp -s "$work/files" "$work/files-ro" ||
        fail "the install from a read-only build folder left out: $(comm -23 "$work/files" "$work/files-ro")"
else
    echo "install_test: the install from a read-only build folder is not tried: needs root and unshare"
fi

# A staged install: everything under DESTDIR, the entry naming the final path.
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install-staged.log" || {
    cat "$work/install-staged.log" >&2
    fail "cmake --install with DESTDIR failed"
}
grep -qxF "Exec=/usr/bin/nomvex %f" "$stage/usr/share/applications/nomvex.desktop" ||
    fail "the staged entry does not start /usr/bin/nomvex"
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$stage/usr" ] ||
    fail "the staged install wrote outside its prefix: $(find "$stage" -mindepth 1 -maxdepth 1)"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$stage/usr/share/applications/nomvex.desktop" ||
        fail "the desktop entry does not validate"
fi

# The command line, on the PATH under its own name, with its man page beside the program's.
[ -x "$prefix/bin/nomvex-rename" ] || fail "no bin/nomvex-rename"
[ ! -e "$prefix/bin/rename-folder" ] || fail "the command line is installed under its old name"
for page in nomvex nomvex-rename; do
    man=$prefix/share/man/man1/$page.1.gz
    [ -f "$man" ] || fail "no man page $page(1)"
    header=$(gzip -dc "$man" | grep -m1 '^\.TH') || fail "$man is no roff page"
    case "$header" in
        ".TH \"$page\" \"1\""*) ;;
        *) fail "$man begins with $header" ;;
    esac
done
metainfo=$prefix/share/metainfo/example.tarnwick.nomvex.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metainfo"
appstreamcli validate --no-net "$metainfo" >"$work/metainfo.log" 2>&1 ||
    fail "the metainfo does not validate: $(cat "$work/metainfo.log")"
version=$(sed -n 's/^project(NomvexPro VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo names no release $version"
[ -f "$prefix/share/bash-completion/completions/nomvex-rename" ] || fail "no bash completion"

# Each icon is a PNG of its folder's size: the signature, then the IHDR's width and height.
for size in 16 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/nomvex.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$icon is no PNG"
    read -r w h < <(od -An -tu1 -j16 -N8 "$icon" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
done

if ldd "$folder/nomvex" | grep -q libQt6Multimedia; then
    fail "the program links Qt Multimedia"
fi
ldd "$folder/nomvex-sound.so" | grep -q libQt6Multimedia ||
    fail "the sound module does not link Qt Multimedia"

# The folder rule, by a stand-in for the program in the program's folder.
cp "$probe" "$folder/program-folder-probe"
ln -s ../lib/nomvex/program-folder-probe "$prefix/bin/program-folder-probe"
elsewhere=$work/elsewhere
mkdir "$elsewhere"
# A tenth of a second of silence: 8-bit mono PCM at 8000 samples a second.
{
    printf 'RIFF\x44\x03\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00'
    printf '\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00data\x20\x03\x00\x00'
    head -c 800 /dev/zero | tr '\0' '\200'
} >"$elsewhere/tone.wav"
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen program-folder-probe tone.wav) >"$work/probe.out" ||
    fail "the probe failed: $(cat "$work/probe.out")"
expected="folder $(readlink -f "$folder")
cwd $(readlink -f "$elsewhere")
fonts ok
sound module loaded"
[ "$(cat "$work/probe.out")" = "$expected" ] ||
    fail "the probe said:
$(cat "$work/probe.out")
and not:
$expected"

# The installed program itself starts from another folder, through the link, and finds its
# face rules; it shows its first window and waits, so it is ended once it has kept running.
(cd "$elsewhere" && QT_QPA_PLATFORM=offscreen exec "$link") >"$work/program.out" 2>"$work/program.err" &
program_pid=$!
sleep 2
kill -0 "$program_pid" 2>/dev/null ||
    fail "the installed program ended at once: $(cat "$work/program.err")"
if grep -q "Nomvex Pro:" "$work/program.err"; then
    fail "the installed program complained: $(cat "$work/program.err")"
fi
echo "install_test: passed"
