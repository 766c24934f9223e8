#!/usr/bin/python3
"""The desktop editions rv3-gtk and rv27-gtk as a person uses them: each
dialog read and answered through the accessibility bus, one case at a
time.

Usage: dialog_test.py --list
       dialog_test.py BUILD_DIR TEXT_FOLDERS HOME_PAGE CASE...

A case that needs another year's edition (rv27-gtk, rv28-gtk) is
skipped, with status 77, when BUILD_DIR does not hold it.

A case copies the programs it needs into a fresh folder (another year's
edition is looked for beside the program), lays out DIAR.TXT, and starts
the program there with its parameters on a display of its own (Xvfb)
inside a D-Bus session of its own, whose accessibility bus shows the
program's dialogs.  Each dialog that comes up is read: its title, its
text, its icon and its buttons; then it is answered as the case says
(OK pressed, Yes or No, or Escape), and the next one is waited for.  The
dialogs read, in their order, and the exit status of the run must be
the case's: 0, or 2 after refused parameters, of the program started or
of the edition it handed the run over to, which takes its place.
The user's configuration folder, and the desktop's handler of web
addresses, are the case's own.
"""

import ctypes
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..'))
from program_texts import (NOT_OPENED, RELEASE, UNDATED, WEEKDAY_CODES,  # noqa: E402
                           WEEKDAY_NAMES, caption, complete_years, offer, read_texts)

CASE_SECONDS = 60   # the whole case, beyond which it fails
DIALOG_SECONDS = 15  # the wait for one dialog to come up or to go

# The icons' accessible names, as GTK gives them.
QUESTION, WARNING = 'Question', 'Warning'
OK, YES_NO = ('OK',), ('Ano', 'Ne')


def today_weekday():
    return datetime.date.today().isoweekday() % 7


# --- The cases: what lies in the folder, what the program is given, how
# each Yes/No dialog is answered, and what must be seen.

def texts_of(texts, year, month, day, label):
    old, new = texts[year][(month, day)]
    return [(f'Tarvo {label} SZ', old, None, OK), (f'Tarvo {label} NZ', new, None, OK)]


def diary():
    """A reminder file in UTF-8, as a Linux editor saves it, and the
    dialogs it gives on 20 March (or any day but the 21st) of any year."""
    code = WEEKDAY_CODES[today_weekday()]
    text = ('; Poznámka\n'
            '20.3. Narozeniny Jiřího\n'
            '21.3. Zítra\n'
            f'{code} Týdenní řádek dneška\n'
            'Zavolat domů „hned“\n')
    return text, [('20.3. ', 'Narozeniny Jiřího', None, OK),
                  (WEEKDAY_NAMES[today_weekday()], 'Týdenní řádek dneška', None, OK),
                  (UNDATED, 'Zavolat domů „hned“', None, OK)]


def the_offer(home, year=2003):
    return (caption(year), offer(home, year, '\n'), QUESTION, YES_NO)


