#!/usr/bin/python3
"""The conversion of NAVOD.TXT and DIAR.TXT to Windows-1250 with CR LF:
right bytes for good input, and for bad input a loud failure that names
the place and leaves no target behind, so the build stops there."""

import os
import subprocess
import sys
import tempfile
import unittest

CONVERTER = os.path.join(os.path.dirname(__file__), '..', '..', 'release', 'cp1250.py')


def convert(source_bytes):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, 'navod.txt')
        target = os.path.join(folder, 'NAVOD.TXT')
        with open(source, 'wb') as f:
            f.write(source_bytes)
        done = subprocess.run([sys.executable, CONVERTER, source, target],
                              capture_output=True, text=True)
        result = open(target, 'rb').read() if os.path.exists(target) else None
        leftovers = sorted(set(os.listdir(folder)) - {'navod.txt', 'NAVOD.TXT'})
        return done.returncode, done.stderr, result, leftovers


class Conversion(unittest.TestCase):
    def test_czech_text_becomes_cp1250_with_crlf(self):
        status, _, result, _ = convert('Pondělí – „uzel“…\nŘádek\n'.encode('utf-8'))
        self.assertEqual(status, 0)
        self.assertEqual(result, b'Pond\xecl\xed \x96 \x84uzel\x93\x85\r\n\xd8\xe1dek\r\n')

    def test_bad_input_fails_and_writes_nothing(self):
        cases = [
            ('a character Windows-1250 lacks', 'a\nšipka → tady\n'.encode('utf-8'), ':2:7: U+2192'),
            ('CR LF source', b'a\r\nb\n', ':1:2: carriage return'),
            ('byte order mark', b'\xef\xbb\xbfa\n', ':1:1: byte order mark'),
            ('not UTF-8', b'\xe8\xed\n', ':1:0: not UTF-8'),
        ]
        for name, source, message in cases:
            with self.subTest(name):
                status, stderr, result, leftovers = convert(source)
                self.assertEqual(status, 1)
                self.assertIn('navod.txt' + message, stderr)
                self.assertIsNone(result)
                self.assertEqual(leftovers, [])


if __name__ == '__main__':
    unittest.main()
