#!/usr/bin/python3
"""RV3.EXE end to end under Wine: each case of the table below is run
through the box driver (boxdriver.exe) and its report compared with the
boxes, answers and exit status that the case expects.

Usage: wine_cases.py BUILD_DIR TEXT_DIR HOME_PAGE setup | cleanup | CASE...
       wine_cases.py --list

BUILD_DIR is the Windows build, with RV3.EXE, boxdriver.exe and
recorder.exe, the second edition RV96.EXE made from the test texts
in BUILD_DIR/fixture/2096, and the editions of the other years whose
texts are complete (RV27.EXE, RV28.EXE), which its build-facts.sh names
with the folder of their texts; TEXT_DIR the folder of the month files that the program's
texts were made from; HOME_PAGE the home page address the program was built
with.  CTest runs each case as a test of its own, wine.CASE, between
setup and cleanup (--list names the cases).  Prints one line per case, "ok
NAME" or "FAIL NAME" with the difference, and exits with status 1 when any
case failed, 77 when the case has nothing to show on today's clock or
needs an edition that is not built.  The
box driver's report of each case is kept as
BUILD_DIR/wine-cases/NAME.report.

setup starts a virtual display of its own (Xvfb) and a persistent Wine
server, and makes a new Wine prefix in BUILD_DIR/wine-cases, which all
cases share, one after the other; cleanup ends the server, every program
of the prefix and the display.

The machine's clock cannot be set for Wine, so the cases give days of 2003
as date parameters, and what depends on today (the weekday, the year and
so the other edition) is worked out from the clock when the cases run.
"""

import collections
import datetime
import difflib
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import (INVALID_PARAMETER, NOT_OPENED, SAVED_AS,  # noqa: E402
                           UNDATED, WEEKDAY_CODES, WEEKDAY_NAMES, caption,
                           edition_file_name as edition_name, read_texts)
from program_texts import offer as offer_text  # noqa: E402
from build_facts import editions as built_editions, read_facts  # noqa: E402

SCREEN = '1280x1024x24'
SUITE_SECONDS = 270   # a whole run of install_cases.py, prefix included
KEEPER_SECONDS = 1800  # the desktop kept between the cases of one ctest run
BOOT_SECONDS = 120    # making the prefix
CASE_SECONDS = 30     # one case, the box driver's own limit
RECORD_SECONDS = 10   # for a started program to write its record

FIXTURE_YEAR = 2096            # the second edition's, a leap year
FIXTURE_PROGRAM = 'RV96.EXE'
PROGRAM_DIR = 'Ranovka 2003'   # with a blank, as under C:\Program Files


def wine_env(work, display=None):
    """The environment of Wine with its prefix in work/prefix, on display
    if given."""
    env = dict(os.environ)
    if display is not None:
        env['DISPLAY'] = display
    env.update({
        'WINEPREFIX': os.path.join(work, 'prefix'),
        'WINEARCH': 'win32',
        'WINEDEBUG': '-all',
        # Wine links the prefix's Documents, Desktop and the like to the
        # home folder: one of the work folder's own keeps what a program
        # writes there out of the user's.
        'HOME': os.path.join(work, 'home'),
        # No Mono and no Gecko: their installers would ask on the screen.
        # No menu builder: it would copy shortcuts made in the prefix into
        # the desktop's menus.
        'WINEDLLOVERRIDES': 'mscoree,mshtml=;winemenubuilder.exe=d',
        # A Czech locale gives Wine the ANSI code page 1250.
        'LC_ALL': 'cs_CZ.UTF-8',
    })
    return env


# --- What the program shows -------------------------------------------

def box(caption, text, owner='progman', icon='none', buttons='OK', answer='OK',
        probe=None):
    fields = [('owner', owner), ('caption', caption), ('text', text),
              ('icon', icon), ('buttons', buttons)]
    if probe is not None:
        fields.append(('probe', probe))
    return fields + [('answer', answer)]


def day_boxes(texts, label, month, day, owner='progman', probe=None):
    old, new = texts[(month, day)]
    return [box(f'Tarvo {label} SZ', old, owner, probe=probe),
            box(f'Tarvo {label} NZ', new, owner, probe=probe)]


def offer(home, owner='progman', answer='No', year=2003):
    return box(caption(year), offer_text(home, year), owner, 'question', 'Yes No', answer)


def invalid(param, owner='progman', year=2003):
    return box(caption(year), INVALID_PARAMETER + param, owner, 'exclamation')


def diar(*lines, end=b''):
    """A reminder file as the user's editor writes it: Windows-1250, CR LF."""
    return b''.join(line.encode('cp1250') + b'\r\n' for line in lines) + end


# The sample reminder file of the release package, which the cases save
# in every form Notepad offers.
SAMPLE_DIAR = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..',
                           'release', 'diar.txt')
