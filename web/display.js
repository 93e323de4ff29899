// The PC screen on a canvas: the page model's cells in the PC's 9 x 16 text-mode font, drawn
// straight in device pixels at whatever size the room allows, inside the screen's border colour.
import { glyphs } from './font.js';
import { cell_height, cell_width, columns, rows, screenLayout } from './screen_layout.js';

// The PC's 16 colours, as a colour adapter shows them.
const cga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
             '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
// The window around the screen.
const surround = '#000000';
// The VGA's underline cursor, on scan lines 13 and 14 of each cell, in the cell's foreground.
const cursor_lines = [13, 14];
const cursor_blink_ms = 500;

// A colour as the canvas's pixel buffer holds it, whatever the machine's byte order.
function pixelOf(hex) {
  const value = parseInt(hex.slice(1), 16);
  return new Uint32Array(Uint8Array.of(value >> 16, (value >> 8) & 255, value & 255, 255).buffer)[0];
}

// Which font pixels each device pixel of a cell `size` device pixels long shows, as a mask of
// the `length` font pixels. A cell at least the font's size shows the nearest one, so every font
// pixel gets whole device pixels; a smaller cell shows all it covers (`spanning`), so that no
// line of a frame is lost between two device pixels.
function sampling(size, length, spanning) {
  return Uint16Array.from({ length: size }, (_, at) => {
    if (size >= length || !spanning) return 1 << Math.floor(((at + 0.5) * length) / size);
    let mask = 0;
    for (let i = Math.floor((at * length) / size); i < Math.ceil(((at + 1) * length) / size); ++i) mask |= 1 << i;
    return mask;
  });
}
// Line-drawing, block and shade glyphs fill their cell to its edges, whatever its size.
const spans = (glyph) => glyph >= 0xb0 && glyph <= 0xdf;

// Blanks in 7 on 0, the colours a PC starts in.
function blankCells() {
  const cells = new Uint8Array(2 * columns * rows);
  for (let i = 0; i < columns * rows; ++i) {
    cells[2 * i] = 32;
    cells[2 * i + 1] = 7;
  }
  return cells;
}