CASES = {
    # The day's two texts, then the reminders, each box pressed OK.
    'texts_and_reminders': dict(
        programs=['rv3-gtk'], args=['20.3.2003'], diary='here',
        expect=lambda t, home: texts_of(t, 2003, 3, 20, '20.3.2003') + diary()[1]),
    # Both texts in one box: the two carriage returns between them are an
    # empty line.
    'one_box': dict(
        programs=['rv3-gtk'], args=['24.12.2003', '+'],
        expect=lambda t, home: [('Tarvo 24.12.2003', '\n\n'.join(t[2003][(12, 24)]), None,
                                 OK)]),
    # A refused parameter: the exclamation icon, and status 2 after it.
    'invalid_parameter': dict(
        programs=['rv3-gtk'], args=['zitra'], status=2,
        expect=lambda t, home: [(caption(), 'Neplatný parametr:  zitra', WARNING, OK)]),
    # A date that names no day in its year: refused as a dialog, not
    # offered as a day of 2027.
    'invalid_day': dict(
        programs=['rv3-gtk'], args=['31.2.2027'], status=2,
        expect=lambda t, home: [(caption(), 'Neplatný parametr:  31.2.2027', WARNING, OK)]),
    # The parameters in UTF-8, as typed: shown in their letters, with "?"
    # for what Windows-1250 lacks.
    'invalid_parameter_with_letters': dict(
        programs=['rv3-gtk'], args=['zítra', 'šipka→'], status=2,
        expect=lambda t, home: [(caption(), 'Neplatný parametr:  zítra šipka?', WARNING, OK)]),
    # Another year without its edition: the offer, answered No, opens
    # nothing; the reminders follow.
    'offer_no': dict(
        programs=['rv3-gtk'], args=['20.3.2004'], diary='here', answers=['Ne'],
        handler=True,
        expect=lambda t, home: [the_offer(home)] + diary()[1], opened=[]),
    # Answered Yes: the desktop's handler gets the address with
    # "#download".
    'offer_yes': dict(
        programs=['rv3-gtk'], args=['20.3.2004'], answers=['Ano'], handler=True,
        expect=lambda t, home: [the_offer(home)], opened=lambda home: [home + '#download']),
    # Yes, and the desktop has no handler for web addresses: the warning.
    'offer_yes_no_browser': dict(
        programs=['rv3-gtk'], args=['20.3.2004'], answers=['Ano'],
        expect=lambda t, home: [the_offer(home), (caption(), NOT_OPENED, WARNING, OK)]),
    # Closing the Yes/No dialog (Escape) counts as No.
    'offer_closed': dict(
        programs=['rv3-gtk'], args=['20.3.2004'], diary='here', answers=['Escape'],
        handler=True,
        expect=lambda t, home: [the_offer(home)] + diary()[1], opened=[]),
    # The date of 2027 goes to rv27-gtk beside rv3-gtk, with the owner,
    # which means nothing on this desktop; rv27-gtk takes the run over
    # and shows the boxes.
    'hand_over': dict(
        programs=['rv3-gtk', 'rv27-gtk'], args=['20.3.2027', '@1234'], diary='here',
        ends='rv27-gtk',
        expect=lambda t, home: texts_of(t, 2027, 3, 20, '20.3.2027') + diary()[1]),
    # And back: rv27-gtk hands a date of 2003 to rv3-gtk.
    'hand_back': dict(
        programs=['rv27-gtk', 'rv3-gtk'], args=['24.12.03'], ends='rv3-gtk',
        expect=lambda t, home: texts_of(t, 2003, 12, 24, '24.12.2003')),
    # The edition of 2027 is rv3-gtk again, a link: handed the run, it
    # hands it on no further, but offers the home page as when there is
    # no edition, and shows the reminders.
    'hand_over_to_itself': dict(
        programs=['rv3-gtk'], links={'rv27-gtk': 'rv3-gtk'}, args=['20.3.2027'],
        diary='here', answers=['Ne'], ends='rv27-gtk',
        expect=lambda t, home: [the_offer(home)] + diary()[1]),
    # rv27-gtk hands the leap day to rv28-gtk, and rv28-gtk a day of 2027
    # back to rv27-gtk.
    'hand_over_leap_day': dict(
        programs=['rv27-gtk', 'rv28-gtk'], args=['29.2.2028'], ends='rv28-gtk',
        expect=lambda t, home: texts_of(t, 2028, 2, 29, '29.2.2028')),
    'hand_back_from_2028': dict(
        programs=['rv28-gtk', 'rv27-gtk'], args=['20.3.2027'], ends='rv27-gtk',
        expect=lambda t, home: texts_of(t, 2027, 3, 20, '20.3.2027')),
    # Started in a folder without DIAR.TXT, as the login entry starts in
    # the home folder: the reminders of the user's configuration folder.
    'reminders_of_the_user': dict(
        programs=['rv3-gtk'], args=['20.3.2003'], diary='config',
        expect=lambda t, home: texts_of(t, 2003, 3, 20, '20.3.2003') + diary()[1]),
}

