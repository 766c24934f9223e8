#!/usr/bin/env bash
# Builds the Debian package of the terminal editions,
# build/release/ranovka_<version>_<arch>.deb, from a fresh build in
# build/deb: rv3 and every other edition whose texts are complete in
# texts/data, their manual pages in English and Czech, and the copyright,
# a changelog and the sample DIAR.TXT under /usr/share/doc/ranovka.
# tools/release.sh runs it after the ZIP.
#
#   tools/deb.sh [CMAKE_OPTION...]     e.g. -DRV3_HOME_PAGE=https://...
#
# What goes in is what `cmake --install` lays out (release/deb.cmake),
# stripped; the version and the list of editions come from CMake, the
# dependencies from dpkg-shlibdeps.  The package is reproducible like
# the ZIP: every file dated at the commit's time (SOURCE_DATE_EPOCH),
# fixed modes, root as owner, compressed with a fixed number of threads.
# Standard output gets the package's path alone.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v dpkg-shlibdeps >/dev/null || ! command -v ninja >/dev/null; then
  tools/setup.sh >&2
fi

: "${SOURCE_DATE_EPOCH:=$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8

build=build/deb
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRV3_TESTS=OFF \
  -DRV_EDITIONS=ALL "$@" >&2
cmake --build "$build" >&2

# dpkg-shlibdeps wants the layout of a source package: debian/control,
# and the package's files in debian/<package>, beside their DEBIAN.
work=$build/package
root=$work/debian/ranovka
DESTDIR=$PWD/$root cmake --install "$build" --prefix /usr >&2
printf 'Source: ranovka\n\nPackage: ranovka\nArchitecture: any\n' >"$work/debian/control"
mkdir "$root/DEBIAN"

doc=$root/usr/share/doc/ranovka
version=$(sed -n 's/^Version: //p' "$build/deb/control")
maintainer=$(sed -n 's/^Maintainer: //p' "$build/deb/control")
editions=$(find "$root/usr/bin" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort | paste -sd ' ')
# A native package's changelog: this release, dated at the commit.
{
  printf 'ranovka (%s) unstable; urgency=medium\n\n' "$version"
  printf '  * Ranovka %s, the editions %s for a terminal.\n\n' "$version" "$editions"
  printf ' -- %s  %s\n' "$maintainer" "$(date -u -R -d "@$SOURCE_DATE_EPOCH")"
} >"$doc/changelog"
gzip -9n "$doc/changelog"

# Manual pages go compressed; the links to rv3's page follow it.
find "$root/usr/share/man" -type f -name '*.1' -exec gzip -9n {} +
find "$root/usr/share/man" -type l -name '*.1' | while read -r link; do
  ln -s "$(readlink "$link").gz" "$link.gz"
  rm "$link"
done

# Whatever the umask: directories and programs 0755, other files 0644.
chmod -R u=rwX,go=rX "$root"

arch=$(dpkg --print-architecture)
# dpkg-shlibdeps of Debian 12 warns that the programs are not in their
# package's directory even when they are (it loses the file's name before
# the test); that one line is dropped.
depends=$(cd "$work" && dpkg-shlibdeps -O -e debian/ranovka/usr/bin/* 2>shlibdeps.log |
  sed -n 's/^shlibs:Depends=//p') || { cat "$work/shlibdeps.log" >&2; exit 1; }
grep -v "binaries to analyze should already be installed" "$work/shlibdeps.log" >&2 || true
[ -n "$depends" ] || { echo "deb: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# As dpkg-gencontrol counts it: KiB per file, rounded up, 1 per
# directory and link.
size=$(find "$root" -mindepth 1 -printf '%y %s\n' |
  awk '$1 == "f" { n += int(($2 + 1023) / 1024) } $1 != "f" { n += 1 } END { print n }')

sed -e "s/\${Architecture}/$arch/" -e "s/\${Installed-Size}/$size/" \
  -e "s/\${shlibs:Depends}/$depends/" "$build/deb/control" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

mkdir -p build/release
package=build/release/ranovka_${version}_${arch}.deb
dpkg-deb --root-owner-group --threads-max=1 -Zxz --build "$root" "$package" >&2
echo "$package"
