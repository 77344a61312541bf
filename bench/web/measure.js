// node measure.js PAGE_FOLDER BARE_FOLDER RUNS: see measure.
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { pathToFileURL } = require('url');
const { withBrowser } = require('../../tests/web/browser');

const [site, bare, runs] = process.argv.slice(2);

function sizes(folder) {
  let raw = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(folder)) {
    const data = fs.readFileSync(path.join(folder, name));
    raw += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { raw, gzipped };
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
  const count = Number(runs) || 15;
  const page = sizes(site);
  const base = sizes(bare);
  const [pageTimes, baseTimes] = await withBrowser((context) => drawTimes(context, [site, bare], count));
  const kB = (n) => (n / 1024).toFixed(1) + ' kB';
  const ms = (n) => n.toFixed(1) + ' ms';
  console.log(`                    raw          gzipped     navigation to buttons drawn (median of ${count})`);
  console.log(`Szablony page    ${kB(page.raw).padStart(10)}   ${kB(page.gzipped).padStart(10)}   ${ms(median(pageTimes))}`);
  console.log(`bare page        ${kB(base.raw).padStart(10)}   ${kB(base.gzipped).padStart(10)}   ${ms(median(baseTimes))}`);
  console.log(`ratio            ${(page.raw / base.raw).toFixed(2).padStart(10)}   ${(page.gzipped / base.gzipped).toFixed(2).padStart(10)}   ${(median(pageTimes) / median(baseTimes)).toFixed(2)}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
