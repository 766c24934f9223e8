"""Tests of the daily text table generator.  They need nothing beyond the
standard library: the content check, with its own dependencies, is
tested in test_check_texts.py."""

import contextlib
import io
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'texts'))
import gen_table  # noqa: E402
from text_fixture import Folder, save, write_year  # noqa: E402


def c_literals(source):
    """The bytes of the table's string literals, read as a C compiler does."""
    init = source.split('DailyTextTable[', 1)[1].split('DailyTextTableSize', 1)[0]
    escapes = re.compile(r'\\([0-7]{1,3}|x[0-9a-fA-F]+|.)|(.)', re.S)
    out = bytearray()
    for literal in re.findall(r'"((?:[^"\\]|\\.)*)"', init):
        for esc, plain in escapes.findall(literal):
            if plain:
                out += plain.encode('ascii')
            elif esc[0] in '01234567':
                out.append(int(esc, 8))
            elif esc[0] == 'x':
                out.append(int(esc[1:], 16))
            else:
                assert esc in '"\\?\'', esc
                out += esc.encode()
    return bytes(out) + b'\0'


class BlockTest(Folder):
    SAMPLES = {  # (day, kind) in January: text, its bytes in the block
        (1, 'SZ'): ('Hospodin je můj pastýř, nic mi nebude chybět. (Ž 23,1)',
                    b'Hospodin je m\xf9j past\xfd\xf8, nic mi nebude chyb\xect. (\x8e\xa023,1)'),
        (1, 'NZ'): ('[Ježíš řekl:] Já jsem dobrý pastýř; znám své… (J 10,14)',
                    b'[Je\x9e\xed\x9a \xf8ekl:] J\xe1 jsem dobr\xfd past\xfd\xf8; zn\xe1m sv\xe9\x85 '
                    b'(J\xa010,14)'),
        (2, 'SZ'): ('40 dní, a Ninive bude vyvráceno! (Jon 3,4)',  # a digit after a zero
                    b'40 dn\xed, a Ninive bude vyvr\xe1ceno! (Jon\xa03,4)'),
        (2, 'NZ'): ('„Pokoj vám“ (tak praví Pán) – ‚věřte‘. (1K 13,4.7-9)',
                    b'\x84Pokoj v\xe1m\x93 (tak prav\xed P\xe1n) \x96 \x82v\xec\xf8te\x91. '
                    b'(1K\xa013,4.7-9)'),
    }

    def setUp(self):
        super().setUp()
        lines = write_year(self.dir)['01.txt']
        for (day, kind), (text, _) in self.SAMPLES.items():
            lines[2 * day - 1 + (kind == 'NZ')] = f'{day} {kind} {text}'.encode()
        save(self.dir, '01.txt', lines)

    def test_block_layout(self):
        block, faults = gen_table.table_block(self.dir)
        self.assertEqual(faults, [])
        strings = block.split(b'\0')
        self.assertEqual(len(strings), 745)  # 744 and what follows the last zero
        self.assertEqual(strings.pop(), b'')
        for (day, kind), (_, expected) in self.SAMPLES.items():
            self.assertEqual(strings[2 * day - 2 + (kind == 'NZ')], expected)
        for index, tag in [(124, b'den 1.3. SZ'), (125, b'den 1.3. NZ'),
                           (116, b'den 28.2. SZ'), (742, b'den 31.12. SZ'),
                           (743, b'den 31.12. NZ')]:
            self.assertIn(tag, strings[index], index)
        lacking = [(2, 29), (2, 30), (2, 31), (4, 31), (6, 31), (9, 31), (11, 31)]
        empty = {2 * ((m - 1) * 31 + d - 1) + k for m, d in lacking for k in (0, 1)}
        self.assertEqual({i for i, s in enumerate(strings) if not s}, empty)

    def test_written_source(self):
        out = os.path.join(self.dir, 'table.cpp')
        self.assertEqual(gen_table.main(['gen_table.py', self.dir, out]), 0)
        with open(out, 'rb') as f:
            first = f.read()
        source = first.decode('ascii')  # raw bytes >= 0x80 would be re-encoded
        block, _ = gen_table.table_block(self.dir)
        self.assertEqual(c_literals(source), block)
        self.assertIn('#include "daytexts.h"', source)
        self.assertIn(f'const char DailyTextTable[{len(block)}] =', source)
        self.assertIn(f'const unsigned DailyTextTableSize = {len(block)};', source)
        self.assertLessEqual(max(map(len, source.splitlines())), 100)
        gen_table.main(['gen_table.py', self.dir, out])
        with open(out, 'rb') as f:
            self.assertEqual(f.read(), first)
        self.assertEqual([n for n in os.listdir(self.dir) if not n.endswith('.txt')],
                         ['table.cpp'])


