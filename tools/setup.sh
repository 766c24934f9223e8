#!/usr/bin/env bash
# Installs what building and testing rv3, rv3-gtk and RV3.EXE needs on
# Debian 12.
# Runs apt-get as root, or through sudo; installs only what is missing.
#   setup.sh          everything: the terminal build, RV3.EXE, every test
#   setup.sh native   only what building and running rv3 needs
# All it says, and apt-get's progress, goes to standard error, so that
# the output of a program run after it (tools/run.sh) is that program's
# alone.
set -euo pipefail
exec >&2

packages=(cmake ninja-build g++ python3 faketime)
if [ "${1:-all}" != native ]; then
  packages+=(
    clang libclang-rt-14-dev clang-format shellcheck googletest libgtest-dev
    python3-pysword python3-pefile
    g++-mingw-w64-i686 binutils-mingw-w64-i686 mingw-w64-tools
    wine wine32:i386 xvfb xauth x11-utils fonts-wine imagemagick locales
    zip unzip valgrind hyperfine verse man-db nsis liblnk-utils
    dpkg-dev lintian debhelper
    python3-jinja2 python3-icalendar chromium chromium-driver python3-selenium
    libgtk-3-dev pkgconf at-spi2-core python3-pyatspi dbus-daemon desktop-file-utils metacity
  )
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# How long to wait for another package manager (an apt-get of the
# system's own, or of a build beside this one) to let go of its lock.
lock_seconds=900

# Runs apt-get as root with these arguments.  apt-get waits for the lock
# of the package database itself (DPkg::Lock::Timeout), but not for the
# locks of the package lists and of the downloads, which another
# apt-get update or install holds: while one of those stops it, it is
# tried again, with one message for the wait.  Its messages are in
# English (C.UTF-8), which this function reads.
apt_get() {
  local log waited=0
  log=$(mktemp)
  until as_root env LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    apt-get -q -o DPkg::Lock::Timeout="$lock_seconds" "$@" 2>&1 | tee "$log" |
    sed '/^E: Could not get lock /d; /^E: Unable to lock /d'; do
    if ! grep -q '^E: Could not get lock ' "$log"; then
      rm -f "$log"
      return 1
    fi
    if [ "$waited" -ge "$lock_seconds" ]; then
      echo "setup: another package manager still holds its lock after $lock_seconds s:"
      grep '^E: Could not get lock ' "$log"
      rm -f "$log"
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "setup: waiting for another package manager to finish ..."
    sleep 5
    waited=$((waited + 5))
  done
  rm -f "$log"
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done

if [ "${1:-all}" != native ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture (Wine's 32-bit half)"
  as_root dpkg --add-architecture i386
  missing+=(wine32:i386)
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale: Windows-1250 from a
# Czech one, as the program's users have it, and 1252 from an English one,
# for the case of an English Windows.  The terminal program's tests need
# a locale whose character set is neither UTF-8 nor ASCII: Czech in
# ISO-8859-2.  Each entry: the line of /etc/locale.gen, then the name
# that locale -a gives it.  Only the locales missing are made: the
# others stay as they are for the programs that use them meanwhile.
locales=('cs_CZ.UTF-8 UTF-8:cs_CZ.utf8' 'en_US.UTF-8 UTF-8:en_US.utf8'
         'cs_CZ ISO-8859-2:cs_CZ')
for entry in "${locales[@]}"; do
  line=${entry%%:*} name=${entry#*:}
  if [ "${1:-all}" != native ] && ! locale -a 2>/dev/null | grep -qix "$name"; then
    echo "setup: generating the $name locale"
    as_root sed -i "s/^# *\($line\)\$/\1/" /etc/locale.gen
    grep -qx "$line" /etc/locale.gen || echo "$line" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen --keep-existing
  fi
done
echo "setup: done"
