#!/usr/bin/python3
"""The home page as a visitor meets it: build/site served on 127.0.0.1
and read in headless Chromium through Selenium.

Usage: test_site.py SITE_DIR TEXT_FOLDERS [unittest options]

The expected texts come from the month files through the generator's
parser, the downloads from SHA256SUMS and the files themselves.
"""

import datetime
import functools
import hashlib
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import unittest
import urllib.parse
import urllib.request

import icalendar
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

SITE, TEXTS = (sys.argv.pop(1), sys.argv.pop(1)) if __name__ == '__main__' else (None, None)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'texts'))
import gen_table  # noqa: E402


def years():
    """{year: {(month, day): (SZ, NZ)}} of the complete years, as the
    program shows the texts."""
    found = {}
    for name in sorted(os.listdir(TEXTS)):
        folder = os.path.join(TEXTS, name)
        if name.isdigit() and all(os.path.exists(os.path.join(folder, f'{m:02d}.txt'))
                                  for m in range(1, 13)):
            texts, faults, _ = gen_table.read_year(folder)
            assert not faults, faults
            days = {}
            for t in texts:
                days.setdefault((t.month, t.day), [None, None])[gen_table.KINDS.index(t.kind)] = \
                    gen_table.encode_text(t).decode('cp1250')
            found[int(name)] = {k: tuple(v) for k, v in days.items()}
    return found


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which('chromium') or '/usr/bin/chromium'
    profile = tempfile.mkdtemp(prefix='rv-chromium-')
    for flag in ('--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update',
                 '--disable-sync', '--window-size=480,1000', f'--user-data-dir={profile}'):
        options.add_argument(flag)
    # Chromium will not start as root with its sandbox; users are not root.
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        options.add_argument('--no-sandbox')
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(options=options,
                              service=Service(shutil.which('chromedriver') or '/usr/bin/chromedriver'))
    driver.set_page_load_timeout(30)
    return driver, profile


