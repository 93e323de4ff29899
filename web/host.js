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

  // Keys go back to the page after any control, or to "Start again" once the program has ended.
  const focusPage = () => (kept.hidden ? screen : $('start-again')).focus({ preventScroll: true });
  $('controls').addEventListener('click', (event) => {
    if (event.target.closest('button, a')) focusPage();
  });
  // A tap on the screen brings up the on-screen keyboard; a click gives the page the keys. The
  // focus is set at the click, after the browser has given it to what was pressed.
  let pointer = 'mouse';
  $('frame').addEventListener('pointerdown', (event) => { pointer = event.pointerType; });
  $('frame').addEventListener('click', () => {
    if (!kept.hidden) return;
    if (pointer === 'mouse') focusPage();
    else input.focus({ preventScroll: true });
  });

  let typed = '';
  let wake = null;
  // Counts the program's waits, so a late settling cannot mark a newer wait idle.
  let waits = 0;
  // Since the program last waited for a key: keys typed, a frame that changed, a beep.
  let since = { keyed: false, shown: false, bell: false };
  let promptRow = 1;
  let shownOnce = false;

  function type(text) {
    sound.start();
    typed += text;
    since.keyed = true;
    screen.setAttribute('aria-busy', 'true');
    if (wake) wake();
  }
  attachKeyboard(doc, screen, input, type);
  createKeypad($('keypad'), program, (bytes) => {
    type(bytes);
    focusPage();
  });
  doc.addEventListener('keydown', () => sound.start(), { capture: true });

  // The program waits for a key with nothing typed ahead: the page says what changed.
  function settle() {
    pageText.settle({ ...since, promptRow });
    // From the first answer to the end, leaving asks first.
    if (since.keyed && since.shown) window.addEventListener('beforeunload', askBeforeLeaving);
    since = { keyed: false, shown: false, bell: false };
    screen.setAttribute('aria-busy', 'false');
  }

  return {
    monochrome: new URLSearchParams(location.search).has('mono'),
    show(frame, bell) {
      since.shown = display.show(frame) || since.shown;
      since.bell ||= bell;
      pageText.update(frame.text);
      promptRow = frame.cursor.row;
      // Once the first frame is painted, in a task of its own: the text input for a phone's
      // keyboard, whose styling as a form control would hold up that frame by milliseconds, and
      // the audio, which can take a tenth of a second to open.
      if (!shownOnce) {
        requestAnimationFrame(() => setTimeout(() => {
          input.hidden = false;
          sound.prepare();
        }));
      }
      shownOnce = true;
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
        queueMicrotask(() => {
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
      since = { keyed: false, shown: false, bell: false };
      focusPage();
      screen.setAttribute('aria-busy', 'true');
      startAgain();
      return new Promise(() => {});
    },
  };
}