class CalendarTest(unittest.TestCase):
    """The year the folder is named by gives the days that have texts."""

    def folder(self, name):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        path = os.path.join(tmp.name, name)
        os.mkdir(path)
        return path

    def test_days_follow_the_year(self):
        for year, leap in [(2027, False), (2028, True), (2100, False), (2400, True)]:
            with self.subTest(year=year):
                folder = self.folder(str(year))
                write_year(folder)
                block, faults = gen_table.table_block(folder)
                self.assertEqual(faults, [])
                strings = block.split(b'\0')[:-1]
                self.assertEqual(len(strings), 744)
                lacking = {(2, 30), (2, 31), (4, 31), (6, 31), (9, 31), (11, 31)}
                if not leap:
                    lacking.add((2, 29))
                empty = {2 * ((m - 1) * 31 + d - 1) + k for m, d in lacking for k in (0, 1)}
                self.assertEqual({i for i, t in enumerate(strings) if not t}, empty)
                self.assertEqual(len(strings) - len(empty), 732 if leap else 730)
                # 29 February, where the year has it, in slot 59.
                if leap:
                    self.assertIn(b'den 29.2. SZ', strings[2 * 59])

    def test_refusals_follow_the_year(self):
        extra = b'29 SZ Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'
        cases = [  # (year, edit of February's lines, (line, fragment) expected)
            (2027, lambda lines: lines + [extra], (58, 'day 29: February 2027 has 28 days')),
            (2100, lambda lines: lines + [extra], (58, 'day 29: February 2100 has 28 days')),
            (2028, lambda lines: lines[:-2], (57, 'day 29 SZ to day 29 NZ missing')),
            (2028, lambda lines: lines + [extra.replace(b'29', b'30', 1)],
             (60, 'day 30: February 2028 has 29 days')),
        ]
        for year, edit, (line, fragment) in cases:
            with self.subTest(year=year, fragment=fragment):
                folder = self.folder(str(year))
                files = write_year(folder)
                save(folder, '02.txt', edit(files['02.txt']))
                _, faults = gen_table.table_block(folder)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(f'{folder}/02.txt:{line}: '), faults)
                self.assertIn(fragment, faults[0])

    def test_folder_named_by_a_year(self):
        for name in ['texts', '2000', '03', '20O3']:
            with self.subTest(name=name):
                folder = self.folder(name)
                write_year(self.folder('2003'))
                block, faults = gen_table.table_block(folder)
                self.assertIsNone(block)
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith(f'{folder}:0: the folder of month '
                                                     'files is named by its year'))



def replace(number, raw):
    return lambda lines: lines[:number - 1] + [raw] + lines[number:]


def insert(number, raw):
    return lambda lines: lines[:number - 1] + [raw] + lines[number - 1:]


def text(number, kind, body):
    """Line `number` of January as a text of day number // 2."""
    return replace(number, f'{number // 2} {kind} {body}'.encode())


