// The printer's report panel: print the report alone, or save it as report.txt. What the page
// prints is the report once there is one, else the screen's text, so that no print is blank.

// The report as a text file: plain line ends, no form feed.
export const plainText = (text) => text.replace(/\r\n?/g, '\n').replace(/\f/g, '');

// The screen's rows as printed: trailing blanks and blank rows at the end left out.
export const screenPrint = (text) => `${text.split('\n').map((row) => row.trimEnd()).join('\n').trimEnd()}\n`;

export function createReportPanel(panel, printButton, saveButton, printed) {
  let address = null;
  let report = null;
  printButton.addEventListener('click', () => window.print());
  saveButton.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = address;
    link.download = 'report.txt';
    link.click();
  });
  return {
    // `text` is what the print service gets: UTF-8, CR LF line ends, the form feed at the end.
    show(text) {
      report = plainText(text);
      printed.textContent = report;
      if (address) URL.revokeObjectURL(address);
      address = URL.createObjectURL(new Blob([report], { type: 'text/plain;charset=utf-8' }));
      panel.hidden = false;
    },
    // The screen's text, or what the terminal keeps at the end, as UTF-8 lines.
    screen(text) {
      if (report === null) printed.textContent = screenPrint(text);
    },
    hide() {
      panel.hidden = true;
      report = null;
      printed.textContent = '';
    },
  };
}
