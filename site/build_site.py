#!/usr/bin/python3
"""Builds the program's home page, a folder of static files.

Usage: build_site.py TEXT_FOLDERS RELEASE_DIR GUIDE HOME_PAGE EDITIONS OUT_DIR

TEXT_FOLDERS holds a folder of month files per year (texts/data); each
year with all twelve months gets its pages.  RELEASE_DIR holds the
release files (the installer, the ZIP, the Debian packages), which are
copied to OUT_DIR/download with SHA256SUMS beside them.  GUIDE is the
user guide as the release build wrote it (UTF-8), HOME_PAGE the address
the programs send their users to, where OUT_DIR is to be published, and
EDITIONS the release build's editions as its build-facts.sh names them
("2003:RV3.EXE 2027:RV27.EXE"): what the installer holds.

What OUT_DIR then holds:
  index.html          today's texts (a small script picks them), the downloads
  YEAR/index.html     the year's calendar
  YEAR/MM-DD.html     one day's two texts, as the program shows them
  YEAR/texts.js       the year's texts for the front page's script
  YEAR.ics            an iCalendar feed, one all-day event a day
  navod.html          the user guide
  download/           the release files and SHA256SUMS

Every link is relative, and nothing is loaded from another host.  The
same inputs give the same bytes: the feeds' time stamps are the commit's
(SOURCE_DATE_EPOCH).
"""

import datetime
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'texts'))
import gen_table  # noqa: E402
import icalendar  # noqa: E402
import jinja2  # noqa: E402

MONTHS = ['Leden', 'Únor', 'Březen', 'Duben', 'Květen', 'Červen', 'Červenec',
          'Srpen', 'Září', 'Říjen', 'Listopad', 'Prosinec']
# The genitive, as a date is read out: "24. prosince 2027".
MONTHS_OF = ['ledna', 'února', 'března', 'dubna', 'května', 'června',
             'července', 'srpna', 'září', 'října', 'listopadu', 'prosince']
WEEKDAYS = ['Po', 'Út', 'St', 'Čt', 'Pá', 'So', 'Ne']

# What each release file is, by its name.
KINDS = [
    (re.compile(r'ranovka-setup-.*\.exe'), 'Instalační program pro Windows',
     re.compile(r'RV\d*\.EXE')),
    (re.compile(r'ranovka-[\d-]+-.*\.zip'), 'Balíček ZIP pro Windows, bez instalace',
     re.compile(r'RV\d*\.EXE')),
    (re.compile(r'ranovka-gtk_.*\.deb'), 'Balíček pro Debian a Ubuntu: okénka na ploše',
     re.compile(r'rv\d*-gtk')),
    (re.compile(r'ranovka_.*\.deb'), 'Balíček pro Debian a Ubuntu: terminál',
     re.compile(r'rv\d*')),
]


def caption(day, month, year):
    """The caption of the program's boxes for a given date."""
    return f'Tarvo {day}.{month}.{year}'


def shown_text(t):
    """The text as the program holds it: blanks in the reference no-break."""
    return gen_table.encode_text(t).decode('cp1250')


def read_years(text_folders):
    """{year: {(month, day): (SZ text, NZ text)}} for the complete years."""
    years = {}
    for name in sorted(os.listdir(text_folders)):
        folder = os.path.join(text_folders, name)
        if not (name.isdigit() and os.path.isdir(folder)):
            continue
        if not all(os.path.exists(os.path.join(folder, f'{m:02d}.txt')) for m in range(1, 13)):
            continue
        texts, faults, _ = gen_table.read_year(folder)
        if faults:
            sys.exit('\n'.join(faults))
        days = {}
        for t in texts:
            days.setdefault((t.month, t.day), {})[t.kind] = shown_text(t)
        years[int(name)] = {k: (v['SZ'], v['NZ']) for k, v in days.items()}
    return years


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for chunk in iter(lambda: f.read(1 << 20), b''):
            h.update(chunk)
    return h.hexdigest()