# (file, edit of its lines or None to remove it, [(file, line, fragment)]).
# Day 5 of January is on lines 10 (SZ) and 11 (NZ); February has 57
# lines, April 61.
REFUSALS = [
    ('01.txt', text(10, 'SZ', 'Hospodin\tje blízko všem, kdo volají. (Ž 5,1)'),
     [('01.txt', 10, 'control character U+0009 at column 14')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo volají\x7f. (Ž 5,1)'),
     [('01.txt', 10, 'control character U+007F')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo volají. (Ž\u00a05,1)'),
     [('01.txt', 10, 'no-break space at column'),
      ('01.txt', 10, 'not of the form (Book C,V)')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko → všem, kdo volají. (Ž 5,1)'),
     [('01.txt', 10, 'U+2192) at column 25 is not in Windows-1250')]),
    ('01.txt', replace(10, b'5 SZ Hospodin \xff je blizko vsem, kdo volaji. (Gn 5,1)'),
     [('01.txt', 10, 'not valid UTF-8'), ('01.txt', 11, 'day 5 SZ missing')]),
    ('01.txt', lambda lines: [b'\xef\xbb\xbf' + lines[0]] + lines[1:],
     [('01.txt', 1, 'byte-order mark')]),
    ('01.txt', lambda lines: lines[:9] + [lines[9] + b'\r'] + lines[10:],
     [('01.txt', 10, 'CR line end')]),
    # Lines of another form
    ('01.txt', insert(10, b'5 XZ Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'),
     [('01.txt', 10, 'not of the form "DAY SZ TEXT"')]),
    ('01.txt', insert(10, b'5SZ Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'),
     [('01.txt', 10, 'not of the form "DAY SZ TEXT"')]),
    ('01.txt', insert(10, b'5 SZ  Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'),
     [('01.txt', 10, 'not of the form "DAY SZ TEXT"')]),
    ('01.txt', insert(10, b' # note'), [('01.txt', 10, 'not of the form')]),
    ('01.txt', insert(10, b'5 SZ'), [('01.txt', 10, 'not of the form')]),
    # Length in Windows-1250 bytes: 'ž' is two bytes in UTF-8, one there
    ('01.txt', text(10, 'SZ', 'ž' * 20 + ' (Ž 5,1)'), [('01.txt', 10, 'text is 28 bytes')]),
    ('01.txt', text(10, 'SZ', 'ž' * 21 + ' (Ž 5,1)'), []),
    ('01.txt', text(10, 'SZ', 'ž' * 356 + ' (Ž 5,1)'), []),
    ('01.txt', text(10, 'SZ', 'ž' * 357 + ' (Ž 5,1)'), [('01.txt', 10, 'text is 365 bytes')]),
    # The closing reference
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají.'),
     [('01.txt', 10, 'no closing reference')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem (Ž 5,1), kdo ho volají.'),
     [('01.txt', 10, 'no closing reference')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají.(Ž 5,1)'),
     [('01.txt', 10, 'after one blank')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají.  (Ž 5,1)'),
     [('01.txt', 10, 'after one blank')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají. (Ž 5,1))'),
     [('01.txt', 10, 'after one blank')]),
    *[('01.txt', text(10, 'SZ', f'Hospodin je blízko všem, kdo ho volají. {ref}'),
       [('01.txt', 10, f'{ref} is not of the form (Book C,V)')])
      for ref in ['(Ž 5)', '(Ž 5,1,2)', '(Ž5,1)', '(Ž  5,1)', '(Ž 5,1-)', '(Ž 5,0)',
                  '(Ž 05,1)', '(Ž 5,3-2)', '(Ž 5,3-3)', '(Ž 5,2.2)', '(Ž 5,1-3.2)',
                  '(Ž 5, 1)', '(Ž 5,1 K)']],
    *[('01.txt', text(10, 'SZ', f'Hospodin (tak praví) je blízko všem, kdo volají. {ref}'), [])
      for ref in ['(Ž 5,2-3)', '(Ž 5,4.7)', '(Ž 5,4.7-9)', '(1S 5,1)', '(Pís 5,1)']],
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají. (Xy 5,1)'),
     [('01.txt', 10, 'unknown book Xy')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají. (Ps 5,1)'),
     [('01.txt', 10, 'unknown book Ps')]),
    ('01.txt', text(11, 'NZ', 'Hospodin je blízko všem, kdo ho volají. (Gn 5,1)'),
     [('01.txt', 11, 'Old Testament book Gn in an NZ text')]),
    ('01.txt', text(10, 'SZ', 'Hospodin je blízko všem, kdo ho volají. (J 5,1)'),
     [('01.txt', 10, 'New Testament book J in an SZ text')]),
    # Days and kinds
    ('01.txt', lambda lines: lines[:12] + [lines[9]] + lines[12:],
     [('01.txt', 13, 'day 5 SZ doubled: also at line 10')]),
    ('01.txt', lambda lines: lines[:9] + [lines[10], lines[9]] + lines[11:],
     [('01.txt', 11, 'day 5 SZ out of place after day 5 NZ')]),
    ('01.txt', lambda lines: lines[:9] + lines[11:13] + lines[9:11] + lines[13:],
     [('01.txt', 12, 'day 5 SZ out of place after day 6 NZ')]),
    ('01.txt', lambda lines: lines[:10] + lines[11:],
     [('01.txt', 11, 'day 5 NZ missing')]),
    ('01.txt', lambda lines: lines[:9] + lines[13:],
     [('01.txt', 10, 'day 5 SZ to day 6 NZ missing')]),
    ('01.txt', lambda lines: lines[:-1], [('01.txt', 62, 'day 31 NZ missing')]),
    ('02.txt', lambda lines: lines + [b'29 SZ Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'],
     [('02.txt', 58, 'day 29: February 2003 has 28 days')]),
    ('04.txt', insert(61, b'31 SZ Hospodin je blizko vsem, kdo volaji. (Gn 5,1)'),
     [('04.txt', 61, 'day 31: April 2003 has 30 days')]),
    ('12.txt', None, [('12.txt', 0, 'month file missing')]),
    # Every fault is reported, not just the first
    ('01.txt', lambda lines: text(4, 'SZ', 'Krátký text. (Ž 2,1)')(
        text(30, 'SZ', 'Hospodin je blízko všem, kdo ho volají. (Gn 15)')(lines)),
     [('01.txt', 4, 'text is 20 bytes'), ('01.txt', 30, 'not of the form')]),
]


class RefusalTest(Folder):
    def test_refusals(self):
        files = write_year(self.dir)
        for name, edit, expected in REFUSALS:
            with self.subTest(name=name, expected=expected):
                path = os.path.join(self.dir, name)
                if edit is None:
                    os.remove(path)
                else:
                    save(self.dir, name, edit(files[name]))
                _, faults = gen_table.table_block(self.dir)
                save(self.dir, name, files[name])
                self.assertEqual(len(faults), len(expected), faults)
                for fault, (file, line, fragment) in zip(faults, expected):
                    prefix = f'{os.path.join(self.dir, file)}:{line}: '
                    self.assertTrue(fault.startswith(prefix), fault)
                    self.assertIn(fragment, fault)

    def test_refusal_writes_nothing(self):
        files = write_year(self.dir)
        save(self.dir, '03.txt', text(4, 'SZ', 'Krátký text. (Ž 2,1)')(files['03.txt']))
        out = os.path.join(self.dir, 'table.cpp')
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status = gen_table.main(['gen_table.py', self.dir, out])
        self.assertEqual(status, 1)
        self.assertEqual(err.getvalue(), f'{os.path.join(self.dir, "03.txt")}:4: '
                         'text is 20 bytes in Windows-1250, not within 29..364\n')
        self.assertEqual(sorted(os.listdir(self.dir)), [f'{m:02d}.txt' for m in range(1, 13)])


if __name__ == '__main__':
    unittest.main()
