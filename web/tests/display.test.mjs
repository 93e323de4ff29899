// The screen's pixels as a person sees them: box lines that join at every pixel ratio a screen
// has and on a phone, glyphs as the PC font draws them, the font itself, and the cursor's blink.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { cga, fontRows, openProgram, press, reference, start } from './harness.mjs';
import { boxes, boxLineProblems, glyphProblems, referenceGlyphs, shot } from './screenshots.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

const ratios = [1, 1.25, 1.5, 2, 2.625, 3];
// Pictures need no copy of the site kept for use offline; its making would only slow them.
const pictures = { serviceWorkers: 'block' };
const phone = { ...pictures, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
test('box lines join from end to end at every pixel ratio and on a phone', async () => {
  const screens = [...ratios.map((ratio) => [`ratio ${ratio}`, { ...pictures, deviceScaleFactor: ratio }]), ['a phone', phone]];
  for (const { program, keys, colour, box } of boxes) {
    // The pages wait through the program's pauses together.
    const opened = await Promise.all(screens.map(async ([name, options]) => {
      const { page, context } = await openProgram(env, `${program}.html`, options);
      for (const key of keys) await press(page, key);
      return { name, page, context };
    }));
    for (const { name, page, context } of opened) {
      const s = await shot(page);
      assert.deepEqual(boxLineProblems(s, colour, box), [], `${program} at ${name}, scale ${s.scale}`);
      await context.close();
    }
  }
});

test('glyphs are the PC font\'s own at whole and fractional scales, the box lines carried into the ninth dot', async () => {
  const title = reference('kestrin', []).checkpoints[0];
  const cells = [[8, 21], [8, 22], [8, 57], [10, 21], [10, 36], [12, 21], [17, 24], [17, 25]];
  const characters = cells.map(([row, column]) => [...title.rows[row - 1]][column - 1]);
  assert.deepEqual(characters, ['╔', '═', '╗', '║', 'K', '╚', 'D', 'o']);
  // A room of 736 x 416 CSS pixels above the controls' 52 holds the text at one CSS pixel a font
  // pixel with its border of 8.
  const rooms = [[1, 1, { width: 736, height: 468 }], [2, 2, { width: 736, height: 468 }], [1.25, (1.25 * 1024) / 736, { width: 1024, height: 768 }]];
  for (const [ratio, scale, viewport] of rooms) {
    const { page, context } = await openProgram(env, 'kestrin.html', { ...pictures, viewport, deviceScaleFactor: ratio });
    const glyphs = await referenceGlyphs(page, characters);
    const s = await shot(page);
    assert.ok(Math.abs(s.scale - scale) < 0.01, `scale ${s.scale}, want ${scale}`);
    cells.forEach(([row, column], i) => {
      const fg = cga[parseInt(title.fg[row - 1][column - 1], 16)];
      const bg = cga[parseInt(title.bg[row - 1][column - 1], 16)];
      assert.deepEqual(glyphProblems(s, row, column, glyphs[i], fg, bg), [], `${characters[i]} at scale ${s.scale}`);
    });
    await context.close();
  }
});

test('the page\'s font holds every glyph of code page 437 as the TrueType font draws it', async () => {
  const list = readFileSync(new URL('../../console/model/cp437_glyphs.inc', import.meta.url), 'utf8');
  const points = list.replace(/\/\/.*$/gm, '').match(/0x[0-9A-Fa-f]+/g).map(Number);
  assert.equal(points.length, 256);
  const page = await env.browser.newPage();
  const glyphs = await referenceGlyphs(page, points.map((p) => String.fromCodePoint(p)));
  const font = await fontRows();
  const wrong = glyphs.flatMap((rows, byte) => (rows.every((bits, line) => bits === font[byte * 16 + line]) ? [] : [byte.toString(16)]));
  assert.deepEqual(wrong, []);
  // The PC's nine-dot mode: the ninth dot repeats the eighth for the line-drawing glyphs only.
  for (let byte = 0; byte < 256; ++byte)
    for (let line = 0; line < 16; ++line) {
      const bits = font[byte * 16 + line];
      const ninth = byte >= 0xc0 && byte <= 0xdf ? (bits >> 7) & 1 : 0;
      assert.equal((bits >> 8) & 1, ninth, `glyph ${byte.toString(16)} line ${line}`);
    }
  await page.close();
});

// Whether the cursor's two lines are lit as `want` says, as the canvas holds them; runs in the page.
function cursorIs({ row, column, want }) {
  const canvas = document.getElementById('display');
  const box = canvas.getBoundingClientRect();
  const text = document.getElementById('page-text').getBoundingClientRect();
  const k = canvas.width / box.width;
  const x = Math.round((text.left - box.left) * k + (((column - 1) * 9 + 4.5) * text.width * k) / 720);
  const y = Math.round((text.top - box.top) * k + (((row - 1) * 16 + 13.5) * text.height * k) / 400);
  const [r, g, b] = canvas.getContext('2d').getImageData(x, y, 1, 1).data;
  return ((r | g | b) !== 0) === want;
}

test('the cursor blinks in its cell, and stays lit where motion is to be reduced', async () => {
  const { cursor, fg } = reference('brelmont', []).checkpoints[0];
  assert.ok(cursor.visible);
  assert.notEqual(fg[cursor.row - 1][cursor.column - 1], '0', 'a cursor that shows on black');
  const blinking = await openProgram(env, 'brelmont.html', { reducedMotion: 'no-preference' });
  const steady = await openProgram(env, 'brelmont.html', { reducedMotion: 'reduce' });
  // Each time the blinking cursor goes off and on again, the other is lit.
  for (const want of [false, true, false, true]) {
    await blinking.page.waitForFunction(cursorIs, { ...cursor, want }, { timeout: 10000 });
    assert.equal(await steady.page.evaluate(cursorIs, { ...cursor, want: true }), true, `lit while the other is ${want ? 'on' : 'off'}`);
  }
  await blinking.context.close();
  await steady.context.close();
});

test('the cursor leaves nothing lit in the cell it moved from, blinking or steady', async () => {
  // After an answer the cursor waits at "Press <SPACE>"; Space moves it back to the next
  // question's prompt and leaves that cell as it was, so only the cursor's own painting clears it.
  const keys = ['N', 'A', 'Space'];
  const want = reference('brelmont', keys);
  const [before, after] = [want.checkpoints[2], want.checkpoints[3]];
  const from = before.cursor;
  const cell = (page) => page.glyphs[from.row - 1].substr(2 * (from.column - 1), 2) + page.bg[from.row - 1][from.column - 1];
  assert.ok(from.visible && after.cursor.visible);
  assert.notDeepEqual([from.row, from.column], [after.cursor.row, after.cursor.column]);
  assert.equal(cell(before), cell(after));
  const font = await fontRows();
  const glyph = parseInt(cell(after).slice(0, 2), 16);
  assert.equal((font[glyph * 16 + 13] >> 4) & 1, 0, 'the cell is dark where the cursor shows');
  assert.equal(after.bg[from.row - 1][from.column - 1], '0');
  for (const reducedMotion of ['reduce', 'no-preference']) {
    const { page, context } = await openProgram(env, 'brelmont.html', { ...pictures, reducedMotion });
    for (const key of keys.slice(0, -1)) await press(page, key);
    await page.waitForFunction(cursorIs, { ...from, want: true }, { timeout: 10000 });
    await press(page, keys.at(-1));
    // Through two blinks of the cursor in its new cell.
    for (const lit of reducedMotion === 'reduce' ? [true] : [false, true, false, true]) {
      await page.waitForFunction(cursorIs, { ...after.cursor, want: lit }, { timeout: 10000 });
      assert.equal(await page.evaluate(cursorIs, { ...from, want: false }), true, `${reducedMotion}: the old cell is lit`);
    }
    await context.close();
  }
});
