#!/usr/bin/python3
"""The terminal program rv3 as a user runs it: texts, reminders, other
editions (each taking the run over, and none handing it on again), the
locked and the unreadable reminder file, one that is no regular file or
that grows while it is read, output that cannot be written, the reminder
file in every form an editor saves it in, and its own options --help, -h
and --version.

Usage: terminal_test.py RV3 DATA_DIR CASE...
       terminal_test.py --list

Runs the cases named (CTest runs each as a test of its own,
terminal.CASE); --list names them all.  Each case copies rv3 into a
fresh folder (other editions are looked for beside it), lays out the
files the case needs, runs it there with standard input not a terminal
and compares what it prints, and its exit status, with the case's
expectation; standard error must stay empty but for a refused parameter.
The cases of a terminal run rv3 on a pseudo-terminal of a given width.

The cases of the hand-over between the real editions take rv27 and rv28
from beside RV3, in its build tree, whose build-facts.sh names the
editions built and the folder of their texts; they are skipped, with
status 77, when an edition they need is not built there.
"""

import datetime
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import (INVALID_PARAMETER, NOT_OPENED, RELEASE, UNDATED,  # noqa: E402
                           WEEKDAY_CODES, WEEKDAY_NAMES, caption, edition_file_name, offer,
                           read_texts)
from build_facts import editions as built_editions, read_facts  # noqa: E402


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


def run_case(rv3, setup, args, place='', charset='utf-8', **changes):
    """Runs rv3 with args in a fresh folder, in its subfolder place if
    given, after setup(folder), in program_env(folder, **changes);
    (output, status, the record of a started edition or None, standard
    error), each read in charset, the locale's."""
    top = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        folder = os.path.join(top, place)
        os.makedirs(folder, exist_ok=True)
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        holder = setup(folder) if setup else None
        done = subprocess.run([program] + args, cwd=folder, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30,
                              env=program_env(folder, **changes))
        if holder:
            holder.close()
        # An edition takes the run over: its record is there when it ends.
        started = os.path.join(folder, 'started')
        record = open(started, 'rb').read().decode(charset, 'replace') \
            if os.path.exists(started) else None
        return (done.stdout.decode(charset, 'replace'), done.returncode, record,
                done.stderr.decode(charset, 'replace'))
    finally:
        shutil.rmtree(top, ignore_errors=True)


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


def on_terminal(rv3, args, answer=None, setup=None, width=0, env=None, folder=None,
                awaited=None):
    """(output, exit status) of rv3 run on a terminal of width columns (0:
    one that tells no width), which types answer when asked, in a fresh
    folder, or in folder with rv3 in it already; env is added to the
    environment, which has no COLUMNS of its own and an empty folder as
    PATH.  Standard output and standard error are both the terminal.  With
    awaited, the terminal's session lasts until that file exists (5 s at
    most): its end would hang up a program that rv3 started; the status
    is then the session's, 0."""
    own = folder is None
    if own:
        folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        if own:
            shutil.copy(rv3, program)
        if setup:
            setup(folder)
        empty = os.path.join(folder, 'empty')
        os.mkdir(empty)
        environment = program_env(folder, **{'PATH': empty, 'COLUMNS': None, **(env or {})})
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(folder)
            fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack('HHHH', 24, width, 0, 0))
            if awaited is None:
                os.execve(program, [program] + args, environment)
            child = os.fork()
            if child == 0:
                os.execve(program, [program] + args, environment)
            os.waitpid(child, 0)
            for _ in range(100):
                if os.path.exists(awaited):
                    break
                time.sleep(0.05)
            os._exit(0)
        out = b''
        sent = False
        while True:
            ready, _, _ = select.select([fd], [], [], 10)
            if not ready:  # silent for 10 s: ended, not left running
                os.kill(pid, signal.SIGKILL)
                break
            try:
                chunk = os.read(fd, 4096)
            except OSError:  # the program has ended
                break
            if not chunk:
                break
            out += chunk
            if answer is not None and not sent and b'[a = ano, n = ne]' in out:
                os.write(fd, answer.encode() + b'\n')
                sent = True
        _, status = os.waitpid(pid, 0)
        os.close(fd)
        return (out.decode('utf-8', 'replace').replace('\r\n', '\n'),
                os.waitstatus_to_exitcode(status))
    finally:
        if own:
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


