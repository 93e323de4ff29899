// The printer's report panel: print the report alone, or save it as report.txt.

export function createReportPanel(panel, printButton, saveLink, printed) {
  let address = null;
  printButton.addEventListener('click', () => window.print());
  return {
    // `text` is what the print service would get: UTF-8, CR LF line ends, the form feed at the end.
    show(text) {
      printed.textContent = text.replace(/\r/g, '').replace(/\f/g, '');
      if (address) URL.revokeObjectURL(address);
      address = URL.createObjectURL(new Blob([text], { type: 'text/plain;charset=utf-8' }));
      saveLink.href = address;
      panel.hidden = false;
    },
    hide() {
      panel.hidden = true;
      printed.textContent = '';
    },
  };
}
