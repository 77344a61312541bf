// The web page in Chromium, driven as a learner drives it.
//
//   node page_test.js SCENARIO SITE DESIGNED_JSON OUT
//
// SITE is the page's folder, DESIGNED_JSON the designed window (tests/support/designed_window.py
// json), OUT a folder for screenshots. The scenarios:
//
//   file      from file://: the title, the window's and every control's place and size, the
//             Tab order, every button by mouse with its boxes in order, a press while a box is
//             open, nothing loaded from elsewhere, and screenshots of the page and of a box
//   server    the same page from a local web server, every button by mouse; its manifest, and
//             the page reloaded offline, from its service worker
//   keyboard  every button reached by Tab and pressed by Enter or Space, boxes closed by Enter,
//             Escape and Space in turn
//   polish    with the browser's language Polish, the fractions written with a comma
//   error     a page whose form description is broken: the error box
//   error-value  the same, broken by a property's value of the wrong kind
//   lesson    F1 and the button's menu show its lesson beside the window, the code as in the
//             source files (SOURCE_DIR, the fifth argument); while a box is open the lesson
//             marks the line that showed it and says which box it is, and scrolls by wheel
//             and keyboard while the window's buttons cannot be pressed; Escape closes it
//   access    in English and in Polish, an accessibility audit (axe-core) finds nothing with
//             nothing open, with the lesson open, with a box open over it and with a box alone;
//             the page's language that of its words, the window's Polish; in forced colours
//             the marked line still stands out
//   phone     on a phone's narrow screen, touched: the buttons a finger's size where the form
//             puts them, each box of a button whole and centred on what the screen shows, and a
//             long press showing a button's lesson
'use strict';

const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const { withBrowser, serve } = require('./browser');

const [scenario, site, designedFile, out, sourceDir] = process.argv.slice(2);
const designed = JSON.parse(fs.readFileSync(designedFile, 'utf8'));
// The title the program's boxes carry: its file's name, by the title rule.
const TITLE = 'Szablony';

let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures += 1;
    console.log(`FAILED: ${what}`);
  }
}
function checkEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  check(a === e, `${what}\n    expected ${e}\n    actual   ${a}`);
}

// At 96 to the inch the form's -13 at 120 becomes -10, whose line, on the design font's
// proportions (16 for 13), is 12: every place and size is scaled by 12/16.
const scaled = (v) => Math.round((v * 12) / 16);

const buttons = designed.controls.filter((c) => c.button);
const captionOf = (name) => designed.controls.find((c) => c.name === name).caption;
const inTabOrder = [...buttons].sort((a, b) => a.tab_order - b.tab_order);

async function openPage(context, url) {
  const page = await context.newPage();
  const requests = [];
  const errors = [];
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(url);
  return { page, requests, errors };
}

async function ready(page) {
  await page.waitForSelector('body[data-state="waiting"]', { timeout: 15000 });
}

// The box that is open and not yet read, marked as read.
async function readBox(page) {
  return page.evaluate(() => {
    const open = document.querySelectorAll('dialog[open]');
    const box = document.querySelector('dialog[open]:not([data-read])');
    box.setAttribute('data-read', '');
    const r = box.getBoundingClientRect();
    return {
      open: open.length,
      // Modal to the window: the window inert behind it, the box itself not.
      modal: document.getElementById('szablony').inert && !box.closest('[inert]'),
      caption: box.querySelector('.caption-bar').textContent,
      text: box.querySelector('.box-text').textContent,
      error: box.classList.contains('error'),
      okFocused: document.activeElement === box.querySelector('.box-ok'),
      buttons: box.querySelectorAll('button').length,
      offCentre: [r.left + r.width / 2 - innerWidth / 2, r.top + r.height / 2 - innerHeight / 2],
    };
  });
}

// Presses with press(), then reads and closes every box the press shows, with
// closeBox(index, box), until the program waits for the next press. Returns the boxes.
async function runPress(page, press, closeBox) {
  await press();
  const boxes = [];
  for (;;) {
    const next = await page.waitForFunction(() => {
      if (document.querySelector('dialog[open]:not([data-read])')) return 'box';
      return document.body.getAttribute('data-state') === 'waiting' ? 'idle' : null;
    }, null, { timeout: 10000 });
    if ((await next.jsonValue()) === 'idle') break;
    const box = await readBox(page);
    boxes.push(box);
    if (boxes.length > 100) break;
    await closeBox(boxes.length - 1, box);
  }
  return boxes;
}

