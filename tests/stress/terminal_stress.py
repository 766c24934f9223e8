#!/usr/bin/python3
"""The terminal program rv3 on very large input, with its peak memory.

Usage: terminal_stress.py RV3 PEAK_RSS CASE... [--no-memory-limits]
       terminal_stress.py --list

Each case named runs rv3 with a date of 2003 in a temporary folder beside
its DIAR.TXT, measured by PEAK_RSS (tests/stress/peak_rss.cpp), and checks
the output.  The reminder reading keeps its memory flat: a file of a
million short lines, a line of 50 MB (of which the first 256 KiB are
read) and a sparse file of 1 GiB cost no more than no file, give or take
4 MB.  --no-memory-limits skips
the limits, for builds whose allocator is not the program's (sanitizers).
"""

import os
import random
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import INVALID_PARAMETER, caption, UNDATED as UNDATED_TEXT  # noqa: E402

MB = 1 << 20
TEXTS_DATE = '15.3.2003'
UNDATED = UNDATED_TEXT.encode()


def run(rv3, peak_rss, folder, args, diar=None, refused=False):
    """(output bytes, peak KiB) of rv3 run in folder, with DIAR.TXT if given.
    A run whose parameters are refused (status 2) gives what it wrote on
    standard error instead, where the invalid-parameter box goes."""
    path = os.path.join(folder, 'DIAR.TXT')
    if callable(diar):
        diar(path)
    elif diar is not None:
        with open(path, 'wb') as f:
            f.write(diar)
    elif os.path.exists(path):
        os.remove(path)
    out_path = os.path.join(folder, 'out')
    # The folder is also the configuration folder, with no ranovka/ in it:
    # the user's own reminders (~/.config/ranovka/DIAR.TXT) stay out.
    env = dict(os.environ, LC_ALL='C.UTF-8', XDG_CONFIG_HOME=folder)
    with open(out_path, 'wb') as out:
        done = subprocess.run([peak_rss, rv3] + args, cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.PIPE, timeout=120)
    err = done.stderr.decode(errors='replace')
    if done.returncode != (2 if refused else 0):
        raise AssertionError(f'rv3 {args[:3]}: status {done.returncode}\n{err}')
    peak = [int(line.split()[1]) for line in err.splitlines()
            if line.startswith('peak_rss_kib ')]
    with open(out_path, 'rb') as f:
        output = f.read()
    os.remove(out_path)
    if refused:
        if output:
            raise AssertionError(f'rv3 {args[:3]} refused, but wrote {output[:200]!r}')
        output = b''.join(line for line in done.stderr.splitlines(keepends=True)
                          if not line.startswith(b'peak_rss_kib '))
    return output, peak[-1]


def box(caption, text):
    return caption + b'\n' + text + b'\n\n'


def check_empty(diar):
    def check(run, texts, base_peak, limits):
        output, _ = run([TEXTS_DATE], diar)
        return [('the texts alone', output == texts, '')]
    return check


def flat(peak, base_peak, limits):
    """The check that the peak memory is that of no file, give or take 4 MB."""
    return [('its peak memory that of no file, give or take 4 MB', peak - base_peak < 4096,
             f'{peak - base_peak:+d} KiB')] if limits else []


def long_line_case(line, shown):
    """A line of many megabytes, then one more: the first is read up to its
    first 256 KiB, of which shown (caption, text) or nothing is shown."""
    def check(run, texts, base_peak, limits):
        output, peak = run([TEXTS_DATE], line + b'\r\nCall home')
        expected = texts + (box(*shown) if shown else b'') + box(UNDATED, b'Call home')
        return [('shown as cut', output == expected, f'peak {peak} KiB'),
                *flat(peak, base_peak, limits)]
    return check


