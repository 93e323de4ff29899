// The web edition in headless Chromium against a floor page that only loads xterm.js and writes
// one frame: page weight gzipped, navigation to the first complete title frame, key to frame.
//   node bench/web_bench.mjs [SITE] [--runs N]   (SITE defaults to build-web/site)
import { cp, mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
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
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
});

const results = [];
for (const p of pages) {
  const firstFrames = [];
  const keyFrames = [];
  let weight = 0;
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    const page = await context.newPage();
    const files = new Set();
    page.on('request', (r) => files.add(new URL(r.url()).pathname));
    await page.addInitScript(instrument, p.title);
    await page.goto(base + p.path);
    await page.waitForFunction(() => window.__bench.title !== null, null, { timeout: 30000 });
    firstFrames.push(await page.evaluate(() => window.__bench.title));
    if (run === 0) {
      for (const f of files) weight += gzipSync(await readFile(join(root, f)), { level: 9 }).length;
    }
    const ready = () => (p.name === 'floor' ? page.waitForTimeout(50)
                                            : page.waitForSelector('#screen[aria-busy="false"]'));
    await ready();
    for (const key of p.before ?? []) {
      await page.keyboard.press(key);
      await ready();
    }
    await page.evaluate(() => { window.__bench.keys = []; });
    for (const key of p.keys) {
      await page.keyboard.press(key);
      await page.waitForFunction((n) => window.__bench.keys.length >= n, keyFrames.length % p.keys.length + 1);
      await ready();
      keyFrames.push(await page.evaluate(() => window.__bench.keys.at(-1)));
    }
    await context.close();
  }
  results.push({ name: p.name, weight, first: median(firstFrames), key: median(keyFrames), keyP90: p90(keyFrames) });
}
await browser.close();
server.close();
await rm(root, { recursive: true, force: true });

const floor = results[0];
console.log(`| page | gzipped weight | first title frame (median of ${runs}) | × floor | key to frame (median, p90) |`);
console.log('|---|---:|---:|---:|---:|');
for (const r of results) {
  console.log(`| ${r.name} | ${(r.weight / 1024).toFixed(1)} KB | ${r.first.toFixed(0)} ms | ${(r.first / floor.first).toFixed(2)} | ` +
              `${r.key.toFixed(1)} ms, ${r.keyP90.toFixed(1)} ms |`);
}
console.log(`\nGoals: at most 250 KB per program page; first frame within 1.5 × the floor; key to frame within ` +
            `one display frame (${display_frame_ms.toFixed(1)} ms).`);
