// The page's pure parts, without a browser: the bytes each key sends, what the live region says,
// and where the screen and its cells go in a room.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { inputBytes, keyBytes } from '../keys.js';
import { announcement, refused } from '../page_text.js';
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
