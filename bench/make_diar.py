#!/usr/bin/python3
"""Writes the reminder files of bench/run.sh, each as FOLDER/NAME/DIAR.TXT:

  100mb    1,000,000 lines of 100 bytes in Windows-1250, none of them for
           20 March
  utf8     the same lines in UTF-8 without mark, each again 100 bytes
  utf16le  500,000 of the same lines in UTF-16 LE behind its mark, 200
           bytes each
  10mb     the first 100,000 lines of 100mb
  sameday  1,000,000 lines of the day shown, 20, but another month, which
           are read to their year

Every file but 10mb holds 100 MB of lines.

Usage: make_diar.py FOLDER

A file that is there with the right size is left as it is.
"""

import os
import sys


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    base = argv[1]
    # A line dated for another day than 20.3., padded with points to 100
    # bytes, CR LF included, in the form of each file.
    text = '31.12.1999 Nezapomenout na schůzku s panem farářem, přinést knihy a klíče od sálu'

    def line(encoding, size):
        raw = text.encode(encoding)
        dots = (size - len(raw) - len('\r\n'.encode(encoding))) // len('.'.encode(encoding))
        return raw + ('.' * dots + '\r\n').encode(encoding)

    cp1250 = line('cp1250', 100)
    utf8 = line('utf-8', 100)
    utf16 = line('utf-16-le', 200)
    assert (len(cp1250), len(utf8), len(utf16)) == (100, 100, 200)
    same = cp1250.replace(b'31.12.1999', b'20.12.1999')
    for name, data in [('100mb', cp1250 * 1000000), ('utf8', utf8 * 1000000),
                       ('utf16le', b'\xff\xfe' + utf16 * 500000),
                       ('10mb', cp1250 * 100000), ('sameday', same * 1000000)]:
        folder = os.path.join(base, name)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, 'DIAR.TXT')
        if not os.path.exists(path) or os.path.getsize(path) != len(data):
            with open(path, 'wb') as f:
                f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
