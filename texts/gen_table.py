#!/usr/bin/python3
"""Generates the C++ source of DailyTextTable from the month files.

Usage: gen_table.py DATA_DIR OUT.cpp

DATA_DIR holds 01.txt ... 12.txt and is named by its year (texts/data/2003):
the year gives the calendar, so 29 February has texts in a leap year only,
and 365 or 366 days have two texts each.  Any fault in them is reported as
FILE:LINE: message on stderr, and then nothing is written and the exit
status is 1.  check_texts.py imports the parse from here.
"""

import collections
import os
import re
import sys
import unicodedata

FIRST_YEAR = 2001  # the first edition; the program names none before
MONTH_NAMES = ['January', 'February', 'March', 'April', 'May', 'June', 'July',
               'August', 'September', 'October', 'November', 'December']
KINDS = ['SZ', 'NZ']
MIN_BYTES, MAX_BYTES = 29, 364
STRING_COUNT = 12 * 31 * 2

# Our abbreviation -> OSIS name, in canonical order.
OT_BOOKS = [
    ('Gn', 'Gen'), ('Ex', 'Exod'), ('Lv', 'Lev'), ('Nu', 'Num'), ('Dt', 'Deut'),
    ('Joz', 'Josh'), ('Sd', 'Judg'), ('Rt', 'Ruth'), ('1S', '1Sam'),
    ('2S', '2Sam'), ('1Kr', '1Kgs'), ('2Kr', '2Kgs'), ('1Pa', '1Chr'),
    ('2Pa', '2Chr'), ('Ezd', 'Ezra'), ('Neh', 'Neh'), ('Est', 'Esth'),
    ('Jb', 'Job'), ('Ž', 'Ps'), ('Př', 'Prov'), ('Kaz', 'Eccl'), ('Pís', 'Song'),
    ('Iz', 'Isa'), ('Jr', 'Jer'), ('Pl', 'Lam'), ('Ez', 'Ezek'), ('Da', 'Dan'),
    ('Oz', 'Hos'), ('Jl', 'Joel'), ('Am', 'Amos'), ('Abd', 'Obad'),
    ('Jon', 'Jonah'), ('Mi', 'Mic'), ('Na', 'Nah'), ('Abk', 'Hab'),
    ('Sf', 'Zeph'), ('Ag', 'Hag'), ('Za', 'Zech'), ('Mal', 'Mal'),
]
NT_BOOKS = [
    ('Mt', 'Matt'), ('Mk', 'Mark'), ('L', 'Luke'), ('J', 'John'), ('Sk', 'Acts'),
    ('Ř', 'Rom'), ('1K', '1Cor'), ('2K', '2Cor'), ('Ga', 'Gal'), ('Ef', 'Eph'),
    ('Fp', 'Phil'), ('Ko', 'Col'), ('1Te', '1Thess'), ('2Te', '2Thess'),
    ('1Tm', '1Tim'), ('2Tm', '2Tim'), ('Tt', 'Titus'), ('Fm', 'Phlm'),
    ('Žd', 'Heb'), ('Jk', 'Jas'), ('1P', '1Pet'), ('2P', '2Pet'), ('1J', '1John'),
    ('2J', '2John'), ('3J', '3John'), ('Ju', 'Jude'), ('Zj', 'Rev'),
]
OT = dict(OT_BOOKS)
NT = dict(NT_BOOKS)

LINE_FORM = re.compile(r'(\d+) (SZ|NZ) ([^ ].*)')
# The verse text, one blank, and a last parenthesised part that closes it.
CLOSING = re.compile(r'(.*[^ ]) (\([^()]*\))')
NUM = r'[1-9][0-9]*'
VERSES = rf'{NUM}(?:-{NUM})?(?:\.{NUM}(?:-{NUM})?)*'
REFERENCE = re.compile(rf'\(([^ ]+) ({NUM}),({VERSES})\)')

# One text line.  verses lists every verse number, ranges expanded.
Text = collections.namedtuple(
    'Text', 'file line month day kind text ref book chapter verses')


def expand_verses(numbers):
    """'4.7-9' -> [4, 7, 8, 9]; None unless the numbers strictly rise."""
    verses = []
    for part in numbers.split('.'):
        first, _, last = part.partition('-')
        first, last = int(first), int(last or first)
        if (verses and first <= verses[-1]) or last < first or (last == first and '-' in part):
            return None
        verses.extend(range(first, last + 1))
    return verses


