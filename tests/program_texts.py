"""What the program shows, as the tests that run it expect it: the Czech
strings of its boxes, the day's texts as read from the month files, and
the forms Notepad saves a text file in.

Written apart from the program and from the generator of its text table,
so that a fault in either shows.  The tests that run rv3 or RV3.EXE
import it from tests/.
"""

import os
import re

UNDATED = '[uzel na kapesníku]'
WEEKDAY_CODES = ['NE', 'PO', 'UT', 'ST', 'CT', 'PA', 'SO']
WEEKDAY_NAMES = ['Neděle', 'Pondělí', 'Úterý', 'Středa', 'Čtvrtek', 'Pátek',
                 'Sobota']
INVALID_PARAMETER = 'Neplatný parametr:  '   # then the parameter text
NOT_OPENED = 'Webovou stránku programu se bohužel nepovedlo otevřít…'
# The release, major and minor, as --version, the guide and the packages
# give it.
RELEASE = '1.11'


def edition_file_name(year, windows=True):
    """The file name of the edition of year, as the tests expect it: RV.EXE
    for 2001, then RV and the year less 2000 (RV4.EXE); on a terminal the
    same in lower case without suffix (rv, rv4)."""
    name = 'RV' if year == 2001 else f'RV{year - 2000}'
    return name + '.EXE' if windows else name.lower()


def caption(year=2003):
    """The caption of the program's own boxes."""
    return f'Ranovka {year}'


def offer(home, year=2003, line_end='\r'):
    """The text of the home-page offer.  Its two line ends are carriage
    returns, which the terminal build prints as line feeds."""
    return (f'Tato verze programu obsahuje pouze texty pro rok {year}. Podívejte '
            f'se prosím na stránku {home} po aktuálnější verzi…{2 * line_end}'
            'Mám zkusit stránku rovnou otevřít?')


def complete_years(text_folders):
    """The years, oldest first, whose twelve month files are in their
    folder of text_folders (texts/data/2027/01.txt ... 12.txt): those
    that have an edition."""
    years = []
    for name in os.listdir(text_folders):
        folder = os.path.join(text_folders, name)
        if name.isdigit() and int(name) >= 2001 and all(
                os.path.isfile(os.path.join(folder, f'{m:02d}.txt')) for m in range(1, 13)):
            years.append(int(name))
    return sorted(years)


def read_texts(folder):
    """{(month, day): (old, new)} from the month files in folder, with the
    blanks of each closing reference made no-break spaces, as the program
    holds them."""
    texts = {}
    line_form = re.compile(r'(\d+) (SZ|NZ) (.+)')
    for month in range(1, 13):
        with open(os.path.join(folder, f'{month:02}.txt'), encoding='utf-8') as f:
            for line in f:
                m = line_form.fullmatch(line.rstrip('\n'))
                if not m:
                    continue
                day, kind, text = int(m.group(1)), m.group(2), m.group(3)
                ref = text.rindex('(')
                text = text[:ref] + text[ref:].replace(' ', '\u00a0')
                pair = texts.setdefault((month, day), ['', ''])
                pair[0 if kind == 'SZ' else 1] = text
    return {day: tuple(pair) for day, pair in texts.items()}


# The forms in which Notepad saves a text: "ANSI" (Windows-1250 on a Czech
# Windows), UTF-8 without and with the byte-order mark, and UTF-16
# ("Unicode") in both byte orders.
SAVED_AS = {
    'ansi': lambda text: text.encode('cp1250'),
    'utf8': lambda text: text.encode('utf-8'),
    'utf8_bom': lambda text: b'\xef\xbb\xbf' + text.encode('utf-8'),
    'utf16le': lambda text: b'\xff\xfe' + text.encode('utf-16-le'),
    'utf16be': lambda text: b'\xfe\xff' + text.encode('utf-16-be'),
}
