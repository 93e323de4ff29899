// What the browser tests share: the site served on 127.0.0.1, headless Chromium, the screen read
// back from xterm.js's DOM, and the native program on scripted devices for the expected pages.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serve } from '../serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// The assembled site: the suite's own, or another one (WEB_SITE).
export const site = process.env.WEB_SITE ?? join(root, 'build-web', 'site');

// The PC's 16 colours, as a colour adapter shows them.
export const cga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
                    '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];

// The keys as the browser presses them and as the scripted devices take them.
const native_key = { Enter: '\r', Backspace: '\b', Escape: '\x1b', Space: ' ' };
export const nativeKeys = (keys) => keys.map((k) => native_key[k] ?? k).join('');

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser']) if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error('no chromium on PATH (or set CHROMIUM)');
}

export async function start() {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
           '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  return {
    base,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Records every request, every policy violation and every scheduled tone of the page.
export async function openProgram(env, path, options = {}) {
  const context = await env.browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true, ...options });
  const page = await context.newPage();
  const seen = { requests: [], violations: [], errors: [] };
  context.on('request', (r) => seen.requests.push({ url: r.url(), at: Date.now() }));
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective));
    // Each oscillator's frequency and its scheduled start and stop, as the audio graph has them.
    window.__tones = [];
    const Oscillator = window.OscillatorNode;
    window.OscillatorNode = class extends Oscillator {
      constructor(context, options) {
        super(context, options);
        this.__tone = { type: options?.type, frequency: this.frequency.value };
        window.__tones.push(this.__tone);
      }
      start(when) { this.__tone.start = when; super.start(when); }
      stop(when) { this.__tone.stop = when; super.stop(when); }
    };
  });
  await page.goto(env.base + path);
  await idle(page);
  // The browser stores the site for use offline once the page is up; that is over before a test
  // counts the requests of the page itself.
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
  return { page, context, seen };
}

// Waits until the program waits for a key with its frame on the page.
export async function idle(page) {
  await page.waitForSelector('#screen[aria-busy="false"]', { timeout: 60000 });
}

export async function press(page, key) {
  await page.keyboard.press(key === 'Space' ? ' ' : key);
  await idle(page);
}

// The 25 rows as text, and each cell's glyph colour, background and weight.
export function readScreen(page) {
  return page.$$eval('.xterm-rows > div', (rows) => rows.map((row) => {
    const cells = [];
    const hex = (css) => {
      const m = css.match(/\d+/g);
      if (!m || (m.length === 4 && m[3] === '0')) return null;
      return '#' + m.slice(0, 3).map((v) => Number(v).toString(16).padStart(2, '0')).join('');
    };
    const walk = (node, element) => {
      for (const child of node.childNodes) {
        if (child.nodeType === Node.TEXT_NODE) {
          const style = getComputedStyle(element);
          for (const ch of child.textContent)
            cells.push({ ch: ch === '\u00a0' ? ' ' : ch, fg: hex(style.color), bg: hex(style.backgroundColor) ?? '#000000',
                         bold: Number(style.fontWeight) >= 600 });
        } else {
          walk(child, child);
        }
      }
    };
    walk(row, row);
    // xterm.js leaves out the blanks at a row's end that show the terminal's own black.
    while (cells.length < 80) cells.push({ ch: ' ', fg: null, bg: '#000000', bold: false });
    return { text: cells.map((c) => c.ch).join(''), cells };
  }));
}

// The native program's pages on the same keys (see tools/web_reference.cpp).
export function reference(program, keys, { mono = false } = {}) {
  const tool = process.env.WEB_REFERENCE ?? join(root, 'build', 'bin', 'web_reference');
  const out = execFileSync(tool, mono ? [program, '--mono'] : [program], { input: nativeKeys(keys), maxBuffer: 1 << 28 });
  return JSON.parse(out.toString('utf8'));
}

const blank = (ch) => ch === ' ' || ch === '\u00a0' || ch === '\u0000';

// Every row's text and every cell's colours against the native page; the messages say where.
export function differences(shown, want, { mono = false } = {}) {
  const out = [];
  for (let r = 0; r < 25; ++r) {
    const text = want.rows[r].replace(/[\u00a0\u0000]/g, ' ');
    if (shown[r].text !== text) {
      out.push(`row ${r + 1}: shows ${JSON.stringify(shown[r].text)}, native ${JSON.stringify(text)}`);
      continue;
    }
    for (let c = 0; c < 80; ++c) {
      const fg = parseInt(want.fg[r][c], 16);
      const bg = parseInt(want.bg[r][c], 16);
      const cell = shown[r].cells[c];
      // A monochrome adapter: no colour, a background as reverse video, a bright glyph as bold.
      const wantBg = mono ? (bg !== 0 ? '#aaaaaa' : '#000000') : cga[bg];
      const wantFg = mono ? (bg !== 0 ? '#000000' : '#aaaaaa') : cga[fg];
      if (cell.bg !== wantBg) out.push(`row ${r + 1} column ${c + 1}: background ${cell.bg}, want ${wantBg}`);
      else if (!blank(cell.ch) && cell.fg !== wantFg)
        out.push(`row ${r + 1} column ${c + 1} ${cell.ch}: colour ${cell.fg}, want ${wantFg}`);
      else if (mono && !blank(cell.ch) && cell.bold !== fg >= 8)
        out.push(`row ${r + 1} column ${c + 1} ${cell.ch}: bold ${cell.bold}, want ${fg >= 8}`);
      if (out.length > 5) return out;
    }
  }
  return out;
}

// Presses the keys one by one, checking the page at every wait against the native program's.
export async function runAgainstNative(page, program, keys, options = {}) {
  const want = reference(program, keys, options);
  const problems = [];
  for (let i = 0; i <= keys.length; ++i) {
    const expected = i < want.checkpoints.length ? want.checkpoints[i] : want.last;
    const shown = await readScreen(page);
    for (const d of differences(shown, expected, options)) problems.push(`before key ${i} (${keys[i]}): ${d}`);
    if (problems.length) break;
    if (i < keys.length) await press(page, keys[i]);
  }
  return { want, problems };
}
