// The site around the programs: the index page, the policy and the way out.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { returnAddress } from '../ending.js';
import { idle, openProgram, press, reference, site, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

const here = 'http://127.0.0.1:8080/brelmont.html';
test('a return address is taken only on the same origin', () => {
  const cases = [
    ['', { address: null, refused: false }],
    ['?return=index.html', { address: 'http://127.0.0.1:8080/index.html', refused: false }],
    ['?return=/menu/?from=quiz', { address: 'http://127.0.0.1:8080/menu/?from=quiz', refused: false }],
    ['?return=http://127.0.0.1:8080/x', { address: 'http://127.0.0.1:8080/x', refused: false }],
    ['?return=http://127.0.0.1:8081/x', { address: null, refused: true }],
    ['?return=https://127.0.0.1:8080/x', { address: null, refused: true }],
    ['?return=//elsewhere.invalid/x', { address: null, refused: true }],
    ['?return=javascript:alert(1)', { address: null, refused: true }],
    ['?return=data:text/html,x', { address: null, refused: true }],
    ['?return=http://[', { address: null, refused: true }],
  ];
  for (const [search, want] of cases) assert.deepEqual(returnAddress(search, here), want, search);
});

test('every page carries the strict policy in a meta tag: scripts and styles from the site or allowed by their hashes', async () => {
  const programs = ['kestrin.html', 'brelmont.html'];
  for (const name of ['index.html', 'brelmont-story.html', ...programs]) {
    const html = await readFile(join(site, name), 'utf8');
    const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]+)">/)?.[1];
    assert.ok(policy, name);
    const directives = Object.fromEntries(policy.split(';').map((d) => d.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
    assert.deepEqual(directives['default-src'], ["'self'"], name);
    const scripts = ["'self'"].concat(programs.includes(name) ? ["'wasm-unsafe-eval'"] : []);
    assert.ok(scripts.every((s) => directives['script-src'].includes(s)), name);
    const hashed = /^'sha256-[A-Za-z0-9+/]{43}='$/;
    assert.deepEqual(directives['script-src'].filter((s) => !hashed.test(s)).sort(), scripts.sort(), `${name}: scripts`);
    assert.deepEqual(directives['style-src'].filter((s) => !hashed.test(s)), ["'self'"], `${name}: styles`);
    // No handler in an attribute: the tags, without what the scripts and styles hold.
    const tags = html.replace(/(<(script|style)\b[^>]*>)[\s\S]*?(<\/\2>)/g, '$1$3');
    assert.doesNotMatch(tags, /\son[a-z]+=/, `${name}: inline handler`);
  }
});

test('the index introduces both programs and says answers stay here', async () => {
  const page = await env.browser.newPage();
  await page.goto(env.base);
  assert.match(await page.textContent('body'), /your answers never leave this computer/i);
  for (const program of ['kestrin', 'brelmont']) {
    await page.getByRole('link', { name: program, exact: true }).click();
    await page.waitForURL(`**/${program}.html`);
    await idle(page);
    await page.goBack();
  }
  await page.close();
});

test('the index gives the license, word for word, and says how to read kestrin\'s results', async () => {
  const page = await env.browser.newPage();
  await page.goto(env.base);
  const license = await readFile(new URL('../../LICENSE', import.meta.url), 'utf8');
  assert.equal(await page.textContent('#license'), license.trimEnd());
  await page.click('summary');
  assert.ok(await page.isVisible('#license'));
  const text = (await page.textContent('main')).replace(/\s+/g, ' ');
  assert.match(text, /free software under the Expat \(MIT\) license/);
  assert.match(text, /not norms measured for these 168 activities/);
  assert.match(text, /not percentiles/);
  assert.match(text, /an adult changing careers/);
  await page.close();
});

// brelmont's shortest way to its end: no instructions, one answer, Esc, no new game.
const quickGame = ['N', 'A', 'Escape', 'N'];

test('a return address on this site is where the program goes at its end', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html?return=index.html');
  for (const key of quickGame.slice(0, -1)) await press(page, key);
  await Promise.all([page.waitForURL(`${env.base}index.html`), page.keyboard.press('N')]);
  await context.close();
});

test('a return address elsewhere is refused and the program offers to start again', async () => {
  for (const address of ['http://elsewhere.invalid/', '//elsewhere.invalid/']) {
    const { page, context } = await openProgram(env, `brelmont.html?return=${encodeURIComponent(address)}`);
    for (const key of quickGame) await press(page, key);
    await page.getByRole('button', { name: 'Start again' }).waitFor();
    assert.ok(await page.isVisible('#return-refused'));
    assert.equal(page.url(), `${env.base}brelmont.html?return=${encodeURIComponent(address)}`);
    assert.equal(await page.textContent('#kept-text'), reference('brelmont', quickGame).kept, 'the score stays');
    await context.close();
  }
});

test('the mute switch is a pressed toggle, and the tones still play under it', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html');
  const mute = page.getByRole('button', { name: 'Mute sound' });
  await mute.click();
  assert.equal(await mute.getAttribute('aria-pressed'), 'true');
  await press(page, 'N');
  await press(page, 'A');
  const tones = await page.evaluate(() => window.__tones.length);
  assert.ok(tones > 0, 'tones are still played, in silence');
  await context.close();
});

test('the audio runs only while tones sound: suspended once they end, resumed before the next', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  await press(page, 'N');
  // Each rating clicks; the next comes only once the audio has gone quiet.
  for (const key of ['1', '2', '3']) {
    await press(page, key);
    await page.waitForFunction(() => window.__audio.at(-1) === 'suspended', null, { timeout: 30000 });
  }
  const calls = await page.evaluate(() => window.__audio.filter((e) => ['resume', 'suspend', 'tone'].includes(e)));
  assert.equal(calls.filter((c) => c === 'tone').length, 3, calls.join(' '));
  let asked = 'suspend';
  for (const c of calls) {
    if (c === 'tone') assert.equal(asked, 'resume', `a tone while the audio is suspended: ${calls.join(' ')}`);
    else asked = c;
  }
  await context.close();
});
