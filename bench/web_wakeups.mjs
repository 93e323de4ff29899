// How often the browser wakes while a page waits at a prompt: the context switches of every
// thread of the browser's whole process tree over a span, from /proc, in Chromium and Firefox,
// for each program at a prompt reached after a key that sounded, against the same prompt in a
// browser without Web Audio and against the floor page.
//   node bench/web_wakeups.mjs [SITE] [--runs N] [--seconds S]   (SITE defaults to build-web/site)
import { readdirSync, readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import puppeteer from 'puppeteer-core';
import { findFirefox } from '../web/tests/harness.mjs';
import { launchChromium, median, takeOption } from './web_bench_shared.mjs';
import { serveBenchSite } from './web_bench_site.mjs';

const args = process.argv.slice(2);
const runs = takeOption(args, '--runs', 3);
const seconds = takeOption(args, '--seconds', 10);
const site = args[0] ?? 'build-web/site';
// What the page does before the count starts: the audio it played has had time to end.
const settle_ms = 1500;

// Each page's way to its prompt: kestrin rates an item (a click sounds), brelmont answers a
// question (a melody) and goes on to the next.
const prompts = [
  { name: 'kestrin, item 2', path: 'kestrin.html', ready: '#screen[aria-busy="false"]', steps: ['N', '1'] },
  { name: 'brelmont, question 2', path: 'brelmont.html', ready: '#screen[aria-busy="false"]', steps: ['N', 'A', ' '] },
];
const pages = [
  { name: 'floor (no audio)', path: 'floor.html', ready: '#text', steps: [] },
  ...prompts,
  // The same prompts where the browser has no Web Audio, the program's blinking cursor included.
  ...prompts.map((p) => ({ ...p, name: `${p.name}, no audio`, silent: true })),
];

// Every process below `root`, itself included.
function processTree(root) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([root]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [pid, parent] of parents) if (tree.has(parent) && !tree.has(pid)) { tree.add(pid); grown = true; }
  }
  return tree;
}

// Context switches so far of every thread of the browser, which is every process this one
// started, by thread.
function switches() {
  const counts = new Map();
  for (const pid of processTree(process.pid)) {
    if (pid === process.pid) continue;
    let tasks = [];
    try { tasks = readdirSync(`/proc/${pid}/task`); } catch { continue; }
    for (const tid of tasks) {
      try {
        const status = readFileSync(`/proc/${pid}/task/${tid}/status`, 'utf8');
        const count = (name) => Number(status.match(new RegExp(`^${name}:\\s*(\\d+)`, 'm'))[1]);
        counts.set(`${pid}/${tid}`, count('voluntary_ctxt_switches') + count('nonvoluntary_ctxt_switches'));
      } catch { /* gone meanwhile */ }
    }
  }
  return counts;
}

// Switches over the span: threads that began within it count from zero; those that ended are lost.
async function countOver(ms) {
  const before = switches();
  await new Promise((resolve) => setTimeout(resolve, ms));
  let total = 0;
  for (const [thread, count] of switches()) total += count - (before.get(thread) ?? 0);
  return total;
}

const withoutAudio = () => { delete window.AudioContext; };

const engines = [
  {
    name: 'Chromium',
    async launch(silent) {
      const browser = await launchChromium();
      const page = await browser.newPage({ viewport: { width: 1024, height: 768 } });
      if (silent) await page.addInitScript(withoutAudio);
      return { page, press: (key) => page.keyboard.press(key === ' ' ? 'Space' : key), close: () => browser.close() };
    },
  },
  {
    name: 'Firefox',
    async launch(silent) {
      const browser = await puppeteer.launch({ browser: 'firefox', protocol: 'webDriverBiDi', executablePath: findFirefox(), headless: true });
      const page = await browser.newPage();
      await page.setViewport({ width: 1024, height: 768 });
      if (silent) await page.evaluateOnNewDocument(withoutAudio);
      return { page, press: (key) => page.keyboard.press(key), close: () => browser.close() };
    },
  },
];

const benchSite = await serveBenchSite(site);
const loadAtStart = loadavg()[0];
const figures = engines.map(() => pages.map(() => []));
// Pages and engines take turns, run by run, so a drift of the machine's speed touches them alike.
for (let run = 0; run < runs; ++run) {
  for (const [e, engine] of engines.entries()) {
    for (const [p, page] of pages.entries()) {
      const browser = await engine.launch(page.silent);
      await browser.page.goto(benchSite.base + page.path);
      await browser.page.waitForSelector(page.ready);
      for (const key of page.steps) {
        await browser.press(key);
        await new Promise((resolve) => setTimeout(resolve, 200));
        await browser.page.waitForSelector(page.ready);
      }
      await new Promise((resolve) => setTimeout(resolve, settle_ms));
      figures[e][p].push(await countOver(seconds * 1000));
      await browser.close();
    }
  }
}
await benchSite.close();

console.log(`| engine | page | context switches in ${seconds} s (median of ${runs}) | × the same, no audio | × floor |`);
console.log('|---|---|---:|---:|---:|');
for (const [e, engine] of engines.entries()) {
  const floor = median(figures[e][0]);
  for (const [p, page] of pages.entries()) {
    const n = median(figures[e][p]);
    const twin = pages.findIndex((q) => q.silent && !page.silent && q.path === page.path);
    const silentRatio = twin >= 0 ? (n / median(figures[e][twin])).toFixed(2) : '';
    console.log(`| ${engine.name} | ${page.name} | ${n} | ${silentRatio} | ${(n / floor).toFixed(2)} |`);
  }
}
console.log(`\nLoad average (1 minute) ${loadAtStart.toFixed(2)} at the start, ${loadavg()[0].toFixed(2)} at the end.`);
console.log('\nGoal: at a prompt, within 1.3 × the same prompt without audio.');
