// The web edition in headless Chromium against floor pages that only fetch and instantiate the
// program's WebAssembly and paint one empty canvas (one from a module file, as a program's page
// runs its script, the same with the canvas of fixed size the display had before it filled its
// room, and one from a script in the page): page weight gzipped, navigation to the
// first complete title frame (in the page's text, and painted), key to frame, and the work done
// while a program waits for a key.
//   node bench/web_bench.mjs [SITE] [--runs N] [--idle-runs N] [--window WxH]
// (SITE defaults to build-web/site, the window to 1024x768)
import { readFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchChromium, median, takeOption } from './web_bench_shared.mjs';
import { serveBenchSite } from './web_bench_site.mjs';

const args = process.argv.slice(2);
const runs = takeOption(args, '--runs', 10);
const idleRuns = takeOption(args, '--idle-runs', 2);
// The window the pages open in: the display fills it, so a larger one paints more pixels.
const [width, height] = takeOption(args, '--window', '1024x768', String).split('x').map(Number);
const site = args[0] ?? 'build-web/site';
const display_frame_ms = 1000 / 60;
const idle_seconds = 5;

const pages = [
  // The text that completes each title frame, and keys that each bring a new frame; the idle
  // wait is at the prompt the keys end on (brelmont's shows the cursor, kestrin's does not).
  { name: 'floor', floor: true, path: 'floor.html', text: '#text', title: 'Floor frame (Y/N)', keys: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'] },
  { name: 'floor, fixed canvas', floor: true, path: 'floor.html?fixed', text: '#text', title: 'Floor frame (Y/N)', keys: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'] },
  { name: 'inline floor', floor: true, path: 'floor_inline.html', text: '#text', title: 'Floor frame (Y/N)', keys: ['a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'] },
  { name: 'kestrin', path: 'kestrin.html', text: '#page-text', title: 'Do you need instructions? (Y/N)', before: ['N'],
    keys: ['1', '2', '3', '4', '1', '2', '3', '4'] },
  { name: 'brelmont', path: 'brelmont.html', text: '#page-text', title: 'Do you want instructions ? (Y/N)', before: ['N'],
    keys: ['A', ' ', 'B', ' ', 'C', ' ', 'D', ' '] },
];

// Records when the title first shows whole, and for every key when the page's text first
// changes after it; the canvas is painted in the same task.
function instrument({ text, title }) {
  window.__bench = { title: null, keys: [] };
  let pending = null;
  document.addEventListener('keydown', (e) => { pending = { down: e.timeStamp, frame: null }; }, true);
  new MutationObserver(() => {
    const element = document.querySelector(text);
    if (!element) return;
    const now = performance.now();
    if (window.__bench.title === null && element.textContent.includes(title)) window.__bench.title = now;
    if (pending && pending.frame === null) {
      pending.frame = now;
      window.__bench.keys.push(pending.frame - pending.down);
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// When the page's main thread ends painting the first frame after `title` (ms from navigation
// start), from Chromium's trace of its rendering.
function paintedAfter(events, title) {
  const start = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame).ts;
  const main = events.find((e) => e.name === 'ParseHTML').tid;
  const ms = (ts) => (ts - start) / 1000;
  const paints = events.filter((e) => e.tid === main && e.name === 'Paint' && e.ph === 'X' && ms(e.ts) > title);
  if (!paints.length) throw new Error(`no paint in the trace after the first frame at ${title.toFixed(1)} ms`);
  const first = paints.reduce((a, b) => (b.ts < a.ts ? b : a));
  return ms(first.ts + first.dur);
}

const p90 = (xs) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * 0.9))];

const benchSite = await serveBenchSite(site);
const { root, base } = benchSite;
const loadAtStart = loadavg()[0];
// The pages take turns, run by run, so a machine whose speed drifts slows them alike; each
// run's page is set against the floor of the same run.
const results = pages.map((p) => ({ name: p.name, weight: 0, files: 0, firstFrames: [], painted: [], keyFrames: [], idle: [] }));
for (let run = 0; run < runs; ++run) {
  for (const [index, p] of pages.entries()) {
    const result = results[index];
    // A browser of its own for every run: one browser through many runs gets slower run by run
    // (most after brelmont's, whose runs play tones), which would charge a page for the runs
    // before it.
    const browser = await launchChromium();
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    const files = new Set();
    page.on('request', (r) => files.add(new URL(r.url()).pathname));
    await page.addInitScript(instrument, { text: p.text, title: p.title });
    await browser.startTracing(page, { categories: ['devtools.timeline', 'blink.user_timing'] });
    await page.goto(base + p.path);
    await page.waitForFunction(() => window.__bench.title !== null, null, { timeout: 30000 });
    // Two animation frames on, the rendering that shows the first frame is over.
    const title = await page.evaluate(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(window.__bench.title)))));
    result.firstFrames.push(title);
    result.painted.push(paintedAfter(JSON.parse(await browser.stopTracing()).traceEvents, title));
    // A program's page stores the site once it is up; that is over before anything is timed.
    if (!p.floor) await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 30000 });
    if (run === 0) {
      for (const f of files) result.weight += gzipSync(await readFile(join(root, f)), { level: 9 }).length;
      result.files = files.size;
    }
    // A key comes as a person's would, some time after the last frame, on every page alike: right
    // after a frame the browser holds the next one back to its frame clock's next tick.
    const ready = async () => {
      if (!p.floor) await page.waitForSelector('#screen[aria-busy="false"]', { state: 'attached' });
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
    // The main thread's work while the page waits at its prompt, from the browser's own count.
    if (run < idleRuns) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Performance.enable');
      const taskSeconds = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      const before = await taskSeconds();
      await page.waitForTimeout(idle_seconds * 1000);
      result.idle.push((await taskSeconds() - before) * 1000);
    }
    await browser.close();
  }
}
await benchSite.close();

console.log(`| page | files | gzipped weight | first frame in the text, painted (medians of ${runs}) | × floor: text, painted | ` +
            `× floor, fixed canvas: text, painted | × inline floor: text, painted | key to frame (median, p90) | main-thread work in ${idle_seconds} s at a prompt (median of ${idleRuns}) |`);
console.log('|---|---:|---:|---:|---:|---:|---:|---:|---:|');
// Each run's page against each floor of the same run.
const ratios = (r, floor) => ['firstFrames', 'painted'].map((times) =>
  median(r[times].map((ms, run) => ms / results[floor][times][run])).toFixed(2)).join(', ');
for (const r of results) {
  console.log(`| ${r.name} | ${r.files} | ${(r.weight / 1024).toFixed(1)} KB | ${median(r.firstFrames).toFixed(0)} ms, ${median(r.painted).toFixed(0)} ms | ` +
              `${ratios(r, 0)} | ${ratios(r, 1)} | ${ratios(r, 2)} | ${median(r.keyFrames).toFixed(1)} ms, ${p90(r.keyFrames).toFixed(1)} ms | ` +
              `${r.idle.length ? `${median(r.idle).toFixed(1)} ms` : ''} |`);
}
console.log(`\nLoad average (1 minute) ${loadAtStart.toFixed(2)} at the start, ${loadavg()[0].toFixed(2)} at the end.`);
console.log(`\nGoals: at most 100 KB gzipped per program page; first frame within 1.2 × the floor; key to frame within ` +
            `one display frame (p90 under ${display_frame_ms.toFixed(1)} ms); at a prompt no work but the cursor's blink.`);
