// The site's icons for a phone's or a desktop's app list, drawn in the screen's own font: a
// double-line box round the programs' initials, yellow on blue, as PNG files.
import { crc32, deflateSync } from 'node:zlib';
import { glyph_columns, glyph_rows } from './make_font.mjs';

export const icon_sizes = [192, 512];
const cells = [[0xc9, 0xcd, 0xcd, 0xbb], [0xba, 0x4b, 0x42, 0xba], [0xc8, 0xcd, 0xcd, 0xbc]];
const frame = [0xff, 0xff, 0x55];
const letters = [0xff, 0xff, 0xff];
const ground = [0x00, 0x00, 0xaa];
// The glyphs take four fifths of the icon's height.
const filled = 0.8;

// One PNG chunk: length, type, data and the CRC of type and data.
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// An 8-bit RGB PNG of `size` x `size` pixels, `colourAt(x, y)` each.
function png(size, colourAt) {
  const rows = Buffer.alloc(size * (3 * size + 1));
  for (let y = 0; y < size; ++y)
    for (let x = 0; x < size; ++x) rows.set(colourAt(x, y), y * (3 * size + 1) + 1 + 3 * x);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                        chunk('IHDR', header), chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

// Where the glyphs go in an icon of `size`: a whole scale, centred.
export function iconLayout(size) {
  const scale = Math.floor((size * filled) / (cells.length * glyph_rows));
  const [width, height] = [cells[0].length * glyph_columns * scale, cells.length * glyph_rows * scale];
  return { cells, scale, x: Math.floor((size - width) / 2), y: Math.floor((size - height) / 2), frame, letters, ground };
}

// `glyphs`: the font's 16 rows of 9 bits a glyph, bit 0 leftmost (font.js).
export function appIcons(glyphs) {
  return icon_sizes.map((size) => {
    const { scale, x: left, y: top } = iconLayout(size);
    const data = png(size, (x, y) => {
      const [dot, line] = [Math.floor((x - left) / scale), Math.floor((y - top) / scale)];
      const [row, column] = [Math.floor(line / glyph_rows), Math.floor(dot / glyph_columns)];
      if (dot < 0 || line < 0 || row >= cells.length || column >= cells[0].length) return ground;
      const glyph = cells[row][column];
      if (!((glyphs[glyph * glyph_rows + (line % glyph_rows)] >> (dot % glyph_columns)) & 1)) return ground;
      return glyph < 0x80 ? letters : frame;
    });
    return { name: `icon-${size}.png`, size, data };
  });
}
