// The page in the rooms people have: the text as large as the room allows, drawn pixel for pixel
// without smoothing, its frames joined, the focus ring outside it, the zoom followed, and no
// scrolling across however narrow the room.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cga, openProgram, pixelDifferences, press, reference, start } from './harness.mjs';
import { measureRoom, narrow, roomOptions, rooms, zooms } from './rooms.mjs';
import { boxes, boxJoinProblems, boxLineProblems, shot } from './screenshots.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// Device pixels of the text area that are none of the 16 colours: what smoothing leaves.
function blended(s) {
  const palette = new Set(cga);
  let count = 0;
  for (let y = s.area.y; y < s.area.y + s.area.height; ++y)
    for (let x = s.area.x; x < s.area.x + s.area.width; ++x) if (!palette.has(s.image.at(x, y))) ++count;
  return count;
}

async function openRoom(room, program, keys = []) {
  const opened = await openProgram(env, `${program}.html`, { ...roomOptions(room), serviceWorkers: 'block' });
  for (const key of keys) await press(opened.page, key);
  return opened;
}

test('in every room the text fills its share, every cell as the native page, no pixel smoothed, frames joined, the ring and the keypad beside the text', async () => {
  const title = reference('kestrin', []).checkpoints[0];
  for (const room of rooms) {
    const least = room.height > room.width ? 0.9 : 0.55;
    for (const { program, keys, colour, box } of boxes) {
      const { page, context } = await openRoom(room, program, keys);
      const where = `${program} in ${room.name}`;
      const m = await page.evaluate(measureRoom);
      assert.ok(m.share >= least, `${where}: the text has ${(100 * m.share).toFixed(1)}% of the room`);
      assert.ok(m.text.x >= 0 && m.text.y >= 0 && m.text.x + m.text.width <= m.width && m.text.y + m.text.height <= m.height, `${where}: the text leaves the room`);
      assert.equal(m.keypad, room.touch ? (m.upright ? 'below' : 'beside') : 'none', `${where}: the keypad`);
      assert.ok(m.focused, `${where}: the screen has the focus, and shows its ring`);
      assert.ok(m.ring > 0 && m.margin >= m.ring, `${where}: the ring reaches ${m.ring} px in, the text is ${m.margin} px in`);
      const s = await shot(page);
      assert.equal(blended(s), 0, `${where}: smoothed pixels`);
      assert.deepEqual(boxLineProblems(s, colour, box), [], `${where}, scale ${s.scale}`);
      if (program === 'kestrin') assert.deepEqual(await pixelDifferences(page, title), [], where);
      await context.close();
    }
  }
});

test('zoom enlarges the text once the room is short of a CSS pixel a font pixel; nothing scrolls across, the ring beside the text', async () => {
  const heights = {};
  for (const room of [...zooms, ...narrow]) {
    const { page, context } = await openRoom(room, 'kestrin');
    const m = await page.evaluate(measureRoom);
    assert.equal(m.scrollsAcross, false, `${room.name} scrolls across`);
    assert.ok(m.text.x >= 0 && m.text.x + m.text.width <= m.width, `${room.name}: the text leaves the room's width`);
    assert.ok(m.margin >= m.ring, `${room.name}: the ring reaches ${m.ring} px in, the text is ${m.margin} px in`);
    // At least a CSS pixel a font pixel, or the room's width but its border of 8, less the CSS pixel
    // the canvas is rounded down to.
    const least = Math.min(720, m.width - 16);
    if (!room.touch) assert.ok(m.text.width >= least - 2, `${room.name}: the text is ${m.text.width} CSS px wide, want ${least}`);
    heights[room.name] = m.text.height * room.ratio;
    await context.close();
  }
  // In device pixels: zoomed to 300% and 400%, larger than at 100%; from 50% to 200% the room
  // itself is the bound.
  for (const zoom of ['300% zoom', '400% zoom'])
    assert.ok(heights[zoom] > heights['100% zoom'] * 1.05, `${zoom}: ${heights[zoom]} device px high, at 100% ${heights['100% zoom']}`);
});

test('in windows too small for the font, box lines still join from corner to corner, unsmoothed', async () => {
  for (const room of [{ name: '440 x 300 @1', width: 440, height: 300, ratio: 1 }, { name: '360 x 240 @1.5', width: 360, height: 240, ratio: 1.5 }]) {
    for (const { program, keys, colour, box } of boxes) {
      const { page, context } = await openRoom(room, program, keys);
      const s = await shot(page);
      assert.ok(s.scale < 1, `${room.name}: scale ${s.scale}`);
      assert.equal(blended(s), 0, `${program} in ${room.name}: smoothed pixels`);
      assert.deepEqual(boxJoinProblems(s, colour, box), [], `${program} in ${room.name}, scale ${s.scale}`);
      await context.close();
    }
  }
});
