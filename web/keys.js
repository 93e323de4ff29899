// Keys as the bytes a terminal sends for them, from the keyboard and from a phone's or tablet's
// own keyboard (which types through a text input, in `input` and composition events).

// xterm's bytes for the keys without a character; the program takes each as a key in no key set.
const named = {
  Enter: '\r', Backspace: '\x7f', Escape: '\x1b',
  ArrowUp: '\x1b[A', ArrowDown: '\x1b[B', ArrowRight: '\x1b[C', ArrowLeft: '\x1b[D',
  Home: '\x1b[H', End: '\x1b[F', Insert: '\x1b[2~', Delete: '\x1b[3~', PageUp: '\x1b[5~', PageDown: '\x1b[6~',
};

// The bytes for a keydown, or null for a key the page leaves to the browser: Tab (which moves
// between the page and its controls), function keys, and the Alt, Ctrl and Meta combinations the
// programs do not use. Ctrl-U is the line editor's. AltGr types the character it shows.
export function keyBytes(event) {
  if (event.isComposing || event.key === 'Process' || event.key === 'Dead' || event.key === 'Unidentified') return null;
  const altGraph = event.getModifierState?.('AltGraph') ?? false;
  if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'u') return '\x15';
  if ((event.ctrlKey || event.altKey || event.metaKey) && !altGraph) return null;
  if (Object.hasOwn(named, event.key)) return named[event.key];
  return [...event.key].length === 1 ? event.key : null;
}

// The bytes an `input` event of the text input typed; composed text comes at compositionend.
export function inputBytes(event) {
  switch (event.inputType) {
  case 'insertCompositionText': return null;
  case 'insertLineBreak':
  case 'insertParagraph': return '\r';
  case 'deleteContentBackward': return '\x7f';
  default: return event.inputType.startsWith('insert') && event.data ? event.data : null;
  }
}

// Keys go to `type` while the page has the focus: its text input, or nothing at all. The input
// stays empty.
export function attachKeyboard(doc, input, type) {
  const onPage = () => [input, doc.body, null].includes(doc.activeElement);
  doc.addEventListener('keydown', (event) => {
    if (!onPage()) return;
    const bytes = keyBytes(event);
    if (bytes === null) return;
    event.preventDefault();
    type(bytes);
  });
  input.addEventListener('input', (event) => {
    const bytes = inputBytes(event);
    if (bytes !== null) type(bytes);
    if (!event.isComposing) input.value = '';
  });
  input.addEventListener('compositionend', (event) => {
    if (event.data) type(event.data);
    input.value = '';
  });
}
