#!/usr/bin/python3
"""The terminal program rv3 as a user runs it: texts, reminders, other
editions, the locked and the unreadable reminder file, output that cannot
be written, the reminder file in every form an editor saves it in, and
its own options --help, -h and --version.

Usage: terminal_test.py RV3 DATA_DIR CASE...
       terminal_test.py --list

Runs the cases named (CTest runs each as a test of its own,
terminal.CASE); --list names them all.  Each case copies rv3 into a
fresh folder (other editions are looked for beside it), lays out the
files the case needs, runs it there with standard input not a terminal
and compares what it prints, and its exit status, with the case's
expectation; standard error must stay empty.
"""

import datetime
import fcntl
import os
import pty
import select
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import (INVALID_PARAMETER, NOT_OPENED, RELEASE, UNDATED,  # noqa: E402
                           WEEKDAY_CODES, WEEKDAY_NAMES, caption, edition_file_name, offer,
                           read_texts)


def boxes(*pairs):
    return ''.join(f'{caption}\n{text}\n\n' for caption, text in pairs)


def program_env(folder, **changes):
    """The environment of a run in folder: a UTF-8 locale, and a home and a
    configuration folder of the case's own, where the user's reminder
    file of a Linux desktop (~/.config/ranovka/DIAR.TXT) is not; changes
    set other variables, or with None unset them."""
    env = dict(os.environ, LC_ALL='C.UTF-8', HOME=os.path.join(folder, 'home'),
               XDG_CONFIG_HOME=os.path.join(folder, 'config'))
    for name, value in changes.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run_case(rv3, setup, args, charset='utf-8', **changes):
    """What rv3 prints, its status, the record of the edition it started
    and its standard error, each read in charset, the locale's."""
    folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        holder = setup(folder) if setup else None
        done = subprocess.run([program] + args, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30,
                              env=program_env(folder, **changes))
        if holder:
            holder.close()
        started = os.path.join(folder, 'started')
        # An edition runs on its own: give it a moment to write its record.
        for _ in range(50):
            if os.path.exists(started) or not os.path.exists(os.path.join(folder, 'stub')):
                break
            subprocess.run(['sleep', '0.1'])
        record = open(started, 'rb').read().decode(charset, 'replace') \
            if os.path.exists(started) else None
        return (done.stdout.decode(charset, 'replace'), done.returncode, record,
                done.stderr.decode(charset, 'replace'))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_unwritten(rv3, setup, args, close):
    """rv3's exit status and standard error when its standard output is
    the full disk /dev/full, or closed (close)."""
    folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        if setup:
            setup(folder)
        with open('/dev/full', 'wb') as full:
            done = subprocess.run([program] + args, cwd=folder, stdin=subprocess.DEVNULL,
                                  stdout=full, stderr=subprocess.PIPE, timeout=30,
                                  preexec_fn=(lambda: os.close(1)) if close else None,
                                  env=program_env(folder))
        return done.returncode, done.stderr.decode('utf-8', 'replace')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def ask_on_terminal(rv3, args, answer):
    """rv3's output when it runs on a terminal that types answer."""
    folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        empty = os.path.join(folder, 'bin')
        os.mkdir(empty)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(folder)
            os.execve(program, [program] + args, program_env(folder, PATH=empty))
        out = b''
        sent = False
        while True:
            ready, _, _ = select.select([fd], [], [], 10)
            if not ready:
                break
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the program has ended
                break
            if not chunk:
                break
            out += chunk
            if not sent and b'[a = ano, n = ne]' in out:
                os.write(fd, answer.encode() + b'\n')
                sent = True
        os.waitpid(pid, 0)
        return out.decode('utf-8', 'replace').replace('\r\n', '\n')
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def write_diar(text, where='.'):
    """Writes DIAR.TXT into the folder where, under the case's folder."""
    def setup(folder):
        os.makedirs(os.path.join(folder, where), exist_ok=True)
        with open(os.path.join(folder, where, 'DIAR.TXT'), 'wb') as f:
            f.write(text.encode('cp1250'))
    return setup


def set_up(*steps):
    """The set-up of each step, in order; the last one's holder is kept."""
    def setup(folder):
        holder = None
        for step in steps:
            holder = step(folder) or holder
        return holder
    return setup


