// kestrin in the browser: the title as the page shows it, and a whole run against the native
// program, with two printouts, its ending and a fresh start.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, test } from 'node:test';
import { cga, openProgram, pixelDifferences, reference, runAgainstNative, screenText, start, textDifferences } from './harness.mjs';
import { decodePng } from './png.mjs';
import { cellColours, shot } from './screenshots.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// Ratings for the 168 items: every rating, in a pattern that lands areas above both cut-offs.
const ratings = Array.from({ length: 168 }, (_, i) => String(((i + 1) * 7) % 4 + 1));

// A cell's colours as the screenshot shows them, for a cell of a glyph with ink.
const coloursOf = (image, row, column) => Object.keys(cellColours(image, row, column)).sort();

test('the title box and prompt in their colours', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const rows = await screenText(page);
  assert.equal(rows[7].slice(20, 57), '╔' + '═'.repeat(35) + '╗');
  assert.equal(rows[9].slice(20, 57), '║' + ' '.repeat(14) + 'Kestrin' + ' '.repeat(14) + '║');
  assert.equal(rows[11].slice(20, 57), '╚' + '═'.repeat(35) + '╝');
  assert.equal(rows[16].slice(23, 54), 'Do you need instructions? (Y/N)');
  const image = await shot(page);
  for (const [row, column] of [[8, 21], [10, 36], [12, 57]])
    assert.deepEqual(coloursOf(image, row, column), [cga[1], cga[14]].sort(), `row ${row} column ${column}`);
  assert.deepEqual(coloursOf(image, 10, 31), [cga[1]], 'the box is blue inside');
  assert.deepEqual(coloursOf(image, 17, 24), [cga[0], cga[12]].sort());
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'typing', 'the text input has the focus');
  await context.close();
});

test('?mono shows the monochrome display', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html?mono');
  const image = await shot(page);
  assert.deepEqual(coloursOf(image, 10, 36), ['#000000', '#aaaaaa'], '0 on 7 as reverse video');
  assert.deepEqual(coloursOf(image, 17, 24), ['#000000', '#aaaaaa'], '12 on 0 as plain, not bright');
  const { problems } = await runAgainstNative(page, 'kestrin', ['N', ...ratings.slice(0, 3)], { mono: true });
  assert.deepEqual(problems, []);
  await context.close();
});

test('a whole run equals the native program page for page; the report saved and printed is the last one alone', async () => {
  const { page, context, seen } = await openProgram(env, 'kestrin.html');
  const loaded = seen.requests.length;
  // Results printed for a male user, then reviewed and printed again for a female one.
  const keys = ['x', 'N', ...ratings.slice(0, 2), 'Escape', 'N', ...ratings.slice(2), 'R', 'M', 'Y', 'C', 'C',
                '1', 'Backspace', '3', 'Enter', 'C', '1', '5', 'Enter', 'F', 'Y', 'C', 'C', '1', '6', 'Enter', 'Space'];
  const { want, problems } = await runAgainstNative(page, 'kestrin', keys);
  assert.deepEqual(problems, []);
  assert.equal(want.started, 'RETURN', 'the keys take the native program to its end');
  const reports = want.printed.split(/(?<=\f)/);
  assert.equal(reports.length, 2, 'the native program printed two reports');
  assert.match(reports[1], /other females/);

  await page.getByRole('button', { name: 'Start again' }).waitFor();
  // Save is a button that Space and Enter press; the file has plain line ends and no form feed,
  // where the printer's stream has CR LF and a form feed.
  assert.match(reports[1], /\r\n\f$/);
  const plain = reports[1].replace(/\r\n/g, '\n').replace(/\f/g, '');
  for (const key of ['Space', 'Enter']) {
    await page.focus('#save-report');
    const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press(key)]);
    assert.equal(download.suggestedFilename(), 'report.txt');
    assert.equal(await readFile(await download.path(), 'utf8'), plain, `saved by ${key}`);
  }
  assert.equal(await page.evaluate(() => document.getElementById('save-report').tagName), 'BUTTON');

  // Printing shows the report alone, line for line, dark on light with the backgrounds printed
  // too (as a screenshot paints them), within the width of A4 and of Letter less 15 mm margins.
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.isVisible('#frame'), false);
  assert.equal(await page.textContent('#report-print'), reports[1].replace(/\r/g, '').replace(/\f/g, ''));
  assert.ok(await page.isVisible('#report-print'));
  const printed = decodePng(await page.screenshot({ fullPage: true }));
  const greys = new Map();
  for (let y = 0; y < printed.height; ++y) {
    for (let x = 0; x < printed.width; ++x) {
      const c = printed.at(x, y);
      assert.ok(c.slice(1, 3) === c.slice(3, 5) && c.slice(3, 5) === c.slice(5, 7), `a colour at ${x},${y}: ${c}`);
      greys.set(c, (greys.get(c) ?? 0) + 1);
    }
  }
  const [paper] = [...greys].sort((a, b) => b[1] - a[1])[0];
  assert.equal(paper, '#ffffff');
  assert.ok([...greys.keys()].some((c) => parseInt(c.slice(1, 3), 16) < 0x40), 'dark text');
  for (const width of [680, 702]) {
    await page.setViewportSize({ width, height: 768 });
    assert.ok(await page.$eval('#report-print', (e) => e.scrollWidth <= e.clientWidth), `${width} px wide`);
  }
  await page.setViewportSize({ width: 1024, height: 768 });
  await page.emulateMedia({ media: 'screen' });

  // The ending keeps what the terminal would: the last report, both levels.
  assert.match(want.kept, /95% of other females[^]*75% of other females/);

  assert.deepEqual(seen.requests.slice(loaded).map((r) => r.url), [], 'no request once running');
  assert.deepEqual(await page.evaluate(() => window.__violations), []);
  assert.deepEqual(await context.cookies(), []);
  assert.equal(await page.evaluate(() => localStorage.length + sessionStorage.length), 0);
  assert.deepEqual(seen.errors, []);

  // The dialogue starts afresh on the same page.
  await page.getByRole('button', { name: 'Start again' }).click();
  await page.waitForSelector('#screen[aria-busy="false"]');
  const title = reference('kestrin', []).checkpoints[0];
  assert.deepEqual(textDifferences(await screenText(page), title), []);
  assert.deepEqual(await pixelDifferences(page, title), []);
  assert.equal(await page.isVisible('#report-panel'), false);
  assert.equal(await page.isVisible('#kept'), false);
  assert.deepEqual(seen.requests.slice(loaded).map((r) => r.url), [], 'no request to start again');
  await context.close();
});
