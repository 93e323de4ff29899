// The page as text in the document, one line a row, for screen readers; and a polite live region
// that says each change once, as it is drawn, in one text.

// Box drawing, block and shading glyphs draw; they say nothing.
const drawing = /[\u2500-\u259f]+/g;
const speakable = (row) => row.replace(drawing, ' ').replace(/\s+/g, ' ').trim();
export const refused = 'Refused.';

// The rows' words as lines, empty rows left out. A row that begins in lower case below a row
// that does not end a sentence, empty rows between them or not, carries on that sentence.
export function spokenLines(rows) {
  const out = [];
  for (const line of rows.map(speakable).filter((l) => l)) {
    if (out.length && /^[a-z]/.test(line) && !/[.?!:)>]$/.test(out.at(-1))) out[out.length - 1] += ` ${line}`;
    else out.push(line);
  }
  return out;
}

// What to say as a frame is drawn, against the rows last said: the rows that changed, in the
// screen's order, a wrapped sentence joined when both its rows changed. A beep says that a key
// was refused. Null when there is nothing to say: a frame that only blanked rows says nothing yet.
export function drawnAnnouncement(said, rows, bell) {
  const changed = [];
  rows.forEach((row, i) => {
    if (row !== said[i]) changed.push(i);
  });
  const runs = [];
  for (const i of changed) {
    if (runs.length && runs.at(-1).at(-1) === i - 1) runs.at(-1).push(i);
    else runs.push([i]);
  }
  const text = runs.flatMap((run) => spokenLines(run.map((i) => rows[i])));
  if (bell) return [refused, ...text];
  return text.length ? text : null;
}

// What to say when the program waits for a key after keys that drew nothing worth saying: the
// key was refused where the screen stayed as it was; the page down to the prompt where text was
// only taken away (a question withdrawn, say); the prompt's row where only colours changed.
export function settledAnnouncement(said, rows, { shown, promptRow }) {
  if (!shown) return [refused];
  if (rows.some((row, i) => row !== said[i])) return spokenLines(rows.slice(0, promptRow));
  return spokenLines([rows[promptRow - 1] ?? '']);
}

export function createPageText(container, live, rowCount) {
  const lines = Array.from({ length: rowCount }, () => container.appendChild(document.createElement('div')));
  let rows = Array(rowCount).fill(null);
  let said = Array(rowCount).fill('');

  // A row as text, its drawing glyphs apart and hidden from speech; a row with nothing to say is
  // hidden whole, so that reading the page does not stop at every empty row.
  function render(line, row) {
    const parts = [];
    let at = 0;
    for (const match of row.matchAll(drawing)) {
      parts.push(row.slice(at, match.index));
      const span = document.createElement('span');
      span.setAttribute('aria-hidden', 'true');
      span.textContent = match[0];
      parts.push(span);
      at = match.index + match[0].length;
    }
    parts.push(row.slice(at));
    line.replaceChildren(...parts.filter((part) => part !== ''));
    if (speakable(row) === '') line.setAttribute('aria-hidden', 'true');
    else line.removeAttribute('aria-hidden');
  }

  // Once a screen reader's caret reads the page's rows, the last announcement would only read
  // the same lines a second time. The caret as it stood when the text was said is where the
  // rows' own changes left it, and no reading.
  const doc = container.ownerDocument;
  const caret = () => {
    const selection = doc.getSelection();
    return selection ? [selection.anchorNode, selection.anchorOffset] : [null, 0];
  };
  let caretWhenSaid = caret();
  doc.addEventListener('selectionchange', () => {
    const [node, offset] = caret();
    if (!container.contains(node) || (node === caretWhenSaid[0] && offset === caretWhenSaid[1])) return;
    live.textContent = '';
  });

  // One text node, so that the change is one event and read in its own order.
  function say(text) {
    live.textContent = text.join('\n');
    caretWhenSaid = caret();
  }

  return {
    // The rows of a new frame, as UTF-8 lines.
    update(text) {
      const now = text.split('\n');
      now.forEach((row, i) => {
        if (row !== rows[i]) render(lines[i], row);
      });
      rows = now;
    },
    // The frame is drawn; true if that was said.
    drawn(bell) {
      const text = drawnAnnouncement(said, rows, bell);
      if (!text) return false;
      say(text);
      said = rows;
      return true;
    },
    // The program waits for a key, and nothing was said since the keys before it.
    settled(options) {
      say(settledAnnouncement(said, rows, options));
      said = rows;
    },
    say,
    clear() {
      rows = Array(rowCount).fill('');
      said = rows;
      live.textContent = '';
      lines.forEach((line) => render(line, ''));
    },
  };
}
