// The page's pure parts, without a browser: the bytes each key sends, what the live region says,
// the report as saved and printed, and where the screen and its cells go in a room.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inputBytes, keyBytes } from '../keys.js';
import { drawnAnnouncement, refused, settledAnnouncement, spokenLines } from '../page_text.js';
import { plainText, screenPrint } from '../report.js';
import { screenLayout } from '../screen_layout.js';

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

test('the text takes the largest size the room allows with its border, on cells of whole pixels', () => {
  // Room in device pixels and its pixel ratio; the scale, the text's and the screen's rectangles.
  // The text is 720 x 400 font pixels; its border is 8 font pixels, and at least 8 CSS pixels.
  const cases = [
    [736, 416, 1, 1, { x: 8, y: 8, width: 720, height: 400 }, { x: 0, y: 0, width: 736, height: 416 }],
    [1472, 832, 2, 2, { x: 16, y: 16, width: 1440, height: 800 }, { x: 0, y: 0, width: 1472, height: 832 }],
    // A wide room: the height binds, and the screen is as wide as its text and border.
    [1920, 988, 1, 988 / 416, { x: 105, y: 19, width: 1710, height: 950 }, { x: 86, y: 0, width: 1748, height: 988 }],
    // A phone held upright: the width binds, the border is 8 CSS pixels, the screen 4:3.
    [1170, 877, 3, 1122 / 720, { x: 24, y: 127, width: 1122, height: 623 }, { x: 0, y: 0, width: 1170, height: 877 }],
    // Less room than the font: the border keeps its CSS pixels.
    [320, 103, 1, 87 / 400, { x: 81, y: 8, width: 157, height: 87 }, { x: 73, y: 0, width: 173, height: 103 }],
  ];
  for (const [width, height, ratio, scale, text, box] of cases) {
    const layout = screenLayout(width, height, ratio);
    const name = `${width} x ${height} at ${ratio}`;
    assert.ok(Math.abs(layout.scale - scale) < 1e-9, `${name}: scale ${layout.scale}, want ${scale}`);
    assert.deepEqual(layout.text, text, name);
    assert.deepEqual(layout.box, box, name);
    // The cells tile the text, each within a pixel of its share.
    for (const [edges, count, length] of [[layout.columnLefts, 80, text.width], [layout.rowTops, 25, text.height]]) {
      assert.equal(edges[0], 0, name);
      assert.equal(edges[count], length, name);
      for (let i = 0; i < count; ++i) {
        assert.ok(Number.isInteger(edges[i + 1]), name);
        assert.ok(Math.abs(edges[i + 1] - edges[i] - length / count) < 1, `${name}: cell ${i + 1} is ${edges[i + 1] - edges[i]}`);
      }
    }
  }
});
