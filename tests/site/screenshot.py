#!/usr/bin/python3
"""Takes the README's picture of the front page: build/site served on
127.0.0.1, in headless Chromium on a phone-wide window, its clock set.

Usage: screenshot.py SITE_DIR OUT.png YYYY-MM-DD
"""

import datetime
import functools
import http.server
import shutil
import sys
import threading

import test_site


def main(site, out, day):
    clock = datetime.datetime.combine(datetime.date.fromisoformat(day), datetime.time(8, 0))
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(test_site.Quiet, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    driver, profile = test_site.chromium()
    try:
        page = test_site.Site('run')
        page.driver, page.base = driver, f'http://127.0.0.1:{server.server_address[1]}/'
        driver.set_window_size(480, 900)
        page.open('index.html', clock)
        page.wait_for_today()
        driver.save_screenshot(out)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == '__main__':
    main(*sys.argv[1:])
