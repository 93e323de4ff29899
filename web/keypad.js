// The keys a touch screen offers as buttons: those of the running program, each typing what the
// keyboard's key would.

const key = (label, bytes = label, name = label) => ({ label, bytes, name });
const escape = key('Esc', '\x1b', 'Escape');

export const keypads = {
  kestrin: [
    ...'1234'.split('').map((k) => key(k)), key('Y'), key('N'), escape,
    ...'RMFC'.split('').map((k) => key(k)),
    ...'567890'.split('').map((k) => key(k)), key('\u232b', '\x7f', 'Backspace'), key('Enter', '\r'),
  ],
  brelmont: [...'ABCD'.split('').map((k) => key(k)), key('Y'), key('N'), escape, key('Space', ' ')],
};

export function createKeypad(container, program, press) {
  for (const { label, bytes, name } of keypads[program] ?? []) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    if (name !== label) button.setAttribute('aria-label', name);
    button.addEventListener('click', () => press(bytes));
    container.append(button);
  }
}