def char_faults(line):
    """Faults for the characters of one decoded line, each kind once."""
    faults = []
    seen = set()
    for col, ch in enumerate(line, 1):
        if ch in seen:
            continue
        seen.add(ch)
        if ch == '\u00a0':
            faults.append(f'no-break space at column {col}: write an ordinary '
                          'blank, the generator sets them in references')
        elif unicodedata.category(ch) == 'Cc':
            faults.append(f'control character U+{ord(ch):04X} at column {col}')
        else:
            try:
                ch.encode('cp1250')
            except UnicodeEncodeError:
                faults.append(f'character {ch} (U+{ord(ch):04X}) at column '
                              f'{col} is not in Windows-1250')
    return faults


def parse_text(text, kind):
    """Checks one text's closing reference and length.

    Returns (faults, (ref, book, chapter, verses)); the second is None
    when the reference cannot be read.
    """
    faults = []
    try:
        size = len(text.encode('cp1250'))
        if not MIN_BYTES <= size <= MAX_BYTES:
            faults.append(f'text is {size} bytes in Windows-1250, '
                          f'not within {MIN_BYTES}..{MAX_BYTES}')
    except UnicodeEncodeError:
        pass  # already reported by character
    if not text.endswith(')'):
        return faults + ['no closing reference: a text ends with '
                         '"(Book C,V)"'], None
    closing = CLOSING.fullmatch(text)
    if not closing:
        return faults + ['the closing reference must follow the verse '
                         'after one blank'], None
    ref = closing.group(2)
    m = REFERENCE.fullmatch(ref)
    verses = m and expand_verses(m.group(3))
    if not verses:
        return faults + [f'closing reference {ref} is not of the form '
                         '(Book C,V) with V like 3, 2-3, 4.7 or 4.7-9, '
                         'verses rising'], None
    book = m.group(1)
    if book not in OT and book not in NT:
        return faults + [f'unknown book {book} in {ref}'], None
    if kind == 'NZ' and book in OT:
        faults.append(f'Old Testament book {book} in an NZ text')
    if kind == 'SZ' and book in NT:
        faults.append(f'New Testament book {book} in an SZ text')
    return faults, (ref, book, int(m.group(2)), verses)


def is_leap(year):
    return year % 4 == 0 and (year % 100 != 0 or year % 400 == 0)


def month_days(year):
    """The number of days of each month of year, January first."""
    return [31, 29 if is_leap(year) else 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]


def folder_year(data_dir):
    """(year, faults): the year a folder of month files is named by."""
    name = os.path.basename(os.path.normpath(data_dir))
    if name.isdigit() and FIRST_YEAR <= int(name) <= 65535:
        return int(name), []
    return None, [f'{data_dir}:0: the folder of month files is named by its year, '
                  f'{FIRST_YEAR} or later, as texts/data/2003']


def parse_month(path, year, month):
    """Reads one month file of year.  Returns (texts, faults)."""
    try:
        with open(path, 'rb') as f:
            data = f.read()
    except OSError as e:
        return [], [f'{path}:0: cannot read the month file: {e.strerror}']
    faults = []

    def fault(line, message):
        faults.append(f'{path}:{line}: {message}')

    if data.startswith(b'\xef\xbb\xbf'):
        fault(1, 'byte-order mark: the month files are UTF-8 without one')
        data = data[3:]
    raw_lines = data.split(b'\n')
    if raw_lines[-1] == b'':
        raw_lines.pop()
    days = month_days(year)[month - 1]
    texts = []
    first_line = {}  # (day, kind index) -> line
    prev = None
    for number, raw in enumerate(raw_lines, 1):
        if raw.endswith(b'\r'):
            fault(number, 'CR line end: the month files use LF line ends')
            raw = raw[:-1]
        try:
            line = raw.decode('utf-8')
        except UnicodeDecodeError:
            fault(number, 'not valid UTF-8')
            continue
        if line == '' or line.startswith('#'):
            continue
        for message in char_faults(line):
            fault(number, message)
        form = LINE_FORM.fullmatch(line)
        if not form:
            fault(number, 'not of the form "DAY SZ TEXT" or "DAY NZ TEXT" '
                  '(nor empty, nor a # line)')
            continue
        day, kind, text = int(form.group(1)), form.group(2), form.group(3)
        key = (day, KINDS.index(kind))
        if not 1 <= day <= days:
            fault(number, f'day {day}: {MONTH_NAMES[month - 1]} {year} has '
                  f'{days} days')
        elif key in first_line:
            fault(number, f'day {day} {kind} doubled: also at line '
                  f'{first_line[key]}')
        else:
            first_line[key] = number
            if prev and key < prev:
                fault(number, f'day {day} {kind} out of place after day '
                      f'{prev[0]} {KINDS[prev[1]]}: days in order, SZ before NZ')
            prev = key
        text_faults, ref = parse_text(text, kind)
        for message in text_faults:
            fault(number, message)
        if ref:
            texts.append(Text(path, number, month, day, kind, text, *ref))

    # Gaps are reported where the missing lines belong: at the next line
    # present, or at the end of the file.
    expected = [(d, k) for d in range(1, days + 1) for k in (0, 1)]
    run = []
    for key in expected + [None]:
        if key is not None and key not in first_line:
            run.append(key)
            continue
        if run:
            later = [n for k, n in first_line.items() if k > run[0]]
            where = min(later) if later else len(raw_lines)
            what = f'day {run[0][0]} {KINDS[run[0][1]]}'
            if len(run) > 1:
                what += f' to day {run[-1][0]} {KINDS[run[-1][1]]}'
            fault(where, f'{what} missing')
            run = []
    return texts, faults


