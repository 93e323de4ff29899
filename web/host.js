// What the program's devices call: the display and the page's text, the keyboard's queue, the
// speaker, the printer's panel and the ending. The program waits on these through Asyncify.
import { createDisplay } from './display.js';
import { createEnding } from './ending.js';
import { createKeypad } from './keypad.js';
import { attachKeyboard } from './keys.js';
import { createPageText } from './page_text.js';
import { createReportPanel } from './report.js';
import { rows } from './screen_layout.js';
import { createSound } from './sound.js';

// Leaving part-way loses every answer, so the browser asks first.
function askBeforeLeaving(event) {
  event.preventDefault();
  event.returnValue = '';
}

// `startAgain` runs the program afresh.
export function createHost(doc, location, startAgain) {
  const $ = (id) => doc.getElementById(id);
  const program = doc.body.dataset.program;
  const screen = $('screen');
  const input = $('typing');
  const place = (element, rect) => Object.assign(element.style, {
    left: `${rect.x}px`, top: `${rect.y}px`, width: `${rect.width}px`, height: `${rect.height}px`,
  });
  // Made before anything changes the page, so that the display measures its canvas in the layout
  // the browser has already done.
  const display = createDisplay($('display'), (box, text) => {
    place(screen, box);
    place($('page-text'), text);
    $('page-text').style.setProperty('--row-height', `${text.height / rows}px`);
  }, { reducedMotion: matchMedia('(prefers-reduced-motion: reduce)') });
  const pageText = createPageText($('page-text'), $('announcement'), rows);
  // Until the first frame the page says that the program is starting.
  pageText.update(`${program} is starting.`);
  const sound = createSound($('mute'));
  const report = createReportPanel($('report-panel'), $('print-report'), $('save-report'), $('report-print'));
  const ending = createEnding($('ending'), $('start-again'), $('return-refused'), location);
  const kept = $('kept');

  // Keys go back to the text input after a click anywhere, or to "Start again" once the program
  // has ended. The input asks for a phone's own keyboard only when the screen is tapped; the
  // keypad and the rest of the page leave it down.
  const focusPage = () => {
    if (!kept.hidden) $('start-again').focus({ preventScroll: true });
    else if (!input.hidden) input.focus({ preventScroll: true });
  };
  let pointer = 'mouse';
  doc.addEventListener('pointerdown', (event) => { pointer = event.pointerType; });
  doc.addEventListener('click', (event) => {
    if (!kept.hidden && event.target.closest('#kept')) return;
    const keyboard = pointer !== 'mouse' && Boolean(event.target.closest('#frame'));
    input.inputMode = keyboard ? 'text' : 'none';
    if (keyboard) input.blur();
    focusPage();
  });
  // A control that hides itself, or the ending that hid the screen, leaves the focus nowhere.
  const focusIfLost = () => {
    if ([doc.body, null].includes(doc.activeElement)) focusPage();
  };

  let typed = '';
  let wake = null;
  // Counts the program's waits, so a late settling cannot mark a newer wait idle.
  let waits = 0;
  // Since the program last waited for a key: keys typed; since the last key, a frame that
  // changed and whether a change was said.
  let since = { keyed: false, shown: false, said: false };
  let promptRow = 1;
  // The first frame's painting, after which the text input is there to take the focus.
  let revealed = null;
  // A change is said once the program stops to show it, all its frames of one task at once.
  let drawnBell = null;
  function sayDrawn() {
    if (pageText.drawn(drawnBell)) since.said = true;
    drawnBell = null;
  }

  function type(text) {
    sound.start();
    typed += text;
    since = { keyed: true, shown: false, said: false };
    screen.setAttribute('aria-busy', 'true');
    if (wake) wake();
  }
  attachKeyboard(doc, input, type);
  // A key's click goes on to the page's own, which gives the keys back to the input.
  createKeypad($('keypad'), program, type);
  doc.addEventListener('keydown', () => sound.start(), { capture: true });

  // The program waits for a key with nothing typed ahead: keys that drew nothing said are
  // answered, and the focus is back in the input.
  function settle() {
    if (since.keyed && !since.said) pageText.settled({ shown: since.shown, promptRow });
    // From the first answer to the end, leaving asks first.
    if (since.keyed && since.shown) window.addEventListener('beforeunload', askBeforeLeaving);
    since = { keyed: false, shown: false, said: false };
    focusIfLost();
    screen.setAttribute('aria-busy', 'false');
  }

  return {
    monochrome: new URLSearchParams(location.search).has('mono'),
    show(frame, bell) {
      since.shown = display.show(frame) || since.shown;
      pageText.update(frame.text);
      report.screen(frame.text);
      promptRow = frame.cursor.row;
      if (drawnBell === null) queueMicrotask(sayDrawn);
      drawnBell ||= bell;
      // Once the first frame is painted, in a task of its own: the text input, whose styling as
      // a form control would hold up that frame by milliseconds, and the audio, which can take a
      // tenth of a second to open.
      revealed ??= new Promise((resolve) => requestAnimationFrame(() => setTimeout(() => {
        input.hidden = false;
        focusIfLost();
        sound.prepare();
        resolve();
      })));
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
        (revealed ?? Promise.resolve()).then(() => {
          if (wait === waits && !typed) settle();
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
    // Shows what the terminal would keep, and never resolves: the run that waits here is over.
    async ending(keptText) {
      window.removeEventListener('beforeunload', askBeforeLeaving);
      $('kept-text').textContent = keptText;
      report.screen(keptText);
      for (const element of [screen, $('page-text'), $('display')]) element.hidden = true;
      kept.hidden = false;
      pageText.say([`${program} has ended.`]);
      screen.setAttribute('aria-busy', 'false');
      await ending.wait();
      kept.hidden = true;
      for (const element of [screen, $('page-text'), $('display')]) element.hidden = false;
      report.hide();
      display.reset();
      pageText.clear();
      since = { keyed: false, shown: false, said: false };
      focusPage();
      screen.setAttribute('aria-busy', 'true');
      startAgain();
      return new Promise(() => {});
    },
  };
}