def archive_members(path):
    """The file names an archive holds, without folders."""
    if path.endswith('.zip'):
        with zipfile.ZipFile(path) as z:
            return [os.path.basename(n) for n in z.namelist()]
    if path.endswith('.deb'):
        out = subprocess.run(['dpkg-deb', '--fsys-tarfile', path], check=True,
                             capture_output=True).stdout
        listing = subprocess.run(['tar', '-t'], input=out, check=True,
                                 capture_output=True).stdout.decode()
        return [os.path.basename(n) for n in listing.split('\n')
                if re.match(r'\./usr/(bin|games)/', n)]
    return []


def size_text(size):
    """A size as a Czech reader writes it: "1,4 MB", "380 kB"."""
    if size >= 1000 * 1000:
        return f'{size / 1e6:.1f} MB'.replace('.', ',')
    return f'{max(1, round(size / 1000))} kB'


def downloads(release_dir, installer_editions, out_dir):
    """Copies the release files; returns their rows for the page."""
    names = sorted(os.listdir(release_dir))
    rows = []
    target = os.path.join(out_dir, 'download')
    os.makedirs(target, exist_ok=True)
    for pattern, what, programs in KINDS:
        for name in names:
            path = os.path.join(release_dir, name)
            if not pattern.fullmatch(name) or any(r['name'] == name for r in rows):
                continue
            editions = sorted((m for m in archive_members(path) if programs.fullmatch(m)),
                              key=lambda m: int(re.sub(r'\D', '', m) or 1))
            if name.endswith('.exe'):
                # NSIS keeps its files in a format of its own: the
                # installer holds the editions its build made.
                editions = installer_editions
            shutil.copyfile(path, os.path.join(target, name))
            size = os.path.getsize(path)
            rows.append(dict(name=name, what=what, editions=editions, size=size,
                             size_text=size_text(size), sha256=sha256(path)))
    if not rows:
        sys.exit(f'{release_dir}: no release files')
    with open(os.path.join(target, 'SHA256SUMS'), 'w', encoding='ascii', newline='\n') as f:
        f.writelines(f'{r["sha256"]}  {r["name"]}\n' for r in rows)
    return rows


def guide_blocks(text):
    """The guide's plain text as blocks for its page: headings,
    paragraphs, lists, terms with their descriptions and set lines."""
    lines = text.split('\n')
    blocks, i = [], 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        block = []
        while i < len(lines) and lines[i].strip():
            block.append(lines[i])
            i += 1
        if len(block) == 2 and re.fullmatch(r'=+', block[1]):
            blocks.append(('h1', block[0]))
        elif len(block) == 2 and re.fullmatch(r'-+', block[1]):
            blocks.append(('h2', block[0].capitalize()))
        elif block[0].startswith('- '):
            items = []
            for line in block:
                if line.startswith('- '):
                    items.append(line[2:])
                else:
                    items[-1] += ' ' + line.strip()
            blocks.append(('ul', items))
        elif not block[0].startswith(' ') and all(b.startswith('    ') for b in block[1:]) \
                and len(block) > 1:
            blocks.append(('dl', (block[0], ' '.join(b.strip() for b in block[1:]))))
        elif all(b.startswith('  ') for b in block):
            indent = min(len(b) - len(b.lstrip()) for b in block)
            blocks.append(('pre', '\n'.join(b[indent:] for b in block)))
        else:
            blocks.append(('p', ' '.join(b.strip() for b in block)))
    return blocks


def month_weeks(year, month):
    """The weeks of a month for a calendar, Monday first; None pads."""
    first = datetime.date(year, month, 1)
    days = gen_table.month_days(year)[month - 1]
    cells = [None] * first.weekday() + list(range(1, days + 1))
    cells += [None] * (-len(cells) % 7)
    return [cells[i:i + 7] for i in range(0, len(cells), 7)]


def day_name(date):
    return f'{date.day}. {MONTHS_OF[date.month - 1]} {date.year}'


