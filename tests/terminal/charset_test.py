#!/usr/bin/python3
"""The terminal program's output in the terminal's character set.

Usage: charset_test.py RV3 CASE...
       charset_test.py --list

Runs rv3 with a date of 2003 beside a DIAR.TXT of one undated line that
holds every Windows-1250 byte but the line ends, once for each locale
setting of the table, and checks the box it prints: in UTF-8 every byte
becomes its character, the five bytes the code page leaves without one a
"?"; the C and POSIX locales, whose character set is ASCII, get UTF-8 as
well; in Czech ISO-8859-2 every character that Latin-2 lacks is a "?".
The settings follow the order in which LC_ALL, LC_CTYPE and LANG count.
The ISO-8859-2 locale is one that tools/setup.sh makes.
"""

import locale
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import UNDATED  # noqa: E402

LINE = b'X' + bytes(b for b in range(1, 256) if b not in (0x0A, 0x0D))


def cp1250_as(encoding):
    def convert(data):
        return b''.join(bytes([b]).decode('cp1250', errors='replace')
                        .replace('\ufffd', '?').encode(encoding, errors='replace')
                        for b in data)
    return convert


UTF8, LATIN2 = cp1250_as('utf-8'), cp1250_as('iso-8859-2')
LATIN2_LOCALE = 'cs_CZ.ISO-8859-2'
# Each a test of its own (terminal_charset.NAME).
CASES = {
    'utf8': ({'LC_ALL': 'C.UTF-8'}, UTF8),
    'utf8_written_otherwise': ({'LC_ALL': 'cs_CZ.utf8'}, UTF8),
    'c_locale': ({'LC_ALL': 'C'}, UTF8),
    'posix_locale': ({'LC_ALL': 'POSIX'}, UTF8),
    'no_locale_set': ({}, UTF8),
    'latin2': ({'LC_ALL': LATIN2_LOCALE}, LATIN2),
    'lang_alone': ({'LANG': 'C.UTF-8'}, UTF8),
    'lc_ctype_before_lang': ({'LC_CTYPE': LATIN2_LOCALE, 'LANG': 'C.UTF-8'}, LATIN2),
    'lc_all_before_lc_ctype': ({'LC_ALL': LATIN2_LOCALE, 'LC_CTYPE': 'C.UTF-8'}, LATIN2),
    'empty_lc_all_counts_not': ({'LC_ALL': '', 'LC_CTYPE': 'C.UTF-8'}, UTF8),
    'empty_lc_all_then_latin2': ({'LC_ALL': '', 'LC_CTYPE': LATIN2_LOCALE}, LATIN2),
}


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    if len(argv) < 3 or any(name not in CASES for name in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    rv3 = os.path.abspath(argv[1])
    if any(LATIN2_LOCALE in CASES[name][0].values() for name in argv[2:]):
        try:
            locale.setlocale(locale.LC_CTYPE, LATIN2_LOCALE)
        except locale.Error:
            print(f'FAIL no {LATIN2_LOCALE} locale (tools/setup.sh makes it)')
            return 1
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'DIAR.TXT'), 'wb') as f:
            f.write(LINE + b'\r\n')
        for setting, convert in (CASES[name] for name in argv[2:]):
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith('LC_') and k != 'LANG'}
            env.update(setting)
            named = ' '.join(f'{k}={v!r}' for k, v in setting.items()) or 'no locale set'
            done = subprocess.run([rv3, '15.3.2003'], cwd=folder, env=env,
                                  stdin=subprocess.DEVNULL, capture_output=True,
                                  timeout=60)
            expected = (convert(UNDATED.encode('cp1250')) + b'\n' +
                        convert(LINE) + b'\n\n')
            ok = done.returncode == 0 and done.stdout.endswith(expected)
            print(f'{"ok  " if ok else "FAIL"} {named}')
            if not ok:
                failures += 1
                tail = done.stdout[-len(expected):]
                for i, (got, want) in enumerate(zip(tail, expected)):
                    if got != want:
                        print(f'  first difference at byte {i}: {got:#04x}, '
                              f'expected {want:#04x}')
                        break
                print(f'  status {done.returncode}, {len(tail)} of '
                      f'{len(expected)} bytes')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
