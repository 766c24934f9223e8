#!/usr/bin/python3
"""Times rv3 over hostile reminder files and takes its peak memory, for
bench/run.sh: a file of 100 MB, 1 GiB and 4 GiB that is nearly all one
line (sparse, its zero bytes take no disk), one line of 100 MB of text, a
pipe without a writer, a pipe whose writer writes nothing, and a link to
/dev/zero, each beside no file at all.

Usage: hostile.py RV3 PEAK_RSS FOLDER

Each case is laid out as FOLDER/NAME/DIAR.TXT and run as
"peak_rss rv3 20.3.2003" in that folder, a few times (once more first,
not counted), which is also its configuration folder, with no ranovka/
in it: the user's own reminders stay out.  The wall time is taken
around each run.  One line is
printed per case:

  NAME BYTES RUNS MEAN_MS PEAK_KIB

BYTES is the file's size (0 for what is no file).  A run that does not
end within 60 s, or ends with another status than 0, stops the bench.
"""

import os
import shutil
import subprocess
import sys
import time

DATE = '20.3.2003'
MB = 1 << 20


def sparse(size):
    """A line, one of size zero bytes, a line."""
    def write(path):
        with open(path, 'wb') as f:
            f.write(b'Zavolat dom\xf9\r\n')
            f.seek(size, os.SEEK_CUR)
            f.write(b'\r\nNa konci\r\n')
    return write


def one_line(size):
    def write(path):
        with open(path, 'wb') as f:
            chunk = b'x' * MB
            for _ in range(size // MB):
                f.write(chunk)
    return write


def fifo(path):
    os.mkfifo(path)


def held_fifo(path):
    os.mkfifo(path)
    return open(path, 'r+b', buffering=0)  # reads and writes: waits for neither end


def dev_zero(path):
    os.symlink('/dev/zero', path)


# (name, lay-out or None for no file, counted runs)
CASES = [
    ('no_file', None, 20),
    ('sparse_100mb', sparse(100 * MB), 10),
    ('sparse_1gib', sparse(1 << 30), 3),
    ('sparse_4gib', sparse(4 << 30), 3),
    ('one_line_100mb', one_line(100 * MB), 10),
    ('pipe_without_writer', fifo, 20),
    ('pipe_that_stays_empty', held_fifo, 20),
    ('link_to_dev_zero', dev_zero, 20),
]


def run(rv3, peak_rss, folder):
    """(seconds, peak KiB) of one run."""
    started = time.monotonic()
    done = subprocess.run([peak_rss, rv3, DATE], cwd=folder, stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60,
                          env=dict(os.environ, LC_ALL='C.UTF-8', XDG_CONFIG_HOME=folder))
    seconds = time.monotonic() - started
    err = done.stderr.decode(errors='replace')
    if done.returncode != 0:
        raise SystemExit(f'hostile.py: rv3 in {folder}: status {done.returncode}\n{err}')
    peak = [int(line.split()[1]) for line in err.splitlines()
            if line.startswith('peak_rss_kib ')]
    return seconds, peak[-1]


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    rv3, peak_rss, base = (os.path.abspath(a) for a in argv[1:])
    for name, lay_out, runs in CASES:
        folder = os.path.join(base, name)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        path = os.path.join(folder, 'DIAR.TXT')
        holder = lay_out(path) if lay_out else None
        try:
            size = os.path.getsize(path) if os.path.isfile(path) and \
                not os.path.islink(path) else 0
            run(rv3, peak_rss, folder)  # warm-up: the file into the page cache
            results = [run(rv3, peak_rss, folder) for _ in range(runs)]
        finally:
            if holder:
                holder.close()
            shutil.rmtree(folder, ignore_errors=True)
        mean = sum(seconds for seconds, _ in results) / runs * 1000
        peak = max(kib for _, kib in results)
        print(f'{name} {size} {runs} {mean:.2f} {peak}', flush=True)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