# Runs without a display: what is printed, and the exit status.
NO_DISPLAY = ('rv3-gtk: nelze se připojit ke grafickému prostředí (DISPLAY, '
              'WAYLAND_DISPLAY), okénka nelze ukázat.\n'
              'V terminálu ukáže texty rv3.\n')
PRINTED = {
    # The boxes need a display; the user is told why there is none.
    'no_display': (['20.3.2003'], '', NO_DISPLAY, 1),
    # The options need none, as in the terminal build.
    'version': (['--version'], f'rv3-gtk (Ranovka 2003) {RELEASE}\n', '', 0),
    'help': (['--help'], 'Použití: rv3-gtk [DEN[.MĚSÍC[.ROK]]] [+] [@OKNO]\n', '', 0),
}


# --- The accessibility bus.

def dialogs_showing(pyatspi, names):
    """The dialogs on screen of the applications named names."""
    found = []
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name not in names:
            continue
        for k in range(app.childCount):
            window = app.getChildAtIndex(k)
            if (window is not None and window.getRole() in (pyatspi.ROLE_ALERT,
                                                               pyatspi.ROLE_DIALOG)
                    and window.getState().contains(pyatspi.STATE_SHOWING)):
                found.append((app.name, window))
    return found


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def read_dialog(pyatspi, window):
    """(title, text, icon, buttons) of a dialog, and its buttons by name."""
    text, icon, buttons = [], None, {}
    for node in descendants(window):
        role = node.getRole()
        if role == pyatspi.ROLE_LABEL and not node.parent.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            label = node.queryText()
            if label.characterCount:
                text.append(label.getText(0, -1))
        elif role == pyatspi.ROLE_ICON:
            icon = node.name
        elif role == pyatspi.ROLE_PUSH_BUTTON:
            buttons[node.name] = node
    return (window.name, '\n'.join(text), icon, tuple(buttons)), buttons


def press(pyatspi, buttons, answer):
    if answer == 'Escape':
        pyatspi.Registry.generateKeyboardEvent(0xff1b, None, pyatspi.KEY_SYM)
        return
    action = buttons[answer].queryAction()
    for i in range(action.nActions):
        if action.getName(i) == 'click':
            action.doAction(i)
            return


def reap(exits):
    """Collects the name and exit status of every ended child: the
    program, named as the edition it handed the run over to, and any it
    left, whose subreaper this process is.  False when none is left."""
    while True:
        try:
            ended = os.waitid(os.P_ALL, 0, os.WEXITED | os.WNOHANG | os.WNOWAIT)
        except ChildProcessError:
            return False
        if ended is None:
            return True
        with open(f'/proc/{ended.si_pid}/comm') as f:
            name = f.read().strip()
        _, status = os.waitpid(ended.si_pid, 0)
        exits.append((name, os.waitstatus_to_exitcode(status)))


def drive(case, folder, start):
    """Runs the case's program in the folder start and answers its
    dialogs; returns what was seen, the exit statuses, and what went
    wrong."""
    import pyatspi
    # Orphans, such as a program that the run started and left, come to
    # this process to be waited for (PR_SET_CHILD_SUBREAPER).
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)
    program = os.path.join(folder, case['programs'][0])
    subprocess.Popen([program] + case['args'], cwd=start, stdin=subprocess.DEVNULL)
    answers = list(case.get('answers', []))
    seen, exits, problems = [], [], []
    names = set(case['programs']) | set(case.get('links', {}))
    deadline = time.monotonic() + CASE_SECONDS
    while time.monotonic() < deadline:
        running = reap(exits)
        try:
            showing = dialogs_showing(pyatspi, names)
        except Exception:  # a window that went while it was read
            showing = []
        if not showing:
            if not running:
                return seen, exits, problems
            time.sleep(0.05)
            continue
        name, window = showing[0]
        try:
            dialog, buttons = read_dialog(pyatspi, window)
        except Exception:
            time.sleep(0.05)
            continue
        seen.append(dialog)
        answer = 'OK' if dialog[3] == OK else answers.pop(0) if answers else 'Ne'
        press(pyatspi, buttons, answer)
        gone = time.monotonic() + DIALOG_SECONDS
        while time.monotonic() < gone:
            try:
                if all(w != window for _, w in dialogs_showing(pyatspi, names)):
                    break
            except Exception:
                pass
            time.sleep(0.05)
        else:
            problems.append(f'the dialog {dialog[0]!r} stayed after {answer}')
            return seen, exits, problems
    problems.append(f'not done after {CASE_SECONDS} s')
    return seen, exits, problems


