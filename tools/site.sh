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
# The release build's interpreter, texts' folder and home page.
# shellcheck source=/dev/null
. "$release/build-facts.sh"
if ! "$RV_PYTHON" -c 'import jinja2, icalendar' 2>/dev/null || ! command -v convert >/dev/null; then
  tools/setup.sh
fi

SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH
"$RV_PYTHON" site/build_site.py "$RV_TEXT_FOLDERS" "$release" "$release/navod.txt" \
  "$RV_HOME_PAGE" "$RV_EDITIONS" build/site
echo build/site
