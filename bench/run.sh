#!/bin/bash
# The benchmarks of RV3.EXE and rv3: each figure is measured against its
# limit or its peer in the same run and printed as a ratio.
#
#   1. start to first box of RV3.EXE under Wine, against bare_box.exe,
#      which only calls MessageBoxA once (median of many starts), and the
#      same for every other edition whose texts are in texts/data (RV27.EXE
#      with a date of 2027);
#   2. rv3 printing a day's texts, against Debian's verse printing its
#      verse of the day (mean of many runs);
#   3. rv3 reading a DIAR.TXT of 100 MB, a million lines of which none
#      matches, against wc -l on the same file, and rv3's peak memory
#      with no file, a 10 MB and a 100 MB one;
#   4. the instructions of one run of rv3 under callgrind, and the size of
#      RV3.EXE less its daily text table.
#
# Usage: bench/run.sh
#
# Everything is built and kept in build/bench: the programs (from the
# native and editions presets, in folders of their own), the bench tools,
# the Wine prefix (made on the first run, reused after) and the reminder
# files.  One Xvfb and one wineserver serve the whole run and are ended
# at its end.  Environment: BENCH_WINE_ROUNDS (default 150) starts of each
# Windows program, BENCH_RUNS (default 1000) runs of each terminal program.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build/bench
wine_rounds=${BENCH_WINE_ROUNDS:-150}
runs=${BENCH_RUNS:-1000}
date=20.3.2003 # a day of the edition year: its texts, no other edition

for tool in cmake ninja python3 valgrind wine wineboot wineserver Xvfb \
  i686-w64-mingw32-g++-win32 g++ wc; do
  command -v "$tool" >/dev/null || { echo "bench: $tool is not installed" >&2; exit 2; }
done
verse=$(command -v verse || echo /usr/games/verse)
[ -x "$verse" ] || { echo "bench: Debian's verse is not installed" >&2; exit 2; }

log=$out/log
mkdir -p "$log"
step() { echo "bench: $*" >&2; }

