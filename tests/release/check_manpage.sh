#!/usr/bin/env bash
# Installs the terminal build into a scratch prefix and checks what it
# put there: bin/rv3 stripped, and the manual page rv3(1) in English and
# in Czech.  man finds each page under the prefix's share/man in its
# locale, renders it without a troff warning (an unknown macro or
# glyph), and its NAME line is one that whatis and apropos can read; the
# version in its footer is the one the program gives.
#
# Usage: tests/release/check_manpage.sh NATIVE_BUILD_DIR
set -u

fail() {
  echo "check_manpage: FAIL: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "usage: check_manpage.sh NATIVE_BUILD_DIR" >&2; exit 2; }
for tool in man lexgrog readelf; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/setup.sh installs it)"
done
locale -a 2>/dev/null | grep -qi '^cs_CZ\.utf-\?8$' ||
  fail "no cs_CZ.UTF-8 locale, in which man shows the Czech page (tools/setup.sh makes it)"

prefix=$(mktemp -d /tmp/rv3-manpage.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null || fail "cmake --install $1 failed"
[ -x "$prefix/bin/rv3" ] || fail "no bin/rv3 after the install"
sections=$(readelf -S -W "$prefix/bin/rv3") || fail "readelf cannot read bin/rv3"
if grep -qE '\.symtab|\.debug_' <<<"$sections"; then
  fail "bin/rv3 is installed with its symbols or debug information"
fi
# "rv3 (Ranovka 2003) 1.11" gives the footer "Ranovka 2003 1.11".
version=$("$prefix/bin/rv3" --version) || fail "rv3 --version failed"
footer=$(sed -n 's/^rv3 (\(.*\)) \(.*\)$/\1 \2/p' <<<"$version")
[ -n "$footer" ] || fail "unexpected rv3 --version: $version"

# Each page: where it is installed, the locale that shows it, and words
# it must show, Czech letters among them (the English page writes them
# as glyph escapes).
check_page() { # PAGE LOCALE WORD...
  local page=$prefix/share/man/$1 locale=$2 rendered whatis
  shift 2
  [ -f "$page" ] || fail "no manual page at share/man/${page#"$prefix"/share/man/} after the install"
  grep -q "^\.TH RV3 1 \"[^\"]*\" \"$footer\" " "$page" ||
    fail "$page: its .TH line does not give \"$footer\", which rv3 --version says"
  # MANPATH rather than -M: only then does man look into the locale's cs/.
  rendered=$(MANWIDTH=80 LC_ALL=$locale MANPATH=$prefix/share/man \
    man --warnings rv3 2>"$prefix/warnings") || fail "man found no rv3 page under $locale"
  [ ! -s "$prefix/warnings" ] || fail "troff warnings of $page:
$(cat "$prefix/warnings")"
  # A literal such as "[uzel na kapesníku]" may run across a line end,
  # but must not be hyphenated.
  rendered=$(tr -s '[:space:]' ' ' <<<"$rendered")
  # The release's number, filled in at the build, as the tests know it.
  for word in "$@" 'Neplatný parametr:' '[uzel na kapesníku]' DIAR.TXT --help --version \
    '.config/ranovka/DIAR.TXT' \
    'Ranovka 2003 1.11'; do
    grep -qF -- "$word" <<<"$rendered" || fail "man rv3 under $locale lacks \"$word\""
  done
  whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section of $page: $whatis"
  grep -q '"rv3 - ' <<<"$whatis" || fail "unexpected NAME line of $page: $whatis"
}
check_page man1/rv3.1 C.UTF-8 NAME REMINDERS 'Pondělí' 'Úterý' 'Středa' 'Čtvrtek'
check_page cs/man1/rv3.1 cs_CZ.UTF-8 JMÉNO PŘIPOMÍNKY 'Pondělí' 'Úterý' 'Středa' 'Čtvrtek'
exit 0
