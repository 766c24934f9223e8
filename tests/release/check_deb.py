#!/usr/bin/python3
"""Checks the Debian package of the terminal editions as a Linux user
gets it.

Usage: check_deb.py DEB

The control fields: the package's version is the one its programs give,
the architecture this machine's, the dependencies computed (no
placeholder left).  The files: exactly the programs of every year whose
twelve month files are in texts/data, the manual page in English and in
Czech with a link for each other edition, the copyright, the changelog
and the sample DIAR.TXT in the bytes the program reads; all owned by
root, with the modes Debian expects.  Then the package is installed
into a scratch root with dpkg --root, beside the status of the packages
it depends on copied from this machine, so that dpkg tests the
dependencies; there each program names itself, man shows the pages in
both languages, and the package is removed again without leftovers.
apt must accept it (a simulated install), and lintian, when installed,
must find no error.

Prints one line per fault and exits with status 1 when there is any.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, '..', '..')
TEXT_FOLDERS = os.path.join(SOURCE, 'texts', 'data')
sys.path.insert(0, os.path.join(HERE, '..'))
from program_texts import edition_file_name  # noqa: E402

faults = []


def fault(message):
    faults.append(message)
    print(message)


def editions():
    """Year and program name of each edition the package must hold."""
    found = []
    for year in sorted(os.listdir(TEXT_FOLDERS)):
        folder = os.path.join(TEXT_FOLDERS, year)
        if year.isdigit() and int(year) >= 2001 and all(
                os.path.isfile(os.path.join(folder, f'{m:02d}.txt')) for m in range(1, 13)):
            found.append((int(year), edition_file_name(int(year), windows=False)))
    return found


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def expected_entries(names):
    """Path -> (kind, mode, link target) of every entry the package holds."""
    doc = './usr/share/doc/ranovka/'
    entries = {}
    for folder in ('./', './usr/', './usr/bin/', './usr/share/', './usr/share/doc/', doc,
                   doc + 'examples/', './usr/share/man/', './usr/share/man/man1/',
                   './usr/share/man/cs/', './usr/share/man/cs/man1/'):
        entries[folder] = ('d', 'rwxr-xr-x', None)
    for name in names:
        entries[f'./usr/bin/{name}'] = ('-', 'rwxr-xr-x', None)
    for page in ('./usr/share/man/man1/', './usr/share/man/cs/man1/'):
        entries[page + 'rv3.1.gz'] = ('-', 'rw-r--r--', None)
        for name in names:
            if name != 'rv3':
                entries[f'{page}{name}.1.gz'] = ('l', 'rwxrwxrwx', 'rv3.1.gz')
    for file in ('copyright', 'changelog.gz', 'examples/DIAR.TXT'):
        entries[doc + file] = ('-', 'rw-r--r--', None)
    return entries


def check_contents(deb, names):
    """The entries of dpkg-deb -c against the expected ones."""
    listing = run('dpkg-deb', '-c', deb)
    if listing.returncode != 0:
        fault(f'dpkg-deb -c: {listing.stderr.strip()}')
        return
    expected = expected_entries(names)
    seen = set()
    times = set()
    for line in listing.stdout.splitlines():
        # drwxr-xr-x root/root 0 2026-12-22 07:22 ./usr/  (and " -> target" for a link)
        fields = line.split(None, 5)
        mode, owner, when, path = fields[0], fields[1], fields[3] + ' ' + fields[4], fields[5]
        target = None
        if ' -> ' in path:
            path, target = path.split(' -> ', 1)
        seen.add(path)
        times.add(when)
        if owner != 'root/root':
            fault(f'{path}: owned by {owner}, not root/root')
        if path not in expected:
            fault(f'{path}: not expected in the package')
            continue
        kind, want_mode, want_target = expected[path]
        if (mode[0], mode[1:], target) != (kind, want_mode, want_target):
            fault(f'{path}: {mode} -> {target}, expected {kind}{want_mode} -> {want_target}')
    for path in sorted(set(expected) - seen):
        fault(f'{path}: missing from the package')
    if len(times) > 1:
        fault(f'entries of different times, not all the commit\'s: {sorted(times)}')


def check_control(deb, arch):
    """The control fields; returns them."""
    shown = run('dpkg-deb', '-f', deb)
    if shown.returncode != 0:
        fault(f'dpkg-deb -f: {shown.stderr.strip()}')
        return {}
    fields = dict(re.findall(r'^([A-Za-z-]+): (.*)$', shown.stdout, re.M))
    if '${' in shown.stdout:
        fault(f'a placeholder left in the control file:\n{shown.stdout}')
    for name, want in (('Package', 'ranovka'), ('Architecture', arch)):
        if fields.get(name) != want:
            fault(f'{name}: {fields.get(name)!r}, expected {want!r}')
    if not re.match(r'libc6 \(>= [0-9.]+\)', fields.get('Depends', '')):
        fault(f'Depends: {fields.get("Depends")!r}, not a computed libc6 version')
    if not fields.get('Installed-Size', '').isdigit():
        fault(f'Installed-Size: {fields.get("Installed-Size")!r}')
    return fields


def scratch_root(folder, depends, arch):
    """A dpkg database in folder whose status holds this machine's
    packages that the package depends on, and nothing else."""
    admin = os.path.join(folder, 'var', 'lib', 'dpkg')
    for sub in ('info', 'updates', 'triggers'):
        os.makedirs(os.path.join(admin, sub))
    stanzas = []
    for alternative in depends.split(','):
        name = alternative.split('|')[0].split('(')[0].strip()
        status = run('dpkg-query', '-s', f'{name}:{arch}')
        if status.returncode != 0:
            status = run('dpkg-query', '-s', name)
        stanzas.append(status.stdout.strip() + '\n')
    with open(os.path.join(admin, 'status'), 'w') as f:
        f.write('\n'.join(stanzas))
    return folder


def check_installed(deb, fields, names, arch):
    """Installs the package into a scratch root, checks it there, and
    removes it."""
    folder = tempfile.mkdtemp(prefix='rv3-deb-')
    try:
        root = scratch_root(folder, fields.get('Depends', ''), arch)
        # The machine's path-exclude settings (a slim image drops manual
        # pages) are undone for the scratch root.
        dpkg = ['dpkg', f'--root={root}', f'--log={root}/dpkg.log', '--path-include=*']
        done = run(*dpkg, '-i', deb)
        if done.returncode != 0:
            fault(f'dpkg --root -i: status {done.returncode}: {done.stdout + done.stderr}')
            return
        for year, name in editions():
            program = os.path.join(root, 'usr', 'bin', name)
            out = run(program, '--version', stdin=subprocess.DEVNULL).stdout
            if out != f'{name} (Ranovka {year}) {fields.get("Version")}\n':
                fault(f'installed {name} --version: {out!r}, not version {fields.get("Version")}')
        for name in names:
            for locale, heading in (('C.UTF-8', 'NAME'), ('cs_CZ.UTF-8', 'JMÉNO')):
                page = run('man', '--warnings', name,
                           env=dict(os.environ, LC_ALL=locale, MANWIDTH='80',
                                    MANPATH=os.path.join(root, 'usr', 'share', 'man')))
                if page.stdout.split('\n')[2:3] != [heading] or page.stderr:
                    fault(f'installed man {name} under {locale}: {page.stderr.strip()} '
                          f'{page.stdout[:160]!r}')
        sample = os.path.join(folder, 'DIAR.TXT')
        subprocess.run([sys.executable, os.path.join(SOURCE, 'release', 'cp1250.py'),
                        os.path.join(SOURCE, 'release', 'diar.txt'), sample], check=True)
        installed = os.path.join(root, 'usr', 'share', 'doc', 'ranovka', 'examples', 'DIAR.TXT')
        with open(sample, 'rb') as a, open(installed, 'rb') as b:
            if a.read() != b.read():
                fault('examples/DIAR.TXT: not the Windows-1250 bytes of release/diar.txt')
        done = run(*dpkg, '-r', 'ranovka')
        left = [os.path.join(d, f) for d, _, fs in os.walk(os.path.join(root, 'usr')) for f in fs]
        if done.returncode != 0 or left:
            fault(f'dpkg --root -r: status {done.returncode}, left {left}: {done.stderr}')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    deb = os.path.abspath(argv[1])
    arch = run('dpkg', '--print-architecture').stdout.strip()
    names = [name for _, name in editions()]

    fields = check_control(deb, arch)
    version = fields.get('Version', '')
    if os.path.basename(deb) != f'ranovka_{version}_{arch}.deb':
        fault(f'{os.path.basename(deb)}: not named ranovka_{version}_{arch}.deb')
    check_contents(deb, names)
    check_installed(deb, fields, names, arch)

    simulated = run('apt-get', 'install', '--simulate', deb)
    if simulated.returncode != 0 or f'Inst ranovka ({version} ' not in simulated.stdout:
        fault(f'apt-get install --simulate: {simulated.stdout + simulated.stderr}')

    if shutil.which('lintian') is None:
        print('lintian: not installed (tools/setup.sh installs it), not run')
    else:
        linted = run('lintian', '--fail-on', 'error', deb)
        print(linted.stdout, end='')
        if linted.returncode != 0:
            fault(f'lintian found errors (status {linted.returncode}): {linted.stderr.strip()}')

    print(f'{len(faults)} faults' if faults else 'check_deb: the package is as expected')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
