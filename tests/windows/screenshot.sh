#!/bin/bash
# Takes the README's pictures, as Wine shows them on a virtual display,
# cut out of the screen: the first box of RV3.EXE 24.12.2003, or with
# "installer" the first page of the installer, ranovka-setup-*.exe.
#
# Usage: screenshot.sh BUILD_DIR OUT.png [installer]
#
# Wine's own desktop window draws the box's frame and caption, as Windows
# does, so no window manager is needed.  The caption's close button is a
# glyph of Wine's Marlett font (Debian's fonts-wine), which Debian's Wine
# does not load from where the package puts it, so it is put into the
# prefix's font folder.  Wine's Tahoma would lack letters of the texts:
# the system's fonts stand in for it.  The Wine prefix is made afresh in
# BUILD_DIR/screenshot; every Wine process of it is ended on the way out.
set -u

fail() {
  echo "screenshot: $*" >&2
  exit 1
}

if ! { [ $# -eq 2 ] || { [ $# -eq 3 ] && [ "$3" = installer ]; }; }; then
  echo "usage: screenshot.sh BUILD_DIR OUT.png [installer]" >&2
  exit 2
fi
build=$(cd "$1" 2>/dev/null && pwd) || fail "no build directory $1"
out=$(realpath -m "$2")
if [ $# -eq 3 ]; then
  program=$(cd "$build" && find . -maxdepth 1 -name 'ranovka-setup-*.exe' -printf '%f\n' | sort | head -1)
  [ -n "$program" ] || fail "$build holds no installer: build the windows preset first"
  set -- "$program"
  title="Instalace programu Ranovka"
else
  program=RV3.EXE
  [ -f "$build/RV3.EXE" ] || fail "$build/RV3.EXE is missing: build the windows preset first"
  set -- RV3.EXE 24.12.2003
  title="Tarvo 24.12.2003 SZ"
fi
for tool in wine wineboot wineserver xvfb-run xwininfo import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed"
done
[ -f /usr/share/wine/fonts/marlett.ttf ] || fail "Wine's fonts are missing (fonts-wine)"

work=$build/screenshot
rm -rf "$work"
mkdir -p "$work/prefix" || fail "cannot make $work"
cp "$build/$program" "$work/" || fail "cannot copy $program"
mkdir -p "$work/home"

export WINEPREFIX=$work/prefix
export WINEARCH=win32
export WINEDEBUG=-all
# The prefix's Documents and the like lead into a home of its own; no
# menu builder copies shortcuts into the desktop's menus.
export HOME=$work/home
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export SHOT_TITLE=$title
export LC_ALL=cs_CZ.UTF-8

trap 'wineserver -k >/dev/null 2>&1' EXIT

cd "$work" || fail "cannot enter $work"
# shellcheck disable=SC2016 # the inner shell expands what is quoted here
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  timeout -k 5 120 wineboot -i >wineboot.log 2>&1 || exit 10
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" || exit 12
  wine explorer /desktop=shot,800x600 "$@" >program.log 2>&1 &
  # The window, then a moment for it to be drawn.
  for i in $(seq 300); do
    xwininfo -root -tree | grep -qF "\"$SHOT_TITLE\"" && break
    sleep 0.1
  done
  sleep 1
  import -window root screen.png || exit 11
  wineserver -k
' bash "$@" >xvfb.log 2>&1
status=$?
[ $status -ne 10 ] || fail "wineboot did not make the prefix (see $work/wineboot.log)"
[ $status -eq 0 ] || fail "taking the picture failed with status $status (see $work/xvfb.log)"

# Cut away the desktop around the box; a small palette keeps the file
# small, and without time stamps the same picture gives the same file.
convert screen.png -trim +repage -colors 64 -strip "PNG8:$out" || fail "cannot write $out"
echo "screenshot: $out"