def edition_stub(year):
    """Lays out a stand-in for the edition of year, which records its
    arguments, one in brackets each, in the file "started"."""
    def setup(folder):
        stub = os.path.join(folder, edition_file_name(year, windows=False))
        with open(stub, 'w') as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "[%s]" "$a"; done > started\n')
        os.chmod(stub, 0o755)
        open(os.path.join(folder, 'stub'), 'w').close()
    return setup


def locked_diar(folder):
    write_diar('Call home\r\n')(folder)
    held = open(os.path.join(folder, 'DIAR.TXT'), 'rb')
    fcntl.flock(held, fcntl.LOCK_EX)  # as a writer that locks the file
    return held


def diar_directory(folder):
    os.mkdir(os.path.join(folder, 'DIAR.TXT'))  # not opened, as on Windows


def diar_unreadable(folder):
    # Opens, but the first read fails with EIO: address 0 is not mapped.
    os.symlink('/proc/self/mem', os.path.join(folder, 'DIAR.TXT'))


# One line of each kind, and what rv3 shows of them for 20 March 2003, in
# whatever form the file is saved: the weekly line of today's weekday, if
# there is one (the sanitizers' build cannot run under faketime), and the
# others.  A Czech code that failed would show its line on every day.
KINDS = ['; Poznámka', '  ; odsazená', '', 'ČT Trénink', 'út Zkouška sboru',
         'PO Vynést koš', '20.3. Narozeniny Jiřího', '21.3. Zítra', 'Zavolat domů „hned“',
         'Šipka → tady', 'Dort \U0001F382']
WEEKLY_SHOWN = {4: ('Čtvrtek', 'Trénink'), 2: ('Úterý', 'Zkouška sboru'),
                1: ('Pondělí', 'Vynést koš')}
OTHERS_SHOWN = [('20.3. ', 'Narozeniny Jiřího'), (UNDATED, 'Zavolat domů „hned“'),
                (UNDATED, 'Šipka ? tady'), (UNDATED, 'Dort ?')]
UTF8_MARK = b'\xef\xbb\xbf'
# What rv3 says on standard error when its output is lost, once.
WRITE_FAILED = 'rv3: cannot write to standard output: '


def told_once(err):
    return err.startswith(WRITE_FAILED) and err.count('\n') == 1


def kinds_file(encode):
    return b''.join(encode(line) + encode('\r\n') for line in KINDS)


def forms():
    """(what, file, boxes after those of KINDS)."""
    cp1250 = lambda text: text.encode('cp1250', 'replace')
    utf8 = lambda text: text.encode('utf-8')
    mixed = b''.join((utf8 if i % 2 else cp1250)(line) + b'\r\n'
                     for i, line in enumerate(KINDS))
    # A comment first that puts the "Č" of "ČT Trénink" across the end of
    # the first 64 KiB that rv3 reads.
    cut = kinds_file(utf8).index('ČT'.encode()) + 1
    comment = b'; ' + b'x' * (65536 - cut - 4) + b'\r\n'
    faulty = b'Vadn\xc3 bajt\r\n'
    return [
        ('Windows-1250', kinds_file(cp1250), []),
        ('UTF-8', kinds_file(utf8), []),
        ('UTF-8 with mark', UTF8_MARK + kinds_file(utf8), []),
        ('UTF-16 LE with mark', b'\xff\xfe' + kinds_file(lambda t: t.encode('utf-16-le')), []),
        ('UTF-16 BE with mark', b'\xfe\xff' + kinds_file(lambda t: t.encode('utf-16-be')), []),
        ('Windows-1250 and UTF-8 lines', mixed, []),
        ('UTF-8 cut by the buffer', comment + kinds_file(utf8), []),
        ('a faulty UTF-8 line', kinds_file(utf8) + faulty, [(UNDATED, 'VadnĂ bajt')]),
        ('a faulty byte with the mark', UTF8_MARK + kinds_file(utf8) + faulty,
         [(UNDATED, 'Vadn? bajt')]),
    ]