ENGLISH = 'en_US.UTF-8'   # Wine's ANSI code page is then 1252


# A regular file that opens, but whose first read fails with EIO (Wine's
# ERROR_NOT_READY, runtime error 152): a device's autosuspend delay, which
# it has not, in sysfs.
UNREADABLE = '/sys/devices/virtual/mem/null/power/autosuspend_delay_ms'


def held_fifo(path):
    """DIAR.TXT as a pipe that the test holds open for reading and
    writing, so that a reader would wait for what never comes."""
    os.mkfifo(path)
    return open(path, 'r+b', buffering=0)


def sparse_diar(path):
    """1.5 GB without the disk space: a line, one of zero bytes, a line."""
    with open(path, 'wb') as f:
        f.write(diar('Zavolat domů'))
        f.seek(1536 << 20, os.SEEK_CUR)
        f.write(b'\r\n' + diar('Na konci'))


# The runtime error box of a failed read of DIAR.TXT.
ERROR_TEXT = re.compile(r'Runtime error 152 at 0x([0-9A-F]{8})\r\n  0x\1\r\n'
                        r'(  0x[0-9A-F]{8}\r\n)*\r\n')


def long_file():
    """Some 200 KB of comments, with reminders among them, one of which
    lies across the first 64 KB."""
    comment = '; ' + 'x' * 60
    lines, size = [], 0
    while size < 65536 - 30:
        lines.append(comment)
        size += len(comment) + 2
    lines[-1] = '; ' + 'x' * (len(comment) - 2 - (size - (65536 - 10)))
    lines.append('Přes hranici 64 KB')
    lines += [comment] * 2000
    lines.append('Uprostřed')
    lines += [comment] * 1000
    lines.append('Na konci')   # the last line, without a line end
    data = diar(*lines)[:-2]
    assert data.index('Přes'.encode('cp1250')) < 65536 < data.index(b'64 KB')
    return data


