// brelmont in the browser: a whole game against the native program, its tones as scheduled, and
// the score kept at the end.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { cga, openProgram, runAgainstNative, screenText, start } from './harness.mjs';
import { cellColours, shot } from './screenshots.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// The bank's right answers, in order; the game answers the odd questions right, the even ones wrong.
const right = 'CACDBADBBACAACDBDBACDDCBCDABDBAC';
const wrong = (letter) => ({ A: 'B', B: 'C', C: 'D', D: 'A' })[letter];
const answers = [...right].map((letter, i) => (i % 2 === 0 ? letter : wrong(letter)));

test('the title in its colours', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html');
  const rows = await screenText(page);
  assert.equal(rows[1].slice(30, 47), 'THE BRELMONT QUIZ');
  const image = await shot(page);
  for (const row of [1, 2]) {
    for (let column = 1; column <= 80; ++column) {
      const colours = Object.keys(cellColours(image, row, column));
      assert.ok(colours.includes(cga[7]) && colours.every((c) => c === cga[7] || c === cga[0]), `row ${row} column ${column}: ${colours}`);
    }
  }
  assert.deepEqual(Object.keys(cellColours(image, 2, 31)).sort(), [cga[0], cga[7]], 'T in 0 on 7');
  const prompt = rows.findIndex((r) => r.includes('Do you want instructions ? (Y/N)'));
  assert.ok(prompt > 1);
  assert.deepEqual(Object.keys(cellColours(image, prompt + 1, rows[prompt].indexOf('D') + 1)).sort(), [cga[0], cga[10]]);
  await context.close();
});

test('a whole game equals the native program page for page, with its tones as scheduled', async () => {
  const { page, context, seen } = await openProgram(env, 'brelmont.html');
  const loaded = seen.requests.length;
  const keys = ['N', ...answers.flatMap((a) => [a, 'Space']), 'N'];
  const { want, problems } = await runAgainstNative(page, 'brelmont', keys);
  assert.deepEqual(problems, []);
  assert.equal(want.started, 'RETURN');
  const summary = want.checkpoints.at(-1).rows.join('\n');
  assert.match(summary, /You got 16 questions right/);
  assert.match(summary, /You got 16 questions wrong/);
  // What the page keeps at the end is checked against the terminal's: the score and the rating.
  assert.match(want.kept, /You got 16 questions right\n *You got 16 questions wrong\n[^]*\S/);

  const tones = await page.evaluate(() => window.__tones);
  assert.equal(tones.length, want.tones.length);
  assert.ok(tones.length > 32);
  tones.forEach((t, i) => {
    const [frequency, seconds] = want.tones[i];
    assert.equal(t.type, 'square');
    // The audio graph keeps frequencies in single precision.
    assert.ok(Math.abs(t.frequency - frequency) <= frequency * 1e-6, `tone ${i}: ${t.frequency} Hz, want ${frequency}`);
    assert.ok(Math.abs(t.stop - t.start - seconds) < 1e-6, `tone ${i}: ${t.stop - t.start} s, want ${seconds}`);
    if (i > 0) assert.ok(t.start >= tones[i - 1].stop - 1e-6, `tone ${i} starts before the one before ends`);
  });

  await page.getByRole('button', { name: 'Start again' }).waitFor();
  assert.equal(await page.isVisible('#report-panel'), false, 'no report without a printout');
  assert.deepEqual(seen.requests.slice(loaded).map((r) => r.url), [], 'no request once running');
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(seen.errors, []);
  await context.close();
});
