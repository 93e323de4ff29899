// The screen as a person sees it: screenshots read back pixel by pixel, box lines followed along
// their length, and glyphs set against the PC font itself as the browser draws it. For
// Playwright's pages and Puppeteer's alike.
import { readFileSync } from 'node:fs';
import { decodePng } from './png.mjs';

// The text area: 80 x 25 cells of 9 x 16 font pixels.
const cell = { width: 9, height: 16 };
// The TrueType font the site's font is made from.
export const pc_font = process.env.PC_FONT ?? '/usr/share/fonts/pc/Px_IBM_VGA9.ttf';

// Boxes of double lines to follow: brelmont's frame round its instructions, in red, and
// kestrin's title box, in yellow; the keys that bring them.
export const boxes = [
  { program: 'brelmont', keys: ['Y'], colour: '#aa0000', box: { top: 1, left: 1, bottom: 23, right: 80 } },
  { program: 'kestrin', keys: [], colour: '#ffff55', box: { top: 8, left: 21, bottom: 12, right: 57 } },
];

// `count` + 1 whole edges from 0 to `length`, each the nearest to its even place.
const edges = (count, length) => Array.from({ length: count + 1 }, (_, i) => Math.round((i * length) / count));

// Whether the page is at `ratio` and its canvas has as many pixels as the device shows for it,
// give or take the rounding of a fraction; runs in the page.
export function sizedTo(ratio) {
  const canvas = document.getElementById('display');
  const r = canvas.getBoundingClientRect();
  return devicePixelRatio === ratio && Math.abs(canvas.width - r.width * ratio) <= 1 && Math.abs(canvas.height - r.height * ratio) <= 1;
}

// A screenshot as pixels, with the text area's place in it in device pixels. Rows, columns,
// lines and dots count from 1, 1, 0 and 0.
export async function shot(page) {
  const image = decodePng(await page.screenshot());
  const [x, y, width, height, ratio] = await page.evaluate(() => {
    const r = document.getElementById('page-text').getBoundingClientRect();
    return [r.left, r.top, r.width, r.height, devicePixelRatio];
  });
  const area = { x: Math.round(x * ratio), y: Math.round(y * ratio), width: Math.round(width * ratio), height: Math.round(height * ratio) };
  // Cells start on the whole pixels nearest their place, as a terminal emulator's do.
  const columnLefts = edges(80, area.width).map((x) => area.x + x);
  const rowTops = edges(25, area.height).map((y) => area.y + y);
  // The device pixel at the centre of a font pixel within its cell.
  const xOf = (column, dot) => columnLefts[column - 1] + Math.floor(((dot + 0.5) * (columnLefts[column] - columnLefts[column - 1])) / cell.width);
  const yOf = (row, line) => rowTops[row - 1] + Math.floor(((line + 0.5) * (rowTops[row] - rowTops[row - 1])) / cell.height);
  return { image, area, ratio, columnLefts, rowTops, scale: area.height / (25 * cell.height), xOf, yOf,
           pixel: (row, column, dot, line) => image.at(xOf(column, dot), yOf(row, line)) };
}

// The colours in a cell, each with how many font pixels show it.
export function cellColours({ pixel }, row, column) {
  const colours = {};
  for (let line = 0; line < cell.height; ++line)
    for (let dot = 0; dot < cell.width; ++dot) {
      const c = pixel(row, column, dot, line);
      colours[c] = (colours[c] ?? 0) + 1;
    }
  return colours;
}

// The runs of `colour` from `from` to `to` (inclusive) along x at y, or along y at x.
function runs(image, colour, from, to, at, vertical) {
  const found = [];
  for (let i = from; i <= to; ++i) {
    if ((vertical ? image.at(at, i) : image.at(i, at)) !== colour) continue;
    if (found.length && found.at(-1).at(-1) === i - 1) found.at(-1).push(i);
    else found.push([i]);
  }
  return found;
}

