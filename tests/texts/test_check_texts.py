"""Tests of the content check of the daily texts, which reads the verse
counts of the Czech numbering from Debian's python3-pysword."""

import contextlib
import io
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                '..', '..', 'texts'))
import check_texts  # noqa: E402
import text_fixture  # noqa: E402
from text_fixture import Folder, save  # noqa: E402


def write_year(folder, **options):
    """A valid year whose references keep to the real verse counts."""
    return text_fixture.write_year(folder, verse_counts=check_texts.VERSE_COUNTS, **options)


class CheckTest(Folder):
    def test_check_of_a_leap_year(self):
        folder = os.path.join(os.path.dirname(self.dir), '2028')
        os.mkdir(folder)
        write_year(folder)
        err, out = io.StringIO(), io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(out):
            status = check_texts.main(['check_texts.py', folder])
        self.assertEqual((status, err.getvalue()), (0, ''))
        self.assertIn('732 texts in 12 months', out.getvalue())

    def run_check(self, folder=None):
        err, out = io.StringIO(), io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(out):
            status = check_texts.main(['check_texts.py', folder or self.dir])
        return status, err.getvalue().splitlines(), out.getvalue()

    def test_other_editions(self):
        # 2003 is a whole fixture year and 2027 a January of verses 2003
        # lacks.  2028's January repeats the first `with_2003` texts of
        # 2003, the next `with_2027` of 2027, and cites verses of its own
        # in the rest: the shares add up, and a tenth of 62 is 6.
        write_year(self.dir)
        root = os.path.dirname(self.dir)
        year_2027, year_2028 = os.path.join(root, '2027'), os.path.join(root, '2028')

        def cite(lines, first, last, sz, nz):
            for i in range(first, last):
                old = lines[i].decode()
                ref = sz(i) if ' SZ ' in old else nz(i)
                lines[i] = (old[:old.rindex('(')] + ref).encode()
            return lines

        def in_2027(i):
            return f'(Ž 119,{100 + i})', f'(L 22,{i})'

        os.mkdir(year_2027)
        lines = write_year(year_2027, months=[1])['01.txt']
        save(year_2027, '01.txt', cite(lines, 1, len(lines), lambda i: in_2027(i)[0],
                                       lambda i: in_2027(i)[1]))
        os.mkdir(year_2028)
        cases = [  # (texts shared with 2003, with 2027, fault expected)
            (6, 0, None),
            (3, 3, None),
            (0, 7, '7 texts share a verse with the editions of 2003 and 2027'),
            (3, 4, '7 texts share a verse with the editions of 2003 and 2027'),
        ]
        for with_2003, with_2027, fault in cases:
            with self.subTest(with_2003=with_2003, with_2027=with_2027):
                lines = write_year(year_2028, months=[1])['01.txt']
                both = 1 + with_2003 + with_2027
                cite(lines, 1 + with_2003, both, lambda i: in_2027(i)[0], lambda i: in_2027(i)[1])
                cite(lines, both, len(lines), lambda i: f'(Ž 78,{i})', lambda i: f'(Mt 26,{i})')
                save(year_2028, '01.txt', lines)
                status, err, out = self.run_check(year_2028)
                self.assertEqual([line.split(': ', 1)[1] for line in err if 'skipped' not in line],
                                 [fault + ', at most 10% wanted'] if fault else [])
                self.assertEqual(status, 1 if fault else 0)
                self.assertIn('texts sharing a verse with 2003 and 2027: '
                              f'{with_2003 + with_2027} of 62', out)

    def test_verses(self):
        # January and February only.  The base texts cite verses 1-3 of
        # chapter 1 of Gn, Ex, Lv, Nu, ... for SZ and Mt, Mk, ... for NZ.
        files = write_year(self.dir, months=[1, 2])
        u = 'uses a verse again:'
        cases = [  # (file, line, reference, faults expected there)
            ('01.txt', 20, '(Gn 5,2-4)', []),
            ('01.txt', 40, '(Gn 5,4.8)', [f'(Gn 5,4.8) {u} (Gn 5,2-4) at 01.txt:20']),
            ('02.txt', 2, '(Gn 5,1-2)', [f'(Gn 5,1-2) {u} (Gn 5,2-4) at 01.txt:20']),
            ('02.txt', 4, '(Gn 5,3.8)', [f'(Gn 5,3.8) {u} (Gn 5,2-4) at 01.txt:20',
                                         f'(Gn 5,3.8) {u} (Gn 5,4.8) at 01.txt:40']),
            ('01.txt', 24, '(Lv 1,1)', [f'(Lv 1,1) {u} (Lv 1,1) at 01.txt:6']),
            ('01.txt', 23, '(Mk 3,1.3)', []),
            ('01.txt', 43, '(Mk 3,2-3)', [f'(Mk 3,2-3) {u} (Mk 3,1.3) at 01.txt:23']),
            ('01.txt', 26, '(Ž 151,1)', ['(Ž 151,1): Ž has 150 chapters']),
            ('01.txt', 28, '(Ž 51,22)', ['(Ž 51,22): Ž 51 has 21 verses']),
            ('01.txt', 31, '(Mt 28,20-21)', ['(Mt 28,20-21): Mt 28 has 20 verses']),
            ('01.txt', 33, '(Ko 5,1)', ['(Ko 5,1): Ko has 4 chapters']),
            # Hebrew numbering for the OT, the NRSV's for the NT
            ('01.txt', 32, '(Jl 4,1)', []),
            ('01.txt', 34, '(Ž 51,21)', []),
            ('01.txt', 36, '(Mal 3,24)', []),
            ('01.txt', 38, '(Da 3,33)', []),
            ('01.txt', 39, '(3J 1,15)', []),
        ]
        for name, line, ref, _ in cases:
            old = files[name][line - 1].decode()
            files[name][line - 1] = (old[:old.rindex('(')] + ref).encode()
        for name in files:
            save(self.dir, name, files[name])
        status, err, out = self.run_check()
        expected = [f'{self.dir}/{name}:{line}: ' + fault.replace(' at 0', f' at {self.dir}/0')
                    for name, line, _, faults in cases for fault in faults]
        notes = [f'{self.dir}: month {m:02d} missing, skipped' for m in range(3, 13)]
        self.assertEqual(sorted(err), sorted(notes + expected))
        self.assertEqual(status, 1)
        self.assertIn('118 texts in 2 months', out)

    def test_year_rules(self):
        where = f'{self.dir}:0: '
        cases = [  # (fixture, faults expected)
            (dict(), []),
            (dict(books=(['Ž'], ['Mt']), lead_ins=False),
             ['SZ texts from 1 OT books', 'psalms are 100% of the SZ texts',
              'NZ texts from 1 NT books', 'lead-ins in 0.0% of the texts']),
            (dict(months=[5], short=True), ['average length 3']),
        ]
        for fixture, expected in cases:
            with self.subTest(fixture=fixture):
                for name in os.listdir(self.dir):
                    os.remove(os.path.join(self.dir, name))
                write_year(self.dir, **fixture)
                status, err, out = self.run_check()
                faults = [line for line in err if 'skipped' not in line]
                self.assertEqual(len(faults), len(expected), faults)
                for fault, fragment in zip(faults, expected):
                    self.assertTrue(fault.startswith(where + fragment), fault)
                self.assertEqual(status, 1 if expected else 0)
                self.assertIn('average length', out)

    def test_quarter_length(self):
        # Every text padded to a length: a year of 125 bytes on average
        # whose second quarter alone stands at 140.
        files = write_year(self.dir)
        for name, lines in files.items():
            size = 140 if name in ('04.txt', '05.txt', '06.txt') else 120
            for i, line in enumerate(lines[1:], 1):
                head, ref = line.rsplit(b' (', 1)
                pad = size - len(line.decode().split(' ', 2)[2].encode('cp1250'))
                lines[i] = head + b' ' + b'a' * (pad - 1) + b' (' + ref
            save(self.dir, name, lines)
        status, err, out = self.run_check()
        self.assertEqual(err, [f'{self.dir}:0: months 04-06 average 140.0 bytes, not within 90..130'])
        self.assertEqual(status, 1)
        self.assertIn('months 07-09: average length 120.0 bytes', out)


if __name__ == '__main__':
    unittest.main()