def edition_stub(year, then=''):
    """Lays out a stand-in for the edition of year, which records its
    arguments, one in brackets each, in the file "started", and then runs
    the shell commands then."""
    def setup(folder):
        stub = os.path.join(folder, edition_file_name(year, windows=False))
        with open(stub, 'w') as f:
            f.write('#!/bin/sh\nfor a in "$@"; do printf "[%s]" "$a"; done > started\n'
                    + then)
        os.chmod(stub, 0o755)
    return setup


def edition_of_this_program(year, how):
    """The edition of year is this program again: a link to rv3, or a
    copy; and a reminder file."""
    def setup(folder):
        name = os.path.join(folder, edition_file_name(year, windows=False))
        if how == 'linked':
            os.symlink('rv3', name)
        else:
            shutil.copy(os.path.join(folder, 'rv3'), name)
        write_diar('Call home\n')(folder)
    return setup


def locked_diar(folder):
    write_diar('Call home\r\n')(folder)
    held = open(os.path.join(folder, 'DIAR.TXT'), 'rb')
    fcntl.flock(held, fcntl.LOCK_EX)  # as a writer that locks the file
    return held


def diar_directory(folder):
    os.mkdir(os.path.join(folder, 'DIAR.TXT'))  # not opened, as on Windows


# Only a regular file is a reminder file, and what is not one is not
# waited for: a pipe without a writer (opening it would wait for one), a
# pipe whose writer writes nothing (reading it would wait), a device that
# never ends.  A link to a regular file is read.
def diar_fifo(folder):
    os.mkfifo(os.path.join(folder, 'DIAR.TXT'))


def diar_fifo_held(folder):
    diar_fifo(folder)
    # Read and write: a pipe opened so does not wait for the other end.
    return open(os.path.join(folder, 'DIAR.TXT'), 'r+b', buffering=0)


def diar_link(target):
    def setup(folder):
        os.symlink(target, os.path.join(folder, 'DIAR.TXT'))
    return setup


def in_folder(where, step):
    """The set-up step done in the subfolder where of the case's folder."""
    def setup(folder):
        os.makedirs(os.path.join(folder, where), exist_ok=True)
        return step(os.path.join(folder, where))
    return setup


def diar_link_to_a_file(folder):
    with open(os.path.join(folder, 'reminders'), 'wb') as f:
        f.write(b'Call home\r\n')
    diar_link('reminders')(folder)


# A regular file that opens, but whose first read fails with EIO: a
# device's autosuspend delay, which it has not, in sysfs.
UNREADABLE = '/sys/devices/virtual/mem/null/power/autosuspend_delay_ms'


def diar_unreadable(folder):
    os.symlink(UNREADABLE, os.path.join(folder, 'DIAR.TXT'))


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
# The environment variable that marks a run as handed over.
HAND_OVER = 'RANOVKA_HANDED_OVER'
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
# with examples, the dates refused and the status they end with, "+",
# "@", DIAR.TXT and its kinds of line, the editions and where more are to
# be had, and the exit statuses.
HELP_SAYS = ['rv3 24.12.2003', 'rv3 24.12.', 'rv3 15 ', 'rv3 1.1.04', 'rv3 24 12 2003',
             '31.2., 29.2.2027', '(v terminálu na standardní chybový výstup) a skončí',
             '+ ', '@OKNO',
             '-h, --help', '--version', 'DIAR.TXT v aktuálním adresáři', 'Windows-1250',
             'PO Vynést koš', 'NE PO UT ST CT PA SO', '15 Zaplatit nájem', '15.3. Narozeniny',
             '15.3.2003 Zubař', '; poznámka', '„[uzel na kapesníku]“', 'rv pro rok 2001',
             'rv27', 'https://ranovka.example.org/', '~/.config/ranovka/DIAR.TXT',
             'Návratový kód: 0; 2 pro neplatný parametr']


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
        out, code, _, err = run_case(rv3, setup, [a.encode(charset) for a in args],
                                     charset=charset, **changes)
        if out != expect or code != status or err:
            return [f'status {code}, standard error {err!r}\n--- got\n{out}'
                    f'--- expected\n{expect}']
        return []
    return check


