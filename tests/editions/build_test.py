#!/usr/bin/python3
"""Editions of other years, built from one source tree for the terminal.

Usage: build_test.py SOURCE_DIR WORK_DIR setup | cleanup | CASE...
       build_test.py --list

setup writes test texts for 2001, 2003, 2027 and 2099 (a year of each
kind of name), and for 2097 only January, into WORK_DIR, and configures
and builds the tree with RV_EDITIONS=ALL over them; cleanup removes
WORK_DIR.  The cases (CTest runs each as a test of its own,
editions_build.CASE, after setup) check each program's file name and its
own boxes, the install (a manual page for each edition, English and
Czech, each of its own year), the hand-over from rv3 to rv27 and back
(rv27 taking the run over, its exit status too), and the configurations
that must be refused, each with a message that names what is at fault.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import INVALID_PARAMETER, caption, offer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
YEARS = {2001: 'rv', 2003: 'rv3', 2027: 'rv27', 2099: 'rv99'}
BEING_WRITTEN = 2097   # January only
NBSP = '\u00a0'
HOME = 'https://ranovka.example.org/'


def configure(source, build, *options):
    shutil.rmtree(build, ignore_errors=True)
    return subprocess.run(['cmake', '-S', source, '-B', build, '-G', 'Ninja',
                           '-DCMAKE_BUILD_TYPE=Release', '-DRV3_TESTS=OFF', *options],
                          capture_output=True, text=True)


def run(program, folder, *args):
    # The folder is also the configuration folder, with no ranovka/ in it:
    # the user's own reminders (~/.config/ranovka/DIAR.TXT) stay out.
    done = subprocess.run([program, *args], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30,
                          env=dict(os.environ, LC_ALL='C.UTF-8', XDG_CONFIG_HOME=folder))
    return (done.stdout.decode('utf-8', 'replace'), done.returncode,
            done.stderr.decode('utf-8', 'replace'))


def offer_start(year):
    """The offer's box as printed, up to its home page."""
    return f'{caption(year)}\n' + offer('\0', year).split('\0')[0]


def setup(source, work):
    shutil.rmtree(work, ignore_errors=True)
    texts = os.path.join(work, 'texts')
    for year in [*YEARS, BEING_WRITTEN]:
        subprocess.run([sys.executable, os.path.join(HERE, '..', 'texts', 'fixture_year.py'),
                        os.path.join(texts, str(year))], check=True)
    for month in range(2, 13):
        os.remove(os.path.join(texts, str(BEING_WRITTEN), f'{month:02}.txt'))
    build = os.path.join(work, 'build')
    for done in [configure(source, build, f'-DRV_TEXT_FOLDERS={texts}', '-DRV_EDITIONS=ALL'),
                 subprocess.run(['cmake', '--build', build], capture_output=True, text=True)]:
        if done.returncode != 0:
            return [done.stdout + done.stderr]
    return []


def edition_case(year):
    """The edition's name, caption and offer follow its year; it names
    itself and its year, not rv3's."""
    def check(source, work):
        name = YEARS[year]
        program = os.path.join(work, 'build', name)
        if not os.path.isfile(program):
            return [f'the edition of {year} is not {name}: '
                    f'{sorted(os.listdir(os.path.join(work, "build")))}']
        folder = fresh(work, f'run-{year}')
        faults = []
        out, status, err = run(program, folder, 'x')
        if (out, status, err) != ('', 2, f'{caption(year)}\n{INVALID_PARAMETER}x\n\n'):
            faults.append(f'{name} x: status {status}, {out!r}, standard error {err!r}')
        out, status, _ = run(program, folder, '1.1.2005')
        if status != 0 or not out.startswith(offer_start(year)):
            faults.append(f'{name} 1.1.2005: status {status}, {out!r}')
        out, status, _ = run(program, folder, '--version')
        if status != 0 or not out.startswith(f'{name} (Ranovka {year}) '):
            faults.append(f'{name} --version: status {status}, {out!r}')
        out, status, _ = run(program, folder, '--help')
        if status != 0 or not out.startswith(f'Použití: {name} [') or \
                f'texty dne roku {year},' not in out:
            faults.append(f'{name} --help: status {status}, {out!r}')
        return faults
    return check


