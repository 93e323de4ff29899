// The page as text in the document, one line a row, for screen readers; and a polite live region
// that says, each time the program waits for a key, what the keys before changed.

// Box drawing, block and shading glyphs draw; they say nothing.
const drawing = /[\u2500-\u259f]+/g;
const speakable = (row) => row.replace(drawing, ' ').replace(/\s+/g, ' ').trim();
export const refused = 'Refused.';

// What to say once the program waits again, as lines. After keys: the rows from the first that
// changed down to the last that changed or the prompt's, whichever is lower, in reading order,
// so that a new item comes with the answers it offers; where only colours or the cursor
// changed, the prompt's row. Keys that changed nothing on the display (`shown` false), or that
// were answered with a beep, are refused. With no key before (a program's first page), the
// whole page.
export function announcement(before, after, { keyed, shown, bell, promptRow }) {
  const lines = (first, last) => after.slice(first, last + 1).map(speakable).filter((line) => line);
  if (!keyed) return lines(0, after.length - 1);
  if (!shown) return [refused];
  const changed = after.flatMap((row, i) => (row !== before[i] ? [i] : []));
  const said = changed.length ? lines(changed[0], Math.max(changed.at(-1), promptRow - 1))
                              : lines(promptRow - 1, promptRow - 1);
  return bell ? [refused, ...said] : said;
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

  function say(text) {
    live.replaceChildren(...text.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }));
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
    // The program waits for a key; see `announcement` for the options.
    settle(options) {
      say(announcement(said, rows, options));
      said = rows;
    },
    say,
    clear() {
      rows = Array(rowCount).fill('');
      said = rows;
      lines.forEach((line) => render(line, ''));
    },
  };
}
