// The least a page can do to show a frame: load xterm.js and write one 80 x 25 title frame, then
// a line for every key.
import { Terminal } from './xterm.mjs';

const terminal = new Terminal({ cols: 80, rows: 25, scrollback: 0, fontSize: 20, lineHeight: 1,
                                fontFamily: '"DejaVu Sans Mono", monospace' });
terminal.open(document.getElementById('screen'));
terminal.write('\x1b[?7l\x1b[48;2;0;0;170m\x1b[38;2;255;255;85m\x1b[8;21H' + '═'.repeat(37) +
               '\x1b[48;2;0;0;0m\x1b[38;2;255;85;85m\x1b[17;24HFloor frame (Y/N)');
terminal.onData((data) => terminal.write(`\x1b[1;1H${data.charCodeAt(0)} `));
terminal.focus();
