#!/bin/bash
# The benchmarks of RV3.EXE and rv3: each figure is measured against its
# limit or its peer in the same run and printed as a ratio.
#
#   1. start to first box of RV3.EXE under Wine, against bare_box.exe,
#      which only calls MessageBoxW once (median of many starts), and the
#      same for every other edition whose texts are in texts/data (RV27.EXE
#      with a date of 2027);
#   2. rv3 printing a day's texts, against Debian's verse printing its
#      verse of the day (mean of many runs);
#   3. rv3 reading a DIAR.TXT of 100 MB, a million lines of which none
#      matches, against wc -l on the same file, the same lines in UTF-8
#      and in UTF-16 LE, each against wc -l on its own file, and rv3's
#      peak memory with no file, a 10 MB and a 100 MB one;
#   4. the instructions of one run of rv3 under callgrind, and the size of
#      RV3.EXE less its daily text table;
#   5. rv3's time and peak memory over hostile reminder files: sparse files
#      of 100 MB, 1 GiB and 4 GiB that are nearly all one line, one line of
#      100 MB, a pipe without a writer, one whose writer writes nothing and
#      a link to /dev/zero, beside no file (bench/hostile.py).
#
# Usage: bench/run.sh
#
# Everything is built and kept in build/bench: the programs (from the
# native and editions presets, in folders of their own) with the bench
# tools beside them (bench/bench.cmake), the Wine prefix (made on the
# first run, reused after) and the reminder files (bench/make_diar.py).
# One Xvfb and one wineserver serve the whole run and are ended at its
# end.  bench/report.py prints the figures.  Environment:
# BENCH_WINE_ROUNDS (default 150) starts of each Windows program,
# BENCH_RUNS (default 1000) runs of each terminal program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/bench
wine_rounds=${BENCH_WINE_ROUNDS:-150}
runs=${BENCH_RUNS:-1000}
date=20.3.2003 # a day of the edition year: its texts, no other edition

for tool in cmake ninja valgrind wine wineboot wineserver Xvfb \
  i686-w64-mingw32-g++-win32 g++ wc; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 2; }
done
verse=$(command -v verse || echo /usr/games/verse)
[ -x "$verse" ] || { echo "bench: Debian's verse is not installed" >&2; exit 2; }

log=$out/log
mkdir -p "$log"
step() { echo "bench: $*" >&2; }

