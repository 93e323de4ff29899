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
  // The screen's rows as read, each a line: a row read at all is read, if only as blanks.
  const screen = nodes.find((n) => n.role?.value === 'region' && / screen$/.test(n.name?.value));
  const rows = screen.childIds.map((id) => text(byId.get(id)).join('')).filter((row) => row !== '');
  return { all: text(nodes[0]).join('\n'), live: live ? text(live).join('\n') : null, rows };
}

const speakable = (rows) => rows.map((r) => r.replace(/[\u2500-\u259f]/g, ' ').trim()).filter((r) => r);

// Every text the live region is given from now on, with the page's rows at that moment.
async function recordSpeech(page) {
  await page.evaluate(() => {
    window.__said = [];
    const live = document.getElementById('announcement');
    const rows = () => [...document.querySelectorAll('#page-text > div')].map((r) => r.textContent);
    new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node.textContent) window.__said.push({ text: node.textContent, nodes: live.childNodes.length, rows: rows() });
        }
      }
    }).observe(live, { childList: true, subtree: true, characterData: true });
  });
  // What was said since this was last asked.
  return async () => (await page.evaluate(() => window.__said.splice(0)));
}

const focused = (page) => page.evaluate(() => ({ id: document.activeElement.id, tag: document.activeElement.tagName, value: document.activeElement.value }));

// Each key's change, as one text each time, with the focus in the text input at every prompt.
async function speechOf(page, keys) {
  const heard = await recordSpeech(page);
  const out = [];
  for (const key of keys) {
    await press(page, key);
    const said = await heard();
    for (const { nodes } of said) assert.equal(nodes, 1, `one text after ${key}`);
    out.push([key, said.map((s) => s.text)]);
    assert.deepEqual(await focused(page), { id: 'typing', tag: 'INPUT', value: '' }, `the focus in the empty input after ${key}`);
  }
  return out;
}

const item = (n, activity) => [`${n}. ${activity}`, '(1) DISLIKE VERY MUCH', '(2) DISLIKE MODERATELY', '(3) LIKE MODERATELY',
  '(4) LIKE VERY MUCH', '<ESC> QUIT PROGRAM', 'ENTER YOUR RESPONSE:'].join('\n');

test('kestrin says each change once, in the screen\'s order, only what changed, a wrapped sentence as one', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const tree = await accessibilityTree(context, page);
  assert.equal(tree.live, 'Kestrin\nDo you need instructions? (Y/N)', 'the first page');
  assert.deepEqual(await focused(page), { id: 'typing', tag: 'INPUT', value: '' }, 'the focus in the input at the first prompt');
  const spoken = await speechOf(page, ['x', 'Y', 'Space', 'Space', '1', '3', 'Escape', 'N', '7']);
  assert.deepEqual(spoken, [
    ['x', ['Refused.']],
    ['Y', [['This Kestrin will help you define the kinds of work you are interested in doing.',
            'You will be given an activity which is performed in certain occupations.',
            'You are to decide whether or not you would like to perform the activity listed.',
            'Read each one carefully and answer as best you can.',
            'You may not be too familiar with all of the activities, some of which require training you may not have had.',
            'If you are not familiar with an activity, try to determine your feelings based upon what you do know.',
            'Disregard considerations of salary, social standing or future advancement.',
            'For each activity decide the degree of your interest or disinterest in that activity, and type the proper response.',
            'PRESS ANY KEY TO CONTINUE'].join('\n')]],
    ['Space', [['There is no time limit, but work rapidly.', 'Be sure to answer every item.',
                'When you have completed all 168 items, you will be given further instructions.', 'PRESS ANY KEY TO BEGIN'].join('\n')]],
    ['Space', [item(1, 'Plan laboratory experiments with viruses or other micro-organisms')]],
    ['1', ['2. Engineer the design of a space station or underwater laboratory']],
    ['3', ['3. Raise beef cattle on a large ranch']],
    ['Escape', ['Do you really want to quit now? <Y/N>']],
    ['N', [item(3, 'Raise beef cattle on a large ranch')]],
    ['7', ['Refused.']],
  ]);
  await context.close();
});

