#!/usr/bin/env bash
# Installs what building and testing rv3, rv3-gtk and RV3.EXE needs on
# Debian 12.
# Runs apt-get as root, or through sudo; installs only what is missing.
#   setup.sh          everything: the terminal build, RV3.EXE, every test
#   setup.sh native   only what building and running rv3 needs
set -euo pipefail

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
  as_root apt-get update -q
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Wine takes its ANSI code page from the locale: Windows-1250 from a
# Czech one, as the program's users have it, and 1252 from an English one,
# for the case of an English Windows.
for name in cs_CZ en_US; do
  if [ "${1:-all}" != native ] && ! locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$"; then
    echo "setup: generating the $name.UTF-8 locale"
    as_root sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen
  fi
done
echo "setup: done"