def make_cases(texts, fixture, home, today, years=None):
    """The table of cases, for the clock's date today.  fixture holds the
    texts of the second edition, years those of the other editions of the
    real texts, {year: texts}."""
    years = years if years is not None else no_texts()
    year, weekday = today.year, (today.weekday() + 1) % 7   # 0 = Sunday
    code, day_name = WEEKDAY_CODES[weekday], WEEKDAY_NAMES[weekday]
    other_code = WEEKDAY_CODES[(weekday + 1) % 7]
    undated = diar('Zavolat domů')
    browser = 'C:\\tools\\browser.exe'

    cases = []

    def case(name, args, boxes, status=0, **options):
        cases.append(dict(name=name, args=args, boxes=boxes, status=status, **options))

    # Today, from the clock.
    today_diar = diar(f'{code} Vynést koš', f'{other_code} Jiný den',
                      f'{today.day}.{today.month}. Dnes', 'Zavolat domů')
    today_reminders = [box(day_name, 'Vynést koš'),
                       box(f'{today.day}.{today.month}. ', 'Dnes'),
                       box(UNDATED, 'Zavolat domů')]
    if year == 2003:
        case('today', '', day_boxes(texts, f'{today.day}.{today.month}.', today.month,
                                    today.day) + today_reminders, diar=today_diar)
    else:
        case('today', '', [offer(home)] + today_reminders, diar=today_diar,
             answers=['No'], absent=[browser])
        if year > 2000:
            # The year's own edition beside the program takes over.
            case('today_edition', '', [], diar=undated, beside=[edition_name(year)],
                 records={edition_name(year): [
                     f'"C:\\cases\\today_edition\\{PROGRAM_DIR}\\{edition_name(year)}" ',
                     'C:\\cases\\today_edition', '1']})

    # A day of 2003, its texts in two boxes or in one.
    case('date', '4.3.2003', day_boxes(texts, '4.3.2003', 3, 4))
    old, new = texts[(3, 20)]
    case('one_box', '20.3.2003 +', [box('Tarvo 20.3.2003', old + '\r\r' + new)])

    # A parameter without a date: the warning and nothing after it.
    case('invalid', 'x', [invalid('x')], diar=undated)
    case('invalid_czech', 'Žluťoučký kůň', [invalid('Žluťoučký kůň')])
    # A date that names no day in its year: refused by RV3.EXE itself, not
    # handed to the edition of that year.
    case('invalid_day', '31.2.2027', [invalid('31.2.2027')], diar=undated,
         beside=['RV27.EXE'], absent=['RV27.EXE'])
    case('invalid_wrapped_day', '257.1.', [invalid('257.1.')])

    # Owners: a window named by "@", the desktop shell window, none.
    case('owner_texts', '20.3.2003 @{owner}',
         day_boxes(texts, '20.3.2003', 3, 20, 'window') +
         [box(UNDATED, 'Zavolat domů', 'window')], diar=undated, owner=True)
    case('owner_offer', '1.1.2005 @{owner}',
         [offer(home, 'window'), box(UNDATED, 'Zavolat domů', 'window')],
         diar=undated, owner=True, answers=['No'])
    case('owner_invalid', '@{owner}', [invalid('@{owner}', 'window')], owner=True)
    case('no_shell', '20.3.2003', day_boxes(texts, '20.3.2003', 3, 20, 'none'),
         shell=False)
    # A number that names no window: the boxes are shown without owner.
    case('owner_gone', '20.3.2003 @1', day_boxes(texts, '20.3.2003', 3, 20, 'none'))

    # The reminder file.
    case('reminders', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20) +
         [box(day_name, 'Vynést koš'), box('20.3. ', 'Narozeniny'),
          box('20.3.2003 ', 'Návštěva u lékaře'), box('20 ', 'Splátka'),
          box(UNDATED, 'Zavolat domů')],
         diar=diar('; Připomínky', '   ; odsazená poznámka', f'{code} Vynést koš',
                   f'{other_code} Jiný den', '20.3. Narozeniny', '21.3. Zítra',
                   '20.3.2003 Návštěva u lékaře', '20.3.2004 Jindy', '15 Nájem',
                   '20 Splátka', '', 'Zavolat domů',
                   end=b'\x1a' + diar('Za koncem souboru')))
    case('long_file', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20) +
         [box(UNDATED, text) for text in ['Přes hranici 64 KB', 'Uprostřed',
                                          'Na konci']],
         diar=long_file())
    case('diar_held', '20.3.2003', day_boxes(texts, '20.3.2003', 3, 20),
         diar=undated, lock=True)
    case('diar_shared', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20, probe='read ok, write ok') +
         [box(UNDATED, text, probe='read ok, write error 32')
          for text in ['Zavolat domů', 'Koupit chleba']],
         diar=diar('Zavolat domů', 'Koupit chleba'), probe=True)
    case('read_error', '20.3.2003 @{owner}',
         day_boxes(texts, '20.3.2003', 3, 20, 'window') +
         [box('Error', ERROR_TEXT, 'none')],
         status=152, diar=UNREADABLE, owner=True)
    # Only a regular file is a reminder file, and what is not one is not
    # waited for: a pipe whose writer writes nothing, a device that never
    # ends.  A file is read up to the size it had when it was opened: what
    # is written to it while a box is up (from Unix, which no sharing mode
    # keeps out) is not read.  A file of 1.5 GB, nearly all of it one
    # line of zero bytes, is read to its end.
    case('diar_a_pipe_that_stays_empty', '20.3.2003', day_boxes(texts, '20.3.2003', 3, 20),
         diar=held_fifo)
    case('diar_a_link_to_dev_zero', '20.3.2003', day_boxes(texts, '20.3.2003', 3, 20),
         diar='/dev/zero')
    case('diar_grows_while_read', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20) +
         [box(UNDATED, text) for text in ['Zavolat domů', 'Koupit chleba']],
         diar=diar('Zavolat domů', 'Koupit chleba'),
         grow=(3, diar(*['Připsáno později'] * 1000)))
    case('diar_of_1_5_gb', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20) +
         [box(UNDATED, text) for text in ['Zavolat domů', '', 'Na konci']],
         diar=sparse_diar)

    # The sample file in every form, on 15 March: the same boxes from all.
    with open(SAMPLE_DIAR, encoding='utf-8') as f:
        sample = f.read().replace('\n', '\r\n')
    weekly = {1: 'Vynést koš', 3: 'Zkouška sboru v 19 hodin', 4: 'Vrátit knihy do knihovny'}
    sample_boxes = (day_boxes(texts, '15.3.2003', 3, 15) +
                    ([box(day_name, weekly[weekday])] if weekday in weekly else []) +
                    [box('15 ', 'Zaplatit nájem'), box('15.3. ', 'Narozeniny Jany'),
                     box('15.3.2003 ', 'Objednat se k zubaři'),
                     box(UNDATED, 'Řádek bez data se ukáže vždy.  Smažte ho, nebo před '
                                  'něj napište středník.')])
    for form, save in SAVED_AS.items():
        case(f'sample_{form}', '15.3.2003', sample_boxes, diar=save(sample))

    # An English Windows: the texts, the reminders and the offer are
    # Czech all the same.
    case('english_texts', '20.3.2003',
         day_boxes(texts, '20.3.2003', 3, 20) +
         [box(day_name, 'Vynést koš'), box(UNDATED, 'Zavolat domů')],
         diar=diar(f'{code} Vynést koš', 'Zavolat domů'), locale=ENGLISH)
    case('english_offer', '1.1.2005', [offer(home), box(UNDATED, 'Zavolat domů')],
         diar=undated, answers=['No'], locale=ENGLISH)

    # Other editions and the home page.
    case('edition_2004', '1.1.2004', [], diar=undated, beside=['RV4.EXE'],
         records={'RV4.EXE': [f'"C:\\cases\\edition_2004\\{PROGRAM_DIR}\\RV4.EXE" 1.1.2004',
                              'C:\\cases\\edition_2004', '1']})
    case('edition_broken', '1.1.2004', [offer(home), box(UNDATED, 'Zavolat domů')],
         diar=undated, beside={'RV4.EXE': b'not a program\r\n'}, answers=['No'])
    # The command line is the quoted path, a blank and the parameter text
    # byte for byte, whatever the parameters hold.
    case('edition_quotes', '1.1.2004 "a  b" \'c"d\' ""', [], diar=undated, beside=['RV4.EXE'],
         records={'RV4.EXE': [f'"C:\\cases\\edition_quotes\\{PROGRAM_DIR}\\RV4.EXE" '
                              '1.1.2004 a  b c"d ', None, '1']})
    # The edition of 2004 is RV3.EXE again: handed the run, it hands it on
    # no further, but offers the home page; the browser it opens does not
    # inherit the mark.
    for answer, more in [('No', {}),
                         ('Yes', dict(browser=browser,
                                      records={browser: [f'"{browser}" "{home}#download"',
                                                         None, '']}))]:
        case(f'edition_is_this_program_{answer.lower()}', '1.1.2004', [], diar=undated,
             copies={'RV4.EXE': 'RV3.EXE'}, answers=[answer],
             follow=('RV4.EXE', [offer(home, answer=answer), box(UNDATED, 'Zavolat domů')]),
             **more)
    case('offer_yes', '1.1.2005', [offer(home, answer='Yes'),
                                   box(UNDATED, 'Zavolat domů')],
         diar=undated, answers=['Yes'], browser=browser,
         records={browser: [f'"{browser}" "{home}#download"', None, '']})
    case('offer_yes_fails', '1.1.2005',
         [offer(home, answer='Yes'),
          box(caption(), NOT_OPENED, icon='exclamation'),
          box(UNDATED, 'Zavolat domů')],
         diar=undated, answers=['Yes'], browser='C:\\tools\\missing.exe')

    # The second edition beside RV3.EXE: each hands the other's year over
    # with the parameters as they stood, and the one started shows that
    # day's boxes and the reminders of the same folder.
    fy, fp = FIXTURE_YEAR, FIXTURE_PROGRAM
    old, new = fixture[(1, 1)]
    case('chain_forth', f'1.1.{fy} +', [], diar=undated, editions=[fp],
         follow=(fp, [box(f'Tarvo 1.1.{fy}', old + '\r\r' + new),
                      box(UNDATED, 'Zavolat domů')]))
    case('chain_leap_day', f'29.2.{fy}', [], diar=undated, editions=[fp],
         follow=(fp, day_boxes(fixture, f'29.2.{fy}', 2, 29) +
                 [box(UNDATED, 'Zavolat domů')]))
    case('chain_back', '20.3.2003', [], diar=undated, program=fp, editions=['RV3.EXE'],
         follow=('RV3.EXE', day_boxes(texts, '20.3.2003', 3, 20) +
                 [box(UNDATED, 'Zavolat domů')]))
    # Its own boxes name its year.
    case('fixture_offer', '1.1.2005', [offer(home, year=fy), box(UNDATED, 'Zavolat domů')],
         diar=undated, program=fp, answers=['No'])
    case('fixture_invalid', 'x', [invalid('x', year=fy)], program=fp)
    case('fixture_invalid_day', f'29.2.{fy + 1}', [invalid(f'29.2.{fy + 1}', year=fy)],
         program=fp)

    # The editions of the real texts, each beside the one it hands over
    # to: 2027 gives the leap day to 2028, 2028 gives 2027 back, and 2003
    # and 2028 hand over both ways, the one-box mode passed on.
    rv27, rv28 = edition_name(2027), edition_name(2028)
    old, new = years[2028][(12, 24)]
    for name, program, args, started, boxes in [
            ('edition_2027_to_2028_leap_day', rv27, '29.2.2028', rv28,
             day_boxes(years[2028], '29.2.2028', 2, 29)),
            ('edition_2028_to_2027', rv28, '20.3.2027', rv27,
             day_boxes(years[2027], '20.3.2027', 3, 20)),
            ('edition_2003_to_2028', 'RV3.EXE', '24.12.2028 +', rv28,
             [box('Tarvo 24.12.2028', old + '\r\r' + new)]),
            ('edition_2028_to_2003', rv28, '31.12.2003', 'RV3.EXE',
             day_boxes(texts, '31.12.2003', 12, 31))]:
        case(name, args, [], diar=undated, program=program, editions=[started],
             follow=(started, boxes + [box(UNDATED, 'Zavolat domů')]))
    return cases


