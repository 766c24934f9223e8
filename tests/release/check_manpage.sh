#!/usr/bin/env bash
# Installs a Linux build into a scratch prefix and checks what it put
# there: bin/rv3 stripped, and a manual page in English and in Czech for
# every program installed (rv3, rv27, ...; rv3-gtk, rv27-gtk, ... in a
# desktop build), each speaking of its own edition.  man finds each page
# under the prefix's share/man in its locale, renders it without a troff
# warning (an unknown macro or glyph), and its NAME line is one that
# whatis and apropos can read, naming the program and its year; the
# version in its footer is the one the program gives; the page names the
# program's Windows edition, and says nothing of building or testing.
#
# Usage: tests/release/check_manpage.sh BUILD_DIR
set -u

fail() {
  echo "check_manpage: FAIL: $*" >&2
  exit 1
}

[ $# -eq 1 ] || { echo "usage: check_manpage.sh BUILD_DIR" >&2; exit 2; }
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

# Each page: where it is installed, the locale that shows it, the
# program it is of, and words it must show, Czech letters among them (the
# English page writes them as glyph escapes).
check_page() { # PAGE LOCALE PROGRAM WORD...
  local page=$prefix/share/man/$1 locale=$2 program=$3 rendered whatis version year footer
  shift 3
  [ -f "$page" ] || fail "no manual page at share/man/${page#"$prefix"/share/man/} after the install"
  # "rv27 (Ranovka 2027) 1.11" gives the year and the footer "Ranovka 2027 1.11".
  version=$("$prefix/bin/$program" --version) || fail "$program --version failed"
  year=$(sed -n "s/^$program (Ranovka \([0-9]*\)) .*$/\1/p" <<<"$version")
  footer="Ranovka $year ${version##* }"
  [ -n "$year" ] || fail "unexpected $program --version: $version"
  grep -q "^\.TH ${program^^} 1 \"[^\"]*\" \"$footer\" " "$page" ||
    fail "$page: its .TH line does not name ${program^^} and give \"$footer\", as $program --version says"
  # MANPATH rather than -M: only then does man look into the locale's cs/.
  rendered=$(MANWIDTH=80 LC_ALL=$locale MANPATH=$prefix/share/man \
    man --warnings "$program" 2>"$prefix/warnings") || fail "man found no $program page under $locale"
  [ ! -s "$prefix/warnings" ] || fail "troff warnings of $page:
$(cat "$prefix/warnings")"
  # A literal such as "[uzel na kapesníku]" may run across a line end,
  # but must not be hyphenated.
  rendered=$(tr -s '[:space:]' ' ' <<<"$rendered")
  # The edition's Windows program: RV27.EXE for rv27 and rv27-gtk.
  local windows=${program%-gtk}
  for word in "$@" 'Neplatný parametr:' DIAR.TXT --help --version '.config/ranovka/DIAR.TXT' \
    "$footer" "${windows^^}.EXE" "24.12.$year +"; do
    grep -qF -- "$word" <<<"$rendered" || fail "man $program under $locale lacks \"$word\""
  done
  # A user's page: how the program is built and tested is the README's.
  for word in faketime cmake ctest; do
    if grep -qiF -- "$word" <<<"$rendered"; then
      fail "man $program under $locale speaks of $word"
    fi
  done
  whatis=$(lexgrog "$page") || fail "lexgrog cannot read the NAME section of $page: $whatis"
  grep -q "\"$program - .*[^0-9]${year}[^0-9]" <<<"$whatis" ||
    fail "the NAME line of $page does not name $program and $year: $whatis"
}

pages=0
for page in "$prefix"/share/man/man1/*.1; do
  program=$(basename "$page" .1)
  [ -x "$prefix/bin/$program" ] || fail "share/man/man1/$program.1, but no bin/$program"
  case $program in
    *-gtk) words=('THE DESKTOP' 'Upravit připomínky' 'Hidden=true') czech=('PRACOVNÍ PLOCHA') ;;
    *) words=(REMINDERS '[uzel na kapesníku]' 'Pondělí' 'Úterý' 'Středa' 'Čtvrtek') czech=(PŘIPOMÍNKY) ;;
  esac
  check_page "man1/$program.1" C.UTF-8 "$program" NAME "${words[@]}"
  check_page "cs/man1/$program.1" cs_CZ.UTF-8 "$program" JMÉNO "${czech[@]}" "${words[@]:1}"
  pages=$((pages + 1))
done
for program in "$prefix"/bin/*; do
  [ -f "$prefix/share/man/man1/$(basename "$program").1" ] ||
    fail "bin/$(basename "$program") has no manual page"
done
[ "$pages" -gt 0 ] || fail "no manual page installed"
exit 0
