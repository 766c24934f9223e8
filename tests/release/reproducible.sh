#!/usr/bin/env bash
# Builds the release packages twice, each time from a fresh clone of the
# repository's HEAD, and checks that every program (RV3.EXE and the other
# editions), the ZIP, the installer and the two Debian packages come out as
# the same bytes.  The two clones lie at paths of different lengths and
# are built under a different umask and time zone, so that a build path,
# a file mode or a local time that reached the package would show.  Only
# committed files take part: the test checks the commit, as CI sees it.
#
# Usage: tests/release/reproducible.sh
# On success prints the two SHA-256 sums and removes the clones; on a
# difference keeps them and says where they are.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$repo" rev-parse HEAD)

fail() {
  echo "reproducible: FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d /tmp/rv3-reproducible.XXXXXX)
keep=no
trap '[ $keep = yes ] || rm -rf "$work"' EXIT

build_in() { # FOLDER UMASK TZ
  local src=$work/$1
  git clone --quiet --no-hardlinks "$repo" "$src"
  git -C "$src" checkout --quiet --detach "$commit"
  (cd "$src" && umask "$2" && TZ=$3 tools/release.sh --test-build >"$work/$1.log" 2>&1) ||
    { keep=yes; cat "$work/$1.log" >&2; fail "the build in $src failed"; }
}
build_in a 022 UTC
build_in b-at-a-longer-path 077 Pacific/Kiritimati

a=$work/a/build/release
b=$work/b-at-a-longer-path/build/release
for file in $(cd "$a" && ls -- *.EXE ranovka-*.zip ranovka-setup-*.exe ranovka_*.deb ranovka-gtk_*.deb); do
  fa=$a/$file fb=$b/$file
  sha256sum "$fa" "$fb" | sed "s|$work/||"
  if ! cmp -s "$fa" "$fb"; then
    keep=yes
    cmp "$fa" "$fb" >&2 || true
    fail "$(basename "$fa") differs between the two builds (kept in $work)"
  fi
done

# Equal bytes from two paths could still hold a path cut to the same
# length; the clones' common folder must not be in the program at all.
# The packages' files are searched unpacked, and not through a pipe: grep
# -q would leave at the first match, and the writer's broken pipe
# (pipefail) would hide it.
for deb in "$a"/ranovka_*.deb "$a"/ranovka-gtk_*.deb; do
  dpkg-deb --fsys-tarfile "$deb" >"$work/$(basename "$deb").tar"
done
if grep -qaF "$work" "$a"/*.EXE "$a"/ranovka-setup-*.exe "$work"/*.deb.tar; then
  keep=yes
  fail "a program holds the build path $work (kept there)"
fi
echo "reproducible: the programs, the ZIP, the installer and the .deb packages of ${commit:0:7} are the same in both builds"
