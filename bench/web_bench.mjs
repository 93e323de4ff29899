// The web edition in headless Chromium against a floor page that only loads xterm.js and writes
// one frame: page weight gzipped, navigation to the first complete title frame, key to frame.
//   node bench/web_bench.mjs [SITE] [--runs N]   (SITE defaults to build-web/site)
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../web/serve.mjs';
import { findChromium } from '../web/tests/harness.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 10;
const site = args[0] ?? 'build-web/site';
const display_frame_ms = 1000 / 60;

const pages = [
  // The text that completes each title frame, and keys that each bring a new frame.
  { name: 'floor', path: 'floor.html', title: 'Floor frame (Y/N)', keys: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'] },
  { name: 'kestrin', path: 'kestrin.html', title: 'Do you need instructions? (Y/N)', before: ['N'],
    keys: ['1', '2', '3', '4', '1', '2', '3', '4'] },
  { name: 'brelmont', path: 'brelmont.html', title: 'Do you want instructions ? (Y/N)', before: ['N'],
    keys: ['A', ' ', 'B', ' ', 'C', ' ', 'D', ' '] },
];

// Records when the title first shows whole, and for every key when the rows first change after it.
function instrument(title) {
  window.__bench = { title: null, keys: [] };
  const rows = () => document.querySelector('.xterm-rows');
  let pending = null;
  document.addEventListener('keydown', (e) => { pending = { down: e.timeStamp, frame: null }; }, true);
  new MutationObserver(() => {
    const r = rows();
    if (!r) return;
    const now = performance.now();
    if (window.__bench.title === null && r.textContent.replace(/\u00a0/g, ' ').includes(title)) window.__bench.title = now;
    if (pending && pending.frame === null) {
      pending.frame = now;
      window.__bench.keys.push(pending.frame - pending.down);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

const root = await mkdtemp(join(tmpdir(), 'web-bench-'));
await cp(site, root, { recursive: true });
await cp(new URL('web/', import.meta.url), root, { recursive: true });
const server = await serve(root, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
// A browser of its own for every run: one browser through many runs gets slower run by run
// (most after brelmont's, whose runs play tones), which would charge a page for the runs before it.
const launch = () => chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
});

const loadAtStart = loadavg()[0];
// The pages take turns, run by run, so a machine whose speed drifts slows them alike; each
// run's page is set against the floor of the same run.
const results = pages.map((p) => ({ name: p.name, weight: 0, firstFrames: [], ratios: [], keyFrames: [] }));
for (let run = 0; run < runs; ++run) {
  for (const [index, p] of pages.entries()) {
    const result = results[index];
    const browser = await launch();
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const files = new Set();
    page.on('request', (r) => files.add(new URL(r.url()).pathname));
    await page.addInitScript(instrument, p.title);
    await page.goto(base + p.path);
    await page.waitForFunction(() => window.__bench.title !== null, null, { timeout: 30000 });
    result.firstFrames.push(await page.evaluate(() => window.__bench.title));
    result.ratios.push(result.firstFrames.at(-1) / results[0].firstFrames.at(-1));
    if (run === 0) {
      for (const f of files) result.weight += gzipSync(await readFile(join(root, f)), { level: 9 }).length;
    }
    // A key comes as a person's would, some time after the last frame, on every page alike: right
    // after a frame the browser holds the next one back to its frame clock's next tick.
    const ready = async () => {
      if (p.name !== 'floor') await page.waitForSelector('#screen[aria-busy="false"]');
      await page.waitForTimeout(50);
    };
    await ready();
    for (const key of p.before ?? []) {
      await page.keyboard.press(key);
      await ready();
    }
    await page.evaluate(() => { window.__bench.keys = []; });
    for (const [n, key] of p.keys.entries()) {
      await page.keyboard.press(key);
      await page.waitForFunction((count) => window.__bench.keys.length >= count, n + 1);
      await ready();
      result.keyFrames.push(await page.evaluate(() => window.__bench.keys.at(-1)));
    }
    await browser.close();
  }
}
server.close();
await rm(root, { recursive: true, force: true });

console.log(`| page | gzipped weight | first title frame (median of ${runs}) | × floor (median) | key to frame (median, p90) |`);
console.log('|---|---:|---:|---:|---:|');
for (const r of results) {
  console.log(`| ${r.name} | ${(r.weight / 1024).toFixed(1)} KB | ${median(r.firstFrames).toFixed(0)} ms | ` +
              `${median(r.ratios).toFixed(2)} | ${median(r.keyFrames).toFixed(1)} ms, ${p90(r.keyFrames).toFixed(1)} ms |`);
}
console.log(`\nLoad average (1 minute) ${loadAtStart.toFixed(2)} at the start, ${loadavg()[0].toFixed(2)} at the end.`);
console.log(`\nGoals: at most 250 KB per program page; first frame within 1.5 × the floor; key to frame within ` +
            `one display frame (${display_frame_ms.toFixed(1)} ms).`);