def form_case(diary, more):
    """A case of the file in one form: the same boxes as from every other,
    with the texts of 20 March before them."""
    def check(rv3, texts):
        weekly = WEEKLY_SHOWN.get(datetime.date.today().isoweekday() % 7)

        def setup(folder):
            with open(os.path.join(folder, 'DIAR.TXT'), 'wb') as f:
                f.write(diary)
        out, status, _, err = run_case(rv3, setup, ['20.3.2003'])
        march20 = texts[(3, 20)]
        expected = boxes(('Tarvo 20.3.2003 SZ', march20[0]), ('Tarvo 20.3.2003 NZ', march20[1]),
                         *([weekly] if weekly else []), *OTHERS_SHOWN, *more)
        if out != expected or status != 0 or err:
            return [f'status {status}, standard error {err!r}\n--- got\n{out}'
                    f'--- expected\n{expected}']
        return []
    return check


# What the usage must tell, each as it is to stand in it: the date forms
# with examples, "+", "@", DIAR.TXT and its kinds of line, the editions
# and where more are to be had.
HELP_SAYS = ['rv3 24.12.2003', 'rv3 24.12.', 'rv3 15 ', 'rv3 1.1.04', '+ ', '@OKNO',
             '-h, --help', '--version', 'DIAR.TXT v aktuálním adresáři', 'Windows-1250',
             'PO Vynést koš', 'NE PO UT ST CT PA SO', '15 Zaplatit nájem', '15.3. Narozeniny',
             '15.3.2003 Zubař', '; poznámka', '„[uzel na kapesníku]“', 'rv pro rok 2001',
             'rv27', 'https://ranovka.example.org/', '~/.config/ranovka/DIAR.TXT']


def help_case(args):
    """--help and -h print the same usage, as the first parameter only
    (what follows is not read); it fits a terminal of 80 columns and
    keeps every Czech letter."""
    def check(rv3, texts):
        usage, _, _, _ = run_case(rv3, None, ['--help'])
        out, status, _, err = run_case(rv3, None, args)
        faults = [f'status {status}'] if status != 0 else []
        faults += [f'standard error {err!r}'] if err else []
        faults += ['not the same text as --help'] if out != usage else []
        faults += ['does not begin with "Použití: rv3 "'] if not out.startswith('Použití: rv3 ') \
            else []
        faults += [f'lacks {say!r}' for say in HELP_SAYS if say not in out]
        faults += [f'line wider than 79 columns: {line!r}' for line in out.split('\n')
                   if len(line) > 79]
        faults += ['a character lost on the way ("?")'] if '?' in out else []
        return ['; '.join(faults) + '\n' + out] if faults else []
    return check


def check_lost_version(rv3, texts):
    """--version into a full disk: the text is lost, and the run says so."""
    with open('/dev/full', 'w') as full:
        done = subprocess.run([rv3, '--version'], stdin=subprocess.DEVNULL, stdout=full,
                              stderr=subprocess.PIPE, timeout=30,
                              env=dict(os.environ, LC_ALL='C.UTF-8'))
    err = done.stderr.decode('utf-8', 'replace')
    if done.returncode != 1 or not told_once(err):
        return [f'status {done.returncode}, {err!r}']
    return []


def output_case(setup, args, status, expected, charset='utf-8', **changes):
    """A run whose output, exit status and empty standard error are known;
    changes to its environment as program_env() takes them, and the
    character set of its locale, in which the arguments are given."""
    def check(rv3, texts):
        expect = expected(texts) if callable(expected) else expected
        out, code, _, err = run_case(rv3, setup, [a.encode(charset) for a in args], charset,
                                     **changes)
        if out != expect or code != status or err:
            return [f'status {code}, standard error {err!r}\n--- got\n{out}'
                    f'--- expected\n{expect}']
        return []
    return check


def edition_case(args, record, year=2004, charset='utf-8', **changes):
    """The edition of year beside the program gets the parameters as they
    stood, one argument each, in the bytes of the locale's character set
    charset, and the run ends without a box."""
    def check(rv3, texts):
        out, status, started, err = run_case(rv3, edition_stub(year),
                                             [a.encode(charset) for a in args], charset,
                                             **changes)
        if out or err or status != 0 or started != record:
            return [f'status {status}, output {out!r}, started with {started!r}']
        return []
    return check


def check_read_error(rv3, texts):
    """A read error after opening: the runtime error box and its status.
    EIO is a read fault (30), which the runtime numbers 161."""
    out, status, _, _ = run_case(rv3, diar_unreadable, ['20.3.2003'])
    tail = out.split('Tarvo 20.3.2003 NZ\n', 1)[-1]
    if status != 161 or '\nError\nRuntime error 161 at 0x' not in tail:
        return [f'status {status}\n{out}']
    return []


