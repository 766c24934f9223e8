#!/usr/bin/env bash
# Builds RV3.EXE (the windows preset) from a fresh clone of an earlier
# commit and from one of HEAD, and compares the two: for a change that
# must leave the released program as it was.  Not part of tools/test.sh,
# since most changes rightly change the program.
#
# Usage: tests/release/same_program.sh REVISION
# Prints both SHA-256 sums; exits with 1 when they differ.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 REVISION" >&2; exit 2; }
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/rv3-same.XXXXXX)
trap 'rm -rf "$work"' EXIT

for rev in "$1" HEAD; do
  src=$work/$(git -C "$repo" rev-parse --short "$rev")
  git clone --quiet --no-hardlinks "$repo" "$src"
  git -C "$src" checkout --quiet --detach "$(git -C "$repo" rev-parse "$rev")"
  (cd "$src" && cmake --preset windows -DRV3_TESTS=OFF && cmake --build --preset windows) \
    >"$src.log" 2>&1 || { cat "$src.log" >&2; exit 1; }
done
sums=$(cd "$work" && sha256sum ./*/build/windows/RV3.EXE)
echo "$sums"
[ "$(echo "$sums" | cut -d' ' -f1 | sort -u | wc -l)" -eq 1 ] ||
  { echo "same_program: RV3.EXE differs" >&2; exit 1; }
echo "same_program: RV3.EXE of $1 and of HEAD are the same bytes"
