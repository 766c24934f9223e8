#!/usr/bin/env bash
# Builds the Debian packages with debhelper (debian/), from a copy of the
# tree in build/deb, and puts them into build/release:
#
#   ranovka_<version>_<arch>.deb       rv3 and every other edition whose texts
#                                      are complete in texts/data, for a
#                                      terminal, with their manual pages
#   ranovka-gtk_<version>_<arch>.deb   rv3-gtk and its siblings for the
#                                      desktop, the menu and login entries
#
# tools/release.sh runs it after the Windows packages.
#
#   tools/deb.sh [--test-build] [CMAKE_OPTION...]   e.g. -DRV3_HOME_PAGE=https://...
#
# A package offered to users must name the program's real home page and
# the real maintainer address of debian/control and debian/changelog:
# the package's CMake build refuses the placeholders (RV3_FOR_USERS), with
# the message tools/release.sh gives; --test-build allows them, for a
# package that only the tests use.  The options go on to the package's CMake build (debian/rules), as
# one blank-separated list: none may hold a blank itself.
#
# dpkg-buildpackage writes its packages beside the source tree, hence the
# copy: the tracked and the new files of the working tree, as they are.
# The packages are reproducible: dated at the commit (SOURCE_DATE_EPOCH),
# built in a fixed time zone and language; debhelper fixes the modes and
# the owner, and the compiler flags map the build path away.  Standard
# output gets the packages' paths alone, one a line.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null ||
  ! pkg-config --exists gtk+-3.0 2>/dev/null; then
  tools/setup.sh >&2
fi

for_users=ON
if [ "${1:-}" = --test-build ]; then
  for_users=OFF
  shift
fi
for option in "$@"; do
  case $option in
    *[[:space:]]*) echo "deb: an option with a blank cannot be passed on: $option" >&2; exit 2 ;;
  esac
done

: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
export RV3_CMAKE_OPTIONS="-DRV3_FOR_USERS=$for_users $*"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"

work=build/deb
rm -rf "$work"
mkdir -p "$work/ranovka"
# Files deleted in the working tree but not yet in the index are left
# out.  Each copy is dated now, later than the commit, so that the package
# dates it at the commit (dpkg-deb clamps to SOURCE_DATE_EPOCH).
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do
    [ -e "$file" ] && printf '%s\0' "$file"
  done | tar --null -T - -cf - | tar -xmf - -C "$work/ranovka"

(cd "$work/ranovka" && dpkg-buildpackage -b --no-sign) >&2

mkdir -p build/release
for deb in "$work"/*.deb; do
  cp "$deb" build/release/
  echo "build/release/$(basename "$deb")"
done