def fresh(work, name):
    folder = os.path.join(work, name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


def check_manual_pages(source, work):
    """Installed, every edition has its own manual page, in English and in
    Czech, which names it, its year and its Windows edition, and gives
    its own examples."""
    prefix = fresh(work, 'prefix')
    done = subprocess.run(['cmake', '--install', os.path.join(work, 'build'), '--prefix', prefix],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return [f'cmake --install: {done.stdout + done.stderr}']
    faults = []
    for year, name in YEARS.items():
        for folder, locale, heading, says in (
                ('man1', 'C.UTF-8', 'NAME', f'Czech daily Bible texts of {year},'),
                ('cs/man1', 'cs_CZ.UTF-8', 'JMÉNO', f'denní biblické texty roku {year} ')):
            # MANPATH, not -M: man looks into the locale's cs/ only then.
            page = subprocess.run(['man', name], capture_output=True, text=True,
                                  env=dict(os.environ, LC_ALL=locale, MANWIDTH='80',
                                           MANPATH=os.path.join(prefix, 'share', 'man')))
            installed = os.path.isfile(os.path.join(prefix, 'share', 'man', folder, name + '.1'))
            lines = page.stdout.split('\n')
            flowing = ' '.join(page.stdout.split())
            wanted = [f'{heading} {name} - {says}', f'Ranovka {year}', f'{name.upper()}.EXE',
                      f'{name} 24.12.{year} +']
            if not installed or lines[2:3] != [heading] or \
                    any(want not in flowing for want in wanted):
                faults.append(f'man {name} under {locale}: status {page.returncode}, lacks '
                              f'{[w for w in wanted if w not in flowing]}: '
                              f'{(page.stdout + page.stderr)[:300]!r}')
    return faults


def hand_over_case(program, args, first, texts_of, refused_by=None):
    """rv3 hands a date of 2027 to rv27 beside it with the parameters as
    they stood, and rv27 hands 2003 back; a date that names no day is
    refused by the edition it is given to (refused_by, its year), before
    any hand-over."""
    def check(source, work):
        folder = fresh(work, 'hand-over-' + '-'.join([program, *args]).replace('+', 'plus'))
        for name in ('rv3', 'rv27'):
            shutil.copy(os.path.join(work, 'build', name), folder)
        out, status, err = run(os.path.join(folder, program), folder, *args)
        if refused_by is not None:
            invalid = f'{caption(refused_by)}\n{INVALID_PARAMETER}{" ".join(args)}\n\n'
            good = (out, status, err) == ('', 2, invalid)
        else:
            day, month, _ = texts_of.split('.')
            text = f'Zkušební text SZ na den {texts_of}. (Ž{NBSP}{month},{day})'
            good = status == 0 and out.startswith(f'{first}\n{text}\n')
        return [] if good else [f'status {status}, {out!r}, standard error {err!r}']
    return check


def check_hand_over_to_a_full_disk(source, work):
    """rv27 takes rv3's run over: its failure to write is the run's, told
    by rv27 on standard error and ended with its status."""
    folder = fresh(work, 'hand-over-full')
    for name in ('rv3', 'rv27'):
        shutil.copy(os.path.join(work, 'build', name), folder)
    with open('/dev/full', 'wb') as full:
        done = subprocess.run([os.path.join(folder, 'rv3'), '1.1.2027'], cwd=folder,
                              stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE,
                              timeout=30,
                              env=dict(os.environ, LC_ALL='C.UTF-8', XDG_CONFIG_HOME=folder))
    err = done.stderr.decode('utf-8', 'replace')
    if done.returncode != 1 or not err.startswith('rv27: cannot write to standard output: '):
        return [f'status {done.returncode}, {err!r}']
    return []


PLACEHOLDER_MAINTAINER = 'ranovka@example.org'
REAL_MAINTAINER = 'ranovka@example.cz'


def maintained_source(source, work, files):
    """A copy of the source tree whose Debian files named in files sign
    with a real maintainer address instead of the placeholder."""
    copy = os.path.join(work, 'source-' + '-'.join(files))
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(source, copy, ignore=lambda folder, names: [
        name for name in names if name in ('.git', 'build') or
        os.path.join(folder, name) == os.path.join(source, 'texts', 'data')])
    for name in files:
        path = os.path.join(copy, 'debian', name)
        with open(path, encoding='utf-8') as f:
            text = f.read()
        with open(path, 'w', encoding='utf-8') as f:
            f.write(text.replace(PLACEHOLDER_MAINTAINER, REAL_MAINTAINER))
    return copy


def refused_case(options, says, maintained=None):
    """A configuration that is refused with a message that says what is
    at fault; of a copy of the tree whose Debian files named in
    maintained have a real maintainer, when that is given."""
    def check(source, work):
        texts = os.path.join(work, 'texts')
        if maintained is not None:
            source = maintained_source(source, work, maintained)
        label = ' '.join([*options, *(['maintained', *maintained] if maintained is not None
                                      else [])])
        # A folder of its own for each case: the cases may run at once.
        name = ''.join(c if c.isalnum() else f'-{ord(c):x}' for c in label)
        done = configure(source, fresh(work, 'refused' + name),
                         f'-DRV_TEXT_FOLDERS={texts}', *options)
        flowing = ' '.join(done.stderr.split())
        says_here = ' '.join(says.replace('TEXTS', texts).split())
        if done.returncode == 0 or says_here not in flowing:
            return [f'{" ".join(options)}: status {done.returncode}, {done.stderr!r}']
        return []
    return check


def check_year_being_written(source, work):
    """A year still being written is left out of ALL, not refused."""
    texts = os.path.join(work, 'texts')
    done = configure(source, fresh(work, 'being-written'), f'-DRV_TEXT_FOLDERS={texts}',
                     '-DRV_EDITIONS=ALL')
    if done.returncode != 0 or 'Editions: 2003 2001 2027 2099\n' not in done.stdout:
        return [f'status {done.returncode}, {done.stdout + done.stderr!r}']
    return []


REAL_HOME_PAGE = '-DRV3_HOME_PAGE=https://www.example.cz/ranovka/'


def check_real_home_page_for_users(source, work):
    """Packages for users take a home page and a maintainer address under
    names of the world."""
    texts = os.path.join(work, 'texts')
    done = configure(maintained_source(source, work, ['control', 'changelog']),
                     fresh(work, 'for-users'), f'-DRV_TEXT_FOLDERS={texts}',
                     '-DRV3_FOR_USERS=ON', REAL_HOME_PAGE)
    return [] if done.returncode == 0 else [f'status {done.returncode}, {done.stderr!r}']


HOME_REFUSED = 'RV3_HOME_PAGE must be a plain http(s) address without fragment: '
PLACEHOLDER = 'is a placeholder, not the program\'s address'
MAINTAINER_REFUSED = (f'The maintainer address <{PLACEHOLDER_MAINTAINER}> in debian/FILE is a '
                      'placeholder, not the maintainer\'s')

CASES = {
    **{f'edition_{year}': edition_case(year) for year in YEARS},
    'manual_pages': check_manual_pages,
    'hand_over_to_rv27': hand_over_case('rv3', ['1.1.2027', '+'], 'Tarvo 1.1.2027', '1.1.2027'),
    'hand_back_a_day_2003_lacks': hand_over_case('rv27', ['29.2.2003'], None, None, 2027),
    'hand_over_a_day_2027_lacks': hand_over_case('rv3', ['31.4.2027'], None, None, 2003),
    'refused_iso_date': hand_over_case('rv27', ['2027-12-24'], None, None, 2027),
    'hand_back_to_rv3': hand_over_case('rv27', ['28.2.2003'], 'Tarvo 28.2.2003 SZ',
                                       '28.2.2003'),
    'hand_over_to_a_full_disk': check_hand_over_to_a_full_disk,
    'year_being_written_left_out': check_year_being_written,
    'refused_year_without_folder': refused_case(
        ('-DRV_EDITION_YEAR=2098',), 'TEXTS/2098 does not exist'),
    'refused_year_being_written': refused_case(
        ('-DRV_EDITION_YEAR=2097',), 'TEXTS/2097 has not the'),
    'refused_year_2000': refused_case(
        ('-DRV_EDITION_YEAR=2000',), 'RV_EDITION_YEAR must be a year from 2001 on: 2000'),
    'refused_year_not_a_number': refused_case(
        ('-DRV_EDITION_YEAR=abc',), 'RV_EDITION_YEAR must be a year from 2001 on: abc'),
    'refused_further_edition_without_texts': refused_case(
        ('-DRV_EDITIONS=2027;2098',), 'TEXTS/2098 has not the'),
    # The home page goes into a string literal and is opened by the
    # desktop: only a plain http or https address without fragment.
    **{f'refused_home_page_{what}': refused_case((f'-DRV3_HOME_PAGE={address}',),
                                                 HOME_REFUSED + address)
       for what, address in [('ftp', 'ftp://ranovka.example.org/'),
                             ('fragment', HOME + '#download'),
                             ('blank', HOME + 'a b'),
                             ('quote', HOME + 'a"b'),
                             ('no_host', 'https:///ranovka'),
                             ('script', 'javascript:alert(1)')]},
    # Packages for users (the release scripts without --test-build) refuse
    # a home page under a name reserved for examples and tests, written
    # in any case and with the final point of a full name.
    **{f'refused_for_users_{what}': refused_case(('-DRV3_FOR_USERS=ON', *address),
                                                 PLACEHOLDER)
       for what, address in [('placeholder', ()),
                             ('test_name', ('-DRV3_HOME_PAGE=https://Ranovka.TEST./',)),
                             ('example_com', ('-DRV3_HOME_PAGE=http://www.example.com/a',))]},
    # And the Debian packages' maintainer, that of debian/control and of
    # the newest entry of debian/changelog, with the real home page.
    **{f'refused_for_users_maintainer_in_{name}': refused_case(
        ('-DRV3_FOR_USERS=ON', REAL_HOME_PAGE), MAINTAINER_REFUSED.replace('FILE', name),
        maintained)
       for name, maintained in [('control', []), ('changelog', ['control'])]},
    'real_home_page_for_users': check_real_home_page_for_users,
}


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    if len(argv) < 4 or any(n not in CASES and n not in ('setup', 'cleanup') for n in argv[3:]):
        print(__doc__, file=sys.stderr)
        return 2
    source, work = argv[1], argv[2]
    failures = 0
    for name in argv[3:]:
        if name == 'cleanup':
            shutil.rmtree(work, ignore_errors=True)
            continue
        faults = setup(source, work) if name == 'setup' else CASES[name](source, work)
        print(('FAIL ' if faults else 'ok   ') + name)
        for fault in faults:
            print('    ' + fault)
        failures += bool(faults)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