class Site(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.years = years()
        handler = functools.partial(Quiet, directory=SITE)
        cls.server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.base = f'http://127.0.0.1:{cls.server.server_address[1]}/'
        cls.driver, cls.profile = chromium()

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def setUp(self):
        self.driver.get_log('browser')  # what earlier tests left

    def tearDown(self):
        errors = [e for e in self.driver.get_log('browser') if e['level'] == 'SEVERE']
        self.assertEqual(errors, [], 'errors in the browser console')

    def open(self, path, clock=None):
        """Loads a page; with clock (a datetime) the page's Date says that
        time, set through the DevTools protocol before any script runs."""
        script = None
        if clock:
            millis = int(clock.timestamp() * 1000)
            script = self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {
                'source': '(() => { const Real = Date, at = %d;'
                          ' class Fixed extends Real {'
                          '  constructor(...a) { if (a.length) super(...a); else super(at); }'
                          '  static now() { return at; } }'
                          ' window.Date = Fixed; })();' % millis})
        try:
            self.driver.get(self.base + path)
        finally:
            if script:
                self.driver.execute_cdp_cmd('Page.removeScriptToEvaluateOnNewDocument', script)

    def boxes(self):
        return [(b.find_element(By.CLASS_NAME, 'caption').text, b.find_element(By.CLASS_NAME, 'text').text)
                for b in self.driver.find_elements(By.CSS_SELECTOR, '.box')]

    def test_downloads(self):
        self.open('index.html#download')
        section = self.driver.find_element(By.ID, 'download')
        with urllib.request.urlopen(self.base + 'download/SHA256SUMS') as r:
            sums = dict(reversed(line.split('  ')) for line in r.read().decode().splitlines())
        links = section.find_elements(By.TAG_NAME, 'a')
        names = set()
        for a in links:
            href = a.get_attribute('href')
            with self.subTest(href=href):
                self.assertTrue(href.startswith(self.base), href)
                with urllib.request.urlopen(href) as r:
                    data = r.read()
                name = urllib.parse.urlsplit(href).path.rsplit('/', 1)[1]
                if name != 'SHA256SUMS':
                    names.add(name)
                    self.assertEqual(hashlib.sha256(data).hexdigest(), sums[name])
        self.assertEqual(names, set(sums), 'every file of SHA256SUMS is offered')
        kinds = {re.sub(r'\d+(\.\d+)*', 'N', n) for n in names}
        self.assertIn('ranovka-setup-N.exe', kinds)
        # The ZIP's name gives the years of the editions inside.
        years = '-'.join(str(y) for y in sorted(self.years))
        self.assertTrue(any(re.fullmatch(rf'ranovka-{years}-\d+\.\d+\.zip', n) for n in names),
                        f'no ranovka-{years}-VERSION.zip among {sorted(names)}')
        self.assertTrue(any(n.endswith('.deb') for n in names))
        for item in section.find_elements(By.CSS_SELECTOR, 'li'):
            name = item.find_element(By.CLASS_NAME, 'name').text
            with self.subTest(name=name):
                self.assertEqual(item.find_element(By.CLASS_NAME, 'sha256').text, sums[name])
                size = int(item.find_element(By.CLASS_NAME, 'size').get_attribute('data-bytes'))
                self.assertEqual(size, os.path.getsize(os.path.join(SITE, 'download', name)))
                editions = item.find_element(By.CLASS_NAME, 'editions').text.split(', ')
                wanted = ['RV%d.EXE' % (y - 2000) for y in sorted(self.years)]
                if name.endswith('.deb'):
                    suffix = '-gtk' if name.startswith('ranovka-gtk') else ''
                    wanted = ['rv%d%s' % (y - 2000, suffix) for y in sorted(self.years)]
                self.assertEqual(editions, wanted)

    def test_day_pages(self):
        # The first and last day of each year, and one between.
        for year, days in self.years.items():
            last = max(days)
            for month, day in [(1, 1), (3, 1), last]:
                with self.subTest(year=year, month=month, day=day):
                    self.open(f'{year}/{month:02d}-{day:02d}.html')
                    caption = f'Tarvo {day}.{month}.{year}'
                    self.assertEqual(self.driver.find_element(By.TAG_NAME, 'h1').text, caption)
                    old, new = days[(month, day)]
                    # WebDriver reads a no-break space as a blank.
                    self.assertEqual(self.boxes(), [(caption + ' SZ', old.replace('\xa0', ' ')),
                                                    (caption + ' NZ', new.replace('\xa0', ' '))])
                    rels = {a.get_attribute('rel'): a.get_attribute('href')
                            for a in self.driver.find_elements(By.CSS_SELECTOR, 'nav.days a[rel]')}
                    self.assertEqual(set(rels), {'prev', 'next'} - ({'prev'} if month == day == 1 else set())
                                     - ({'next'} if (month, day) == last else set()))

    def test_leap_day(self):
        for year, days in self.years.items():
            if gen_table.is_leap(year):
                with self.subTest(year=year):
                    self.open(f'{year}/02-29.html')
                    self.assertEqual(self.boxes()[0][0], f'Tarvo 29.2.{year} SZ')
                    self.open(f'{year}/02-28.html')
                    nxt = self.driver.find_element(By.CSS_SELECTOR, 'a[rel=next]')
                    self.assertTrue(nxt.get_attribute('href').endswith('/02-29.html'))

    def wait_for_today(self):
        WebDriverWait(self.driver, 10).until(
            lambda d: d.find_elements(By.CSS_SELECTOR, '#today-texts .box, #today-texts .none'))

    def test_front_page_clock(self):
        cases = [(datetime.datetime(year, m, d, 9, 30), days[(m, d)])
                 for year, days in self.years.items() for m, d in [(1, 1), (12, 31)]]
        for clock, (old, new) in cases:
            with self.subTest(clock=clock):
                self.open('index.html', clock)
                self.wait_for_today()
                caption = f'Tarvo {clock.day}.{clock.month}.{clock.year}'
                self.assertEqual(self.boxes(), [(caption + ' SZ', old.replace('\xa0', ' ')),
                                                (caption + ' NZ', new.replace('\xa0', ' '))])

    def test_front_page_other_year(self):
        listed = sorted(self.years)
        named = ', '.join(map(str, listed[:-1])) + ' a ' + str(listed[-1]) if len(listed) > 1 else str(listed[0])
        for year in (min(listed) - 1, max(listed) + 1):
            with self.subTest(year=year):
                self.open('index.html', datetime.datetime(year, 6, 15, 12, 0))
                self.wait_for_today()
                text = self.driver.find_element(By.ID, 'today-texts').text
                self.assertIn(f'Pro rok {year} tu texty zatím nejsou.', text)
                self.assertIn(f'roky {named}.', text)

    def test_front_page_december(self):
        # In December the coming year's edition is named when it exists.
        for year in sorted(self.years):
            before = year - 1
            with self.subTest(year=before):
                self.open('index.html', datetime.datetime(before, 12, 22, 8, 0))
                self.wait_for_today()
                coming = self.driver.find_elements(By.CSS_SELECTOR, '#today-texts .coming')
                self.assertEqual(len(coming), 1)
                self.assertIn(f'Texty na rok {year}', coming[0].text)
                self.assertTrue(coming[0].find_element(By.TAG_NAME, 'a').get_attribute('href')
                                .endswith(f'/{year}/index.html'))
        self.open('index.html', datetime.datetime(max(self.years), 11, 30, 8, 0))
        self.wait_for_today()
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, '.coming'), [])

    def test_without_script(self):
        # Before its script runs the front page links to every year.
        with open(os.path.join(SITE, 'index.html'), encoding='utf-8') as f:
            page = f.read()
        static = page.split('id="today-texts"', 1)[1].split('</div>', 1)[0]
        self.assertEqual(re.findall(r'href="(\d+)/index.html"', static), [str(y) for y in sorted(self.years)])

    def test_year_calendar(self):
        for year, days in self.years.items():
            with self.subTest(year=year):
                self.open(f'{year}/index.html')
                links = [a.get_attribute('href') for a in
                         self.driver.find_elements(By.CSS_SELECTOR, 'table.month a')]
                self.assertEqual(len(links), len(days))
                self.assertTrue(links[-1].endswith(f'/{year}/12-31.html'))

    def test_guide(self):
        self.open('navod.html')
        self.assertEqual(self.driver.find_element(By.TAG_NAME, 'html').get_attribute('lang'), 'cs')
        headings = [h.text for h in self.driver.find_elements(By.CSS_SELECTOR, 'h1, h2')]
        self.assertGreater(len(headings), 3)
        self.assertIn('DIAR.TXT', self.driver.find_element(By.TAG_NAME, 'article').text)

    def test_nothing_from_elsewhere(self):
        for path in ['index.html', 'navod.html', f'{min(self.years)}/index.html',
                     f'{min(self.years)}/01-01.html']:
            with self.subTest(path=path):
                self.open(path)
                resources = self.driver.execute_script(
                    'return performance.getEntriesByType("resource").map(e => e.name)')
                self.assertTrue(resources, 'the page loads its style and icon')
                for url in resources:
                    self.assertTrue(url.startswith(self.base), url)

    def test_feeds(self):
        for year, days in self.years.items():
            with self.subTest(year=year):
                with open(os.path.join(SITE, f'{year}.ics'), 'rb') as f:
                    cal = icalendar.Calendar.from_ical(f.read())
                events = cal.walk('VEVENT')
                self.assertEqual(len(events), len(days))
                self.assertEqual(len({str(e['UID']) for e in events}), len(days))
                dates = sorted(e.decoded('DTSTART') for e in events)
                self.assertEqual(dates[0], datetime.date(year, 1, 1))
                self.assertEqual(dates[-1], datetime.date(year, 12, 31))
                self.assertEqual(len(set(dates)), len(days))
                first = min(events, key=lambda e: e.decoded('DTSTART'))
                self.assertEqual(str(first['SUMMARY']), f'Tarvo 1.1.{year}')
                self.assertEqual(str(first['DESCRIPTION']), 'SZ: %s\nNZ: %s' % days[(1, 1)])
                self.assertEqual(first.decoded('DTEND'), datetime.date(year, 1, 2))


if __name__ == '__main__':
    unittest.main()
