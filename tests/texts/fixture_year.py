#!/usr/bin/python3
"""Writes a small valid year of month files, for an edition that the
tests build beside RV3.EXE: every day of the year has an SZ and an NZ
text that names its date, so a box shows which day it belongs to.  The
texts are short placeholders, not an edition's texts; they pass the
generator, which checks the form, not the verses.

Usage: fixture_year.py FOLDER     (FOLDER is named by the year, .../2096)

Also writes FOLDER/finished, the day the texts were "finished": 1 October
of the year before.  Leaves files that already hold the same bytes
untouched, so that a build does not see them as new.
"""

import calendar
import os
import sys


def month_lines(year, month):
    lines = [f'# {month}/{year}: test texts']
    for day in range(1, calendar.monthrange(year, month)[1] + 1):
        for kind, ref in (('SZ', f'(Ž {month},{day})'), ('NZ', f'(Zj {month},{day})')):
            lines.append(f'{day} {kind} Zkušební text {kind} na den {day}.{month}.{year}. {ref}')
    return lines


def write(path, content):
    data = content.encode('utf-8')
    if os.path.exists(path):
        with open(path, 'rb') as f:
            if f.read() == data:
                return
    with open(path, 'wb') as f:
        f.write(data)


def main(argv):
    if len(argv) != 2 or not os.path.basename(os.path.normpath(argv[1])).isdigit():
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    folder = argv[1]
    year = int(os.path.basename(os.path.normpath(folder)))
    os.makedirs(folder, exist_ok=True)
    for month in range(1, 13):
        write(os.path.join(folder, f'{month:02d}.txt'),
              ''.join(line + '\n' for line in month_lines(year, month)))
    write(os.path.join(folder, 'finished'), f'1.10.{year - 1}\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