def check_sparse_file(run, texts, base_peak, limits):
    """A file of 1 GiB that is one line of zero bytes, with a line before
    and after it, read to its end in the memory of no file."""
    def write(path):
        with open(path, 'wb') as f:
            f.write(b'Call home\r\n')
            f.seek(1 << 30, os.SEEK_CUR)
            f.write(b'\r\nAt the end\r\n')
    output, peak = run([TEXTS_DATE], write)
    expected = texts + box(UNDATED, b'Call home') + box(UNDATED, b'') + box(UNDATED, b'At the end')
    return [('the lines around it shown', output == expected, f'peak {peak} KiB'),
            *flat(peak, base_peak, limits)]


def check_million_lines(run, texts, base_peak, limits):
    lines = []
    expected = texts
    for i in range(1000000):
        if i % 1000 == 0:
            lines.append(b'15.3. hit %d' % i)
            expected += box(b'15.3. ', b'hit %d' % i)
        else:
            lines.append(b'16.3. a line of another day, %d' % i)
    checks = []
    for form, encode in (('Windows-1250', lambda b: b),
                         ('UTF-16 LE', lambda b: b'\xff\xfe' + b.decode().encode('utf-16-le'))):
        output, peak = run([TEXTS_DATE], encode(b'\r\n'.join(lines)))
        checks.append((f'the matches shown, {form}', output == expected, f'peak {peak} KiB'))
        if limits:
            checks.append((f'its peak memory that of no file, give or take 4 MB, {form}',
                           peak - base_peak < 4096, f'{peak - base_peak:+d} KiB'))
    return checks


def check_random_bytes(run, texts, base_peak, limits):
    noise = random.Random(2003).randbytes(4 * MB)
    output, peak = run([TEXTS_DATE], noise)
    return [('the texts first', output.startswith(texts), f'peak {peak} KiB')]


def check_many_parameters(run, texts, base_peak, limits):
    output, _ = run([TEXTS_DATE] + ['x'] * 9998 + ['@1234'])
    return [('the texts', output == texts, '')]


def check_long_parameter(run, texts, base_peak, limits):
    output, _ = run(['y' * 100000], refused=True)
    return [('cut to 254', output == box(caption().encode(),
                                        INVALID_PARAMETER.encode() + b'y' * 254), '')]


# Each a test of its own (terminal_stress.NAME).
CASES = {
    'empty_diar': check_empty(b''),
    'ctrl_z_alone': check_empty(b'\x1a'),
    'line_of_50_mb': long_line_case(b'x' * (50 * MB), (UNDATED, b'x' * 65536)),
    'dated_line_of_50_mb': long_line_case(b'15.3. ' + b'x' * (50 * MB),
                                          (b'15.3. ', b'x' * 255)),
    # Its day lies beyond the first 256 KiB: only zeros are read, day 0.
    'date_of_50_mb': long_line_case(b'0' * (50 * MB) + b'15.3. Rent', None),
    'sparse_file_of_1_gib': check_sparse_file,
    'million_short_lines': check_million_lines,
    'random_bytes': check_random_bytes,
    'ten_thousand_parameters': check_many_parameters,
    'parameter_of_100000_characters': check_long_parameter,
}


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    args = [a for a in argv[1:] if a != '--no-memory-limits']
    if len(args) < 3 or any(name not in CASES for name in args[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    rv3, peak_rss = os.path.abspath(args[0]), os.path.abspath(args[1])
    limits = '--no-memory-limits' not in argv
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        def run_in_folder(params, diar=None, refused=False):
            return run(rv3, peak_rss, folder, params, diar, refused)
        texts, base_peak = run_in_folder([TEXTS_DATE])
        if texts.count(b'\n\n') != 2:
            print(f'FAIL the day\'s texts without DIAR.TXT: {texts[:200]!r}')
            return 1
        for name in args[2:]:
            for what, good, detail in CASES[name](run_in_folder, texts, base_peak, limits):
                print(f'{"ok  " if good else "FAIL"} {name}: {what} {detail}')
                if not good:
                    failures.append(f'{name}: {what}')
    if failures:
        print(f'{len(failures)} failed: {", ".join(failures)}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
