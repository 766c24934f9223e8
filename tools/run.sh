#!/usr/bin/env bash
# Builds the terminal program and runs it with the given parameters, in
# the current directory (where it looks for DIAR.TXT).
#
# When the texts of the current year are all in texts/data, the edition
# of that year (rv27 for 2027) is built beside rv3 and runs on the real
# clock: it shows today's texts.  Otherwise rv3, which carries the texts
# of 2003 and on any other year's clock would take the other-edition
# path, runs on a clock set to today's day and month of 2003 (faketime);
# weekly reminders then follow that day's weekday in 2003.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

for tool in cmake ninja g++ faketime; do
  command -v "$tool" >/dev/null || { "$root/tools/setup.sh" native; break; }
done

here=$PWD
cd "$root"
cmake --preset native -DRV3_TESTS=OFF -DRV_EDITIONS= >/dev/null
# The texts' folder is the build's (RV_TEXT_FOLDERS).
folders=$(cmake -N -LA build/native | sed -n 's/^RV_TEXT_FOLDERS:PATH=//p')
year=$(date +%Y)
edition=
complete=yes
for month in 01 02 03 04 05 06 07 08 09 10 11 12; do
  [ -f "$folders/$year/$month.txt" ] || complete=no
done
if [ "$year" != 2003 ] && [ $complete = yes ]; then
  edition=$year
  name=rv$((year - 2000))
  [ "$year" != 2001 ] || name=rv
  cmake --preset native -DRV3_TESTS=OFF -DRV_EDITIONS="$edition" >/dev/null
fi
cmake --build --preset native --target rv3 ${edition:+edition_$edition} >/dev/null
cd "$here"
if [ -n "$edition" ]; then
  exec "$root/build/native/$name" "$@"
fi
day=$(date +%m-%d)
[ "$day" != 02-29 ] || day=02-28 # 2003 was no leap year
exec faketime "2003-$day $(date +%H:%M:%S)" "$root/build/native/rv3" "$@"
