// kestrin in the browser: the title as the page shows it, and a whole run against the native program.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { cga, differences, openProgram, readScreen, reference, runAgainstNative, start } from './harness.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// Ratings for the 168 items: every rating, in a pattern that lands areas above both cut-offs.
const ratings = Array.from({ length: 168 }, (_, i) => String(((i + 1) * 7) % 4 + 1));

test('the title box and prompt in their colours', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const rows = await readScreen(page);
  assert.equal(rows[7].text.slice(20, 57), '╔' + '═'.repeat(35) + '╗');
  assert.equal(rows[9].text.slice(20, 57), '║' + ' '.repeat(14) + 'Kestrin' + ' '.repeat(14) + '║');
  assert.equal(rows[11].text.slice(20, 57), '╚' + '═'.repeat(35) + '╝');
  assert.equal(rows[16].text.slice(23, 54), 'Do you need instructions? (Y/N)');
  for (const [row, column] of [[8, 21], [10, 36], [12, 57]]) {
    const cell = rows[row - 1].cells[column - 1];
    assert.deepEqual([cell.fg, cell.bg], [cga[14], cga[1]], `row ${row} column ${column}`);
  }
  assert.equal(rows[9].cells[30].bg, cga[1], 'the box is blue inside');
  assert.deepEqual([rows[16].cells[23].fg, rows[16].cells[23].bg], [cga[12], cga[0]]);
  assert.equal(await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')), true,
               'the terminal has the focus');
  await context.close();
});

test('?mono shows the monochrome display', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html?mono');
  const rows = await readScreen(page);
  const box = rows[9].cells[35];
  assert.equal(box.ch, 'K');
  assert.deepEqual([box.fg, box.bg], ['#000000', '#aaaaaa'], '0 on 7 as reverse video');
  const prompt = rows[16].cells[23];
  assert.deepEqual([prompt.fg, prompt.bg, prompt.bold], ['#aaaaaa', '#000000', false]);
  const keys = ['N', ...ratings.slice(0, 3)];
  const { problems } = await runAgainstNative(page, 'kestrin', keys, { mono: true });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a whole run equals the native program page for page, and the saved report its printout', async () => {
  const { page, context, seen } = await openProgram(env, 'kestrin.html');
  const loaded = seen.requests.length;
  const keys = ['x', 'N', ...ratings.slice(0, 2), 'Escape', 'N', ...ratings.slice(2), 'R', 'M', 'Y', 'C', 'C',
                '1', 'Backspace', '3', 'Enter', 'C', '1', '6', 'Enter', 'Space'];
  const { want, problems } = await runAgainstNative(page, 'kestrin', keys);
  assert.deepEqual(problems, []);
  assert.equal(want.started, 'RETURN', 'the keys take the native program to its end');
  assert.ok(want.printed.endsWith('\f'));

  await page.getByRole('button', { name: 'Start again' }).waitFor();
  const [download] = await Promise.all([page.waitForEvent('download'),
                                        page.getByRole('button', { name: 'Save report' }).click()]);
  assert.equal(download.suggestedFilename(), 'report.txt');
  assert.equal(await readFile(await download.path(), 'utf8'), want.printed);

  // Printing shows the report alone, line for line.
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.isVisible('#frame'), false);
  const printed = await page.textContent('#report-print');
  assert.equal(printed, want.printed.replace(/\r/g, '').replace(/\f/g, ''));
  assert.ok(await page.isVisible('#report-print'));
  await page.emulateMedia({ media: 'screen' });

  assert.deepEqual(seen.requests.slice(loaded).map((r) => r.url), [], 'no request once running');
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(await context.cookies(), []);
  assert.equal(await page.evaluate(() => localStorage.length + sessionStorage.length), 0);
  assert.deepEqual(seen.errors, []);

  // The dialogue starts afresh on the same page.
  await page.getByRole('button', { name: 'Start again' }).click();
  await page.waitForSelector('#screen[aria-busy="false"]');
  const title = reference('kestrin', []).checkpoints[0];
  assert.deepEqual(differences(await readScreen(page), title), []);
  assert.equal(await page.isVisible('#report-panel'), false);
  assert.deepEqual(seen.requests.slice(loaded).map((r) => r.url), [], 'no request to start again');
  await context.close();
});
