#!/usr/bin/python3
"""Prints the figures of bench/run.sh from the logs of its run.

Usage: report.py LOG_DIR RV3.EXE TABLE_SOURCE PEAK_NONE PEAK_10MB PEAK_100MB
                 WINE_ROUNDS [EDITION_COMMAND...]

LOG_DIR holds the measurements (boxtime, texts, diar, diar_utf8,
diar_utf16le, sameday, callgrind.rv3 and callgrind.verse, and hostile);
RV3.EXE is the program measured and
TABLE_SOURCE the generated source of its text table; the PEAK values are
rv3's peak memory in KiB with no DIAR.TXT, one of 10 MB and one of 100 MB;
WINE_ROUNDS is the count of starts of each Windows program; the
EDITION_COMMANDs are those of the other editions (RV27.EXE 1.1.2027),
which boxtime started after RV3.EXE, bare_box.exe and bare_box_res.exe.
"""

import datetime
import os
import re
import statistics
import sys

MB = 1 << 20


def means(log, name):
    """Mean milliseconds of each command, in the order given."""
    return [float(line.split()[1]) / 1000 for line in open(os.path.join(log, name))]


def instructions(log, name):
    text = open(os.path.join(log, name)).read()
    return int(re.search(r'^(?:summary|totals): (\d+)', text, re.M).group(1))


def row(number, what, ratio, goal, detail):
    verdict = '' if goal is None else ('  met' if ratio <= goal else '  MISSED')
    goal_text = '' if goal is None else f' (goal <= {goal:g}){verdict}'
    print(f'{number} {what}: {ratio:.3f}{goal_text}\n    {detail}')


def main(argv):
    if len(argv) < 8:
        print(__doc__, file=sys.stderr)
        return 2
    log, exe, table = argv[1:4]
    peak_none, peak_10, peak_100 = (int(v) for v in argv[4:7])
    rounds = int(argv[7])
    editions = argv[8:]

    starts = {}
    for line in open(os.path.join(log, 'boxtime')):
        kind, index, micros = line.split()
        if kind == 'run':
            starts.setdefault(int(index), []).append(int(micros) / 1000)
    rv3_box, bare_box, res_box = (statistics.median(starts[i]) for i in (0, 1, 2))

    t_verse, t_rv3 = means(log, 'texts')
    d_wc, d_rv3 = means(log, 'diar')
    u8_wc, u8_rv3 = means(log, 'diar_utf8')
    u16_wc, u16_rv3 = means(log, 'diar_utf16le')
    s_wc, s_rv3 = means(log, 'sameday')
    ir_rv3, ir_verse = instructions(log, 'callgrind.rv3'), instructions(log, 'callgrind.verse')
    exe_size = os.path.getsize(exe)
    table_size = int(re.search(r'DailyTextTableSize = (\d+)', open(table).read()).group(1))

    cpu = re.search(r'^model name\s*: (.*)$', open('/proc/cpuinfo').read(), re.M)
    print(f'\nRanovka benchmarks, {datetime.datetime.now():%Y-%m-%d %H:%M}, '
          f'{os.cpu_count()} CPUs, {cpu.group(1) if cpu else "CPU unknown"}')
    row('1.', 'first box under Wine, RV3.EXE / bare MessageBoxW', rv3_box / bare_box, 1.05,
        f'median of {rounds} starts: RV3.EXE {rv3_box:.1f} ms, bare_box {bare_box:.1f} ms; '
        f'bare_box with RV3.EXE\'s resources {res_box:.1f} ms '
        f'(RV3.EXE / that {rv3_box / res_box:.3f})')
    for number, command in enumerate(editions, 3):
        box = statistics.median(starts[number])
        row('  ', f'first box under Wine, {command} / bare MessageBoxW', box / bare_box,
            1.05, f'median of {rounds} starts: {box:.1f} ms')
    if not editions:
        print('   no other edition in texts/data (such as 2027): its first box not measured')
    row('2.', 'day\'s texts, rv3 / verse', t_rv3 / t_verse, 1.0,
        f'mean: rv3 {t_rv3:.3f} ms, verse {t_verse:.3f} ms')
    row('3.', 'reading 100 MB of other days, rv3 / wc -l', d_rv3 / d_wc, 3.0,
        f'mean: rv3 {d_rv3:.1f} ms, wc -l {d_wc:.1f} ms; peak RSS: '
        f'no file {peak_none} KiB, 10 MB {peak_10} KiB, 100 MB {peak_100} KiB\n'
        f'    same day, other month (read to the year): rv3 {s_rv3:.1f} ms, '
        f'wc -l {s_wc:.1f} ms, {s_rv3 / s_wc:.1f} x')
    row('  ', 'the same lines in UTF-8, rv3 / wc -l', u8_rv3 / u8_wc, 3.0,
        f'mean: rv3 {u8_rv3:.1f} ms, wc -l {u8_wc:.1f} ms')
    row('  ', 'the same lines in UTF-16 LE, rv3 / wc -l', u16_rv3 / u16_wc, 3.0,
        f'mean: rv3 {u16_rv3:.1f} ms, wc -l {u16_wc:.1f} ms')
    print(f'4. callgrind, one run of rv3: {ir_rv3:,} instructions '
          f'(verse: {ir_verse:,})\n'
          f'    RV3.EXE {exe_size:,} bytes - text table {table_size:,} = '
          f'{exe_size - table_size:,} bytes of its own code and data')
    hostile(log)
    return 0


def hostile(log):
    """Figure 5 from LOG_DIR/hostile (bench/hostile.py): each case's mean
    time and peak memory, beside no file's."""
    cases = {}
    for line in open(os.path.join(log, 'hostile')):
        name, size, runs, mean, peak = line.split()
        cases[name] = (int(size), int(runs), float(mean), int(peak))
    _, _, none_ms, none_kib = cases.pop('no_file')
    peaks = [peak for _, _, _, peak in cases.values()]
    print(f'5. hostile reminder files, peak RSS {min(peaks)} to {max(peaks)} KiB '
          f'(no file: {none_kib} KiB, {none_ms:.2f} ms)')
    for name, (size, runs, mean, peak) in cases.items():
        rate = f', {size / MB / (mean - none_ms) * 1000:,.0f} MB/s' \
            if size > MB and mean > none_ms else ''
        print(f'    {name}: {mean:.2f} ms{rate}, peak {peak} KiB ({peak - none_kib:+d}), '
              f'mean of {runs}')


if __name__ == '__main__':
    sys.exit(main(sys.argv))
