// The page's pure parts, without a browser: the bytes each key sends, what the live region says,
// and the scale the screen is drawn at.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inputBytes, keyBytes } from '../keys.js';
import { announcement, refused } from '../page_text.js';
import { chooseScale, screenLayout } from '../screen_layout.js';

// The bytes xterm sends for each key (the decoder's input on a terminal).
test('keys are the bytes a terminal sends, and the combinations the programs do not use stay with the browser', () => {
  const key = (k, modifiers = {}) => ({ key: k, ctrlKey: false, altKey: false, metaKey: false, shiftKey: false, ...modifiers,
    getModifierState: (m) => m === 'AltGraph' && Boolean(modifiers.altGraph) });
  const cases = [
    [key('n'), 'n'], [key('N', { shiftKey: true }), 'N'], [key('3'), '3'], [key(' '), ' '], [key('é'), 'é'],
    [key('Enter'), '\r'], [key('Backspace'), '\x7f'], [key('Escape'), '\x1b'],
    [key('u', { ctrlKey: true }), '\x15'], [key('U', { ctrlKey: true, shiftKey: true }), '\x15'],
    [key('ArrowUp'), '\x1b[A'], [key('ArrowLeft'), '\x1b[D'], [key('Delete'), '\x1b[3~'],
    // Alt+1 would otherwise be Esc and 1: kestrin's quit question.
    [key('1', { altKey: true }), null], [key('c', { ctrlKey: true }), null], [key('r', { metaKey: true }), null],
    [key('x', { ctrlKey: true, altKey: true }), null],
    // AltGr types what it shows, though the browser reports Ctrl and Alt with it.
    [key('@', { ctrlKey: true, altKey: true, altGraph: true }), '@'],
    [key('Tab'), null], [key('Tab', { shiftKey: true }), null], [key('F5'), null], [key('Shift', { shiftKey: true }), null],
    [key('Dead'), null], [key('Process'), null], [key('Unidentified'), null], [{ ...key('a'), isComposing: true }, null],
  ];
  for (const [event, want] of cases) assert.equal(keyBytes(event), want, JSON.stringify(event));
});

test('a soft keyboard types through input events, composed text once', () => {
  const cases = [
    [{ inputType: 'insertText', data: 'n' }, 'n'], [{ inputType: 'insertText', data: 'ab' }, 'ab'],
    [{ inputType: 'insertReplacementText', data: 'y' }, 'y'],
    [{ inputType: 'insertLineBreak', data: null }, '\r'], [{ inputType: 'insertParagraph', data: null }, '\r'],
    [{ inputType: 'deleteContentBackward', data: null }, '\x7f'],
    // Comes again at compositionend.
    [{ inputType: 'insertCompositionText', data: 'n' }, null],
    [{ inputType: 'deleteWordBackward', data: null }, null], [{ inputType: 'insertFromPaste', data: null }, null],
  ];
  for (const [event, want] of cases) assert.equal(inputBytes(event), want, JSON.stringify(event));
});

const page = (rows) => Array.from({ length: 25 }, (_, i) => (rows[i] ?? '').padEnd(80));

test('the live region says what the keys changed, in reading order, or that a key was refused', () => {
  const item1 = page({ 0: '1. Plan experiments', 5: '  (1) DISLIKE', 6: '  (2) LIKE', 10: '  ENTER YOUR RESPONSE:' });
  const item2 = page({ 0: '2. Build a bridge', 5: '  (1) DISLIKE', 6: '  (2) LIKE', 10: '  ENTER YOUR RESPONSE:' });
  const boxed = page({ 7: '  ╔════╗', 8: '  ║ Hi ║ ░▒▓ ', 9: '  ╚════╝', 16: '  Go on? (Y/N)' });
  const cases = [
    ['a first page, whole, without its drawing', page([]), boxed, { keyed: false, shown: true, promptRow: 17 }, ['Hi', 'Go on? (Y/N)']],
    ['a new item with the answers down to the prompt', item1, item2, { keyed: true, shown: true, promptRow: 11 },
     ['2. Build a bridge', '(1) DISLIKE', '(2) LIKE', 'ENTER YOUR RESPONSE:']],
    ['changes below the prompt end the reading', page({ 3: 'Press <A>', 5: 'old' }), page({ 3: 'Press <A> <A>', 4: 'WRONG', 5: 'The answer is: C' }),
     { keyed: true, shown: true, promptRow: 4 }, ['Press <A> <A>', 'WRONG', 'The answer is: C']],
    ['nothing shown', item1, item1, { keyed: true, shown: false, promptRow: 11 }, [refused]],
    ['a beep where only colours changed', item1, item1, { keyed: true, shown: true, bell: true, promptRow: 11 }, [refused, 'ENTER YOUR RESPONSE:']],
    ['a beep that cleared the entry', page({ 22: 'Enter choice: 99' }), page({ 22: 'Enter choice:' }),
     { keyed: true, shown: true, bell: true, promptRow: 23 }, [refused, 'Enter choice:']],
    ['only colours changed: the prompt', item1, item1, { keyed: true, shown: true, promptRow: 11 }, ['ENTER YOUR RESPONSE:']],
  ];
  for (const [name, before, after, options, want] of cases) assert.deepEqual(announcement(before, after, options), want, name);
});

test('the screen is scaled by whole device pixels where it fits, by a fraction only to span a phone or to fit at all', () => {
  // Room in device pixels, whether the screen spans the width, the scale: the screen is
  // 736 x 552 font pixels with its border.
  const cases = [
    [1024, 716, false, 1], [1280, 895, false, 1], [1536, 1074, false, 1], [2048, 1432, false, 2],
    [2688, 1880, false, 3], [3072, 2148, false, 3], [1472, 1104, false, 2], [1471, 1104, false, 1],
    [780, 585, true, 1], [1170, 878, true, 1170 / 736], [1024, 768, true, 1024 / 736], [2000, 1500, true, 2000 / 736],
    [1536, 1152, true, 2], [600, 450, false, 600 / 736], [600, 450, true, 600 / 736],
  ];
  for (const [width, height, span, want] of cases)
    assert.ok(Math.abs(chooseScale(width, height, span) - want) < 1e-9, `${width} x ${height}${span ? ' spanned' : ''}: ${chooseScale(width, height, span)}, want ${want}`);

  // At scale 2 in 2048 x 1432: the screen centred, the text 16 font pixels in, rows of 32.
  const layout = screenLayout(2048, 1432, 2);
  assert.deepEqual(layout.box, { width: 1472, height: 1104, x: 288, y: 164 });
  assert.deepEqual(layout.text, { x: 304, y: 316, width: 1440, height: 800 });
  assert.deepEqual([layout.rowTops[0], layout.rowTops[1], layout.rowTops[25]], [316, 348, 1116]);
  // At a fraction every row still starts on a whole pixel, and the rows tile the text.
  const phone = screenLayout(1170, 878, 1170 / 736);
  for (let r = 0; r < 25; ++r) {
    assert.ok(Number.isInteger(phone.rowTops[r]));
    assert.ok([25, 26].includes(phone.rowTops[r + 1] - phone.rowTops[r]), `row ${r + 1}`);
  }
});
