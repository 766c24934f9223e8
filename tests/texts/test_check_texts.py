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
        # 2003 is a whole fixture year; 2027's January repeats its first
        # `shared` texts and cites verses 2003 does not have in the rest.
        write_year(self.dir)
        other = os.path.join(os.path.dirname(self.dir), '2027')
        os.mkdir(other)
        for shared, faults in [(6, []), (7, ['7 texts share a verse with the edition of 2003'])]:
            with self.subTest(shared=shared):
                lines = write_year(other, months=[1])['01.txt']
                for i in range(1 + shared, len(lines)):
                    old = lines[i].decode()
                    ref = f'(Ž 119,{100 + i})' if ' SZ ' in old else f'(L 22,{i})'
                    lines[i] = (old[:old.rindex('(')] + ref).encode()
                save(other, '01.txt', lines)
                status, err, out = self.run_check(other)
                self.assertEqual([line.split(': ', 1)[1] for line in err if 'skipped' not in line],
                                 [f + ', at most 10% wanted' for f in faults])
                self.assertEqual(status, 1 if faults else 0)
                self.assertIn(f'texts sharing a verse with 2003: {shared} of 62', out)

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


if __name__ == '__main__':
    unittest.main()
