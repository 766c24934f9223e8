#!/usr/bin/python3
"""Checks the release ZIP as a Windows user gets it, and holds the user
guide to what the program does.

Usage: check_package.py ZIP RV3 TEXT_FOLDERS

ZIP is the release package, RV3 the terminal build of the same sources,
TEXT_FOLDERS the folder of the years' month files that the package was
built from (texts/data).  The package must hold exactly DIAR.TXT,
NAVOD.TXT, RV3.EXE and the edition of every other year whose twelve
month files are in TEXT_FOLDERS (RV27.EXE for 2027), in the order of
their names; each program a 32-bit GUI program; the guide's list of the
ZIP's files, their count and its list of the editions with their years
right; the two text files Windows-1250
(no UTF-8, no byte order mark) with CR LF line ends, as Notepad on any
Windows reads them.  Then rv3 runs on the package's own DIAR.TXT, saved
again in each form that Notepad offers, and on a file of the pitfalls
that NAVOD.TXT warns of, on clock dates of 2003 (faketime), and the boxes
it shows must be those of the table RUNS, the same for every form.

Prints one line per fault and exits with status 1 when there is any.
"""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import (SAVED_AS, UNDATED, WEEKDAY_NAMES, caption,  # noqa: E402
                           edition_file_name, offer)



def package_editions(text_folders):
    """{program: year} of each year whose texts are all there."""
    editions = {}
    for year in os.listdir(text_folders):
        folder = os.path.join(text_folders, year)
        if year.isdigit() and int(year) >= 2001 and all(
                os.path.isfile(os.path.join(folder, f'{m:02d}.txt')) for m in range(1, 13)):
            editions[edition_file_name(int(year))] = int(year)
    return editions


def package_names(text_folders):
    """The files the package holds: the two texts, and a program for each
    year whose texts are all there."""
    return sorted(['DIAR.TXT', 'NAVOD.TXT', *package_editions(text_folders)])


# How the guide counts the ZIP's files.
FILE_COUNTS = {3: 'tři soubory', 4: 'čtyři soubory', 5: 'pět souborů', 6: 'šest souborů',
               7: 'sedm souborů'}

# The offer's box as printed, before and after its home page, which is
# the build's.
OFFER_START, OFFER_END = (f'{caption()}\n' + offer('\0', line_end='\n') + '\n\n').split('\0')
MONDAY, WEDNESDAY, THURSDAY = (WEEKDAY_NAMES[day] for day in (1, 3, 4))

# The pitfalls of the guide's reminder section, one line each, in this
# order; the tab line stands for "a leading tab makes a line undated".
PITFALLS = ['24.12. 3 dárky', '24.12. tři dárky', '24.12.2003 3 dárky',
            '\tPO Vynést koš', 'Po obědě zavolat', '2 rohlíky', '15 3 rohlíky',
            'čt Trénink']
TAB_BOX = (UNDATED, '\tPO Vynést koš')
# The last line of the sample, undated, shown on every run.
SAMPLE_UNDATED = (UNDATED, 'Řádek bez data se ukáže vždy.  Smažte ho, nebo před něj '
                           'napište středník.')

