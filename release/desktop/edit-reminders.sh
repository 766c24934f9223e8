#!/bin/sh
# What the menu entry "Upravit připomínky" runs: opens the user's reminder
# file, $XDG_CONFIG_HOME/ranovka/DIAR.TXT (~/.config/ranovka/DIAR.TXT when
# the variable is unset, empty or not an absolute path), with the
# desktop's program for text files, after making it from the sample
# beside the program when there is none.  A file there is never written
# over.
#
# Installed as LIBEXECDIR/ranovka/edit-reminders; the sample is
# DATADIR/ranovka/DIAR.TXT, found from there.  Each path goes to its
# command as one argument: nothing in it is read as shell syntax.
set -eu

fail() {
  printf 'edit-reminders: %s\n' "$1" >&2
  exit 1
}

config=${XDG_CONFIG_HOME:-}
case $config in
  /*) ;;
  *)
    [ -n "${HOME:-}" ] || fail "není nastavena proměnná HOME"
    config=$HOME/.config
    ;;
esac
folder=$config/ranovka
file=$folder/DIAR.TXT
sample=$(dirname -- "$0")/../../share/ranovka/DIAR.TXT

if [ ! -e "$file" ] && [ ! -L "$file" ]; then
  mkdir -p -- "$folder" || fail "nelze vytvořit složku $folder"
  # -n: a file made meanwhile by another program stays as it is.
  cp -n -- "$sample" "$file" || fail "nelze vytvořit $file z ukázky $sample"
fi
[ -f "$file" ] || fail "$file není obyčejný soubor"
exec xdg-open "$file"
