#!/usr/bin/python3
"""Packs a folder into a ZIP whose bytes depend only on the files' names
and contents: entries sorted by name, every entry dated at
SOURCE_DATE_EPOCH (in UTC), modes 0644, or 0755 for a file with any
execute bit, no owner, no extra fields, deflate at level 9.

Usage: make_zip.py FOLDER ARCHIVE

SOURCE_DATE_EPOCH (seconds since 1970, as `git log -1 --format=%ct`
gives it) must be set.  Folders themselves get no entries.
"""

import os
import stat
import sys
import time
import zipfile


def main(argv):
    if len(argv) != 3:
        print('usage: make_zip.py FOLDER ARCHIVE', file=sys.stderr)
        return 2
    folder, archive = argv[1], argv[2]
    epoch = os.environ.get('SOURCE_DATE_EPOCH', '')
    if not epoch.isdigit():
        print('make_zip.py: SOURCE_DATE_EPOCH is not set to a number of seconds '
              '(tools/release.sh sets it from the commit)', file=sys.stderr)
        return 2
    date_time = time.gmtime(int(epoch))[:6]

    names = []
    for root, _, files in os.walk(folder):
        for file in files:
            path = os.path.join(root, file)
            names.append(os.path.relpath(path, folder).replace(os.sep, '/'))
    if not names:
        print(f'make_zip.py: {folder} holds no files', file=sys.stderr)
        return 1

    partial = archive + '.part'
    with zipfile.ZipFile(partial, 'w') as z:
        for name in sorted(names):
            path = os.path.join(folder, *name.split('/'))
            mode = os.stat(path).st_mode
            if not stat.S_ISREG(mode):
                print(f'make_zip.py: {path} is not a plain file', file=sys.stderr)
                return 1
            entry = zipfile.ZipInfo(name, date_time)
            entry.create_system = 3  # Unix, so that unzip takes the mode
            entry.external_attr = (stat.S_IFREG | (0o755 if mode & 0o111 else 0o644)) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, 'rb') as f:
                z.writestr(entry, f.read(), compresslevel=9)
    os.replace(partial, archive)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