# Each run: the reminder file, the clock (a day of 2003; the 17th of
# March was a Monday), the parameters, the edition files lying beside the
# program, what comes first ("Tarvo ..." for the two text boxes of that
# caption, OFFER for the home-page offer, None for nothing at all), and
# the reminder boxes that follow, caption and text, in file order.
OFFER = 'offer'
RUNS = [
    # Weekly lines on their day, upper and lower case; the undated line.
    ('sample', '2003-03-17', [], [], 'Tarvo 17.3.',
     [(MONDAY, 'Vynést koš'), SAMPLE_UNDATED]),
    ('sample', '2003-03-19', [], [], 'Tarvo 19.3.',
     [(WEDNESDAY, 'Zkouška sboru v 19 hodin'), SAMPLE_UNDATED]),
    ('sample', '2003-03-20', [], [], 'Tarvo 20.3.',
     [(THURSDAY, 'Vrátit knihy do knihovny'), SAMPLE_UNDATED]),
    # Monthly, yearly and once on their date; the weekly line follows
    # the clock's Monday, not the Saturday of 15 March.
    ('sample', '2003-03-17', ['15.3.2003'], [], 'Tarvo 15.3.2003',
     [(MONDAY, 'Vynést koš'), ('15 ', 'Zaplatit nájem'), ('15.3. ', 'Narozeniny Jany'),
      ('15.3.2003 ', 'Objednat se k zubaři'), SAMPLE_UNDATED]),
    ('sample', '2003-03-18', ['15.4.2003'], [], 'Tarvo 15.4.2003',
     [('15 ', 'Zaplatit nájem'), SAMPLE_UNDATED]),
    ('sample', '2003-03-18', ['24.12.2003'], [], 'Tarvo 24.12.2003',
     [('24.12. ', 'Koupit tři dárky'), SAMPLE_UNDATED]),
    # Another year: no edition beside, so the offer, then that date's
    # reminders (every year's, not the once line of 2003).
    ('sample', '2003-03-18', ['15.3.2004'], [], OFFER,
     [('15 ', 'Zaplatit nájem'), ('15.3. ', 'Narozeniny Jany'), SAMPLE_UNDATED]),
    # rv4 (RV4.EXE on Windows) beside: started, and nothing else is shown.
    ('sample', '2003-03-18', ['15.3.2004'], ['rv4'], None, []),
    # The pitfalls: a number after the date is its year; a leading tab
    # makes a line undated; "Po " reads as Monday; a leading number is a
    # day, the next one a month.
    ('pitfalls', '2003-03-18', ['24.12.2003'], [], 'Tarvo 24.12.2003',
     [('24.12. 3 ', 'dárky'), ('24.12. ', 'tři dárky'), ('24.12.2003 ', '3 dárky'), TAB_BOX]),
    ('pitfalls', '2003-03-17', ['24.12.2004'], [], OFFER,
     [('24.12. ', 'tři dárky'), TAB_BOX, (MONDAY, 'obědě zavolat')]),
    ('pitfalls', '2003-03-18', ['2.3.2003'], [], 'Tarvo 2.3.2003',
     [TAB_BOX, ('2 ', 'rohlíky')]),
    ('pitfalls', '2003-03-18', ['15.3.2003'], [], 'Tarvo 15.3.2003',
     [TAB_BOX, ('15 3 ', 'rohlíky')]),
    # "čt" is Thursday's code, as CT is.
    ('pitfalls', '2003-03-20', ['15.3.2003'], [], 'Tarvo 15.3.2003',
     [TAB_BOX, ('15 3 ', 'rohlíky'), (THURSDAY, 'Trénink')]),
]

# What NAVOD.TXT must say for RUNS to test it: its example lines, and
# the captions it promises for them.
GUIDE_SAYS = ['PO Vynést koš', '„po Vynést koš“', '15 Zaplatit nájem', '15.3. Narozeniny Jany',
              '15.3.2003 Objednat se k zubaři', '„24.12. 3 dárky“', '„24.12. tři dárky“',
              '„24.12.2003 3 dárky“', '„Po obědě zavolat“', '„2 rohlíky“', '„15 3 rohlíky“',
              f'„{MONDAY}“', '„15“', '„15.3.“', '„15.3.2003“', '„24.12. 3“', '„dárky“',
              '„obědě zavolat“', '„rohlíky“', f'„{UNDATED}“', 'RV4.EXE', 'Tarvo 17.3. SZ',
              '„čt Trénink“', 'ANSI, UTF-8, UTF-8 s BOM i Unicode', 'Verze 1.11']

faults = []


def fault(message):
    faults.append(message)
    print(message)


def check_guide_lists(guide, names, editions):
    """The guide lists the ZIP's files and counts them right, names each
    edition with its year, and starts the newest."""
    found = re.search(r'Jsou v něm ([^;]+);.*?C:\\Ranovka:\n\n((?:  \S[^\n]*\n)+)', guide, re.S)
    if not found:
        fault('NAVOD.TXT: no list of the ZIP\'s files')
        return
    count = ' '.join(found.group(1).split())
    if count != FILE_COUNTS.get(len(names)):
        fault(f'NAVOD.TXT: the ZIP holds {len(names)} files, the guide says {count!r}')
    listed = sorted(line.split()[0] for line in found.group(2).splitlines())
    if listed != names:
        fault(f'NAVOD.TXT: lists the ZIP\'s files {listed}, the ZIP holds {names}')
    for program, year in editions.items():
        if not re.search(rf'^  {re.escape(program)} +texty roku {year}$', guide, re.M):
            fault(f'NAVOD.TXT: does not list the edition {program} of {year}')
    newest = max(editions, key=editions.get)
    if f'Poklepejte na {newest},' not in guide:
        fault(f'NAVOD.TXT: does not start the newest edition, {newest}')


def check_text_file(name, data):
    """Windows-1250 with CR LF line ends; returns the decoded text."""
    if data.startswith(b'\xef\xbb\xbf'):
        fault(f'{name}: begins with a UTF-8 byte order mark')
    if any(b >= 0x80 for b in data):
        try:
            data.decode('utf-8')
            fault(f'{name}: is UTF-8, not Windows-1250')
        except UnicodeDecodeError:
            pass
    try:
        text = data.decode('cp1250')
    except UnicodeDecodeError as e:
        fault(f'{name}: byte 0x{data[e.start]:02X} at {e.start} is no Windows-1250 character')
        return data.decode('cp1250', 'replace')
    lines = text.split('\r\n')
    if lines[-1] != '':
        fault(f'{name}: the last line has no CR LF')
    for number, line in enumerate(lines, 1):
        for char in line:
            if char in '\r\n':
                fault(f'{name}:{number}: a line end other than CR LF')
                break
            if ord(char) < 32 or char == '\x7f':
                # A tab would make a reminder line undated; a Ctrl-Z
                # would end the reading.
                fault(f'{name}:{number}: control character 0x{ord(char):02X}')
                break
    return text


