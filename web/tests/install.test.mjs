// The site as an app: a manifest on every page that a browser takes as installable, icons drawn
// in the screen's font, and all of it there with the network gone.
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { iconLayout, icon_sizes } from '../make_icons.mjs';
import { fontRows, openProgram, site, start } from './harness.mjs';
import { decodePng } from './png.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');

async function manifest() {
  const names = await readdir(site);
  const name = names.find((n) => /^manifest\.[0-9a-f]{10}\.json$/.test(n));
  assert.ok(name, 'a manifest in the site');
  return { name, names, data: JSON.parse(await readFile(join(site, name), 'utf8')) };
}

test('the manifest names the app, starts it at the index, standalone, and its icons are the font\'s glyphs', async () => {
  const { name, names, data } = await manifest();
  for (const page of ['index.html', 'kestrin.html', 'brelmont.html'])
    assert.match(await readFile(join(site, page), 'utf8'), new RegExp(`<link rel="manifest" href="${name.replaceAll('.', '\\.')}">`), page);
  assert.equal(data.name, 'kestrin and brelmont');
  assert.ok(data.short_name && data.short_name.length <= 12, data.short_name);
  assert.equal(data.display, 'standalone');
  assert.equal(new URL(data.start_url, 'http://host/any/path/').href, 'http://host/any/path/index.html');
  assert.equal(new URL(data.scope, 'http://host/any/path/').href, 'http://host/any/path/');
  assert.deepEqual(data.icons.map((i) => i.sizes), icon_sizes.map((s) => `${s}x${s}`));
  const font = await fontRows();
  for (const icon of data.icons) {
    assert.ok(names.includes(icon.src), icon.src);
    assert.equal(icon.type, 'image/png');
    const image = decodePng(await readFile(join(site, icon.src)));
    const size = Number(icon.sizes.split('x')[0]);
    assert.deepEqual([image.width, image.height], [size, size]);
    // Every font pixel of every cell, at the icon's whole scale, in its colour.
    const { cells, scale, x, y, frame, letters, ground } = iconLayout(size);
    assert.ok(scale >= 3, `${icon.src}: scale ${scale}`);
    assert.equal(image.at(0, 0), hex(ground));
    const wrong = [];
    cells.forEach((row, r) => row.forEach((glyph, c) => {
      for (let line = 0; line < 16; ++line)
        for (let dot = 0; dot < 9; ++dot) {
          const lit = (font[glyph * 16 + line] >> dot) & 1;
          const want = hex(lit ? (glyph < 0x80 ? letters : frame) : ground);
          for (const [dx, dy] of [[0, 0], [scale - 1, scale - 1]]) {
            const got = image.at(x + (c * 9 + dot) * scale + dx, y + (r * 16 + line) * scale + dy);
            if (got !== want) wrong.push(`cell ${r},${c} dot ${dot} line ${line}: ${got}, want ${want}`);
          }
        }
    }));
    assert.deepEqual(wrong.slice(0, 5), [], icon.src);
  }
});

test('Chromium finds the site installable, within its policy, and the manifest and icons come offline', async () => {
  const { name, data } = await manifest();
  const { page, context, seen } = await openProgram(env, 'kestrin.html');
  const cdp = await context.newCDPSession(page);
  const app = await cdp.send('Page.getAppManifest');
  assert.deepEqual(app.errors, []);
  assert.equal(new URL(app.url).pathname, `/${name}`);
  // A test's browser context is a private one, where nothing installs; that is all it may find.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.map((e) => e.errorId).filter((id) => id !== 'in-incognito'), []);
  await context.setOffline(true);
  const fetched = await page.evaluate((files) => Promise.all(files.map((f) => fetch(f).then((r) => r.ok, () => false))),
                                      [name, ...data.icons.map((i) => i.src), data.start_url]);
  assert.deepEqual(fetched, [true, ...data.icons.map(() => true), true]);
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});