def no_texts():
    """Empty texts of every day of every year: the table's shape without
    the month files."""
    return collections.defaultdict(lambda: collections.defaultdict(lambda: ('', '')))


def edition_texts(build):
    """{year: texts} of the editions built in build beside RV3.EXE, read
    from the folders of their month files; the years not built have empty
    texts."""
    folders = read_facts(build)['RV_TEXT_FOLDERS']
    years = no_texts()
    for year, _ in built_editions(build)[1:]:
        years[year] = read_texts(os.path.join(folders, str(year)))
    return years


# --- Running under Wine -----------------------------------------------

def work_folder(build):
    return os.path.join(build, 'wine-cases')


def display_folder(build):
    """Where setup keeps the number and process id of its Xvfb."""
    return os.path.join(build, 'wine-display')


def start_display(build):
    """Starts Xvfb on a free display, in a session of its own so that it
    outlives this process, and keeps its number and process id in
    display_folder(build).  Returns the display, ":N"."""
    folder = display_folder(build)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    read, write = os.pipe()
    with open(os.path.join(folder, 'xvfb.log'), 'wb') as log:
        xvfb = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', SCREEN,
                                 '-nolisten', 'tcp'], pass_fds=[write],
                                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                start_new_session=True)
    os.close(write)
    with open(os.path.join(folder, 'xvfb.pid'), 'w') as f:
        f.write(str(xvfb.pid))
    ready, _, _ = select.select([read], [], [], 30)
    number = os.read(read, 64).decode().strip() if ready else ''
    os.close(read)
    if not number.isdigit():
        raise RuntimeError('Xvfb did not start')
    with open(os.path.join(folder, 'display'), 'w') as f:
        f.write(f':{number}')
    return f':{number}'


