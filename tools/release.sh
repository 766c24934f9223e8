#!/usr/bin/env bash
# Builds the four release packages in build/release: what Windows users
# download, from a fresh build there, the ZIP ranovka-2003-<version>.zip
# with RV3.EXE, NAVOD.TXT and DIAR.TXT and the installer
# ranovka-setup-<version>.exe with the same files; and, through
# tools/deb.sh, the Debian packages of the terminal editions,
# ranovka_<version>_<arch>.deb, and of the desktop editions,
# ranovka-gtk_<version>_<arch>.deb.  The edition of every other year whose
# texts are complete in texts/data goes in beside RV3.EXE
# (ranovka-2003-2027-<version>.zip with RV27.EXE), and beside rv3.
#
#   tools/release.sh [--test-build] [CMAKE_OPTION...]
#                     e.g. -DRV3_HOME_PAGE=https://www.example.cz/ranovka/
#
# A package offered to users must name the program's real home page and
# maintainer: the build stops while RV3_HOME_PAGE, or the maintainer
# address of debian/control or debian/changelog, is the placeholder or
# any other address under a name reserved for examples and tests
# (example.org, .test, ...), unless --test-build says that the package is
# for the tests alone.  CMake refuses it (RV3_FOR_USERS), here and in
# tools/deb.sh's build.
#
# The packages are reproducible: the same commit gives the same bytes.
# The ZIP's entries are dated at the commit's time (SOURCE_DATE_EPOCH),
# the installer's files carry no date, and nothing of the build machine
# goes in (see release/release.cmake).  With uncommitted changes the
# packages are built all the same, from the working tree, and a warning
# says that they are not the commit's.  Standard output gets the paths
# of the four packages, one a line.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v i686-w64-mingw32-g++ >/dev/null || ! command -v convert >/dev/null ||
  ! command -v makensis >/dev/null; then
  tools/setup.sh
fi

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
# The same build whatever the machine's time zone and language.
export TZ=UTC LC_ALL=C.UTF-8
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: warning: the working tree has uncommitted changes;" \
       "this package is not that of commit $(git rev-parse --short HEAD)" >&2
fi

for_users=ON
test_build=()
if [ "${1:-}" = --test-build ]; then
  for_users=OFF
  test_build=(--test-build)
  shift
fi

build=build/release
rm -rf "$build"
# What the tools say goes to standard error; standard output gets the
# packages' paths alone, one a line.
cmake --preset editions -B "$build" -DRV3_TESTS=OFF -DRV3_FOR_USERS=$for_users "$@" >&2

cmake --build "$build" >&2
cpack --config "$build/CPackConfig.cmake" -B "$build" >&2
ls "$build"/ranovka-*.zip "$build"/ranovka-setup-*.exe
tools/deb.sh "${test_build[@]}" "$@"
