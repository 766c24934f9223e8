#!/usr/bin/python3
"""Editions of other years, built from one source tree for the terminal.

Usage: build_test.py SOURCE_DIR WORK_DIR

Writes test texts for 2001, 2003, 2027 and 2099 (a year of each kind of
name) into WORK_DIR, configures and builds the tree with RV_EDITIONS=ALL
over them, and checks each program's file name and its own boxes, the
hand-over from rv3 to rv27, the install (a manual page for each edition,
English and Czech), and the configurations that must be refused, each
with a message that names what is missing.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from program_texts import INVALID_PARAMETER, caption, offer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
YEARS = {2001: 'rv', 2003: 'rv3', 2027: 'rv27', 2099: 'rv99'}
NBSP = '\u00a0'

faults = []


def fault(message):
    faults.append(message)
    print('FAIL ' + message)


def configure(source, build, *options):
    shutil.rmtree(build, ignore_errors=True)
    return subprocess.run(['cmake', '-S', source, '-B', build, '-G', 'Ninja',
                           '-DCMAKE_BUILD_TYPE=Release', '-DRV3_TESTS=OFF', *options],
                          capture_output=True, text=True)


def run(program, folder, *args):
    done = subprocess.run([program, *args], cwd=folder, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=30,
                          env=dict(os.environ, LC_ALL='C.UTF-8'))
    return done.stdout.decode('utf-8', 'replace'), done.returncode


def offer_start(year):
    """The offer's box as printed, up to its home page."""
    return f'{caption(year)}\n' + offer('\0', year).split('\0')[0]


def main(argv):
    source, work = argv[1], argv[2]
    texts = os.path.join(work, 'texts')
    shutil.rmtree(work, ignore_errors=True)
    for year in YEARS:
        subprocess.run([sys.executable, os.path.join(HERE, '..', 'texts', 'fixture_year.py'),
                        os.path.join(texts, str(year))], check=True)
    build = os.path.join(work, 'build')
    done = configure(source, build, f'-DRV_TEXT_FOLDERS={texts}', '-DRV_EDITIONS=ALL')
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        return 1
    done = subprocess.run(['cmake', '--build', build], capture_output=True, text=True)
    if done.returncode != 0:
        print(done.stdout + done.stderr)
        return 1

    # Each edition's name, caption and offer follow its year.
    folder = os.path.join(work, 'run')
    os.mkdir(folder)
    for year, name in YEARS.items():
        program = os.path.join(build, name)
        if not os.path.isfile(program):
            fault(f'the edition of {year} is not {name}: {sorted(os.listdir(build))}')
            continue
        out, status = run(program, folder, 'x')
        if (out, status) != (f'{caption(year)}\n{INVALID_PARAMETER}x\n\n', 0):
            fault(f'{name} x: status {status}, {out!r}')
        out, status = run(program, folder, '1.1.2005')
        if status != 0 or not out.startswith(offer_start(year)):
            fault(f'{name} 1.1.2005: status {status}, {out!r}')
        # It names itself and its year, not rv3's.
        out, status = run(program, folder, '--version')
        if status != 0 or not out.startswith(f'{name} (Ranovka {year}) '):
            fault(f'{name} --version: status {status}, {out!r}')
        out, status = run(program, folder, '--help')
        if status != 0 or not out.startswith(f'Použití: {name} [') or \
                f'texty dne roku {year},' not in out:
            fault(f'{name} --help: status {status}, {out!r}')
        print(f'ok   {name}')

    # Installed, every edition has its manual page, in English and in
    # Czech: rv3's, which covers them all.
    prefix = os.path.join(work, 'prefix')
    before = len(faults)
    done = subprocess.run(['cmake', '--install', build, '--prefix', prefix],
                          capture_output=True, text=True)
    if done.returncode != 0:
        fault(f'cmake --install: {done.stdout + done.stderr}')
    for name in YEARS.values():
        for folder_, locale, heading in (('man1', 'C.UTF-8', 'NAME'),
                                         ('cs/man1', 'cs_CZ.UTF-8', 'JMÉNO')):
            # MANPATH, not -M: man looks into the locale's cs/ only then.
            page = subprocess.run(['man', name], capture_output=True, text=True,
                                  env=dict(os.environ, LC_ALL=locale, MANWIDTH='80',
                                           MANPATH=os.path.join(prefix, 'share', 'man')))
            installed = os.path.isfile(os.path.join(prefix, 'share', 'man', folder_, name + '.1'))
            if not installed or heading not in page.stdout.split('\n')[2:3]:
                fault(f'man {name} under {locale}: status {page.returncode}, '
                      f'{(page.stdout + page.stderr)[:200]!r}')
    if len(faults) == before:
        print('ok   manual pages of every edition')

    # rv3 hands a date of 2027 to rv27 beside it, with the parameters as
    # they stood (one box); rv27 hands 2003 back.
    for name in ('rv3', 'rv27'):
        shutil.copy(os.path.join(build, name), folder)
    for program, args, first, texts_of in [
            ('rv3', ['1.1.2027', '+'], 'Tarvo 1.1.2027', '1.1.2027'),
            ('rv27', ['29.2.2003'], None, None),  # no such day in 2003: two empty boxes
            ('rv27', ['28.2.2003'], 'Tarvo 28.2.2003 SZ', '28.2.2003')]:
        out, status = run(os.path.join(folder, program), folder, *args)
        day, month, year = texts_of.split('.') if texts_of else ('', '', '')
        if first is None:
            expected = 'Tarvo 29.2.2003 SZ\n\n\nTarvo 29.2.2003 NZ\n\n\n'
            good = out == expected
        else:
            text = f'Zkušební text SZ na den {texts_of}. (Ž{NBSP}{month},{day})'
            good = out.startswith(f'{first}\n{text}\n')
        if status != 0 or not good:
            fault(f'{program} {" ".join(args)}: status {status}, {out!r}')
        else:
            print(f'ok   {program} {" ".join(args)}')

    # Refused: each message names the year or the folder at fault.
    os.makedirs(os.path.join(texts, '2097'))
    shutil.copy(os.path.join(texts, '2027', '01.txt'), os.path.join(texts, '2097'))
    refused = os.path.join(work, 'refused')
    for options, says in [
            (['-DRV_EDITION_YEAR=2098'], os.path.join(texts, '2098') + ' does not exist'),
            (['-DRV_EDITION_YEAR=2097'], os.path.join(texts, '2097') + ' has not the'),
            (['-DRV_EDITION_YEAR=2000'], 'RV_EDITION_YEAR must be a year from 2001 on: 2000'),
            (['-DRV_EDITION_YEAR=abc'], 'RV_EDITION_YEAR must be a year from 2001 on: abc'),
            (['-DRV_EDITIONS=2027;2098'], os.path.join(texts, '2098') + ' has not the')]:
        done = configure(source, refused, f'-DRV_TEXT_FOLDERS={texts}', *options)
        flowing = ' '.join(done.stderr.split())
        if done.returncode == 0 or ' '.join(says.split()) not in flowing:
            fault(f'{" ".join(options)}: status {done.returncode}, {done.stderr!r}')
        else:
            print(f'ok   refused {" ".join(options)}')
    # A year still being written is left out of ALL, not refused.
    done = configure(source, refused, f'-DRV_TEXT_FOLDERS={texts}', '-DRV_EDITIONS=ALL')
    if done.returncode != 0 or 'Editions: 2003 2001 2027 2099\n' not in done.stdout:
        fault(f'ALL with 2097 incomplete: {done.returncode}, {done.stdout + done.stderr!r}')

    print(f'{len(faults)} failed' if faults else 'all passed')
    if not faults:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