def kept_display(build):
    """The display that setup started."""
    with open(os.path.join(display_folder(build), 'display')) as f:
        return f.read()


def stop_display(build):
    """Ends the Xvfb that setup started, by its process id."""
    try:
        with open(os.path.join(display_folder(build), 'xvfb.pid')) as f:
            os.kill(int(f.read()), signal.SIGTERM)
    except (OSError, ValueError):
        pass
    shutil.rmtree(display_folder(build), ignore_errors=True)


class Suite:
    def __init__(self, build, text_dir, home, work=None, display=None):
        self.build, self.home = build, home
        self.work = work or work_folder(build)
        self.env = wine_env(self.work, display)
        self.prefix = self.env['WINEPREFIX']
        self.drive = os.path.join(self.prefix, 'drive_c')
        self.texts = read_texts(text_dir)
        self.fixture = read_texts(os.path.join(build, 'fixture', str(FIXTURE_YEAR)))
        self.scheme = home.split(':', 1)[0]
        self.keeper = None

    def run(self, args, seconds, env=None):
        """Runs a program to its end; returns its status, standard output
        and standard error.  The output goes through files: Wine's
        background programs would keep a pipe open after the program's
        end."""
        with open(os.path.join(self.work, 'stdout'), 'w+b') as out, \
                open(os.path.join(self.work, 'stderr'), 'w+b') as err:
            status = subprocess.run(args, env=env or self.env, timeout=seconds,
                                    stdin=subprocess.DEVNULL, stdout=out,
                                    stderr=err).returncode
            out.seek(0)
            err.seek(0)
            return status, out.read(), err.read().decode(errors='replace')

    def wine(self, *args, seconds=60, env=None):
        return self.run(['wine'] + list(args), seconds, env)

    def set_browser(self, program):
        """Makes program the handler of the home page's web addresses."""
        key = f'HKEY_CLASSES_ROOT\\{self.scheme}\\shell\\open\\command'
        status, _, errors = self.wine('reg', 'add', key, '/ve', '/d', f'"{program}" "%1"',
                                      '/f')
        if status != 0:
            raise RuntimeError('cannot register the browser: ' + errors)

    def setup(self, keeper_seconds=SUITE_SECONDS):
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(self.prefix)
        os.makedirs(self.env['HOME'])
        # One server for all the cases, until it is ended on the way out.
        status, _, errors = self.run(['wineserver', '-p'], 30)
        if status != 0:
            raise RuntimeError('cannot start the Wine server: ' + errors)
        status, _, errors = self.run(['wineboot', '-i'], BOOT_SECONDS)
        if status != 0:
            raise RuntimeError('wineboot failed: ' + errors)
        # No window manager runs on the virtual display, and Wine waits
        # for one when a window closes, two seconds each box, unless its
        # windows are left unmanaged.  A program that crashes ends at
        # once, without the debugger's box that would wait for the time
        # limit.
        for key, value, data in [('HKCU\\Software\\Wine\\X11 Driver', 'Managed', 'N'),
                                 ('HKCU\\Software\\Wine\\WineDbg', 'ShowCrashDialog',
                                  '0')]:
            kind = 'REG_DWORD' if data.isdigit() else 'REG_SZ'
            status, _, errors = self.wine('reg', 'add', key, '/v', value, '/t', kind,
                                          '/d', data, '/f')
            if status != 0:
                raise RuntimeError(f'cannot set {key}\\{value}: {errors}')
        tools = os.path.join(self.drive, 'tools')
        os.makedirs(tools)
        shutil.copy(os.path.join(self.build, 'boxdriver.exe'), tools)
        shutil.copy(os.path.join(self.build, 'recorder.exe'), os.path.join(tools, 'browser.exe'))
        # Keeps the desktop from ending between the cases.
        self.keeper = subprocess.Popen(
            ['wine', 'C:\\tools\\boxdriver.exe', '-hold', '-t', str(keeper_seconds)],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True)
        # Wine's own handler would pass the address on to the browser of
        # the machine.
        self.set_browser('C:\\tools\\browser.exe')

    def windows_to_unix(self, path):
        assert path.startswith('C:\\')
        return os.path.join(self.drive, *path[3:].split('\\'))

    def run_case(self, case):
        """The differences from what the case expects, as a list of lines."""
        name = case['name']
        home = os.path.join(self.drive, 'cases', name)
        program = os.path.join(home, PROGRAM_DIR)
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(program)
        run = case.get('program', 'RV3.EXE')
        for file in [run] + case.get('editions', []):
            shutil.copy(os.path.join(self.build, file), program)
        for copy, file in case.get('copies', {}).items():
            shutil.copy(os.path.join(self.build, file), os.path.join(program, copy))
        beside = case.get('beside', [])
        for stub in beside:
            if isinstance(beside, dict):
                with open(os.path.join(program, stub), 'wb') as f:
                    f.write(beside[stub])
            else:
                shutil.copy(os.path.join(self.build, 'recorder.exe'),
                            os.path.join(program, stub))
        win_home = f'C:\\cases\\{name}'
        content = case.get('diar')
        holder = None
        if callable(content):
            holder = content(os.path.join(home, 'DIAR.TXT'))
        elif isinstance(content, str):
            os.symlink(content, os.path.join(home, 'DIAR.TXT'))
        elif content is not None:
            with open(os.path.join(home, 'DIAR.TXT'), 'wb') as f:
                f.write(content)
        if case.get('browser'):
            self.set_browser(case['browser'])

        # The records that started programs write, None for a program
        # that must not start.
        records = {}
        wanted = dict(case.get('records', {}))
        wanted.update((stub, None) for stub in case.get('absent', []))
        for stub, lines in wanted.items():
            path = stub if stub.startswith('C:\\') else f'{win_home}\\{PROGRAM_DIR}\\{stub}'
            log = re.sub(r'\.[^.\\]*$', '', self.windows_to_unix(path)) + '.log'
            if os.path.exists(log):
                os.remove(log)
            records[log] = lines

        command = os.path.join(self.work, f'{name}.cmd')
        line = f'"{win_home}\\{PROGRAM_DIR}\\{run}"'
        if case['args']:
            line += ' ' + case['args']
        with open(command, 'wb') as f:
            f.write(line.encode('cp1250'))
        args = ['-c', 'Z:' + command.replace('/', '\\'), '-d', win_home,
                '-t', str(CASE_SECONDS)]
        if case.get('answers'):
            args += ['-a', ','.join(case['answers'])]
        if case.get('owner'):
            args.append('-owner')
        if case.get('shell', True):
            args.append('-progman')
        if case.get('lock'):
            args += ['-lock', f'{win_home}\\DIAR.TXT']
        if case.get('probe'):
            args += ['-probe', f'{win_home}\\DIAR.TXT']
        if case.get('follow'):
            args.append('-follow')
        grower = None
        if case.get('grow'):
            # While box N is up, the box driver's gate file stands: the
            # file grows, then the gate is opened.
            number, more = case['grow']
            gate = os.path.join(home, 'gate')
            args += ['-gate', str(number), f'{win_home}\\gate']
            grower = threading.Thread(target=grow_at_gate,
                                      args=(gate, os.path.join(home, 'DIAR.TXT'), more),
                                      daemon=True)
            grower.start()
        env = dict(self.env)
        if case.get('locale'):
            env['LC_ALL'] = case['locale']
        try:
            status, output, errors = self.wine('C:\\tools\\boxdriver.exe', *args,
                                               seconds=CASE_SECONDS + 30, env=env)
        except subprocess.TimeoutExpired:
            return [f'the box driver did not end within {CASE_SECONDS + 30} s']
        finally:
            if holder:
                holder.close()
        if grower:
            grower.join(timeout=1)

        # Kept for a look after the run.
        with open(os.path.join(self.work, f'{name}.report'), 'wb') as f:
            f.write(output)
        report = [parse_line(raw) for raw in output.decode('utf-8', 'replace').splitlines()]
        window = next((value for key, value in report if key == 'window'), None)
        expected = []
        runs = [(case['boxes'], case['status'])]
        if case.get('follow'):
            started, boxes = case['follow']
            runs.append((boxes, 0))
        number = 0
        for index, (boxes, exit_status) in enumerate(runs):
            if index > 0:
                expected.append(('started', started))
            for fields in boxes:
                number += 1
                expected.append(('box', str(number)))
                for key, value in fields:
                    if isinstance(value, str) and window is not None:
                        value = value.replace('{owner}', window)
                    expected.append((key, value))
            expected.append(('exit', str(exit_status)))
        actual = [(key, value) for key, value in report if key != 'window']
        faults = compare(expected, actual)
        if status != 0:
            faults.append(f'boxdriver ended with status {status}: {errors.strip()}')
        for log, lines in records.items():
            faults += check_record(log, lines)
        return faults


