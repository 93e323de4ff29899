// Where the PC screen goes in the room it is shown in, in device pixels: its scale and the places
// of the screen, its text and its rows.

// The text mode: 80 x 25 cells of 9 x 16 pixels.
export const columns = 80;
export const rows = 25;
export const cell_width = 9;
export const cell_height = 16;
export const text_width = columns * cell_width;
export const text_height = rows * cell_height;
// The screen in the font's pixels: the 720 x 400 text, with a border of 8 at the sides and 76
// above and below, makes 736 x 552, the 4:3 of a PC's monitor.
const border_x = 8;
const border_y = 76;
const screen_width = text_width + 2 * border_x;
const screen_height = text_height + 2 * border_y;

// Device pixels to a font pixel for a room of `width` x `height` device pixels: the largest whole
// number that fits. Where the screen is to span the room's width (a phone held upright), a
// fraction, unless the whole number is near it; and a fraction where not even one fits.
export function chooseScale(width, height, spanWidth) {
  const fit = Math.min(width / screen_width, height / screen_height);
  const whole = Math.floor(fit);
  if (whole >= 1 && (!spanWidth || whole >= 0.9 * fit)) return whole;
  return fit;
}

// Where the screen, its text and each text row go. Each row's top is a whole pixel, so every row
// is drawn alike wherever it is drawn from.
export function screenLayout(width, height, scale) {
  const box = { width: Math.round(screen_width * scale), height: Math.round(screen_height * scale) };
  box.x = Math.floor((width - box.width) / 2);
  box.y = Math.floor((height - box.height) / 2);
  const x = box.x + Math.round(border_x * scale);
  const top = box.y + Math.round(border_y * scale);
  const rowTops = Array.from({ length: rows + 1 }, (_, r) => top + Math.round(r * cell_height * scale));
  return { box, text: { x, y: top, width: Math.round(text_width * scale), height: rowTops[rows] - top }, rowTops };
}