def write(path, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        f.write(content)


def feed(year, days, home, stamp):
    """The year's iCalendar feed."""
    cal = icalendar.Calendar()
    cal.add('prodid', f'-//Ranovka//Ranovka {year}//CS')
    cal.add('version', '2.0')
    cal.add('calscale', 'GREGORIAN')
    cal.add('x-wr-calname', f'Ranovka {year}')
    host = re.sub(r'^https?://([^/]+).*', r'\1', home)
    for (month, day), (old, new) in sorted(days.items()):
        date = datetime.date(year, month, day)
        event = icalendar.Event()
        event.add('uid', f'{date:%Y%m%d}-texty@{host}')
        event.add('dtstamp', stamp)
        event.add('dtstart', date)
        event.add('dtend', date + datetime.timedelta(days=1))
        event.add('summary', caption(day, month, year))
        event.add('description', f'SZ: {old}\nNZ: {new}')
        event.add('url', f'{home}{year}/{month:02d}-{day:02d}.html')
        event.add('transp', 'TRANSPARENT')
        cal.add_component(event)
    return cal.to_ical()


def main(argv):
    if len(argv) != 7:
        print(__doc__.split('\n\n')[1], file=sys.stderr)
        return 2
    text_folders, release_dir, guide, home, editions, out_dir = argv[1:]
    installer_editions = [e.split(':', 1)[1] for e in editions.split()]
    years = read_years(text_folders)
    if not years:
        sys.exit(f'{text_folders}: no year has all twelve months')
    if os.path.isdir(out_dir):
        shutil.rmtree(out_dir)
    os.makedirs(out_dir)
    stamp = datetime.datetime.fromtimestamp(int(os.environ.get('SOURCE_DATE_EPOCH', '0')),
                                            datetime.timezone.utc)
    env = jinja2.Environment(loader=jinja2.FileSystemLoader(os.path.join(HERE, 'templates')),
                             autoescape=True, trim_blocks=True, lstrip_blocks=True,
                             undefined=jinja2.StrictUndefined, keep_trailing_newline=True)
    common = dict(years=sorted(years), home=home)

    rows = downloads(release_dir, installer_editions, out_dir)
    with open(guide, encoding='utf-8') as f:
        guide_text = f.read()
    write(os.path.join(out_dir, 'index.html'),
          env.get_template('index.html').render(root='', downloads=rows, **common))
    write(os.path.join(out_dir, 'navod.html'),
          env.get_template('guide.html').render(root='', blocks=guide_blocks(guide_text),
                                                **common))
    for name in ('style.css', 'today.js'):
        shutil.copyfile(os.path.join(HERE, 'static', name), os.path.join(out_dir, name))
    # The program's own icon, drawn in resources/.  PNG without dates.
    subprocess.run(['convert', os.path.join(os.path.dirname(HERE), 'resources', 'icon32.xpm'),
                    '-strip', '-define', 'png:exclude-chunks=date,time',
                    os.path.join(out_dir, 'icon.png')], check=True)

    for year, days in years.items():
        folder = os.path.join(out_dir, str(year))
        months = [dict(name=MONTHS[m - 1], number=m, weeks=month_weeks(year, m))
                  for m in range(1, 13)]
        write(os.path.join(folder, 'index.html'),
              env.get_template('year.html').render(root='../', year=year, months=months,
                                                   weekdays=WEEKDAYS, **common))
        order = sorted(days)
        for i, (month, day) in enumerate(order):
            date = datetime.date(year, month, day)
            before = after = None
            if i > 0:
                before = (f'{order[i - 1][0]:02d}-{order[i - 1][1]:02d}.html',
                          day_name(date - datetime.timedelta(days=1)))
            if i + 1 < len(order):
                after = (f'{order[i + 1][0]:02d}-{order[i + 1][1]:02d}.html',
                         day_name(date + datetime.timedelta(days=1)))
            write(os.path.join(folder, f'{month:02d}-{day:02d}.html'),
                  env.get_template('day.html').render(
                      root='../', year=year, caption=caption(day, month, year),
                      name=day_name(date), texts=days[(month, day)],
                      before=before, after=after, **common))
        table = [[list(days[(m, d)]) for d in range(1, gen_table.month_days(year)[m - 1] + 1)]
                 for m in range(1, 13)]
        write(os.path.join(folder, 'texts.js'),
              '// The daily texts of %d: [month][day] -> [SZ, NZ].\n'
              'window.RanovkaTexts = window.RanovkaTexts || {};\n'
              'window.RanovkaTexts[%d] = %s;\n'
              % (year, year, json.dumps(table, ensure_ascii=False, separators=(',', ':'))))
        with open(os.path.join(out_dir, f'{year}.ics'), 'wb') as f:
            f.write(feed(year, days, home, stamp))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