def grow_at_gate(gate, path, more):
    """Waits (CASE_SECONDS at most) for the box driver's gate file, adds
    more to the file at path, and removes the gate."""
    since = time.monotonic()
    while not os.path.exists(gate):
        if time.monotonic() - since > CASE_SECONDS:
            return
        time.sleep(0.01)
    with open(path, 'ab') as f:
        f.write(more)
    os.remove(gate)


def parse_line(raw):
    key, _, value = raw.partition(': ')
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == '\\' and i + 1 < len(value):
            nxt = value[i + 1]
            if nxt == 'x':
                out.append(chr(int(value[i + 2:i + 4], 16)))
                i += 4
                continue
            out.append({'r': '\r', 'n': '\n', 't': '\t'}.get(nxt, nxt))
            i += 2
            continue
        out.append(c)
        i += 1
    return key, ''.join(out)


def shown(value):
    """A value as the report writes it."""
    return (value.replace('\\', '\\\\').replace('\r', '\\r').replace('\n', '\\n')
            .replace('\t', '\\t'))


def compare(expected, actual):
    def same(want, got):
        if isinstance(want, re.Pattern):
            return want.fullmatch(got) is not None
        return want == got

    if len(expected) == len(actual) and all(
            e[0] == a[0] and same(e[1], a[1]) for e, a in zip(expected, actual)):
        return []
    want = [f'{k}: ' + (f'/{v.pattern}/' if isinstance(v, re.Pattern) else shown(v))
            for k, v in expected]
    got = [f'{k}: {shown(v)}' for k, v in actual]
    return list(difflib.unified_diff(want, got, 'expected', 'reported', lineterm=''))


