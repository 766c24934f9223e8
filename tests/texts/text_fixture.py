"""Month files for the tests of the generator and of the content check:
a valid year of texts, each tagged with its date, written into a folder
named by its year."""

import calendar
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'texts'))
import gen_table  # noqa: E402


def month_days(year):
    """The days of each month of year, from the standard library."""
    return [calendar.monthrange(year, month)[1] for month in range(1, 13)]

ALL_OT = [b for b, _ in gen_table.OT_BOOKS]
ALL_NT = [b for b, _ in gen_table.NT_BOOKS]


# Chapters of 30 verses, for the generator, which checks no verse counts.
SIMPLE_COUNTS = [30] * 150


def nth_verse(book, k, verse_counts=None):
    """The k-th verse (from 0) of a book as 'C,V', in the chapters of
    verse_counts ({OSIS book: [verses of each chapter]}), or of 30 verses."""
    osis = gen_table.OT.get(book) or gen_table.NT[book]
    counts = verse_counts[osis] if verse_counts else SIMPLE_COUNTS
    for chapter, count in enumerate(counts, 1):
        if k < count:
            return f'{chapter},{k + 1}'
        k -= count
    raise ValueError(book)


def fixture_text(n, month, day, kind, books, lead_ins, short, verse_counts):
    """A valid text for day n (from 0) of the year, tagged with its date."""
    names = books[kind == 'NZ']
    book = names[n % len(names)]
    ref = f'({book} {nth_verse(book, n // len(names), verse_counts)})'
    if short:
        return f'den {day}.{month}. {kind}: Amen, amen. {ref}'
    lead = '[Hospodin řekl:] ' if lead_ins and kind == 'SZ' and n % 10 == 0 else ''
    return (f'{lead}den {day}.{month}. {kind}: Hospodin je blízko všem, kdo ho '
            f'volají, všem, kdo ho volají opravdově. {ref}')


def write_year(folder, months=range(1, 13), books=(ALL_OT, ALL_NT),
               lead_ins=True, short=False, verse_counts=None):
    """Writes valid month files for the year the folder is named by: line 1
    a heading, day d SZ on line 2d, NZ on line 2d+1.  Returns {file name:
    list of byte lines}."""
    days = month_days(int(os.path.basename(folder)))
    files = {}
    n = 0
    for month in range(1, 13):
        lines = [f'# month {month}'.encode()]
        for day in range(1, days[month - 1] + 1):
            for kind in ('SZ', 'NZ'):
                text = fixture_text(n, month, day, kind, books, lead_ins, short,
                                    verse_counts)
                lines.append(f'{day} {kind} {text}'.encode())
            n += 1
        if month in months:
            files[f'{month:02d}.txt'] = lines
    for name, lines in files.items():
        save(folder, name, lines)
    return files


def save(folder, name, lines):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(b''.join(line + b'\n' for line in lines))




class Folder(unittest.TestCase):
    def setUp(self):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        # A year's folder, as in texts/data: the content check compares it
        # with the other years' folders beside it.
        self.dir = os.path.join(tmp.name, '2003')
        os.mkdir(self.dir)
