// What the browser tests share: the site served on 127.0.0.1, headless Chromium, the screen read
// back as the page's text and as pixels, and the native program on scripted devices for the
// expected pages. The page functions work on Playwright's pages and on Puppeteer's (Firefox).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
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

export function findBrowser(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of names) if (existsSync(join(dir, name))) return join(dir, name);
  throw new Error(`no ${names[0]} on PATH (or set ${variable})`);
}
export const findChromium = () => findBrowser('CHROMIUM', ['chromium', 'chromium-browser']);
export const findFirefox = () => findBrowser('FIREFOX', ['firefox-esr', 'firefox']);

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

// Firefox over WebDriver BiDi, with the cursor lit for good (reduced motion) as in Chromium's
// contexts.
export async function startFirefox() {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: findFirefox(), headless: true,
    extraPrefsFirefox: { 'ui.prefersReducedMotion': 1 },
  });
  return {
    base,
    browser,
    // A program's page at a viewport and pixel ratio, once the program waits for a key.
    async open(path, { width = 1024, height = 768, deviceScaleFactor = 1 } = {}) {
      const page = await browser.newPage();
      await page.setViewport({ width, height, deviceScaleFactor });
      await page.goto(base + path);
      await idle(page);
      return page;
    },
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// A new page of `context` that records every request, page error and policy violation.
export async function recordedPage(context) {
  const page = await context.newPage();
  const seen = { requests: [], violations: [], errors: [] };
  context.on('request', (r) => seen.requests.push({ url: r.url(), at: Date.now() }));
  page.on('pageerror', (e) => seen.errors.push(e.message));
  await page.addInitScript(() => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.__violations.push(e.violatedDirective));
  });
  return { page, seen };
}

// Records every request, every policy violation and every scheduled tone of the page. The
// cursor stays lit (reduced motion), so that every frame's pixels are known.
export async function openProgram(env, path, options = {}) {
  const context = await env.browser.newContext({
    viewport: { width: 1024, height: 768 }, acceptDownloads: true, reducedMotion: 'reduce', ...options,
  });
  const { page, seen } = await recordedPage(context);
  await page.addInitScript(() => {
    // Each oscillator's frequency and its scheduled start and stop, as the audio graph has them;
    // and in order, the audio's resumes, suspends, changes of state and tones started.
    window.__tones = [];
    window.__audio = [];
    const Context = window.AudioContext;
    window.AudioContext = class extends Context {
      constructor(options) {
        super(options);
        this.addEventListener('statechange', () => window.__audio.push(this.state));
      }
      resume() { window.__audio.push('resume'); return super.resume(); }
      suspend() { window.__audio.push('suspend'); return super.suspend(); }
    };
    const Oscillator = window.OscillatorNode;
    window.OscillatorNode = class extends Oscillator {
      constructor(context, options) {
        super(context, options);
        this.__tone = { type: options?.type, frequency: this.frequency.value };
        window.__tones.push(this.__tone);
      }
      start(when) { window.__audio.push('tone'); this.__tone.start = when; super.start(when); }
      stop(when) { this.__tone.stop = when; super.stop(when); }
    };
  });
  await page.goto(env.base + path);
  await idle(page);
  // The browser stores the site for use offline once the page is up; that is over before a test
  // counts the requests of the page itself.
  if (options.serviceWorkers !== 'block')
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
  return { page, context, seen };
}

// Waits until the program waits for a key with its frame on the page, or has ended.
export async function idle(page) {
  await page.waitForSelector('#screen[aria-busy="false"]', { state: 'attached', timeout: 60000 });
}

export async function press(page, key) {
  await page.keyboard.press(key === 'Space' ? ' ' : key);
  await idle(page);
}

// The 25 rows of the page's text.
export function screenText(page) {
  return page.evaluate(() => [...document.querySelectorAll('#page-text > div')].map((row) => row.textContent));
}

// The native program's pages on the same keys (see tools/web_reference.cpp).
export function reference(program, keys, { mono = false } = {}) {
  const tool = process.env.WEB_REFERENCE ?? join(root, 'build', 'bin', 'web_reference');
  const out = execFileSync(tool, mono ? [program, '--mono'] : [program], { input: nativeKeys(keys), maxBuffer: 1 << 28 });
  return JSON.parse(out.toString('utf8'));
}

// The font made for the site's build: 16 rows of 9 bits a glyph, bit 0 leftmost.
export async function fontRows() {
  return (await import(pathToFileURL(join(site, '..', 'bin', 'font.js')).href)).glyphs;
}