# --- The programs, as the presets build them, with the bench tools
# beside them (RV3_BENCH: bench/bench.cmake).
step "building rv3, RV3.EXE, the other editions and the bench tools"
cd "$root"
for pair in native:native editions:windows; do
  preset=${pair%:*} folder=${pair#*:}
  cmake --preset "$preset" -B "$out/$folder" -DRV3_TESTS=OFF -DRV3_BENCH=ON \
    >"$log/$folder.configure" 2>&1 || { cat "$log/$folder.configure" >&2; exit 1; }
  cmake --build "$out/$folder" >"$log/$folder.build" 2>&1 ||
    { cat "$log/$folder.build" >&2; exit 1; }
done
rv3=$out/native/rv3
exe=$out/windows/RV3.EXE
tools=$out/native/bench
windows_tools=$out/windows/bench
# The other editions, each started with the first day of its year: "RV27.EXE
# 1.1.2027" and so on, in the order of their years, as the build named
# them (build-facts.sh); and the build's Python.
# shellcheck source=/dev/null
. "$out/windows/build-facts.sh"
editions=()
for edition in $RV_EDITIONS; do
  year=${edition%%:*} name=${edition#*:}
  [ "$name" != RV3.EXE ] || continue
  editions+=("$name 1.1.$year")
done
python=$RV_PYTHON

# --- 1. First box under Wine.
export WINEPREFIX=$out/wine/prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=" # no Mono or Gecko installer
xvfb_pid=
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
wineserver -k >/dev/null 2>&1 || true # a server of an earlier run, on another display
displayfile=$log/display
: >"$displayfile"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >"$log/xvfb" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
[ -s "$displayfile" ] || { echo "bench: Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$displayfile")
export DISPLAY

wine_run=$out/wine/run
rm -rf "$wine_run"
mkdir -p "$wine_run" # no DIAR.TXT in it
cp "$out"/windows/RV*.EXE "$windows_tools/bare_box.exe" "$windows_tools/bare_box_res.exe" \
  "$windows_tools/boxtime.exe" "$wine_run/"
cd "$wine_run"
# A Czech locale gives Wine the ANSI code page 1250 of the texts.
export LC_ALL=cs_CZ.UTF-8
# One persistent server for the whole run, started before anything of
# Wine: made after wineboot, it would meet the server that wineboot
# started still running, and fail.
mkdir -p "$WINEPREFIX"
wineserver -p
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  step "making the Wine prefix"
  timeout -k 5 300 wineboot -i >"$log/wineboot" 2>&1 ||
    { cat "$log/wineboot" >&2; exit 1; }
fi
step "Wine: warming up"
timeout -k 5 120 wine boxtime.exe 3 "RV3.EXE $date" bare_box.exe >/dev/null
step "Wine: $wine_rounds starts of each program"
timeout -k 5 900 wine boxtime.exe "$wine_rounds" "RV3.EXE $date" bare_box.exe \
  bare_box_res.exe "${editions[@]}" >"$log/boxtime"
wineserver -k >/dev/null 2>&1 || true

# --- 2. The day's texts against verse.
texts_dir=$out/texts
mkdir -p "$texts_dir"
rm -f "$texts_dir/DIAR.TXT"
cd "$texts_dir"
export LC_ALL=C.UTF-8
# The runs take turns (alternate.cpp): the machine may be shared, and a
# load that comes and goes then weighs on both alike.
step "terminal: $runs runs each of verse and of rv3 $date"
"$tools/alternate" "$runs" 50 "$verse" "$rv3 $date" >"$log/texts"

# --- 3. A 100 MB reminder file against wc -l, in three forms, one after
# the other in this run.
step "reminder files"
"$python" "$root/bench/make_diar.py" "$out/diar"
for form in 100mb:diar utf8:diar_utf8 utf16le:diar_utf16le; do
  cd "$out/diar/${form%:*}"
  step "reading 100 MB (${form%:*}): rv3 and wc -l"
  "$tools/alternate" 30 3 "wc -l DIAR.TXT" "$rv3 $date" >"$log/${form#*:}"
done
cd "$out/diar/sameday"
"$tools/alternate" 5 1 "wc -l DIAR.TXT" "$rv3 $date" >"$log/sameday"
peak() { (cd "$1" && "$tools/peak_rss" "$rv3" "$date" 2>&1 >/dev/null | sed -n 's/^peak_rss_kib //p'); }
peak_none=$(peak "$texts_dir")
peak_10=$(peak "$out/diar/10mb")
peak_100=$(peak "$out/diar/100mb")

# --- 5. Hostile reminder files: huge ones (sparse), a pipe, /dev/zero.
step "hostile reminder files"
"$python" "$root/bench/hostile.py" "$rv3" "$tools/peak_rss" "$out/hostile" >"$log/hostile"

# --- 4. Instructions and size.
step "callgrind"
cd "$texts_dir"
valgrind --tool=callgrind --callgrind-out-file="$log/callgrind.rv3" "$rv3" "$date" \
  >/dev/null 2>"$log/callgrind.rv3.err"
valgrind --tool=callgrind --callgrind-out-file="$log/callgrind.verse" "$verse" \
  >/dev/null 2>"$log/callgrind.verse.err"

# --- The figures.
"$python" "$root/bench/report.py" "$log" "$exe" "$out/windows/daily_text_table.cpp" \
  "$peak_none" "$peak_10" "$peak_100" "$wine_rounds" "${editions[@]}"