// A double-line box from cell (top, left) to (bottom, right) in `colour`: each of its four sides'
// two lines, followed device pixel by device pixel from the corner's join to the other's. The
// first pixel off each line, and sides that do not show two lines.
export function boxLineProblems(s, colour, { top, left, bottom, right }) {
  const { image, xOf, yOf } = s;
  const problems = [];
  // The corners' lines join the sides' from line 8 of the top row and to line 4 of the bottom
  // one, from dot 6 of the left column and to dot 2 of the right one.
  const sides = [
    { name: `column ${left}`, vertical: true, across: [xOf(left, 0), xOf(left, 8)], at: yOf(top + 1, 8), along: [yOf(top, 8), yOf(bottom, 4)] },
    { name: `column ${right}`, vertical: true, across: [xOf(right, 0), xOf(right, 8)], at: yOf(top + 1, 8), along: [yOf(top, 8), yOf(bottom, 4)] },
    { name: `row ${top}`, vertical: false, across: [yOf(top, 0), yOf(top, 15)], at: xOf(left + 1, 4), along: [xOf(left, 6), xOf(right, 2)] },
    { name: `row ${bottom}`, vertical: false, across: [yOf(bottom, 0), yOf(bottom, 15)], at: xOf(left + 1, 4), along: [xOf(left, 6), xOf(right, 2)] },
  ];
  for (const { name, vertical, across, at, along } of sides) {
    const lines = runs(image, colour, across[0], across[1], at, !vertical);
    if (lines.length !== 2) {
      problems.push(`${name}: ${lines.length} lines across, not 2`);
      continue;
    }
    for (const position of lines.flat()) {
      const off = runs(image, colour, along[0], along[1], position, vertical);
      if (off.length !== 1 || off[0][0] !== along[0] || off[0].at(-1) !== along[1]) {
        const gap = off.length ? (off[0][0] !== along[0] ? along[0] : off[0].at(-1) + 1) : along[0];
        problems.push(`${name}: the line at ${vertical ? 'x' : 'y'} ${position} breaks at ${vertical ? 'y' : 'x'} ${gap}`);
        break;
      }
    }
  }
  return problems;
}

// Whether each side of a box in `colour` from cell (top, left) to (bottom, right) is joined from
// corner to corner: some device pixel line along it, within its cells, in `colour` throughout.
// For cells smaller than the font, where a double line may show as one.
export function boxJoinProblems(s, colour, { top, left, bottom, right }) {
  const { image, columnLefts, rowTops, xOf, yOf } = s;
  const whole = (from, to, at) => {
    for (let i = from; i <= to; ++i) if (at(i) !== colour) return false;
    return true;
  };
  // As far as boxLineProblems follows the lines.
  const across = (y) => whole(xOf(left, 6), xOf(right, 2), (x) => image.at(x, y));
  const down = (x) => whole(yOf(top, 8), yOf(bottom, 4), (y) => image.at(x, y));
  const sides = [
    [`row ${top}`, rowTops[top - 1], rowTops[top] - 1, across],
    [`row ${bottom}`, rowTops[bottom - 1], rowTops[bottom] - 1, across],
    [`column ${left}`, columnLefts[left - 1], columnLefts[left] - 1, down],
    [`column ${right}`, columnLefts[right - 1], columnLefts[right] - 1, down],
  ];
  const problems = [];
  for (const [name, from, to, joined] of sides) {
    let found = false;
    for (let at = from; at <= to && !found; ++at) found = joined(at);
    if (!found) problems.push(`${name}: no line joined from corner to corner`);
  }
  return problems;
}

// Each character's glyph in the PC font as the browser itself draws the TrueType font at its
// own size: 16 rows of 9 bits, bit 0 leftmost. `page` is any page of a Chromium browser.
export function referenceGlyphs(page, characters) {
  const font = [...readFileSync(pc_font)];
  return page.evaluate(async ({ font, characters }) => {
    const face = new FontFace('reference', new Uint8Array(font).buffer);
    await face.load();
    document.fonts.add(face);
    const canvas = document.createElement('canvas');
    canvas.width = 9;
    canvas.height = 16;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    context.font = '16px reference';
    return characters.map((character) => {
      context.clearRect(0, 0, 9, 16);
      context.fillStyle = '#fff';
      // The font's ascent is 12 of its 16 pixels.
      context.fillText(character, 0, 12);
      const alpha = context.getImageData(0, 0, 9, 16).data.filter((_, i) => i % 4 === 3);
      return Array.from({ length: 16 }, (_, line) => {
        let bits = 0;
        for (let dot = 0; dot < 9; ++dot) if (alpha[line * 9 + dot] >= 128) bits |= 1 << dot;
        return bits;
      });
    });
  }, { font, characters });
}

// A cell against a glyph: every device pixel of the cell, each showing the font pixel nearest
// its centre.
export function glyphProblems(s, row, column, glyph, fg, bg) {
  const { image, columnLefts, rowTops } = s;
  const [left, right, top, bottom] = [columnLefts[column - 1], columnLefts[column], rowTops[row - 1], rowTops[row]];
  for (let y = top; y < bottom; ++y)
    for (let x = left; x < right; ++x) {
      const line = Math.floor(((y - top + 0.5) * cell.height) / (bottom - top));
      const dot = Math.floor(((x - left + 0.5) * cell.width) / (right - left));
      const want = (glyph[line] >> dot) & 1 ? fg : bg;
      if (image.at(x, y) !== want) return [`row ${row} column ${column}, dot ${dot} line ${line} at ${x},${y}: ${image.at(x, y)}, want ${want}`];
    }
  return [];
}