def refused_case(args, year=None, charset='utf-8', shown=None, **changes):
    """A parameter that is refused: the invalid-parameter box on standard
    error, showing shown (the parameters as typed unless given), nothing
    on standard output, status 2, and no edition started, not even that
    of year when it lies beside the program.  The arguments are given in
    the bytes of the locale's character set charset."""
    def check(rv3, texts):
        out, status, started, err = run_case(rv3, edition_stub(year) if year else None,
                                             [a.encode(charset) for a in args],
                                             charset=charset, **changes)
        expected = boxes((caption(), INVALID_PARAMETER + (shown or ' '.join(args))))
        if out or status != 2 or err != expected or started is not None:
            return [f'status {status}, output {out!r}, started with {started!r}\n'
                    f'--- standard error\n{err}--- expected\n{expected}']
        return []
    return check


def edition_case(args, record, year=2004, place='', charset='utf-8', **changes):
    """The edition of year beside the program gets the parameters as they
    stood, one argument each, in the bytes of the locale's character set
    charset, and the run ends without a box."""
    def check(rv3, texts):
        out, status, started, err = run_case(rv3, edition_stub(year),
                                             [a.encode(charset) for a in args], place,
                                             charset, **changes)
        if out or err or status != 0 or started != record:
            return [f'status {status}, output {out!r}, started with {started!r}']
        return []
    return check


def check_edition_takes_the_run(rv3, texts):
    """The edition replaces the run: its output, its errors and its exit
    status are the run's."""
    then = 'echo "out of rv4"\necho "error of rv4" >&2\nexit 3\n'
    out, status, started, err = run_case(rv3, edition_stub(2004, then), ['1.1.2004'])
    if (out, err, status, started) != ('out of rv4\n', 'error of rv4\n', 3, '[1.1.2004]'):
        return [f'status {status}, output {out!r}, error {err!r}, started with {started!r}']
    return []


def check_mark_not_passed_on(rv3, texts):
    """A run marked as handed over starts no edition, though there is one:
    it offers the home page; the program it opens the page with does not
    inherit the mark."""
    folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        edition_stub(2004)(folder)
        bin_folder = os.path.join(folder, 'bin')
        os.mkdir(bin_folder)
        opener = os.path.join(bin_folder, 'xdg-open')
        with open(opener, 'w') as f:
            f.write(f'#!/bin/sh\nprintf "[%s]" "${{{HAND_OVER}-unset}}" > "{folder}/part"\n'
                    f'/bin/mv "{folder}/part" "{folder}/opened"\n')
        os.chmod(opener, 0o755)
        opened = os.path.join(folder, 'opened')
        out, _ = on_terminal(program, ['1.1.2004'], 'a', env={'PATH': bin_folder, HAND_OVER: '1'},
                             folder=folder, awaited=opened)
        mark = open(opened).read() if os.path.exists(opened) else None
        started = os.path.exists(os.path.join(folder, 'started'))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    if started or '[a = ano, n = ne]' not in out or mark != '[unset]':
        return [f'edition started: {started}, the opener saw the mark as {mark!r}\n{out}']
    return []


def check_file_grown(rv3, texts):
    """Lines written to DIAR.TXT while rv3 reads it are not read: it reads
    the file up to the size it had when it opened it, or a file that
    grows as fast as it is read (yes >> DIAR.TXT) would never end.  The
    file grows once rv3 has opened it; rv3 cannot have read to its end by
    then, held on its long first box by a pipe of 4 KiB that the test
    does not read until the file has grown."""
    folder = tempfile.mkdtemp(prefix='rv3-terminal-')
    try:
        program = os.path.join(folder, 'rv3')
        shutil.copy(rv3, program)
        diar = os.path.join(folder, 'DIAR.TXT')
        first = 'x' * 8000
        with open(diar, 'wb') as f:
            f.write(f'{first}\r\nCall home\r\n'.encode())
        read, write = os.pipe()
        fcntl.fcntl(write, fcntl.F_SETPIPE_SZ, 4096)
        process = subprocess.Popen([program, '20.3.2003'], cwd=folder, stdout=write,
                                   stdin=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=program_env(folder))
        os.close(write)
        fds = f'/proc/{process.pid}/fd'
        for _ in range(3000):
            try:
                if any(os.readlink(os.path.join(fds, fd)) == diar for fd in os.listdir(fds)):
                    break
            except OSError:  # a descriptor closed while looked at, or rv3 gone
                if process.poll() is not None:
                    break
            time.sleep(0.01)
        with open(diar, 'ab') as f:
            f.write(b'Written later\r\n' * 1000)
        out = b''
        while chunk := os.read(read, 65536):
            out += chunk
        os.close(read)
        status = process.wait(timeout=30)
        err = process.stderr.read().decode('utf-8', 'replace')
        process.stderr.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    expected = two_boxes((20, 3))(texts) + boxes((UNDATED, first), (UNDATED, 'Call home'))
    got = out.decode('utf-8', 'replace')
    if got != expected or status != 0 or err:
        return [f'status {status}, standard error {err!r}, {len(got)} characters '
                f'for {len(expected)}, after them {got[len(expected):][:200]!r}']
    return []
