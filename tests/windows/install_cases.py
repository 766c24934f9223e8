#!/usr/bin/python3
"""The Windows installer end to end under Wine, as a user and an
administrator use it, one step after the other in one fresh prefix:

  install          silent install for the current user: the programs, the
                   guide and the sample DIAR.TXT where they belong, the
                   entry of "Programy a funkce"
  shortcuts        target, arguments and working folder of each shortcut,
                   read back from the .lnk files (lnkinfo)
  startup          the Startup shortcut started through the shell, as the
                   logon starts it: what the clock's day shows, and the
                   reminders of the user's own DIAR.TXT in Documents\\Ranovka
  dated            the Start menu shortcut's program in its working folder
                   with a date of its year: that day's texts and reminders
  reinstall        a second install, without the Startup shortcut, keeps
                   the user's DIAR.TXT byte for byte
  uninstall        removes the programs, the shortcuts and the entry, and
                   keeps DIAR.TXT and the files the user put beside them
  all_users        silent install for all users into a folder given with
                   /D: the entry in HKLM, the shortcuts of all users
                   starting in %USERPROFILE%\\Documents\\Ranovka, and the
                   Active Setup step that makes a user's folder
  all_users_startup  that Startup shortcut, through the shell
  all_users_uninstall  and its uninstall

Usage: install_cases.py RELEASE_DIR WINDOWS_BUILD_DIR

RELEASE_DIR is the release build (tools/release.sh): the installer, the
ZIP, whose programs, NAVOD.TXT and DIAR.TXT the installer must install as
they are, and build-facts.sh with the home page and the editions' names.  WINDOWS_BUILD_DIR is the
windows preset's build, with the box driver.  The prefix is made afresh in
RELEASE_DIR/install-cases.  Prints "ok NAME" or "FAIL NAME" with the
differences for each step; a failed step ends the run, since the next
ones build on it.  Exits with status 1 when a step failed.
"""

import datetime
import glob
import os
import pwd
import re
import shutil
import subprocess
import sys
import time
import zipfile

import wine_cases as wc
from build_facts import editions, read_facts  # noqa: E402

UNINSTALL_KEY = 'Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ranovka'
ACTIVE_SETUP_KEY = 'HKLM\\Software\\Microsoft\\Active Setup\\Installed Components\\Ranovka'
UNINSTALL_SECONDS = 30
TEXT_FOLDERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                            'texts', 'data')
# The reminder file as the user changed it: a dated line and an undated one.
USER_DIAR = wc.diar('; Moje připomínky', '24.12. Koupit dárky', 'Zavolat domů')
ALL_USERS_DIR = 'C:\\Programy\\Ranovka pro všechny'


