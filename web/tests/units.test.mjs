// The page's pure parts, without a browser: the bytes each key sends, what the live region says,
// the report as saved and printed, and the scale the screen is drawn at.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inputBytes, keyBytes } from '../keys.js';
import { drawnAnnouncement, refused, settledAnnouncement, spokenLines } from '../page_text.js';
import { plainText, screenPrint } from '../report.js';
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

test('the live region says the rows that changed against those last said, in the screen\'s order, as they are drawn', () => {
  const item1 = page({ 0: '1. Plan experiments', 5: '  (1) DISLIKE', 6: '  (2) LIKE', 10: '  ENTER YOUR RESPONSE:' });
  const item2 = page({ 0: '2. Build a bridge', 5: '  (1) DISLIKE', 6: '  (2) LIKE', 10: '  ENTER YOUR RESPONSE:' });
  const blanked = page({ 5: '  (1) DISLIKE', 6: '  (2) LIKE', 10: '  ENTER YOUR RESPONSE:' });
  const boxed = page({ 7: '  ╔════╗', 8: '  ║ Hi ║ ░▒▓ ', 9: '  ╚════╝', 16: '  Go on? (Y/N)' });
  const question = page({ 8: 'A. Cyrus', 10: 'B. Amos', 19: 'Press <A> <B>  < >' });
  const wrong = page({ 8: 'A. Cyrus', 10: 'B. Amos', 19: 'Press <A> <B>  <B>', 20: '   WRONG' });
  const answered = page({ 8: 'A. CYRUS', 10: 'B. Amos', 19: 'Press <A> <B>  <B>', 20: '   WRONG', 21: 'The correct answer is: A' });
  const cases = [
    ['a first page, whole, without its drawing', page([]), boxed, false, ['Hi', 'Go on? (Y/N)']],
    ['a new item: its activity, not the unchanged answers', item1, item2, false, ['2. Build a bridge']],
    ['the answer taken away: nothing yet', item1, blanked, false, null],
    ['the key and WRONG in the frame that shows them', question, wrong, false, ['Press <A> <B> <B>', 'WRONG']],
    ['then only the right answer, from the top', wrong, answered, false, ['A. CYRUS', 'The correct answer is: A']],
    ['a beep on an unchanged page', item1, item1, true, [refused]],
    ['a beep that cleared the entry', page({ 22: 'Enter choice: 99' }), page({ 22: 'Enter choice:' }), true, [refused, 'Enter choice:']],
    ['no change', item1, item1, false, null],
  ];
  for (const [name, said, rows, bell, want] of cases) assert.deepEqual(drawnAnnouncement(said, rows, bell), want, name);
});

test('keys that drew nothing said are answered when the program waits: refused, the page again, or its prompt', () => {
  const item = page({ 0: '2. Build a bridge', 5: '  (1) DISLIKE', 10: '  ENTER YOUR RESPONSE:', 20: '  Sure?' });
  const quitting = page({ 0: '2. Build a bridge', 5: '  (1) DISLIKE', 10: '  ENTER YOUR RESPONSE:', 14: 'Quit now? <Y/N>' });
  const cases = [
    ['nothing shown', item, item, { shown: false, promptRow: 11 }, [refused]],
    ['the quit question withdrawn: the page down to the prompt', quitting, page({ 0: '2. Build a bridge', 5: '  (1) DISLIKE', 10: '  ENTER YOUR RESPONSE:' }),
     { shown: true, promptRow: 11 }, ['2. Build a bridge', '(1) DISLIKE', 'ENTER YOUR RESPONSE:']],
    ['only colours changed: the prompt', item, item, { shown: true, promptRow: 11 }, ['ENTER YOUR RESPONSE:']],
  ];
  for (const [name, said, rows, options, want] of cases) assert.deepEqual(settledAnnouncement(said, rows, options), want, name);
});

test('a sentence wrapped over rows is one line; lines that stand apart stay apart', () => {
  const cases = [
    [['  This will help you define the kinds of work', 'you are interested in doing.', '', '  You will be given'],
     ['This will help you define the kinds of work you are interested in doing.', 'You will be given']],
    [['  This quiz may be copied and shared,', '', '  but never sold.'], ['This quiz may be copied and shared, but never sold.']],
    [['  Feelings based', ' upon what you know.'], ['Feelings based upon what you know.']],
    [['Read each one.', 'then answer'], ['Read each one.', 'then answer']],
    [['  (1) DISLIKE VERY MUCH', '  (2) DISLIKE'], ['(1) DISLIKE VERY MUCH', '(2) DISLIKE']],
    [['Do you want instructions? (Y/N)', 'yes'], ['Do you want instructions? (Y/N)', 'yes']],
    [['║ Kestrin ║', '╚═══╝', '   '], ['Kestrin']],
  ];
  for (const [rows, want] of cases) assert.deepEqual(spokenLines(rows), want, JSON.stringify(rows));
});

test('a saved report has plain line ends and no form feed; a printed screen has no trailing blanks', () => {
  assert.equal(plainText('PROFILE\r\n\r\n  Area 1  95%\r\n\f'), 'PROFILE\n\n  Area 1  95%\n');
  assert.equal(screenPrint(['   Question #  1   ', '', '  A. Cyrus   ', '    ', ''].join('\n')), '   Question #  1\n\n  A. Cyrus\n');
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