export function textDifferences(shown, want) {
  const out = [];
  for (let r = 0; r < 25; ++r)
    if (shown[r] !== want.rows[r]) out.push(`row ${r + 1}: shows ${JSON.stringify(shown[r])}, native ${JSON.stringify(want.rows[r])}`);
  return out;
}

// The colours a cell shows, the foreground first: a monochrome adapter shows no colour, a
// background as reverse video and a bright glyph brighter.
export function shownColours(fg, bg, mono) {
  if (!mono) return [fg, bg];
  if (bg !== 0) return [0, 7];
  return [fg >= 8 ? 15 : 7, 0];
}

// Every pixel of the canvas's text against the native page drawn in the font: each glyph in its
// colours, the cursor's two lines where it shows, and the border around the text.
export async function pixelDifferences(page, want, { mono = false } = {}) {
  const expected = {
    glyphs: want.glyphs, cursor: want.cursor, font: await fontRows(),
    colours: want.fg.map((row, r) => [...row].map((f, c) => shownColours(parseInt(f, 16), parseInt(want.bg[r][c], 16), mono))),
    border: cga[mono ? 0 : want.border], cga,
  };
  return page.evaluate(({ glyphs, cursor, font, colours, border, cga }) => {
    const canvas = document.getElementById('display');
    const box = canvas.getBoundingClientRect();
    const text = document.getElementById('page-text').getBoundingClientRect();
    const k = canvas.width / box.width;
    const [x0, y0, w, h] = [text.left - box.left, text.top - box.top, text.width, text.height].map((v) => Math.round(v * k));
    const context = canvas.getContext('2d');
    const data = context.getImageData(x0, y0, w, h).data;
    const hex = (d, i) => '#' + [0, 1, 2].map((j) => d[i + j].toString(16).padStart(2, '0')).join('');
    // Cells start on the whole pixels nearest their place; the device pixel at the centre of a
    // font pixel within its cell.
    const centre = (cell, at, cells, size, length) => {
      const start = Math.round((cell * length) / cells);
      return start + Math.floor(((at + 0.5) * (Math.round(((cell + 1) * length) / cells) - start)) / size);
    };
    const out = [];
    const ring = hex(context.getImageData(x0 + (w >> 1), y0 - 2, 1, 1).data, 0);
    if (ring !== border) out.push(`border ${ring}, want ${border}`);
    for (let row = 0; row < 25 && out.length < 6; ++row) {
      for (let column = 0; column < 80 && out.length < 6; ++column) {
        const glyph = parseInt(glyphs[row].substr(2 * column, 2), 16);
        const [fg, bg] = colours[row][column];
        const lit = cursor.visible && cursor.row === row + 1 && cursor.column === column + 1;
        check: for (let line = 0; line < 16; ++line) {
          const bits = lit && (line === 13 || line === 14) ? 0x1ff : font[glyph * 16 + line];
          const y = centre(row, line, 25, 16, h);
          for (let dot = 0; dot < 9; ++dot) {
            const x = centre(column, dot, 80, 9, w);
            const got = hex(data, 4 * (y * w + x));
            const colour = cga[(bits >> dot) & 1 ? fg : bg];
            if (got !== colour) {
              out.push(`row ${row + 1} column ${column + 1} (glyph ${glyph.toString(16)}), pixel ${dot},${line}: ${got}, want ${colour}`);
              break check;
            }
          }
        }
      }
    }
    return out;
  }, expected);
}

// Presses the keys one by one, checking the page's text and pixels at every wait against the
// native program's page; at the end, what the page keeps against what the terminal keeps.
export async function runAgainstNative(page, program, keys, options = {}) {
  const want = reference(program, keys, options);
  const problems = [];
  for (let i = 0; i <= keys.length; ++i) {
    const where = `before key ${i} (${keys[i]})`;
    if (i === keys.length && want.started) {
      const kept = await page.evaluate(() => !document.getElementById('kept').hidden && document.getElementById('kept-text').textContent);
      if (kept !== want.kept) problems.push(`at the end: keeps ${JSON.stringify(kept)}, native ${JSON.stringify(want.kept)}`);
      break;
    }
    const expected = i < want.checkpoints.length ? want.checkpoints[i] : want.last;
    for (const d of textDifferences(await screenText(page), expected)) problems.push(`${where}: ${d}`);
    if (!problems.length) for (const d of await pixelDifferences(page, expected, options)) problems.push(`${where}: ${d}`);
    if (problems.length) break;
    if (i < keys.length) await press(page, keys[i]);
  }
  return { want, problems };
}
