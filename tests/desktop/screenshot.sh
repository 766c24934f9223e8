#!/bin/bash
# Takes the README's picture of the desktop edition: the first dialog of
# rv3-gtk 24.12.2003, with the title bar of a window manager (metacity,
# GNOME's former one), cut out of a virtual screen.
#
# Usage: screenshot.sh BUILD_DIR OUT.png
#
# BUILD_DIR is a build of the desktop preset.  The program runs with a
# home and a configuration of its own in BUILD_DIR/screenshot (no user
# settings, no DIAR.TXT) and the Czech locale.
set -u

fail() {
  echo "screenshot: $*" >&2
  exit 1
}

[ $# -eq 2 ] || { echo "usage: screenshot.sh BUILD_DIR OUT.png" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || fail "no build directory $1"
out=$(realpath -m "$2")
[ -x "$build/rv3-gtk" ] || fail "$build/rv3-gtk is missing: build the desktop preset first"
for tool in xvfb-run metacity xwininfo import convert; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done

work=$build/screenshot
rm -rf "$work"
mkdir -p "$work/home" || fail "cannot make $work"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config GSETTINGS_BACKEND=memory
export LC_ALL=cs_CZ.UTF-8 SHOT_TITLE="Tarvo 24.12.2003 SZ"

cd "$work" || fail "cannot enter $work"
# shellcheck disable=SC2016 # the inner shell expands what is quoted here
xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" bash -c '
  metacity --sm-disable --no-composite >metacity.log 2>&1 &
  sleep 1
  "$0" 24.12.2003 >program.log 2>&1 &
  # The window, then a moment for it to be drawn.
  for i in $(seq 100); do
    xwininfo -root -tree | grep -qF "\"$SHOT_TITLE\"" && break
    sleep 0.1
  done
  sleep 1
  import -window root screen.png || exit 11
' "$build/rv3-gtk" >xvfb.log 2>&1
status=$?
[ $status -eq 0 ] || fail "taking the picture failed with status $status (see $work/xvfb.log)"

# Cut away the desktop around the dialog; a small palette keeps the file
# small, and without time stamps the same picture gives the same file.
convert screen.png -trim +repage -colors 64 -strip "PNG8:$out" || fail "cannot write $out"
echo "screenshot: $out"