def unwritten_case(setup, close, expected):
    """Boxes that could not be written are a failure, told on standard
    error; after a read error its own status stands."""
    def check(rv3, texts):
        status, err = run_unwritten(rv3, setup, ['20.3.2003'], close)
        if status != expected or not told_once(err):
            return [f'status {status}, standard error {err!r}']
        return []
    return check


def terminal_offer_case(answer, opened):
    """On a terminal the offer asks; "a" opens the page, here with no
    xdg-open to be found, which brings the warning box; "n" does not."""
    def check(rv3, texts):
        out = ask_on_terminal(rv3, ['1.1.2004'], answer)
        warned = NOT_OPENED in out
        if '[a = ano, n = ne]' not in out or warned != opened:
            return [f'answered {answer!r}:\n{out}']
        return []
    return check


def two_boxes(day):
    """The texts of day (day, month) of 2003 in two boxes, as printed."""
    def text(texts):
        old, new = texts[day[::-1]]
        label = f'{day[0]}.{day[1]}.2003'
        return boxes((f'Tarvo {label} SZ', old), (f'Tarvo {label} NZ', new))
    return text


def cases():
    """{name: check(rv3, texts) giving the list of faults}."""
    today = WEEKDAY_NAMES[(datetime.date.today().isoweekday()) % 7]
    code = WEEKDAY_CODES[(datetime.date.today().isoweekday()) % 7]
    other = WEEKDAY_CODES[(datetime.date.today().isoweekday() + 1) % 7]
    diary = (f'{code} Trash out\r\n20.3. Birthday\r\n{other} Gym\r\n; note\r\n'
             'Call home\r\n21.3. Tomorrow\r\n')
    home = offer('https://ranovka.example.org/', line_end='\n')
    march20 = two_boxes((20, 3))
    table = {
        'texts_of_a_given_day': output_case(None, ['20.3.2003'], 0, march20),
        'one_box': output_case(None, ['20.3.2003', '+'], 0, lambda texts: boxes(
            ('Tarvo 20.3.2003', texts[(3, 20)][0] + '\n\n' + texts[(3, 20)][1]))),
        'invalid_parameter': output_case(None, ['x'], 0,
                                         boxes((caption(), INVALID_PARAMETER + 'x'))),
        # Parameters come in the locale's character set and are read as
        # Windows-1250: the box shows what was typed, and "?" for what the
        # code page lacks.
        'invalid_parameter_in_utf8': output_case(
            None, ['zítra', 'Šípková'], 0,
            boxes((caption(), INVALID_PARAMETER + 'zítra Šípková'))),
        'invalid_parameter_beyond_the_code_page': output_case(
            None, ['→', 'dort\U0001F382', 'ĉ'], 0,
            boxes((caption(), INVALID_PARAMETER + '? dort? ?'))),
        'invalid_parameter_in_latin2': output_case(
            None, ['zítra', 'Šípková'], 0,
            boxes((caption(), INVALID_PARAMETER + 'zítra Šípková')),
            charset='iso8859-2', LC_ALL='cs_CZ.ISO-8859-2'),
        # The program's own options; any other parameter that begins with
        # "-" is no date, and after a date an option is not read.
        'version': output_case(None, ['--version'], 0, f'rv3 (Ranovka 2003) {RELEASE}\n'),
        'version_before_a_date': output_case(None, ['--version', '20.3.2003'], 0,
                                             f'rv3 (Ranovka 2003) {RELEASE}\n'),
        'date_that_begins_with_minus': output_case(
            None, ['-1.1.2003'], 0, boxes((caption(), INVALID_PARAMETER + '-1.1.2003'))),
        'another_option': output_case(None, ['-v'], 0,
                                      boxes((caption(), INVALID_PARAMETER + '-v'))),
        'option_misspelt': output_case(None, ['--Help'], 0,
                                       boxes((caption(), INVALID_PARAMETER + '--Help'))),
        'double_dash_and_a_date': output_case(
            None, ['--', '20.3.2003'], 0, boxes((caption(), INVALID_PARAMETER + '-- 20.3.2003'))),
        'help_after_a_date': output_case(None, ['20.3.2003', '--help'], 0, march20),
        'help': help_case(['--help']),
        'help_short': help_case(['-h']),
        'help_before_a_date': help_case(['-h', '20.3.2003']),
        'version_to_a_full_disk': check_lost_version,
        'reminders_after_the_texts': output_case(
            write_diar(diary), ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((today, 'Trash out'), ('20.3. ', 'Birthday'),
                                                 (UNDATED, 'Call home'))),
        'file_locked_by_a_writer': output_case(locked_diar, ['20.3.2003'], 0, march20),
        'directory_named_diar_txt': output_case(diar_directory, ['20.3.2003'], 0, march20),
        # Where the current folder holds no regular DIAR.TXT, the user's
        # $XDG_CONFIG_HOME/ranovka/DIAR.TXT, or ~/.config/ranovka/DIAR.TXT
        # when the variable is unset or no absolute path.
        'reminders_of_the_user': output_case(
            write_diar('Call home\n', 'config/ranovka'), ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((UNDATED, 'Call home'))),
        'reminders_of_the_user_past_a_directory': output_case(
            set_up(diar_directory, write_diar('Call home\n', 'config/ranovka')),
            ['20.3.2003'], 0, lambda texts: march20(texts) + boxes((UNDATED, 'Call home'))),
        'reminders_here_before_the_user_s': output_case(
            set_up(write_diar('Here\n'), write_diar('There\n', 'config/ranovka')),
            ['20.3.2003'], 0, lambda texts: march20(texts) + boxes((UNDATED, 'Here'))),
        'reminders_here_locked_not_passed_over': output_case(
            set_up(write_diar('There\n', 'config/ranovka'), locked_diar), ['20.3.2003'], 0,
            march20),
        'reminders_of_the_user_without_the_variable': output_case(
            write_diar('Call home\n', 'home/.config/ranovka'), ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((UNDATED, 'Call home')),
            XDG_CONFIG_HOME=None),
        'reminders_of_the_user_relative_variable': output_case(
            set_up(write_diar('Right\n', 'home/.config/ranovka'),
                   write_diar('Wrong\n', 'config/ranovka')), ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((UNDATED, 'Right')),
            XDG_CONFIG_HOME='config'),
        'no_edition_offer_then_reminders': output_case(
            write_diar('Call home\n'), ['1.1.2004'], 0,
            boxes((caption(), home), (UNDATED, 'Call home'))),
        'edition_started': edition_case(['1.1.2004', '+', '@12'], '[1.1.2004][+][@12]'),
        # The parameters as they stood: an empty one keeps its place.
        'edition_started_empty_parameter': edition_case(['1.1.2004', '', 'x'],
                                                        '[1.1.2004][][x]'),
        'edition_started_without_parameters': edition_case([], '',
                                                           datetime.date.today().year),
        # What the code page lacks reaches the edition all the same.
        'edition_started_with_letters': edition_case(['1.1.2004', 'zítra →'],
                                                     '[1.1.2004][zítra →]'),
        'edition_started_with_letters_in_latin2': edition_case(
            ['1.1.2004', 'zítra'], '[1.1.2004][zítra]', charset='iso8859-2',
            LC_ALL='cs_CZ.ISO-8859-2'),
        'read_error': check_read_error,
        'texts_to_a_full_disk': unwritten_case(None, False, 1),
        'texts_to_a_closed_output': unwritten_case(None, True, 1),
        'read_error_to_a_full_disk': unwritten_case(diar_unreadable, False, 161),
        'offer_answered_yes_on_a_terminal': terminal_offer_case('a', True),
        'offer_answered_no_on_a_terminal': terminal_offer_case('n', False),
    }
    for what, diary_bytes, more in forms():
        name = 'diar_as_' + ''.join(c if c.isalnum() else '_' for c in what.lower())
        table[name.replace('__', '_')] = form_case(diary_bytes, more)
    return table


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(cases()))
        return 0
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    rv3, data, names = argv[1], argv[2], argv[3:]
    table = cases()
    unknown = [name for name in names if name not in table]
    if unknown:
        print('unknown cases: ' + ' '.join(unknown))
        return 2
    texts = read_texts(data)
    failures = 0
    for name in names:
        faults = table[name](rv3, texts)
        print(('FAIL ' if faults else 'ok   ') + name)
        for fault in faults:
            print(fault)
        failures += bool(faults)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