function checkBoxes(boxes, expectedTexts, what) {
  checkEqual(boxes.map((b) => b.text), expectedTexts, `${what}: the texts of the boxes, in order`);
  boxes.forEach((b, i) => {
    const where = `${what}, box ${i + 1}`;
    check(b.open === 1 && b.modal, `${where}: one box open at a time, the window inert behind it (${b.open} open)`);
    checkEqual(b.caption, TITLE, `${where}: caption`);
    check(!b.error, `${where}: a message box, not an error box`);
    check(b.okFocused, `${where}: OK has the focus`);
    check(b.buttons === 1, `${where}: one button`);
    check(Math.abs(b.offCentre[0]) <= 1 && Math.abs(b.offCentre[1]) <= 1,
      `${where}: centred in the viewport (off by ${b.offCentre})`);
  });
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

const clickOk = (page) => () => page.click('dialog[open] .box-ok');

// Every button pressed by mouse, in column order; the boxes closed with OK. texts(name) gives
// the expected texts.
async function everyButtonByMouse(page, texts, what) {
  for (const b of buttons) {
    const boxes = await runPress(page, () => page.click(`#${b.name}`), clickOk(page));
    checkBoxes(boxes, texts(b.name), `${what} ${b.name}`);
    checkEqual(await focused(page), b.name, `${what} ${b.name}: the focus back on the button`);
  }
}

async function checkLayout(page) {
  checkEqual(await page.title(), designed.window.caption, 'the page title');
  const layout = await page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    };
    const client = document.getElementById('client');
    const c = rect(client);
    const controls = {};
    for (const e of client.children) {
      const r = rect(e);
      const range = document.createRange();
      range.selectNodeContents(e);
      controls[e.id] = {
        tag: e.tagName.toLowerCase(),
        text: e.textContent,
        left: r.left - c.left, top: r.top - c.top, width: r.width, height: r.height,
        inkWidth: range.getBoundingClientRect().width,
        fontSize: getComputedStyle(e).fontSize,
      };
    }
    return {
      window: rect(document.getElementById('window')),
      caption: document.querySelector('#window .caption-bar').textContent,
      face: getComputedStyle(client).backgroundColor || getComputedStyle(document.getElementById('window')).backgroundColor,
      controls,
      order: [...client.children].map((e) => e.id),
    };
  });
  const w = designed.window;
  checkEqual(layout.window, { left: 0, top: 0, width: scaled(w.width), height: scaled(w.height) },
    'the window: in the top left, its outer size scaled');
  checkEqual(layout.caption, w.caption, 'the caption bar');
  checkEqual(Object.keys(layout.controls).sort(), designed.controls.map((c) => c.name).sort(),
    'one element for each control');
  for (const c of designed.controls) {
    const e = layout.controls[c.name];
    if (!e) continue;
    checkEqual(e.tag, c.button ? 'button' : 'span', `${c.name}: the element`);
    checkEqual(e.text, c.caption, `${c.name}: its caption, as text`);
    checkEqual(e.fontSize, '10px', `${c.name}: the form's font, -13 at 120 to the inch`);
    checkEqual([e.left, e.top, e.height], [scaled(c.left), scaled(c.top), scaled(c.height)],
      `${c.name}: left, top and height`);
    if (c.button) {
      checkEqual(e.width, scaled(c.width), `${c.name}: width`);
    } else {
      // A label's width is its caption's, as the page draws it.
      checkEqual(e.width, e.inkWidth, `${c.name}: width, its caption's`);
    }
  }
}

