// The page in Firefox: kestrin from its title to the first activity against the native program,
// and box lines that join at every pixel ratio and on a phone's viewport.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { press, runAgainstNative, startFirefox } from './harness.mjs';
import { boxes, boxLineProblems, shot, sizedTo } from './screenshots.mjs';

let env;
before(async () => { env = await startFirefox(); });
after(async () => { await env.close(); });

test('kestrin from the title to the first activity equals the native program', async () => {
  const page = await env.open('kestrin.html');
  const { want, problems } = await runAgainstNative(page, 'kestrin', ['x', 'N', '4']);
  assert.deepEqual(problems, []);
  assert.match(want.checkpoints[2].rows[0], /^1\. /);
  await page.close();
});

test('box lines join from end to end at every pixel ratio, the ratio changed in place, and on a phone\'s viewport', async () => {
  const screens = [1, 1.25, 1.5, 2, 2.625, 3].map((ratio) => ({ width: 1024, height: 768, deviceScaleFactor: ratio }));
  screens.push({ width: 390, height: 844, deviceScaleFactor: 3 });
  for (const { program, keys, colour, box } of boxes) {
    const page = await env.open(`${program}.html`);
    for (const key of keys) await press(page, key);
    for (const screen of screens) {
      await page.setViewport(screen);
      await page.waitForFunction(sizedTo, {}, screen.deviceScaleFactor);
      const s = await shot(page);
      assert.deepEqual(boxLineProblems(s, colour, box), [], `${program} at ${JSON.stringify(screen)}, scale ${s.scale}`);
    }
    await page.close();
  }
});