class Steps:
    def __init__(self, release, windows):
        self.release = release
        home = read_facts(release)['RV_HOME_PAGE']
        self.suite = wc.Suite(windows, os.path.join(TEXT_FOLDERS, '2003'), home,
                              work=os.path.join(release, 'install-cases'))
        self.installer = glob.glob(os.path.join(release, 'ranovka-setup-*.exe'))[0]
        self.installer_path = 'Z:' + self.installer.replace('/', '\\')
        with zipfile.ZipFile(glob.glob(os.path.join(release, 'ranovka-*.zip'))[0]) as z:
            self.package = {name: z.read(name) for name in z.namelist()}
        # The editions as the build named them, oldest first.
        self.years = dict((name, year) for year, name in editions(release))
        self.editions = sorted(self.years, key=self.years.get)
        self.newest = self.editions[-1]
        user = pwd.getpwuid(os.getuid()).pw_name
        self.profile = f'C:\\users\\{user}'
        self.docs = f'{self.profile}\\Documents\\Ranovka'
        self.programs = f'{self.profile}\\AppData\\Local\\Programs\\Ranovka'
        self.menu = f'{self.profile}\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs'
        self.common_menu = 'C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs'

    # --- Helpers ---

    def unix(self, path):
        return self.suite.windows_to_unix(path)

    def read(self, path):
        with open(self.unix(path), 'rb') as f:
            return f.read()

    def install(self, *options):
        """Runs the installer; faults."""
        status, _, errors = self.suite.wine(self.installer_path, *options)
        return [] if status == 0 else [f'the installer ended with status {status}: {errors}']

    def key(self, name):
        """The values of a registry key, {name: value}, or None."""
        export = os.path.join(self.suite.work, 'key.reg')
        if os.path.exists(export):
            os.remove(export)
        status, _, _ = self.suite.wine('reg', 'export', name, 'Z:' + export.replace('/', '\\'),
                                       '/y')
        if status != 0:
            return None
        with open(export, 'rb') as f:
            text = f.read().decode('utf-16')
        values = {}
        for m in re.finditer(r'^"((?:[^"\\]|\\.)*)"=(?:"((?:[^"\\]|\\.)*)"|dword:([0-9a-f]{8}))',
                             text, re.M):
            value = m.group(2) if m.group(3) is None else int(m.group(3), 16)
            if isinstance(value, str):
                value = re.sub(r'\\(.)', r'\1', value)
            values[re.sub(r'\\(.)', r'\1', m.group(1))] = value
        return values

    def uninstall(self, root):
        """Runs the entry's QuietUninstallString and waits for the entry to
        go: the uninstaller hands its work to a copy of itself and ends."""
        entry = self.key(f'{root}\\{UNINSTALL_KEY}')
        if entry is None:
            return ['no uninstall entry']
        line = entry['QuietUninstallString']
        m = re.fullmatch(r'"([^"]+)" /S', line)
        if not m:
            return [f'QuietUninstallString is {line!r}']
        status, _, errors = self.suite.wine(m.group(1), '/S')
        if status != 0:
            return [f'the uninstaller ended with status {status}: {errors}']
        since = time.monotonic()
        while self.key(f'{root}\\{UNINSTALL_KEY}') is not None:
            if time.monotonic() - since > UNINSTALL_SECONDS:
                return [f'the uninstall entry is still there after {UNINSTALL_SECONDS} s']
            time.sleep(0.5)
        # The copy deletes the uninstaller last, after the entry.
        while os.path.exists(self.unix(m.group(1))):
            if time.monotonic() - since > UNINSTALL_SECONDS:
                return [f'{m.group(1)} is still there after {UNINSTALL_SECONDS} s']
            time.sleep(0.5)
        return []

    def files(self, folder, expected):
        """The files of folder must be expected: {name: bytes or None for
        any}."""
        path = self.unix(folder)
        if not os.path.isdir(path):
            return [f'{folder} does not exist']
        names = sorted(os.listdir(path))
        faults = []
        if names != sorted(expected):
            faults.append(f'{folder} holds {names}, expected {sorted(expected)}')
        for name, data in expected.items():
            if data is not None and name in names and self.read(f'{folder}\\{name}') != data:
                faults.append(f'{folder}\\{name} is not the file it should be')
        return faults

    def links(self, table):
        """Each (shortcut, target, arguments, working folder) read back with
        lnkinfo; paths compared as Windows does, in any case."""
        faults = []
        for link, target, arguments, folder in table:
            path = self.unix(link)
            if not os.path.isfile(path):
                faults.append(f'{link} does not exist')
                continue
            out = subprocess.run(['lnkinfo', path], capture_output=True, text=True).stdout
            got = {}
            for m in re.finditer(r'^\t(Local path|Command line arguments|Working directory)'
                                 r'\s*: ?(.*)$', out, re.M):
                got[m.group(1)] = m.group(2)
            for what, want, fold in [('Local path', target, True),
                                     ('Command line arguments', arguments, False),
                                     ('Working directory', folder, True)]:
                have = got.get(what, '')
                if (have.lower() != want.lower()) if fold else have != want:
                    faults.append(f'{link}: {what} {have!r}, expected {want!r}')
        return faults

    def menu_links(self, menu, startup, programs, docs):
        table = [(f'{menu}\\Ranovka\\Ranovka.lnk', f'{programs}\\{self.newest}', '', docs),
                 (f'{menu}\\Ranovka\\Upravit připomínky.lnk', 'C:\\windows\\notepad.exe',
                  f'"{docs}\\DIAR.TXT"', docs),
                 (f'{menu}\\Ranovka\\Návod.lnk', f'{programs}\\NAVOD.TXT', '', programs)]
        if startup:
            table.append((f'{menu}\\StartUp\\Ranovka.lnk', f'{programs}\\{self.newest}', '',
                          docs))
        return table

    def drive(self, name, line, directory, runs, answers=(), follow=False):
        """Runs line through the box driver in directory; runs are the
        boxes and exit status of the program and, with follow, of the one
        it started: (started or None, boxes, status)."""
        command = os.path.join(self.suite.work, f'{name}.cmd')
        with open(command, 'wb') as f:
            f.write(line.encode('cp1250'))
        args = ['-c', 'Z:' + command.replace('/', '\\'), '-d', directory, '-progman',
                '-t', str(wc.CASE_SECONDS)]
        if answers:
            args += ['-a', ','.join(answers)]
        if follow:
            args.append('-follow')
        status, output, errors = self.suite.wine('C:\\tools\\boxdriver.exe', *args,
                                                 seconds=wc.CASE_SECONDS + 30)
        with open(os.path.join(self.suite.work, f'{name}.report'), 'wb') as f:
            f.write(output)
        report = [wc.parse_line(raw) for raw in output.decode('utf-8', 'replace').splitlines()]
        expected, number = [], 0
        for started, boxes, exit_status in runs:
            if started is not None:
                expected.append(('started', started))
            for fields in boxes:
                number += 1
                expected.append(('box', str(number)))
                expected += fields
            expected.append(('exit', str(exit_status)))
        faults = wc.compare(expected, report)
        if status != 0:
            faults.append(f'boxdriver ended with status {status}: {errors.strip()}')
        return faults

    def clock_run(self, texts):
        """What the newest edition shows started without a date, by the
        clock, before the reminders of USER_DIAR: (boxes, answers,
        reminders shown, started edition or None)."""
        today = datetime.date.today()
        year, newest = today.year, self.years[self.newest]
        reminders = []
        if (today.month, today.day) == (12, 24):
            reminders.append(wc.box('24.12. ', 'Koupit dárky'))
        reminders.append(wc.box(wc.UNDATED, 'Zavolat domů'))
        if year == newest:
            return (wc.day_boxes(texts, f'{today.day}.{today.month}.', today.month,
                                 today.day), [], reminders)
        if year in self.years.values():
            # That year's edition takes over and shows the rest.
            return [], [], []
        return [wc.offer(self.suite.home, year=newest)], ['No'], reminders

    def startup_faults(self, link):
        """The Startup shortcut started by the shell, from a folder without
        DIAR.TXT."""
        texts = wc.read_texts(os.path.join(TEXT_FOLDERS, str(self.years[self.newest])))
        boxes, answers, reminders = self.clock_run(texts)
        return self.drive('startup', f'C:\\windows\\command\\start.exe "{link}"', 'C:\\tools',
                          [(None, [], 0), (self.newest, boxes + reminders, 0)], answers,
                          follow=True)

    # --- The steps ---

    def step_install(self):
        faults = self.install('/S')
        faults += self.files(self.programs, dict(
            {name: self.package[name] for name in self.editions},
            **{'NAVOD.TXT': self.package['NAVOD.TXT'], 'uninstall.exe': None}))
        faults += self.files(self.docs, {'DIAR.TXT': self.package['DIAR.TXT']})
        entry = self.key(f'HKCU\\{UNINSTALL_KEY}') or {}
        version = re.search(r'ranovka-setup-(.*)\.exe$', self.installer).group(1)
        for name, want in [('DisplayName', 'Ranovka'), ('DisplayVersion', version),
                           ('Publisher', 'Sdružení přátel Ranovky'),
                           ('DisplayIcon', f'{self.programs}\\{self.newest},0'),
                           ('InstallLocation', self.programs),
                           ('UninstallString', f'"{self.programs}\\uninstall.exe"')]:
            if entry.get(name) != want:
                faults.append(f'HKCU uninstall entry: {name} is {entry.get(name)!r}, '
                              f'expected {want!r}')
        if self.key(f'HKLM\\{UNINSTALL_KEY}') is not None:
            faults.append('a per-user install wrote an entry into HKLM')
        if os.path.exists(self.unix(f'{self.common_menu}\\Ranovka')):
            faults.append("a per-user install made shortcuts in all users' Start menu")
        return faults

    def step_shortcuts(self):
        return self.links(self.menu_links(self.menu, True, self.programs, self.docs))

    def step_startup(self):
        with open(self.unix(f'{self.docs}\\DIAR.TXT'), 'wb') as f:
            f.write(USER_DIAR)
        return self.startup_faults(f'{self.menu}\\StartUp\\Ranovka.lnk')

    def step_dated(self):
        # As the Start menu shortcut says: its program in its folder.
        year = self.years[self.newest]
        texts = wc.read_texts(os.path.join(TEXT_FOLDERS, str(year)))
        return self.drive('dated', f'"{self.programs}\\{self.newest}" 24.12.{year}', self.docs,
                          [(None, wc.day_boxes(texts, f'24.12.{year}', 12, 24) +
                            [wc.box('24.12. ', 'Koupit dárky'),
                             wc.box(wc.UNDATED, 'Zavolat domů')], 0)])

    def step_reinstall(self):
        faults = self.install('/S', '/NOSTARTUP')
        faults += self.files(self.docs, {'DIAR.TXT': USER_DIAR})
        faults += self.links(self.menu_links(self.menu, False, self.programs, self.docs))
        if os.path.exists(self.unix(f'{self.menu}\\StartUp\\Ranovka.lnk')):
            faults.append('the Startup shortcut is still there after an install without it')
        return faults

    def step_uninstall(self):
        # Files of the user's own beside what was installed.
        mine = {'moje.txt': b'moje\r\n'}
        for folder in [self.programs, self.docs]:
            for name, data in mine.items():
                with open(self.unix(f'{folder}\\{name}'), 'wb') as f:
                    f.write(data)
        faults = self.uninstall('HKCU')
        faults += self.files(self.programs, mine)
        faults += self.files(self.docs, dict(mine, **{'DIAR.TXT': USER_DIAR}))
        for gone in [f'{self.menu}\\Ranovka', f'{self.menu}\\StartUp\\Ranovka.lnk']:
            if os.path.exists(self.unix(gone)):
                faults.append(f'{gone} is still there')
        os.remove(self.unix(f'{self.docs}\\moje.txt'))
        return faults

    def step_all_users(self):
        # /D comes last and unquoted, blanks and all.
        faults = self.drive('all_users', f'"{self.installer_path}" /S /ALLUSERS '
                            f'/D={ALL_USERS_DIR}', 'C:\\tools', [(None, [], 0)])
        faults += self.files(ALL_USERS_DIR, dict(
            {name: self.package[name] for name in self.editions},
            **{'NAVOD.TXT': self.package['NAVOD.TXT'], 'uninstall.exe': None}))
        # The installing user's own file stays as it is.
        faults += self.files(self.docs, {'DIAR.TXT': USER_DIAR})
        faults += self.links(self.menu_links(self.common_menu, True, ALL_USERS_DIR,
                                             '%USERPROFILE%\\Documents\\Ranovka'))
        entry = self.key(f'HKLM\\{UNINSTALL_KEY}') or {}
        if entry.get('InstallLocation') != ALL_USERS_DIR:
            faults.append(f'HKLM uninstall entry: InstallLocation is '
                          f'{entry.get("InstallLocation")!r}')
        if self.key(f'HKCU\\{UNINSTALL_KEY}') is not None:
            faults.append('an all-users install wrote an entry into HKCU')
        # Active Setup runs its command at each user's next logon: for one
        # without the folder it makes folder and sample, for one with a
        # DIAR.TXT it changes nothing.
        stub = (self.key(ACTIVE_SETUP_KEY) or {}).get('StubPath', '')
        if stub != f'"{ALL_USERS_DIR}\\uninstall.exe" /PROFILE _?={ALL_USERS_DIR}':
            return faults + [f'Active Setup StubPath is {stub!r}']
        kept = self.unix(self.docs) + '.kept'
        os.rename(self.unix(self.docs), kept)
        for content in [None, USER_DIAR]:
            if content is not None:
                with open(self.unix(f'{self.docs}\\DIAR.TXT'), 'wb') as f:
                    f.write(content)
            faults += self.drive('profile', stub, 'C:\\tools', [(None, [], 0)])
            faults += self.files(self.docs, {'DIAR.TXT': content or self.package['DIAR.TXT']})
        shutil.rmtree(self.unix(self.docs))
        os.rename(kept, self.unix(self.docs))
        return faults

    def step_all_users_startup(self):
        return self.startup_faults(f'{self.common_menu}\\StartUp\\Ranovka.lnk')

    def step_all_users_uninstall(self):
        faults = self.uninstall('HKLM')
        if os.path.exists(self.unix(ALL_USERS_DIR)):
            faults.append(f'{ALL_USERS_DIR} is still there')
        for gone in [f'{self.common_menu}\\Ranovka',
                     f'{self.common_menu}\\StartUp\\Ranovka.lnk']:
            if os.path.exists(self.unix(gone)):
                faults.append(f'{gone} is still there')
        if self.key(ACTIVE_SETUP_KEY) is not None:
            faults.append('the Active Setup entry is still there')
        faults += self.files(self.docs, {'DIAR.TXT': USER_DIAR})
        return faults