# --- The case's surroundings: folder, display, D-Bus session.

def lay_out(case, build, work):
    folder = os.path.join(work, 'programs')
    os.mkdir(folder)
    for name in case['programs']:
        shutil.copy(os.path.join(build, name), os.path.join(folder, name))
    for name, target in case.get('links', {}).items():
        os.symlink(target, os.path.join(folder, name))
    home = os.path.join(work, 'home')
    config = os.path.join(home, '.config')
    os.makedirs(os.path.join(config, 'ranovka'))
    text, _ = diary()
    place = case.get('diary')
    if place == 'here':
        with open(os.path.join(folder, 'DIAR.TXT'), 'w', encoding='utf-8') as f:
            f.write(text)
    elif place == 'config':
        with open(os.path.join(config, 'ranovka', 'DIAR.TXT'), 'w', encoding='utf-8') as f:
            f.write(text)

    # The desktop's data: the system's icons and MIME types, but only the
    # case's handler of web addresses, a recorder of what it is given.
    data = os.path.join(work, 'share')
    os.makedirs(os.path.join(data, 'applications'))
    for name in ('icons', 'mime', 'glib-2.0', 'themes'):
        if os.path.isdir(os.path.join('/usr/share', name)):
            os.symlink(os.path.join('/usr/share', name), os.path.join(data, name))
    opened = os.path.join(work, 'opened')
    if case.get('handler'):
        recorder = os.path.join(work, 'browser')
        with open(recorder, 'w') as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >>{opened}\n')
        os.chmod(recorder, 0o755)
        with open(os.path.join(data, 'applications', 'test-browser.desktop'), 'w') as f:
            f.write('[Desktop Entry]\nType=Application\nName=Test browser\n'
                    f'Exec={recorder} %u\n'
                    'MimeType=x-scheme-handler/http;x-scheme-handler/https;\n')
        with open(os.path.join(config, 'mimeapps.list'), 'w') as f:
            f.write('[Default Applications]\nx-scheme-handler/https=test-browser.desktop\n'
                    'x-scheme-handler/http=test-browser.desktop\n')
    env = {
        'PATH': '/usr/bin:/bin', 'HOME': home, 'LC_ALL': 'C.UTF-8',
        'XDG_DATA_DIRS': data, 'XDG_DATA_HOME': os.path.join(home, '.local', 'share'),
        'XDG_RUNTIME_DIR': work, 'GSETTINGS_BACKEND': 'memory', 'GDK_BACKEND': 'x11',
    }
    # The login entry starts in the home folder; XDG_CONFIG_HOME is unset
    # there, and the reminders are found all the same.
    start = home if place == 'config' else folder
    return folder, start, env, opened


def start_display():
    """An Xvfb display on a free number; returns the process and the
    number."""
    read, write = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0',
                               '1024x768x24', '-nolisten', 'tcp', '-noreset'],
                              pass_fds=(write,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write)
    number = b''
    with os.fdopen(read, 'rb') as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError('Xvfb did not start')
    return server, number.decode()


