#!/usr/bin/python3
"""tools/setup.sh when another package manager holds apt's locks.

Usage: setup_test.py SOURCE_DIR CASE...
       setup_test.py --list

Each case runs "tools/setup.sh native" with stand-ins for dpkg-query
(nothing is installed), apt-get, sudo and sleep first on PATH, and checks
its exit status and output: it waits while apt-get fails on a lock, with
one message, tries no more after any other failure, gives up after its
time, and writes nothing at all on standard output, where the output of
the program that tools/run.sh runs after it goes.  CTest runs each case
as a test of its own (setup.CASE).
"""

import os
import shutil
import subprocess
import sys
import tempfile

LOCKED = 'E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)'
WAITING = 'setup: waiting for another package manager to finish'

# apt-get as a shell script: "update" fails on the lock as often as the
# file "locked" says (always for "always"), or with another error when
# the file "broken" exists; every call is recorded in "calls".
APT_GET = r'''#!/bin/sh
echo "$*" >> "$STUBS/calls"
case " $* " in
*" update "*)
  left=$(cat "$STUBS/locked")
  if [ "$left" = always ] || [ "$left" -gt 0 ]; then
    [ "$left" = always ] || echo $((left - 1)) > "$STUBS/locked"
    echo "Reading package lists..."
    echo "LOCKED" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
  fi
  if [ -e "$STUBS/broken" ]; then
    echo "E: The repository is not signed." >&2
    exit 100
  fi
  echo "Hit:1 http://deb.debian.org/debian bookworm InRelease"
  echo "Reading package lists..." ;;
*" install "*)
  echo "Setting up cmake ..." ;;
esac
'''.replace('LOCKED', LOCKED)

STUBS = {
    'apt-get': APT_GET,
    'dpkg-query': '#!/bin/sh\nexit 1\n',
    'sudo': '#!/bin/sh\nexec "$@"\n',
    'sleep': '#!/bin/sh\necho "$1" >> "$STUBS/slept"\n',
}


def run_setup(source, locked, broken=False):
    """(status, standard output, standard error, apt-get's calls, sleeps)."""
    stubs = tempfile.mkdtemp(prefix='rv3-setup-')
    try:
        for name, text in STUBS.items():
            with open(os.path.join(stubs, name), 'w') as f:
                f.write(text)
            os.chmod(os.path.join(stubs, name), 0o755)
        with open(os.path.join(stubs, 'locked'), 'w') as f:
            f.write(f'{locked}\n')
        if broken:
            open(os.path.join(stubs, 'broken'), 'w').close()
        env = dict(os.environ, PATH=stubs + os.pathsep + os.environ['PATH'], STUBS=stubs)
        done = subprocess.run([os.path.join(source, 'tools', 'setup.sh'), 'native'],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, timeout=120)

        def lines(name):
            path = os.path.join(stubs, name)
            return open(path).read().splitlines() if os.path.exists(path) else []
        return done.returncode, done.stdout, done.stderr, lines('calls'), lines('slept')
    finally:
        shutil.rmtree(stubs, ignore_errors=True)


def check_waits(source):
    """The lists' lock held for two tries: one message, then the install,
    which waits for the database's lock by itself."""
    status, out, err, calls, slept = run_setup(source, 2)
    faults = []
    if status != 0 or out:
        faults.append(f'status {status}, standard output {out!r}')
    if err.count(WAITING) != 1 or 'E: Could not get lock' in err:
        faults.append('not one message for the wait, or the lock errors shown')
    if 'Hit:1 http://deb.debian.org' not in err or 'Setting up cmake' not in err:
        faults.append("apt-get's progress is not on standard error")
    updates = [c for c in calls if c.endswith(' update')]
    installs = [c for c in calls if ' install ' in c]
    if len(updates) != 3 or len(installs) != 1 or len(slept) != 2:
        faults.append(f'{len(updates)} updates, {len(installs)} installs, slept {slept}')
    if installs and not installs[0].startswith('-q -o DPkg::Lock::Timeout=900 install -y '
                                               '--no-install-recommends cmake '):
        faults.append(f'installed with {installs[0]!r}')
    return [f'{fault}\n--- standard error\n{err}' for fault in faults]


def check_other_failure(source):
    """A failure that is not a lock is told at once, and nothing installed."""
    status, out, err, calls, slept = run_setup(source, 0, broken=True)
    if status == 0 or out or WAITING in err or 'E: The repository is not signed.' not in err \
            or len(calls) != 1 or slept:
        return [f'status {status}, calls {calls}, slept {slept}\n{err}']
    return []


def check_gives_up(source):
    """A lock that is never let go of: setup gives up after its time, and
    says so with apt-get's words for it."""
    status, out, err, calls, slept = run_setup(source, 'always')
    if status == 0 or out or err.count(WAITING) != 1 or \
            'still holds its lock after 900 s' not in err or LOCKED not in err or \
            sum(int(s) for s in slept) != 900 or any(' install ' in c for c in calls):
        return [f'status {status}, {len(calls)} calls, slept {len(slept)} times\n{err[-2000:]}']
    return []


CASES = {
    'waits_for_the_lists_lock': check_waits,
    'other_failure_told_at_once': check_other_failure,
    'gives_up_after_the_wait': check_gives_up,
}


def main(argv):
    if argv[1:] == ['--list']:
        print('\n'.join(CASES))
        return 0
    if len(argv) < 3 or any(name not in CASES for name in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    failures = 0
    for name in argv[2:]:
        faults = CASES[name](argv[1])
        print(('FAIL ' if faults else 'ok   ') + name)
        for fault in faults:
            print(fault)
        failures += bool(faults)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
