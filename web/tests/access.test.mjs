// The page for everyone: the screen's text in the accessibility tree and a live region that says
// what each key changed, keys that reach the program after any control, Tab to the controls and
// back, and a phone's keypad.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { idle, openProgram, press, reference, screenText, start, textDifferences } from './harness.mjs';
import { shot } from './screenshots.mjs';

let env;
before(async () => { env = await start(); });
after(async () => { await env.close(); });

// The accessibility tree as Chromium gives it to screen readers: every node not left out.
async function accessibilityTree(context, page) {
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  // The text of a node and what it holds, through the nodes left out of the tree (which hold
  // nodes that are in it), but not through those hidden from it.
  const text = (node) => [
    ...(!node.ignored && node.role?.value === 'StaticText' ? [node.name.value] : []),
    ...(node.childIds ?? []).flatMap((id) => (byId.has(id) ? text(byId.get(id)) : [])),
  ];
  const live = nodes.find((n) => !n.ignored && n.properties?.some((p) => p.name === 'live' && p.value.value === 'polite'));
  return { all: text(nodes[0]).join('\n'), live: live ? text(live).join('\n') : null };
}

const speakable = (rows) => rows.map((r) => r.replace(/[\u2500-\u259f]/g, ' ').trim()).filter((r) => r);

test('screen readers get the page as text without its drawing, and each change in the live region', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const want = reference('kestrin', ['x', 'N', '1']);
  let tree = await accessibilityTree(context, page);
  for (const line of speakable(want.checkpoints[0].rows)) assert.ok(tree.all.includes(line), `the tree holds "${line}"`);
  assert.doesNotMatch(tree.all, /[\u2500-\u259f]/, 'box drawing is not spoken');
  assert.match(tree.live, /Do you need instructions\? \(Y\/N\)/, 'the first page is said');
  assert.equal(await page.title(), 'kestrin: a vocational interest inventory');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');

  await press(page, 'x');
  tree = await accessibilityTree(context, page);
  assert.equal(tree.live, 'Refused.');

  await press(page, 'N');
  await press(page, '1');
  tree = await accessibilityTree(context, page);
  // After a rating: the new activity, then the answers it offers, in reading order.
  const item2 = speakable(want.checkpoints[3].rows);
  assert.match(item2[0], /^2\. /);
  assert.ok(tree.live.startsWith(item2[0]), tree.live);
  assert.match(tree.live, /\(1\) DISLIKE VERY MUCH[^]*\(4\) LIKE VERY MUCH[^]*ENTER YOUR RESPONSE:/);
  for (const line of item2) assert.ok(tree.all.includes(line), `the tree holds "${line}"`);

  // Every control has a name.
  const unnamed = await page.$$eval('button, a, input', (controls) => controls.filter((c) => !(c.getAttribute('aria-label') ?? c.textContent).trim()).map((c) => c.outerHTML));
  assert.deepEqual(unnamed, []);
  await context.close();
});

test('keys reach the program after a control is clicked, Tab goes to the controls and Shift+Tab back', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const want = reference('kestrin', ['n', '1']);
  await page.getByRole('button', { name: 'Mute sound' }).click();
  await press(page, 'n');
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[1]), [], 'n reached kestrin');

  // Alt+1 is no Esc and 1: the quit question does not come, and 1 still rates item 1.
  await page.keyboard.press('Alt+1');
  await press(page, '1');
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[2]), []);

  const focused = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focused(), 'screen');
  // The ring shows round the screen while it has the keys: light, then dark inside it.
  const { image, area } = await shot(page);
  const box = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top]; });
  const middle = area.y + (area.height >> 1);
  assert.deepEqual([image.at(box[0], middle), image.at(box[0] + 3, middle)], ['#ffffff', '#000000'], 'a ring of 21:1 on any border');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'mute');
  assert.equal((await shot(page)).image.at(box[0], middle), '#000000', 'no ring while a control has the focus');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'screen');
  await context.close();
});

test('a soft keyboard types through the hidden input, composed text once', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const want = reference('kestrin', ['N', '2', '3']);
  await page.focus('#typing');
  await page.keyboard.insertText('N');
  await idle(page);
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[1]), []);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.imeSetComposition', { text: '2', selectionStart: 1, selectionEnd: 1 });
  await cdp.send('Input.insertText', { text: '2' });
  await idle(page);
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[2]), [], 'one rating, not two');
  await cdp.send('Input.insertText', { text: '3' });
  await idle(page);
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[3]), []);
  assert.equal(await page.inputValue('#typing'), '', 'nothing is left in the input');
  await context.close();
});

test('on a phone the screen spans the width above its keypad: tapping N, then 3, gives item 1, then item 2', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html',
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const want = reference('kestrin', ['N', '3']);
  const rect = (selector) => page.evaluate((s) => { const r = document.querySelector(s).getBoundingClientRect(); return { left: r.left, width: r.width, top: r.top, bottom: r.bottom }; }, selector);
  const frame = await rect('#frame');
  assert.deepEqual([frame.left, frame.width], [0, 390], 'the screen spans the width');
  assert.ok((await rect('#keypad')).top >= frame.bottom && (await rect('#controls')).top >= frame.bottom, 'keypad and controls below');
  const sizes = await page.$$eval('#keypad button, #controls button:not([hidden])', (buttons) => buttons.filter((b) => b.offsetParent).map((b) => [b.textContent, b.offsetWidth, b.offsetHeight]));
  assert.ok(sizes.length >= 19, 'the keypad offers kestrin\'s keys');
  for (const [name, width, height] of sizes) assert.ok(width >= 44 && height >= 44, `${name}: ${width} x ${height}`);

  await page.getByRole('button', { name: 'N', exact: true }).tap();
  await idle(page);
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[1]), []);
  await page.getByRole('button', { name: '3', exact: true }).tap();
  await idle(page);
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[2]), []);
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'the keypad brings up no keyboard');
  // A tap on the screen brings up the phone's own keyboard.
  await page.tap('#frame');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  await context.close();
});

test('brelmont\'s keypad has its letters, Esc and Space', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html', { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const names = await page.$$eval('#keypad button', (buttons) => buttons.map((b) => b.getAttribute('aria-label') ?? b.textContent));
  assert.deepEqual(names.sort(), ['A', 'B', 'C', 'D', 'Escape', 'N', 'Space', 'Y']);
  await context.close();
});