def check_program(name, data):
    """A 32-bit (i386) Windows GUI program."""
    if data[:2] != b'MZ' or len(data) < 0x40:
        fault(f'{name}: not an MZ executable')
        return
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        fault(f'{name}: no PE header')
        return
    machine = struct.unpack_from('<H', data, pe + 4)[0]
    subsystem = struct.unpack_from('<H', data, pe + 24 + 68)[0]
    if machine != 0x14C:
        fault(f'{name}: machine 0x{machine:X}, not i386')
    if subsystem != 2:
        fault(f'{name}: subsystem {subsystem}, not the Windows GUI')


def run(rv3, diar_bytes, clock, params, beside):
    folder = tempfile.mkdtemp(prefix='rv3-package-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        with open(os.path.join(folder, 'DIAR.TXT'), 'wb') as f:
            f.write(diar_bytes)
        for name in beside:
            path = os.path.join(folder, name)
            with open(path, 'w') as f:
                f.write('#!/bin/sh\nexit 0\n')
            os.chmod(path, 0o755)
        done = subprocess.run(['faketime', f'{clock} 10:00:00', program] + params,
                              cwd=folder, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=30, env=dict(os.environ, LC_ALL='C.UTF-8', TZ='UTC'))
        return done.stdout.decode('utf-8', 'replace'), done.returncode, done.stderr
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def split_first(out, first):
    """What the run shows before the reminders, checked; the rest."""
    if first is None:
        return '', out
    if first == OFFER:
        end = out.find(OFFER_END)
        if not out.startswith(OFFER_START) or end < 0:
            return None, out
        return out[:end + len(OFFER_END)], out[end + len(OFFER_END):]
    # Two text boxes, each a caption, a one-line text and an empty line.
    lines = out.split('\n', 6)
    if len(lines) < 7:
        return None, out
    if (lines[0], lines[2], lines[3], lines[5]) != (f'{first} SZ', '', f'{first} NZ', '') \
            or not lines[1] or not lines[4]:
        return None, out
    return '\n'.join(lines[:6]) + '\n', lines[6]


def main(argv):
    if len(argv) != 4:
        print('usage: check_package.py ZIP RV3 TEXT_FOLDERS', file=sys.stderr)
        return 2
    archive, rv3, text_folders = argv[1:]
    names_expected = package_names(text_folders)
    if shutil.which('faketime') is None:
        print('check_package: faketime is not installed (tools/setup.sh installs it)')
        return 1

    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        if names != names_expected:
            fault(f'{archive}: entries {names}, expected {names_expected}')
        files = {name: z.read(name) for name in names if name in names_expected}
    for name in files:
        if name.endswith('.EXE'):
            check_program(name, files[name])
    texts = {name: check_text_file(name, files[name])
             for name in ('NAVOD.TXT', 'DIAR.TXT') if name in files}
    if len(texts) < 2:
        return 1

    guide = texts['NAVOD.TXT'].replace('\r\n', '\n')
    # The guide breaks its lines; a quote may run across a line end.
    flowing = ' '.join(guide.split())
    for quote in GUIDE_SAYS:
        if ' '.join(quote.split()) not in flowing:
            fault(f'NAVOD.TXT: does not say {quote!r}, which the runs test')
    check_guide_lists(guide, names_expected, package_editions(text_folders))

    # The sample as it is in the package, and saved again in the other
    # forms; its text is Windows-1250 with CR LF, as checked above.
    sample = texts['DIAR.TXT']
    diar = {'sample': [(form, files['DIAR.TXT'] if form == 'ansi' else save(sample))
                       for form, save in SAVED_AS.items()],
            'pitfalls': [('ansi', ('\r\n'.join(PITFALLS) + '\r\n').encode('cp1250'))]}
    for which, clock, params, beside, first, reminders in RUNS:
        for form, diar_bytes in diar[which]:
            name = f'{which} DIAR.TXT ({form}), clock {clock}, rv3 {" ".join(params)}' + \
                   (f' with {" ".join(beside)} beside' if beside else '')
            out, status, err = run(rv3, diar_bytes, clock, params, beside)
            if status != 0:
                fault(f'{name}: exit status {status}: {err.decode(errors="replace").strip()}')
                continue
            head, rest = split_first(out, first)
            if head is None:
                fault(f'{name}: does not begin with {first!r}:\n{out}')
                continue
            expected = ''.join(f'{caption}\n{text}\n\n' for caption, text in reminders)
            if rest != expected:
                fault(f'{name}: reminder boxes\n{rest!r}\nexpected\n{expected!r}')

    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
