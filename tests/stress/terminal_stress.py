#!/usr/bin/python3
"""The terminal program rv3 on very large input, with its peak memory.

Usage: terminal_stress.py RV3 PEAK_RSS [--no-memory-limits]

Each case runs rv3 with a date of 2003 in a temporary folder beside its
DIAR.TXT, measured by PEAK_RSS (tests/stress/peak_rss.cpp), and checks
the output.  The reminder reading must keep its memory near the longest
line: a file of a million short lines costs no more than a small file, one
line of 50 MB less than three times that line.  --no-memory-limits skips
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


def run(rv3, peak_rss, folder, args, diar=None):
    """(output bytes, peak KiB) of rv3 run in folder, with DIAR.TXT if given."""
    path = os.path.join(folder, 'DIAR.TXT')
    if diar is not None:
        with open(path, 'wb') as f:
            f.write(diar)
    elif os.path.exists(path):
        os.remove(path)
    out_path = os.path.join(folder, 'out')
    env = dict(os.environ, LC_ALL='C.UTF-8')
    with open(out_path, 'wb') as out:
        done = subprocess.run([peak_rss, rv3] + args, cwd=folder, env=env,
                              stdin=subprocess.DEVNULL, stdout=out,
                              stderr=subprocess.PIPE, timeout=120)
    err = done.stderr.decode(errors='replace')
    if done.returncode != 0:
        raise AssertionError(f'rv3 {args[:3]}: status {done.returncode}\n{err}')
    peak = [int(line.split()[1]) for line in err.splitlines()
            if line.startswith('peak_rss_kib ')]
    with open(out_path, 'rb') as f:
        output = f.read()
    os.remove(out_path)
    return output, peak[-1]


def box(caption, text):
    return caption + b'\n' + text + b'\n\n'


def main(argv):
    if len(argv) not in (3, 4) or (len(argv) == 4 and argv[3] != '--no-memory-limits'):
        print(__doc__, file=sys.stderr)
        return 2
    rv3, peak_rss = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    limits = len(argv) == 3
    failures = []

    def check(what, condition, detail=''):
        print(f'{"ok  " if condition else "FAIL"} {what} {detail}')
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        texts, base_peak = run(rv3, peak_rss, folder, [TEXTS_DATE])
        check('the day\'s texts without DIAR.TXT', texts.count(b'\n\n') == 2,
              f'peak {base_peak} KiB')

        for what, diar in [('an empty DIAR.TXT', b''), ('Ctrl-Z alone', b'\x1a')]:
            output, _ = run(rv3, peak_rss, folder, [TEXTS_DATE], diar)
            check(what, output == texts)

        line = b'x' * (50 * MB)
        output, peak = run(rv3, peak_rss, folder, [TEXTS_DATE], line)
        check('a 50 MB line, shown whole', output == texts + box(UNDATED, line),
              f'peak {peak} KiB')
        if limits:
            check('  its peak memory under three times the line',
                  peak * 1024 < 3 * len(line), f'{peak * 1024 / len(line):.2f} x')

        digits = b'0' * (50 * MB) + b'15.3. Rent'
        output, peak = run(rv3, peak_rss, folder, [TEXTS_DATE], digits)
        check('a 50 MB date', output == texts + box(digits[:-4], b'Rent'),
              f'peak {peak} KiB')
        if limits:
            check('  its peak memory under three times the line',
                  peak * 1024 < 3 * len(digits), f'{peak * 1024 / len(digits):.2f} x')

        lines = []
        expected = texts
        for i in range(1000000):
            if i % 1000 == 0:
                lines.append(b'15.3. hit %d' % i)
                expected += box(b'15.3. ', b'hit %d' % i)
            else:
                lines.append(b'16.3. a line of another day, %d' % i)
        output, peak = run(rv3, peak_rss, folder, [TEXTS_DATE], b'\r\n'.join(lines))
        check('a million short lines', output == expected, f'peak {peak} KiB')
        if limits:
            check('  its peak memory that of no file, give or take 4 MB',
                  peak - base_peak < 4096, f'{peak - base_peak:+d} KiB')

        noise = random.Random(2003).randbytes(4 * MB)
        output, peak = run(rv3, peak_rss, folder, [TEXTS_DATE], noise)
        check('4 MB of random bytes', output.startswith(texts), f'peak {peak} KiB')

        params = [TEXTS_DATE] + ['x'] * 9998 + ['@1234']
        output, _ = run(rv3, peak_rss, folder, params)
        check('10,000 parameters', output == texts)

        output, _ = run(rv3, peak_rss, folder, ['y' * 100000])
        check('a parameter of 100,000 characters, cut to 254',
              output == box(caption().encode(), INVALID_PARAMETER.encode() + b'y' * 254))

    if failures:
        print(f'{len(failures)} failed: {", ".join(failures)}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
