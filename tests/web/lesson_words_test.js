// The lesson's words on the page: under the code, the note, what the compiler made (each
// instance linked to its template's line) and the wrong uses to try with what the compiler
// said; while a box a constructor shows is open, the statement that led to it is marked and
// said with the instantiation, in the browser's language.
//
//   node lesson_words_test.js SITE
'use strict';

const path = require('path');
const { withBrowser, serve } = require('./browser.js');

let failures = 0;
function check(condition, what) {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${what}`);
  if (!condition) failures += 1;
}

async function run(site, lang, words) {
  await withBrowser(async (context) => {
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForSelector('body[data-state="waiting"]');
    await page.focus('#Button5');
    await page.keyboard.press('F1');
    await page.waitForFunction(() => !document.getElementById('lesson').hidden);
    const shown = await page.evaluate(() => {
      const part = document.querySelector('#lesson .lesson-words');
      return {
        headings: [...part.querySelectorAll('h2')].map((h) => h.textContent),
        items: [...part.querySelectorAll('.lesson-item a')].map((a) => a.textContent),
        errors: [...part.querySelectorAll('pre.lesson-error')].map((p) => p.textContent),
      };
    });
    check(shown.headings[0] === words.about && shown.headings[1] === words.made,
      `${lang}: the note, then what the compiler made (${JSON.stringify(shown.headings)})`);
    check(shown.headings.length === 3 && shown.headings[2].startsWith(words.tryThis),
      `${lang}: then the tries (${JSON.stringify(shown.headings)})`);
    check(JSON.stringify(shown.items) === JSON.stringify(['TTablica<double, 10>', 'TTablica<double, 0>']),
      `${lang}: the two instances (${JSON.stringify(shown.items)})`);
    check(shown.errors.length === 1 && shown.errors[0].includes('error:'), `${lang}: the try's error (${shown.errors})`);

    // The partial specialisation's link goes to its line.
    await page.click('#lesson .lesson-item a >> nth=1');
    const inView = await page.evaluate(() => {
      const line = [...document.querySelectorAll('#lesson .lesson-section')]
        .find((s) => s.querySelector('.lesson-file').textContent.startsWith('templates/TTablica.h'))
        .querySelector('.line[data-line="29"]');
      const l = line.getBoundingClientRect(), b = line.closest('.lesson-body').getBoundingClientRect();
      return l.top >= b.top && l.bottom <= b.bottom;
    });
    check(inView, `${lang}: the link shows templates/TTablica.h line 29`);

    await page.click('#Button5');
    await page.waitForSelector('dialog[open]');
    const said = await page.evaluate(() => ({
      text: (document.querySelector('#lesson .lesson-path') || {}).textContent || '',
      calling: [...document.querySelectorAll('#lesson .line.calling')].map((l) => l.getAttribute('data-line')),
    }));
    check(said.text.includes('TTablica<double, 10> nk1(0.0);') &&
          said.text.includes(words.inside + ' TTablica<double, 10>::TTablica(), T = double, STALA = 10'),
      `${lang}: the first box's statement and instantiation (${JSON.stringify(said.text)})`);
    check(JSON.stringify(said.calling) === '["26"]', `${lang}: the statement's line marked (${said.calling})`);
    await page.keyboard.press('Enter');
    await page.waitForSelector('dialog[open]');
    const second = await page.evaluate(() => ({
      path: document.querySelector('#lesson .lesson-path'),
      calling: document.querySelectorAll('#lesson .line.calling').length,
    }));
    check(second.path === null && second.calling === 0, `${lang}: the second box, shown by its statement, has no path`);
  }, { lang });
}

(async () => {
  const site = await serve(path.resolve(process.argv[2]));
  try {
    await run(site, 'en-US', { about: 'About this button', made: 'What the compiler made', tryThis: 'Try this', inside: 'in' });
    await run(site, 'pl', { about: 'O tym przycisku', made: 'Co zrobił kompilator', tryThis: 'Spróbuj', inside: 'w' });
  } finally {
    await site.close();
  }
  console.log(`${failures === 0 ? 'passed' : `${failures} failed`}`);
  process.exit(failures === 0 ? 0 : 1);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