def check_record(log, lines):
    """The record of a started program: its command line, its working
    directory unless that is None, and the hand-over mark it found ('1',
    or '' for none).  With lines None, there must be none: the program is
    given RECORD_SECONDS / 10 to show that it was not started."""
    if lines is None:
        time.sleep(RECORD_SECONDS / 10)
        if os.path.exists(log):
            with open(log, 'rb') as f:
                return [f'{os.path.basename(log)}: the program was started: '
                        + repr(f.read().decode('cp1250'))]
        return []
    since = time.monotonic()
    while not os.path.exists(log):
        if time.monotonic() - since > RECORD_SECONDS:
            return [f'{os.path.basename(log)}: the program was not started '
                    f'(no record after {RECORD_SECONDS} s)']
        time.sleep(0.1)
    with open(log, 'rb') as f:
        got = f.read().decode('cp1250').split('\r\n')[:-1]
    if len(got) != 3:
        return [f'{os.path.basename(log)}: not a record: {got!r}']
    faults = []
    for what, want, have in zip(['command line', 'working directory', 'mark'], lines, got):
        if want is not None and want != have:
            faults.append(f'{os.path.basename(log)}: {what} {have!r}, expected {want!r}')
    return faults


def case_names():
    """The names of the cases, the same on every day: a case that today's
    clock leaves without meaning is skipped when it runs."""
    blank = collections.defaultdict(lambda: ('', ''))
    return [case['name'] for case in make_cases(blank, blank, 'https://x/',
                                                datetime.date(2026, 1, 1))]


