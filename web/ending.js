// The end of a program: start again, or go to a return address on this site, as a menu would.

// The address a `?return=` names, when it is on this page's own origin; anything else would make
// the page an open redirect.
export function returnAddress(search, here) {
  const wanted = new URLSearchParams(search).get('return');
  if (wanted === null) return { address: null, refused: false };
  let url;
  try {
    url = new URL(wanted, here);
  } catch {
    return { address: null, refused: true };
  }
  if (url.origin !== new URL(here).origin) return { address: null, refused: true };
  return { address: url.href, refused: false };
}

export function createEnding(panel, button, refusedNote, location) {
  const target = returnAddress(location.search, location.href);
  return {
    // Resolves when the user asks to start again; with a return address it never does.
    wait() {
      if (target.address) {
        location.assign(target.address);
        return new Promise(() => {});
      }
      refusedNote.hidden = !target.refused;
      panel.hidden = false;
      button.focus();
      return new Promise((resolve) => {
        button.addEventListener('click', () => {
          panel.hidden = true;
          resolve();
        }, { once: true });
      });
    },
  };
}
