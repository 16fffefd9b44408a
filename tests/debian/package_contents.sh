#!/usr/bin/env bash
# The built package as a file: exactly the files a desktop install needs, the control fields
# (the version, the dependencies computed and those loaded at run time, Qt Multimedia only as
# a recommendation), and lintian without errors.
# Usage: package_contents.sh PACKAGE-FOLDER VERSION
set -euo pipefail
folder=$1 version=$2
fail() {
    echo "package_contents: $*" >&2
    exit 1
}
arch=$(dpkg --print-architecture)
deb=$folder/nomvex_${version}_$arch.deb
[ -f "$deb" ] || fail "no package $deb"

# Every file and link of the package, folders left out.
expected="./usr/bin/nomvex
./usr/bin/nomvex-rename
./usr/lib/nomvex/NOMVEX.HLP
./usr/lib/nomvex/nomvex
./usr/lib/nomvex/nomvex-fonts.conf
./usr/lib/nomvex/nomvex-sound.so
./usr/share/applications/nomvex.desktop
./usr/share/bash-completion/completions/nomvex-rename
./usr/share/doc/nomvex/changelog.gz
./usr/share/doc/nomvex/copyright"
for size in 128 16 24 256 32 48 64; do
    expected+=$'\n'"./usr/share/icons/hicolor/${size}x${size}/apps/nomvex.png"
done
expected+="
./usr/share/man/man1/nomvex-rename.1.gz
./usr/share/man/man1/nomvex.1.gz
./usr/share/metainfo/example.tarnwick.nomvex.metainfo.xml"
actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<<"$expected")
[ "$actual" = "$expected" ] || fail "the package holds:
$actual
and not:
$expected
$(diff <(echo "$expected") <(echo "$actual") || true)"

# The link on the PATH is relative, into the program's folder.
link=$(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/nomvex" { print $8 }')
[ "$link" = ../lib/nomvex/nomvex ] || fail "usr/bin/nomvex links to '$link'"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = nomvex ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is $(field Architecture)"
# The long description is there (lintian's extended-description-is-empty otherwise).
[ "$(field Description | wc -l)" -gt 3 ] || fail "the description has no long part"

# Names of the packages a field lists, one a line, versions and alternatives dropped.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$'; }
depends=$(names Depends)
# Computed from the binaries by dpkg-shlibdeps, then what is loaded at run time: Qt's X11
# and Wayland platform plugins, the faces of the font rules and the fallback faces, and
# xdg-open, by which the change list and the web page are opened.
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libfreetype6 libfontconfig1 \
    libpng16-16 libjpeg62-turbo libx11-6 qt6-wayland xdg-utils fonts-dejavu-core \
    fonts-open-sans fonts-liberation2 fonts-wqy-microhei fonts-noto-color-emoji; do
    grep -qxF "$package" <<<"$depends" || fail "Depends has no $package: $(field Depends)"
done
if grep -q '^libqt6multimedia' <<<"$depends"; then
    fail "Qt Multimedia is a dependency: $(field Depends)"
fi
names Recommends | grep -qxF libqt6multimedia6 ||
    fail "Qt Multimedia is not recommended: $(field Recommends)"

# The binaries are stripped: no symbol table left.
work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
for binary in usr/lib/nomvex/nomvex usr/bin/nomvex-rename usr/lib/nomvex/nomvex-sound.so; do
    if readelf -S "$work/$binary" | grep -q '\.symtab'; then
        fail "$binary is not stripped"
    fi
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian reports errors: $(cat "$work/lintian.log")"
if grep -q '^E:' "$work/lintian.log"; then
    fail "lintian reports errors: $(cat "$work/lintian.log")"
fi
echo "package_contents: passed"
