// What the program's devices call: the display, the keyboard's queue, the speaker, the printer's
// panel and the ending. The program waits on these through Asyncify.
import { createDisplay } from './display.js';
import { createEnding } from './ending.js';
import { createReportPanel } from './report.js';
import { createSound } from './sound.js';

// `startAgain` runs the program afresh.
export function createHost(doc, location, startAgain) {
  const $ = (id) => doc.getElementById(id);
  const screen = $('screen');
  const display = createDisplay(screen, $('frame'), $('controls'));
  const sound = createSound($('mute'));
  const report = createReportPanel($('report-panel'), $('print-report'), $('save-report'), $('report-print'));
  const ending = createEnding($('ending'), $('start-again'), $('return-refused'), location);

  let typed = '';
  let wake = null;
  // Counts the program's waits, so a frame painted late cannot mark a newer wait idle.
  let waits = 0;

  function type(text) {
    sound.start();
    typed += text;
    screen.setAttribute('aria-busy', 'true');
    if (wake) wake();
  }
  display.terminal.onData(type);

  const escapeKey = $('escape-key');
  escapeKey.hidden = !window.matchMedia('(pointer: coarse)').matches;
  escapeKey.addEventListener('click', () => {
    type('\x1b');
    display.focus();
  });
  // A tap on the page brings up the on-screen keyboard.
  $('frame').addEventListener('pointerup', () => display.focus());
  doc.addEventListener('keydown', () => sound.start(), { capture: true });

  let painted = Promise.resolve();
  let shown = false;

  return {
    monochrome: new URLSearchParams(location.search).has('mono'),
    show(bytes, border, bell) {
      const first = !shown;
      shown = true;
      painted = new Promise((resolve) => display.show(bytes, border, resolve));
      if (first) painted.then(() => setTimeout(() => sound.prepare()));
      if (bell) sound.bell();
    },
    takeInput() {
      const text = typed;
      typed = '';
      return text;
    },
    waitForInput(milliseconds) {
      const wait = ++waits;
      if (milliseconds < 0 && !typed) {
        painted.then(() => {
          if (wait === waits && !typed) screen.setAttribute('aria-busy', 'false');
        });
      }
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (wake === done) wake = null;
          clearTimeout(timer);
          resolve();
        };
        wake = done;
        if (typed) done();
        else if (milliseconds >= 0) timer = setTimeout(done, milliseconds);
      });
    },
    sound: (frequency, seconds) => sound.tone(frequency, seconds),
    report: (text) => report.show(text),
    // Never resolves: the run that waits here is over.
    async ending() {
      screen.setAttribute('aria-busy', 'false');
      await ending.wait();
      report.hide();
      display.reset();
      display.focus();
      screen.setAttribute('aria-busy', 'true');
      startAgain();
      return new Promise(() => {});
    },
    focus: () => display.focus(),
  };
}
