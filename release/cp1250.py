#!/usr/bin/python3
"""Turns a text file kept in the repository (UTF-8, LF line ends) into the
form Windows users open in Notepad: Windows-1250 with CR LF line ends.

Usage: cp1250.py SOURCE TARGET

Any fault is printed as SOURCE:LINE:COLUMN: message, the target is left
untouched and the exit status is 1: a source that is not UTF-8, one that
begins with a byte order mark or holds a carriage return (it must have LF
line ends, else the target would get CR CR LF), and any character that
Windows-1250 lacks, such as an arrow, a French "ê" or a Cyrillic
letter.
"""

import os
import sys


def convert(source_bytes, name):
    """The Windows-1250 bytes of the source, or a list of faults."""
    try:
        text = source_bytes.decode('utf-8')
    except UnicodeDecodeError as e:
        line = source_bytes[:e.start].count(b'\n') + 1
        return None, [f'{name}:{line}:0: not UTF-8 ({e.reason})']
    faults = []
    if text.startswith('\ufeff'):
        faults.append(f'{name}:1:1: byte order mark: save the file as UTF-8 without one')
    for number, line in enumerate(text.split('\n'), 1):
        for column, char in enumerate(line, 1):
            if char == '\ufeff' and number == 1 and column == 1:
                continue
            if char == '\r':
                faults.append(f'{name}:{number}:{column}: carriage return: '
                              'the source must have LF line ends')
                continue
            try:
                char.encode('cp1250')
            except UnicodeEncodeError:
                faults.append(f'{name}:{number}:{column}: U+{ord(char):04X} {char!r} '
                              'has no Windows-1250 byte')
    if faults:
        return None, faults
    return text.replace('\n', '\r\n').encode('cp1250'), []


def main(argv):
    if len(argv) != 3:
        print('usage: cp1250.py SOURCE TARGET', file=sys.stderr)
        return 2
    source, target = argv[1], argv[2]
    with open(source, 'rb') as f:
        data, faults = convert(f.read(), source)
    if faults:
        for fault in faults:
            print(fault, file=sys.stderr)
        return 1
    # Written whole, then renamed: a failed run leaves no half file that
    # the build would take as up to date.
    partial = target + '.part'
    with open(partial, 'wb') as f:
        f.write(data)
    os.replace(partial, target)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