STEPS = ['install', 'shortcuts', 'startup', 'dated', 'reinstall', 'uninstall', 'all_users',
         'all_users_startup', 'all_users_uninstall']


def inner(release, windows):
    steps = Steps(release, windows)
    started = time.monotonic()
    passed = failed = 0
    try:
        steps.suite.setup()
        for name in STEPS:
            if failed:
                print(f'skip {name}')
                continue
            since = time.monotonic()
            faults = getattr(steps, 'step_' + name)()
            seconds = time.monotonic() - since
            if faults:
                failed += 1
                print(f'FAIL {name} ({seconds:.1f} s)')
                for fault in faults:
                    print('    ' + fault)
            else:
                passed += 1
                print(f'ok   {name} ({seconds:.1f} s)')
            sys.stdout.flush()
        print(f'install cases: {time.monotonic() - started:.0f} s')
        print(f'{passed} passed, {failed} failed')
        return 1 if failed else 0
    finally:
        subprocess.run(['wineserver', '-k'], env=steps.suite.env, timeout=30)
        if steps.suite.keeper is not None:
            steps.suite.keeper.wait(timeout=30)


def main(argv):
    if len(argv) != 3:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    release, windows = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    if os.environ.get('RV3_WINE_CASES_INNER'):
        return inner(release, windows)
    for pattern in ['ranovka-setup-*.exe', 'ranovka-*.zip', 'build-facts.sh']:
        if not glob.glob(os.path.join(release, pattern)):
            print(f'{release}/{pattern} is missing: run tools/release.sh first')
            return 1
    for file in ['boxdriver.exe', 'recorder.exe']:
        if not os.path.isfile(os.path.join(windows, file)):
            print(f'{windows}/{file} is missing: build the windows preset first')
            return 1
    fault = wc.machine_fault(['lnkinfo'])
    if fault:
        print(fault)
        return 1
    return wc.under_xvfb(__file__, argv[1:],
                         wc.wine_env(os.path.join(release, 'install-cases')))


if __name__ == '__main__':
    sys.exit(main(sys.argv))
