// Where the PC screen goes in the room it is shown in, in device pixels: the text as large as the
// room allows, its cells' edges, and the screen's border around it.

// The text mode: 80 x 25 cells of 9 x 16 pixels.
export const columns = 80;
export const rows = 25;
export const cell_width = 9;
export const cell_height = 16;
const text_width = columns * cell_width;
const text_height = rows * cell_height;
// The border round the text, in font pixels and at least in CSS pixels: the focus ring is drawn
// in it and must not reach the text.
const border_font = 8;
const border_css = 8;

// The largest scale (device pixels to a font pixel) at which `length` font pixels of text and
// the border on both sides fit into `room` device pixels.
function fit(room, length, ratio) {
  const scale = room / (length + 2 * border_font);
  return border_font * scale >= border_css * ratio ? scale : Math.max(0, room - 2 * border_css * ratio) / length;
}

// `count` + 1 whole edges from 0 to `length`, as evenly spaced as whole pixels allow.
const edges = (count, length) => Array.from({ length: count + 1 }, (_, i) => Math.round((i * length) / count));

// The text, its cells and the screen around it for a room of `width` x `height` device pixels at
// `ratio` device pixels a CSS pixel. The text is as large as fits with its border; the screen is
// 4:3 as far as the room allows. Cells start on whole pixels, so a cell's size alternates by one
// pixel at a fractional scale, as in a terminal emulator.
export function screenLayout(width, height, ratio) {
  const scale = Math.min(fit(width, text_width, ratio), fit(height, text_height, ratio));
  const text = { width: Math.round(text_width * scale), height: Math.round(text_height * scale) };
  const border = Math.round(Math.max(border_font * scale, border_css * ratio));
  const boxWidth = Math.min(width, text.width + 2 * border);
  const box = { width: boxWidth, height: Math.min(height, Math.max(text.height + 2 * border, Math.round((boxWidth * 3) / 4))) };
  box.x = Math.floor((width - box.width) / 2);
  box.y = Math.floor((height - box.height) / 2);
  text.x = box.x + Math.floor((box.width - text.width) / 2);
  text.y = box.y + Math.floor((box.height - text.height) / 2);
  return { scale, box, text, columnLefts: edges(columns, text.width), rowTops: edges(rows, text.height) };
}