def setup(build, text_dir, home):
    """The display, the Wine server and the prefix that the cases share."""
    fault = missing_files(build) or machine_fault()
    if fault:
        print(fault)
        return 1
    display = start_display(build)
    suite = Suite(build, text_dir, home, display=display)
    suite.setup(KEEPER_SECONDS)
    print(f'ok   setup: display {display}, prefix {suite.prefix}')
    return 0


def cleanup(build):
    """Ends the Wine server, every program of the prefix, and the display."""
    try:
        display = kept_display(build)
    except OSError:
        display = None
    subprocess.run(['wineserver', '-k'], env=wine_env(work_folder(build), display),
                   timeout=30, stderr=subprocess.DEVNULL)
    stop_display(build)
    return 0


def run_cases(build, text_dir, home, names):
    suite = Suite(build, text_dir, home, display=kept_display(build))
    started = time.monotonic()
    years = edition_texts(build)
    cases = make_cases(suite.texts, suite.fixture, home, datetime.date.today(), years)
    failed = skipped = 0
    for name in names:
        case = next((c for c in cases if c['name'] == name), None)
        if case is None:
            print(f'skip {name}: nothing to show on the clock of today')
            skipped += 1
            continue
        # An edition of the real texts is built once its year's twelve
        # month files are in.
        absent = [file for file in [case.get('program', 'RV3.EXE')] + case.get('editions', [])
                  if not os.path.isfile(os.path.join(build, file))]
        if absent:
            print(f'skip {name}: {" ".join(absent)} not built in {build}')
            skipped += 1
            continue
        day = datetime.date.today()
        case_started = time.monotonic()
        faults = suite.run_case(case)
        if faults and datetime.date.today() != day:
            # Midnight passed during the case: once more for the new day.
            case = next(c for c in make_cases(suite.texts, suite.fixture, home,
                                              datetime.date.today(), years)
                        if c['name'] == case['name'])
            faults = suite.run_case(case)
        seconds = time.monotonic() - case_started
        if faults:
            failed += 1
            print(f'FAIL {name} ({seconds:.1f} s)')
            for fault in faults:
                print('    ' + fault)
        else:
            print(f'ok   {name} ({seconds:.1f} s)')
        sys.stdout.flush()
    if len(names) > 1:
        print(f'{failed} of {len(names)} cases failed, {time.monotonic() - started:.0f} s')
    if failed:
        return 1
    return 77 if skipped == len(names) else 0


def missing_files(build):
    for file in ['RV3.EXE', FIXTURE_PROGRAM, 'boxdriver.exe', 'recorder.exe']:
        if not os.path.isfile(os.path.join(build, file)):
            return f'{build}/{file} is missing: build the windows preset first'
    return None


def machine_fault(tools=()):
    """What the machine lacks for the cases under Wine, or None."""
    for tool in ['wine', 'wineboot', 'wineserver', 'xvfb-run'] + list(tools):
        if shutil.which(tool) is None:
            return f'{tool} is not installed (tools/setup.sh installs it)'
    locales = subprocess.run(['locale', '-a'], stdout=subprocess.PIPE, text=True).stdout
    for name in ['cs_CZ', 'en_US']:
        if not re.search(rf'^{name}\.utf-?8$', locales, re.I | re.M):
            return f'the {name}.UTF-8 locale is missing (tools/setup.sh generates it)'
    return None


def under_xvfb(script, args, env):
    """Runs script with args again, under xvfb-run -a with env, within
    SUITE_SECONDS; its exit status."""
    env = dict(env, RV3_WINE_CASES_INNER='1')
    # A session of its own, so that a run past the time limit can be
    # ended whole: xvfb-run, Xvfb, this script and the Wine programs.
    process = subprocess.Popen(
        ['xvfb-run', '-a', '-s', f'-screen 0 {SCREEN} -nolisten tcp',
         sys.executable, os.path.abspath(script)] + args,
        env=env, start_new_session=True)
    try:
        status = process.wait(timeout=SUITE_SECONDS)
    except subprocess.TimeoutExpired:
        print(f'the cases did not end within {SUITE_SECONDS} s')
        os.killpg(process.pid, signal.SIGTERM)
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        status = 1
    finally:
        # The Wine server detaches itself; it and every program of the
        # prefix end here, whatever happened above.
        subprocess.run(['wineserver', '-k'], env=env, timeout=30,
                       stderr=subprocess.DEVNULL)
    return status


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(case_names()))
        return 0
    if len(argv) < 5:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    build, text_dir, home, names = (os.path.abspath(argv[1]), os.path.abspath(argv[2]),
                                    argv[3], argv[4:])
    if names == ['setup']:
        return setup(build, text_dir, home)
    if names == ['cleanup']:
        return cleanup(build)
    unknown = set(names) - set(case_names())
    if unknown:
        print('unknown cases: ' + ' '.join(sorted(unknown)))
        return 2
    return run_cases(build, text_dir, home, names)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
