#!/usr/bin/env bash
# Builds the terminal program and runs it with the given parameters, in
# the current directory (where it looks for DIAR.TXT).  The build tree is
# its own, build/run (the run preset), without the tests.
#
# When the build has an edition of the current year (its texts all in
# texts/data, as 2027's), that edition runs on the real clock: it shows
# today's texts.  Otherwise rv3, which carries the texts of 2003 and on
# any other year's clock would take the other-edition path, runs on a
# clock set to today's day and month of 2003 (faketime); weekly reminders
# then follow that day's weekday in 2003.
#
# Standard output is the program's alone (tools/run.sh > out.txt holds
# its boxes): tools/setup.sh speaks on standard error, and the build's
# output is shown there only when the build fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Runs a command of the build; its output, on standard error, only when
# it fails.
quiet() {
  local out
  out=$("$@" 2>&1) || { printf '%s\n' "$out" >&2; return 1; }
}

for tool in cmake ninja g++ faketime; do
  command -v "$tool" >/dev/null || { "$root/tools/setup.sh" native; break; }
done

here=$PWD
cd "$root"
quiet cmake --preset run
# The editions the build makes, year:name (build-facts.sh, written by CMake).
# shellcheck source=/dev/null
. build/run/build-facts.sh
year=$(date +%Y)
name=
for edition in $RV_EDITIONS; do
  [ "${edition%%:*}" != "$year" ] || name=${edition#*:}
done
if [ -n "$name" ] && [ "$name" != rv3 ]; then
  quiet cmake --build --preset run --target "edition_$year"
else
  quiet cmake --build --preset run --target rv3
fi
cd "$here"
if [ -n "$name" ]; then
  exec "$root/build/run/$name" "$@"
fi
day=$(date +%m-%d)
[ "$day" != 02-29 ] || day=02-28 # 2003 was no leap year
exec faketime "2003-$day $(date +%H:%M:%S)" "$root/build/run/rv3" "$@"