test('the page is read line by line once: the screen\'s text without its drawing or its empty rows, the live region emptied once the caret reads the rows', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const want = reference('kestrin', ['N', '1', 'Escape', 'N']);
  // Each page's text once, nothing empty; the last after the quit question came and went, its row
  // blank again.
  for (const [i, keys] of [[0, []], [1, ['N']], [2, ['1']], [4, ['Escape', 'N']]]) {
    await page.evaluate(() => document.getSelection().removeAllRanges());
    for (const key of keys) await press(page, key);
    let tree = await accessibilityTree(context, page);
    assert.ok(tree.live, 'something was said');
    await page.evaluate(() => document.getSelection().collapse(document.querySelector('#page-text > div:not([aria-hidden])').firstChild, 0));
    await page.waitForFunction(() => document.getElementById('announcement').textContent === '');
    tree = await accessibilityTree(context, page);
    const lines = speakable(want.checkpoints[i].rows);
    assert.deepEqual(tree.rows.map((r) => r.replace(/\s+/g, ' ').trim()), lines.map((r) => r.replace(/\s+/g, ' ')), `page ${i}: its rows, no empty one`);
    const read = tree.all.split('\n').map((r) => r.replace(/\s+/g, ' ').trim());
    for (const line of lines) assert.equal(read.filter((r) => r === line.replace(/\s+/g, ' ')).length, 1, `page ${i} reads "${line}" once`);
    assert.doesNotMatch(tree.all, /[\u2500-\u259f]/, 'box drawing is not read');
  }
  assert.equal(await page.title(), 'kestrin: a vocational interest inventory');
  assert.equal(await page.getAttribute('html', 'lang'), 'en');
  // The keys' field is a text field with a name, in no application; every control has a name.
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const field = nodes.filter((n) => n.role?.value !== 'RootWebArea' && n.properties?.some((p) => p.name === 'focused' && p.value.value)).at(-1);
  assert.deepEqual([field?.role.value, field?.name.value], ['textbox', 'Keys for kestrin']);
  assert.deepEqual(nodes.filter((n) => n.role?.value === 'application'), []);
  const unnamed = await page.$$eval('button, a, input', (controls) => controls.filter((c) => !(c.getAttribute('aria-label') ?? c.textContent).trim()).map((c) => c.outerHTML));
  assert.deepEqual(unnamed, []);
  await context.close();
});

test('brelmont says each change as it is drawn: WRONG at once, then the right answer, and prints its screen', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html');
  const heard = await recordSpeech(page);
  const question = (n, text, choices) => [`Question # ${n}`, text, ...choices.map((c, i) => `${'ABCD'[i]}. ${c}`), 'Press <A> <B> <C> <D> < >'].join('\n');
  const next = 'Press <ESC> to quit, <Space Bar> to continue.';
  const steps = [
    ['N', [question(1, 'To whom did the territorial government grant the hill country in 1819?',
                    ['Cyrus Calder', 'Amos Quillfeather', 'Major Ephraim Vane', 'Judge Rufus Ashgrove'])]],
    ['C', ['Press <A> <B> <C> <D> <C>', `C. MAJOR EPHRAIM VANE\nThe correct answer is: C\n${next}`]],
    ['Space', [question(2, 'Which territorial surveyor followed the old east line of the grant in 1849?',
                        ['Amos Quillfeather', 'Ezra Haddon', 'Thaddeus Coyle', 'Harlan Duckett'])]],
  ];
  for (const [key, want] of steps) {
    await press(page, key);
    const said = await heard();
    assert.deepEqual(said.map((s) => s.text), want, `after ${key}`);
    for (const { nodes } of said) assert.equal(nodes, 1, `one text after ${key}`);
  }
  // A wrong answer: WRONG is said while the program pauses on it, before the right answer is drawn.
  await page.keyboard.press('B');
  await page.waitForFunction(() => window.__said.length > 0, null, { timeout: 60000 });
  const [wrong] = await heard();
  assert.equal(wrong.text, 'Press <A> <B> <C> <D> <B>\nWRONG');
  assert.ok(wrong.rows[20].includes('WRONG') && !wrong.rows[21].trim(), 'said with WRONG on the screen and the answer not yet');
  await idle(page);
  assert.deepEqual((await heard()).map((s) => s.text), [`A. AMOS QUILLFEATHER\nThe correct answer is: A\n${next}`]);

  // Printing before there is any report prints the screen's text.
  await page.emulateMedia({ media: 'print' });
  assert.ok(await page.isVisible('#report-print'));
  assert.match(await page.textContent('#report-print'), /Question # {2}2\n[^]*Which territorial surveyor[^]*WRONG\n/);
  await page.emulateMedia({ media: 'screen' });
  await context.close();
});