# --- The programs, as the presets build them.
step "building rv3, RV3.EXE and the other editions"
cd "$root"
for pair in native:native editions:windows; do
  preset=${pair%:*} folder=${pair#*:}
  cmake --preset "$preset" -B "$out/$folder" -DRV3_TESTS=OFF >"$log/$folder.configure" 2>&1 ||
    { cat "$log/$folder.configure" >&2; exit 1; }
  cmake --build "$out/$folder" >"$log/$folder.build" 2>&1 ||
    { cat "$log/$folder.build" >&2; exit 1; }
done
rv3=$out/native/rv3
exe=$out/windows/RV3.EXE
# The other editions, each started with the first day of its year: "RV27.EXE
# 1.1.2027" and so on, in the order of their years.
editions=()
for file in "$out"/windows/RV*.EXE; do
  name=$(basename "$file")
  [ "$name" != RV3.EXE ] || continue
  number=${name#RV}
  number=${number%.EXE}
  editions+=("$name 1.1.$((2000 + ${number:-1}))")
done
# The bench tools, with the compiler and flags that RV3.EXE is built with,
# read from the build it was made by.
tools=$out/tools
mkdir -p "$tools"
mapfile -t build_line < <(python3 - "$out/windows" <<'EOF'
import os, re, sys
folder = sys.argv[1]
ninja = open(os.path.join(folder, 'build.ninja')).read()
def var(build, name):
    block = re.search(r'^build ' + re.escape(build) + r':.*\n((?:  .*\n)*)', ninja, re.M)
    found = re.search(r'^  ' + name + r' = (.*)$', block.group(1), re.M)
    return found.group(1).strip() if found else ''
rules = open(os.path.join(folder, 'CMakeFiles', 'rules.ninja')).read()
print(re.search(r'^rule CXX_COMPILER__RV3_.*\n(?:  .*\n)*?  command = (\S+)', rules, re.M).group(1))
print(var('CMakeFiles/RV3.dir/app/main.cpp.obj', 'FLAGS'))
print(var('RV3.EXE', 'LINK_FLAGS'))
EOF
)
cxx=${build_line[0]} cxx_flags=${build_line[1]} link_flags=${build_line[2]}
step "bench tools: $cxx $cxx_flags / $link_flags"
# shellcheck disable=SC2086 # the flags are words
{
  $cxx $cxx_flags "$root/bench/bare_box.cpp" -o "$tools/bare_box.exe" $link_flags
  $cxx $cxx_flags "$root/bench/bare_box.cpp" "$out/windows/rv3res.o" \
    -o "$tools/bare_box_res.exe" $link_flags
  $cxx $cxx_flags "$root/bench/boxtime.cpp" -o "$tools/boxtime.exe" ${link_flags//-mwindows/}
  g++ -O2 "$root/tests/stress/peak_rss.cpp" -o "$tools/peak_rss"
  g++ -O2 "$root/bench/alternate.cpp" -o "$tools/alternate"
} >"$log/tools.build" 2>&1 || { cat "$log/tools.build" >&2; exit 1; }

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
export DISPLAY=:$(head -n1 "$displayfile")

wine_run=$out/wine/run
rm -rf "$wine_run"
mkdir -p "$wine_run" # no DIAR.TXT in it
cp "$out"/windows/RV*.EXE "$tools/bare_box.exe" "$tools/bare_box_res.exe" \
  "$tools/boxtime.exe" "$wine_run/"
cd "$wine_run"
(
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
)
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

# --- 3. A 100 MB reminder file against wc -l.
step "reminder files"
python3 - "$out/diar" <<'EOF'
import os, sys
base = sys.argv[1]
# A line of 100 bytes, CR LF included, dated for another day than 20.3.
body = 'Nezapomenout na schůzku s panem farářem, přinést knihy a klíče od sálu'
line = ('31.12.1999 ' + body).encode('cp1250').ljust(98, b'.') + b'\r\n'
assert len(line) == 100
# The same with the day shown but another month: these lines are read to
# their year.
same = line.replace(b'31.12.1999', b'20.12.1999')
for name, data in [('100mb', line * 1000000), ('10mb', line * 100000),
                   ('sameday', same * 1000000)]:
    folder = os.path.join(base, name)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, 'DIAR.TXT')
    if not os.path.exists(path) or os.path.getsize(path) != len(data):
        with open(path, 'wb') as f:
            f.write(data)
EOF
cd "$out/diar/100mb"
step "reading 100 MB: rv3 and wc -l"
"$tools/alternate" 30 3 "wc -l DIAR.TXT" "$rv3 $date" >"$log/diar"
cd "$out/diar/sameday"
"$tools/alternate" 5 1 "wc -l DIAR.TXT" "$rv3 $date" >"$log/sameday"
peak() { (cd "$1" && "$tools/peak_rss" "$rv3" "$date" 2>&1 >/dev/null | sed -n 's/^peak_rss_kib //p'); }
peak_none=$(peak "$texts_dir")
peak_10=$(peak "$out/diar/10mb")
peak_100=$(peak "$out/diar/100mb")

# --- 4. Instructions and size.
step "callgrind"
cd "$texts_dir"
valgrind --tool=callgrind --callgrind-out-file="$log/callgrind.rv3" "$rv3" "$date" \
  >/dev/null 2>"$log/callgrind.rv3.err"
valgrind --tool=callgrind --callgrind-out-file="$log/callgrind.verse" "$verse" \
  >/dev/null 2>"$log/callgrind.verse.err"

# --- The figures.
python3 - "$log" "$exe" "$out/windows/daily_text_table.cpp" \
  "$peak_none" "$peak_10" "$peak_100" "$wine_rounds" "${editions[@]}" <<'EOF'
import datetime, os, re, statistics, sys
log, exe, table = sys.argv[1:4]
peak_none, peak_10, peak_100 = (int(v) for v in sys.argv[4:7])
rounds = int(sys.argv[7])
editions = sys.argv[8:]

def means(name):
    """Mean milliseconds of each command, in the order given."""
    return [float(line.split()[1]) / 1000 for line in open(os.path.join(log, name))]

starts = {}
for line in open(os.path.join(log, 'boxtime')):
    kind, index, micros = line.split()
    if kind == 'run':
        starts.setdefault(int(index), []).append(int(micros) / 1000)
rv3_box, bare_box, res_box = (statistics.median(starts[i]) for i in (0, 1, 2))

t_verse, t_rv3 = means('texts')
d_wc, d_rv3 = means('diar')
s_wc, s_rv3 = means('sameday')

def ir(name):
    text = open(os.path.join(log, name)).read()
    return int(re.search(r'^(?:summary|totals): (\d+)', text, re.M).group(1))
ir_rv3, ir_verse = ir('callgrind.rv3'), ir('callgrind.verse')
exe_size = os.path.getsize(exe)
table_size = int(re.search(r'DailyTextTableSize = (\d+)', open(table).read()).group(1))

def row(number, what, ratio, goal, detail):
    verdict = '' if goal is None else ('  met' if ratio <= goal else '  MISSED')
    goal_text = '' if goal is None else f' (goal <= {goal:g}){verdict}'
    print(f'{number} {what}: {ratio:.3f}{goal_text}\n    {detail}')

cpu = re.search(r'^model name\s*: (.*)$', open('/proc/cpuinfo').read(), re.M)
print(f'\nRanovka benchmarks, {datetime.datetime.now():%Y-%m-%d %H:%M}, '
      f'{os.cpu_count()} CPUs, {cpu.group(1) if cpu else "CPU unknown"}')
row('1.', 'first box under Wine, RV3.EXE / bare MessageBoxA', rv3_box / bare_box, 1.05,
    f'median of {rounds} starts: RV3.EXE {rv3_box:.1f} ms, bare_box {bare_box:.1f} ms; '
    f'bare_box with RV3.EXE\'s resources {res_box:.1f} ms '
    f'(RV3.EXE / that {rv3_box / res_box:.3f})')
for number, command in enumerate(editions, 3):
    box = statistics.median(starts[number])
    row('  ', f'first box under Wine, {command} / bare MessageBoxA', box / bare_box, 1.05,
        f'median of {rounds} starts: {box:.1f} ms')
if not editions:
    print('   no other edition in texts/data (such as 2027): its first box not measured')
row('2.', 'day\'s texts, rv3 / verse', t_rv3 / t_verse, 1.0,
    f'mean: rv3 {t_rv3:.3f} ms, verse {t_verse:.3f} ms')
row('3.', 'reading 100 MB of other days, rv3 / wc -l', d_rv3 / d_wc, 3.0,
    f'mean: rv3 {d_rv3:.1f} ms, wc -l {d_wc:.1f} ms; peak RSS: '
    f'no file {peak_none} KiB, 10 MB {peak_10} KiB, 100 MB {peak_100} KiB\n'
    f'    same day, other month (read to the year): rv3 {s_rv3:.1f} ms, '
    f'wc -l {s_wc:.1f} ms, {s_rv3 / s_wc:.1f} x')
print(f'4. callgrind, one run of rv3: {ir_rv3:,} instructions '
      f'(verse: {ir_verse:,})\n'
      f'    RV3.EXE {exe_size:,} bytes - text table {table_size:,} = '
      f'{exe_size - table_size:,} bytes of its own code and data')
EOF
