#!/usr/bin/python3
"""Writes the reminder files of bench/run.sh, each as FOLDER/NAME/DIAR.TXT:

  100mb    1,000,000 lines of 100 bytes, none of them for 20 March
  10mb     the first 100,000 of them
  sameday  1,000,000 lines of the day shown, 20, but another month, which
           are read to their year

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
    # A line of 100 bytes, CR LF included, dated for another day than 20.3.
    body = 'Nezapomenout na schůzku s panem farářem, přinést knihy a klíče od sálu'
    line = ('31.12.1999 ' + body).encode('cp1250').ljust(98, b'.') + b'\r\n'
    assert len(line) == 100
    same = line.replace(b'31.12.1999', b'20.12.1999')
    for name, data in [('100mb', line * 1000000), ('10mb', line * 100000),
                       ('sameday', same * 1000000)]:
        folder = os.path.join(base, name)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, 'DIAR.TXT')
        if not os.path.exists(path) or os.path.getsize(path) != len(data):
            with open(path, 'wb') as f:
                f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