def read_year(data_dir, skip_missing=False):
    """Parses the month files.  Returns (texts, faults, months present).

    A missing month file is a fault, or, with skip_missing, just left out.
    """
    year, faults = folder_year(data_dir)
    texts, present = [], []
    if year is None:
        return texts, faults, present
    for month in range(1, 13):
        path = os.path.join(data_dir, f'{month:02d}.txt')
        if not os.path.exists(path):
            if not skip_missing:
                faults.append(f'{path}:0: month file missing')
            continue
        present.append(month)
        month_texts, month_faults = parse_month(path, year, month)
        texts += month_texts
        faults += month_faults
    return texts, faults, present


def encode_text(t):
    """The text's Windows-1250 bytes, blanks in the reference made 0xA0."""
    body = t.text[:len(t.text) - len(t.ref)]
    return (body + t.ref.replace(' ', '\u00a0')).encode('cp1250')


def build_block(texts):
    """The table's bytes: 744 strings, each ended by a zero byte."""
    by_key = {(t.month, t.day, t.kind): encode_text(t) for t in texts}
    block = bytearray()
    for month in range(1, 13):
        for day in range(1, 32):
            for kind in KINDS:
                block += by_key.get((month, day, kind), b'') + b'\0'
    return bytes(block)


def table_block(data_dir):
    """(block, faults); the block is None when there are faults."""
    texts, faults, _ = read_year(data_dir)
    return (None if faults else build_block(texts)), faults


def c_escape(data):
    """Bytes as the inside of a C string literal, in ASCII only.

    Octal escapes always take three digits, so a digit after one cannot
    extend it.  Every byte outside printable ASCII is escaped, because the
    compiler re-encodes raw bytes to its execution character set.
    """
    out = []
    for b in data:
        if b in b'"\\?':  # '?' for trigraphs
            out.append('\\' + chr(b))
        elif 0x20 <= b < 0x7f:
            out.append(chr(b))
        else:
            out.append(f'\\{b:03o}')
    return out


def cpp_source(block, width=76):
    lines = [
        '// Generated by texts/gen_table.py from the month files of the',
        '// daily texts; do not edit.  Windows-1250 bytes, 744 strings:',
        '// month by month, 31 day slots each, the SZ text, then the NZ text.',
        '#include "daytexts.h"',
        '',
        f'const char DailyTextTable[{len(block)}] =',
    ]
    strings = block[:-1].split(b'\0')
    for i, s in enumerate(strings):
        if i % 62 == 0:
            lines.append(f'    // month {i // 62 + 1}')
        # The literal's own terminator ends the last string.
        pieces = c_escape(s) + ([] if i == len(strings) - 1 else ['\\000'])
        line = ''
        for piece in pieces:
            if len(line) + len(piece) > width:
                lines.append(f'    "{line}"')
                line = ''
            line += piece
        lines.append(f'    "{line}"')
    lines[-1] += ';'
    lines += ['', f'const unsigned DailyTextTableSize = {len(block)};', '']
    return '\n'.join(lines)


def write_file(path, content):
    """Writes through a temporary file, so a failed run leaves no half file."""
    tmp = f'{path}.{os.getpid()}.tmp'
    try:
        with open(tmp, 'w', encoding='ascii', newline='\n') as f:
            f.write(content)
        os.replace(tmp, path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def main(argv):
    if len(argv) != 3:
        print('usage: gen_table.py DATA_DIR OUT.cpp', file=sys.stderr)
        return 2
    block, faults = table_block(argv[1])
    for message in faults:
        print(message, file=sys.stderr)
    if faults:
        return 1
    write_file(argv[2], cpp_source(block))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
