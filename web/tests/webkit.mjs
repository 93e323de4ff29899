// WebKitGTK for the browser tests: MiniBrowser driven by Debian's WebKitWebDriver over the W3C
// WebDriver protocol, on a private Xvfb display, with pages that answer what the tests ask of
// Playwright's (evaluate, keys, waiting, screenshots).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { createServer } from 'node:net';
import { serve } from '../serve.mjs';
import { findBrowser, idle, site } from './harness.mjs';

const minibrowser = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const findDriver = () => findBrowser('WEBKIT_WEBDRIVER', ['WebKitWebDriver']);

// The keys as WebDriver types them.
const webdriver_key = { Enter: '\uE007', Backspace: '\uE003', Escape: '\uE00C', Space: ' ', Tab: '\uE004' };

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// An X display of its own: Xvfb picks a free number and says which.
function startXvfb() {
  const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1200x24', '-nolisten', 'tcp'],
                      { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  const said = [];
  child.stderr.on('data', (chunk) => said.push(chunk));
  return new Promise((resolve, reject) => {
    let number = '';
    child.stdio[3].on('data', (chunk) => {
      number += chunk;
      if (number.includes('\n')) resolve({ child, display: `:${number.trim()}` });
    });
    child.on('exit', (status) => reject(new Error(`Xvfb exited (${status}): ${Buffer.concat(said).toString().trim()}`)));
  });
}

async function waitUntil(check, timeout, what) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
    await sleep(50);
  }
}

// A WebDriver session as a page.
function sessionPage(call) {
  const page = {
    async evaluate(fn, arg) {
      const script = `const done = arguments[1];
        Promise.resolve().then(() => (${fn})(arguments[0])).then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) }));`;
      const { value, error } = await call('POST', '/execute/async', { script, args: [arg ?? null] });
      if (error) throw new Error(`in the page: ${error}`);
      return value;
    },
    goto: (url) => call('POST', '/url', { url }),
    waitForSelector: (selector, { timeout = 30000 } = {}) =>
      waitUntil(() => page.evaluate((s) => document.querySelector(s) !== null, selector), timeout, selector),
    waitForFunction: (fn, arg, { timeout = 30000 } = {}) =>
      waitUntil(() => page.evaluate(fn, arg), timeout, String(fn).slice(0, 60)),
    keyboard: {
      press: (key) => {
        const value = webdriver_key[key] ?? key;
        return call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }] });
      },
    },
    screenshot: async () => Buffer.from(await call('GET', '/screenshot'), 'base64'),
  };
  return page;
}

// The site served on 127.0.0.1 and one MiniBrowser at `scale` device pixels a CSS pixel.
export async function startWebKit({ scale = 1 } = {}) {
  if (!existsSync(minibrowser)) throw new Error(`no ${minibrowser} (Debian's webkit2gtk-driver; or set MINIBROWSER)`);
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const xvfb = await startXvfb();
  const port = await freePort();
  const driver = spawn(findDriver(), [`--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    env: { ...process.env, DISPLAY: xvfb.display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1' },
  });
  const said = [];
  driver.stderr.on('data', (chunk) => said.push(chunk));
  const url = `http://127.0.0.1:${port}/session`;
  const request = async (method, path, body) => {
    const response = await fetch(url + path, { method, headers: { 'content-type': 'application/json' }, body: body && JSON.stringify(body) });
    const { value } = await response.json();
    if (!response.ok) throw new Error(`WebDriver ${method} ${path}: ${value?.error}: ${value?.message}`);
    return value;
  };
  const session = await waitUntil(() => request('POST', '', {
    capabilities: { alwaysMatch: { browserName: 'MiniBrowser', 'webkitgtk:browserOptions': { binary: minibrowser, args: ['--automation'] } } },
  }).catch((error) => (error.cause?.code === 'ECONNREFUSED' ? null : Promise.reject(error))), 30000, 'WebKitWebDriver');
  const call = (method, path, body) => request(method, `/${session.sessionId}${path}`, body);
  const page = sessionPage(call);
  return {
    base,
    page,
    capabilities: session.capabilities,
    // The page at `path` in a window of `width` x `height`, once the program waits for a key.
    async open(path, { width = 1024, height = 768 } = {}) {
      await call('POST', '/window/rect', { width, height });
      await page.goto(base + path);
      await idle(page);
      return page;
    },
    // The site's server stopped: from now on the network has nothing to give.
    stopServing: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections?.();
    }),
    async close() {
      await request('DELETE', `/${session.sessionId}`).catch(() => {});
      driver.kill();
      xvfb.child.kill();
      await new Promise((resolve) => server.close(() => resolve()));
      if (said.length && process.env.WEBKIT_LOG) console.error(Buffer.concat(said).toString());
    },
  };
}
