// The page's font: the 256 glyphs of code page 437, 9 x 16, taken from a PC ROM font in TrueType
// form whose outlines are whole pixels (Debian's fonts-pc), as a module for the page.
//   node web/make_font.mjs FONT.ttf OUT.js
import { readFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';
import { pathToFileURL } from 'node:url';

export const glyph_columns = 9;
export const glyph_rows = 16;

// The code point of each code page 437 byte, from the list the console library is built from.
export function cp437CodePoints() {
  const list = readFileSync(new URL('../console/model/cp437_glyphs.inc', import.meta.url), 'utf8');
  const points = list.replace(/\/\/.*$/gm, '').match(/0x[0-9A-Fa-f]+/g).map(Number);
  if (points.length !== 256) throw new Error(`cp437_glyphs.inc holds ${points.length} code points, not 256`);
  return points;
}

// The tables of a TrueType file that a pixel font needs: units per em, ascent, advance, the
// Unicode map and each glyph's outline as closed polygons.
function readTrueType(bytes) {
  const tables = {};
  for (let i = 0; i < bytes.readUInt16BE(4); ++i) {
    const entry = 12 + 16 * i;
    tables[bytes.toString('latin1', entry, entry + 4)] = bytes.readUInt32BE(entry + 8);
  }
  const unitsPerEm = bytes.readUInt16BE(tables.head + 18);
  const longOffsets = bytes.readInt16BE(tables.head + 50) === 1;
  const ascent = bytes.readInt16BE(tables.hhea + 4);
  const advance = bytes.readUInt16BE(tables.hmtx);
  return { unitsPerEm, ascent, advance, glyphOf: unicodeMap(bytes, tables.cmap), outline: outlines(bytes, tables, longOffsets) };
}

// The Windows Unicode map (platform 3, encoding 1, format 4).
function unicodeMap(bytes, cmap) {
  const map = new Map();
  for (let i = 0; i < bytes.readUInt16BE(cmap + 2); ++i) {
    const record = cmap + 4 + 8 * i;
    if (bytes.readUInt16BE(record) !== 3 || bytes.readUInt16BE(record + 2) !== 1) continue;
    const table = cmap + bytes.readUInt32BE(record + 4);
    if (bytes.readUInt16BE(table) !== 4) throw new Error('the Unicode map is not of format 4');
    const segmentsX2 = bytes.readUInt16BE(table + 6);
    const ends = table + 14, starts = ends + segmentsX2 + 2, deltas = starts + segmentsX2, ranges = deltas + segmentsX2;
    for (let s = 0; s < segmentsX2; s += 2) {
      const end = bytes.readUInt16BE(ends + s), start = bytes.readUInt16BE(starts + s);
      const delta = bytes.readInt16BE(deltas + s), range = bytes.readUInt16BE(ranges + s);
      for (let cp = start; cp <= end && cp !== 0xffff; ++cp) {
        let glyph = range === 0 ? cp + delta : bytes.readUInt16BE(ranges + s + range + 2 * (cp - start));
        if (range !== 0 && glyph !== 0) glyph += delta;
        map.set(cp, glyph & 0xffff);
      }
    }
  }
  return (cp) => map.get(cp);
}

// A simple glyph's contours; a pixel font's are straight lines between points on the curve.
function outlines(bytes, tables, longOffsets) {
  const offset = (g) => (longOffsets ? bytes.readUInt32BE(tables.loca + 4 * g) : 2 * bytes.readUInt16BE(tables.loca + 2 * g));
  return (glyph) => {
    const start = tables.glyf + offset(glyph);
    if (start === tables.glyf + offset(glyph + 1)) return [];
    const contours = bytes.readInt16BE(start);
    if (contours < 0) throw new Error(`glyph ${glyph} is composite`);
    const ends = Array.from({ length: contours }, (_, i) => bytes.readUInt16BE(start + 10 + 2 * i));
    const points = ends[contours - 1] + 1;
    let at = start + 10 + 2 * contours;
    at += 2 + bytes.readUInt16BE(at);
    const flags = [];
    while (flags.length < points) {
      const flag = bytes[at++];
      flags.push(flag);
      if (flag & 8) for (let repeat = bytes[at++]; repeat > 0; --repeat) flags.push(flag);
    }
    if (flags.some((flag) => !(flag & 1))) throw new Error(`glyph ${glyph} has curves`);
    const coordinates = (short, same) => {
      let value = 0;
      return flags.map((flag) => {
        if (flag & short) value += flag & same ? bytes[at++] : -bytes[at++];
        else if (!(flag & same)) { value += bytes.readInt16BE(at); at += 2; }
        return value;
      });
    };
    const xs = coordinates(2, 16);
    const ys = coordinates(4, 32);
    let first = 0;
    return ends.map((last) => {
      const contour = [];
      for (let p = first; p <= last; ++p) contour.push([xs[p], ys[p]]);
      first = last + 1;
      return contour;
    });
  };
}

// Whether the point is inside the outline, by the non-zero winding rule.
function inside(contours, x, y) {
  let winding = 0;
  for (const contour of contours) {
    for (let i = 0; i < contour.length; ++i) {
      const [x0, y0] = contour[i];
      const [x1, y1] = contour[(i + 1) % contour.length];
      if ((y0 <= y) === (y1 <= y)) continue;
      if (x0 + ((y - y0) * (x1 - x0)) / (y1 - y0) > x) winding += y1 > y0 ? 1 : -1;
    }
  }
  return winding !== 0;
}

// Each glyph's rows, sampled at the centre of every pixel of the font's own size.
export function makeFont(trueType, codePoints) {
  const font = readTrueType(trueType);
  const pixel = font.unitsPerEm / glyph_rows;
  if (font.advance !== glyph_columns * pixel) throw new Error(`the font is not ${glyph_columns} pixels wide`);
  const rows = new Uint16Array(256 * glyph_rows);
  codePoints.forEach((cp, byte) => {
    const glyph = font.glyphOf(cp);
    if (glyph === undefined) throw new Error(`the font has no glyph for U+${cp.toString(16).toUpperCase()}`);
    const contours = font.outline(glyph);
    for (let row = 0; row < glyph_rows; ++row) {
      const y = font.ascent - (row + 0.5) * pixel;
      for (let column = 0; column < glyph_columns; ++column)
        if (inside(contours, (column + 0.5) * pixel, y)) rows[byte * glyph_rows + row] |= 1 << column;
    }
  });
  return rows;
}

// The module: the rows as numbers, a glyph a line, which a browser reads faster than any text it
// would have to decode.
function fontModule(rows, source) {
  const lines = [];
  for (let glyph = 0; glyph < 256; ++glyph) lines.push(`  ${rows.slice(glyph * glyph_rows, (glyph + 1) * glyph_rows).join(',')},`);
  return `// The PC's text-mode glyphs of code page 437, made by web/make_font.mjs from ${source}:
// "Px IBM VGA9" of the Ultimate Oldschool PC Font Pack, (c) 2015-2016 VileR, as Debian's fonts-pc
// ships it, licensed CC BY-SA 4.0 (https://creativecommons.org/licenses/by-sa/4.0/). This
// bitmap form of it is under the same licence.
export const glyph_columns = ${glyph_columns};
export const glyph_rows = ${glyph_rows};
// ${glyph_rows} rows a glyph, from the top, each row's bit 0 its leftmost pixel.
export const glyphs = [
${lines.join('\n')}
];
`;
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [trueType, out] = process.argv.slice(2);
  writeFileSync(out, fontModule(makeFont(readFileSync(trueType), cp437CodePoints()), basename(trueType)));
}
