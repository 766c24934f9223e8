#!/usr/bin/env bash
# Builds the release package for Windows users, ranovka-2003-<version>.zip
# with RV3.EXE, NAVOD.TXT and DIAR.TXT, from a fresh build in build/release.
# The edition of every other year whose texts are complete in texts/data
# goes in beside RV3.EXE (ranovka-2003-2027-<version>.zip with RV27.EXE).
#
#   tools/release.sh [CMAKE_OPTION...]     e.g. -DRV3_HOME_PAGE=https://...
#
# The package is reproducible: the same commit gives the same bytes.  Its
# entries are dated at the commit's time (SOURCE_DATE_EPOCH), and nothing
# of the build machine goes in (see release/release.cmake).  With
# uncommitted changes the package is built all the same, from the working
# tree, and a warning says that it is not the commit's.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v i686-w64-mingw32-g++ >/dev/null || ! command -v convert >/dev/null; then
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

build=build/release
rm -rf "$build"
# What the tools say goes to standard error; standard output gets the
# package's path alone.
cmake --preset editions -B "$build" -DRV3_TESTS=OFF "$@" >&2
cmake --build "$build" >&2
cpack --config "$build/CPackConfig.cmake" -B "$build" >&2
package=$(ls "$build"/ranovka-*.zip)
echo "$package"