test('keys reach the program after a click anywhere, Tab goes to the controls and Shift+Tab back', async () => {
  const { page, context } = await openProgram(env, 'kestrin.html');
  const want = reference('kestrin', ['n', '1']);
  await page.getByRole('button', { name: 'Mute sound' }).click();
  await page.evaluate(() => document.activeElement.blur());
  // Beside the screen, and on the bar of controls between its buttons.
  const controls = await page.evaluate(() => { const r = document.getElementById('controls').getBoundingClientRect(); return [r.left + 2, r.top + 2]; });
  for (const [x, y] of [[3, 3], controls]) {
    await page.mouse.click(x, y);
    assert.deepEqual(await focused(page), { id: 'typing', tag: 'INPUT', value: '' }, `after a click at ${x},${y}`);
  }
  await press(page, 'n');
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[1]), [], 'n reached kestrin');

  // Alt+1 is no Esc and 1: the quit question does not come, and 1 still rates item 1.
  await page.keyboard.press('Alt+1');
  await press(page, '1');
  assert.deepEqual(textDifferences(await screenText(page), want.checkpoints[2]), []);

  const focusedId = () => page.evaluate(() => document.activeElement.id);
  assert.equal(await focusedId(), 'typing');
  // The ring shows round the screen while it has the keys: light, then dark inside it.
  const { image, area } = await shot(page);
  const box = await page.evaluate(() => { const r = document.getElementById('screen').getBoundingClientRect(); return [r.left, r.top]; });
  const middle = area.y + (area.height >> 1);
  assert.deepEqual([image.at(box[0], middle), image.at(box[0] + 3, middle)], ['#ffffff', '#000000'], 'a ring of 21:1 on any border');
  await page.keyboard.press('Tab');
  assert.equal(await focusedId(), 'mute');
  assert.equal((await shot(page)).image.at(box[0], middle), '#000000', 'no ring while a control has the focus');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focusedId(), 'typing');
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
  const field = () => page.evaluate(() => [document.activeElement.id, document.activeElement.inputMode]);
  assert.deepEqual(await field(), ['typing', 'none'], 'the keys in the input, and the keypad brings up no keyboard');
  // A tap on the screen brings up the phone's own keyboard.
  await page.tap('#frame');
  assert.deepEqual(await field(), ['typing', 'text']);
  await context.close();
});

test('brelmont\'s keypad has its letters, Esc and Space', async () => {
  const { page, context } = await openProgram(env, 'brelmont.html', { viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const names = await page.$$eval('#keypad button', (buttons) => buttons.map((b) => b.getAttribute('aria-label') ?? b.textContent));
  assert.deepEqual(names.sort(), ['A', 'B', 'C', 'D', 'Escape', 'N', 'Space', 'Y']);
  await context.close();
});
