#!/usr/bin/env bash
# Builds the program's home page into build/site: plain static files that
# any web host serves at the address the programs name (RV3_HOME_PAGE).
# The downloads are the release files of build/release; when they are not
# there, tools/release.sh makes them first, with the options given here.
#
#   tools/site.sh [--test-build] [CMAKE_OPTION...]
#                  e.g. -DRV3_HOME_PAGE=https://www.example.cz/ranovka/
set -euo pipefail
cd "$(dirname "$0")/.."

release=build/release
have() { compgen -G "$release/$1" >/dev/null; }
if ! have 'ranovka-setup-*.exe' || ! have 'ranovka-*.zip' || ! have '*.deb'; then
  tools/release.sh "$@" >/dev/null
fi
if ! /usr/bin/python3 -c 'import jinja2, icalendar' 2>/dev/null || ! command -v convert >/dev/null; then
  tools/setup.sh
fi

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
home=$(sed -n 's/^RV3_HOME_PAGE:STRING=//p' "$release/CMakeCache.txt")
folders=$(sed -n 's/^RV_TEXT_FOLDERS:PATH=//p' "$release/CMakeCache.txt")
/usr/bin/python3 site/build_site.py "$folders" "$release" "$release/navod.txt" "$home" build/site
echo build/site