SKIPPED = 77  # what CTest counts as a skipped test


def hand_over_case(first, args, year, label, one_box=False):
    """The edition of the year first, given args beside the edition of
    year, hands them over as they stood: what is printed is the latter's
    boxes of the day label, then the reminders of the same folder."""
    def check(rv3, texts):
        built = os.path.dirname(os.path.abspath(rv3))
        if not os.path.isfile(os.path.join(built, 'build-facts.sh')) or \
                not {first, year} <= {y for y, _ in built_editions(built)}:
            return SKIPPED
        names = [edition_file_name(y, windows=False) for y in (first, year)]
        day, month, _ = label.split('.')
        old, new = read_texts(os.path.join(read_facts(built)['RV_TEXT_FOLDERS'],
                                           str(year)))[(int(month), int(day))]
        shown = (boxes((f'Tarvo {label}', f'{old}\n\n{new}')) if one_box else
                 boxes((f'Tarvo {label} SZ', old), (f'Tarvo {label} NZ', new)))
        expected = shown + boxes((UNDATED, 'Zavolat domů'))
        folder = tempfile.mkdtemp(prefix='rv3-terminal-')
        try:
            for name in names:
                shutil.copy(os.path.join(built, name), folder)
            write_diar('Zavolat domů\r\n')(folder)
            done = subprocess.run([os.path.join(folder, names[0])] + args, cwd=folder,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=30,
                                  env=program_env(folder))
        finally:
            shutil.rmtree(folder, ignore_errors=True)
        out, err = (done.stdout.decode('utf-8', 'replace'),
                    done.stderr.decode('utf-8', 'replace'))
        if out != expected or done.returncode != 0 or err:
            return [f'{names[0]} {" ".join(args)}: status {done.returncode}, standard error '
                    f'{err!r}\n--- got\n{out}--- expected\n{expected}']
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
        out, _ = on_terminal(rv3, ['1.1.2004'], answer)
        warned = NOT_OPENED in out
        if '[a = ano, n = ne]' not in out or warned != opened:
            return [f'answered {answer!r}:\n{out}']
        return []
    return check


# A reminder line with a reference whose blanks are no-break spaces, a
# word longer than 20 characters, and one that fits with all its blanks,
# the last of them ending it; and how a terminal of 20 shows them.
WRAP_DIAR = ('Jedna dvě tři čtyři pět šest (1\u00a0Kr\u00a017,14) '
             'Dlouhéslovonasamostatnémřádku konec\r\nKrátký  řádek \r\n')
WRAPPED_AT_20 = boxes((UNDATED, 'Jedna dvě tři čtyři\npět šest\n(1\u00a0Kr\u00a017,14)\n'
                                'Dlouhéslovonasamostatnémřádku\nkonec'),
                      (UNDATED, 'Krátký  řádek '))
# Twenty words of five letters: 13 of them fill 77 of 80 columns.
WORDS = ' '.join(['slovo'] * 20)


def wrap_case(width, env, diary, expected):
    """On a terminal the boxes' lines are wrapped at its width, from the
    terminal, from COLUMNS, or 80; the reminders, last, show it."""
    def check(rv3, texts):
        out, status = on_terminal(rv3, ['20.3.2003'], setup=write_diar(diary), width=width,
                                  env=env)
        if status != 0 or not out.endswith(expected):
            return [f'status {status}\n--- got\n{out}--- expected at the end\n{expected}']
        return []
    return check


