// node measure.js PAGE_FOLDER BARE_FOLDER PLAIN_FOLDER RUNS [EARLIER_FOLDER]: see measure.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { pathToFileURL } = require('url');
const { withBrowser } = require('../../tests/web/browser');

const [site, bare, plain, runs, earlier] = process.argv.slice(2);

// What a load from disk reads: the page's one file (a served page's manifest, icons and
// service worker come after it, for installing).
function sizes(folder) {
  const data = fs.readFileSync(path.join(folder, 'index.html'));
  return { raw: data.length, gzipped: zlib.gzipSync(data, { level: 9 }).length };
}

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// Milliseconds from navigation to the first frame with the buttons, each load in a page of its
// own; the two pages in turn, so that both see the same machine.
async function drawTimes(context, folders, count) {
  const times = folders.map(() => []);
  for (let i = 0; i < count; ++i) {
    for (const [k, folder] of folders.entries()) {
      const page = await context.newPage();
      await page.goto(pathToFileURL(path.join(folder, 'index.html')).href);
      const handle = await page.waitForFunction(() => {
        const mark = performance.getEntriesByName('szablony-buttons-drawn')[0];
        return mark ? mark.startTime : null;
      }, null, { timeout: 30000 });
      times[k].push(await handle.jsonValue());
      await page.close();
    }
  }
  return times;
}

async function main() {
  const count = Number(runs) || 45;
  // An earlier build of the page, where one is given, measured in the same run.
  const folders = [site, bare, plain, ...(earlier ? [earlier] : [])];
  const names = ['Szablony page', 'bare page', 'plain HTML page', 'earlier page'];
  const weights = folders.map(sizes);
  const times = (await withBrowser((context) => drawTimes(context, folders, count))).map(median);
  const kB = (n) => (n / 1024).toFixed(1) + ' kB';
  const ms = (n) => n.toFixed(1) + ' ms';
  console.log(`                    raw          gzipped     navigation to buttons drawn (median of ${count})`);
  folders.forEach((folder, i) => {
    const name = names[i];
    console.log(`${name.padEnd(16)}${kB(weights[i].raw).padStart(10)}   ${kB(weights[i].gzipped).padStart(10)}   ${ms(times[i])}`);
  });
  const r = (a, b) => (a / b).toFixed(2).padStart(10);
  for (const i of [1, 2]) {
    console.log(`ratio to ${names[i].split(' ')[0].padEnd(7)}${r(weights[0].raw, weights[i].raw)}   ${r(weights[0].gzipped, weights[i].gzipped)}   ${(times[0] / times[i]).toFixed(2)}`);
  }
  if (earlier) {
    console.log(`earlier to bare ${r(weights[3].raw, weights[1].raw)}   ${r(weights[3].gzipped, weights[1].gzipped)}   ${(times[3] / times[1]).toFixed(2)}`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