async function checkTabOrder(page) {
  await page.evaluate(() => document.activeElement && document.activeElement.blur());
  const order = [];
  for (let i = 0; i < inTabOrder.length; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  checkEqual(order, inTabOrder.map((b) => b.name), 'the Tab order, the form\'s');
}

// A press on another button while a box is open does nothing: not by mouse on its place, not
// by the element's own click().
async function checkPressWhileBoxOpen(page) {
  const target = await page.evaluate(() => {
    const r = document.getElementById('Button3').getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  const boxes = await runPress(page, () => page.click('#Button2'), async (index) => {
    if (index === 0) {
      await page.mouse.click(target.x, target.y);
      await page.evaluate(() => document.getElementById('Button3').click());
    }
    await page.click('dialog[open] .box-ok');
  });
  checkEqual(boxes.map((b) => b.text), designed.boxes.Button2,
    'Button3 pressed while a box of Button2 is open: Button2\'s boxes only');
  checkEqual(await focused(page), 'Button2', 'after the press while a box was open: the focus on Button2');
  const after = await page.evaluate(() => ({
    state: document.body.getAttribute('data-state'), open: document.querySelectorAll('dialog').length,
  }));
  checkEqual(after, { state: 'waiting', open: 0 }, 'nothing left over from the press while a box was open');
}

// The lesson shown: its caption, and each section's file, lines and text.
const lessonShown = (page) => page.evaluate(() => {
  const aside = document.getElementById('lesson');
  return {
    visible: !aside.hidden,
    caption: aside.querySelector('.caption-bar .caption-text') ? aside.querySelector('.caption-bar .caption-text').textContent : '',
    status: aside.querySelector('.lesson-count') ? aside.querySelector('.lesson-count').textContent : '',
    where: aside.querySelector('.lesson-where') ? aside.querySelector('.lesson-where').textContent : '',
    rect: (({ left, top, right, bottom }) => ({ left, top, right, bottom }))(aside.getBoundingClientRect()),
    sections: [...aside.querySelectorAll('.lesson-section')].map((s) => ({
      file: s.querySelector('.lesson-file').textContent,
      lines: [...s.querySelectorAll('.line')].map((l) => ({
        number: Number(l.getAttribute('data-line')),
        text: l.querySelector('.line-text').textContent,
        kinds: [...l.querySelectorAll('.line-text > span')].map((t) => t.className),
      })),
    })),
    marked: [...aside.querySelectorAll('.line.marked')].map((l) => l.querySelector('.line-text').textContent),
  };
});

// While a box is open: the lesson scrolls by the mouse wheel, and by keyboard from the box,
// where Tab and Shift+Tab keep the focus; a click on a button of the window neither reaches
// nor focuses it.
async function checkLessonWhileBoxOpen(page) {
  const code = '#lesson .lesson-body';
  const scrollTop = () => page.$eval(code, (e) => e.scrollTop);
  // Scrolled toward the side that has room; true when scrollTop moved.
  const scrolls = async (how) => {
    const before = await page.$eval(code, (e) => ({ top: e.scrollTop, room: e.scrollHeight - e.clientHeight }));
    check(before.room > 0, `the lesson is longer than its panel (${before.room})`);
    await how(before.top < before.room / 2 ? 1 : -1);
    return page.waitForFunction(([s, top]) => document.querySelector(s).scrollTop !== top,
      [code, before.top], { timeout: 3000 }).then(() => true, () => false);
  };
  const corner = await page.$eval(code, (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + 20, y: r.top + 20 };
  });
  check(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y).closest('#lesson') !== null, corner),
    'with a box open: the lesson is not covered');
  await page.mouse.move(corner.x, corner.y);
  check(await scrolls((down) => page.mouse.wheel(0, 200 * down)),
    `with a box open: the lesson scrolls by the mouse wheel (scrollTop ${await scrollTop()})`);

  await page.evaluate(() => {
    window.windowClicks = 0;
    document.getElementById('window').addEventListener('click', () => { window.windowClicks += 1; });
  });
  const button = await page.$eval('#Button1', (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.click(button.x, button.y);
  await page.evaluate(() => document.getElementById('Button1').focus());
  const after = await page.evaluate(() => ({
    clicks: window.windowClicks, focused: document.activeElement.id, open: document.querySelectorAll('dialog[open]').length,
  }));
  checkEqual(after, { clicks: 0, focused: '', open: 1 },
    'with a box open: a click on Button1 does not reach it, nor does it take the focus');

  // What a screen reader gets: the box a modal dialog named by its caption and described by
  // its text, with its one button; the lesson beside it, with its close button; nothing of the
  // window.
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const shown = nodes.filter((n) => !n.ignored && n.role);
  const property = (n, name) => ((n.properties || []).find((p) => p.name === name) || {}).value;
  const dialogs = shown.filter((n) => n.role.value === 'dialog').map((n) => ({
    name: n.name && n.name.value,
    description: n.description && n.description.value,
    modal: property(n, 'modal') && property(n, 'modal').value,
  }));
  const text = await page.$eval('dialog[open] .box-text', (e) => e.textContent);
  checkEqual({ dialogs, buttons: shown.filter((n) => n.role.value === 'button').map((n) => n.name && n.name.value) },
    { dialogs: [{ name: TITLE, description: text, modal: true }], buttons: ['OK', 'Close'] },
    'with a box open, to a screen reader: one modal dialog, named and described, with one button, and the lesson\'s close');
  check(await page.$eval('#window', (e) => e.classList.contains('inactive')),
    'with a box open: the window\'s caption drawn inactive');

  await page.focus('dialog[open] .box-ok');
  for (const key of ['Tab', 'Shift+Tab', 'Tab']) {
    await page.keyboard.press(key);
    check(await page.evaluate(() => document.activeElement === document.querySelector('dialog[open] .box-ok')),
      `with a box open: ${key} keeps the focus on OK`);
  }
  check(await scrolls((down) => page.keyboard.press(down > 0 ? 'PageDown' : 'PageUp')),
    'with a box open: the lesson scrolls by keyboard from the box');
}

async function checkLesson(page) {
  // F1 on Button3.
  await page.focus('#Button3');
  await page.keyboard.press('F1');
  await page.waitForFunction(() => !document.getElementById('lesson').hidden &&
    document.body.getAttribute('data-state') === 'waiting');
  let shown = await lessonShown(page);
  checkEqual(shown.caption, captionOf('Button3'), 'F1 on Button3: the lesson, captioned with the button\'s caption');
  const all = shown.sections.flatMap((s) => s.lines.map((l) => l.text));
  check(all.some((t) => t.includes('TKlasa2<int, AnsiString> a = TKlasa2<int, AnsiString>(1, "Malleus");')),
    'the lesson of Button3 holds the demonstration\'s line');
  // Every section is its file's lines as they stand.
  for (const s of shown.sections) {
    const m = /^(.*), lines? (\d+)(?:-(\d+))?$/.exec(s.file);
    check(m !== null && (m[3] === undefined) === s.file.includes(', line '),
      `a section names its file and lines, "line N" for one: ${s.file}`);
    if (!m) continue;
    const fileLines = fs.readFileSync(path.join(sourceDir, m[1]), 'utf8').split('\n');
    const first = Number(m[2]);
    const last = Number(m[3] || m[2]);
    checkEqual(s.lines.map((l) => l.number), Array.from({ length: last - first + 1 }, (_, i) => first + i),
      `${s.file}: every line, numbered`);
    checkEqual(s.lines.map((l) => l.text), fileLines.slice(first - 1, last), `${s.file}: the file's text`);
  }
  check(shown.sections.some((s) => s.file.startsWith('templates/TKlasa2.h')), 'the lesson shows templates/TKlasa2.h');
  check(shown.sections.some((s) => s.lines.some((l) => l.kinds.includes('token-keyword'))),
    'the code is coloured (keywords)');
  const frame = await page.evaluate(() => document.getElementById('window').getBoundingClientRect().toJSON());
  check(shown.rect.left >= frame.right && shown.rect.top < frame.bottom,
    `the lesson beside the window, not over it (${JSON.stringify(shown.rect)}, the window ${JSON.stringify(frame)})`);
  checkEqual(await focused(page), 'Button3', 'the focus stays on the button');

  // Pressing the button: each box marks its line. At the first, the lesson is used while the
  // box is open; Enter then closes it from the lesson.
  const texts = designed.boxes.Button3;
  const marks = [];
  const boxes = await runPress(page, () => page.keyboard.press('Enter'), async () => {
    const now = await lessonShown(page);
    const markedLine = await page.$eval('#lesson .line.marked', (l) => ({
      file: l.closest('.lesson-section').querySelector('.lesson-file').textContent.split(',')[0],
      line: l.getAttribute('data-line'),
    }));
    marks.push({ marked: now.marked, status: now.status, where: now.where, file: `${markedLine.file}, line ${markedLine.line}` });
    if (marks.length === 1) {
      await page.screenshot({ path: path.join(out, 'lesson.png') });
      await checkLessonWhileBoxOpen(page);
    }
    await page.keyboard.press('Enter');
  });
  checkEqual(boxes.map((b) => b.text), texts, 'with the lesson open: Button3\'s boxes as ever');
  check(boxes.every((b) => b.okFocused && b.modal), 'with the lesson open: each box has the focus, the window inert');
  marks.forEach((m, i) => {
    check(m.marked.length === 1 && m.marked[0].includes('ShowMessage'),
      `box ${i + 1}: one line marked, a ShowMessage (${JSON.stringify(m.marked)})`);
    checkEqual(m.status, `${i + 1} of ${texts.length}`, `box ${i + 1}: which box it is`);
    check(/^\S+, line \d+$/.test(m.where) && m.where.startsWith(m.file), `box ${i + 1}: the file and line beside it (${m.where})`);
  });
  checkEqual(new Set(marks.map((m) => m.marked[0])).size, marks.length, 'each box marks a line of its own');
  shown = await lessonShown(page);
  checkEqual([shown.marked, shown.status], [[], ''], 'after the last box: no line marked');

  // A box of another button's click marks nothing in this lesson.
  const other = [];
  await runPress(page, () => page.click('#Button2'), async () => {
    other.push((await lessonShown(page)).marked);
    await page.click('dialog[open] .box-ok');
  });
  check(other.every((m) => m.length === 0), 'boxes of Button2 mark nothing in the lesson of Button3');

  // The button's menu: "Show code".
  await page.click('#Button8', { button: 'right' });
  await page.click('.menu-item:has-text("Show code")');
  await page.waitForFunction((caption) => document.getElementById('lesson').getAttribute('aria-label') === caption &&
    document.body.getAttribute('data-state') === 'waiting', captionOf('Button8'));
  shown = await lessonShown(page);
  checkEqual(shown.caption, captionOf('Button8'), 'the menu of Button8: its lesson');
  check(shown.sections.some((s) => s.file.startsWith('templates/Pow3.h')), 'the lesson of Button8 shows templates/Pow3.h');

  await page.keyboard.press('Escape');
  checkEqual((await lessonShown(page)).visible, false, 'Escape closes the lesson');
}

// What axe-core finds on the page as it stands, each rule broken with the elements breaking it.
async function audit(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  }
  const violations = await page.evaluate(async () => (await axe.run(document, { resultTypes: ['violations'] }))
    .violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
  return violations;
}

async function checkAccess(page, language) {
  const langs = await page.evaluate(() => ({
    page: document.documentElement.lang, window: document.getElementById('szablony').lang,
  }));
  checkEqual(langs, { page: language, window: 'pl' }, `${language}: the page's language, and the window's`);
  checkEqual(await page.$$eval('main h1', (h) => h.map((e) => e.textContent)), [designed.window.caption],
    `${language}: the window's caption the one heading of the first rank, in the main landmark`);
  checkEqual(await audit(page), [], `${language}, nothing open: axe-core's violations`);

  await page.focus('#Button3');
  await page.keyboard.press('F1');
  await page.waitForFunction(() => !document.getElementById('lesson').hidden &&
    document.body.getAttribute('data-state') === 'waiting');
  checkEqual(await audit(page), [], `${language}, the lesson open: axe-core's violations`);

  await runPress(page, () => page.keyboard.press('Enter'), async (index) => {
    if (index === 0) {
      checkEqual(await audit(page), [], `${language}, a box open over the lesson: axe-core's violations`);
      if (language === 'en') {
        await page.emulateMedia({ forcedColors: 'active' });
        const colours = await page.evaluate(() => ({
          marked: getComputedStyle(document.querySelector('#lesson .line.marked')).backgroundColor,
          other: getComputedStyle(document.querySelector('#lesson .line:not(.marked)')).backgroundColor,
          code: getComputedStyle(document.querySelector('#lesson .lesson-body')).backgroundColor,
        }));
        check(colours.marked !== colours.other && colours.marked !== colours.code,
          `in forced colours: the marked line stands out (${JSON.stringify(colours)})`);
        await page.screenshot({ path: path.join(out, 'forced-colours.png') });
        await page.emulateMedia({ forcedColors: 'none' });
      }
    }
    await page.keyboard.press('Enter');
  });
  await page.click('#lesson .lesson-close');
  checkEqual(await page.$eval('#lesson', (e) => e.hidden), true, `${language}: the lesson's close button closes it`);
  await runPress(page, () => page.click('#Button7'), async (index) => {
    if (index === 0) checkEqual(await audit(page), [], `${language}, a box open: axe-core's violations`);
    await page.click('dialog[open] .box-ok');
  });
}

function checkOnlyFrom(requests, origin, what) {
  const elsewhere = requests.filter((u) => !u.startsWith(origin) && !u.startsWith('data:'));
  checkEqual(elsewhere, [], `${what}: nothing loaded from anywhere else`);
}

async function main() {
  const fileUrl = pathToFileURL(path.join(site, 'index.html')).href;
  const texts = (name) => designed.boxes[name];

  if (scenario === 'file') {
    await withBrowser(async (context) => {
      const { page, requests, errors } = await openPage(context, fileUrl);
      await ready(page);
      await checkLayout(page);
      fs.mkdirSync(out, { recursive: true });
      await page.screenshot({ path: path.join(out, 'page.png') });
      await checkTabOrder(page);
      await everyButtonByMouse(page, texts, 'file://');
      await checkPressWhileBoxOpen(page);
      // A box on screen, for the eye.
      await runPress(page, () => page.click('#Button3'), async (index) => {
        if (index === 0) await page.screenshot({ path: path.join(out, 'box.png') });
        await page.click('dialog[open] .box-ok');
      });
      checkOnlyFrom(requests, 'file://', 'file://');
      checkEqual(errors, [], 'file://: no script errors');
    });
  } else if (scenario === 'server') {
    const server = await serve(site);
    try {
      await withBrowser(async (context) => {
        const { page, requests, errors } = await openPage(context, server.url);
        await ready(page);
        checkEqual(await page.title(), designed.window.caption, 'from the server: the page title');
        await everyButtonByMouse(page, texts, 'from the server:');
        // Installable, and once opened, there offline too.
        const manifest = await page.evaluate(async () => {
          const link = document.querySelector('link[rel="manifest"]');
          return link ? (await fetch(link.href)).json() : null;
        });
        check(manifest && manifest.icons.some((i) => i.sizes === '512x512') && manifest.start_url,
          `from the server: a manifest with the program's icons (${JSON.stringify(manifest)})`);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();
        await ready(page);
        await page.context().setOffline(true);
        await page.reload();
        await ready(page);
        const boxes = await runPress(page, () => page.click('#Button8'), clickOk(page));
        checkBoxes(boxes, texts('Button8'), 'offline, reloaded: Button8');
        await page.context().setOffline(false);
        checkOnlyFrom(requests, server.url, 'from the server');
        checkEqual(errors, [], 'from the server: no script errors');
      });
    } finally {
      await server.close();
    }
  } else if (scenario === 'keyboard') {
    await withBrowser(async (context) => {
      const { page } = await openPage(context, fileUrl);
      await ready(page);
      const closeKeys = ['Enter', 'Escape', 'Space'];
      let closed = 0;
      await page.evaluate(() => document.activeElement && document.activeElement.blur());
      for (const [i, b] of inTabOrder.entries()) {
        await page.keyboard.press('Tab');
        checkEqual(await focused(page), b.name, `Tab to ${b.name}`);
        const key = i % 2 === 0 ? 'Enter' : 'Space';
        const boxes = await runPress(page, () => page.keyboard.press(key),
          () => page.keyboard.press(closeKeys[closed++ % closeKeys.length]));
        checkBoxes(boxes, texts(b.name), `${b.name} pressed by ${key}`);
        checkEqual(await focused(page), b.name, `${b.name} pressed by ${key}: the focus back on it`);
      }
      check(closed >= closeKeys.length, 'boxes closed by every one of the keys');
    });
  } else if (scenario === 'polish') {
    await withBrowser(async (context) => {
      const { page } = await openPage(context, fileUrl);
      await ready(page);
      const language = await page.evaluate(() => navigator.language);
      check(language.startsWith('pl'), `the browser's language is Polish (${language})`);
      // The texts as they stand use a full stop; in Polish a fraction has a comma.
      const polish = (name) => texts(name).map((t) => t.replace(/(\d)\.(\d)/g, '$1,$2'));
      const changed = buttons.filter((b) => JSON.stringify(polish(b.name)) !== JSON.stringify(texts(b.name)));
      check(changed.length > 0, 'some demonstration shows a fraction');
      await everyButtonByMouse(page, polish, 'in Polish:');
      // The page's own words in Polish, from the program's catalogue: the button's hint, its
      // menu, and the lesson's headings and box count.
      checkEqual(await page.getAttribute('#Button8', 'title'), 'F1: pokaż kod', 'in Polish: the button\'s hint');
      await page.click('#Button8', { button: 'right' });
      checkEqual(await page.textContent('.menu-item'), 'Pokaż kod', 'in Polish: the button\'s menu');
      await page.click('.menu-item');
      await page.waitForFunction((caption) => document.getElementById('lesson').getAttribute('aria-label') === caption &&
        document.body.getAttribute('data-state') === 'waiting', captionOf('Button8'));
      const headings = await page.$$eval('#lesson .lesson-file', (hs) => hs.map((h) => h.textContent));
      check(headings.length > 0 && headings.every((h) => /^\S+, (wiersze \d+–\d+|wiersz \d+)$/.test(h)),
        `in Polish: the lesson's headings (${JSON.stringify(headings)})`);
      const counts = [];
      await runPress(page, () => page.keyboard.press('Enter'), async () => {
        counts.push((await lessonShown(page)).status);
        await page.keyboard.press('Enter');
      });
      const shown = texts('Button8').length;
      checkEqual(counts, texts('Button8').map((t, i) => `${i + 1} z ${shown}`), 'in Polish: which box it is');
    }, { lang: 'pl' });
  } else if (scenario === 'error' || scenario === 'error-value') {
    // The reader's own error, and a property's, which the reader catches to say its line.
    const [title, message] = scenario === 'error'
      ? ['Szablony_broken', 'Form description, line 3: unknown property Colour of TForm1.']
      : ['Szablony_broken_value', 'Form description, line 3: Width takes a number, not a string.'];
    await withBrowser(async (context) => {
      const { page } = await openPage(context, fileUrl);
      await page.waitForSelector('dialog[open]', { timeout: 15000 });
      const box = await readBox(page);
      check(box.error, 'the error box is one');
      checkEqual(box.caption, title, 'the error box: captioned with the program\'s title');
      checkEqual(box.text, message, 'the error box: the exception\'s message, with its full stop');
      check(box.okFocused && box.buttons === 1, 'the error box: one OK button, with the focus');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.querySelector('dialog'));
      checkEqual(await page.evaluate(() => document.querySelectorAll('#client button').length), 0,
        'no window after a broken form description');
    });
  } else if (scenario === 'lesson') {
    await withBrowser(async (context) => {
      const { page, errors } = await openPage(context, fileUrl);
      await ready(page);
      await checkLesson(page);
      checkEqual(errors, [], 'the lesson: no script errors');
    });
  } else if (scenario === 'access') {
    fs.mkdirSync(out, { recursive: true });
    for (const [lang, language] of [['en-US', 'en'], ['pl-PL', 'pl']]) {
      await withBrowser(async (context) => {
        const { page, errors } = await openPage(context, fileUrl);
        await ready(page);
        await checkAccess(page, language);
        checkEqual(errors, [], `${language}: no script errors`);
      }, { lang });
    }
  } else if (scenario === 'phone') {
    const phone = { viewport: { width: 390, height: 740 }, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    await withBrowser(async (context) => {
      const { page, errors } = await openPage(context, fileUrl);
      await ready(page);
      // What the screen shows, in the page's pixels, and where a thing stands in it.
      const onScreen = (selector) => page.evaluate((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        const v = window.visualViewport;
        return { left: r.left - v.offsetLeft, top: r.top - v.offsetTop, right: r.right - v.offsetLeft,
                 bottom: r.bottom - v.offsetTop, width: v.width, height: v.height };
      }, selector);
      const inside = (r) => r.left >= -0.5 && r.top >= -0.5 && r.right <= r.width + 0.5 && r.bottom <= r.height + 0.5;
      // Under a finger every button is at least 44 pixels each way on the screen, the window's
      // layout the form's, and the column of buttons whole on the screen.
      const touched = await page.evaluate(() => [...document.querySelectorAll('#client button')].map((e) => {
        const r = e.getBoundingClientRect();
        const v = window.visualViewport;
        return { id: e.id, left: r.left, top: r.top, width: r.width * v.scale, height: r.height * v.scale,
                 inside: r.left >= 0 && r.right <= v.width && r.bottom <= v.height };
      }));
      const scale = touched[0].height / scaled(buttons[0].height);
      for (const b of touched) {
        check(b.width >= 44 && b.height >= 44 && b.inside, `${b.id} on the phone: a finger's size, on the screen (${JSON.stringify(b)})`);
        const c = designed.controls.find((d) => d.name === b.id);
        check(Math.abs(b.top - touched[0].top - scale * (scaled(c.top) - scaled(buttons[0].top))) <= 1,
          `${b.id} on the phone: where the form puts it, only larger`);
      }
      // Button3 with its lesson open, by a long press: the page taller, the box still whole and
      // centred.
      for (const name of ['Button7', 'Button1', 'Button3']) {
        if (name === 'Button3') {
          const r = await page.$eval('#Button3', (e) => e.getBoundingClientRect().toJSON());
          const cdp = await page.context().newCDPSession(page);
          const point = [{ x: r.left + r.width / 2, y: r.top + r.height / 2 }];
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point });
          await page.waitForTimeout(800);
          await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
          await cdp.detach();
          await page.waitForFunction(() => !document.getElementById('lesson').hidden &&
            document.body.getAttribute('data-state') === 'waiting');
          checkEqual(await page.$$eval('dialog', (d) => d.length), 0, 'a long press on Button3: its lesson, and no box');
          const lesson = await onScreen('#lesson .lesson-bar');
          check(inside(lesson), `a long press on Button3: its lesson's caption on the screen (${JSON.stringify(lesson)})`);
        }
        let boxes = 0;
        await runPress(page, () => page.tap(`#${name}`), async (index) => {
          const box = await onScreen('dialog[open]');
          boxes += 1;
          const off = [(box.left + box.right - box.width) / 2, (box.top + box.bottom - box.height) / 2];
          check(inside(box), `${name}, box ${index + 1}: whole on the screen (${JSON.stringify(box)})`);
          check(Math.abs(off[0]) <= 2 && Math.abs(off[1]) <= 2,
            `${name}, box ${index + 1}: centred on the screen (off by ${off})`);
          if (name === 'Button3') {
            const line = await onScreen('#lesson .line.marked');
            check(line.bottom <= box.top || line.top >= box.bottom,
              `${name}, box ${index + 1}: the marked line not under the box (${JSON.stringify([line, box])})`);
            check(inside(line), `${name}, box ${index + 1}: the marked line on the screen (${JSON.stringify(line)})`);
          }
          if (index === 0 && name !== 'Button1') {
            await page.screenshot({ path: path.join(out, name === 'Button7' ? 'phone.png' : 'phone-lesson.png') });
          }
          await page.tap('dialog[open] .box-ok');
        });
        checkEqual(boxes, texts(name).length, `${name}: every box shown on the phone`);
      }
      checkEqual(errors, [], 'on the phone: no script errors');
    }, { device: phone });
  } else {
    console.log(`unknown scenario ${scenario}`);
    process.exit(2);
  }
  if (failures > 0) {
    console.log(`${scenario}: ${failures} check(s) failed`);
    process.exit(1);
  }
  console.log(`${scenario}: every check passed`);
}

main().catch((error) => {
  console.log(`FAILED: ${error && error.stack ? error.stack : error}`);
  process.exit(1);
});