// `canvas` fills the room the screen is shown in. `placed` gets the screen's and the
// text's rectangles in CSS pixels, relative to the room, whenever they move.
export function createDisplay(canvas, placed, { reducedMotion }) {
  const font = Uint16Array.from(glyphs);
  const palette = cga.map(pixelOf);
  const context = canvas.getContext('2d', { alpha: false });

  let cells = blankCells();
  let cursor = null;
  let border = 0;
  let cursorOn = true;
  let layout = null;
  // The text in device pixels, as the canvas shows it.
  let image = null;
  let pixels = null;
  let shown = false;
  // Samplings by cell size, each for ordinary glyphs and for those that fill their cell.
  const across = new Map();
  const down = new Map();
  const sampled = (cache, size, length, spanning) => {
    const key = 2 * size + spanning;
    if (!cache.has(key)) cache.set(key, sampling(size, length, Boolean(spanning)));
    return cache.get(key);
  };

  function paintCell(index) {
    if (!layout) return;
    const glyph = cells[2 * index];
    const attribute = cells[2 * index + 1];
    const fg = palette[attribute & 15];
    const bg = palette[attribute >> 4];
    const row = Math.floor(index / columns);
    const column = index % columns;
    const lit = cursorOn && cursor && cursor.row === row + 1 && cursor.column === column + 1;
    const { columnLefts, rowTops, text } = layout;
    const left = columnLefts[column];
    const width = columnLefts[column + 1] - left;
    const spanning = spans(glyph) ? 1 : 0;
    const dots = sampled(across, width, cell_width, spanning);
    const lines = sampled(down, rowTops[row + 1] - rowTops[row], cell_height, spanning);
    let at = rowTops[row] * text.width + left;
    for (const mask of lines) {
      let bits = 0;
      // The font lines the device line shows: one, or all a small cell's line covers.
      for (let rest = mask; rest; rest &= rest - 1) {
        const line = 31 - Math.clz32(rest & -rest);
        bits |= lit && cursor_lines.includes(line) ? 0x1ff : font[glyph * cell_height + line];
      }
      // Most of a page is blank lines of cells, which a fill paints at once.
      if (!bits) pixels.fill(bg, at, at + width);
      else for (let dot = 0; dot < width; ++dot) pixels[at + dot] = bits & dots[dot] ? fg : bg;
      at += text.width;
    }
  }

  // Rows `first` to `last` (from 0) of the text onto the canvas, pixel for pixel, from column
  // `left` to `right` (from 0): the fewer pixels put, the sooner they are shown.
  function drawRows(first, last, left = 0, right = columns - 1) {
    if (!layout) return;
    const { text, rowTops, columnLefts } = layout;
    context.putImageData(image, text.x, text.y, columnLefts[left], rowTops[first],
                         columnLefts[right + 1] - columnLefts[left], rowTops[last + 1] - rowTops[first]);
  }

  // `cleared`: the canvas was just sized, and so is black, which need not be painted again.
  function drawAll(cleared = false) {
    if (!layout) return;
    const fill = (colour, x, y, width, height) => {
      if (cleared && colour === cga[0]) return;
      context.fillStyle = colour;
      context.fillRect(x, y, width, height);
    };
    fill(surround, 0, 0, canvas.width, canvas.height);
    const { box } = layout;
    fill(cga[border], box.x, box.y, box.width, box.height);
    // Before the first frame the text is all black, as the box is.
    if (shown) drawRows(0, rows - 1);
  }

  // The canvas as many pixels as the device shows for it, so that nothing scales it again.
  let measured = [];
  function resize(...size) {
    const [deviceWidth, deviceHeight, cssWidth, cssHeight] = size;
    if (!deviceWidth || !deviceHeight || size.every((value, i) => value === measured[i])) return;
    measured = size;
    canvas.width = deviceWidth;
    canvas.height = deviceHeight;
    layout = screenLayout(deviceWidth, deviceHeight, deviceWidth / cssWidth);
    image = context.createImageData(Math.max(1, layout.text.width), Math.max(1, layout.text.height));
    pixels = new Uint32Array(image.data.buffer);
    // Before the first frame every cell is a blank in 7 on 0: all black.
    if (shown) for (let i = 0; i < columns * rows; ++i) paintCell(i);
    else pixels.fill(palette[0]);
    const toCss = (r) => ({ x: (r.x * cssWidth) / deviceWidth, y: (r.y * cssHeight) / deviceHeight,
                            width: (r.width * cssWidth) / deviceWidth, height: (r.height * cssHeight) / deviceHeight });
    placed(toCss(layout.box), toCss(layout.text));
    drawAll(true);
  }
  // The device's own count where it has one. An engine that cannot tell, or whose count is not
  // that of its pixel ratio (Chromium's phone emulation), gets the nearest count.
  const observer = new ResizeObserver(([entry]) => {
    const css = entry.contentBoxSize[0];
    const device = entry.devicePixelContentBoxSize?.[0];
    const count = (size, exact) => {
      const near = Math.round(size * devicePixelRatio);
      return exact !== undefined && Math.abs(exact - near) <= 1 ? exact : near;
    };
    resize(count(css.inlineSize, device?.inlineSize), count(css.blockSize, device?.blockSize), css.inlineSize, css.blockSize);
  });
  function observe() {
    try {
      observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch {
      observer.observe(canvas);
    }
  }
  observe();
  // Measured now, so that the program's first frame is painted in the task that makes it; the
  // observer's first report, after the next layout, then finds nothing new.
  const { width, height } = canvas.getBoundingClientRect();
  resize(Math.round(width * devicePixelRatio), Math.round(height * devicePixelRatio), width, height);
  // A new pixel ratio (the page zoomed, the window on another screen) need not change the
  // canvas's size in CSS pixels; observed afresh, the canvas is measured again.
  function watchRatio() {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
      observer.unobserve(canvas);
      observe();
      watchRatio();
    }, { once: true });
  }
  watchRatio();

  const cursorIndex = (c) => (c && c.row >= 1 && c.row <= rows && c.column >= 1 && c.column <= columns
    ? (c.row - 1) * columns + c.column - 1 : -1);

  // The cursor blinks by its cell alone; where motion is to be reduced, it stays lit.
  let blink = null;
  function paintCursor() {
    const at = cursorIndex(cursor);
    if (at < 0) return;
    paintCell(at);
    drawRows(cursor.row - 1, cursor.row - 1, cursor.column - 1, cursor.column - 1);
  }
  function restartBlink() {
    clearInterval(blink);
    blink = null;
    cursorOn = true;
    if (cursorIndex(cursor) < 0 || reducedMotion.matches) return;
    blink = setInterval(() => {
      cursorOn = !cursorOn;
      paintCursor();
    }, cursor_blink_ms);
  }
  reducedMotion.addEventListener('change', () => {
    restartBlink();
    paintCursor();
  });

  // Paints a frame: every cell that changed, the cursor's old and new cells, or all of it for a
  // new border colour. Whether anything changed.
  function show(frame) {
    const before = cells;
    const cursorBefore = cursorIndex(cursor);
    shown = true;
    cells = frame.cells;
    cursor = frame.cursor?.visible ? frame.cursor : null;
    const cursorAfter = cursorIndex(cursor);
    const newBorder = frame.border !== border;
    border = frame.border;
    restartBlink();
    let first = rows;
    let last = -1;
    let left = columns;
    let right = -1;
    const paint = (i) => {
      paintCell(i);
      const row = Math.floor(i / columns);
      first = Math.min(first, row);
      last = Math.max(last, row);
      left = Math.min(left, i % columns);
      right = Math.max(right, i % columns);
    };
    for (let i = 0; i < columns * rows; ++i)
      if (cells[2 * i] !== before[2 * i] || cells[2 * i + 1] !== before[2 * i + 1]) paint(i);
    const changed = last >= 0 || newBorder || cursorBefore !== cursorAfter;
    for (const i of [cursorBefore, cursorAfter]) if (i >= 0) paint(i);
    if (newBorder) drawAll();
    else if (last >= 0) drawRows(first, last, left, right);
    return changed;
  }

  return {
    show,
    // A blank black screen, as before the program's first frame.
    reset: () => show({ cells: blankCells(), cursor: null, border: 0 }),
  };
}
