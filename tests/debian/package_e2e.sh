#!/usr/bin/env bash
# The package on a fresh Debian 12 machine: a bookworm root made by mmdebstrap from
# deb.debian.org, the package installed there with `apt-get install ./nomvex_*.deb`, used by
# a user of that machine (both programs' --version, a rename with nomvex-rename, its man page,
# the desktop entry, the program started), then removed with apt-get, leaving no file of it.
# Needs root (for chroot and mounts) and the mirror; skips (77) with the reason otherwise.
# The base root is kept as a tarball in PACKAGE-FOLDER, so that later runs only unpack it.
# Usage: package_e2e.sh PACKAGE-FOLDER VERSION
set -euo pipefail
folder=$1 version=$2
mirror=http://deb.debian.org/debian
skip() {
    echo "package_e2e: skipped: $*"
    exit 77
}
fail() {
    echo "package_e2e: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "chroot and mounts need root"
command -v mmdebstrap >/dev/null || fail "mmdebstrap is not installed (scripts/setup installs it)"
timeout 20 bash -c 'exec 3<>/dev/tcp/deb.debian.org/80' 2>/dev/null ||
    skip "deb.debian.org cannot be reached"
arch=$(dpkg --print-architecture)
deb=$folder/nomvex_${version}_$arch.deb
[ -f "$deb" ] || fail "no package $deb"

# What a fresh desktop machine has beyond apt: a way to add a user, man, and
# desktop-file-validate (desktop-file-utils), by which the test checks the entry.
include=passwd,man-db,desktop-file-utils
base=$folder/bookworm-$arch-$(echo "$include" | md5sum | cut -c1-8).tar
if [ ! -f "$base" ]; then
    echo "package_e2e: making the base root $base"
    mmdebstrap --quiet --format=tar --variant=apt --include="$include" bookworm "$base.part" "$mirror" ||
        fail "mmdebstrap could not make the base root"
    mv "$base.part" "$base"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/nomvex-e2e-XXXXXX")
trap 'rm -rf --one-file-system "$work"' EXIT
root=$work/root
mkdir "$root"
tar -C "$root" -xf "$base"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's#^\.##; s#/$##' | grep -v '^$' >"$work/files"

# Inside the root, in a mount namespace of its own: /proc, /dev and /sys go with it.
cat >"$root/tmp/inside.sh" <<'INSIDE'
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
fail() { echo "package_e2e (inside): $*" >&2; exit 1; }
apt-get update -q >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "apt-get update failed"; }
apt-get install -y -q /tmp/nomvex_*.deb >>/tmp/apt.log 2>&1 ||
    { cat /tmp/apt.log; fail "apt-get install failed"; }
# The recommendation came too, as apt installs recommendations by default.
dpkg-query -W -f='${db:Status-Status}' libqt6multimedia6 | grep -qx installed ||
    fail "the recommended Qt Multimedia was not installed"
useradd -m user
# A user's own environment, as a login gives it: nothing of the test's (XDG_STATE_HOME above all).
runuser -u user -- env -i HOME=/home/user USER=user LOGNAME=user SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 VERSION="$VERSION" bash -s <<'USER'
set -euo pipefail
fail() { echo "package_e2e (user): $*" >&2; exit 1; }
cd ~
[ "$(nomvex --version)" = "Nomvex Pro $VERSION" ] || fail "nomvex --version: $(nomvex --version)"
[ "$(nomvex-rename --version)" = "nomvex-rename (Nomvex Pro) $VERSION" ] ||
    fail "nomvex-rename --version: $(nomvex-rename --version)"
nomvex --help | grep -q '^usage: nomvex' || fail "nomvex --help printed no usage"
mkdir photos
echo a >photos/b.jpg; echo b >photos/A.jpg; echo c >photos/notes.txt
nomvex-rename photos '*.jpg' trip >rename.out || fail "nomvex-rename failed: $(cat rename.out)"
[ "$(cat photos/trip0.jpg)" = b ] && [ "$(cat photos/trip1.jpg)" = a ] ||
    fail "the files were not renamed in order: $(ls photos)"
[ "$(ls photos | tr '\n' ' ')" = "files.txt notes.txt trip0.jpg trip1.jpg " ] ||
    fail "the folder holds $(ls photos)"
[ -e ~/.local/state/nomvex/journal ] ||
    fail "no journal in ~/.local/state/nomvex"
nomvex-rename --undo photos >undo.out || fail "the undo failed: $(cat undo.out)"
[ "$(cat photos/A.jpg)" = b ] || fail "the undo did not give A.jpg back"
[ "$(man -w nomvex-rename)" = /usr/share/man/man1/nomvex-rename.1.gz ] ||
    fail "man -w nomvex-rename: $(man -w nomvex-rename 2>&1)"
man nomvex-rename 2>/dev/null | grep -q 'EXIT STATUS' || fail "man nomvex-rename shows no page"
desktop-file-validate /usr/share/applications/nomvex.desktop ||
    fail "the desktop entry does not validate"
grep -qx 'Exec=/usr/bin/nomvex %f' /usr/share/applications/nomvex.desktop ||
    fail "the entry starts: $(grep ^Exec= /usr/share/applications/nomvex.desktop)"
# Every library the program loads is there: it starts and keeps running until ended.
status=0
QT_QPA_PLATFORM=offscreen timeout 5 nomvex photos >start.out 2>&1 || status=$?
[ "$status" -eq 124 ] || fail "the program ended with $status: $(cat start.out)"
if grep -q 'Nomvex Pro:' start.out; then fail "the program complained: $(cat start.out)"; fi
USER
apt-get remove -y -q nomvex >>/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "apt-get remove failed"; }
[ "$(dpkg-query -W -f='${db:Status-Status}' nomvex 2>/dev/null || echo not-installed)" = not-installed ] ||
    fail "nomvex is still known to dpkg after the remove"
INSIDE

unshare --mount --fork bash -c '
    set -e
    root=$1
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin VERSION="$2" chroot "$root" bash /tmp/inside.sh
' sh "$root" "$version" || fail "the package did not install, work or leave as it should"

# No file or folder of the package is left, but the folders other packages share.
left=""
while read -r path; do
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    # A folder another package holds as well stays; dpkg -S names its owners before the ':'.
    owners=$(dpkg-query --root="$root" -S "$path" 2>/dev/null | sed -n "s#: $path\$##p" |
        tr ', ' '\n\n' | grep -vx -e nomvex -e '' || true)
    [ -d "$root$path" ] && [ ! -L "$root$path" ] && [ -n "$owners" ] && continue
    left+="$path "
done <"$work/files"
[ -z "$left" ] || fail "the remove left: $left"
echo "package_e2e: passed"
