#!/usr/bin/python3
"""What the menu entry "Upravit připomínky" runs (edit-reminders), one
case at a time.

Usage: edit_test.py --list
       edit_test.py CMAKE BUILD_DIR PREFIX CASE...

The case "setup" installs the desktop component of the build in BUILD_DIR
to PREFIX (libexec/ranovka/edit-reminders, share/ranovka/DIAR.TXT) with
CMAKE, "cleanup" removes it; the others use that install.  Each case
gives the helper a home folder and a configuration folder of its own,
and an xdg-open that records what it is asked to open; then the file,
the record, the status and the message on standard error must be the
case's.
"""

import os
import shutil
import subprocess
import sys
import tempfile

# Folder names that a shell would read as syntax if the helper let it:
# blanks, quotes, a command substitution, a leading dash.
ODD = "-my 'odd' \"config\" $(touch pwned) `touch pwned`; *"


def fresh(root, home, config):
    return None


def existing(root, home, config):
    os.makedirs(os.path.join(config, 'ranovka'))
    with open(os.path.join(config, 'ranovka', 'DIAR.TXT'), 'wb') as f:
        f.write(b'PO Moje\r\n')
    return None


def directory(root, home, config):
    os.makedirs(os.path.join(config, 'ranovka', 'DIAR.TXT'))
    return None


def dangling(root, home, config):
    os.makedirs(os.path.join(config, 'ranovka'))
    os.symlink(os.path.join(root, 'elsewhere'), os.path.join(config, 'ranovka', 'DIAR.TXT'))
    return None


# name: (XDG_CONFIG_HOME, None for unset, beginning with "/" for a folder
# under the case's own; the folder that must be used, under the case's;
# the set-up; the sample, or what the file must still hold, or None when
# nothing may be opened).
CASES = {
    # No file: made from the sample, then opened.
    'made_from_sample': ('/config', 'config', fresh, 'sample'),
    # The user's own file stays as it is.
    'kept': ('/config', 'config', existing, b'PO Moje\r\n'),
    # Unset, empty or relative: the default under the home folder.
    'unset': (None, 'home/.config', fresh, 'sample'),
    'empty': ('', 'home/.config', fresh, 'sample'),
    'relative': ('config', 'home/.config', fresh, 'sample'),
    # A folder name that means something to a shell is only a name.
    'odd_name': ('/' + ODD, ODD, fresh, 'sample'),
    # No regular file where the reminders belong: nothing opened, told.
    'directory': ('/config', 'config', directory, None),
    'dangling_link': ('/config', 'config', dangling, None),
}


def run_case(name, prefix):
    xdg, used, setup, want = CASES[name]
    root = tempfile.mkdtemp(prefix='rv3-edit-')
    try:
        home = os.path.join(root, 'home')
        os.mkdir(home)
        bin_folder = os.path.join(root, 'bin')
        os.mkdir(bin_folder)
        record = os.path.join(root, 'opened')
        opener = os.path.join(bin_folder, 'xdg-open')
        with open(opener, 'w') as f:
            f.write(f'#!/bin/sh\nfor a in "$@"; do printf "%s\\0" "$a"; done >"{record}"\n')
        os.chmod(opener, 0o755)
        env = {'HOME': home, 'PATH': f'{bin_folder}:/usr/bin:/bin', 'LC_ALL': 'C.UTF-8'}
        if xdg is not None:
            env['XDG_CONFIG_HOME'] = root + xdg if xdg.startswith('/') else xdg
        config = os.path.join(root, used)
        setup(root, home, config)
        done = subprocess.run([os.path.join(prefix, 'libexec', 'ranovka', 'edit-reminders')],
                              cwd=root, env=env, capture_output=True, text=True, timeout=30)
        file = os.path.join(config, 'ranovka', 'DIAR.TXT')
        faults = []
        opened = open(record).read().split('\0')[:-1] if os.path.exists(record) else None
        if want is None:
            if done.returncode != 1 or file not in done.stderr or opened is not None:
                faults.append(f'status {done.returncode}, opened {opened}, '
                              f'standard error {done.stderr!r}: expected status 1, '
                              f'nothing opened, and a message that names {file}')
        else:
            if done.returncode != 0 or done.stderr:
                faults.append(f'status {done.returncode}, standard error {done.stderr!r}')
            if opened != [file]:
                faults.append(f'xdg-open was given {opened}, expected [{file!r}]')
            sample = os.path.join(prefix, 'share', 'ranovka', 'DIAR.TXT')
            expected = open(sample, 'rb').read() if want == 'sample' else want
            held = open(file, 'rb').read() if os.path.isfile(file) else None
            if held != expected:
                faults.append(f'{file} holds {held[:40] if held else held!r}..., '
                              f'expected {"the sample" if want == "sample" else want}')
        if os.path.exists(os.path.join(root, 'pwned')) or os.path.exists('pwned'):
            faults.append('a folder name was run as a command')
        for fault in faults:
            print(f'FAIL {name}: {fault}')
        if not faults:
            print(f'ok {name}')
        return 1 if faults else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    cmake, build, prefix, names = argv[1], argv[2], argv[3], argv[4:]
    if names == ['setup']:
        shutil.rmtree(prefix, ignore_errors=True)
        return subprocess.run([cmake, '--install', build, '--component', 'desktop',
                               '--prefix', prefix]).returncode
    if names == ['cleanup']:
        shutil.rmtree(prefix, ignore_errors=True)
        return 0
    unknown = [name for name in names if name not in CASES]
    if unknown:
        print('unknown cases: ' + ' '.join(unknown))
        return 2
    return 1 if sum(run_case(name, prefix) for name in names) else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
