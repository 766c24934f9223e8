#!/bin/bash
# Starts RV3.EXE under Wine on a virtual display with the date 20.3.2003
# and checks that it shows that day's two boxes, captioned
# "Tarvo 20.3.2003 SZ" and "Tarvo 20.3.2003 NZ", and then ends with
# status 0.
#
# Usage: wine_smoke.sh BUILD_DIR
#
# BUILD_DIR is the Windows build, with RV3.EXE and boxwatch.exe.  The Wine
# prefix is made afresh in BUILD_DIR/wine-smoke; every Wine process of it
# is ended on the way out.
set -u

fail() {
  echo "wine_smoke: FAIL: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "usage: wine_smoke.sh BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || fail "no build directory $1"
for file in RV3.EXE boxwatch.exe; do
  [ -f "$build/$file" ] || fail "$build/$file is missing: build the windows preset first"
done
for tool in wine wineboot wineserver xvfb-run timeout iconv; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done

locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' ||
  fail "the cs_CZ.UTF-8 locale is missing (tools/setup.sh generates it)"

work=$build/wine-smoke
rm -rf "$work"
mkdir -p "$work/run" || fail "cannot make $work"
# The program runs from a directory of its own, where no reminder file
# lies.
cp "$build/RV3.EXE" "$build/boxwatch.exe" "$work/run/" || fail "cannot copy the programs"

export WINEPREFIX=$work/prefix
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono and no Gecko: their installers would ask on the screen.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A Czech locale gives Wine the ANSI code page 1250.
export LC_ALL=cs_CZ.UTF-8

trap 'wineserver -k >/dev/null 2>&1' EXIT

# Seconds for making the prefix, and for the program's boxes: boxwatch
# ends the program after that, the outer timeout ends boxwatch and Wine
# if they hang themselves.
boot_seconds=120
box_seconds=60

cd "$work/run" || fail "cannot enter $work/run"
xvfb-run -a bash -c '
  timeout -k 5 '"$boot_seconds"' wineboot -i >wineboot.log 2>&1 || exit 10
  timeout -k 5 '"$((box_seconds + 15))"' wine boxwatch.exe '"$box_seconds"' RV3.EXE 20.3.2003 >boxes.txt
' 2>xvfb.log
status=$?
[ $status -ne 10 ] || fail "wineboot did not make the prefix in ${boot_seconds} s (see $work/run/wineboot.log)"

iconv -f CP1250 -t UTF-8 boxes.txt >boxes.utf8 2>/dev/null || cp boxes.txt boxes.utf8
echo "wine_smoke: boxes of RV3.EXE 20.3.2003:"
sed 's/^/  /' boxes.utf8

grep -qx timeout boxes.txt && fail "RV3.EXE was still running after ${box_seconds} s"
[ $status -eq 124 ] && fail "Wine did not end within $((box_seconds + 15)) s"
[ $status -eq 0 ] || fail "the run under Wine failed with status $status (see $work/run/xvfb.log)"

mapfile -t captions < <(sed -n 's/^caption: //p' boxes.txt)
mapfile -t texts < <(sed -n 's/^text: //p' boxes.txt)
[ "${captions[0]-}" = "Tarvo 20.3.2003 SZ" ] ||
  fail "the first box is captioned '${captions[0]-(no box)}', not 'Tarvo 20.3.2003 SZ'"
[ -n "${texts[0]-}" ] || fail "the first box has no text"
[ "${captions[1]-}" = "Tarvo 20.3.2003 NZ" ] ||
  fail "the second box is captioned '${captions[1]-(no box)}', not 'Tarvo 20.3.2003 NZ'"
[ -n "${texts[1]-}" ] || fail "the second box has no text"
grep -qx 'exit: 0' boxes.txt || fail "RV3.EXE did not end with status 0"
echo "wine_smoke: ok"
