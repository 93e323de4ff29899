// The page in WebKitGTK, the engine of Safari and of every browser on an iPhone: both programs to
// their first answers against the native program, pixel for pixel at ratios 1 and 2, and both
// again from the stored copy of the site with its server gone.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { runAgainstNative } from './harness.mjs';
import { boxes, boxLineProblems, shot, sizedTo } from './screenshots.mjs';
import { startWebKit } from './webkit.mjs';

const first_answers = { kestrin: ['x', 'N', '4'], brelmont: ['N', 'A'] };

for (const ratio of [1, 2]) {
  test(`at ratio ${ratio}, both programs to their first answers equal the native program, their boxes joined`, async () => {
    const env = await startWebKit({ scale: ratio });
    try {
      for (const [program, keys] of Object.entries(first_answers)) {
        const page = await env.open(`${program}.html`);
        assert.equal(await page.evaluate(sizedTo, ratio), true, `${program}: the canvas at ratio ${ratio}, pixel for pixel`);
        const { want, problems } = await runAgainstNative(page, program, keys);
        assert.deepEqual(problems, [], program);
        assert.ok(want.checkpoints.length > keys.length, `${program}: the keys were all answered`);
      }
      for (const { program, keys, colour, box } of boxes) {
        const page = await env.open(`${program}.html`);
        for (const key of keys) await runAgainstNative(page, program, [key]).then(({ problems }) => assert.deepEqual(problems, []));
        const s = await shot(page);
        assert.deepEqual(boxLineProblems(s, colour, box), [], `${program} at ratio ${ratio}, scale ${s.scale}`);
      }
    } finally {
      await env.close();
    }
  });
}

test('after one visit, both programs start and answer with the site\'s server gone', async () => {
  const env = await startWebKit();
  try {
    const page = await env.open('kestrin.html');
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60000 });
    await env.stopServing();
    assert.equal(await page.evaluate(() => fetch('absent.txt').then(() => 'fetched', () => 'not fetched')), 'not fetched');
    for (const [program, keys] of Object.entries(first_answers)) {
      await env.open(`${program}.html`);
      assert.deepEqual((await runAgainstNative(page, program, keys)).problems, [], program);
    }
  } finally {
    await env.close();
  }
});
