#!/usr/bin/python3
"""Checks the daily texts against the editorial rules a program can judge.

Usage: check_texts.py DATA_DIR   (a year's folder, such as texts/data/2003)

Checks the months present (a missing month file is skipped with a note):
the generator's parse, chapter and verse numbers within the Czech
numbering, no verse used twice in the year, the average length of the
year and of each quarter whose months are all there, the share of texts
that repeat a verse of any other year's edition (the folders beside
DATA_DIR named by a year, counted together), and, once all twelve months
are there, the variety of books and the share of lead-ins.  Faults go to stderr as
FILE:LINE: message, exit status 1.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_table  # noqa: E402
from pysword.canons import canons  # noqa: E402

# Czech Bibles number the Old Testament as the Hebrew text does.
VERSE_COUNTS = {b[1]: b[3] for b in canons['leningrad']['ot'] + canons['nrsv']['nt']}
AVERAGE_BYTES = (90, 130)
MIN_OT_BOOKS, MIN_NT_BOOKS = 30, 20
LEAD_IN_SHARE = (0.04, 0.15)
# A new year's edition brings new texts: at most this share of them may
# cite a verse that another year's edition cites too.
SHARED_SHARE = 0.10


def osis(book):
    return gen_table.OT.get(book) or gen_table.NT[book]


def range_fault(t):
    counts = VERSE_COUNTS[osis(t.book)]
    if t.chapter > len(counts):
        return f'{t.ref}: {t.book} has {len(counts)} chapters'
    if t.verses[-1] > counts[t.chapter - 1]:
        return f'{t.ref}: {t.book} {t.chapter} has {counts[t.chapter - 1]} verses'
    return None


def other_editions(data_dir):
    """The folders of the other years' texts beside data_dir, oldest first."""
    data_dir = os.path.abspath(data_dir)
    parent, own = os.path.split(data_dir)
    return [os.path.join(parent, name) for name in sorted(os.listdir(parent))
            if name.isdigit() and name != own
            and os.path.isdir(os.path.join(parent, name))]


def shared_with(texts, folders):
    """The texts that cite a verse that one of the editions in folders
    cites too; a text that shares with two of them counts once.

    Those editions' own faults are their own check's business."""
    verses = {(osis(t.book), t.chapter, v)
              for folder in folders
              for t in gen_table.read_year(folder, skip_missing=True)[0]
              for v in t.verses}
    return [t for t in texts
            if any((osis(t.book), t.chapter, v) in verses for v in t.verses)]


def check(data_dir):
    """Returns (faults, notes, summary lines)."""
    texts, faults, present = gen_table.read_year(data_dir, skip_missing=True)
    notes = [f'{data_dir}: month {m:02d} missing, skipped'
             for m in range(1, 13) if m not in present]
    where = f'{data_dir}:0'

    used = {}  # (book, chapter, verse) -> first text that has it
    for t in texts:
        message = range_fault(t)
        if message:
            faults.append(f'{t.file}:{t.line}: {message}')
            continue
        earlier = []
        for v in t.verses:
            first = used.setdefault((osis(t.book), t.chapter, v), t)
            if first is not t and first not in earlier:
                earlier.append(first)
        for e in earlier:
            faults.append(f'{t.file}:{t.line}: {t.ref} uses a verse again: '
                          f'{e.ref} at {e.file}:{e.line}')

    if not texts:
        return faults, notes, ['no texts']
    sizes = [len(gen_table.encode_text(t)) for t in texts]
    average = sum(sizes) / len(sizes)
    if not AVERAGE_BYTES[0] <= average <= AVERAGE_BYTES[1]:
        faults.append(f'{where}: average length {average:.1f} bytes, not '
                      f'within {AVERAGE_BYTES[0]}..{AVERAGE_BYTES[1]}')
    old = [t for t in texts if t.kind == 'SZ']
    new = [t for t in texts if t.kind == 'NZ']
    ot_books = {t.book for t in old}
    nt_books = {t.book for t in new}
    psalms = sum(t.book == 'Ž' for t in old) / max(len(old), 1)
    lead_ins = sum(t.text.startswith('[') for t in texts) / len(texts)
    if len(present) == 12:
        if len(ot_books) < MIN_OT_BOOKS:
            faults.append(f'{where}: SZ texts from {len(ot_books)} OT books, '
                          f'at least {MIN_OT_BOOKS} wanted')
        if psalms >= 1 / 3:
            faults.append(f'{where}: psalms are {psalms:.0%} of the SZ texts, '
                          'under a third wanted')
        if len(nt_books) < MIN_NT_BOOKS:
            faults.append(f'{where}: NZ texts from {len(nt_books)} NT books, '
                          f'at least {MIN_NT_BOOKS} wanted')
        if not LEAD_IN_SHARE[0] <= lead_ins <= LEAD_IN_SHARE[1]:
            faults.append(f'{where}: lead-ins in {lead_ins:.1%} of the texts, '
                          f'{LEAD_IN_SHARE[0]:.0%} to {LEAD_IN_SHARE[1]:.0%} wanted')
    summary = [
        f'{len(texts)} texts in {len(present)} months, '
        f'average length {average:.1f} bytes',
        f'OT books {len(ot_books)}/39, NT books {len(nt_books)}/27, '
        f'psalms {psalms:.0%} of SZ, lead-ins {lead_ins:.1%}',
    ]
    for month in range(1, 13, 3):
        quarter = [len(gen_table.encode_text(t)) for t in texts
                   if month <= t.month < month + 3]
        if all(m in present for m in range(month, month + 3)):
            q_average = sum(quarter) / len(quarter)
            summary.append(f'months {month:02d}-{month + 2:02d}: average '
                           f'length {q_average:.1f} bytes')
            if not AVERAGE_BYTES[0] <= q_average <= AVERAGE_BYTES[1]:
                faults.append(f'{where}: months {month:02d}-{month + 2:02d} '
                              f'average {q_average:.1f} bytes, not within '
                              f'{AVERAGE_BYTES[0]}..{AVERAGE_BYTES[1]}')
    others = other_editions(data_dir)
    if others:
        shared = shared_with(texts, others)
        years = ' and '.join(os.path.basename(f) for f in others)
        summary.append(f'texts sharing a verse with {years}: {len(shared)} of '
                       f'{len(texts)} ({len(shared) / len(texts):.1%})')
        if len(shared) > SHARED_SHARE * len(texts):
            faults.append(f'{where}: {len(shared)} texts share a verse with '
                          f'the editions of {years}, at most '
                          f'{SHARED_SHARE:.0%} wanted')
    return faults, notes, summary


def main(argv):
    if len(argv) != 2:
        print('usage: check_texts.py DATA_DIR', file=sys.stderr)
        return 2
    faults, notes, summary = check(argv[1])
    for line in notes + faults:
        print(line, file=sys.stderr)
    sys.stderr.flush()
    for line in summary:
        print(line)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