def check_texts_on_a_narrow_terminal(rv3, texts):
    """A day's texts on a terminal of 30 columns: no line is wider unless
    it is one word, and the lines joined by blanks are the texts, every
    no-break space of the references kept."""
    out, status = on_terminal(rv3, ['20.3.2003'], width=30)
    faults = [f'status {status}'] if status != 0 else []
    shown = out.split('\n\n')
    for label, text, box in zip(['SZ', 'NZ'], texts[(3, 20)], shown):
        caption, _, wrapped = box.partition('\n')
        lines = wrapped.split('\n')
        faults += [f'{label}: line of {len(line)}: {line!r}' for line in lines
                   if len(line) > 30 and ' ' in line]
        if ' '.join(lines) != text:
            faults.append(f'{label}: {lines!r} are not {text!r}')
        if caption != f'Tarvo 20.3.2003 {label}' or len(lines) < 3:
            faults.append(f'{label}: {box!r}')
    return faults


def check_refused_on_a_narrow_terminal(rv3, texts):
    """The invalid-parameter box is wrapped on the terminal too, where
    standard error goes."""
    out, status = on_terminal(rv3, ['--', 'dlouhy', 'seznam', 'parametru'], width=20)
    expected = boxes((caption(), 'Neplatný parametr:\n-- dlouhy seznam\nparametru'))
    if status != 2 or out != expected:
        return [f'status {status}\n--- got\n{out}--- expected\n{expected}']
    return []


