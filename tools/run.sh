#!/usr/bin/env bash
# Builds the terminal program rv3 and runs it with the given parameters,
# in the current directory (where it looks for DIAR.TXT).
#
# The program carries the texts of 2003 only, and on any other year's
# clock it would take the other-edition path.  So that a plain run shows
# texts, rv3 runs on a clock set to today's day and month of 2003
# (faketime); weekly reminders then follow that day's weekday in 2003.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

command -v cmake >/dev/null && command -v ninja >/dev/null && command -v g++ >/dev/null &&
  command -v faketime >/dev/null || "$root/tools/setup.sh" native

(
  cd "$root"
  cmake --preset native -DRV3_TESTS=OFF >/dev/null
  cmake --build --preset native --target rv3 >/dev/null
)
day=$(date +%m-%d)
[ "$day" != 02-29 ] || day=02-28 # 2003 was no leap year
exec faketime "2003-$day $(date +%H:%M:%S)" "$root/build/native/rv3" "$@"
