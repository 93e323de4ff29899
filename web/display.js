// The PC screen in xterm.js: 80 x 25, the renderer's own bytes, scaled to the window at 4:3.
import { Terminal } from './xterm.mjs';

const columns = 80;
const rows = 25;
const cga = ['#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
             '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff'];
// Autowrap off, so the bottom-right cell can be written; the cursor stays hidden until placed.
const start_sequence = '\x1b[?7l\x1b[?25l';

export function createDisplay(element, frame, controls) {
  const terminal = new Terminal({
    cols: columns, rows, scrollback: 0, fontSize: 20, lineHeight: 1,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", "Courier New", monospace',
    cursorStyle: 'underline', cursorBlink: true, cursorInactiveStyle: 'underline',
    drawBoldTextInBrightColors: false, allowTransparency: false,
    theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa', cursorAccent: '#000000' },
  });
  terminal.open(element);
  terminal.write(start_sequence);

  // One uniform cell stretch: the 80 x 25 grid fills the largest 4:3 box in the window.
  function fit() {
    const screen = element.querySelector('.xterm-screen');
    const width = screen.offsetWidth;
    const height = screen.offsetHeight;
    if (!width || !height) return;
    const room_width = frame.clientWidth;
    const room_height = frame.clientHeight;
    const box_width = Math.min(room_width, room_height * 4 / 3);
    const box_height = box_width * 3 / 4;
    const left = (room_width - box_width) / 2;
    const top = (room_height - box_height) / 2;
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
