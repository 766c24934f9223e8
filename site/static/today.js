// Shows today's two texts on the front page, chosen by the visitor's own
// clock: the year's texts come from YEAR/texts.js.  Without this script
// the page still links to every year's calendar.
(function () {
  'use strict';
  var section = document.getElementById('today');
  var place = document.getElementById('today-texts');
  var years = section.getAttribute('data-years').split(' ').map(Number);
  var now = new Date();
  var year = now.getFullYear();
  var month = now.getMonth() + 1;
  var day = now.getDate();

  function pad(n) {
    return (n < 10 ? '0' : '') + n;
  }

  function element(tag, text, attrs) {
    var e = document.createElement(tag);
    if (text) e.textContent = text;
    for (var name in attrs || {}) e.setAttribute(name, attrs[name]);
    return e;
  }

  function link(href, text) {
    return element('a', text, { href: href });
  }

  // "2003, 2027 a 2028"
  function yearList() {
    var names = years.map(String);
    if (names.length < 2) return names.join('');
    return names.slice(0, -1).join(', ') + ' a ' + names[names.length - 1];
  }

  function comingYear() {
    if (month !== 12 || years.indexOf(year + 1) < 0) return;
    var p = element('p', 'Texty na rok ' + (year + 1) + ' už jsou připravené: ', { class: 'coming' });
    p.appendChild(link((year + 1) + '/index.html', 'kalendář ' + (year + 1)));
    p.appendChild(document.createTextNode(' a '));
    p.appendChild(link('#download', 'program ke stažení'));
    p.appendChild(document.createTextNode('.'));
    place.appendChild(p);
  }

  function showTexts() {
    var texts = window.RanovkaTexts[year][month - 1][day - 1];
    var caption = 'Tarvo ' + day + '.' + month + '.' + year;
    place.textContent = '';
    ['SZ', 'NZ'].forEach(function (kind, i) {
      var box = element('div', '', { class: 'box' });
      box.appendChild(element('h3', caption + ' ' + kind, { class: 'caption' }));
      box.appendChild(element('p', texts[i], { class: 'text' }));
      place.appendChild(box);
    });
    var p = element('p', '');
    p.appendChild(link(year + '/' + pad(month) + '-' + pad(day) + '.html', 'Stránka dne'));
    p.appendChild(document.createTextNode(', '));
    p.appendChild(link(year + '/index.html', 'kalendář ' + year));
    place.appendChild(p);
    comingYear();
  }

  if (years.indexOf(year) < 0) {
    place.textContent = '';
    place.appendChild(element('p', 'Pro rok ' + year + ' tu texty zatím nejsou. ' +
      'Ranovka má texty pro roky ' + yearList() + '.', { class: 'none' }));
    comingYear();
    return;
  }
  var script = document.createElement('script');
  script.src = year + '/texts.js';
  script.onload = showTexts;
  document.body.appendChild(script);
})();
