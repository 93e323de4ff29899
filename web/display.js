// The PC screen in xterm.js: 80 x 25, the renderer's own bytes, scaled to the window at 4:3.
import { Terminal } from './xterm.mjs';

const columns = 80;
const rows = 25;
const cga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
             '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
// Autowrap off, so the bottom-right cell can be written; the cursor stays hidden until placed.
const start_sequence = '\x1b[?7l\x1b[?25l';
const cursor_blink_ms = 500;
const font_family = '"DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace';

// The largest font size whose line is `row_pixels` high. The browser rounds the font's ascent
// and descent to whole pixels each and stacks them into the line; the box-drawing glyphs span
// the unrounded ones, so at this size they fill the row to within a fraction of a pixel.
function fontSizeFor(row_pixels) {
  // Measured large, as the metrics come in whole pixels; a margin for what that leaves out.
  const measured_size = 2048;
  const margin = 0.05;
  const context = document.createElement('canvas').getContext('2d');
  context.font = `${measured_size}px ${font_family}`;
  const metrics = context.measureText('\u2551');
  // A browser without the font's metrics gets a line of 1.2 em, the usual one.
  const ascent = (metrics.fontBoundingBoxAscent ?? 0.96 * measured_size) / measured_size;
  const descent = (metrics.fontBoundingBoxDescent ?? 0.24 * measured_size) / measured_size;
  const line = (size) => Math.round(ascent * size) + Math.round(descent * size);
  let size = (row_pixels + 1) / (ascent + descent);
  while (size > 1 && line(size + margin) > row_pixels) size -= 0.01;
  return size;
}

export function createDisplay(element, frame, controls) {
  const rowPixels = () => Math.max(1, Math.floor(Math.min(frame.clientHeight, frame.clientWidth * 3 / 4) / rows));
  let fitted_rows = rowPixels();
  const terminal = new Terminal({
    cols: columns, rows, scrollback: 0, fontSize: fontSizeFor(fitted_rows), lineHeight: 1, fontFamily: font_family,
    cursorStyle: 'underline', cursorBlink: false, cursorInactiveStyle: 'underline',
    drawBoldTextInBrightColors: false, allowTransparency: false,
    theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000' },
  });
  terminal.open(element);
  terminal.write(start_sequence);
  // The cursor blinks by a class switched twice a second: xterm.js's own blink is a CSS animation,
  // which keeps the browser drawing every frame, so a key's frame would wait for the next tick.
  setInterval(() => element.classList.toggle('cursor-off'), cursor_blink_ms);

  // The 80 x 25 grid in the largest 4:3 box of whole-pixel rows the window holds. The rows are
  // the font's own, so only the width is stretched: a row scaled to end inside a pixel, or
  // glyphs short of their row, would leave faint seams across the lines of a box.
  function fit() {
    const room_width = frame.clientWidth;
    const room_height = frame.clientHeight;
    const row_pixels = rowPixels();
    if (row_pixels !== fitted_rows) {
      fitted_rows = row_pixels;
      terminal.options.fontSize = fontSizeFor(row_pixels);
    }
    const screen = element.querySelector('.xterm-screen');
    const width = screen.offsetWidth;
    const height = screen.offsetHeight;
    if (!width || !height) return;
    const box_height = row_pixels * rows;
    const box_width = box_height * 4 / 3;
    const left = Math.round((room_width - box_width) / 2);
    const top = Math.round((room_height - box_height) / 2);
    element.style.transform =
      `translate(${left}px, ${top}px) scale(${box_width / width}, ${box_height / height})`;
  }
  new ResizeObserver(fit).observe(frame);
  new ResizeObserver(fit).observe(element);
  fit();

  return {
    terminal,
    // Writes a frame; `painted` runs once the page shows it.
    show(bytes, border, painted) {
      document.body.style.backgroundColor = cga[border];
      controls.style.backgroundColor = cga[border];
      terminal.write(bytes, () => requestAnimationFrame(() => painted()));
    },
    reset() {
      terminal.reset();
      terminal.write(start_sequence);
    },
    focus() { terminal.focus(); },
  };
}
