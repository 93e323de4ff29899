// Leaving and ending: the browser asks before a page part-way through is left, never at the title
// or after the end; an ending keeps what the terminal would.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openProgram, press, runAgainstNative, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// Closes the page as a person leaving it would; whether the browser asked first.
async function asksBeforeLeaving(page) {
  const asked = [];
  page.on('dialog', (dialog) => {
    asked.push(dialog.type());
    dialog.accept();
  });
  const closed = new Promise((resolve) => page.once('close', resolve));
  await page.close({ runBeforeUnload: true });
  await closed;
  return asked.includes('beforeunload');
}

test('leaving asks first from the first answer to the end, never at the title or after it', async () => {
  // The browser asks only on a page that had a key; a refused key is none of the answers.
  const cases = [
    ['kestrin at the title, a key refused', 'kestrin', ['x'], false],
    ['kestrin after the first answer', 'kestrin', ['N'], true],
    ['kestrin part-way through the activities', 'kestrin', ['N', '1', '2', '3'], true],
    ['brelmont at the title, a key refused', 'brelmont', ['x'], false],
    ['brelmont after the end', 'brelmont', ['N', 'A', 'Escape', 'N'], false],
  ];
  for (const [name, program, keys, asks] of cases) {
    const { page, context } = await openProgram(env, `${program}.html`);
    for (const key of keys) await press(page, key);
    assert.equal(await asksBeforeLeaving(page), asks, name);
    await context.close();
  }
});

test('after the end and a fresh start the title does not ask, and the first answer arms it again', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html');
  for (const key of ['N', 'A', 'Escape', 'N']) await press(page, key);
  await page.getByRole('button', { name: 'Start again' }).click();
  await page.waitForSelector('#screen[aria-busy="false"]');
  const armed = () => page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
  });
  assert.equal(await armed(), false, 'at the title');
  await press(page, 'N');
  assert.equal(await armed(), true, 'after the first answer');
  await context.close();
});

test('kestrin quit part-way keeps its last activity, without the prompts answered on it', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const { want, problems } = await runAgainstNative(page, 'kestrin', ['N', '1', 'Escape', 'Y', 'Space']);
  assert.deepEqual(problems, []);
  assert.equal(want.started, 'RETURN');
  assert.match(want.kept, /^2\. [^]*\(4\) LIKE VERY MUCH/);
  assert.doesNotMatch(want.kept, /quit now|PRESS SPACE/);
  assert.ok(await page.getByRole('button', { name: 'Start again' }).isVisible());
  assert.equal(await page.textContent('#announcement'), 'kestrin has ended.');
  await context.close();
});