def check_pipe_unwrapped(rv3, texts):
    """A pipe gets the lines as they are, whatever COLUMNS says."""
    out, status, _, err = run_case(rv3, write_diar(WRAP_DIAR), ['20.3.2003'],
                                   COLUMNS='20')
    expected = boxes((UNDATED, WRAP_DIAR.split('\r\n')[0]), (UNDATED, 'Krátký  řádek '))
    if status != 0 or err or not out.endswith(expected) or \
            not re.search(r'\n[^\n]{80}', out):
        return [f'status {status}, standard error {err!r}\n{out}']
    return []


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
        'invalid_parameter': refused_case(['x']),
        # Parameters come in the locale's character set and are read as
        # Windows-1250: the box shows what was typed, and "?" for what the
        # code page lacks.
        'invalid_parameter_in_utf8': refused_case(['zítra', 'Šípková']),
        'invalid_parameter_beyond_the_code_page': refused_case(
            ['→', 'dort\U0001F382', 'ĉ'], shown='? dort? ?'),
        'invalid_parameter_in_latin2': refused_case(
            ['zítra', 'Šípková'], charset='iso8859-2', LC_ALL='cs_CZ.ISO-8859-2'),
        # The program's own options; any other parameter that begins with
        # "-" is no date, and after a date an option is not read.
        'version': output_case(None, ['--version'], 0, f'rv3 (Ranovka 2003) {RELEASE}\n'),
        'version_before_a_date': output_case(None, ['--version', '20.3.2003'], 0,
                                             f'rv3 (Ranovka 2003) {RELEASE}\n'),
        'date_that_begins_with_minus': refused_case(['-1.1.2003']),
        'another_option': refused_case(['-v']),
        'option_misspelt': refused_case(['--Help']),
        'double_dash_and_a_date': refused_case(['--', '20.3.2003']),
        # A date that names no day in its year is refused by this edition,
        # before any hand-over; a day of another year goes to its edition.
        'day_2003_lacks': refused_case(['29.2.2003']),
        'day_another_year_lacks': refused_case(['31.2.2027'], 2027),
        'leap_day_of_a_common_year': refused_case(['29.2.2027']),
        'day_that_wraps': refused_case(['257.1.']),
        'iso_date': refused_case(['2027-12-24']),
        'leap_day_handed_over': edition_case(['29.2.2028'], '[29.2.2028]', 2028),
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
        # The user's file is opened as the current folder's is: what is no
        # regular file is not waited for there either, and one here that
        # is none is passed over for the user's.
        'reminders_of_the_user_a_pipe_without_writer': output_case(
            in_folder('config/ranovka', diar_fifo), ['20.3.2003'], 0, march20),
        'reminders_of_the_user_a_link_to_dev_zero': output_case(
            in_folder('config/ranovka', diar_link('/dev/zero')), ['20.3.2003'], 0, march20),
        **{f'reminders_of_the_user_past_{what}': output_case(
            set_up(here, write_diar('Call home\n', 'config/ranovka')), ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((UNDATED, 'Call home')))
           for what, here in (('a_pipe', diar_fifo),
                              ('a_link_to_dev_zero', diar_link('/dev/zero')))},
        'diar_a_pipe_without_writer': output_case(diar_fifo, ['20.3.2003'], 0, march20),
        'diar_a_pipe_that_stays_empty': output_case(diar_fifo_held, ['20.3.2003'], 0, march20),
        'diar_a_link_to_dev_zero': output_case(diar_link('/dev/zero'), ['20.3.2003'], 0,
                                               march20),
        'diar_a_link_to_a_file': output_case(
            diar_link_to_a_file, ['20.3.2003'], 0,
            lambda texts: march20(texts) + boxes((UNDATED, 'Call home'))),
        'diar_grows_while_read': check_file_grown,
        'no_edition_offer_then_reminders': output_case(
            write_diar('Call home\n'), ['1.1.2004'], 0,
            boxes((caption(), home), (UNDATED, 'Call home'))),
        'edition_started': edition_case(['1.1.2004', '+', '@12'], '[1.1.2004][+][@12]'),
        # The parameters as they stood: an empty one keeps its place.
        'edition_started_empty_parameter': edition_case(['1.1.2004', '', 'x'],
                                                        '[1.1.2004][][x]'),
        'edition_started_without_parameters': edition_case([], '',
                                                           datetime.date.today().year),
        'edition_started_lone_plus': edition_case(['+'], '', datetime.date.today().year),
        # The tokens as they are, whatever they and the program's folder
        # hold: nothing is joined and cut again.
        'edition_started_quotes_and_blanks': edition_case(
            ['1.1.2004', 'x "y z"', 'a  b', '', "'c'"], '[1.1.2004][x "y z"][a  b][][\'c\']',
            place='a "b" \'c\''),
        'edition_takes_the_run_over': check_edition_takes_the_run,
        # The edition of that year is this program again: handed the run,
        # it hands it on no further, but offers the home page.
        **{f'edition_is_this_program_{how}': output_case(
            edition_of_this_program(2004, how), ['1.1.2004'], 0,
            boxes((caption(), home), (UNDATED, 'Call home'))) for how in ('linked', 'copied')},
        'handed_over_mark_not_passed_on': check_mark_not_passed_on,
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
        'wrapped_at_the_terminal_width': wrap_case(20, None, WRAP_DIAR, WRAPPED_AT_20),
        'width_from_columns': wrap_case(0, {'COLUMNS': '20'}, WRAP_DIAR, WRAPPED_AT_20),
        'width_80_by_default': wrap_case(
            0, None, WORDS + '\r\n',
            boxes((UNDATED, ' '.join(['slovo'] * 13) + '\n' + ' '.join(['slovo'] * 7)))),
        'width_80_for_columns_not_a_number': wrap_case(
            0, {'COLUMNS': '20x'}, WORDS + '\r\n',
            boxes((UNDATED, ' '.join(['slovo'] * 13) + '\n' + ' '.join(['slovo'] * 7)))),
        'terminal_width_before_columns': wrap_case(20, {'COLUMNS': '80'}, WRAP_DIAR,
                                                   WRAPPED_AT_20),
        'texts_on_a_narrow_terminal': check_texts_on_a_narrow_terminal,
        'refused_on_a_narrow_terminal': check_refused_on_a_narrow_terminal,
        'pipe_not_wrapped': check_pipe_unwrapped,
        'offer_answered_yes_on_a_terminal': terminal_offer_case('a', True),
        'offer_answered_no_on_a_terminal': terminal_offer_case('n', False),
        # The real editions beside each other: rv27 gives the leap day to
        # rv28, rv28 gives 2027 back, rv3 and rv28 hand over both ways.
        'hand_over_2027_to_2028_leap_day': hand_over_case(2027, ['29.2.2028'], 2028,
                                                          '29.2.2028'),
        'hand_over_2028_to_2027': hand_over_case(2028, ['20.3.2027'], 2027, '20.3.2027'),
        'hand_over_2003_to_2028': hand_over_case(2003, ['24.12.2028', '+'], 2028,
                                                 '24.12.2028', one_box=True),
        'hand_over_2028_to_2003': hand_over_case(2028, ['31.12.03'], 2003, '31.12.2003'),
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
    failures = skipped = 0
    for name in names:
        faults = table[name](rv3, texts)
        if faults == SKIPPED:
            print(f'skip {name}: an edition it needs is not built beside {rv3}')
            skipped += 1
            continue
        print(('FAIL ' if faults else 'ok   ') + name)
        for fault in faults:
            print(fault)
        failures += bool(faults)
    if failures:
        return 1
    return SKIPPED if skipped == len(names) else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
