#!/usr/bin/python3
"""Checks the two Debian packages as a Linux user gets them.

Usage: check_deb.py RANOVKA_DEB RANOVKA_GTK_DEB

The control fields: each package's version is the one its programs
give, the architecture this machine's, the dependencies computed (no
placeholder left), ranovka-gtk depending on ranovka of its own version,
and its login entry a conffile.  The files: exactly what each package
must hold, for every year whose twelve month files are in texts/data:
ranovka the terminal editions, the manual page of each in English and
in Czech, the sample DIAR.TXT in UTF-8 with LF line ends, as a Linux
terminal shows it, the guide; ranovka-gtk the desktop editions, their pages
likewise, the menu entries and the login entry, the icons, the helper of
"Upravit připomínky" and its sample in UTF-8; each the copyright and
the changelog; all owned by root, with the modes Debian expects, dated
alike.  Then both are installed into a scratch root with dpkg --root,
beside the status of the packages they depend on copied from this
machine, so that dpkg tests the dependencies; there each program names
itself, man shows every program's own page, of its year, in both
languages, the entries pass desktop-file-validate and start programs
that the package holds, the icons have their sizes, the guide names the
programs of every edition; and the packages are purged again without
leftovers.  apt must accept them (a simulated install over this machine's
packages without them), and lintian must find no error and no warning.
Nothing of this depends on what the machine has installed: the
packages themselves may be installed on it.

Prints one line per fault and exits with status 1 when there is any.
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, '..', '..')
TEXT_FOLDERS = os.path.join(SOURCE, 'texts', 'data')
sys.path.insert(0, os.path.join(HERE, '..'))
from program_texts import edition_file_name  # noqa: E402
ICON_SIZES = (16, 32, 64, 128)
AUTOSTART = '/etc/xdg/autostart/ranovka.desktop'
APPLICATIONS = './usr/share/applications/'

faults = []


def fault(message):
    faults.append(message)
    print(message)


def editions():
    """Year and terminal program name of each edition the packages must
    hold, oldest first."""
    found = []
    for year in sorted(os.listdir(TEXT_FOLDERS)):
        folder = os.path.join(TEXT_FOLDERS, year)
        if year.isdigit() and int(year) >= 2001 and all(
                os.path.isfile(os.path.join(folder, f'{m:02d}.txt')) for m in range(1, 13)):
            found.append((int(year), edition_file_name(int(year), windows=False)))
    return found


def run(*command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def folders(*paths):
    """Every folder on the way to each path (./usr/bin/rv3), as dpkg-deb
    -c lists them."""
    entries = {'./': ('d', 'rwxr-xr-x', None)}
    for path in paths:
        parts = path[2:].split('/')[:-1]
        for i in range(1, len(parts) + 1):
            entries['./' + '/'.join(parts[:i]) + '/'] = ('d', 'rwxr-xr-x', None)
    return entries


def expected_entries(package, names):
    """Path -> (kind, mode, link target) of every entry of the package."""
    doc = f'./usr/share/doc/{package}/'
    pages = ('./usr/share/man/man1/', './usr/share/man/cs/man1/')
    entries = {}
    files = [doc + 'copyright', doc + 'changelog.gz']
    suffix = '' if package == 'ranovka' else '-gtk'
    programs = [f'./usr/bin/{name}{suffix}' for name in names]
    # Each edition's own page, in English and in Czech.
    files += [f'{page}{name}{suffix}.1.gz' for page in pages for name in names]
    if package == 'ranovka':
        files += [doc + 'examples/DIAR.TXT', doc + 'NAVOD.TXT.gz']
    else:
        programs.append('./usr/libexec/ranovka/edit-reminders')
        files += [APPLICATIONS + 'ranovka.desktop', APPLICATIONS + 'ranovka-reminders.desktop',
                  '.' + AUTOSTART, './usr/share/ranovka/DIAR.TXT']
        files += [f'./usr/share/icons/hicolor/{s}x{s}/apps/ranovka.png' for s in ICON_SIZES]
    entries.update(folders(*programs, *files))
    entries.update({path: ('-', 'rwxr-xr-x', None) for path in programs})
    entries.update({path: ('-', 'rw-r--r--', None) for path in files})
    return entries


def check_contents(deb, package, names):
    """The entries of dpkg-deb -c against the expected ones."""
    listing = run('dpkg-deb', '-c', deb)
    if listing.returncode != 0:
        fault(f'dpkg-deb -c {package}: {listing.stderr.strip()}')
        return
    expected = expected_entries(package, names)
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
            fault(f'{package}: {path}: owned by {owner}, not root/root')
        if path not in expected:
            fault(f'{package}: {path}: not expected in the package')
            continue
        kind, want_mode, want_target = expected[path]
        if (mode[0], mode[1:], target) != (kind, want_mode, want_target):
            fault(f'{package}: {path}: {mode} -> {target}, '
                  f'expected {kind}{want_mode} -> {want_target}')
    for path in sorted(set(expected) - seen):
        fault(f'{package}: {path}: missing from the package')
    if len(times) > 1:
        fault(f'{package}: entries of different times, not all the commit\'s: {sorted(times)}')


def check_control(deb, package, arch):
    """The control fields; returns them."""
    shown = run('dpkg-deb', '-f', deb)
    if shown.returncode != 0:
        fault(f'dpkg-deb -f {package}: {shown.stderr.strip()}')
        return {}
    fields = dict(re.findall(r'^([A-Za-z-]+): (.*)$', shown.stdout, re.M))
    if '${' in shown.stdout:
        fault(f'{package}: a placeholder left in the control file:\n{shown.stdout}')
    for name, want in (('Package', package), ('Architecture', arch)):
        if fields.get(name) != want:
            fault(f'{package}: {name}: {fields.get(name)!r}, expected {want!r}')
    depends = fields.get('Depends', '')
    if not re.search(r'(^|, )libc6 \(>= [0-9.]+\)', depends):
        fault(f'{package}: Depends: {depends!r}, not a computed libc6 version')
    if package == 'ranovka-gtk':
        for want in (r'libgtk-3-0 \(>= [0-9.]+\)',
                     r'ranovka \(= ' + re.escape(fields.get('Version', '?')) + r'\)',
                     r'xdg-utils'):
            if not re.search(r'(^|, )' + want + r'(,|$)', depends):
                fault(f'{package}: Depends: {depends!r} lacks {want}')
    if not fields.get('Installed-Size', '').isdigit():
        fault(f'{package}: Installed-Size: {fields.get("Installed-Size")!r}')
    return fields


def check_conffiles(deb, package):
    folder = tempfile.mkdtemp(prefix='rv3-deb-control-')
    try:
        subprocess.run(['dpkg-deb', '-e', deb, folder], check=True)
        path = os.path.join(folder, 'conffiles')
        conffiles = open(path).read().split() if os.path.exists(path) else []
        want = [AUTOSTART] if package == 'ranovka-gtk' else []
        if conffiles != want:
            fault(f'{package}: conffiles {conffiles}, expected {want}')
        scripts = [name for name in ('preinst', 'postinst', 'prerm', 'postrm')
                   if os.path.exists(os.path.join(folder, name))]
        if scripts:
            fault(f'{package}: maintainer scripts {scripts}, expected none')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def scratch_root(folder, packages, arch):
    """A dpkg database in folder whose status holds this machine's
    packages that the packages depend on, and nothing else."""
    admin = os.path.join(folder, 'var', 'lib', 'dpkg')
    for sub in ('info', 'updates', 'triggers'):
        os.makedirs(os.path.join(admin, sub))
    names = set()
    for fields in packages.values():
        for alternative in fields.get('Depends', '').split(','):
            names.add(alternative.split('|')[0].split('(')[0].strip())
    stanzas = []
    for name in sorted(names - set(packages)):
        status = run('dpkg-query', '-s', f'{name}:{arch}')
        if status.returncode != 0:
            status = run('dpkg-query', '-s', name)
        stanzas.append(status.stdout.strip() + '\n')
    with open(os.path.join(admin, 'status'), 'w') as f:
        f.write('\n'.join(stanzas))
    return folder


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        return None
    return struct.unpack('>II', head[16:24])


def desktop_exec(path):
    with open(path, encoding='utf-8') as f:
        found = re.search(r'^Exec=(\S+)', f.read(), re.M)
    return found.group(1) if found else None


def check_installed(debs, packages, arch):
    """Installs the packages into a scratch root, checks them there, and
    purges them."""
    folder = tempfile.mkdtemp(prefix='rv3-deb-')
    try:
        root = scratch_root(folder, packages, arch)
        # The machine's path-exclude settings (a slim image drops manual
        # pages) are undone for the scratch root.
        dpkg = ['dpkg', f'--root={root}', f'--log={root}/dpkg.log', '--path-include=*']
        done = run(*dpkg, '-i', *debs)
        if done.returncode != 0:
            fault(f'dpkg --root -i: status {done.returncode}: {done.stdout + done.stderr}')
            return
        version = packages['ranovka'].get('Version')
        names = []
        for year, name in editions():
            for program in (name, name + '-gtk'):
                names.append((program, year))
                path = os.path.join(root, 'usr', 'bin', program)
                out = run(path, '--version', stdin=subprocess.DEVNULL,
                          env=dict(os.environ, DISPLAY='', WAYLAND_DISPLAY='')).stdout
                if out != f'{program} (Ranovka {year}) {version}\n':
                    fault(f'installed {program} --version: {out!r}, not version {version}')
        for name, year in names:
            for locale, heading in (('C.UTF-8', 'NAME'), ('cs_CZ.UTF-8', 'JMÉNO')):
                # The scratch root's pages alone, not the machine's.
                page = run('man', '--warnings', name,
                           env=dict(os.environ, LC_ALL=locale, MANWIDTH='80',
                                    MANPATH=os.path.join(root, 'usr', 'share', 'man')))
                lines = page.stdout.split('\n')
                if lines[2:3] != [heading] or str(year) not in ' '.join(lines[3:5]) or \
                        page.stderr:
                    fault(f'installed man {name} under {locale}: {page.stderr.strip()} '
                          f'{page.stdout[:160]!r}')

        entries = [os.path.join(root, APPLICATIONS, name)
                   for name in ('ranovka.desktop', 'ranovka-reminders.desktop')]
        entries.append(root + AUTOSTART)
        checked = run('desktop-file-validate', *entries)
        if checked.returncode != 0 or checked.stdout or checked.stderr:
            fault(f'desktop-file-validate: {checked.stdout}{checked.stderr}')
        newest = '/usr/bin/' + editions()[-1][1] + '-gtk'
        for entry, want in zip(entries, (newest, '/usr/libexec/ranovka/edit-reminders',
                                         newest)):
            command = desktop_exec(entry)
            if command != want or not os.access(root + command, os.X_OK):
                fault(f'{entry}: starts {command}, expected {want} of the package')
        for size in ICON_SIZES:
            icon = os.path.join(root, f'usr/share/icons/hicolor/{size}x{size}/apps/ranovka.png')
            if png_size(icon) != (size, size):
                fault(f'{icon}: {png_size(icon)}, not a PNG of {size} x {size}')

        # The samples as a Linux terminal and editor show them: the text
        # of release/diar.txt in UTF-8 with LF line ends.
        with open(os.path.join(SOURCE, 'release', 'diar.txt'), 'rb') as f:
            source = f.read()
        for installed in ('usr/share/doc/ranovka/examples/DIAR.TXT',
                          'usr/share/ranovka/DIAR.TXT'):
            with open(os.path.join(root, installed), 'rb') as f:
                data = f.read()
            if data != source or b'\r' in data:
                fault(f'{installed}: not release/diar.txt in UTF-8 with LF line ends')

        # The guide names the Linux programs of every edition.
        with gzip.open(os.path.join(root, 'usr/share/doc/ranovka/NAVOD.TXT.gz'), 'rt',
                       encoding='utf-8') as f:
            guide = f.read()
        terminal = ', '.join(name for _, name in editions())
        desktop = ', '.join(name + '-gtk' for _, name in editions())
        for says in (f'vydání pro terminál: {terminal}\n',
                     f'vydání pro pracovní plochu: {desktop}\n',
                     f'„man {editions()[-1][1]}“'):
            if says not in guide:
                fault(f'NAVOD.TXT: does not say {says!r}')

        done = run(*dpkg, '--purge', 'ranovka-gtk', 'ranovka')
        left = [os.path.join(d, f) for top in ('usr', 'etc')
                for d, _, fs in os.walk(os.path.join(root, top)) for f in fs]
        if done.returncode != 0 or left:
            fault(f'dpkg --root --purge: status {done.returncode}, left {left}: {done.stderr}')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def check_simulated_install(debs, version):
    """apt installs both packages on this machine, whatever it has
    installed already: the simulation reads the machine's dpkg status
    without them, so that an installed ranovka (as the README tells users
    to install it) is not taken for the new one."""
    folder = tempfile.mkdtemp(prefix='rv3-deb-apt-')
    try:
        with open('/var/lib/dpkg/status', encoding='utf-8') as f:
            stanzas = f.read().split('\n\n')
        own = re.compile(r'^Package: (' + '|'.join(map(re.escape, debs)) + r')$', re.M)
        status = os.path.join(folder, 'status')
        with open(status, 'w', encoding='utf-8') as f:
            f.write('\n\n'.join(s for s in stanzas if not own.search(s)))
        simulated = run('apt-get', '-o', f'Dir::State::status={status}', 'install',
                        '--simulate', *debs.values())
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if simulated.returncode != 0 or any(f'Inst {package} ({version} ' not in simulated.stdout
                                        for package in debs):
        fault(f'apt-get install --simulate: {simulated.stdout + simulated.stderr}')


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    debs = {'ranovka': os.path.abspath(argv[1]), 'ranovka-gtk': os.path.abspath(argv[2])}
    arch = run('dpkg', '--print-architecture').stdout.strip()
    names = [name for _, name in editions()]

    packages = {}
    for package, deb in debs.items():
        fields = packages[package] = check_control(deb, package, arch)
        version = fields.get('Version', '')
        if os.path.basename(deb) != f'{package}_{version}_{arch}.deb':
            fault(f'{os.path.basename(deb)}: not named {package}_{version}_{arch}.deb')
        check_contents(deb, package, names)
        check_conffiles(deb, package)
    if packages['ranovka'].get('Version') != packages['ranovka-gtk'].get('Version'):
        fault(f'versions {packages["ranovka"].get("Version")} and '
              f'{packages["ranovka-gtk"].get("Version")} differ')
    check_installed(list(debs.values()), packages, arch)

    check_simulated_install(debs, packages['ranovka'].get('Version'))

    linted = run('lintian', '--fail-on', 'error,warning', *debs.values())
    print(linted.stdout, end='')
    if linted.returncode != 0 or re.search(r'^[EW]: ', linted.stdout, re.M):
        fault(f'lintian found errors or warnings (status {linted.returncode}): '
              f'{linted.stderr.strip()}')

    print(f'{len(faults)} faults' if faults else 'check_deb: the packages are as expected')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
