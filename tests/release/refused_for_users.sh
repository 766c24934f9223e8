#!/usr/bin/env bash
# tools/deb.sh without --test-build builds packages for users: it must
# refuse the placeholder home page, and with a real one the placeholder
# maintainer address of debian/control, each with the message of the
# package's CMake build, which tools/release.sh gives too, naming
# --test-build; and it must put no package into build/release.
#
# Usage: tests/release/refused_for_users.sh   (from anywhere; uses build/deb)
set -u
cd "$(dirname "$0")/../.." || exit 2

fail() {
  echo "refused_for_users: FAIL: $*" >&2
  exit 1
}

cases=("home page:The home page https://ranovka.example.org/ is a placeholder")
# The maintainer's case while debian/control names the placeholder: with
# a real address tools/deb.sh would build the packages (the editions
# build tests configure a tree of each kind).
if grep -q '^Maintainer: .*<ranovka@example\.org>$' debian/control; then
  cases+=("maintainer:The maintainer address <ranovka@example.org> in debian/control is a placeholder")
fi

before=$(ls -l build/release 2>/dev/null)
for case in "${cases[@]}"; do
  what=${case%%:*} says=${case#*:}
  options=()
  [ "$what" = "home page" ] || options=(-DRV3_HOME_PAGE=https://www.example.cz/ranovka/)
  out=$(tools/deb.sh "${options[@]}" 2>&1 >/dev/null)
  status=$?
  flowing=$(tr -s '[:space:]' ' ' <<<"$out")
  [ "$status" -ne 0 ] || fail "tools/deb.sh built a package with the placeholder $what"
  grep -qF -- "$says" <<<"$flowing" || fail "tools/deb.sh, placeholder $what: not \"$says\":
$out"
  grep -qF -- "--test-build" <<<"$flowing" ||
    fail "tools/deb.sh, placeholder $what: the message does not name --test-build"
done
[ "$(ls -l build/release 2>/dev/null)" = "$before" ] || fail "build/release changed"
echo "refused_for_users: refused, as expected: ${#cases[@]} placeholders"
