#!/usr/bin/env bash
# Installs the terminal build into a scratch prefix and checks its manual
# page there: man finds rv3(1) under the prefix's share/man, renders it
# without a troff warning (an unknown macro or glyph), and its NAME line
# is one that whatis and apropos can read.
#
# Usage: tests/release/check_manpage.sh NATIVE_BUILD_DIR
set -u

fail() {
  echo "check_manpage: FAIL: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "usage: check_manpage.sh NATIVE_BUILD_DIR" >&2; exit 2; }
for tool in man lexgrog; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (man-db; tools/setup.sh installs it)"
done

prefix=$(mktemp -d /tmp/rv3-manpage.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || fail "cmake --install $1 failed"
page=$prefix/share/man/man1/rv3.1
[ -f "$page" ] || fail "no manual page at share/man/man1/rv3.1 after the install"
[ -x "$prefix/bin/rv3" ] || fail "no bin/rv3 after the install"

rendered=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -M "$prefix/share/man" rv3 2>"$prefix/warnings") ||
  fail "man -M $prefix/share/man rv3 found no page"
[ ! -s "$prefix/warnings" ] || fail "troff warnings:
$(cat "$prefix/warnings")"
# Czech letters written as glyph escapes must come out as letters, and
# the version filled in at the build must be there.
for word in 'Pondělí' 'Úterý' 'Středa' 'Čtvrtek' '[uzel na kapesníku]' 'Neplatný parametr:' DIAR.TXT \
  'Ranovka 2003 1.11'; do
  grep -qF -- "$word" <<<"$rendered" || fail "the rendered page lacks \"$word\""
done
whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section: $whatis"
grep -q '"rv3 - ' <<<"$whatis" || fail "unexpected NAME line: $whatis"
exit 0