def run_printed(name, build):
    """A case of PRINTED: the program run without a display."""
    args, out, err, status = PRINTED[name]
    env = {key: value for key, value in os.environ.items()
           if key not in ('DISPLAY', 'WAYLAND_DISPLAY')}
    env['LC_ALL'] = 'C.UTF-8'
    done = subprocess.run([os.path.join(build, 'rv3-gtk'), *args], env=env,
                          capture_output=True, text=True, timeout=30,
                          stdin=subprocess.DEVNULL)
    # The help's first line is checked; the rest is the terminal's.
    stdout = done.stdout.split('\n', 1)[0] + '\n' if name == 'help' else done.stdout
    if (stdout, done.stderr, done.returncode) != (out, err, status):
        print(f'FAIL {name}: printed {stdout!r}, {done.stderr!r}, status {done.returncode}; '
              f'expected {out!r}, {err!r}, status {status}')
        return 1
    print(f'ok {name}')
    return 0


def run_case(name, build, folders, home_page):
    if name in PRINTED:
        return run_printed(name, build)
    case = CASES[name]
    texts = {year: read_texts(os.path.join(folders, str(year)))
             for year in complete_years(folders)}
    work = tempfile.mkdtemp(prefix='rv3-desktop-')
    server = None
    try:
        folder, start, env, opened = lay_out(case, build, work)
        server, display = start_display()
        env['DISPLAY'] = ':' + display
        # The D-Bus session, with its accessibility bus, lives as long as
        # the inner run of this script.
        done = subprocess.run(['dbus-run-session', '--', sys.executable, __file__,
                               '--inside', name, folder, start],
                              env=env, capture_output=True, text=True,
                              timeout=CASE_SECONDS + 30)
        try:
            seen, exits, problems = json.loads(done.stdout.strip().splitlines()[-1])
        except Exception:
            print(f'FAIL {name}: the run inside the D-Bus session gave no result '
                  f'(status {done.returncode}):\n{done.stdout}{done.stderr}')
            return 1
        faults = list(problems)
        seen = [(title, text, icon, tuple(buttons)) for title, text, icon, buttons in seen]
        expected = case['expect'](texts, home_page)
        if seen != expected:
            faults.append('dialogs seen:\n  ' + '\n  '.join(map(repr, seen)) +
                          '\nexpected:\n  ' + '\n  '.join(map(repr, expected)))
        exits = [(program, status) for program, status in exits
                 if program in case['programs'] or program in case.get('links', {})]
        want_exits = [(case.get('ends', case['programs'][0]), case.get('status', 0))]
        if exits != want_exits:
            faults.append(f'exit statuses {exits}, expected {want_exits}')
        if 'opened' in case:
            want = case['opened'](home_page) if callable(case['opened']) else case['opened']
            got = open(opened).read().split() if os.path.exists(opened) else []
            if got != want:
                faults.append(f'the browser was given {got}, expected {want}')
        for fault in faults:
            print(f'FAIL {name}: {fault}')
        if faults and done.stderr:
            print(f'standard error:\n{done.stderr}')
        if not faults:
            print(f'ok {name}: {len(seen)} dialogs')
        return 1 if faults else 0
    finally:
        if server:
            server.kill()
            server.wait()
        shutil.rmtree(work, ignore_errors=True)


SKIPPED = 77  # what CTest counts as a skipped test


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(list(CASES) + list(PRINTED)))
        return 0
    if argv[1:2] == ['--inside']:
        print(json.dumps(drive(CASES[argv[2]], argv[3], argv[4])))
        return 0
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    build, folders, home_page, names = argv[1], argv[2], argv[3], argv[4:]
    unknown = [name for name in names if name not in CASES and name not in PRINTED]
    if unknown:
        print('unknown cases: ' + ' '.join(unknown))
        return 2
    results = []
    for name in names:
        missing = [program for program in CASES.get(name, {}).get('programs', [])
                   if not os.path.exists(os.path.join(build, program))]
        if missing:
            print(f'skip {name}: {" ".join(missing)} not built in {build}')
            results.append(SKIPPED)
        else:
            results.append(run_case(name, build, folders, home_page))
    if any(result == 1 for result in results):
        return 1
    return SKIPPED if all(result == SKIPPED for result in results) else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
